// printing::LFV_PDELV: after the invoice dialog's "delegat propriu" changed, the delegate of
// the kind it now gives (DELETYPE) is read again: the partner's selected delegate (pdelegat
// "rdc"), or empty data when there is none; then the dialog refreshes. The header's `tdel`
// takes the kind. Answers whether a delegate was found.
#pragma once

#include <functional>

#include "printing/delegates/pdelegat.h"
#include "runtime/base/error.h"
#include "transactions/document/document_state.h"

namespace printing {

rt::Result<bool> LFV_PDELV(Pdelegat& delegates, trans::Document& doc, bool lfv_pdelegat,
                           Delegate& data, const std::function<void()>& refresh = {});

}  // namespace printing

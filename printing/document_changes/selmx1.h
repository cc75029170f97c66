// printing::selmx1: the next number of a form of a kind as the kind table keeps it: the
// highest `trmx` of the kind's rows of that form, plus one. When it cannot be read (no such
// row, or the table cannot be read) "Nu s-a putut citi corect nr.doc maxim!" is shown and the
// answer is empty.
#pragma once

#include <optional>
#include <string_view>

#include "lib/messages/messages.h"
#include "runtime/value/decimal.h"
#include "transactions/document_writer/numbering.h"

namespace printing {

std::optional<rt::Decimal> selmx1(trans::Numbering& numbering, lib::Messages& messages,
                                  std::string_view kind, std::string_view form);

}  // namespace printing

// stored_partner: the header of a stored document just opened gets its partner back. The
// header table keeps only the partner's code (`dest`, `surs`) and its type `td`; the marks
// come from the type (scatm) and the name the header page shows is read from the partner's
// nomenclature by that code:
//
// | kind           | partner                                         | into            |
// | va, vr, cc     | client `dest` (cc with td "s": "PENTRU STOC")   | bene, ccod      |
// | re rp cf fc rx | supplier `surs`                                 | furn            |
// | to             | tsc1: client `dest`; else outside place `dest`  | lopae (ccod)    |
// | ts, tr         | tsc2: dealer client of `dest`; else place       | lopad (ccod)    |
// | ti             | tsf: supplier `surs`; else outside place `surs` | lopae           |
// | co             | consumption purpose `dest`                      | cdenu           |
//
// The client code `ccod` is the client's (0 for a place). A partner no longer in its
// nomenclature, or a nomenclature not open, leaves the name blank. The answer is the
// partner's fiscal code (blank for places and purposes), which the header page shows in its
// fiscal-code box. The table the partner was found in stays on its row (it is the current
// partner); the orders and the selected work area are kept.
#pragma once

#include <string>

#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "transactions/comtranz_pickers.h"
#include "transactions/document_state.h"

namespace trans {

rt::Result<std::string> stored_partner(rt::Session& session, State& state,
                                       const PickerAliases& aliases = {});

}  // namespace trans

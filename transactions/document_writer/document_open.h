// open_document: the document of the state's kind, form and number read from the local tables:
// its header (fisdoc, by the document key) into the state's header variables of the same
// names, and its live lines (tran, by the document key and line number; a transfer's issuing
// halves, with kinds of three letters) in line-number order.
//
// A missing header is not an error: the document is new (first stays true, no lines). A line
// record whose values do not go into the state's types is an error naming the table and the
// record. The selected area and the tables' orders are kept.
#pragma once

#include <string>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "transactions/document/document_state.h"

namespace trans {

struct OpenTables {
  std::string header_alias = "fisdoc";
  std::string header_tag = "ffn";  // the key macro tnk
  std::string line_alias = "tran";
  std::string line_tag = "ffn";
};

rt::Result<std::vector<Line>> open_document(rt::Session& session, State& state,
                                            const OpenTables& tables = {});

}  // namespace trans

// The document a row of the stock card's movements names, as a right click on the row opens it
// on the SQL back end: in the per-line modes (0 and 1) the first two letters of the row's kind
// (an outgoing or incoming transfer line, "tso" or "tsi", is the transfer "ts"), its form
// trimmed and its number; a grouped row names none. The document's lines come from the server
// with their header, the title column the document window shows under its name (the partner's
// name for "denu", blank for the place columns) and the key bound, never pasted.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/value/value.h"
#include "stockreports/card_movements/card_walk.h"

namespace stock {

struct CardDocumentKey {
  std::string fetr, fldo;
  long long nrdo = 0;
};

std::optional<CardDocumentKey> card_document_of(const CardMovement& row, int pg2mode);

// The statement of the document's lines (parameters doc_fetr, doc_fldo, doc_nrdo); an error
// for a title column that is not a plain column name.
rt::Result<std::string> card_document_sql(std::string_view title_field);
std::map<std::string, rt::Value> card_document_params(const CardDocumentKey& doc);

}  // namespace stock

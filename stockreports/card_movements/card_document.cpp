/*
 * Leads from a row of the card to the document behind it: the row gives a key, the key gives the
 * query's parameters, and the query reads the document's header and lines in line order. Statement
 * and parameters are built apart, so their names must stay in step.
 */
#include "stockreports/card_movements/card_document.h"

#include <fmt/format.h>

#include <algorithm>

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

namespace stock {

// Above mode 1, or when the kind is blank, there is no document to open. Only the first two
// characters of the kind enter the key.
std::optional<CardDocumentKey> card_document_of(const CardMovement& row, int pg2mode) {
  if (pg2mode > 1) return std::nullopt;
  const std::string fetr = lib::trimmed(row.fetr.substr(0, 2));
  if (fetr.empty()) return std::nullopt;
  return CardDocumentKey{fetr, lib::trimmed(row.fldo), row.nrdo};
}

rt::Result<std::string> card_document_sql(std::string_view title_field) {
  const std::string title = rt::ascii_lower(lib::trimmed(title_field));
  // The title becomes a column alias inside the statement, where a parameter cannot stand, so only
  // letters, digits and underscores pass.
  if (title.empty() || !std::all_of(title.begin(), title.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
      }))
    return rt::Error(rt::err::kFieldNotFound, "Coloana de titlu gresita: " + title);
  // The receipts name their supplier, the other documents with a partner their client.
  const std::string value =
      title == "denu"
          ? "case when t.fetr in ('re','RE') then (select p.denu from fur p where p.codi=h.surs) "
            "else (select p.denu from cli p where p.codi=h.dest) end"
          : "''";
  return fmt::format(
      "select h.tipd, h.data, t.fetr, t.fldo, t.nrdo, t.tl, t.lp, h.surs, h.dest, {} as {}, "
      "t.artnr, t.cant, t.prun, t.prva, t.tva from tran t join fisdoc h on h.fetr=t.fetr and "
      "h.fldo=t.fldo and h.nrdo=t.nrdo where t.fetr=?m.doc_fetr and t.fldo=?m.doc_fldo and "
      "t.nrdo=?m.doc_nrdo order by t.no",
      value, title);
}

// The keys are the names after "?m." in the statement; renaming one side alone would leave a
// placeholder without its value.
std::map<std::string, rt::Value> card_document_params(const CardDocumentKey& doc) {
  return {{"doc_fetr", rt::Value::character(doc.fetr)},
          {"doc_fldo", rt::Value::character(doc.fldo)},
          {"doc_nrdo", rt::Value::numeric(rt::Decimal(doc.nrdo))}};
}

}  // namespace stock

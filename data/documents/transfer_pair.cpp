/*
 * Searches the current line table for the receiving half of a transfer line. It derives the stock
 * key that half must have, filters the table to the half's kind, seeks the document and walks its
 * lines until key and quantity, or key and line number, agree. The table must be in document-key
 * order, or the walk would stop too early.
 */
#include "data/documents/transfer_pair.h"

#include "data/records/record_helpers.h"
#include "lib/values/text_helpers.h"
#include "runtime/expr/expression.h"

namespace data {
namespace {

// Only two letters of fetr are taken, so a "tsi" row gives the same key as its "ts" header.
rt::Result<std::string> doc_key_of_row(rt::Session& session) {
  auto e = rt::Expression::compile("left(fetr,2)+fldo+str(nrdo,7)", session.settings());
  if (!e) return e.error();
  auto v = e->eval(session, session.settings());
  if (!v) return v.error();
  return v->text();
}

}  // namespace

rt::Result<bool> fpair(rt::Session& session, const KindFlags& kind, const StockKeyLayout& layout,
                       std::string_view k, const IssuingHalf& half, std::string_view tt,
                       bool tspret, const rt::Decimal& tsp, LineTableState& flag) {
  if (!kind.fets && !kind.fetsr) return true;
  rt::WorkArea* lines = session.current();
  if (!lines) return rt::Error(rt::err::kNoTableInUse, "No table is open in the current work area");
  // Filter and row are saved before anything moves, because the search leaves both changed.
  flag.filter = lines->filter();
  flag.recno = lines->recno();
  const bool client = lib::trimmed(tt) == "c";
  auto key = chk(half.sku, "l", rt::Value::numeric(half.dest), layout);
  if (!key) return key.error();
  std::string half_kind;
  bool by_line_number = false;
  if (kind.fetsr) {
    if (client) key = chk(*key, "t", rt::Value::character("c "), layout);
    half_kind = "tri";
  } else {
    key = chk(*key, "t", rt::Value::character(client ? "c " : "  "), layout);
    if (key && tspret) key = chk(*key, "v", rt::Value::numeric(tsp), layout);
    half_kind = tspret ? "tsb" : "tsi";
    by_line_number = tspret;
  }
  if (!key) return key.error();
  if (rt::Status s = lines->set_filter("fetr == \"" + half_kind + "\""); !s) return s.error();
  if (half.tku.size() < 2) return false;
  // The three-letter kind replaces the header's two letters: "tsAV     15" is sought as "tsiAV
  // 15".
  const std::string seek = half_kind + half.tku.substr(2);
  auto found = lines->seek(rt::Value::character(seek));
  if (!found) return found.error();
  while (!lines->eof()) {
    auto doc = doc_key_of_row(session);
    if (!doc) return doc.error();
    if (*doc != half.tku) break;
    auto row_key = rk(session, lines->alias(), k);
    if (!row_key) return row_key.error();
    if (*row_key == *key) {
      auto v = lines->value(by_line_number ? "no" : "cant");
      if (!v) return v.error();
      if (v->is_number() && v->number() == (by_line_number ? half.no : half.ca)) return true;
    }
    if (rt::Status s = lines->skip(1); !s) return s.error();
  }
  return false;
}

}  // namespace data

/*
 * Reads a document's records by positioning a work area on its key, and changes single fields in
 * records already read. A failure at any step ends the walk and returns the error, not the records
 * gathered so far.
 */
#include "flows/doc_records.h"

#include "data/documents/keys.h"
#include "flows/keep_place.h"
#include "runtime/value/ascii.h"

namespace flows {

rt::Result<std::vector<rt::NameValues>> records_of(rt::Session& session, const std::string& alias,
                                                   const std::string& tag, const Link& doc,
                                                   int kind_width) {
  auto key = data::doc_key(doc.ft, doc.fd, rt::Decimal(doc.nd), kind_width);
  if (!key) return key.error();
  auto found = session.find(alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  // Has to stand before set_order, so that the place it keeps is the caller's own.
  KeepPlace place(w);
  std::vector<rt::NameValues> out;
  rt::Status st = w.set_order(tag);
  // Limits the walk to the document's key, so eof comes after its last record.
  if (st.is_ok()) st = w.set_key(rt::Value::character(*key));
  if (st.is_ok()) st = w.go_top();
  for (; st.is_ok() && !w.eof(); st = w.skip()) {
    if (w.deleted()) continue;
    auto rec = w.scatter();
    if (!rec) {
      st = rec.error();
      break;
    }
    out.push_back(std::move(*rec));
  }
  if (!st.is_ok()) return st.error();
  return out;
}

void set_field(rt::NameValues& rec, std::string_view name, rt::Value v) {
  for (auto& [n, value] : rec)
    if (rt::ascii_iequal(n, name)) value = std::move(v);
}

}  // namespace flows

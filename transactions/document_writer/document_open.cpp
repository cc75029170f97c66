/*
 * Reads a saved document back from its tables: the header fields go into the state and the live
 * lines are returned in index order. The header is read first because it decides whether there is
 * a document at all and because the kind of the lines is worked out from the state it fills. The
 * table orders changed on the way are guarded by KeepOrder. An error can come after some header
 * fields were set, so the state is then only partly filled.
 */
#include "transactions/document_writer/document_open.h"

#include <fmt/format.h>

#include "data/documents/keys.h"
#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"
#include "transactions/document/kinds.h"
#include "transactions/line_writer/table_locks.h"

namespace trans {

rt::Result<std::vector<Line>> open_document(rt::Session& session, State& state,
                                            const OpenTables& tables) {
  std::vector<Line> lines;
  const std::string ft = rt::ascii_lower(lib::trimmed(state.doc.fetr));
  // The header.
  {
    auto found = session.find(tables.header_alias);
    if (!found) return found.error();
    rt::WorkArea& h = **found;
    KeepOrder keep(h);
    if (auto st = h.set_order(tables.header_tag); !st.is_ok()) return st.error();
    auto key = data::doc_key(ft, state.doc.fldo, state.doc.nrdo);
    if (!key) return key.error();
    auto hit = h.seek(rt::Value::character(*key));
    if (!hit) return hit.error();
    // Not finding the header is no error: the document counts as new, with `first` on and no
    // lines.
    if (!*hit) {
      state.doc.first = true;
      return lines;
    }
    for (size_t i = 0; i < h.fcount(); ++i) {
      const std::string name = rt::ascii_lower(h.field(i));
      // The three key fields stay as the caller gave them, and columns the state does not know are
      // passed over. A null below leaves the state's present value.
      if (name == "fetr" || name == "fldo" || name == "nrdo" || !state.get(name)) continue;
      auto v = h.value(i);
      if (!v) return v.error();
      if (v->is_null()) continue;
      if (auto st = state.set(name, *v); !st.is_ok()) {
        return rt::Error(st.error().number,
                         fmt::format("{} record {}: {}", h.dbf(), h.recno(), st.error().message));
      }
    }
    state.doc.first = false;
  }
  // The lines.
  auto found = session.find(tables.line_alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  KeepOrder keep(w);
  if (auto st = w.set_order(tables.line_tag); !st.is_ok()) return st.error();
  // A transfer's lines are found under its issuing half, other kinds under their own name.
  // `tspret` is read only now, after the header has been loaded.
  const std::string kind =
      transfer_halves(ft, state.doc.tspret) ? transfer_halves(ft, state.doc.tspret)->issuing : ft;
  auto key = data::doc_key(kind, state.doc.fldo, state.doc.nrdo, 3);
  if (!key) return key.error();
  rt::Settings& settings = session.settings();
  const bool exact = settings.exact;
  // With `exact` off, a key that is only the beginning of an index entry is a hit, so the seek
  // lands on the document's first line. The setting belongs to the session, so it is put back
  // before the error check.
  settings.exact = false;
  auto hit = w.seek(rt::Value::character(*key));
  settings.exact = exact;
  if (!hit) return hit.error();
  const auto fi = [&w](const char* n) { return w.field_index(n); };
  const auto f_fetr = fi("fetr"), f_fldo = fi("fldo"), f_nrdo = fi("nrdo");
  if (!f_fetr || !f_fldo || !f_nrdo) {
    return rt::Error(rt::err::kFieldNotFound, fmt::format("{}: not a line table", w.dbf()));
  }
  // The fields that are line variables, found once.
  State scratch;
  std::vector<std::pair<size_t, std::string>> fields;
  for (size_t i = 0; i < w.fcount(); ++i) {
    const std::string name = rt::ascii_lower(w.field(i));
    if (name == "fetr" || name == "fldo" || name == "nrdo" || name == "dflag") continue;
    if (scratch.get(name)) fields.emplace_back(i, name);
  }
  while (*hit && !w.eof()) {
    auto k = w.value(*f_fetr);
    auto d = w.value(*f_fldo);
    auto n = w.value(*f_nrdo);
    if (!k || !d || !n) return !k ? k.error() : (!d ? d.error() : n.error());
    // The index keeps a document's lines together, so the first record of another document ends
    // the walk.
    if (lib::trimmed(k->text()) != kind || d->text() != state.doc.fldo ||
        n->number() != state.doc.nrdo)
      break;
    if (!w.deleted()) {
      // Each line starts empty, so a null field does not inherit the value of the line before.
      scratch.line = Line{};
      for (const auto& [i, name] : fields) {
        auto v = w.value(i);
        if (!v) return v.error();
        if (v->is_null()) continue;
        rt::Value value = *v;
        if (value.type() == rt::Type::Integer) value = rt::Value::numeric(value.as_int());
        if (auto st = scratch.set(name, value); !st.is_ok()) {
          return rt::Error(st.error().number,
                           fmt::format("{} record {}: {}", w.dbf(), w.recno(), st.error().message));
        }
      }
      scratch.line.fetr = kind;
      lines.push_back(scratch.line);
    }
    if (auto st = w.skip(); !st.is_ok()) return st.error();
  }
  return lines;
}

}  // namespace trans

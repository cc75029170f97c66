/*
 * Puts the current line into the work table, has dout split again, and switches the mode on or
 * off. traut_add takes the article and quantity from State and writes through the session, so the
 * table must already be open under the alias passed in. cout_add hands control to dout when
 * switched on and ends in trautclose when switched off.
 */
#include "transactions/auto_docs/traut_lines.h"

#include "lib/values/text_helpers.h"

namespace trans {

std::string cantit_text(const rt::Decimal& cant) {
  std::string t = cant.to_string(3);
  // With 3 decimals, 5 becomes "5.000", five characters, so five blanks go in front. A text of 10
  // or more is left whole, and the test also keeps the unsigned subtraction from wrapping.
  if (t.size() < 10) t.insert(0, 10 - t.size(), ' ');
  return t;
}

rt::Status traut_add(rt::Session& session, const State& state, Dout& dout,
                     const std::string& traut) {
  auto found = session.find(traut);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  const Line& l = state.line;
  int32_t hit = 0;
  // Records count from 1, so hit 0 can stand for "no live row has this article"; the first match
  // ends the scan.
  for (uint32_t r = 1; r <= w.reccount() && hit == 0; ++r) {
    if (auto st = w.go(r); !st.is_ok()) return st;
    if (w.deleted()) continue;
    auto a = w.value("artnr");
    if (!a) return a.error();
    if (!a->is_null() && a->number() == l.artnr) hit = static_cast<int32_t>(r);
  }
  const bool has_cantit = w.table().field_index("cantit").has_value();
  if (hit > 0) {
    if (auto st = w.go(hit); !st.is_ok()) return st;
    auto c = w.value("cant");
    if (!c) return c.error();
    const rt::Decimal cant = c->number() + l.cant;
    rt::NameValues v = {{"cant", rt::Value::numeric(cant)}};
    if (has_cantit) v.emplace_back("cantit", rt::Value::character(cantit_text(cant)));
    if (auto st = w.replace(v); !st.is_ok()) return st;
  } else {
    rt::NameValues v = {{"artnr", rt::Value::numeric(l.artnr)},
                        {"cant", rt::Value::numeric(l.cant)}};
    const std::pair<const char*, rt::Value> optional[] = {
        {"denumire", rt::Value::character(lib::trimmed(l.dema))},
        {"pftva", rt::Value::numeric(l.pftva)},
        {"tva", rt::Value::numeric(l.tva)},
        {"cantit", rt::Value::character(cantit_text(l.cant))}};
    // artnr and cant are written unconditionally; these four go in only where the table has the
    // field.
    for (const auto& [name, value] : optional)
      if (w.table().field_index(name)) v.emplace_back(name, value);
    if (auto st = session.insert_into(traut, v); !st.is_ok()) return st;
  }
  (void)dout.run("detalii");
  return rt::Status::ok();
}

AutoResult cout_add(rt::Session& session, Dout& dout, bool on, std::string_view ctraut_stru,
                    const std::string& traut, bool traut_continue) {
  if (on) {
    if (!traut_continue) {
      AutoResult r = dout.run("ini", ctraut_stru);
      if (!r.ok) return r;
    }
    return dout.run("detalii");
  }
  dout.save_layout();
  dout.close_environments();
  dout.hide();
  trautclose(session, &dout, traut);
  return {};
}

void trautclose(rt::Session& session, Dout* dout, const std::string& traut) {
  if (rt::WorkArea* t = session.area(traut)) {
    (void)t->pack();
    (void)session.close(traut);
  }
  if (dout) dout->mkcout = false;
  if (rt::WorkArea* c = session.area("cout")) {
    (void)c->zap();
    (void)session.close("cout");
  }
}

}  // namespace trans

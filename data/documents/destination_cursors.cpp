#include "data/documents/destination_cursors.h"

#include <functional>
#include <string>
#include <vector>

#include "data/records/field_reads.h"
#include "runtime/session/keep_selected.h"

namespace data {

namespace {

using rt::Value;

// The rows of `alias` in record order, those marked for deletion passed over.
rt::Status each_live(rt::Session& s, const char* alias,
                     const std::function<rt::Status(rt::WorkArea&)>& row) {
  rt::WorkArea* a = s.area(alias);
  if (!a) return {};
  return each_row(
      *a,
      [&]() -> rt::Result<bool> {
        if (a->deleted()) return true;
        if (rt::Status st = row(*a); !st) return st.error();
        return true;
      },
      true);
}

rt::Result<rt::WorkArea*> fresh_cursor(rt::Session& s, const char* alias, const char* fields) {
  if (rt::WorkArea* old = s.area(alias)) (void)s.close(old->number());
  return s.create_cursor(alias, fields);
}

// One cursor of (code, type, name) rows from `partners` (code field, type) and `places`.
rt::Status code_type_name(rt::Session& s, const char* alias, const char* fields,
                          const char* partners, const char* code, const char* type,
                          bool dealers_only, const char* places) {
  auto cur = fresh_cursor(s, alias, fields);
  if (!cur) return cur.error();
  const std::string key = fields;
  const std::string code_field = key.substr(0, key.find(' '));
  const std::string name_field = alias[0] == 'x' && alias[1] == 's' ? "dela" : "la";
  auto add = [&](const Value& c, const char* t, const std::string& name) {
    return s.insert_into(
        alias,
        {{code_field, c}, {"td", Value::character(t)}, {name_field, Value::character(name)}});
  };
  if (rt::Status st = each_live(s, partners,
                                [&](rt::WorkArea& a) -> rt::Status {
                                  if (dealers_only) {
                                    auto deal = logical_of(a, "deal");
                                    if (!deal) return deal.error();
                                    if (!*deal) return {};
                                  }
                                  auto c = number_of(a, code);
                                  auto n = text_of(a, "denu");
                                  if (!c) return c.error();
                                  if (!n) return n.error();
                                  return add(Value::numeric(*c), type, *n);
                                });
      !st)
    return st;
  return each_live(s, places, [&](rt::WorkArea& a) -> rt::Status {
    auto c = number_of(a, "lp");
    auto n = text_of(a, "lopa");
    if (!c) return c.error();
    if (!n) return n.error();
    return add(Value::numeric(*c), "  ", *n);
  });
}

}  // namespace

rt::Status make_destination_cursors(rt::Session& session) {
  rt::KeepSelected keep(session);
  if (rt::Status st = code_type_name(session, "xdest", "dest N(5), td C(2), la C(50)", "cli",
                                     "dcod", "c ", true, "lopa");
      !st)
    return st;
  if (rt::Status st = code_type_name(session, "xsurs", "surs N(5), td C(2), dela C(50)", "fur",
                                     "codi", "f ", false, "lopae");
      !st)
    return st;
  if (rt::Status st = code_type_name(session, "pdest", "dest N(5), td C(2), la C(50)", "cli",
                                     "codi", "c ", false, "lopae");
      !st)
    return st;
  auto xcli = fresh_cursor(session, "xcli", "dest N(5), td C(2), denu C(50), trase C(20)");
  if (!xcli) return xcli.error();
  return each_live(session, "cli", [&](rt::WorkArea& a) -> rt::Status {
    auto c = number_of(a, "codi");
    auto n = text_of(a, "denu");
    auto t = text_of(a, "trase");
    if (!c) return c.error();
    if (!n) return n.error();
    if (!t) return t.error();
    for (const char* type : {"  ", "c "}) {
      if (rt::Status st = session.insert_into("xcli", {{"dest", Value::numeric(*c)},
                                                       {"td", Value::character(type)},
                                                       {"denu", Value::character(*n)},
                                                       {"trase", Value::character(*t)}});
          !st)
        return st;
    }
    return {};
  });
}

}  // namespace data

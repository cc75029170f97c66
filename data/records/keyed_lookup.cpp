#include "data/records/keyed_lookup.h"

#include <fmt/format.h>

#include "runtime/expr/expression.h"
#include "runtime/value/ascii.h"
#include "runtime/value/codepage.h"

namespace data {
namespace {

enum class Leave { FoundOrBack, Back, Seek };

// The table's row before the lookup: a record number, or none at the end or beginning.
std::optional<int32_t> row_of(rt::WorkArea& w) {
  if (w.eof() || w.bof()) return std::nullopt;
  return w.recno();
}

rt::Status put_back(rt::WorkArea& w, std::optional<int32_t> row) {
  return row ? w.go(*row) : w.go_eof();
}

rt::Result<Lookup> lookup(rt::Session& s, const LookupArgs& a, Leave leave) {
  const int selected = s.selected();
  auto found_area = s.find(a.file);
  if (!found_area) return found_area.error();
  rt::WorkArea& w = **found_area;
  if (auto st = s.select(w.number()); !st.is_ok()) return st.error();

  const std::string order = w.order();
  const std::string own_filter = w.filter();
  const std::optional<int32_t> row = row_of(w);
  rt::Settings& settings = s.settings();
  const rt::Settings saved = settings;

  Lookup out;
  rt::Status st;
  if (!a.flu.empty()) {
    st = w.set_filter(own_filter.empty() ? std::string(a.flu)
                                         : fmt::format("({}) AND ({})", own_filter, a.flu));
  }
  if (st.is_ok()) st = w.set_order(a.tag);
  if (st.is_ok()) {
    settings.near = true;
    if (a.exact) settings.exact = *a.exact;
    auto hit = w.seek(a.expr);
    settings.exact = saved.exact;
    settings.near = saved.near;
    if (!hit) {
      st = hit.status();
    } else {
      out.found = *hit;
    }
  }
  if (st.is_ok() && out.found && !a.field.empty()) {
    auto v = rt::evaluate(a.field, s, settings);
    if (v) {
      out.value = std::move(v).value();
    } else {
      st = v.status();
    }
  }
  // Put back the order and the filter whatever happened; the row as the member says.
  rt::Status back = w.set_order(order);
  if (back.is_ok() && !a.flu.empty()) back = w.set_filter(own_filter);
  if (back.is_ok()) {
    if (leave == Leave::Back || (leave == Leave::FoundOrBack && !out.found && row)) {
      back = put_back(w, row);
    }
  }
  (void)s.select(selected);
  if (!st.is_ok()) return st.error();
  if (!back.is_ok()) return back.error();
  return out;
}

}  // namespace

rt::Result<Lookup> fcod(rt::Session& s, const LookupArgs& a) {
  return lookup(s, a, Leave::FoundOrBack);
}
rt::Result<Lookup> fkod(rt::Session& s, const LookupArgs& a) { return lookup(s, a, Leave::Back); }
rt::Result<Lookup> fco(rt::Session& s, const LookupArgs& a) { return lookup(s, a, Leave::Seek); }

rt::Result<bool> bseek(rt::Session& s, const rt::Value& expr, std::string_view file,
                       std::string_view tag) {
  auto r = lookup(s, {.file = file, .tag = tag, .expr = expr, .exact = std::nullopt}, Leave::Back);
  if (!r) return r.error();
  return r->found;
}

rt::Result<rt::Value> mxky(rt::Session& s, std::string_view file, std::string_view tag,
                           std::string_view field, std::string_view flu) {
  auto found_area = s.find(file);
  if (!found_area) return found_area.error();
  rt::WorkArea& w = **found_area;
  if (auto st = s.select(w.number()); !st.is_ok()) return st.error();
  const std::string order = w.order();
  const std::string own_filter = w.filter();
  const std::optional<int32_t> row = row_of(w);

  rt::Status st;
  if (!flu.empty()) st = w.set_filter(flu);
  if (st.is_ok()) st = w.set_order(tag);
  if (st.is_ok()) st = w.go_bottom();
  rt::Value out = rt::Value::numeric(0);
  if (st.is_ok() && !w.eof()) {
    auto v = rt::evaluate(field, s, s.settings());
    if (v) {
      out = std::move(v).value();
    } else {
      st = v.status();
    }
  }
  rt::Status back = w.set_order(order);
  if (back.is_ok() && !flu.empty()) back = w.set_filter(own_filter);
  if (back.is_ok()) back = put_back(w, row);
  if (!st.is_ok()) return st.error();
  if (!back.is_ok()) return back.error();
  return out;
}

rt::Result<Lookup> codgr(rt::Session& s, std::string_view e) {
  return fco(s, {.file = "grdic",
                 .tag = "den",
                 .expr = rt::Value::character(std::string(e)),
                 .field = "cod"});
}

namespace {

// The code `field` of the row whose name is `name` upper-cased in the session's code page (so
// ă î ş ţ fold too), 0 when there is none.
rt::Result<rt::Value> code_by_name(rt::Session& s, std::string_view file, std::string_view tag,
                                   std::string_view name, std::string_view field) {
  auto r = fkod(s, {.file = file,
                    .tag = tag,
                    .expr = rt::Value::character(rt::cp::upper(name, s.settings().code_page)),
                    .field = field});
  if (!r) return r.error();
  return r->found ? r->value : rt::Value::numeric(0);
}

}  // namespace

rt::Result<rt::Value> lopav(rt::Session& s, std::string_view lopa) {
  return code_by_name(s, "lopa", "lopa", lopa, "lp");
}

rt::Result<rt::Value> grupav(rt::Session& s, std::string_view grupa) {
  return code_by_name(s, "grdic", "den", grupa.substr(0, 35), "cod");
}

std::string rdsys0(std::string_view x) {
  x = x.substr(0, x.find('#'));
  while (!x.empty() && x.front() == ' ') x.remove_prefix(1);
  while (!x.empty() && x.back() == ' ') x.remove_suffix(1);
  return std::string(x);
}

}  // namespace data

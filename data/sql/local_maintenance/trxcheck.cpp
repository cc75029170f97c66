/*
 * A single pass over the kinds table collects the distinct line-table names in a set and the kinds
 * to list in a vector, and both then become the flag and the array. Before the pass, fetr is
 * opened or the caller's open work area is borrowed. If the column is lacking, the area is closed,
 * the table altered under an exclusive opening and then opened shared again; that order matters,
 * since a shared opening would block the exclusive one.
 */
#include "data/sql/local_maintenance/trxcheck.h"

#include <set>
#include <vector>

#include "data/table_opening/folder_roles.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace sql {
namespace {

constexpr const char* kAlias = "fetr";

bool has_field(const rt::WorkArea& a, std::string_view name) {
  return a.field_index(name).has_value();
}

// A value that cannot be read or is not text becomes an empty string, which for trali later counts
// as "tran".
std::string text_of(const rt::WorkArea& a, std::string_view field) {
  auto v = a.value(field);
  if (!v || !v->is_text()) return {};
  return std::string(v->text());
}

// Adds trali alone, filling it with "tran" on every row; false when the table cannot be had
// alone or the column not added.
bool add_trali(rt::Session& session, const std::string& path) {
  rt::UseOptions x;
  x.alias = "_fetr_trali";
  x.in = 0;
  x.mode = rt::dbf::OpenMode::Exclusive;
  auto a = session.use(path, x);
  if (!a) return false;
  rt::WorkArea& area = **a;
  // The fill runs only if the column was added. The area is closed in both cases, because the
  // caller opens the same file shared right afterwards.
  bool ok = area.add_column({"trali", 'C', 8}).is_ok() &&
            area.replace({{"trali", rt::Value::character("tran")}}, rt::Scope::all()).is_ok();
  session.close(area.number());
  return ok;
}

}  // namespace

TrxCheck trxcheck(rt::Session& session, lib::Messages& messages, const std::string& ppath) {
  TrxCheck out;
  const std::string path = data::with_trailing_separator(ppath) + "fetr.dbf";
  const int caller = session.selected();
  rt::WorkArea* open = session.area(kAlias);
  const bool was_open = open != nullptr;
  // The order has to be remembered now, as closing the area to add the column loses it.
  const std::string order = was_open ? open->order() : std::string();
  rt::UseOptions shared;
  shared.alias = kAlias;
  shared.in = 0;
  shared.mode = rt::dbf::OpenMode::Shared;
  if (!was_open) {
    auto a = session.use(path, shared);
    if (!a) {
      (void)session.select(caller);
      return out;
    }
    open = *a;
  }
  if (!has_field(*open, "trali")) {
    session.close(open->number());
    if (add_trali(session, path)) messages.ww(1, "trali added..");
    shared.order = order;
    auto again = session.use(path, shared);
    open = again ? *again : nullptr;
  }
  if (open && has_field(*open, "trali")) {
    std::set<std::string> tables;
    struct Kind {
      std::string cdetr, cdotr, trali;
    };
    std::vector<Kind> kinds;
    bool counted = true;
    for (uint32_t r = 1; r <= open->reccount(); ++r) {
      if (!open->go(static_cast<int32_t>(r))) {
        counted = false;
        break;
      }
      // Deleted rows are left out only while the session's deleted setting is on; otherwise they
      // count like the rest.
      if (open->deleted() && session.settings().deleted) continue;
      const std::string trali = text_of(*open, "trali");
      const std::string_view name = rt::trim_blanks(trali);
      // Trimming and lower-casing make "TRAN" and "tran    " one name, so differences in case or
      // padding do not push the count above 1.
      tables.insert(name.empty() ? std::string("tran") : rt::ascii_lower(name));
      const std::string cdetr = text_of(*open, "cdetr");
      auto aut = open->value("aut");
      const bool automatic = aut && aut->type() == rt::Type::Logical && aut->logical();
      const bool lower = !cdetr.empty() && cdetr[0] >= 'a' && cdetr[0] <= 'z';
      if (!automatic && lower && rt::trim_blanks(cdetr) != "ic")
        kinds.push_back({cdetr, text_of(*open, "cdotr"), trali});
    }
    // A pass broken off by a failed go() answers false, since the set may be incomplete.
    out.result = counted && tables.size() > 1;
    if (out.result && !kinds.empty()) {
      out.atrx = rt::Array(kinds.size(), 3);
      // The array counts rows and columns from 1, the vector from 0.
      for (size_t i = 0; i < kinds.size(); ++i) {
        (void)out.atrx.set(i + 1, 1, rt::Value::character(kinds[i].cdetr));
        (void)out.atrx.set(i + 1, 2, rt::Value::character(kinds[i].cdotr));
        (void)out.atrx.set(i + 1, 3, rt::Value::character(kinds[i].trali));
      }
    }
    (void)open->go_top();
  }
  if (open && !was_open) session.close(open->number());
  (void)session.select(caller);
  return out;
}

}  // namespace sql

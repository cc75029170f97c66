/*
 * Answers urm by reading the live rows of the work table into memory, then copying each into the
 * shared state's line and saving it through the run's context; other actions are answered true at
 * once. The supplier order program also gathers what each saved line settles and hands the whole
 * list over after the last row. A failure stops the loop with a false answer and leaves the rows
 * already written to the runner.
 */
#include "transactions/auto_docs/order_programs.h"

#include <optional>

namespace trans {

namespace {

struct TrautRow {
  rt::Decimal artnr, cant, prva, tva;
};

// The live rows of traut, in table order.
rt::Result<std::vector<TrautRow>> traut_rows(rt::Session& session, const std::string& alias) {
  std::vector<TrautRow> out;
  // A table that is not open gives no rows and no error, so urm then passes without writing a
  // line.
  rt::WorkArea* w = session.area(alias);
  if (!w) return out;
  auto count = w->table().refresh_count();
  if (!count) return count.error();
  // A missing field or an unreadable value counts as 0.
  auto number = [&](const rt::dbf::Record& rec, const char* name) -> rt::Decimal {
    auto i = w->table().field_index(name);
    if (!i) return rt::Decimal(0);
    auto v = w->table().value(rec, *i);
    return v ? v->number() : rt::Decimal(0);
  };
  for (uint32_t r = 1; r <= *count; ++r) {
    rt::dbf::Record rec;
    if (auto st = w->table().read(r, rec); !st.is_ok()) return st.error();
    if (rec.deleted()) continue;
    out.push_back(
        {number(rec, "artnr"), number(rec, "cant"), number(rec, "prva"), number(rec, "tva")});
  }
  return out;
}

AutoResult save_row(AutoDocContext& ctx, const TrautRow& row) {
  Line& l = ctx.state().line;
  l = Line{};
  l.artnr = row.artnr;
  l.cant = row.cant;
  l.prva = row.prva;
  l.tva = row.tva;
  LineResult r = ctx.save();
  if (!r.written) return AutoResult{false, r.message, false};
  return AutoResult{};
}

}  // namespace

AutoResult CdcliProgram::action(std::string_view action, AutoDocContext& ctx) {
  if (action != "urm") return AutoResult{};
  auto rows = traut_rows(ctx.session(), traut_);
  if (!rows) return AutoResult{false, rows.error().message, false};
  int done = 0;
  for (const auto& row : *rows) {
    // Counted before the skip, so quantities 4, 0, 2 report 1 of 3 and then 3 of 3.
    ++done;
    if (row.cant.is_zero()) continue;
    AutoResult r = save_row(ctx, row);
    if (!r.ok) return r;
    if (thrm_) thrm_(done, static_cast<int>(rows->size()));
  }
  return AutoResult{};
}

AutoResult CdfurProgram::action(std::string_view action, AutoDocContext& ctx) {
  if (action != "urm") return AutoResult{};
  auto rows = traut_rows(ctx.session(), traut_);
  if (!rows) return AutoResult{false, rows.error().message, false};
  std::vector<Proposal> ach;
  // The settlement is shared and outlives this call, so every way out below has to switch this off
  // again.
  settlement_.set_deferred(true);
  int done = 0;
  for (const auto& row : *rows) {
    AutoResult r = save_row(ctx, row);
    if (!r.ok) {
      settlement_.set_deferred(false);
      return r;
    }
    // Every open reservation, less what earlier lines of this document took.
    auto proposed = settlement_.ach_s(row.artnr, rt::Decimal(999999999), ' ');
    if (!proposed) {
      settlement_.set_deferred(false);
      return AutoResult{false, proposed.error().message, false};
    }
    // Nothing is moved until ach_v, so ach_s keeps offering what earlier lines took. With 4 and 3
    // open, a line of 5 takes 4 and 1; a following line of 1 then sees 0 and 2 and takes 1 from
    // the second order.
    for (auto& p : *proposed) {
      for (const auto& q : ach) {
        if (q.nrda == p.nrda && q.artnr == p.artnr) p.open -= q.se_achita;
      }
    }
    rt::Decimal rest = row.cant;
    for (auto& p : *proposed) {
      if (!(rt::Decimal(0) < rest) || !(rt::Decimal(0) < p.open)) continue;
      p.se_achita = p.open < rest ? p.open : rest;
      rest -= p.se_achita;
      // Ties the proposal to the line just saved.
      p.no = ctx.saved().empty() ? 0 : ctx.saved().back();
      ach.push_back(p);
    }
    ++done;
    if (thrm_) thrm_(done, static_cast<int>(rows->size()));
  }
  settlement_.set_deferred(false);
  const State& s = ctx.state();
  auto settled = settlement_.ach_v(ach, ' ', 'o', s.doc.nrdo, "cf", "CD", s.doc.nrdo, 0, true);
  if (!settled) return AutoResult{false, settled.error().message, false};
  // Not confirmed, as opposed to failed: there is no reason to pass on.
  if (!*settled) return AutoResult{false, {}, false};
  return AutoResult{};
}

// The settlement is held by reference and must outlive the registry and the programs it makes; the
// thermometer is copied.
void add_order_programs(AutoDocRegistry& registry, Settlement& settlement, Thermometer thrm) {
  registry.add("cdcli_", [thrm] { return std::make_unique<CdcliProgram>(thrm); });
  registry.add("cdfur_",
               [&settlement, thrm] { return std::make_unique<CdfurProgram>(settlement, thrm); });
}

}  // namespace trans

/*
 * Folds the firm's stock movements into rows per month, place, kind and partner, and gives each
 * row the stock value of its place and of the firm after it. start() does the whole computation:
 * it reads the movements and present values, folds, adds filler rows for places without movement
 * in a month, sorts, then walks the rows from last to first, undoing each movement from the
 * present value. The sort must come before the walk, and the walk before fillers are dropped. The
 * rows then go to the cursor; range() and printed() only narrow what is shown.
 */
#include "stockreports/monthly_totals/monthly_totals.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "stockreports/management_report/management_report.h"

namespace stock {
namespace {

namespace tx = monthly_text;

rt::Value num(const rt::Decimal& d) { return rt::Value::numeric(d); }
rt::Value whole(int64_t n) { return rt::Value::numeric(rt::Decimal(static_cast<long long>(n))); }
rt::Value chr(const std::string& s) { return rt::Value::character(s); }

std::string found(const std::map<int64_t, std::string>& m, int64_t code) {
  auto it = m.find(code);
  return it == m.end() ? std::string() : std::string(rt::trim_blanks(it->second));
}

// A capital first letter marks a removed document or line; start() asks this of the header's kind,
// month_placement() of the line's. An empty kind counts as removed too.
bool removed(std::string_view kind) {
  return kind.empty() || (kind.front() >= 'A' && kind.front() <= 'Z');
}

// The report's order: month, place name, then type and code, so two places of one name
// keep apart; within a place the summaries in their order, then the filler row.
auto order_key(const MonthRow& r) {
  // The strings are held by reference, so a key must not outlive its row. Names compare by
  // character code: the "[      6]" of a nameless place sorts after names in capitals and before
  // those in lower case.
  return std::make_tuple(std::cref(r.luna), std::cref(r.lopa), std::cref(r.tl), r.lp);
}

}  // namespace

// Picks the summary and the amount column from the start of the kind; the first matching rule
// wins. Without a match, as for "tp", or for a removed kind such as "VA", the result is empty and
// start() skips the line.
std::optional<MonthPlacement> month_placement(std::string_view kind) {
  using S = MonthSource;
  using C = MonthColumn;
  struct Rule {
    std::string_view code;
    MonthPlacement to;
  };
  // The longer codes first: "rer" before "re".
  static constexpr Rule rules[] = {
      {"rer", {S::moves, C::rer}},  {"re", {S::moves, C::re}},    {"va", {S::moves, C::va}},
      {"tsi", {S::moves, C::tsit}}, {"tsb", {S::moves, C::tsit}}, {"tri", {S::moves, C::trit}},
      {"ti", {S::ti, C::ti}},       {"to", {S::to, C::to}},       {"tso", {S::tso, C::tso}},
      {"tsk", {S::tso, C::tso}},    {"tro", {S::tro, C::tsot}},   {"co", {S::co, C::co}}};
  const std::string_view k = rt::trim_blanks(kind);
  if (removed(k)) return std::nullopt;
  for (const Rule& r : rules)
    if (k.starts_with(r.code)) return r.to;
  return std::nullopt;
}

std::string month_key(rt::Date d) { return d.dtos().substr(0, 6); }

rt::Date month_first(rt::Date d) {
  if (d.year() == 0) return d;
  return *rt::Date::from_ymd(d.year(), d.month(), 1);
}

// Goes through the first of the next month, so month lengths and leap years need no table:
// 2026-02-10 gives 2026-03-01, then 2026-02-28. An empty date stays empty.
rt::Date month_last(rt::Date d) {
  if (d.year() == 0) return d;
  return month_first(d).plus_months(1).plus_days(-1);
}

std::string MonthNames::place(std::string_view tl, int64_t lp) const {
  const std::string t(rt::trim_blanks(tl));
  std::string name;
  if (t.empty()) {
    name = rt::ascii_upper(found(own, lp));
  } else if (t == "s") {
    name = rt::ascii_upper(found(fur, lp));
  } else if (t == "c") {
    name = rt::ascii_lower(found(cli_dcod, lp));
  } else if (t == "f") {
    name = rt::ascii_lower(found(fur_dcod, lp));
  }
  // A place without a name still gets a distinct label from its type and code: blank type and code
  // 6 give "[      6]". The cut to 30 fits the cursor's lopa C(30).
  if (name.empty()) name = fmt::format("[{:<2}{:>5}]", t.substr(0, 2), lp);
  return name.substr(0, 30);
}

// The same code means different partners depending on the summary and td, which select the table
// to search. An unknown code gives an empty name, as do the summaries that keep no partner. The
// cut to 35 fits the cursor's extern C(35).
std::string MonthNames::partner(MonthSource source, std::string_view td, int64_t code) const {
  const std::string t(rt::trim_blanks(td));
  std::string name;
  switch (source) {
    case MonthSource::ti:
      name = t == "f" ? found(fur, code) : found(lopae, code);
      break;
    case MonthSource::to:
      name = t == "c" ? found(cli, code) : found(lopae, code);
      break;
    case MonthSource::tso:
    case MonthSource::tro:
      name = t == "c" ? found(cli_dcod, code) : found(own, code);
      break;
    case MonthSource::co:
      name = found(scoco, code);
      break;
    default:
      break;
  }
  return name.substr(0, 35);
}

// Amounts are stored without direction; the sign is applied here. Transfers between places (tsit,
// tso) are left out because they do not change the firm's total, and place_movement() adds them
// back for the single place.
rt::Decimal MonthRow::firm_movement() const {
  using C = MonthColumn;
  return at(C::re) + at(C::rer) + at(C::ti) + at(C::trit) - at(C::va) - at(C::to) - at(C::co);
}

rt::Decimal MonthRow::place_movement() const {
  return firm_movement() + at(MonthColumn::tsit) - at(MonthColumn::tso);
}

MonthlyTotals::MonthlyTotals(BalanceSource source, bool ik, lib::Messages& messages)
    : src_(source), ik_(ik), messages_(messages) {
  dat1 = dat2 = rt::Date::today();
}

// Lets a failing step of start() end in one statement: the wait message is cleared and the error
// kept, so error() tells a failure from a firm without documents, where start() gives false with
// no error set.
bool MonthlyTotals::fail(rt::Error e) {
  messages_.ww(0);
  error_ = std::move(e);
  return false;
}

bool MonthlyTotals::start() {
  auto per = report_period(src_, messages_);
  if (!per) return fail(per.error());
  if (!*per) return false;
  dat1 = month_first((*per)->first);
  dat2 = month_last((*per)->second);
  global = true;
  auto moves = day_moves(src_);
  if (!moves) return fail(moves.error());
  auto stocks = do_qpr(src_, "calcstoc", messages_);
  if (!stocks) return fail(stocks.error());
  auto values = place_values(src_, "stoc");
  if (!values) return fail(values.error());
  messages_.ww(1, tx::kGather);
  MonthNames names;
  struct Names {
    std::map<int64_t, std::string>* into;
    const char *table, *code, *name;
  };
  for (const Names& n :
       {Names{&names.own, "lopa", "lp", "lopa"}, Names{&names.lopae, "lopae", "lp", "lopa"},
        Names{&names.fur, "fur", "codi", "denu"}, Names{&names.fur_dcod, "fur", "dcod", "denu"},
        Names{&names.cli, "cli", "codi", "denu"}, Names{&names.cli_dcod, "cli", "dcod", "denu"},
        Names{&names.scoco, "scoco", "codi", "denu"}}) {
    auto got = names_of(src_, n.table, n.code, n.name);
    if (!got) return fail(got.error());
    *n.into = std::move(*got);
  }
  // One row per summary, month, place, kind and partner.
  using Key = std::tuple<int, std::string, std::string, int64_t, std::string, std::string, int64_t>;
  // The summary comes first in the key, so the map yields the rows in summary order, and the
  // stable sort below keeps that order within a month and place.
  std::map<Key, MonthRow> folded;
  for (const DayMove& m : *moves) {
    if (removed(m.hfetr)) continue;
    const auto placed = month_placement(m.fetr);
    if (!placed) continue;
    std::string td;
    int64_t partner = 0;
    switch (placed->source) {
      case MonthSource::ti:
        td = m.td;
        partner = m.surs;
        break;
      case MonthSource::to:
      case MonthSource::tso:
      case MonthSource::tro:
        td = m.td;
        partner = m.dest;
        break;
      case MonthSource::co:
        partner = m.dest;
        break;
      default:
        // Movements of the other summaries keep an empty td and partner 0, so they fold into one
        // row per kind whatever their counterpart.
        break;
    }
    const std::string luna = month_key(m.data);
    const std::string fetr(rt::trim_blanks(m.fetr));
    const Key key{static_cast<int>(placed->source), luna, m.tl, m.lp, fetr, td, partner};
    auto [it, fresh] = folded.try_emplace(key);
    MonthRow& r = it->second;
    if (fresh) {
      r.luna = luna;
      r.tl = m.tl;
      r.lp = m.lp;
      r.lopa = names.place(m.tl, m.lp);
      r.fetr = fetr;
      r.source = placed->source;
      r.td = td;
      r.partner = partner;
      if (placed->source != MonthSource::moves)
        r.extern_ = names.partner(placed->source, td, partner);
    }
    r.amount[static_cast<int>(placed->column)] += m.vgest;
  }
  rows_.clear();
  for (auto& [key, r] : folded) {
    for (rt::Decimal& a : r.amount) a = a.round(2);
    rows_.push_back(std::move(r));
  }
  // The filler rows: every month of the movements for every place without a row in it.
  std::map<std::pair<std::string, int64_t>, rt::Decimal> present;
  // Several values of one place add up. Each is rounded first, so the firm's value is exactly the
  // sum of the places' values that the walk starts from.
  for (const PlaceValue& v : *values) present[{v.tl, v.lp}] += v.value.round(2);
  soldf_ = rt::Decimal(0);
  for (const auto& [place, value] : present) soldf_ += value;
  std::set<std::string> months;
  std::set<std::pair<std::string, int64_t>> places;
  std::set<std::tuple<std::string, std::string, int64_t>> moved;
  for (const MonthRow& r : rows_) {
    months.insert(r.luna);
    places.insert({r.tl, r.lp});
    moved.insert({r.luna, r.tl, r.lp});
  }
  for (const auto& [place, value] : present) places.insert(place);
  for (const std::string& luna : months) {
    for (const auto& [tl, lp] : places) {
      if (moved.count({luna, tl, lp})) continue;
      MonthRow f;
      f.luna = luna;
      f.tl = tl;
      f.lp = lp;
      f.lopa = names.place(tl, lp);
      rows_.push_back(std::move(f));
    }
  }
  std::stable_sort(rows_.begin(), rows_.end(), [](const MonthRow& a, const MonthRow& b) {
    return order_key(a) < order_key(b);
  });
  // The balances, from the present values backwards.
  rt::Decimal firm = soldf_;
  std::map<std::pair<std::string, int64_t>, rt::Decimal> place = present;
  // Each row takes the balance before its own movement is undone, so it shows the value after the
  // movement. With 22.00 at present and a last row of co 3.00, that row shows 22.00 and the one
  // before it 25.00. A place without a present value gets no balance of its own, but its movements
  // still change the firm's.
  for (auto r = rows_.rbegin(); r != rows_.rend(); ++r) {
    r->sold = firm;
    r->ru = r->firm_movement();
    firm -= r->ru;
    auto it = place.find({r->tl, r->lp});
    if (it == place.end()) continue;
    r->has_place_balance = true;
    r->soldlp = it->second;
    r->rulp = r->place_movement();
    it->second -= r->rulp;
  }
  // A filler row stays only where its place holds stock at that month's end.
  std::erase_if(rows_, [](const MonthRow& r) {
    // An empty fetr marks a filler, since a folded row has a kind. Fillers move nothing, so
    // dropping them leaves the other balances intact.
    return r.soldlp.is_zero() && r.rulp.is_zero() && r.fetr.empty() &&
           r.at(MonthColumn::tsot).is_zero();
  });
  if (auto st = write_cursor(); !st) return fail(st.error());
  messages_.ww(0);
  return true;
}

std::string MonthlyTotals::range() const {
  if (global) return {};
  return fmt::format("FOR luna >= '{}' AND luna <= '{}'", month_key(dat1), month_key(dat2));
}

std::vector<MonthRow> MonthlyTotals::printed() const {
  std::vector<MonthRow> out;
  // Keys are year then month with fixed width, so comparing them as text follows the calendar. The
  // bounds are the same as in range().
  const std::string from = month_key(dat1), to = month_key(dat2);
  for (const MonthRow& r : rows_)
    if (global || (from <= r.luna && r.luna <= to)) out.push_back(r);
  return out;
}

rt::Status MonthlyTotals::write_cursor() {
  rt::Session& s = src_.env.session;
  if (s.used(tx::kCursor)) (void)s.close(tx::kCursor);
  // The selected work area is noted here and selected again after the rows are written, even when
  // an insert failed.
  const int sel = s.selected();
  std::string fields = "luna C(6), tl C(2), lp N(5), lopa C(30), fetr C(3), extern C(35)";
  for (const char* c : kMonthColumnNames) fields += fmt::format(", {} N(14,2)", c);
  fields += ", sold N(11,2), ru N(11,2), soldlp N(11,2), rulp N(11,2)";
  auto made = s.create_cursor(tx::kCursor, fields);
  if (!made) return made.error();
  rt::Status st = rt::Status::ok();
  for (const MonthRow& r : rows_) {
    rt::NameValues row = {{"luna", chr(r.luna)}, {"tl", chr(r.tl)},     {"lp", whole(r.lp)},
                          {"lopa", chr(r.lopa)}, {"fetr", chr(r.fetr)}, {"extern", chr(r.extern_)},
                          {"sold", num(r.sold)}, {"ru", num(r.ru)},     {"soldlp", num(r.soldlp)},
                          {"rulp", num(r.rulp)}};
    // The position in amount is the MonthColumn value, so kMonthColumnNames must list its names in
    // the enum's order or amounts land in the wrong columns.
    for (int i = 0; i < kMonthColumns; ++i) row.push_back({kMonthColumnNames[i], num(r.amount[i])});
    st = s.insert_into(tx::kCursor, row);
    if (!st) break;
  }
  if (st) {
    if (rt::WorkArea* a = s.area(tx::kCursor)) st = a->go_top();
  }
  (void)s.select(sel);
  return st;
}

}  // namespace stock

/*
 * Builds stock cards per article name: movements merged into one row per document, with a running
 * quantity after each. start() picks the period and the first place and group, then calls
 * collect(), which reads the movements and opening stocks and fills rows_. The setters for place
 * and group mark the rows as stale through runmq until collect() succeeds again. The dates and the
 * single name act later, in listed(), which both printed() and write_cursor() use, so changing
 * them needs no new collection.
 */
#include "stockreports/name_cards/name_cards.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "stockreports/kind_signs/kind_signs.h"
#include "stockreports/management_report/management_report.h"

namespace stock {
namespace {

namespace tx = name_cards_text;

// Drops an empty kind and one that starts with a capital A to Z; kinds starting with a small
// letter or a digit stay.
bool removed(std::string_view kind) {
  return kind.empty() || (kind.front() >= 'A' && kind.front() <= 'Z');
}

// Names that differ in ASCII case or surrounding blanks share one card: " Surub" and "SURUB" give
// the same key.
std::string name_key(std::string_view name) {
  return rt::ascii_upper(std::string(rt::trim_blanks(name)));
}

}  // namespace

NameCards::NameCards(BalanceSource source, lib::Messages& messages)
    : src_(source), messages_(messages) {
  dat1 = dat2 = rt::Date::today();
}

// Takes down the wait message and keeps the error for the caller, so that a failing step can
// simply return fail(...).
bool NameCards::fail(rt::Error e) {
  messages_.ww(0);
  error_ = std::move(e);
  return false;
}

void NameCards::set_place(int64_t code, std::string name) {
  lp = code;
  lopa = std::move(name);
  runmq = true;
}

void NameCards::set_group(int64_t code, std::string name) {
  grup = code;
  grupa = std::move(name);
  runmq = true;
}

// Rows become stale when the switch really changes; setting the same value again costs no new
// collection.
void NameCards::set_totl(bool all) {
  if (all != totl) runmq = true;
  totl = all;
}

void NameCards::set_totg(bool all) {
  if (all != totg) runmq = true;
  totg = all;
}

bool NameCards::start() {
  auto per = report_period(src_, messages_);
  if (!per) return fail(per.error());
  // No period and no error means there is nothing to run, so this returns false without setting
  // error_.
  if (!*per) return false;
  dat1 = (*per)->first;
  dat2 = (*per)->second;
  for (auto [into, table, code, name] :
       {std::tuple{&places_, "lopa", "lp", "lopa"}, std::tuple{&groups_, "grdic", "cod", "den"}}) {
    auto got = names_of(src_, table, code, name);
    if (!got) return fail(got.error());
    into->assign(got->begin(), got->end());
  }
  if (!places_.empty()) {
    lp = places_.front().first;
    lopa = places_.front().second;
  }
  if (!groups_.empty()) {
    grup = groups_.front().first;
    grupa = groups_.front().second;
  }
  return collect();
}

bool NameCards::collect() {
  messages_.ww(1, tx::kWait);
  // An empty optional means no restriction, so the code in lp is ignored while totl is set; the
  // group works alike.
  const std::optional<int64_t> place = totl ? std::nullopt : std::optional<int64_t>(lp);
  const std::optional<int64_t> group = totg ? std::nullopt : std::optional<int64_t>(grup);
  auto moves = name_moves(src_, place, group);
  if (!moves) return fail(moves.error());
  auto openings = name_stocks(src_, "kstoc", place, group);
  if (!openings) return fail(openings.error());
  Counterparts c;
  struct Names {
    std::map<int64_t, std::string>* into;
    const char *table, *code, *name;
  };
  for (const Names& n :
       {Names{&c.scoco, "scoco", "codi", "denu"}, Names{&c.cli, "cli", "codi", "denu"},
        Names{&c.tdcli, "cli", "dcod", "denu"}, Names{&c.lopa, "lopa", "lp", "lopa"},
        Names{&c.lopae, "lopae", "lp", "lopa"}, Names{&c.fur, "fur", "codi", "denu"}}) {
    auto got = names_of(src_, n.table, n.code, n.name);
    if (!got) return fail(got.error());
    *n.into = std::move(*got);
  }
  // A chosen place is an own one: its type is blank.
  std::map<std::string, rt::Decimal> opening;
  // Openings are summed under the normalised name, the same key the balance loop looks up.
  for (const NameStock& k : *openings)
    if (!place || k.tl.empty()) opening[name_key(k.dema)] += k.stoc;
  // One row per name, document and kind (the places of a document add up).
  using Key = std::tuple<std::string, rt::Date, std::string, std::string, int64_t>;
  // Maps a document to its index in rows_, since growing the vector would invalidate pointers to
  // its rows.
  std::map<Key, size_t> at;
  // The old rows are dropped once every read has succeeded, so a failed collection leaves them in
  // place with runmq unchanged.
  rows_.clear();
  for (const NameMove& m : *moves) {
    if (removed(m.hfetr) || removed(m.fetr)) continue;
    if (place && !m.tl.empty()) continue;
    auto [it, fresh] = at.try_emplace(Key{m.dema, m.data, m.fetr, m.fldo, m.nrdo}, rows_.size());
    if (fresh) {
      NameCardRow r;
      r.dema = m.dema;
      r.data = m.data;
      r.fetr = m.fetr;
      r.fldo = m.fldo;
      r.nrdo = m.nrdo;
      r.td = m.td;
      r.dest = m.dest;
      r.surs = m.surs;
      r.rudoc = rudoc(m.fetr);
      r.extern_ = extern_name(m.fetr, m.td, m.dest, m.surs, c);
      rows_.push_back(std::move(r));
    }
    // Two moves of one document with quantities 3 and 5 become one row of 8; the partner details
    // come from the first.
    rows_[it->second].cant += m.cant;
  }
  // The balance loop needs this order. Negating rudoc puts incoming documents before outgoing ones
  // of the same day, so the running quantity takes in the day's receipts first.
  std::stable_sort(rows_.begin(), rows_.end(), [](const NameCardRow& a, const NameCardRow& b) {
    return std::make_tuple(name_key(a.dema), a.data, -a.rudoc, a.fetr, a.fldo, a.nrdo) <
           std::make_tuple(name_key(b.dema), b.data, -b.rudoc, b.fetr, b.fldo, b.nrdo);
  });
  // FILLSOLD: each name from its opening, or 0 without one.
  std::string name;
  rt::Decimal balance(0);
  for (NameCardRow& r : rows_) {
    // The test for the first row is needed because name starts empty: a blank article name would
    // otherwise miss its opening.
    if (const std::string k = name_key(r.dema); k != name || &r == &rows_.front()) {
      name = k;
      auto it = opening.find(k);
      balance = it == opening.end() ? rt::Decimal(0) : it->second;
    }
    // From an opening of 10, a receipt of 5 gives 15 and an issue of 3 then gives 12. A rudoc of 0
    // leaves the balance as it was. All collected dates run through here, so the first printed row
    // already includes earlier movements.
    r.sold = balance + rt::Decimal(r.rudoc) * r.cant;
    balance = r.sold;
  }
  runmq = false;
  messages_.ww(0);
  return true;
}

// Gathers the rows whose kind has no sign, ordered by document instead of name and without regard
// to the chosen dates.
std::vector<NameCardRow> NameCards::undefined_rows() const {
  std::vector<NameCardRow> out;
  for (const NameCardRow& r : rows_)
    if (r.rudoc == 0) out.push_back(r);
  std::stable_sort(out.begin(), out.end(), [](const NameCardRow& a, const NameCardRow& b) {
    return std::tie(a.data, a.fetr, a.fldo, a.nrdo) < std::tie(b.data, b.fetr, b.fldo, b.nrdo);
  });
  return out;
}

// Both end dates are included, and the name is compared by its key unless all names are wanted.
bool NameCards::listed(const NameCardRow& r) const {
  if (r.data < dat1 || dat2 < r.data) return false;
  return totd || name_key(r.dema) == name_key(dema);
}

std::vector<NameCardRow> NameCards::printed() const {
  std::vector<NameCardRow> out;
  for (const NameCardRow& r : rows_)
    if (listed(r)) out.push_back(r);
  return out;
}

// Shows just the restrictions in force: one place with all groups and names gives "<Depozit>", and
// no restriction gives an empty caption.
std::string NameCards::fltval() const {
  std::string out;
  if (!totl) out += "<" + std::string(rt::trim_blanks(lopa)) + ">";
  if (!totg) out += "<" + std::string(rt::trim_blanks(grupa)) + ">";
  if (!totd) out += "<" + std::string(rt::trim_blanks(dema)) + ">";
  return out;
}

rt::Status NameCards::write_cursor() const {
  rt::Session& s = src_.env.session;
  if (s.used(tx::kCursor)) (void)s.close(tx::kCursor);
  const int sel = s.selected();
  auto made = s.create_cursor(tx::kCursor,
                              "dema C(40), data D, fetr C(3), fldo C(2), nrdo N(7), td C(1), "
                              "dest N(8), surs N(8), extern C(35), cant N(15,3), rudoc N(2), "
                              "sold N(15,3), lista L");
  if (!made) return made.error();
  auto whole = [](int64_t n) { return rt::Value::numeric(rt::Decimal(static_cast<long long>(n))); };
  rt::Status st = rt::Status::ok();
  // Every row goes in, with lista telling whether it falls within the chosen dates and name. The
  // first failed insert ends the loop, and the work area selected before is still restored below.
  for (const NameCardRow& r : rows_) {
    st = s.insert_into(tx::kCursor, {{"dema", rt::Value::character(r.dema)},
                                     {"data", rt::Value::date(r.data)},
                                     {"fetr", rt::Value::character(r.fetr)},
                                     {"fldo", rt::Value::character(r.fldo)},
                                     {"nrdo", whole(r.nrdo)},
                                     {"td", rt::Value::character(r.td)},
                                     {"dest", whole(r.dest)},
                                     {"surs", whole(r.surs)},
                                     {"extern", rt::Value::character(r.extern_)},
                                     {"cant", rt::Value::numeric(r.cant)},
                                     {"rudoc", whole(r.rudoc)},
                                     {"sold", rt::Value::numeric(r.sold)},
                                     {"lista", rt::Value::logical(listed(r))}});
    if (!st) break;
  }
  rt::WorkArea* a = s.area(tx::kCursor);
  if (st && a) {
    // The browse of the cards seeks names in it; the rows already stand in this order.
    rt::cdx::TagSpec by_name;
    by_name.expression = "upper(dema)";
    by_name.tag = "dema";
    st = a->index_on(by_name);
    if (st) st = a->go_top();
  }
  (void)s.select(sel);
  return st;
}

}  // namespace stock

/*
 * Computes a stock balance over a period by working backwards: the stock at the start date is the
 * present stock less the net movement since then. start loads names, filters and stock rows, then
 * runs mainq, which joins initial stock and movements per stock key into balsto_, and secq, which
 * filters and groups those rows for the chosen mode and writes the result cursor. The dates and
 * the run flags tie the steps together: a date setter only marks what is stale, and the next mainq
 * reads just that. After mainq, secq has to run again for the cursor to follow.
 */
#include "stockreports/stock_balance/stock_balance.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "shell/settings/option_memory.h"
#include "stockreports/kind_signs/kind_signs.h"

namespace stock {
namespace {

namespace tx = balance_text;

// Relies on dtos giving year, month and day as eight digits, which are cut out and turned round to
// day.month.year.
std::string day_text(rt::Date d) {
  const std::string s = d.dtos();
  return s.substr(6, 2) + "." + s.substr(4, 2) + "." + s.substr(0, 4);
}

bool lower_first(std::string_view kind) {
  return !kind.empty() && kind.front() >= 'a' && kind.front() <= 'z';
}

rt::Value num(const rt::Decimal& d) { return rt::Value::numeric(d); }
rt::Value chr(const std::string& s) { return rt::Value::character(s); }

}  // namespace

std::string PlaceNames::name(std::string_view tl, int64_t lp) const {
  const std::string t(rt::trim_blanks(tl));
  const std::map<int64_t, std::string>* from = t.empty()  ? &own
                                               : t == "f" ? &suppliers
                                               : t == "c" ? &clients
                                                          : nullptr;
  if (from) {
    auto it = from->find(lp);
    if (it != from->end()) return it->second;
  }
  return "[" + t + std::to_string(lp) + "]";
}

std::string ltip(std::string_view tl) {
  const std::string t(rt::trim_blanks(tl));
  if (t == "f") return "[CUSTO]";
  if (t == "c") return "[TERTI]";
  return {};
}

// Prints a total only when more than one row was counted, otherwise blanks of the same width so
// columns stay aligned. The text carries a leading blank that counts towards the width: 12.5 with
// l 10 and d 2 becomes " 12.50", padded to ten characters, while with l 5 its six characters do
// not fit and five asterisks come back.
std::string shtot(const rt::Decimal& n, int l, int d, const rt::Decimal& cnt) {
  if (!(cnt > rt::Decimal(1))) return std::string(static_cast<size_t>(l), ' ');
  std::string text = n.round(d).rescale(d).to_string(d);
  text = " " + text;
  if (static_cast<int>(text.size()) > l) return std::string(static_cast<size_t>(l), '*');
  return std::string(static_cast<size_t>(l) - text.size(), ' ') + text;
}

// Nothing is read here; start has to succeed before the other steps have dates, names or stock
// rows to work on.
StockBalance::StockBalance(BalanceSource source, BalanceMode mode, lib::Messages& messages)
    : src_(source), mode_(mode), messages_(messages) {}

// Takes the wait message down before keeping the error, and returns false so that a failing step
// can end with one return statement.
bool StockBalance::fail(rt::Error e) {
  messages_.ww(0);
  error_ = std::move(e);
  return false;
}

std::string StockBalance::repof() const {
  switch (mode_) {
    case BalanceMode::det:
      return "balstoc";
    case BalanceMode::tot:
      return "balstocc";
    case BalanceMode::glob:
      return "balstocg";
  }
  // The switch has no default, so this return serves a value outside the enumeration.
  return "balstoc";
}

// Names only the filters in force: place "Main" and group "Tools" give "<Main><Tools>", and with
// both totals on the text is empty.
std::string StockBalance::fltval() const {
  std::string out;
  if (!totl) out += "<" + std::string(rt::trim_blanks(place.lopa)) + ">";
  if (!totg) out += "<" + std::string(rt::trim_blanks(grupa)) + ">";
  return out;
}

// The order matters: the period comes first, the names before the place list that shows them, and
// the quantity decimals and stock rows before mainq, which rounds with the one and joins the
// other.
bool StockBalance::start() {
  auto per = report_period(src_, messages_);
  if (!per) return fail(per.error());
  // No error is stored on this path, unlike the other ways start returns false, so a caller can
  // tell a firm without documents from a failed read.
  if (!*per) return false;
  per1 = dat1 = (*per)->first;
  per2 = dat2 = (*per)->second;
  auto own = names_of(src_, "lopa", "lp", "lopa");
  auto clients = names_of(src_, "cli", "dcod", "denu");
  auto suppliers = names_of(src_, "fur", "dcod", "denu");
  if (!own) return fail(own.error());
  if (!clients) return fail(clients.error());
  if (!suppliers) return fail(suppliers.error());
  names_.own = std::move(*own);
  names_.clients = std::move(*clients);
  names_.suppliers = std::move(*suppliers);
  // lopak: every place of the lines with its name, own places first, then by name.
  auto tllp = line_places(src_);
  if (!tllp) return fail(tllp.error());
  lopak_.clear();
  for (const auto& [tl, lp] : *tllp) lopak_.push_back({tl, lp, names_.name(tl, lp)});
  // The first tuple member is false for a blank type, and false sorts before true, which puts own
  // places ahead of the rest.
  std::stable_sort(lopak_.begin(), lopak_.end(), [](const BalancePlace& a, const BalancePlace& b) {
    return std::make_tuple(!a.tl.empty(), a.lopa) < std::make_tuple(!b.tl.empty(), b.lopa);
  });
  auto groups = names_of(src_, "grdic", "cod", "den");
  if (!groups) return fail(groups.error());
  grdic_.assign(groups->begin(), groups->end());
  std::stable_sort(grdic_.begin(), grdic_.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
  auto dec = cant_decimals(src_);
  if (!dec) return fail(dec.error());
  cant_dec = *dec;
  // The first place and group are only preset; they filter nothing until totl or totg is turned
  // off.
  if (!lopak_.empty()) place = lopak_.front();
  if (!grdic_.empty()) {
    grup = grdic_.front().first;
    grupa = grdic_.front().second;
  }
  totl = totg = true;
  runmq1 = runmq2 = true;
  auto rows = stock_rows(src_);
  if (!rows) return fail(rows.error());
  // The stock rows are read once here, and each later mainq joins against this same list.
  stoc_ = std::move(*rows);
  messages_.ww(0);
  if (!check_kinds()) return false;
  if (!mainq() || !secq()) return false;
  (void)okstoc();
  return true;
}

// Gathers lines whose kind starts with a lower-case letter, is outside the "vr" family and has no
// sign in rudoc. Finding such lines is not a failure: they are left in fetrerr_ and the result is
// still true.
bool StockBalance::check_kinds() {
  messages_.ww(1, tx::kCheckingKinds);
  auto kinds = line_kinds(src_);
  if (!kinds) return fail(kinds.error());
  std::vector<std::string> undefined;
  for (const std::string& k : *kinds) {
    if (lower_first(k) && !k.starts_with("vr") && rudoc(k) == 0) undefined.push_back(k);
  }
  fetrerr_.clear();
  // The second read is made only when there is a kind to look for, so the list handed over is
  // never empty.
  if (!undefined.empty()) {
    auto lines = lines_of_kinds(src_, undefined);
    if (!lines) return fail(lines.error());
    fetrerr_ = std::move(*lines);
  }
  messages_.ww(0);
  return true;
}

// Recomputes only what the run flags mark, then rebuilds the join from the kept maps. A flag is
// cleared after its part succeeds, so a failed read leaves it set and the next call tries again.
bool StockBalance::mainq() {
  // The movements of a period that ends at the last document are the lines the initial stock
  // takes back: one pass over the lines serves both.
  std::optional<std::vector<KindMove>> shared;
  if (runmq1 && runmq2 && dat2 == per2) {
    messages_.ww(1, tx::kInitialStock);
    auto moves = kind_moves(src_, dat1, per2);
    if (!moves) return fail(moves.error());
    shared = std::move(*moves);
  }
  if (runmq1) {
    messages_.ww(1, tx::kInitialStock);
    std::vector<KindMove> read;
    if (!shared) {
      auto moves = kind_moves(src_, dat1, per2);
      if (!moves) return fail(moves.error());
      read = std::move(*moves);
    }
    std::map<StockKey, rt::Decimal> net;
    // Both branches are named vectors of one type, so the loop runs over the existing one without
    // copying it.
    for (const KindMove& m : shared ? *shared : read) {
      const int sign = rudoc(m.fetr);
      // The entry is made before the sign is looked at, so a key whose lines all have sign 0 still
      // counts as found, with a net of zero.
      auto& n = net.try_emplace(m.key, rt::Decimal(0)).first->second;
      if (sign > 0) n += m.cant;
      if (sign < 0) n -= m.cant;
    }
    ks_.clear();
    for (const StockRow& r : stoc_) {
      auto it = net.find(r.key);
      if (it == net.end()) continue;
      // With 40 in stock now, 30 received and 10 issued since dat1, the net is 20 and the initial
      // stock 20. The net is rounded once, after summing, so rounding differences do not pile up.
      // Stock rows sharing a key write the same entry, and the last one stays.
      ks_[r.key] = r.stoc - it->second.round(cant_dec);
    }
    runmq1 = false;
    ++initial_runs_;
  }
  if (runmq2) {
    messages_.ww(1, tx::kMovements);
    std::vector<KindMove> read;
    if (!shared) {
      // Movements stop at dat2, while the initial stock above needs the lines up to per2, so the
      // two reads differ whenever the period ends earlier.
      auto moves = kind_moves(src_, dat1, dat2);
      if (!moves) return fail(moves.error());
      read = std::move(*moves);
    }
    ru_.clear();
    for (const KindMove& m : shared ? *shared : read) {
      const int sign = rudoc(m.fetr);
      // As with the net, a kind with sign 0 creates the entry without adding to it, which is
      // enough for the key to pass the join below.
      Move& mv = ru_[m.key];
      if (sign > 0) mv.intr += m.cant;
      if (sign < 0) mv.iesi += m.cant;
    }
    for (auto& [k, mv] : ru_) {
      mv.intr = mv.intr.round(cant_dec);
      mv.iesi = mv.iesi.round(cant_dec);
    }
    runmq2 = false;
    ++movement_runs_;
  }
  messages_.ww(1, tx::kJoin);
  balsto_.clear();
  for (const StockRow& r : stoc_) {
    auto k = ks_.find(r.key);
    auto m = ru_.find(r.key);
    BalanceRow b;
    b.key = r.key;
    b.dema = r.dema;
    b.cath = r.cath;
    b.unma = r.unma;
    b.grup = r.grup;
    b.stoc = r.stoc;
    if (mode_ == BalanceMode::glob) {
      // Every stock row counts: without movement in the period it has none; without a line
      // since the start it did not move, and its present stock is its initial stock.
      b.kstoc = k != ks_.end() ? k->second : r.stoc;
      if (m != ru_.end()) {
        b.intr = m->second.intr;
        b.iesi = m->second.iesi;
      }
    } else {
      // The other two modes keep a row only if it has lines both since dat1 and within the period.
      // A key that moved only after dat2 is therefore dropped here, but kept in glob mode with
      // zero movement.
      if (k == ks_.end() || m == ru_.end()) continue;
      b.kstoc = k->second;
      b.intr = m->second.intr;
      b.iesi = m->second.iesi;
    }
    balsto_.push_back(std::move(b));
  }
  messages_.ww(0);
  return true;
}

// Works from balsto_ alone, without reading the firm's tables, so a change of place, group or
// option needs only this step. detail_ is filled in every mode because the groupings start from
// it.
bool StockBalance::secq() {
  messages_.ww(1, mode_ == BalanceMode::det ? tx::kTotals : tx::kTotalsFilter);
  detail_.clear();
  for (const BalanceRow& r : balsto_) {
    // Type and code must both match, since own places, clients and suppliers may share a code. The
    // trimmed side suits the keys, whose trailing blanks are already cut.
    if (!totl && (r.key.tl != rt::trim_blanks(place.tl) || r.key.lp != place.lp)) continue;
    if (!totg && r.grup != grup) continue;
    detail_.push_back(r);
  }
  articles_.clear();
  globals_.clear();
  if (mode_ == BalanceMode::tot) {
    std::map<int64_t, size_t> at;
    struct Price {
      rt::Decimal weighted{0}, sum{0};
      int n = 0;
    };
    std::vector<Price> prices;
    for (const BalanceRow& r : detail_) {
      // The size before the insertion is the index the new article is about to get. articles_ and
      // prices grow together, so one index serves both.
      auto [it, fresh] = at.try_emplace(r.key.artnr, articles_.size());
      if (fresh) {
        articles_.push_back({r.key.artnr, r.dema, r.cath, r.unma});
        prices.emplace_back();
      }
      ArticleRow& a = articles_[it->second];
      a.kstoc += r.kstoc;
      a.intr += r.intr;
      a.iesi += r.iesi;
      a.stoc += r.stoc;
      Price& p = prices[it->second];
      p.weighted += r.stoc * r.key.prun;
      p.sum += r.key.prun;
      ++p.n;
    }
    for (size_t i = 0; i < articles_.size(); ++i) {
      ArticleRow& a = articles_[i];
      const Price& p = prices[i];
      // The price is the average weighted by present stock: 10 pieces at 2 and 30 at 4 give 140 /
      // 40 = 3.5. When the stock adds up to zero the plain mean of the row prices is used instead,
      // here (2 + 4) / 2 = 3, which avoids a division by zero.
      a.prun = (a.stoc.is_zero() ? p.sum.divide(rt::Decimal(p.n), 8) : p.weighted.divide(a.stoc, 8))
                   .round(4);
    }
    std::stable_sort(articles_.begin(), articles_.end(), [](const auto& a, const auto& b) {
      return std::tie(a.dema, a.cath) < std::tie(b.dema, b.cath);
    });
  } else if (mode_ == BalanceMode::glob) {
    // The map groups by name and catalogue text, so articles with different numbers but the same
    // pair fall into one row, and it also supplies the sorted order of the output.
    std::map<std::pair<std::string, std::string>, GlobalRow> by_name;
    for (const BalanceRow& r : detail_) {
      GlobalRow& g = by_name[{r.dema, r.cath}];
      // A zero count marks a group just created; the texts, including the unit, come from its
      // first row.
      if (g.cprun == 0) {
        g.dema = r.dema;
        g.cath = r.cath;
        g.unma = r.unma;
      }
      // This is the stock at dat2, not the present one: 20 initially, 30 in and 10 out give 40,
      // whatever happened later.
      const rt::Decimal end = r.kstoc + r.intr - r.iesi;
      g.kstoc += r.kstoc;
      g.intr += r.intr;
      g.iesi += r.iesi;
      g.sstoc += end;
      g.vks += r.kstoc * r.key.prun;
      g.vin += r.intr * r.key.prun;
      g.vie += r.iesi * r.key.prun;
      g.vst += end * r.key.prun;
      g.sprun += r.key.prun;
      ++g.cprun;
    }
    for (auto& [name, g] : by_name) {
      if (bstg_fnumi && g.intr.is_zero() && g.iesi.is_zero()) continue;
      // The test is on the group's sum, so rows of +5 and -5 cancel out and the group is left out
      // when this option is on.
      if (bstg_fstz && g.sstoc.is_zero()) continue;
      // Numbered after the two filters, so the numbers run from 1 without gaps.
      g.ncrt = static_cast<int>(globals_.size()) + 1;
      g.prun =
          (g.sstoc.is_zero() ? g.sprun.divide(rt::Decimal(g.cprun), 8) : g.vst.divide(g.sstoc, 8))
              .round(4);
      globals_.push_back(g);
    }
  }
  if (auto st = write_cursor(); !st) return fail(st.error());
  messages_.ww(0);
  return true;
}

// balsto_ takes its quantities from stoc_, so a difference can appear only when several stock rows
// share a key. Quantities 5 and 7 under one key put both balance rows in stocerr_; two rows of 5
// collapse in the set and are not reported. For a narrower period the list is emptied and the
// result is true.
bool StockBalance::okstoc() {
  // Only the first computation, over the whole span, is checked.
  stocerr_.clear();
  if (dat1 != per1 || dat2 != per2) return true;
  messages_.ww(1, tx::kCheckingStock);
  std::map<StockKey, std::set<rt::Decimal>> held;
  for (const StockRow& r : stoc_) held[r.key].insert(r.stoc);
  for (const BalanceRow& b : balsto_) {
    auto it = held.find(b.key);
    if (it == held.end()) continue;
    for (const rt::Decimal& q : it->second) {
      if (q != b.stoc) {
        stocerr_.push_back(b);
        break;
      }
    }
  }
  messages_.ww(0);
  return stocerr_.empty();
}

// Stored arrays and values that are not logical are passed over, and an option that is not found
// keeps its current value. Names are compared without regard to case.
rt::Status StockBalance::restore_options(const std::string& ppath) {
  std::vector<rt::mem::Variable> vars;
  if (auto st = shell::rwmem(vars, "bstg", 0, ppath); !st) return st;
  for (const rt::mem::Variable& v : vars) {
    if (v.is_array() || v.value().type() != rt::Type::Logical) continue;
    if (rt::ascii_iequal(v.name, "bstg_fnumi")) bstg_fnumi = v.value().logical();
    if (rt::ascii_iequal(v.name, "bstg_fstz")) bstg_fstz = v.value().logical();
  }
  return rt::Status::ok();
}

rt::Status StockBalance::save_options(const std::string& ppath) const {
  std::vector<rt::mem::Variable> vars = {{"bstg_fnumi", rt::Value::logical(bstg_fnumi)},
                                         {"bstg_fstz", rt::Value::logical(bstg_fstz)}};
  return shell::rwmem(vars, "bstg", 1, ppath);
}

// A start before the first document is refused with a message, and the date and flags stay as they
// were. An accepted change makes both the initial stock and the movements stale, as both reads
// begin at dat1; nothing is recomputed until mainq runs.
bool StockBalance::set_dat1(rt::Date d, const rt::Settings& settings) {
  (void)settings;
  if (d < per1) {
    messages_.ww(-1, std::string(tx::kStartBefore) + day_text(per1));
    return false;
  }
  if (d != dat1) runmq1 = runmq2 = true;
  dat1 = d;
  return true;
}

// Only the movements depend on the end date; the initial stock is always taken back from per2, so
// it stays valid.
void StockBalance::set_dat2(rt::Date d) {
  if (d != dat2) runmq2 = true;
  dat2 = d;
}

// Replaces the result cursor with one whose columns suit the mode. The field names listed here and
// those in the matching insert below have to be changed together.
rt::Status StockBalance::write_cursor() {
  rt::Session& s = src_.env.session;
  if (s.used(tx::kCursor)) (void)s.close(tx::kCursor);
  // The selected work area is noted so that it can be selected again once the cursor is filled.
  const int sel = s.selected();
  const int q = 14, qd = cant_dec;
  // Quantity columns are 15 wide and carry as many decimals as tran.cant, the same number mainq
  // rounds to.
  auto qty = [&](const char* n) { return rt::dbf::FieldSpec{n, 'N', q + 1, qd}; };
  std::vector<rt::dbf::FieldSpec> f;
  switch (mode_) {
    case BalanceMode::det:
      f = {{"artnr", 'N', 8, 0}, {"tl", 'C', 2, 0},   {"lp", 'N', 5, 0},    {"prun", 'N', 14, 4},
           {"prvp", 'N', 14, 4}, {"lot", 'C', 20, 0}, {"dema", 'C', 60, 0}, {"cath", 'C', 30, 0},
           {"unma", 'C', 10, 0}, {"grup", 'N', 5, 0}, qty("kstoc"),         qty("intr"),
           qty("iesi"),          qty("stoc"),         {"lopa", 'C', 40, 0}};
      break;
    case BalanceMode::tot:
      f = {{"artnr", 'N', 8, 0}, {"dema", 'C', 60, 0}, {"cath", 'C', 30, 0},
           {"unma", 'C', 10, 0}, qty("kstoc"),         qty("intr"),
           qty("iesi"),          qty("stoc"),          {"prun", 'N', 14, 4}};
      break;
    case BalanceMode::glob:
      f = {{"ncrt", 'N', 5, 0},   {"dema", 'C', 60, 0}, {"cath", 'C', 30, 0}, {"unma", 'C', 10, 0},
           qty("kstoc"),          qty("intr"),          qty("iesi"),          qty("sstoc"),
           {"vks", 'N', 18, 4},   {"vin", 'N', 18, 4},  {"vie", 'N', 18, 4},  {"vst", 'N', 18, 4},
           {"sprun", 'N', 18, 4}, {"cprun", 'N', 8, 0}, {"prun", 'N', 11, 4}};
      break;
  }
  auto made = s.create_cursor(tx::kCursor, f);
  if (!made) return made.error();
  rt::Status st = rt::Status::ok();
  // detail_ holds rows in every mode but fits only the det columns, hence the test. Because the
  // other branch is a temporary, the expression yields a copy of detail_, which lives until the
  // loop ends.
  for (const BalanceRow& r : mode_ == BalanceMode::det ? detail_ : std::vector<BalanceRow>{}) {
    if (!st) break;
    st = s.insert_into(tx::kCursor,
                       {{"artnr", num(rt::Decimal(static_cast<long long>(r.key.artnr)))},
                        {"tl", chr(r.key.tl)},
                        {"lp", num(rt::Decimal(static_cast<long long>(r.key.lp)))},
                        {"prun", num(r.key.prun)},
                        {"prvp", num(r.key.prvp)},
                        {"lot", chr(r.key.lot)},
                        {"dema", chr(r.dema)},
                        {"cath", chr(r.cath)},
                        {"unma", chr(r.unma)},
                        {"grup", num(rt::Decimal(static_cast<long long>(r.grup)))},
                        {"kstoc", num(r.kstoc)},
                        {"intr", num(r.intr)},
                        {"iesi", num(r.iesi)},
                        {"stoc", num(r.stoc)},
                        {"lopa", chr(names_.name(r.key.tl, r.key.lp))}});
  }
  // secq clears both grouped lists and fills at most the one for its mode, so this loop and the
  // next need no test of the mode.
  for (const ArticleRow& a : articles_) {
    if (!st) break;
    st = s.insert_into(tx::kCursor, {{"artnr", num(rt::Decimal(static_cast<long long>(a.artnr)))},
                                     {"dema", chr(a.dema)},
                                     {"cath", chr(a.cath)},
                                     {"unma", chr(a.unma)},
                                     {"kstoc", num(a.kstoc)},
                                     {"intr", num(a.intr)},
                                     {"iesi", num(a.iesi)},
                                     {"stoc", num(a.stoc)},
                                     {"prun", num(a.prun)}});
  }
  for (const GlobalRow& g : globals_) {
    // The status is carried from loop to loop: after one failed insert no further row is written
    // and that error is what secq reports.
    if (!st) break;
    st = s.insert_into(tx::kCursor, {{"ncrt", num(rt::Decimal(g.ncrt))},
                                     {"dema", chr(g.dema)},
                                     {"cath", chr(g.cath)},
                                     {"unma", chr(g.unma)},
                                     {"kstoc", num(g.kstoc)},
                                     {"intr", num(g.intr)},
                                     {"iesi", num(g.iesi)},
                                     {"sstoc", num(g.sstoc)},
                                     {"vks", num(g.vks)},
                                     {"vin", num(g.vin)},
                                     {"vie", num(g.vie)},
                                     {"vst", num(g.vst)},
                                     {"sprun", num(g.sprun)},
                                     {"cprun", num(rt::Decimal(g.cprun))},
                                     {"prun", num(g.prun)}});
  }
  if (st) {
    // Leaves the filled cursor on its first record instead of the last one inserted.
    if (rt::WorkArea* a = s.area(tx::kCursor)) st = a->go_top();
  }
  (void)s.select(sel);
  return st;
}

}  // namespace stock

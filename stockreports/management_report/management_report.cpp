/*
 * Computes the management report: one row per document and line kind, with its value and the
 * balance before and after it. start() reads the period and its moves, groups and sorts them,
 * looks up partner names, lets fillsold() walk the balances, and then writes the place list and
 * the rows to cursors. The steps share rows_, and their order matters because the walk needs
 * entries sorted before exits. Afterwards range() and printed() select from the result by dat1,
 * dat2 and place. do_qpr() makes the summary cursors that the report by place reads back.
 */
#include "stockreports/management_report/management_report.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "data/kind_rules/document_forms.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "stockreports/kind_signs/kind_signs.h"

namespace stock {
namespace {

namespace tx = report_text;

rt::Value num(const rt::Decimal& d) { return rt::Value::numeric(d); }
rt::Value whole(int64_t n) { return rt::Value::numeric(rt::Decimal(static_cast<long long>(n))); }
rt::Value chr(const std::string& s) { return rt::Value::character(s); }

// A code without an entry gives an empty name and not an error, so a document with an unknown
// partner is still listed.
std::string found(const std::map<int64_t, std::string>& m, int64_t code) {
  auto it = m.find(code);
  return it == m.end() ? std::string() : it->second;
}

// The position of a sign in the report's order within a day: 0, then entries, then exits.
int listed_order(int sign) { return sign == 0 ? 0 : sign > 0 ? 1 : 2; }

// The type is trimmed so that a padded "c " and a plain "c" give the same key, such as "c|12". An
// own place has an empty type: "|12".
std::string place_key(std::string_view tl, int64_t lp) {
  return std::string(rt::trim_blanks(tl)) + "|" + std::to_string(lp);
}

// str(n, 10, 1).
std::string str10_1(const rt::Decimal& d) { return fmt::format("{:>10}", d.round(1).to_string(1)); }

}  // namespace

// Makes the cursor that belongs to a query name. False means the name is not one of those handled
// here, true that the cursor is ready; a failure comes back as an error.
rt::Result<bool> do_qpr(BalanceSource& src, std::string_view name, lib::Messages& messages) {
  const bool stock_value =
      name == "calcstoc" || name == "calkstoc" || name == "calcstia" || name == "calkstia";
  if (name != "calcper" && !stock_value) return false;
  messages.ww(1, std::string(name) + "..");
  rt::Session& s = src.env.session;
  const int was = s.selected();
  // Selects the caller's work area again on every way out, including the early error returns,
  // since creating a cursor may change the selection.
  struct Back {
    rt::Session& s;
    int n;
    ~Back() { (void)s.select(n); }
  } back{s, was};
  if (name == "calcper") {
    auto per = calcper(src);
    if (!per) return per.error();
    // A cursor left from an earlier run is closed first, so the new one starts without its rows.
    if (s.used("calcper")) (void)s.close("calcper");
    if (auto made = s.create_cursor("calcper", "dat1 D, dat2 D"); !made) return made.error();
    // Without a period the cursor stays empty and the call still returns true.
    if (*per) {
      if (auto st = s.insert_into("calcper", {{"dat1", rt::Value::date((*per)->first)},
                                              {"dat2", rt::Value::date((*per)->second)}});
          !st)
        return st.error();
    }
    messages.ww(0);
    return true;
  }
  // The name carries two choices: "calk" at the start takes the initial stock instead of the
  // present one, and "stia" at the end adds the second value, stocv.
  const bool initial = name.starts_with("calk");
  const bool with_v = name.ends_with("stia");
  // The table name does not follow the ending: "calcstia" also fills calcstoc, and "calkstia"
  // fills calkstoc. Readers must open those two names.
  const char* table = initial ? "calkstoc" : "calcstoc";
  auto values = place_values(src, initial ? "kstoc" : "stoc");
  if (!values) return values.error();
  if (s.used(table)) (void)s.close(table);
  auto made = s.create_cursor(table, with_v ? "tl C(2), lp N(5), stoc N(16,2), stocv N(16,2)"
                                            : "tl C(2), lp N(5), stoc N(16,2)");
  if (!made) return made.error();
  for (const PlaceValue& v : *values) {
    // Rounded to the two decimals of the column.
    rt::NameValues row = {{"tl", chr(v.tl)}, {"lp", whole(v.lp)}, {"stoc", num(v.value.round(2))}};
    if (with_v) row.push_back({"stocv", num(v.value_v.round(2))});
    if (auto st = s.insert_into(table, row); !st) return st.error();
  }
  messages.ww(0);
  return true;
}

// The place values of a summary cursor of do_qpr.
static rt::Result<std::vector<PlaceValue>> summary_rows(rt::Session& s, const char* table,
                                                        bool with_v) {
  std::vector<PlaceValue> out;
  // A cursor that is not open gives an empty list, not an error.
  rt::WorkArea* a = s.area(table);
  if (!a) return out;
  if (auto st = a->go_top(); !st) return st.error();
  while (!a->eof()) {
    PlaceValue v;
    auto tl = a->value("tl");
    auto lp = a->value("lp");
    auto stoc = a->value("stoc");
    if (!tl || !lp || !stoc) return rt::Error{rt::err::kFieldNotFound, table};
    // The C(2) column pads the type with blanks, so they are cut off to get back the type as it
    // was before the insert.
    v.tl = std::string(rt::trim_right_blanks(tl->text()));
    v.lp = lp->number().trunc().to_int64();
    v.value = stoc->number();
    if (with_v) {
      // A missing stocv is passed over and leaves value_v at its default, unlike the three columns
      // above, which must exist.
      auto stocv = a->value("stocv");
      if (stocv) v.value_v = stocv->number();
    }
    out.push_back(std::move(v));
    if (auto st = a->skip(); !st) return st.error();
  }
  return out;
}

// The sales value with VAT of a document, counted for exits alone. Prices that already include VAT
// are taken as they are; otherwise the tax is added from the amounts multiplied by their rates.
// For 200 at 19%, prva_cant_tva is 3800 and the result is 200 + 38 = 238.
rt::Decimal vvctva(int sign, const rt::Decimal& prva_cant, const rt::Decimal& prva_cant_tva,
                   bool prices_with_vat) {
  if (sign >= 0) return rt::Decimal(0);
  if (prices_with_vat) return prva_cant;
  return prva_cant + prva_cant_tva.divide(rt::Decimal(100), 8);
}

// Names the other party of a document. For exits it is looked up by dest and for entries by surs;
// the line kind and the type td choose the table. A combination not listed, such as "to" with a
// type other than "c" or blank, gives an empty name.
std::string extern_name(std::string_view fetr, std::string_view td, int64_t dest, int64_t surs,
                        const Counterparts& c) {
  const std::string t(rt::trim_blanks(td));
  auto is = [&](std::initializer_list<std::string_view> codes) {
    for (std::string_view code : codes)
      if (fetr.starts_with(code)) return true;
    return false;
  };
  std::string name;
  if (is({"co"})) {
    name = found(c.scoco, dest);
  } else if (is({"va"})) {
    name = found(c.cli, dest);
  } else if (is({"tso", "tro", "tsk"}) && t == "c") {
    name = found(c.tdcli, dest);
  } else if (is({"tso", "tro", "tsk"}) && t.empty()) {
    name = found(c.lopa, dest);
  } else if (is({"to"}) && t == "c") {
    name = found(c.cli, dest);
  } else if (is({"to"}) && t.empty()) {
    name = found(c.lopae, dest);
  } else if (is({"re"})) {
    name = found(c.fur, surs);
  } else if (is({"tsi", "tri", "tsb"})) {
    name = found(c.lopa, surs);
  } else if (is({"ti"}) && t == "f") {
    name = found(c.fur, surs);
  } else if (is({"ti"}) && t.empty()) {
    name = found(c.lopae, surs);
  }
  // Cut to the 24 characters of the extern column.
  return name.substr(0, 24);
}

ManagementReport::ManagementReport(BalanceSource source, bool global,
                                   std::vector<std::string> a_doctvm, lib::Messages& messages)
    : src_(source), global_(global), a_doctvm_(std::move(a_doctvm)), messages_(messages) {}

// Returns false so that start() can leave with a single statement; it also takes down the progress
// message that may still be showing.
bool ManagementReport::fail(rt::Error e) {
  messages_.ww(0);
  error_ = std::move(e);
  return false;
}

bool ManagementReport::start() {
  auto per = report_period(src_, messages_);
  if (!per) return fail(per.error());
  // No period is not an error: start() returns false without setting error_.
  if (!*per) return false;
  dat1 = (*per)->first;
  dat2 = (*per)->second;
  auto moves = document_moves(src_, dat1, dat2);
  if (!moves) return fail(moves.error());
  // One row per document and line kind (and place in rapgest).
  std::map<std::tuple<std::string, std::string, int64_t, std::string, int64_t>, size_t> at;
  rows_.clear();
  for (const DocumentMove& m : *moves) {
    const std::string_view h = m.hfetr;
    // Moves without a header kind, or with one starting with a capital, do not enter the report.
    if (h.empty() || (h.front() >= 'A' && h.front() <= 'Z')) continue;
    if (h.starts_with("vr") || h.starts_with("cc") || h.starts_with("cf")) continue;
    // For the global report the place is left blank in the key, so the lines of one document in
    // several places fall into one row.
    const auto key = global_ ? std::make_tuple(m.fetr, m.fldo, m.nrdo, std::string(), int64_t{0})
                             : std::make_tuple(m.fetr, m.fldo, m.nrdo, m.tl, m.lp);
    auto [it, fresh] = at.try_emplace(key, rows_.size());
    const int sign = rudoc(m.fetr);
    const bool with_vat = data::doctvm1(m.fldo + m.tipd, a_doctvm_);
    // The descriptive fields come from the first move of the group; in the global report that
    // includes tl and lp, which then tell just the first place met.
    if (fresh) {
      TotalDoc d;
      d.data = m.data;
      d.fetr = m.fetr;
      d.fldo = m.fldo;
      d.nrdo = m.nrdo;
      d.td = m.td;
      d.dest = m.dest;
      d.surs = m.surs;
      d.rudoc = sign;
      d.tl = m.tl;
      d.lp = m.lp;
      rows_.push_back(std::move(d));
    }
    // Taken after the push_back() above, which may have moved the rows. From here on each move of
    // the group, the first included, adds its amounts.
    TotalDoc& d = rows_[it->second];
    d.vvctva += vvctva(sign, m.prva_cant, m.prva_cant_tva, with_vat);
    d.vgest += m.vgest;
    d.vgestv += m.vgestv;
  }
  // The walking order: by date, entries before sign 0 before exits.
  std::stable_sort(rows_.begin(), rows_.end(), [](const TotalDoc& a, const TotalDoc& b) {
    // Negating the sign turns +1, 0, -1 into the ascending -1, 0, 1. fillsold() thus adds a day's
    // entries before it takes off the exits.
    return std::make_tuple(a.data, -a.rudoc, a.fetr, a.fldo, a.nrdo) <
           std::make_tuple(b.data, -b.rudoc, b.fetr, b.fldo, b.nrdo);
  });
  fetrerr_.clear();
  for (const TotalDoc& d : rows_) {
    // Collects kinds in small letters that have no stock sign, such as "tp"; kinds in capitals are
    // passed over. The copies are made before the names and balances are filled in, so those
    // fields are still unset in them.
    if (!d.fetr.empty() && d.fetr.front() >= 'a' && d.fetr.front() <= 'z' && d.rudoc == 0)
      fetrerr_.push_back(d);
  }
  Counterparts c;
  struct Names {
    std::map<int64_t, std::string>* into;
    const char *table, *code, *name;
  };
  // The clients are read twice, keyed once by codi and once by dcod, because extern_name() looks
  // some kinds up by one code and some by the other.
  for (const Names& n :
       {Names{&c.scoco, "scoco", "codi", "denu"}, Names{&c.cli, "cli", "codi", "denu"},
        Names{&c.tdcli, "cli", "dcod", "denu"}, Names{&c.lopa, "lopa", "lp", "lopa"},
        Names{&c.lopae, "lopae", "lp", "lopa"}, Names{&c.fur, "fur", "codi", "denu"}}) {
    auto got = names_of(src_, n.table, n.code, n.name);
    if (!got) return fail(got.error());
    *n.into = std::move(*got);
  }
  for (TotalDoc& d : rows_) d.extern_ = extern_name(d.fetr, d.td, d.dest, d.surs, c);
  rt::Result<std::vector<PlaceValue>> now = std::vector<PlaceValue>{};
  rt::Result<std::vector<PlaceValue>> initial = std::vector<PlaceValue>{};
  // The global report adds the place values up directly. The report by place goes through the
  // cursors of do_qpr(), so its values are already rounded to two decimals.
  if (global_) {
    now = place_values(src_, "stoc");
    initial = place_values(src_, "kstoc");
  } else {
    const bool ia = src_.shape.ia;
    for (const char* name : {ia ? "calcstia" : "calcstoc", ia ? "calkstia" : "calkstoc"}) {
      auto done = do_qpr(src_, name, messages_);
      if (!done) return fail(done.error());
    }
    // calcstoc and calkstoc are read whichever pair of names was run above, since both pairs fill
    // these tables.
    now = summary_rows(src_.env.session, "calcstoc", ia);
    initial = summary_rows(src_.env.session, "calkstoc", ia);
  }
  if (!now) return fail(now.error());
  if (!initial) return fail(initial.error());
  // Must come before the sort below, which moves sign 0 ahead of the entries and so changes the
  // order of the walk.
  fillsold(*now, *initial);
  // dtrd: date, then sign 0, the entries, the exits.
  std::stable_sort(rows_.begin(), rows_.end(), [](const TotalDoc& a, const TotalDoc& b) {
    // Sorts on day and sign alone; being stable, it keeps kind, form and number in order within
    // each group. A row of sign 0 now stands before the day's entries, though its balance was
    // taken after them.
    return std::make_tuple(a.data, listed_order(a.rudoc)) <
           std::make_tuple(b.data, listed_order(b.rudoc));
  });
  // lpk: every storage place, own places first.
  PlaceNames names;
  names.own = c.lopa;
  names.clients = c.tdcli;
  auto suppliers = names_of(src_, "fur", "dcod", "denu");
  if (!suppliers) return fail(suppliers.error());
  names.suppliers = std::move(*suppliers);
  auto places = line_places(src_);
  if (!places) return fail(places.error());
  lpk_.clear();
  // Own places are listed even if no line uses them; places of other types come from the lines
  // below.
  for (const auto& [lp, name] : c.lopa) lpk_.push_back({"", lp, name});
  for (const auto& [tl, lp] : *places) {
    // Already added from the own places. An own place used in lines but missing from that table is
    // still added.
    if (tl.empty() && c.lopa.count(lp)) continue;
    lpk_.push_back({tl, lp, names.name(tl, lp)});
  }
  std::stable_sort(lpk_.begin(), lpk_.end(), [](const BalancePlace& a, const BalancePlace& b) {
    // False sorts before true, so an empty type comes first, and the name decides within each
    // half.
    return std::make_tuple(!a.tl.empty(), a.lopa) < std::make_tuple(!b.tl.empty(), b.lopa);
  });
  {
    // The same list goes into a cursor, rewound to its first row, and the caller's work area is
    // selected again.
    rt::Session& ses = src_.env.session;
    const int was = ses.selected();
    if (ses.used(tx::kPlaces)) (void)ses.close(tx::kPlaces);
    auto made = ses.create_cursor(tx::kPlaces, "tl C(2), lp N(5), lopa C(40)");
    if (!made) return fail(made.error());
    for (const BalancePlace& p : lpk_) {
      if (auto st = ses.insert_into(
              tx::kPlaces, {{"tl", chr(p.tl)}, {"lp", whole(p.lp)}, {"lopa", chr(p.lopa)}});
          !st)
        return fail(st.error());
    }
    (void)(*made)->go_top();
    (void)ses.select(was);
  }
  // The first own place, and the last day with documents.
  place = {};
  // The map is ordered by code, so this is the place with the lowest code, which need not be the
  // first by name in lpk_. Without own places it stays empty.
  if (!c.lopa.empty()) place = {"", c.lopa.begin()->first, c.lopa.begin()->second};
  // Narrows the selection and not the data: rows_ keeps the whole period, so an earlier dat1 can
  // be set without running start() again.
  dat1 = dat2;
  if (auto st = write_cursor(); !st) return fail(st.error());
  messages_.ww(0);
  return true;
}

// Walks the rows of each place from its initial value, adding entries and taking off exits, and
// stores the balance in every row walked. The end of the walk is then compared with the present
// value. With a start of 100, an entry of 30 and an exit of 50 on one day, the balances are 130
// and 80, and both rows get 100 as the balance before the day.
void ManagementReport::fillsold(const std::vector<PlaceValue>& now,
                                const std::vector<PlaceValue>& initial) {
  const bool ia = src_.shape.ia;
  std::map<std::string, std::pair<rt::Decimal, rt::Decimal>> start;
  for (const PlaceValue& v : initial) start[place_key(v.tl, v.lp)] = {v.value, v.value_v};
  struct Walk {
    std::string key, tl;
    int64_t lp = 0;
    rt::Decimal begin{0}, beginv{0}, end{0}, endv{0};
  };
  std::vector<Walk> walks;
  // The global report has a single walk with an empty key. The places are summed first and rounded
  // to one decimal afterwards, so roundings do not add up.
  if (global_) {
    Walk w;
    for (const PlaceValue& v : initial) {
      w.begin += v.value;
      w.beginv += v.value_v;
    }
    for (const PlaceValue& v : now) {
      w.end += v.value;
      w.endv += v.value_v;
    }
    w.begin = w.begin.round(1);
    w.beginv = w.beginv.round(1);
    w.end = w.end.round(1);
    w.endv = w.endv.round(1);
    walks.push_back(w);
  } else {
    // The present values decide which places are walked; one without an initial value starts from
    // zero.
    for (const PlaceValue& v : now) {
      Walk w;
      w.key = place_key(v.tl, v.lp);
      w.tl = v.tl;
      w.lp = v.lp;
      auto it = start.find(w.key);
      if (it != start.end()) {
        w.begin = it->second.first.round(2);
        w.beginv = it->second.second.round(2);
      }
      w.end = v.value.round(2);
      w.endv = v.value_v.round(2);
      walks.push_back(w);
    }
  }
  // Indexes are added in the order of rows_, so each place's list keeps the sorting by date and
  // sign.
  std::map<std::string, std::vector<size_t>> of_place;
  for (size_t i = 0; i < rows_.size(); ++i)
    of_place[global_ ? std::string() : place_key(rows_[i].tl, rows_[i].lp)].push_back(i);
  for (const Walk& w : walks) {
    if (!global_ && !ia) messages_.ww(1, w.tl + std::to_string(w.lp));
    rt::Decimal run = w.begin, runv = w.beginv;
    std::map<rt::Date, std::pair<rt::Decimal, rt::Decimal>> opening;
    // A place without documents gets an empty list here, and its initial and present values are
    // still compared below.
    const std::vector<size_t>& mine = of_place[w.key];
    for (size_t i : mine) {
      TotalDoc& d = rows_[i];
      // try_emplace keeps the first entry of a day, so this is the balance before that day's first
      // row and later rows do not overwrite it.
      opening.try_emplace(d.data, run, runv);
      if (d.rudoc > 0) {
        run += d.vgest;
        runv += d.vgestv;
      } else if (d.rudoc < 0) {
        run -= d.vgest;
        runv -= d.vgestv;
      }
      d.soldlp = run;
      d.soldlpv = runv;
    }
    for (size_t i : mine) {
      const auto& o = opening[rows_[i].data];
      rows_[i].soldprec = o.first;
      rows_[i].soldprecv = o.second;
    }
    const std::string where = std::string(rt::trim_blanks(w.tl)) + std::to_string(w.lp);
    const rt::Decimal diff = w.end - run;
    // Differences up to and including 0.5 are accepted, which leaves room for rounding. A positive
    // difference means that the present value is higher than the documents explain.
    if (diff.abs() > rt::Decimal::parse("0.5").value()) {
      messages_.ww(-1, str10_1(diff) + (global_ ? tx::kDifference
                                                : std::string(tx::kDifferenceAt) + where + "]"));
      messages_.ww(-1, tx::kRepair);
    }
    // The second value is compared just when ia is set; its balance is carried through the walk
    // either way.
    if (ia) {
      const rt::Decimal diffv = w.endv - runv;
      if (diffv.abs() > rt::Decimal::parse("0.5").value()) {
        messages_.ww(
            -1, str10_1(diffv) +
                    (global_ ? tx::kDifferenceV : std::string(tx::kDifferenceAtV) + where + "]"));
        messages_.ww(-1, tx::kRepair);
      }
    }
  }
}

// Builds the condition that picks the chosen days and place from the cursor. dtos() gives year,
// month and day as digits, so comparing the texts compares the dates, both ends included.
std::string ManagementReport::range() const {
  std::string out =
      fmt::format("FOR dtos(data) >= '{}' AND dtos(data) <= '{}'", dat1.dtos(), dat2.dtos());
  if (!global_) {
    // The place's type is one letter of our own list, its code a number.
    std::string tl(rt::trim_blanks(place.tl));
    // A type that is not exactly one letter becomes empty, so nothing but a letter can stand
    // between the quotes. The cast is needed because isalpha() is undefined for negative char
    // values.
    if (tl.size() != 1 || !std::isalpha(static_cast<unsigned char>(tl[0]))) tl.clear();
    out += fmt::format(" AND alltrim(tl) == '{}' AND lp = {}", tl, place.lp);
  }
  return out;
}

// Makes the same kind of selection as range(), but on rows_ in memory and in their listed order.
// The global report ignores the place.
std::vector<TotalDoc> ManagementReport::printed() const {
  std::vector<TotalDoc> out;
  for (const TotalDoc& d : rows_) {
    if (d.data < dat1 || dat2 < d.data) continue;
    if (!global_ &&
        (std::string(rt::trim_blanks(d.tl)) != rt::trim_blanks(place.tl) || d.lp != place.lp))
      continue;
    out.push_back(d);
  }
  return out;
}

// Ignores case and trailing blanks. The first match in lpk_ wins, so own places come before
// others, and an empty text gives the first place of the list.
std::optional<BalancePlace> ManagementReport::place_starting(std::string_view typed) const {
  const std::string want = rt::ascii_upper(std::string(rt::trim_right_blanks(typed)));
  for (const BalancePlace& p : lpk_) {
    if (rt::ascii_upper(p.lopa).starts_with(want)) return p;
  }
  return std::nullopt;
}

rt::Status ManagementReport::write_cursor() {
  rt::Session& s = src_.env.session;
  // Closed before it is built again, so a repeated start() does not meet the rows of the previous
  // one.
  if (s.used(tx::kCursor)) (void)s.close(tx::kCursor);
  const int sel = s.selected();
  auto made = s.create_cursor(
      tx::kCursor,
      "data D, fetr C(3), fldo C(2), nrdo N(7), td C(2), dest N(5), surs N(5), extern C(24),"
      " vvctva N(13,6), vgest N(16,4), vgestv N(16,4), rudoc N(2), soldlp N(16,4),"
      " soldlpv N(16,4), tl C(2), lp N(5), soldprec N(16,4), soldprecv N(16,4)");
  if (!made) return made.error();
  rt::Status st = rt::Status::ok();
  // All rows of the period are written, not just those of the chosen day and place; that choice is
  // left to range().
  for (const TotalDoc& d : rows_) {
    st = s.insert_into(tx::kCursor, {{"data", rt::Value::date(d.data)},
                                     {"fetr", chr(d.fetr)},
                                     {"fldo", chr(d.fldo)},
                                     {"nrdo", whole(d.nrdo)},
                                     {"td", chr(d.td)},
                                     {"dest", whole(d.dest)},
                                     {"surs", whole(d.surs)},
                                     {"extern", chr(d.extern_)},
                                     {"vvctva", num(d.vvctva)},
                                     {"vgest", num(d.vgest)},
                                     {"vgestv", num(d.vgestv)},
                                     {"rudoc", num(rt::Decimal(d.rudoc))},
                                     {"soldlp", num(d.soldlp)},
                                     {"soldlpv", num(d.soldlpv)},
                                     {"tl", chr(d.tl)},
                                     {"lp", whole(d.lp)},
                                     {"soldprec", num(d.soldprec)},
                                     {"soldprecv", num(d.soldprecv)}});
    // Leaves the loop instead of returning, so that the caller's work area is still selected again
    // below.
    if (!st) break;
  }
  if (st) {
    // Inserting leaves the cursor at its last row; a reader expects to begin at the first.
    if (rt::WorkArea* a = s.area(tx::kCursor)) st = a->go_top();
  }
  (void)s.select(sel);
  return st;
}

}  // namespace stock

/*
 * Turns the choices of the stock list into one condition text, one SELECT statement and the values
 * bound to it, and holds the small rules for layouts, marks, VAT and prices. The setters hand a
 * fragment to flx_check, which updates the entries and has rebuild join them with the quick
 * filters; scmd later splits that text again at the HAVING part. Quick filters are tied to ?ls_q1,
 * ?ls_q2 and so on by position, so rebuild, scmd and condition must number them alike.
 */
#include "stockreports/stock_list/stock_list_filter.h"

#include <fmt/format.h>

#include "data/sql/statement_text/dialect.h"
#include "lib/values/text_helpers.h"
#include "runtime/odbc/statement.h"
#include "runtime/value/ascii.h"

namespace stock {

namespace {

// Written by rebuild and searched for by scmd, blanks included, so no fragment may contain this
// text itself.
constexpr std::string_view kHaving = " HAVING ";

}  // namespace

FltLs::FltLs(sql::ServerKind kind, bool at_date, bool ia)
    : lists::Flt(kind), at_date_(at_date), ia_(ia) {
  cform = "frmgls";
}

void FltLs::set_stz(int on) {
  stz_ = on ? 1 : 0;
  flx_check(!stz_, "stz", "st.stoc <> 0");
}

void FltLs::set_fltva(int on) {
  fltva_ = on ? 1 : 0;
  flx_check(fltva_ != 0, "fltva", "nm.tva = ?tva");
}

void FltLs::set_cmn(int on) {
  cmn_ = on ? 1 : 0;
  // At a date on the server the statement already reads the temporary stocy as st, and MySQL
  // doesn't let one statement open a temporary table twice, so the sum reads stocz.
  const std::string sums = server() && at_date_ ? "stocz" : stock_table();
  // The sum takes in rows of the article that other conditions hide.
  flx_check(cmn_ != 0, "cmn",
            "(SELECT SUM(x.stoc) FROM " + sums + " x WHERE x.artnr = st.artnr) <= nm.cmin");
}

void FltLs::set_quick_filters(std::vector<lists::QuickFilter> filters) {
  quick_ = std::move(filters);
  rebuild();
}

// With booted off and the old text put back, the set_flt in rebuild goes straight from the
// previous condition to the finished one, HAVING part included. booted must be restored before
// that call, since rebuild adds quick filters only when it is set. An empty key changes no entry
// and just rebuilds.
void FltLs::flx_check(bool on, std::string_view key, std::string_view fragment) {
  if (!key.empty()) {
    // The base changes the fragments quietly; the whole text is set (and re-queried) once.
    const std::string before = flt();
    const bool was_booted = booted;
    booted = false;
    lists::Flt::flx_check(on, key, fragment);
    set_flt(before);
    booted = was_booted;
  }
  rebuild();
}

void FltLs::rebuild() {
  std::string text;
  for (const auto& e : flx->entries()) {
    if (!text.empty()) text += " and ";
    text += e.item.text();
  }
  std::string having;
  if (booted) {
    for (size_t i = 0; i < quick_.size(); ++i) {
      having += (having.empty() ? std::string(kHaving) : std::string(" and ")) +
                rt::ascii_lower(quick_[i].column) + " " + quick_[i].op + " ?ls_q" +
                std::to_string(i + 1);
    }
  }
  // A condition in front keeps the separator's leading blank from being trimmed away before scmd
  // searches for it.
  if (!having.empty()) text = (text.empty() ? std::string("1 = 1") : text) + having;
  set_flt(text);
}

std::string FltLs::stock_table() const { return server() && at_date_ ? "stocy" : "stoc"; }

std::vector<ListColumn> FltLs::columns() const {
  std::vector<ListColumn> c = {
      {"dema", "nm.dema", "C(50)"}, {"cath", "nm.cath", "C(50)"}, {"prun", "st.prun", "N(16,4)"}};
  if (ia_) c.push_back({"prvp", "st.prvp", "N(16,4)"});
  const std::vector<ListColumn> rest = {{"stoc", "st.stoc", "N(13,3)"},
                                        {"unma", "nm.unma", "C(10)"},
                                        {"lopa", "lp.lopa", "C(25)"},
                                        {"grup", "nm.grup", "N(4,0)"},
                                        {"cmin", "nm.cmin", "N(11,2)"},
                                        {"gr1", "nm.gr1", "C(3)"},
                                        {"codbar", "nm.codbar", "C(17)"},
                                        {"cutie", "nm.cutie", "N(10,2)"},
                                        {"lot", "st.lot", "C(15)"},
                                        {"masa", "nm.masa", "N(12,5)"},
                                        {"grupa", "gr.den", "C(35)"},
                                        {"artnr", "st.artnr", "N(9,0)"},
                                        {"bax", "nm.bax", "N(6,0)"},
                                        {"tva", "nm.tva", "N(3,0)"},
                                        {"gr2", "nm.gr2", "C(4)"},
                                        {"volum", "nm.volum", "N(9,3)"},
                                        {"tverde", "nm.tverde", "N(8,2)"},
                                        {"dema1", "nm.dema1", "C(50)"},
                                        {"prva", "nm.prva", "N(17,4)"},
                                        {"palet", "nm.palet", "N(8,0)"},
                                        {"tl", "st.tl", "C(2)"},
                                        {"lp", "st.lp", "N(6,0)"},
                                        {"nr", "0", "N(6,0)"},
                                        {"ultfur", "NVL(fu.denu, '')", "C(40)"},
                                        {"cvamal", "nm.cvamal", "C(8)"}};
  c.insert(c.end(), rest.begin(), rest.end());
  return c;
}

std::string FltLs::schema() const {
  std::string out;
  for (const ListColumn& c : columns()) out += (out.empty() ? "" : ", ") + c.name + " " + c.type;
  return out;
}

std::string FltLs::scmd() {
  std::string cols;
  for (const ListColumn& c : columns())
    cols += (cols.empty() ? "" : ", ") + c.expr + " AS " + c.name;
  std::string text = "SELECT " + cols + " FROM " + stock_table() +
                     " st LEFT JOIN fismat nm ON nm.artnr = st.artnr"
                     " LEFT JOIN lpk lp ON lp.tl = st.tl AND lp.lp = st.lp"
                     " LEFT JOIN grdic gr ON gr.cod = nm.grup"
                     " LEFT JOIN fur fu ON fu.codi = st.ultf";
  std::string where = lib::trimmed(flt());
  if (where == ".t.") where.clear();
  std::string having;
  if (const size_t at = where.find(kHaving); at != std::string::npos) {
    having = where.substr(at + kHaving.size());
    where.erase(at);
  }
  if (!having.empty() && !server()) {
    // The same tests on the columns' expressions.
    const std::vector<ListColumn> cols = columns();
    // Built from the filters themselves, not from the cut-off text: "1 = 1" and a filter on LOPA
    // become "1 = 1 and lp.lopa = ?ls_q1". A name not among the columns stays as it is.
    for (size_t i = 0; i < quick_.size(); ++i) {
      const std::string name = rt::ascii_lower(quick_[i].column);
      std::string expr = name;
      for (const ListColumn& c : cols)
        if (c.name == name) expr = c.expr;
      where = (where.empty() ? std::string() : where + " and ") + expr + " " + quick_[i].op +
              " ?ls_q" + std::to_string(i + 1);
    }
    having.clear();
  }
  if (!booted)
    text += " WHERE 1 = 0";
  else if (!where.empty())
    text += " WHERE " + where;
  if (!having.empty()) text += " HAVING " + having;
  std::string order;
  // The grouping fields come first and the fixed order settles ties: "GRUPA,lopa" gives
  // "grupa,lopa, dema, cath, artnr".
  if (!lib::trimmed(oby).empty()) order = rt::ascii_lower(oby) + ", ";
  order += "dema, cath, artnr";
  text += " ORDER BY " + order;
  return sql::tomysql(kind(), text);
}

// tva is bound whether or not its condition is on, and it is read now, so a changed value needs a
// new call but no new text.
rt::Result<data::SqlCondition> FltLs::condition() const {
  auto base = where();
  if (!base) return base.error();
  data::SqlCondition out = std::move(*base);
  out.params["tva"] = rt::Value::numeric(tva);
  for (size_t i = 0; i < quick_.size(); ++i)
    out.params["ls_q" + std::to_string(i + 1)] = quick_[i].value;
  return out;
}

// The first digit of a flag is the row's position, the second its label: grupa above loc pastrare,
// both selected, sets g12 and g21. A missing or unselected row sets none.
GroupFlags grouping_flags(const std::vector<GroupingRow>& rows) {
  GroupFlags f;
  auto at = [&](size_t i, std::string_view label) {
    return i < rows.size() && rows[i].selected && rows[i].label == label;
  };
  f.g11 = at(0, "loc pastrare");
  f.g12 = at(0, "grupa");
  f.g21 = at(1, "loc pastrare");
  f.g22 = at(1, "grupa");
  return f;
}

// The order of the tests is the rule: li beats everything, ofp overrides the other layouts, then
// come fr, ce and the variant. So ce with variant "a" gives listocc.
std::string stock_report(const PrintChoice& c) {
  const std::string v = rt::ascii_lower(lib::trimmed(c.pvar));
  const bool ia = v == "ia";
  std::string r;
  if (c.li) return {};
  if (c.fr)
    r = "listo";
  else if (c.ce)
    r = ia ? "lstoccia" : "listocc";
  else if (v.starts_with("a"))
    r = "listoca";
  else if (ia)
    r = "listocia";
  else
    r = "listoc";
  if (c.ofp) r = "ofp";
  return r;
}

bool tva_accepted(const rt::Decimal& value, const std::vector<NamedRate>& rates) {
  if (value.is_zero()) return true;
  for (const NamedRate& r : rates) {
    for (const char* name : kAcceptedRateNames)
      if (rt::ascii_iequal(r.name, name) && r.value == value) return true;
  }
  return false;
}

// Counts only adjacent equal numbers: 5, 5, 8, 5 gives 1, 2, 1, 1, so an article split by the
// list's order starts again at 1.
std::vector<int> row_numbers(const std::vector<int64_t>& artnr) {
  std::vector<int> nr(artnr.size());
  for (size_t i = 0; i < artnr.size(); ++i)
    nr[i] = i > 0 && artnr[i] == artnr[i - 1] ? nr[i - 1] + 1 : 1;
  return nr;
}

void set_mark(std::vector<bool>& marks, const std::vector<int64_t>& artnr,
              const std::vector<int>& nr, size_t at, bool on) {
  if (at >= marks.size() || at >= artnr.size()) return;
  if (!on && (at >= nr.size() || nr[at] != 1)) {
    marks[at] = false;
    return;
  }
  // Goes through the whole list, not just the run around the row, so an article split into several
  // runs is changed everywhere.
  for (size_t i = 0; i < marks.size() && i < artnr.size(); ++i)
    if (artnr[i] == artnr[at]) marks[i] = on;
}

rt::Decimal lspvft(const rt::Decimal& prva, std::string_view vvta,
                   const std::optional<rt::Decimal>& curs, std::string_view pvar,
                   std::string_view tl) {
  const std::string v = rt::ascii_lower(lib::trimmed(std::string(pvar)));
  if (v == "ic" && rt::ascii_lower(lib::trimmed(std::string(tl))) == "c") return prva;
  if (lib::trimmed(std::string(vvta)).empty() || !curs) return prva;
  return prva * *curs;
}

rt::Date stock_date(std::optional<rt::Date> latest, rt::Date today) {
  if (latest && !latest->is_empty()) return *latest;
  // Going back by the day of the month lands on the last day of the previous one: 15 March less 15
  // days is 28 February, or 29 in a leap year.
  return today.plus_days(-today.day());
}

// Temporary tables live only in the session that made them, so the list's statement must run on
// this same connection, after this call has succeeded.
rt::Status calstocx_on(rt::odbc::Connection& connection, rt::Date datx) {
  const std::string text =
      fmt::format("CALL calstocx('{:04}-{:02}-{:02}', 3)", datx.year(), datx.month(), datx.day());
  auto st = rt::odbc::Statement::prepare(connection, text);
  if (!st) return st.error();
  return (*st)->execute();
}

}  // namespace stock

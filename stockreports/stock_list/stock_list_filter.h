// stock::FltLs (`FLT_LS`): the stock list's filter object. Beside the place, group and article
// criteria of the filter object it keeps the three conditions of the stock list's dialog and
// the quick filters of its grid, and writes the list's statement.
//
// Conditions, each a fragment under its own key (values are bound, never written in):
//   stz   unticked: st.stoc <> 0
//   fltva ticked: nm.tva = ?tva (a new VAT value changes no text: it acts at the next query)
//   cmn   ticked: the article's stock summed over its rows is at most nm.cmin
// The quick filters of the grid follow as a HAVING part on the result's column names, once
// the window is set up ("1 = 1" in front when no fragment is on). On the server the part stays
// in the statement; the local engine, which would take HAVING without grouping for one group
// of all rows, makes the same tests on the columns' expressions in the WHERE part.
//
// The statement: the stock rows as st (stoc; at a date on the server the temporary stocy; on
// local tables the open stock alias, which at a date holds stocx) with the articles nm, the
// places lpk lp, the groups gr and the suppliers fu left-joined; the columns of the list cursor
// ls in its order; no rows until `booted`; ordered by the grouping fields, then name,
// characteristic and article number.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/flt/flt.h"
#include "lists/lc/list_filter.h"
#include "runtime/odbc/connection.h"
#include "runtime/value/date.h"
#include "runtime/value/decimal.h"

namespace stock {

// The columns of the list cursor ls in order: name, expression, cursor type.
struct ListColumn {
  std::string name, expr, type;
};

class FltLs : public lists::Flt {
 public:
  // `at_date`: a stock at a date (the server reads stocy and stocz); `ia`: the variant's sale
  // price column prvp.
  FltLs(sql::ServerKind kind, bool at_date, bool ia);

  bool at_date() const { return at_date_; }
  bool ia() const { return ia_; }

  int stz() const { return stz_; }
  int fltva() const { return fltva_; }
  int cmn() const { return cmn_; }
  void set_stz(int on);
  void set_fltva(int on);
  void set_cmn(int on);
  rt::Decimal tva;  // the VAT value of the VAT condition

  const std::vector<lists::QuickFilter>& quick_filters() const { return quick_; }
  // Sets the grid's quick filters and recomputes the condition.
  void set_quick_filters(std::vector<lists::QuickFilter> filters);

  // The base's, then the quick filters appended as a HAVING part once booted.
  void flx_check(bool on, std::string_view key, std::string_view fragment) override;

  std::vector<ListColumn> columns() const;
  // The cursor schema of ls ("dema C(50), ...").
  std::string schema() const;
  // The statement in the back end's dialect.
  std::string scmd() override;
  // Every value the statement names.
  rt::Result<data::SqlCondition> condition() const;

  // hrefr: the host re-runs the query (the window's).
  std::function<void()> on_hrefr;
  void hrefr() override {
    if (booted && on_hrefr) on_hrefr();
  }
  // The list window's refresh re-runs its statement with the values of now.
  void dorefresh() override { hrefr(); }

 private:
  void rebuild();
  std::string stock_table() const;

  bool at_date_, ia_;
  int stz_ = 1, fltva_ = 0, cmn_ = 0;
  std::vector<lists::QuickFilter> quick_;
};

// The grouping list as the dialog shows it: its two rows in order, each with its selection.
struct GroupingRow {
  std::string label;  // "loc pastrare" or "grupa"
  bool selected = false;
};
struct GroupFlags {
  bool g11 = false, g12 = false, g21 = false, g22 = false;
};
GroupFlags grouping_flags(const std::vector<GroupingRow>& rows);

// The print choices of the dialog.
struct PrintChoice {
  bool li = false, fr = false, ce = false, ofp = false;
  std::string pvar;  // variant letters
};
// The layout printed ("" for the inventory list, whose layout is its own).
std::string stock_report(const PrintChoice& c);

// tvav: a VAT value is accepted when it is 0 or one of the named rates the installation has.
struct NamedRate {
  std::string name;
  rt::Decimal value;
};
bool tva_accepted(const rt::Decimal& value, const std::vector<NamedRate>& rates);
inline constexpr const char* kAcceptedRateNames[] = {"ntva1", "ntva",  "ktva",
                                                     "ntva0", "ktva0", "ktva3"};

// donrg: the running number of each row in its article's run of rows (rows in list order).
std::vector<int> row_numbers(const std::vector<int64_t>& artnr);

// The mark rules of the grid's delete mark: marking row `at` marks every row of its article;
// unmarking a row numbered 1 unmarks every row of its article; unmarking another row only it.
void set_mark(std::vector<bool>& marks, const std::vector<int64_t>& artnr,
              const std::vector<int>& nr, size_t at, bool on);

// lspvft: the sale price in lei of a row: prva times the rate of the article's sale currency
// when it has one that the currency table knows, else prva; in variant "ic" a row of stock at
// a client (place type "c") keeps prva.
rt::Decimal lspvft(const rt::Decimal& prva, std::string_view vvta,
                   const std::optional<rt::Decimal>& curs, std::string_view pvar,
                   std::string_view tl);

// datx of the current stock: the latest document date, or the last day of the month before
// `today` without documents.
rt::Date stock_date(std::optional<rt::Date> latest, rt::Date today);

// The server's stock at `datx` into the temporary tables stocy and stocz of `connection` (the
// routine calstocx in mode 3), for the statements of that connection.
rt::Status calstocx_on(rt::odbc::Connection& connection, rt::Date datx);

namespace stock_list_text {
inline constexpr std::string_view kCaption = "LISTARE STOC";
inline constexpr std::string_view kTitle = "STOC";
inline constexpr std::string_view kHelpTopic = "Liste stoc";
inline constexpr std::string_view kListare = "Listare stoc...";
inline constexpr std::string_view kListareOferta = "Listare oferta de pret...";
inline constexpr std::string_view kRecalculare = "recalculare stoc..";
inline constexpr std::string_view kAsteptati = "Asteptati..";
inline constexpr std::string_view kAsteptatiMari = "ASTEPTATI..";
inline constexpr std::string_view kUltfurQuestion = "Actualizati campul \"ULTFUR\" ?";
inline constexpr std::string_view kTvaRefused = "Valoare TVA necunoscuta!";
}  // namespace stock_list_text

}  // namespace stock

// lists::ListFilter (`FLT_LC`): the list driver's filter object. Beside the place, group and
// article criteria of the filter object it keeps the period, the document kind and the
// partner of the listing form, and writes the two statements of a list:
//
// - mode 1, the detail statement: the document lines of the kind, period and filter, with the
//   header columns, the line columns and the trailing columns of the host, run on the server
//   (or on the local tables without one);
// - mode 2, the local statement of a list window over that detail cursor: one row per
//   document with the totals `vgest` and `ftva` (windows 1 and 2), or one row per line
//   (window 3).
//
// Every value is a bound parameter: the kind (?lc_fetr), the period (?lc_dat1, ?lc_dat2),
// the partner pattern (?lc_et) and kind (?lc_td), the quick filters of the grid (?lc_q1 ...)
// beside the ?flt_ values of the base. The statement texts change only when a fragment is
// switched, so a new period waits for the user's "OK".
//
// Hosts: re (and rean) receipts, va, vr sales, cc client orders, to hand-overs, ti internal
// receipts, ts transfers, co (and mco) consumptions. mco lists what co lists; rean what re
// lists.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/sql/catalogue/vztru.h"
#include "lists/flt/flt.h"
#include "runtime/value/date.h"
#include "runtime/value/value.h"

namespace lists {

// A quick filter of a list window's grid: the column, its operator and the value of the cell
// it was set on.
struct QuickFilter {
  std::string column;
  std::string op = "=";
  rt::Value value;
};

// What the list driver's run gives the filter object.
struct ListSettings {
  std::string pvar = {};   // the installation's variant letters
  bool datacreat = false;  // the firm keeps creation and change dates of documents
};

class ListFilter : public FltLc {
 public:
  ListFilter(std::string host, sql::ServerKind kind, ListSettings settings = {});

  const std::string& host() const { return host_; }
  // The host whose kind, joins and partner the lists use (co for mco, re for rean).
  const std::string& list_host() const { return list_host_; }
  const ListSettings& settings() const { return settings_; }

  std::vector<std::string> forms;      // the list windows, "FRMGLC1".. in list order
  std::string la, dela, client, furn;  // partner texts (the host's one is bound to the box)
  int dest = 0, surs = 0;
  std::string td;    // kind of the chosen partner: "c", "f" or blank
  int ext_mode = 1;  // the partner box's match mode: 1 contains, 2 begins, 3 ends

  // Assignments with the Part's effects.
  int lstip() const { return lstip_; }
  // Stores the number and names the window; after boot re-queries it and shows it alone.
  void set_lstip(int n);
  const std::string& fetr() const { return fetr_; }
  void set_fetr(std::string kind);
  const rt::Date& dat1() const { return dat1_; }
  const rt::Date& dat2() const { return dat2_; }
  void set_dat1(rt::Date d);
  void set_dat2(rt::Date d);
  bool extf() const { return extf_; }
  void set_extf(bool on);
  // The partner text of the host (o.la, o.dela, o.client or o.furn).
  std::string& partner_text();
  const std::string& partner_text() const;

  // The kind listed at the start: tso for transfers on a local installation, else the host's.
  std::string start_kind() const;

  // The partner column of the host ("client", "furn", "la", "dela"), empty for none.
  std::string partner_column() const;
  // ODBY of a window: the partner column followed by a comma (windows 2 and 3), or empty.
  std::string odby(int window) const;
  // grby of a window: "fetr,fldo,nrdo" for windows 1 and 2, none for window 3.
  static std::string grby(int window);
  static std::string gby(std::string_view grby);

  // The column lists: mode 1 table-qualified expressions (", " between), mode 2 the bare
  // names each followed by a comma.
  std::vector<std::pair<std::string, std::string>> header_columns() const;  // name, expr
  std::vector<std::pair<std::string, std::string>> line_columns() const;
  std::vector<std::pair<std::string, std::string>> trailing_columns() const;
  std::vector<std::pair<std::string, std::string>> total_columns() const;

  // SCMD: mode 1 the detail statement, mode 2 the local statement from `detail_alias`. With
  // a catalogue, `schema` receives the cursor schema of the result.
  std::string scmd(int mode, std::string_view grby, std::string_view odby,
                   std::string_view detail_alias = "_frmglc1", std::string* schema = nullptr,
                   const sql::Vztru* vztru = nullptr) const;
  using Flt::scmd;

  // The quick filters of the window in use; setting them rebuilds the filter text.
  const std::vector<QuickFilter>& quick_filters() const { return quick_; }
  void set_quick_filters(std::vector<QuickFilter> filters);
  // FLX_CHECK: the base operation, then (on the server) the quick filters on the detail
  // columns appended as a HAVING part once booted.
  void flx_check(bool on, std::string_view key, std::string_view fragment) override;
  // The HAVING part of the local statement: the quick filters on the totals.
  std::string local_having() const;
  // On a local installation, the WHERE part of the local statement: the quick filters on the
  // detail columns.
  std::string local_where() const;

  // Every value the statements name.
  rt::Result<data::SqlCondition> condition() const;

  // D12: the period from the smallest and largest document date of the kind; nullopt leaves
  // the period as it was (no documents, a failed query).
  static std::optional<std::pair<rt::Date, rt::Date>> period(std::optional<rt::Date> first,
                                                             std::optional<rt::Date> last,
                                                             rt::Date today, bool full);
  void d12(std::optional<rt::Date> first, std::optional<rt::Date> last, bool full,
           rt::Date today = rt::Date::today());
  // The statement D12 runs: the smallest and largest header date of the kind ?lc_fetr.
  static std::string period_statement();

  // The driver's: re-query the window in use, and show it alone.
  std::function<void()> on_hrefr;
  std::function<void(int)> on_show;
  void hrefr() override {
    if (booted && on_hrefr) on_hrefr();
  }
  // The list window's refresh re-runs its statement with the values of now.
  void dorefresh() override { hrefr(); }

 private:
  std::string partner_name_expr() const;
  std::string partner_condition() const;
  void rebuild();

  std::string host_, list_host_;
  ListSettings settings_;
  int lstip_ = 0;
  std::string fetr_;
  rt::Date dat1_, dat2_;
  bool extf_ = false;
  std::vector<QuickFilter> quick_;
};

}  // namespace lists

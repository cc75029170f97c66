// trans::tr: the transaction object of one document kind. It says which columns the kind's
// lines grid shows (the seven-cell column table `a` that the grid machinery reads), which
// table holds the kind's lines, and, on the SQL back end, the field list and joins of the
// kind's server views (`cflds`, `cjoin`, filled when the views are made).
//
// Promises:
// - Init(kind, context) builds the table once from the context it is given: a later change of
//   the settings, the user or the open tables does not reach an object already made. Nothing
//   else changes the table afterwards; readers get it const.
// - An empty alias cell is the kind's lines table and stays empty in the table (the grid
//   reader puts its own source in its place); on the SQL back end the article alias `fma` is
//   stored as `fismat`.
// - delrow removes the first row whose alias and field are exactly the given ones; a row
//   that is not there leaves the table as it was.
// - chform activates the first header page whose caption begins with the kind code ("vr" is
//   taken as "va"), keeps the active page when none does, and refreshes the form in both
//   cases.
// The object holds no window and no connection; the view maker is only borrowed by Init.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/sql/catalogue/c_join.h"
#include "lib/browse/column_array.h"
#include "runtime/base/error.h"
#include "transactions/document/kinds.h"

namespace trans {

// What Init reads of the application at the moment the object is made.
struct TrContext {
  bool issqs = false;             // the SQL back end is on
  std::string pvar = {};          // the program variant letters
  bool islot = false;             // stock kept per lot
  int ulevel = 0;                 // the user's level (1 most trusted)
  int sch_vali_level = 0;         // the level of the operation sch_vali (0 when not listed)
  bool mag1 = false;              // warehouse picking terminals
  bool codart = false;            // articles carry an article code
  bool tran_user = false;         // the lines table has a text field `user`
  bool fisdoc_datacreat = false;  // the header table has a date field `datacreat`
};

// The header page frame `Pgftr` of the document window, as chform sees it.
class HeaderPages {
 public:
  virtual ~HeaderPages() = default;
  // The captions of the pages, in page order.
  virtual std::vector<std::string> page_captions() const = 0;
  // Makes page `page` (1-based) the active one.
  virtual void activate_page(size_t page) = 0;
  // Refreshes the host form.
  virtual void refresh() = 0;
};

class tr;

// The maker of the kind's server views (trchkdbc); Init hands it the object when the SQL
// back end is on.
class TrViewMaker {
 public:
  virtual ~TrViewMaker() = default;
  virtual rt::Status trchkdbc(tr& o) = 0;
};

class tr {
 public:
  tr();

  // Builds the column table of `kind` (trimmed) from `context`; with the SQL back end on and
  // a view maker given, has the kind's views made. The maker's failure is returned.
  rt::Status Init(std::string_view kind, const TrContext& context, TrViewMaker* views = nullptr);

  // The rows every kind starts with, and those it ends with.
  void commonfields();
  void commonfields2();
  // Appends one row; on the SQL back end the alias `fma` is stored as `fismat`.
  void fillarray(std::string_view alias, std::string_view field, std::string_view caption,
                 int width, bool writable = false, std::string_view valid = {},
                 std::string_view when = {});
  // Removes the first row whose alias and field are exactly these; false when none is.
  bool delrow(std::string_view alias, std::string_view field);

  // Activates the kind's header page and refreshes the form.
  void chform(HeaderPages& host) const;
  // Has the kind's server views made (nothing with local tables or without a maker).
  rt::Status chkdbc(TrViewMaker* views);

  const std::string& fetr() const { return fetr_; }
  int rstype() const { return rstype_; }
  int rstyp() const { return rstyp_; }
  bool ectran() const { return ectran_; }
  bool eftran() const { return eftran_; }
  bool etranrx() const { return etranrx_; }
  bool issqs() const { return issqs_; }
  const std::string& cflds() const { return cflds_; }
  const sql::CJoin& cjoin() const { return cjoin_; }
  const grid::ColumnArray& a() const { return a_; }
  // The table that holds the kind's lines: ctran, ftran, tran_rx or tran.
  const std::string& lines_table() const { return cjoin_.al(); }

  // The column by caption (exact), null when the table has none.
  const grid::ColumnRow* column(std::string_view caption) const;

  // The logical fields among the view's columns.
  const std::vector<std::string>& logicals() const { return logicals_; }

  // Written by the view maker from the structure catalogue.
  void set_server_query(std::string cflds, sql::CJoin cjoin, std::vector<std::string> logicals);

 private:
  void kind_rows();
  void picking_rows(std::string_view fd, std::string_view lines, std::string_view log);

  std::string fetr_ = "re";
  int rstype_ = 1;
  int rstyp_ = 1;
  bool ectran_ = false;
  bool eftran_ = false;
  bool etranrx_ = false;
  bool issqs_ = false;
  std::string cflds_;
  sql::CJoin cjoin_;
  std::vector<std::string> logicals_;
  grid::ColumnArray a_;
  TrContext ctx_;
  KindFlags flags_;
};

// The view name of a kind: its code with blanks written "_".
std::string tr_view_name(std::string_view kind);

}  // namespace trans

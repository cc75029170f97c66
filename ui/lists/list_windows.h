// ui::Frmglc (`FRMGLC1`..`FRMGLC3`): the list windows of the transaction lists, under the
// listing form, one shown at a time: the documents in document order, the documents in
// partner order, the document lines in partner order. Each shows its grid cursor lc1..lc3,
// made again from the rows of every query with their columns, all read only, captioned by
// their field names. A double click on a header sets or clears the quick filter of that column for
// the current row's value, and the list is asked again.
//
// ui::ListRun: one run of the list driver for a host (the listing form's host): the filter
// object, the list rows of the host, the windows and the back end the statements run on. The
// listing form's set-up (lst_dospeci) configures the form and makes the windows; their
// cursors get their columns and no rows until the first choice of a list.
#pragma once

#include <QRect>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lib/messages/messages.h"
#include "lib/values/local_names.h"
#include "lists/lc/list_driver.h"
#include "lists/lc/list_query.h"
#include "output/listing.h"
#include "output/listing_listare.h"
#include "ui/grid/windows/help_pane_window.h"

namespace ui {

class ListRun;

class Frmglc : public grid::Frmgw {
 public:
  Frmglc(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts, ListRun& run,
         int number, QWidget* parent = nullptr);
  int number() const { return number_; }
  std::string cursor() const { return cursor_of(number_); }
  // The grid cursor of list window `number`.
  static std::string cursor_of(int number) { return "lc" + std::to_string(number); }
  // The columns of the list (fld_list), in order.
  const std::vector<std::string>& fld_list() const { return fld_list_; }
  // The query's rows into the grid cursor, the grid bound to it again at the same row.
  rt::Status show_rows(const lists::ListRows& rows);
  // The quick filters set on the grid's columns.
  std::vector<lists::QuickFilter> quick_filters() const;
  bool dorefresh() override;
  // The columns shown shaded (the document number, and the totals or the quantity).
  std::string hlght_list;
  static constexpr const char* kHlghtColor = "RGB(242,242,242)";

 protected:
  void readwh() override;
  void h1_dblclick(int column) override;
  void aac(int column, std::string_view caption) override;

 private:
  ListRun& run_;
  int number_;
  std::vector<std::string> fld_list_;
};

class ListRun : public output::ListareHost {
 public:
  struct Env {
    FormEnv form;
    rt::Session& session;
    const grid::HostRegistry& hosts;
    lib::Messages& messages;
    lists::ListSource& source;
    int user_level = 6;
  };
  ListRun(Env env, std::string host, sql::ServerKind kind, lists::ListSettings settings,
          std::vector<lists::ListDefinition> rows, int current);
  ~ListRun() override;

  lists::ListFilter o;
  const std::vector<lists::ListDefinition>& rows() const { return rows_; }
  Frmglc* window(int number) const;
  // The window in use (o.cform), null when none.
  Frmglc* in_use() const { return window(o.lstip()); }
  // HREFR: the window in use asked again and shown.
  void requery();

  // output::ListareHost
  rt::Date dat1() const override { return o.dat1(); }
  rt::Date dat2() const override { return o.dat2(); }
  void set_dat1(rt::Date d) override { o.set_dat1(d); }
  void set_dat2(rt::Date d) override { o.set_dat2(d); }
  int lstip() const override { return o.lstip(); }
  void set_lstip(int row) override { o.set_lstip(row); }
  std::vector<output::ListeRow> liste() const override;
  void d12(const std::string& kind, bool whole) override;
  void hrefr() override { requery(); }
  void lst_dospeci(output::Listare& form) override;
  void run_list(const std::string& totxv, int sr) override;
  std::string order() const override { return {}; }
  void set_order(const std::string&) override {}
  void cld() override {}
  // The listing form, which the list windows stand under.
  void set_form_window(QWidget* w) { form_window_ = w; }
  // Where a list window stands: under the listing form, the screen's width, down to the
  // screen's bottom.
  static QRect place_under(const QRect& form, const QRect& screen);

  // Opens the listing dialog `lis` with what the list routine gives it; `vars` are the
  // routine's own variables, the session's caller scope while it runs.
  using Lister = std::function<void(const output::LisCaller& caller, lib::LocalNames& vars)>;
  void set_lister(Lister lister) { lister_ = std::move(lister); }
  // The report folder of the lists.
  void set_rpath(std::string rpath);
  const std::string& rpath() const { return rpath_; }
  // The form set's class of the partner lookup window (filled by the set-up).
  std::string cfrmk;
  // LSTIPWH: the code of the list type current on entering the list-type box.
  void lstipwh();
  const std::string& liste_cod() const { return liste_cod_; }

 private:
  void show_only(int number);
  void place(Frmglc& w) const;
  rt::Status fill(Frmglc& w);
  void period(bool whole);

  Env env_;
  std::vector<lists::ListDefinition> rows_;
  int current_;
  std::vector<Frmglc*> windows_;  // owned by the listing form
  QWidget* form_window_ = nullptr;
  Lister lister_;
  std::string rpath_;
  std::string liste_cod_;
};

}  // namespace ui

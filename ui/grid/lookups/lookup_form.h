// grid::FrmgK (`frmg_k`): the lookup grid form. A lookup text box (lookup_box.h) places it
// below itself, lets the host module position it on the typed value (`kbri`) and shows it;
// the user hands the row under the cursor back by Enter, a right click, Esc or by leaving the
// form, which runs the host module's `kbre` (only when the lookup is not empty) and then
// `kbrs` (always), each exactly once per close. Each showing of a table lookup reads its rows
// again in the order and filter kbri left on the table (unless refresh is off) and puts the
// grid on the record kbri positioned, so the close hands back that record.
//
// Each showing puts the list's title (the title box's, without what is typed there) on the
// window's title bar.
//
// Search modes (`keres`): 0 editing (writable columns editable), 1 quick pick (Enter anywhere
// closes; typing more than keres1nrch characters moves to the grid), 2 search (Enter closes
// from the grid only), 3 search that continues the host box's text (typing D after a box
// holding ABC searches ABCD). Typing a letter, digit or space in a search mode moves the
// typing into the title box, which seeks the text in the grid source's order.
//
// Environment: envisave (run by the box before the host's kbri) remembers the selected work
// area and the order and filter of the lookup table; losing activation, which also follows
// the close, restores them once, so whatever the host's kbri set on the table is undone.
//
// Input: the window system gives no input to a window outside the modal window that holds it,
// so a form shown while a modal window is open (the document window, a pick window) is made a
// window-modal transient of that window until it hides: it takes the activation, keys and
// clicks, and its hiding gives the input back to that window. Its widget parent stays (the
// sizes it takes from it and its owner do not change).
#pragma once

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <filesystem>
#include <optional>
#include <string>

#include "ui/grid/grid_form/frmg.h"
#include "ui/grid/grid_widget/quick_order.h"
#include "ui/grid/lookups/lookup_box.h"

namespace grid {

// The tag and key expression a header click of the lookup orders by: the column's field; for
// a "<>" column its expression under its caption; for a "<[" column (a column of the query's
// result) its caption for both.
QuickOrderKey lookup_order_key(const ColumnRow& declared);

class FrmgK : public Frmg {
 public:
  FrmgK(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts, std::string name,
        QWidget* parent = nullptr);
  ~FrmgK() override;

  // Search modes.
  int keres() const { return keres_now_; }
  void set_keres(int mode);  // keres_assign
  int keres_ = 0;            // the designed mode (copied from keres at creation)
  int keres__ = 0;           // the search mode editing returns to
  bool keresmode() const { return keresmode_; }
  void set_keresmode(bool on);
  bool elsokeres = true;
  int keres1nrch = 1;
  bool upperk = false;
  bool insmode_ = true;
  char key_ = '\0';  // `_key`: the character typed in mode 3

  // Host binding (written by the lookup box).
  std::string hostform = "form1";
  std::string hostform_ = "form1";
  std::string hostformset;
  std::string hostformset_;
  std::string hostobj;  // the host box's path below its host form
  // hostobj_assign: the box gives its path when it opens the form (subclasses react to it).
  virtual void set_hostobj(std::string path) { hostobj = std::move(path); }
  bool hostobjfocus = true;
  void set_host_box(Tbk* box) { host_box_ = box; }
  Tbk* host_box() const { return host_box_.data(); }

  bool noqfl_brow = false;
  bool highlightfix = false;  // the mode change leaves the grid's highlight style alone
  bool grsrestore = false;
  std::string grsource_1, grspkey1, grsptag1;
  bool usedby_ctbk = false;
  std::optional<int> hobjmode;  // present with usedby_ctbk
  std::string hobjvalue;
  // The form takes a lookup container's column filter: it has hobjmode (made, 0, for a form
  // usedby_ctbk the first time it is asked).
  bool takes_filter() {
    if (usedby_ctbk && !hobjmode) hobjmode = 0;
    return hobjmode.has_value();
  }
  bool noshowait = false;
  bool noenvirestore = false;
  bool refreshicon_force = false;
  bool relabreak = false;
  int nrdorstype() const { return const_cast<FrmgK*>(this)->query().state.nrdorstype; }
  void set_nrdorstype(int n) { query().state.nrdorstype = n; }

  // Environment of the lookup table.
  void envisave();
  void envirestore();
  int wa = 0;
  std::string ali_, od, fl;
  virtual void rela_break() { relabreak = true; }
  virtual void rela_restore() { relabreak = false; }

  // The activation the box raises (the whole activation protocol of the window).
  void activate();
  // Losing activation: closes (hands back) a visible form unless noclose, then restores the
  // environment.
  void lost_activation();
  // Which work area the host reads the row from; leaves it selected: "ok", "set",
  // "restore_ok", "restore_ok1", "restore_fail", "restore_fail1".
  std::string kbre_source();
  void showait(int mode = 1);
  bool waiting() const { return waiting_; }
  // The title box's type-ahead (each change of its text) and its leaving.
  virtual void tba_changed();
  virtual void tba_left();

  bool cmdclose() override;
  void setVisible(bool visible) override;

  // The header's quick filter (lookup_form_filter.cpp): a header double click or Shift+Space
  // toggles the column's quick filter with the current cell's value and runs the query again,
  // only in a query lookup, or with issqs1 and doqfl_brow (then the grid form's refresh). A
  // column whose caption is in notoggle_list refuses it; while the server still fetches the
  // rows the refresh completes the fetch instead. With a code expression the row holding the
  // current row's code is found again in the fresh result (else the first row).
  std::string notoggle_list;  // ",caption," list of the columns without a quick filter
  bool issqs1 = false;        // the lookup browses a server cursor of its own
  bool doqfl_brow = false;    // a server lookup allows the quick filter
  bool isfetching() const;
  void h1_dblclick(int column) override { h1_dblclick(column, {}); }
  void h1_dblclick(int column, const std::string& code);
  // The generated statement with the columns' quick filters (flt_flds) after whatever the
  // creator put in cwhere, or in chaving when a calculated column is filtered; their values
  // are bound. On the server the cursor's alias prefix is taken off the conditions.
  void mksqls() override;
  // The quick-filter part of it, for a subclass that writes its own statement parts: what it
  // appended last time is taken off first, so conditions never pile up.
  void append_quick_filters();

  // Ordering by header click (lookup_form_order.cpp): with hclick_quickorder a click on a
  // header-click column cycles none, ascending, descending through the tags of the index file
  // `<form name>_qord.cdx`, built on demand; a column declared "<[" orders on its result
  // column (tag and expression its caption), a "<>" column on its expression under its
  // caption. indeon builds one tag (refused with unsaved changes of a table-buffered source);
  // index runs a subclass's index of the query cursor when forced or while it has no order.
  void quickorder(int column);
  HeaderArrow arrow(int column) const;
  bool indeon(std::string_view alias, const std::string& expression, const std::string& tag,
              const std::filesystem::path& file, std::string_view option = {});
  bool index(const rt::cdx::TagSpec& command, bool forced);
  void hclickm(int column) override;
  std::filesystem::path qord_file();

  // Refresh control (lookup_form_refresh.cpp). norefresh_assign: the refresh button's
  // picture, the host container's label opaque while refresh is off, and the refresh timer
  // (refreshtime seconds) stopped while it is off. The refresh button: on the server the grid
  // form's refresh; locally the rows read again, back on the record they stood on; its right
  // click switches norefresh.
  void set_norefresh(bool on);
  const QTimer* timer() const { return refresh_timer(); }
  void refresh_click();
  void refresh_rclick();
  QLabel& img1() { return *img1_; }
  QLabel& lbl_wait() { return *lbl_wait_; }

  // Insert mode of the typing (the title box overwrites while it is off); mode 3 switches it
  // on for the typing, losing activation puts back insmode_.
  bool insmode = true;

 protected:
  void m2a() override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool preview_key(QKeyEvent& e) override;
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  bool query_on_activate() const override { return true; }

 private:
  void seek_title(const std::string& text);
  // Showing a table lookup: its rows read again in the table's order and filter, the grid on
  // the pointer's record (kbri ran before the show).
  void rows_for_opening();
  int keres_now_ = 0;
  bool keresmode_ = false;
  bool waiting_ = false;
  bool closing_ = false;
  bool losing_ = false;  // lost_activation is running
  bool env_saved_ = false;
  std::string title_;                // `_title` without " ESC=IESIRE"
  std::string seek_order_ = "\x01";  // the order the grid's rows were last read in
  QPointer<Tbk> host_box_;
  QLabel* img1_ = nullptr;
  QLabel* lbl_wait_ = nullptr;
  std::vector<HeaderArrow> arrows_;
  void place_wait();
  void hook_refresh_button();
  bool shown_once_ = false;
  // Shown over a modal window (see the header comment): held_ is that window.
  void hold_input();
  void release_input(bool was_active);
  QPointer<QWidget> held_;
  std::string qfl_where_, qfl_having_;  // what mksqls appended to cwhere and chaving last
};

}  // namespace grid

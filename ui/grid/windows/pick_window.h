// grid::Frmgw1 (`frmgw1`): the grid window with help pane made into a modal pick window. The
// user looks through the rows, may edit some cells, and leaves with "Ok" (a choice or a
// confirmation) or "Renunta"; the window's `ok` goes into the caller's `brok` (br_fgw) when it
// closes. Under the grid a band of 24 pixels holds the record counter `tbsrcc` (left) and the
// button group `Cmg21` ("Ok", "Renunta") at the right.
//
// How it closes, and what `brok` becomes:
// - "Ok": true, and the window closes. With `noclose` it runs `okcmd` (when set) and stays
//   open, refreshed, `ok` unchanged;
// - "Renunta": `ok` as it stands (false unless something set it), the window closes. With
//   `noclose` and an `renuntacmd` that runs instead and the window stays open;
// - Esc and the close button: as "Renunta" without noclose (the grid form's close);
// - a right click on the grid picks the row (true) unless noclose_on_rclick, which calls
//   t_rclick with the column instead and keeps the window open;
// - Enter (outside a cell editor) presses "Ok" when close_on_enter is set or the grid selects
//   whole rows;
// - with close_on_deactivate, another window becoming active closes it.
// `wch` is set whenever the window's change flag is (an edit in the grid) and on every click
// on a row's deletion mark, also a refused one. Header clicks always run the quick order.
// showait() shows the wait picture over the grid while a query runs on the server.
#pragma once

#include <QPushButton>
#include <functional>

#include "ui/base/controls/cmg.h"
#include "ui/base/controls/cntn.h"
#include "ui/base/controls/small_classes.h"
#include "ui/grid/windows/help_pane_window.h"

namespace grid {

inline constexpr std::string_view kWaitText = "Asteptati..";

class Frmgw1 : public Frmgw {
 public:
  Frmgw1(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts, std::string name,
         QWidget* parent = nullptr);
  ~Frmgw1() override;

  bool ok = false;
  int recc() const { return recc_; }
  void set_recc(int n);
  // What "Ok" and "Renunta" run while `noclose` is set (none: see the header comment).
  std::function<void()> okcmd;
  std::function<void()> renuntacmd;
  bool close_on_enter = false;
  bool close_on_deactivate = false;
  bool wch = false;

  // Mode above 0: the wait display; 0 or below: the grid again.
  void showait(int mode = 1);
  bool waiting() const { return waiting_; }

  void ok_click();
  void renunta_click();
  // The right click on the grid while noclose_on_rclick is set (nothing here).
  virtual void t_rclick(int /*column*/) {}

  ui::Cmg& cmg21() { return *cmg21_; }
  ui::Tbs& tbsrcc() { return *tbsrcc_; }
  ui::Img& img1() { return *img1_; }
  ui::Lbl& lbl1() { return *lbl1_; }
  // The row-numbering button in the band, shown while the window has an enabled NRG member.
  QPushButton& cmdnrg() { return *cmdnrg_; }

  void set_ich(bool v) override;
  bool cmdclose() override;
  void hclickm(int column) override;
  bool dorefresh() override;

 protected:
  void m2a() override;
  bool preview_key(QKeyEvent& e) override;
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void help_clicked(bool checked) override;
  bool query_on_activate() const override { return true; }

 private:
  void place_band();
  void place_wait();
  void refresh_window();
  void count_rows();

  ui::Cmg* cmg21_ = nullptr;
  ui::Tbs* tbsrcc_ = nullptr;
  ui::Img* img1_ = nullptr;
  ui::Lbl* lbl1_ = nullptr;
  QPushButton* cmdnrg_ = nullptr;
  int recc_ = 0;
  bool waiting_ = false;
  bool wait_cursor_ = false;
};

}  // namespace grid

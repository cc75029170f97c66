// grid::Tbk (`tbk`), the lookup text box, and grid::Ctbk (`ctbk`), the lookup container of a
// label and a Tbk with a search mode.
//
// The box opens its lookup form (a FrmgK of the window's form set, found by its name `kform`,
// or the one given with set_lookup) placed below itself, on one of three triggers, each of
// which opens the form exactly once:
// - leaving the box after typing into it (validkeres and the window's ich);
// - a right click;
// - Ctrl+Enter (in a container in modes 1 to 3 without typing: back to the text searched
//   last and the row handed back last).
// Before the lookup of a table shows, the box runs `kbri` in its host module (`hostproc`, by
// the HostRegistry of the lookup form) with its name ("ctbkCli.Tb1" inside a container), its
// value, its `kform` and the container's mode (0 outside one); a query lookup runs it after
// its query. The box never reads the row itself: the lookup form's close calls `kbre` and
// `kbrs` (lookup_form.h). With nokeres the box has no lookup.
//
// The box writes the opening's trace into the lookup's `status` ("k/v.rc-" ... "k.end/v" for
// the valid path, r for the right click, k for Ctrl+Enter).
#pragma once

#include <QPointer>
#include <memory>
#include <string>

#include "ui/base/controls/cntn.h"
#include "ui/base/forms/tb.h"

namespace grid {

class FrmgK;
class Ctbk;
class CtbkHelpform;

class Tbk : public ui::Tb {
 public:
  explicit Tbk(QWidget* parent = nullptr);
  ~Tbk() override;

  std::string kform = "frmgk";
  std::string hostproc;
  bool iskbri = false;
  bool iskbre = false;
  bool iskbrs = false;
  bool nokeres() const { return nokeres_; }
  void set_nokeres(bool on);  // nokeres_assign
  bool validkeres = true;
  bool validkeres_ = true;
  bool skipvalidcode = false;
  std::string hostform;
  std::string hostformset;
  bool dblclick_clear = false;
  // Of a container's Tb1: the text searched last and the record handed back last.
  std::string lastvalue;
  int32_t lastrn = 0;

  QColor kerescolor{183, 208, 221};
  QColor backcolor_;
  // The background while the box has the focus and after it left (the first: the second with
  // 30 added to each component, within 0..255); taken at the first focus.
  QColor gotfocus_color, lostfocus_color;
  static QColor add_offset(QColor c, int offset);

  // The lookup form: the one given, else the member `kform` of the window's form set.
  void set_lookup(FrmgK* form) { lookup_ = form; }
  FrmgK* lookup() const;
  Ctbk* container() const;
  bool in_container() const { return container() != nullptr; }
  // The name kbri receives: "ctbkCli.Tb1" for the Tb1 of a container.
  std::string kbri_name() const;

  // The three triggers (what the valid check, the right click and Ctrl+Enter run).
  bool valid_check();
  void right_click();
  void ctrl_enter();

  // rclick: binds, prepares (kbri for a table lookup), places and shows the lookup.
  void rclick();
  void do_kbri();
  void do_kbre(FrmgK& form);
  // The box's own hooks (iskbri, iskbre, iskbrs); kbri selects the lookup's grsource.
  virtual void kbri();
  virtual void kbre() {}
  virtual void kbrs() {}

  // The height allowance for the host form's title bar (caption_kind 0 none, 1 half-height,
  // 2 full), and the kind a host form has.
  static int hth(int title_box_height, int caption_kind);
  static int caption_kind(const QWidget& host);
  // The path the lookup form keeps of the box (hostobj): page frame, page and container
  // names, or "grd1." and the column in a grid, then the box's name.
  std::string host_path() const;
  bool in_grid() const;

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  void place(FrmgK& form);
  void finish_open(FrmgK& form, char trigger);
  bool nokeres_ = false;
  QPointer<FrmgK> lookup_;
};

class Ctbk : public ui::Cntn {
 public:
  explicit Ctbk(QWidget* parent = nullptr);
  ~Ctbk() override;

  int mode() const { return mode_; }
  void set_mode(int mode);  // mode_assign
  bool dblclick_clear = false;
  bool kcursor_close = true;
  bool nolabel = false;
  bool hobjs_check = false;
  std::string fld;
  ui::Lbl* lbl1 = nullptr;
  Tbk* tb1 = nullptr;
  // The mode cycle of a label click (only above mode 0) and of a double click (any mode).
  void label_click();
  void label_dblclick();
  // cwhere_set: the lookup's column filter for the mode; field from Tb1's control source
  // when none is given.
  virtual void cwhere_set(std::string field = {});
  // The mode chooser window (a right click on the label shows it at the mouse).
  CtbkHelpform& helpform();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  int mode_ = 0;
  std::unique_ptr<CtbkHelpform> helpform_;
};

}  // namespace grid

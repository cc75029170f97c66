/*
 * Connects a grid cell's entry and exit callbacks to the check box through its when and valid
 * hooks, and tints the column while the cell has focus. An empty name, a "." and a host procedure
 * are told apart in that order.
 */
#include "ui/base/controls/chk_cell.h"

#include "ui/base/controls/combo_search.h"

namespace ui {

ChkCell::ChkCell(QWidget* parent) : Chk(parent) {
  setObjectName("_chk");
  hidecaption = false;
  setText("");
  when = [this] { return entry_check(); };
  valid = [this] {
    exit_check();
    return true;
  };
}

bool ChkCell::entry_check() {
  if (proc_when.empty()) return true;
  if (proc_when == ".") return ck_when ? ck_when(*this) : true;
  if (!run_host) return true;
  return run_host(hostproc, callback_name(control_source(), proc_when), *this);
}

void ChkCell::exit_check() {
  if (proc_valid.empty()) return;
  if (proc_valid == ".") {
    if (ck_valid) ck_valid(*this);
    return;
  }
  if (run_host) (void)run_host(hostproc, callback_name(control_source(), proc_valid), *this);
}

void ChkCell::doinvert() {
  setFocus();
  invert();
  // The exit check is called directly, without waiting for the focus to leave.
  exit_check();
}

void ChkCell::focusInEvent(QFocusEvent* e) {
  Chk::focusInEvent(e);
  if (gfcoffset > 0 && column_backcolor && set_column_backcolor) {
    // Reading the colour at every focus could pick up a tinted one: with an offset of 10, a
    // component of 100 would go to 110 and then 120.
    if (!pbcolor_taken_) {
      pbcolor_ = column_backcolor();
      pbcolor_taken_ = true;
    }
    set_column_backcolor(col_add(pbcolor_, gfcoffset));
  }
}

void ChkCell::focusOutEvent(QFocusEvent* e) {
  Chk::focusOutEvent(e);
  if (gfcoffset > 0 && pbcolor_taken_ && set_column_backcolor) set_column_backcolor(pbcolor_);
}

}  // namespace ui

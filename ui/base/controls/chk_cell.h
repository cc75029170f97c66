// ui::ChkCell (`_chk`): the check box of a logical grid cell. Its entry and exit callbacks
// are named by proc_when and proc_valid: empty calls nothing (entry allowed); "." calls the
// container's ck_when / ck_valid with the box (entry allowed when the container has no
// ck_when); one or two characters name the host procedure made of the control source's field
// (the part after the alias and the point) followed by them; a longer text is the procedure
// itself (callback_name of combo_search.h, the rule the combos follow). A host procedure runs in the module `hostproc` through run_host, which gives the
// chk_when flag the procedure left (true when it did not touch it): that is the entry's
// answer. The exit is never refused.
//
// With a positive gfcoffset the column is lightened by that much per colour component while
// the cell has the focus; its colour is remembered in pbcolor_ on the first focus and put
// back on leaving. The caption stays empty (hidecaption off).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ui/base/controls/chk.h"
#include "ui/base/display/colour.h"

namespace ui {

class ChkCell : public Chk {
 public:
  explicit ChkCell(QWidget* parent = nullptr);

  std::string hostproc;
  std::string proc_when;
  std::string proc_valid;
  int gfcoffset = 0;
  Colour pbcolor_ = 0;

  // The container's own methods (the page frame when the grid stands on a page, else the
  // form); unset when it has none.
  std::function<bool(ChkCell&)> ck_when;
  std::function<void(ChkCell&)> ck_valid;
  std::function<bool(std::string_view module, std::string_view routine, ChkCell&)> run_host;
  // The column's back colour, read and set.
  std::function<Colour()> column_backcolor;
  std::function<void(Colour)> set_column_backcolor;

  bool entry_check();
  void exit_check();
  // Takes the focus, flips the value and runs the exit check.
  void doinvert();

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  bool pbcolor_taken_ = false;
};

}  // namespace ui

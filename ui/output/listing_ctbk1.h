// ui::Ctbk1 (`ctbk1`): the filter lookup row of the listing forms: the lookup container
// (label lbl1, lookup box tb1 and the search modes of grid::Ctbk) with a tick chk1 that says
// whether the filter is on.
//
// The tick reads "X" when on and its not-selected caption (flt0/1/2_caption_notsel, "—" when
// left empty) when off, drawn by `flt_mode`: 0 in lower case, 1 upper case bold and italic,
// 2 upper case italic. While it is on (`sel`) the text of tb1 is red; with `notsel_disabled`
// tb1 is disabled while it is off. A right click on the tick while it is off steps flt_mode
// down with wrap-around (1, 0, 2, 1). Ctrl+Space in tb1 advances the search mode as a label
// click does (1, 2, 3, 0; a double click at 0 gives 1).
#pragma once

#include <QColor>
#include <string>

#include "ui/grid/lookups/lookup_box.h"
#include "ui/grid/lookups/lookup_form.h"

class QCheckBox;

namespace ui {

inline constexpr const char* kCtbk1CaptionSel = "X";
inline constexpr const char* kCtbk1CaptionNotsel = "\u2014";
inline constexpr const char* kCtbk1Tip = "[\u2014] toti; [x] filtru activ";

class Ctbk1 : public grid::Ctbk {
 public:
  explicit Ctbk1(QWidget* parent = nullptr);

  QCheckBox* chk1 = nullptr;

  bool sel() const { return sel_; }
  void set_sel(bool on);
  int flt_mode() const { return flt_mode_; }
  void set_flt_mode(int mode);
  // The right click on the tick.
  void chk_right_click();
  bool notsel_disabled() const { return notsel_disabled_; }
  void set_notsel_disabled(bool on);

  // The not-selected captions of the three filter modes (empty: "—").
  std::string flt0_caption_notsel, flt1_caption_notsel, flt2_caption_notsel;
  bool exact = false;
  QColor colorsel{255, 0, 0};
  QColor color0{0, 0, 0};
  QColor notsel_color{128, 128, 128};
  QColor sel_color{0, 0, 0};

  // Redraws the tick and tb1 from the state.
  void show_state();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool sel_ = false;
  int flt_mode_ = 1;
  bool notsel_disabled_ = false;
};

}  // namespace ui

// ui::MonthView: the rules of the month calendar window monthview, without a screen: how many
// months it shows, its caption, the grow and shrink buttons and the date it answers.
//
// nrm, the distance in months, is int(|(D - day of D) - (T - day of T)| / 30) + 1 for the
// date D and today T: 1 for a date of the current month. Called without rows and columns the
// window shows min(nrm, 12) months in rows of up to three. The answer is always the last date
// clicked (the start date, today for an empty one, when none was clicked).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/value/date.h"

namespace ui {

inline constexpr std::string_view kMonthsRange = "Se afiseaza intre 1 si 12 luni.";
inline constexpr std::string_view kEnlargeScreen = "Mariti ecranul pt afisare corecta";

class MonthView {
 public:
  // (caption, date[, rows, cols]); rows and cols 0 mean "not given".
  MonthView(std::string caption, rt::Date date, rt::Date today, std::optional<int> rows = {},
            std::optional<int> cols = {});

  static int nrm(rt::Date d, rt::Date today);

  // Set-up with the size of one month cell and the main window's size (pixels).
  void setup(int cell_width, int cell_height, int main_width, int main_height);

  int mrows() const { return mrows_; }
  int mcols() const { return mcols_; }
  rt::Date dateclicked() const { return dateclicked_; }
  int nrm() const { return nrm_; }
  std::string caption() const;
  // The window's size for the counts in force.
  int width() const { return mcols_ * width_ + hoffset; }
  int height() const { return mrows_ * height_ + voffset; }

  // A count that would not fit the main window is refused: the message to show, else empty.
  std::string set_mrows(int n);
  std::string set_mcols(int n);
  // The grow and shrink buttons: one row or column more or less, within 1 to 12 months.
  std::string grow_down() { return step(mrows_ + 1, mcols_, true); }
  std::string shrink_up() { return step(mrows_ - 1, mcols_, true); }
  std::string grow_right() { return step(mrows_, mcols_ + 1, false); }
  std::string shrink_left() { return step(mrows_, mcols_ - 1, false); }
  // The buttons' tool tips, for the counts in force.
  std::string tip_grow_down() const;
  std::string tip_shrink_up() const;
  std::string tip_grow_right() const;
  std::string tip_shrink_left() const;

  void click(rt::Date d);
  // A double click: the date, and the window closes.
  rt::Date double_click(rt::Date d) {
    click(d);
    return dateclicked_;
  }

  int hoffset = 0;
  int voffset = 0;

 private:
  std::string step(int rows, int cols, bool by_rows);
  std::string caption_;
  rt::Date today_;
  rt::Date dateclicked_;
  int nrm_ = 1;
  bool calrowcols_ = false;
  int nrows_ = 1, ncols_ = 1;
  int mrows_ = 1, mcols_ = 1;
  int width_ = 0, height_ = 0;
  int main_width_ = 0, main_height_ = 0;
};

}  // namespace ui

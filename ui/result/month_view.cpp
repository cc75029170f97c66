/*
 * Works out how many months the calendar shows, how large its window gets and how its caption
 * words the distance to today. The constructor settles the date and the wished counts, and setup()
 * must follow, with hoffset already set, before sizes or size limits mean anything. The grow and
 * shrink calls go through step(), which checks the number of months first and the main window's
 * size second.
 */
#include "ui/result/month_view.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

namespace ui {

MonthView::MonthView(std::string caption, rt::Date date, rt::Date today, std::optional<int> rows,
                     std::optional<int> cols)
    : caption_(std::move(caption)), today_(today) {
  // The counts are derived from the distance when neither is given; a 0 that is passed in still
  // counts as given and becomes 1.
  calrowcols_ = !rows.has_value() && !cols.has_value();
  dateclicked_ = date.is_empty() ? today : date;
  nrows_ = rows.value_or(0) > 0 ? *rows : 1;
  ncols_ = cols.value_or(0) > 0 ? *cols : 1;
  nrm_ = nrm(dateclicked_, today_);
}

// Stepping back by the day number lands on the last day of the month before, so the day within the
// month drops out. For 10 July and 15 December 2026 that is 30 June and 30 November: 153 / 30 + 1
// = 6.
int MonthView::nrm(rt::Date d, rt::Date today) {
  const rt::Date dm = d.plus_days(-d.day());
  const rt::Date tm = today.plus_days(-today.day());
  return static_cast<int>(std::llabs(dm.minus(tm)) / 30) + 1;
}

void MonthView::setup(int cell_width, int cell_height, int main_width, int main_height) {
  main_width_ = main_width;
  main_height_ = main_height;
  voffset = 21;
  // The cell sizes passed in include the offsets, which are taken off here because width() and
  // height() add them once for the whole window.
  width_ = cell_width - hoffset;
  height_ = cell_height - voffset;
  if (calrowcols_) {
    const int n = std::min(nrm_, 12);
    // Rounds up to full rows: 6 months give 2 rows of 3, and 4 months also give 2 rows of 3.
    mrows_ = (n + 2) / 3;
    mcols_ = std::min(n, 3);
  } else {
    mrows_ = nrows_;
    mcols_ = ncols_;
  }
}

std::string MonthView::caption() const {
  const rt::Date d = dateclicked_;
  std::string distance = d < today_ ? "-" : "";
  // Both ends are exclusive, so exactly one month away is already worded in months.
  if (d > today_.plus_months(-1) && d < today_.plus_months(1)) {
    distance += fmt::format("{} ZILE", std::llabs(d.minus(today_)));
  } else {
    const int n = nrm_ - 1;
    distance += fmt::format("{}{}", n, n == 1 ? " LUNA" : " LUNI");
  }
  return caption_ + " (" + distance + ")";
}

std::string MonthView::set_mrows(int n) {
  // A size equal to the main window's is refused too, and the old count stays in force.
  if (n * height_ + voffset >= main_height_) return std::string(kEnlargeScreen);
  mrows_ = n;
  return {};
}

std::string MonthView::set_mcols(int n) {
  if (n * width_ + hoffset >= main_width_) return std::string(kEnlargeScreen);
  mcols_ = n;
  return {};
}

std::string MonthView::step(int rows, int cols, bool by_rows) {
  const int months = rows * cols;
  if (months < 1 || months > 12) return std::string(kMonthsRange);
  return by_rows ? set_mrows(rows) : set_mcols(cols);
}

std::string MonthView::tip_grow_down() const {
  return fmt::format("extindere la {} randuri", mrows_ + 1);
}
std::string MonthView::tip_shrink_up() const {
  return fmt::format("reducere la {} randuri", mrows_ - 1);
}
std::string MonthView::tip_grow_right() const {
  return fmt::format("extindere la {} coloane", mcols_ + 1);
}
std::string MonthView::tip_shrink_left() const {
  return fmt::format("reducere la {} coloane", mcols_ - 1);
}

void MonthView::click(rt::Date d) {
  // An empty date leaves the earlier answer standing.
  if (d.is_empty()) return;
  dateclicked_ = d;
  nrm_ = nrm(dateclicked_, today_);
}

}  // namespace ui

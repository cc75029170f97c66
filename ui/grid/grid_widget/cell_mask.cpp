/*
 * Checks the text of a cell editor against the column's mask at each edit. validate takes one of
 * two paths: a number mask goes to holds, which counts digits and leaves the text alone, while for
 * other masks the result of apply_input_mask replaces the input. It answers Acceptable or Invalid,
 * never Intermediate, so a line edit drops a refused key at once.
 */
#include "ui/grid/grid_widget/cell_mask.h"

#include <algorithm>

#include "ui/base/display/qt_text.h"
#include "ui/base/display/value_text.h"

namespace grid {

CellMask::CellMask(std::string mask, QObject* parent)
    : QValidator(parent), mask_(std::move(mask)) {}

bool CellMask::number_mask(std::string_view mask) {
  return !mask.empty() && std::count(mask.begin(), mask.end(), '.') <= 1 &&
         mask.find_first_not_of("9.") == std::string_view::npos && mask != ".";
}

bool CellMask::holds(std::string_view mask, std::string_view text) {
  const size_t point = mask.find('.');
  const size_t whole = point == std::string_view::npos ? mask.size() : point;
  const size_t decimals = point == std::string_view::npos ? 0 : mask.size() - point - 1;
  const size_t first = text.find_first_not_of(' ');
  // Blank text is held, otherwise a cell could not be emptied.
  if (first == std::string_view::npos) return true;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
  size_t before = 0, after = 0;
  bool seen_point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    // A second point, or a point when the mask has no decimals, falls through to the refusal
    // below.
    if (c == '.' && !seen_point && decimals > 0) {
      seen_point = true;
    } else if (c >= '0' && c <= '9') {
      ++(seen_point ? after : before);
    } else {
      return false;
    }
  }
  return before <= whole && after <= decimals;
}

QValidator::State CellMask::validate(QString& input, int&) const {
  const std::string text = ui::from_q(input);
  if (number_mask(mask_)) return holds(mask_, text) ? Acceptable : Invalid;
  auto fitted = ui::apply_input_mask(mask_, text);
  if (!fitted) return Invalid;
  input = ui::to_q(*fitted);
  return Acceptable;
}

}  // namespace grid

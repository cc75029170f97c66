// grid::CellMask: the input mask of a grid column's text cells (the column text box's
// InputMask). A mask of nines with at most one point ("999999.99", "9999") is a number mask:
// its cells take a number with at most as many digits before the point as it has nines there
// and as many after as it has after it (none, and no point, for a mask without one), a sign in
// front, blanks around; a letter is refused where it is typed. Any other mask takes each
// position as apply_input_mask (ui/base/display/value_text.h) says.
//
// The same mask is the picture the column's cells are shown with (work_area_model.h).
#pragma once

#include <QValidator>
#include <string>
#include <string_view>

namespace grid {

class CellMask : public QValidator {
 public:
  CellMask(std::string mask, QObject* parent);
  State validate(QString& input, int& pos) const override;

  // Whether the mask is a number mask; whether it holds `text` (blanks around it ignored;
  // a text without digits, such as "-", is still being typed).
  static bool number_mask(std::string_view mask);
  static bool holds(std::string_view mask, std::string_view text);

 private:
  std::string mask_;
};

}  // namespace grid

// The boxes of the document window's line pages: for each page the line variables it shows,
// in the order the cursor walks them (scobj), with their captions, whether they are only
// shown, and which of them are price fields that open a calculator (right click or
// Ctrl+Enter): the management price `prun` on pages 1, 3, 4 and 5, the entry price `prin`
// ("PretIn:") on page 4.
//
// Page 1 shows, after the article name (the box that takes the focus after Esc), the
// quantity and then the prices of the kind: an issue (sale, transfer, hand-over) its sale
// prices and discount, a receipt its cost, margin and sale price with its lot. Page 4 (the
// newer layout) adds the entry price. Page 3 (currency lines of `fc`) and page 5 (external
// receipt `rx`) show the flow pages' objects (`tran`, `pgtrd.rx`) besides the line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trans {

enum class PriceField { None, Management, Entry };

struct LineBox {
  std::string source;   // the control source: a state variable, or an object's property
  std::string caption;  // the label beside it
  bool read_only = false;
  PriceField price = PriceField::None;
  std::string check;  // the check box beside it (page 5), its control source
};

std::vector<LineBox> line_boxes(int page, std::string_view kind);

// scobj: the box after `current` in the walk (the first after the last); the first box for a
// source not on the page.
std::string scobj(const std::vector<LineBox>& boxes, std::string_view current);

}  // namespace trans

// output::Pages: a report laid out once, as every device draws it: pages of positioned
// texts, lines and boxes. Places are in the layout's units (1/10000 inch for graphical
// layouts, columns and lines for character-mode ones), measured from the page's top-left
// corner; texts are UTF-8. The preview, the printer, the PDF writer and the text renderer all
// draw these pages, so what they show agrees and no report expression runs twice.
#pragma once

#include <string>
#include <vector>

#include "output/report_layout.h"

namespace output {

struct PageText {
  int x = 0, y = 0, w = 0, h = 0;  // the box the text is set in
  std::string text;                // one line, UTF-8
  Font font;
  Align align = Align::Left;
};

struct PageLine {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct PageBox {
  int x = 0, y = 0, w = 0, h = 0;
};

struct Page {
  std::vector<PageText> texts;
  std::vector<PageLine> lines;
  std::vector<PageBox> boxes;
};

struct Pages {
  bool graphical = true;
  int width = 0;   // page width in the layout's units
  int height = 0;  // page length
  std::vector<Page> pages;
};

// Inches per layout unit of graphical pages, and points per unit.
inline constexpr double kPointsPerUnit = 72.0 / 10000.0;

}  // namespace output

#include "lib/browse/browse_layout.h"

#include <gtest/gtest.h>

namespace lib {
namespace {

std::string shown(const std::vector<BrowseColumn>& cols) {
  std::string out;
  for (const BrowseColumn& c : cols) {
    if (!out.empty()) out += ' ';
    out += (c.alias.empty() ? "" : c.alias + ">") + c.field + "/" + c.caption;
    if (c.writable) out += "+w";
    if (c.valid) out += "+v";
    if (c.hlght) out += "+h";
    if (c.spinner) out += "+s";
  }
  return out;
}

TEST(BrowseLayoutTest, ColumnsComeFromTheFieldListOrTheAliasLessTheLeftOut) {
  const std::vector<std::string> fields = {"artnr", "denu", "tl", "codf", "lp", "cant"};
  struct Case {
    const char* options;
    const char* columns;
  };
  const Case cases[] = {
      {"(denu,codf)|<,codf,>", "denu/denu codf/codf+w+v"},
      {"[artnr,tl,lp]", "denu/denu codf/codf cant/cant"},
      {"", "artnr/artnr denu/denu tl/tl codf/codf lp/lp cant/cant"},
      {"fld_list=',denu,cant,'", "denu/denu cant/cant"},
      {"(denu,CANT)|<cant>|.hlght_list='Denu'|.spn_list='cant'", "denu/denu+h CANT/CANT+w+v+s"},
      {"(denu,stoc.cant.x)|<,cant.x,>", "denu/denu stoc>cant.x/cant.x+w+v"},
      {"(denu)|[denu]", "denu/denu"},  // the leave-out list counts only without a field list
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    BrowseProps p;
    ASSERT_TRUE(apply_browse_options(c.options, p));
    p.fld_list = browse_field_list(p, fields);
    const auto cols = browse_columns(p);
    EXPECT_EQ(shown(cols), c.columns);
    for (const BrowseColumn& col : cols) EXPECT_EQ(col.width, 50);
  }
}

TEST(BrowseLayoutTest, DompozKeepsTheWindowOnTheScreenNearThePoint) {
  struct Case {
    int mrow, mcol;
    int top, left;
  };
  // A window of 400 x 300 on a screen of 1000 x 800.
  const Case cases[] = {
      {100, 500, 145, 300},                     // upper half: below the point
      {600, 500, 300, 300},                     // lower half: above the point
      {420, 500, 120, 300}, {410, 10, 110, 0},  // never left of the screen
      {399, 990, 444, 600},                     // never past its right edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mrow << "," << c.mcol);
    const WindowPlace p = dompoz(c.mrow, c.mcol, 400, 300, 1000, 800);
    EXPECT_EQ(p.top, c.top);
    EXPECT_EQ(p.left, c.left);
  }
  // A window taller than the space above the point goes to the screen's top.
  EXPECT_EQ(dompoz(500, 500, 400, 700, 1000, 800).top, 0);
}

TEST(BrowseLayoutTest, AWindowSetCascadesAndWrapsAtTheScreensEdges) {
  struct Case {
    lib::WindowPlace last;
    int top, left;
  };
  // Windows of 300 x 200, offset 50, on a screen of 1000 x 800.
  const Case cases[] = {
      {{100, 100}, 150, 150}, {{500, 600}, 550, 650},  // right edge 950: just inside 1000 - 45
      {{500, 606}, 550, 0},    // right edge 956: within 45 pixels of the width
      {{510, 300}, 560, 350},  // bottom 760: just inside 800 - 40
      {{511, 300}, 0, 350},    // bottom 761
      {{700, 900}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.last.top << "," << c.last.left);
    const WindowPlace p = fgws_place(c.last, 300, 200, 50, 1000, 800);
    EXPECT_EQ(p.top, c.top);
    EXPECT_EQ(p.left, c.left);
  }
}

}  // namespace
}  // namespace lib

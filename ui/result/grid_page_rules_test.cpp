#include "ui/result/grid_page_rules.h"

#include <gtest/gtest.h>

#include "ui/messages/scripted_messages.h"

namespace ui {
namespace {

TEST(GridPageRulesTest, TheTitleBoxShowsTheGridsTipOnlyWhileTheGridHasTheFocus) {
  GridPageRules p;
  p.tba_value = "Articole";
  p.grid_got_focus("F3 Cautare");
  EXPECT_EQ(p.tba_value, "Articole (f3 cautare)");
  p.grid_got_focus("F3 Cautare");
  EXPECT_EQ(p.tba_value, "Articole (f3 cautare)");
  p.grid_lost_focus("F3 Cautare");
  EXPECT_EQ(p.tba_value, "Articole");
  p.grid_got_focus("");
  EXPECT_EQ(p.tba_value, "Articole");
}

TEST(GridPageRulesTest, BlockedMovesAreRefusedAndAllowedOnesRecordTheColumnLeft) {
  struct Case {
    bool nobrc, nobr, changes_row, has_columns, cell_selection;
    std::optional<std::string> selected;
    bool allowed;
    int column;
    std::string seltext;
  };
  const std::vector<Case> cases = {
      {true, false, false, true, true, "ab", false, 0, "old"},
      {false, true, true, true, true, "ab", false, 0, "old"},
      {false, true, false, true, true, "ab", true, 4, "ab"},  // same row, another column
      {false, false, true, true, true, std::nullopt, true, 4, "old"},
      {false, false, true, false, true, "ab", true, 0, "old"},
      {false, false, true, true, false, "ab", true, 0, "old"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    GridPageRules p;
    p.nobrc = c.nobrc;
    p.nobr = c.nobr;
    GridLastCol last{0, "old"};
    bool doqpr_ok = true;
    EXPECT_EQ(p.before_move(4, c.changes_row, c.has_columns, c.cell_selection, c.selected, last,
                            doqpr_ok),
              c.allowed);
    EXPECT_EQ(doqpr_ok, !c.allowed);
    EXPECT_EQ(last.activecolumn, c.column);
    EXPECT_EQ(last.seltext, c.seltext);
  }
}

TEST(GridPageRulesTest, TheDeletionMarkNeedsCtrlTWhenTheFrameSaysSo) {
  ScriptedMessages m;
  EXPECT_TRUE(GridPageRules::deletion_mark_click(false, m));
  EXPECT_TRUE(m.shown().empty());
  EXPECT_FALSE(GridPageRules::deletion_mark_click(true, m));
  EXPECT_EQ(m.texts("ww"), (std::vector<std::string>{std::string(kMarkWithCtrlT)}));
  EXPECT_EQ(GridPageRules::refresh_interval(5, true, true), 5000);
  EXPECT_EQ(GridPageRules::refresh_interval(5, false, true), std::nullopt);
  EXPECT_EQ(GridPageRules::refresh_interval(5, true, false), std::nullopt);
}

}  // namespace
}  // namespace ui

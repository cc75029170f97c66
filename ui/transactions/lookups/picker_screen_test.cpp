/*
 * Runs whole article picks through trans::run_picker and WindowPickerScreen, with a real modal
 * browse over temporary tables. The keystrokes are registered as a callback before each pick,
 * since the pick does not return until the browse closes. One test leaves the browse with Enter
 * and checks the line, the repaint and the selected area; the other leaves with Esc and checks
 * that the line is unchanged.
 */
#include "ui/transactions/lookups/picker_screen.h"

#include <gtest/gtest.h>

#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/line_writer/test_firm.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/grid_form/frmg.h"

namespace ui {
namespace {

using rt::Value;

class PickerScreenTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ui::test::app();
    env.messages = &msgs;
    env.user_level = 2;
    const std::string folder = dir().string() + "/";
    trans::test::make_tables(folder);
    trans::test::open_tables(session, folder);
    for (int artnr : {10, 20, 30})
      trans::test::add_article(session, artnr, "ART" + std::to_string(artnr));
    // In artnr order, Down from 20 lands on 30. Starting at the top, on 10, means that a browse
    // shown on 20 was moved there by the pick.
    ASSERT_TRUE(session.area("fmdc")->set_order("artnr"));
    ASSERT_TRUE(session.area("fmdc")->go_top());
    ASSERT_TRUE(session.select("fisdoc"));
    screen.query_folder = dir().string();
  }
  int current() {
    return static_cast<int>(session.area("fmdc")->value("artnr")->number().to_int64());
  }

  rt::Session session;
  lib::ScriptedMessages msgs;
  FormEnv env;
  grid::HostRegistry hosts;
  trans::State state;
  trans::PickerVars vars;
  // Keeps references to session and hosts, so both are declared before it and destroyed after it.
  WindowPickerScreen screen{env, session, hosts};
};

TEST_F(PickerScreenTest, TheWholeArticlePickTakesTheRowTheBrowseIsLeftOn) {
  state.line.artnr = 20;
  trans::PickerContext c{session, state, vars, screen, {}};
  std::vector<std::string> repainted;
  screen.repaint = [&](std::string_view r) { repainted.emplace_back(r); };
  int shown_on = 0;
  ui::test::when_modal_opens([&](QWidget& w) {
    // Read before the keys are sent, as Down moves the row.
    shown_on = current();
    auto& g = static_cast<grid::Frmg&>(w).grd1();
    QTest::keyClick(&g, Qt::Key_Down);
    QTest::keyClick(&g, Qt::Key_Return);
  });
  ASSERT_TRUE(trans::run_picker(c, "ksoabl", 3, trans::PickStep::whole));
  EXPECT_EQ(shown_on, 20);
  EXPECT_EQ(state.line.artnr, rt::Decimal(30));  // positioned on 20, moved down once
  EXPECT_EQ(repainted, std::vector<std::string>{"ksoabl"});
  // The pick browses fmdc but must leave selected the area that SetUp chose.
  EXPECT_EQ(rt::ascii_lower(session.alias()), "fisdoc");
}

TEST_F(PickerScreenTest, EscLeavesTheLineAsItWas) {
  state.line.artnr = 20;
  trans::PickerContext c{session, state, vars, screen, {}};
  ui::test::when_modal_opens([&](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); });
  // True here too, so the result does not tell a taken row from a cancelled browse.
  ASSERT_TRUE(trans::run_picker(c, "ksoabl", 3, trans::PickStep::whole));
  EXPECT_EQ(state.line.artnr, rt::Decimal(20));
  EXPECT_TRUE(state.line.dema.empty());
}

}  // namespace
}  // namespace ui

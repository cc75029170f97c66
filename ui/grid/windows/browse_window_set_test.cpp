/*
 * Checks a window set from the first add to the last removal, using a maker that gives every
 * window a cursor of its own. Names, keys, captions and positions are compared as the windows
 * come. Showing and removing by key is then judged by the window's visibility and by whether its
 * cursor is still open in the session.
 */
#include "ui/grid/windows/browse_window_set.h"

#include <gtest/gtest.h>

#include <QScreen>

#include "lib/messages/scripted_messages.h"
#include "ui/grid/grid_widget/test_grid.h"
#include "ui/grid/windows/pick_window.h"

namespace grid {
namespace {

class WindowSetTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ui::test::app();
    env.messages = &msgs;
    env.user_level = 2;
  }
  // Each window shows a cursor of its own, named after the window.
  Fgws::Maker maker() {
    return [this](std::string name, const std::vector<rt::Value>& args) {
      // Records the arguments of each call, so the test can see that doadd() passed them on.
      made_with.push_back(args);
      auto c = session.create_cursor("c" + name, "id N(3)");
      EXPECT_TRUE(c);
      auto w = std::make_unique<Frmgw1>(env, session, hosts, name);
      w->resize(220, 160);
      w->query().set_folder(dir());
      // The record source is the cursor just made, so removing the window fgw2 has to close cfgw2.
      w->grsource = "c" + name;
      w->fillarray("", "id", "Id", 60);
      return std::unique_ptr<Frmgw>(std::move(w));
    };
  }

  rt::Session session;
  lib::ScriptedMessages msgs;
  ui::FormEnv env;
  HostRegistry hosts;
  std::vector<std::vector<rt::Value>> made_with;
};

TEST_F(WindowSetTest, WindowsAreNamedKeyedCaptionedAndCascadedAsTheyCome) {
  ui::Frms set(env);
  Fgws s(set, maker());
  Frmgw* w1 = s.doadd({rt::Value::character("a")});
  Frmgw* w2 = s.doadd({rt::Value::character("b"), rt::Value::numeric(2)});
  Frmgw* w3 = s.doadd({});
  ASSERT_TRUE(w1 && w2 && w3);
  // Each key is one ahead of the window's name, so fgw3 below means w2, whose name is fgw2.
  EXPECT_EQ(s.keys(), (std::vector<std::string>{"fgw2", "fgw3", "fgw4"}));
  EXPECT_EQ(s.xname("fgw2"), "fgw1");
  EXPECT_EQ(s.xname("fgw4"), "fgw3");
  EXPECT_EQ(s.xname("fgw9"), "");
  EXPECT_EQ(w3->tba().text().toStdString(), "fgw4");
  EXPECT_EQ(w1->windowTitle().toStdString(), "#0");
  EXPECT_EQ(w3->windowTitle().toStdString(), "#2");
  EXPECT_FALSE(w2->isVisible());
  ASSERT_EQ(made_with.size(), 3u);
  EXPECT_EQ(made_with[1].size(), 2u);
  EXPECT_EQ(s.doaddparams.entries().size(), 0u);  // the last call had no arguments
  EXPECT_EQ(w2->pos(), w1->pos() + QPoint(50, 50));
  EXPECT_EQ(w3->pos(), w2->pos() + QPoint(50, 50));

  // Near the screen's right and bottom edges the next window goes to the left and the top.
  const QRect screen = w3->screen()->geometry();
  // An offset of 50 would put the 220 by 160 window's right edge 10 pixels and its bottom edge 20
  // pixels past the screen, so both coordinates wrap to 0.
  w3->move(screen.width() - 260, screen.height() - 190);
  Frmgw* w4 = s.doadd({rt::Value::character("d")});
  EXPECT_EQ(w4->pos(), QPoint(0, 0));
  EXPECT_EQ(s.doaddparams.entries().size(), 1u);
  EXPECT_EQ(s.doaddparams.entries()[0].key, "m.p1");

  s.doshow("fgw3");
  EXPECT_TRUE(w2->isVisible());
  s.doshow("nothing");

  s.doremove("fgw3");
  EXPECT_FALSE(w2->isVisible());
  EXPECT_FALSE(session.used("cfgw2"));
  EXPECT_TRUE(session.used("cfgw1"));
  EXPECT_EQ(s.count(), 3u);
  s.inchidetot();
  EXPECT_EQ(s.count(), 0u);
  EXPECT_FALSE(session.used("cfgw1"));
  EXPECT_FALSE(session.used("cfgw4"));
}

}  // namespace
}  // namespace grid

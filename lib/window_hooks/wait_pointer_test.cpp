/*
 * Checks MPOINT on scripted surfaces that remember shape and icon: what each constructor selects,
 * and that restore or the guard brings back the state saved by set.
 */
#include "lib/window_hooks/wait_pointer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "lib/messages/scripted_messages.h"

namespace lib {
namespace {

TEST(MpointTest, ConstructionChoosesShapeAndIcon) {
  struct Case {
    MPOINT p;
    int shape;
    bool chicon;
    const char* icon;
  };
  // Shape 11 keeps the default icon name, so micon still gives a path, but chicon false keeps it
  // unused; an unknown name leaves the path empty while the shape stays 99.
  const Case cases[] = {
      {MPOINT(), 99, true, "visual/grafic/fillitup.ani"},
      {MPOINT("counter"), 99, true, "visual/grafic/counter.ani"},
      {MPOINT(11), 11, false, "visual/grafic/fillitup.ani"},
      {MPOINT("other"), 99, true, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.p.mpointer, c.shape);
    EXPECT_EQ(c.p.chicon, c.chicon);
    EXPECT_EQ(c.p.micon(), c.icon);
  }
}

TEST(MpointTest, AnimatedPointerSetsAndRestoresShapeAndIcon) {
  lib::ScriptedMessages::Surface screen;
  screen.set_mouse_pointer(1);
  screen.set_mouse_icon("arrow.cur");
  MPOINT p("counter");
  p.set(screen);
  EXPECT_EQ(screen.mouse_pointer(), 99);
  EXPECT_EQ(screen.mouse_icon(), "visual/grafic/counter.ani");
  p.restore(screen);
  EXPECT_EQ(screen.mouse_pointer(), 1);
  EXPECT_EQ(screen.mouse_icon(), "arrow.cur");
}

TEST(MpointTest, PlainHourglassNeverTouchesTheIcon) {
  lib::ScriptedMessages::Surface screen;
  screen.set_mouse_icon("mine.cur");
  MPOINT p(11);
  p.set(screen);
  EXPECT_EQ(screen.mouse_pointer(), 11);
  EXPECT_EQ(screen.mouse_icon(), "mine.cur");
  // A change made during the wait must survive: with chicon false, restore writes back the shape
  // alone, not the icon saved by set.
  screen.set_mouse_icon("changed.cur");
  p.restore(screen);
  EXPECT_EQ(screen.mouse_pointer(), 0);
  EXPECT_EQ(screen.mouse_icon(), "changed.cur");
}

TEST(MpointTest, GuardPutsThePointerBackWhenTheWorkFails) {
  lib::ScriptedMessages m;
  m.screen().set_mouse_pointer(0);
  MPOINT p("counter");
  try {
    // The guard is declared inside the try block, so unwinding destroys it before the handler runs
    // and the pointer is back by then.
    MPOINT::Guard wait(p, m.screen());
    EXPECT_EQ(m.screen().mouse_pointer(), 99);
    throw std::runtime_error("query failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(m.screen().mouse_pointer(), 0);
  EXPECT_EQ(m.screen().mouse_icon(), "");
}

}  // namespace
}  // namespace lib

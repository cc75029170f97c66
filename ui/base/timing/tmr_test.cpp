#include "ui/base/timing/tmr.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "ui/base/dialogs/thermo.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

TEST(Tmr, TicksOnTheEventLoopWithTxUpdatedFirst) {
  test::app();
  std::vector<double> seen;
  Tmr t(20);
  t.tmr_proc = [&] {
    seen.push_back(t.tx());
    if (seen.size() == 3) t.stop();
  };
  t.start();
  EXPECT_TRUE(QTest::qWaitFor([&] { return seen.size() >= 3; }, 2000));
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_GT(seen[0], 0.0);
  EXPECT_LT(seen[0], seen[2]);
  EXPECT_FALSE(t.enabled());
  t.start();
  EXPECT_EQ(t.tx(), 0.0);  // starting again restarts tx
}

TEST(Thermo, StepsCompletesAndNotesEsc) {
  test::app();
  Thermo th("Cautare \"x\"", 4, "se intrerupe cu [ESC]");
  th.update();
  th.update(3, "rand 3");
  EXPECT_EQ(th.iprogress(), 3);
  EXPECT_TRUE(th.isVisible());
  EXPECT_FALSE(th.escaped());
  QTest::keyClick(&th, Qt::Key_Escape);
  EXPECT_TRUE(th.escaped());
  th.complete();
  EXPECT_EQ(th.iprogress(), 4);
  EXPECT_FALSE(th.isVisible());
}

TEST(Thermo, CompleteFillsAnEmptyTotalAsAHundredAndNamesTheTask) {
  test::app();
  Thermo th("Reindexare", 0);
  th.complete();
  EXPECT_EQ(th.ibasis(), 100);
  EXPECT_EQ(th.iprogress(), 100);
  EXPECT_FALSE(th.isVisible());
  EXPECT_EQ(th.findChildren<QLabel*>().front()->text(), "Complete.");

  auto owned = std::make_unique<Thermo>("Copiere", 3);
  owned->set_ibasis(7);
  owned->update(2, "fisdoc");
  Thermo* seen = owned.get();
  seen->release = [&] { owned.reset(); };
  seen->complete("Gata");
  EXPECT_EQ(owned, nullptr);
}

}  // namespace
}  // namespace ui

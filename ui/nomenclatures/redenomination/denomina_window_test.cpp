/*
 * Drives the redenomination dialog with simulated keys and clicks, without a modal loop. The two
 * actions only record their calls in a Pressed value, so the tests can tell a run from a mere
 * closing, and the decimals passed from those shown.
 */
#include "ui/nomenclatures/redenomination/denomina_window.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <optional>

#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

struct Pressed {
  std::optional<int> started;
  int helped = 0;
};

TEST(DenominaWindow, StartRunsWithTheDecimalsTypedAndCloses) {
  test::app();
  struct Case {
    const char* typed;  // nullptr: the box left as proposed
    int zdnm;
  };
  // The "9" is refused by the box, which was emptied just before, so it ends like the empty case
  // with 2.
  const Case cases[] = {{nullptr, 2}, {"4", 4}, {"0", 0}, {"", 2}, {"9", 2}};
  for (const Case& c : cases) {
    Pressed p;
    DenominaWindow w({[&p](int z) { p.started = z; }, [&p] { ++p.helped; }});
    EXPECT_EQ(w.windowTitle(), "Denominare");
    EXPECT_EQ(w.zdnm()->text(), "2");
    w.show();
    if (c.typed) {
      // The box holds one character, so the proposed "2" has to go before another digit fits.
      w.zdnm()->selectAll();
      QTest::keyClick(w.zdnm(), Qt::Key_Backspace);
      QTest::keyClicks(w.zdnm(), c.typed);  // the box takes one digit of 0 to 4
    }
    QTest::mouseClick(w.button(1), Qt::LeftButton);
    // An empty optional differs from any number, so this also fails if Start ran nothing.
    EXPECT_EQ(p.started, c.zdnm) << (c.typed ? c.typed : "proposed");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }
}

TEST(DenominaWindow, RenuntaClosesWithoutARunAndHelpLeavesItOpen) {
  test::app();
  Pressed p;
  DenominaWindow w({[&p](int z) { p.started = z; }, [&p] { ++p.helped; }});
  w.show();
  // Help goes first because the window must still be open for the second click.
  QTest::mouseClick(w.button(3), Qt::LeftButton);
  EXPECT_EQ(p.helped, 1);
  EXPECT_TRUE(w.isVisible());
  QTest::mouseClick(w.button(2), Qt::LeftButton);
  EXPECT_FALSE(p.started);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace ui

/*
 * Tests CellMask at two levels: the static functions on whole texts, then the validator inside a
 * real QLineEdit fed with key presses. The second level needs the application object, so that test
 * calls ui::test::app() before it makes a widget.
 */
#include "ui/grid/grid_widget/cell_mask.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "ui/base/forms/test_app.h"

namespace grid {
namespace {

TEST(CellMask, ANumberMaskHoldsItsDigitsAndDecimalsAndNoLetter) {
  struct Case {
    const char* mask;
    const char* text;
    bool held;
  } cases[] = {
      {"999999.9", "1.5", true},      {"999999.9", "1.55", false},  // one decimal
      {"999999.9", "999999.9", true}, {"999999.9", "1234567", false}, {"9999", "12", true},
      {"9999", "1.", false},  // a whole mask: no point
      {"9999", "-12", true},          {"9999", "+12", true},          {"9999", "1-2", false},
      {"999.99", "1a", false},        {"999.99", "a", false},         {"999.99", "  7.25 ", true},
      {"999.99", "", true},           {"999.99", "-", true},          {"999.99", "1..2", false},
      {"999.99", ".5", true},         {"999.99", "1,5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + " / '" + c.text + "'");
    EXPECT_TRUE(CellMask::number_mask(c.mask));
    EXPECT_EQ(CellMask::holds(c.mask, c.text), c.held);
  }
  // An empty mask, a lone point, two points and other mask characters each make it something other
  // than a number mask.
  for (const char* other : {"", ".", "99.9.9", "!!!", "XX-999"}) {
    EXPECT_FALSE(CellMask::number_mask(other)) << other;
  }
}

TEST(CellMask, TheEditorRefusesTheKeysTheMaskDoesNotHold) {
  ui::test::app();
  struct Case {
    const char* mask;
    const char* typed;
    const char* shown;
  } cases[] = {
      {"9999.9", "12a.3.45", "12.3"},  // a letter, a second point, a second decimal refused
      {"9999", "3.5", "35"},           // no point in a whole mask
      {"99.99", "-123", "-12"},        // the sign takes no digit position
      {"!!!", "abcd", "ABC"},          // other masks by position
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    QLineEdit edit;
    edit.setValidator(new CellMask(c.mask, &edit));
    // The keys arrive one at a time, so the validator judges each text on the way. With "9999.9",
    // "12" stands, "12a" is refused, "12.3" stands, and then ".", "4" and "5" are each refused.
    QTest::keyClicks(&edit, c.typed);
    EXPECT_EQ(edit.text().toStdString(), c.shown);
  }
}

}  // namespace
}  // namespace grid

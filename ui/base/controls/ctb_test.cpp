/*
 * Drives the row inside a shown form: typed text reaches the bound variable when the focus moves
 * on, check mode swaps the two inputs, and a disabled row passes its state and background on to
 * the text box. Each test builds its form from env(), which points at the fixture's own variables
 * and messages.
 */
#include "ui/base/controls/ctb.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "ui/base/controls/chk.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/tb.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using rt::Value;

// The form's environment holds pointers to vars and msgs, so both are fixture members: they
// outlive the form, which is a local of the test body.
class CtbTest : public ::testing::Test {
 protected:
  void SetUp() override { test::app(); }
  FormEnv env() {
    FormEnv e;
    e.context = &vars;
    e.messages = &msgs;
    return e;
  }
  Variables vars;
  lib::ScriptedMessages msgs;
};

TEST_F(CtbTest, TextBoxShowsAndWritesTheWindowVariableAndTheLabelNamesTheCalendar) {
  vars.set("wpth", Value::character("c:\\date     "));  // C(12)
  Frm f(env());
  auto* row = child<Ctb>("Data:", "m.wpth", &f);
  auto* after = child<Tb>(&f);
  ASSERT_TRUE(test::show_active(f));
  EXPECT_EQ(row->lbl1->text().toStdString(), "Data:");
  EXPECT_EQ(row->tb1->text().trimmed().toStdString(), "c:\\date");
  EXPECT_EQ(row->tb1->calendar_caption(), "DATA:");
  row->tb1->setFocus();
  // Selecting everything makes the typed path replace the old one instead of being inserted into
  // it.
  row->tb1->selectAll();
  QTest::keyClicks(row->tb1, "d:\\firma");
  after->setFocus();
  // The 8 typed characters come back padded with 4 blanks to the variable's width of 12.
  EXPECT_EQ(vars.get("wpth").text(), "d:\\firma    ");

  row->set_caption("Pana la:");
  EXPECT_EQ(row->tb1->calendar_caption(), "PANA LA:");
}

TEST_F(CtbTest, CheckModeSwapsTheTextBoxForTheCheckBox) {
  Frm f(env());
  auto* row = child<Ctb>("Activ:", "", &f);
  ASSERT_TRUE(test::show_active(f));
  struct Case {
    bool chkmode;
  } cases[] = {{false}, {true}, {false}};
  // The third round goes back to false, so the way out of check mode is tested too.
  for (const Case& c : cases) {
    row->set_chkmode(c.chkmode);
    EXPECT_EQ(row->chkmode(), c.chkmode);
    EXPECT_EQ(row->chk1->isVisible(), c.chkmode);
    EXPECT_EQ(row->chk1->isEnabled(), c.chkmode);
    EXPECT_EQ(row->chk1->focusPolicy() != Qt::NoFocus, c.chkmode);
    EXPECT_EQ(row->tb1->isVisible(), !c.chkmode);
  }
  EXPECT_EQ(row->chk1->text().toStdString(), "\u00ab");
}

TEST_F(CtbTest, DisablingTheRowDisablesItsMembersAndShowsItsBackground) {
  Frm f(env());
  auto* row = child<Ctb>("Cod:", "", &f);
  QPalette p = row->palette();
  p.setColor(QPalette::Window, QColor(200, 220, 240));
  row->setPalette(p);
  ASSERT_TRUE(test::show_active(f));
  row->setEnabled(false);
  EXPECT_FALSE(row->lbl1->isEnabled());
  EXPECT_FALSE(row->tb1->isEnabled());
  EXPECT_EQ(row->tb1->palette().color(QPalette::Disabled, QPalette::Base), QColor(200, 220, 240));
  row->setEnabled(true);
  EXPECT_TRUE(row->tb1->isEnabled());
  EXPECT_FALSE(row->chk1->isEnabled());  // still out of check mode
}

}  // namespace
}  // namespace ui

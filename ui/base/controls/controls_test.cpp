/*
 * Drives the controls with simulated keys and clicks on real forms and checks what arrives in the
 * variables, where the focus goes and which host routines run. The forms take their environment
 * from the fixture, which supplies the variables, scripted messages and a host call that only
 * records. Tests that type or move the focus first show the window as the active one, since keys
 * and focus depend on it. Variables are set before a control is bound to them, so the starting
 * value is known.
 */
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

#include "lib/messages/scripted_messages.h"
#include "ui/base/controls/chk.h"
#include "ui/base/controls/cmb.h"
#include "ui/base/controls/cmg.h"
#include "ui/base/controls/cntn.h"
#include "ui/base/controls/edb.h"
#include "ui/base/controls/spn.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/frms.h"
#include "ui/base/forms/tb.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using rt::Value;

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { test::app(); }
  // The environment points to the fixture's members and its callback uses this, so a form built
  // from it must not outlive the test.
  FormEnv env() {
    FormEnv e;
    e.context = &vars;
    e.messages = &msgs;
    e.user_level = 2;
    e.host_call = [this](std::string_view module, std::string_view routine, QWidget*) {
      // Keeps "module.routine" in call order and runs nothing. Comparing the whole list also shows
      // that no routine ran twice.
      host_calls.push_back(std::string(module) + "." + std::string(routine));
    };
    return e;
  }
  Variables vars;
  lib::ScriptedMessages msgs;
  std::vector<std::string> host_calls;
};

TEST_F(ControlsTest, CheckBoxEnterMovesOnSpaceFlipsAndWritesTheSource) {
  vars.set("scad", Value::logical(false));
  vars.set("stare", Value::numeric(2));
  Frm f(env());
  auto* chk = child<Chk>(&f);
  auto* after = child<Tb>(&f);
  chk->set_control_source("m.scad");
  ASSERT_TRUE(test::show_active(f));
  // Read while the box is still false, since the colour is expected to change once Space has
  // flipped it.
  QColor grey = chk->palette().color(QPalette::WindowText);
  EXPECT_EQ(grey, QColor(133, 133, 133));
  chk->setFocus();
  QTest::keyClick(chk, Qt::Key_Space);
  EXPECT_TRUE(vars.get("scad").logical());
  EXPECT_NE(chk->palette().color(QPalette::WindowText), grey);
  // Focus is set again so that Enter reaches the box wherever Space left the focus.
  chk->setFocus();
  QTest::keyClick(chk, Qt::Key_Return);
  EXPECT_TRUE(vars.get("scad").logical());  // Enter does not change it
  EXPECT_TRUE(after->hasFocus());

  chk->set_value(Value::logical(false));  // by code: written through
  EXPECT_FALSE(vars.get("scad").logical());

  auto* tri = child<Chk>(&f);
  // The name is given without "m." here and still finds the variable.
  tri->set_control_source("stare");
  tri->refresh();
  tri->invert();
  EXPECT_EQ(tri->value().number(), 2);  // the greyed state stays
}

TEST_F(ControlsTest, ComboChoosesByTypedPrefixOnLeavingAndRunsItsValid) {
  struct Case {
    const char* typed;
    bool noempty, nocheckvalue;
    const char* value;
  } cases[] = {
      {"AB", false, false, "AB01"}, {"CD", false, false, "CD01"}, {"ZZ", false, false, ""},
      {"ZZ", true, false, "AB01"},  {"QQ9", false, true, "QQ9"},
  };
  // "AB" fits two items and takes the first, "ZZ" fits none and gives empty or, with noempty,
  // AB01. With nocheckvalue the unlisted "QQ9" stays as typed.
  for (const auto& c : cases) {
    host_calls.clear();
    vars.set("cod", Value::character(""));
    Frm f(env());
    auto* cmb = child<Cmb1>(&f);
    auto* next = child<Tb>(&f);
    // Replaced by "m.cod" below, so the value lands in the variable. The field is cod in both, and
    // with the setting "v" it names the routine codv.
    cmb->set_control_source("tran.cod");
    cmb->hostproc = "comtranz";
    cmb->proc_valid = "v";
    cmb->noempty = c.noempty;
    cmb->nocheckvalue = c.nocheckvalue;
    cmb->set_control_source("m.cod");
    cmb->set_items({{"AB01", Value::character("AB01")},
                    {"AB02", Value::character("AB02")},
                    {"CD01", Value::character("CD01")}});
    ASSERT_TRUE(test::show_active(f));
    cmb->setFocus();
    QTest::keyClicks(cmb, c.typed);
    // Typing alone marks the form as changed, before the combo is left.
    EXPECT_TRUE(f.ich()) << c.typed;
    // Leaving by Tab runs the exit check, so the variable and the host calls are read only after
    // it.
    QTest::keyClick(cmb, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus()) << c.typed;
    EXPECT_EQ(vars.get("cod").text(), c.value) << c.typed;
    EXPECT_EQ(host_calls, (std::vector<std::string>{"comtranz.codv"})) << c.typed;
  }
}

TEST_F(ControlsTest, ComboPreselectsTheItemChosenEarlierWhenEntered) {
  vars.set("cod", Value::character(""));
  Frm f(env());
  auto* before = child<Tb>(&f);
  auto* cmb = child<Cmb1>(&f);
  cmb->set_control_source("m.cod");
  cmb->set_items({{"AB01", Value::character("AB01")}, {"CD01", Value::character("CD01")}});
  // Counts from 1, so 2 stands for CD01.
  cmb->gotfocus_select = 2;
  ASSERT_TRUE(test::show_active(f));
  // Focus starts on the box in front so that Tab really enters the combo.
  before->setFocus();
  QTest::keyClick(before, Qt::Key_Tab);
  EXPECT_EQ(cmb->displayed(), "CD01");
}

TEST_F(ControlsTest, StandaloneSpinnerMovesWithArrowsAndStepsWithCtrl) {
  // 500 units with two decimals are 5.00.
  vars.set("cant", Value::numeric(rt::Decimal::from_units(500, 2)));
  Frm f(env());
  auto* spn =
      child<Spn>(&f, true, 3, rt::Decimal::from_units(1, 2), 100, rt::Decimal::from_units(1, 2));
  auto* next = child<Tb>(&f);
  spn->set_control_source("m.cant");
  ASSERT_TRUE(test::show_active(f));
  spn->setFocus();
  // With Ctrl the arrow takes one step of 0.01, from 5.00 to 4.99.
  QTest::keyClick(spn, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(spn->value(), rt::Decimal::from_units(499, 2));
  // Raises the step tenfold, from 0.01 to 0.10, and leaves the value alone.
  spn->change_step();
  EXPECT_EQ(spn->steps().step, rt::Decimal::from_units(1, 1));
  EXPECT_EQ(msgs.status_line(), "increment=0.10");
  // Without Ctrl the arrow moves on to the next control, so the variable holds 4.99 and not 4.89.
  QTest::keyClick(spn, Qt::Key_Down);
  EXPECT_TRUE(next->hasFocus());
  EXPECT_EQ(vars.get("cant").number(), rt::Decimal::from_units(499, 2));
}

TEST_F(ControlsTest, OkRenuntaStoresTheButtonAndRenuntaAnswersEsc) {
  // 0 is no button's number, so the 1 read below must come from the click.
  vars.set("pb", Value::numeric(0));
  Frm f(env());
  Cmg* g = cmg2(&f);
  g->set_control_source("m.pb");
  std::vector<int> clicks;
  g->on_click = [&](int n) { clicks.push_back(n); };
  // The platform's "\<" before the hot letter has become Qt's "&".
  EXPECT_EQ(g->button(1)->text().toStdString(), "&Ok");
  ASSERT_TRUE(test::show_active(f));
  QTest::mouseClick(g->button(1), Qt::LeftButton);
  EXPECT_EQ(vars.get("pb").number(), 1);
  // Ok stores its number and runs the routine but leaves the window up.
  EXPECT_TRUE(f.isVisible());
  // The key goes to the form, not to a button, and still counts as a press of button 2, routine
  // included.
  QTest::keyClick(&f, Qt::Key_Escape);
  EXPECT_EQ(vars.get("pb").number(), 2);
  EXPECT_EQ(clicks, (std::vector<int>{1, 2}));
  EXPECT_TRUE(f.released());

  g->button(1)->resize(80, 24);
  g->button(2)->resize(80, 24);
  // Two buttons of 80 leave 240 of the 400 for three gaps of 80 each. The first button starts at
  // 80 and the second at 80 + 80 + 80 = 240.
  g->changew(400);
  EXPECT_EQ(g->button(1)->x(), 80);
  EXPECT_EQ(g->button(2)->x(), 240);
  EXPECT_EQ(g->width(), 400);
}

// A group laid out in a row keeps its buttons whole, also after a layout once gave it less.
TEST_F(ControlsTest, AGroupInALayoutKeepsItsButtonsWhole) {
  Frm f(env());
  auto* row = new QWidget(&f);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  Cmg* g = child<Cmg>(std::vector<std::string>{"\\<Adauga", "\\<Listare"}, row);
  // Read before the group is made smaller, as the measure of how far its buttons reach.
  const QRect last = g->button(2)->geometry();
  // Makes the group smaller than its buttons need before the layout takes it over, so a size hint
  // taken from the current size would fail below.
  g->resize(g->width() - 10, g->height() - 4);
  h->addWidget(g);
  row->adjustSize();
  ASSERT_TRUE(test::show_active(f));
  // x plus width is the edge just past the button; QRect::right() would give one less.
  EXPECT_GE(g->width(), last.x() + last.width());
  EXPECT_GE(g->height(), last.y() + last.height());
}

TEST_F(ControlsTest, YesNoRowClearsTheChoiceOnACaptionDoubleClick) {
  vars.set("tvai", Value::numeric(1));
  Frm f(env());
  auto* row = child<CDanu>("Platitor TVA", "m.tvai", &f);
  ASSERT_TRUE(test::show_active(f));
  // The row has picked up the 1 that was in the variable before it was built.
  EXPECT_TRUE(row->optg1->option(1)->isChecked());
  QTest::mouseClick(row->optg1->option(2), Qt::LeftButton);
  EXPECT_EQ(vars.get("tvai").number(), 2);
  // The row's event filter turns this into set_value(0), which has to write the source as well as
  // uncheck both options.
  QTest::mouseDClick(row->tb, Qt::LeftButton);
  EXPECT_EQ(vars.get("tvai").number(), 0);
  EXPECT_FALSE(row->optg1->option(1)->isChecked());
  EXPECT_FALSE(row->optg1->option(2)->isChecked());
}

TEST_F(ControlsTest, EditBoxShowsDesignedColoursOnlyWithFocus) {
  vars.set("nota", Value::memo("prima"));
  Frm f(env());
  auto* first = child<Tb>(&f);
  auto* edb = child<Edb>(&f);
  edb->set_control_source("m.nota");
  edb->set_colours(rgb(0, 0, 128), rgb(255, 255, 255));
  ASSERT_TRUE(test::show_active(f));
  EXPECT_EQ(edb->palette().color(QPalette::Base), QColor(240, 240, 240));
  // Each part of the shown colour lies 65 above the designed one: (0, 0, 128) appears as (65, 65,
  // 193).
  EXPECT_EQ(edb->palette().color(QPalette::Text), QColor(65, 65, 193));
  edb->setFocus();
  EXPECT_EQ(edb->palette().color(QPalette::Base), QColor(255, 255, 255));
  QTest::keyClicks(edb, " a doua  ");
  first->setFocus();
  // The typed text stands before "prima" because the caret was at the start, and its leading and
  // trailing blanks are kept.
  EXPECT_EQ(vars.get("nota").text(), " a doua  prima");
}

TEST_F(ControlsTest, PlainComboRunsItsFieldValidOnlyWhenTheFormSetSawAChange) {
  struct Case {
    const char* what;
    bool in_formset;
    std::optional<bool> ichange;
    std::vector<std::string> calls;
  } cases[] = {
      {"no form set", false, std::nullopt, {}},
      {"ichange false", true, false, {}},
      {"ichange true", true, true, {"comtranz.tvav"}},
  };
  for (const auto& c : cases) {
    host_calls.clear();
    Frms set(env());
    std::unique_ptr<Frm> own;
    Frm* f;
    if (c.in_formset) {
      f = &set.add(std::make_unique<Frm>(env()));
    } else {
      // own keeps the lone form alive until the end of the pass. In the other case the set owns
      // the form and f only points to it.
      own = std::make_unique<Frm>(env());
      f = own.get();
    }
    set.ichange = c.ichange;
    auto* cmb = child<Cmb>(f);
    cmb->set_control_source("tran.tva");
    cmb->recordsource = "TRAN";
    cmb->hostproc = "comtranz";
    // Called directly, so no window has to be shown. No proc_valid is set, yet the expected
    // routine is the field tva followed by "v".
    cmb->valid_exit();
    EXPECT_EQ(host_calls, c.calls) << c.what;
    // c.ichange asks whether the optional holds a value, not whether it is true, so both form set
    // cases are checked: true is reset to false after the routine and false stays.
    if (c.in_formset && c.ichange) {
      EXPECT_EQ(set.ichange, false) << c.what;
    }
  }
}

}  // namespace
}  // namespace ui

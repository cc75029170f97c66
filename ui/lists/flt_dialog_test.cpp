// The text-style filter dialog on screen (offscreen): what it shows, "Renunta" after a change of
// the place type, a "toti" box and "Ok", and the article field's Ctrl+Enter running the article
// picker under the picker convention.
#include "ui/lists/flt_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using rt::Value;

// A click on the option's mark.
void choose(FltDialog& d, int n) {
  QRadioButton* o = d.place_type()->option(n);
  // The click goes 6 pixels in from the left edge at half height. A radio button takes clicks only
  // on its mark and text, and the centre of a wide one, where QTest clicks by default, can fall
  // outside both.
  QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(6, o->height() / 2));
}

// Each test gets a session with one article (number 100, group 2) and one place (DEPOZIT CENTRAL,
// lp 1), so a picker or a place lookup has a single possible answer.
class FltDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::app();
    env.messages = &msgs;
    ASSERT_TRUE(s.create_cursor("fma", "artnr N(8), dema C(40), cath C(40), grup N(3)"));
    ASSERT_TRUE(s.insert_into("fma", {{"artnr", Value::numeric(100)},
                                      {"dema", Value::character("SURUB")},
                                      {"cath", Value::character("M8X20")},
                                      {"grup", Value::numeric(2)}}));
    ASSERT_TRUE(s.create_cursor("lopa", "lopa C(30), lp N(5)"));
    ASSERT_TRUE(s.insert_into(
        "lopa", {{"lopa", Value::character("DEPOZIT CENTRAL")}, {"lp", Value::numeric(1)}}));
    // Runs before the test body, so what a test then puts in v, such as v.ctl = 2, stands when the
    // dialog opens.
    lists::iniflt(v);
  }
  // Runs the dialog with `steps` done while it is open.
  std::string run(lists::TextFilter& f, const std::string& cond,
                  std::function<void(FltDialog&)> steps) {
    FltDialog d(env, f);
    // The timer fires once f.run has entered the dialog's modal loop, so the steps work on an open
    // dialog. They must end with Ok or Renunta, or f.run does not return.
    QTimer::singleShot(0, &d, [&] {
      EXPECT_TRUE(test::show_active(d));
      steps(d);
    });
    return f.run(cond, d);
  }

  rt::Session s;
  lib::ScriptedMessages msgs;
  FormEnv env;
  lists::TextFilterVars v;
};

TEST_F(FltDialogTest, ItShowsTheFieldsTheOptionsAndTheButtons) {
  lists::TextFilter f(s, v, "totre");
  std::vector<std::string> labels, options, tips;
  bool place_all_enabled = true;
  run(f, ".t.", [&](FltDialog& d) {
    for (QLabel* l : d.findChildren<QLabel*>()) labels.push_back(l->text().toStdString());
    for (int n = 1; n <= 4; ++n) {
      options.push_back(d.place_type()->option(n)->text().toStdString());
      tips.push_back(d.place_type()->option(n)->statusTip().toStdString());
    }
    EXPECT_EQ(d.ok()->text(), "&Ok");
    EXPECT_EQ(d.renunta()->text(), "&Renunta");
    // No place-type fragment: the choice reads back as global, the place box "toti" disabled.
    EXPECT_EQ(d.place_type()->value(), 4);
    // Read into a local while the dialog is open, because d is destroyed before run returns.
    place_all_enabled = d.place_all()->isEnabled();
    EXPECT_TRUE(d.place_all()->isChecked());
    QTest::mouseClick(d.renunta(), Qt::LeftButton);
  });
  EXPECT_EQ(labels, (std::vector<std::string>{"Loc Pastr:", "Tip:", "Grupa:", "Produs:"}));
  EXPECT_EQ(options, (std::vector<std::string>{"&prop", "&fur", "benef", "global"}));
  EXPECT_EQ(tips, (std::vector<std::string>{"Marfa proprie", "Marfa furnizorului",
                                            "Marfa la beneficiari", "Situatie globala"}));
  EXPECT_FALSE(place_all_enabled);
}

TEST_F(FltDialogTest, RenuntaAfterChangingThePlaceTypeGivesTheConditionAndTypeBack) {
  lists::TextFilter f(s, v, "totre");
  v.ctl = 2;
  v.tl = "f";
  v.lp = 51;
  v.lopa = "FURNIZOR BETA";
  // Both place fragments are present, so the dialog opens on one place with the "toti" box clear;
  // a bare ".t." opens it on global with the box checked.
  const std::string start = ".t. and tran.tl=m.tl and tran.lp=m.lp";
  const std::string back = run(f, start, [&](FltDialog& d) {
    EXPECT_EQ(d.place_type()->value(), 2);
    EXPECT_FALSE(d.place_all()->isChecked());
    choose(d, 1);
    EXPECT_EQ(v.cond, start);  // own goods: the same fragments, the place of lopa
    EXPECT_EQ(d.place()->text().trimmed(), "DEPOZIT CENTRAL");
    choose(d, 4);
    // Global drops both place fragments, which leaves the bare ".t.".
    EXPECT_EQ(v.cond, ".t.");
    EXPECT_FALSE(d.place_all()->isEnabled());
    QTest::keyClick(&d, Qt::Key_R, Qt::AltModifier);
  });
  EXPECT_EQ(back, start);
  // The two choices above moved the type and the place away from these values, so Renunta has to
  // restore the variables as well as the condition.
  EXPECT_EQ(v.ctl, 2);
  EXPECT_EQ(v.tl, "f");
  EXPECT_EQ(v.lp, 51);
  EXPECT_EQ(v.lopa, "FURNIZOR BETA");
}

TEST_F(FltDialogTest, ATotiBoxSwitchesItsFragmentAndOkKeepsIt) {
  lists::TextFilter f(s, v, "fisa");
  v.grup = 2;
  v.den = "FIER";
  const std::string back = run(f, ".t.", [&](FltDialog& d) {
    EXPECT_TRUE(d.group_all()->isChecked());
    QTest::mouseClick(d.group_all(), Qt::LeftButton);
    EXPECT_EQ(v.totg, 0);
    // The fragment compares with the variable m.grup, not with the literal 2.
    EXPECT_EQ(v.cond, ".t. and fma.grup=m.grup");
    QTest::keyClick(&d, Qt::Key_O, Qt::AltModifier);
  });
  EXPECT_EQ(back, ".t. and fma.grup=m.grup");
  EXPECT_EQ(f.flpb, 1);
  EXPECT_EQ(v.dengrup, "FIER");
  // The place box was not touched, so the place description reads as all places, while the group
  // description comes from v.den.
  EXPECT_EQ(v.denlopa, "toate gestiunile");
}

TEST_F(FltDialogTest, CtrlEnterInTheArticleFieldRunsTheArticlePicker) {
  lists::TextFilter f(s, v, "fisa");
  std::vector<std::string> titles;
  // Stands in for the picker's window: it puts fma on its only row and returns true, as if the
  // user had chosen that row.
  f.browse = [&](const lists::PickerBrowse& b) {
    titles.push_back(b.title);
    EXPECT_TRUE(s.area("fma")->go_top());
    return true;
  };
  run(f, ".t.", [&](FltDialog& d) {
    d.article()->setFocus();
    // The keys are bound on entering the field, so pending events are handled before the bindings
    // are read.
    QApplication::processEvents();
    // In the windowed program the name field binds Ctrl+Enter only.
    EXPECT_EQ(d.article_keys().count("CTRL+ENTER"), 1u);
    EXPECT_EQ(d.article_keys().count("RIGHTMOUSE"), 0u);
    QTest::keyClick(d.article(), Qt::Key_Return, Qt::ControlModifier);
    // The name is dema and cath joined by one space, without the padding of their C(40) fields.
    EXPECT_EQ(d.article()->text(), "SURUB M8X20");
    QTest::mouseClick(d.article_all(), Qt::LeftButton);
    QTest::mouseClick(d.ok(), Qt::LeftButton);
  });
  EXPECT_EQ(titles, std::vector<std::string>{"Nomenclator"});
  EXPECT_EQ(v.artnr, 100);
  EXPECT_EQ(v.dema, "SURUB M8X20");
  EXPECT_EQ(v.denmat, "SURUB M8X20");
  EXPECT_EQ(v.cond, ".t." + lists::article_fragment());
}

}  // namespace
}  // namespace ui

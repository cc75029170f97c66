/*
 * Drives the input box as a user would, by typing and then leaving through a button or Esc, and
 * checks the answer, the flag and the bound variable. The fixture supplies the variables and
 * messages that env() hands to each box, and answer() performs one complete visit. Boxes without a
 * control source live on the stack and are read after they close, while the bound ones are heap
 * objects that delete themselves. One test goes through ask(), which blocks, so its input is
 * arranged beforehand.
 */
#include "ui/base/dialogs/ibox.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>

#include "lib/messages/scripted_messages.h"
#include "ui/base/controls/cmg.h"
#include "ui/base/controls/cntn.h"
#include "ui/base/forms/data_context.h"
#include "ui/base/forms/tb.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

enum class Exit { Ok, Renunta, Esc };

class IboxTest : public ::testing::Test {
 protected:
  void SetUp() override { test::app(); }
  FormEnv env() {
    // Holds pointers into the fixture, so the boxes must not outlive the test.
    FormEnv e;
    e.context = &vars;
    e.messages = &msgs;
    return e;
  }
  // Types into the box (when given) and leaves it the given way.
  static void answer(Ibox& box, Exit exit, const char* typed = nullptr) {
    // A fatal assertion here ends only this helper, not the test that called it.
    ASSERT_TRUE(test::show_active(box));
    if (typed) {
      box.tb1->setFocus();
      // Selecting everything first makes the typed text replace a default instead of being added
      // to it.
      box.tb1->selectAll();
      QTest::keyClicks(box.tb1, typed);
    }
    switch (exit) {
      case Exit::Ok:
        box.cmg21->button(1)->click();
        break;
      case Exit::Renunta:
        box.cmg21->button(2)->click();
        break;
      case Exit::Esc:
        QTest::keyClick(box.tb1, Qt::Key_Escape);
        break;
    }
  }
  Variables vars;
  lib::ScriptedMessages msgs;
};

TEST_F(IboxTest, ABoxWithoutDefaultAnswersTheTypedTextOnOkAndEmptyTextOtherwise) {
  struct Case {
    Exit exit;
    const char* typed;
    std::string answer;
    bool ok;
  };
  // Ok on an untouched box also answers empty text, so only ok() tells it from giving up.
  for (const Case& c :
       {Case{Exit::Ok, "Magazia 2", "Magazia 2", true}, Case{Exit::Ok, nullptr, "", true},
        Case{Exit::Renunta, "abc", "", false}, Case{Exit::Esc, "abc", "", false}}) {
    Ibox box(env(), {"Denumire:", "Intrebare", std::nullopt, false, {}});
    EXPECT_EQ(box.type(), 'C');
    EXPECT_EQ(box.lbl1->text(), "Denumire:");
    EXPECT_EQ(box.windowTitle(), "Intrebare");
    answer(box, c.exit, c.typed);
    EXPECT_FALSE(box.isVisible());  // hidden, not released: the caller reads the answer
    EXPECT_EQ(box.retuvalue().text(), c.answer);
    EXPECT_EQ(box.ok(), c.ok);
    if (!c.ok) {
      EXPECT_TRUE(box.tb1->text().isEmpty());
    }
  }
}

TEST_F(IboxTest, ADateBoxBoundToAVariableLeavesItEmptyWhenTheUserGivesUp) {
  const rt::Date d = *rt::Date::from_ymd(2023, 12, 31);
  for (Exit exit : {Exit::Renunta, Exit::Esc, Exit::Ok}) {
    // Set again on each turn, since giving up in the turn before has emptied the variable.
    vars.set("m.dat2", rt::Value::date(d));
    // QPointer becomes null when the object is destroyed, which lets the test observe the release.
    QPointer<Ibox> box =
        new Iboxd(env(), {{}, "Arhivare comenzi", rt::Value::date(d), false, "m.dat2"});
    EXPECT_EQ(box->type(), 'D');
    EXPECT_EQ(box->lbl1->text(), "Pana la:");
    EXPECT_EQ(box->tb1->toolTip(), "click dreapta: afisare calendar");
    EXPECT_TRUE(box->releonexit());
    answer(*box, exit);
    const rt::Value v = vars.get("m.dat2");
    // Giving up must leave an empty date, not a value of another type.
    ASSERT_EQ(v.type(), rt::Type::Date);
    if (exit == Exit::Ok)
      EXPECT_EQ(v.date(), d);
    else
      EXPECT_TRUE(v.date().is_empty());
    QTest::qWait(1);
    // Pushes deferred deletions through by hand, as the test runs no event loop of its own that
    // would do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull());  // released on exit
  }
}

TEST_F(IboxTest, APasswordBoxHidesWhatIsTypedAndNeverShowsTheStoredPassword) {
  struct Case {
    const char* typed;
    std::string answer;
  };
  // The first row confirms the stored password by typing nothing; the second replaces it.
  for (const Case& c : {Case{nullptr, "Veche#1"}, Case{"Noua#22", "Noua#22"}}) {
    Ibox box(
        env(),
        {"STATIE\\ion", "Introduceti parola Windows: ", rt::Value::character("Veche#1"), true, {}});
    EXPECT_TRUE(box.tb1->text().isEmpty());
    EXPECT_EQ(box.tb1->password_char(), '#');
    answer(box, Exit::Ok, c.typed);
    EXPECT_FALSE(box.tb1->text().contains("Veche"));
    EXPECT_EQ(box.retuvalue().text(), c.answer);
  }
}

TEST_F(IboxTest, AskRunsTheBoxModallyAndGivesItsAnswer) {
  Ibox box(env(), {"Cantitate:", "", rt::Value::numeric(*rt::Decimal::parse("5")), false, {}});
  EXPECT_EQ(box.emptvalue().number(), rt::Decimal());
  // Registered before ask(), which does not return until the box is closed.
  test::when_modal_opens([](QWidget& w) {
    auto& b = static_cast<Ibox&>(w);
    b.tb1->setFocus();
    b.tb1->selectAll();
    QTest::keyClicks(b.tb1, "12");
    b.cmg21->button(1)->click();
  });
  EXPECT_EQ(box.ask().number().to_string(), "12");
  EXPECT_TRUE(box.ok());
}

TEST_F(IboxTest, ADateBoxKeepsItsFirstSizeAsItsMinimum) {
  Iboxd box(env(), {"Data:", "Arhivare", rt::Value::date(rt::Date()), false, {}});
  // Resized before showing, because readwh takes the minimum from the size it finds.
  box.resize(320, 140);
  ASSERT_TRUE(test::show_active(box));
  EXPECT_EQ(box.minimumSize(), box.size());
}

}  // namespace
}  // namespace ui

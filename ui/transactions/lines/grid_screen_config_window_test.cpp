// The lines grid's screen configuration window: its controls, "ascunde", "Implicit", "Ok" and
// "Renunta", and the grid's `config` around it.
#include "ui/transactions/lines/grid_screen_config_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/test_app.h"

namespace ui_tr {
namespace {

using ui::from_q;

// The result is dereferenced unchecked, so pass only days that exist in the calendar.
rt::Date ymd(int y, int m, int d) { return *rt::Date::from_ymd(y, m, d); }

class GridScreenConfigWindowTest : public ::testing::Test {
 protected:
  // Qt needs its application object before the first widget is constructed.
  void SetUp() override { ui::test::app(); }

  // Runs the grid's `config` with `act` on the window; the configuration button's status text
  // and the refresh presses are kept.
  void config(std::function<void(GridScreenConfigWindow&)> act) {
    // Registered before grid_config because exec() blocks inside it; `act` therefore has to press
    // something that closes the window.
    ui::test::when_modal_opens([act](QWidget& w) {
      auto* g = dynamic_cast<GridScreenConfigWindow*>(&w);
      // A failed ASSERT leaves just this lambda, so `act` never runs on a window of another type.
      ASSERT_NE(g, nullptr);
      act(*g);
    });
    // Both buttons live only for this call, which is why the status tip is copied out before
    // returning.
    QPushButton config_button, refresh_button;
    QObject::connect(&refresh_button, &QPushButton::clicked, [this] { ++refreshes; });
    grid_config(values, today, settings, shown, &config_button, &refresh_button);
    status = from_q(config_button.statusTip());
  }

  // Sends a real mouse click, so the name must be that of an existing button.
  static void press(GridScreenConfigWindow& w, const char* name) {
    QTest::mouseClick(w.button(name), Qt::LeftButton);
  }

  std::string text(const char* name) const {
    for (const auto& [n, v] : values) {
      if (n == name) return v.is_text() ? v.text() : (v.logical() ? "T" : "F");
    }
    return "<none>";
  }

  rt::Settings settings;
  rt::Date today = ymd(2027, 1, 1);
  // The date setting must stay first, since one test replaces it through values[0].
  trans::FormSetValues values = {{"frmgt_dat1", rt::Value::character("15.03.2027")},
                                 {"frmgt_reindtran", rt::Value::logical(false)},
                                 {"frmgt_hide", rt::Value::logical(false)}};
  lib::ScriptedMessages shown;
  std::string status;
  int refreshes = 0;
};

TEST_F(GridScreenConfigWindowTest, ShowsTheFormSetsValuesWithItsControls) {
  config([](GridScreenConfigWindow& w) {
    EXPECT_EQ(from_q(w.windowTitle()), "CONFIGURARE ECRAN  [TRANZACTII]");
    EXPECT_EQ(from_q(w.date_box()->text()), "15.03.2027");
    EXPECT_EQ(from_q(w.date_box()->toolTip()), trans::kDupaDataTip);
    EXPECT_FALSE(w.check("ordine_inversa")->isEnabled());
    EXPECT_FALSE(w.check("indexat")->isChecked());
    EXPECT_EQ(from_q(w.check("indexat")->statusTip()), trans::kIndexatStatus);
    EXPECT_FALSE(w.check("ascunde")->isChecked());
    EXPECT_EQ(from_q(w.check("ascunde")->statusTip()), trans::kAscundeStatus);
    press(w, "renunta");
  });
  // The window was left with Renunta, yet the status is set and the refresh pressed once: both
  // belong to grid_config, not to Ok.
  EXPECT_EQ(status, ">15.03.2027");
  EXPECT_EQ(refreshes, 1);
}

// Implicit acts on the dialog's config alone. With today at 01.01.2027 it shows 31.12.2026 and
// ticks "indexat", and Renunta then leaves the stored 15.03.2027 and both F values as they were.
// The shown values are copied inside the callback because the window is gone once config returns.
TEST_F(GridScreenConfigWindowTest, ImplicitThenRenuntaChangesNothing) {
  std::string date_after_implicit;
  bool indexat_after_implicit = false;
  config([&](GridScreenConfigWindow& w) {
    press(w, "implicit");
    date_after_implicit = from_q(w.date_box()->text());
    indexat_after_implicit = w.check("indexat")->isChecked();
    press(w, "renunta");
  });
  EXPECT_EQ(date_after_implicit, "31.12.2026");
  EXPECT_TRUE(indexat_after_implicit);
  EXPECT_EQ(text("frmgt_dat1"), "15.03.2027");
  EXPECT_EQ(text("frmgt_reindtran"), "F");
  EXPECT_EQ(text("frmgt_hide"), "F");
  EXPECT_EQ(status, ">15.03.2027");
}

// Ticking turns 15.03.2027 into 15.03.9999 and unticking brings 2027 back, so the original year
// survives the round trip. The third click leaves the box ticked for Ok.
TEST_F(GridScreenConfigWindowTest, AscundeMovesTheYearAndOkWritesAllThree) {
  std::string hidden, shown_again;
  config([&](GridScreenConfigWindow& w) {
    w.check("ascunde")->click();
    hidden = from_q(w.date_box()->text());
    w.check("ascunde")->click();
    shown_again = from_q(w.date_box()->text());
    w.check("ascunde")->click();
    w.check("indexat")->click();
    press(w, "ok");
  });
  EXPECT_EQ(hidden, "15.03.9999");
  EXPECT_EQ(shown_again, "15.03.2027");
  EXPECT_EQ(text("frmgt_dat1"), "15.03.9999");
  EXPECT_EQ(text("frmgt_reindtran"), "T");
  EXPECT_EQ(text("frmgt_hide"), "T");
  EXPECT_EQ(status, ">15.03.9999");
  EXPECT_EQ(refreshes, 1);
}

TEST_F(GridScreenConfigWindowTest, TheTypedDateIsTakenAndATypoRefused) {
  std::string after_typo;
  config([&](GridScreenConfigWindow& w) {
    w.date_box()->setFocus();
    w.date_box()->selectAll();
    // 30.02.2026 has the right form but is no real day, so Return triggers the warning and the old
    // date comes back.
    QTest::keyClicks(w.date_box(), "30.02.2026");
    QTest::keyClick(w.date_box(), Qt::Key_Return);
    after_typo = from_q(w.date_box()->text());
    w.date_box()->selectAll();
    // No Return this time: click() does not move the focus, so the date is still pending and only
    // the handler of "ascunde" can pick it up.
    QTest::keyClicks(w.date_box(), "29.02.2028");
    w.check("ascunde")->click();  // the date is taken first, then moved: 9999 has no 29.02
    press(w, "ok");
  });
  EXPECT_EQ(after_typo, "15.03.2027");
  // Exactly one warning is expected, from the typo; taking the leap day 29.02.2028 must add none.
  EXPECT_EQ(shown.texts("warn"), std::vector<std::string>{std::string(trans::kDataGresita)});
  EXPECT_EQ(text("frmgt_dat1"), "28.02.9999");
  EXPECT_EQ(status, ">28.02.9999");
}

// Text that cannot be read as a date is replaced when the config is built, before any input. Ok
// then stores 01.01.2027 although the user edited nothing.
TEST_F(GridScreenConfigWindowTest, AStoredTextThatIsNoDateOpensAsToday) {
  values[0].second = rt::Value::character("nu e data");
  std::string date;
  config([&](GridScreenConfigWindow& w) {
    date = from_q(w.date_box()->text());
    press(w, "ok");
  });
  EXPECT_EQ(date, "01.01.2027");
  EXPECT_EQ(text("frmgt_dat1"), "01.01.2027");
}

}  // namespace
}  // namespace ui_tr

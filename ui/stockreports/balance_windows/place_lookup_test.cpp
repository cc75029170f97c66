/*
 * Drives the place lookup and its box against a management report started on a small firm in a
 * temporary folder. The fixture writes the tables, changes some rows through the session and only
 * then starts the report. One test reads the places through the lookup's grid model, the other
 * through the box's two handlers and the place the report holds afterwards.
 */
#include "ui/stockreports/balance_windows/place_lookup.h"

#include <gtest/gtest.h>

#include <deque>

#include "lib/messages/scripted_messages.h"
#include "stockreports/stock_balance/balance_fixture.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/grid_widget/grid_model.h"

namespace stockui {
namespace {

// The management report of the balance firm on local tables; its place lookup offscreen.
class PlaceLookupTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    tst::TempDirTest::SetUp();
    ui::test::app();
    stock::test::BalanceFirm firm;
    // A client's place holding goods: drawn apart from the own places.
    firm.lines.push_back({"tso", "TR", 1, 10, 100, 41, "0", "2.5", "0"});
    stock::test::write_local(firm, dir().string(), session_);
    ASSERT_TRUE(session_.insert_into("cli", {{"codi", stock::test::n("4")},
                                             {"dcod", stock::test::n("41")},
                                             {"denu", stock::test::c("ALFA DEALER")}}));
    // The line pushed last is expected at the end of tran. Its tl becomes "c", and with number 41
    // it stands for the client whose dcod is 41, which gives the third place, ALFA DEALER.
    rt::WorkArea* tran = session_.area("tran");
    ASSERT_TRUE(tran->go_bottom());
    ASSERT_TRUE(tran->replace({{"tl", stock::test::c("c")}}));
    env_.messages = &messages_;
    env_.user_level = 2;
    report_ = std::make_unique<stock::ManagementReport>(stock::BalanceSource{sq_, false, {}}, false,
                                                        std::vector<std::string>{}, messages_);
    ASSERT_TRUE(report_->start());
  }

  // The order of declaration counts: sqs_ is built from handles_ and messages_, sq_ from session_,
  // messages_ and sqs_, and report_, the last, is destroyed before the objects it was given.
  rt::Session session_;
  lib::ScriptedMessages messages_;
  sql::Handles handles_;
  sql::SQS sqs_{handles_, messages_, {"", ""}, false, sql::ServerKind::Native};
  sql::SqcmdEnv sq_{session_, messages_, &sqs_};
  ui::FormEnv env_;
  grid::HostRegistry hosts_;
  std::unique_ptr<stock::ManagementReport> report_;
};

TEST_F(PlaceLookupTest, OwnPlacesInTheGridsColourTheOthersApart) {
  PlaceLookup lookup(env_, session_, hosts_);
  PlaceBox box(*report_, lookup);
  lookup.show();
  lookup.activate();
  grid::GridModel* m = lookup.model();
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->rowCount(), 3);
  struct Row {
    const char* name;
    QColor colour;
  };
  const Row rows[] = {{"DEPOZIT", QColor(0, 0, 0)},
                      {"MAGAZIN", QColor(0, 0, 0)},
                      {"ALFA DEALER", QColor(44, 88, 144)}};
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(m->index(r, 0).data().toString().trimmed().toStdString(), rows[r].name);
    EXPECT_EQ(m->index(r, 0).data(Qt::ForegroundRole).value<QColor>(), rows[r].colour) << r;
  }
  lookup.hide();
}

TEST_F(PlaceLookupTest, TheTypedNameInAnyCasePositionsTheListAndThePickIsTaken) {
  PlaceLookup lookup(env_, session_, hosts_);
  PlaceBox box(*report_, lookup);
  // In capitals "mag" is "MAG", which begins MAGAZIN, the second place, so the cursor stands on
  // record 2 before the pick.
  box.setText("mag");
  box.kbri();
  rt::WorkArea* lpk = session_.area(stock::report_text::kPlaces);
  ASSERT_NE(lpk, nullptr);
  EXPECT_EQ(lpk->recno(), 2);
  box.kbre();
  EXPECT_EQ(report_->place.lp, 2);
  EXPECT_EQ(report_->place.lopa, "MAGAZIN");
  EXPECT_EQ(box.text().trimmed().toStdString(), "MAGAZIN");
  // The same box is used again, so a second pick must replace the first. The type is checked with
  // the number, since this place is not an own one.
  box.setText("alfa");
  box.kbri();
  box.kbre();
  EXPECT_EQ(report_->place.tl, "c");
  EXPECT_EQ(report_->place.lp, 41);
}

}  // namespace
}  // namespace stockui

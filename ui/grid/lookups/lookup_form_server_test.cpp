// The lookup grid form's header filter on the test server: the column's quick filter enters
// the server statement as a bound condition, narrows the rows and comes off again.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "testing/mariadb.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/grid_form/grid_server.h"
#include "ui/grid/lookups/lookup_form.h"

namespace grid {
namespace {

constexpr int kRows = 20;

// Each test gets a scratch database with twenty articles and a form environment whose messages are
// scripted, so a test can read what the form reported.
class ServerLookupForm : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ui::test::app();
    tst::OdbcLink link(db_.connection_string());
    link.exec("CREATE TABLE fismat (artnr CHAR(6), denu VARCHAR(20))");
    std::string values;
    // The name is i % 5, so art0 to art4 stand on four rows each, and a filter on one name must
    // leave exactly four of the twenty.
    for (int i = 1; i <= kRows; ++i)
      values += fmt::format("{}('{:06d}','art{}')", i > 1 ? "," : "", i, i % 5);
    link.exec("INSERT INTO fismat VALUES " + values);
    env_.messages = &msgs_;
    env_.user_level = 2;
    services_.issqs = true;
    services_.sqs = &sqs_;
    services_.dbc_path = file("vz.dbc");
    services_.key = &key_;
  }

  // The two markers keep a missing row apart from an unreadable field when a comparison fails.
  std::string artnr() {
    rt::WorkArea* area = lookup_->model() ? lookup_->model()->area() : nullptr;
    if (area == nullptr || area->eof()) return "<none>";
    auto v = area->value("artnr");
    return v ? v->text() : "<no artnr>";
  }

  // The order of the members matters: `sqs_` is built from `db_`, `handles_` and `msgs_`, which
  // must stand before it. `lookup_` comes last and is destroyed first, while the session and
  // services it was given still exist.
  tst::ScratchDatabase db_;
  rt::Session session_;
  lib::ScriptedMessages msgs_;
  ui::FormEnv env_;
  HostRegistry hosts_;
  sql::Handles handles_;
  sql::SQS sqs_{handles_, msgs_, {db_.connection_string(), db_.name()}};
  lib::SettingsKey key_ = lib::SettingsKey::of({7, 1, 2, 3});
  ServerServices services_;  // no event loop: every fill fetches all rows
  std::unique_ptr<FrmgK> lookup_;
};

TEST_F(ServerLookupForm, AHeaderDoubleClickNarrowsTheServerRowsAndASecondOneBringsAllBack) {
  lookup_ = std::make_unique<FrmgK>(env_, session_, hosts_, "frmgksrv");
  lookup_->resize(400, 300);
  lookup_->grsource = "fismat";
  lookup_->server_services = &services_;
  lookup_->fillarray("fismat", "artnr", "Cod", 60);
  lookup_->fillarray("fismat", "denu", "Denumire", 120);
  lookup_->set_rstype(3);
  // set_rstype(3) together with server services whose `issqs` is on must make this a server
  // lookup; otherwise the rest would test the local path.
  ASSERT_TRUE(lookup_->issqs);
  ASSERT_TRUE(ui::test::show_active(*lookup_));
  ASSERT_NE(lookup_->model(), nullptr);
  ASSERT_EQ(lookup_->model()->rowCount(), kRows) << msgs_.status_line();

  // Row 7 holds "art2" (articles 2, 7, 12 and 17).
  lookup_->grd1().setCurrentIndex(lookup_->model()->index(6, 1));
  ASSERT_TRUE(lookup_->model()->move_to(6));
  // No filter is on yet, so the code "artnr" is not evaluated on this click; it matters on the
  // second one, which takes the filter off.
  lookup_->h1_dblclick(1, "artnr");
  EXPECT_EQ(lookup_->model()->rowCount(), 4) << lookup_->server()->scmd();
  EXPECT_EQ(lookup_->server()->scmd().find("art2"), std::string::npos) << "the value is bound";
  lookup_->refresh_click();
  EXPECT_EQ(lookup_->model()->rowCount(), 4) << "a refresh keeps the filter";

  // Index 2 is the third of the filtered rows 2, 7, 12 and 17, hence the code 000012. It is not
  // the first row, so a plain jump to the top after the second click would be noticed.
  lookup_->grd1().setCurrentIndex(lookup_->model()->index(2, 1));
  ASSERT_TRUE(lookup_->model()->move_to(2));
  const std::string kept = artnr();
  ASSERT_EQ(kept, "000012");
  lookup_->h1_dblclick(1, "artnr");
  EXPECT_EQ(lookup_->model()->rowCount(), kRows) << lookup_->server()->scmd();
  // The form located the kept code in the fresh result: the pointer stands on article 12 among all
  // twenty rows.
  EXPECT_EQ(artnr(), kept);
  EXPECT_TRUE(msgs_.texts("msgbox").empty());
}

}  // namespace
}  // namespace grid

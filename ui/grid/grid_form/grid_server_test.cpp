// A grid form on the test server: its window connection, the progressive fill with the event
// loop running, the re-query of an unchanged statement, the fill of a changed one, and a
// timer tick on a row being edited.
#include "ui/grid/grid_form/grid_server.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <fstream>
#include <iterator>

#include "runtime/dbc/container.h"
#include "runtime/value/secrets.h"
#include "testing/mariadb.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/grid_form/frmg.h"
#include "ui/grid/query/qt_fetch_timer.h"
#include "ui/grid/query/test_cursor_wait.h"

namespace grid {
namespace {

// Enough rows that a progressive fill cannot bring them all with its first page; the keys run from
// 000001 to 001000.
constexpr int kRows = 1000;

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each test its own scratch database with a filled table, and forms whose services point at
// the fixture's members. The services hold plain pointers, so those members must live as long as
// the forms that a test makes.
class ServerGridForm : public tst::TempDirTest {
 protected:
  void SetUp() override {
    // Qt needs its application object before the first widget is made.
    ui::test::app();
    tst::OdbcLink link(db_.connection_string());
    link.exec("CREATE TABLE fismat (artnr CHAR(6), denu VARCHAR(20))");
    // All rows go in one INSERT, whose values begin ('000001','art1'),('000002','art2').
    std::string values;
    for (int i = 1; i <= kRows; ++i)
      values += fmt::format("{}('{:06d}','art{}')", i > 1 ? "," : "", i, i);
    link.exec("INSERT INTO fismat VALUES " + values);
    env_.messages = &msgs_;
    env_.user_level = 2;
    services_.issqs = true;
    services_.sqs = &sqs_;
    services_.dbc_path = file("vz.dbc");
    services_.key = &key_;
    services_.loop = &loop_;
  }

  // The form's name also names its cursor: frmsrv fills `_frmsrv`, the alias the tests look up.
  // The form starts out local; set_rstype(3) is what makes its server object.
  std::unique_ptr<Frmg> form(const std::string& name = "frmsrv") {
    auto f = std::make_unique<Frmg>(env_, session_, hosts_, name);
    f->resize(600, 400);
    f->grsource = "fismat";
    f->server_services = &services_;
    f->fillarray("fismat", "artnr", "ARTNR", 60);
    f->fillarray("fismat", "denu", "denu", 120, true);
    return f;
  }

  std::vector<int> wait_fetch(Frmg& f) { return test::wait_fetch(f); }
  uint32_t rows(std::string_view alias) { return test::records(session_, alias); }

  QColor title_text(Frmg& f) { return f.tba().palette().color(QPalette::Text); }

  // Members are destroyed in reverse order, so the database goes last. `sqs_` is built from `db_`,
  // `handles_` and `msgs_`, which therefore have to stand before it.
  tst::ScratchDatabase db_;
  rt::Session session_;
  lib::ScriptedMessages msgs_;
  ui::FormEnv env_;
  HostRegistry hosts_;
  sql::Handles handles_;
  sql::SQS sqs_{handles_, msgs_, {db_.connection_string(), db_.name()}};
  lib::SettingsKey key_ = lib::SettingsKey::of({7, 1, 2, 3});
  QtEventLoop loop_;
  ServerServices services_;
};

// The title's text colour tells which path ran: kFillTitleText after a new fill, kRefreshTitleText
// after a re-query of the same statement. The row counts then show that the server's data really
// arrived.
TEST_F(ServerGridForm, AFormFillsProgressivelyRefreshesAnUnchangedStatementAndRefillsAChangedOne) {
  auto f = form();
  ASSERT_TRUE(ui::test::show_active(*f));
  // The colour is set before set_rstype(3), because GridServer reads the grid's base colour in its
  // constructor. Blue 245 is chosen high enough to reach the limit of 255 when lightened.
  QPalette designed = f->grd1().palette();
  designed.setColor(QPalette::Base, QColor(100, 150, 245));
  f->grd1().setPalette(designed);
  f->set_rstype(3);
  ASSERT_TRUE(f->issqs);
  ASSERT_NE(f->server(), nullptr);
  ASSERT_TRUE(f->dorstype());

  // The first page shows at once; the rest arrives while the event loop runs.
  ASSERT_NE(f->model(), nullptr);
  EXPECT_EQ(f->model()->alias(), "_FRMSRV");
  EXPECT_LT(f->model()->rowCount(), kRows);
  EXPECT_GT(f->model()->rowCount(), 0);
  EXPECT_TRUE(f->server()->isfetching());
  // While fetching: the refresh button's other picture and a lighter grid.
  EXPECT_EQ(f->button("CmdRefresh")->text().toStdString(), "R_");
  EXPECT_EQ(f->grd1().palette().color(QPalette::Base), QColor(120, 170, 255));
  // The row counts noted during the wait must include one above 100 and below 1000, which proves
  // that the rows came in several pages and not in one jump.
  const std::vector<int> seen = wait_fetch(*f);
  EXPECT_EQ(f->button("CmdRefresh")->text().toStdString(), "R");
  EXPECT_EQ(f->grd1().palette().color(QPalette::Base), QColor(100, 150, 245));
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](int n) { return n > 100 && n < kRows; }))
      << "no page arrived between the first and the last";
  EXPECT_EQ(rows("_frmsrv"), static_cast<uint32_t>(kRows));
  EXPECT_EQ(f->model()->rowCount(), kRows);
  EXPECT_EQ(f->model()->index(kRows - 1, 0).data().toString().toStdString(), "001000");
  EXPECT_EQ(f->model()->index(0, 1).data().toString().trimmed().toStdString(), "art1");
  EXPECT_TRUE(f->server()->tb1().isVisible());
  EXPECT_EQ(title_text(*f), kFillTitleText);

  // Unchanged statement: re-queried (the title text turns white), the new server row in.
  tst::OdbcLink link(db_.connection_string());
  // The row is inserted over a separate link, so the grid can learn of it just by asking the
  // server again.
  link.exec("INSERT INTO fismat VALUES ('999999','nou')");
  ASSERT_TRUE(f->dorefresh());
  EXPECT_EQ(title_text(*f), kRefreshTitleText);
  wait_fetch(*f);
  EXPECT_EQ(rows("_frmsrv"), static_cast<uint32_t>(kRows + 1));
  EXPECT_EQ(f->model()->rowCount(), kRows + 1);

  // A changed statement is filled anew.
  f->sql.cwhere = "and nm.artnr<" + bind(f->sql, "artnr", rt::Value::character("000051")) + " ";
  ASSERT_TRUE(f->dorefresh());
  EXPECT_EQ(title_text(*f), kFillTitleText);
  wait_fetch(*f);
  EXPECT_EQ(rows("_frmsrv"), 50u) << f->server()->scmd() << " | " << msgs_.status_line()
                                  << (msgs_.shown().empty() ? "" : msgs_.shown().back().text);
  EXPECT_EQ(f->model()->rowCount(), 50);
  // The statement text must not contain the value, since wrsqls passes the parameters beside the
  // text.
  EXPECT_EQ(f->server()->scmd().find("000051"), std::string::npos) << "the value is bound";

  // Only the bound value changes: that too is a new statement.
  ASSERT_TRUE(f->dorefresh());
  EXPECT_EQ(title_text(*f), kRefreshTitleText);
  // The text stays the same and just the parameter changes: keys below 000011 leave 10 rows.
  f->sql.params["qp_artnr"] = rt::Value::character("000011");
  ASSERT_TRUE(f->dorefresh());
  EXPECT_EQ(title_text(*f), kFillTitleText);
  wait_fetch(*f);
  EXPECT_EQ(rows("_frmsrv"), 10u);
  EXPECT_TRUE(msgs_.texts("msgbox").empty());
}

// An unsaved edit must hold back a timed refresh: no question is asked, the change stays in the
// work area, and the refresh runs once the grid moves to another row.
TEST_F(ServerGridForm, ATimerTickOnARowBeingEditedWaitsAndKeepsTheRow) {
  auto f = form();
  f->refreshtime = 30;
  ASSERT_TRUE(ui::test::show_active(*f));
  f->set_rstype(3);
  ASSERT_TRUE(f->dorstype());
  wait_fetch(*f);
  f->grd1().setCurrentIndex(f->model()->index(0, 1));
  ASSERT_TRUE(f->model()->set_value(0, 1, rt::Value::character("schimbat")))
      << f->model()->last_error() << f->model()->column(1).writable;
  rt::WorkArea* area = session_.area("_frmsrv");
  ASSERT_NE(area, nullptr);
  ASSERT_TRUE(area->has_changes());
  msgs_.clear();
  // The tick is called directly, so the test does not depend on the timer.
  f->refresh_tick();
  EXPECT_TRUE(f->refresh_waiting());
  EXPECT_TRUE(area->has_changes());
  // Only the 8 letters written are compared, whatever padding the field adds after them.
  EXPECT_EQ(f->model()->index(0, 1).data().toString().toStdString().substr(0, 8), "schimbat");
  EXPECT_TRUE(msgs_.shown().empty()) << "nothing asked about the row";
  // Leaving the row lets the waiting refresh run.
  f->grd1().setCurrentIndex(f->model()->index(1, 1));
  // The waiting refresh needs a turn of the event loop after the row change.
  QCoreApplication::processEvents();
  EXPECT_FALSE(f->refresh_waiting());
  wait_fetch(*f);
  EXPECT_EQ(title_text(*f), kRefreshTitleText);
  tst::OdbcLink link(db_.connection_string());
  // The server still holds the old text, so neither the tick nor leaving the row sent the edit.
  EXPECT_EQ(link.rows("SELECT denu FROM fismat WHERE artnr='000001'")[0][0], "art1");
}

// Two forms on the same source share one stored connection definition but open separate handles.
// The test also covers the name used without a source, the release of a handle with its form, and
// the fallback when the key does not fit.
TEST_F(ServerGridForm, TheWindowConnectionIsDefinedOnceWithItsPasswordSealed) {
  const std::string secret = rt::password_of(db_.connection_string());
  // The searches below need a non-empty password, as std::string::find matches an empty one at
  // position 0.
  ASSERT_FALSE(secret.empty());
  auto first = form("frmunu");
  first->set_rstype(3);
  ASSERT_NE(first->server(), nullptr);
  EXPECT_GT(first->server()->handle(), 0);
  auto second = form("frmdoi");
  second->set_rstype(3);
  ASSERT_NE(second->server(), nullptr);
  EXPECT_GT(second->server()->handle(), 0);
  EXPECT_NE(first->server()->handle(), second->server()->handle());

  auto cat = rt::dbc::read(services_.dbc_path);
  ASSERT_TRUE(cat) << cat.error().message;
  ASSERT_EQ(cat->connections.size(), 1u);
  EXPECT_EQ(cat->connections[0].name, "fismat_ca");
  const std::string stored = rt::password_of(cat->connections[0].connect_string);
  EXPECT_TRUE(stored.starts_with(lib::kSealPrefix)) << stored;
  // The container is spread over three files, so the raw bytes of each are searched for the plain
  // password.
  for (const char* ext : {".dbc", ".dct", ".dcx"}) {
    const std::string bytes = file_bytes(file(std::string("vz") + ext));
    EXPECT_EQ(bytes.find(secret), std::string::npos) << ext;
  }

  // Without a grid source the name is the form's.
  auto sourceless = form("frmfara");
  // With the source cleared, the name comes from the form: frmfara gives `_frmfara_ca`, the second
  // definition beside `fismat_ca`.
  sourceless->grsource.clear();
  sourceless->set_rstype(3);
  ASSERT_NE(sourceless->server(), nullptr);
  cat = rt::dbc::read(services_.dbc_path);
  ASSERT_TRUE(cat) << cat.error().message;
  EXPECT_EQ(cat->connections.size(), 2u);
  EXPECT_NE(cat->connection("_frmfara_ca"), nullptr);

  // Each window fills through its own connection, which goes with the window.
  ASSERT_TRUE(first->dorstype());
  wait_fetch(*first);
  EXPECT_EQ(rows("_frmunu"), static_cast<uint32_t>(kRows));
  // The handle is noted before the reset, because the server object goes with its form.
  const int handle = first->server()->handle();
  first.reset();
  EXPECT_FALSE(handles_.exists(handle));
  EXPECT_FALSE(session_.used("_frmunu"));

  // A key that cannot open the stored password: the adapter connects with the firm's string.
  lib::SettingsKey other = lib::SettingsKey::of({9, 9, 9});
  services_.key = &other;
  auto third = form("frmtrei");
  third->set_rstype(3);
  ASSERT_NE(third->server(), nullptr);
  // The negative handle is the -1 of window_handle; the fill after it still has to bring all rows.
  EXPECT_LT(third->server()->handle(), 0);
  ASSERT_TRUE(third->dorstype());
  wait_fetch(*third);
  EXPECT_EQ(rows("_frmtrei"), static_cast<uint32_t>(kRows));
}

// With pfetch off the rows are complete when dorstype or dorefresh returns, so there is no
// wait_fetch before the counts.
TEST_F(ServerGridForm, WithoutProgressiveFetchEveryFillAndRefreshBringsAllRows) {
  auto f = form();
  f->pfetch = false;
  f->set_rstype(3);
  ASSERT_TRUE(f->dorstype());
  EXPECT_EQ(rows("_frmsrv"), static_cast<uint32_t>(kRows));
  EXPECT_EQ(f->model()->rowCount(), kRows);
  tst::OdbcLink link(db_.connection_string());
  link.exec("INSERT INTO fismat VALUES ('999999','nou')");
  ASSERT_TRUE(f->dorefresh());
  EXPECT_EQ(rows("_frmsrv"), static_cast<uint32_t>(kRows + 1));
  EXPECT_EQ(f->model()->rowCount(), kRows + 1);

  // The box's text colour follows the mode: (128, 255, 255) with progressive fetch off and (255,
  // 255, 0) with it on.
  EXPECT_EQ(f->server()->tb1().palette().color(QPalette::Text), QColor(128, 255, 255));

  // A double click on the fetch-time box switches it on again: the next fill shows its first
  // page only, and complete brings the rest keeping the record.
  QTest::mouseDClick(&f->server()->tb1(), Qt::LeftButton);
  EXPECT_TRUE(f->pfetch);
  EXPECT_TRUE(f->server()->pfetch());
  EXPECT_EQ(f->server()->tb1().palette().color(QPalette::Text), QColor(255, 255, 0));
  // The condition keeps every row, since all keys are above 000000, but it changes the statement
  // and so forces a new fill.
  f->sql.cwhere = "and nm.artnr>" + bind(f->sql, "artnr", rt::Value::character("000000")) + " ";
  ASSERT_TRUE(f->dorstype());
  ASSERT_LT(rows("_frmsrv"), static_cast<uint32_t>(kRows));
  rt::WorkArea* area = session_.area("_frmsrv");
  // Record 5 is made current in the partly fetched cursor, to check that complete does not move
  // it.
  ASSERT_TRUE(area->go(5));
  f->complete();
  EXPECT_EQ(rows("_frmsrv"), static_cast<uint32_t>(kRows + 1));
  EXPECT_EQ(f->model()->rowCount(), kRows + 1);
  EXPECT_EQ(area->recno(), 5);
  EXPECT_FALSE(f->server()->isfetching());
}

// The second dorstype succeeds without running, so the cursor keeps 1000 rows although the server
// has 500 left. After the count is reset the same call brings those 500.
TEST_F(ServerGridForm, ALookupRunCountedFetchesNothingMoreUntilTheCountIsReset) {
  auto f = form();
  f->status = "k/cod";
  f->set_rstype(3);
  ASSERT_TRUE(f->dorstype());
  wait_fetch(*f);
  EXPECT_EQ(f->query().state.nrdorstype, 1);
  tst::OdbcLink link(db_.connection_string());
  link.exec("DELETE FROM fismat WHERE artnr>'000500'");
  ASSERT_TRUE(f->dorstype());
  EXPECT_EQ(rows("_frmsrv"), static_cast<uint32_t>(kRows));
  f->query().state.reset_lookup_count();
  ASSERT_TRUE(f->dorstype());
  wait_fetch(*f);
  EXPECT_EQ(rows("_frmsrv"), 500u);
}

// A form whose only column is an expression over no table gets no server object even with the
// services at hand, and no connection file is created.
TEST_F(ServerGridForm, AFormOfCalculatedColumnsOnlyStaysLocal) {
  Frmg f(env_, session_, hosts_, "frmcalc");
  f.server_services = &services_;
  f.fillarray("<>", "1+1", "DOI", 40);
  f.query().set_folder(dir());  // the local query file
  f.set_rstype(3);
  EXPECT_TRUE(f.ifsqsok);
  EXPECT_FALSE(f.issqs);
  EXPECT_EQ(f.server(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(services_.dbc_path));
}

}  // namespace
}  // namespace grid

// A page-frame grid on the test server: the first activation fills its cursor progressively,
// an unchanged statement refreshes it and a changed one fills it anew; the grid's named
// connection in the firm's container, its password sealed, shared by name.
#include "ui/grid/page_frame_grid/pgfg_server.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <fstream>
#include <iterator>

#include "runtime/dbc/container.h"
#include "runtime/dbf/table.h"
#include "runtime/value/ascii.h"
#include "runtime/value/secrets.h"
#include "testing/mariadb.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/page_frame_grid/pgfg.h"
#include "ui/grid/query/qt_fetch_timer.h"
#include "ui/grid/query/test_cursor_wait.h"

namespace grid {
namespace {

// Rows must outnumber the first page a progressive fill shows: the tests look for a row count
// above 0 and below this number while the rest is still on its way. The last key is then 001000.
constexpr int kRows = 1000;

// Binary mode keeps the bytes as they are on disk, which matters when the text looked for may sit
// between binary records. A file that does not open reads as an empty string.
std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The second case carries the item twice, in the middle and at the end, so removal has to go on
// after the first hit. With ssps false the text comes back as it was given.
TEST(PgfgConnectionString, WithSspsEveryNoSspsItemGoes) {
  struct Case {
    const char* cs;
    bool ssps;
    const char* expected;
  } cases[] = {
      {"DSN=x;no_ssps=1;UID=u;", true, "DSN=x;UID=u;"},
      {"DSN=x;NO_SSPS=1;UID=u;no_ssps=1;", true, "DSN=x;UID=u;"},
      {"DSN=x;no_ssps=1;UID=u;", false, "DSN=x;no_ssps=1;UID=u;"},
      {"DSN=x;No_Ssps=1;", true, "DSN=x;No_Ssps=1;"},  // only the two spellings
      {"DSN=x;", true, "DSN=x;"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pgfg_connection_string(c.cs, c.ssps), c.expected) << c.cs << " " << c.ssps;
}

// Off the server: the refresh button, the host's timer and dorefresh run the query again on
// the row the grid stood on; a kind-1 grid on local tables is left as it is.
class LocalPgfgRefresh : public tst::TempDirTest {
 protected:
  // The folder, the source and the columns are given to the grid before init(). The set_rstype
  // call is left to the tests, so a test that omits it runs with the default kind.
  void SetUp() override {
    tst::TempDirTest::SetUp();
    ui::test::app();
    auto t = rt::dbf::Table::create(file("tran.dbf"), {{"artnr", 'C', 6, 0}});
    ASSERT_TRUE(t) << t.error().message;
    // The handle from create() is dropped before the session opens the same file in a work area of
    // its own.
    t->reset();
    rt::UseOptions in_free;
    in_free.in = 0;
    ASSERT_TRUE(session.use(file("tran.dbf"), in_free));
    for (const char* a : {"a1", "a2", "a3"}) add(a);
    form = std::make_unique<QWidget>();
    g = new Pgfg(session, &msgs, "pgloc", form.get());
    g->query().set_folder(dir());
    g->grsource = "tran";
    g->fillarray("", "artnr", "artnr", 60);
    g->init();
  }
  // The row goes into the source table tran, not into the grid's cursor, so a higher row count in
  // the model proves that the query ran again.
  void add(const char* artnr) {
    ASSERT_TRUE(session.insert_into("tran", {{"artnr", rt::Value::character(artnr)}}));
  }
  // Members are destroyed in reverse order, so form goes before msgs and session, which the grid
  // was constructed with. Keep the two above it.
  rt::Session session;
  lib::ScriptedMessages msgs;
  std::unique_ptr<QWidget> form;
  Pgfg* g = nullptr;
};

// Kind 3 gives the grid a cursor of its own, _pgloc, holding a copy of the rows. The button and
// the timer must both lead to the same rerun of the query.
TEST_F(LocalPgfgRefresh, TheQueryRunsAgainOnItsRowByButtonAndByTheHostsTimer) {
  g->set_rstype(3);
  g->norefresh = false;
  g->activate();
  ASSERT_NE(g->model(), nullptr);
  ASSERT_EQ(g->model()->rowCount(), 3);
  rt::WorkArea* cursor = session.area("_pgloc");
  ASSERT_TRUE(cursor->go(2));
  add("a4");
  g->cmd_refresh().click();
  ASSERT_EQ(g->model()->rowCount(), 4);
  // The area is looked up by alias again instead of through the pointer taken before the click,
  // since a rerun may make the cursor anew. Its position must still be record 2, now among four
  // rows.
  EXPECT_EQ(session.area("_pgloc")->recno(), 2);
  EXPECT_TRUE(g->doqpr_ok());

  // The class never starts its timer; a host that starts it gets periodic refreshes.
  EXPECT_FALSE(g->tmr1().isActive());
  add("a5");
  g->set_doqpr_ok(false);  // the grid moved since the last run
  g->tmr1().start(5);
  // qWait runs the event loop, without which the timer could not fire. The loop ends as soon as
  // the fifth row shows and gives up after 200 waits of 5 ms, about a second.
  for (int i = 0; i < 200 && g->model()->rowCount() < 5; ++i) QTest::qWait(5);
  g->tmr1().stop();
  EXPECT_EQ(g->model()->rowCount(), 5);
}

// Mode 5 puts optimistic table buffering on tran. Mode 9 is stored and given back by the grid
// while the table stays in the mode it had, so buffering() tells what was asked for and not what
// the table does.
TEST_F(LocalPgfgRefresh, BufferingReachesTheSourceTablesAndIsKeptWhateverItChanged) {
  g->activate();
  g->set_buffering(5);
  EXPECT_EQ(session.area("tran")->buffering(), rt::Buffering::OptimisticTable);
  g->set_buffering(9);
  EXPECT_EQ(g->buffering(), 9);
  EXPECT_EQ(session.area("tran")->buffering(), rt::Buffering::OptimisticTable);
}

// Without set_rstype the grid shows tran directly and no _pgloc cursor exists. dorefresh() still
// answers true, so the same model pointer, not the return value, is what shows that nothing was
// rebuilt.
TEST_F(LocalPgfgRefresh, AnAliasGridOnLocalTablesIsLeftAsItIs) {
  g->activate();
  ASSERT_EQ(g->model()->rowCount(), 3);
  GridModel* before = g->model();
  EXPECT_TRUE(g->dorefresh());
  EXPECT_EQ(g->model(), before);
  EXPECT_FALSE(session.used("_pgloc"));
}

class ServerPgfg : public tst::TempDirTest {
 protected:
  // The table is made and filled over a link of its own, before any grid exists. services_
  // receives pointers to members of the fixture, which therefore have to outlive the grids.
  void SetUp() override {
    tst::TempDirTest::SetUp();
    ui::test::app();
    tst::OdbcLink link(db_.connection_string());
    link.exec("CREATE TABLE fismat (artnr CHAR(6), denu VARCHAR(20))");
    // A single INSERT carries all the rows, as ('000001','art1'),('000002','art2') and so on. The
    // zero padding makes text order equal number order, so a condition such as artnr<'000051'
    // picks exactly 50 rows.
    std::string values;
    for (int i = 1; i <= kRows; ++i)
      values += fmt::format("{}('{:06d}','art{}')", i > 1 ? "," : "", i, i);
    link.exec("INSERT INTO fismat VALUES " + values);
    services_.issqs = true;
    services_.sqs = &sqs_;
    // The container is just named here. Grids of one test share this path, which lets a second
    // grid find the connection that the first one defined.
    services_.dbc_path = file("vz.dbc");
    services_.key = &key_;
    services_.loop = &loop_;
    form_ = std::make_unique<QWidget>();
    form_->resize(640, 400);
  }

  // The cursor alias is the name with an underscore before it, pgsrv giving _pgsrv, so two grids
  // in one test need different names. Source and columns start out on the server table fismat and
  // move to the cursor on activation.
  Pgfg& grid(const std::string& name = "pgsrv") {
    auto* g = new Pgfg(session_, &msgs_, name, form_.get());
    // The reference given back stays valid while this entry holds the grid: growth of the vector
    // moves the pointers, not the grids.
    grids_.emplace_back(g);
    g->setGeometry(0, 0, 600, 300);
    g->query().set_folder(dir());
    g->server_services = &services_;
    g->grsource = "fismat";
    g->fillarray("fismat", "artnr", "artnr", 60);
    g->fillarray("fismat", "denu", "denu", 120);
    g->init();
    g->norefresh = false;
    return *g;
  }

  std::vector<int> wait_fetch(Pgfg& g) { return test::wait_fetch(g); }
  uint32_t rows(std::string_view alias) { return test::records(session_, alias); }

  // The title's text colour tells which path the last run took: kFillTitleText for a fill,
  // kRefreshTitleText when the existing cursor was refreshed.
  static QColor title_text(Pgfg& g) { return g.tba().palette().color(QPalette::Text); }

  tst::ScratchDatabase db_;
  rt::Session session_;
  lib::ScriptedMessages msgs_;
  sql::Handles handles_;
  // Built from db_, handles_ and msgs_, so these must be declared above it: members are
  // initialised in declaration order.
  sql::SQS sqs_{handles_, msgs_, {db_.connection_string(), db_.name()}};
  lib::SettingsKey key_ = lib::SettingsKey::of({7, 1, 2, 3});
  QtEventLoop loop_;
  ServerServices services_;
  std::unique_ptr<QWidget> form_;
  // Declared after form_ so that the grids are deleted first and leave their parent's child list.
  // In the opposite order the form would delete its children and these pointers would delete them
  // again.
  std::vector<std::unique_ptr<Pgfg>> grids_;
};

TEST_F(ServerPgfg, TheFirstActivationFillsTheCursorAndAnUnchangedStatementRefreshesIt) {
  Pgfg& g = grid();
  // The form has to be on screen for the later check of tb1().isVisible(), which is false for a
  // child of a hidden window.
  ASSERT_TRUE(ui::test::show_active(*form_));
  QPalette designed = g.grd1().palette();
  // While rows are being fetched the background is 20 lighter in each channel, up to 255: 100, 150
  // and 245 become 120, 170 and 255, as 265 is cut off. The designed colour must come back
  // afterwards.
  designed.setColor(QPalette::Base, QColor(100, 150, 245));
  g.grd1().setPalette(designed);
  g.set_rstype(3);
  ASSERT_TRUE(g.issqs);
  ASSERT_NE(g.server(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(dir() / "pgsrv.qpr")) << "no local query on the server";

  g.activate();
  ASSERT_NE(g.model(), nullptr) << msgs_.status_line();
  EXPECT_EQ(g.model()->alias(), "_PGSRV");
  // Activation turns the grid from the server table to its cursor: the source fismat becomes
  // _pgsrv and the column denu becomes _pgsrv.denu.
  EXPECT_EQ(g.grsource, "_pgsrv");
  EXPECT_EQ(g.columns().at(1).source, "_pgsrv.denu");
  EXPECT_TRUE(g.refreshicon());
  // The first page shows at once, the rest arrives while the event loop runs.
  EXPECT_GT(g.model()->rowCount(), 0);
  EXPECT_LT(g.model()->rowCount(), kRows);
  EXPECT_TRUE(g.server()->isfetching());
  EXPECT_EQ(g.cmd_refresh().property("picture").toString().toStdString(), kRfrpictFetching);
  EXPECT_EQ(g.grd1().palette().color(QPalette::Base), QColor(120, 170, 255));
  const std::vector<int> seen = wait_fetch(g);
  // One of the counts gathered during the wait must lie strictly between 0 and 1000, which shows
  // that the grid was seen partly filled.
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](int n) { return n > 0 && n < kRows; }));
  EXPECT_EQ(g.cmd_refresh().property("picture").toString().toStdString(), kRfrpict);
  EXPECT_EQ(g.grd1().palette().color(QPalette::Base), QColor(100, 150, 245));
  EXPECT_EQ(g.model()->rowCount(), kRows);
  EXPECT_EQ(g.recc, kRows);
  EXPECT_EQ(g.model()->index(kRows - 1, 0).data().toString().toStdString(), "001000");
  EXPECT_TRUE(g.doqpr_ok());
  EXPECT_TRUE(g.tb1().isVisible());
  // The box has to hold a plain number. Its value depends on the machine and is not checked.
  bool seconds = false;
  g.tb1().text().toDouble(&seconds);
  EXPECT_TRUE(seconds) << g.tb1().text().toStdString();
  EXPECT_EQ(title_text(g), kFillTitleText);

  // The refresh button with the statement unchanged: the cursor is refreshed, on its row.
  tst::OdbcLink link(db_.connection_string());
  link.exec("INSERT INTO fismat VALUES ('999999','nou')");
  // The pointer is kept to tell, after the refresh, the same work area from one made again under
  // the same alias. Record 7 is the position that must survive.
  rt::WorkArea* area = session_.area("_pgsrv");
  ASSERT_TRUE(area->go(7));
  g.cmd_refresh().click();
  EXPECT_EQ(title_text(g), kRefreshTitleText);
  wait_fetch(g);
  EXPECT_EQ(session_.area("_pgsrv"), area) << "the cursor was not made again";
  EXPECT_EQ(rows("_pgsrv"), static_cast<uint32_t>(kRows + 1));
  EXPECT_EQ(g.model()->rowCount(), kRows + 1);
  EXPECT_EQ(area->recno(), 7);

  // A changed statement (here only its bound value) is filled anew.
  g.sql.cwhere = "where nm.artnr<" + bind(g.sql, "artnr", rt::Value::character("000051")) + " ";
  ASSERT_TRUE(g.dorefresh());
  EXPECT_EQ(title_text(g), kFillTitleText);
  wait_fetch(g);
  EXPECT_EQ(rows("_pgsrv"), 50u) << g.server()->scmd();
  EXPECT_EQ(g.model()->rowCount(), 50);
  EXPECT_EQ(g.server()->scmd().find("000051"), std::string::npos) << "the value is bound";
  // The statement text is now the same as in the last run and just the parameter differs. This
  // must still count as a change and lead to a fill, with keys 000001 to 000010 left.
  g.sql.params["qp_artnr"] = rt::Value::character("000011");
  ASSERT_TRUE(g.dorefresh());
  EXPECT_EQ(title_text(g), kFillTitleText);
  wait_fetch(g);
  EXPECT_EQ(rows("_pgsrv"), 10u);
  EXPECT_TRUE(msgs_.texts("msgbox").empty());

  // Buffering on the server: 3 or 5 reach the adapter and its cursor, other modes do not.
  g.set_buffering(5);
  EXPECT_EQ(session_.area("_pgsrv")->buffering(), rt::Buffering::OptimisticTable);
  EXPECT_EQ(g.server()->ca().buffering, 5);
  g.set_buffering(1);
  EXPECT_EQ(g.buffering(), 1);
  EXPECT_EQ(session_.area("_pgsrv")->buffering(), rt::Buffering::OptimisticTable);
  EXPECT_EQ(g.server()->ca().buffering, 5);
}

TEST_F(ServerPgfg, AFailedFillKeepsTheGridAndTheNextRefreshTriesAgain) {
  Pgfg& g = grid();
  g.set_rstype(3);
  // Without progressive fetching activate() returns with all the rows in place, so the counts can
  // be checked with no wait.
  g.set_pfetch(false);
  g.activate();
  ASSERT_EQ(rows("_pgsrv"), static_cast<uint32_t>(kRows));
  tst::OdbcLink link(db_.connection_string());
  // Renaming the table makes the next query fail on the server while the grid's connection stays
  // open. The new condition below makes the statement differ, so a fill is tried and not a
  // refresh.
  link.exec("RENAME TABLE fismat TO fismat_x");
  g.sql.cwhere = "where nm.artnr>" + bind(g.sql, "artnr", rt::Value::character("000000")) + " ";
  // dorefresh() answers true although the fill failed. The failure is told by doqpr_ok() and by
  // the message box, so callers must look there.
  EXPECT_TRUE(g.dorefresh());
  EXPECT_FALSE(g.doqpr_ok());
  EXPECT_FALSE(msgs_.texts("msgbox").empty()) << "the server's error is shown";
  link.exec("RENAME TABLE fismat_x TO fismat");
  // The statement is the one that just failed, yet the run must be a real new attempt. The
  // condition artnr>'000000' passes all 1000 rows.
  ASSERT_TRUE(g.dorefresh());
  EXPECT_TRUE(g.doqpr_ok());
  ASSERT_NE(g.model(), nullptr);
  EXPECT_EQ(g.model()->rowCount(), kRows);
}

TEST_F(ServerPgfg, TheGridConnectionIsDefinedOnceSealedAndWithSspsWithoutNoSsps) {
  const std::string secret = rt::password_of(db_.connection_string());
  ASSERT_FALSE(secret.empty());
  // A semicolon is put in when the string does not end with one, otherwise the added item would
  // run into the last value. The upper-case spelling must go from the stored definition.
  sqs_.set_cs(db_.connection_string() + (db_.connection_string().ends_with(";") ? "" : ";") +
              "NO_SSPS=1;");
  Pgfg& first = grid("pgunu");
  // Set ahead of set_rstype, after which the grid has its server object and an open handle, so
  // that the connection is defined with the choice already made.
  first.ssps = true;
  first.set_rstype(3);
  ASSERT_NE(first.server(), nullptr);
  EXPECT_GT(first.server()->handle(), 0);
  // A second grid over the same source finds the definition and opens its own connection.
  Pgfg& second = grid("pgdoi");
  second.set_rstype(3);
  ASSERT_NE(second.server(), nullptr);
  EXPECT_GT(second.server()->handle(), 0);
  EXPECT_NE(first.server()->handle(), second.server()->handle());

  auto cat = rt::dbc::read(services_.dbc_path);
  ASSERT_TRUE(cat) << cat.error().message;
  // Two grids, one definition: the name comes from the source table, fismat_ca, and not from the
  // names of the grids.
  ASSERT_EQ(cat->connections.size(), 1u);
  EXPECT_EQ(cat->connections[0].name, "fismat_ca");
  const std::string& stored = cat->connections[0].connect_string;
  EXPECT_EQ(rt::ascii_lower(stored).find("no_ssps"), std::string::npos) << stored;
  EXPECT_TRUE(rt::password_of(stored).starts_with(lib::kSealPrefix));
  // The container is three files: the table, its memo file and its index. The plain password must
  // be in none of them.
  for (const char* ext : {".dbc", ".dct", ".dcx"})
    EXPECT_EQ(file_bytes(file(std::string("vz") + ext)).find(secret), std::string::npos) << ext;

  // Both fill through their connections; a grid's connection goes with it.
  first.activate();
  second.activate();
  wait_fetch(first);
  wait_fetch(second);
  EXPECT_EQ(rows("_pgunu"), static_cast<uint32_t>(kRows));
  EXPECT_EQ(rows("_pgdoi"), static_cast<uint32_t>(kRows));
  // The number is read while the grid still exists. The reset below destroys the grid, so the
  // reference first must not be used after it; the handle and the cursor go with it while the
  // other grid keeps its rows.
  const int handle = first.server()->handle();
  grids_.front().reset();
  EXPECT_FALSE(handles_.exists(handle));
  EXPECT_FALSE(session_.used("_pgunu"));
  EXPECT_EQ(rows("_pgdoi"), static_cast<uint32_t>(kRows));

  // A schema with an untyped computed column fills without a schema.
  Pgfg& third = grid("pgtrei");
  third.schema = "artnr c(6), 1+1 x(10)";
  third.set_rstype(3);
  ASSERT_NE(third.server(), nullptr);
  EXPECT_FALSE(third.server()->ca().usecursorschema);
}

TEST_F(ServerPgfg, WithIscalALocalCopyOfTheServerCursorIsMadeOnce) {
  Pgfg& g = grid();
  g.set_rstype(3);
  ASSERT_NE(g.server(), nullptr);
  // Turning the switch on makes the local copy at once: it is named after the source table and
  // reads from the cursor _pgsrv. Turning it on again must give the same object back.
  g.set_iscal(true);
  sql::CAL* cal = g.server()->cal();
  ASSERT_NE(cal, nullptr);
  EXPECT_EQ(cal->alias, "fismat");
  EXPECT_EQ(rt::ascii_lower(cal->halias), "_pgsrv");
  g.set_iscal(true);
  EXPECT_EQ(g.server()->cal(), cal);
  // All rows must already be in _pgsrv when cfill() copies it, hence a fill that does not go on in
  // the background.
  g.set_pfetch(false);
  g.activate();
  ASSERT_TRUE(cal->cfill()) << msgs_.status_line();
  EXPECT_EQ(rows("fismat"), static_cast<uint32_t>(kRows));
}

TEST_F(ServerPgfg, ADoubleClickOnTheFetchBoxFlipsProgressiveFetching) {
  Pgfg& g = grid();
  g.set_rstype(3);
  ASSERT_NE(g.server(), nullptr);
  // The adapter starts progressive; the grid's switch reaches it only when assigned.
  EXPECT_TRUE(g.server()->ca().pfetch);
  EXPECT_FALSE(g.pfetch);
  // The flip starts from the grid's own switch, false here, and not from the adapter's true. The
  // first double click therefore leaves both on, and the second one turns the adapter off.
  QTest::mouseDClick(&g.tb1(), Qt::LeftButton);
  EXPECT_TRUE(g.pfetch);
  EXPECT_TRUE(g.server()->ca().pfetch);
  EXPECT_EQ(g.tb1().palette().color(QPalette::Text), QColor(255, 255, 0));
  QTest::mouseDClick(&g.tb1(), Qt::LeftButton);
  EXPECT_FALSE(g.server()->ca().pfetch);
  EXPECT_EQ(g.tb1().palette().color(QPalette::Text), QColor(128, 255, 255));
  // On focus the box takes the title box's disabled colour.
  QFocusEvent focus(QEvent::FocusIn);
  // The event is sent by hand because the form is not shown in this test and its box could not
  // take real focus.
  QApplication::sendEvent(&g.tb1(), &focus);
  EXPECT_EQ(g.tb1().palette().color(QPalette::Base), QColor(102, 151, 181));
  // Without progressive fetching a fill brings every row at once; the display still goes on
  // and off once and leaves the seconds in Tb1.
  g.activate();
  EXPECT_EQ(g.model()->rowCount(), kRows);
  wait_fetch(g);
  EXPECT_FALSE(g.tb1().text().isEmpty());
}

}  // namespace
}  // namespace grid

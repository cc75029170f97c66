// The lines grid on the test server: a firm of a million lines opens on its first page
// without fetching every row, the key columns stay out of sight, and a tick in "faok" sets
// the picking mark of the document's state row, of that document only.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "runtime/odbc/pass_through.h"
#include "testing/mariadb.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/grid_form/grid_server.h"
#include "ui/grid/query/qt_fetch_timer.h"
#include "ui/transactions/lines/lines_grid.h"

namespace ui {
namespace {

using rt::Value;

// A mark as the server's cursor holds it: 0 / 1 without a catalogue type, or a logical.
bool truthy(const Value& v) {
  // A null mark counts as not ticked.
  if (v.is_null()) return false;
  if (v.type() == rt::Type::Logical) return v.logical();
  long long n = 0;
  // `n` is looked at only after whole_number accepted the value; one that is no whole number
  // counts as not ticked.
  return v.whole_number(n) && n != 0;
}

// The columns of the sale grid. The picking columns name tables that SetUp does not create, so a
// test that passes `mag1` has to create mg1fd and mg1tr before it opens the grid.
grid::ColumnArray sale_columns(bool mag1) {
  grid::ColumnArray a;
  auto add = [&](std::string alias, std::string source, std::string caption, int width,
                 bool wr = false, std::string valid = {}) {
    a.fillarray(
        {std::move(alias), std::move(source), std::move(caption), width, wr, std::move(valid), {}},
        "", "");
  };
  add("fisdoc", "data", "Data", 88);
  add("", "fldo", "Doc", 25);
  add("", "nrdo", "NrDoc", 65);
  add("fismat", "dema", "Denumire articol", 150);
  add("", "cant", "Cantitate", 70, true);
  if (mag1) {
    add("mg1fd", "magok", "magok", 15);
    add("mg1fd", "faok", "faok", 15, true, ".");
    add("mg1tr", "ok", "ok", 15);
  }
  add("", "artnr", "artnr", 30);
  add("", "no", "no", 30);
  return a;
}

class LinesGridServer : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ui::test::app();
    // The server numbers the lines itself, so `no` is unique over the whole table and does not
    // start again at 1 for each document.
    link_.exec(
        "CREATE TABLE tran (fetr CHAR(3), fldo CHAR(2), nrdo DECIMAL(7,0), no INT NOT NULL "
        "AUTO_INCREMENT PRIMARY KEY, artnr DECIMAL(8,0), cant DECIMAL(10,3))");
    link_.exec(
        "CREATE TABLE fisdoc (fetr CHAR(3), fldo CHAR(2), nrdo DECIMAL(7,0), data DATE, "
        "vali TINYINT(1) DEFAULT 0, listat TINYINT(1) DEFAULT 0)");
    link_.exec("CREATE TABLE fismat (artnr DECIMAL(8,0) PRIMARY KEY, dema CHAR(35))");
    link_.exec("INSERT INTO fismat VALUES (10, 'BERE'), (20, 'APA')");
    env_.messages = &msgs_;
    env_.user_level = 1;
    services_.issqs = true;
    services_.sqs = &sqs_;
    services_.dbc_path = file("vz.dbc");
    services_.key = &key_;
    services_.loop = &loop_;
  }
  // Builds a grid on the server whose lines start from 1 December 2026. The tests date their
  // documents in January 2027, so the date condition leaves none of them out. Without `marks` the
  // grid has nothing to write a tick with, which is enough for a test that only reads.
  std::unique_ptr<Frmgt> grid(bool mag1, trans::LinesGridMarks* marks = nullptr) {
    FrmgtSettings s;
    s.kind = "va";
    s.issqs = true;
    s.mag1 = mag1;
    s.query_folder = dir();
    s.frmgt_dat1 = rt::Date::from_dtos("20261201")->dtoc(session_.settings());
    FrmgtServices sv;
    sv.server = &services_;
    sv.marks = marks;
    auto g = std::make_unique<Frmgt>(env_, session_, hosts_, sale_columns(mag1), s, sv);
    g->resize(900, 500);
    g->query().set_folder(dir());
    return g;
  }
  // The number of rows the local cursor holds so far, not the number the statement would give; 0
  // while the cursor is not open.
  uint32_t fetched(std::string_view alias) {
    rt::WorkArea* a = session_.area(alias);
    return a ? a->reccount() : 0;
  }
  void wait_fetch(Frmgt& g) {
    // Waits at most 3000 times 10 ms, about thirty seconds. qWait runs the event loop, which the
    // fetch timer needs to tick. Running out of time is not reported here, so the caller has to
    // check the row count.
    for (int i = 0; i < 3000 && g.server() && g.server()->isfetching(); ++i) QTest::qWait(10);
  }

  // The order of the members matters: the link and the SQL object take their connection string
  // from the database, and the SQL object also refers to the handles and the messages. Each is
  // built after what it uses and destroyed before it.
  tst::ScratchDatabase db_;
  tst::OdbcLink link_{db_.connection_string()};
  rt::Session session_;
  lib::ScriptedMessages msgs_;
  FormEnv env_;
  grid::HostRegistry hosts_;
  sql::Handles handles_;
  sql::SQS sqs_{handles_, msgs_, {db_.connection_string(), db_.name()}};
  lib::SettingsKey key_ = lib::SettingsKey::of({7, 1, 2, 3});
  grid::QtEventLoop loop_;
  grid::ServerServices services_;
};

TEST_F(LinesGridServer, AMillionLinesOpenOnTheirFirstPageWithoutFetchingEveryRow) {
  constexpr int kDocs = 10, kLines = 1000000;
  // The day is 1 + d % 5, so the ten documents spread over 1 to 5 January: document 4 gets the
  // 5th, document 5 the 1st.
  for (int d = 1; d <= kDocs; ++d)
    link_.exec(
        fmt::format("INSERT INTO fisdoc (fetr, fldo, nrdo, data) VALUES ('va', 'FA', {}, "
                    "'2027-01-0{}')",
                    d, 1 + d % 5));
  // A receipt header under number 1, a number one of the sales has too, so the number alone does
  // not identify a document.
  link_.exec("INSERT INTO fisdoc (fetr, fldo, nrdo, data) VALUES ('re', 'NI', 1, '2027-01-02')");
  // The lines, in one statement on the server: ten documents of a hundred thousand lines.
  link_.exec(fmt::format(
      "INSERT INTO tran (fetr, fldo, nrdo, artnr, cant) SELECT 'va', 'FA', 1 + (seq - 1) % {}, "
      "IF(seq % 2 = 0, 10, 20), seq % 7 + 1 FROM seq_1_to_{}",
      kDocs, kLines));
  // Makes sure that the million lines are there; with a short table the limit on the first page
  // below would prove nothing.
  ASSERT_EQ(link_.rows("SELECT COUNT(*) FROM tran")[0][0], std::to_string(kLines));

  auto g = grid(false);
  ASSERT_TRUE(ui::test::show_active(*g));
  ASSERT_TRUE(g->dorstype()) << msgs_.status_line();
  ASSERT_TRUE(g->issqs);
  ASSERT_NE(g->server(), nullptr);
  ASSERT_NE(g->model(), nullptr);
  // The first page only: the rest would come on the fetch timer's ticks.
  const uint32_t first_page = fetched(g->cursor_name());
  EXPECT_GT(first_page, 0u);
  EXPECT_LT(first_page, 10000u) << "every row was fetched at once";
  EXPECT_EQ(static_cast<uint32_t>(g->model()->rowCount()), first_page);
  // No events have run since the statement was opened, so the remaining rows must still be
  // outstanding.
  EXPECT_TRUE(g->server()->isfetching());
  // The key columns are in the rows, out of sight.
  EXPECT_EQ(g->hidden_columns(), (std::vector<std::string>{"artnr", "no"}));
  // kolumn1 counts the columns from 1 while the view and the model count from 0, hence the - 1
  // here and below.
  EXPECT_TRUE(g->grd1().isColumnHidden(g->kolumn1("ARTNR") - 1));
  EXPECT_FALSE(g->grd1().isColumnHidden(g->kolumn1("cantitate") - 1));
  EXPECT_FALSE(g->model()->index(0, g->kolumn1("ARTNR") - 1).data().toString().isEmpty());
  EXPECT_EQ(g->model()->index(0, g->kolumn1("DOC") - 1).data().toString().toStdString(), "FA");
  // The kind's bound value stays out of the statement's text.
  EXPECT_EQ(g->server()->scmd().find("'va'"), std::string::npos) << g->server()->scmd();
}

TEST_F(LinesGridServer, AFaokTickSetsThePickingMarkOfThatDocumentOnTheServer) {
  link_.exec(
      "CREATE TABLE mg1fd (NRDO DECIMAL(7,0) PRIMARY KEY, MAGOK TINYINT(1) DEFAULT 0, FAOK "
      "TINYINT(1) DEFAULT 0, STATUS CHAR(1) DEFAULT '', LOG CHAR(80) DEFAULT '', MAGUSER "
      "CHAR(10))");
  // The line number is called `no_` in this table and `no` in tran, so the grid's join has to
  // match the two names.
  link_.exec("CREATE TABLE mg1tr (nrdo DECIMAL(7,0), no_ INT, ok TINYINT(1) DEFAULT 0)");
  // Two documents with two lines each. Both state rows start with MAGOK set and FAOK at its
  // default 0, so only a tick can set FAOK.
  for (int d : {1, 2}) {
    link_.exec(fmt::format(
        "INSERT INTO fisdoc (fetr, fldo, nrdo, data) VALUES ('va', 'FA', {}, '2027-01-04')", d));
    link_.exec(fmt::format("INSERT INTO mg1fd (NRDO, MAGOK) VALUES ({}, 1)", d));
    for (int a : {10, 20})
      link_.exec(fmt::format(
          "INSERT INTO tran (fetr, fldo, nrdo, artnr, cant) VALUES ('va', 'FA', {}, {}, 2)", d, a));
  }
  // Only the lines of document 1 get a picking row. The four rows expected below therefore also
  // show that a line without one stays in the grid.
  link_.exec("INSERT INTO mg1tr SELECT nrdo, no, 1 FROM tran WHERE nrdo = 1");

  // The marks write through a connection of their own, apart from the one the test reads the
  // tables with.
  auto conn = rt::odbc::Connection::open(db_.connection_string());
  ASSERT_TRUE(conn) << conn.error().message;
  // Runs a statement of the marks with its values bound by position. The first character of a
  // parameter's name is dropped and the rest read as an index from 0, so a name ending in 1 after
  // that character takes values[1]. An index past the end gives no value.
  trans::ServerStatement exec = [&](const std::string& sql, const std::vector<Value>& values) {
    return rt::odbc::sqlexec(**conn, sql, [&](std::string_view name) -> std::optional<Value> {
      const size_t i = static_cast<size_t>(std::stoi(std::string(name.substr(1))));
      return i < values.size() ? std::optional<Value>(values[i]) : std::nullopt;
    });
  };
  trans::HeaderMarks header(session_);
  trans::LinesGridMarks marks(msgs_, header, exec);
  auto g = grid(true, &marks);
  ASSERT_TRUE(ui::test::show_active(*g));
  ASSERT_TRUE(g->dorstype()) << msgs_.status_line();
  // The rows arrive in the background; all of them must be in before they are counted and
  // searched.
  wait_fetch(*g);
  ASSERT_EQ(g->model()->rowCount(), 4) << g->server()->scmd();
  const int faok = g->kolumn1("faok") - 1;
  const int magok = g->kolumn1("MAGOK") - 1;
  const int ok = g->kolumn1("OK") - 1;
  ASSERT_GE(faok, 0);
  // Any line of document 1 will do, as its lines share one state row; the loop keeps the last it
  // meets.
  int row = -1;
  for (int r = 0; r < g->model()->rowCount(); ++r) {
    if (g->model()->index(r, g->kolumn1("NRDOC") - 1).data().toString().trimmed() == "1") row = r;
  }
  ASSERT_GE(row, 0);
  // The state row and the picking row are in the lines' rows.
  EXPECT_TRUE(truthy(g->model()->value(row, magok)));
  EXPECT_TRUE(truthy(g->model()->value(row, ok)));

  // Makes the row current before the tick, as a click of the user would.
  g->grd1().setCurrentIndex(g->model()->index(row, faok));
  EXPECT_FALSE(truthy(g->model()->value(row, faok)));
  // The tick is given as a number because the server's cursor may hold the mark as 0 or 1 and not
  // as a logical.
  g->model()->set_value(row, faok, Value::numeric(1));
  EXPECT_EQ(link_.rows("SELECT FAOK FROM mg1fd WHERE NRDO = 1")[0][0], "1");
  // The other document had the same state before the tick, so an update without the document
  // number would show here.
  EXPECT_EQ(link_.rows("SELECT FAOK FROM mg1fd WHERE NRDO = 2")[0][0], "0");
  // Taking the tick away must write 0 back; the mark is not only ever set.
  g->model()->set_value(row, faok, Value::numeric(0));
  EXPECT_EQ(link_.rows("SELECT FAOK FROM mg1fd WHERE NRDO = 1")[0][0], "0");
}

}  // namespace
}  // namespace ui

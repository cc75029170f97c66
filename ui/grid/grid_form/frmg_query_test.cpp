#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "lib/messages/scripted_messages.h"
#include "ui/grid/grid_form/frmg.h"
#include "ui/grid/grid_widget/test_grid.h"
#include "ui/grid/query/grid_query_file.h"

namespace grid {
namespace {

// Stands in for the SQL engine: makes the cursor with the rows the test asks for and keeps
// the statements it was given.
class FakeRunner : public StatementRunner {
 public:
  explicit FakeRunner(rt::Session& s) : session_(s) {}
  rt::Status run(std::string_view statement, std::string_view cursor, const SqlParams&) override {
    statements.emplace_back(statement);
    if (session_.used(cursor)) (void)session_.close(cursor);
    if (!fail.empty()) return rt::Error(rt::err::kFieldNotFound, fail);
    auto c = session_.create_cursor(cursor, "artnr C(10), cant N(8,2)");
    if (!c) return c.status();
    for (int i = 1; i <= rows; ++i) {
      rt::Status s =
          session_.insert_into(cursor, {{"artnr", rt::Value::character("a" + std::to_string(i))},
                                        {"cant", rt::Value::numeric(i * run_number())}});
      if (!s) return s;
    }
    return {};
  }
  bool has(std::string_view cursor) const override { return session_.used(cursor); }
  int run_number() const { return static_cast<int>(statements.size()); }
  std::vector<std::string> statements;
  int rows = 3;
  std::string fail;  // the error the next runs give, when set

 private:
  rt::Session& session_;
};

class FrmgQueryTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    tst::TempDirTest::SetUp();
    ui::test::app();
    path = file("tran.dbf");
    auto t = rt::dbf::Table::create(path, {{"artnr", 'C', 10, 0}, {"cant", 'N', 8, 2}});
    ASSERT_TRUE(t) << t.error().message;
    t->reset();
    ASSERT_TRUE(session.use(path));
    ASSERT_TRUE(session.insert_into(
        "tran", {{"artnr", rt::Value::character("local")}, {"cant", rt::Value::numeric(9)}}));
    env.messages = &msgs;
    env.user_level = 2;
    f = std::make_unique<Frmg>(env, session, hosts, "frmq");
    f->resize(500, 300);
    f->grsource = "tran";
    f->query().set_folder(dir());
    f->runner = &runner;
    f->fillarray("tran", "artnr", "Cod", 80);
    f->fillarray("tran", "cant", "Cant", 60);
  }
  std::string shown(int row, int col) {
    return f->model()->index(row, col).data().toString().toStdString();
  }

  std::string path;
  rt::Session session;
  lib::ScriptedMessages msgs;
  ui::FormEnv env;
  HostRegistry hosts;
  FakeRunner runner{session};
  std::unique_ptr<Frmg> f;
};

TEST_F(FrmgQueryTest, TheQueryModeFillsTheGridFromTheCursorOfTheForm) {
  f->set_rstype(3);
  EXPECT_EQ(f->rstype(), 3);
  EXPECT_EQ(f->rstyp(), 3);
  EXPECT_TRUE(runner.statements.empty());  // the grid is filled by the next dorstype
  ASSERT_TRUE(f->dorstype());
  ASSERT_EQ(runner.statements.size(), 1u);
  EXPECT_EQ(runner.statements[0], f->query_statement());
  EXPECT_EQ(f->grsource, "_frmq");
  EXPECT_EQ(f->grid_source_type(), 3);
  EXPECT_EQ(f->qpr, "frmq");
  EXPECT_TRUE(f->query().state.doqpr_ok);
  EXPECT_EQ(f->title_color(), QColor(23, 70, 100));
  EXPECT_TRUE(std::filesystem::exists(dir() / query_file_name("frmq")));
  ASSERT_TRUE(ui::test::show_active(*f));
  ASSERT_NE(f->model(), nullptr);
  EXPECT_EQ(f->model()->rowCount(), 3);
  EXPECT_EQ(f->columns()[1].source, "_frmq.cant");
  EXPECT_EQ(shown(2, 0), "a3");
  EXPECT_EQ(shown(2, 1), "3.00");
}

TEST_F(FrmgQueryTest, TheStatementRunsAgainOnlyAfterAChangeOrWhenAsked) {
  f->set_rstype(3);
  ASSERT_TRUE(f->dorstype());
  ASSERT_TRUE(ui::test::show_active(*f));
  ASSERT_NE(f->model(), nullptr);
  // Activations without a move in the grid reuse the cursor.
  ASSERT_TRUE(f->dorstype());
  EXPECT_EQ(runner.statements.size(), 1u);
  // A move in the grid clears doqpr_ok: the next fill runs the statement again.
  f->grd1().setCurrentIndex(f->model()->index(1, 0));
  f->grd1().setCurrentIndex(f->model()->index(2, 1));
  EXPECT_FALSE(f->query().state.doqpr_ok);
  ASSERT_TRUE(f->dorstype());
  EXPECT_EQ(runner.statements.size(), 2u);
  EXPECT_TRUE(f->query().state.doqpr_ok);
  EXPECT_EQ(shown(2, 1), "6.00");                // the second run's rows
  EXPECT_EQ(f->grd1().currentIndex().row(), 2);  // the grid stays on its row
  ASSERT_TRUE(f->dorstype());
  EXPECT_EQ(runner.statements.size(), 2u);
  // Another activation of the window is no move in the grid.
  QEvent off(QEvent::WindowDeactivate), on(QEvent::WindowActivate);
  QApplication::sendEvent(f.get(), &off);
  QApplication::sendEvent(f.get(), &on);
  EXPECT_TRUE(f->query().state.doqpr_ok);
  ASSERT_TRUE(f->dorstype());
  EXPECT_EQ(runner.statements.size(), 2u);
  // A new condition is a new statement: the query file is rewritten and the cursor refilled
  // without a move.
  const auto file = dir() / query_file_name("frmq");
  const std::string old_text = query_file_text(f->query_statement(), "frmq");
  f->sql.cwhere = "and tr.cant > 1 ";
  ASSERT_TRUE(f->dorstype());
  EXPECT_EQ(runner.statements.size(), 3u);
  EXPECT_NE(runner.statements[2].find("and tr.cant > 1"), std::string::npos);
  std::ifstream in(file, std::ios::binary);
  const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(now, old_text);
  EXPECT_NE(now.find("and tr.cant > 1"), std::string::npos);
  EXPECT_EQ(shown(2, 1), "9.00");
  // dorefresh runs it again whatever the text.
  ASSERT_TRUE(f->dorefresh());
  EXPECT_EQ(runner.statements.size(), 4u);
  EXPECT_EQ(shown(2, 1), "12.00");
}

TEST_F(FrmgQueryTest, BackToTheAliasEveryColumnIsBoundByPositionAndTheCursorCloses) {
  f->set_rstype(3);
  ASSERT_TRUE(f->dorstype());
  ASSERT_TRUE(ui::test::show_active(*f));
  ASSERT_NE(f->model(), nullptr);
  ASSERT_TRUE(session.used("_frmq"));
  f->set_rstype(1);
  EXPECT_EQ(f->rstype(), 1);
  EXPECT_TRUE(f->hibrid);
  EXPECT_EQ(f->grsource, "tran");
  EXPECT_EQ(f->grid_source_type(), 1);
  EXPECT_FALSE(session.used("_frmq"));
  EXPECT_TRUE(f->sql.cflds.empty());
  EXPECT_EQ(f->title_color(), QColor(23, 70, 232));
  ASSERT_NE(f->model(), nullptr);
  EXPECT_EQ(f->columns()[0].source, "tran.artnr");
  EXPECT_EQ(f->model()->rowCount(), 1);
  EXPECT_EQ(shown(0, 0), "local");
}

TEST_F(FrmgQueryTest, OnTheServerTheModeIsSetByFillingAndCommittedDeletionsRunTheQueryAgain) {
  f->issqs = true;
  f->set_rstype(3);  // on the server setting the mode fills the grid
  EXPECT_EQ(f->rstype(), 3);
  ASSERT_EQ(runner.statements.size(), 1u);
  ASSERT_TRUE(ui::test::show_active(*f));
  ASSERT_NE(f->model(), nullptr);
  ASSERT_NE(f->model()->area(), nullptr);
  rt::WorkArea& cursor = *f->model()->area();
  ASSERT_TRUE(cursor.set_buffering(rt::Buffering::OptimisticTable));
  ASSERT_TRUE(cursor.go(2));
  ASSERT_TRUE(cursor.delete_records());
  msgs.answer(lib::kYes);
  f->delonexit();
  std::vector<std::string> asked;
  for (const auto& m : msgs.shown()) {
    if (m.kind == "msgbox1") asked.push_back(m.title);
  }
  EXPECT_EQ(asked, (std::vector<std::string>{"_FRMQ 1 pozitii marcate"}));
  EXPECT_EQ(runner.statements.size(), 2u);
  ASSERT_NE(f->model(), nullptr);
  EXPECT_EQ(f->model()->rowCount(), 3);  // the fresh cursor
}

TEST_F(FrmgQueryTest, ACursorClosedUnderTheWindowEmptiesTheGridAndTheNextFillMakesItAgain) {
  f->set_rstype(3);
  ASSERT_TRUE(f->dorstype());
  ASSERT_TRUE(ui::test::show_active(*f));
  ASSERT_NE(f->model(), nullptr);
  ASSERT_TRUE(f->dorstype());  // nothing moved since: the cursor stays
  ASSERT_EQ(runner.statements.size(), 1u);
  ASSERT_TRUE(session.close("_frmq"));
  QApplication::processEvents();
  EXPECT_EQ(f->model()->rowCount(), 0);
  // The statement is the same, but its cursor is gone: it runs again and the grid shows it.
  ASSERT_TRUE(f->dorstype());
  EXPECT_EQ(runner.statements.size(), 2u);
  ASSERT_NE(f->model(), nullptr);
  EXPECT_FALSE(f->model()->detached());
  EXPECT_EQ(f->model()->rowCount(), 3);
  EXPECT_EQ(shown(2, 1), "6.00");
}

TEST_F(FrmgQueryTest, ALookupWindowFillsOnceUntilItsCountIsResetAndAFailedRunIsTold) {
  f->status = "k/artnr";
  f->set_rstype(3);
  ASSERT_TRUE(f->dorstype());
  ASSERT_TRUE(ui::test::show_active(*f));
  EXPECT_EQ(f->query().state.nrdorstype, 1);
  // Neither a move nor a new condition runs it while the count stands; the file follows.
  f->grd1().setCurrentIndex(f->model()->index(2, 1));
  f->sql.cwhere = "and tr.cant > 1 ";
  ASSERT_TRUE(f->dorstype());
  EXPECT_EQ(runner.statements.size(), 1u);
  EXPECT_EQ(f->model()->rowCount(), 3);
  EXPECT_EQ(query_file_text(f->query_statement(), "frmq"), [&] {
    std::ifstream in(dir() / query_file_name("frmq"), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }());
  // A failed run empties the grid, says why and leaves the bookkeeping as it was.
  f->query().state.reset_lookup_count();
  f->query().state.ciexpr = "artnr";
  runner.fail = "Variable 'QP_CANT' is not found";
  EXPECT_FALSE(f->dorstype());
  EXPECT_EQ(runner.statements.size(), 2u);
  EXPECT_EQ(f->model(), nullptr);
  ASSERT_FALSE(msgs.texts("ww").empty());
  EXPECT_NE(msgs.texts("ww").back().find("QP_CANT"), std::string::npos);
  EXPECT_EQ(f->query().state.nrdorstype, 0);
  EXPECT_EQ(f->query().state.ciexpr, "artnr");
  // Mended, the same statement runs at once and the grid shows the rows.
  runner.fail.clear();
  ASSERT_TRUE(f->dorstype());
  EXPECT_EQ(runner.statements.size(), 3u);
  EXPECT_EQ(f->query().state.nrdorstype, 1);
  EXPECT_EQ(f->query().state.ciexpr, "");
  ASSERT_NE(f->model(), nullptr);
  EXPECT_EQ(shown(2, 1), "9.00");
}

TEST_F(FrmgQueryTest, AShortStatementIsTheSourceItselfInModeFour) {
  f->set_rstype(3);
  ASSERT_TRUE(f->dorstype());
  f->set_rstype(4);
  EXPECT_EQ(f->rstype(), 4);
  EXPECT_EQ(f->grid_source_type(), 4);
  ASSERT_TRUE(f->dorstype());
  EXPECT_EQ(f->qpr, f->query_statement() + " into cursor _frmq readwr");
  // A statement of 256 characters or more falls back to the query file.
  f->sql.cwhere = "and " + std::string(260, ' ') + "1=1 ";
  f->set_rstype(4);
  EXPECT_EQ(f->rstype(), 3);
  EXPECT_EQ(f->qpr, "frmq");
}

TEST_F(FrmgQueryTest, AQueryFileThatCannotBeWrittenAbandonsTheFill) {
  f->query().set_folder(dir() / "missing" / "folder");
  f->set_rstype(3);
  EXPECT_FALSE(f->dorstype());
  EXPECT_TRUE(runner.statements.empty());
  EXPECT_FALSE(msgs.texts("msgbox").empty());
}

}  // namespace
}  // namespace grid

namespace grid {
namespace {

TEST_F(FrmgQueryTest, OnTheLocalEngineTheCursorHoldsTheRowsOfTheStatement) {
  ASSERT_TRUE(session.insert_into(
      "tran", {{"artnr", rt::Value::character("doi")}, {"cant", rt::Value::numeric(2)}}));
  f->runner = nullptr;  // the local SQL engine over the form's session
  f->sql.cwhere = "and tr.cant < " + bind(f->sql, "cant", rt::Value::numeric(5)) + " ";
  f->set_rstype(3);
  ASSERT_TRUE(f->dorstype()) << (msgs.texts("ww").empty() ? "" : msgs.texts("ww").back());
  ASSERT_TRUE(ui::test::show_active(*f));
  ASSERT_NE(f->model(), nullptr);
  EXPECT_EQ(f->model()->alias(), "_FRMQ");
  EXPECT_FALSE(f->model()->detached());
  ASSERT_EQ(f->model()->rowCount(), 1);
  EXPECT_EQ(shown(0, 0), "doi");
  EXPECT_EQ(shown(0, 1), "2.00");
}

}  // namespace
}  // namespace grid

namespace grid {
namespace {

TEST_F(FrmgQueryTest, AModeSwitchRecordsTheBaseKeyOrNamesAnAliasWithoutOne) {
  f->tk = "ffn_key";
  struct Case {
    const char* base;
    const char* key;
    const char* tag;
    const char* status;
  } cases[] = {{"fmdc", "artnr", "artnr", ""},
               {"TRAN", "ffn_key", "ffn", ""},
               {"cursa", "", "", "grspkey,grsptag not defined for CURSA"}};
  for (const Case& c : cases) {
    f->grsource_ = c.base;
    f->hibrid = false;
    f->grspkey.clear();
    f->grsptag.clear();
    f->set_rstype(3);
    EXPECT_TRUE(f->hibrid) << c.base;
    EXPECT_EQ(f->grspkey, c.key) << c.base;
    EXPECT_EQ(f->grsptag, c.tag) << c.base;
    EXPECT_EQ(msgs.status_line(), c.status) << c.base;
    // Already set: a further switch records nothing.
    f->grspkey = "kept";
    f->set_rstype(1);
    EXPECT_EQ(f->grspkey, "kept") << c.base;
  }
}

}  // namespace
}  // namespace grid

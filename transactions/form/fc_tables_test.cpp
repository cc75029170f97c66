/*
 * Checks the table swap against real tables in a temporary folder. The fixture builds the document
 * tables, adds an ftran beside them and notes the path and area of the ordinary lines table. Tests
 * then open FcTables, save an order line through the engine, and compare paths, areas and live row
 * counts after the swap is undone.
 */
#include "transactions/form/fc_tables.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"
#include "transactions/engine/engine.h"

namespace trans {
namespace {

class FcTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The trailing slash matters, as file names are appended to dpath directly.
    dpath = dir.path().string() + "/";
    ASSERT_NO_FATAL_FAILURE(test::make_document_tables(dpath));
    // The currency lines table: the lines' structure under its own name.
    sql::TableDef ftran = sql::test::table("tran");
    // Only the name changes, so a line written through the alias tran finds the same fields in
    // either table.
    ftran.name = "ftran";
    const sql::Profile p = test::document_profile();
    ASSERT_TRUE(sql::create_local_table(session, ftran, p, sql::test::macros_for(p), dpath));
    ftran_path = dpath + sql::local_file_name(ftran);
    // The tables are reopened below under their working aliases, so nothing left open by the
    // creation may remain.
    session.close_all();
    ASSERT_NO_FATAL_FAILURE(test::open_document_tables(session, dpath));
    ASSERT_TRUE(session.close("fdfc"));  // opened by the fc tables when asked
    test::add_article(session, 10);
    test::kind_row(session, "fc", "CD", " ", 1, 999);
    ASSERT_TRUE(status.ini(dpath));
    tran_path = session.area("tran")->table().path();
    tran_area = 0;
    // The alias is accepted in either case; tran_area stays 0 if it is not found.
    for (const auto& [n, alias] : session.aused()) {
      if (alias == "TRAN" || alias == "tran") tran_area = n;
    }
  }
  FcTablesSettings settings(bool furextended) {
    FcTablesSettings s;
    s.ftran_path = ftran_path;
    s.fdfc_path = test::table_path(dpath, "fdfc");
    s.furextended = furextended;
    return s;
  }
  EngineSettings engine_settings() {
    EngineSettings e;
    e.writer.dpath = dpath;
    e.stock.layout = test::lot_layout(test::document_profile());
    return e;
  }
  // A line of a new supplier order in currency saved through the engine.
  void order_line(Engine& e) {
    // Document and line are both reset, so nothing from an earlier order carries over. The kind,
    // symbol and date are filled in before the numbering calls, and the number is drawn before the
    // line is saved.
    state.doc = Document{};
    state.doc.fetr = "fc";
    state.doc.fldo = "CD";
    state.doc.data = *rt::Date::from_dtos("20270104");
    state.doc.surs = 3;
    state.setfex("fc");
    ASSERT_TRUE(e.numbering().inrmx());
    ASSERT_TRUE(e.numbering().inrdo().value());
    state.line = Line{};
    state.line.artnr = 10;
    state.line.cant = 2;
    state.line.lp = 1;
    const LineResult r = e.lines().save();
    ASSERT_TRUE(r.written) << r.message;
  }
  // Counts through a session of its own with a shared open, so the areas and selection of the
  // session under test are not touched and the table may be open there too.
  size_t live_rows(const std::string& path) {
    rt::Session s;
    rt::UseOptions o;
    o.alias = "x";
    o.mode = rt::dbf::OpenMode::Shared;
    EXPECT_TRUE(s.use(path, o));
    size_t n = 0;
    // Rows marked deleted are still listed, so they add 0.
    for (auto& r : test::rows(s, "x")) n += r["*deleted"].logical() ? 0 : 1;
    return n;
  }

  tst::TempDir dir;
  std::string dpath, ftran_path, tran_path;
  int tran_area = 0;
  rt::Session session;
  lib::ScriptedMessages messages;
  State state;
  // Built from session and messages, which must therefore be declared above it.
  data::NetworkStatus status{session, messages, data::StationId{"PC1#ana", 0}};
};

TEST_F(FcTablesTest, TheOrdersLinesGoIntoTheCurrencyLinesAndTheOrdinaryTableComesBack) {
  // The engine is made while the ordinary table is still under tran; the row counts below show
  // that it writes to whatever table the alias holds when the line is saved.
  Engine e(session, messages, state, &status, engine_settings());
  {
    FcTables fc(session, settings(false));
    ASSERT_TRUE(fc.open());
    EXPECT_EQ(session.area("tran")->table().path(), ftran_path);
    EXPECT_FALSE(session.used("fdfc"));
    ASSERT_NO_FATAL_FAILURE(order_line(e));
  }
  // The inner scope has ended, so the destructor of fc has already put the ordinary table back.
  EXPECT_EQ(live_rows(ftran_path), 1u);
  EXPECT_EQ(live_rows(tran_path), 0u);
  ASSERT_NE(session.area("tran"), nullptr);
  EXPECT_EQ(session.area("tran")->table().path(), tran_path);
  // The same area number matters as well as the alias, for code that addresses the table by
  // number.
  EXPECT_EQ(session.area("tran"), session.area(tran_area));
}

// The document window opens the firm's currency lines under their own name as well; the kind
// still gets them under the line alias.
TEST_F(FcTablesTest, TheCurrencyLinesOpenUnderTheLineAliasBesidesTheirOwnName) {
  // The same file is open twice in this session, once as ftran and once as tran, so both opens
  // have to be shared.
  rt::UseOptions own;
  own.alias = "ftran";
  own.in = 0;
  own.mode = rt::dbf::OpenMode::Shared;
  ASSERT_TRUE(session.use(ftran_path, own));
  Engine e(session, messages, state, &status, engine_settings());
  {
    FcTables fc(session, settings(false));
    const rt::Status st = fc.open();
    ASSERT_TRUE(st) << st.error().message;
    EXPECT_EQ(session.area("tran")->table().path(), ftran_path);
    ASSERT_NO_FATAL_FAILURE(order_line(e));
  }
  EXPECT_EQ(live_rows(ftran_path), 1u);
  EXPECT_EQ(session.area("tran")->table().path(), tran_path);
  ASSERT_NE(session.area("ftran"), nullptr) << "the table under its own name stays open";
}

TEST_F(FcTablesTest, WithTheExtendedSupplierModeTheHeaderBringsItsFdfcRow) {
  Engine e(session, messages, state, &status, engine_settings());
  FcTables fc(session, settings(true));
  ASSERT_TRUE(fc.open());
  ASSERT_TRUE(session.used("fdfc"));
  ASSERT_NO_FATAL_FAILURE(order_line(e));
  // This row is added last and leaves fdfc on number 99. Moving the header to row 1 must then
  // bring fdfc to number 1 through the relation, which a missing relation would not do.
  ASSERT_TRUE(session.insert_into("fdfc", {{"fetr", rt::Value::character("fc")},
                                           {"fldo", rt::Value::character("CD")},
                                           {"nrdo", rt::Value::numeric(99)},
                                           {"clivr", rt::Value::character("ALTUL")}}));
  rt::WorkArea* headers = session.area("fisdoc");
  ASSERT_TRUE(headers->go(1));
  rt::WorkArea* fdfc = session.area("fdfc");
  ASSERT_FALSE(fdfc->eof());
  EXPECT_EQ(fdfc->value("nrdo")->number(), rt::Decimal(1));  // the order's row, not the last
  // Closed explicitly while fc is still in scope, so that its effects can be checked; the
  // destructor then finds it closed.
  ASSERT_TRUE(fc.close());
  EXPECT_FALSE(session.used("fdfc"));
  EXPECT_TRUE(headers->relations().empty());
}

TEST_F(FcTablesTest, ALinesTableThatDoesNotOpenLeavesTheOrdinaryOne) {
  FcTablesSettings s = settings(false);
  // No table of this name is created, so the open fails after tran has already been closed, and
  // the way back is what is tested.
  s.ftran_path = dpath + "/lipsa.dbf";
  FcTables fc(session, s);
  auto st = fc.open();
  ASSERT_FALSE(st);
  EXPECT_TRUE(st.error().message.starts_with("ftran")) << st.error().message;
  EXPECT_FALSE(fc.is_open());
  ASSERT_NE(session.area("tran"), nullptr);
  EXPECT_EQ(session.area("tran")->table().path(), tran_path);
}

}  // namespace
}  // namespace trans

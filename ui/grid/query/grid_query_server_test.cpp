// A generated grid statement run on the test server through the dialect rewrite.
#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "runtime/expr/test_resolver.h"
#include "runtime/odbc/connection.h"
#include "runtime/session/session.h"
#include "testing/mariadb.h"
#include "ui/grid/query/grid_query.h"

namespace grid {
namespace {

rt::Value txt(std::string s) { return rt::Value::character(std::move(s)); }

// Four document lines, three headers and two articles in a scratch database, plus a supplier table
// that holds F1 but not F2. The missing supplier is what lets a test tell a left join from an
// inner one.
class MariaDbGridQuery : public ::testing::Test {
 protected:
  void SetUp() override {
    tst::OdbcLink link(db_.connection_string());
    link.exec(
        "CREATE TABLE tran (fetr CHAR(3), fldo CHAR(2), nrdo INT, artnr CHAR(6), "
        "cant DECIMAL(8,2))");
    link.exec("CREATE TABLE fisdoc (fetr CHAR(3), fldo CHAR(2), nrdo INT, surs CHAR(5))");
    link.exec("CREATE TABLE fismat (artnr CHAR(6), denu VARCHAR(20))");
    link.exec(
        "INSERT INTO tran VALUES ('va','01',1,'A1',2), ('va','01',1,'B2',5), "
        "('va','01',2,'A1',7), ('re','01',1,'B2',9)");
    link.exec(
        "INSERT INTO fisdoc VALUES ('va','01',1,'F1'), ('va','01',2,'F2'), ('re','01',1,'F1')");
    link.exec("INSERT INTO fismat VALUES ('A1','o''apa'), ('B2','bere')");
    link.exec("CREATE TABLE fur (codi CHAR(5), denu VARCHAR(20))");
    link.exec("INSERT INTO fur VALUES ('F1','Furn unu')");
    auto c = rt::odbc::Connection::open(db_.connection_string());
    ASSERT_TRUE(c) << c.error().message;
    conn_ = std::move(c).value();
    // The session reads its variables from vars_, and the runner's parameters go in front of it
    // during a run.
    session_.set_outer(&vars_);
  }

  // Reads one field from every record in cursor order, with blanks trimmed on both sides. A
  // missing cursor gives one marker text, so the caller's comparison fails with a readable message
  // instead of a null access.
  std::vector<std::string> column(std::string_view cursor, std::string_view field) {
    std::vector<std::string> out;
    rt::WorkArea* c = session_.area(cursor);
    if (c == nullptr) return {"<no cursor>"};
    // Record numbers start at 1, and go() moves the cursor's record pointer, which ends on the
    // last record.
    for (uint32_t r = 1; r <= c->reccount(); ++r) {
      EXPECT_TRUE(c->go(r));
      std::string v = c->value(field)->display(session_.settings());
      while (!v.empty() && v.back() == ' ') v.pop_back();
      while (!v.empty() && v.front() == ' ') v.erase(v.begin());
      out.push_back(v);
    }
    return out;
  }

  // Members are destroyed in reverse order, so the session and the connection go before the
  // database, and vars_ outlives the session that points to it.
  tst::ScratchDatabase db_;
  std::unique_ptr<rt::odbc::Connection> conn_;
  rt::test::MapResolver vars_;
  rt::Session session_;
  lib::ScriptedMessages messages_;
};

TEST_F(MariaDbGridQuery, GeneratedStatementRunsOnTheServerThroughTheRewrite) {
  SqlParts p;
  // The last argument is the stock key, which has no effect here because no stock rule applies to
  // these three tables.
  mksqls(p, {{"tran", "cant", "cant"}, {"fisdoc", "surs", "SURS"}, {"fismat", "denu", "DEN"}}, "",
         messages_, "m.gest+m.artnr");
  // A typed value with a quote reaches the server bound, not spliced.
  p.cwhere = "and nm.denu#" + bind(p, "denu", txt("o'apa")) + " ";
  p.cordeby = "orde by tr.cant ";
  ServerRunner runner(session_, *conn_);
  GridQuery q("frmgsrv", {});
  auto r = q.fill(runner, p, "", messages_, false);
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  // The rewrite turns # into <> and the short "orde by" into ORDER BY, while the parameter stays
  // in the text as a name.
  EXPECT_EQ(runner.server_text(),
            "select tr.cant,fd.surs,nm.denu from tran tr,fisdoc fd,fismat nm  where "
            "tr.fetr=fd.fetr and tr.fldo=fd.fldo and tr.nrdo=fd.nrdo and tr.artnr=nm.artnr "
            "and nm.denu<>?qp_denu ORDER BY tr.cant ");
  // Article A1 is o'apa, so only the B2 lines are left: 5 from va 1 and 9 from re 1, both with F1
  // in their headers.
  EXPECT_EQ(column("_frmgsrv", "cant"), (std::vector<std::string>{"5.00", "9.00"}));
  EXPECT_EQ(column("_frmgsrv", "surs"), (std::vector<std::string>{"F1", "F1"}));

  // The same statement again, the grid not moved: the server is not asked.
  EXPECT_FALSE(*q.fill(runner, p, "", messages_, false));
  // Another value: the statement runs again with it.
  p.params["qp_denu"] = txt("bere");
  ASSERT_TRUE(*q.fill(runner, p, "", messages_, false));
  EXPECT_EQ(column("_frmgsrv", "cant"), (std::vector<std::string>{"2.00", "7.00"}));
  // The first fill and the one with the new value count; the skipped one does not.
  EXPECT_EQ(q.cache.runs(), 2);
}

TEST_F(MariaDbGridQuery, ExplicitJoinsRunOnTheServer) {
  SqlParts p;
  p.wher_join = true;
  mksqls(p, {{"fur", "denu", "FURNIZOR"}, {"fisdoc", "nrdo", "NR"}}, "", messages_, "m.artnr");
  p.cordeby = "orde by fd.nrdo, fd.fetr ";
  ServerRunner runner(session_, *conn_);
  GridQuery q("frmgfur", {});
  auto r = q.fill(runner, p, "", messages_, false);
  ASSERT_TRUE(r) << r.error().message;
  // The join rule names fisdoc first, so it opens the from clause although fur comes first in the
  // column list. The filler condition "wher .t." arrives as WHERE TRUE.
  EXPECT_EQ(runner.server_text(),
            "select fu.denu,fd.nrdo from fisdoc fd left join fur fu on fu.codi=fd.surs WHERE TRUE "
            "ORDER BY fd.nrdo, fd.fetr ");
  // The left join keeps the document whose supplier is missing.
  EXPECT_EQ(column("_frmgfur", "nrdo"), (std::vector<std::string>{"1", "1", "2"}));
  // Both documents numbered 1 have supplier F1; document 2 has F2, which is not in fur.
  EXPECT_EQ(column("_frmgfur", "denu"),
            (std::vector<std::string>{"Furn unu", "Furn unu", ".NULL."}));
}

// The key joins compare the columns of the keys on the server, not the keys' texts added as
// numbers: every document and every article meets only its own rows.
TEST_F(MariaDbGridQuery, KeyJoinsMeetOnlyTheirOwnRowsOnTheServer) {
  tst::OdbcLink link(db_.connection_string());
  link.exec("CREATE TABLE fdfc (fetr CHAR(3), fldo CHAR(2), nrdo INT, suma DECIMAL(8,2))");
  link.exec("INSERT INTO fdfc VALUES ('va','01',1,100), ('re','01',1,300)");
  // The default also fills the rows already there, so all four lines belong to G1.
  link.exec("ALTER TABLE tran ADD gest CHAR(2) DEFAULT 'G1'");
  link.exec("CREATE TABLE stoc (gest CHAR(2), artnr CHAR(6), stoc DECIMAL(8,2))");
  link.exec("INSERT INTO stoc VALUES ('G1','A1',10), ('G1','B2',20), ('G2','A1',30)");
  ServerRunner runner(session_, *conn_);
  {
    SqlParts p;
    p.wher_join = true;
    mksqls(p, {{"fisdoc", "nrdo", "NR"}, {"fdfc", "suma", "SUMA"}}, "", messages_, "m.artnr");
    p.cordeby = "orde by fd.nrdo, fd.fetr ";
    GridQuery q("frmgfdfc", {});
    auto r = q.fill(runner, p, "", messages_, false);
    ASSERT_TRUE(r) << r.error().message;
    // A plus sign left in the text would mean that a key is still compared as one joined
    // expression.
    EXPECT_EQ(runner.server_text().find('+'), std::string::npos) << runner.server_text();
    EXPECT_EQ(column("_frmgfdfc", "nrdo"), (std::vector<std::string>{"1", "1", "2"}));
    // For number 1, re sorts before va, which puts 300 before 100. Document va 2 has no row in
    // fdfc and gets a null.
    EXPECT_EQ(column("_frmgfdfc", "suma"),
              (std::vector<std::string>{"300.00", "100.00", ".NULL."}));
  }
  {
    SqlParts p;
    p.wher_join = true;
    // Here the stock key matters: stoc and tran are joined by gest and artnr together.
    mksqls(p, {{"stoc", "stoc", "STOC"}, {"tran", "cant", "cant"}}, "", messages_,
           "m.gest+m.artnr");
    p.cordeby = "orde by st.stoc, tr.cant ";
    GridQuery q("frmgstoc", {});
    auto r = q.fill(runner, p, "", messages_, false);
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(runner.server_text().find('+'), std::string::npos) << runner.server_text();
    EXPECT_EQ(column("_frmgstoc", "stoc"),
              (std::vector<std::string>{"10.00", "10.00", "20.00", "20.00", "30.00"}));
    EXPECT_EQ(column("_frmgstoc", "cant"),
              (std::vector<std::string>{"2.00", "7.00", "5.00", "9.00", ".NULL."}));
  }
}

TEST_F(MariaDbGridQuery, ServerErrorComesBackAndNothingCounts) {
  SqlParts p;
  // mksqls does not check field names, so the unknown column is first refused by the server.
  mksqls(p, {{"fismat", "nosuch", "X"}}, "", messages_, "m.artnr");
  ServerRunner runner(session_, *conn_);
  GridQuery q("frmgsrv", {});
  auto r = q.fill(runner, p, "", messages_, false);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().message.find("nosuch"), std::string::npos) << r.error().message;
  // With the flag still off, a later fill is not held back by the failed one.
  EXPECT_FALSE(q.state.doqpr_ok);
  EXPECT_FALSE(session_.used("_frmgsrv"));
}

}  // namespace
}  // namespace grid

// The certificate window on the SQL back end, over views of the test server: the articles and
// fastener rows it corrects are committed when it closes, and a row another session changed
// meanwhile is refused.
#include <gtest/gtest.h>

#include "runtime/remote/remote_cursor.h"
#include "testing/mariadb.h"
#include "ui/nomenclatures/certificates/test_brow_certi.h"

namespace ui {
namespace {

// Keeps no variables: each get gives an empty Value and each set is dropped, which is enough for
// Commits to be built and run here.
struct Vars : data::CommitVars {
  rt::Value get(std::string_view) const override { return {}; }
  void set(std::string_view, rt::Value) override {}
};

// The order of the members matters: they are destroyed last to first, so commits_ goes before
// vars_, which it was built with, and conn_ before the scratch database it is connected to.
class BrowCertiServerTest : public ::testing::Test, public test::BrowCertiFixture {
 protected:
  void SetUp() override {
    ui::test::app();
    server(
        "CREATE TABLE fismat (artnr DECIMAL(8,0) NOT NULL PRIMARY KEY, dema VARCHAR(50), "
        "cath VARCHAR(50))");
    server(
        "CREATE TABLE surub (artnr DECIMAL(8,0) NOT NULL PRIMARY KEY, dia DECIMAL(7,1), "
        "din DECIMAL(6,0), grp DECIMAL(5,1), gsrf VARCHAR(6), lng DECIMAL(7,1), srf VARCHAR(6), "
        "filet DECIMAL(7,2))");
    server(
        "CREATE TABLE certific (din DECIMAL(6,0), grp DECIMAL(5,1), dia DECIMAL(4,1), "
        "lng DECIMAL(6,0), srf VARCHAR(6), material VARCHAR(8), `file` VARCHAR(25), "
        "hrc_mn DECIMAL(4,0), PRIMARY KEY (din, grp, dia, lng, srf))");
    server(
        "INSERT INTO fismat VALUES (1, 'SURUB DIN 933', 'M8x40 G8.8 zn'), "
        "(2, 'SURUB DIN 912', 'M10x40,5 G10.9 zn'), (3, 'PIULITA M8', 'M8 zn')");
    server(
        "INSERT INTO surub VALUES (1, 8, 933, 8.8, 'zn', 40, 'ZN', 0), "
        "(2, 10, 912, 10.9, 'zn', 40.5, 'ZN', 0)");
    server(
        "INSERT INTO certific VALUES (933, 8.8, 8, 40, 'ZN', 'C35', 'c933_88.pdf', 22), "
        "(933, 10.9, 8, 40, 'ZN', '42CRMO4', 'c933_109.pdf', 32), "
        "(912, 10.9, 10, 41, 'ZN', 'C45', 'c912_41.pdf', 33)");
    auto c = rt::odbc::Connection::open(db_.connection_string());
    ASSERT_TRUE(c) << c.error().message;
    conn_ = std::move(c).value();
    // The views as the invoice dialog opens them: sending their updates, table-buffered.
    open_view("fma", "select artnr, dema, cath from fismat order by artnr", "fismat",
              {"artnr", "dema", "cath"});
    open_view("surub", "select * from surub order by artnr", "surub",
              {"artnr", "dia", "din", "grp", "gsrf", "lng", "srf", "filet"});
    // With no table named, this view sends no updates: the window only looks certificates up in
    // it.
    open_view("certific", "select * from certific", "", {});
    rt::cdx::TagSpec artnr;
    artnr.expression = "artnr";
    artnr.tag = "artnr";
    ASSERT_TRUE(session.area("fma")->index_on(artnr));  // surub stays in record order
    nom::test::make_facert(session);
    commits_ = std::make_unique<data::Commits>(session, msgs, vars_, true);
    // Setting this puts brow_certif on its SQL path; left null, the same fixture would stand for
    // local tables.
    caller.commits = commits_.get();
  }
  // The views go before their connection (the session is the base's and outlives it).
  void TearDown() override {
    session.close_all();
    cursors_.clear();
  }
  // An empty `table` opens the view without sending updates, since its first character is then the
  // terminating zero. The cursors are kept in cursors_ until TearDown.
  void open_view(const char* alias, const char* sql, const char* table,
                 std::vector<std::string> updatable) {
    rt::remote::RemoteProperties p;
    p.tables = table;
    p.key_fields = {"artnr"};
    p.updatable_fields = std::move(updatable);
    p.send_updates = *table != 0;
    p.buffering = rt::Buffering::OptimisticTable;
    p.fetch_size = 0;
    auto cur = rt::remote::RemoteCursor::open(session, *conn_, alias, sql, p);
    ASSERT_TRUE(cur) << alias << ": " << cur.error().message;
    cursors_.push_back(*cur);
  }
  // Runs on a link of its own, not on conn_, so a statement sent while the window is open acts as
  // another session and passes by the views' buffers.
  void server(const std::string& sql) { tst::OdbcLink(db_.connection_string()).exec(sql); }
  // The first column of the first row, read over a separate link, so it shows what is committed
  // and not what a view still buffers. at() throws when the query gives no row.
  std::string on_server(const std::string& sql) {
    return tst::OdbcLink(db_.connection_string()).rows(sql).at(0).at(0);
  }

  tst::ScratchDatabase db_;
  std::unique_ptr<rt::odbc::Connection> conn_;
  std::vector<std::shared_ptr<rt::remote::RemoteCursor>> cursors_;
  Vars vars_;
  std::unique_ptr<data::Commits> commits_;
};

TEST_F(BrowCertiServerTest, TheCorrectionIsCommittedWhenTheWindowClosesWhateverClosesIt) {
  const bool chosen = show([this](BrowCerti& w) {
    EXPECT_EQ(w.tba().text().toStdString(), "CERTIFICAT 1234 CLIENT SRL");
    EXPECT_EQ(cell(w, 2, "cant"), "200.600");  // the quantity itself
    EXPECT_TRUE(type(w, 0, "cath", "M8x40 G10.9 zn"));
    // Typed on row 0 but read on row 3, because both lines are of article 1. Grade 10.9 with din
    // 933, dia 8, lng 40 and ZN leads to the certificate row of 42CRMO4.
    EXPECT_EQ(cell(w, 3, "material"), "42CRMO4");
    // While the window is up the correction is only in the view's buffer; the server still has the
    // old values in both tables.
    EXPECT_EQ(on_server("select cath from fismat where artnr = 1"), "M8x40 G8.8 zn");
    EXPECT_EQ(on_server("select grp from surub where artnr = 1"), "8.8");
    renunta(w);
  });
  // Cancelling decides only the return value: the two buffered rows are sent all the same.
  EXPECT_FALSE(chosen);
  EXPECT_EQ(on_server("select cath from fismat where artnr = 1"), "M8x40 G10.9 zn");
  EXPECT_EQ(on_server("select grp from surub where artnr = 1"), "10.9");
  EXPECT_TRUE(msgs.texts("msgbox").empty());
}

TEST_F(BrowCertiServerTest, ARowChangedMeanwhileByAnotherSessionIsRefusedAndShown) {
  const bool chosen = show([this](BrowCerti& w) {
    EXPECT_TRUE(type(w, 1, "dema", "SURUB DIN 931"));
    // Changes the row after the window has read and edited it, so at the commit the name on the
    // server is no longer the one the view started from.
    server("UPDATE fismat SET dema = 'SURUB DIN 912 INOX' WHERE artnr = 2");
    ok(w);
  });
  EXPECT_TRUE(chosen);
  EXPECT_EQ(on_server("select dema from fismat where artnr = 2"), "SURUB DIN 912 INOX");
  // The typed name also changed din from 912 to 931 in the fastener row. That row is checked by
  // itself, so it is committed although the article's row is refused.
  EXPECT_EQ(on_server("select din from surub where artnr = 2"), "931");  // not changed meanwhile
  ASSERT_FALSE(msgs.shown().empty());
  bool told = false;
  // The refusal may stand among other messages, so all of those shown are searched for the one
  // that counts a single reverted row.
  for (const auto& s : msgs.shown())
    told = told || s.title.find("revert 1 records") != std::string::npos;
  EXPECT_TRUE(told);
  // The refused edit is also taken out of the buffer: nothing stays pending that a later commit
  // could send again.
  EXPECT_FALSE(session.area("fma")->has_changes());
}

}  // namespace
}  // namespace ui

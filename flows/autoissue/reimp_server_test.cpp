// The receipt import posted on a firm of the test server: the lines go in through the engine's
// server path (the server numbers them and its triggers move the stock), the deleted rows
// stay out and a row the engine refuses is not counted.
#include <gtest/gtest.h>

#include "data/sql/routines/test_server_firm.h"
#include "flows/autoissue/reimp.h"
#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"
#include "transactions/document_writer/test_server_documents.h"

namespace flows {
namespace {

// The line of article `refused` is refused before its stock moves.
class Refuse : public trans::Hooks {
 public:
  // A refusal is a successful result holding false, not an error, so the run can go on with the
  // next line.
  rt::Result<bool> before_stock(trans::State& s) override { return s.line.artnr != refused; }
  // No row in these tests has article -1, so nothing is refused until a test sets this.
  int refused = -1;
};

// Joins a firm on the test server with a local session that holds the import table. Rows are put
// straight into traut instead of being read from a file, and run() posts them as receipt 31
// through the runner in server mode.
class MariaDbReimp : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(firm_.installed().ok()) << firm_.installed().log;
    dpath_ = dir_.path().string() + "/";
    trans::test::make_local_kinds(session_, dpath_);
    trans::test::kind_row(session_, "re", "NR");
    ASSERT_TRUE(status_.ini(dpath_));
    ASSERT_TRUE(station_.ok());
    ASSERT_TRUE(station_.numbering.inrmx() && station_.numbering.inrdo());
    // The table is made by hand with the columns the posting works on, so a column that posting
    // newly needs has to be added here too.
    ASSERT_TRUE(session_.create_cursor(
        "traut",
        "ncrt N(4), codpr C(13), artnr N(8), cn N(2), cant N(10,3), tl C(2), ir_lp N(5), "
        "fmlp N(5), lp N(5), lopa C(25), pftva N(14,4), pvftva N(14,4), tva N(2), "
        "denumire C(50), prva N(14,4), cantit C(10)"));
    station_.state.doc.fetr = "re";
    station_.state.doc.fldo = "NR";
    station_.state.doc.nrdo = 31;
    // Marks the receipt as one that has no lines yet, so numbering doesn't continue from earlier
    // ones.
    station_.state.doc.first = true;
  }
  // Place, match count and VAT are the same for each row, so the rows differ only in number,
  // article, quantity and purchase price. The sale price is 5 throughout, which the article price
  // test relies on.
  void row(int ncrt, int artnr, const char* cant, const char* pftva) {
    ASSERT_TRUE(
        session_.insert_into("traut", {{"ncrt", rt::Value::numeric(ncrt)},
                                       {"artnr", rt::Value::numeric(artnr)},
                                       {"cn", rt::Value::numeric(1)},
                                       {"cant", rt::Value::numeric(*rt::Decimal::parse(cant))},
                                       {"tl", rt::Value::character("  ")},
                                       {"ir_lp", rt::Value::numeric(1)},
                                       {"fmlp", rt::Value::numeric(1)},
                                       {"lp", rt::Value::numeric(1)},
                                       {"lopa", rt::Value::character("DEPOZIT")},
                                       {"pftva", rt::Value::numeric(*rt::Decimal::parse(pftva))},
                                       {"pvftva", rt::Value::numeric(5)},
                                       {"tva", rt::Value::numeric(19)}}));
  }
  trans::AutoResult run(Reimp& p) {
    trans::AutoDocRunner runner(session_, messages_, station_.state, station_.writer,
                                station_.headers, station_.numbering, &station_.totals, &status_,
                                trans::AutoDocSettings{.dpath = dpath_, .server = true});
    return runner.uaction(p);
  }

  // Declaration order matters from here on: the firm is built from the profile, and the station at
  // the end takes the session, messages, firm, directory, status and hook. Being last, it is
  // constructed after them and destroyed before them.
  sql::Profile profile_ = sql::test::server_profile();
  sql::test::ServerFirm firm_{profile_, /*islot=*/true};
  tst::TempDir dir_;
  std::string dpath_;
  rt::Session session_;
  lib::ScriptedMessages messages_;
  data::NetworkStatus status_{session_, messages_, data::StationId{"PC1#t", 1}};
  Refuse refuse_;
  trans::test::ServerStation station_{session_,          messages_, firm_.db().connection_string(),
                                      firm_.db().name(), profile_,  dir_.path().string() + "/",
                                      &status_,          &refuse_};
};

TEST_F(MariaDbReimp, TheLiveRowsArePostedWithTheirStockAndARefusedOneIsNotCounted) {
  row(1, 10, "4", "2.5");
  row(2, 20, "2", "1");
  row(3, 30, "1.5", "3");
  row(4, 40, "1", "1");
  rt::WorkArea* w = session_.area("traut");
  ASSERT_TRUE(w->go(2));
  ASSERT_TRUE(w->delete_records());
  refuse_.refused = 40;
  // The answer is queued before the run because the question about deleted rows comes up inside
  // it, with nobody there to reply.
  messages_.answer(2);  // Da to the deleted row
  ReimpServices s{session_, messages_};
  // Server mode is set twice, here for the import and in run() for the document runner.
  s.server = true;
  Reimp p(s);
  const trans::AutoResult r = run(p);
  ASSERT_TRUE(r.ok) << r.message;
  // Casting to char makes the server's decimals comparable as text with their full scale, so 4
  // reads as 4.000. Articles 20 (deleted) and 40 (refused) must be absent.
  EXPECT_EQ(firm_.rows("select artnr, cast(cant as char), cast(prun as char), lp from tran "
                       "where fetr = 're' and nrdo = 31 order by artnr"),
            (std::vector<std::vector<std::string>>{{"10", "4.000", "2.5000", "1"},
                                                   {"30", "1.500", "3.0000", "1"}}));
  // 4 + 1.5 = 5.5, the quantities of the two posted lines.
  EXPECT_EQ(firm_.one("select cast(sum(stoc) as char) from stoc where artnr in (10, 30)"), "5.500")
      << "the triggers moved the stock of the lines written";
  const auto ww = messages_.texts("ww");
  // Four rows less the deleted one and the refused one leave 2 in the message.
  EXPECT_NE(std::find(ww.begin(), ww.end(), "2 pozitii adaugate."), ww.end());
}

// The sale price a posted row carries reaches the server's article, not only the window's copy
// of the articles.
TEST_F(MariaDbReimp, APostedRowsSalePriceReachesTheServersArticle) {
  // With strict mode off, MariaDB gives the columns left out of the next insert their implicit
  // defaults instead of rejecting it.
  firm_.exec("set sql_mode = ''");
  firm_.exec("insert into fismat (artnr, dema, prva) values (10, 'BERE', 1)");
  auto fmdc = session_.create_cursor(
      "fmdc", "artnr N(8), prva N(14,4), prv1 N(14,4), vvta C(3), v1vta C(3), pcua N(14,4)");
  ASSERT_TRUE(fmdc);
  // The window's copy starts at the same price as the server's article, 1, so the 5 found in each
  // at the end must come from the posted row.
  ASSERT_TRUE(session_.insert_into(
      "fmdc", {{"artnr", rt::Value::numeric(10)}, {"prva", rt::Value::numeric(1)}}));
  rt::cdx::TagSpec tag;
  tag.expression = tag.tag = "artnr";
  ASSERT_TRUE((*fmdc)->index_on(tag));
  row(1, 10, "4", "2.5");
  ReimpServices s{session_, messages_};
  s.server = true;
  s.prices.pvar = "im";
  s.prices.prvre = true;
  // The price step gets the station's own link. The dereference needs that link to be present, and
  // the station outlives the program that uses the pointer.
  s.prices.server = &*station_.link;
  Reimp p(s);
  const trans::AutoResult r = run(p);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(firm_.one("select cast(prva as char) from fismat where artnr = 10"), "5.0000");
  ASSERT_TRUE((*fmdc)->go_top());
  EXPECT_EQ((*fmdc)->value("prva")->number(), rt::Decimal(5));
}

}  // namespace
}  // namespace flows

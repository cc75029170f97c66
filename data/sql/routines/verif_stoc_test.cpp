/*
 * Runs VerifStoc against a real server database, with the browse window and the message boxes
 * replaced by scripted ones. A test writes documents through the firm, whose triggers keep the
 * stock, then damages the data with direct SQL and runs the chosen checks. Afterwards it compares
 * the texts shown, the browses opened and the tables. Answers to questions must be queued before
 * run(), in the order in which the questions come.
 */
#include "data/sql/routines/verif_stoc.h"

#include <gtest/gtest.h>

#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"

namespace sql {
namespace {

class ServerVerifStoc : public ::testing::Test {
 protected:
  void SetUp() override {
    auto c = rt::odbc::Connection::open(firm_.db().connection_string());
    ASSERT_TRUE(c) << c.error().message;
    connection_ = std::move(*c);
  }
  // The verification with a browse that records what it was shown and leaves with the first
  // button when `leave_with_first` says so, deleting the rows `delete_rows` picks.
  VerifStoc verif() {
    // The callback captures the fixture, so the returned object must not outlive the test.
    // leave_with_first and delete_rows are read when a browse opens, so they may also be set after
    // this call.
    return VerifStoc(
        *connection_, firm_.switches(), messages_,
        [this](const VerifBrowse& b, rt::odbc::ResultSet& rows, std::vector<bool>& marked) {
          browsed_.push_back(b);
          browsed_rows_.push_back(rows.rows.size());
          if (delete_rows) delete_rows(rows, marked);
          return leave_with_first;
        },
        "localhost", "2026-12-31");
  }
  // Header and line share fetr, `FA` and nrdo, which makes the document consistent for the orphan
  // checks. Give each call in a test its own `no`.
  void document(const std::string& fetr, int nrdo, int no, int artnr, const std::string& cant) {
    firm_.header(fetr, "FA", nrdo);
    firm_.line({.fetr = fetr, .nrdo = nrdo, .no = no, .artnr = artnr, .lp = 1, .cant = cant});
  }

  // Declared before connection_, so the connection is destroyed first, while the firm's database
  // object still exists.
  test::ServerFirm firm_;
  std::unique_ptr<rt::odbc::Connection> connection_;
  lib::ScriptedMessages messages_;
  std::vector<VerifBrowse> browsed_;
  std::vector<size_t> browsed_rows_;
  bool leave_with_first = true;
  std::function<void(rt::odbc::ResultSet&, std::vector<bool>&)> delete_rows;
};

TEST_F(ServerVerifStoc, WithEveryFlagOffNothingRuns) {
  VerifStoc v = verif();
  v.set_tot(false);
  EXPECT_FALSE(v.dotrmst || v.dofdmtr || v.dotrmfd || v.dotsok || v.dovstoc);
  v.run();
  EXPECT_TRUE(messages_.shown().empty());
  v.set_tot(true);
  EXPECT_TRUE(v.dotrmst && v.dofdmtr && v.dotrmfd && v.dotsok && v.dovstoc);
}

TEST_F(ServerVerifStoc, ConsistentDataShowsOnlyTheStatusAndDateCoerente) {
  document("re", 1, 1, 100, "5");
  VerifStoc v = verif();
  v.run();
  EXPECT_TRUE(browsed_.empty());
  // Five pairs of status and OK, nothing else: a repair would add its count message to this same
  // list.
  EXPECT_EQ(messages_.texts("ww"),
            (std::vector<std::string>{"Tranzactii care lipsesc din stoc..", "OK",
                                      "Documente care lipsesc din tranzactii..", "OK",
                                      "Tranzactii care lipsesc din fisdoc..", "OK",
                                      "Transferuri gresite..", "OK", "Verificare stoc..", "OK"}));
  ASSERT_EQ(messages_.texts("msgbox").size(), 1u);
  EXPECT_EQ(messages_.shown().back().title, "[localhost] > verificare stoc");
  EXPECT_EQ(messages_.texts("msgbox")[0], "DATE COERENTE");
}

TEST_F(ServerVerifStoc, TheStockCheckRepairsAndThenFindsTheDataCoherent) {
  document("re", 1, 1, 100, "5");
  document("va", 2, 2, 100, "3");
  // Lines of 5 in and 3 out leave a stock of 2. Writing 11 straight into stoc changes no line, so
  // the check finds the difference and the repair must bring back 2.000.
  firm_.exec("update stoc set stoc = 11 where artnr = 100");
  VerifStoc v = verif();
  v.set_tot(false);
  v.dovstoc = true;
  v.run();
  ASSERT_EQ(browsed_.size(), 1u);
  EXPECT_EQ(browsed_[0].button, "Repara");
  EXPECT_NE(browsed_[0].title.find(" sec] POZITII CU STOC GRESIT (CTRL+S: calcul dif, stoc1)"),
            std::string::npos);
  EXPECT_EQ(firm_.stock(100, 1), "2.000");
  const auto ww = messages_.texts("ww");
  EXPECT_NE(std::find(ww.begin(), ww.end(), "Reparare.."), ww.end());
  EXPECT_EQ(messages_.texts("msgbox"), (std::vector<std::string>{"DATE COERENTE"}));
}

TEST_F(ServerVerifStoc, LeavingTheStockBrowseOtherwiseRepairsNothing) {
  document("re", 1, 1, 100, "5");
  firm_.exec("update stoc set stoc = 11 where artnr = 100");
  leave_with_first = false;
  VerifStoc v = verif();
  v.set_tot(false);
  v.dovstoc = true;
  v.run();
  EXPECT_EQ(firm_.stock(100, 1), "11.000");
  EXPECT_EQ(messages_.texts("ww").back(), "Nu s-au reparat datele. Apasati o tasta..");
}

TEST_F(ServerVerifStoc, OrphanLinesOfEveryTableAreOfferedAndANoLeavesTheRest) {
  document("re", 1, 1, 100, "5");
  firm_.header("cc", "CD", 3);
  firm_.order_line("ctran", "cc", "CD", 3, 1);
  // Without headers both the `tran` and the `ctran` line become orphans, which gives the one
  // browse its 2 rows.
  firm_.exec("delete from fisdoc");
  VerifStoc v = verif();
  v.set_tot(false);
  v.dotrmfd = true;
  // One answer is used per question. The no for CTRAN ends the deletions but not the check, so a
  // third answer is needed for the headers.
  messages_.answer(lib::kNuda_Da);  // TRAN
  messages_.answer(lib::kNuda_Nu);  // CTRAN
  messages_.answer(lib::kNuda_Nu);  // placeholder headers
  v.run();
  ASSERT_EQ(browsed_.size(), 1u);
  EXPECT_EQ(browsed_rows_[0], 2u);
  EXPECT_EQ(messages_.texts("nuda"), (std::vector<std::string>{"Stergeti 1 pozitii din TRAN ?",
                                                               "Stergeti 1 pozitii din CTRAN ?",
                                                               "Adaugati pozitii in fisdoc?"}));
  EXPECT_EQ(firm_.one("select count(*) from tran"), "0");
  EXPECT_EQ(firm_.one("select count(*) from ctran"), "1");
  EXPECT_EQ(firm_.one("select count(*) from fisdoc"), "0");
}

TEST_F(ServerVerifStoc, ALineDeletedInTheBrowseStaysOnTheServer) {
  document("re", 1, 1, 100, "5");
  document("re", 2, 2, 100, "1");
  firm_.exec("delete from fisdoc");
  // Marks the row whose nrdo, at index 3 of the check's result, is 2. Moving that column in the
  // query would break this test.
  delete_rows = [](rt::odbc::ResultSet& rows, std::vector<bool>& marked) {
    for (size_t r = 0; r < rows.rows.size(); ++r)
      marked[r] = rows.rows[r][3].number() == rt::Decimal(2);  // nrdo
  };
  VerifStoc v = verif();
  v.set_tot(false);
  v.dotrmfd = true;
  messages_.answer(lib::kNuda_Da);
  messages_.answer(lib::kNuda_Da);
  v.run();
  // Two orphans less the marked one leave 1 to delete. Document 2 keeps its line, and the second
  // yes gives it a placeholder header, whose fetr, nrdo and nota join to `re2!!trmfd`.
  EXPECT_EQ(messages_.texts("nuda")[0], "Stergeti 1 pozitii din TRAN ?");
  EXPECT_EQ(firm_.one("select group_concat(nrdo) from tran"), "2");
  EXPECT_EQ(firm_.one("select concat(fetr, nrdo, nota) from fisdoc"), "re2!!trmfd");
}

// The key before the `=` is not looked at, so a string that begins with DRIVER yields the driver
// and not the SERVER value.
TEST_F(ServerVerifStoc, ServerNameIsTheFirstValueOfTheConnectionString) {
  EXPECT_EQ(VerifStoc::server_of("DRIVER={the driver};SERVER=db1;UID=x"), "{the driver}");
  EXPECT_EQ(VerifStoc::server_of("dsn=firma"), "firma");
  EXPECT_EQ(VerifStoc::server_of("nothing"), "");
}

}  // namespace
}  // namespace sql

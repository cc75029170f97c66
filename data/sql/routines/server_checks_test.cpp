/*
 * Tests the consistency checks and their repairs against a live database. A test fills its own
 * firm, with the triggers keeping stock and transfer halves in step, then breaks a table with a
 * direct statement and runs a check. The result set of that check is the work list handed to the
 * repair, so what changes between the two calls shows whether a repair keeps to the listed rows
 * and looks at the server again before it writes. Setup statements go through firm_, while checks
 * and repairs use a second connection to the same database.
 */
#include "data/sql/routines/server_checks.h"

#include <gtest/gtest.h>

#include "data/sql/routines/test_server_firm.h"
#include "runtime/value/blanks.h"

namespace sql {
namespace {

using rt::odbc::ResultSet;

class ServerChecksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto c = rt::odbc::Connection::open(firm_.db().connection_string());
    // A fatal failure in SetUp keeps the test body from running, so the tests may dereference
    // connection_ without testing it again.
    ASSERT_TRUE(c) << c.error().message;
    connection_ = std::move(*c);
  }

  // A failed check is recorded as a test failure and gives an empty set. A test that expects no
  // rows therefore still fails when the query itself could not run. EXPECT is used because ASSERT
  // needs a function that returns void.
  ResultSet check(ServerCheck which) {
    auto r = run_check(*connection_, firm_.switches(), which);
    EXPECT_TRUE(r) << r.error().message;
    return r ? std::move(r).value() : ResultSet{};
  }
  // Finds the column by name without regard to ASCII case and takes the first match. A null and an
  // absent column get marker texts of their own, so neither passes for an empty cell. Numbers keep
  // their scale, hence expectations such as "12.000". The row index goes through at(), so the
  // tests assert the row count before they read cells.
  static std::string cell(const ResultSet& rows, size_t row, std::string_view column) {
    for (size_t i = 0; i < rows.columns.size(); ++i) {
      if (!rt::ascii_iequal(rows.columns[i].name, column)) continue;
      const rt::Value& v = rows.rows.at(row).at(i);
      if (v.is_null()) return "<null>";
      return v.is_text() ? std::string(rt::trim_blanks(v.text())) : v.number().to_string();
    }
    return "<no column>";
  }
  // The initial stock of a key: its kstoc row, and its stock row holding as much.
  void initial(int artnr, int lp, const std::string& qty) {
    // Both tables get the same quantity because no line in tran explains an opening stock: with
    // kstoc 10 and no movements, stoc must be 10 for the recalculation to agree.
    for (const char* t : {"kstoc", "stoc"}) {
      firm_.exec(std::string("insert into ") + t +
                 " (artnr, tl, lp, prun, stoc, lot, dflag, dtre, ultf) values (" +
                 std::to_string(artnr) + ", '', " + std::to_string(lp) + ", 10, " + qty +
                 ", '', 0, '2026-01-01', 0)");
    }
  }
  // A document of one line, as the program writes it: the triggers make the header's stock.
  void document(const std::string& fetr, int nrdo, int no, int artnr, const std::string& cant,
                int dest = 0) {
    // The header goes in before the line because the receiving half of a transfer takes its place
    // from the header's destination.
    firm_.header(fetr, fetr == "ts" ? "AV" : "FA", nrdo, "2026-12-01", dest, "");
    firm_.line({.fetr = fetr,
                .fldo = fetr == "ts" ? "AV" : "FA",
                .nrdo = nrdo,
                .no = no,
                .artnr = artnr,
                .lp = 1,
                .cant = cant});
  }

  // Declared before connection_, so it is destroyed after it: the connection closes while the
  // firm's database still exists.
  test::ServerFirm firm_;
  std::unique_ptr<rt::odbc::Connection> connection_;
};

// For article 100 the recalculation is 10 opening + 5 received - 3 sold = 12. The stock row is
// then forced to 11, which leaves a difference of 12 - 11 = 1.
TEST_F(ServerChecksTest, AStockRowIsRecalculatedAndOnlyTheListedOnesAreRepaired) {
  initial(100, 1, "10");
  document("re", 1, 1, 100, "5");
  document("va", 2, 2, 100, "3");
  document("re", 3, 3, 200, "4");  // consistent: never listed
  document("re", 4, 4, 400, "7");
  ASSERT_EQ(firm_.stock(100, 1), "12.000");
  // Writing to stoc directly goes past the triggers on tran, which is how the row comes to
  // disagree with its lines.
  firm_.exec("update stoc set stoc = 11 where artnr = 100");

  ResultSet rows = check(ServerCheck::vstoc);
  ASSERT_EQ(rows.rows.size(), 1u);
  EXPECT_EQ(cell(rows, 0, "artnr"), "100");
  EXPECT_EQ(cell(rows, 0, "kstoc"), "10.000");
  EXPECT_EQ(cell(rows, 0, "rec"), "5.000");
  EXPECT_EQ(cell(rows, 0, "vanz"), "3.000");
  EXPECT_EQ(cell(rows, 0, "stoc"), "11.000");
  // Works on the rows in memory; the repair below receives them after this step.
  calc1(rows);
  EXPECT_EQ(cell(rows, 0, "dif"), "1.000");
  EXPECT_EQ(cell(rows, 0, "stoc1"), "12.000");

  // Found wrong after the check: not listed, so not touched.
  firm_.exec("update stoc set stoc = 1 where artnr = 400");
  auto repaired = repara(*connection_, firm_.switches(), rows);
  ASSERT_TRUE(repaired) << repaired.error().message;
  EXPECT_EQ(*repaired, 1);
  EXPECT_EQ(firm_.stock(100, 1), "12.000");
  EXPECT_EQ(firm_.stock(400, 1), "1.000");
  // The full check now finds article 400, whose lines say 7 while its row says 1. This proves the
  // repair passed over it because it was not listed, not because it was right.
  ResultSet again = check(ServerCheck::vstoc);
  ASSERT_EQ(again.rows.size(), 1u);
  EXPECT_EQ(cell(again, 0, "artnr"), "400");
}

// The sending line must be counted as outgoing by the check as well: 10 - 4 = 6. A recalculation
// that ignored it would arrive at 10 and list the row.
TEST_F(ServerChecksTest, ATransferOutCountsAgainstItsStockRow) {
  initial(100, 1, "10");
  document("ts", 1, 1, 100, "4", 2);
  EXPECT_EQ(firm_.stock(100, 1), "6.000");
  EXPECT_TRUE(check(ServerCheck::vstoc).rows.empty());
}

TEST_F(ServerChecksTest, MissingStockRowsAreAddedForTheListedKeys) {
  document("re", 1, 1, 100, "5");
  // A second line of the same key gives two listed rows but one distinct key, so one stock row is
  // to be added, not two.
  firm_.line({.fetr = "re", .nrdo = 1, .no = 2, .artnr = 100, .lp = 1, .cant = "2"});
  firm_.exec("delete from stoc where artnr = 100");
  const ResultSet rows = check(ServerCheck::trmst);
  ASSERT_EQ(rows.rows.size(), 2u);
  EXPECT_EQ(cell(rows, 0, "FILE"), "TRAN");
  EXPECT_EQ(cell(rows, 0, "stoc_artnr"), "<null>");
  EXPECT_EQ(distinct_stock_keys(firm_.switches(), rows), 1u);
  auto added = add_stock_rows(*connection_, firm_.switches(), rows);
  ASSERT_TRUE(added) << added.error().message;
  EXPECT_EQ(*added, 1);
  // The added row starts at zero although the lines sum to 5 + 2 = 7. This repair restores the key
  // and does not recalculate the quantity.
  EXPECT_EQ(firm_.stock(100, 1), "0.000");
  EXPECT_TRUE(check(ServerCheck::trmst).rows.empty());
  // A second repair of the same list finds nothing left to add.
  auto twice = add_stock_rows(*connection_, firm_.switches(), rows);
  ASSERT_TRUE(twice);
  EXPECT_EQ(*twice, 0);
}

TEST_F(ServerChecksTest, HeadersWithoutLinesGoUnlessTheyGotLinesMeanwhile) {
  document("re", 1, 1, 100, "5");
  firm_.header("re", "FA", 5);
  firm_.header("re", "FA", 6);
  firm_.header("cc", "CD", 7);
  firm_.header("cc", "CD", 8);
  // Header 8 has its line in ctran, not in tran, so it must not be listed. That leaves headers 5,
  // 6 and 7.
  firm_.order_line("ctran", "cc", "CD", 8, 1);
  const ResultSet rows = check(ServerCheck::fdmtr);
  ASSERT_EQ(rows.rows.size(), 3u);
  // Header 6 gets its line after the check: it stays.
  firm_.line({.fetr = "re", .nrdo = 6, .no = 9, .artnr = 100, .lp = 1, .cant = "1"});
  auto gone = delete_headers(*connection_, firm_.switches(), rows);
  ASSERT_TRUE(gone) << gone.error().message;
  // Three headers were listed and two go, because the deletion tests for lines again at the time
  // it runs.
  EXPECT_EQ(*gone, 2);
  EXPECT_EQ(firm_.headers("nrdo in (5, 7)"), "0");
  EXPECT_EQ(firm_.headers("nrdo in (1, 6, 8)"), "3");
  EXPECT_TRUE(check(ServerCheck::fdmtr).rows.empty());
}

TEST_F(ServerChecksTest, LinesWithoutHeaderAreDeletedPerTableOrGetAPlaceholderHeader) {
  document("re", 1, 1, 100, "5");
  document("re", 2, 2, 100, "1");
  firm_.header("cc", "CD", 3);
  firm_.order_line("ctran", "cc", "CD", 3, 1);
  // Removing every header at once orphans the two lines in tran and the one in ctran.
  firm_.exec("delete from fisdoc");
  ResultSet rows = check(ServerCheck::trmfd);
  ASSERT_EQ(rows.rows.size(), 3u);
  EXPECT_EQ(orphan_lines_of(rows, "TRAN"), 2u);
  // The line of document 2 was deleted in the browse: it stays on the server.
  std::vector<bool> marked(rows.rows.size(), false);
  // A true mark takes the row out of the work: it is neither counted by orphan_lines_of nor
  // deleted. Marks are matched to rows by index, so the vector is as long as the row list.
  for (size_t r = 0; r < rows.rows.size(); ++r)
    marked[r] = cell(rows, r, "FILE") == "TRAN" && cell(rows, r, "nrdo") == "2";
  EXPECT_EQ(orphan_lines_of(rows, "TRAN", marked), 1u);
  auto gone = delete_orphan_lines(*connection_, firm_.switches(), rows, "TRAN", marked);
  ASSERT_TRUE(gone) << gone.error().message;
  EXPECT_EQ(*gone, 1);
  EXPECT_EQ(firm_.one("select group_concat(nrdo) from tran"), "2");
  // This table name is refused with an error, which differs from a successful deletion of zero
  // lines.
  EXPECT_FALSE(delete_orphan_lines(*connection_, firm_.switches(), rows, "TRAN_TSI"));

  // The list is read again because the line of document 1 is gone by now, and a header made from
  // the old list would stand without lines.
  rows = check(ServerCheck::trmfd);
  ASSERT_EQ(rows.rows.size(), 2u);
  auto made = add_placeholder_headers(*connection_, firm_.switches(), rows);
  ASSERT_TRUE(made) << made.error().message;
  EXPECT_EQ(*made, 2);
  EXPECT_EQ(firm_.one("select group_concat(concat(fetr, nrdo, nota) order by nrdo) from fisdoc"),
            "re2!!trmfd,cc3!!trmfd");
  EXPECT_TRUE(check(ServerCheck::trmfd).rows.empty());
}

// Document 1 has a half with a wrong quantity, document 2 has lost its half, and number 9 is a
// half without a sending line. Document 3 stays right and must not be listed.
TEST_F(ServerChecksTest, WrongTransferHalvesAreWrittenAgainFromTheirLines) {
  initial(100, 1, "20");
  document("ts", 1, 1, 100, "4", 2);
  document("ts", 2, 2, 100, "3", 2);
  document("ts", 3, 3, 100, "1", 2);
  ASSERT_EQ(firm_.one("select count(*) from tran_tsi"), "3");
  firm_.exec("update tran_tsi set cant = 99 where nrdo = 1");
  firm_.exec("delete from tran_tsi where nrdo = 2");
  firm_.exec(
      "insert into tran_tsi (fetr, fldo, nrdo, no, artnr, tl, lp, prun, prva, sold, tva, "
      "lot, cant) values ('ts', 'AV', 9, 9, 100, '', 2, 10, 0, 0, 19, '', 5)");
  ResultSet rows = check(ServerCheck::tsok);
  ASSERT_EQ(rows.rows.size(), 3u);
  // Keyed by table and document number, so the comparison does not depend on the order in which
  // the check returns its rows.
  std::map<std::string, std::string> seen;
  for (size_t r = 0; r < rows.rows.size(); ++r) {
    seen[cell(rows, r, "FILE") + cell(rows, r, "nrdo")] =
        cell(rows, r, "NEW") + "/" + cell(rows, r, "cant_");
  }
  EXPECT_EQ(seen, (std::map<std::string, std::string>{
                      {"TRAN1", "0/1"}, {"TRAN2", "1/0"}, {"TRAN_TSI9", "1/0"}}));
  // Before this call the halves at place 2 hold 99 + 1 + 5 = 105; afterwards they hold 4 + 3 + 1 =
  // 8, and the stock row must follow.
  auto fixed = repair_transfers(*connection_, firm_.switches(), rows);
  ASSERT_TRUE(fixed) << fixed.error().message;
  EXPECT_EQ(*fixed, 4);  // one half dropped and made again, one made, one orphan dropped
  EXPECT_TRUE(check(ServerCheck::tsok).rows.empty());
  EXPECT_EQ(firm_.one("select group_concat(concat(nrdo, ':', cast(cant as char), '@', lp) order "
                      "by nrdo) from tran_tsi"),
            "1:4.000@2,2:3.000@2,3:1.000@2");
  // The receiving place holds what the three transfers brought.
  EXPECT_EQ(firm_.stock(100, 2), "8.000");
}

TEST_F(ServerChecksTest, ConsistentDataListsNothing) {
  initial(100, 1, "10");
  document("re", 1, 1, 100, "5");
  document("ts", 2, 2, 100, "2", 2);
  for (ServerCheck c : {ServerCheck::trmst, ServerCheck::fdmtr, ServerCheck::trmfd,
                        ServerCheck::tsok, ServerCheck::vstoc}) {
    EXPECT_TRUE(check(c).rows.empty()) << static_cast<int>(c);
  }
  // A result set without columns or rows is valid input: the repair succeeds and reports zero
  // rows.
  ResultSet none;
  auto r = repara(*connection_, firm_.switches(), none);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, 0);
}

}  // namespace
}  // namespace sql

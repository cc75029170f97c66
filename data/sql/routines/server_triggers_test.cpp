// The triggers of the line, mirror, header, stock and client tables, driven by the rows the
// program writes.
#include <gtest/gtest.h>

#include <barrier>
#include <string>
#include <string_view>
#include <thread>

#include "data/sql/routines/test_server_firm.h"

namespace sql {
namespace {

using test::Line;
using test::ServerFirm;

// Two sessions making the first rows of one stock key or one header can meet in the server's
// key locks; the server then rolls one statement back whole and asks for it again ("40001"),
// as a station does.
void exec_asking_again(tst::OdbcLink& link, const std::string& statement) {
  // Five tries at most: the fifth refusal, or an error of another kind, goes on to the caller.
  // Running the text again cannot count a line twice, because the refused statement left nothing
  // behind.
  for (int attempt = 1;; ++attempt) {
    try {
      link.exec(statement);
      return;
    } catch (const std::exception& e) {
      // The state is looked for with its colons, so the same digits inside a key or a message do
      // not pass for a deadlock.
      if (attempt == 5 || std::string_view(e.what()).find(": 40001:") == std::string_view::npos)
        throw;
    }
  }
}

// SQL text, not a date: it goes into conditions without quotes, so the server's clock gives both
// the stamp and the day it is compared with.
const char* kToday = "curdate()";

// Follows one sale document from its first line to its last. Stock moves against the quantity
// sold: 3 and then 2 units give -3 and -5, and deleting both lines brings it back to 0.
TEST(MariaDbServerTriggers, TheFirstLineMakesTheHeaderAndTheLastDeleteRemovesIt) {
  ServerFirm firm;
  ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
  const std::string doc = "fetr = 'va' and fldo = 'FA' and nrdo = 1";
  firm.line({.no = 1, .cant = "3"});
  EXPECT_EQ(firm.headers(doc + " and datacreat = " + kToday), "1");
  EXPECT_EQ(firm.stock(100, 1), "-3.000");  // no stock row before: made with the minus
  // The stamp is set back by hand because the header was made today; without this the next check
  // would pass even if the second line stamped nothing.
  firm.exec("update fisdoc set datamodif = '2020-01-01'");
  firm.line({.no = 2, .cant = "2"});
  EXPECT_EQ(firm.headers(doc + " and datamodif = " + kToday), "1");
  EXPECT_EQ(firm.stock(100, 1), "-5.000");

  // Set back once more, so that today's date can come only from the delete that follows.
  firm.exec("update fisdoc set datamodif = '2020-01-01'");
  firm.exec("delete from tran where no = 1");
  EXPECT_EQ(firm.headers(doc + " and datamodif = " + kToday), "1");
  firm.exec("delete from tran where no = 2");
  EXPECT_EQ(firm.headers(doc), "0");
  EXPECT_EQ(firm.stock(100, 1), "0.000");
  // The stock row outlives its lines: it stays at zero instead of being removed with the header.
  EXPECT_EQ(firm.one("select count(*) from stoc"), "1");
}

// A receiving half written without its line number takes the next one of its document, as
// MyISAM numbered it; one given keeps its number; a rollback takes the half and its stock back.
TEST(MariaDbServerTriggers, AReceivingHalfWithoutANumberTakesTheNextOfItsDocument) {
  ServerFirm firm;
  ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
  const std::string cols =
      "insert into tran_tsi (fetr, fldo, nrdo, artnr, tl, lp, prun, prva, sold, tva, lot, cant";
  // Values from artnr on: article 100, blank tl, location 2, price 10, tva 19, no batch and one
  // unit. The closing parenthesis is part of the text, so a further column needs it cut off first.
  const std::string rest = "100, '', 2, 10, 0, 0, 19, '', 1)";
  firm.exec(cols + ") values ('ts', 'NT', 4, " + rest);
  // Cuts the parenthesis to append the line number 9 as the last value.
  firm.exec(cols + ", no) values ('ts', 'NT', 4, " + rest.substr(0, rest.size() - 1) + ", 9)");
  // The next number is the highest plus one, not the count plus one: after 1 and 9 it is 10, not
  // 3.
  firm.exec(cols + ") values ('ts', 'NT', 4, " + rest);
  // Another number, and below another document type, start again at 1, so fldo and nrdo both take
  // part in the numbering.
  firm.exec(cols + ") values ('ts', 'NT', 5, " + rest);
  firm.exec(cols + ") values ('ts', 'FA', 4, " + rest);
  EXPECT_EQ(firm.one("select group_concat(concat(fldo, nrdo, '/', no) order by fldo, nrdo, no) "
                     "from tran_tsi"),
            "FA4/1,NT4/1,NT4/9,NT4/10,NT5/1");
  // Five halves of one unit each, all at location 2. These rows are written straight into
  // tran_tsi, so its own triggers must move the stock.
  EXPECT_EQ(firm.stock(100, 2), "5.000");
  firm.exec("start transaction");
  firm.exec(cols + ") values ('ts', 'NT', 4, " + rest);
  firm.exec("rollback");
  EXPECT_EQ(firm.one("select count(*) from tran_tsi"), "5");
  EXPECT_EQ(firm.stock(100, 2), "5.000");
}

// A transfer takes from the line's location (1) and gives to the header's destination (2). Each
// step checks both ends, since a trigger that mends one side only would still look right on the
// other.
TEST(MariaDbServerTriggers, ATransferMovesBothStocksAndDeletingItPutsThemBack) {
  ServerFirm firm;
  // The header comes before the line because the receiving half takes its location from the
  // header's destination at the moment it is written.
  firm.header("ts", "NT", 4, "2026-12-01", 2);
  // Ten units received at location 1 give the source a start above zero: 10 - 3 = 7 after the
  // transfer.
  firm.line({.fetr = "re", .fldo = "NI", .nrdo = 1, .cant = "10"});
  const Line ts = {.fetr = "ts", .fldo = "NT", .nrdo = 4, .no = 7, .cant = "3"};
  firm.line(ts);
  EXPECT_EQ(firm.stock(100, 1), "7.000");
  EXPECT_EQ(firm.stock(100, 2), "3.000");
  // The half keeps the line's number 7 and quantity, has a blank tl, and stands at location 2, the
  // destination of the header.
  EXPECT_EQ(firm.one("select concat(fetr, '|', no, '|', tl, '|', lp, '|', cant) from tran_tsi"),
            "ts|7||2|3.000");

  // From 3 to 5 units: the source goes from 7 to 5 and the destination from 3 to 5, so the old
  // quantity is undone before the new one counts.
  firm.exec("update tran set cant = 5 where fetr = 'ts'");
  EXPECT_EQ(firm.stock(100, 1), "5.000");
  EXPECT_EQ(firm.stock(100, 2), "5.000");
  EXPECT_EQ(firm.one("select cast(cant as char) from tran_tsi"), "5.000");

  // A new article changes the stock key at both ends. Article 100 returns to 10 and 0, as if never
  // transferred, and article 200 takes over the whole move with -5 and 5.
  firm.exec("update tran set artnr = 200 where fetr = 'ts'");
  EXPECT_EQ(firm.stock(100, 1), "10.000");
  EXPECT_EQ(firm.stock(100, 2), "0.000");
  EXPECT_EQ(firm.stock(200, 1), "-5.000");
  EXPECT_EQ(firm.stock(200, 2), "5.000");

  // Article 100 must still show 10: the receipt behind it is not part of the deleted transfer.
  firm.exec("delete from tran where fetr = 'ts'");
  EXPECT_EQ(firm.stock(200, 1), "0.000");
  EXPECT_EQ(firm.stock(200, 2), "0.000");
  EXPECT_EQ(firm.stock(100, 1), "10.000");
  EXPECT_EQ(firm.one("select count(*) from tran_tsi"), "0");
  EXPECT_EQ(firm.headers("fetr = 'ts'"), "0");
}

// Covers updates that change which rows a line belongs to: its header, its receiving half, or the
// location of that half. Old places must be emptied and new ones filled in one statement.
TEST(MariaDbServerTriggers, ChangingAKindOrADestinationMovesBothStocks) {
  ServerFirm firm;
  firm.header("ts", "NT", 4, "2026-12-01", 2);
  firm.line({.fetr = "ts", .fldo = "NT", .nrdo = 4, .no = 1, .cant = "3"});
  // Only the header changes here, no line; the receiving half has to follow it from location 2 to
  // 3 and take its 3 units along.
  firm.exec("update fisdoc set dest = 3 where fetr = 'ts'");
  EXPECT_EQ(firm.stock(100, 2), "0.000");
  EXPECT_EQ(firm.stock(100, 3), "3.000");
  EXPECT_EQ(firm.one("select lp from tran_tsi"), "3");

  // A transfer line turned into a consumption: the destination gives its units back.
  firm.exec("update tran set fetr = 'co' where fetr = 'ts'");
  // A consumption takes from location 1 just as the transfer did, so the source stays at -3 while
  // only the receiving side is undone.
  EXPECT_EQ(firm.stock(100, 1), "-3.000");
  EXPECT_EQ(firm.stock(100, 3), "0.000");
  EXPECT_EQ(firm.one("select count(*) from tran_tsi"), "0");
  EXPECT_EQ(firm.headers("fetr = 'ts'"), "0");  // its last line left it
  // The update makes the header of the new kind under the same type and number, as an insert
  // would.
  EXPECT_EQ(firm.headers("fetr = 'co' and fldo = 'NT' and nrdo = 4"), "1");

  // And back: the mirror comes again with the destination of the transfer's header.
  firm.header("ts", "NT", 5, "2026-12-01", 6);
  // Kind and number change together, so the half must be built from header 5 with destination 6,
  // not from the line's old number 4.
  firm.exec("update tran set fetr = 'ts', nrdo = 5 where fetr = 'co'");
  EXPECT_EQ(firm.stock(100, 1), "-3.000");
  EXPECT_EQ(firm.stock(100, 6), "3.000");
  EXPECT_EQ(firm.one("select concat(nrdo, '|', lp) from tran_tsi"), "5|6");
  EXPECT_EQ(firm.headers("fetr = 'co'"), "0");

  // Moved to a transfer without a header: the line makes it, and the mirror stands at its
  // blank destination until the header is given one.
  firm.exec("update tran set nrdo = 8 where fetr = 'ts'");
  // The 3 units leave location 6 and land at location 0, which is how the blank destination of the
  // new header reads as a number.
  EXPECT_EQ(firm.stock(100, 6), "0.000");
  EXPECT_EQ(firm.stock(100, 0), "3.000");
  EXPECT_EQ(firm.one("select concat(nrdo, '|', lp) from tran_tsi"), "8|0");
  // One header, not two: number 5 lost its only line and went, while number 8 was made by the
  // update.
  EXPECT_EQ(firm.headers("fetr = 'ts'"), "1");
  firm.exec("update fisdoc set dest = 6 where fetr = 'ts' and nrdo = 8");
  EXPECT_EQ(firm.stock(100, 6), "3.000");
  EXPECT_EQ(firm.stock(100, 0), "0.000");

  // A receipt line moved to another receipt: the first header goes, the other is made.
  firm.line({.fetr = "re", .fldo = "NI", .nrdo = 1, .no = 9, .artnr = 300, .cant = "4"});
  firm.exec("update tran set nrdo = 2 where fetr = 're'");
  EXPECT_EQ(firm.headers("fetr = 're' and nrdo = 1"), "0");
  EXPECT_EQ(firm.headers("fetr = 're' and nrdo = 2"), "1");
  // Moving a line between documents takes its 4 units out and puts them in again, so the stock
  // ends where it was.
  EXPECT_EQ(firm.stock(300, 1), "4.000");
}

// A line of kind tr neither adds nor takes: its 4 units leave the stock at zero and write no
// receiving half.
TEST(MariaDbServerTriggers, AKindWithoutSignMakesAMissingStockRowWithNothing) {
  ServerFirm firm;
  firm.line({.fetr = "tr", .fldo = "NT", .cant = "4"});
  EXPECT_EQ(firm.stock(100, 1), "0.000");
  EXPECT_EQ(firm.one("select count(*) from tran_tsi"), "0");
}

TEST(MariaDbServerTriggers, StockKeysFollowTheVariantAndTheBatchesSwitch) {
  struct Row {
    const char* variant;
    bool islot;
    const char* rows_for_prvp;  // stock rows after two lines that differ only in prvp
    const char* rows_for_lot;   // ... only in lot
  };
  // Batches split the stock by lot, and the "ia" variant splits it by prvp. With "ia" and no
  // batches, prices 5 and 6 give two rows while lots L1 and L2 share one.
  const Row rows[] = {
      {"", false, "1", "1"}, {"", true, "1", "2"}, {"ia", false, "2", "1"}, {"ia", true, "2", "2"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.variant) + (r.islot ? " with batches" : " without batches"));
    // Each case gets its own database, because variant and batches switch shape the trigger bodies
    // when they are installed.
    ServerFirm firm(test::server_profile(r.variant), r.islot);
    ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
    firm.line({.no = 1, .artnr = 1, .cant = "1", .prvp = "5"});
    firm.line({.no = 2, .artnr = 1, .cant = "1", .prvp = "6"});
    EXPECT_EQ(firm.one("select count(*) from stoc where artnr = 1"), r.rows_for_prvp);
    firm.line({.no = 3, .artnr = 2, .cant = "1", .lot = "L1"});
    firm.line({.no = 4, .artnr = 2, .cant = "1", .lot = "L2"});
    EXPECT_EQ(firm.one("select count(*) from stoc where artnr = 2"), r.rows_for_lot);
    // The total is -2 whether the two units sit in one row or in two; only the split may differ.
    EXPECT_EQ(firm.one("select cast(sum(stoc) as char) from stoc where artnr = 2"), "-2.000");
    // The delete triggers must build the same stock key as the insert did. A key that differed in
    // lot or prvp would leave one row at -1 and make another at 1.
    firm.exec("delete from tran");
    EXPECT_EQ(firm.one("select count(*) from stoc where stoc <> 0"), "0");
  }
}

TEST(MariaDbServerTriggers, AReceiptDateFollowsTheReceiptHeaderOnly) {
  ServerFirm firm;
  firm.header("re", "NI", 1, "2026-11-02");
  firm.line({.fetr = "re", .fldo = "NI", .nrdo = 1, .artnr = 1, .cant = "5"});
  firm.header("va", "FA", 1, "2026-11-02");
  firm.line({.fetr = "va", .fldo = "FA", .nrdo = 1, .no = 2, .artnr = 2, .cant = "5"});
  // A new stock row starts with today's date, even though both headers carry 2026-11-02.
  EXPECT_EQ(firm.one("select count(*) from stoc where dtre = curdate()"), "2");
  // Changes both headers on purpose: the receipt's article must take the new date and the sale's
  // article must keep its own.
  firm.exec("update fisdoc set data = '2026-10-05'");
  EXPECT_EQ(firm.one("select cast(dtre as char) from stoc where artnr = 1"), "2026-10-05");
  EXPECT_EQ(firm.one("select dtre = curdate() from stoc where artnr = 2"), "1");

  // A further line of the receipt carries the header's date to the lines already saved.
  firm.exec("update stoc set dtre = '2020-01-01'");
  firm.line({.fetr = "re", .fldo = "NI", .nrdo = 1, .no = 3, .artnr = 3, .cant = "1"});
  EXPECT_EQ(firm.one("select cast(dtre as char) from stoc where artnr = 1"), "2026-10-05");
}

// The kind's case decides: a line of kind CC makes no header on insert or on update, while cc
// does. Order lines leave the stock table empty either way.
TEST(MariaDbServerTriggers, OrderHeadersComeOnlyWithLowerCaseKinds) {
  ServerFirm firm;
  firm.order_line("ctran", "CC", "CD", 1, 5);
  EXPECT_EQ(firm.headers("1"), "0");
  firm.exec("update ctran set cant = 2");
  EXPECT_EQ(firm.headers("1"), "0");
  firm.order_line("ctran", "cc", "CD", 2, 1);
  firm.order_line("ctran", "cc", "CD", 2, 2);
  EXPECT_EQ(firm.headers("fetr = 'cc' and nrdo = 2"), "1");
  // One of two lines goes and the header must stay; it falls only with the delete after this one.
  firm.exec("delete from ctran where nrdo = 2 and no = 1");
  EXPECT_EQ(firm.headers("fetr = 'cc' and nrdo = 2"), "1");
  firm.exec("delete from ctran where nrdo = 2");
  EXPECT_EQ(firm.headers("1"), "0");
  firm.exec("delete from ctran");
  EXPECT_EQ(firm.one("select count(*) from stoc"), "0");
}

TEST(MariaDbServerTriggers, DeletingTheLastLineRemovesOnlyThatDocumentsRows) {
  ServerFirm firm;
  // Two lines that differ only in the case of fldo, to show that CF and cf count as different
  // documents.
  firm.order_line("ftran", "fc", "CF", 3, 1);
  firm.order_line("ftran", "fc", "cf", 3, 2);
  firm.exec(
      "insert into fdfc (fetr, fldo, nrdo, clivr, cert) values ('fc', 'CF', 3, 'a', ''),"
      " ('fc', 'cf', 3, 'b', ''), ('va', 'CF', 3, 'c', '')");
  firm.header("fc", "CF", 3);
  // Row a alone matches in kind, type and number. Row b differs in the case of fldo and row c in
  // its kind, so both stay.
  firm.exec("delete from ftran where fldo = 'CF'");
  EXPECT_EQ(firm.one("select group_concat(clivr order by clivr) from fdfc"), "b,c");
  EXPECT_EQ(firm.headers("fetr = 'fc'"), "0");

  firm.exec(
      "insert into tran_rx (fetr, fldo, nrdo, artnr, cant, pret, trno, no) values "
      "('rx', 'RX', 5, 1, 1, 1, 0, 1), ('rx', 'RX', 6, 1, 1, 1, 0, 2)");
  firm.exec("insert into fisdrx (nrdo) values (5), (6)");
  firm.header("rx", "RX", 5);
  // Document 5 loses its only line and takes its fisdrx row and its header along; the row of
  // document 6 shows that the number is respected.
  firm.exec("delete from tran_rx where nrdo = 5");
  EXPECT_EQ(firm.one("select group_concat(nrdo) from fisdrx"), "6");
  EXPECT_EQ(firm.headers("fetr = 'rx'"), "0");
}

TEST(MariaDbServerTriggers, DealerClientsKeepTheirLocation) {
  ServerFirm firm;
  // Inserts a client row, filling the mandatory columns that have no default, so the test names
  // only the four columns it is about.
  auto client = [&](int codi, int dcod, bool deal, const std::string& denu) {
    std::string cols = "codi, dcod, deal, denu";
    std::string vals = std::to_string(codi) + ", " + std::to_string(dcod) + ", " +
                       (deal ? "1" : "0") + ", '" + denu + "'";
    // The list comes from the server's own catalogue, so the insert fits whatever columns this
    // firm's cli table has.
    for (const auto& c : firm.rows(
             "select column_name, data_type from information_schema.columns where "
             "table_schema = database() and table_name = 'cli' and is_nullable = 'NO' and "
             "column_default is null and column_name not in ('codi', 'dcod', 'deal', 'denu')")) {
      cols += ", " + c[0];
      // The filler goes by type: a zero date, 0 for decimals and an empty string for the rest.
      vals += c[1] == "date" ? ", '0000-00-00'" : (c[1] == "decimal" ? ", 0" : ", ''");
    }
    firm.exec("insert into cli (" + cols + ") values (" + vals + ")");
  };
  // Both clients share code 12, but only the first is a dealer; lpk gets one row, with the code as
  // its location and the client's name as its label.
  client(1, 12, true, "Dealer Unu");
  client(2, 12, false, "Client Doi");
  EXPECT_EQ(firm.one("select concat(tl, '|', lp, '|', lopa) from lpk"), "c|12|Dealer Unu");
  // Client 2 has the dealer's code, so a trigger that looked at the code without the deal flag
  // could add or change a row here.
  firm.exec("update cli set denu = 'Client Doi Nou' where codi = 2");  // not a dealer
  EXPECT_EQ(firm.one("select count(*) from lpk"), "1");
  firm.exec("update cli set denu = 'Dealer Nou' where codi = 1");
  EXPECT_EQ(firm.one("select lopa from lpk"), "Dealer Nou");
  // Clearing the flag works like a delete and setting it like an insert, so the row goes and comes
  // back although the client stays.
  firm.exec("update cli set deal = 0 where codi = 1");
  EXPECT_EQ(firm.one("select count(*) from lpk"), "0");
  firm.exec("update cli set deal = 1 where codi = 1");
  EXPECT_EQ(firm.one("select count(*) from lpk"), "1");
  firm.exec("delete from cli where codi = 1");
  EXPECT_EQ(firm.one("select count(*) from lpk"), "0");
}

// Both sessions sell the same 25 articles, each under its own document number, so they meet at the
// stock rows and not at one header.
TEST(MariaDbServerTriggers, TwoSessionsSavingTheFirstLinesOfOneNewStockKeyMakeOneRow) {
  ServerFirm firm;
  constexpr int kKeys = 25;
  // Errors travel out through a string, because an exception leaving a thread's function would end
  // the whole program.
  auto session = [&](int nrdo, std::string& error) {
    try {
      tst::OdbcLink own(firm.db().connection_string());
      for (int k = 1; k <= kKeys; ++k) {
        // Line numbers cannot clash: session 1 writes 101 to 125 and session 2 writes 201 to 225.
        const std::string line = ServerFirm::line_sql({.fetr = "va",
                                                       .fldo = "FA",
                                                       .nrdo = nrdo,
                                                       .no = nrdo * 100 + k,
                                                       .artnr = k,
                                                       .cant = "2"},
                                                      false);
        exec_asking_again(own, line);
      }
    } catch (const std::exception& e) {
      error = e.what();
    }
  };
  std::string e1, e2;
  // The reference wrapper is needed: std::thread copies its arguments, and a plain string would
  // not bind to the reference parameter.
  std::thread a(session, 1, std::ref(e1));
  std::thread b(session, 2, std::ref(e2));
  a.join();
  b.join();
  EXPECT_EQ(e1, "");
  EXPECT_EQ(e2, "");
  EXPECT_EQ(firm.one("select count(*) from stoc"), std::to_string(kKeys));
  // Two sales of 2 give -4 for each article. A lost update would leave -2, and a statement counted
  // twice after a retry would give -6.
  EXPECT_EQ(firm.one("select count(*) from stoc where stoc = -4"), std::to_string(kKeys));
}

// The reverse of the stock race: both sessions write to documents 1 to 20 but sell articles 1 and
// 2, so the contest is over making the header.
TEST(MariaDbServerTriggers, TwoSessionsSavingTheFirstLinesOfOneDocumentMakeOneHeader) {
  ServerFirm firm;
  auto session = [&](int first, std::string& error) {
    try {
      tst::OdbcLink own(firm.db().connection_string());
      for (int n = 1; n <= 20; ++n) {
        exec_asking_again(
            own, ServerFirm::line_sql(
                     {.fetr = "va", .fldo = "FA", .nrdo = n, .no = first * 100 + n, .artnr = first},
                     false));
      }
    } catch (const std::exception& e) {
      error = e.what();
    }
  };
  std::string e1, e2;
  std::thread a(session, 1, std::ref(e1));
  std::thread b(session, 2, std::ref(e2));
  a.join();
  b.join();
  EXPECT_EQ(e1, "");
  EXPECT_EQ(e2, "");
  EXPECT_EQ(firm.headers("1"), "20");
  // Twenty lines from each session must be there as well, or one header per document could simply
  // mean that a session's lines were lost.
  EXPECT_EQ(firm.one("select count(*) from tran"), "40");
}

}  // namespace
}  // namespace sql

namespace sql {
namespace {

TEST(MariaDbServerTriggers, TheDeleteTriggersComeBackAfterTheArchivingDroppedThem) {
  test::ServerFirm firm;
  firm.header("ts", "NT", 1, "2026-12-01", 2);
  firm.line({.fetr = "ts", .fldo = "NT", .nrdo = 1, .no = 1, .cant = "3"});
  firm.line({.fetr = "ts", .fldo = "NT", .nrdo = 1, .no = 2, .cant = "1"});
  firm.order_line("ctran", "cc", "CD", 1, 1);
  // With these three gone, a delete moves no stock and touches neither receiving halves nor
  // headers, which is what archiving needs.
  firm.exec("drop trigger trdel");
  firm.exec("drop trigger tridel");
  firm.exec("drop trigger ctrdel");
  firm.exec("delete from tran where no = 1");  // archived: the stock stays as it was
  // Still -3 - 1 = -4 at the source, although the line of 3 units has gone.
  EXPECT_EQ(firm.stock(100, 1), "-4.000");

  ASSERT_TRUE(create_trg_trxdel(firm.connection(), firm.switches()));
  ASSERT_TRUE(create_trg_ctrdel(firm.connection(), firm.switches()));
  // Only this line's single unit comes back: the source goes from -4 to -3 and the destination
  // from 4 to 3.
  firm.exec("delete from tran where no = 2");
  EXPECT_EQ(firm.stock(100, 1), "-3.000");
  EXPECT_EQ(firm.stock(100, 2), "3.000");  // the mirror of line 2 went with it
  EXPECT_EQ(firm.one("select group_concat(no) from tran_tsi"), "1");
  firm.exec("delete from ctran");
  EXPECT_EQ(firm.headers("fetr = 'cc'"), "0");
}

}  // namespace
}  // namespace sql

namespace sql {
namespace {

// Two sessions delete the last two lines of the same documents at once: a header outlives its
// lines in no outcome (a session may be refused and told so; its line then stays).
TEST(MariaDbServerTriggers, TwoSessionsDeletingTheLastLinesLeaveNoHeaderWithoutLines) {
  test::ServerFirm firm;
  constexpr int kDocs = 50;
  for (int d = 1; d <= kDocs; ++d) {
    firm.line({.nrdo = d, .no = d * 10 + 1});
    firm.line({.nrdo = d, .no = d * 10 + 2, .artnr = 200});
  }
  std::barrier together(2);
  auto session = [&](int which) {
    tst::OdbcLink own(firm.db().connection_string());
    for (int d = 1; d <= kDocs; ++d) {
      // Brings both sessions level before every document so that their deletes overlap. It stands
      // outside the try block, so a refused delete does not keep a session from the next round,
      // where the other would wait for it.
      together.arrive_and_wait();
      try {
        own.exec("delete from tran where no = " + std::to_string(d * 10 + which));
      } catch (const std::exception&) {
        // refused (deadlock): reported to the session, its line kept
      }
    }
  };
  std::thread a(session, 1);
  std::thread b(session, 2);
  a.join();
  b.join();
  EXPECT_EQ(firm.one("select count(*) from fisdoc h where not exists (select 1 from tran l "
                     "where l.fetr = h.fetr and l.fldo = h.fldo and l.nrdo = h.nrdo)"),
            "0");
  // The other direction: a refused delete keeps its line, and that line must still have its
  // header.
  EXPECT_EQ(firm.one("select count(*) from tran l where not exists (select 1 from fisdoc h "
                     "where l.fetr = h.fetr and l.fldo = h.fldo and l.nrdo = h.nrdo)"),
            "0");
  // Holds however many deletes were refused, since each remaining line stands for -3: two kept
  // lines give -6 + 3 * 2 = 0.
  EXPECT_EQ(firm.one("select cast(coalesce(sum(stoc), 0) + 3 * (select count(*) from tran) as "
                     "char) from stoc"),
            "0.000");
}

}  // namespace
}  // namespace sql

namespace sql {
namespace {

// Every firm profile installs cleanly, and its transfer mirror copies the line columns it has.
TEST(MariaDbServerTriggers, EveryProfileInstallsAndMirrorsItsTransferColumns) {
  for (const auto& [label, p0] : test::profiles()) {
    SCOPED_TRACE(label);
    Profile p = p0;
    // Set on a copy, since the profiles come as constants and server routines need the server form
    // of each.
    p.server = true;
    for (bool islot : {false, true}) {
      test::ServerFirm firm(p, islot);
      firm.header("ts", "NT", 1, "2026-12-01", 2);
      firm.line({.fetr = "ts", .fldo = "NT", .nrdo = 1, .no = 1, .cant = "3", .lot = "L1"});
      EXPECT_EQ(firm.stock(100, 2), "3.000");
      // Compared with the source line itself instead of fixed values, so the check holds whatever
      // lot and price the profile's line ends up with.
      EXPECT_EQ(firm.one("select concat(lot, '|', prun) from tran_tsi"),
                firm.one("select concat(lot, '|', prun) from tran"));
      // Both procedures are called to prove that they run under this profile; the stock at the
      // destination must come out of them unchanged at 3.
      firm.exec("call trkmpkt()");
      firm.exec("call calstocx('2026-01-01', 3)");
      EXPECT_EQ(firm.stock(100, 2), "3.000");
      firm.line({.fetr = "va", .fldo = "FA", .nrdo = 1, .no = 2});
      EXPECT_EQ(firm.headers("fetr = 'va'"), "1");
      // Clears a transfer and a sale in one statement; no header may stay and each stock row must
      // return to zero, under every profile and with either batches setting.
      firm.exec("delete from tran");
      EXPECT_EQ(firm.headers("1"), "0");
      EXPECT_EQ(firm.one("select count(*) from stoc where stoc <> 0"), "0");
    }
  }
}

}  // namespace
}  // namespace sql

// The server functions and procedures that answer from the kind tables and the headers.
#include <gtest/gtest.h>

#include <thread>

#include "data/sql/routines/test_server_firm.h"

namespace sql {
namespace {

// The kind functions return 1 for kinds that add to stock, -1 for those that take from it and 0
// for the others. The third letter matters: 'ts' gives -1 but 'tsi' gives 1, so a kind cut to two
// letters would turn the sign round. In dflow_level the case of the second argument counts, 'OF'
// giving 1 and 'of' 0, while the first argument may be in either case.
TEST(MariaDbServerFunctions, KindTablesLetterCaseAndLocations) {
  test::ServerFirm firm;
  ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
  struct Row {
    const char* expr;
    const char* want;
  };
  const Row rows[] = {
      {"fttip('re')", "1"},
      {"fttip('tsi')", "1"},
      {"fttip('tsb')", "1"},
      {"fttip('tri')", "1"},
      {"fttip('tro')", "0"},
      {"fttip('xx')", "0"},
      {"fttip('va')", "-1"},
      {"fttip('tp')", "-1"},
      {"fttip('ts')", "-1"},
      {"fttip('tsk')", "-1"},
      {"fttip_in('va')", "0"},
      {"fttip_in('re')", "1"},
      {"fttip_in('tsi')", "1"},
      {"ft_tip_tso('tro')", "1"},
      {"ft_tip_tso('ts')", "1"},
      {"ft_tip_tso('tsi')", "0"},
      {"ft_tip_cc('cf')", "1"},
      {"ft_tip_cc('fc')", "0"},
      {"ft_tip_fc('fc')", "1"},
      {"ft_tsi('ts')", "ts"},
      {"ft_tso('ts')", "ts"},
      {"ft_tsi('tso')", "tsi"},
      {"ft_tsi('tro')", "tri"},
      {"ft_tso('tsb')", "tsk"},
      {"ft_tsi('va')", ""},
      {"islo('Ab')", "0"},
      {"islo('ab')", "1"},
      {"isup('AB')", "1"},
      {"isup('aB')", "0"},
      {"lpvalid('anything')", "1"},
      {"dflow_level('cc', 'OF')", "1"},
      {"dflow_level('cc', 'of')", "0"},
      {"dflow_level('CC', 'CD')", "2"},
      {"dflow_level('va', 'fa')", "3"},
      {"dflow_level('to', 'AV')", "4"},
      {"dflow_level('re', 'FA')", "0"},
  };
  // Values are compared as text, and the expression is printed on failure because the rows share
  // one assertion.
  for (const Row& r : rows) {
    EXPECT_EQ(firm.one(std::string("select ") + r.expr), r.want) << r.expr;
  }
}

// The code returned tells by which route a number was found. For 'va', an exact match gives "k"
// and a match differing only in letter case gives "K". For 're' the other case finds nothing. An
// unused number still returns one row, holding an empty code.
TEST(MariaDbServerFunctions, EnrdoTellsWhichKeyHoldsTheNumber) {
  test::ServerFirm firm;
  firm.header("va", "fa", 7);
  firm.header("va", "FA", 8);
  firm.header("va", "BO", 1);
  // The document now answers to two numbers: 9 through flpl and nrpl, giving "kpl", and its own
  // number 1, giving "k".
  firm.exec("update fisdoc set flpl = 'BO', nrpl = 9 where nrdo = 1");
  firm.header("re", "FA", 5);
  firm.header("ti", "NI", 3);
  // Number 11 belongs to no header of its own. It is found only through the reference that the
  // 'ti' header carries, hence "k_".
  firm.exec("update fisdoc set ft = 'va', fd = 'FA', nd = 11 where fetr = 'ti'");
  struct Row {
    const char* call;
    const char* code;
  };
  const Row rows[] = {
      {"'va', 'FA', 7", "K"},   {"'va', 'FA', 8", "k"}, {"'va', 'fa', 8", "K"},
      {"'va', 'BO', 9", "kpl"}, {"'va', 'BO', 1", "k"}, {"'va', 'FA', 11", "k_"},
      {"'re', 'FA', 5", "k"},   {"'re', 'fa', 5", ""},  {"'va', 'FA', 99", ""},
  };
  for (const Row& r : rows) {
    const auto got = firm.rows(std::string("call enrdo(") + r.call + ")");
    ASSERT_EQ(got.size(), 1u) << r.call;
    EXPECT_EQ(got[0][0], r.code) << r.call;
  }
}

// A blank kind or a zero number must leave the reference fields as they were. The table holds a
// single header, so the queries need no condition.
TEST(MariaDbServerFunctions, AddfsdStampsOnlyAFullKey) {
  test::ServerFirm firm;
  firm.header("va", "FA", 5);
  firm.exec("call addfsd2('  ', 'FA', 5)");
  firm.exec("call addfsd2('va', 'FA', 0)");
  EXPECT_EQ(firm.one("select concat(ft, '|', fd, '|', nd) from fisdoc"), "||0");
  firm.exec("call addfsd2('va', 'FA', 5)");
  EXPECT_EQ(firm.one("select concat(ft, '|', fd, '|', nd) from fisdoc"), "va|FA|5");
}

// Repeating the same three values must return the first id without inserting, while another
// station gets a row of its own. The count of 2 after three calls confirms both.
TEST(MariaDbServerFunctions, ASessionRowIsMadeOncePerStationAccountAndAddress) {
  test::ServerFirm firm;
  const std::string first = firm.one("select chk_session('ST1', 'ion', '10.0.0.2')");
  EXPECT_EQ(firm.one("select chk_session('ST1', 'ion', '10.0.0.2')"), first);
  EXPECT_NE(firm.one("select chk_session('ST2', 'ion', '10.0.0.2')"), first);
  EXPECT_EQ(firm.one("select count(*) from sessions"), "2");
}

}  // namespace
}  // namespace sql

namespace sql {
namespace {

using test::Line;

TEST(MariaDbServerProcedures, TrkmpktWritesTheMirrorAgainFromTheSendingLines) {
  test::ServerFirm firm;
  firm.header("ts", "NT", 4, "2026-12-01", 2);
  firm.line({.fetr = "ts", .fldo = "NT", .nrdo = 4, .no = 1, .cant = "3"});
  firm.line({.fetr = "va", .fldo = "FA", .nrdo = 1, .no = 2, .cant = "1"});
  // This half has no sending line. It raises place 2 from 3 to 7, and the rebuild must take it
  // away again together with its stock.
  firm.exec(
      "insert into tran_tsi (fetr, fldo, nrdo, no, artnr, tl, lp, prun, prva, sold, tva, lot, "
      "cant) values ('ts', 'NT', 9, 9, 100, '', 2, 10, 0, 0, 19, '', 4)");
  EXPECT_EQ(firm.stock(100, 2), "7.000");
  firm.exec("call trkmpkt()");
  EXPECT_EQ(firm.one("select group_concat(concat(fetr, nrdo, '/', no, '@', lp)) from tran_tsi"),
            "ts4/1@2");
  EXPECT_EQ(firm.stock(100, 2), "3.000");
  // Place 1 gave 3 to the transfer and 1 to the sale. The rebuild leaves that at -4, and the sale
  // gets no receiving half.
  EXPECT_EQ(firm.stock(100, 1), "-4.000");
}

TEST(MariaDbServerProcedures, AnuldocZeroesTheLinesAndMarksTheHeader) {
  test::ServerFirm firm;
  firm.line({.fetr = "va", .fldo = "FA", .nrdo = 1, .no = 1, .cant = "3"});
  firm.line({.fetr = "va", .fldo = "FA", .nrdo = 1, .no = 2, .cant = "2"});
  firm.line({.fetr = "va", .fldo = "FA", .nrdo = 2, .no = 3, .cant = "4"});
  firm.exec("call anuldoc1('va', 'FA', 1)");
  // A sum over no rows would be null, so "0.000" also shows that the lines are still there with
  // their quantities set to zero.
  EXPECT_EQ(firm.one("select cast(sum(cant) as char) from tran where nrdo = 1"), "0.000");
  // Of the 3 + 2 + 4 sold, only the 4 of document 2 still count.
  EXPECT_EQ(firm.stock(100, 1), "-4.000");
  EXPECT_EQ(firm.one("select concat(trim(nota), '|', codem) from fisdoc where nrdo = 1"),
            "ANULAT|ANL");
  EXPECT_EQ(firm.one("select codem from fisdoc where nrdo = 2"), "");

  // Order lines live in ctran, so cancelling this kind has to reach a different table.
  firm.order_line("ctran", "cf", "CF", 5, 1);
  firm.exec("call anuldoc1('cf', 'CF', 5)");
  EXPECT_EQ(firm.one("select cast(cant as char) from ctran"), "0.000");
}

// The stock today is 10 - 3 - 2 - 4 = 1 at place 1 and 4 at place 2. On 1 December only the
// receipt of 10 counts, since the other documents are dated the 10th.
TEST(MariaDbServerProcedures, CalstocxGivesTheStockAtTheEndOfADate) {
  test::ServerFirm firm;
  firm.header("re", "NI", 1, "2026-11-01");
  firm.line({.fetr = "re", .fldo = "NI", .nrdo = 1, .no = 1, .cant = "10"});
  firm.header("va", "FA", 1, "2026-12-10");
  firm.line({.fetr = "va", .fldo = "FA", .nrdo = 1, .no = 2, .cant = "3"});
  firm.header("tp", "NP", 1, "2026-12-10");
  firm.line({.fetr = "tp", .fldo = "NP", .nrdo = 1, .no = 3, .cant = "2"});
  firm.header("ts", "NT", 1, "2026-12-10", 2);
  firm.line({.fetr = "ts", .fldo = "NT", .nrdo = 1, .no = 4, .cant = "4"});
  // Article 200 has a line but no quantity, and the expected lists hold no row for it.
  firm.line({.fetr = "re", .fldo = "NI", .nrdo = 1, .no = 5, .artnr = 200, .cant = "0"});
  ASSERT_EQ(firm.stock(100, 1), "1.000");
  ASSERT_EQ(firm.stock(100, 2), "4.000");

  struct Row {
    const char* date;
    const char* rows;  // key@stock of stocy
  };
  const Row rows[] = {{"2026-12-01", "100/1@10.000"},
                      {"2026-12-31", "100/1@1.000,100/2@4.000"},
                      {"2026-10-01", ""}};
  // The dates run in one firm on purpose: October, called last, must come out empty, which shows
  // that each call replaces the rows of the call before.
  for (const Row& r : rows) {
    firm.exec(std::string("call calstocx('") + r.date + "', 3)");
    EXPECT_EQ(firm.one("select group_concat(concat(artnr, '/', lp, '@', stoc) order by artnr, "
                       "lp) from stocy"),
              r.rows)
        << r.date;
    EXPECT_EQ(firm.one("select count(*) from stocz"), firm.one("select count(*) from stocy"));
  }
}

// Two connections go through the same 30 stations at the same time. Both must read the same ids,
// and 30 rows, not 60, may remain.
TEST(MariaDbServerProcedures, TwoFirstLoginsAtOnceMakeOneSessionRow) {
  test::ServerFirm firm;
  std::vector<std::string> got(2);
  // Each thread opens its own connection and writes only its own element of got, whose size is
  // fixed beforehand, so no lock is needed. The results are read after both joins.
  auto login = [&](size_t i) {
    tst::OdbcLink own(firm.db().connection_string());
    for (int s = 1; s <= 30; ++s) {
      got[i] +=
          own.rows("select chk_session('ST" + std::to_string(s) + "', 'ion', 'ip')")[0][0] + ",";
    }
  };
  std::thread a(login, 0);
  std::thread b(login, 1);
  a.join();
  b.join();
  EXPECT_EQ(got[0], got[1]);
  EXPECT_EQ(firm.one("select count(*) from sessions"), "30");
}

}  // namespace
}  // namespace sql

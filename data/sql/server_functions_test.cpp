// The server functions and procedures that answer from the kind tables and the headers.
#include <gtest/gtest.h>

#include "data/sql/test_server_firm.h"

namespace sql {
namespace {

// Answers are compared as text, so -1, 0 and 1 stand as strings. The rows for dflow_level show
// that letter case counts for some codes only: `OF` gives 1 and `of` gives 0, yet `fa` still gives
// 3.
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
  for (const Row& r : rows) {
    EXPECT_EQ(firm.one(std::string("select ") + r.expr), r.want) << r.expr;
  }
}

TEST(MariaDbServerFunctions, EnrdoTellsWhichKeyHoldsTheNumber) {
  test::ServerFirm firm;
  firm.header("va", "fa", 7);
  firm.header("va", "FA", 8);
  firm.header("va", "BO", 1);
  firm.exec("update fisdoc set flpl = 'BO', nrpl = 9 where nrdo = 1");
  firm.header("re", "FA", 5);
  firm.header("ti", "NI", 3);
  // This `ti` header carries the key va, FA, 11 in ft, fd and nd, so a search for that number must
  // answer `k_` although no `va` header has it.
  firm.exec("update fisdoc set ft = 'va', fd = 'FA', nd = 11 where fetr = 'ti'");
  struct Row {
    const char* call;
    const char* code;
  };
  // An exact match answers `k` and one that differs in the case of fldo `K`; 9 is found through
  // flpl and nrpl as `kpl`. The other-case match does not extend to `re`, where `fa` 5 finds
  // nothing.
  const Row rows[] = {
      {"'va', 'FA', 7", "K"},   {"'va', 'FA', 8", "k"}, {"'va', 'fa', 8", "K"},
      {"'va', 'BO', 9", "kpl"}, {"'va', 'BO', 1", "k"}, {"'va', 'FA', 11", "k_"},
      {"'re', 'FA', 5", "k"},   {"'re', 'fa', 5", ""},  {"'va', 'FA', 99", ""},
  };
  for (const Row& r : rows) {
    const auto got = firm.rows(std::string("call enrdo(") + r.call + ")");
    // A number that is not found still returns one row, holding an empty code.
    ASSERT_EQ(got.size(), 1u) << r.call;
    EXPECT_EQ(got[0][0], r.code) << r.call;
  }
}

TEST(MariaDbServerFunctions, AddfsdStampsOnlyAFullKey) {
  test::ServerFirm firm;
  firm.header("va", "FA", 5);
  firm.exec("call addfsd2('  ', 'FA', 5)");
  firm.exec("call addfsd2('va', 'FA', 0)");
  // A blank fetr or a zero number must leave ft, fd and nd untouched, hence `||0`; the full key
  // below is copied into them.
  EXPECT_EQ(firm.one("select concat(ft, '|', fd, '|', nd) from fisdoc"), "||0");
  firm.exec("call addfsd2('va', 'FA', 5)");
  EXPECT_EQ(firm.one("select concat(ft, '|', fd, '|', nd) from fisdoc"), "va|FA|5");
}

// Repeating the same three values returns the first number again, while another station gets its
// own, so three calls leave 2 rows.
TEST(MariaDbServerFunctions, ASessionRowIsMadeOncePerStationAccountAndAddress) {
  test::ServerFirm firm;
  const std::string first = firm.one("select chk_session('ST1', 'ion', '10.0.0.2')");
  EXPECT_EQ(firm.one("select chk_session('ST1', 'ion', '10.0.0.2')"), first);
  EXPECT_NE(firm.one("select chk_session('ST2', 'ion', '10.0.0.2')"), first);
  EXPECT_EQ(firm.one("select count(*) from sessions"), "2");
}

}  // namespace
}  // namespace sql

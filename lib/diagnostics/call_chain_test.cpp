/*
 * Pins down how CallChain records running routines: each Frame adds one level while its block
 * lives, and the queries are compared with literal results. The tests share no state, since each
 * builds its own chain and nests Frame objects to stand for calls. Names come back in lower case.
 * Levels count from 1 at the outermost routine in ishst and callstack, but from 1 at the innermost
 * in _hst.
 */
#include "lib/diagnostics/call_chain.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace lib {
namespace {

TEST(CallChainTest, FramesFollowTheRunningRoutines) {
  CallChain c;
  {
    CallChain::Frame main(c, "TW");
    {
      CallChain::Frame form(c, "comtranz_scx.form1.cmdsave.click");
      {
        CallChain::Frame proc(c, "inrdo");
        EXPECT_EQ(c.depth(), 3);
        EXPECT_EQ(c._hst(1), "inrdo");
        EXPECT_EQ(c._hst(), "comtranz_scx.form1.cmdsave.click");
        EXPECT_EQ(c._hst(3), "tw");
        EXPECT_EQ(c._hst(4), "");
        EXPECT_EQ(c._hosts(), "tw>comtranz_scx.form1.cmdsave.click");
        // ishst wants the whole name, so a part of it gives 0, while ishst1 accepts the part; both
        // ignore case.
        EXPECT_EQ(c.ishst("comtranz"), 0);
        EXPECT_EQ(c.ishst1("COMTRANZ"), 2);
        EXPECT_EQ(c.ishst("INRDO"), 3);
        EXPECT_EQ(c.ishst1("nosuch"), 0);
      }
      EXPECT_EQ(c._host(), "form1.cmdsave.click");
      EXPECT_EQ(c._host(true), "comtranz_scx.form1.cmdsave");
    }
    EXPECT_EQ(c._host(), "tw");
    EXPECT_EQ(c._host(true), "");
  }
  EXPECT_EQ(c.depth(), 0);
  EXPECT_EQ(c._hst(1), "");
  EXPECT_EQ(c.callstack(), "");
}

TEST(CallChainTest, FramesPopWhenAnExceptionPasses) {
  CallChain c;
  CallChain::Frame outer(c, "a");
  try {
    CallChain::Frame inner(c, "b");
    throw std::runtime_error("x");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(c.depth(), 1);
  EXPECT_EQ(c._hst(1), "a");
}

TEST(CallChainTest, CallstackRangesAndShortNames) {
  CallChain c;
  CallChain::Frame f1(c, "tw");
  CallChain::Frame f2(c, "frms.form1.pgtrand1.page1.grd.valid");
  CallChain::Frame f3(c, "o.value_assign");
  CallChain::Frame f4(c, "cstack.do");
  struct Case {
    std::optional<int> lowest, skip;
    const char* expected;
  };
  // When both numbers are given, the last level shown is depth - skip + 1: with four frames, skip
  // 1 ends at 4, skip 2 at 3 and skip 3 at 2. Lowest 8 lies past the end and gives an empty text.
  const Case cases[] = {
      {std::nullopt, std::nullopt,
       "[tw][frms.form1.pgtrand1.page1.grd.valid][o.value_assign][cstack.do]"},
      {1, 1, "[tw][tform1.wtrand1.grd.valid][o.value_ASGN][cstack.do]"},
      {2, 2, "[tform1.wtrand1.grd.valid][o.value_ASGN]"},
      {0, 3, "[tw][tform1.wtrand1.grd.valid]"},
      {8, 3, ""},
      {3, std::nullopt, "[o.value_ASGN][cstack.do]"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(c.callstack(k.lowest, k.skip), k.expected)
        << k.lowest.value_or(-9) << "," << k.skip.value_or(-9);
  }
  CallChain d;
  CallChain::Frame g(d, "x.pgtrand1.page1.y");
  EXPECT_EQ(d.callstack(1), "[x.wtrand1.y]");
}

}  // namespace
}  // namespace lib

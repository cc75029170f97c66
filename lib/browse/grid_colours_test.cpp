/*
 * Checks the texts that the colour and font builders leave in a ColumnLook, and the row numbers
 * those looks can depend on. The first tests compare composed iif texts literally; another binds
 * one to a cursor and evaluates it row by row, so spelling and meaning are both held. The
 * RowNumbers fixture supplies a four-row cursor and scripted messages for the numbering functions
 * and for NRG, whose fillnr, cxprepare and cxrestore run in that order.
 */
#include "lib/browse/grid_colours.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "runtime/expr/expression.h"

namespace lib {
namespace {

rt::Value N(int n) { return rt::Value::numeric(rt::Decimal(n)); }
rt::Value C(const char* s) { return rt::Value::character(s); }

// A failed evaluation and a value that is no number both give -1. The numbers and colours expected
// in these tests are zero or more, so a failure can't pass as a match.
int num(const rt::Result<rt::Value>& v) {
  return v && v->is_number() ? static_cast<int>(v->number().to_int64()) : -1;
}

// The builders compose what several modules add to one column.
TEST(GridColours, BuildersWrapWhatIsInForceAsTheirElseBranch) {
  struct Case {
    const char* what;
    std::function<std::string(ColumnLook&)> build;
    const char* expected;
  };
  // In the two dyfs cases the base is the column's own 9 unless a size is given: 9 - 3 = 6, while
  // 12 - 20 = -8 is held at 2.
  const std::vector<Case> cases = {
      {"dfc twice from nothing",
       [](ColumnLook& c) {
         // With nothing to wrap, the first call ends in 0: iif(a,x,0). The second takes that whole
         // text as its else branch, so the condition added last is tested first.
         dfc(c, "a", "x");
         return dfc(c, "b", "y");
       },
       "iif(b,y,iif(a,x,0))"},
      {"dfc with its own else", [](ColumnLook& c) { return dfc(c, "a", "255", "7"); },
       "iif(a,255,7)"},
      {"dybc falls back on the back colour", [](ColumnLook& c) { return dybc(c, "cant<0", "255"); },
       "iif(cant<0,255,16777215)"},
      {"dyfs counts a negative size from the font size",
       [](ColumnLook& c) { return dyfs(c, "nr>1", -3); }, "iif(nr>1,6,9)"},
      {"dyfs holds the size at 2 or more", [](ColumnLook& c) { return dyfs(c, "x", -20, 12); },
       "iif(x,2,12)"},
      {"dfcx first true pair wins",
       [](ColumnLook& c) {
         return *dfcx(c, {{"a", "1"}, {"b", "2"}, {"c", "3"}}, "0");
       },
       "iif(a,1,iif(b,2,iif(c,3,0)))"},
      {"dfcx with no pair is the default", [](ColumnLook& c) { return *dfcx(c, {}, "5"); }, "5"},
      {"dfca over what is in force",
       [](ColumnLook& c) {
         dfc(c, "a", "255");
         return *dfca(c, "b");
       },
       "iif(b,0,iif(a,255,0))"},
      {"dfca1 keeps what is in force where the condition holds",
       [](ColumnLook& c) {
         dfc(c, "a", "255");
         return *dfca1(c, "b", "65280");
       },
       "iif(b,iif(a,255,0),65280)"},
      {"dfca_ nests later conditions inside the earlier ones",
       [](ColumnLook& c) {
         // The starting text has capitals and an RGB call; it comes back in lower case with the
         // call turned into 255. Each dfca_ replaces the innermost else, so `a`, already there,
         // still wins over `c` and `d`, the opposite order to dfc.
         c.dynamic_forecolor = "IIF(a,RGB(255,0,0),0)";
         (void)dfca_(c, "C", "rgb(0,255,0)");
         return *dfca_(c, "d", "7");
       },
       "iif(a,255,iif(c,65280,iif(d,7,0)))"},
      {"dfca_ on a column without expression", [](ColumnLook& c) { return *dfca_(c, "a", "1"); },
       "iif(a,1,0)"},
  };
  for (const Case& k : cases) {
    ColumnLook col;
    EXPECT_EQ(k.build(col), k.expected) << k.what;
  }
}

// Given only a condition, both functions need an expression already in force. A refusal by dfca
// names the column by its caption, and the column stays unwritten; with both branch values given,
// the same empty column is accepted.
TEST(GridColours, DfcaAndDfca1RefuseAColumnWithNothingToKeep) {
  ColumnLook col;
  col.caption = "pret";
  auto a = dfca(col, "x");
  ASSERT_FALSE(a);
  EXPECT_NE(a.error().message.find("pret"), std::string::npos);
  EXPECT_FALSE(dfca1(col, "x"));
  EXPECT_TRUE(col.dynamic_forecolor.empty());
  EXPECT_EQ(*dfca(col, "x", "1", "2"), "iif(x,1,2)");
}

TEST(GridColours, DfcxTakesAtMostSevenPairs) {
  ColumnLook col;
  col.dynamic_forecolor = "9";
  std::vector<std::pair<std::string, std::string>> pairs(8, {"a", "1"});
  EXPECT_FALSE(dfcx(col, pairs, "0"));
  EXPECT_EQ(col.dynamic_forecolor, "9");
  pairs.pop_back();
  EXPECT_TRUE(dfcx(col, pairs, "0"));
}

// What the builders give evaluates per row in the expression language to the right colour.
TEST(GridColours, ComposedExpressionColoursEachRowByTheFirstMatchingCondition) {
  rt::Session s;
  ASSERT_TRUE(s.create_cursor("t", "cant N(5), tip C(1)").is_ok());
  ColumnLook col;
  // Red goes in first and dfca_ nests blue in its else: iif(cant<0,255,iif(tip='s',16711680,0)).
  // The row (-1, s) meets both conditions and must come out red.
  dfc(col, "cant<0", "rgb(255,0,0)");
  ASSERT_TRUE(dfca_(col, "tip='s'", "rgb(0,0,255)"));
  struct Row {
    int cant;
    const char* tip;
    int colour;
  };
  const std::vector<Row> rows = {{-1, "s", 255}, {5, "s", 16711680}, {5, "x", 0}};
  for (const Row& r : rows) {
    ASSERT_TRUE(s.insert_into("t", {{"cant", N(r.cant)}, {"tip", C(r.tip)}}).is_ok());
    auto e = s.area("t")->bind(col.dynamic_forecolor);
    ASSERT_TRUE(e) << col.dynamic_forecolor;
    EXPECT_EQ(num(e->eval(s.settings())), r.colour) << r.cant << r.tip;
  }
}

TEST(GridColours, EvalRgbReplacesEachCallByItsNumber) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Red, green and blue weigh 1, 256 and 65536, so rgb(1,2,3) is 1 + 512 + 196608 = 197121. Text
  // around a call is lower-cased too, and blanks inside it are accepted.
  const std::vector<Case> cases = {
      {"IIF(a,RGB(0,0,255),0)", "iif(a,16711680,0)"},
      {"iif(x,rgb(1,2,3),rgb( 255 , 255 , 255 ))", "iif(x,197121,16777215)"},
      {"rgb(0,0,0)", "0"},
      {"no call", "no call"},
  };
  for (const Case& k : cases) {
    auto r = eval_rgb(k.text);
    ASSERT_TRUE(r) << k.text;
    EXPECT_EQ(*r, k.expected) << k.text;
  }
  for (const char* bad : {"iif(a,rgb(1,2,3", "rgb(x,1,2)", "rgb(1,(2),3)", "rgb(1,2)"}) {
    auto r = eval_rgb(bad);
    ASSERT_FALSE(r) << bad;
    EXPECT_NE(r.error().message.find(bad), std::string::npos) << r.error().message;
  }
}

TEST(GridColours, ColourPartsAndOffsets) {
  // Parts are added to separately: red 250 + 10 is held at 255 instead of carrying into green,
  // green goes from 10 to 20 and blue from 0 to 10.
  constexpr int64_t rgb_250_10_0 = 250 + 10 * 256;
  EXPECT_EQ(coladd(rgb_250_10_0, 10), std::to_string(255 + 20 * 256 + 10 * 65536));
  EXPECT_EQ(coladd1(0xFFFFFF, -300), 0);
  EXPECT_EQ(coladd1(0x102030, 300), 0xFFFFFF);
  const int64_t c = 1 + 2 * 256 + 3 * 65536;
  EXPECT_EQ(nc2rgb(c, 1), 1);
  EXPECT_EQ(nc2rgb(c, 2), 2);
  EXPECT_EQ(nc2rgb(c, 3), 3);
  EXPECT_EQ(nc2rgb(c, 4), 0);
  EXPECT_EQ(nc2rgb(c, 0), 0);
}

class RowNumbers : public ::testing::Test {
 protected:
  RowNumbers() {
    EXPECT_TRUE(s.create_cursor("t", "k C(2), nr N(4), o N(2)").is_ok());
    int o = 4;
    for (const char* k : {"a", "a", "b", "a"})
      EXPECT_TRUE(s.insert_into("t", {{"k", C(k)}, {"nr", N(0)}, {"o", N(o--)}}).is_ok());
  }
  // Reads by record number, so the result is in record order whatever index is in force. It leaves
  // the pointer on the last record, so a test that checks the position must do so before calling
  // it.
  std::vector<int> numbers() {
    std::vector<int> out;
    rt::WorkArea& a = *s.area("t");
    for (uint32_t r = 1; r <= a.reccount(); ++r) {
      EXPECT_TRUE(a.go(static_cast<int32_t>(r)).is_ok());
      out.push_back(num(a.value("nr")));
    }
    return out;
  }
  rt::Session s;
  lib::ScriptedMessages msgs;
};

TEST_F(RowNumbers, Nrg1NumbersRunsOfEqualKeysInThePresentOrder) {
  auto r = nrg1(s, "k", "nr", msgs);
  ASSERT_TRUE(r);
  EXPECT_TRUE(*r);
  // Record 4 starts again at 1 although its key came up before, because the b in record 3 ended
  // the run.
  EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 1, 1}));
  // In the order of o the rows run a, b, a, a (records 4, 3, 2, 1).
  rt::cdx::TagSpec t;
  t.expression = "o";
  t.tag = "o";
  ASSERT_TRUE(s.area("t")->index_on(t).is_ok());
  ASSERT_TRUE(s.area("t")->set_order("o").is_ok());
  std::vector<std::pair<uint32_t, uint32_t>> seen;
  // Record 4 gets 1, record 3 (b) gets 1, record 2 restarts at 1 and record 1 gets 2, which reads
  // back by record as 2, 1, 1, 1.
  ASSERT_TRUE(nrg1(s, "k", "nr", msgs, [&](uint32_t d, uint32_t n) { seen.push_back({d, n}); }));
  EXPECT_EQ(numbers(), (std::vector<int>{2, 1, 1, 1}));
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen.back(), std::make_pair(4u, 4u));
}

TEST_F(RowNumbers, Nrg1WithAnUpperCaseFieldCountsOnTheWaitLine) {
  ASSERT_TRUE(nrg1(s, "k", "NR", msgs));
  const auto ww = msgs.texts("ww");
  EXPECT_NE(std::find(ww.begin(), ww.end(), "4/4"), ww.end());
  EXPECT_EQ(msgs.status_line(), "");
}

TEST_F(RowNumbers, Nrg1RefusesAnOrderOnTheNumberField) {
  rt::cdx::TagSpec t;
  t.expression = "nr";
  t.tag = "nrt";
  ASSERT_TRUE(s.area("t")->index_on(t).is_ok());
  ASSERT_TRUE(s.area("t")->set_order("nrt").is_ok());
  msgs.press(13);
  // Numbering changes the very field this index sorts by. nrg1 declines with false inside a good
  // result, not with an error, and the rows stay at 0.
  auto r = nrg1(s, "k", "nr", msgs);
  ASSERT_TRUE(r);
  EXPECT_FALSE(*r);
  EXPECT_EQ(numbers(), (std::vector<int>{0, 0, 0, 0}));
  const auto ww = msgs.texts("ww");
  ASSERT_FALSE(ww.empty());
  EXPECT_NE(ww.front().find("marcarea nu functioneaza cu ordonare dupa [NR]"), std::string::npos);
}

TEST_F(RowNumbers, Nrg1NamesABadKeyOrField) {
  auto bad_key = nrg1(s, "nosuch+1", "nr", msgs);
  ASSERT_FALSE(bad_key);
  EXPECT_NE(bad_key.error().message.find("nosuch"), std::string::npos);
  auto bad_field = nrg1(s, "k", "zz", msgs);
  ASSERT_FALSE(bad_field);
  EXPECT_NE(bad_field.error().message.find("zz"), std::string::npos);
}

TEST_F(RowNumbers, DonrgNumbersInTheTagOrderAndPutsEverythingBack) {
  ASSERT_TRUE(s.create_cursor("other", "x N(1)").is_ok());  // selected
  ASSERT_TRUE(s.area("t")->go(2).is_ok());
  auto r = donrg(s, "k", "nr", msgs, "t", "byk", "k+str(o,2)");
  ASSERT_TRUE(r);
  EXPECT_TRUE(*r);
  // By k then o: a(o=1,rec4) a(o=3,rec2) a(o=4,rec1) b(rec3).
  EXPECT_EQ(numbers(), (std::vector<int>{3, 2, 1, 1}));
  EXPECT_EQ(s.alias(), "OTHER");
  ASSERT_TRUE(s.area("t")->go(2).is_ok());  // numbers() moved it; check the order again
  EXPECT_EQ(s.area("t")->order(), "");
  // A build that fails numbers nothing.
  ASSERT_TRUE(s.area("t")->replace({{"nr", N(0)}}, rt::Scope::all()).is_ok());
  // The index expression `k+` is incomplete. donrg reports the failed build as false, not as an
  // error; nr was zeroed just before, so numbers from the earlier pass can't be mistaken for new
  // ones.
  auto bad = donrg(s, "k", "nr", msgs, "t", "bad", "k+");
  ASSERT_TRUE(bad);
  EXPECT_FALSE(*bad);
  EXPECT_EQ(numbers(), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(RowNumbers, DonrgKeepsTheRecordItStoodOn) {
  ASSERT_TRUE(s.area("t")->go(3).is_ok());
  ASSERT_TRUE(donrg(s, "k", "nr", msgs, "t", "kk"));
  EXPECT_EQ(s.area("t")->recno(), 3);
  EXPECT_EQ(s.area("t")->order(), "");
}

TEST(GridColours, NrgCountsWithinRunsOfExactlyEqualKeys) {
  rt::Value prev;
  int counter = 0;
  std::vector<int> got;
  // `prev` and `counter` carry the run from one call to the next, so one pass must keep the same
  // pair. The trailing blank makes "a " a different key from "a": the fifth call restarts at 1 and
  // the sixth gives 2.
  for (const char* k : {"a", "a", "b", "a", "a ", "a "}) got.push_back(nrg(C(k), prev, counter));
  EXPECT_EQ(got, (std::vector<int>{1, 2, 1, 1, 1, 2}));
  EXPECT_EQ(counter, 2);
}

TEST_F(RowNumbers, NrgClassBoldsFirstRowsAndShrinksTheOthersThenRestores) {
  NRG g("cod");
  g.fld = "k";
  g.ali = "t";
  g.smallfont_lst = "den";
  g.smallfont_offset = 1;
  ASSERT_TRUE(s.area("t")->go(2).is_ok());
  ASSERT_TRUE(g.fillnr(s, msgs).is_ok());
  EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 1, 1}));
  std::vector<ColumnLook> cols(3);
  cols[0].caption = "Cod";
  cols[1].caption = "Den";
  cols[2].caption = "Pret";
  cols[2].fontsize = 10;
  cols[2].dynamic_fontsize = "iif(x,12,10)";
  cols[2].dynamic_fontbold = "x";
  g.cxprepare(s, cols);
  g.cxprepare(s, cols);  // once only
  EXPECT_TRUE(g.dfsok && g.dfbok);
  EXPECT_EQ(cols[0].dynamic_fontsize, "");  // keeps its own look
  EXPECT_EQ(cols[1].dynamic_fontsize, "iif(nr<2,8,6)");
  // The size expression already there stays as the branch for first rows, and the others get 10 -
  // 2 = 8. Bold is replaced, not wrapped, yet cxrestore must still bring `x` back.
  EXPECT_EQ(cols[2].dynamic_fontsize, "iif(nr<2,iif(x,12,10),8)");
  EXPECT_EQ(cols[2].dynamic_fontbold, "nr=1");
  // The expressions evaluate per row on the numbered cursor.
  auto bold = s.area("t")->bind(cols[1].dynamic_fontbold);
  ASSERT_TRUE(bold);
  std::vector<bool> b;
  for (int r = 1; r <= 4; ++r) {
    ASSERT_TRUE(s.area("t")->go(r).is_ok());
    auto v = bold->eval(s.settings());
    ASSERT_TRUE(v);
    b.push_back(rt::is_true(*v));
  }
  EXPECT_EQ(b, (std::vector<bool>{true, false, true, true}));
  g.cxrestore(cols);
  EXPECT_FALSE(g.dfsok || g.dfbok);
  EXPECT_EQ(cols[1].dynamic_fontsize, "");
  EXPECT_EQ(cols[2].dynamic_fontsize, "iif(x,12,10)");
  EXPECT_EQ(cols[2].dynamic_fontbold, "x");
}

TEST_F(RowNumbers, NrgClassLeavesACursorWithoutTheNumberFieldAlone) {
  NRG g;
  g.fld = "k";
  g.ali = "t";
  g.nrf = "rn";
  std::vector<ColumnLook> cols(1);
  cols[0].caption = "k";
  // The cursor has no `rn` field: fillnr still succeeds, without a message, and cxprepare adds no
  // expression that would read the missing field.
  ASSERT_TRUE(g.fillnr(s, msgs).is_ok());
  g.cxprepare(s, cols);
  EXPECT_FALSE(g.dfsok);
  EXPECT_EQ(cols[0].dynamic_fontbold, "");
  EXPECT_TRUE(msgs.texts("ww").empty());
}

}  // namespace
}  // namespace lib

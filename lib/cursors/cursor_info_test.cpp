/*
 * Checks the cursor questions on a three-row cursor, under the buffering mode each test chooses.
 * Changes are made through the work area itself and then read back through the procedures by
 * alias. Since another cursor stays selected, the tests also show that an alias is enough and that
 * the selection is not disturbed. The cast reader is tested apart, without a session.
 */
#include "lib/cursors/cursor_info.h"

#include <gtest/gtest.h>

#include <vector>

namespace lib {
namespace {

rt::Value C(const char* s) { return rt::Value::character(s); }
rt::Value N(int n) { return rt::Value::numeric(rt::Decimal(n)); }

// Lists the item texts in order; an item that is not text shows as "?", so it cannot pass for a
// field name.
std::vector<std::string> texts(const COLL_LIST& c) {
  std::vector<std::string> out;
  for (const auto& e : c.entries()) out.push_back(e.item.is_text() ? e.item.text() : "?");
  return out;
}

// stoc: three rows, buffered by each test as it needs.
class CursorInfoTest : public ::testing::Test {
 protected:
  CursorInfoTest() {
    EXPECT_TRUE(s.create_cursor("stoc", "cod C(5), den C(20), prun N(14,4), nota M").is_ok());
    for (const char* cod : {"a", "b", "c"})
      EXPECT_TRUE(s.insert_into("stoc", {{"cod", C(cod)}, {"prun", N(1)}}).is_ok());
    // Created last, so this is the selected area when a test starts.
    EXPECT_TRUE(s.create_cursor("other", "x N(3)").is_ok());
  }
  rt::WorkArea& stoc() { return *s.area("stoc"); }
  // Sets the mode and then stands on record 2, so tests that make a change without moving first
  // change that row.
  void buffer(rt::Buffering mode) {
    ASSERT_TRUE(stoc().set_buffering(mode).is_ok());
    ASSERT_TRUE(stoc().go(2).is_ok());
  }
  rt::Session s;
};

TEST_F(CursorInfoTest, SourceTypeTellsTablesViewsAndAdapters) {
  // The last three sources carry the same statement, so only the type number can tell the views
  // from the adapter.
  struct Case {
    rt::CursorSource source;
    bool table, view, adapter;
  } cases[] = {
      {{3, ""}, true, false, false},
      {{2, "select * from stoc"}, false, true, false},
      {{1, "select * from stoc"}, false, true, false},
      {{101, "select * from stoc"}, false, false, true},
  };
  for (const Case& c : cases) {
    stoc().set_source(c.source);
    SCOPED_TRACE(c.source.type);
    EXPECT_EQ(istable(s, "stoc"), c.table);
    EXPECT_EQ(isview(s, "stoc"), c.view);
    EXPECT_EQ(isca(s, "stoc"), c.adapter);
  }
  // The selected area answers when no alias is given; an alias not open is no cursor at all.
  EXPECT_TRUE(istable(s));
  EXPECT_FALSE(istable(s, "nosuch"));
}

TEST_F(CursorInfoTest, RowBufferingListsNoChangedRowsButCountsTheRowsFields) {
  buffer(rt::Buffering::OptimisticRow);
  ASSERT_TRUE(stoc().replace({{"den", C("x")}, {"prun", N(2)}}).is_ok());
  auto rows = chrn(s, "stoc");
  ASSERT_TRUE(rows.is_ok());
  // The row is changed, yet the list is empty because chrn answers for table buffering alone;
  // nrfldch still counts den and prun.
  EXPECT_EQ((*rows)->count(), 0);
  EXPECT_EQ(*nrfldch(s, "stoc"), 2);
  EXPECT_EQ(s.alias(), "OTHER");
}

TEST_F(CursorInfoTest, TableBufferingListsChangedAndAppendedRowsInCommitOrder) {
  buffer(rt::Buffering::OptimisticTable);
  // Row 3 is changed first, then a row is appended, then row 1 is changed. The expected order 1,
  // 3, -1 is therefore not the order of the edits.
  ASSERT_TRUE(stoc().go(3).is_ok());
  ASSERT_TRUE(stoc().replace({{"den", C("x")}}).is_ok());
  ASSERT_TRUE(stoc().append_blank().is_ok());
  ASSERT_TRUE(stoc().go(1).is_ok());
  ASSERT_TRUE(stoc().replace({{"den", C("y")}}).is_ok());
  auto rows = chrn(s, "stoc");
  ASSERT_TRUE(rows.is_ok());
  ASSERT_EQ((*rows)->count(), 3);
  const std::vector<std::string> keys = {(*rows)->getkey(1), (*rows)->getkey(2),
                                         (*rows)->getkey(3)};
  EXPECT_EQ(keys, (std::vector<std::string>{"1", "3", "-1"}));
  // Looked up by the key "-1"; the item itself is the number.
  EXPECT_EQ((*rows)->item("-1")->number().to_int64(), -1);
  EXPECT_FALSE(chrn(s, "nosuch").is_ok());
}

TEST_F(CursorInfoTest, OptimisticTableBufferingCountsTheFirstModifiedRow) {
  buffer(rt::Buffering::OptimisticTable);
  EXPECT_EQ(*nrfldch(s, "stoc"), 0);
  ASSERT_TRUE(stoc().go(3).is_ok());
  // Touches no field, so the count of 1 below comes from the deletion mark alone.
  ASSERT_TRUE(stoc().delete_records().is_ok());
  ASSERT_TRUE(stoc().go(1).is_ok());
  // Row 1 is untouched; the count is of row 3, the only modified one, and the pointer stays.
  EXPECT_EQ(*nrfldch(s, "stoc"), 1);
  EXPECT_EQ(stoc().recno(), 1);
  // Covers the other way back: from end of file the pointer must return there, not to a record.
  ASSERT_TRUE(stoc().go_eof().is_ok());
  EXPECT_EQ(*nrfldch(s, "stoc"), 1);
  EXPECT_TRUE(stoc().eof());
}

TEST_F(CursorInfoTest, ChangedFieldsAndStateMapOfARow) {
  buffer(rt::Buffering::OptimisticTable);
  EXPECT_EQ(*cgflds(s, "stoc"), "-|.|.|.|.");
  ASSERT_TRUE(stoc().replace({{"den", C("x")}}).is_ok());
  ASSERT_TRUE(stoc().delete_records().is_ok());
  EXPECT_EQ(texts(**fldch(s, "stoc")), (std::vector<std::string>{"deleted", "DEN"}));
  // The entries are the deletion mark, cod, den, prun and nota; the changed field is in lower case
  // because the row existed before.
  EXPECT_EQ(*cgflds(s, "stoc"), "#|.|den|.|.");

  ASSERT_TRUE(stoc().append_blank().is_ok());
  // A new row without values has the appended but unchanged state throughout, which prints like an
  // untouched row.
  EXPECT_EQ(*cgflds(s, "stoc"), "-|.|.|.|.");
  ASSERT_TRUE(stoc().replace({{"cod", C("n")}, {"nota", C("memo")}}).is_ok());
  EXPECT_EQ(texts(**fldch(s, "stoc")), (std::vector<std::string>{"+COD", "+NOTA"}));
  EXPECT_EQ(*cgflds(s, "stoc"), "-|COD|.|.|NOTA");
  ASSERT_TRUE(stoc().delete_records().is_ok());
  // On an appended row the changed deletion mark turns into "*", where the existing row above gave
  // "#".
  EXPECT_EQ(*cgflds(s, "stoc"), "*|COD|.|.|NOTA");
}

TEST_F(CursorInfoTest, StateMapIsEmptyWithoutBuffering) {
  ASSERT_TRUE(stoc().go(1).is_ok());
  // Without buffering a replace leaves no pending change, so all three reports are empty or zero.
  ASSERT_TRUE(stoc().replace({{"den", C("x")}}).is_ok());
  EXPECT_EQ(*cgflds(s, "stoc"), "");
  EXPECT_EQ(*nrfldch(s, "stoc"), 0);
  EXPECT_EQ((*fldch(s, "stoc"))->count(), 0);
}

TEST_F(CursorInfoTest, TrygoIgnoresRecordsThatCannotBeReached) {
  ASSERT_TRUE(stoc().go(2).is_ok());
  s.clear_errors();
  // The cursor has records 1 to 3 and no buffered appended row, so none of these numbers can be
  // reached.
  for (int32_t r : {0, 4, 99, -1}) {
    trygo(s, r, "stoc");
    EXPECT_EQ(stoc().recno(), 2) << r;
  }
  EXPECT_TRUE(s.errors().empty());
  trygo(s, 3, "stoc");
  EXPECT_EQ(stoc().recno(), 3);
  // An alias that is not open is passed over quietly; the call only has to return.
  trygo(s, 1, "nosuch");
}

TEST_F(CursorInfoTest, FieldTypeAndSkipList) {
  struct Case {
    const char* field;
    // "COD" shows that case does not matter for the name; a memo field reports width 4.
    const char* type;
  } cases[] = {{"prun", "N(14,4)"}, {"COD", "C(5,0)"}, {"nota", "M(4,0)"}, {"nosuch", ""}};
  for (const Case& c : cases) EXPECT_EQ(*fldtype(s, c.field, "stoc"), c.type) << c.field;
  EXPECT_FALSE(fldtype(s, "prun", "nosuch").is_ok());
  stoc().set_skip("other");
  EXPECT_EQ(*gsskip(s, "stoc"), "other");
}

TEST(RdCastTest, ReadsTypeWidthAndDecimalsOfACast) {
  struct Case {
    const char* expression;
    const char* type;
    int width, decimals;
  } cases[] = {
      {"cast(x as n(10,2)) as total", "N", 10, 2},
      {"CAST(a.den AS C(40)) AS den", "C", 40, 0},
      {"cast(dt as date) as zi", "D", 8, 0},
      {"sum(cast(q*p as n(16, 4))) as val", "N", 16, 4},
  };
  // The cases cover upper case, a missing decimals part, a date without a size, and a cast nested
  // in another call with a blank after the comma. Asking with "D" shows that the part's case is
  // ignored as well.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(rd_cast(c.expression, "t").text(), c.type);
    EXPECT_EQ(rd_cast(c.expression, "w").number().to_int64(), c.width);
    EXPECT_EQ(rd_cast(c.expression, "D").number().to_int64(), c.decimals);
  }
  // Without a cast even the width and decimals come back as empty text, not as the number 0.
  for (const char* part : {"w", "d", "t"}) EXPECT_EQ(rd_cast("qty as q", part).text(), "");
}

}  // namespace
}  // namespace lib

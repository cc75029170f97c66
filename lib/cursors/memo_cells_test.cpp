/*
 * Checks the cell table first in memory, then against a table file with a memo field and an index
 * tag. dump flattens rows and cell texts into one string, and marked builds the table whose block
 * is kBlock, so expected results stay short. The memo tests write to record 1 while the pointer
 * stands elsewhere, which shows both the text stored and that the area is left as it was.
 */
#include "lib/cursors/memo_cells.h"

#include <gtest/gtest.h>

#include <random>

#include "testing/temp_dir.h"

namespace lib {
namespace {

using rt::Value;

// Rows as "key:cell,cell;key:cell" for comparing tables.
std::string dump(const CGrid& g) {
  // Cell keys are not shown: b stored under kb prints as b. A row without cells still prints, as
  // its key and a colon.
  std::string out;
  for (const CGrid::Row& r : g.rows()) {
    out += (out.empty() ? "" : ";") + r.key + ":";
    for (size_t i = 0; i < r.cells.size(); ++i) out += (i ? "," : "") + r.cells[i].second;
  }
  return out;
}

// Each line carries its CR LF, the end marker's included, so expected memo texts can be joined
// from a prefix, this block and a tail.
const char* const kBlock =
    "cgrid.begin\r\n"
    "~123~,~p1~,~c2~\r\n"
    "~456~,~p3~\r\n"
    "cgrid.end\r\n";

CGrid marked() {
  CGrid g;
  g.addcell("123", "p1");
  g.addcell("123", "c2");
  g.addcell("789", "x");
  g.addcell("456", "p3");
  EXPECT_TRUE(g.removecell("789", "x"));  // a row left without cells writes no line
  return g;
}

TEST(CGrid, TheBlockHoldsOneLineForEachRowWithCells) {
  CGrid g = marked();
  g.totext();
  EXPECT_EQ(g.text, kBlock);
  EXPECT_EQ(g.txt(), "~123~,~p1~,~c2~\r\n~456~,~p3~\r\n");
  CGrid back;
  // This row must be gone after the read, since fromtext replaces the table and does not merge
  // into it.
  back.addcell("old", "row");
  back.fromtext(g.text);
  EXPECT_EQ(dump(back), "123:p1,c2;456:p3");
  CGrid none;
  none.addcell("1", "a");
  ASSERT_TRUE(none.removecell("1", "a"));
  none.totext();
  EXPECT_EQ(none.text, "");
}

TEST(CGrid, ReadingTakesTheCellsBeforeAnEmptyOneAndNeverHangs) {
  // In ~1~~a~~b~ cutting the key leaves ~a~~b~, which pairs up without commas. In ~1~,~a the last
  // delimiter has no partner, so no cell is added and no row is made either. In ~~,~a~ the key is
  // empty and the whole line is skipped.
  const struct {
    const char* line;
    const char* rows;
  } cases[] = {
      {"~1~,~a~,~~,~b~", "1:a"},
      {"~1~,~1~,~a~", "1:a"},  // a cell equal to the key is not read back
      {"~1~,~a~,~a~,~b~", "1:a,b"},
      {"~1~~a~~b~", "1:a,b"},  // no separators
      {"~1~,~a", ""},
      {"abc", ""},
      {"~~,~a~", ""},
      {"cgrid.begin", ""},
  };
  for (const auto& c : cases) {
    CGrid g;
    // With a row already in the table, an expected empty dump proves that the table was cleared
    // even though the line gave nothing.
    g.addcell("old", "row");
    g.fromtext(std::string("cgrid.begin\r\n") + c.line + "\r\ncgrid.end\r\n");
    EXPECT_EQ(dump(g), c.rows) << c.line;
  }
  CGrid g;
  g.addcell("kept", "row");
  // An empty text returns before the clearing, unlike a block whose lines cannot be read.
  g.fromtext("");
  EXPECT_EQ(dump(g), "kept:row");
}

TEST(CGrid, ACellIsAddedOnceAndRemovedOnlyWhenThere) {
  CGrid g;
  g.addcell("1", "a");
  // Refused, because the row already holds the key a. The next cell goes under kb, so it is found
  // and removed by kb and not by its text b.
  g.addcell("1", "a");
  g.addcell("1", "b", "kb");
  EXPECT_EQ(dump(g), "1:a,b");
  EXPECT_TRUE(g.found("1", "a"));
  EXPECT_TRUE(g.found("1", "kb"));
  EXPECT_FALSE(g.found("1", "b"));
  EXPECT_FALSE(g.removecell("2", "a"));
  EXPECT_FALSE(g.removecell("1", "c"));
  EXPECT_TRUE(g.removecell("1", "b", "kb"));
  EXPECT_EQ(dump(g), "1:a");
}

TEST(CGrid, TommemoPutsTheBlockOnALineOfItsOwn) {
  CGrid g = marked();
  const struct {
    const char *memo, *prefix;
  } cases[] = {{"", ""}, {"nota", "nota\r\n"}, {"nota\r\n", "nota\r\n"}};
  // One table serves all three cases: tommemo builds the block anew each time and leaves the rows
  // as they are.
  for (const auto& c : cases) {
    std::string memo = c.memo;
    g.tommemo(memo);
    EXPECT_EQ(memo, std::string(c.prefix) + kBlock) << c.memo;
  }
}

TEST(CGrid, WhateverABlockReadsWritesBackToTheSameTable) {
  // The fixed seed gives the same texts on each run. Half of the alphabet is delimiter, separator
  // and line breaks, so broken lines are common; the texts have 0 to 39 characters.
  std::mt19937 rng(11);
  const std::string alphabet = "~,\r\nab1 ";
  for (int round = 0; round < 500; ++round) {
    std::string text;
    const int n = static_cast<int>(rng() % 40);
    for (int i = 0; i < n; ++i) text += alphabet[rng() % alphabet.size()];
    CGrid first;
    // Reading random text may lose parts of it, so the reference is the table that came out of the
    // first read; from there on, writing and reading must lose nothing.
    first.fromtext(text);
    first.totext();
    CGrid second;
    second.fromtext(first.text);
    EXPECT_EQ(dump(second), dump(first)) << text;
    second.totext();
    EXPECT_EQ(second.text, first.text) << text;
  }
}

class CGridMemoTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    auto t =
        session.create_table(file("fisdoc.dbf"), {{"cheie", 'C', 11, 0}, {"notai", 'M', 4, 0}});
    ASSERT_TRUE(t) << t.error().message;
    // The tag indexes cheie itself, and the keys below fill all 11 characters of the field, so a
    // seek needs no padding.
    rt::cdx::TagSpec ffn;
    ffn.expression = "cheie";
    ffn.tag = "ffn";
    ASSERT_TRUE((*t)->index_on(ffn));
    for (const char* key : {"vaFA0000001", "vaFA0000002"})
      ASSERT_TRUE(session.insert_into(
          "fisdoc", {{"cheie", Value::character(key)}, {"notai", Value::memo("Nota clientului")}}));
    // The tests start from a table opened from its files, not from the area that built it.
    ASSERT_TRUE(session.close("fisdoc"));
    reopen();
  }
  void reopen() {
    if (session.used("fisdoc")) {
      ASSERT_TRUE(session.close("fisdoc"));
    }
    rt::UseOptions in_free;
    in_free.in = 0;
    ASSERT_TRUE(session.use(file("fisdoc.dbf"), in_free));
    // Standing on record 2 makes any work on record 1 move the pointer, so a missing restore would
    // show.
    ASSERT_TRUE(session.area("fisdoc")->go(2));
  }
  std::string memo(int recno) {
    rt::WorkArea* a = session.area("fisdoc");
    // The position is put back after the read, so that calling this helper does not disturb the
    // recno checks around it.
    const int32_t at = a->recno();
    EXPECT_TRUE(a->go(recno));
    std::string out = a->value("notai")->text();
    EXPECT_TRUE(a->go(at));
    return out;
  }
  const Value key1 = Value::character("vaFA0000001");
  rt::Session session;
};

TEST_F(CGridMemoTest, ABlockWrittenToTheMemoReadsBackAfterReopening) {
  CGrid g = marked();
  ASSERT_TRUE(g.tomemo(session, "fisdoc", "notai", "ffn", key1));
  // The stored note has no line break at its end, so a CR LF must come before the block.
  EXPECT_EQ(memo(1), std::string("Nota clientului\r\n") + kBlock);
  EXPECT_EQ(memo(2), "Nota clientului");
  // Writing had to seek record 1 under ffn; neither the move nor the order may remain.
  EXPECT_EQ(session.area("fisdoc")->recno(), 2);
  EXPECT_EQ(session.area("fisdoc")->order(), "");

  reopen();
  CGrid back;
  back.addcell("old", "row");
  ASSERT_TRUE(back.rdmemo(session, "fisdoc", "notai", "ffn", key1));
  EXPECT_EQ(dump(back), "123:p1,c2;456:p3");
  EXPECT_EQ(back.text, kBlock);
  EXPECT_EQ(session.area("fisdoc")->recno(), 2);
}

TEST_F(CGridMemoTest, WritingAgainReplacesTheBlockInPlaceAndAnEmptyTableRemovesIt) {
  rt::WorkArea* a = session.area("fisdoc");
  ASSERT_TRUE(a->go(1));
  // The block stands between two texts here. Its last CR LF belongs to the end marker, so jos
  // follows it at the start of a line.
  ASSERT_TRUE(a->replace({{"notai", Value::memo("sus\r\n" + std::string(kBlock) + "jos")}}));
  ASSERT_TRUE(a->go(2));
  CGrid g;
  g.addcell("9", "z");
  ASSERT_TRUE(g.tomemo(session, "fisdoc", "notai", "ffn", key1));
  EXPECT_EQ(memo(1), "sus\r\ncgrid.begin\r\n~9~,~z~\r\ncgrid.end\r\njos");
  ASSERT_TRUE(g.removecell("9", "z"));
  // The table now has a row but no cells, so the new block is empty and the old one is replaced by
  // nothing; the break after sus is the memo's own and stays.
  ASSERT_TRUE(g.tomemo(session, "fisdoc", "notai", "ffn", key1));
  EXPECT_EQ(memo(1), "sus\r\njos");
}

TEST_F(CGridMemoTest, AMissingRecordOrBlockChangesNothing) {
  CGrid g;
  g.addcell("kept", "row");
  ASSERT_TRUE(g.rdmemo(session, "fisdoc", "notai", "ffn", key1));  // no block there
  EXPECT_EQ(dump(g), "kept:row");
  const Value missing = Value::character("vaFA0000009");
  ASSERT_TRUE(g.rdmemo(session, "fisdoc", "notai", "ffn", missing));
  ASSERT_TRUE(g.tomemo(session, "fisdoc", "notai", "ffn", missing));
  EXPECT_EQ(memo(1), "Nota clientului");
  EXPECT_EQ(memo(2), "Nota clientului");
  // An unknown field or tag is an error, whereas a missing record is not; the pointer must be back
  // on record 2 after these failures too.
  EXPECT_FALSE(g.rdmemo(session, "fisdoc", "nosuch", "ffn", key1));
  EXPECT_FALSE(g.rdmemo(session, "fisdoc", "notai", "nosuch", key1));
  EXPECT_EQ(session.area("fisdoc")->recno(), 2);
}

TEST_F(CGridMemoTest, APointerAtTheEndStaysThere) {
  // The end of the file is not a record number to return to, so this position gets a test of its
  // own.
  ASSERT_TRUE(session.area("fisdoc")->go_eof());
  CGrid g = marked();
  ASSERT_TRUE(g.tomemo(session, "fisdoc", "notai", "ffn", key1));
  EXPECT_TRUE(session.area("fisdoc")->eof());
}

}  // namespace
}  // namespace lib

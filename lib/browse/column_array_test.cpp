/*
 * Checks the column declarations and the rules that read them. The first three tests build a
 * ColumnArray row by row and look at the stored rows and the alias list. The last two run tables
 * of cases through in_comma_list and resolve_callback, which need no array.
 */
#include "lib/browse/column_array.h"

#include <gtest/gtest.h>

namespace grid {
namespace {

// The braces fill ColumnRow by position, so a field inserted into that struct shifts the values
// given here.
ColumnRow row(std::string alias, std::string source, std::string caption, int width,
              bool writable = false, std::string valid = {}, std::string when = {}) {
  return {std::move(alias), std::move(source), std::move(caption), width,
          writable,         std::move(valid),  std::move(when)};
}

// Seven rows leave two data aliases: the empty one becomes "cout1" and "Tran" is new, while the
// two "<" rows and " vw" are passed over, and "tran" and "COUT1" repeat earlier names in another
// case.
TEST(ColumnArray, AnEmptyAliasIsTheInitialGridSourceAndTheDataListKeepsEachAliasOnce) {
  ColumnArray a;
  a.fillarray(row("", "cant", "cant", 45, true, "v", "wh"), "cout1", "other");
  a.fillarray(row("Tran", "artnr", "Cod", 60), "cout1", "other");
  a.fillarray(row("<>", "recn()", "ncrt", 30), "cout1", "other");
  a.fillarray(row("<tran.denu>", "tran.denu", "Denumire", 90), "cout1", "other");
  a.fillarray(row(" vw", "x", "x", 10), "cout1", "other");
  a.fillarray(row("tran", "cant", "Cant2", 45), "cout1", "other");
  a.fillarray(row("COUT1", "pret", "Pret", 45), "cout1", "other");
  // Stops the test on a wrong count, before a[0] is read.
  ASSERT_EQ(a.size(), 7u);
  EXPECT_EQ(a[0].alias, "cout1");
  EXPECT_EQ(a[0].valid, "v");
  EXPECT_EQ(a[0].when, "wh");
  EXPECT_EQ(a.data_aliases(), (std::vector<std::string>{"cout1", "Tran"}));
}

// The row keeps its empty alias because grsource_ is empty; the fallback to grsource reaches the
// alias list alone.
TEST(ColumnArray, WithoutAnInitialSourceTheDataListTakesTheGridSource) {
  ColumnArray a;
  a.fillarray(row("", "cant", "cant", 45), "", "stoc");
  EXPECT_EQ(a[0].alias, "");
  EXPECT_EQ(a.data_aliases(), (std::vector<std::string>{"stoc"}));
}

// Unlike the alias list, delrow minds case, so "TRAN" removes nothing. Of the two equal rows A and
// B, A goes and B moves to the front.
TEST(ColumnArray, DelrowRemovesTheFirstExactMatchOnly) {
  ColumnArray a;
  a.fillarray(row("tran", "cant", "A", 1), "", "");
  a.fillarray(row("tran", "cant", "B", 1), "", "");
  a.fillarray(row("tran", "pret", "C", 1), "", "");
  EXPECT_FALSE(a.delrow("TRAN", "cant"));
  EXPECT_TRUE(a.delrow("tran", "cant"));
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].caption, "B");
  EXPECT_EQ(a[1].caption, "C");
}

// An empty item is not an element even of an empty list, and the outer commas of a list are
// optional.
TEST(ColumnArray, CaptionListsMatchWholeElementsWithoutCase) {
  struct Case {
    const char* list;
    const char* item;
    bool in;
  } cases[] = {
      {",dest,blocat,", "dest", true},
      {",dest,blocat,", "DEST", true},
      {",dest,blocat,", "des", false},
      {",dest,blocat,", "blocat ", true},
      {",", "dest", false},
      {"", "", false},
      {",pretgest,adaos,", "Adaos", true},
      {"dest", "dest", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(in_comma_list(c.list, c.item), c.in) << c.list << " / " << c.item;
  }
}

// The field starts after the first point, so "a.b.c" with "v" gives "b.cv", and a source without a
// point is the field as a whole. ".x" shows that a leading point decides before the length does.
// The same bracketed text is an expression as a valid value and a procedure name as a when value.
TEST(ColumnArray, ACallbackValueNamesWhatItRuns) {
  using K = Callback::Kind;
  struct Case {
    const char* source;
    const char* value;
    bool valid;
    K kind;
    const char* text;
  } cases[] = {
      {"cout1.cant", "", true, K::None, ""},
      {"cout1.cant", "v", true, K::Host, "cantv"},
      {"cout1.cant", "wh", false, K::Host, "cantwh"},
      {"cant", "v", true, K::Host, "cantv"},
      {"a.b.c", "v", true, K::Host, "b.cv"},
      {"cout1.cant", "dealbv", true, K::Host, "dealbv"},
      {"codbars.codbar", ".", true, K::Container, ""},
      {"codbars.codbar", ".x", false, K::Container, ""},
      {"lopa", "<brolopav(lopa)>", true, K::Expression, "brolopav(lopa)"},
      {"lopa", "<brolopav(lopa)>", false, K::Host, "<brolopav(lopa)>"},
  };
  for (const Case& c : cases) {
    const Callback cb = resolve_callback(c.source, c.value, c.valid);
    EXPECT_EQ(cb.kind, c.kind) << c.source << " " << c.value;
    EXPECT_EQ(cb.text, c.text) << c.source << " " << c.value;
  }
}

}  // namespace
}  // namespace grid

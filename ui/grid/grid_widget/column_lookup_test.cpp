/*
 * Tests the lookup functions with tables of cases, without a session or any widget. Results are
 * compared by value, including the "not found" answers. The two column lists used for kolumn hold
 * the same captions in a different order, so the number returned tells which list was searched.
 */
#include "ui/grid/grid_widget/column_lookup.h"

#include <gtest/gtest.h>

namespace grid {
namespace {

// kolumn looks at captions alone; the alias and source are filler and the same in each row.
std::vector<ColumnRow> rows(std::initializer_list<const char*> captions) {
  std::vector<ColumnRow> out;
  for (const char* c : captions) {
    ColumnRow r;
    r.alias = "fismat";
    r.source = "x";
    r.caption = c;
    out.push_back(r);
  }
  return out;
}

TEST(Kolumn, FindsByCaptionIgnoringCaseInTheListTheModeReads) {
  const auto a = rows({"Cod", "Denumire", "Stoc"});
  const auto b = rows({"Stoc", "Cod", "Denumire"});
  struct Case {
    const char* caption;
    int rstype;
    bool with_b;
    const char* loop_list;
    int expected;
  } cases[] = {
      {"stoc", 1, true, ",", 3},   // alias mode reads the declarations
      {"stoc", 3, true, ",", 1},   // query mode reads the display order
      {"stoc", 3, false, ",", 3},  // no display order: the declarations
      {"STOC", 4, true, ",", 1},      {"Sto", 1, true, ",", 0},  // the whole caption, not a part
      {"Stoc", 1, true, ",stoc,", 0},                            // never built
      {"lipsa", 1, true, ",", 0},
  };
  for (const Case& c : cases) {
    // A case without b passes an empty list, which sends mode 3 back to the declarations: "stoc"
    // is then 3 instead of 1.
    EXPECT_EQ(kolumn(c.caption, a, c.with_b ? b : std::vector<ColumnRow>{}, c.rstype, c.loop_list),
              c.expected)
        << c.caption << " mode " << c.rstype;
  }
  // "Cod" is second in b, yet the answer is 0 because there are no declarations.
  EXPECT_EQ(kolumn("Cod", {}, b, 3, ","), 0);
}

TEST(KeyChar, UpperCodesReadTheUpperEntryAndUpperTheCharacter) {
  // The middle row has codes outside 65 to 90, so its upper code 195 cannot be reached: that key
  // code is searched among the lower ones, where the row holds 227.
  const std::vector<KeyRow> keys = {{"a", "97", "65"}, {"\xE3", "227", "195"}, {"b", "98", "66"}};
  EXPECT_EQ(key_char(keys, 65), "A");
  EXPECT_EQ(key_char(keys, 97), "a");
  EXPECT_EQ(key_char(keys, 66), "B");
  EXPECT_EQ(key_char(keys, 227), "\xE3");
  EXPECT_EQ(key_char(keys, 195), "");  // above 90: looked up as lower case
  EXPECT_EQ(key_char(keys, 70), "");
  EXPECT_EQ(key_char({}, 65), "");
}

TEST(ColorAddOffset, EachComponentMovesAndStaysWithinAByte) {
  // Each component is widened before it is shifted and takes its own byte, red lowest.
  auto rgb = [](int r, int g, int b) { return int64_t(r) | int64_t(g) << 8 | int64_t(b) << 16; };
  struct Case {
    int64_t color;
    int offset;
    int64_t expected;
  } cases[] = {
      {rgb(255, 255, 255), 35, rgb(255, 255, 255)}, {rgb(0, 0, 0), -15, rgb(0, 0, 0)},
      {rgb(100, 150, 200), -15, rgb(85, 135, 185)}, {rgb(240, 10, 100), 20, rgb(255, 30, 120)},
      {rgb(5, 250, 0), -10, rgb(0, 240, 0)},
  };
  // The last case shows that components do not borrow from each other: with offset -10, red 5
  // stops at 0 while green goes from 250 to 240 and blue stays at 0.
  for (const Case& c : cases) {
    EXPECT_EQ(color_add_offset(c.color, c.offset), c.expected) << c.color << " " << c.offset;
  }
}

TEST(BaseKey, ByTheLowerCaseBaseAlias) {
  struct Case {
    const char* alias;
    const char* key;
    const char* tag;
  } cases[] = {{"FMDC", "artnr", "artnr"}, {"fismat", "artnr", "artnr"}, {"dfur", "codi", "codi"},
               {"lopa", "lp", "lp"},       {"agenti", "cod", "cod"},     {"_trdet", "TK", "ffn"},
               {"Stocx", "K", "alp"}};
  // "TK" and "K" are markers that show which argument came back as the key; the mixed-case aliases
  // check the lowering.
  for (const Case& c : cases) {
    const auto k = base_key(c.alias, "TK", "K");
    ASSERT_TRUE(k.has_value()) << c.alias;
    EXPECT_EQ(k->grspkey, c.key) << c.alias;
    EXPECT_EQ(k->grsptag, c.tag) << c.alias;
  }
  // Neither an unknown alias nor an empty one gets a default key.
  EXPECT_FALSE(base_key("cursa", "TK", "K").has_value());
  EXPECT_FALSE(base_key("", "TK", "K").has_value());
  EXPECT_EQ(base_key_missing("cursa"), "grspkey,grsptag not defined for CURSA");
}

}  // namespace
}  // namespace grid

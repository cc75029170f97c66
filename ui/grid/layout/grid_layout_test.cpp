/*
 * Feeds apply_layout with declared columns and saved rows held in memory and compares the captions
 * and widths that come out, in order. A table of cases covers the alias and query modes, while
 * separate tests cover the server fallbacks and the untouched parts of a declaration. No file or
 * session is involved.
 */
#include "ui/grid/layout/grid_layout.h"

#include <gtest/gtest.h>

namespace grid {
namespace {

// Sets the fields that the matching reads plus the width; a test needing others sets them on the
// result.
ColumnRow col(std::string alias, std::string source, std::string caption, int width) {
  ColumnRow r;
  r.alias = std::move(alias);
  r.source = std::move(source);
  r.caption = std::move(caption);
  r.width = width;
  return r;
}

// Gives caption:width in result order, so one string checks both placement and size.
std::string layout(const std::vector<ColumnRow>& rows) {
  std::string out;
  for (const ColumnRow& r : rows) {
    if (!out.empty()) out += " ";
    out += r.caption + ":" + std::to_string(r.width);
  }
  return out;
}

TEST(ApplyLayout, SavedRowsPlaceAndSizeTheColumnsByMode) {
  // "nou" has no saved row in any case. With three rows saved it gets 3 + 3 + 1 = 7; with none
  // matching, the highest position is 0 and the four columns get 1 to 4, their declared order.
  const std::vector<ColumnRow> alias_cols = {
      col("fismat", "artnr", "Cod", 50), col("fismat", "denu", "Denumire", 120),
      col("fismat", "pret", "Pret", 60), col("fismat", "nou", "Nou", 40)};
  // The middle column has the alias "<>", so query mode looks for its caption, "_frmq.valoare",
  // and not for its expression.
  const std::vector<ColumnRow> query_cols = {col("fismat", "artnr", "Cod", 50),
                                             col("<>", "cant*pret", "Valoare", 70),
                                             col("fismat", "denu", "Denumire", 120)};
  struct Case {
    const char* what;
    std::vector<ColumnRow> a;
    // Values go by member order: screen, form, field, width, position.
    std::vector<SavedColumn> saved;
    // Filled by position too, so a new member placed before the end of LayoutContext would shift
    // the flags in these cases.
    LayoutContext ctx;
    const char* expected;
  } cases[] = {
      {"third column moved to the front and widened; a new column goes last",
       alias_cols,
       {{"meniu", "frmart", "fismat.artnr", 55, 2},
        {"meniu", "frmart", "fismat.denu", 100, 3},
        {"meniu", "frmart", "fismat.pret", 90, 1}},
       {"frmArt", "meniu"},
       "Pret:90 Cod:55 Denumire:100 Nou:40"},
      {"fixed order: widths only",
       alias_cols,
       {{"meniu", "frmart", "fismat.pret", 90, 1}, {"meniu", "frmart", "fismat.artnr", 55, 2}},
       {"frmart", "meniu", false, false, false, 0, true},
       "Cod:55 Denumire:120 Pret:90 Nou:40"},
      {"altered width only",
       alias_cols,
       {{"meniu", "frmart", "fismat.artnr", 50, 1},
        {"meniu", "frmart", "FISMAT.DENU ", 200, 2},
        {"meniu", "frmart", "fismat.pret", 60, 3}},
       {"frmart", "meniu"},
       "Cod:50 Denumire:200 Pret:60 Nou:40"},
      {"another screen and another form are not this layout",
       alias_cols,
       {{"alt", "frmart", "fismat.pret", 90, 1}, {"meniu", "frmart2", "fismat.pret", 90, 1}},
       {"frmart", "meniu"},
       "Cod:50 Denumire:120 Pret:60 Nou:40"},
      {"field mode 1 matches the field alone",
       alias_cols,
       {{"", "frmart", "pret", 90, 1}},
       {"frmart", "", false, false, false, 1, false},
       "Pret:90 Cod:50 Denumire:120 Nou:40"},
      {"query mode: a calculated column by the cursor and its caption",
       query_cols,
       {{"", "frmq", "_frmq.valoare", 80, 1}, {"", "frmq", "_frmq.artnr", 45, 2}},
       {"frmq", "", true},
       "Valoare:80 Cod:45 Denumire:120"},
      {"query mode with a cursor-adapter class: a column left unplaced by alias and field",
       query_cols,
       {{"", "frmq", "fismat.denu", 80, 1}, {"", "frmq", "_frmq.artnr", 45, 2}},
       {"frmq", "", true, false, true},
       "Denumire:80 Cod:45 Valoare:70"},
      {"query mode without one: alias and field are not looked at",
       query_cols,
       {{"", "frmq", "fismat.denu", 80, 1}, {"", "frmq", "_frmq.artnr", 45, 2}},
       {"frmq", "", true},
       "Cod:45 Valoare:70 Denumire:120"},
      {"query mode: an upper-case source matches by the cursor name",
       {col("fismat", "Denu", "Denumire", 120), col("fismat", "artnr", "Cod", 50)},
       {{"", "frmq", "_frmq.denu", 80, 2}, {"", "frmq", "_frmq.artnr", 45, 1}},
       {"frmq", "", true},
       "Cod:45 Denumire:80"},
      {"query mode of the page-frame grid: only a lower-case source does",
       {col("fismat", "Denu", "Denumire", 120), col("fismat", "artnr", "Cod", 50)},
       {{"", "frmq", "_frmq.denu", 80, 2}, {"", "frmq", "_frmq.artnr", 45, 1}},
       {"frmq", "", true, false, false, 0, false, true},
       "Cod:45 Denumire:120"},
  };
  for (const Case& c : cases) {
    // In the query case without a cursor adapter, Cod is saved at 2, so Valoare gets 2 + 1 + 1 = 4
    // and Denumire 2 + 2 + 1 = 5: both follow Cod although Denumire has a saved row under its
    // alias.
    EXPECT_EQ(layout(apply_layout(c.a, c.saved, c.ctx)), c.expected) << c.what;
  }
}

TEST(ApplyLayout, ServerAliasModeFallsBackToTheSourceOfCalculatedColumns) {
  // The first column is calculated, with a point inside its brackets; the second has no alias and
  // is placed by its source in every assertion here.
  const std::vector<ColumnRow> a = {col("<st.stoc>", "st.stoc", "Stoc", 50),
                                    col("", "denu", "Denumire", 100)};
  // The fourth value turns on the server, with query mode off. With "stoc" saved, the caption pass
  // changes a row and ends the search. With "st.stoc" saved it changes none, the source pass
  // places the column, and the bracket pass then finds no "stoc" and leaves it.
  LayoutContext ctx{"frms", "", false, true};
  // By caption first.
  EXPECT_EQ(
      layout(apply_layout(a, {{"", "frms", "stoc", 70, 2}, {"", "frms", "denu", 90, 1}}, ctx)),
      "Denumire:90 Stoc:70");
  // No caption matched: the source, then the field inside the brackets.
  EXPECT_EQ(
      layout(apply_layout(a, {{"", "frms", "st.stoc", 70, 2}, {"", "frms", "denu", 90, 1}}, ctx)),
      "Denumire:90 Stoc:70");
  // Neither the caption "calc" nor the source expression is saved here, so the column can be
  // placed just by "stoc", the text after the point in its alias.
  const std::vector<ColumnRow> b = {col("<st.stoc>", "iif(x,1,2)", "Calc", 50),
                                    col("", "denu", "Denumire", 100)};
  EXPECT_EQ(
      layout(apply_layout(b, {{"", "frms", "stoc", 70, 2}, {"", "frms", "denu", 90, 1}}, ctx)),
      "Denumire:90 Calc:70");
}

TEST(ApplyLayout, DeclarationsComeBackWhole) {
  // The long caption, the expression with commas and a point, and the long callbacks below would
  // show any cutting or splitting on the way through.
  ColumnRow r = col("fismat", "iif(pret>0,pret*1.19,0)", std::string(45, 'C'), 50);
  r.writable = true;
  r.valid = "<" + std::string(60, 'v') + ">";
  r.when = std::string(25, 'w');
  // The expression is saved at position 1 and artnr, unplaced, gets 1 + 0 + 1 = 2, so the second
  // declaration comes out first.
  const auto out =
      apply_layout({col("fismat", "artnr", "Cod", 50), r},
                   {{"", "frm", "fismat.iif(pret>0,pret*1.19,0)", 90, 1}}, {"frm", ""});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].caption, r.caption);
  EXPECT_EQ(out[0].source, r.source);
  EXPECT_EQ(out[0].valid, r.valid);
  EXPECT_EQ(out[0].when, r.when);
  EXPECT_TRUE(out[0].writable);
  // The width is the one value of this declaration that the saved row replaces.
  EXPECT_EQ(out[0].width, 90);
}

}  // namespace
}  // namespace grid

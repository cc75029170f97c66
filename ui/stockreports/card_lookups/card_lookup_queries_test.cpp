/*
 * Checks the lookup statements on local tables and the rewrite of the names filter on plain
 * strings. The table tests write the standard list firm to a temporary folder, open it in a
 * session, run a lookup into a cursor and compare its columns in row order. The rewrite tests need
 * no tables: they compare the whole returned clause, so an unwanted change anywhere in it fails
 * them.
 */
#include "ui/stockreports/card_lookups/card_lookup_queries.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "lists/fixture/list_firm.h"
#include "testing/temp_dir.h"
#include "ui/grid/query/grid_query.h"
#include "ui/stockreports/card_lookups/card_lookup_test_support.h"

namespace stockui {
namespace {

using test::column;
using test::Texts;

// The list firm on local tables, open as the stock card opens them.
class CardLookupsLocal : public tst::TempDirTest {
 protected:
  // The lookups also read lpk and grdic, so these are opened here after the common tables. The
  // file name keeps its case, while the alias is lowered to the name written in the statements. A
  // failed assertion here keeps the test body from running.
  void SetUp() override {
    lists::test::write_local(lists::test::ListFirm::standard(), dir().string());
    trans::test::open_tables(session_, dir().string());
    for (const char* t : {"LPK", "grdic"}) {
      rt::UseOptions o;
      o.alias = rt::ascii_lower(t);
      o.in = 0;
      ASSERT_TRUE(session_.use(trans::test::table_path(dir().string(), t), o));
    }
  }

  // Runs the lookup into its cursor; the cursor's alias.
  std::string run(CardLookup lookup, const CardLookupContext& c) {
    const std::string name = "look" + std::to_string(++runs_);
    grid::GridQuery q(name, dir());
    grid::LocalRunner runner(session_);
    const grid::SqlParts parts = card_lookup_parts(lookup, c);
    auto r = q.fill(runner, parts, "", messages_);
    // A failed fill does not stop the test, since a function returning a value cannot use a fatal
    // assertion; the message shows the error and the statement text.
    EXPECT_TRUE(r) << (r ? "" : r.error().message) << "\n" << grid::statement(parts);
    return "_" + name;
  }

  rt::Session session_;
  lib::ScriptedMessages messages_;
  int runs_ = 0;
};

// An empty context means local tables, the source fmdc and the plain form, so the first run must
// show zeros and the second the real counts.
TEST_F(CardLookupsLocal, TheGroupsListIsPlainOrCounted) {
  const std::string plain = run(CardLookup::kGroups, {});
  EXPECT_EQ(column(session_, plain, "den"), (Texts{"FIER", "LEMN", "VOPSELE"}));
  EXPECT_EQ(column(session_, plain, "count"), (Texts{"0", "0", "0"}));
  const std::string counted = run(CardLookup::kGroups, {.extended = true});
  EXPECT_EQ(column(session_, counted, "den"), (Texts{"FIER", "LEMN", "VOPSELE"}));
  EXPECT_EQ(column(session_, counted, "count"), (Texts{"3", "1", "5"}));
  // LEMN: article 103, 4 at 20 less the hand-over of 1.
  EXPECT_EQ(column(session_, counted, "vstoc")[1], "60");
}

// The first run sets a group code with the filter off and must still list all ten rows: the code
// alone does not narrow the list.
TEST_F(CardLookupsLocal, TheNamesKeepToTheGroupOnlyWhileTheGroupFilterIsOn) {
  const std::string all = run(CardLookup::kNames, {.group_on = false, .grup = 1});
  EXPECT_EQ(column(session_, all, "dema").size(), 10u);
  const std::string iron = run(CardLookup::kNames, {.group_on = true, .grup = 2});
  EXPECT_EQ(column(session_, iron, "dema"), (Texts{"CUI", "SURUB", "SURUB"}));
  EXPECT_EQ(column(session_, iron, "cath"), (Texts{"50MM", "M10X40", "M8X20"}));
  // With zero stock left out, joined with the stock rows: 100 keeps its row at place 1.
  const std::string stocked =
      run(CardLookup::kNames, {.extended = true, .group_on = true, .grup = 2, .nstz = true});
  // The article numbers follow the name order of the rows above, not their own: 102 is CUI 50MM,
  // 101 is SURUB M10X40 and 100 is SURUB M8X20.
  EXPECT_EQ(column(session_, stocked, "artnr"), (Texts{"102", "101", "100"}));
}

TEST_F(CardLookupsLocal, ThePlacesAreOneRowPerName) {
  const std::string places = run(CardLookup::kPlaces, {});
  // The percent sign sorts before the digit 0, which puts "MAGAZIN 50%" ahead of "MAGAZIN 500".
  EXPECT_EQ(column(session_, places, "lopa"),
            (Texts{"CLIENT ALFA", "DEPOZIT CENTRAL", "FURNIZOR BETA", "MAGAZIN 50%", "MAGAZIN 500",
                   "STOC PROPRIU LA GAMA"}));
}

TEST(CardLookupQueries, TheNamesQuickFilterSearchesNameAndCharacteristics) {
  // The upper-case DEMA is still found, and the replacement brings the name in lower case.
  EXPECT_EQ(names_like_both("where 1=1 and fmdc.DEMA like ?qp_1", "fmdc", false),
            "where 1=1 and fmdc.dema+fmdc.cath like ?qp_1");
  // Two comparisons in one clause are both rewritten, which shows that the scan goes on after a
  // replacement.
  EXPECT_EQ(names_like_both("where fismat.dema like ?a and fismat.dema like ?b", "fismat", true),
            "where concat(fismat.dema,fismat.cath) like ?a and concat(fismat.dema,fismat.cath) "
            "like ?b");
  EXPECT_EQ(names_like_both("where fmdc.dema=?a", "fmdc", false), "where fmdc.dema=?a");
  // The patterns of the lookup's search modes, on the grid's bare column.
  EXPECT_EQ(names_like_both("where 1=1 and like(?p,chrtran(lower(alltrim(dema)),'*?',x)) and "
                            "rtrim(dema)==?q",
                            "fmdc", false),
            "where 1=1 and like(?p,chrtran(lower(alltrim(fmdc.dema+fmdc.cath)),'*?',x)) and "
            "rtrim(dema)==?q");
  // The first LIKE stays in upper case because the form matched there ends at the closing bracket.
  // The second becomes lower case because " like" belongs to its form. The name xdema is left
  // alone since a letter precedes dema.
  EXPECT_EQ(names_like_both("where 1=1 and LOWER(dema) LIKE ?p and dema LIKE ?q and xdema like ?r",
                            "fismat", true),
            "where 1=1 and LOWER(concat(fismat.dema,fismat.cath)) LIKE ?p and "
            "concat(fismat.dema,fismat.cath) like ?q and xdema like ?r");
}

}  // namespace
}  // namespace stockui

/*
 * Tests the grouping of the movements list: how captions choose aggregates, how the field list and
 * the GROUP BY clause are rewritten, and which masks and colours the columns get. The cases on the
 * full column set start from one helper, mark members as grouped through `find`, and then compare
 * the built SQL text exactly or ask for mask and colour. The captions matter more than the field
 * names here, since the beginning of a caption selects what a grouped row shows.
 */
#include "stockreports/card_grouping/movement_grouping.h"

#include <gtest/gtest.h>

namespace stock {
namespace {

MovementGrouping card_columns() {
  MovementGrouping g;
  g.add({"tran", "fetr", "Fetr", 1, 'C'});
  g.add({"fisdoc", "data", "Data", 2, 'D'});
  g.add({"tran", "nrdo", "NrDoc", 3, 'N'});
  g.add({"tran", "cant", "Cantitate", 4, 'N'});
  g.add({"tran", "prun", "PretGest", 5, 'N'});
  g.add({"<>", "delala(tran.fetr)", "dela_la", 6, 'N'});
  g.add({"tran", "lot", "Lot", 7, 'C'});
  g.add({"tran", "sold", "Sold", 8, 'N'});
  return g;
}

const char* kFields =
    "tran.fetr, fisdoc.data, tran.nrdo, tran.cant, tran.prun, delala(tran.fetr) as dela_la, "
    "tran.lot, tran.sold";

// With two members grouped, the other six show each replacement: a count, a sum, a value rounded
// to 2 decimals, a distinct count, and blanks by type ('' for the character lot, 0 for the numeric
// balance). Grouped fields keep their text from the list. "DATA" finds the member added as "Data",
// because the key is the lower-case caption.
TEST(MovementGrouping, GroupedRowsTotalCountAndBlankTheirColumns) {
  MovementGrouping g = card_columns();
  g.find("fetr")->grby = true;
  g.find("DATA")->grby = true;
  g.build(kFields);
  EXPECT_EQ(g.cflds(),
            "tran.fetr, fisdoc.data,cast(count(tran.nrdo) as decimal(6,0)) as NRDO,sum(tran.cant) "
            "as CANT,round(sum(tran.prun*tran.cant),2) as PRUN,cast(count(distinct "
            "delala(tran.fetr)) as char(6)) as dela_la,'' as LOT,0 as SOLD");
  EXPECT_EQ(g.cgrby(), "GROUP BY tran.fetr, fisdoc.data");
}

TEST(MovementGrouping, WithoutAGroupedMemberTheGroupClauseIsEmpty) {
  MovementGrouping g = card_columns();
  g.build(kFields);
  EXPECT_EQ(g.cgrby(), "");
  // Without grouping even the kind column is replaced, by a character blank, as its caption starts
  // none of the aggregates.
  EXPECT_NE(g.cflds().find("'' as FETR"), std::string::npos) << g.cflds();
}

// The caption "NrDocData" makes a date field a count, cast to char(6) where a numeric field gets
// decimal(6,0); the plain date blanks to ''.
TEST(MovementGrouping, ADateColumnCountsAndBlanksAsCharacters) {
  MovementGrouping g;
  g.add({"fisdoc", "data", "NrDocData", 1, 'D'});
  g.add({"fisdoc", "zdt", "Scadenta", 2, 'D'});
  g.build("fisdoc.data,fisdoc.zdt");
  EXPECT_EQ(g.cflds(), "cast(count(fisdoc.data) as char(6)) as DATA,'' as ZDT");
}

TEST(MovementGrouping, CountsShowAfterTheirMarkersAndColoursFollowTheKind) {
  MovementGrouping g = card_columns();
  g.find("data")->grby = true;
  const GroupColumn& nrdoc = *g.find("nrdoc");
  const GroupColumn& dela = *g.find("dela_la");
  const GroupColumn& cant = *g.find("cantitate");
  // The marker and the digits are separate literals because a hex escape takes in every hex digit
  // after it; written together, the nines would become part of the escape.
  EXPECT_EQ(MovementGrouping::input_mask(nrdoc)->mask,
            "\xd7"
            "999999");
  EXPECT_EQ(MovementGrouping::input_mask(dela)->mask,
            "\x95"
            "999999");
  EXPECT_EQ(MovementGrouping::input_mask(dela)->format, "R");
  // An empty marker is not the same as no marker: it clears mask and format, while leaving the
  // argument out gives the default marker.
  EXPECT_EQ(MovementGrouping::input_mask(dela, "")->mask, "");
  EXPECT_EQ(MovementGrouping::input_mask(dela, "")->format, "");
  EXPECT_FALSE(MovementGrouping::input_mask(cant));

  EXPECT_EQ(MovementGrouping::forecolor(nrdoc), (Rgb{122, 122, 122}));
  EXPECT_EQ(MovementGrouping::forecolor(*g.find("pretgest")), (Rgb{23, 70, 100}));
  EXPECT_EQ(MovementGrouping::forecolor(cant), (Rgb{0, 0, 0}));
  // An explicit key wins over the member's own kind, so the grey count column comes out black.
  EXPECT_EQ(MovementGrouping::forecolor(nrdoc, Aggregate::kBlank), (Rgb{0, 0, 0}));
  GroupColumn grouped = nrdoc;
  grouped.grby = true;
  EXPECT_EQ(MovementGrouping::forecolor(grouped), (Rgb{0, 0, 0}));
}

}  // namespace
}  // namespace stock

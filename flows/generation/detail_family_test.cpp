/*
 * Checks the columns a detail window gets from a work table's fields: which exist, which can be
 * edited, and their spinners, highlights and masks. Apart from the row colour test, each test
 * creates a cursor with just the fields it needs and passes their descriptions, with a member's
 * configuration, to the model, so no window is opened. Only the mask test inserts rows, because
 * activation measures the values in use while construction needs nothing but the field
 * descriptions.
 */
#include "flows/generation/detail_family.h"

#include <gtest/gtest.h>

#include "runtime/session/session.h"

namespace flows {
namespace {

// The parse result is dereferenced unchecked, so n must be a valid number.
rt::Value num(const char* n) { return rt::Value::numeric(*rt::Decimal::parse(n)); }

std::vector<std::string> captions(const DetailFamily& f) {
  std::vector<std::string> out;
  for (const DetailColumn& c : f.columns()) out.push_back(c.caption);
  return out;
}

// The alias must already be open in s, since the area is dereferenced without a test.
std::vector<rt::FieldInfo> fields(rt::Session& s, const char* alias) {
  return s.area(alias)->afields();
}

TEST(DetailFamily, ALoopListFieldGetsNoColumnEvenWhenItIsEditable) {
  rt::Session s;
  ASSERT_TRUE(s.create_cursor("traut", "denumire C(40), cant N(10,3), prva N(12,4), cantit C(10)"));
  DetailConfig c = cdet();
  // denumire is now in both lists. With prva and cantit also in the default loop_list, cant is the
  // only one of four fields left.
  c.valid_list = ",cant,denumire,";
  DetailFamily f(c, fields(s, "traut"));
  EXPECT_EQ(captions(f), (std::vector<std::string>{"cant"}));
  EXPECT_TRUE(f.column("cant")->editable);
  EXPECT_EQ(f.column("cant")->width, 50);
}

TEST(DetailFamily, TheSpinnerStepsFollowTheField) {
  rt::Session s;
  ASSERT_TRUE(s.create_cursor("traut", "cant N(10,3), pftva N(12,2)"));
  DetailFamily f(cdet(), fields(s, "traut"));
  // Stops the test here when there is no spinner, since the next line dereferences it.
  ASSERT_TRUE(f.column("cant")->spinner);
  const Spinner& sp = *f.column("cant")->spinner;
  EXPECT_EQ(sp.start, *rt::Decimal::parse("0.01"));
  // N(10,3) leaves 10 - 3 - 1 = 6 integer digits, the point taking one place, so the largest step
  // is 10^5.
  EXPECT_EQ(sp.largest, rt::Decimal(100000)) << "6 integer digits";
  EXPECT_EQ(sp.smallest, *rt::Decimal::parse("0.001"));
  EXPECT_FALSE(f.column("pftva")->spinner);
}

// The masks: at creation only on editable columns outside dim1_list; after activation on
// every column with decimals, following the decimals the data uses.
TEST(DetailFamily, MasksFollowTheDecimalsInUseOnEveryColumnAfterActivation) {
  rt::Session s;
  ASSERT_TRUE(s.create_cursor("traut", "cant N(10,3), prun N(12,3), pret N(12,2), onrdo N(8)"));
  const char* rows[][3] = {{"1.5", "2", "3.25"}, {"2.0", "4", "1.10"}, {"-3.1", "0", "7"}};
  for (auto& r : rows) {
    ASSERT_TRUE(s.insert_into(
        "traut",
        {{"cant", num(r[0])}, {"prun", num(r[1])}, {"pret", num(r[2])}, {"onrdo", num("1")}}));
  }
  DetailConfig c = cdet();
  c.valid_list = ",cant,pret,";
  // cant is editable and has decimals, so this list alone accounts for its missing mask below.
  c.dim1_list = "cant";
  DetailFamily f(c, fields(s, "traut"));
  EXPECT_EQ(f.column("cant")->mask, "") << "dim1_list: no mask at creation";
  // N(12,2) gives 12 - 2 - 1 = 9 integer digits, then the point and two decimals.
  EXPECT_EQ(f.column("pret")->mask, "999999999.99");
  EXPECT_EQ(f.column("prun")->mask, "") << "not editable";
  EXPECT_EQ(f.column("onrdo")->mask, "") << "no decimals";

  ASSERT_TRUE(f.activate(*s.area("traut")));
  EXPECT_EQ(f.column("cant")->mask, "999999.9") << "3 decimals, one in use";
  EXPECT_EQ(f.column("prun")->mask, "99999999") << "whole values: no decimal point";
  EXPECT_EQ(f.column("pret")->mask, "999999999.99");
  EXPECT_EQ(f.column("onrdo")->mask, "");
}

TEST(DetailFamily, DeletedRowsAreGrey) {
  EXPECT_EQ(DetailFamily::row_colour(true), (Rgb{122, 122, 122}));
  EXPECT_EQ(DetailFamily::row_colour(false), (Rgb{0, 0, 0}));
}

TEST(DetailFamily, InTheReceiptWindowALevelFourUserTicksNewAndEcbButCannotEditCant) {
  rt::Session s;
  ASSERT_TRUE(
      s.create_cursor("traut", "cant N(10,3), new L, ecb L, nr N(3), pftva N(12,2), onrdo N(8)"));
  struct Case {
    int level;
    bool cant, ticks;
  } cases[] = {{1, true, true}, {3, true, true}, {4, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    DetailFamily f(cdetre(c.level), fields(s, "traut"));
    EXPECT_EQ(f.column("cant")->editable, c.cant);
    EXPECT_EQ(f.column("new")->editable, c.ticks);
    EXPECT_EQ(f.column("ecb")->editable, c.ticks);
    // A null result shows that the field has no column at all, which differs from a column that is
    // read only.
    EXPECT_EQ(f.column("nr"), nullptr);
    EXPECT_EQ(f.column("pftva"), nullptr);
    EXPECT_TRUE(f.column("onrdo")->highlighted);
  }
}

TEST(DetailFamily, ListsWithoutOuterCommasStillHoldTheirFirstAndLastNames) {
  rt::Session s;
  ASSERT_TRUE(s.create_cursor(
      "traut", "cant N(10,3), lp N(4), lopa C(10), pftva N(12,2), pvftva N(12,2), tva N(2)"));
  DetailFamily f(reimp(), fields(s, "traut"));
  for (const char* name : {"cant", "lp", "lopa", "pftva", "pvftva", "tva"}) {
    EXPECT_TRUE(f.column(name)->editable) << name;
  }
  EXPECT_TRUE(f.column("cant")->spinner);
  EXPECT_TRUE(f.column("pvftva")->highlighted);
  // pftva is editable and has two decimals, so it would otherwise qualify for a mask at creation.
  EXPECT_EQ(f.column("pftva")->mask, "") << "the member has no input masks";
}

TEST(DetailFamily, MembersKeepTheirListsAndRules) {
  struct Case {
    const char* name;
    DetailConfig config;
    const char* editable;  // the editable captions of cant, padaos, pctva, pret, valuta
  } cases[] = {
      {"cdetrx", cdetrx(), "cant,pret,"},
      {"cdetrp level 1", cdetrp(1), "cant,padaos,pctva,"},
      {"cdetrp level 2", cdetrp(2), "padaos,pctva,"},
      {"cdet1 OC", cdet1("OC"), "valuta,"},
      {"cdet1 FE", cdet1("FE"), ""},
  };
  rt::Session s;
  // Columns follow field order, so these fields stand in the same order as the names in the
  // expected strings.
  ASSERT_TRUE(s.create_cursor(
      "traut", "cant N(10,3), padaos N(6,2), pctva N(12,2), pret N(12,2), valuta C(3)"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DetailFamily f(c.config, fields(s, "traut"));
    std::string editable;
    for (const DetailColumn& col : f.columns()) {
      if (col.editable) editable += col.caption + ",";
    }
    EXPECT_EQ(editable, c.editable);
    // Holds for every member here, also where valuta is not editable.
    EXPECT_TRUE(f.column("valuta")->currency_combo);
  }
}

}  // namespace
}  // namespace flows

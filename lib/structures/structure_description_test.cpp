#include "lib/structures/structure_description.h"

#include <gtest/gtest.h>

namespace lib {
namespace {

TEST(StructureDescription, ParsesItemsByTheRules) {
  struct Row {
    std::string item;
    std::string name;
    char type;
    int width;
    int decimals;
    bool autoinc;
  };
  const Row rows[] = {
      {"artnr n(8.0)", "ARTNR", 'N', 8, 0, false},
      {"cant N(11.3)", "CANT", 'N', 11, 3, false},
      {"dtime t", "DTIME", 'T', 0, 0, false},
      {"codbar c(17)", "CODBAR", 'C', 17, 0, false},
      {"note c(150.0)", "NOTE", 'C', 150, 0, false},
      {"x c(254)", "X", 'C', 254, 0, false},
      {"nota M(10)", "NOTA", 'M', 10, 0, false},
      {"big n(300)", "BIG", 'N', 254, 0, false},
      {"big n(300.0)", "BIG", 'N', 300, 0, false},
      {"wdtran c(10) trmx n(10.0)", "WDTRAN", 'C', 10, 0, false},
      {"  \tval\ny(8.4)\n", "VAL", 'Y', 8, 4, false},
      {"Rn i(4.0)", "RN", 'I', 4, 0, true},
      {"RN i(4.0)", "RN", 'I', 4, 0, false},
      {"rn i(4.0)", "RN", 'I', 4, 0, false},
      {"No i", "NO", 'I', 0, 0, true},
      {"Id i(4.0)", "ID", 'I', 4, 0, true},
      {"COD c(5)", "COD", 'C', 5, 0, false},
      {"NRDP n(7)", "NRDP", 'N', 7, 0, false},
      {"pret n(14.)", "PRET", 'N', 14, 0, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.item);
    auto f = DB_FIELD::parse(r.item);
    ASSERT_TRUE(f) << f.error().message;
    EXPECT_EQ(f->name, r.name);
    EXPECT_EQ(f->ftype, r.type);
    EXPECT_EQ(f->fwidth, r.width);
    EXPECT_EQ(f->fdecim, r.decimals);
    EXPECT_EQ(f->autoinc, r.autoinc);
    EXPECT_EQ(f->tag, FieldMark::Add);
  }
}

TEST(StructureDescription, RefusesFaultyItemsNamingThem) {
  struct Row {
    std::string item;
    std::string message_part;
  };
  const Row rows[] = {
      {"x c(300)", "at most 254"}, {"x c(300.0)", "at most 254"}, {"x C(255.0)", "at most 254"},
      {"cod", "no type"},          {"cod z(5)", "unknown type"},  {"cod c(5", "unclosed"},
      {"cod c(a)", "width"},       {"cod n(8.x)", "decimals"},    {"cod c()", "width"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.item);
    auto f = DB_FIELD::parse(r.item);
    ASSERT_FALSE(f);
    EXPECT_NE(f.error().message.find(r.message_part), std::string::npos) << f.error().message;
    EXPECT_NE(f.error().message.find(r.item), std::string::npos) << f.error().message;
  }
}

TEST(StructureDescription, ListKeepsTextOrderAndFindsAnyCase) {
  auto l = COLL_LIST_FIELD::parse("artnr n(8.0), cant N(11.3),\n No i(4.0), dtime t,");
  ASSERT_TRUE(l) << l.error().message;
  ASSERT_EQ(l->size(), 4u);
  EXPECT_EQ(l->flist(), "ARTNR,CANT,NO,DTIME");
  ASSERT_NE(l->find("Cant"), nullptr);
  EXPECT_EQ(l->find("cant")->fdecim, 3);
  EXPECT_EQ(l->find("missing"), nullptr);
}

TEST(StructureDescription, ListRefusesAFaultyItemOrANameGivenTwice) {
  for (const char* text : {"a c(5), b c(300), d d", "a c(5), A n(3)", "cant n(10,2)"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(COLL_LIST_FIELD::parse(text));
  }
}

TEST(StructureDescription, FlistLeavesOutExclusionsAndPrefixesTheAlias) {
  auto l = COLL_LIST_FIELD::parse(
      "artnr n(8), dflag l, dtre d, lp c(2), prun n(14.4), stoc n(12.3), tl c(5), ultf d, "
      "lot c(10)");
  ASSERT_TRUE(l);
  EXPECT_EQ(l->flist("tr", "STOC,DFLAG,DTRE,ULTF"), "tr.ARTNR,tr.LP,tr.PRUN,tr.TL,tr.LOT");
  EXPECT_EQ(l->flist("", "stoc,dflag"), "ARTNR,DTRE,LP,PRUN,TL,ULTF,LOT");
}

TEST(StructureDescription, EkeyTellsAnUpperCaseInitial) {
  EXPECT_TRUE(ekey("No i(4.0)"));
  EXPECT_TRUE(ekey(" NRDP n(7)"));
  EXPECT_FALSE(ekey("no i(4.0)"));
  EXPECT_FALSE(ekey(""));
}

TEST(StructureDescription, PlaceholderAndInputMask) {
  struct Row {
    std::string item;
    std::string plh;
    std::string imask;
  };
  const Row rows[] = {
      {"v n(7.2)", "00000.00", "99999.99"},
      {"v n(8.0)", "00000000", "99999999"},
      {"v c(12)", "spac(12)", "spac(12)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.item);
    auto f = DB_FIELD::parse(r.item);
    ASSERT_TRUE(f);
    EXPECT_EQ(COLL_LIST_FIELD::plh(*f), r.plh);
    EXPECT_EQ(COLL_LIST_FIELD::imask(*f), r.imask);
  }
}

TEST(StructureDescription, FixedWidthTypesMakeTheirOwnWidth) {
  auto l = COLL_LIST_FIELD::parse("nota m(10), dt t(8), ok l(1), q n(10.2), c c(3)");
  ASSERT_TRUE(l);
  const int widths[] = {0, 0, 0, 10, 3};
  for (size_t i = 0; i < l->size(); ++i) EXPECT_EQ(l->fields()[i].spec().width, widths[i]);
  EXPECT_EQ(l->fields()[3].spec().decimals, 2);
}

}  // namespace
}  // namespace lib

/*
 * Checks the place rules, the whole-unit fields and the quantity classes with tables of cases. The
 * first two tables run place_attributes() and then REPL_FAZAX() on a fresh row and compare the
 * fields as one formatted text, so a failure shows them together.
 */
#include "flows/autoissue/cout_rules.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace flows {
namespace {

// The result is used unchecked, so the literal must be a number that parses.
rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// "valid raft mag nivel hnivel drbsz codes" of a lot on `place`.
std::string described(const char* place, const char* tl, bool lppalet) {
  CoutRow c;
  c.tl = tl;
  // The stock has no part in the text compared; the codes come from the place flags alone.
  c.stoc = dec("10");
  const PlaceRules rules{.lppalet = lppalet};
  place_attributes(c, place, rules);
  REPL_FAZAX(c, rules);
  return fmt::format("{} {} {} {} {} {} {}{}{}", c.lpvalid, c.raft, c.mag, c.nivel, c.hnivel,
                     c.lpdrbsz, c.faza1, c.faza2, c.faza3);
}

TEST(CoutRules, PlaceNamesGiveRackLevelAndPhaseCodes) {
  struct Row {
    const char* place;
    const char* tl;
    bool lppalet;
    const char* want;
  };
  // The rows pair names that differ in one point. "A1DARABSZ" has the piece-picking mark but still
  // gets 444, because an invalid place is decided first. "B1201DARABSZ" reads "201" from
  // characters 3 to 5, so the mark counts and gives 331. The last row has three blanks in a row
  // because raft and mag are both empty.
  const Row rows[] = {
      {"B2101", "  ", true, "true B2 B 1 false false 212"},
      {"  A1301 ", "  ", true, "true A1 A 3 true false 123"},
      {"A1DARABSZ", "  ", true, "false A1 A 0 false true 444"},  // characters 3 to 5 no number
      {"B1201DARABSZ", "  ", true, "true B1 B 2 false true 331"},
      {"B1201darabsz", "  ", true, "true B1 B 2 false true 331"},
      {"A1301", "c ", true, "false A1 A 3 true false 444"},  // a client's place
      {"11301", "  ", true, "false 11 1 3 true false 444"},  // no letter first
      {"A1000", "  ", true, "false A1 A 0 false false 444"},
      {"RAFT", "  ", false, "true RA R 0 false false 212"},  // any name without lppalet
      {"", "  ", false, "true   0 false false 212"},
  };
  for (const Row& r : rows) EXPECT_EQ(described(r.place, r.tl, r.lppalet), r.want) << r.place;
}

TEST(CoutRules, WholeUnitsFollowThePalletOfTheLotAndTheBox) {
  struct Row {
    const char* name;
    const char* place;
    const char* lot;
    const char* stoc;
    const char* palet;
    const char* cutie;
    bool surubdb;
    bool tpalet_hnivel;
    const char* want;  // tpalet tcutie xpl xct
  };
  // The stock is divided by the size in force: "L17/480" with 960 makes 2 pallets, and without
  // surubdb the article's 100 makes 9.6, rounded to 10. The rows for warehouse a change tpalet
  // alone; xpl stays 2, since the level does not enter the count.
  const Row rows[] = {
      {"two pallets, twenty boxes", "B3301", "", "200", "100", "10", false, true, "true true 2 20"},
      {"no pallet size", "B3301", "", "200", "0", "10", false, true, "false true 0 20"},
      {"no sizes at all", "B3301", "", "7", "0", "0", false, true, "false false 0 0"},
      {"part of a pallet rounds", "B3301", "", "150", "100", "7.5", false, true, "false true 2 20"},
      {"warehouse a: a low level holds no whole pallet", "A1201", "", "200", "100", "10", false,
       true, "false true 2 20"},
      {"warehouse a, high level", "A1301", "", "200", "100", "10", false, true, "true true 2 20"},
      {"warehouse a without the setting", "A1201", "", "200", "100", "10", false, false,
       "true true 2 20"},
      {"the lot's pallet after /", "B3301", "L17/480", "960", "100", "10", true, true,
       "true true 2 96"},
      {"a lot without / takes the article's", "B3301", "L17", "960", "100", "10", true, true,
       "false true 10 96"},
      {"/ only with surubdb", "B3301", "L17/480", "960", "100", "10", false, true,
       "false true 10 96"},
      {"a zero after / takes the article's", "B3301", "L17/0", "300", "100", "10", true, true,
       "true true 3 30"},
  };
  for (const Row& r : rows) {
    // Adds the row's name to a failure, as the wanted texts repeat between rows.
    SCOPED_TRACE(r.name);
    CoutRow c;
    c.lot = r.lot;
    c.stoc = dec(r.stoc);
    c.palet = dec(r.palet);
    c.cutie = dec(r.cutie);
    // lppalet is on for all rows, but none of the four compared fields depends on it.
    const PlaceRules rules{.lppalet = true, .surubdb = r.surubdb, .tpalet_hnivel = r.tpalet_hnivel};
    place_attributes(c, r.place, rules);
    REPL_FAZAX(c, rules);
    EXPECT_EQ(fmt::format("{} {} {} {}", c.tpalet, c.tcutie, c.xpl, c.xct), r.want);
  }
  EXPECT_EQ(pallet_size("L17/480", dec("100"), true).to_string(), "480");
  // The number after the slash is rounded to a whole pallet size, here up from 479.6.
  EXPECT_EQ(pallet_size("L17/479.6", dec("100"), true).to_string(), "480");
  EXPECT_EQ(pallet_size("L17", dec("100"), true).to_string(), "100");
}

TEST(CoutRules, QuantityClasses) {
  struct Row {
    const char *q, *p, *b;
    int want;
  };
  // The values sit on the limits: 100 and 99 around a full pallet, 40 and 39.9 around 0.4 of it,
  // 10 and 9 around a box. The rows with a pallet of 8 and a box of 10 cover a pallet smaller than
  // its box, where 0.4 of the pallet is 3.2 and parts 4 from 3. Rows with a zero size show that
  // the tests using that size are skipped.
  const Row rows[] = {
      {"100", "100", "10", 0}, {"250", "100", "10", 0},  {"40", "100", "10", 1},
      {"99", "100", "10", 1},  {"39.9", "100", "10", 2}, {"10", "100", "10", 2},
      {"9", "100", "10", 3},   {"50", "0", "10", 2},     {"5", "0", "10", 3},
      {"5", "0", "0", 2},      {"5", "8", "10", 1},      {"12", "8", "10", 0},
      {"4", "8", "10", 1},     {"3", "8", "10", 3},      {"4", "8", "0", 1},
      {"3", "8", "0", 2},
  };
  // The three inputs are printed on a failure, since the class number alone would not tell which
  // row failed.
  for (const Row& r : rows)
    EXPECT_EQ(CANTF(dec(r.q), dec(r.p), dec(r.b)), r.want) << r.q << " " << r.p << " " << r.b;
}

}  // namespace
}  // namespace flows

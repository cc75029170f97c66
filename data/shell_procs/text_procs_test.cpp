/*
 * Pins the edge answers of the text, number, date and list-filter procedures with literal inputs
 * and expected results. Each test calls the procedures directly, with no session, file or fixture,
 * so the cases do not depend on one another. Within a test the order can matter: the chch and scrw
 * cases reuse a string or a row vector that an earlier call or assignment has filled.
 */
#include "data/shell_procs/text_procs.h"

#include <gtest/gtest.h>

namespace data {
namespace {

// Dereferences the parse result unchecked, so it takes only literals that are valid decimals.
rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

TEST(TextProcs, KerekSnapsOnlyNearWholeNumbers) {
  struct Case {
    const char* n;
    int z;
    const char* want;
  };
  // The distance must be exactly one step of 10^-z: with z 2, 2.99 is 0.01 from 3 and snaps, while
  // 2.999 is 0.001 away and stays. 7.123456 shows the rounding to 4 decimals without a snap.
  for (const Case& c : {Case{"2.9999", 4, "3"}, Case{"-2.9999", 4, "-3"}, Case{"2.0001", 4, "2"},
                        Case{"-2.0001", 4, "-2"}, Case{"2.5", 4, "2.5"}, Case{"18.9999", 4, "19"},
                        Case{"19.0001", 4, "19"}, Case{"2.99", 2, "3"}, Case{"2.999", 2, "2.999"},
                        Case{"7.123456", 4, "7.1235"}, Case{"0.0001", 4, "0"}})
    EXPECT_EQ(kerek(dec(c.n), c.z), dec(c.want)) << c.n << " z " << c.z;
}

TEST(TextProcs, ListsWordsAndPieces) {
  EXPECT_TRUE(isin1("VA", "re,va,vr"));
  // A whole element must match, so "v" is not found although "va" and "vr" begin with it.
  EXPECT_FALSE(isin1("v", "re,va,vr"));
  EXPECT_TRUE(isin1("re", " re,va "));
  EXPECT_EQ(stre("pret [special] azi", "[", "]"), "special");
  EXPECT_EQ(stre("a[1]b[2]c", "[", "]", 2), "2");
  EXPECT_EQ(stre("fara paranteze", "[", "]"), "");
  // Both blanks around the removed part stay, hence the two blanks in the result.
  EXPECT_EQ(stuffzj("FIRMA (Cluj) SRL"), "FIRMA  SRL");
  EXPECT_EQ(stuffzj("FIRMA ) ( SRL"), "FIRMA ) ( SRL");
  EXPECT_EQ(eldfpth("C:\\TARVEL\\FIRMA\\DATE\\"), "DATE");
  EXPECT_EQ(eldfpth("C:\\"), "");
  EXPECT_EQ(eldfpth("C:\\TARVEL"), "");
  EXPECT_EQ(getwn("unu doi trei", 2), "doi");
  EXPECT_EQ(getwn("unu", 1), "unu");
  EXPECT_EQ(getwn("unu doi trei", 3), "trei");
  EXPECT_EQ(getwn("unu doi", 4), "");
  EXPECT_EQ(getwn("a;b;c", 2, ";"), "b");
  // An empty text still counts as one word, because the count is separators plus one.
  EXPECT_EQ(getwc(""), 1);
  EXPECT_EQ(getwc("  unu doi trei  "), 3);
}

TEST(TextProcs, ScrwWrapsIntoTheCallersRows) {
  std::vector<std::string> rows(3, "");
  scrw("aaaa bbbb", 5, 3, rows);
  EXPECT_EQ(rows, (std::vector<std::string>{"aaaa ", "bbbb", ""}));
  // A word longer than the row is cut at the row width: "abcde" fills 5 characters and "fg" opens
  // the next row.
  EXPECT_EQ(scrw1("abcdefg hi", 5, 4), (std::vector<std::string>{"abcde", "fg hi"}));
  EXPECT_EQ(scrw1("abc abc abc", 4, 5), (std::vector<std::string>{"abc ", "abc ", "abc"}));
  // Text beyond the last row is dropped; rows of the caller after the text stay.
  rows = {"x", "y", "z"};
  scrw("unu doi trei patru", 4, 2, rows);
  EXPECT_EQ(rows, (std::vector<std::string>{"unu ", "doi ", "z"}));
}

TEST(TextProcs, ChchAppendsOnceAndRemovesAll) {
  std::string s = "a,";
  chch(s, "b,", 0);
  // The second append changes nothing, as "b," is already there.
  chch(s, "b,", 0);
  EXPECT_EQ(s, "a,b,");
  s = "b,a,b,";
  chch(s, "b,", 1);
  EXPECT_EQ(s, "a,");
}

TEST(TextProcs, FstaftStepsMonths) {
  const rt::Date jan31 = *rt::Date::from_ymd(2026, 1, 31);
  EXPECT_EQ(fstaft(jan31, 1), *rt::Date::from_ymd(2026, 2, 1));
  // One day before the next month's first day is the last day of the current month.
  EXPECT_EQ(fstaft(jan31, 1).plus_days(-1), jan31);
  EXPECT_EQ(fstaft(*rt::Date::from_ymd(2026, 11, 15), 3), *rt::Date::from_ymd(2027, 2, 1));
  EXPECT_EQ(fstaft(*rt::Date::from_ymd(2026, 3, 15), -3), *rt::Date::from_ymd(2025, 12, 1));
  EXPECT_TRUE(fstaft(rt::Date(), 1).is_empty());
}

TEST(TextProcs, ListFilterCaptionsAndReadableText) {
  ListFilter o;
  o.lopa = "Depozit";
  o.den = "Scule";
  o.dema = "Surub m4";
  EXPECT_EQ(eflt(1, 1, o), "toate gestiunile");
  EXPECT_EQ(eflt(1, 2, o), "DEPOZIT");
  EXPECT_EQ(eflt(2, 1, o), "MARFA PROPRIE");
  EXPECT_EQ(eflt(2, 3, o), "MARFA LA BENEFICIARI");
  EXPECT_EQ(eflt(2, 4, o), "situatie globala");
  EXPECT_EQ(eflt(3, 2, o), "SCULE");
  EXPECT_EQ(eflt(4, 2, o), "SURUB M4");
  // The conditions on fetr and on the dates vanish from the expected text, but the " and" before
  // nm.grup stays in front. The number 12 goes in bare, while texts are quoted and lowered.
  o.flt =
      "tr.fetr=?o.fetr and fd.data between ?o.dat1 and ?o.dat2 and nm.grup=?O.grup and "
      "lp.lopa=trim(?O.lopa) and fd.dest=?o.client";
  o.grup = "12";
  o.client = "Ionescu";
  EXPECT_EQ(flsr(o, "va", std::string("Total")),
            " and nm.grup=12 and lp.lopa=\"depozit\" and fd.dest=\"ionescu\" total");
  o.only_marked = true;
  o.flt = "nm.den like concat(\"%\",\"*\"+allt(?lowe(O.den))+\"*\",\"%\")";
  EXPECT_EQ(flsr(o, "to"), "nm.den like *scule* -- numai marcate");
}

}  // namespace
}  // namespace data

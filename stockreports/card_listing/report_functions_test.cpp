/*
 * Tests the report functions on fixed rows: one table runs a range of kinds through all four, and
 * a second test checks the decimal arithmetic of the earlier balance. A stub stands in for the
 * kinds table.
 */
#include "stockreports/card_listing/report_functions.h"

#include <gtest/gtest.h>

namespace stock {
namespace {

rt::Decimal d(std::string_view text) { return *rt::Decimal::parse(text); }

// A row of 3 units whose stored balance after it is 10.
TEST(CardListingFunctions, EachKindEntersIssuesAndRestoresTheBalanceBeforeIt) {
  // The balance before follows from the two quantities: 10 - 3 = 7 for an entry, 10 + 3 = 13 for
  // an issue, and 10 when both or neither apply. Two-letter kinds carry a trailing blank, as in a
  // three-character field.
  const struct {
    const char* kind;
    const char* in;
    const char* out;
    const char* before;
    const char* text;
  } cases[] = {
      {"re ", "3", "0", "7", "Receptie"},         {"rer", "3", "0", "7", "Receptie"},
      {"ti ", "3", "0", "7", "Intrare"},          {"tsi", "3", "0", "7", "TRSF_IN"},
      {"tri", "3", "0", "7", "TRSF_IN"},          {"tsb", "3", "0", "7", "TRSF_IN"},
      {"va ", "0", "3", "13", "Vanzare"},         {"to ", "0", "3", "13", "Predare"},
      {"co ", "0", "3", "13", "Consum"},          {"tso", "0", "3", "13", "TRSF_IES"},
      {"tsk", "0", "3", "13", "TRSF_IES"},        {"tro", "3", "3", "10", "TRSF_RET"},
      {"vr ", "3", "3", "10", "Retur"},           {"rp ", "0", "0", "10", "Reevaluare"},
      {"VA ", "0", "0", "10", "Vanzare stearsa"},
  };
  // Looks only at the first two characters, so "re " and "rer" share a name, while case still
  // tells "va" from "VA". A transfer kind such as "tsi" would give "?" here, so its expected text
  // proves that the stub was not asked.
  auto detr = [](std::string_view kind) -> std::string {
    const std::string k(kind.substr(0, 2));
    if (k == "re") return "Receptie";
    if (k == "ti") return "Intrare";
    if (k == "va") return "Vanzare";
    if (k == "to") return "Predare";
    if (k == "co") return "Consum";
    if (k == "vr") return "Retur";
    if (k == "rp") return "Reevaluare";
    if (k == "VA") return "Vanzare stearsa";
    return "?";
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(cin(c.kind, d("3")), d(c.in));
    EXPECT_EQ(cout(c.kind, d("3")), d(c.out));
    EXPECT_EQ(stip(c.kind, d("3"), d("10")), d(c.before));
    EXPECT_EQ(feltr(c.kind, detr), c.text);
  }
}

TEST(CardListingFunctions, TheBalanceBeforeIsExactToTheCent) {
  // 1234567.89 + 0.01 must give exactly 1234567.90, which binary floating point could miss.
  EXPECT_EQ(stip("va ", d("0.01"), d("1234567.89")), d("1234567.90"));
  EXPECT_EQ(stip("re ", d("2.335"), d("2.335")), d("0"));
}

}  // namespace
}  // namespace stock

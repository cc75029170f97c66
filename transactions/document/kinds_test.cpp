/*
 * Pins the kind rules with tables of kinds and expected answers. The main table runs each kind
 * through the flags, the client and receipt classes and the movement sign together, so a change to
 * one rule shows beside the others; on() turns the flags into one string to compare. Smaller tests
 * cover automatic numbering, hand-overs to a client, transfer halves and removed kinds.
 */
#include "transactions/document/kinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trans {
namespace {

// The flags that are true, by name, in the order of the data layer's list.
std::string on(const KindFlags& f) {
  std::string out;
  for (const auto& [name, value] : f.named()) {
    if (value) out += name + " ";
  }
  if (f.ferp) out += "ferp ";
  if (f.fetraut) out += "fetraut ";
  // Drops the blank after the last name; the check is needed because pop_back on an empty string
  // is undefined, and a kind such as xx sets no flag.
  if (!out.empty()) out.pop_back();
  return out;
}

TEST(Kinds, EachKindSetsItsFlagsClassesAndMovement) {
  struct Case {
    const char* ft;
    const char* flags;
    bool cl, in;
    int moves;
  };
  const std::vector<Case> cases = {
      {"re", "fere", false, true, 1},
      {"rp", "fere ferp", false, true, 0},  // a primary receipt moves nothing
      {"rer", "fere ferer", false, true, 0},
      {"ti", "feti", false, true, 1},
      {"va", "feva", true, false, -1},
      {"vr", "fevr", true, false, 0},
      {"cc", "fecc", true, false, 0},
      {"cf", "fecf", false, false, 0},
      {"fc", "fefc", false, false, 0},
      {"rx", "ferx", false, false, 0},
      {"ac", "feac", false, false, 0},
      {"dr", "fedr", false, false, 0},
      {"co", "feco", false, false, -1},
      {"to", "feto", false, false, -1},
      {"ts", "fets", false, false, -1},  // the server's issuing line
      {"tso", "fets", false, false, -1},
      {"tsi", "fets", false, false, 1},
      {"tsk", "fets", false, false, -1},
      {"tsb", "fets", false, false, 1},
      {"tr", "fets fetsr", false, false, 0},
      {"tro", "fets fetsr", false, false, 0},
      {"tri", "fets fetsr", false, false, 1},
      {"tp", "", false, false, -1},
      {"xx", "", false, false, 0},
      // A removed record's kind in capitals keeps its flags but moves nothing.
      {"RE", "fere", false, true, 0},
      {"VA", "feva", true, false, 0},
      {"TSI", "fets", false, false, 0},
      {"re ", "fere", false, true, 1},
  };
  for (const Case& c : cases) {
    // Adds the kind to a failure message, since the four checks are the same lines for every case.
    SCOPED_TRACE(c.ft);
    EXPECT_EQ(on(setfex(c.ft)), c.flags);
    EXPECT_EQ(ft_tip_cl(c.ft), c.cl);
    EXPECT_EQ(ft_tip_in(c.ft), c.in);
    EXPECT_EQ(fttip(c.ft), c.moves);
  }
}

TEST(Kinds, AutomaticNumberingComesFromTheKindRow) {
  EXPECT_FALSE(setfex("va").fetraut);
  EXPECT_FALSE(setfex("va", KindRow{.aut = false}).fetraut);
  EXPECT_TRUE(setfex("va", KindRow{.aut = true}).fetraut);
  EXPECT_EQ(on(setfex("ti", KindRow{.aut = true})), "feti fetraut");
}

TEST(Kinds, ClientHandOversAndTransfersToADealer) {
  struct Case {
    const char* ft;
    const char* td;
    bool want;
  };
  // For to the destination makes no difference, while ts needs c after trimming and lower-casing,
  // so C passes. The half tso is refused even with c because the whole kind is compared.
  const std::vector<Case> cases = {
      {"to", "  ", true},  {"to", "c ", true},  {"ts", "c ", true},  {"ts", "C", true},
      {"ts", "  ", false}, {"ts", "s ", false}, {"va", "c ", false}, {"tso", "c ", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ft_tip_cl1(c.ft, c.td), c.want) << c.ft << "/" << c.td;
  }
}

TEST(Kinds, TransferHalvesAndRemovedKinds) {
  ASSERT_TRUE(transfer_halves("ts", false));
  EXPECT_EQ(transfer_halves("ts", false)->issuing, "tso");
  EXPECT_EQ(transfer_halves("ts", false)->receiving, "tsi");
  EXPECT_EQ(transfer_halves("ts", true)->issuing, "tsk");
  EXPECT_EQ(transfer_halves("ts", true)->receiving, "tsb");
  EXPECT_EQ(transfer_halves("tr", false)->issuing, "tro");
  // The price change matters for ts alone: tr gives tro and tri either way.
  EXPECT_EQ(transfer_halves("tr", true)->receiving, "tri");
  EXPECT_FALSE(transfer_halves("va", false));
  EXPECT_EQ(removed_kind("tsi"), "TSI");
  EXPECT_TRUE(live_kind("tsi", "tsi"));
  EXPECT_FALSE(live_kind("TSI", "tsi"));
  // The whole kind has to match, so a transfer half does not count as a live ts.
  EXPECT_FALSE(live_kind("tsi", "ts"));
}

}  // namespace
}  // namespace trans

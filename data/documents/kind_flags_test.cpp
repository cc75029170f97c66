/*
 * Pins which flags each kind code sets, by turning a flag set into a comma-separated text of the
 * names that are true. Comparing that text catches a flag set by mistake as well as one left out.
 */
#include "data/documents/kind_flags.h"

#include <gtest/gtest.h>

namespace data {
namespace {

// The names follow the order of named(), so an expected text with two flags must keep it:
// "fets,fetsr", not the reverse. No flag set gives an empty text.
std::string set_flags(const KindFlags& f) {
  std::string out;
  for (const auto& [name, on] : f.named())
    if (on) out += (out.empty() ? "" : ",") + name;
  return out;
}

TEST(KindFlags, EachKindSetsItsOwnFlagsOnly) {
  // The later rows cover the normalising and the refusals: capitals and outer blanks are ignored,
  // three-letter codes of ts and tr count as their two-letter kind, and "rex" or "vaa" sets
  // nothing although its first two letters are a known kind.
  const std::vector<std::pair<std::string, std::string>> cases = {{"re", "fere"},
                                                                  {"rp", "fere"},
                                                                  {"rer", "ferer"},
                                                                  {"dr", "fedr"},
                                                                  {"ti", "feti"},
                                                                  {"to", "feto"},
                                                                  {"va", "feva"},
                                                                  {"vr", "fevr"},
                                                                  {"ts", "fets"},
                                                                  {"tr", "fets,fetsr"},
                                                                  {"co", "feco"},
                                                                  {"cc", "fecc"},
                                                                  {"cf", "fecf"},
                                                                  {"cf_", "fecf"},
                                                                  {"ac", "feac"},
                                                                  {"fc", "fefc"},
                                                                  {"rx", "ferx"},
                                                                  {"tso", "fets"},
                                                                  {"tsi", "fets"},
                                                                  {"tsb", "fets"},
                                                                  {"tri", "fets,fetsr"},
                                                                  {"VA", "feva"},
                                                                  {" re ", "fere"},
                                                                  {"xx", ""},
                                                                  {"", ""},
                                                                  {"rex", ""},
                                                                  {"vaa", ""}};
  for (const auto& [kind, flags] : cases) EXPECT_EQ(set_flags(setfex(kind)), flags) << kind;
}

TEST(KindFlags, TheListDriverSetsThemAll) {
  for (const auto& [name, on] : KindFlags::all().named()) EXPECT_TRUE(on) << name;
  // The loop above sees only what named() lists, so the count guards against a flag dropped from
  // that list. A flag added on purpose means changing this number too.
  EXPECT_EQ(KindFlags::all().named().size(), 15u);
}

}  // namespace
}  // namespace data

/*
 * Runs RD_IIF over accepted and refused texts and compares the flag and the parts it leaves.
 */
#include "lib/structures/browse_rd_iif.h"

#include <gtest/gtest.h>

namespace lib {
namespace {

TEST(RdIifTest, AConditionalOfTwoAlternativesIsTakenApart) {
  struct Case {
    const char* text;
    bool ok;
    const char* cond;
    const char* cif;
    const char* cnot;
  };
  // The second row shows that "IIF" is accepted in capitals and that the blank after a comma stays
  // in the part.
  const Case cases[] = {
      {"iif(a>0,x.f,y.g)", true, "a>0", "x.f", "y.g"},
      {"IIF(t.tip='R', r.pret, s.pret)", true, "t.tip='R'", " r.pret", " s.pret"},
      {"iif(a>0,x.f,y.g,z)", false, "", "", ""},  // three commas
      {"iif(a>0,x.f)", false, "", "", ""},        // one comma
      {"iif(a>0,x.f,y.g", false, "", "", ""},     // no closing bracket
      {"max(a,b,c)", false, "", "", ""},
      {"", false, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RD_IIF r(c.text);
    EXPECT_EQ(r.ok, c.ok);
    // A refused text is not kept: e stays empty, like the three parts.
    EXPECT_EQ(r.e, c.ok ? c.text : "");
    EXPECT_EQ(r.cond, c.cond);
    EXPECT_EQ(r.cif, c.cif);
    EXPECT_EQ(r.cnot, c.cnot);
  }
}

}  // namespace
}  // namespace lib

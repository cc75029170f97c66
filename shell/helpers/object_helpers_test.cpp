/*
 * Checks which variables a2m sets and which names it refuses, and that the picture list is well
 * formed. A map stands in for the variables, so an entry that should not have been set shows up as
 * a difference.
 */
#include "shell/helpers/object_helpers.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace shell {
namespace {

using rt::Value;

TEST(A2m, EachListedPropertyBecomesTheVariableOfItsName) {
  Properties o;
  o.set("Fetr", Value::character("va"));
  o.set("nrdo", Value::numeric(rt::Decimal(12)));
  o.set("ok", Value::logical(true));
  struct Case {
    const char* names;
    std::map<std::string, std::string> set;  // variable -> value as text
    const char* refused;                     // the name the refusal names; none: accepted
  };
  const Case cases[] = {
      {"fetr,nrdo", {{"fetr", "va"}, {"nrdo", "12"}}, nullptr},
      {" FETR , ok ,", {{"FETR", "va"}, {"ok", "T"}}, nullptr},  // trimmed, case ignored
      {"", {}, nullptr},
      {",,", {}, nullptr},
      // A name the object lacks, or one that is not a name, sets nothing at all.
      {"fetr,lipsa", {}, "lipsa"},
      {"fetr,nrdo+1", {}, "nrdo+1"},
      {"fetr,m.nrdo", {}, "m.nrdo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names);
    std::map<std::string, std::string> got;
    // Values are flattened to text so that one map type can hold characters, logicals and numbers.
    const rt::Status st = a2m(o, c.names, [&got](std::string_view n, Value v) {
      std::string text = v.is_text()                     ? v.text()
                         : v.type() == rt::Type::Logical ? (v.logical() ? "T" : "F")
                                                         : v.number().to_string(0);
      got[std::string(n)] = text;
    });
    EXPECT_EQ(static_cast<bool>(st), c.refused == nullptr);
    if (!st && c.refused != nullptr) {
      EXPECT_EQ(st.error().number, kPropertyNotFound);
      EXPECT_NE(st.error().message.find(c.refused), std::string::npos) << st.error().message;
    }
    EXPECT_EQ(got, c.set);
  }
}

TEST(Extfile, DeclaresEachPictureOnceUnderTheTwoPictureFolders) {
  const auto& pictures = extfile();
  // Adding or removing a picture means changing this count too.
  EXPECT_EQ(pictures.size(), 19u);
  std::set<std::string> seen;
  for (const std::string& p : pictures) {
    SCOPED_TRACE(p);
    EXPECT_TRUE(seen.insert(p).second);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_TRUE(p.rfind("visual/grafic/", 0) == 0 || p.rfind("q/visual/grafic/", 0) == 0);
    EXPECT_EQ(p.find('\\'), std::string::npos);
  }
  EXPECT_TRUE(seen.count("q/visual/grafic/users2 18x18.jpg"));
}

}  // namespace
}  // namespace shell

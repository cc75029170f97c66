#include "runtime/value/connect_string.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(ConnectString, AttributesAreFoundOnlyWhereAKeyCanStart) {
  struct Case {
    std::string text;
    std::string value;  // "-" when no attribute is found
  } cases[] = {
      {"DSN=x;OPTION=3;UID=u", "3"},
      {"option=3", "3"},
      {"DSN=x; OPTION={3;4}}5};UID=u", "{3;4}}5}"},
      {"XOPTION=3;", "-"},
      {"OPTIONS=3;", "-"},
      {"OPTION", "-"},
      {"DSN=x;OPTION=", ""},
      {"OPTION={open", "{open"},
  };
  for (const auto& c : cases) {
    const auto v = find_attribute(c.text, 0, {"OPTION"});
    EXPECT_EQ(v ? c.text.substr(v->begin, v->end - v->begin) : "-", c.value) << c.text;
  }
}

TEST(ConnectString, BracedValuesReadBackWhole) {
  for (std::string v : {"plain", "a;b", "x}y", "}}", "with blank", "k=v", ""}) {
    EXPECT_EQ(unbraced(braced(v)), v) << v;
    const std::string cs = "PWD=" + braced(v) + ";UID=u";
    const auto span = find_attribute(cs, 0, {"PWD"});
    ASSERT_TRUE(span) << v;
    EXPECT_EQ(unbraced(cs.substr(span->begin, span->end - span->begin)), v) << v;
  }
}

}  // namespace
}  // namespace rt

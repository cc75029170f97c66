// Field-list texts of CREATE CURSOR / CREATE TABLE.
#include "runtime/session/field_list.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

std::string shape(const std::vector<dbf::FieldSpec>& specs) {
  std::string out;
  for (const auto& f : specs) {
    if (!out.empty()) out += " ";
    out += f.name + ":" + f.type + std::to_string(f.width) + "." + std::to_string(f.decimals) +
           (f.nullable ? "n" : "");
  }
  return out;
}

TEST(FieldListTest, ReadsTheColumnsAsWritten) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"cod C(5), val N(10,2), nota M", "cod:C5.0 val:N10.2 nota:M0.0"},
      {"Dt Date, ts DateTime, n Integer, ok Logical NULL", "dt:D0.0 ts:T0.0 n:I0.0 ok:L0.0n"},
      {"x M 10, t T 8, y Y, b B", "x:M0.0 t:T0.0 y:Y0.0 b:B0.0"},
      {"nume Character(40) NOT NULL, v varchar(3)", "nume:C40.0 v:V3.0"},
      {" a n( 3 , 1 ) ", "a:N3.1"},
  };
  for (const auto& [text, want] : cases) {
    auto r = parse_field_list(text);
    ASSERT_TRUE(r) << text << ": " << r.error().message;
    EXPECT_EQ(shape(*r), want) << text;
  }
}

TEST(FieldListTest, RefusesWhatCannotBeAColumn) {
  const std::vector<std::string> bad = {
      "cod C",        "cod C(255)", "cod X(3)", "cod C(3), cod N(2)", "n N(5,5)",
      "cod C(3) wat", "",           "a C(3),,", "(x) C(1)",
  };
  for (const std::string& text : bad) {
    auto r = parse_field_list(text);
    ASSERT_FALSE(r) << text;
    EXPECT_EQ(r.error().number, err::kSyntax);
    EXPECT_NE(r.error().message.find("Field list"), std::string::npos);
  }
}

}  // namespace
}  // namespace rt

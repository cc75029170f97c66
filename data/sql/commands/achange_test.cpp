/*
 * Checks achange and achange1 by moving rows of a small array of labelled cells and reading the
 * resulting order back as text. rows3x2 builds the input, and first_column reduces the outcome to
 * one digit per row so that a table can state it. Holder plays the object for achange1, handing
 * out arrays from a map by name.
 */
#include "data/sql/commands/achange.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace sql {
namespace {

using rt::Value;

// A 3 x 2 array whose row r holds "r1", "r2".
rt::Array rows3x2() {
  rt::Array a(3, 2);
  for (size_t r = 1; r <= 3; ++r) {
    for (size_t c = 1; c <= 2; ++c) a.at(r, c) = Value::character(std::to_string(r * 10 + c));
  }
  return a;
}

std::string first_column(const rt::Array& a) {
  std::string s;
  for (size_t r = 1; r <= a.rows(); ++r) s += a.at(r, 1).text().substr(0, 1);
  return s;
}

TEST(Achange, MovesARowAndTheOthersCloseUp) {
  struct Row {
    size_t from, to;
    size_t copied;
    const char* order;  // first digit of each row afterwards
  };
  // Moving row 1 to 3 pulls rows 2 and 3 up and gives "231"; moving 3 to 1 pushes rows 1 and 2
  // down and gives "312". The last three entries use positions outside 1 to 3, so the count is 0
  // and the order stays.
  const Row rows[] = {
      {1, 3, 2, "231"}, {3, 1, 2, "312"}, {2, 2, 2, "123"}, {2, 3, 2, "132"},
      {0, 1, 0, "123"}, {1, 4, 0, "123"}, {4, 1, 0, "123"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.from << " -> " << r.to);
    rt::Array a = rows3x2();
    EXPECT_EQ(achange(a, r.from, r.to), r.copied);
    EXPECT_EQ(first_column(a), r.order);
  }
  rt::Array a = rows3x2();
  achange(a, 1, 3);
  EXPECT_EQ(a.at(3, 2).text(), "12");  // the whole row moved, not only its first cell
}

TEST(Achange, OneDimensionalArrayMovesAnElement) {
  rt::Array a(3);
  for (size_t i = 1; i <= 3; ++i) a.at(i) = Value::character(std::to_string(i));
  EXPECT_EQ(achange(a, 3, 1), 1u);
  EXPECT_EQ(a.at(1).text() + a.at(2).text() + a.at(3).text(), "312");
}

class Holder : public ArrayProperties {
 public:
  // std::less<> lets find take the string_view directly, without building a std::string key.
  std::map<std::string, rt::Array, std::less<>> arrays;
  rt::Array* array_property(std::string_view name) override {
    auto it = arrays.find(name);
    return it == arrays.end() ? nullptr : &it->second;
  }
};

TEST(Achange, OnAnArrayPropertyOfAnObject) {
  Holder o;
  o.arrays.emplace("acols", rows3x2());
  EXPECT_EQ(achange1(o, "acols", 1, 3), 2u);
  EXPECT_EQ(first_column(o.arrays.at("acols")), "231");
  EXPECT_EQ(achange1(o, "missing", 1, 3), 0u);
}

}  // namespace
}  // namespace sql

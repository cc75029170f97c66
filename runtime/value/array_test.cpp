#include "runtime/value/array.h"

#include <gtest/gtest.h>

#include <limits>

#include "runtime/value/settings.h"

namespace rt {
namespace {

// The elements of a in row order, numbers as text, texts quoted, logicals .T./.F.
std::string dump(const Array& a) {
  Settings s;
  std::string out;
  for (const Value& v : a.elements()) {
    if (!out.empty()) out += ' ';
    out += v.is_text() ? "'" + v.text() + "'" : v.display(s);
  }
  return out;
}

Array numbers(size_t rows, size_t cols = 0) {
  Array a(rows, cols);
  for (size_t i = 1; i <= a.size(); ++i) a.at(i) = Value::numeric(Decimal(static_cast<int>(i)));
  return a;
}

TEST(Array, NewElementsAreFalseAndSubscriptsAreChecked) {
  Array a(2, 3);
  EXPECT_EQ(a.alen(0), 6u);
  EXPECT_EQ(a.alen(1), 2u);
  EXPECT_EQ(a.alen(2), 3u);
  EXPECT_EQ(dump(a), ".F. .F. .F. .F. .F. .F.");
  ASSERT_TRUE(a.set(2, 1, Value::character("x")));
  EXPECT_EQ(a.get(4)->text(), "x");
  for (auto [r, c] : {std::pair<size_t, size_t>{0, 1}, {3, 1}, {1, 4}, {1, 0}}) {
    auto v = a.get(r, c);
    ASSERT_FALSE(v) << r << ',' << c;
    EXPECT_EQ(v.error().number, err::kInvalidSubscript);
  }
  EXPECT_FALSE(a.get(7));
  EXPECT_FALSE(a.set(0, Value()));
  EXPECT_THROW(a.at(7), Exception);
  Array one(3);
  EXPECT_EQ(one.alen(2), 0u);
  EXPECT_TRUE(one.get(2, 1));  // a[i, 1] reads a one-dimensional array
  EXPECT_FALSE(one.get(2, 2));
}

TEST(Array, RedimensionKeepsRowOrder) {
  Array a = numbers(2, 3);
  ASSERT_TRUE(a.dimension(3, 2));
  EXPECT_EQ(dump(a), "1 2 3 4 5 6");
  EXPECT_EQ(a.at(2, 1).number(), Decimal(3));
  ASSERT_TRUE(a.dimension(4));
  EXPECT_EQ(dump(a), "1 2 3 4");
  ASSERT_TRUE(a.dimension(2, 3));
  EXPECT_EQ(dump(a), "1 2 3 4 .F. .F.");
  EXPECT_FALSE(a.dimension(0));
}

TEST(Array, ElementAndSubscript) {
  const Array a(3, 4);
  EXPECT_EQ(*a.element(2, 3), 7u);
  EXPECT_EQ(*a.subscript(7, 1), 2u);
  EXPECT_EQ(*a.subscript(7, 2), 3u);
  EXPECT_EQ(*a.subscript(12, 2), 4u);
  EXPECT_FALSE(a.element(4, 1));
  EXPECT_FALSE(a.subscript(13, 1));
  EXPECT_EQ(*Array(5).subscript(4, 1), 4u);
  EXPECT_FALSE(Array(5).subscript(4, 2));
}

TEST(Array, AscanFollowsTheEqualsRuleAndFlags) {
  Settings s;
  Array a(3, 2);
  a.at(1, 1) = Value::character("abc");
  a.at(1, 2) = Value::numeric(Decimal(5));
  a.at(2, 1) = Value::character("ABD");
  a.at(2, 2) = Value::integer(7);
  a.at(3, 1) = Value::character("ab");
  a.at(3, 2) = Value::date(*Date::from_ymd(2026, 1, 1));
  struct Case {
    Value x;
    size_t start;
    long count;
    size_t column;
    int flags;
    size_t expected;
  };
  const Case cases[] = {
      {Value::character("ab"), 1, -1, 0, 0, 1},   // EXACT off: prefix
      {Value::character("ab"), 1, -1, 0, 6, 5},   // exact on by flag
      {Value::character("ab "), 1, -1, 0, 6, 5},  // trailing blanks do not count
      {Value::character("abd"), 1, -1, 0, 0, 0},
      {Value::character("abd"), 1, -1, 0, 1, 3},                  // ignore case
      {Value::character("ab"), 2, -1, 0, 0, 5},                   // from element 2
      {Value::character("ab"), 2, 1, 0, 0, 0},                    // one element only
      {Value::numeric(*Decimal::parse("7.00")), 1, -1, 0, 0, 4},  // I against N by value
      {Value::numeric(Decimal(5)), 1, -1, 1, 0, 0},               // not in column 1
      {Value::numeric(Decimal(5)), 1, -1, 2, 8, 1},               // row number
      {Value::date(*Date::from_ymd(2026, 1, 1)), 1, -1, 0, 8, 3},
      {Value::logical(false), 1, -1, 0, 0, 0},
      {Value::null(Type::Character), 1, -1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ascan(a, c.x, s, c.start, c.count, c.column, c.flags), c.expected)
        << c.x.display(s) << " from " << c.start << " flags " << c.flags;
  }
  s.exact = true;
  EXPECT_EQ(ascan(a, Value::character("ab"), s), 5u);
}

TEST(Array, AsortByColumnMovesWholeRows) {
  Array a(4, 2);
  const char* names[] = {"pere", "Mere", "\xE3", "alune"};  // \xE3: ă in cp1250
  const int qty[] = {3, 1, 4, 2};
  for (size_t r = 1; r <= 4; ++r) {
    a.at(r, 1) = Value::character(names[r - 1]);
    a.at(r, 2) = Value::integer(qty[r - 1]);
  }
  ASSERT_TRUE(asort(a, 2));  // element 2: column 2, all rows
  EXPECT_EQ(dump(a), "'Mere' 1 'alune' 2 'pere' 3 '\xE3' 4");
  ASSERT_TRUE(asort(a, 1, -1, true));
  EXPECT_EQ(dump(a), "'\xE3' 4 'pere' 3 'alune' 2 'Mere' 1");
  ASSERT_TRUE(asort(a, 1, -1, false, 1));  // ignore case
  EXPECT_EQ(dump(a), "'alune' 2 'Mere' 1 'pere' 3 '\xE3' 4");
  ASSERT_TRUE(asort(a, 4, 2, true));  // rows 2 and 3 only, by column 2, descending
  EXPECT_EQ(dump(a), "'alune' 2 'pere' 3 'Mere' 1 '\xE3' 4");
  EXPECT_FALSE(asort(a, 9));

  Array one = numbers(5);
  ASSERT_TRUE(asort(one, 2, 3, true));
  EXPECT_EQ(dump(one), "1 4 3 2 5");
}

TEST(Array, AinsAndAdelKeepTheSize) {
  Array one = numbers(4);
  ASSERT_TRUE(ains(one, 2));
  EXPECT_EQ(dump(one), "1 .F. 2 3");
  ASSERT_TRUE(adel(one, 1));
  EXPECT_EQ(dump(one), ".F. 2 3 .F.");
  EXPECT_FALSE(ains(one, 5));

  Array two = numbers(3, 2);
  ASSERT_TRUE(ains(two, 1));
  EXPECT_EQ(dump(two), ".F. .F. 1 2 3 4");
  ASSERT_TRUE(adel(two, 2));
  EXPECT_EQ(dump(two), ".F. .F. 3 4 .F. .F.");
  two = numbers(2, 3);
  ASSERT_TRUE(ains(two, 2, true));
  EXPECT_EQ(dump(two), "1 .F. 2 4 .F. 5");
  ASSERT_TRUE(adel(two, 1, true));
  EXPECT_EQ(dump(two), ".F. 2 .F. .F. 5 .F.");
  EXPECT_FALSE(adel(two, 4, true));
  EXPECT_FALSE(adel(one, 1, true));
}

TEST(Array, AcopyCopiesInRowOrderAndGrowsTheTarget) {
  const Array src = numbers(2, 2);
  Array dst(1);
  EXPECT_EQ(*acopy(src, dst), 4u);
  EXPECT_EQ(dump(dst), "1 2 3 4");
  Array part(3);
  EXPECT_EQ(*acopy(src, part, 2, 2, 2), 2u);
  EXPECT_EQ(dump(part), ".F. 2 3");
  Array grid(1, 3);
  EXPECT_EQ(*acopy(src, grid, 1, -1, 3), 4u);
  EXPECT_EQ(grid.rows(), 2u);
  EXPECT_EQ(dump(grid), ".F. .F. 1 2 3 4");
  Array self = numbers(4);
  EXPECT_EQ(*acopy(self, self, 1, 2, 3), 2u);
  EXPECT_EQ(dump(self), "1 2 1 2");
  EXPECT_FALSE(acopy(src, dst, 5));
}

// Sizes whose product overflows, or that pass kMaxElements, are refused before anything is
// allocated, and the array stays as it was.
TEST(Array, SizesThatOverflowOrPassTheLimitAreRefused) {
  constexpr size_t kHuge = std::numeric_limits<size_t>::max();
  struct Size {
    size_t rows, cols;
  };
  const Size bad[] = {{kHuge, 0},
                      {kHuge, 2},
                      {kHuge / 2 + 1, 2},  // the product wraps to 0
                      {size_t{1} << 32, size_t{1} << 32},
                      {Array::kMaxElements + 1, 0},
                      {Array::kMaxElements / 2 + 1, 2}};
  Array a = numbers(2, 2);
  for (const Size& b : bad) {
    Status s = a.dimension(b.rows, b.cols);
    ASSERT_FALSE(s) << b.rows << " x " << b.cols;
    EXPECT_EQ(s.error().number, err::kInvalidSubscript);
    EXPECT_EQ(a.rows(), 2u);
    EXPECT_EQ(dump(a), "1 2 3 4");
    EXPECT_THROW(Array(b.rows, b.cols), Exception) << b.rows << " x " << b.cols;
  }
  EXPECT_FALSE(a.dimension(0, 3));
  ASSERT_TRUE(a.dimension(3));
  EXPECT_EQ(dump(a), "1 2 3");
}

TEST(Array, AcopyRefusesATargetPositionPastTheLimit) {
  const Array src = numbers(2);
  for (size_t to : {std::numeric_limits<size_t>::max(), Array::kMaxElements + 2}) {
    Array dst = numbers(1);
    auto n = acopy(src, dst, 1, -1, to);
    ASSERT_FALSE(n) << to;
    EXPECT_EQ(n.error().number, err::kInvalidSubscript);
    EXPECT_EQ(dump(dst), "1");
  }
}

}  // namespace
}  // namespace rt

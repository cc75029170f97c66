#include "runtime/cdx/key_encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace rt::cdx {
namespace {

Value num(const char* text) { return Value::numeric(*Decimal::parse(text)); }
Value day(int y, int m, int d) { return Value::date(*Date::from_ymd(y, m, d)); }

TEST(KeyEncoding, KeysSortAsTheirValues) {
  // Each row: values in ascending order; their keys must sort the same way as bytes.
  struct Case {
    const char* what;
    KeyFormat format;
    std::vector<Value> ascending;
  };
  const Case cases[] = {
      {"numbers",
       {KeyKind::Number, 8},
       {num("-1000000.5"), num("-2"), num("-0.001"), num("0"), num("0.001"), num("1"), num("1.5"),
        num("2"), num("123456789.125")}},
      {"doubles and currency",
       {KeyKind::Number, 8},
       {Value::dbl(-1e300), Value::currency(*Decimal::parse("-3.25")), Value::dbl(-0.0),
        Value::integer(1), Value::currency(*Decimal::parse("1.0001")), Value::dbl(1e300)}},
      {"integers",
       {KeyKind::Integer, 4},
       {Value::integer(INT32_MIN), Value::integer(-1), Value::integer(0), Value::integer(1),
        Value::integer(255), Value::integer(256), Value::integer(INT32_MAX)}},
      {"dates",
       {KeyKind::Date, 8},
       {Value::date(Date()), day(1899, 12, 31), day(2025, 12, 31), day(2026, 1, 1),
        Value::datetime(*DateTime::from_parts(2026, 1, 1, 0, 0, 1)),
        Value::datetime(*DateTime::from_parts(2026, 1, 1, 23, 59, 59)), day(2026, 1, 2)}},
      {"logicals", {KeyKind::Logical, 1}, {Value::logical(false), Value::logical(true)}},
      {"texts",
       {KeyKind::Text, 4},
       {Value::character(""), Value::character(" A"), Value::character("!"), Value::character("A"),
        Value::character("AB"), Value::character("ABCD"), Value::character("\xC8")}},
      {"nulls first", {KeyKind::Number, 8}, {Value::null(Type::Numeric), num("-5")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> keys;
    for (const Value& v : c.ascending) {
      auto k = encode_key(v, c.format);
      ASSERT_TRUE(k) << k.error().message;
      EXPECT_EQ(k->size(), c.format.length);
      keys.push_back(*k);
    }
    for (size_t i = 1; i < keys.size(); ++i) EXPECT_LE(keys[i - 1], keys[i]) << "row " << i;
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end()) << "all distinct";
  }
}

TEST(KeyEncoding, KnownBytes) {
  // Bytes the other programs write: an integer 1 and a number 1.
  EXPECT_EQ(*encode_key(Value::integer(1), {KeyKind::Integer, 4}), std::string("\x80\0\0\x01", 4));
  EXPECT_EQ(*encode_key(num("1"), {KeyKind::Number, 8}), std::string("\xBF\xF0\0\0\0\0\0\0", 8));
  EXPECT_EQ(*encode_key(num("0"), {KeyKind::Number, 8}),
            *encode_key(Value::dbl(-0.0), {KeyKind::Number, 8}));
  EXPECT_EQ(*encode_key(Value::character("ABCDEF"), {KeyKind::Text, 4}), "ABCD");
}

TEST(KeyEncoding, FormatsFollowTheBlankRecordValue) {
  struct Case {
    Value sample;
    KeyKind kind;
    uint16_t length;
  };
  const Case cases[] = {
      {Value::character("          "), KeyKind::Text, 10},
      {num("0.00"), KeyKind::Number, 8},
      {Value::integer(0), KeyKind::Integer, 4},
      {Value::date(Date()), KeyKind::Date, 8},
      {Value::logical(false), KeyKind::Logical, 1},
  };
  for (const Case& c : cases) {
    auto f = key_format(c.sample, "x");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->kind, c.kind);
    EXPECT_EQ(f->length, c.length);
  }
  EXPECT_EQ(key_format(Value::character(""), "TRIM(x)").error().number, err::kFunctionArgument);
  EXPECT_NE(key_format(Value::character(""), "TRIM(x)").error().message.find("TRIM(x)"),
            std::string::npos);
}

TEST(KeyEncoding, SeekKeysArePrefixesUnlessExactAndMismatchesAreErrors) {
  const KeyFormat text{KeyKind::Text, 6};
  EXPECT_EQ(*seek_key(Value::character("AB"), text, false), "AB");
  EXPECT_EQ(*seek_key(Value::character("AB"), text, true), "AB    ");
  EXPECT_EQ(*seek_key(Value::character("ABCDEFGH"), text, false), "ABCDEF");
  EXPECT_EQ(seek_key(num("1"), text, false).error().number, err::kDataTypeMismatch);
  EXPECT_EQ(encode_key(Value::character("1"), {KeyKind::Number, 8}).error().number,
            err::kDataTypeMismatch);
  EXPECT_EQ(*seek_key(num("7"), {KeyKind::Integer, 4}, false), std::string("\x80\0\0\x07", 4));
  // A number no integer key can hold is an error value, not an exception.
  EXPECT_EQ(seek_key(num("10000000000"), {KeyKind::Integer, 4}, false).error().number,
            err::kNumericOverflow);
  EXPECT_EQ(encode_key(Value::dbl(1e300), {KeyKind::Integer, 4}).error().number,
            err::kNumericOverflow);
}

}  // namespace
}  // namespace rt::cdx

#include "runtime/value/value.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>

#include "runtime/base/error.h"
#include "runtime/value/settings.h"

namespace rt {
namespace {

Decimal d(const char* t) { return *Decimal::parse(t); }

TEST(Value, TypesVartypeAndNulls) {
  struct Case {
    Value v;
    Type type;
    char vartype;
  };
  const Case cases[] = {
      {Value::character("ab"), Type::Character, 'C'},
      {Value::memo("x"), Type::Memo, 'M'},
      {Value::numeric(d("1.5")), Type::Numeric, 'N'},
      {Value::floating(d("1.5")), Type::Float, 'N'},
      {Value::dbl(1.5), Type::Double, 'N'},
      {Value::integer(3), Type::Integer, 'I'},
      {Value::currency(d("2")), Type::Currency, 'Y'},
      {Value::date(Date()), Type::Date, 'D'},
      {Value::datetime(DateTime()), Type::DateTime, 'T'},
      {Value::logical(true), Type::Logical, 'L'},
      {Value::binary(Type::Varbinary, "\x01"), Type::Varbinary, 'Q'},
      {Value::null(Type::Numeric), Type::Numeric, 'X'},
      {Value(), Type::Unknown, 'U'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.v.type(), c.type) << static_cast<char>(c.type);
    EXPECT_EQ(c.v.vartype(), c.vartype) << static_cast<char>(c.type);
  }
  EXPECT_TRUE(Value::null(Type::Date).is_null());
  EXPECT_EQ(Value::currency(d("2.5")).number().scale(), 4);
}

TEST(Value, NumbersReadExactlyAndAcrossTypes) {
  EXPECT_EQ(Value::numeric(d("19.99")).number().to_string(), "19.99");
  EXPECT_EQ(Value::integer(-7).number(), Decimal(-7));
  EXPECT_EQ(Value::dbl(0.1 + 0.2).number().to_string(), "0.3");
  EXPECT_EQ(Value::numeric(d("-7.9")).as_int(), -7);
  EXPECT_EQ(Value::dbl(-7.9).as_int(), -7);
  EXPECT_DOUBLE_EQ(Value::numeric(d("2.25")).as_double(), 2.25);
}

TEST(Value, WrongAccessorIsADataTypeMismatch) {
  try {
    (void)Value::character("1").number();
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.error().number, err::kDataTypeMismatch);
  }
  EXPECT_THROW((void)Value::null(Type::Numeric).number(), Exception);
  EXPECT_THROW((void)Value::numeric(1).text(), Exception);
  EXPECT_THROW((void)Value::date(Date()).logical(), Exception);
  EXPECT_THROW((void)Value::dbl(1e30).as_int(), Exception);
}

TEST(Value, Empty) {
  struct Case {
    Value v;
    bool empty;
  };
  const Case cases[] = {
      {Value::character(""), true},
      {Value::character("  \t\r\n"), true},
      {Value::character(" a"), false},
      {Value::memo(""), true},
      {Value::numeric(d("0.00")), true},
      {Value::numeric(d("0.01")), false},
      {Value::integer(0), true},
      {Value::dbl(0.0), true},
      {Value::currency(0), true},
      {Value::date(Date()), true},
      {Value::date(*Date::from_ymd(2026, 1, 1)), false},
      {Value::datetime(DateTime()), true},
      {Value::logical(false), true},
      {Value::logical(true), false},
      {Value::null(Type::Character), false},
      {Value::binary(Type::Blob, " "), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.v.empty(), c.empty) << static_cast<char>(c.v.type());
}

TEST(Value, DisplayForm) {
  Settings s;
  s.point = ',';
  struct Case {
    Value v;
    const char* text;
  };
  const Case cases[] = {
      {Value::numeric(d("1.50")), "1,50"},
      {Value::numeric(d("-3")), "-3"},
      {Value::integer(42), "42"},
      {Value::currency(d("1.5")), "1,5000"},
      {Value::dbl(2.5), "2,5"},
      {Value::logical(true), ".T."},
      {Value::logical(false), ".F."},
      {Value::character("ab "), "ab "},
      {Value::date(*Date::from_ymd(2026, 3, 7)), "07.03.2026"},
      {Value::date(Date()), "  .  .    "},
      {Value::null(Type::Numeric), ".NULL."},
      {Value::datetime(*DateTime::from_parts(2026, 3, 7, 9, 5, 0)), "07.03.2026 09:05:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.v.display(s), c.text) << c.text;
}

TEST(Value, IdenticalComparesTypeAndContent) {
  EXPECT_TRUE(Value::numeric(d("1.50")).identical(Value::numeric(d("1.5"))));
  EXPECT_FALSE(Value::numeric(d("1")).identical(Value::integer(1)));
  EXPECT_TRUE(Value::character("a ").identical(Value::character("a ")));
  EXPECT_FALSE(Value::character("a ").identical(Value::character("a")));
  EXPECT_FALSE(Value::character("a").identical(Value::memo("a")));
  EXPECT_TRUE(Value::null(Type::Date).identical(Value::null(Type::Date)));
  EXPECT_FALSE(Value::null(Type::Date).identical(Value::date(Date())));
  EXPECT_TRUE(Value::dbl(0.5).identical(Value::dbl(0.5)));
}

// One Value refilled through every kind in turn ends up as the factory would build it, so
// no part of an earlier kind (a stale text, a null mark) survives.
TEST(Value, RefillingInPlaceGivesWhatTheFactoryBuilds) {
  const DateTime t(*Date::from_ymd(2026, 3, 1), 5000);
  struct Case {
    std::function<void(Value&)> fill;
    Value expected;
  } cases[] = {
      {[](Value& v) { v.assign_text(Type::Character, "abc"); }, Value::character("abc")},
      {[](Value& v) { v.assign_text(Type::Memo, "a longer memo text past any inline room"); },
       Value::memo("a longer memo text past any inline room")},
      {[](Value& v) { v.set_number(Type::Numeric, d("12.50")); }, Value::numeric(d("12.50"))},
      {[](Value& v) { v.set_null(Type::Character); }, Value::null(Type::Character)},
      {[](Value& v) { v.assign_text(Type::Varchar, ""); }, Value::binary(Type::Varchar, "")},
      {[](Value& v) { v.set_number(Type::Currency, d("1.5")); }, Value::currency(d("1.5"))},
      {[](Value& v) { v.set_integer(-7); }, Value::integer(-7)},
      {[](Value& v) { v.set_double(2.25); }, Value::dbl(2.25)},
      {[](Value& v) { v.set_date(*Date::from_ymd(2026, 1, 31)); },
       Value::date(*Date::from_ymd(2026, 1, 31))},
      {[&](Value& v) { v.set_datetime(t); }, Value::datetime(t)},
      {[](Value& v) { v.set_logical(true); }, Value::logical(true)},
      {[](Value& v) { v.assign_text(Type::Character, "x"); }, Value::character("x")},
  };
  Value v;
  for (size_t i = 0; i < std::size(cases); ++i) {
    cases[i].fill(v);
    EXPECT_TRUE(v.identical(cases[i].expected)) << "case " << i;
    EXPECT_EQ(v.is_null(), cases[i].expected.is_null()) << "case " << i;
    EXPECT_EQ(v.type(), cases[i].expected.type()) << "case " << i;
  }
  EXPECT_EQ(Value::currency(d("1.5")).number().scale(), 4);
  v.set_null(Type::Character);
  EXPECT_THROW((void)v.text(), Exception);  // a null has no text, as Value::null
}

TEST(Value, RefilledTextKeepsItsBuffer) {
  Value v;
  v.assign_text(Type::Character, std::string(100, 'a'));
  const char* buffer = v.text().data();
  for (const char* s : {"short", "", "a somewhat longer text, still under a hundred bytes"}) {
    v.assign_text(Type::Character, s);
    EXPECT_EQ(v.text(), s);
    EXPECT_EQ(v.text().data(), buffer);
  }
}

TEST(Value, WholeNumberTruncatesAndRefusesWhatHasNone) {
  struct Case {
    Value v;
    std::optional<long long> expected;
  };
  const Case cases[] = {
      {Value::integer(-7), -7},
      {Value::numeric(d("-7.9")), -7},
      {Value::numeric(d("9223372036854775807.5")), INT64_MAX},
      {Value::numeric(d("-9223372036854775808")), INT64_MIN},
      {Value::numeric(d("9223372036854775808")), std::nullopt},
      {Value::numeric(d("99999999999999999999999999999999999999")), std::nullopt},
      {Value::currency(d("-2.5")), -2},
      {Value::dbl(-0.9), 0},
      {Value::dbl(9.2e18), 9'200'000'000'000'000'000},
      {Value::dbl(9.3e18), std::nullopt},
      {Value::dbl(-1e300), std::nullopt},
      {Value::dbl(std::numeric_limits<double>::infinity()), std::nullopt},
      {Value::dbl(std::numeric_limits<double>::quiet_NaN()), std::nullopt},
      {Value::null(Type::Numeric), std::nullopt},
      {Value::character("5"), std::nullopt},
      {Value(), std::nullopt},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    long long got = 0;
    const bool fits = cases[i].v.whole_number(got);
    EXPECT_EQ(fits ? std::optional<long long>(got) : std::nullopt, cases[i].expected)
        << "case " << i;
  }
}

TEST(Value, DoublesWithoutADecimalFormStillDisplay) {
  Settings s;
  EXPECT_EQ(Value::dbl(std::numeric_limits<double>::infinity()).display(s), "inf");
  EXPECT_EQ(Value::dbl(-std::numeric_limits<double>::infinity()).display(s), "-inf");
  EXPECT_EQ(Value::dbl(std::numeric_limits<double>::quiet_NaN()).display(s), "nan");
  EXPECT_EQ(Value::dbl(1e300).display(s), "1e+300");
  EXPECT_EQ(Value::dbl(2.5).display(s), "2.5");
}

TEST(Value, AppendTextKeepsTheType) {
  Value v = Value::memo("ab");
  v.append_text("cd");
  EXPECT_EQ(v.type(), Type::Memo);
  EXPECT_EQ(v.text(), "abcd");
  Value n = Value::numeric(Decimal(1));
  EXPECT_THROW(n.append_text("x"), Exception);
}

}  // namespace
}  // namespace rt

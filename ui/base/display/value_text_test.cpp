/*
 * Checks the text of values in both directions and the input mask, by tables of cases. Each value
 * row shows a value, parses a typed text with that value as the model, and compares the display of
 * the result, so both directions are tested together. Refused texts have tests or rows of their
 * own.
 */
#include "ui/base/display/value_text.h"

#include <gtest/gtest.h>

#include "runtime/value/date.h"

namespace ui {
namespace {

using rt::Value;

TEST(ValueText, ShowsAndReadsBackByType) {
  // The default settings take ',' as a separator, not as the decimal point, which is why " 7,5 "
  // reads as 75.00.
  rt::Settings s;
  struct Case {
    Value like;
    std::string shown;
    std::string typed;
    std::string read_back;  // the value's display after parsing
  } cases[] = {
      {Value::character("abc       "), "abc", "xy", "xy"},
      {Value::numeric(rt::Decimal::from_units(1250, 2)), "12.50", " 7,5 ", "75.00"},
      {Value::numeric(rt::Decimal::from_units(1250, 2)), "12.50", "3.456", "3.46"},
      {Value::integer(4), "4", "12.9", "12"},
      {Value::date(*rt::Date::from_ymd(2026, 1, 2)), "02.01.2026", "  .  .    ", ""},
      {Value::date(rt::Date()), "", "31.12.2026", "31.12.2026"},
      {Value::logical(true), ".T.", "n", ".F."},
      {Value::logical(false), ".F.", ".t.", ".T."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(display_text(c.like, s), c.shown) << c.shown;
    auto v = parse_text(c.typed, c.like, s);
    // The assertion stops the test here, because the lines below dereference the result.
    ASSERT_TRUE(v) << c.typed << ": " << v.error().message;
    EXPECT_EQ(display_text(*v, s), c.read_back) << c.typed;
    EXPECT_EQ(v->type(), c.like.type()) << c.typed;
  }
  // A character value keeps its width.
  EXPECT_EQ(parse_text("xy", Value::character("abc       "), s)->text(), "xy        ");
}

TEST(ValueText, RefusesTextsThatAreNoValueOfTheType) {
  rt::Settings s;
  // Both texts contain digits, so they get past the blank-date rule and reach the calendar check:
  // February has no day 31, and there is no month 13.
  for (const char* typed : {"31.02.2026", "45.13.2026"}) {
    auto v = parse_text(typed, Value::date(rt::Date()), s);
    ASSERT_FALSE(v) << typed;
    // The message has to quote the typed text.
    EXPECT_NE(v.error().message.find(typed), std::string::npos);
  }
  EXPECT_FALSE(parse_text("12a", Value::numeric(0), s));
}

TEST(InputMask, EachPositionTakesItsKind) {
  struct Case {
    const char* mask;
    const char* text;
    const char* result;  // nullptr: refused
  } cases[] = {
      {"999", "123", "123"},       {"999", "12a", nullptr}, {"##.##", "-1.5", "-1.5"},
      {"AAA", "ab1", nullptr},     {"!!!", "ab1", "AB1"},   {"XX-99", "Q7-12", "Q7-12"},
      {"XX-99", "Q7x12", nullptr}, {"99", "123", nullptr},  // longer than the mask
      {"NN", "a9", "a9"},
  };
  for (const auto& c : cases) {
    auto r = apply_input_mask(c.mask, c.text);
    // The result is dereferenced only in the accepted branch; a refused row checks the failure
    // alone.
    if (c.result) {
      ASSERT_TRUE(r) << c.mask << " " << c.text;
      EXPECT_EQ(*r, c.result);
    } else {
      EXPECT_FALSE(r) << c.mask << " " << c.text;
    }
  }
}

}  // namespace
}  // namespace ui

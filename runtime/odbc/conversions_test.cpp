#include "runtime/odbc/conversions.h"

#include <gtest/gtest.h>

namespace rt::odbc {
namespace {

TEST(OdbcConversions, ServerDecimalsKeepTheirScale) {
  struct Case {
    std::string text;
    std::optional<std::string> value;  // Decimal::to_string
  } cases[] = {
      {"-1234567890.1234", "-1234567890.1234"},
      {"0.0000", "0.0000"},
      {"12", "12"},
      {"+5.5", "5.5"},
      {"99999999999999999999999999999999999999", "99999999999999999999999999999999999999"},
      {"0.12345678901234567890", "0.123456789012345679"},
      {"-1.0000000000000000005", "-1.000000000000000001"},
      {"1e3", std::nullopt},
      {" 5", std::nullopt},
      {"-", std::nullopt},
      {"", std::nullopt},
      {"1.2.3", std::nullopt},
  };
  for (const auto& c : cases) {
    auto d = parse_server_decimal(c.text);
    ASSERT_EQ(d.has_value(), c.value.has_value()) << c.text;
    if (d) {
      EXPECT_EQ(d->to_string(), *c.value) << c.text;
    }
  }
}

TEST(OdbcConversions, ZeroDatesAreEmptyBothWays) {
  EXPECT_TRUE(parse_server_date("0000-00-00")->is_empty());
  EXPECT_TRUE(parse_server_datetime("0000-00-00 00:00:00")->is_empty());
  EXPECT_EQ(server_date_text(Date()), "0000-00-00");
  EXPECT_EQ(server_datetime_text(DateTime()), "0000-00-00 00:00:00");
  EXPECT_FALSE(parse_server_date("2026-02-31").has_value());
  EXPECT_FALSE(parse_server_date("31.12.2026").has_value());
}

TEST(OdbcConversions, DatesAndTimesReadBackAsWritten) {
  for (std::string text :
       {"2026-12-31 23:59:58", "1900-01-01 00:00:00", "2024-02-29 12:00:00.250"}) {
    auto t = parse_server_datetime(text);
    ASSERT_TRUE(t) << text;
    EXPECT_EQ(server_datetime_text(*t), text);
  }
  auto t = parse_server_datetime("2026-01-02 03:04:05.123456");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->ms_of_day() % 1000, 123);
  EXPECT_EQ(server_date_text(*parse_server_date("0001-01-01")), "0001-01-01");
}

}  // namespace
}  // namespace rt::odbc

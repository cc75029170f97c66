#include "runtime/textio/line_codec.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace rt::textio {
namespace {

Decimal dec(const char* s) { return *Decimal::parse(s); }

const std::vector<Column> kCols = {
    {"DEN", 'C', 10, 0}, {"PRET", 'N', 8, 2}, {"DATA", 'D', 8, 0}, {"OK", 'L', 1, 0},
    {"NR", 'I', 4, 0},   {"NOTA", 'M', 4, 0}, {"CAND", 'T', 8, 0},
};

std::vector<Value> sample_row(std::string text) {
  return {Value::character(std::move(text)),
          Value::numeric(dec("5")),
          Value::date(*Date::from_ymd(2026, 12, 31)),
          Value::logical(true),
          Value::integer(42),
          Value::memo("left out"),
          Value::datetime(*DateTime::from_parts(2026, 1, 31, 23, 59, 59))};
}

TEST(LineCodec, CopyWritesEachFormat) {
  struct Case {
    const char* what;
    Format format;
    std::string text;
    std::string want;
  };
  const Case cases[] = {
      {"delimited", Format::delimited(), "Abc   ", "\"Abc\",5.00,20261231,T,42,20260131235959"},
      {"with quote and char", Format::delimited('_', ';'), "a;b",
       "_a;b_;5.00;20261231;T;42;20260131235959"},
      {"tab", Format::tab(), "x", "\"x\"\t5.00\t20261231\tT\t42\t20260131235959"},
      {"quote kept as is", Format::delimited(), "He \"x\"",
       "\"He \"x\"\",5.00,20261231,T,42,20260131235959"},
      {"csv doubles quotes", Format::csv(), "He \"x\"",
       "\"He \"\"x\"\"\",5.00,20261231,T,42,20260131235959"},
      {"no quote", Format::delimited(0), "Abc", "Abc,5.00,20261231,T,42,20260131235959"},
      {"sdf", Format::sdf(), "Abc", "Abc           5.0020261231T         4220260131235959"},
      {"sdf cuts", Format::sdf(), "0123456789AB",
       "0123456789    5.0020261231T         4220260131235959"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(encode_line(sample_row(c.text), kCols, c.format, Settings{}), c.want) << c.what;
}

TEST(LineCodec, CopyWritesEmptyValues) {
  const std::vector<Value> row = {Value::character(""),       Value::null(Type::Numeric),
                                  Value::date(Date()),        Value::logical(false),
                                  Value::integer(-3),         Value::memo(""),
                                  Value::datetime(DateTime())};
  EXPECT_EQ(encode_line(row, kCols, Format::delimited(), Settings{}), "\"\",,,F,-3,");
  EXPECT_EQ(encode_line(row, kCols, Format::sdf(), Settings{}),
            std::string(10, ' ') + std::string(8, ' ') + std::string(8, ' ') + "F" + "         -3" +
                std::string(14, ' '));
}

TEST(LineCodec, NumbersTooWideForSdfGiveAsterisks) {
  const std::vector<Column> cols = {{"N", 'N', 4, 1}};
  EXPECT_EQ(encode_line({Value::numeric(dec("12345"))}, cols, Format::sdf(), Settings{}), "****");
}

TEST(LineCodec, NumbersTakeSetPoint) {
  Settings comma;
  comma.point = ',';
  const std::vector<Column> cols = {{"P", 'N', 8, 2}, {"D", 'C', 5, 0}};
  const std::vector<Value> row = {Value::numeric(dec("-1.5")), Value::character("a.b")};
  EXPECT_EQ(encode_line(row, cols, Format::delimited('"', ';'), comma), "-1,50;\"a.b\"");
  EXPECT_EQ(encode_line(row, cols, Format::sdf(), comma), "   -1,50a.b  ");
  const auto back = decode_line("-1,50;\"a.b\"", cols, Format::delimited('"', ';'), comma);
  EXPECT_EQ(back[0].number().to_string(), "-1.50");
}

TEST(LineCodec, HeaderLineNamesTheColumns) {
  EXPECT_EQ(header_line(kCols, Format::csv()), "den,pret,data,ok,nr,cand");
}

TEST(LineCodec, AppendReadsFieldsByTheColumnRules) {
  Settings german;  // dd.mm.yyyy
  Settings mdy;
  mdy.date_order = DateOrder::Mdy;
  const std::vector<Column> cols = {
      {"DEN", 'C', 3, 0}, {"PRET", 'N', 8, 2}, {"DATA", 'D', 8, 0}, {"OK", 'L', 1, 0}};
  struct Case {
    const char* line;
    const Settings& settings;
    const char* den;
    const char* pret;
    Date data;
    bool ok;
  };
  const Date d31 = *Date::from_ymd(2026, 12, 31);
  const Case cases[] = {
      {"\"Abcdef\",12.345,20261231,T", german, "Abc", "12.35", d31, true},
      {"Ab, 7 ,31.12.2026,y", german, "Ab", "7.00", d31, true},
      {"\"x,y\",-1.5,12/31/2026,f", mdy, "x,y", "-1.50", d31, false},
      {"\"q\",abc,,", german, "q", "0.00", Date(), false},
      {"\"only\"", german, "onl", "0.00", Date(), false},
      {"a,1,20261231,Y,surplus,fields", german, "a", "1.00", d31, true},
  };
  for (const Case& c : cases) {
    const auto row = decode_line(c.line, cols, Format::delimited(), c.settings);
    ASSERT_EQ(row.size(), 4u) << c.line;
    EXPECT_EQ(row[0].text(), c.den) << c.line;
    EXPECT_EQ(row[1].type(), Type::Numeric) << c.line;
    EXPECT_EQ(row[1].number().to_string(), c.pret) << c.line;
    EXPECT_EQ(row[2].date(), c.data) << c.line;
    EXPECT_EQ(row[3].logical(), c.ok) << c.line;
  }
}

TEST(LineCodec, NumbersOutsideTheColumnsRangeReadAsItsBlankValue) {
  const std::vector<Column> cols = {{"NR", 'I', 4, 0}, {"PRET", 'N', 8, 2}, {"SUMA", 'Y', 8, 4}};
  const char* const kNines = "99999999999999999999999999999999999999";
  struct Case {
    std::string line;
    int32_t nr;
    const char* pret;
    const char* suma;
  } cases[] = {
      {"2147483647,1,2", 2147483647, "1.00", "2.0000"},
      {"-2147483648,1,2", INT32_MIN, "1.00", "2.0000"},
      {"3000000000,1,2", 0, "1.00", "2.0000"},
      {"-2147483649,1,2", 0, "1.00", "2.0000"},
      {"99999999999999999999999,1,2", 0, "1.00", "2.0000"},
      {fmt::format("1,{0},{0}", kNines), 1, "0.00", "0.0000"},
  };
  for (const Case& c : cases) {
    const auto row = decode_line(c.line, cols, Format::delimited(), Settings{});
    EXPECT_EQ(row[0].as_int(), c.nr) << c.line;
    EXPECT_EQ(row[1].number().to_string(), c.pret) << c.line;
    EXPECT_EQ(row[2].number().to_string(), c.suma) << c.line;
  }
}

TEST(LineCodec, AppendReadsSdfByWidths) {
  const std::vector<Column> cols = {{"DEN", 'C', 5, 0}, {"Q", 'N', 6, 3}, {"D", 'D', 8, 0}};
  const auto row = decode_line("ab   12.50020260301\r", cols, Format::sdf(), Settings{});
  EXPECT_EQ(row[0].text(), "ab   ");
  EXPECT_EQ(row[1].number().to_string(), "12.500");
  EXPECT_EQ(row[2].date(), *Date::from_ymd(2026, 3, 1));
  const auto short_row = decode_line("abc", cols, Format::sdf(), Settings{});
  EXPECT_EQ(short_row[0].text(), "abc");
  EXPECT_TRUE(short_row[1].number().is_zero());
  EXPECT_TRUE(short_row[2].date().is_empty());
}

TEST(LineCodec, EveryFormatReadsBackWhatItWrote) {
  const Format formats[] = {Format::delimited(), Format::delimited('\'', '|'), Format::tab(),
                            Format::csv(), Format::sdf()};
  for (const Format& f : formats) {
    const std::vector<Value> row = sample_row("a,\"b\" c");
    const auto back = decode_line(encode_line(row, kCols, f, Settings{}), kCols, f, Settings{});
    ASSERT_EQ(back.size(), kCols.size());
    const std::string want_text = f.kind == Format::Kind::Sdf ? "a,\"b\" c   " : "a,\"b\" c";
    EXPECT_EQ(back[0].text(), want_text) << static_cast<int>(f.kind);
    EXPECT_EQ(back[1].number().to_string(), "5.00");
    EXPECT_EQ(back[2].date(), row[2].date());
    EXPECT_TRUE(back[3].logical());
    EXPECT_EQ(back[4].as_int(), 42);
    EXPECT_EQ(back[5].text(), "");  // memo columns take no part
    EXPECT_EQ(back[6].datetime(), row[6].datetime());
  }
}

}  // namespace
}  // namespace rt::textio

#include "runtime/sql/compound_key.h"

#include <gtest/gtest.h>

namespace rt::sql {
namespace {

// Columns of a line table, a stock table and a header table in one list.
const std::vector<Column> kColumns = {
    {"fetr", ColumnType::of('C', 2)},  {"fldo", ColumnType::of('C', 2)},
    {"nrdo", ColumnType::of('N', 7)},  {"no", ColumnType::of('I', 4)},
    {"artnr", ColumnType::of('N', 8)}, {"tl", ColumnType::of('C', 2)},
    {"lp", ColumnType::of('N', 5)},    {"prun", ColumnType::of('N', 14, 4)},
    {"codi", ColumnType::of('N', 5)},  {"data", ColumnType::of('D', 8)},
    {"nota", ColumnType::of('C', 10)}, {"kind", ColumnType::of('C', 3)},
    {"notes", ColumnType::of('M', 4)},
};

Value txt(std::string s) { return Value::character(std::move(s)); }
Value num(std::string_view s) { return Value::numeric(*Decimal::parse(s)); }

TEST(CompoundKey, ReadsTheKeysOfTheFirmsTables) {
  struct Case {
    const char* key;
    std::vector<int> columns;  // empty: not a compound key
    std::vector<int> widths;
  };
  const Case cases[] = {
      {"fetr+fldo+str(nrdo,7)+str(No,4)", {0, 1, 2, 3}, {2, 2, 7, 4}},
      {"FETR + FLDO + STR( nrdo , 7 )", {0, 1, 2}, {2, 2, 7}},
      {"str(artnr,8)+tl+str(lp,5)+str(prun,14,4)", {4, 5, 6, 7}, {8, 2, 5, 14}},
      {"str(codi,5)+dtos(data)", {8, 9}, {5, 8}},
      {"uppe(nota)", {10}, {10}},
      {"UPPER(nota)+tl", {10, 5}, {10, 2}},
      {"left(kind,2)+fldo+str(nrdo,7)", {11, 1, 2}, {2, 2, 7}},
      {"str(nrdo)", {2}, {10}},
      // A bare column alone is the single-column lookups' to use.
      {"fetr", {}, {}},
      {"nrdo", {}, {}},
      // Forms the keys do not use, or applied to the wrong type.
      {"fetr+'x'", {}, {}},
      {"substr(fetr,1,1)+fldo", {}, {}},
      {"nrdo+fetr", {}, {}},
      {"str(fetr,2)", {}, {}},
      {"dtos(nrdo)", {}, {}},
      {"upper(nrdo)", {}, {}},
      {"left(fetr)", {}, {}},
      {"str(nrdo,7)+nosuch", {}, {}},
      {"str(nrdo*2,7)", {}, {}},
      {"notes+fetr", {}, {}},
      {"iif(fetr='a',fldo,tl)", {}, {}},
      {"fetr+(fldo", {}, {}},
      {"st(nrdo,7)", {}, {}},
  };
  for (const Case& c : cases) {
    auto key = CompoundKey::parse(c.key, kColumns);
    if (c.columns.empty()) {
      EXPECT_FALSE(key) << c.key;
      continue;
    }
    ASSERT_TRUE(key) << c.key;
    std::vector<int> columns, widths;
    for (const KeyComponent& k : key->components()) {
      columns.push_back(k.column);
      widths.push_back(k.width);
    }
    EXPECT_EQ(columns, c.columns) << c.key;
    EXPECT_EQ(widths, c.widths) << c.key;
  }
}

TEST(CompoundKey, BuildsTheLeadingCharactersOfTheKey) {
  struct Case {
    const char* key;
    std::vector<KeyMatch> leading;
    std::optional<std::string> prefix;
  };
  const Date jan4 = *Date::from_dtos("20270104");
  const Case cases[] = {
      {"fetr+fldo+str(nrdo,7)+str(No,4)",
       {{txt("va"), false}, {txt("FA"), false}, {num("5"), false}, {Value::integer(12), false}},
       "vaFA      5  12"},
      {"fetr+fldo+str(nrdo,7)+str(No,4)", {{txt("va"), false}, {txt("FA"), false}}, "vaFA"},
      // Exact texts take their column's width; a text the column begins with ends the key
      // unless it fills the column.
      {"fetr+fldo+str(nrdo,7)", {{txt("v"), false}, {txt("FA"), false}}, "v FA"},
      {"fetr+fldo+str(nrdo,7)", {{txt("vax"), false}, {txt("FA"), false}}, "vaFA"},
      {"fetr+fldo+str(nrdo,7)", {{txt("v"), true}, {txt("FA"), false}}, "v"},
      {"fetr+fldo+str(nrdo,7)", {{txt("va"), true}, {txt("F"), true}, {num("1"), false}}, "vaF"},
      {"fetr+fldo+str(nrdo,7)", {{txt("v "), true}, {txt("FA"), false}}, "v FA"},
      // Numbers convert as the key converts them: rounded half away from zero.
      {"fetr+fldo+str(nrdo,7)",
       {{txt("va"), false}, {txt("FA"), false}, {num("5.5"), false}},
       "vaFA      6"},
      {"str(artnr,8)+tl+str(lp,5)+str(prun,14,4)",
       {{num("10"), false}, {txt("s"), false}, {num("1"), false}, {num("12.34565"), false}},
       "      10s     1       12.3457"},
      // Negative, too wide for the width (STR's overflow text), of the default width, and a
      // number held as a double.
      {"str(artnr,8)+tl+str(lp,5)+str(prun,14,4)",
       {{num("-10"), false}, {txt("s"), false}, {num("-1.5"), false}, {num("-0.00005"), false}},
       "     -10s    -2       -0.0001"},
      {"fetr+fldo+str(nrdo,7)",
       {{txt("va"), false}, {txt("FA"), false}, {num("12345678"), false}},
       "vaFA*******"},
      {"str(nrdo)", {{num("42"), false}}, "        42"},
      {"str(nrdo,7)", {{Value::dbl(2.5), false}}, "      3"},
      {"str(codi,5)+dtos(data)", {{num("7"), false}, {Value::date(jan4), false}}, "    720270104"},
      {"str(codi,5)+dtos(data)",
       {{num("7"), false}, {Value::date(Date()), false}},
       "    7        "},
      {"uppe(nota)", {{txt("bere"), true}}, "BERE"},
      {"uppe(nota)", {{txt("bere"), false}}, "BERE      "},
      {"left(kind,2)+fldo", {{txt("vax"), false}, {txt("FA"), false}}, "vaFA"},
      {"left(kind,2)+fldo", {{txt("v"), true}, {txt("FA"), false}}, "v"},
      // Nothing to look up by: every row is read instead.
      {"fetr+fldo", {{txt(""), true}}, std::nullopt},
      {"fetr+fldo", {{Value::null(Type::Character), false}}, std::nullopt},
      {"fetr+fldo+str(nrdo,7)",
       {{txt("va"), false}, {txt("FA"), false}, {txt("5"), false}},
       std::nullopt},
      {"fetr+fldo", {{num("5"), false}}, std::nullopt},
      {"fetr+fldo", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    auto key = CompoundKey::parse(c.key, kColumns);
    ASSERT_TRUE(key) << c.key;
    EXPECT_EQ(key->prefix(c.leading, Settings{}), c.prefix) << c.key;
  }
}

}  // namespace
}  // namespace rt::sql

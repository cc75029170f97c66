/*
 * Checks the fixed-width text keys of documents, lines, orders and stock rows from both ends: how
 * they are built, and how their components are read back or replaced. The builders return a
 * result, so a component that does not fit its positions comes back as an error and not as a
 * shortened key. A stock key's text does not tell its own shape, so the same StockKeyLayout has to
 * go to stock_key, efk and chk. The expected texts are split at component borders, one literal for
 * each component.
 */
#include "data/documents/keys.h"

#include <gtest/gtest.h>

#include <functional>

namespace data {
namespace {

using rt::Decimal;
using rt::Value;

// The parse result is dereferenced without a check, so the helper is only for literals that are
// well-formed numbers.
Decimal dec(const char* s) { return *Decimal::parse(s); }

TEST(Keys, GoldenTextsOfEveryKind) {
  const StockKeyLayout standard;
  // bravon widens the price from 14 positions with 4 decimals to 18 positions with 8, so every
  // component after the price starts 4 characters later.
  const StockKeyLayout wide{.bravon = true};
  const StockKeyLayout sale{.with_prvp = true};
  // The longest shape here: 8 for the article, 2 for the type, 5 for the place, 18 for the wide
  // price, 14 for the sale price and 10 for the lot make 57 characters.
  const StockKeyLayout wide_sale_lot{.bravon = true, .with_prvp = true, .islot = true, .lotwi = 10};
  const StockKeyLayout lot{.islot = true};
  // One set of parts serves all the layouts. It carries a sale price and a lot even for layouts
  // that have neither, which shows that the layout, not the parts, decides what enters the key.
  const StockKeyParts stock{Decimal(1001), "c ", Decimal(42), dec("12.5"), dec("15.25"), "L7"};
  struct Row {
    const char* what;
    rt::Result<std::string> key;
    const char* golden;
  };
  // Numbers are right-aligned and texts are padded on the right, so "N" becomes "N " before the 7
  // positions of the document number. The last row pins the rounding: 0.00005 becomes 0.0001 at 4
  // decimals, not 0.0000.
  const Row rows[] = {
      {"document", doc_key("va", "FA", Decimal(1234)), "vaFA   1234"},
      {"document, three-letter kind", doc_key("tsi", "NT", Decimal(5), 3), "tsiNT      5"},
      {"document, short form", doc_key("re", "N", Decimal(9999999)), "reN 9999999"},
      {"line", line_key("va", "FA", Decimal(1234), Decimal(3)), "vaFA   1234   3"},
      {"order", order_key(Decimal(12), Decimal(345), "A", Decimal(1001)),
       "     12    345A    1001"},
      {"stock", stock_key(standard, stock),
       "    1001"
       "c "
       "   42"
       "       12.5000"},
      {"stock, wide price", stock_key(wide, stock),
       "    1001"
       "c "
       "   42"
       "       12.50000000"},
      {"stock, sale price", stock_key(sale, stock),
       "    1001"
       "c "
       "   42"
       "       12.5000"
       "       15.2500"},
      {"stock, lot", stock_key(lot, stock),
       "    1001"
       "c "
       "   42"
       "       12.5000"
       "L7      "},
      {"stock, wide, sale, lot 10", stock_key(wide_sale_lot, stock),
       "    1001"
       "c "
       "   42"
       "       12.50000000"
       "       15.2500"
       "L7        "},
      {"stock, price rounded to its decimals",
       stock_key(standard, {Decimal(1), "  ", Decimal(0), dec("0.00005"), {}, {}}),
       "       1"
       "  "
       "    0"
       "        0.0001"},
  };
  for (const Row& r : rows) {
    // The streamed error() is evaluated only when the assertion fails, which is the case where an
    // error exists.
    ASSERT_TRUE(r.key) << r.what << ": " << r.key.error().message;
    EXPECT_EQ(r.key.value(), r.golden) << r.what;
  }
  // length() is computed from the layout alone and must equal the size of the built text, here 57
  // and then 29. A change of any component's width has to reach both.
  EXPECT_EQ(stock_key(wide_sale_lot, stock).value().size(), wide_sale_lot.length());
  EXPECT_EQ(stock_key(standard, stock).value().size(), standard.length());
}

// A value too wide for its positions would, cut, name another document or stock row.
TEST(Keys, ValuesThatDoNotFitAreRefusedNamingTheComponent) {
  const StockKeyLayout lot{.islot = true, .lotwi = 4};
  struct Row {
    const char* what;
    rt::Result<std::string> key;
    const char* named;
  };
  // A minus sign takes a position, so -1234567 needs 8 of the 7 available. The price is measured
  // after formatting: 1234567890.5 becomes 1234567890.5000, 15 characters for 14 positions. The
  // kind "tsi" is refused because doc_key takes 2 letters unless told 3.
  const Row rows[] = {
      {"number of 8 digits", doc_key("va", "FA", Decimal(12345678)), "nrdo '12345678'"},
      {"negative number past the width", doc_key("va", "FA", Decimal(-1234567)), "nrdo"},
      {"kind of 3 in a 2-letter key", doc_key("tsi", "NT", Decimal(1)), "fetr 'tsi'"},
      {"form of 3", doc_key("va", "FAC", Decimal(1)), "fldo"},
      {"line number 10000", line_key("va", "FA", Decimal(1), Decimal(10000)), "No '10000'"},
      {"order status of 2", order_key(Decimal(1), Decimal(2), "AB", Decimal(3)), "status"},
      {"supplier order", order_key(Decimal(1), Decimal(12345678), "A", Decimal(3)), "nrcf"},
      {"article of 9 digits", stock_key({}, {Decimal(123456789), "  ", 0, 0, 0, ""}), "artnr"},
      {"place of 6 digits", stock_key({}, {Decimal(1), "  ", Decimal(100000), 0, 0, ""}), "lp"},
      {"price past 14 positions", stock_key({}, {1, "  ", 1, dec("1234567890.5"), 0, ""}),
       "prun '1234567890.5000'"},
      {"lot past the lot width", stock_key(lot, {1, "  ", 1, 1, 0, "LOT12"}), "lot 'LOT12'"},
  };
  for (const Row& r : rows) {
    ASSERT_FALSE(r.key) << r.what << " gave '" << r.key.value() << "'";
    // All refusals share one error number, so the component's name in the message is what tells
    // them apart. The third column is only a part of that message.
    EXPECT_EQ(r.key.error().number, rt::err::kNumericOverflow) << r.what;
    EXPECT_NE(r.key.error().message.find(r.named), std::string::npos)
        << r.what << ": " << r.key.error().message;
  }
}

// Numeric components come back as numbers without their padding, while text components keep
// theirs: the lot "AB12" is read as "AB12" plus 4 blanks. An unknown component letter is an error
// and not an empty value.
TEST(Keys, ComponentsReadBack) {
  const std::string doc = doc_key("va", "FA", Decimal(1234)).value();
  EXPECT_EQ(eftk("n", doc).value().number(), Decimal(1234));
  EXPECT_EQ(eftk("t", doc).value().text(), "va");
  EXPECT_EQ(eftk("d", doc).value().text(), "FA");

  const StockKeyLayout sale_lot{.with_prvp = true, .islot = true};
  const std::string stock =
      stock_key(sale_lot, {Decimal(77), "s ", Decimal(3), dec("1.2345"), dec("2.5"), "AB12"})
          .value();
  EXPECT_EQ(efk("a", stock, sale_lot).value().number(), Decimal(77));
  EXPECT_EQ(efk("t", stock, sale_lot).value().text(), "s ");
  EXPECT_EQ(efk("l", stock, sale_lot).value().number(), Decimal(3));
  EXPECT_EQ(efk("p", stock, sale_lot).value().number(), dec("1.2345"));
  EXPECT_EQ(efk("v", stock, sale_lot).value().number(), dec("2.5"));
  EXPECT_EQ(efk("lt", stock, sale_lot).value().text(), "AB12    ");

  const std::string order = order_key(Decimal(12), Decimal(345), "A", Decimal(1001)).value();
  EXPECT_EQ(efck("nc", order).value().number(), Decimal(12));
  EXPECT_EQ(efck("nf", order).value().number(), Decimal(345));
  EXPECT_EQ(efck("s", order).value().text(), "A");
  EXPECT_EQ(efck("a", order).value().number(), Decimal(1001));

  EXPECT_FALSE(eftk("x", doc));
  EXPECT_FALSE(efk("q", stock, sale_lot));
}

// Asked on a key without a lot, the lot is the key's last lotwi characters: part of the price.
TEST(Keys, LotOfAKeyWithoutOneIsTheTailOfThePrice) {
  const StockKeyLayout standard;
  const std::string key = stock_key(standard, {1, "  ", 1, dec("12.5"), 0, ""}).value();
  // The standard key ends in the 14-position price, 7 blanks and "12.5000". With the default lot
  // width of 8, the tail is one blank and those 7 characters.
  EXPECT_EQ(efk("lt", key, standard).value().text(), " 12.5000");
}

TEST(Keys, ChkReplacesOneComponentAndKeepsTheRest) {
  const StockKeyLayout lot{.islot = true};
  const StockKeyLayout wide_sale{.bravon = true, .with_prvp = true};
  const std::string key =
      stock_key(lot, {Decimal(1001), "  ", Decimal(42), dec("12.5"), 0, "L1"}).value();
  const std::string wkey =
      stock_key(wide_sale, {Decimal(1001), "  ", Decimal(42), dec("12.5"), dec("3"), ""}).value();
  struct Row {
    std::string key;
    const char* a;
    Value v;
    StockKeyLayout layout;
    std::string expected;
  };
  // Each row changes a single component and spells out the whole key, so a shift in any neighbour
  // shows. The new value is formatted like the builder's: in the wide layout a price of 1 gets 8
  // decimals and still fills 18 positions, which keeps the sale price after it in place.
  const Row rows[] = {
      {key, "l", Value::numeric(7), lot,
       "    1001"
       "  "
       "    7"
       "       12.5000"
       "L1      "},
      {key, "t", Value::character("c "), lot,
       "    1001"
       "c "
       "   42"
       "       12.5000"
       "L1      "},
      {key, "a", Value::numeric(5), lot,
       "       5"
       "  "
       "   42"
       "       12.5000"
       "L1      "},
      {key, "p", Value::numeric(dec("0.75")), lot,
       "    1001"
       "  "
       "   42"
       "        0.7500"
       "L1      "},
      {wkey, "v", Value::numeric(dec("9.1")), wide_sale,
       "    1001"
       "  "
       "   42"
       "       12.50000000"
       "        9.1000"},
      {wkey, "p", Value::numeric(1), wide_sale,
       "    1001"
       "  "
       "   42"
       "        1.00000000"
       "        3.0000"},
  };
  for (const Row& r : rows) {
    auto got = chk(r.key, r.a, r.v, r.layout);
    ASSERT_TRUE(got) << r.a << ": " << got.error().message;
    EXPECT_EQ(got.value(), r.expected) << r.a;
  }
  // The place has 5 positions and 123456 needs 6. The last of these checks shows that the value's
  // type counts as well: a character "7" is refused for a numeric component, though its text would
  // fit.
  EXPECT_FALSE(chk(key, "l", Value::numeric(123456), lot));          // too wide, never cut
  EXPECT_FALSE(chk(key, "v", Value::numeric(1), StockKeyLayout{}));  // no sale price in it
  EXPECT_FALSE(chk(key, "l", Value::character("7"), lot));
}

}  // namespace
}  // namespace data

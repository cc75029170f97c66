/*
 * Checks how the columns of the receipt import's detail rows are coloured. The colour rules are
 * built as engine expressions, evaluated on a chosen record of traut, and the resulting number is
 * split back into colour components to compare with the expected colour. Rows come from import();
 * a test then changes a field or the deletion mark in the table and asks again, and since the
 * expressions are rebuilt on each request the answer follows the current data. Two tests also run
 * the handlers of a changed or chosen place and check the text and colours they leave.
 */
#include "flows/autoissue/reimp_details.h"

#include <gtest/gtest.h>

#include "flows/autoissue/test_reimp_firm.h"
#include "lib/values/text_helpers.h"
#include "lib/values/value_helpers.h"
#include "runtime/expr/expression.h"

namespace flows {
namespace {

using test::ImportRow;

constexpr Rgb kBlack{};
// The deleted-row grey also marks a zero or null number in a live row with several matches, so a
// grey cell alone doesn't prove that a row is deleted.
constexpr Rgb kGrey = kDeletedRow;

class ReimpDetailsTest : public test::ReimpFirm {
 protected:
  rt::WorkArea& traut() { return *session.area("traut"); }
  // The colour of the column on the record, as the grid evaluates it.
  Rgb colour(int32_t recno, const std::string& caption) {
    rt::WorkArea& w = traut();
    DetailFamily family(reimp(), w.afields());
    const auto colours = reimp_forecolors(family, w.afields());
    const auto it = colours.find(caption);
    EXPECT_NE(it, colours.end()) << caption;
    // EXPECT_NE records the failure but lets the helper go on, so it must return before the end
    // iterator is dereferenced. The components of -1 make the caller's comparison fail as well.
    if (it == colours.end()) return Rgb{-1, -1, -1};
    // The expression is evaluated against the session, so traut has to be the selected area and
    // stand on the wanted record first. The record pointer stays there afterwards.
    EXPECT_TRUE(session.select(w.number()));
    EXPECT_TRUE(w.go(recno));
    auto v = rt::evaluate(it->second, session, session.settings());
    EXPECT_TRUE(v) << (v ? "" : v.error().message) << " " << it->second;
    if (!v) return Rgb{-1, -1, -1};
    // The colour number packs the first component lowest, then the second times 256 and the third
    // times 65536: 255 becomes 255, 0, 0 and 16711680 becomes 0, 0, 255.
    const int64_t n = v->number().to_int64();
    return Rgb{static_cast<int>(n % 256), static_cast<int>(n / 256 % 256),
               static_cast<int>(n / 65536)};
  }
  void set(int32_t recno, const char* field, rt::Value v) {
    // The replace names no record and so writes the current one, which is why go comes first. A
    // failed ASSERT leaves only this helper; the calling test continues with the failure recorded.
    ASSERT_TRUE(traut().go(recno));
    ASSERT_TRUE(traut().replace({{field, std::move(v)}}));
  }
  std::string text(int32_t recno, const char* field) {
    EXPECT_TRUE(traut().go(recno));
    auto v = traut().value(field);
    // Trimming drops the padding of fixed-width character fields. A field that can't be read gives
    // an empty string without a failure of its own.
    return v ? lib::trimmed(v->text()) : std::string();
  }
  static rt::Value num(const char* t) { return rt::Value::numeric(*rt::Decimal::parse(t)); }
};

TEST_F(ReimpDetailsTest, ThePlaceCodeFromTheFileOrTheNomenclatureAndItsChange) {
  import({{.ncrt = 1, .lp = 2, .ir_lp = 0, .fmlp = 2, .lopa = "MAGAZIN"},
          {.ncrt = 1, .lp = 2, .ir_lp = 0, .fmlp = 2, .lopa = "MAGAZIN", .codpr = "P2"},
          {.ncrt = 2,
           .lp = 2,
           .ir_lp = 0,
           .fmlp = 2,
           .lopa = "MAGAZIN" }});
  // The file gives no place here (ir_lp is 0) and lp equals fmlp, so lp is black although fmlp
  // itself is red.
  EXPECT_EQ(colour(1, "lp"), kBlack);
  EXPECT_EQ(colour(1, "fmlp"), kReimpRed);
  set(1, "lp", rt::Value::numeric(1));
  // The handler's last argument is a record number, not an ncrt: the later call passes 3 for the
  // row whose ncrt is 2. The new code must already be in the field when it is called.
  ASSERT_TRUE(lp_changed(session, "traut", 1));
  EXPECT_EQ(colour(1, "lp"), kReimpRed);
  // Every row of the same ncrt names the new place; the other rows keep theirs.
  EXPECT_EQ(text(1, "lopa"), "DEPOZIT");
  EXPECT_EQ(text(2, "lopa"), "DEPOZIT");
  EXPECT_EQ(text(3, "lopa"), "MAGAZIN");
  // A code no own place has (3 is an outside place).
  set(3, "lp", rt::Value::numeric(3));
  ASSERT_TRUE(lp_changed(session, "traut", 3));
  EXPECT_EQ(traut().recno(), 3);  // the row the check ran on
  EXPECT_EQ(text(3, "lopa"), std::string(kNuExistaLoc));
  EXPECT_EQ(colour(3, "lopa"), kReimpRed);
  EXPECT_EQ(colour(1, "lopa"), kBlack);
}

TEST_F(ReimpDetailsTest, APlaceChosenFromTheListSetsItsCode) {
  import({{.ncrt = 1, .lp = 1, .ir_lp = 1, .fmlp = 1 }});
  auto items = own_place_items(session);
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 2u);
  EXPECT_EQ((*items)[1], (std::pair<std::string, rt::Decimal>{"MAGAZIN", 2}));
  // Unlike the typed code above, nothing is written to lp beforehand: the call itself stores both
  // the name and the code of the chosen item.
  ASSERT_TRUE(place_chosen(session, "traut", 1, (*items)[1].first, (*items)[1].second));
  EXPECT_EQ(text(1, "lopa"), "MAGAZIN");
  ASSERT_TRUE(traut().go(1));
  EXPECT_EQ(traut().value("lp")->number(), rt::Decimal(2));
  EXPECT_EQ(colour(1, "lp"), kReimpRed);  // no longer the file's place
}

TEST_F(ReimpDetailsTest, SeveralNomenclatureMatchesAreBlueButWhereANumberIsBelowZeroOrEmpty) {
  import({{.ncrt = 1, .cant = "-1", .pftva = "0", .cn = 2 }});
  for (const char* c : {"ncrt", "cn", "codpr", "artnr", "lp", "lopa", "tva", "nm_prva"}) {
    EXPECT_EQ(colour(1, c), kReimpBlue) << c;
  }
  // In a row with cn 2 the state of a number outranks the blue of several matches: -1 is red,
  // while zero and null are grey.
  EXPECT_EQ(colour(1, "cant"), kReimpRed);
  EXPECT_EQ(colour(1, "pftva"), kGrey);
  EXPECT_EQ(colour(1, "vl_curs"), kGrey);      // null
  EXPECT_EQ(colour(1, "pvftva"), kReimpBlue);  // its own rule: the file's price
  set(1, "pvftva", num("4"));
  EXPECT_EQ(colour(1, "pvftva"), kReimpRed);
  // Marked deleted: grey, but the final price keeps its own rule.
  ASSERT_TRUE(traut().go(1));
  ASSERT_TRUE(traut().delete_records());
  EXPECT_EQ(colour(1, "cn"), kGrey);
  // The quantity is still -1, so this shows that the deletion grey outranks the red of a number
  // below zero.
  EXPECT_EQ(colour(1, "cant"), kGrey);
  EXPECT_EQ(colour(1, "pvftva"), kReimpRed);
}

// A nonzero price from the file decides first: the final price is blue when equal to it and red
// otherwise, even if it matches the nomenclature. Only without a file price is the nomenclature's
// compared, after conversion to lei, giving black when equal and red when not.
TEST_F(ReimpDetailsTest, TheFinalSalePriceByItsOrigin) {
  struct Case {
    const char* name;
    ImportRow row;
    Rgb expected;
  };
  // In the currency cases 2 * 4.9765 = 9.953, which the step 0.05 brings to 9.95, so 9.95 is black
  // and 9.953 red. With neither rate nor step the price 2 is compared as it is; with a rate of 5
  // it becomes 10, so 2 is red.
  const Case cases[] = {
      {"the file's price, also the nomenclature's",
       {.pvftva = "3", .ir_prva = "3", .nm_prva = "3"},
       kReimpBlue},
      {"the file's price", {.pvftva = "3", .ir_prva = "3", .nm_prva = "5"}, kReimpBlue},
      {"the nomenclature's while the file has one",
       {.pvftva = "5", .ir_prva = "3", .nm_prva = "5"},
       kReimpRed},
      {"the nomenclature's in lei",
       {.pvftva = "5", .ir_prva = std::nullopt, .nm_prva = "5"},
       kBlack},
      {"zero from the file is no price", {.pvftva = "5", .ir_prva = "0", .nm_prva = "5"}, kBlack},
      {"another", {.pvftva = "6", .ir_prva = std::nullopt, .nm_prva = "5"}, kReimpRed},
      {"in currency, rate and step",
       {.pvftva = "9.95",
        .ir_prva = std::nullopt,
        .nm_prva = "2",
        .vvta = "EUR",
        .vl_curs = "4.9765",
        .vl_roun = "0.05"},
       kBlack},
      {"in currency, not rounded",
       {.pvftva = "9.953",
        .ir_prva = std::nullopt,
        .nm_prva = "2",
        .vvta = "EUR",
        .vl_curs = "4.9765",
        .vl_roun = "0.05"},
       kReimpRed},
      {"in currency without a rate or step",
       {.pvftva = "2", .ir_prva = std::nullopt, .nm_prva = "2", .vvta = "EUR"},
       kBlack},
      {"in currency, the price itself is not in lei",
       {.pvftva = "2", .ir_prva = std::nullopt, .nm_prva = "2", .vvta = "EUR", .vl_curs = "5"},
       kReimpRed},
  };
  std::vector<ImportRow> rows;
  for (const Case& c : cases) rows.push_back(c.row);
  import(rows);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(colour(static_cast<int32_t>(i + 1), "pvftva"), cases[i].expected) << cases[i].name;
  }
}

// The rounding of a price in currency is the shared one: the price eroun gives is black, one
// ten-thousandth off is red.
TEST_F(ReimpDetailsTest, TheCurrencyPriceRoundsAsTheSharedRounding) {
  const std::pair<const char*, const char*> rates[] = {
      {"4.9765", "0.05"}, {"4.9765", "0.1"}, {"1.2345", "0"}, {"3.3333", "1"}, {"0.5", "0.5"}};
  const char* prices[] = {"1", "2.5", "3.3333", "10.01", "0.125"};
  std::vector<ImportRow> rows;
  std::vector<rt::Decimal> expected;
  for (auto [curs, roun] : rates) {
    // The prices vary fastest, so record 7 (index 6) pairs the second rate and step, 4.9765 and
    // 0.1, with the second price, 2.5. Expected values and rows are pushed together to keep their
    // indexes equal.
    for (const char* p : prices) {
      expected.push_back(lib::eroun(*rt::Decimal::parse(p) * *rt::Decimal::parse(curs),
                                    *rt::Decimal::parse(roun)));
      rows.push_back({.pvftva = "0",
                      .ir_prva = std::nullopt,
                      .nm_prva = p,
                      .vvta = "EUR",
                      .vl_curs = curs,
                      .vl_roun = roun});
    }
  }
  import(rows);
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto r = static_cast<int32_t>(i + 1);
    set(r, "pvftva", rt::Value::numeric(expected[i]));
    EXPECT_EQ(colour(r, "pvftva"), kBlack) << i << " " << expected[i].to_string(4);
    set(r, "pvftva", rt::Value::numeric(expected[i] + rt::Decimal::from_units(1, 4)));
    EXPECT_EQ(colour(r, "pvftva"), kReimpRed) << i;
  }
}

TEST_F(ReimpDetailsTest, ARowWithoutAnArticleHasItsCodeRed) {
  import({{.ncrt = 1, .artnr = std::nullopt}, {.ncrt = 2 }});
  ASSERT_TRUE(traut().go(1));
  // A row without an article is imported as deleted, and the deletion grey would hide the red
  // being tested, so it is recalled first.
  ASSERT_TRUE(traut().recall());
  EXPECT_EQ(colour(1, "codpr"), kReimpRed);
  EXPECT_EQ(colour(2, "codpr"), kBlack);
}

}  // namespace
}  // namespace flows

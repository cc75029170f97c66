/*
 * Checks the split of a payment, the VAT taken from it and the printed texts against figures
 * worked out by hand. One document recurs in the cases: 100 at 0 %, 50 at 9 % and 119 at 19 %, so
 * 269 gross. The case tables keep amounts as text and D parses them, so no binary floating point
 * enters the expected values.
 */
#include "data/documents/vat_on_collection.h"

#include <gtest/gtest.h>

namespace data {
namespace {

rt::Decimal D(const char* s) { return rt::Decimal::parse(s).value(); }

// Filled by position: ktva3, ktva, ntva1.
const VatRates kRates{D("5"), D("9"), D("19")};

TEST(VatOnCollectionTest, PaymentsSplitOverTheRatesInOrder) {
  struct Case {
    const char* supl;
    const char* ct0;
    const char* ctk3;
    const char* ctk;
    const char* parts[4];
    const char* tva;   // to the cent
    const char* ftva;  // to the cent
  };
  // In the third row 160 fills 100 at 0 % and 21 at 5 %; the 39 left stay under the cap of 50 at 9
  // %. 21 * 5 / 105 = 1.00 and 39 * 9 / 109 = 3.22 give 4.22.
  const Case cases[] = {
      // 100 at 0 %, 50 at 9 %, the rest at 19 %: 4.13 + 19.
      {"269", "100", "0", "50", {"100", "0", "50", "119"}, "23.13", "245.87"},
      {"60", "100", "0", "50", {"60", "0", "0", "0"}, "0.00", "60.00"},
      {"160", "100", "21", "50", {"100", "21", "39", "0"}, "4.22", "155.78"},
      {"0", "100", "0", "50", {"0", "0", "0", "0"}, "0.00", "0.00"},
      {"119", "0", "0", "0", {"0", "0", "0", "119"}, "19.00", "100.00"},
      // A storno gives back what the payment carried.
      {"-269", "-100", "0", "-50", {"-100", "0", "-50", "-119"}, "-23.13", "-245.87"},
      // A refund against an ordinary document splits the same way.
      {"-269", "100", "0", "50", {"-100", "0", "-50", "-119"}, "-23.13", "-245.87"},
  };
  for (const Case& c : cases) {
    VatBuckets a;
    // The functions take ctk before ctk3, while Case lists ctk3 first, in split order. All are
    // decimals, so a swap would still compile.
    rt::Decimal tva = inc_tva(D(c.supl), D(c.ct0), D(c.ctk), D(c.ctk3), a, kRates);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(a[static_cast<size_t>(i)].part, D(c.parts[i])) << c.supl << " row " << i + 1;
    }
    EXPECT_EQ(tva.round(2), D(c.tva)) << c.supl;
    EXPECT_EQ(inc_ftva(D(c.supl), D(c.ct0), D(c.ctk), D(c.ctk3), a, kRates).round(2), D(c.ftva))
        << c.supl;
    EXPECT_EQ(inc_ptv("x", D(c.supl), D(c.ct0), D(c.ctk), D(c.ctk3), a, kRates), rt::Decimal());
  }
}

TEST(VatOnCollectionTest, SumsAreNotRounded) {
  VatBuckets a;
  rt::Decimal tva = inc_tva(D("269"), D("100"), D("50"), D("0"), a, kRates);
  // 50 * 9 / 109 = 4.12844037 plus 19. Rounding per rate would give 23.130000 here.
  EXPECT_EQ(tva.round(6), D("23.128440"));
  EXPECT_EQ(a[0].cap, D("100"));
  EXPECT_EQ(a[2].rate, D("9"));
  EXPECT_EQ(inc_ftvax(D("119"), D("19")), D("100"));
  EXPECT_EQ(inc_tvax(D("119"), D("19")), D("19"));
  EXPECT_EQ(inc_tvax(D("50"), D("9")).round(8), D("4.12844037"));
}

TEST(VatOnCollectionTest, OutstandingVat) {
  // Document: 100 at 0 %, 50 at 9 %, 119 at 19 %: without VAT 245.87, VAT 23.13.
  const VatTotals doc{D("245.87"), D("23.13"), D("0"), D("0")};
  struct Case {
    const char* supl;
    VatTotals totals;
    const char* outstanding;
  };
  const Case cases[] = {
      {"0", doc, "23.13"},
      {"100", doc, "23.13"},
      {"150", doc, "19.00"},
      {"269", doc, "0.00"},
      {"500", doc, "0.00"},  // counts only up to the document's gross total
      {"150", {D("245.87"), D("23.13"), D("45.87"), D("4.13")}, "14.87"},  // 19 - 4.13
      {"-269", {D("-245.87"), D("-23.13"), D("0"), D("0")}, "0.00"},
  };
  for (const Case& c : cases) {
    // Rounding is needed for a full payment: 23.13 less the exact 23.12844 leaves about 0.0016,
    // which counts as 0.00.
    EXPECT_EQ(tvalain(D(c.supl), D("100"), D("50"), D("0"), c.totals, kRates).round(2),
              D(c.outstanding))
        << c.supl;
  }
  EXPECT_EQ(tvalainc(D("150"), D("100"), D("50"), D("0"), doc, kRates, 1),
            "TVA LA INCASARE: 19.00");
  EXPECT_EQ(tvalainc(D("150"), D("100"), D("50"), D("0"), doc, kRates, 0), "");
}

TEST(VatOnCollectionTest, PrintTexts) {
  struct Case {
    const char* flpl;
    int stvai;
    const char* doc;
    const char* txt;
    const char* ftv;
    const char* tv;
  };
  const Case cases[] = {
      {"CH ", 1, "[CH_AB_1234] ", "incasat cu [CH_AB_1234] 269.00 lei din care TVA 23.13 lei ",
       "245.87", "23.13"},
      {"OP", 0, "[OP_AB_1234] ", "incasat cu [OP_AB_1234] 269.00 lei ", "245.87", "23.13"},
      {"NA", 1, "", "", "", ""},
      {"  ", 1, "", "", "", ""},
  };
  // Forms and series are given with blanks to show that they are trimmed. The OP row has stvai 0,
  // which drops the VAT from inc_txt but not from inc_tv.
  for (const Case& c : cases) {
    EXPECT_EQ(inc_doc(c.flpl, " AB ", D("1234")), c.doc) << c.flpl;
    EXPECT_EQ(
        inc_txt(c.flpl, "AB", D("1234"), D("269"), D("100"), D("50"), D("0"), kRates, c.stvai),
        c.txt)
        << c.flpl;
    EXPECT_EQ(inc_ftv(c.flpl, D("269"), D("100"), D("50"), D("0"), kRates), c.ftv) << c.flpl;
    EXPECT_EQ(inc_tv(c.flpl, D("269"), D("100"), D("50"), D("0"), kRates), c.tv) << c.flpl;
  }
  // An empty series keeps both underscores, and a ten-digit number is printed in full.
  EXPECT_EQ(inc_doc("CH", "", D("1234567890")), "[CH__1234567890] ");
}

}  // namespace
}  // namespace data

/*
 * Drives the program of2f_ over the tables of a test firm and reads back what it wrote. A test
 * usually starts a document, lets sel build traut from a small proposal, and records it through
 * the runner; the lines, the links in fisdoc and the fdfc rows are then compared. The document
 * state, the tables and the key object of page 2 live on between the runs of one test, and the
 * chain tests depend on that.
 */
#include "flows/of2f/of2f.h"

#include <gtest/gtest.h>

#include "flows/of2f/test_of2f_firm.h"

namespace flows::of2f::test {
namespace {

class Of2fTest : public Of2fFirm {
 protected:
  // The proposal of every test: BERE (10, group margin 20) 5 pieces, APA (20, group missing)
  // 3, and BERE again with nothing to order.
  std::string proposal() {
    // Each row gives the article, the quantity, the pallets and the pallet size, so 5 pieces of
    // BERE at 10 to a pallet are 0.5 pallets.
    return source({{"10", "5", "0.5", "10"}, {"20", "3", "1", "3"}, {"10", "0", "0", "10"}});
  }
  // An ASSERT in here leaves only this helper, so the tests wrap the call in
  // ASSERT_NO_FATAL_FAILURE to stop as well.
  void sel(Of2f& p) {
    const rt::Status st = p.sel(firm.state, proposal());
    ASSERT_TRUE(st.is_ok()) << st.error().message;
  }
  trans::AutoResult record(Of2f& p) { return runner->uaction(p); }
  // Counts by the number of the current document alone; the form is not compared.
  int fdfc_rows() {
    int n = 0;
    for (auto& r : firm.live("fdfc"))
      if (r["nrdo"].number() == firm.state.doc.nrdo) ++n;
    return n;
  }
  // Gives the link in the same key form that the key object holds, so the two can be compared as
  // text. A document without a link gives an empty text, while "(none)" means that no such
  // document was found.
  std::string link_of(const char* fldo, int64_t nrdo) {
    for (auto& r : firm.live("fisdoc"))
      if (lib::trimmed(r["fldo"].text()) == fldo && r["nrdo"].number() == rt::Decimal(nrdo))
        return Link{lib::trimmed(r["ft"].text()), lib::trimmed(r["fd"].text()),
                    r["nd"].number().round(0).to_int64()}
            .key();
    return "(none)";
  }
};

TEST_F(Of2fTest, SelProposesOcPricesFromTheSalePriceTakenBackFromTheRoundedCurrencyPrice) {
  start("OC");
  Of2f p = program("EUR");
  ASSERT_NO_FATAL_FAILURE(sel(p));
  auto t = rows("traut");
  // All three source rows are kept, the one marked deleted included.
  ASSERT_EQ(t.size(), 3u);
  // Ordered by the article's name: APA before BERE.
  EXPECT_EQ(lib::trimmed(t[0]["denumire"].text()), "APA");
  EXPECT_EQ(lib::trimmed(t[1]["denumire"].text()), "BERE 500 ML");
  // 12.50 less 20% = 10 lei = 2.00924 EUR at 4.9770, which is 9.99998748 -> 10.0000 lei again
  EXPECT_EQ(t[1]["pftva"].number(), dec("2.00924"));
  EXPECT_EQ(t[1]["pretlei"].number(), dec("10.0000"));
  // Taken back from the price in lei: 100 x (1 - 10 / 12.50) = 20.000.
  EXPECT_EQ(t[1]["adaos"].number(), dec("20.000"));
  EXPECT_EQ(t[1]["prva"].number(), dec("12.50"));
  EXPECT_EQ(t[1]["nmprva"].number(), dec("12.50"));
  EXPECT_EQ(t[1]["ada_grup"].number(), dec("20.00"));
  EXPECT_EQ(t[1]["valuta"].text(), "EUR");
  EXPECT_EQ(t[1]["cantit"].number(), dec("5"));
  EXPECT_EQ(t[1]["cpalet"].number(), dec("0.5"));
  EXPECT_EQ(t[1]["palet"].number(), dec("10"));
  EXPECT_FALSE(t[1]["*deleted"].logical());
  // A group that is not in grdic: no prices, no margin.
  EXPECT_TRUE(t[0]["pftva"].is_null());
  EXPECT_TRUE(t[0]["pretlei"].is_null());
  EXPECT_TRUE(t[0]["adaos"].is_null());
  EXPECT_EQ(t[0]["prva"].number(), dec("3.00"));
  // Nothing to order: kept, marked deleted.
  EXPECT_TRUE(t[2]["*deleted"].logical());
  EXPECT_EQ(t[2]["cantit"].number(), rt::Decimal(0));
}

TEST_F(Of2fTest, SelForAnOfferProposesZeroPricesWithoutTheLeiColumns) {
  start("OF");
  Of2f p = program(std::nullopt);  // no combo: USD
  ASSERT_NO_FATAL_FAILURE(sel(p));
  rt::WorkArea* w = firm.session.area("traut");
  // These five columns serve the price in lei and its margin, which only the form OC works out.
  for (const char* gone : {"pretlei", "prva", "adaos", "nmprva", "ada_grup"})
    EXPECT_FALSE(w->field_index(gone).has_value()) << gone;
  auto t = rows("traut");
  ASSERT_EQ(t.size(), 3u);
  for (auto& r : t) {
    EXPECT_EQ(r["pftva"].number(), rt::Decimal(0));
    EXPECT_EQ(r["valuta"].text(), "USD");
  }
}

TEST_F(Of2fTest, SelRefusesASourceWithoutQuantitiesAndNamesTheColumn) {
  start("OF");
  const std::string path = firm.dpath + "oqbad.dbf";
  // The table has the article but no quantity column. It is closed again so that sel can open it
  // by its path.
  ASSERT_TRUE(firm.session.create_table(path, {{"artnr", 'N', 8, 0}}, "oqbad"));
  ASSERT_TRUE(firm.session.close("oqbad"));
  Of2f p = program();
  auto st = p.sel(firm.state, path);
  ASSERT_FALSE(st.is_ok());
  EXPECT_EQ(st.error().message, std::string(kSursaFaraColoana) + "comanda");
}

TEST_F(Of2fTest, ANewOfferBecomesItsChainsKeyAndGetsOneLinePerLiveRowWithItsCurrencyPrice) {
  start("OC");
  Of2f p = program("EUR");
  ASSERT_NO_FATAL_FAILURE(sel(p));
  // The window set APA to 0 (still a line) ...
  rt::WorkArea* t = firm.session.area("traut");
  // Row 1 is APA, first by name. Its missing group left the price null, so the test types one in
  // along with the quantity.
  ASSERT_TRUE(t->go(1));
  ASSERT_TRUE(t->replace({{"cantit", Value::numeric(0)}, {"pftva", Value::numeric(dec("0.6"))}}));
  // Only the document changes here. traut still holds the rows and prices proposed for OC, which
  // is why the offer's second line is expected at 2.00924.
  start("OF");
  const trans::AutoResult r = record(p);
  ASSERT_TRUE(r.ok) << r.message;
  auto l = lines();
  // The deletion mark decides, not the quantity: APA was set to 0 after sel and still gives a
  // line, while the BERE row that sel marked gives none.
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0]["artnr"].number(), rt::Decimal(20));
  EXPECT_EQ(l[0]["cant"].number(), rt::Decimal(0));
  EXPECT_EQ(l[0]["pret"].number(), dec("0.6"));
  EXPECT_EQ(l[1]["artnr"].number(), rt::Decimal(10));
  EXPECT_EQ(l[1]["cant"].number(), rt::Decimal(5));
  EXPECT_EQ(l[1]["pret"].number(), dec("2.00924"));
  EXPECT_EQ(l[0]["no"].number(), rt::Decimal(1));
  EXPECT_EQ(l[1]["no"].number(), rt::Decimal(2));
  for (auto& line : l) {
    EXPECT_EQ(line["tlivr"].date(), *rt::Date::from_dtos("20270201"));
    EXPECT_TRUE(line["tlivr1"].date().is_empty());
    EXPECT_EQ(lib::trimmed(line["descr"].text()), "livrare rapida");
  }
  const int64_t nr = firm.state.doc.nrdo.to_int64();
  EXPECT_EQ(link_of("OF", nr), Link({"fc", "OF", nr}).key());
  // The key object now holds the offer's chain, so a document entered next would join it.
  EXPECT_EQ(frame->key(2).key, Link({"fc", "OF", nr}).key());
  EXPECT_EQ(fdfc_rows(), 1);
  // The progress text shown while the lines are written must be gone at the end.
  EXPECT_EQ(firm.messages.status_line(), "");
}

TEST_F(Of2fTest, LinesAddedToADocumentThatHasSomeContinueItsNumbersWithoutASecondFdfcRow) {
  Of2f p = program("EUR");
  start("OF");
  ASSERT_NO_FATAL_FAILURE(sel(p));
  ASSERT_TRUE(record(p).ok);
  // After its first lines the document no longer counts as new; the second run has to add to it.
  ASSERT_FALSE(firm.state.doc.first);
  ASSERT_NO_FATAL_FAILURE(sel(p));
  const trans::AutoResult r = record(p);
  ASSERT_TRUE(r.ok) << r.message;
  auto l = lines();
  // Two live rows in each run make four lines, numbered 1 to 4 without a gap or a restart.
  ASSERT_EQ(l.size(), 4u);
  for (size_t i = 0; i < l.size(); ++i) EXPECT_EQ(l[i]["no"].number(), rt::Decimal(int(i) + 1));
  EXPECT_EQ(fdfc_rows(), 1);
}

TEST_F(Of2fTest, AnOrderWithoutAChainStaysUnlinkedThoughAnOfferHasItsNumber) {
  Of2f p = program("EUR");
  start("OF");
  ASSERT_NO_FATAL_FAILURE(sel(p));
  ASSERT_TRUE(record(p).ok);
  const int64_t offer = firm.state.doc.nrdo.to_int64();
  // Empties the key object by hand, since the first run left the offer's chain in it. Otherwise
  // the order would be linked to the offer, as the next test shows.
  frame->key(2).del();
  frame->key(2).key.clear();
  start("CD");
  ASSERT_EQ(firm.state.doc.nrdo.to_int64(), offer);  // the two forms number alike
  ASSERT_NO_FATAL_FAILURE(sel(p));
  const trans::AutoResult r = record(p);
  ASSERT_TRUE(r.ok) << r.message;
  // Empty and not "(none)": the order was written, but without a link.
  EXPECT_EQ(link_of("CD", offer), "");
  EXPECT_EQ(link_of("OF", offer), Link({"fc", "OF", offer}).key());
  EXPECT_EQ(frame->key(2).key, "");
}

TEST_F(Of2fTest, AnOrderInAChainIsLinkedToItsKeyOffer) {
  Of2f p = program("EUR");
  start("OF");
  ASSERT_NO_FATAL_FAILURE(sel(p));
  ASSERT_TRUE(record(p).ok);
  const int64_t offer = firm.state.doc.nrdo.to_int64();
  // The key object is left alone this time and still holds the offer's chain.
  start("CD");
  ASSERT_NO_FATAL_FAILURE(sel(p));
  ASSERT_TRUE(record(p).ok);
  const int64_t order = firm.state.doc.nrdo.to_int64();
  EXPECT_EQ(link_of("CD", order), Link({"fc", "OF", offer}).key());
  // The header variables in the state take the chain's link too, not just the stored row.
  EXPECT_EQ(firm.state.doc.fd, "OF");
}

TEST_F(Of2fTest, ARefusedLineMakesTheRunFailAndCountsIt) {
  Of2f p = program("EUR");
  start("OF");
  ASSERT_NO_FATAL_FAILURE(sel(p));
  rt::WorkArea* t = firm.session.area("traut");
  // Row 2 is the BERE row of 5 pieces; APA before it stays a valid line, so exactly one refusal is
  // counted.
  ASSERT_TRUE(t->go(2));
  // Above the largest quantity a line takes.
  ASSERT_TRUE(t->replace({{"cantit", Value::numeric(dec("99999999"))}}));
  const trans::AutoResult r = record(p);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find(std::string("1") + std::string(kPozitiiNeadaugate)), std::string::npos)
      << r.message;
  // The valid APA line has to be gone as well, because one refusal undoes the whole run.
  EXPECT_TRUE(lines().empty());  // the engine took back what the run wrote
}

TEST_F(Of2fTest, EveryActionKeepsTheSelectedWorkArea) {
  start("OF");
  Of2f p = program("EUR");
  ASSERT_NO_FATAL_FAILURE(sel(p));
  // An area other than traut is selected, so an action that moved to traut and stayed there would
  // be noticed.
  ASSERT_TRUE(firm.session.select(firm.session.area("valuta")->number()));
  const int before = firm.session.selected();
  trans::AutoDocContext& ctx = runner->context();
  // The results are ignored on purpose: the selection must be kept whether an action succeeds or
  // not, and for an unknown word too.
  for (const char* a : {"addfsd1", "detalii", "sel", "other"}) {
    (void)p.action(a, ctx);
    EXPECT_EQ(firm.session.selected(), before) << a;
  }
  EXPECT_EQ(p.details_title(firm.state),
            "DETALII OF-" + firm.state.doc.nrdo.to_string(0) + " Furnizor Unu SA");
}

}  // namespace
}  // namespace flows::of2f::test

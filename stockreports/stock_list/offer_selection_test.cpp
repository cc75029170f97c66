/*
 * Runs the offer's selection against a small firm written to local tables and, at the end, against
 * the same firm on a test server. Rows are reduced to short texts, so one comparison covers both
 * their order and their content. A filter is built by hand: one of its fields takes the value, and
 * flx_check registers the fragment that names the parameter. The local tests cover order, price
 * choice, binding and the session cursor; the server test holds the rows of both sources against
 * each other.
 */
#include "stockreports/stock_list/offer_selection.h"

#include <gtest/gtest.h>

#include "data/sql/routines/test_server_firm.h"
#include "stockreports/stock_list/stock_list_fixture.h"
#include "testing/temp_dir.h"

namespace stock {
namespace {

// The rows as "artnr den prun" texts, in order.
std::vector<std::string> texts(const lists::ListRows& r, bool prun) {
  std::vector<std::string> out;
  for (size_t i = 0; i < r.rows.size(); ++i) {
    // A den that is not text counts as empty, and the field's padding is cut, so the expected
    // texts need no blanks.
    std::string den = r.at(i, "den").is_text() ? r.at(i, "den").text() : "";
    while (!den.empty() && den.back() == ' ') den.pop_back();
    // The price is rounded to 4 decimals and then shown with 2, so an average of 2.6667 reads
    // "2.67".
    out.push_back(r.at(i, "artnr").number().to_string(0) + " " + den +
                  (prun ? " " + r.at(i, "prun").number().round(4).to_string(2) : ""));
  }
  return out;
}

// The list firm: articles 100-105 in groups FIER (1) and LEMN (2, SCANDURA 102 and AMBALAJ 105);
// stock rows of 100 at 2.5 and 3 in place 1 and 2.5 in place 2, 105 with a zero row.
class OfferSelectionLocal : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::write_local(test::list_firm(), dir().string(), s_);
    test::write_local_places(dir().string(), s_);
  }
  // A failed selection is recorded with its message and yields no rows, so a caller that expects
  // an empty list still ends in a failed test.
  lists::ListRows select(FltLs& o, int type, int svar) {
    lists::LocalListSource src(s_);
    auto r = offer_rows(src, o, type, svar);
    EXPECT_TRUE(r) << (r ? "" : r.error().message);
    return r ? *r : lists::ListRows{};
  }
  rt::Session s_;
};

TEST_F(OfferSelectionLocal, NomenclatureOrderedByGroupNameAndCharacteristic) {
  FltLs o(sql::ServerKind::Native, false, false);
  o.booted = true;
  o.set_stz(0);  // the non-zero part has no meaning for the nomenclature
  // Article numbers do not decide the order: 101 and 104 come before 100 because names are
  // compared first.
  EXPECT_EQ(texts(select(o, 1, 1), false),
            (std::vector<std::string>{"101 FIER", "104 FIER", "100 FIER", "103 FIER", "105 LEMN",
                                      "102 LEMN"}));
}

TEST_F(OfferSelectionLocal, StockOnePerArticleWithTheChosenPrice) {
  FltLs o(sql::ServerKind::Native, false, false);
  o.booted = true;
  // Article 100 has rows at 2.5, 3 and 2.5: max 3, min 2.5, average 2.67.
  const struct {
    int svar;
    const char* price;
  } cases[] = {{1, "3.00"}, {2, "2.50"}, {3, "2.67"}};
  for (const auto& c : cases) {
    const auto rows = texts(select(o, 2, c.svar), true);
    // Only the presence of the row matters here, so it is searched for at any position.
    EXPECT_NE(std::find(rows.begin(), rows.end(), std::string("100 FIER ") + c.price), rows.end())
        << c.svar << ": " << testing::PrintToString(rows);
    // The blank in the prefix keeps a longer number such as 1001 from being counted as article
    // 100.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [](const std::string& r) { return r.starts_with("100 "); }),
              1);
  }
}

TEST_F(OfferSelectionLocal, FilterValuesAreBoundNeverWritten) {
  FltLs o(sql::ServerKind::Native, false, false);
  o.booted = true;
  o.grup = 2;
  o.flx_check(true, "grupa", "nm.grup = ?flt_grup");
  o.artnr = 105;
  // The fragment names the stock alias st; the type 1 condition below must carry the same
  // comparison on nm.
  o.flx_check(true, "dema", "st.artnr = ?flt_artnr");
  o.set_stz(0);  // "si cu stoc zero" unticked
  auto c = offer_condition(o, 1);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->where, "nm.grup = ?flt_grup and nm.artnr = ?flt_artnr");
  EXPECT_EQ(c->params.at("flt_grup").number(), rt::Decimal(2));
  EXPECT_EQ(c->params.at("flt_artnr").number(), rt::Decimal(105));
  EXPECT_EQ(offer_statement(o, 1, 1, c->where).find("105"), std::string::npos);
  EXPECT_EQ(texts(select(o, 1, 1), false), std::vector<std::string>{"105 LEMN"});
  // Type 2 keeps the non-zero part: 105 holds only a zero row.
  EXPECT_EQ(texts(select(o, 2, 1), false).size(), 0u);
  // The same filter object is switched to admit zero rows and back, so the condition has to follow
  // its present state.
  o.set_stz(1);
  EXPECT_EQ(texts(select(o, 2, 1), false), std::vector<std::string>{"105 LEMN"});
  o.set_stz(0);
  EXPECT_TRUE(select(o, 2, 1).rows.empty());
}

TEST_F(OfferSelectionLocal, IntoTheSessionsCursorOfpdb) {
  FltLs o(sql::ServerKind::Native, false, false);
  o.booted = true;
  lists::LocalListSource src(s_);
  auto n = ofpsel(s_, src, o, 2, 3);
  ASSERT_TRUE(n) << n.error().message;
  rt::WorkArea* a = s_.area(kOfferCursor);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->reccount(), *n);
  bool seen = false;
  // Record numbers run from 1 up to and including reccount.
  for (int32_t r = 1; r <= static_cast<int32_t>(a->reccount()); ++r) {
    ASSERT_TRUE(a->go(r));
    if (a->value("artnr")->number() == rt::Decimal(100)) {
      seen = true;
      // The cursor keeps 4 decimals: 8 / 3 is 2.6667 here, not the shortened 2.67.
      EXPECT_EQ(offer_row(*a).prun, *rt::Decimal::parse("2.6667"));
    }
  }
  // Without this check the loop would pass even if article 100 never came up.
  EXPECT_TRUE(seen);
}

// The same firm on the test server.
class MariaDbOfferSelection : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::write_server_list_firm(db_);
    test::write_local(test::list_firm(), dir().string(), s_);
    test::write_local_places(dir().string(), s_);
  }
  sql::test::ServerFirm db_{sql::test::server_profile(), false, true};
  rt::Session s_;
};

TEST_F(MariaDbOfferSelection, TheSameRowsAsLocalTablesUnderAPlaceAndGroupFilter) {
  for (int type : {1, 2}) {
    for (int svar : {1, 2, 3}) {
      SCOPED_TRACE(testing::Message() << "type " << type << " svar " << svar);
      // One function fills both filters, so the two runs differ only in the server kind and the
      // source.
      auto filtered = [](FltLs& o) {
        o.booted = true;
        o.lp = 1;
        o.flx_check(true, "lopa", "st.lp = ?flt_lp");
        o.grup = 1;
        o.flx_check(true, "grupa", "nm.grup = ?flt_grup");
      };
      FltLs local(sql::ServerKind::Native, false, false);
      filtered(local);
      lists::LocalListSource lsrc(s_);
      auto l = offer_rows(lsrc, local, type, svar);
      ASSERT_TRUE(l) << l.error().message;
      FltLs server(sql::ServerKind::Mysql, false, false);
      filtered(server);
      lists::ServerListSource ssrc(db_.connection());
      auto r = offer_rows(ssrc, server, type, svar);
      ASSERT_TRUE(r) << r.error().message;
      EXPECT_EQ(texts(*r, type == 2), texts(*l, type == 2));
      // Two empty lists would also compare equal, so the comparison counts only if rows were
      // found.
      EXPECT_FALSE(l->rows.empty());
    }
  }
}

}  // namespace
}  // namespace stock

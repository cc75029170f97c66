/*
 * Runs the currency header pages against a MariaDB test server, from the tables through remote
 * cursors and page buffers and back. The header objects reach the buffers through
 * CurrencyHeaderLink, GATH moves the buffers into the cursors, and tableupdate sends the cursors
 * to the server. Only after that last step can a query on the firm's connection see a change, so
 * the saving tests run the steps in that order.
 */
#include <gtest/gtest.h>

#include "data/sql/routines/test_server_firm.h"
#include "flows/currency_header_link.h"
#include "flows/test_buffered_page.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/remote/remote_cursor.h"
#include "transactions/header/currency_header.h"

namespace flows {
namespace {

rt::Decimal d(const char* t) { return *rt::Decimal::parse(t); }

// The currency pages of a firm on the test server: the currency table and the header tables
// of one external receipt read into updatable cursors, as the document window reads them.
class MariaDbCurrencyHeader : public ::testing::Test {
 protected:
  // The server rows come first, then the cursors over them, then the pages, whose buffers SCATT
  // fills from the cursors. The currency list is read last and given to both headers.
  void SetUp() override {
    firm_.exec("SET SESSION sql_mode=''");
    firm_.exec("insert into valuta (vta, curs) values ('USD', 4.5), ('EUR', 4.95), ('CHF', 5.1)");
    firm_.header("rx", "RX", 7);
    firm_.exec("insert into fisdrx (nrdo) values (7)");
    firm_.exec("insert into fdfc (fetr, fldo, nrdo, clivr, cert) values ('fc', 'FC', 7, '', '')");
    // Sorted by code, the list is CHF, EUR, USD, so choose(1) in the tests means EUR.
    open("valuta", "select vta, curs from valuta order by upper(vta)", {});
    open("fisdoc", "select fetr, fldo, nrdo, dvta, dcurs from fisdoc where nrdo = 7",
         {"dvta", "dcurs"});
    open("fisdrx", "select nrdo, txvam, tsport, txserv, ovrin, total from fisdrx where nrdo = 7",
         {"txvam", "tsport", "txserv", "ovrin", "total"});
    open("fdfc", "select nrdo, clivr, cert from fdfc where nrdo = 7", {"clivr", "cert"});
    auto lines = session_.create_cursor("trann", "pret N(15,7)");
    ASSERT_TRUE(lines) << lines.error().message;
    // This line price of 20 in the currency is the base of the lei amounts checked below.
    ASSERT_TRUE(session_.insert_into("trann", {{"pret", rt::Value::numeric(d("20"))}}));
    page_.server = true;
    pgtrd_.set_frames(&frames_);
    pgtrd_.Pg5Init(page_);
    fc_page_.server = true;
    pgtrd_.Pg3Init(fc_page_);
    // SCATT fills the buffers of the page that frames_.line points at. Page 3 is therefore made
    // active for its two tables first, and page 5 is left active for the tests, with ferx set.
    frames_.line = &fc_page_;
    ASSERT_TRUE(pgtrd_.SCATT(true, "fisdoc,fdfc"));
    frames_.line = &page_;
    frames_.header = &header_;
    state_.flags.ferx = true;
    ASSERT_TRUE(pgtrd_.SCATT(true));
    auto rows = trans::currency_rows(session_);
    ASSERT_TRUE(rows) << rows.error().message;
    rx_.set_rows(*rows);
    fc_.set_rows(*rows);
  }

  // The alias is also used as the name of the server table to update, so the two must match. An
  // empty column list leaves the properties at their defaults, as for valuta; otherwise nrdo is
  // the key and is added to the updatable columns.
  void open(const char* alias, const char* sql, std::vector<std::string> updatable) {
    rt::remote::RemoteProperties p;
    if (!updatable.empty()) {
      p.tables = alias;
      p.key_fields = {"nrdo"};
      p.updatable_fields = updatable;
      p.updatable_fields.push_back("nrdo");
      p.send_updates = true;
    }
    auto c = rt::remote::RemoteCursor::open(session_, firm_.connection(), alias, sql, p);
    ASSERT_TRUE(c) << c.error().message;
    // The fixture shares ownership of the cursors so that they last as long as the test.
    cursors_.push_back(std::move(c).value());
  }

  // Members are built in this order and destroyed in reverse: the connection outlives the cursors,
  // and PGTRD exists before the pages and the link that refer to it.
  sql::test::ServerFirm firm_;
  rt::Session session_;
  std::vector<std::shared_ptr<rt::remote::RemoteCursor>> cursors_;
  trans::State state_;
  PGTRD pgtrd_{session_, state_};
  test::BufferedPage page_{"rx", session_, pgtrd_};
  test::BufferedPage fc_page_{"fc", session_, pgtrd_};
  test::FakeHeaderPage header_;
  test::FakeFrames frames_;
  CurrencyHeaderLink link_{pgtrd_};
  lib::ScriptedMessages msgs_;
  trans::CurrencyHeader rx_{"rx", link_, msgs_};
  trans::CurrencyHeader fc_{"fc", link_, msgs_};
};

TEST_F(MariaDbCurrencyHeader, ANewReceiptStartsWithTheFirstCurrencyByCode) {
  // The first code is CHF, although USD was inserted first.
  pgtrd_.LMCLEAR();
  EXPECT_EQ(rx_.currency(), "CHF");
  EXPECT_EQ(rx_.rate(), d("5.1"));
  for (std::string_view cost : trans::kImportCosts) EXPECT_TRUE(rx_.cost(cost).is_zero()) << cost;
  EXPECT_TRUE(rx_.tchelt().is_zero());
}

TEST_F(MariaDbCurrencyHeader, TheRateMovesTheLeiPriceAndAPassThroughTheListKeepsATypedRate) {
  ASSERT_TRUE(rx_.choose(1));  // EUR
  // 20 x 4.95 = 99 lei; after the typed rate, 20 x 5 = 100.
  EXPECT_EQ(pgtrd_.extra().pretl.to_string(), "99.0000");
  ASSERT_TRUE(rx_.type_rate(d("5")));
  // Choosing the currency already set must not bring back the table's 4.95.
  ASSERT_TRUE(rx_.choose(1));
  EXPECT_EQ(rx_.rate(), d("5"));
  EXPECT_EQ(pgtrd_.extra().pretl.to_string(), "100.0000");
  EXPECT_EQ(page_object(page_, "tran")->get("pret").number(), d("20"));
  // A refused rate leaves the earlier 5 in the buffer.
  EXPECT_FALSE(rx_.type_rate(d("-1")));
  EXPECT_FALSE(rx_.type_rate(d("0")));
  EXPECT_EQ(rx_.rate(), d("5"));
}

TEST_F(MariaDbCurrencyHeader, TheSavedBuffersLandInTheServerTables) {
  ASSERT_TRUE(rx_.choose(1));
  ASSERT_TRUE(rx_.type_rate(d("4.9876")));
  for (auto [column, value] :
       {std::pair{"txvam", "100"}, {"tsport", "50"}, {"txserv", "25"}, {"ovrin", "0"}})
    rx_.set_cost(column, d(value));
  // 100 + 50 + 25 + 0.
  EXPECT_EQ(rx_.tchelt().to_string(), "175.00");
  rx_.set_stated_total(d("999.99"));
  // The argument is the sum of the lines; the difference is that sum less the stated total,
  // 1000.00 - 999.99 = 0.01.
  rx_.refresh(d("1000.00"));
  ASSERT_TRUE(rx_.difference());
  EXPECT_EQ(rx_.difference()->to_string(), "0.01");
  ASSERT_TRUE(pgtrd_.GATH("fisdoc,fisdrx"));
  for (const char* alias : {"fisdoc", "fisdrx"}) {
    // Both results are tested: done says whether the call itself worked, *done whether the update
    // was accepted.
    auto done = session_.area(alias)->tableupdate(1);
    ASSERT_TRUE(done && *done) << alias;
  }
  EXPECT_EQ(firm_.one("select concat(dvta, ' ', cast(dcurs as char)) from fisdoc where nrdo = 7"),
            "EUR 4.9876");
  EXPECT_EQ(firm_.one("select cast(txvam + tsport + txserv + ovrin as char) from fisdrx"),
            "175.00");
  EXPECT_EQ(firm_.one("select cast(total as char) from fisdrx where nrdo = 7"), "999.99");
}

TEST_F(MariaDbCurrencyHeader, AnFcLineKeepsItsLeiPriceAndItsDeliveryBoxesAreSaved) {
  frames_.line = &fc_page_;
  // SetUp switched the rx flag on, so the flags are reset before fefc is set.
  state_.flags = {};
  state_.flags.fefc = true;
  pgtrd_.extra().pretl = d("99.00");
  ASSERT_TRUE(fc_.choose(1));  // EUR 4.95
  // On fc the lei price is the fixed side: 99.00 / 4.95 = 20.
  EXPECT_EQ(page_object(fc_page_, "tran")->get("pret").number().to_string(), "20.00000");
  fc_.set_text("clivr", "FOB CONSTANTA");
  fc_.set_text("cert", "EUR1-77");
  ASSERT_TRUE(pgtrd_.GATH("fisdoc,fdfc"));
  for (const char* alias : {"fisdoc", "fdfc"}) {
    auto done = session_.area(alias)->tableupdate(1);
    ASSERT_TRUE(done && *done) << alias;
  }
  EXPECT_EQ(firm_.one("select concat(dvta, ' ', cast(dcurs as char)) from fisdoc where nrdo = 7"),
            "EUR 4.9500");
  EXPECT_EQ(firm_.one("select concat(trim(clivr), '/', trim(cert)) from fdfc where nrdo = 7"),
            "FOB CONSTANTA/EUR1-77");
}

}  // namespace
}  // namespace flows

/*
 * Runs the offer on local tables and checks what would be printed. The fixture stands in for the
 * listing dialog: its listing callback runs the real layout over the selected rows, passes the
 * layout's function calls to OfferPrint::function() and gathers the page texts in printed_. The
 * tests then compare the number of listings and rows, and the texts where they matter.
 */
#include "ui/stockreports/stock_list/offer_print.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "output/report_layout.h"
#include "output/report_runner.h"
#include "stockreports/stock_list/offer_selection.h"
#include "stockreports/stock_list/stock_list_fixture.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/stockreports/stock_list/offer_table_window.h"
#include "ui/stockreports/stock_list/stock_list_window.h"

namespace stockui {
namespace {

// The list firm on local tables: SURUB M8 (100) has a sale price of 10 EUR; the currency table
// holds EUR at 4.9738 with a step of 0.01.
class OfferPrintTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ui::test::app();
    stock::test::write_local(stock::test::list_firm(), dir().string(), session_);
    stock::test::write_local_places(dir().string(), session_);
    rt::WorkArea* fm = session_.area("fismat");
    ASSERT_TRUE(fm);
    // Record numbers start at 1. Only article 100 gets the price, currency and VAT rate, so the
    // expected amounts can come from that article alone.
    for (int32_t r = 1; r <= static_cast<int32_t>(fm->reccount()); ++r) {
      ASSERT_TRUE(fm->go(r));
      if (fm->value("artnr")->number() != rt::Decimal(100)) continue;
      ASSERT_TRUE(fm->replace({{"prva", rt::Value::numeric(10)},
                               {"vvta", rt::Value::character("EUR")},
                               {"tva", rt::Value::numeric(19)}}));
    }
    ASSERT_TRUE(session_.create_cursor("valuta", "vta C(3), curs N(10,4), roun N(6,4)"));
    ASSERT_TRUE(session_.insert_into("valuta",
                                     {{"vta", rt::Value::character("EUR")},
                                      {"curs", rt::Value::numeric(*rt::Decimal::parse("4.9738"))},
                                      {"roun", rt::Value::numeric(*rt::Decimal::parse("0.01"))}}));
    print_.session = &session_;
    print_.messages = &messages_;
    print_.source = &source_;
    print_.ppath = dir().string() + "/";
    print_.dpath = dir().string() + "/";
    // What the listing prints: the layout over ofpdb with the layout's functions.
    print_.listing = [this](const std::string& range) {
      // Counted before anything can fail, so listings_ tells whether run() got as far as the
      // listing.
      ++listings_;
      auto layout = output::ReportLayout::parse(stock::offer_layout(), "ofp");
      ASSERT_TRUE(layout);
      ASSERT_TRUE(session_.select(std::string(stock::kOfferCursor)));
      // The range given by run() is passed on as it is; that is how rows marked deleted are left
      // out.
      auto r = output::run_report(session_, *layout, range,
                                  [this](const rt::ExternalCall& c) { return print_.function(c); });
      ASSERT_TRUE(r) << r.error().message;
      printed_rows_ = r->rows;
      for (const output::Page& p : r->pages.pages)
        for (const output::PageText& t : p.texts) printed_ += t.text + "\n";
    };
  }
  // Writes an option file with the list type STOC; brw decides whether the table step runs. A test
  // that does not call this has no option file.
  void options(int brw) {
    stock::OfferOptions o;
    o.tip = 2;
    o.brw = brw;
    ASSERT_TRUE(stock::save_offer_options(dir().string(), o));
  }

  rt::Session session_;
  lib::ScriptedMessages messages_;
  // Holds on to session_, so session_ has to be declared before it.
  lists::LocalListSource source_{session_};
  stock::FltLs o_{sql::ServerKind::Native, false, false};
  OfferPrint print_;
  int listings_ = 0, printed_rows_ = 0;
  std::string printed_;
};

TEST_F(OfferPrintTest, WithoutTheOptionFileNothingIsPrinted) {
  o_.booted = true;
  print_.run(o_);
  EXPECT_EQ(listings_, 0);
  EXPECT_EQ(messages_.texts("ww"),
            std::vector<std::string>{"Lipseste fisierul de configurare Apasati o tasta..."});
  // run() returns before the selection, so the cursor was never created.
  EXPECT_FALSE(session_.used(std::string(stock::kOfferCursor)));
}

// With brw 0 the table step is skipped and the six selected rows go straight to the listing.
TEST_F(OfferPrintTest, EveryArticleWithStockPrintedWithItsPrices) {
  options(0);
  o_.booted = true;
  print_.run(o_);
  ASSERT_EQ(listings_, 1);
  EXPECT_EQ(printed_rows_, 6);
  // 10 EUR to lei at 4.9738 and step 0.01: 49.74, with 19 % VAT 59.
  EXPECT_NE(printed_.find("49.74"), std::string::npos) << printed_;
  EXPECT_NE(printed_.find("59"), std::string::npos) << printed_;
  EXPECT_NE(printed_.find("Grupa: LEMN"), std::string::npos) << printed_;
}

TEST_F(OfferPrintTest, ARowDeletedInTheTableIsNotPrinted) {
  options(1);
  o_.booted = true;
  std::string deleted;
  // Replaces the modal window, which would wait for a user. It opens a real table window on the
  // same session, deletes a row there and returns true to go on printing.
  print_.table = [&] {
    OfferTableWindow w(session_);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.table()->rowCount(), 6);
    // The first row, by the Delete key on the table.
    w.table()->setFocus();
    // The current cell decides which row the Delete key acts on. The text of its first column is
    // kept, to check later that it is missing from the print.
    w.table()->setCurrentCell(0, 0);
    deleted = w.table()->item(0, 0)->text().toStdString();
    QTest::keyClick(w.table(), Qt::Key_Delete);
    return true;
  };
  print_.run(o_);
  ASSERT_EQ(listings_, 1);
  // Six rows were selected and one was deleted, so the range lets five through.
  EXPECT_EQ(printed_rows_, 5);
  ASSERT_FALSE(deleted.empty());
  EXPECT_EQ(printed_.find(deleted), std::string::npos) << deleted << "\n" << printed_;

  // Given up in the table: nothing printed.
  print_.table = [] { return false; };
  // The count stays at 1 from the run before, because a false answer ends run() ahead of the
  // listing.
  print_.run(o_);
  EXPECT_EQ(listings_, 1);
}

// Enters through the stock list window, whose print_offer hook is wired to run() here. It proves
// that the window's button leads to the offer when chkOfp is ticked.
TEST_F(OfferPrintTest, ReachedFromTheStockListsListare) {
  options(0);
  StockListDeps d;
  d.session = &session_;
  d.messages = &messages_;
  grid::HostRegistry hosts;
  d.hosts = &hosts;
  d.form.messages = &messages_;
  d.form.user_level = 1;
  d.source = &source_;
  d.datx = stock::test::d("2026-01-20").date();
  d.print_offer = [this](stock::FltLs& o) { print_.run(o); };
  stock::FltLs o(sql::ServerKind::Native, false, false);
  StockListWindow w(o, std::move(d));
  w.show();
  QApplication::processEvents();
  QCheckBox* ofp = w.findChild<QCheckBox*>("chkOfp");
  ASSERT_TRUE(ofp);
  EXPECT_FALSE(ofp->isEnabled());
  // The box is disabled, so a click would do nothing; setChecked() works on a disabled box too.
  ofp->setChecked(true);
  QPushButton* listare = nullptr;
  // The button is found by its caption, with the mnemonic mark taken out before comparing.
  for (QPushButton* b : w.findChildren<QPushButton*>())
    if (b->text().remove('&') == "Listare") listare = b;
  ASSERT_TRUE(listare);
  QTest::mouseClick(listare, Qt::LeftButton);
  EXPECT_EQ(listings_, 1);
  EXPECT_EQ(printed_rows_, 6);
}

}  // namespace
}  // namespace stockui

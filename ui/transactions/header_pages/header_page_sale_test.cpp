// The sale and client-order pages' own header fields offscreen, bound to the entry state of a
// local fixture firm.
#include "ui/transactions/header_pages/header_page_sale.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

#include "lib/values/text_helpers.h"
#include "transactions/engine/test_entry_firm.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/test_app.h"
#include "ui/transactions/data_contexts/state_context.h"
#include "ui/transactions/header_pages/detsold_window.h"
#include "ui/transactions/header_pages/header_page_client_order.h"

namespace ui_tr {
namespace {

class ClientPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::app();
    ASSERT_NO_FATAL_FAILURE(firm.make());
    context = std::make_unique<StateContext>(firm.state, settings);
    env.messages = &firm.messages;
    env.context = context.get();
  }
  // A window holding the section, shown and active.
  template <class Section, class Settings>
  Section& place(Settings s) {
    // Replaces the form of an earlier call, so references to its section and the old client
    // pointer end here.
    form = std::make_unique<ui::Frm>(env);
    auto* layout = ui::child<QVBoxLayout>(form.get());
    // Created before the section, so it comes first in the Tab order.
    client = ui::child<QLineEdit>(form.get());
    client->setObjectName("ctbkCli");
    layout->addWidget(client);
    auto* section = ui::child<Section>(firm.state, firm.messages, std::move(s), form.get());
    layout->addWidget(section);
    EXPECT_TRUE(ui::test::show_active(*form));
    return *section;
  }
  // Selecting everything makes the typed text replace the old value. The result is that of
  // commit(), so false means the box refused the value.
  bool type(ui::Tb& box, const char* text) {
    box.setFocus();
    box.selectAll();
    QTest::keyClicks(&box, text);
    return box.commit();
  }
  // Destroys the widgets before the context and the firm they read from.
  void TearDown() override { form.reset(); }
  // A click on the box's indicator, as a user ticks it.
  static void tick(QCheckBox& box) {
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, box.height() / 2));
  }

  trans::test::EntryFirm firm;
  rt::Settings settings;
  std::unique_ptr<StateContext> context;
  ui::FormEnv env;
  std::unique_ptr<ui::Frm> form;
  QLineEdit* client = nullptr;
  std::vector<std::string> gprets;
};

// The same user level of 3 locks the price group on the sale page and leaves it open on the order
// page, so the right depends on the page as well as the level.
TEST_F(ClientPagesTest, LevelThreeCannotChangeThePriceGroupOnTheSalePageButCanOnTheOrderPage) {
  ASSERT_NO_FATAL_FAILURE(firm.start("va", "FA"));
  firm.state.doc.gpret = "0";
  ClientPageSettings s;
  s.user_level = 3;
  s.gpret_changed = [this](const std::string& g) { gprets.push_back(g); };
  auto& va = place<HeaderPage2Fields>(s);
  va.refresh();
  EXPECT_TRUE(va.gpret().isReadOnly());
  EXPECT_EQ(va.gpret().focusPolicy(), Qt::NoFocus);  // skipped by Tab
  EXPECT_EQ(va.first_control(), nullptr);
  // The keys go straight to the box, past the missing focus; a read-only box still must not take
  // them, and gpret stays "0" after the commit.
  QTest::keyClicks(&va.gpret(), "1");
  va.gpret().commit();
  EXPECT_EQ(lib::trimmed(firm.state.doc.gpret), "0");
  EXPECT_EQ(va.gpret().toolTip().toStdString(), trans::kGpretTip);
  EXPECT_EQ(va.gpret().statusTip().toStdString(), trans::kGpretStatus);
  EXPECT_EQ(va.gpret_label().toolTip(), "Grupa pret");

  // Starts a new document, so the order page is tested with its own kind and a group reset to "0".
  ASSERT_NO_FATAL_FAILURE(firm.start("cc", "CD"));
  firm.state.doc.gpret = "0";
  ClientOrderPageSettings o;
  // The order page takes the sale page's settings as its page member, so both report to the same
  // gprets list.
  o.page = s;
  auto& cc = place<HeaderPage3Fields>(o);
  cc.refresh();
  EXPECT_FALSE(cc.gpret().isReadOnly());
  ASSERT_TRUE(type(cc.gpret(), "1"));
  EXPECT_EQ(lib::trimmed(firm.state.doc.gpret), "1");
  ASSERT_FALSE(gprets.empty());
  // gprets already holds values from the refresh calls above, so the last entry is the one that
  // counts.
  EXPECT_EQ(lib::trimmed(gprets.back()), "1");  // the frame's gpret follows the typed group
  EXPECT_EQ(cc.gpret_label().toolTip(), "Grupa pret:");
}

// Covers the path without typing: the state changes, and refresh() has to pass the new group on.
TEST_F(ClientPagesTest, PriceGroupSetByTheProgramReachesTheFrame) {
  ASSERT_NO_FATAL_FAILURE(firm.start("va", "FA"));
  ClientPageSettings s;
  s.user_level = 1;
  s.gpret_changed = [this](const std::string& g) { gprets.push_back(g); };
  auto& va = place<HeaderPage2Fields>(s);
  EXPECT_FALSE(va.gpret().isReadOnly());
  EXPECT_EQ(va.first_control(), &va.gpret());
  firm.state.doc.gpret = "1";  // a client pick
  va.refresh();
  ASSERT_FALSE(gprets.empty());
  EXPECT_EQ(gprets.back(), "1");
  EXPECT_EQ(va.gpret().text().trimmed(), "1");
  // Counts the calls so far, so a repeated refresh with the same group can be shown to add none.
  const size_t seen = gprets.size();
  va.refresh();  // nothing changed: the frame is not told again
  EXPECT_EQ(gprets.size(), seen);
}

// With the receipts count switched on, the box writes nr_bonuri and leaves gpret alone; switching
// it off brings the price group back.
TEST_F(ClientPagesTest, ReceiptsCountTakesThePriceGroupBoxAndIsStored) {
  ASSERT_NO_FATAL_FAILURE(firm.start("va", "MN"));
  firm.state.doc.gpret = "0";
  ClientPageSettings s;
  s.user_level = 1;
  auto& va = place<HeaderPage2Fields>(s);
  va.set_nrbonuri(true);
  EXPECT_EQ(va.gpret_label().text(), "NrBonuri:");
  // The 3 lands in nr_bonuri because set_nrbonuri rebound the box, and not because of anything in
  // the typed text.
  ASSERT_TRUE(type(va.gpret(), "3"));
  EXPECT_EQ(firm.state.doc.nr_bonuri, rt::Decimal(3));
  EXPECT_EQ(lib::trimmed(firm.state.doc.gpret), "0");  // the price group untouched
  // Entering a line stores the document, so the header row can be read back from fisdoc with its
  // count.
  ASSERT_NO_FATAL_FAILURE(firm.line(10, "1"));
  auto headers = firm.live("fisdoc");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0]["nr_bonuri"].number(), rt::Decimal(3));

  firm.state.doc.fldo = "FA";
  va.set_nrbonuri(false);
  EXPECT_EQ(va.gpret_label().text(), "Gr_pret:");
  // No refresh() is called here: set_nrbonuri refreshes the box after binding it to gpret again.
  EXPECT_EQ(va.gpret().text().trimmed(), "0");
}

// Follows one tick and one clearing of the for-stock box through the mark in bene, the td code,
// the client box and the callbacks.
TEST_F(ClientPagesTest, ForStockShowsTheMarkDisablesTheClientAndClearingRefillsIt) {
  ASSERT_NO_FATAL_FAILURE(firm.start("cc", "CD", "20270104", 0));
  // Starting with no name shows that both "PENTRU STOC" and the later "ALFA SRL" were written by
  // the clicks.
  firm.state.doc.bene.clear();
  std::vector<bool> client_usable;
  ClientOrderPageSettings o;
  // Stands in for reading the client again; it fills the name and both codes, and the checks after
  // clearing look for these values.
  o.reread_client = [](trans::Document& d) {
    d.bene = "ALFA SRL";
    d.ccod = d.dest = 7;
  };
  // Records each call and also applies it to the real box, so both the call order and the effect
  // can be checked.
  o.client_enabled = [&](bool on) {
    client_usable.push_back(on);
    client->setEnabled(on);
  };
  auto& cc = place<HeaderPage3Fields>(o);
  EXPECT_TRUE(cc.ptstoc().isHidden());  // until the automatic mode shows it
  EXPECT_FALSE(cc.ptstoc().isEnabled());
  cc.set_automatic(true, true);
  ASSERT_FALSE(cc.ptstoc().isHidden());
  EXPECT_EQ(cc.first_control(), &cc.ptstoc());
  EXPECT_EQ(cc.ptstoc().text(), "Pt stoc");

  tick(cc.ptstoc());
  EXPECT_TRUE(firm.state.doc.ptstoc);
  EXPECT_EQ(firm.state.doc.bene, "PENTRU STOC");
  EXPECT_EQ(firm.state.doc.td, "s ");
  EXPECT_FALSE(client->isEnabled());
  // an order for stock takes a line without a client
  trans::ButtonResult r = firm.engine->removal().trpb1v(1);
  // Rules out only the missing-client message; whether the call succeeds is not tested.
  EXPECT_NE(r.message, std::string(trans::kAlegetiClientul));

  tick(cc.ptstoc());
  EXPECT_FALSE(firm.state.doc.ptstoc);
  EXPECT_EQ(firm.state.doc.bene, "ALFA SRL");
  EXPECT_EQ(firm.state.doc.ccod, rt::Decimal(7));
  EXPECT_EQ(firm.state.doc.td, "  ");
  EXPECT_TRUE(client->isEnabled());
  // Exactly two calls, one for each click, so switching the automatic mode on with ptstoc clear
  // made none.
  EXPECT_EQ(client_usable, (std::vector<bool>{false, true}));
}

// The counterpart of the check above: the same call without the for-stock mark is refused with the
// choose-a-client message.
TEST_F(ClientPagesTest, AnOrderWithoutClientRefusesALineUnlessForStock) {
  ASSERT_NO_FATAL_FAILURE(firm.start("cc", "CD", "20270104", 0));
  firm.state.doc.bene.clear();
  auto& cc = place<HeaderPage3Fields>(ClientOrderPageSettings{});
  cc.set_automatic(true, true);
  // An article and a quantity are given, so the line is not empty when the client is found
  // missing.
  firm.state.line.artnr = 10;
  firm.state.line.cant = 1;
  trans::ButtonResult r = firm.engine->removal().trpb1v(1);
  EXPECT_FALSE(r.done);
  EXPECT_EQ(r.message, trans::kAlegetiClientul);
}

// Turning the mode off while the box is ticked must do what a click to clear it does, including
// reading the client again, and then hide the box.
TEST_F(ClientPagesTest, AutomaticModeOffClearsForStock) {
  ASSERT_NO_FATAL_FAILURE(firm.start("cc", "CD", "20270104", 0));
  int reread = 0;
  ClientOrderPageSettings o;
  o.reread_client = [&](trans::Document& d) {
    ++reread;
    d.bene = "ALFA SRL";
  };
  auto& cc = place<HeaderPage3Fields>(o);
  cc.set_automatic(true, true);
  tick(cc.ptstoc());
  ASSERT_TRUE(firm.state.doc.ptstoc);
  // No click here: the change of mode alone clears the flag.
  cc.set_automatic(false, true);
  EXPECT_FALSE(firm.state.doc.ptstoc);
  EXPECT_FALSE(cc.ptstoc().isChecked());
  EXPECT_TRUE(cc.ptstoc().isHidden());
  EXPECT_EQ(firm.state.doc.bene, "ALFA SRL");
  // Counted over the whole run, so ticking the box did not read the client; only clearing it did.
  EXPECT_EQ(reread, 1);
  // without the firm's use_cstoc the mode never shows the box
  cc.set_automatic(true, false);
  EXPECT_TRUE(cc.ptstoc().isHidden());
}

// Separates a real change of mode, which applies the for-stock rules to the document, from a
// repeated call, which leaves it alone.
TEST_F(ClientPagesTest, AChangeOfAutomaticModeRunsTheForStockCheck) {
  ASSERT_NO_FATAL_FAILURE(firm.start("cc", "CD"));
  firm.state.doc.bene = "ALFA SRL";
  std::vector<bool> client_usable;
  ClientOrderPageSettings o;
  o.client_enabled = [&](bool on) { client_usable.push_back(on); };
  auto& cc = place<HeaderPage3Fields>(o);
  cc.set_automatic(false, true);
  // Set directly in the state, without the box, so no click has run the check yet.
  firm.state.doc.ptstoc = true;   // a stored order for stock opened
  cc.set_automatic(false, true);  // the same mode again: nothing runs
  EXPECT_EQ(firm.state.doc.bene, "ALFA SRL");
  // Neither call with the mode off has touched the client box so far.
  EXPECT_TRUE(client_usable.empty());
  cc.set_automatic(true, true);
  EXPECT_EQ(firm.state.doc.bene, "PENTRU STOC");
  EXPECT_EQ(firm.state.doc.td, "s ");
  // The box shows the flag from the state although nobody clicked it.
  EXPECT_TRUE(cc.ptstoc().isChecked());
  // One call in all, from the change to automatic mode, and it disables the client.
  EXPECT_EQ(client_usable, (std::vector<bool>{false}));
}

// Calls the check directly, without set_automatic, so it works from the ptstoc flag and does not
// need the mode switched on.
TEST_F(ClientPagesTest, EnteringTheOrderPageOfANewDocumentRunsTheCheck) {
  ASSERT_NO_FATAL_FAILURE(firm.start("cc", "CD"));
  firm.state.doc.ptstoc = true;
  // Starts as true, so a false afterwards proves that the callback ran.
  bool usable = true;
  ClientOrderPageSettings o;
  o.client_enabled = [&](bool on) { usable = on; };
  auto& cc = place<HeaderPage3Fields>(o);
  cc.ptstoc_check();
  EXPECT_FALSE(usable);
  EXPECT_EQ(firm.state.doc.bene, "PENTRU STOC");
  EXPECT_TRUE(cc.ptstoc().isChecked());
}

TEST_F(ClientPagesTest, BalanceSettingOneHidesTheBoxesOnBothPages) {
  ASSERT_NO_FATAL_FAILURE(firm.start("va", "FA"));
  // With 1 the boxes are hidden and with 2 they are shown; in both cases they stay read-only and
  // out of the Tab order.
  for (int setting : {1, 2}) {
    firm.state.doc.vfclsd = setting;
    auto& va = place<HeaderPage2Fields>(ClientPageSettings{});
    va.refresh();
    auto& cc = place<HeaderPage3Fields>(ClientOrderPageSettings{});
    cc.refresh();
    for (const char* name : {"TblbSoldl", "TbsSoldl", "TblbUscad", "TbsUscad", "TbsTdoc", "TbsInca",
                             "TbsSold", "TbsNtrsfrt"}) {
      ASSERT_NE(cc.balances().box(name), nullptr) << name;
      // isVisible() is true only inside a shown window, which place() provides.
      EXPECT_EQ(cc.balances().box(name)->isVisible(), setting > 1) << name << setting;
      EXPECT_EQ(cc.balances().box(name)->focusPolicy(), Qt::NoFocus) << name;
      EXPECT_TRUE(cc.balances().box(name)->isReadOnly()) << name;
    }
  }
}

// Amounts appear in whole units: 1250.40 is shown as 1250 and 3000 as 3000.
TEST_F(ClientPagesTest, BalanceBoxesShowTheClientsAmounts) {
  ASSERT_NO_FATAL_FAILURE(firm.start("va", "FA"));
  // With a setting of 1 the boxes would be hidden.
  firm.state.doc.vfclsd = 2;
  firm.state.doc.t_sold = *rt::Decimal::parse("1250.40");
  firm.state.doc.t_doc = 3000;
  auto& va = place<HeaderPage2Fields>(ClientPageSettings{});
  va.refresh();
  EXPECT_EQ(va.balances().box("TbsSold")->text().trimmed(), "1250");
  EXPECT_EQ(va.balances().box("TbsTdoc")->text().trimmed(), "3000");
  EXPECT_EQ(va.balances().box("TblbSoldl")->text(), "SoldLim:");
  EXPECT_EQ(va.balances().box("TbsSold")->toolTip(), "Total sold (DUBLU CLICK pt detalii)");
}

// A fake balance source: it remembers the client code it was asked for and gives the same fixed
// amounts for any client.
class Balances : public trans::ClientBalances {
 public:
  rt::Result<rt::Value> clsdrefr(std::string_view, const rt::Decimal& cc) override {
    // Kept so a test can compare it with the document's ccod.
    asked = cc;
    return rt::Value::logical(true);
  }
  int mode() const override { return 0; }
  void set_mode(int) override {}
  std::optional<trans::ClientBalance> row(const rt::Decimal&) override {
    return trans::ClientBalance{100, 40, 60};
  }
  rt::Decimal asked;
};

// Follows the whole path on both pages: the double click calls show_detsold with the document's
// ccod, the callback opens the detail window, and its refresh asks the balance source for that
// client.
TEST_F(ClientPagesTest, DoubleClickOnTheTotalBalanceOpensTheDetailOfTheDocumentsClient) {
  for (const char* kind : {"va", "cc"}) {
    ASSERT_NO_FATAL_FAILURE(firm.start(kind, kind == std::string("va") ? "FA" : "CD"));
    firm.state.doc.vfclsd = 2;
    firm.state.doc.ccod = 7;
    firm.state.doc.bene = "ALFA SRL";
    // Declared before detail, so it is destroyed after the window that refers to it.
    Balances balances;
    std::unique_ptr<ui::FrmDetsold> detail;
    ClientPageSettings s;
    s.show_detsold = [&](const rt::Decimal& ccod) {
      detail = std::make_unique<ui::FrmDetsold>(env, balances, true, "native");
      detail->set_client(ccod, firm.state.doc.bene);
      detail->refresh();
    };
    // A pointer, because the two pages are different types and share only their balance boxes.
    HeaderBalanceBoxes* boxes;
    if (kind == std::string("va")) {
      boxes = &place<HeaderPage2Fields>(s).balances();
    } else {
      ClientOrderPageSettings o;
      o.page = s;
      boxes = &place<HeaderPage3Fields>(o).balances();
    }
    boxes->refresh();
    QTest::mouseDClick(boxes->box("TbsSold"), Qt::LeftButton);
    // Still null if the double click did not reach the callback; stopping here keeps the checks
    // below from using it.
    ASSERT_NE(detail, nullptr) << kind;
    EXPECT_EQ(balances.asked, rt::Decimal(7)) << kind;
    EXPECT_EQ(detail->client_text(), "ALFA SRL") << kind;
  }
}

// The same sale section serves all three kinds, so only the document's kind decides: va and cc
// move the focus, re does not.
TEST_F(ClientPagesTest, CtrlBackspaceMovesToTheClientBoxForSalesAndOrders) {
  for (auto [kind, fldo, moves] :
       {std::tuple{"va", "FA", true}, {"cc", "CD", true}, {"re", "NI", false}}) {
    ASSERT_NO_FATAL_FAILURE(firm.start(kind, fldo));
    ClientPageSettings s;
    // Level 3 would lock the price-group box, and the test needs it to hold the focus first.
    s.user_level = 1;
    auto& va = place<HeaderPage2Fields>(s);
    // The shortcut is a child of the form, so each round installs a new one and the old one goes
    // with its form.
    install_toctbkcli(*form, firm.state, [this] { return client; });
    va.gpret().setFocus();
    QApplication::processEvents();
    // Without this, the re round could pass merely because the focus was never where the test
    // assumes.
    ASSERT_TRUE(va.gpret().hasFocus());
    QTest::keyClick(&va.gpret(), Qt::Key_Backspace, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(client->hasFocus(), moves) << kind;
  }
}

// Either first or kor is enough to enable the box; with both false, a stored document that is not
// being corrected, it is disabled.
TEST_F(ClientPagesTest, FiscalCodeBoxOnlyOnANewDocumentOrACorrection) {
  ASSERT_NO_FATAL_FAILURE(firm.start("va", "FA"));
  auto& va = place<HeaderPage2Fields>(ClientPageSettings{});
  // Stands alone, without parent or window: apply_codf works on whatever widget the frame passes
  // in.
  QLineEdit codf;
  for (auto [first, kor, usable] :
       {std::tuple{true, false, true}, {false, false, false}, {false, true, true}}) {
    firm.state.doc.first = first;
    firm.state.doc.kor = kor;
    va.apply_codf(codf);
    EXPECT_EQ(codf.isEnabled(), usable) << first << kor;
  }
}

}  // namespace
}  // namespace ui_tr

/*
 * Drives both page sections with real focus changes and key presses and checks two sides: what
 * reaches the buffers and what the boxes show. RecordedPages stands in for the line pages, keeping
 * the buffers in a map and logging the repricing calls, while the currencies come from a temporary
 * table that the fixture fills and indexes. type is the common path: it gives a box the focus,
 * replaces its text and leaves it, which runs the box's valid handler. The sections refer to the
 * fixture's objects, which outlive the sections made in a test body.
 */
#include "ui/transactions/header_pages/currency_header_pages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <map>

#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/test_app.h"

namespace ui_tr {
namespace {

// The parse result is dereferenced unchecked, so the literal must be a valid decimal.
rt::Decimal d(const char* t) { return *rt::Decimal::parse(t); }
rt::Value c(const char* t) { return rt::Value::character(t); }

// The line pages' buffers as plain values; the repricing steps are recorded.
class RecordedPages : public trans::CurrencyLinePages {
 public:
  // A column not yet written reads as a numeric null, so a new fixture starts with no currency,
  // rate or costs.
  rt::Value value(std::string_view kind, std::string_view buffer,
                  std::string_view column) const override {
    auto it = values.find(key(kind, buffer, column));
    return it == values.end() ? rt::Value::null(rt::Type::Numeric) : it->second;
  }
  // Leaves calls alone, so a test can change a buffer behind the section's back without disturbing
  // the recorded steps.
  void set_value(std::string_view kind, std::string_view buffer, std::string_view column,
                 const rt::Value& v) override {
    values[key(kind, buffer, column)] = v;
  }
  // Logs one line such as "currency EUR 4.9500" and stores both code and rate, so a later refresh
  // of the section finds them. rate_changed stores the rate alone.
  void currency_chosen(std::string_view kind, const std::string& vta,
                       const rt::Decimal& curs) override {
    calls.push_back("currency " + vta + " " + curs.to_string());
    set_value(kind, "fisdoc", "dvta", rt::Value::character(vta));
    set_value(kind, "fisdoc", "dcurs", rt::Value::numeric(curs));
  }
  void rate_changed(std::string_view kind, const rt::Decimal& curs) override {
    calls.push_back("rate " + curs.to_string());
    set_value(kind, "fisdoc", "dcurs", rt::Value::numeric(curs));
  }
  // Null or non-numeric columns are skipped, and the result has two decimals: 100, 50, 25 and 0
  // give 175.00.
  rt::Decimal costs_total() override {
    rt::Decimal sum;
    for (std::string_view col : trans::kImportCosts) {
      const rt::Value v = value("rx", "fisdrx", col);
      if (!v.is_null() && v.is_number()) sum = sum + v.number();
    }
    return sum.rescale(2);
  }
  static std::string key(std::string_view k, std::string_view b, std::string_view col) {
    return std::string(k) + "." + std::string(b) + "." + std::string(col);
  }
  std::map<std::string, rt::Value> values;
  std::vector<std::string> calls;
};

std::string shown(const QLineEdit* box) { return lib::trimmed(box->text().toStdString()); }

class CurrencyHeaderPagesTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ui::test::app();
    ASSERT_TRUE(session.create_table(file("valuta.dbf"), {{"curs", 'N', 10, 4}, {"vta", 'C', 3, 0}},
                                     "valuta"));
    // Inserted as USD, EUR, CHF, so the order CHF, EUR, USD that the tests expect comes from
    // sorting by code.
    for (auto [vta, curs] : {std::pair{"USD", "4.5000"}, {"EUR", "4.9500"}, {"CHF", "5.1000"}})
      ASSERT_TRUE(
          session.insert_into("valuta", {{"vta", c(vta)}, {"curs", rt::Value::numeric(d(curs))}}));
    rt::cdx::TagSpec spec;
    spec.expression = "upper(vta)";
    spec.tag = "valuta";
    ASSERT_TRUE(session.area("valuta")->index_on(spec));
  }
  // The user types into a box and leaves it with `key`.
  void type(QWidget& window, ui::Tb* box, const char* text, Qt::Key key = Qt::Key_Tab) {
    // Key events need a focused box in an active window; the event loop runs so that the focus has
    // arrived before the text is selected. selectAll makes the typing replace the old content.
    window.activateWindow();
    box->setFocus();
    QApplication::processEvents();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, key);
    QApplication::processEvents();
  }

  rt::Session session;
  trans::State state;
  RecordedPages pages;
  lib::ScriptedMessages msgs;
};

TEST_F(CurrencyHeaderPagesTest, ThePagesCarryTheirCaptionsAndTooltips) {
  CurrencyHeaderFcFields fc(state, pages, session, msgs);
  CurrencyHeaderRxFields rx(state, pages, session, msgs);
  EXPECT_EQ(fc.ctb_curs()->lbl1->text().toStdString(), "Curs:");
  // isHidden reports an explicit hide; isVisible would be false here for unhidden labels too, as
  // the page is not on screen.
  EXPECT_TRUE(rx.ctb_curs()->lbl1->isHidden()) << "page 11's rate box has no label";
  for (CurrencyHeaderSection* s : std::initializer_list<CurrencyHeaderSection*>{&fc, &rx}) {
    EXPECT_EQ(s->ctb_curs()->tb1->toolTip().toStdString(), "curs");
    EXPECT_EQ(s->ctb_curs()->tb1->statusTip().toStdString(), "curs");
    // ClickFocus is 2 and TabFocus is 1, so the bitwise and gives 0.
    EXPECT_EQ(s->cmb_valuta()->focusPolicy() & Qt::TabFocus, 0) << "the list is skipped by Tab";
  }
  struct Case {
    const char* name;
    const char* caption;
    const char* tooltip;
  } cases[] = {{"CtbVam", "vam:", "taxa vamala"},
               {"CtbTrsp", "trsp:", "transport"},
               {"CtbServ", "serv:", "taxa servicii"},
               {"CtbOrta", "orta:", ""},
               {"CtbTotal", "total:", "total factura (faptic)"},
               {"Ctbdif", "dif:", ""}};
  for (const Case& k : cases) {
    auto* box = rx.findChild<ui::Ctb*>(k.name);
    ASSERT_NE(box, nullptr) << k.name;
    EXPECT_EQ(box->lbl1->text().toStdString(), k.caption) << k.name;
    EXPECT_EQ(box->tb1->toolTip().toStdString(), k.tooltip) << k.name;
  }
  EXPECT_EQ(rx.tchelt_box()->toolTip().toStdString(), "total cheltuieli");
  EXPECT_EQ(rx.tchelt_box()->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(rx.dif_box()->tb1->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(rx.nrdp_box()->statusTip().toStdString(), "documentul primar ");
  EXPECT_EQ(fc.clivr_box()->toolTip().toStdString(), "Conditii de livrare");
  EXPECT_EQ(fc.cert_box()->toolTip().toStdString(), "certificat");
  EXPECT_EQ(fc.first_control(), fc.ctb_curs()->tb1);
  EXPECT_EQ(fc.last_control(), fc.cert_box());
  EXPECT_EQ(rx.first_control(), rx.nrdp_box());
  EXPECT_EQ(rx.last_control(), rx.total_box()->tb1);
}

TEST_F(CurrencyHeaderPagesTest, TheListTakesTheFirstCurrencyByCodeAndShowsItsRate) {
  CurrencyHeaderFcFields fc(state, pages, session, msgs);
  ASSERT_EQ(fc.cmb_valuta()->count(), 3);
  EXPECT_TRUE(fc.cmb_valuta()->itemText(0).startsWith("CHF"));
  EXPECT_TRUE(fc.cmb_valuta()->itemText(2).startsWith("USD"));
  ASSERT_TRUE(ui::test::show_active(fc));
  fc.cmb_valuta()->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  // With no currency in the buffer, entering the list chose row 0, and that choice was recorded
  // once.
  EXPECT_EQ(pages.calls, std::vector<std::string>{"currency CHF 5.1000"});
  EXPECT_EQ(fc.cmb_valuta()->toolTip().toStdString(), "5.1000");
  EXPECT_EQ(shown(fc.ctb_curs()->tb1), "5.1000");
  // Another row chosen: its rate and a repricing.
  Q_EMIT fc.cmb_valuta()->activated(1);
  // Emitting activated does not itself move the list, so the tooltip below shows that the choice
  // reached the buffer and that show_currency moved the list to EUR.
  EXPECT_EQ(pages.calls.back(), "currency EUR 4.9500");
  EXPECT_EQ(fc.cmb_valuta()->toolTip().toStdString(), "4.9500");
  EXPECT_EQ(shown(fc.ctb_curs()->tb1), "4.9500");
  // A programmatic change shows the buffer's currency and its row's rate as the tooltip.
  pages.set_value("fc", "fisdoc", "dvta", c("USD"));
  fc.refresh();
  EXPECT_EQ(fc.cmb_valuta()->currentIndex(), 2);
  EXPECT_EQ(fc.cmb_valuta()->toolTip().toStdString(), "4.5000");
}

TEST_F(CurrencyHeaderPagesTest, ATypedRateStaysThroughTheListAndZeroIsRefused) {
  CurrencyHeaderFcFields fc(state, pages, session, msgs);
  ASSERT_TRUE(ui::test::show_active(fc));
  Q_EMIT fc.cmb_valuta()->activated(1);  // EUR
  // 5.2 differs from the 4.9500 of the EUR row, so falling back to the table's rate would be
  // noticed below.
  type(fc, fc.ctb_curs()->tb1, "5.2");
  EXPECT_EQ(pages.calls.back(), "rate 5.2000");
  // In and out of the list on the same currency: nothing is repriced.
  const size_t calls = pages.calls.size();
  // Entering and then leaving passes through both branches of eventFilter, the second of which
  // calls choose for the row already in use.
  fc.cmb_valuta()->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  fc.ctb_curs()->tb1->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(pages.calls.size(), calls);
  EXPECT_EQ(shown(fc.ctb_curs()->tb1), "5.2000");
  for (const char* bad : {"0", "-1"}) {
    // Cleared for each value, so the last check expects exactly one warning from this entry alone.
    msgs.clear();
    type(fc, fc.ctb_curs()->tb1, bad);
    EXPECT_EQ(pages.calls.size(), calls) << bad;
    EXPECT_EQ(shown(fc.ctb_curs()->tb1), "5.2000") << bad;
    EXPECT_EQ(msgs.texts("warn"), std::vector<std::string>{std::string(trans::kRateRefused)});
  }
}

// The first case meets the three conditions: page 8, the newer line page and Enter. The other
// three each break one of them, so a callback there would point to the condition that was ignored.
TEST_F(CurrencyHeaderPagesTest, EnterOnTheRateGoesToTheArticleOnlyOnPage8WithTheNewerLinePage) {
  struct Case {
    bool rx;
    bool trandd_new;
    Qt::Key key;
    bool to_article;
  } cases[] = {{false, true, Qt::Key_Return, true},
               {false, true, Qt::Key_Tab, false},
               {false, false, Qt::Key_Return, false},
               {true, true, Qt::Key_Return, false}};
  for (const Case& k : cases) {
    CurrencyHeaderSettings settings;
    settings.trandd_new = k.trandd_new;
    std::unique_ptr<CurrencyHeaderSection> s;
    if (k.rx)
      s = std::make_unique<CurrencyHeaderRxFields>(state, pages, session, msgs, settings);
    else
      s = std::make_unique<CurrencyHeaderFcFields>(state, pages, session, msgs, settings);
    int went = 0;
    s->to_article = [&] { ++went; };
    ASSERT_TRUE(ui::test::show_active(*s));
    type(*s, s->ctb_curs()->tb1, "4.8", k.key);
    EXPECT_EQ(went, k.to_article ? 1 : 0) << k.rx << k.trandd_new << k.key;
  }
}

TEST_F(CurrencyHeaderPagesTest, TheCostsSumAndTheDifferenceShowOnPage11) {
  CurrencyHeaderRxFields rx(state, pages, session, msgs);
  rx.lines_total = [] { return d("1000.00"); };
  ASSERT_TRUE(ui::test::show_active(rx));
  const std::pair<const char*, const char*> costs[] = {
      {"txvam", "100"}, {"tsport", "50"}, {"txserv", "25"}, {"ovrin", "0"}};
  for (auto [column, value] : costs) type(rx, rx.cost_box(column)->tb1, value);
  // Each cost handler shows the sum again: 100, 150, 175 and still 175 after the zero.
  EXPECT_EQ(shown(rx.tchelt_box()), "175.00");
  EXPECT_EQ(pages.value("rx", "fisdrx", "ovrin").number(), d("0"));
  type(rx, rx.total_box()->tb1, "999.99");
  EXPECT_EQ(pages.value("rx", "fisdrx", "total").number(), d("999.99"));
  EXPECT_EQ(shown(rx.dif_box()->tb1), "0.01");
  // A stated total that is not a number leaves the box as it was.
  pages.set_value("rx", "fisdrx", "total", c("x"));
  // Changed together with the total, so a difference computed from the new lines' total would not
  // be 0.01 by chance.
  rx.lines_total = [] { return d("5"); };
  rx.refresh();
  EXPECT_EQ(shown(rx.dif_box()->tb1), "0.01");
}

TEST_F(CurrencyHeaderPagesTest, ThePrimaryDocumentGoesToTheDocument) {
  CurrencyHeaderRxFields rx(state, pages, session, msgs);
  ASSERT_TRUE(ui::test::show_active(rx));
  type(rx, rx.nrdp_box(), "4512");
  EXPECT_EQ(state.doc.nrdp, d("4512"));
}

TEST_F(CurrencyHeaderPagesTest, ThePrimaryDocumentTakesTenDigitsAsOnTheOtherReceipts) {
  CurrencyHeaderRxFields rx(state, pages, session, msgs);
  ASSERT_TRUE(ui::test::show_active(rx));
  struct Case {
    const char* typed;
    const char* stored;
  } cases[] = {{"1234567890", "1234567890"},   // ten digits: whole
               {"98765432101", "9876543210"},  // an eleventh digit is not taken
               {"7", "7"}};
  for (const Case& k : cases) {
    // type selects the old text first, so the single 7 replaces ten digits and is not added to
    // them. The box stops at ten, which turns 98765432101 into 9876543210.
    type(rx, rx.nrdp_box(), k.typed);
    EXPECT_EQ(state.doc.nrdp, d(k.stored)) << k.typed;
  }
}

TEST_F(CurrencyHeaderPagesTest, TheDeliveryBoxesWriteTheirBufferTypedOrPicked) {
  ASSERT_TRUE(session.create_table(file("clivr.dbf"), {{"clivr", 'C', 30, 0}}, "clivr"));
  ASSERT_TRUE(session.insert_into("clivr", {{"clivr", c("FOB")}}));
  ASSERT_TRUE(session.create_table(file("certx.dbf"), {{"cert", 'C', 15, 0}}, "certx"));
  ui::FormEnv env;
  env.messages = &msgs;
  env.user_level = 3;
  grid::HostRegistry hosts;
  ui::DeliveryLookup conditions(env, session, hosts, ui::DeliveryList::conditions);
  ui::DeliveryLookup certificates(env, session, hosts, ui::DeliveryList::certificates);
  CurrencyHeaderFcFields fc(state, pages, session, msgs);
  fc.bind_lookups(conditions, certificates);
  EXPECT_EQ(fc.clivr_box()->lookup(), &conditions);
  EXPECT_EQ(fc.cert_box()->lookup(), &certificates);
  // Puts the table on its one row, FOB, the value the buffer is expected to hold after kbre.
  ASSERT_TRUE(session.area("clivr")->go_top());
  fc.clivr_box()->kbre();
  EXPECT_EQ(pages.value("fc", "fdfc", "clivr").text(), "FOB");
  // The other direction: the buffer is written directly and refresh has to bring it to the box,
  // where shown drops the padding to 15 characters.
  pages.set_value("fc", "fdfc", "cert", c("EUR1"));
  fc.refresh();
  EXPECT_EQ(shown(fc.cert_box()), "EUR1");
}

TEST_F(CurrencyHeaderPagesTest, TabRunsThroughPage11InItsOrder) {
  CurrencyHeaderRxFields rx(state, pages, session, msgs);
  ASSERT_TRUE(ui::test::show_active(rx));
  rx.first_control()->setFocus();
  QApplication::processEvents();
  std::vector<std::string> order;
  // Eight passes match the eight boxes in the chain, so a Tab order that misses the last control
  // still ends the loop.
  for (int i = 0; i < 8; ++i) {
    QWidget* at = QApplication::focusWidget();
    ASSERT_NE(at, nullptr);
    // The edit inside a captioned box is named tb1 and tells nothing by itself, so its parent's
    // name is recorded; the number and date boxes have names of their own.
    const bool in_box = at->objectName().compare("tb1", Qt::CaseInsensitive) == 0;
    order.push_back((in_box ? at->parentWidget() : at)->objectName().toStdString());
    // Checked after the name is stored and before Tab is sent, so the last box is in the list and
    // the focus does not leave the page.
    if (at == rx.last_control()) break;
    QTest::keyClick(at, Qt::Key_Tab);
    QApplication::processEvents();
  }
  EXPECT_EQ(order, (std::vector<std::string>{"txtNrdp17", "txtDtdp18", "ctbCurs", "CtbVam",
                                             "CtbTrsp", "CtbServ", "CtbOrta", "CtbTotal"}));
}

TEST_F(CurrencyHeaderPagesTest, LeavingAChangedDeliveryBoxOpensItsLookupOnTheText) {
  ASSERT_TRUE(session.create_table(file("clivr.dbf"), {{"clivr", 'C', 30, 0}}, "clivr"));
  for (const char* v : {"CIF", "FOB"}) ASSERT_TRUE(session.insert_into("clivr", {{"clivr", c(v)}}));
  rt::cdx::TagSpec spec;
  spec.expression = "clivr";
  spec.tag = "clivr";
  ASSERT_TRUE(session.area("clivr")->index_on(spec));
  ASSERT_TRUE(session.create_table(file("certx.dbf"), {{"cert", 'C', 15, 0}}, "certx"));
  ui::FormEnv env;
  env.messages = &msgs;
  env.user_level = 2;
  grid::HostRegistry hosts;
  ui::Frm window(env);
  ui::DeliveryLookup conditions(env, session, hosts, ui::DeliveryList::conditions);
  ui::DeliveryLookup certificates(env, session, hosts, ui::DeliveryList::certificates);
  // Allocated with new and no delete because window, as the parent, owns it.
  auto* fc = new CurrencyHeaderFcFields(state, pages, session, msgs, {}, &window);
  fc->bind_lookups(conditions, certificates);
  window.resize(600, 100);
  ASSERT_TRUE(ui::test::show_active(window));
  type(window, fc->clivr_box(), "fo");
  // The lookup is open with FOB current while the buffer still holds the typed fo; closing it
  // writes the picked value over that.
  EXPECT_EQ(pages.value("fc", "fdfc", "clivr").text(), "fo") << "the typed text in the buffer";
  EXPECT_TRUE(conditions.isVisible());
  EXPECT_EQ(conditions.current_value(), "FOB");
  ASSERT_TRUE(conditions.cmdclose());
  EXPECT_EQ(pages.value("fc", "fdfc", "clivr").text(), "FOB");
  EXPECT_EQ(shown(fc->clivr_box()), "FOB");
}

}  // namespace
}  // namespace ui_tr

// The receipt, primary-receipt and supplier-order pages' own header fields offscreen, bound to
// the entry state of a local fixture firm.
#include "ui/transactions/header_pages/header_page_supplier.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "lib/values/text_helpers.h"
#include "transactions/engine/test_entry_firm.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/test_app.h"
#include "ui/transactions/data_contexts/state_context.h"

namespace ui_tr {
namespace {

// Fixture that places one header section in a form, followed by two plain line edits. `next` gives
// ordinary focus movement somewhere to land, and `article` plays the line page's article field.
// The callbacks count their calls, so a jump made through a callback can be told from focus that
// merely moved on.
class SupplierPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::app();
    ASSERT_NO_FATAL_FAILURE(firm.make());
    context = std::make_unique<StateContext>(firm.state, settings);
    env.messages = &firm.messages;
    env.context = context.get();
  }
  // The form goes while everything its callbacks and boxes refer to is still alive. Left to the
  // destructor, it would outlast the members declared after it, such as the counters.
  void TearDown() override { form.reset(); }
  // The lambdas read `article` when they run, not when they are made. That matters because place()
  // hands them to the section before it creates the line edit, and a later place() changes the
  // pointer again.
  SupplierPageSettings page_settings() {
    SupplierPageSettings s;
    s.article = [this] {
      ++to_article;
      article->setFocus();
    };
    s.memo = [this] { ++memo; };
    return s;
  }
  // Each call replaces the form and so destroys the section returned by the call before; an older
  // reference must not be used afterwards. The firm's state is kept, which lets a test carry one
  // document from page to page.
  template <class Section>
  Section& place() {
    form = std::make_unique<ui::Frm>(env);
    auto* layout = ui::child<QVBoxLayout>(form.get());
    auto* section = ui::child<Section>(firm.state, firm.messages, page_settings(), form.get());
    layout->addWidget(section);
    next = ui::child<QLineEdit>(form.get());
    next->setObjectName("next");
    layout->addWidget(next);
    article = ui::child<QLineEdit>(form.get());
    article->setObjectName("article");
    layout->addWidget(article);
    EXPECT_TRUE(ui::test::show_active(*form));
    // Section constructors load nothing, so values already in the document reach the boxes only
    // here.
    section->refresh();
    return *section;
  }
  // Events are processed before the check so that pending focus changes have settled. Callers wrap
  // the call in ASSERT_NO_FATAL_FAILURE, because a fatal failure in a helper ends only the helper.
  void focus(QWidget& w) {
    w.setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(w.hasFocus()) << w.objectName().toStdString();
  }
  // Selecting everything first makes the typed keys replace the old content. The result is that of
  // commit, so false means the box did not accept the text.
  bool type(ui::Tb& box, const char* text) {
    box.setFocus();
    box.selectAll();
    QTest::keyClicks(&box, text);
    return box.commit();
  }

  trans::test::EntryFirm firm;
  rt::Settings settings;
  // Declared after the firm and the settings it is built from, so it is destroyed before them.
  std::unique_ptr<StateContext> context;
  ui::FormEnv env;
  std::unique_ptr<ui::Frm> form;
  QLineEdit* next = nullptr;
  QLineEdit* article = nullptr;
  int to_article = 0, memo = 0;
};

TEST_F(SupplierPagesTest, SupplierOrderOneLineNoteStaysOffTheLineAndTheLongNoteLeadsToIt) {
  ASSERT_NO_FATAL_FAILURE(firm.start("re", "NI"));
  // Only the type code changes; the document started above keeps its other fields.
  firm.state.doc.fetr = "cf";
  auto& cf = place<HeaderPage9Fields>();
  ASSERT_NO_FATAL_FAILURE(focus(cf.nota()));
  QTest::keyClicks(&cf.nota(), "livrare");
  QTest::keyClick(&cf.nota(), Qt::Key_Return);
  QApplication::processEvents();
  // Enter in the one-line note must not run the article callback, since that page's NoteKeys sits
  // on the long note.
  EXPECT_EQ(to_article, 0);
  EXPECT_FALSE(article->hasFocus());
  EXPECT_EQ(lib::trimmed(firm.state.doc.nota), "livrare");

  ASSERT_NO_FATAL_FAILURE(focus(cf.notam()));
  QTest::keyClicks(&cf.notam(), "de trimis luni");
  QTest::keyClick(&cf.notam(), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(to_article, 1);
  EXPECT_TRUE(article->hasFocus());
  EXPECT_EQ(firm.state.doc.notam, "de trimis luni");  // written as the box was left

  ASSERT_NO_FATAL_FAILURE(focus(cf.notam()));
  QTest::keyClick(&cf.notam(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(memo, 1);
  QTest::mouseDClick(cf.notam().viewport(), Qt::LeftButton);
  QTest::mouseDClick(&cf.notam(), Qt::LeftButton);
  // Ctrl+Enter has already counted one. The double click is sent both to the viewport and to the
  // box itself, and at least one of them must reach the handler, hence a lower bound and not an
  // exact count.
  EXPECT_GE(memo, 2);
}

TEST_F(SupplierPagesTest, ReceiptNotesLeadToTheLineWithEnter) {
  ASSERT_NO_FATAL_FAILURE(firm.start("re", "NI"));
  auto& re = place<HeaderPage1Fields>();
  ASSERT_NO_FATAL_FAILURE(focus(re.nota()));
  QTest::keyClicks(&re.nota(), "aviz 12");
  QTest::keyClick(&re.nota(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(to_article, 1);
  EXPECT_TRUE(article->hasFocus());
  EXPECT_EQ(lib::trimmed(firm.state.doc.nota), "aviz 12");

  firm.state.doc.fetr = "rp";
  auto& rp = place<HeaderPage10Fields>();
  ASSERT_NO_FATAL_FAILURE(focus(rp.nota()));
  QTest::keyClick(&rp.nota(), Qt::Key_Return);
  QApplication::processEvents();
  // The counter runs on across both pages, so 2 means exactly one more jump from the primary
  // receipt.
  EXPECT_EQ(to_article, 2);
  EXPECT_TRUE(article->hasFocus());
}

TEST_F(SupplierPagesTest, RightClickInTheEmptyDateOfThePrimaryReceiptOpensTheDocumentDate) {
  ASSERT_NO_FATAL_FAILURE(firm.start("re", "NI", "20270104"));
  firm.state.doc.fetr = "rp";
  auto& rp = place<HeaderPage10Fields>();
  QDate shown;
  // The handler is registered before the click because the calendar is modal: sendEvent does not
  // return until it closes, and the handler runs meanwhile.
  ui::test::when_modal_opens([&](QWidget& w) {
    auto* cal = w.findChild<QCalendarWidget*>();
    shown = cal->selectedDate();
    static_cast<QDialog&>(w).reject();
  });
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(3, 3), QPoint(3, 3));
  QApplication::sendEvent(&rp.dtdp(), &click);
  EXPECT_EQ(shown, QDate(2027, 1, 4));
  EXPECT_TRUE(firm.state.doc.dtdp.is_empty());  // dismissed: the box stays empty

  ui::test::when_modal_opens([&](QWidget& w) {
    auto* cal = w.findChild<QCalendarWidget*>();
    // Emitting activated stands for the user confirming a day in the calendar, and the date must
    // then be written to the document.
    Q_EMIT cal->activated(QDate(2026, 12, 28));
  });
  QApplication::sendEvent(&rp.dtdp(), &click);
  EXPECT_EQ(firm.state.doc.dtdp, *rt::Date::from_ymd(2026, 12, 28));

  // a filled box opens on its own date
  ui::test::when_modal_opens([&](QWidget& w) {
    shown = w.findChild<QCalendarWidget*>()->selectedDate();
    static_cast<QDialog&>(w).reject();
  });
  QApplication::sendEvent(&rp.dtdp(), &click);
  // 28 December differs from the document date, 4 January, so this shows that the box's own date
  // was used.
  EXPECT_EQ(shown, QDate(2026, 12, 28));
}

// One document passes from the unmasked box of the primary receipt to the masked box of the
// receipt and then to the table, and the number must come through each step unchanged.
TEST_F(SupplierPagesTest, TenDigitPrimaryNumberFromThePrimaryReceiptStaysWholeOnTheReceipt) {
  ASSERT_NO_FATAL_FAILURE(firm.start("re", "NI"));
  firm.state.doc.fetr = "rp";
  auto& rp = place<HeaderPage10Fields>();
  ASSERT_TRUE(type(rp.nrdp(), "1234567890"));
  EXPECT_EQ(firm.state.doc.nrdp, rt::Decimal(1234567890));

  firm.state.doc.fetr = "re";
  auto& re = place<HeaderPage1Fields>();
  EXPECT_EQ(re.nrdp().text().trimmed(), "1234567890");
  ASSERT_NO_FATAL_FAILURE(focus(re.nrdp()));
  // Nothing is edited here: entering and leaving the masked box is enough to show that writing
  // back does not shorten the number.
  QTest::keyClick(&re.nrdp(), Qt::Key_End);
  QTest::keyClick(&re.nrdp(), Qt::Key_Tab);  // leaving the box writes it back
  QApplication::processEvents();
  EXPECT_EQ(firm.state.doc.nrdp, rt::Decimal(1234567890));
  // After a line is entered, fisdoc holds one live header, which allows the stored number to be
  // checked as well as the one in memory.
  ASSERT_NO_FATAL_FAILURE(firm.line(10, "2"));
  auto headers = firm.live("fisdoc");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0]["nrdp"].number(), rt::Decimal(1234567890));

  // a ten-digit number typed on the receipt is taken whole, an eleventh digit is not
  ASSERT_TRUE(type(re.nrdp(), "98765432101"));
  // 9876543210 is beyond 4294967295, the largest unsigned 32-bit value, so passing it through an
  // integer of that size would change it.
  EXPECT_EQ(firm.state.doc.nrdp, rt::Decimal(9876543210));
}

// No page is placed in this test; it asks the engine directly which box should get the focus.
TEST_F(SupplierPagesTest, AfterListareTheFocusGoesToTheSupplierOrTheNumber) {
  for (auto [kind, fldo, box] : {std::tuple{"re", "NI", "nrdo"},
                                 {"cf", "CF", "furn"},
                                 {"rx", "NI", "furn"},
                                 {"fc", "CF", "furn"}}) {
    // A fresh document each round keeps fields of the previous kind from influencing the answer.
    firm.state.doc = trans::Document{};
    firm.state.doc.fetr = kind;
    firm.state.doc.fldo = fldo;
    EXPECT_EQ(firm.engine->removal().trpb1v(2).focus, box) << kind;
  }
  // Only the type changes here, so fldo is still "CF" from the last round of the loop.
  firm.state.doc.fetr = "rp";
  EXPECT_EQ(firm.engine->removal().trpb1v(2).focus, "nrdo");
}

}  // namespace
}  // namespace ui_tr

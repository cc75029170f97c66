/*
 * Drives the dialog with simulated mouse and key events against a local firm in a temporary
 * folder, then checks what reached the option file, the firm header and the layout. The fixture
 * writes the header record before each test, and open() builds a dialog on that folder, so one
 * test can open it twice and see its own saved state. Messages go to a scripted object, which lets
 * the tests compare the exact warnings.
 */
#include "ui/stockreports/stock_list/offer_config_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <map>

#include "data/table_opening/table_sets_fixture.h"
#include "lib/messages/scripted_messages.h"
#include "output/report_layout.h"
#include "runtime/dbf/table.h"
#include "runtime/session/session.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace stockui {
namespace {

namespace fs = std::filesystem;

// The parse result is dereferenced unchecked, so s has to be a valid number.
rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// A firm of the data model with its header record holding an offer text; the dialog offscreen.
class OfferConfigDialogTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ui::test::app();
    root_ = dir().string() + "/";
    data::make_local_firm(root_, profile_);
    dpath_ = root_ + "date/";
    rt::Session s;
    rt::UseOptions o;
    o.in = 0;
    ASSERT_TRUE(s.use(dpath_ + "intrfac.dbf", o));
    ASSERT_TRUE(s.insert_into("intrfac", {{"ofptxt", rt::Value::character("Text vechi")}}));
    // The report folder starts empty, so a layout found in it later was written by the dialog.
    fs::create_directories(root_ + "rap");
  }
  // d.server stays null, so the offer text is read from and written to the local intrfac table.
  // The events are processed so that the window is laid out before the first click.
  std::unique_ptr<OfferConfigDialog> open() {
    OfferConfigDeps d;
    d.ppath = root_;
    d.dpath = dpath_;
    d.report_folder = root_ + "rap/";
    d.messages = &messages_;
    auto w = std::make_unique<OfferConfigDialog>(std::move(d));
    w->show();
    QApplication::processEvents();
    return w;
  }
  template <class T>
  static void click(OfferConfigDialog& w, const char* name) {
    T* b = w.at<T>(name);
    ASSERT_TRUE(b) << name;
    ASSERT_TRUE(b->isEnabled()) << name;
    // Aims near the left edge, where the indicator of a radio or check box sits; the middle of a
    // widget stretched by its layout can lie outside the part that reacts.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    QApplication::processEvents();
  }
  // Real key events go through the validator and the length limit, which setText() would not do
  // for the validator. An empty text just clears the box.
  static void type(OfferConfigDialog& w, const char* name, const char* text) {
    QLineEdit* b = w.at<QLineEdit>(name);
    ASSERT_TRUE(b && b->isEnabled()) << name;
    b->setFocus();
    b->selectAll();
    QTest::keyClick(b, Qt::Key_Delete);
    QTest::keyClicks(b, text);
    QApplication::processEvents();
  }
  std::string stored_text() {
    auto t = stock::read_offer_text(dpath_, nullptr);
    // A read error comes back as text starting with "? ", so a failed comparison shows the reason.
    return t ? *t : "? " + t.error().message;
  }
  // Maps each field's expression to its picture. The map is empty when the layout cannot be
  // loaded.
  std::map<std::string, std::string> pictures() {
    std::map<std::string, std::string> out;
    auto l = output::ReportLayout::load(root_ + "rap/ofp.rlx");
    if (!l) return out;
    for (const output::Band& b : l->bands())
      for (const output::LayoutObject& o : b.objects)
        if (o.kind == output::ObjectKind::Field) out[o.expr] = o.picture;
    return out;
  }
  bool has_options() const { return fs::exists(root_ + "wofp.mem"); }

  std::string root_, dpath_;
  sql::Profile profile_;
  lib::ScriptedMessages messages_;
};

// The file holds pv 0 and pg 1, which the list type NMNCL turns round when the dialog opens. The
// markup box is off with pretG, while the currency radios stay usable with pretV.
TEST_F(OfferConfigDialogTest, NmnclLeavesPretVOnWhateverTheFileHeld) {
  stock::OfferOptions held;
  held.tip = 1;
  held.pv = 0;
  held.pg = 1;
  ASSERT_TRUE(stock::save_offer_options(root_, held));
  auto w = open();
  EXPECT_EQ(w->windowTitle().toStdString(), "Configurare oferta de pret");
  EXPECT_TRUE(w->at<QRadioButton>("optNmncl")->isChecked());
  EXPECT_TRUE(w->at<QCheckBox>("chkPretV")->isChecked());
  EXPECT_FALSE(w->at<QCheckBox>("chkPretG")->isChecked());
  EXPECT_FALSE(w->at<QCheckBox>("chkPretV")->isEnabled());
  EXPECT_FALSE(w->at<QLineEdit>("txtProc")->isEnabled());
  EXPECT_TRUE(w->at<QRadioButton>("optLei")->isEnabled());
  EXPECT_EQ(w->at<QLineEdit>("txtOfptxt")->text().toStdString(), "Text vechi");
  EXPECT_FALSE(w->at<QLineEdit>("txtOfptxt")->isEnabled()) << "text unticked";
}

TEST_F(OfferConfigDialogTest, ConfirmSavesOptionsTextAndPictures) {
  auto w = open();
  EXPECT_FALSE(w->at<QLineEdit>("txtSroun")->isEnabled());
  // The order of the clicks counts, as click() and type() insist on an enabled control: STOC opens
  // pretG, pretG opens the markup boxes, and the text tick opens the text box.
  click<QRadioButton>(*w, "optStoc");
  click<QCheckBox>(*w, "chkPretG");
  EXPECT_FALSE(w->at<QCheckBox>("chkPretV")->isChecked());
  EXPECT_FALSE(w->at<QRadioButton>("optLei")->isEnabled());
  type(*w, "txtProc", "15");
  type(*w, "txtSroun", "0.5");
  // This click rewrites the boxes from the options, so the 15 and 0.5 typed just before survive
  // only because the handler takes them in first.
  click<QRadioButton>(*w, "optMed");
  click<QCheckBox>(*w, "chkText");
  type(*w, "txtOfptxt", "Oferta valabila 30 de zile");
  click<QCheckBox>(*w, "chkTabel");
  type(*w, "txtFmat", "9,999.99");
  click<QPushButton>(*w, "cmdConfirm");
  EXPECT_EQ(w->result(), QDialog::Accepted);
  EXPECT_TRUE(messages_.shown().empty());
  auto o = stock::load_offer_options(root_);
  ASSERT_TRUE(o && has_options());
  EXPECT_EQ(o->tip, 2);
  EXPECT_EQ(o->pg, 1);
  EXPECT_EQ(o->pv, 0);
  EXPECT_EQ(o->svar, 3);
  EXPECT_EQ(o->proc, dec("15"));
  EXPECT_EQ(o->sroun, dec("0.5"));
  EXPECT_EQ(o->txt, 1);
  EXPECT_EQ(o->brw, 1);
  EXPECT_EQ(o->fmat, "9,999.99");
  EXPECT_EQ(stored_text(), "Oferta valabila 30 de zile");
  EXPECT_EQ(pictures()["oppft()"], "9,999.99");
  EXPECT_EQ(pictures()["oppct()"], "9,999.99");

  // Again with the format emptied: both pictures cleared.
  auto again = open();
  EXPECT_TRUE(again->at<QRadioButton>("optStoc")->isChecked());
  EXPECT_EQ(again->at<QLineEdit>("txtProc")->text().toStdString(), "15");
  type(*again, "txtFmat", "");
  click<QPushButton>(*again, "cmdConfirm");
  EXPECT_EQ(again->result(), QDialog::Accepted);
  EXPECT_EQ(pictures()["oppft()"], "");
  EXPECT_EQ(pictures()["oppct()"], "");
}

// The group 2 passes the one-digit validator and is refused by the range check, whereas the letter
// in the format meets no validator at all. Each case opens a new dialog, so no earlier refusal is
// remembered.
TEST_F(OfferConfigDialogTest, RefusedFormatOrGroupWritesNothing) {
  const struct {
    const char* box;
    const char* typed;
    const char* message;
  } cases[] = {{"txtFmat", "999.9a", "Sunt admise numai \"9\" \".\" sau \",\""},
               {"txtGpr", "2", "intre 0 si 1"}};
  for (const auto& c : cases) {
    messages_.clear();
    auto w = open();
    type(*w, c.box, c.typed);
    click<QPushButton>(*w, "cmdConfirm");
    EXPECT_TRUE(w->isVisible()) << c.box;
    // Exactly one warning is expected, although both leaving the box and pressing Confirm check
    // the same text.
    EXPECT_EQ(messages_.texts("warn"), std::vector<std::string>{c.message}) << c.box;
    EXPECT_FALSE(has_options()) << c.box;
    EXPECT_EQ(stored_text(), "Text vechi") << c.box;
    EXPECT_FALSE(fs::exists(root_ + "rap/ofp.rlx")) << c.box;
  }
}

// Emptying the table removes the record the text belongs to. The text is written last, so the
// options and the pictures are already stored when that step fails.
TEST_F(OfferConfigDialogTest, WithoutTheFirmHeaderTheOptionsStayAndTheTextIsRefused) {
  {
    auto t = rt::dbf::Table::open(dpath_ + "intrfac.dbf", rt::dbf::OpenMode::Exclusive);
    ASSERT_TRUE(t);
    ASSERT_TRUE((*t)->zap());
  }
  auto w = open();
  // Drops anything reported while opening, so that the list compared below holds just what Confirm
  // said.
  messages_.clear();
  type(*w, "txtFmat", "999.99");
  click<QPushButton>(*w, "cmdConfirm");
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(messages_.texts("warn"),
            std::vector<std::string>{"lipseste inregistrarea firmei (intrfac)"});
  EXPECT_TRUE(has_options());
  EXPECT_EQ(pictures()["oppft()"], "999.99");
}

// The typed text stays in its box, because renunta() does not call take(); ofptxt() gives the text
// read again from the header.
TEST_F(OfferConfigDialogTest, RenuntaKeepsTheStoredText) {
  auto w = open();
  click<QCheckBox>(*w, "chkText");
  type(*w, "txtOfptxt", "Alt text");
  click<QPushButton>(*w, "cmdRenunta");
  EXPECT_EQ(w->result(), QDialog::Rejected);
  EXPECT_EQ(w->ofptxt(), "Text vechi");
  EXPECT_EQ(stored_text(), "Text vechi");
  EXPECT_FALSE(has_options());
}

}  // namespace
}  // namespace stockui

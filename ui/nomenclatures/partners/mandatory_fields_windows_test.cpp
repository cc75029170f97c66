/*
 * Drives both client field dialogs through their child widgets, found by object name. The options
 * dialog runs with callbacks that record their calls and with a temporary data folder, from which
 * the written choices are read back. The asking dialog works on a map that stands for the client's
 * row, so a test can look at the row before and after the button is pressed.
 */
#include "ui/nomenclatures/partners/mandatory_fields_windows.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

class InfocliWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { test::app(); }
  // Every call gives the same folder and recorders, so deps().dpath also serves to read back what
  // a window wrote. The callbacks capture the fixture, which must outlive the window.
  InfocliDeps deps() {
    InfocliDeps d;
    d.dpath = dir_.path().string() + "/";
    d.set_icli = [this](bool on) { icli_.push_back(on); };
    d.refresh = [this] { ++refreshed_; };
    d.messages = &messages_;
    return d;
  }
  tst::TempDir dir_;
  lib::ScriptedMessages messages_;
  std::vector<bool> icli_;
  int refreshed_ = 0;
};

// A "+" after a label means the box is checked. findChildren() gives the boxes in the order they
// were created, so the list checks order and defaults in one comparison: sixteen fields, then the
// warning option.
TEST_F(InfocliWindowTest, TheOptionsInOrderWithTheirDefaults) {
  nom::IclOptions options = nom::IclOptions::defaults();
  InfocliWindow w(options, deps());
  const auto boxes = w.findChildren<QCheckBox*>();
  std::vector<std::string> labels;
  for (QCheckBox* b : boxes) labels.push_back(from_q(b->text()) + (b->isChecked() ? "+" : ""));
  EXPECT_EQ(labels,
            (std::vector<std::string>{"Denumire+", "Cod fiscal+", "Localitate", "Adresa", "Judet",
                                      "Telefon", "Banca", "Cont banca", "Reg.comert", "Cod agent",
                                      "Termen de plata", "Traseu", "Pers.contact", "Cod postal",
                                      "Nr.contract", "Data contract", "numai avertizare+"}));
  auto* ctr = w.findChild<QLineEdit*>("icl_ctr");
  ASSERT_TRUE(ctr);
  EXPECT_EQ(from_q(ctr->text()), "cli.massm<8");
  EXPECT_EQ(from_q(ctr->toolTip()), "conditia pt contract obligatoriu");
  EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
}

// Runs once per button with fresh options, because both must save the choices and they differ just
// in the last value given to set_icli: true then false for "renunta", true twice for "ok".
TEST_F(InfocliWindowTest, OkOrRenuntaSwitchTheInvoiceOptionAndBothWriteTheChoices) {
  for (const char* button : {"renunta", "ok"}) {
    SCOPED_TRACE(button);
    icli_.clear();
    refreshed_ = 0;
    nom::IclOptions options = nom::IclOptions::defaults();
    InfocliWindow w(options, deps());
    w.show();
    ASSERT_EQ(icli_, std::vector<bool>{true});  // the first display switches it on
    // The boxes are set away from their defaults, so that values read back from the file cannot be
    // mistaken for those.
    w.findChild<QCheckBox*>("icl_tplata")->setChecked(true);
    w.findChild<QCheckBox*>("icl_wo")->setChecked(false);
    w.findChild<QLineEdit*>("icl_ctr")->setText("massm>=8 and tplata=0");
    // A real click, so that the connection from button to iclipbv() is tested too.
    QTest::mouseClick(w.findChild<QPushButton*>(button), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(icli_.back(), std::string(button) == "ok");
    EXPECT_EQ(refreshed_, 2);  // on opening and on closing
    auto back = nom::read_icl(deps().dpath);
    ASSERT_TRUE(back) << back.error().message;
    EXPECT_TRUE(back->is_on("icl_tplata"));
    EXPECT_FALSE(back->wo);
    EXPECT_EQ(back->ctr, "massm>=8 and tplata=0");
  }
}

class FchicliWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { test::app(); }
  // One field of each type that take() tells apart: text, number and date. The text is ten blanks,
  // as a fixed-width column holds it, so an untouched field is easy to recognise.
  std::map<std::string, rt::Value> row_ = {
      {"codf", rt::Value::character("          ")},
      {"tplata", rt::Value::numeric(rt::Decimal(0))},
      {"dtctr", rt::Value::date(rt::Date())},
  };
  // Reads with at(), which throws on a field the row lacks, so a wrong field name fails the test
  // and adds no entry.
  ClientRow client() {
    return {[this](std::string_view f) { return row_.at(std::string(f)); },
            [this](std::string_view f, rt::Value v) { row_[std::string(f)] = std::move(v); }};
  }
  lib::ScriptedMessages messages_;
};

// The widgets are compared with the layout itself, not with fixed pixels, so the test does not
// depend on the font of the machine.
TEST_F(FchicliWindowTest, OneLabelAndBoxPerMissingFieldWhereTheLayoutPutsThem) {
  const std::vector<nom::MissingField> missing = {
      {"codf", "Cod fiscal"}, {"tplata", "Termen plata"}, {"dtctr", "Data contract"}};
  // Never shown; it lends the default font for the metrics.
  QWidget probe;
  const nom::AskLayout layout = nom::ask_layout(
      missing, "Alfa srl", {{"codf", 10}, {"tplata", 3}, {"dtctr", 8}}, ask_metrics(probe));
  FchicliWindow w(layout, client(), messages_);
  EXPECT_EQ(from_q(w.windowTitle()), "ALFA SRL (informatii lipsa)");
  EXPECT_EQ(w.width(), layout.width);
  EXPECT_EQ(w.height(), layout.height);
  for (const auto& r : layout.rows) {
    SCOPED_TRACE(r.field);
    auto* label = w.findChild<QLabel*>(to_q("lbl_" + r.field));
    auto* box = w.findChild<QLineEdit*>(to_q("txt_" + r.field));
    ASSERT_TRUE(label && box);
    EXPECT_EQ(from_q(label->text()), r.label);
    EXPECT_EQ(label->geometry().left(), r.label_left);
    EXPECT_EQ(box->geometry().left(), r.box_left);
    EXPECT_EQ(box->geometry().top(), r.top);
    EXPECT_EQ(box->width(), r.box_width);
  }
  EXPECT_EQ(from_q(w.findChild<QPushButton*>("ok")->text()), " OK ");
}

TEST_F(FchicliWindowTest, OkWritesTheTypedValuesIntoTheRowAndRefusesAWrongNumber) {
  const std::vector<nom::MissingField> missing = {
      {"codf", "Cod fiscal"}, {"tplata", "Termen plata"}, {"dtctr", "Data contract"}};
  QWidget probe;
  // The layout is a temporary: the window copies the names and captions it needs later.
  FchicliWindow w(nom::ask_layout(missing, "Alfa", {}, ask_metrics(probe)), client(), messages_);
  // Shown because the test tells by isVisible() whether the button closed the window.
  w.show();
  w.findChild<QLineEdit*>("txt_codf")->setText("RO123");
  // The wrong box is the second of three, so the text before it has already been converted when
  // take() gives up.
  w.findChild<QLineEdit*>("txt_tplata")->setText("3x");
  w.findChild<QLineEdit*>("txt_dtctr")->setText("31.01.2026");
  QTest::mouseClick(w.findChild<QPushButton*>("ok"), Qt::LeftButton);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(messages_.texts("warn"), std::vector<std::string>{"Numar gresit la Termen plata: 3x"});
  EXPECT_EQ(row_["codf"].text(), "          ");  // nothing written while a box is wrong
  // Correcting the one box is enough: the other two still hold what was typed.
  w.findChild<QLineEdit*>("txt_tplata")->setText("30");
  QTest::mouseClick(w.findChild<QPushButton*>("ok"), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(row_["codf"].text(), "RO123");
  EXPECT_EQ(row_["tplata"].number(), rt::Decimal(30));
  EXPECT_EQ(row_["dtctr"].date(), *rt::Date::from_ymd(2026, 1, 31));
}

}  // namespace
}  // namespace ui

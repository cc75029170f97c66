// The final-number dialog offscreen: the proposal shown, a number its check refuses kept open
// with the check's message, a free number taken, and "Renunta" giving none.
#include "ui/printing/final_number_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/base/display/qt_text.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

// Proposes 12 and refuses only 11. The check records each number it is asked about in `checked`,
// which it holds by reference, so the caller's vector must outlive the request.
printing::FinalNumberRequest request(std::vector<std::string>& checked) {
  printing::FinalNumberRequest r;
  r.doc = printing::DocKey{"va", "fa", rt::Decimal(5)};
  r.final_form = "FA";
  r.proposed = rt::Decimal(12);
  r.check = [&checked](const rt::Decimal& n) -> rt::Result<std::string> {
    checked.push_back(n.to_string(0));
    return n == rt::Decimal(11) ? std::string("Documentul deja exista..") : std::string();
  };
  return r;
}

TEST(FinalNumberWindow, ARefusedNumberKeepsTheDialogOpenUntilAFreeOneIsTyped) {
  test::app();
  FinalNumberWindow w;
  std::vector<std::string> checked;
  std::string shown, message, bad;
  // Set up before ask is called, because ask blocks until the dialog closes; the steps run inside
  // it.
  test::when_modal_opens([&](QWidget& m) {
    auto* nrdo = m.findChild<QLineEdit*>("nrdo");
    auto* ok = m.findChild<QPushButton*>("ok");
    shown = from_q(nrdo->text());
    nrdo->setText("abc");
    ok->click();
    // click() runs the Ok handler before it returns, so the label can be read at once.
    bad = from_q(m.findChild<QLabel*>("message")->text());
    nrdo->setText("11");
    ok->click();
    message = from_q(m.findChild<QLabel*>("message")->text());
    nrdo->setText("13");
    ok->click();
  });
  auto n = w.ask(request(checked));
  EXPECT_EQ(shown, "12");
  EXPECT_EQ(bad, "Numar gresit");
  EXPECT_EQ(message, "Documentul deja exista..");
  // "abc" is missing because it fails to parse and never reaches the check.
  EXPECT_EQ(checked, (std::vector<std::string>{"11", "13"}));
  ASSERT_TRUE(n);
  EXPECT_EQ(*n, rt::Decimal(13));
}

TEST(FinalNumberWindow, RenuntaGivesNoNumber) {
  test::app();
  FinalNumberWindow w;
  std::vector<std::string> checked;
  test::when_modal_opens([](QWidget& m) { m.findChild<QPushButton*>("renunta")->click(); });
  EXPECT_FALSE(w.ask(request(checked)));
  // The proposed 12 was in the box, yet leaving the dialog must not have it checked.
  EXPECT_TRUE(checked.empty());
}

}  // namespace
}  // namespace ui

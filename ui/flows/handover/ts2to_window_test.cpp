/*
 * Drives the window over a test firm's tables by calling sre and sending Qt events, then checks
 * the boxes, the program's fields and the rows written. The fixture owns the program, hosts and
 * deps, so they outlive the window each test builds on its stack.
 */
#include "ui/flows/handover/ts2to_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "flows/handover/test_handover_firm.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

class Ts2toWindowTest : public ::testing::Test, public flows::test::HandoverFirm {
 protected:
  void SetUp() override {
    // Widgets need a QApplication, so it comes before anything else.
    test::app();
    ASSERT_NO_FATAL_FAILURE(make());
    // The two documents are dated 2 and 3 January 2027, the same days the first test expects in
    // the period boxes.
    document("re", 0, "20270102", {{10, "9", 1}, {20, "4", 1}});
    document("ts", 2, "20270103", {{10, "4", 1}, {20, "1", 1}});
    // The qualified name is needed because the member program hides the base class's function.
    program = HandoverFirm::program();
    deps.env.messages = &firm.messages;
    deps.env.user_level = 1;
    deps.session = &s();
    deps.hosts = &hosts;
  }

  std::string text(Ts2toWindow& w, const char* box) { return from_q(w.box(box)->text()); }

  std::unique_ptr<flows::Ts2to> program;
  grid::HostRegistry hosts;
  Ts2toDeps deps;
};

TEST_F(Ts2toWindowTest, BothStatesShowTheirFieldsAndButtons) {
  Ts2toWindow w(*program, deps);
  ASSERT_TRUE(test::show_active(w));
  EXPECT_EQ(from_q(w.windowTitle()), flows::kTs2toTitle);
  EXPECT_EQ(text(w, "txtLopad"), "MAGAZIN");
  EXPECT_EQ(text(w, "txtBene"), "CLIENT CINCI");
  EXPECT_EQ(text(w, "txtDat1"), "02.01.2027");
  EXPECT_EQ(text(w, "txtDat2"), "03.01.2027");
  EXPECT_EQ(text(w, "txtNrdo"), "1");
  EXPECT_EQ(text(w, "txtData"), "20.01.2027");
  struct State {
    bool lopad, bene;
    const char* button1;
    bool erori;
  };
  auto shows = [&](const State& want) {
    EXPECT_EQ(w.box("txtLopad")->isEnabled(), want.lopad);
    EXPECT_EQ(w.box("txtBene")->isEnabled(), want.bene);
    // The ampersand that marks the shortcut key is part of the button text, so it is removed
    // before comparing.
    EXPECT_EQ(w.button(1)->text().remove('&'), want.button1);
    EXPECT_EQ(w.button(2)->text().remove('&'), "Renunta");
    EXPECT_EQ(w.button(3)->isEnabled(), want.erori);
  };
  shows({true, false, "Select", false});
  w.sre(1);
  ASSERT_TRUE(program->sel);
  shows({false, true, "Start", true});
  QWidget* avizat = nullptr;
  // The window does not expose its list, so it is looked for by object name among the top-level
  // widgets.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == "avizat" && top->isVisible()) avizat = top;
  EXPECT_NE(avizat, nullptr) << "the selection stays open beside the screen";
  w.sre(2);
  shows({true, false, "Select", false});
  for (QWidget* top : QApplication::topLevelWidgets()) {
    EXPECT_FALSE(top->objectName() == "avizat" && top->isVisible());
  }
}

TEST_F(Ts2toWindowTest, ARightClickPicksTheBeneficiaryAndStartWritesTheHandOver) {
  Ts2toWindow w(*program, deps);
  ASSERT_TRUE(test::show_active(w));
  w.sre(1);
  ASSERT_TRUE(program->sel);
  std::string title;
  // The handler is set up before the click is sent, because pick blocks in the modal list until
  // ok_click ends it.
  test::when_window_opens("wbr_lopae", [&](QWidget& m) {
    auto& list = dynamic_cast<grid::Wbr1&>(m);
    title = from_q(list.tba().text());
    // The second row, "CLIENT SASE".
    ASSERT_TRUE(s().area("lopae")->skip(1));
    list.ok_click();
  });
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(2, 2));
  // sendEvent is synchronous: when it returns, the list is closed and the choice is already in the
  // box.
  QApplication::sendEvent(w.box("txtBene"), &click);
  EXPECT_EQ(title, flows::kTs2toDestinatii);
  EXPECT_EQ(text(w, "txtBene"), "CLIENT SASE");
  EXPECT_EQ(program->dest1, rt::Decimal(6));
  w.sre(1);
  EXPECT_FALSE(program->sel);
  // One line is written for each of the articles 10 and 20 of the "ts" document.
  EXPECT_EQ(handover_lines().size(), 2u);
  EXPECT_EQ(text(w, "txtNrdo"), "2");
  for (auto& h : firm.live("fisdoc")) {
    // The firm's other documents are in fisdoc too, so just the headers of form "to" are checked.
    if (lib::trimmed(h["fetr"].text()) != "to") continue;
    EXPECT_EQ(h["dest"].number(), rt::Decimal(6));
  }
}

TEST_F(Ts2toWindowTest, AWrongDateIsSaidAndSelectsNothing) {
  Ts2toWindow w(*program, deps);
  ASSERT_TRUE(test::show_active(w));
  // February has no 31st, so take_boxes refuses the text and sre returns before the program's
  // select is called.
  w.box("txtDat1")->setText("31.02.2027");
  w.sre(1);
  EXPECT_FALSE(program->sel);
  ASSERT_FALSE(firm.messages.texts("ww").empty());
  EXPECT_EQ(firm.messages.texts("ww").back(), "Data nu este corecta: 31.02.2027");
}

}  // namespace
}  // namespace ui

/*
 * Opens the real Qt dialogs and status line of QtMessages and answers them with simulated clicks
 * and keys. The calls block until answered, so a test first registers a when_modal_opens callback
 * or starts a timer, then makes the call and checks its result. Dialogs and buttons are found by
 * object name, which makes those names part of what is tested. The later tests cover the status
 * line and where keys go while a message waits.
 */
#include "ui/base/dialogs/qt_messages.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

// msgs is a member, so it is constructed before SetUp runs; the QtMessages constructor therefore
// cannot count on the application that SetUp asks for.
class QtMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override { test::app(); }
  QtMessages msgs;
};

// A failed ASSERT_NE returns from this helper only, and the calling lambda carries on after it.
void click(QWidget& dlg, const char* button) {
  auto* b = dlg.findChild<QPushButton*>(button);
  ASSERT_NE(b, nullptr) << button;
  QTest::mouseClick(b, Qt::LeftButton);
}

TEST_F(QtMessagesTest, NudaShowsCentredRowsAndGivesThePressedButton) {
  struct Case {
    const char* button;
    int result;
  } cases[] = {{"nuda_da", lib::kNuda_Da}, {"nuda_nu", lib::kNuda_Nu}};
  for (const auto& c : cases) {
    // Filled inside the callback and compared after nuda returns, so the dialog is touched only
    // while it is open.
    std::vector<std::string> rows;
    std::string caption;
    test::when_modal_opens([&](QWidget& dlg) {
      caption = dlg.windowTitle().toStdString();
      for (int i = 1; i <= 3; ++i) {
        rows.push_back(dlg.findChild<QLabel*>(QString("nuda_b%1").arg(i))->text().toStdString());
      }
      QTest::keyClick(&dlg, Qt::Key_Escape);  // only a button closes it
      EXPECT_TRUE(dlg.isVisible());
      click(dlg, c.button);
    });
    EXPECT_EQ(msgs.nuda("Stergeti\r\nlinia?", "Intrebare"), c.result);
    EXPECT_EQ(caption, "Intrebare");
    // Each row is centred in 40 columns: (40 - 8) / 2 = 16 spaces on both sides of "Stergeti", (40
    // - 6) / 2 = 17 around "linia?", and the row without text is 40 spaces.
    EXPECT_EQ(rows,
              (std::vector<std::string>{std::string(16, ' ') + "Stergeti" + std::string(16, ' '),
                                        std::string(17, ' ') + "linia?" + std::string(17, ' '),
                                        std::string(40, ' ')}));
  }
}

TEST_F(QtMessagesTest, SterNumbersYesFirstAndDefaultsToNu) {
  test::when_modal_opens([](QWidget& dlg) {
    EXPECT_EQ(dlg.findChild<QLabel*>("delnr")->text().trimmed().toStdString(), "12");
    click(dlg, "ster_da");
  });
  EXPECT_EQ(msgs.ster(12), 1);
  test::when_modal_opens([](QWidget& dlg) {
    auto* nu = dlg.findChild<QPushButton*>("ster_nu");
    // The default button is the one Enter presses, so a stray Enter answers no.
    EXPECT_TRUE(nu->isDefault());
    click(dlg, "ster_nu");
  });
  EXPECT_EQ(msgs.ster(3), 2);
}

TEST_F(QtMessagesTest, WarningsThroughTheInterfaceOpenTheirWindowsUntilOk) {
  struct Case {
    const char* window;
    const char* caption;
    // Calling through lib::Messages& checks that the overrides are reached by virtual dispatch, as
    // callers holding only the interface reach them.
    void (*call)(lib::Messages&);
  } cases[] = {
      {"warn4", "", [](lib::Messages& m) { m.warn("Stoc insuficient"); }},
      {"gwarn", " ATENTIE ! ", [](lib::Messages& m) { m.gwarn("Stoc insuficient"); }},
  };
  for (const Case& c : cases) {
    std::string name, caption;
    bool shows_text = false;
    test::when_modal_opens([&](QWidget& dlg) {
      name = dlg.objectName().toStdString();
      caption = dlg.windowTitle().toStdString();
      // Any label may carry the text, with padding around it, so this test does not depend on the
      // layout of the window.
      for (auto* l : dlg.findChildren<QLabel*>()) {
        shows_text |= l->text().trimmed() == "Stoc insuficient";
      }
      // The button's name is the window's name plus "_ok", for example "warn4_ok".
      click(dlg, (std::string(c.window) + "_ok").c_str());
    });
    c.call(msgs);
    EXPECT_EQ(name, c.window);
    EXPECT_EQ(caption, c.caption);
    EXPECT_TRUE(shows_text) << c.window;
  }
}

// msgbox and msgbox1 take no icon or button argument: what is checked here is worked out from the
// title and the lines alone.
TEST_F(QtMessagesTest, MsgboxQuestionGivesThePressedButtonOthersOk) {
  test::when_modal_opens([](QWidget& w) {
    auto& mb = static_cast<QMessageBox&>(w);
    EXPECT_EQ(mb.icon(), QMessageBox::Question);
    EXPECT_EQ(mb.defaultButton(), mb.button(QMessageBox::No));
    mb.button(QMessageBox::Yes)->click();
  });
  EXPECT_EQ(msgs.msgbox("Continuati?", {"Se sterg datele"}), lib::kYes);

  test::when_modal_opens([](QWidget& w) {
    auto& mb = static_cast<QMessageBox&>(w);
    EXPECT_EQ(mb.icon(), QMessageBox::Critical);
    EXPECT_EQ(mb.text().toStdString().find('\n'), std::string::npos);  // "" line left out
    mb.button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(msgs.msgbox("Eroare de configurare!", {"Nu se poate accesa", ""}), lib::kOk);

  test::when_modal_opens([](QWidget& w) {
    auto& mb = static_cast<QMessageBox&>(w);
    EXPECT_EQ(mb.icon(), QMessageBox::Critical);
    QTest::keyClick(&mb, Qt::Key_Return);  // the default: No
  });
  EXPECT_EQ(msgs.msgbox1("Initializare ferestre?", {"Sigur?"}), lib::kNo);
}

TEST_F(QtMessagesTest, OkCancelAsksWithAQuestionIconAndCancelAsTheDefault) {
  std::string caption;
  test::when_modal_opens([&](QWidget& w) {
    auto& mb = static_cast<QMessageBox&>(w);
    caption = mb.windowTitle().toStdString();
    EXPECT_EQ(mb.text().toStdString(), "Stergeti ?");
    EXPECT_EQ(mb.icon(), QMessageBox::Question);
    EXPECT_EQ(mb.defaultButton(), mb.button(QMessageBox::Cancel));
    mb.button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(msgs.okcancel("surub", "Stergeti ?"), lib::kOk);
  EXPECT_EQ(caption, "surub");

  // Return presses the default button and Escape the cancel button of a message box; both must end
  // as kCancel, so only a deliberate choice of Ok confirms.
  test::when_modal_opens([](QWidget& w) { QTest::keyClick(&w, Qt::Key_Return); });
  EXPECT_EQ(msgs.okcancel("surub", "Stergeti ?"), lib::kCancel);
  test::when_modal_opens([](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); });
  EXPECT_EQ(msgs.okcancel("surub", "Stergeti ?"), lib::kCancel);
}

TEST_F(QtMessagesTest, WwShowsTimesAndClearsTheStatusLine) {
  // With 1 the text is still standing when ww returns, unlike the 0.3 below, which waits and
  // leaves the line empty.
  msgs.ww(1, "INDEXARE..");
  EXPECT_EQ(msgs.status_text(), "INDEXARE..");
  QElapsedTimer t;
  t.start();
  msgs.ww(0.3, "Scurt");
  // The wait is 300 ms; the lower bound of 250 leaves room for a timer that fires slightly early.
  EXPECT_GE(t.elapsed(), 250);
  EXPECT_EQ(msgs.status_text(), "");
  msgs.ww(1, "Ramane");
  msgs.ww(0);
  EXPECT_EQ(msgs.status_text(), "");
  msgs.ww(-2, "nimic");  // does nothing, waits for nothing
  EXPECT_EQ(msgs.status_text(), "");
  // A timed message ends early on a key.
  QWidget target;
  target.show();
  // ww blocks in its own wait, so the key has to be scheduled beforehand and arrives from inside
  // that wait.
  QTimer::singleShot(50, &target, [&] { QTest::keyClick(&target, Qt::Key_A); });
  t.restart();
  EXPECT_EQ(msgs.ww(5, "Apasati"), "");
  // Far below the 5 seconds asked for, so it was the key that ended the wait.
  EXPECT_LT(t.elapsed(), 2000);
}

TEST_F(QtMessagesTest, TheKeyThatAnswersAMessageGoesNoFurther) {
  QLineEdit box;
  ASSERT_TRUE(test::show_active(box));
  box.setFocus();
  // The box has the focus, so without interception X would be typed into it.
  QTimer::singleShot(50, &box, [&] { QTest::keyClick(&box, Qt::Key_X); });
  msgs.ww(-1, "Valoare numerica invalida!");
  QTimer::singleShot(50, &box, [&] { QTest::keyClick(&box, Qt::Key_Y); });
  // Key_Y sent without Shift carries the text "y", hence the lower case result.
  EXPECT_EQ(msgs.inkey(5), 'y');
  EXPECT_EQ(box.text().toStdString(), "");
  // With no message waiting, keys must reach the box again; this would fail if the interception
  // outlived the wait.
  QTest::keyClick(&box, Qt::Key_Z);
  EXPECT_EQ(box.text().toStdString(), "z");
}

TEST_F(QtMessagesTest, AWindowOpenedByTheClickThatEndsAMessageTakesItsKeys) {
  // The click on a button while the message shows opens a box of its own before the wait
  // returns; what is typed there is the box's.
  QPushButton button("Compara");
  ASSERT_TRUE(test::show_active(button));
  std::string typed;
  // The handler runs inside the wait of ww, and dlg.exec() nests a second event loop there. If the
  // message still took the keys at that point, "12" would never reach the edit and typed would
  // stay empty.
  QObject::connect(&button, &QPushButton::clicked, [&] {
    QDialog dlg;
    auto* edit = new QLineEdit(&dlg);
    // Started before exec(), which blocks; the timer then fires in the dialog's own loop.
    QTimer::singleShot(50, &dlg, [&] {
      edit->setFocus();
      QTest::keyClicks(edit, "12");
      typed = edit->text().toStdString();
      dlg.accept();
    });
    dlg.exec();
  });
  QTimer::singleShot(50, &button, [&] { QTest::mouseClick(&button, Qt::LeftButton); });
  msgs.ww(2, "Documentul a fost creat.");
  EXPECT_EQ(typed, "12");
}

}  // namespace
}  // namespace ui

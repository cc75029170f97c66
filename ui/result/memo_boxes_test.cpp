/*
 * Drives the widgets Cedb1 and Cntnhlp inside a real Frm and checks what the user would see and
 * what ends up in the data. A test builds the form from the fixture's env(), adds the box as its
 * child, gives it a contents list and then works it through clicks, keys or emitted signals.
 * Results are read back from the widgets and from the variables they are bound to. A window that
 * opens modally is worked from a callback registered before the key or signal that opens it.
 */
#include "ui/result/memo_boxes.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "runtime/session/session.h"
#include "testing/temp_dir.h"
#include "ui/base/controls/edb.h"
#include "ui/base/controls/edb1.h"
#include "ui/base/controls/small_classes.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/tb.h"
#include "ui/base/forms/test_app.h"
#include "ui/base/work_areas/session_context.h"
#include "ui/result/text_window.h"

namespace ui {
namespace {

using rt::Value;

// Holds one character variable, one empty memo and one filled memo, so a test can tell text from
// no text and a memo from a plain string. env() hands out pointers to vars and msgs; the form is a
// local of the test body and so ends before them.
class MemoBoxesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::app();
    vars.set("nota", Value::character("scurta"));
    vars.set("notam", Value::memo(""));
    vars.set("txt2", Value::memo("al doilea"));
  }
  FormEnv env() {
    FormEnv e;
    e.context = &vars;
    e.messages = &msgs;
    return e;
  }
  Variables vars;
  lib::ScriptedMessages msgs;
};

TEST_F(MemoBoxesTest, MarksShowWhichContentsHoldText) {
  Frm f(env());
  auto* box = child<Cedb1>(&f);
  // The descriptions go in before the contents: MemoCycle pads them while it takes the contents,
  // so the third content gets "-". In the other order the two given descriptions would replace the
  // padded list.
  box->set_descr_list("sir de 69 caractere,text");
  box->set_cs_list("m.nota,m.notam,m.txt2");
  EXPECT_TRUE(box->mark_visible(0));
  EXPECT_FALSE(box->mark_visible(1));
  EXPECT_TRUE(box->mark_visible(2));
  EXPECT_EQ(from_q(box->cmd1->statusTip()),
            "NOTA: <sir de 69 caractere> | NOTAM: <text> | TXT2: <-> | ");
  EXPECT_EQ(from_q(box->edb1->statusTip()), std::string(kCedb1Status));
  EXPECT_EQ(box->cmd1->toolTip(), "schimba continut");
}

TEST_F(MemoBoxesTest, TheCaptionAndTheCycleButtonFollowTheNumberOfContents) {
  Frm f(env());
  auto* box = child<Cedb1>(&f);
  struct Case {
    const char* list;
    bool caption, button;
  };
  // Two contents show caption and button, one shows the caption alone, none hides both; the edit
  // box stays in each case.
  for (const Case& c :
       {Case{"m.nota,m.notam", true, true}, Case{"m.notam", true, false}, Case{"", false, false}}) {
    box->set_cs_list(c.list);
    EXPECT_EQ(box->tb1->isVisibleTo(box), c.caption) << c.list;
    EXPECT_EQ(box->cmd1->isVisibleTo(box), c.button) << c.list;
    EXPECT_TRUE(box->edb1->isVisibleTo(box)) << c.list;
  }
}

TEST_F(MemoBoxesTest, TheCycleButtonGoesBackAndForthAndRebindsTheEditBox) {
  Frm f(env());
  auto* box = child<Cedb1>(&f);
  box->set_cs_list("m.nota,m.notam,m.txt2");
  EXPECT_EQ(box->edb1->toPlainText(), "scurta");
  EXPECT_EQ(box->tb1->toolTip(), "NOTA (sir de 69 caractere)");
  std::vector<int> seen;
  std::vector<std::string> pictures;
  // From index 0 of three the clicks show 1, 2, 1, 0, 1. The picture tells where the next click
  // goes: it turns to back on reaching 2 and to forward on reaching 0.
  for (int i = 0; i < 5; ++i) {
    box->cmd1->click();
    seen.push_back(box->rules().csi());
    pictures.push_back(box->picture());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 0, 1}));
  EXPECT_EQ(pictures,
            (std::vector<std::string>{"arrow_forward.png", "arrow_back.png", "arrow_back.png",
                                      "arrow_forward.png", "arrow_forward.png"}));
  EXPECT_EQ(box->edb1->control_source(), "m.notam");
  // The description in brackets follows index 1, while the name before it is still NOTA.
  EXPECT_EQ(box->tb1->toolTip(), "NOTA (text)");
  box->cmd1->click();
  EXPECT_EQ(box->edb1->control_source(), "m.txt2");
  EXPECT_EQ(box->edb1->toPlainText(), "al doilea");
}

TEST_F(MemoBoxesTest, CtrlRightWritesTheTextAndShowsTheNextContent) {
  Frm f(env());
  auto* box = child<Cedb1>(&f);
  box->set_cs_list("m.nota,m.notam");
  box->set_csi(1);
  EXPECT_FALSE(box->mark_visible(1));
  box->edb1->setPlainText("nota lunga");
  // setPlainText changed the widget alone, so the key has to write the text to m.notam before the
  // box is bound to the next content. With two contents, index 1 leads to 0 in either direction.
  QTest::keyClick(box->edb1, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(vars.get("notam").text(), "nota lunga");
  EXPECT_TRUE(box->mark_visible(1));
  EXPECT_EQ(box->rules().csi(), 0);
  EXPECT_EQ(box->edb1->toPlainText(), "scurta");
}

TEST_F(MemoBoxesTest, CtrlEnterOpensAMemoInATextWindowAndNothingElse) {
  Frm f(env());
  auto* box = child<Cedb1>(&f);
  box->set_cs_list("m.nota,m.txt2");
  int opened = 0;
  QTest::keyClick(box->edb1, Qt::Key_Return, Qt::ControlModifier);  // m.nota is no memo
  box->set_csi(1);
  // Registered before the key press, since the callback runs while keyClick is still under way;
  // the locals it captures by reference are alive then.
  test::when_modal_opens([&](QWidget& m) {
    ++opened;
    auto& w = static_cast<NoteWindow&>(m);
    EXPECT_EQ(w.edit()->toPlainText(), "al doilea");
    EXPECT_FALSE(w.edit()->isReadOnly());
    w.edit()->setPlainText("schimbat");
    w.ok()->click();
  });
  QTest::keyClick(box->edb1, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(vars.get("txt2").text(), "schimbat");
  EXPECT_EQ(box->edb1->toPlainText(), "schimbat");

  box->edb1->setEnabled(false);  // a right click on the button still shows the text
  bool read_only = false;
  test::when_modal_opens([&](QWidget& m) {
    auto& w = static_cast<NoteWindow&>(m);
    read_only = w.edit()->isReadOnly();
    // Read-only stops typing but not setPlainText, so the window does hold the new text when OK is
    // pressed and must drop it: m.txt2 keeps "schimbat".
    w.edit()->setPlainText("nu se scrie");
    w.ok()->click();
  });
  Q_EMIT box->cmd1->customContextMenuRequested({});
  EXPECT_TRUE(read_only);
  EXPECT_EQ(vars.get("txt2").text(), "schimbat");
}

// Gives the help pane a real table vzhelp with one row, whose memo field details holds the text
// the pane shows.
class HelpPaneTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    tst::TempDirTest::SetUp();
    test::app();
    auto t = session.create_table(file("vzhelp.dbf"), {{"details", 'M', 4, 0}}, "vzhelp");
    ASSERT_TRUE(t);
    ASSERT_TRUE(session.insert_into("vzhelp", {{"details", Value::memo("ajutor")}}));
  }
  FormEnv env() {
    FormEnv e;
    e.context = &ctx;
    e.messages = &msgs;
    return e;
  }
  rt::Session session;
  Variables vars;
  // Built from session and vars, so it must stay declared after them: members are initialised in
  // the order of declaration.
  SessionContext ctx{session, vars};
  lib::ScriptedMessages msgs;
};

TEST_F(HelpPaneTest, OpeningWidensTheWindowOverTheMainWindowsFreeWidthAndCentresIt) {
  QWidget main;
  main.setGeometry(0, 0, 1280, 900);
  Frm w(env());
  w.resize(600, 400);
  auto* pane = child<Cntnhlp>(w, QRect(588, 0, Cntnhlp::kStripWidth, 400), &main);
  EXPECT_TRUE(w.no_dimlimit);
  EXPECT_EQ(pane->hostmnw(), 588);
  EXPECT_EQ(w.maximumHeight(), 800);
  pane->cedb1->refresh();
  EXPECT_EQ(pane->cedb1->edb1->toPlainText(), "ajutor");
  EXPECT_EQ(pane->cedb1->tb1->text(), "vzhelp.details");

  ASSERT_TRUE(test::show_active(w));
  // Starts from a closed pane, so that the press on the strip below is the one that opens it.
  pane->set_open(false);
  EXPECT_EQ(w.width(), 600);
  EXPECT_FALSE(pane->cedb1->isVisibleTo(pane));

  QTest::mousePress(pane->shp1, Qt::LeftButton);  // the strip opens it
  EXPECT_TRUE(pane->open());
  // The text gets 1280 - (600 - 10) - 20 = 670 pixels, which makes the window 1270 wide and puts
  // its left edge at (1280 - 1260) / 2 = 10.
  EXPECT_EQ(pane->cedb1->width(), 670);
  EXPECT_EQ(w.width(), 600 + 670);
  EXPECT_EQ(w.minimumWidth(), Cntnhlp::kStripWidth + 670 + 588);
  EXPECT_EQ(w.x(), (1280 - (1270 - 10)) / 2);
  EXPECT_TRUE(pane->cedb1->isVisibleTo(pane));

  QTest::mousePress(pane->img1, Qt::LeftButton);  // and the picture closes it
  EXPECT_FALSE(pane->open());
  EXPECT_EQ(w.width(), 600);
  EXPECT_EQ(pane->width(), Cntnhlp::kStripWidth);
  // The minimum width has to fall together with the pane: Qt does not let a widget get narrower
  // than its minimum, so the open value, above 1258, would keep the window from returning to 600.
  EXPECT_EQ(w.minimumWidth(), Cntnhlp::kStripWidth + 588);
  EXPECT_EQ(w.x(), (1280 - 590) / 2);
}

}  // namespace
}  // namespace ui

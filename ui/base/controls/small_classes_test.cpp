/*
 * Exercises the check-box cell's callbacks and the small controls through real focus changes and
 * clicks. The callbacks are lambdas that record their calls or answer from a local flag, so a test
 * can change the flag and act again to see the other branch. The focus tests show their window as
 * active first, because Qt gives a widget the focus only in an active window.
 */
#include "ui/base/controls/small_classes.h"

#include <gtest/gtest.h>

#include <fstream>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/controls/chk_cell.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

TEST(ChkCellCallbacks, EntryIsAskedOfTheContainerOrTheHostAndExitIsNeverRefused) {
  test::app();
  ChkCell cell;
  cell.set_control_source("tran.cant");
  cell.hostproc = "comtranz";
  std::vector<std::string> ran;
  bool flag_left = true;  // what the host procedure leaves in chk_when
  // Records module and routine as one string and gives back flag_left, so the test sees both which
  // routine was asked and how its answer is used.
  cell.run_host = [&](std::string_view module, std::string_view routine, ChkCell&) {
    ran.push_back(std::string(module) + ":" + std::string(routine));
    return flag_left;
  };
  EXPECT_TRUE(cell.entry_check());  // empty: allowed, nothing called
  EXPECT_TRUE(ran.empty());

  cell.proc_when = ".";
  EXPECT_TRUE(cell.entry_check());  // no ck_when on the container
  cell.ck_when = [](ChkCell&) { return false; };
  EXPECT_FALSE(cell.entry_check());

  cell.proc_when = "w";  // one character: after the field's name
  EXPECT_TRUE(cell.entry_check());  // the procedure did not touch the flag
  flag_left = false;
  EXPECT_FALSE(cell.entry_check());
  // Both checks with "w" ran the same routine, "cant" from the control source plus "w"; the checks
  // with "." went to the container and left no entry.
  EXPECT_EQ(ran, (std::vector<std::string>{"comtranz:cantw", "comtranz:cantw"}));

  ran.clear();
  int container_valid = 0;
  cell.ck_valid = [&](ChkCell&) { ++container_valid; };
  cell.proc_valid = ".";
  cell.exit_check();
  // A longer name is run as it stands, without the field's name in front.
  cell.proc_valid = "valcant";
  cell.exit_check();
  EXPECT_EQ(container_valid, 1);
  EXPECT_EQ(ran, (std::vector<std::string>{"comtranz:valcant"}));
  EXPECT_TRUE(cell.text().isEmpty());
}

TEST(ChkCellCallbacks, TheColumnIsLightenedWhileTheCellHasTheFocus) {
  test::app();
  QWidget w;
  auto* cell = new ChkCell(&w);
  auto* other = new QPushButton("x", &w);
  other->move(0, 40);
  // Adding 20 gives 220, 120 and 270, the last capped at 255. Taking 20 off again would give 235
  // there, so the old colour has to be remembered, which pbcolor_ shows at the end.
  Colour column = rgb(200, 100, 250);
  cell->gfcoffset = 20;
  cell->column_backcolor = [&] { return column; };
  cell->set_column_backcolor = [&](Colour c) { column = c; };
  ASSERT_TRUE(test::show_active(w));
  other->setFocus();
  cell->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(column, rgb(220, 120, 255));
  other->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(column, rgb(200, 100, 250));
  EXPECT_EQ(cell->pbcolor_, rgb(200, 100, 250));
}

TEST(SmallClasses, CaptionsAndSettings) {
  test::app();
  QWidget w;
  struct Case {
    QAbstractButton* button;
    QString text;
  };
  // The Ok caption is written "\<Ok" in the constructor and must arrive as Qt's "&Ok".
  for (const Case& c : {Case{new Cmd(&w), "Cmd1"}, Case{new Cmdsep(&w), ""}, Case{new Cmdt(&w), ""},
                        Case{new OkButton(&w), "&Ok"}, Case{new Opt(&w), "Option1"}}) {
    EXPECT_EQ(c.button->text(), c.text);
  }
  EXPECT_EQ(Tlb().windowTitle(), "Toolbar1");
  EXPECT_EQ(Lnv(&w).frameShape(), QFrame::VLine);
  EXPECT_EQ(Lnh(&w).frameShape(), QFrame::HLine);

  Tblb label(&w);
  EXPECT_TRUE(label.isReadOnly());
  EXPECT_EQ(label.focusPolicy(), Qt::NoFocus);
  EXPECT_FALSE(label.saveoldvalue);
  Tbs shown(&w);
  EXPECT_TRUE(shown.isReadOnly());
  EXPECT_FALSE(shown.clear_inputmask);
}

TEST(SmallClasses, AnOkButtonClosesItsWindow) {
  test::app();
  FormEnv env;
  Frm f(env);
  auto* ok = new OkButton(&f);
  ASSERT_TRUE(test::show_active(f));
  ok->click();
  // The form is a local of the test, so it can still be asked after its release.
  EXPECT_TRUE(f.released());
}

TEST(SmallClasses, TheAmountBoxTakesItsMaskOffWhileItHasTheFocus) {
  test::app();
  QWidget w;
  auto* box = new Tbs1(&w);
  auto* other = new QPushButton("x", &w);
  other->move(0, 40);
  // Must be on before the focus arrives, since the mask is taken off in the focus-in event.
  box->clear_inputmask = true;
  EXPECT_EQ(box->inputmask(), "99,999,999.99");
  ASSERT_TRUE(test::show_active(w));
  box->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(box->inputmask(), "");
  EXPECT_EQ(box->inputmask_, "99,999,999.99");
  other->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(box->inputmask(), "99,999,999.99");
}

TEST(SmallClasses, TheDigitBoxIsChangedOnlyByItsWindow) {
  test::app();
  Chkdigit d;
  EXPECT_EQ(d.text(), "0");
  int clicks = 0;
  d.on_click = [&] {
    ++clicks;
    d.setText("2");
  };
  // click() goes through nextCheckState() as a mouse click does; the check state stays and only
  // the handler changes the digit.
  d.click();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(d.isChecked());
  EXPECT_EQ(d.text(), "2");
}

TEST(SmallClasses, TheLogonScriptBoxFollowsTheScriptAndItsHelpers) {
  test::app();
  tst::TempDir dir;
  lib::ScriptedMessages shown;
  Cncc c(shown);
  c.script = dir.file("logon.bat");
  std::string opened;
  c.open_editor = [&](const std::string& p) { opened = p; };
  c.refresh();
  EXPECT_FALSE(c.chk1->isChecked());
  c.cmd1->click();
  EXPECT_EQ(shown.texts("msgbox"), std::vector<std::string>{"Fisierul " + c.script + " nu exista"});
  EXPECT_TRUE(opened.empty());

  // The helper must create the file and not just answer true, because the button looks at the disk
  // before it opens the editor.
  c.script_make = [&] {
    std::ofstream(c.script) << "@echo off\n";
    return true;
  };
  bool may_delete = false;
  c.script_del = [&] { return may_delete; };
  c.chk1->click();
  EXPECT_TRUE(c.chk1->isChecked());
  c.cmd1->click();
  EXPECT_EQ(opened, c.script);
  c.chk1->click();  // the helper refuses: the box stays ticked
  EXPECT_TRUE(c.chk1->isChecked());
  // The helper now answers true but removes nothing: the box follows the answer and does not look
  // at the file.
  may_delete = true;
  c.chk1->click();
  EXPECT_FALSE(c.chk1->isChecked());
}

}  // namespace
}  // namespace ui

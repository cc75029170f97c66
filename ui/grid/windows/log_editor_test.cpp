/*
 * Checks, with a log written to a temporary folder, that modilog opens one visible editor under
 * the given parent with the cursor at the end.
 */
#include "ui/grid/windows/log_editor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <fstream>
#include <vector>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/dialogs/text_file_editor.h"
#include "ui/base/forms/test_app.h"

namespace grid {
namespace {

class LogEditor : public tst::TempDirTest {
 protected:
  void SetUp() override { ui::test::app(); }
  lib::ScriptedMessages msgs;
};

TEST_F(LogEditor, ModilogOpensTheLogWithTheCursorAfterItsLastCharacter) {
  const std::string log = file("total_log.txt");
  // The log ends with a line break, so the cursor stands in an empty last block and the text "
  // -<" is in the block before it.
  std::ofstream(log, std::ios::binary) << " -> 01.01.2027 10:00\r\n\r\n   tt=\t12 sec\r\n  -<\r\n";
  QWidget main_window;
  // With "nowait" the call returns while the editor is open, which lets the test inspect it.
  ASSERT_TRUE(lib::modilog(log_editor(msgs, &main_window), log, "nowait"));
  std::vector<ui::TextFileEditor*> editors;
  for (QWidget* c : main_window.findChildren<QWidget*>())
    if (auto* e = dynamic_cast<ui::TextFileEditor*>(c)) editors.push_back(e);
  ASSERT_EQ(editors.size(), 1u);
  ui::TextFileEditor* w = editors[0];
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->file(), log);
  const QTextCursor c = w->edit->textCursor();
  EXPECT_TRUE(c.atEnd());
  EXPECT_FALSE(c.hasSelection());
  EXPECT_EQ(c.block().previous().text(), QString("  -<"));
  w->close();
}

}  // namespace
}  // namespace grid

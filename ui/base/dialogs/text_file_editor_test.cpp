/*
 * Runs the editor on real files in a temporary folder and compares bytes, since line ends are what
 * could change unnoticed. It covers how file offsets become cursor positions, what is written back
 * and when, the modal call, and files that are missing or cannot be written. Messages go to a
 * scripted object, so the tests can read what the user would be told.
 */
#include "ui/base/dialogs/text_file_editor.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <fstream>
#include <iterator>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

class TextFileEditorTest : public tst::TempDirTest {
 protected:
  void SetUp() override { test::app(); }
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string p = file(name);
    // Binary mode keeps CR and LF as given, and the temporary stream closes at the end of the
    // statement, so the file is complete before its path is returned.
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  static std::string read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  lib::ScriptedMessages msgs;
};

TEST_F(TextFileEditorTest, ByteCountsOfTheFileBecomeTheCursorAcrossLineEnds) {
  const std::string log = write("log.txt", "linia 1\r\nlinia \xe2\r\nultima");  // 24 bytes
  struct Case {
    int64_t start, end;
    int anchor, position;
  };
  // The 24 bytes hold two CR LF pairs, each counted as one character, so the text ends at 22.
  const Case cases[] = {{24, 24, 22, 22},   // after the last character
                        {9, 9, 8, 8},       // the start of the second line
                        {0, 7, 0, 7},       // the first line selected
                        {8, 8, 8, 8},       // between CR and LF: the next line
                        {-5, 900, 0, 22}};  // held within the text
  for (const Case& c : cases) {
    TextFileEditor w(log, c.start, c.end, msgs);
    const QTextCursor cur = w.edit->textCursor();
    EXPECT_EQ(cur.anchor(), c.anchor) << c.start;
    EXPECT_EQ(cur.position(), c.position) << c.end;
  }
  TextFileEditor w(log, 24, 24, msgs);
  EXPECT_TRUE(w.edit->textCursor().atEnd());
  // The single byte \xe2 of the file is one character in the box; only this UTF-8 literal needs
  // two bytes for it.
  EXPECT_EQ(w.edit->toPlainText(), QString::fromUtf8("linia 1\nlinia \xc3\xa2\nultima"));
}

TEST_F(TextFileEditorTest, AChangedTextIsWrittenBackWithTheFilesLineEnds) {
  const std::string crlf = write("crlf.txt", "a\r\nb\r\n");
  const std::string mixed = write("mixed.txt", "a\nb\rc\r\n");
  const std::string lf = write("lf.txt", "a\nb\n");
  {
    // Offset 6 is the size of the file, so the insertion goes to the end.
    auto* w = edit_text_file(crlf, 6, 6, "NOWAIT", msgs);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    w->edit->insertPlainText("c\n");
    w->close();  // deletes itself
  }
  // close() saves before it returns, so the file can be read at once; the typed "\n" has become CR
  // LF.
  EXPECT_EQ(read(crlf), "a\r\nb\r\nc\r\n");
  {
    TextFileEditor w(lf, 0, 0, msgs);
    w.edit->insertPlainText("0\n");
    EXPECT_TRUE(w.save());
  }
  EXPECT_EQ(read(lf), "0\na\nb\n");
  {
    TextFileEditor w(mixed, 0, 0, msgs);  // only looked at
    w.close();
  }
  // An untouched text is not rewritten; otherwise the mixed ends would have come out as
  // "a\r\nb\r\nc\r\n".
  EXPECT_EQ(read(mixed), "a\nb\rc\r\n");
  EXPECT_TRUE(msgs.texts("ww").empty());
}

TEST_F(TextFileEditorTest, TheModalEditorHoldsTheCallerUntilClosed) {
  const std::string log = write("total_log.txt", "x\r\n");
  bool seen = false;
  test::when_modal_opens([&](QWidget& m) {
    auto* w = dynamic_cast<TextFileEditor*>(&m);
    ASSERT_NE(w, nullptr);
    seen = w->edit->textCursor().atEnd();
    w->edit->insertPlainText("y");
    w->close();
  });
  // The call returns only after the callback has closed the window, and gives null because the
  // window is destroyed by then.
  EXPECT_EQ(edit_text_file(log, 3, 3, "", msgs), nullptr);
  EXPECT_TRUE(seen);
  EXPECT_EQ(read(log), "x\r\ny");
}

TEST_F(TextFileEditorTest, AFileNotThereOpensEmptyAndAnUnwritableOneIsTold) {
  const std::string fresh = file("new.txt");
  {
    TextFileEditor w(fresh, 0, 0, msgs);
    EXPECT_TRUE(w.edit->toPlainText().isEmpty());
    w.close();
  }
  EXPECT_FALSE(std::filesystem::exists(fresh));  // nothing typed, nothing made
  const std::string blocked = file("no/such/folder/log.txt");
  TextFileEditor w(blocked, 0, 0, msgs);
  w.edit->insertPlainText("z");
  // Given in advance because save() reports its failure with ww(-1), a message that waits for a
  // key.
  msgs.press(13);
  EXPECT_FALSE(w.save());
  const auto ww = msgs.texts("ww");
  // Exactly one: opening a path that does not exist reports nothing, only the failed write does.
  ASSERT_EQ(ww.size(), 1u);
  EXPECT_NE(ww[0].find(blocked), std::string::npos);
}

}  // namespace
}  // namespace ui

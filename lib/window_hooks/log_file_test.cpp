/*
 * Writes real files into a temporary folder and checks the sizes reported for them, then records
 * the requests modilog makes through a lambda in place of an editor.
 */
#include "lib/window_hooks/log_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "testing/temp_dir.h"

namespace lib {
namespace {

class LogFile : public tst::TempDirTest {
 protected:
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string p = file(name);
    // Binary mode keeps \r\n as two bytes on every platform, and the temporary stream is closed at
    // the end of the statement, so the size can be read at once.
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
};

TEST_F(LogFile, FilesizeCountsBytesAndIsMinusOneForWhatIsNoFile) {
  std::filesystem::create_directory(dir() / "sub");
  struct Case {
    std::string path;
    int64_t size;
  };
  // Two lines of 7 characters plus \r\n give 18; the binary case passes its length 4 because the
  // zero byte would otherwise end the literal.
  const Case cases[] = {{write("empty.txt", ""), 0},
                        {write("log.txt", "linia 1\r\nlinia 2\r\n"), 18},
                        {write("bin.dat", std::string("a\0b\x1a", 4)), 4},
                        {file("absent.txt"), -1},
                        {(dir() / "sub").string(), -1},
                        {file("sub/absent/deeper.txt"), -1}};
  for (const Case& c : cases) EXPECT_EQ(filesize(c.path), c.size) << c.path;
}

TEST_F(LogFile, ModilogPutsTheCursorAfterTheLastCharacterAndPassesTheOptions) {
  std::vector<EditRequest> asked;
  const TextEditor editor = [&](const EditRequest& r) { asked.push_back(r); };
  const std::string log = write("total_log.txt", " -> 01.01.2027 10:00\r\n   tt=\t12 sec\r\n");
  ASSERT_TRUE(modilog(editor, log, "nowait"));
  ASSERT_TRUE(modilog(editor, file("not_yet.txt")));
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].file, log);
  // The first line has 20 characters, the second 13, each followed by \r\n: 22 + 15 = 37.
  EXPECT_EQ(asked[0].selstart, 37);
  EXPECT_EQ(asked[0].selend, 37);
  EXPECT_EQ(asked[0].options, "nowait");
  EXPECT_EQ(asked[1].selstart, 0);
  EXPECT_EQ(asked[1].selend, 0);
  EXPECT_EQ(asked[1].options, "");
  // The position is read when the log is opened, so it follows a log that grew.
  std::ofstream(log, std::ios::binary | std::ios::app) << "  -<\r\n";
  ASSERT_TRUE(modilog(editor, log));
  // The appended line adds 6 bytes: 37 + 6 = 43.
  EXPECT_EQ(asked[2].selstart, 43);
}

TEST_F(LogFile, ModilogWithoutAnEditorSaysSo) {
  const std::string log = write("a.txt", "x");
  rt::Status s = modilog({}, log);
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().message.find(log), std::string::npos);
}

}  // namespace
}  // namespace lib

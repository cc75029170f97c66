/*
 * Takes one capture object through a whole cycle: writing before, during and after a capture,
 * reading twice, capturing again and closing.
 */
#include "lib/cursors/text_capture.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace lib {
namespace {

class TextCaptureTest : public tst::TempDirTest {};

TEST_F(TextCaptureTest, CapturesIntoTheCursorAndTheFile) {
  rt::Session s;
  ASSERT_TRUE(s.create_cursor("keep", "x N(1)").is_ok());
  TextCapture cap(s);
  std::string f = file("cm.txt");
  cap.write("lost: no capture yet");
  ASSERT_TRUE(cap.stto(1, f).is_ok());
  EXPECT_EQ(s.alias(), "KEEP");
  cap.write("_screen.left = 0\r\n");
  cap.write("_screen.width = 370\r\n");
  auto text = cap.stto(0);
  ASSERT_TRUE(text.is_ok()) << text.error().message;
  EXPECT_EQ(*text, "_screen.left = 0\r\n_screen.width = 370\r\n");
  EXPECT_EQ(s.area("stto_tmp")->value("txt")->text(), *text);
  EXPECT_EQ(s.alias(), "KEEP");
  cap.write("after the end");
  // Reading again gives the same text, which also shows that the write after the end was dropped.
  EXPECT_EQ(*cap.stto(0), *text);

  ASSERT_TRUE(cap.stto(2, f).is_ok());
  // The second capture emptied the file on opening, so nothing of the first is left.
  EXPECT_EQ(*cap.stto(0), "");
  ASSERT_TRUE(cap.stto(-1).is_ok());
  EXPECT_FALSE(s.used("stto_tmp"));
}

}  // namespace
}  // namespace lib

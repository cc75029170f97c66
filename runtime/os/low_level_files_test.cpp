#include "runtime/os/low_level_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/os/file_ops.h"
#include "testing/temp_dir.h"

namespace rt::os {
namespace {

class LowLevelFilesTest : public tst::TempDirTest {
 protected:
  void put(const std::string& name, const std::string& bytes) {
    std::ofstream(dir() / name, std::ios::binary) << bytes;
  }
  LowLevelFiles io;
};

TEST_F(LowLevelFilesTest, FailuresGiveThePlatformsValues) {
  EXPECT_EQ(io.fopen(file("none.txt")), -1);
  EXPECT_EQ(io.fopen(dir().string()), -1);
  EXPECT_EQ(io.fcreate(file("no/such/x.txt")), -1);
  put("a.txt", "abc");
  EXPECT_EQ(io.fopen(file("a.txt"), 3), -1);
  const int bad = 99;
  EXPECT_EQ(io.fseek(bad, 0), -1);
  EXPECT_EQ(io.fread(bad, 10), "");
  EXPECT_EQ(io.fgets(bad), "");
  EXPECT_EQ(io.fwrite(bad, "x"), 0);
  EXPECT_EQ(io.fputs(bad, "x"), 0);
  EXPECT_TRUE(io.feof(bad));
  EXPECT_FALSE(io.fclose(bad));

  const int h = io.fopen(file("a.txt"));  // read-only
  ASSERT_GT(h, 0);
  EXPECT_EQ(io.fwrite(h, "zz"), 0);
  EXPECT_EQ(io.fseek(h, -1), -1);
  EXPECT_EQ(io.fseek(h, -4, 2), -1);
  EXPECT_EQ(io.fread(h, 0), "");
  EXPECT_TRUE(io.fclose(h));
  EXPECT_FALSE(io.fclose(h));

  const int w = io.fopen(file("a.txt"), 11);  // write-only
  ASSERT_GT(w, 0);
  EXPECT_EQ(io.fread(w, 3), "");
  EXPECT_EQ(io.fwrite(w, "X"), 1);
  EXPECT_TRUE(io.fclose(w));
  EXPECT_EQ(*read_whole(file("a.txt")), "Xbc");
}

TEST_F(LowLevelFilesTest, LinesEndInCrLfLfOrALoneCr) {
  put("l.txt", "one\r\ntwo\nthree\rfour\r\n\r\nlast");
  const int h = io.fopen(file("l.txt"));
  ASSERT_GT(h, 0);
  for (const char* want : {"one", "two", "three", "four", ""}) {
    EXPECT_FALSE(io.feof(h));
    EXPECT_EQ(io.fgets(h), want);
  }
  EXPECT_EQ(io.fgets(h), "last");
  EXPECT_TRUE(io.feof(h));
  EXPECT_EQ(io.fgets(h), "");
}

TEST_F(LowLevelFilesTest, ALineLongerThanAskedComesInPieces) {
  put("p.txt", "abcdef\r\ngh");
  const int h = io.fopen(file("p.txt"));
  EXPECT_EQ(io.fgets(h, 4), "abcd");
  EXPECT_EQ(io.fgets(h, 4), "ef");
  EXPECT_EQ(io.fgets(h, 4), "gh");
  // A line exactly as long as asked takes its end along: no empty line follows.
  for (const char* text : {"abc\r\nd", "abc\nd", "abc\rd"}) {
    put("q.txt", text);
    const int q = io.fopen(file("q.txt"));
    EXPECT_EQ(io.fgets(q, 3), "abc");
    EXPECT_EQ(io.fgets(q, 3), "d") << text;
    io.fclose(q);
  }
}

TEST_F(LowLevelFilesTest, ReadsStopAt65535Bytes) {
  const std::string big(70000, 'a');
  put("big.txt", big);
  const int h = io.fopen(file("big.txt"));
  EXPECT_EQ(io.fread(h, 100000).size(), 65535u);
  EXPECT_EQ(io.fread(h, 100000).size(), 70000u - 65535u);
  EXPECT_EQ(io.fread(h, 1), "");
  EXPECT_EQ(io.fseek(h, 0), 0);
  EXPECT_EQ(io.fgets(h, 100000).size(), 65535u);
}

TEST_F(LowLevelFilesTest, CreateWriteSeekAndReadBack) {
  const int h = io.fcreate(file("n.txt"));
  ASSERT_GT(h, 0);
  EXPECT_EQ(io.fputs(h, "header"), 8);
  EXPECT_EQ(io.fputs(h, "abcdef", 3), 5);
  EXPECT_EQ(io.fwrite(h, "tail", 2), 2);
  EXPECT_EQ(io.fwrite(h, "", 5), 0);
  EXPECT_EQ(io.fseek(h, 0, 2), 15);
  EXPECT_EQ(io.fseek(h, -2, 1), 13);
  EXPECT_EQ(io.fread(h, 10), "ta");
  EXPECT_EQ(io.fseek(h, 0), 0);
  EXPECT_EQ(io.fgets(h), "header");
  EXPECT_EQ(io.fseek(h, 20), 20);  // past the end: a write there extends the file
  EXPECT_EQ(io.fwrite(h, "!"), 1);
  const int second = io.fcreate(file("m.txt"), 1);
  EXPECT_NE(second, h);
  EXPECT_EQ(io.open_count(), 2u);
  EXPECT_TRUE(io.fclose(h));
  EXPECT_EQ(read_whole(file("n.txt"))->size(), 21u);
  EXPECT_EQ(io.fcreate(file("again.txt")), h);  // the freed number is given again
  EXPECT_TRUE(io.fclose(second));
  EXPECT_EQ(list(file("m.txt")).at(0).attributes[2], ::geteuid() == 0 ? '.' : 'R');
}

TEST_F(LowLevelFilesTest, TheTableClosesItsFilesWhenItGoes) {
  {
    LowLevelFiles local;
    const int h = local.fcreate(file("c.txt"));
    local.fwrite(h, "kept");
  }
  EXPECT_EQ(*read_whole(file("c.txt")), "kept");
}

}  // namespace
}  // namespace rt::os

/*
 * Runs real shell scripts in place of outside programs and reads back the files they leave:
 * arguments, folder, standard input and environment. Two copies, "prog" and "runas", write under
 * different names, so a test can tell which of them was started. The files "hold" and "go" let a
 * test keep a script running and release it.
 */
#include "output/autoitx.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "testing/temp_dir.h"

namespace output {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every piece must end in a NUL; text after the last one is dropped. An empty argument survives:
// "a", NUL, NUL gives "a" and "".
std::vector<std::string> split0(const std::string& s) {
  std::vector<std::string> out;
  size_t b = 0;
  for (size_t e; (e = s.find('\0', b)) != std::string::npos; b = e + 1)
    out.push_back(s.substr(b, e - b));
  return out;
}

// A stand-in program: keeps its arguments (NUL-separated), folder, standard input and
// environment beside itself under `tag`, waits for "go" when asked, and exits with 7.
void write_stand_in(const fs::path& path, const std::string& tag) {
  const std::string at = path.parent_path().string();
  // The stream is a temporary, so the script is closed before it is made executable and run. Its
  // hold loop gives up after 100 turns of 0.05 s, about 5 seconds, so a failed test cannot leave
  // it waiting forever.
  std::ofstream(path)
      << "#!/bin/sh\n"
         "d='"
      << at
      << "'\n"
         "printf '%s\\0' \"$@\" > \"$d/"
      << tag
      << ".args\"\n"
         "pwd > \"$d/"
      << tag
      << ".cwd\"\n"
         "cat > \"$d/"
      << tag
      << ".stdin\"\n"
         "env > \"$d/"
      << tag
      << ".env\"\n"
         "i=0; if [ -e \"$d/hold\" ]; then while [ ! -e \"$d/go\" ] && [ $i -lt 100 ]; do "
         "sleep 0.05; i=$((i+1)); done; fi\n"
         "exit 7\n";
  fs::permissions(path, fs::perms::owner_all);
}

class AutoitxTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    write_stand_in(dir() / "prog", "prog");
    write_stand_in(dir() / "runas", "runas");
    fs::create_directory(dir() / "lucru cu blanc");
  }
  std::string prog() const { return file("prog"); }
  // Each one would change if a shell read it: split at the blank, unquoted, expanded or run as a
  // command. The empty last one would be lost by joining and splitting on blanks.
  std::vector<std::string> tricky = {
      "cu blanc", "ghilimele \"duble\" si 'simple'", "$HOME", "a; rm -rf /", "*", ""};
};

TEST_F(AutoitxTest, ArgumentsArriveWholeInTheFolderGiven) {
  Autoitx a;
  auto code = a.run({prog(), tricky, file("lucru cu blanc")});
  ASSERT_TRUE(code) << code.error().message;
  EXPECT_EQ(*code, 7);
  EXPECT_EQ(split0(slurp(dir() / "prog.args")), tricky);
  EXPECT_EQ(fs::path(slurp(dir() / "prog.cwd")).string(), file("lucru cu blanc") + "\n");
  // Without a station account nothing is sent to the program's input.
  EXPECT_EQ(slurp(dir() / "prog.stdin"), "");
}

TEST_F(AutoitxTest, StationAccountRunsThroughTheRunAsProgramWithThePasswordOnItsInput) {
  const std::string pw = "Parola Statiei!42";
  Autoitx a({true, "gestiune1", pw, file("runas")});
  auto code = a.run({prog(), tricky, file("lucru cu blanc")});
  ASSERT_TRUE(code) << code.error().message;
  EXPECT_EQ(*code, 7);
  std::vector<std::string> expected = {"gestiune1", prog()};
  expected.insert(expected.end(), tricky.begin(), tricky.end());
  EXPECT_EQ(split0(slurp(dir() / "runas.args")), expected);
  EXPECT_EQ(slurp(dir() / "runas.stdin"), pw + "\n");
  EXPECT_EQ(slurp(dir() / "runas.args").find(pw), std::string::npos);
  EXPECT_EQ(slurp(dir() / "runas.env").find(pw), std::string::npos);
  // The run-as script only records and exits, so a trace of "prog" could come only from Autoitx
  // starting it directly.
  EXPECT_FALSE(fs::exists(dir() / "prog.args")) << "the program itself is the run-as program's";
}

TEST_F(AutoitxTest, WhatCannotStartIsAnErrorThatKeepsThePassword) {
  // A missing program, an empty name, station mode without a run-as program and station mode with
  // one that does not exist.
  struct Case {
    StationAccount station;
    std::string program;
  } cases[] = {
      {{}, file("lipsa")},
      {{}, ""},
      {{true, "gestiune1", "pw-secret", ""}, prog()},
      {{true, "gestiune1", "pw-secret", file("lipsa")}, prog()},
  };
  for (const Case& c : cases) {
    Autoitx a(c.station);
    auto code = a.run({c.program, {}, {}});
    ASSERT_FALSE(code) << c.program;
    EXPECT_EQ(code.error().message.find("pw-secret"), std::string::npos);
  }
}

TEST_F(AutoitxTest, WithoutWaitingTheCallerGoesOnWhileTheProgramRuns) {
  std::ofstream(file("hold")) << "";
  Autoitx a;
  auto started = a.start({prog(), {"x"}, {}});
  ASSERT_TRUE(started);
  // Far below the 5 seconds the script can hold, so it must still be running at the poll.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(started->poll().has_value());
  std::ofstream(file("go")) << "";
  auto code = started->wait();
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, 7);
  EXPECT_EQ(started->poll(), 7);

  // "hold" is still there, so removing "go" makes the second run wait again.
  fs::remove(file("go"));
  const auto t0 = std::chrono::steady_clock::now();
  auto ran = a.run({prog(), {"y"}, {}}, false);
  ASSERT_TRUE(ran);
  EXPECT_EQ(*ran, 0);
  // A call that waited would take the script's full 5 seconds, as "go" does not exist yet.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
  std::ofstream(file("go")) << "";
  // It ran on its own: its arguments arrive without anyone waiting for it.
  for (int i = 0; i < 100 && slurp(dir() / "prog.args") != std::string("y\0", 2); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The length is given because a plain literal would end at the NUL. The file held "x" from the
  // first run, which is why the loop waits for the new content.
  EXPECT_EQ(slurp(dir() / "prog.args"), std::string("y\0", 2));
  // Two turns of the script's loop, time for it to see "go" and exit before the fixture ends.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

}  // namespace
}  // namespace output

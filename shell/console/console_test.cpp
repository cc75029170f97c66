/*
 * Feeds single command lines to a console and checks the text lines it returns. Each test starts
 * from a closed table of three rows, written by a session that plays the surrounding program. The
 * console works in a session of its own, and several tests depend on the two not sharing work
 * areas. Messages go to a scripted recorder, so a refusal to open can be read back as text.
 */
#include "shell/console/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto area =
        program_.create_table(dir_.file("art.dbf"), {{"code", 'C', 4}, {"qty", 'N', 5, 0}}, "art");
    ASSERT_TRUE(area);
    for (auto [code, qty] : {std::pair{"A1", 5}, {"B2", 12}, {"C3", 7}})
      ASSERT_TRUE(program_.insert_into(
          "art", {{"code", rt::Value::character(code)}, {"qty", rt::Value::numeric(qty)}}));
    // Left open here, the file would stand in the way of the exclusive use that a test makes from
    // the console.
    program_.close_all();
  }

  std::unique_ptr<Console> open(int level) { return Console::open({messages_, level}); }

  // A failing command is recorded but does not stop the test; the caller gets an empty list.
  // Callers therefore check the size first, compare the whole list or index with at(), which
  // throws instead of reading past the end.
  std::vector<std::string> run(Console& c, const std::string& line) {
    auto r = c.run(line);
    EXPECT_TRUE(r) << line << ": " << (r ? "" : r.error().message);
    return r ? *r : std::vector<std::string>{};
  }

  // Members are destroyed in reverse order, so the session goes before the temporary directory
  // that holds its table.
  tst::TempDir dir_;
  rt::Session program_;
  lib::ScriptedMessages messages_;
};

TEST_F(ConsoleTest, OnlyRootGetsTheConsole) {
  for (int level : {0, 2, 3, 6}) {
    // The recorder is shared by the rounds; clearing it lets each level expect exactly one
    // message.
    messages_.clear();
    EXPECT_EQ(open(level), nullptr) << level;
    EXPECT_EQ(messages_.texts("ww"),
              std::vector<std::string>{std::string(kConsoleRootOnly) + std::string(lib::kPressAKey)})
        << level;
  }
  messages_.clear();
  EXPECT_NE(open(1), nullptr);
  EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(ConsoleTest, RootRunsASelectOnTheLocalEngineAndSeesItsRows) {
  auto c = open(1);
  ASSERT_TRUE(c);
  const auto out = run(
      *c, "select code, qty from ('" + dir_.file("art.dbf") + "') art where qty > 6 order by code");
  // A1 with 5 fails the filter, which leaves the heading, two rows and the tally; the ordering
  // puts B2 before C3.
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], "CODE | QTY");
  EXPECT_EQ(out[1].substr(0, 2), "B2");
  EXPECT_NE(out[1].find("12"), std::string::npos);
  EXPECT_EQ(out[2].substr(0, 2), "C3");
  EXPECT_EQ(out[3], "_TALLY = 2");
}

TEST_F(ConsoleTest, TableCommandsAndExpressionsRunInTheConsolesOwnSession) {
  auto c = open(1);
  ASSERT_TRUE(c);
  run(*c, "use " + dir_.file("art.dbf") + " alias a exclusive");
  run(*c, "go bottom");
  // The bottom record is the third, C3. Skipping back one lands on B2, whose 12 doubled is the 24
  // looked for next.
  EXPECT_EQ(run(*c, "? trim(code) + '/' + str(recno(), 1)"), std::vector<std::string>{"C3/3"});
  run(*c, "skip -1");
  EXPECT_EQ(run(*c, "? a.qty * 2").at(0).find("24") != std::string::npos, true);
  EXPECT_EQ(run(*c, "list").size(), 4u);  // the field line and three records
  run(*c, "update a set qty = 0 where code = 'A1'");
  EXPECT_EQ(run(*c, "select qty from a where code = 'A1'").at(1).find('0') != std::string::npos,
            true);
  EXPECT_EQ(program_.used("a"), false);
  // The table is the console's, held exclusively, until the console closes it.
  rt::UseOptions exclusive;
  exclusive.mode = rt::dbf::OpenMode::Exclusive;
  EXPECT_FALSE(program_.use(dir_.file("art.dbf")));
  // Destroying the console has to release the file, since the exclusive open below cannot succeed
  // while another session holds it.
  c.reset();
  EXPECT_TRUE(program_.use(dir_.file("art.dbf"), exclusive));
}

TEST_F(ConsoleTest, TheProgramsTablesAreNotTouchedWhenTheConsoleCloses) {
  rt::UseOptions mine;
  mine.alias = "mine";
  ASSERT_TRUE(program_.use(dir_.file("art.dbf"), mine));
  {
    auto c = open(1);
    ASSERT_TRUE(c);
    run(*c, "use " + dir_.file("art.dbf") + " alias again");
    run(*c, "close all");
    // Leaves a table open on purpose, so both the explicit close all and the closing in the
    // destructor are tried while the program holds its own alias.
    run(*c, "use " + dir_.file("art.dbf"));
  }
  EXPECT_TRUE(program_.used("mine"));
}

TEST_F(ConsoleTest, WhatTheRuntimeDoesNotUnderstandIsRefusedAndNothingReachesAShell) {
  auto c = open(1);
  ASSERT_TRUE(c);
  // This file would appear if one of the touch lines reached a shell; it is looked for after all
  // the cases have run.
  const std::string marker = dir_.file("made");
  struct Case {
    std::string line;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"!touch " + marker, std::string(kConsoleNoShell)},
      {"run touch " + marker, std::string(kConsoleNoShell)},
      {"RUN /N touch " + marker, std::string(kConsoleNoShell)},
      {"touch " + marker, std::string(kConsoleUnknown) + "touch " + marker},
      {"select", std::string(kConsoleUnknown) + "select"},
      {"go somewhere", std::string(kConsoleUnknown) + "go somewhere"},
      {"sqcmd select 1", std::string(kConsoleNoServer)},
  };
  for (const Case& k : cases) {
    auto r = c->run(k.line);
    // The error is read next, so an unexpected success has to end the test here.
    ASSERT_FALSE(r) << k.line;
    EXPECT_EQ(r.error().message, k.message) << k.line;
  }
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(ConsoleTest, AFailingCommandGivesItsErrorAndTheNextOneRuns) {
  auto c = open(1);
  ASSERT_TRUE(c);
  // No table is open in this console, so skip and display have nothing to work on; other lines
  // have a cut-off clause, an unknown name or a number out of range.
  const std::vector<std::string> failing = {"? 1 +",
                                            "? nosuchvariable",
                                            "skip",
                                            "display",
                                            "select * from nosuchtable",
                                            "use " + dir_.file("missing.dbf"),
                                            "select 99999999",
                                            "select -1",
                                            "go -1",
                                            "skip 99999999999999",
                                            "select 'x' from",
                                            "use a alias",
                                            "close",
                                            "sqcmd"};
  for (const std::string& line : failing) EXPECT_FALSE(c->run(line)) << line;
  EXPECT_EQ(run(*c, "? 2 + 3"), std::vector<std::string>{"5"});
  // An empty line and the = form succeed without output, unlike ?, which gives its value as a
  // line.
  EXPECT_TRUE(run(*c, "").empty());
  EXPECT_TRUE(run(*c, "= 1").empty());
}

}  // namespace
}  // namespace shell

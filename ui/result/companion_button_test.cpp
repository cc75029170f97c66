/*
 * Runs the two buttons against a small shell script installed as the companion program inside a
 * temporary folder tree, and checks what reaches the import callback, the message list and the
 * working folder. Tests that need an installed program write the script before they create the
 * button, because the button looks for it at construction. The query's settings go into the child
 * the button made, so they are set between construction and the click. The script of install()
 * leaves args.txt in the working folder when it runs, which lets a test tell a refused click from
 * a run that gave nothing.
 */
#include "ui/result/companion_button.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "lib/messages/scripted_messages.h"
#include "runtime/dbf/table.h"
#include "testing/temp_dir.h"

namespace ui {
namespace {

namespace fs = std::filesystem;
using rt::Value;

// A program root with the companion program's folder Q, a firm folder and a working folder.
class CompanionButtonTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    tst::TempDirTest::SetUp();
    fs::create_directories(dir() / "Q");
    fs::create_directories(dir() / "firma");
    fs::create_directories(dir() / "lucru");
    // RelvoContext keeps a reference to the settings object, so bv has to be filled before ctx is
    // built.
    bv.emplace(dir().string(), (dir() / "firma").string(), false);
    // The working folder carries its trailing separator because the result name is joined straight
    // onto it. Level 1 lets the settings open unless a test changes it.
    ctx.emplace(
        RelvoContext{*bv, session, messages, runner, (dir() / "lucru").string() + "/", "ion", 1});
  }

  // The stand-in companion program: records its arguments and writes the result table by
  // copying `template_dbf` (nothing when empty) into its working folder.
  void install(const std::string& template_dbf) {
    const fs::path exe = dir() / "Q" / "bv.exe";
    // The fourth argument is the working folder, after "run", the query code and the host name.
    // printf repeats its format for each argument, giving one line per argument, so a query set
    // with a space stays on one line. The copy goes to relrez.dbf whatever the settings say, so a
    // test must configure that name to get the table.
    std::ofstream(exe) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$4/args.txt\"\n"
                       << (template_dbf.empty() ? ""
                                                : "cp '" + template_dbf + "' \"$4/relrez.dbf\"\n");
    // A file made by ofstream has no execute permission, and without it the script could not be
    // started.
    fs::permissions(exe, fs::perms::owner_all);
  }

  // A result with article codes, two of them empty.
  std::string make_template() {
    // Four rows, A1, empty, B2, empty: an import has to mark rows 2 and 4 deleted and report 2
    // rows.
    const std::string path = file("template.dbf");
    auto t = rt::dbf::Table::create(path, {{"artnr", 'C', 10, 0}, {"cant", 'N', 8, 2}});
    EXPECT_TRUE(t);
    for (const char* code : {"A1", "", "B2", ""}) {
      rt::dbf::Record rec = (*t)->blank();
      EXPECT_TRUE((*t)->set(rec, 0, Value::character(code)));
      EXPECT_TRUE((*t)->append(rec));
    }
    return path;
  }

  // Gives an empty list when the script did not run, since reading from a file that is not there
  // ends the loop at once.
  std::vector<std::string> args() {
    std::ifstream in(dir() / "lucru" / "args.txt");
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

  rt::Session session;
  lib::ScriptedMessages messages;
  rt::os::SpawnRunner runner;
  // Optional because the folder names they are built from are known only once SetUp has made the
  // temporary folder.
  std::optional<shell::Bv> bv;
  std::optional<RelvoContext> ctx;
};

TEST_F(CompanionButtonTest, ImportRunsTheProgramAndMarksRowsWithoutArticleDeleted) {
  install(make_template());
  // Starting at -1 keeps a callback that did not run apart from an import of zero rows.
  int imported = -1, deleted = 0, calls = 0;
  std::string title;
  CmdImport b(*ctx, "pgftr_re", [&](const ImportHandover& h) {
    ++calls;
    rt::WorkArea& a = h.result;
    EXPECT_EQ(a.recno(), 1);  // on its first row
    imported = h.rows;
    title = h.title();
    EXPECT_EQ(a.reccount(), 4u);
    // Goes by record number, so the rows marked deleted are visited too and can be counted: 4
    // records, of which 2 deleted.
    for (uint32_t r = 1; r <= a.reccount(); ++r) {
      EXPECT_TRUE(a.go(static_cast<int32_t>(r)));
      deleted += a.deleted() ? 1 : 0;
    }
  });
  ASSERT_NE(bv->child("pgftr_re"), nullptr);  // made by the button
  ASSERT_TRUE(b.cfgok());
  // The script writes relrez.dbf in lower case, so on a case-sensitive file system this name finds
  // the table only because the button lowers it.
  b.settings().props().set("dbf", Value::character("RELREZ"));
  b.settings().props().set("set", Value::character("vzdos traut"));
  b.settings().props().set("cod", Value::integer(21));
  b.click();
  EXPECT_TRUE(b.dorelvo());
  EXPECT_TRUE(b.isrzfile());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(imported, 2);  // the rows that reach the page
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(title, "2 pozitii");
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(args(), (std::vector<std::string>{"run", "21", "tarvelw", ctx->working_folder,
                                              bv->exepath(), "ion", "vzdos traut"}));
}

// The script runs but writes no table, so the relrez.dbf copied in beforehand is the one result
// that could be taken by mistake. It is also open in the session, which makes the click close the
// area before it deletes the file.
TEST_F(CompanionButtonTest, AStaleResultIsDeletedAndAMissingOneIsReported) {
  install("");
  fs::copy_file(make_template(), dir() / "lucru" / "relrez.dbf");
  ASSERT_TRUE(session.use((dir() / "lucru" / "relrez.dbf").string()));
  bool imported = false;
  CmdImport b(*ctx, "pgftr_re", [&](const ImportHandover&) { imported = true; });
  b.settings().props().set("dbf", Value::character("relrez"));
  b.click();
  EXPECT_FALSE(imported);
  EXPECT_FALSE(session.used("relrez"));
  EXPECT_FALSE(fs::exists(dir() / "lucru" / "relrez.dbf"));
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].title, kRelvoErrorTitle);
  EXPECT_NE(messages.shown()[0].text.find(b.result_path()), std::string::npos);
}

// Without install() the check at construction fails, and the click ends with a single message: the
// reason on its first line and the right-click hint on its second.
TEST_F(CompanionButtonTest, AMissingProgramIsAConfigurationErrorAndRunsNothing) {
  CmdRelvo b(*ctx, "tr2c_re");
  EXPECT_FALSE(b.cfgok());
  b.click();
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].title, kRelvoConfigTitle);
  EXPECT_EQ(messages.shown()[0].text,
            std::string(kRelvoNotReachable) + "\n" + std::string(kRelvoRightClick));
}

TEST_F(CompanionButtonTest, AProgramRemovedAfterStartIsStillTriedAndReported) {
  install(make_template());
  CmdRelvo b(*ctx, "pgftr_re");
  b.settings().props().set("dbf", Value::character("relrez"));
  // cfgok keeps the answer from construction, so it stays true after the removal and the click
  // goes on to try the start. Two reports follow: the failed start, then the missing result as the
  // last message.
  fs::remove(dir() / "Q" / "bv.exe");
  EXPECT_TRUE(b.cfgok());
  b.click();
  EXPECT_FALSE(b.dorelvo());
  // rfind with position 0 tests for a prefix, so the message may carry further text after the
  // constant.
  EXPECT_EQ(messages.texts("ww").at(0).rfind(std::string(kRelvoCannotStart), 0), 0u);
  EXPECT_EQ(messages.shown().back().title, kRelvoErrorTitle);
}

// The button holds the context by reference, so changing ulevel here reaches a button that already
// exists. The program is installed between the two right clicks, and cfgok turns true only through
// the check made after the second one.
TEST_F(CompanionButtonTest, OnlyARootUserOpensTheSettingsAndTheCheckIsRedone) {
  CmdRelvo b(*ctx, "pgftr_re");
  EXPECT_FALSE(b.cfgok());
  int opened = 0;
  ctx->ulevel = 3;
  b.right_click([&](shell::BvChild&) { ++opened; });
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(messages.texts("ww").at(0).rfind(std::string(kRelvoNeedsRoot), 0), 0u);
  install("");
  ctx->ulevel = 1;
  b.right_click([&](shell::BvChild& c) {
    ++opened;
    EXPECT_EQ(c.name(), "pgftr_re");
  });
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(b.cfgok());
}

TEST_F(CompanionButtonTest, ImportRefusesTheFocusWhileALineIsCorrected) {
  // An empty callback is enough, as no click follows.
  CmdImport b(*ctx, "pgftr_re", {});
  EXPECT_TRUE(b.when(false));
  EXPECT_FALSE(b.when(true));
  EXPECT_EQ(messages.texts("ww").at(0).rfind(std::string(kImportDuringCorrection), 0), 0u);
}

// Three blank rows all lack an article code. The callback must still come once, with 0 rows and 3
// deleted, because an empty result is a result and not a failure; the list of pairs checks the
// number of calls and their values together.
TEST_F(CompanionButtonTest, AResultWithoutArticleCodesIsHandedOverWithEveryRowDeleted) {
  const std::string path = file("empty_codes.dbf");
  {
    auto t = rt::dbf::Table::create(path, {{"artnr", 'C', 10, 0}});
    ASSERT_TRUE(t);
    for (int i = 0; i < 3; ++i) {
      rt::dbf::Record rec = (*t)->blank();
      ASSERT_TRUE((*t)->append(rec));
    }
  }
  install(path);
  std::vector<std::pair<int, int>> calls;  // rows, deleted
  CmdImport b(*ctx, "pgftr_re", [&](const ImportHandover& h) {
    int deleted = 0;
    for (int r = 1; r <= static_cast<int>(h.result.reccount()); ++r) {
      EXPECT_TRUE(h.result.go(r));
      deleted += h.result.deleted() ? 1 : 0;
    }
    calls.emplace_back(h.rows, deleted);
  });
  b.settings().props().set("dbf", Value::character("relrez"));
  b.click();
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 3}}));
}

TEST_F(CompanionButtonTest, AnUnknownUserLevelCannotOpenTheSettings) {
  install("");
  CmdRelvo b(*ctx, "pgftr_re");
  int opened = 0;
  // Leaves no level at all, which is refused, unlike the level 0 set further down, which opens the
  // settings.
  ctx->ulevel.reset();
  b.right_click([&](shell::BvChild&) { ++opened; });
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(messages.texts("ww").at(0).rfind(std::string(kRelvoNeedsRoot), 0), 0u);
  ctx->ulevel = 0;
  b.right_click([&](shell::BvChild&) { ++opened; });
  EXPECT_EQ(opened, 1);
}

// The program is installed, so the configuration message can come only from the refused name and
// not from a missing program.
TEST_F(CompanionButtonTest, AResultNameOutsideTheWorkingFolderIsAConfigurationError) {
  install(make_template());
  // A file beside the working folder that a name with ".." would reach.
  fs::copy_file(make_template(), dir() / "relrez.dbf");
  // One name for each way out of the folder: a parent step, a subfolder, a backslash, a drive
  // prefix and the bare "..".
  for (const char* name : {"../relrez", "sub/relrez", "..\\relrez", "c:relrez", ".."}) {
    SCOPED_TRACE(name);
    messages.clear();
    int calls = 0;
    CmdImport b(*ctx, "pgftr_re", [&](const ImportHandover&) { ++calls; });
    b.settings().props().set("dbf", Value::character(name));
    b.click();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(b.dorelvo());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, kRelvoConfigTitle);
    EXPECT_TRUE(fs::exists(dir() / "relrez.dbf"));
    EXPECT_FALSE(fs::exists(dir() / "lucru" / "args.txt"));  // the program did not run
  }
  EXPECT_TRUE(relvo_result_name_ok("traut"));
  EXPECT_TRUE(relvo_result_name_ok("valuptc1"));
}

// The table opens, but without an artnr column its rows cannot be marked, so the click must report
// the file by name instead of passing on unchecked rows.
TEST_F(CompanionButtonTest, AResultWithoutAnArticleColumnIsNotHandedOver) {
  const std::string path = file("no_article.dbf");
  {
    auto t = rt::dbf::Table::create(path, {{"dema", 'C', 10, 0}});
    ASSERT_TRUE(t);
    rt::dbf::Record rec = (*t)->blank();
    ASSERT_TRUE((*t)->append(rec));
  }
  install(path);
  int calls = 0;
  CmdImport b(*ctx, "pgftr_re", [&](const ImportHandover&) { ++calls; });
  b.settings().props().set("dbf", Value::character("relrez"));
  b.click();
  EXPECT_EQ(calls, 0);
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].title, kRelvoErrorTitle);
  EXPECT_NE(messages.shown()[0].text.find(b.result_path()), std::string::npos);
}

// The script is installed to make cfgok true, yet args.txt must stay absent, which shows that the
// given function took the place of the direct run. The function receives the name already lowered,
// "Relrez" as "relrez".
TEST_F(CompanionButtonTest, AGivenRunnerStartsTheProgramInsteadOfTheDirectRun) {
  install("");
  std::vector<RelvoRun> runs;
  ctx->run = [&](const RelvoRun& r) {
    runs.push_back(r);
    fs::copy_file(make_template(), dir() / "lucru" / (r.dbf + ".dbf"));
    // True reports a run that ended by itself, so the click goes on to open the copied table and
    // hands over 2 of its 4 rows.
    return true;
  };
  int rows = -1;
  CmdImport b(*ctx, "pgftr_re", [&](const ImportHandover& h) { rows = h.rows; });
  b.settings().props().set("dbf", Value::character("Relrez"));
  b.settings().props().set("set", Value::character("vzdos traut"));
  b.settings().props().set("cod", Value::integer(7));
  b.click();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].cod, 7);
  EXPECT_EQ(runs[0].set, "vzdos traut");
  EXPECT_EQ(runs[0].dbf, "relrez");
  EXPECT_FALSE(fs::exists(dir() / "lucru" / "args.txt"));
  EXPECT_EQ(rows, 2);
}

TEST_F(CompanionButtonTest, TheImportStepIsNotCalledWhenTheRunGaveNoUsableTable) {
  struct Case {
    const char* name;
    std::string program;  // what the stand-in does in its working folder ($4)
  };
  // Three ways to end without a usable table: a normal exit with no file, a file that is no table,
  // and a script that kills its own shell ($$) and so ends by a signal.
  const std::vector<Case> cases = {
      {"no table", "true"},
      {"damaged table", "printf 'not a table' > \"$4/relrez.dbf\""},
      {"killed", "kill -9 $$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    const fs::path exe = dir() / "Q" / "bv.exe";
    std::ofstream(exe) << "#!/bin/sh\n" << c.program << "\n";
    fs::permissions(exe, fs::perms::owner_all);
    int calls = 0;
    CmdImport b(*ctx, "pgftr_re", [&](const ImportHandover&) { ++calls; });
    b.settings().props().set("dbf", Value::character("relrez"));
    b.click();
    EXPECT_EQ(calls, 0);
    ASSERT_FALSE(messages.shown().empty());
    // Looks at the last message because a failed run may be told before the missing result is.
    EXPECT_EQ(messages.shown().back().title, kRelvoErrorTitle);
    EXPECT_NE(messages.shown().back().text.find(b.result_path()), std::string::npos);
  }
}

}  // namespace
}  // namespace ui

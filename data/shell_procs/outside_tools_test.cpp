/*
 * Checks the search path parsing, the tool check with its command file, and the one-shot command
 * file, using real files in temporary folders. ScriptedMessages records what would be shown, so
 * the tests can tell a silent false from one with a message.
 */
#include "data/shell_procs/outside_tools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lib/messages/scripted_messages.h"
#include "runtime/os/environment.h"
#include "runtime/os/file_ops.h"
#include "testing/temp_dir.h"

namespace data {
namespace {

TEST(OutsideTools, DosbatFindsTheBatFolderOfThePath) {
  EXPECT_EQ(dosbat("C:\\WINDOWS;C:\\BAT;C:\\FPD26"), "c:\\BAT\\");
  // With the marks in the other order the text after "\fpd26" is used: ";d:" loses its first
  // character and gives "d:".
  EXPECT_EQ(dosbat("c:\\fpd26;d:\\bat"), "d:\\BAT\\");
  EXPECT_EQ(dosbat("/usr/bin:/bin"), "");
}

TEST(OutsideTools, Utile394WithoutAFolderTellsTheManualCopy) {
  lib::ScriptedMessages m;
  EXPECT_FALSE(utile394(m, "/tmp/", "/usr/bin:/bin"));
  ASSERT_EQ(m.texts("ww").size(), 1u);
  // The message is exactly 60 characters long up to and including "internet".
  EXPECT_EQ(m.texts("ww")[0].substr(0, 60),
            "Nu s-au initializat utilitarele pt 394, pt acces la internet");
}

TEST(OutsideTools, Utile394RunsTheRootsCommandFileWhenAToolIsMissing) {
  tst::TempDir d;
  const std::string root = d.path().string() + "/";
  const std::string here = rt::os::current_folder();
  // dosbat yields a relative folder here, so the file checks and the command file resolve it
  // against the current folder, which must be the root.
  ASSERT_TRUE(rt::os::change_folder(root));
  // The path names the folder "x\BAT\" (relative); the command file gets the root and that
  // folder and puts the tools there.
  const std::string path_env = "c:\\bat;x\\fpd26";
  const std::string folder = dosbat(path_env);
  ASSERT_EQ(folder, "x\\BAT\\");
  std::ofstream(root + "394utile.bat", std::ios::binary)
      << "[ \"$1\" = \"" << root << "\" ] || exit 1\r\n"
      << "for f in curl.exe ca-bundle.crt intl.dll iconv.exe iconv.dll charset.dll; do "
         ": > \"$2$f\"; done\r\n";
  lib::ScriptedMessages m;
  EXPECT_TRUE(utile394(m, root, path_env));
  EXPECT_TRUE(rt::os::file_exists(root + folder + "charset.dll"));
  EXPECT_TRUE(m.shown().empty());
  // All there: the command file does not run again.
  std::filesystem::remove(root + "394utile.bat");
  // With the command file gone, true can come only from the first presence check.
  EXPECT_TRUE(utile394(m, root, path_env));
  std::filesystem::remove(root + folder + "intl.dll");
  // One tool is missing and nothing can put it back, so the second check fails; the message
  // belongs to the case without a folder, hence none is shown.
  EXPECT_FALSE(utile394(m, root, path_env));
  EXPECT_TRUE(m.shown().empty());
  ASSERT_TRUE(rt::os::change_folder(here));
}

TEST(OutsideTools, BatRunsItsLinesOnceAndLeavesNoFile) {
  tst::TempDir d;
  const std::string f = d.path().string() + "/";
  // The first line creates o.txt and the second appends to it, so the content read below also
  // shows that the lines ran in order.
  auto rc = bat(f, {"echo unu > " + f + "o.txt", "echo doi >> " + f + "o.txt"});
  ASSERT_TRUE(rc) << rc.error().message;
  EXPECT_EQ(*rc, 0);
  EXPECT_EQ(*rt::os::read_whole(f + "o.txt"), "unu\ndoi\n");
  EXPECT_FALSE(rt::os::file_exists(f + "tmp.bat"));
}

}  // namespace
}  // namespace data

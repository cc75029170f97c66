// The program as a user starts it: tarvelw on a fresh folder makes the demonstration
// installation and opens the window of its first user; once a user exists, the login window.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "data/passwords/password_hash.h"
#include "runtime/session/session.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A status of -1 means that the program could not be started or did not exit by itself.
struct Started {
  int status = -1;
  std::string out;
};

// Runs the program through the shell and collects its standard output; error output is dropped.
// `root` must end in a slash, since "tmp" is appended directly. The offscreen platform needs no
// display, and timeout stops a program that hangs.
Started start(const std::string& root) {
  const fs::path program = tst::build_dir() / "app/tarvelw/tarvelw";
  const std::string cmd = "QT_QPA_PLATFORM=offscreen TEMP='" + root + "tmp' timeout 60 '" +
                          program.string() + "' --root '" + root +
                          "' --demo --exit-at-login 2>/dev/null";
  Started r;
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return r;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) r.out += buf;
  // Called after the output is read to its end. The result is a wait status, so the exit code has
  // to be taken out of it.
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

TEST(ProgramStart, AFreshFolderGetsTheInstallationAndTheFirstUserWindowThenTheLoginWindow) {
  tst::TempDir d;
  const std::string root = fs::canonical(d.path()).string() + "/demo/";
  fs::create_directories(root + "tmp");
  // The library has to be in the root before the first start.
  fs::copy_file(tst::build_dir() / "native/libkorvanet.so", root + "libkorvanet.so");
  Started first = start(root);
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.out, "login window shown: u_new\n");
  EXPECT_TRUE(fs::exists(root + "soc.dbf"));
  EXPECT_TRUE(fs::exists(root + "_demo/date/fismat.dbf"));
  {
    // The block ends this session before the second start reads the same users table.
    rt::Session s;
    auto users = s.use(root + "users.dbf");
    ASSERT_TRUE(users);
    // One user row is enough to turn the next start from "u_new" to "u_log".
    ASSERT_TRUE((*users)->append_blank());
    ASSERT_TRUE((*users)->replace({{"name", rt::Value::character("ion")},
                                   {"pw", rt::Value::character(data::upwhash("Parola-1"))},
                                   {"level", rt::Value::numeric(rt::Decimal(1))}}));
  }
  Started second = start(root);
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(second.out, "login window shown: u_log\n");
}

}  // namespace

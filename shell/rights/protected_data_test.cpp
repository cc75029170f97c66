/*
 * Checks path mapping and connecting against an in-memory connector, then runs the real connector
 * with a small shell script in place of the helper program. Throughout, the password may reach the
 * connector but must not turn up in messages, arguments or error text.
 */
#include "shell/rights/protected_data.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "lib/messages/scripted_messages.h"
#include "runtime/os/file_ops.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

// Reachability is just the connected flag, which a successful connect sets and disconnect clears,
// so the probe after a connect sees its outcome. A refused attempt still counts and still records
// the password.
class FakeShare : public rt::os::ShareConnector {
 public:
  bool connected = false;
  bool refuses = false;
  int connects = 0;
  std::string password;
  bool reachable(const std::string&) override { return connected; }
  rt::Status connect(const std::string&, const std::string&, const std::string& pw) override {
    ++connects;
    password = pw;
    if (refuses) return rt::Error(rt::err::kFileAccessDenied, "refused");
    connected = true;
    return {};
  }
  void disconnect(const std::string&) override { connected = false; }
};

ProtectedData mode() { return {true, "\\\\SRV", "dcu", "s3cr3t!"}; }

bool any_shows(const lib::ScriptedMessages& m, const std::string& text) {
  for (const auto& s : m.shown()) {
    if (s.text.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(ProtectedData, PathsAndConnection) {
  struct Row {
    bool on;
    bool connected;
    int ulevel;
    const char* path;
    const char* expected;
    int connects;
  };
  // The rows cover the mode off, a share already up, one a plain user must connect, and one root
  // connects with a path that has no drive to strip.
  const Row rows[] = {
      {false, false, 3, "D:\\a\\b\\", "D:\\a\\b\\", 0},
      {true, true, 3, "D:\\a\\b\\", "\\\\SRV\\DCU_NET$\\a\\b\\", 0},
      {true, false, 3, "D:\\a\\b\\", "\\\\SRV\\DCU_NET$\\a\\b\\", 1},
      {true, false, 1, "\\x\\", "\\\\SRV\\DCU_NET$\\x\\", 1},
  };
  for (const Row& r : rows) {
    FakeShare share;
    share.connected = r.connected;
    lib::ScriptedMessages m;
    ProtectedData p = mode();
    p.dateprot = r.on;
    EXPECT_EQ(prot_dpath(p, r.path, r.ulevel, share, m), r.expected) << r.path;
    EXPECT_EQ(share.connects, r.connects);
    if (!r.on) {
      EXPECT_TRUE(m.shown().empty());
    }
    if (share.connects) {
      EXPECT_EQ(share.password, "s3cr3t!");
    }
    EXPECT_FALSE(any_shows(m, "s3cr3t!"));
    // Only the last row has level 1, and its share starts down, so only there is the command
    // shown.
    EXPECT_EQ(any_shows(m, "RUN NET USE \\\\SRV\\DCU_NET$ ##### /USER:dcu"), r.ulevel == 1);
  }
}

TEST(ProtectedData, AShareThatStaysUnreachableGivesAnEmptyPath) {
  FakeShare share;
  share.refuses = true;
  lib::ScriptedMessages m;
  // The refused connect leaves the flag false, so the second probe fails as well and the path
  // comes back empty.
  EXPECT_EQ(prot_dpath(mode(), "D:\\a\\", 3, share, m), "");
  EXPECT_TRUE(any_shows(m, "Serverul nu poate fi conectat"));
}

// The helper program gets the password on its standard input, not among its arguments.
TEST(ProtectedData, TheConnectorKeepsThePasswordOffTheCommandLine) {
  tst::TempDir dir;
  const std::string script = dir.file("connect.sh");
  {
    // The inner block closes the stream, so the script is complete on disk before it is run.
    std::ofstream s(script);
    s << "#!/bin/sh\nprintf '%s\\n' \"$*\" > \"" << dir.file("args") << "\"\ncat > \""
      << dir.file("stdin") << "\"\nexit 0\n";
  }
  chmod(script.c_str(), 0700);
  rt::os::ProgramShareConnector c(script);
  ASSERT_TRUE(c.connect("\\\\SRV\\DCU_NET$", "dcu", "s3cr3t!").is_ok());
  const std::string args = rt::os::read_whole(dir.file("args")).value();
  EXPECT_EQ(args.find("s3cr3t!"), std::string::npos) << args;
  EXPECT_NE(args.find("connect \\\\SRV\\DCU_NET$ dcu"), std::string::npos) << args;
  EXPECT_EQ(rt::os::read_whole(dir.file("stdin")).value(), "s3cr3t!\n");

  // A program that exits non-zero makes connect fail; its error text is checked for the password
  // too.
  rt::os::ProgramShareConnector failing("/bin/false");
  auto st = failing.connect("\\\\SRV\\DCU_NET$", "dcu", "s3cr3t!");
  ASSERT_FALSE(st.is_ok());
  EXPECT_EQ(st.error().message.find("s3cr3t!"), std::string::npos);
}

}  // namespace
}  // namespace shell

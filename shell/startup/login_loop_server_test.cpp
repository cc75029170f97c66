// The session on the server back end: a connection string in the firm's settings decides it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "data/passwords/password_hash.h"
#include "lib/messages/scripted_messages.h"
#include "shell/startup/demo_installation.h"
#include "shell/startup/login_loop.h"
#include "testing/mariadb.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

struct NoHooks : HookRunner {
  rt::Status start(const std::string&, const std::vector<std::string>&) override { return {}; }
};

struct OneLogin : LoginWindows {
  bool asked = false;
  std::optional<std::string> choose_folder(std::string_view) override { return std::nullopt; }
  std::optional<LoginAttempt> ask_login(const LoginScreen&) override {
    if (asked) return std::nullopt;
    asked = true;
    LoginAttempt a;
    a.name = "ion";
    a.password = "Parola-1";
    return a;
  }
  std::optional<NewUser> ask_new_user(const NewUserScreen&) override { return std::nullopt; }
};

struct Seen : SessionHost {
  bool ran = false;
  bool issqs = false;
  bool nwork = true;
  bool connected = false;
  std::string phone;
  bool status_table = true;
  void set_caption(const std::string&) override {}
  void quit_event_loop() override {}
  void tw(Program& p) override {
    ran = true;
    issqs = p.app().issqs();
    nwork = p.app().nwork();
    connected = p.services().sqs && p.services().sqs->connection() != nullptr;
    phone = p.app().get("phone").is_text() ? p.app().get("phone").text() : "";
    status_table = fs::exists(p.app().folder(data::FolderRole::dpath) + "status.dbf");
    p.runner().doif(6, "do iesi");
  }
};

TEST(LoginLoopServer, TheFirmsConnectionStringPutsTheSessionOnTheServerWithItsFirmHeader) {
  tst::ScratchDatabase db;
  tst::OdbcLink link(db.connection_string());
  link.exec(
      "create table intrfac (nwork tinyint, phone char(23), adress char(35), "
      "balpath char(40))");
  link.exec("insert into intrfac values (0, '0740111222', 'Str. Server 2', '')");

  tst::TempDir d;
  const std::string root = fs::canonical(d.path()).string() + "/";
  ASSERT_TRUE(make_demo_installation(root).is_ok());
  fs::create_directories(root + "tmp");
  const char* old_temp = getenv("TEMP");
  const std::optional<std::string> saved =
      old_temp ? std::optional<std::string>(old_temp) : std::nullopt;
  setenv("TEMP", (root + "tmp").c_str(), 1);
  {
    rt::Session s;
    auto users = s.use(root + "users.dbf");
    ASSERT_TRUE(users);
    ASSERT_TRUE((*users)->append_blank());
    ASSERT_TRUE((*users)->replace({{"name", rt::Value::character("ion")},
                                   {"pw", rt::Value::character(data::upwhash("Parola-1"))},
                                   {"level", rt::Value::numeric(rt::Decimal(1))}}));
    s.close_all();
    auto vzini = s.use(root + "_demo/vzini.dbf");
    ASSERT_TRUE(vzini);
    ASSERT_TRUE((*vzini)->go_top());
    ASSERT_TRUE((*vzini)->replace({{"cs", rt::Value::character(db.connection_string())}}));
  }
  rt::os::FolderRestore back;
  App app;
  rt::Session session;
  lib::ScriptedMessages messages;
  OneLogin login;
  NoHooks hooks;
  Seen host;
  ProgramOptions o;
  o.vzroot = root;
  o.machine_id = "PC1 # ion";
  Program p(app, session, messages, login, hooks, host, o);
  p.run();
  if (saved) {
    setenv("TEMP", saved->c_str(), 1);
  } else {
    unsetenv("TEMP");
  }

  ASSERT_TRUE(host.ran);
  EXPECT_TRUE(host.issqs);
  EXPECT_TRUE(host.connected);
  EXPECT_FALSE(host.nwork);  // from the server's intrfac, not the local one
  EXPECT_EQ(host.phone, "0740111222");
  EXPECT_FALSE(host.status_table);  // nwork off: the network status table is not touched
}

}  // namespace
}  // namespace shell

// The session on the server back end: a connection string in the firm's settings decides it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "data/passwords/password_hash.h"
#include "lib/messages/scripted_messages.h"
#include "lib/settings/secret_store.h"
#include "runtime/value/secrets.h"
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

// Answers the first login window and cancels the next, so a session that stops before tw ends the
// loop instead of logging in again and again.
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

// The starting values are the opposite of what the tests expect (nwork and status_table true,
// issqs and connected false), so a value that tw never recorded fails its check.
struct Seen : SessionHost {
  bool ran = false;
  bool issqs = false;
  bool nwork = true;
  bool connected = false;
  std::string phone;
  bool status_table = true;
  void set_caption(const std::string&) override {}
  void quit_event_loop() override {}
  // Copies the values out while the session runs, since cleanup() releases the services before
  // run() returns. It does not wait for anything, which is why quit_event_loop() can be empty.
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

// The program on a demonstration firm whose settings hold `stored` as the connection string,
// with `secrets` as the installation's store (none: as a tool without a key).
struct ServerRun {
  Seen host;
  std::string stored_after;  // vzini.cs as the run left it
  std::vector<lib::ScriptedMessages::Shown> shown;
};

// Prepares the server's table first, then the local installation, its user and its settings, and
// only then runs the program. The function `stored` is called when the settings row is written.
ServerRun run_on_server(const tst::ScratchDatabase& db, const std::function<std::string()>& stored,
                        const lib::SecretStore* secrets) {
  tst::OdbcLink link(db.connection_string());
  // Only this table of the firm is made on the server. Its phone and its nwork of 0 are what the
  // test looks for to tell that the header was read from here.
  link.exec(
      "create table intrfac (nwork tinyint, phone char(23), adress char(35), "
      "balpath char(40))");
  link.exec("insert into intrfac values (0, '0740111222', 'Str. Server 2', '')");

  tst::TempDir d;
  const std::string root = fs::canonical(d.path()).string() + "/";
  EXPECT_TRUE(make_demo_installation(root).is_ok());
  fs::create_directories(root + "tmp");
  // The environment belongs to the whole process, so the old value is copied before setenv and put
  // back after the run. The optional tells a variable that was not set from one that was empty.
  const char* old_temp = getenv("TEMP");
  const std::optional<std::string> saved =
      old_temp ? std::optional<std::string>(old_temp) : std::nullopt;
  setenv("TEMP", (root + "tmp").c_str(), 1);
  {
    rt::Session s;
    auto users = s.use(root + "users.dbf");
    // The login below is an ordinary one, as first_installation stays false, so its user has to be
    // in the table already, with the password hashed.
    EXPECT_TRUE(users);
    EXPECT_TRUE((*users)->append_blank());
    EXPECT_TRUE((*users)->replace({{"name", rt::Value::character("ion")},
                                   {"pw", rt::Value::character(data::upwhash("Parola-1"))},
                                   {"level", rt::Value::numeric(rt::Decimal(1))}}));
    s.close_all();
    auto vzini = s.use(root + "_demo/vzini.dbf");
    EXPECT_TRUE(vzini);
    EXPECT_TRUE((*vzini)->go_top());
    EXPECT_TRUE((*vzini)->replace({{"cs", rt::Value::character(stored())}}));
  }
  ServerRun out;
  {
    // The inner block destroys the program and its session before vzini is opened again to see
    // what the run left.
    rt::os::FolderRestore back;
    App app;
    app.set_secrets(secrets);
    rt::Session session;
    lib::ScriptedMessages messages;
    OneLogin login;
    NoHooks hooks;
    ProgramOptions o;
    o.vzroot = root;
    // A fixed name keeps the station folder independent of the machine the test runs on.
    o.machine_id = "PC1 # ion";
    Program p(app, session, messages, login, hooks, out.host, o);
    p.run();
    out.shown = messages.shown();
  }
  if (saved) {
    setenv("TEMP", saved->c_str(), 1);
  } else {
    unsetenv("TEMP");
  }
  rt::Session s;
  auto vzini = s.use(root + "_demo/vzini.dbf");
  if (vzini && (*vzini)->go_top()) out.stored_after = (*vzini)->value("cs")->text();
  return out;
}

TEST(LoginLoopServer, TheFirmsConnectionStringPutsTheSessionOnTheServerWithItsFirmHeader) {
  tst::ScratchDatabase db;
  // Without a secret store the connection string is stored and used in the clear.
  const ServerRun run = run_on_server(
      db, [&] { return db.connection_string(); }, nullptr);
  const Seen& host = run.host;
  ASSERT_TRUE(host.ran);
  EXPECT_TRUE(host.issqs);
  EXPECT_TRUE(host.connected);
  EXPECT_FALSE(host.nwork);  // from the server's intrfac, not the local one
  EXPECT_EQ(host.phone, "0740111222");
  EXPECT_FALSE(host.status_table);  // nwork off: the network status table is not touched
}

// With the installation's key the string is kept sealed (an older clear one sealed at the first
// start) and opened only to connect; nothing shown holds the password.
TEST(LoginLoopServer, ASealedConnectionStringConnectsAndAClearOneIsSealedFirst) {
  // The same store seals the string, serves the program and opens the result, because a string
  // sealed with one key can be opened only with that key.
  const lib::SecretStore secrets(lib::SettingsKey::of({1, 2, 3}), "tarvel.key");
  // The first round stores a clear string that the start has to seal itself; the second stores one
  // sealed beforehand, which must stay usable.
  for (bool clear_before : {true, false}) {
    tst::ScratchDatabase db;
    const std::string password = rt::password_of(db.connection_string());
    // Searching for an empty password would find it at position 0 of any text, so the checks below
    // need a real one.
    ASSERT_FALSE(password.empty()) << "the test server's account has a password";
    const ServerRun run = run_on_server(
        db,
        [&] {
          return clear_before ? db.connection_string()
                              : secrets.seal_connection(db.connection_string()).value();
        },
        &secrets);
    ASSERT_TRUE(run.host.ran) << clear_before;
    EXPECT_TRUE(run.host.connected) << clear_before;
    EXPECT_EQ(run.host.phone, "0740111222");
    EXPECT_EQ(run.stored_after.find(password), std::string::npos) << run.stored_after;
    // The stored value must give back the whole string, not just hide the password, and was_clear
    // shows that it was really sealed.
    auto opened = secrets.reveal_connection(run.stored_after);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->plain, db.connection_string());
    EXPECT_FALSE(opened->was_clear);
    // Titles are searched as well as texts, since both are shown to the user.
    for (const auto& m : run.shown) {
      EXPECT_EQ(m.title.find(password), std::string::npos) << m.title;
      EXPECT_EQ(m.text.find(password), std::string::npos) << m.text;
    }
  }
}

}  // namespace
}  // namespace shell

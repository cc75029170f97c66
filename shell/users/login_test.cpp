/*
 * Runs whole logins against real table files in temporary folders, with scripted windows and
 * messages in place of a user. Most tests write a table with make_users, queue the answers in
 * Scripted, call LoginTest::login and then look at the session variables, the messages, u.mem and
 * the stored bytes. The decision functions u_log_ok, u_log_namev and u_log_kbri are also called
 * directly on an open table. The last two tests check utype and session_font, which need no table.
 */
#include "shell/users/login.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/passwords/password_hash.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/mem/mem_file.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

using rt::Value;
namespace fs = std::filesystem;

// Each window call takes the next answer from the front of its queue. An empty queue acts as a
// cancel, so a test ends a login simply by queuing no further answers.
struct Scripted : LoginWindows {
  std::deque<std::optional<std::string>> folders;
  std::deque<std::optional<LoginAttempt>> attempts;
  std::deque<std::optional<NewUser>> new_users;
  // A copy of the screen at each opening, so its size tells how often the login window came up,
  // and a later change by ask() does not alter what was recorded.
  std::vector<LoginScreen> screens;
  int folder_dialogs = 0;
  int new_user_windows = 0;

  std::optional<std::string> choose_folder(std::string_view title) override {
    EXPECT_EQ(title, kChooseUsersFolder);
    ++folder_dialogs;
    if (folders.empty()) return std::nullopt;
    auto f = folders.front();
    folders.pop_front();
    return f;
  }
  std::optional<LoginAttempt> ask_login(const LoginScreen& screen) override {
    screens.push_back(screen);
    if (attempts.empty()) return std::nullopt;
    auto a = attempts.front();
    attempts.pop_front();
    return a;
  }
  std::optional<NewUser> ask_new_user(const NewUserScreen& screen) override {
    ++new_user_windows;
    // The first user is proposed as a root on every opening, also after a refusal.
    EXPECT_EQ(screen.proposed_level, 1);
    if (new_users.empty()) return std::nullopt;
    auto u = new_users.front();
    new_users.pop_front();
    return u;
  }
};

NewUser nu(std::string name, std::string pw, std::string pwc, int level, std::string font = "",
           std::string group = "") {
  NewUser u;
  u.name = std::move(name);
  u.password = std::move(pw);
  u.confirmation = std::move(pwc);
  u.level = level;
  u.usfont = std::move(font);
  u.ugrup = std::move(group);
  return u;
}

// Leaves check_account_password false; a test that needs it sets it on the result.
LoginAttempt try_(std::string name, std::string pw) {
  LoginAttempt a;
  a.name = std::move(name);
  a.password = std::move(pw);
  return a;
}

// The password goes into the table exactly as given: empty for none, plain text for an older
// table, or the result of upwhash.
struct Row {
  std::string name;
  std::string pw;  // as stored
  int level;
  std::string ugrup = "";
  std::string ppdir = "";
  bool deleted = false;
};

// A users table as an older installation may have it: pw of `pw_width`, with or without
// ppdir and protpath.
void make_users(const std::string& folder, const std::vector<Row>& rows, int pw_width = 128,
                bool full = true) {
  // Uses its own session, so the session under test starts with no work area for the table.
  rt::Session s;
  std::vector<rt::dbf::FieldSpec> f = {{"name", 'C', 10},
                                       {"pw", 'C', pw_width},
                                       {"level", 'N', 1},
                                       {"usfont", 'C', 40},
                                       {"ugrup", 'C', 30}};
  // Without these two columns the login has to add them itself through chkfield in after_login.
  if (full) {
    f.push_back({"ppdir", 'C', 40});
    f.push_back({"protpath", 'C', 25});
  }
  auto a = s.create_table(folder + "/users.dbf", f);
  ASSERT_TRUE(a) << a.error().message;
  for (const Row& r : rows) {
    ASSERT_TRUE((*a)->append_blank());
    rt::NameValues v = {{"name", Value::character(r.name)},
                        {"pw", Value::character(r.pw)},
                        {"level", Value::numeric(rt::Decimal(r.level))},
                        {"ugrup", Value::character(r.ugrup)}};
    if (full) v.push_back({"ppdir", Value::character(r.ppdir)});
    ASSERT_TRUE((*a)->replace(v));
    // The record is filled first and then marked for deletion, so it still carries its name and
    // password. That is what lets the tests show that the mark alone keeps it out.
    if (r.deleted) {
      ASSERT_TRUE((*a)->delete_records());
    }
  }
}

// Comparing the whole file before and after shows that a login wrote nothing at all, not even in a
// header.
std::string bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Reads through a fresh session, so it sees what is in the file and not what the tested session
// holds.
std::vector<std::string> stored_pw(const std::string& folder) {
  rt::Session s;
  auto a = s.use(folder + "/users.dbf");
  EXPECT_TRUE(a);
  std::vector<std::string> out;
  (void)(*a)->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    out.push_back(read_user(**a).pw);
    return true;
  });
  return out;
}

// The temporary root serves as the current folder, and the users folder beneath it exists but is
// empty until a test puts a table there.
class LoginTest : public tst::TempDirTest {
 protected:
  std::string root() const { return dir().string(); }
  std::string users_folder() const { return file("users"); }
  void SetUp() override { fs::create_directories(users_folder()); }

  // Builds a new Login for each call but keeps app, session and messages. A second call in one
  // test therefore starts from the variables the first one left.
  bool login(bool first_installation = false) {
    LoginOptions o;
    o.current_folder = root();
    o.first_installation = first_installation;
    // The sleep function only notes the requested time, so tests of the delay take no time
    // themselves.
    Login l(app, session, messages, windows, o,
            [this](std::chrono::milliseconds d) { waits.push_back(d); });
    return l.run();
  }
  // Sets u.mem so that the users folder is known.
  void remember_folder() { app.set("u_path", Value::character(users_folder() + "/")); }

  App app;
  rt::Session session;
  lib::ScriptedMessages messages;
  Scripted windows;
  std::vector<std::chrono::milliseconds> waits;
};

// Runs the same login with the table in each of the three places. Only the last may open the
// folder dialog, and all must end with the same user data and with u_path naming the folder that
// held the table.
TEST_F(LoginTest, TheTableIsFoundInTheCurrentFolderThenInUPathThenInAChosenFolder) {
  struct Case {
    const char* where;  // "current", "u_path", "chosen"
    int dialogs;
  };
  for (const Case c : {Case{"current", 0}, Case{"u_path", 0}, Case{"chosen", 1}}) {
    tst::TempDir d;
    const std::string cur = d.file("root"), other = d.file("other");
    fs::create_directories(cur);
    fs::create_directories(other);
    const std::string where = std::string(c.where) == "current" ? cur : other;
    make_users(where, {{"ana", data::upwhash("pa"), 3, "vanzari"}});
    App a;
    rt::Session s;
    lib::ScriptedMessages m;
    Scripted w;
    if (std::string(c.where) == "u_path") {
      // Only u_path is saved here, so run() has to get the folder from the file; nothing is set in
      // the session beforehand.
      ASSERT_TRUE(rt::mem::save(cur + "/u.mem", {{"u_path", Value::character(other + "/")}}));
    }
    if (std::string(c.where) == "chosen") w.folders.push_back(other);
    w.attempts.push_back(try_("ana", "pa"));
    LoginOptions o;
    o.current_folder = cur;
    Login l(a, s, m, w, o, [](std::chrono::milliseconds) {});
    ASSERT_TRUE(l.run()) << c.where;
    EXPECT_EQ(w.folder_dialogs, c.dialogs) << c.where;
    EXPECT_EQ(a.uname(), "ana");
    EXPECT_EQ(a.ulevel(), 3);
    EXPECT_EQ(a.get("ugrup").text(), "vanzari");
    EXPECT_EQ(a.get("u_path").text(), where + "/");
    // run() closes the table before it returns, also after a success.
    EXPECT_FALSE(s.used("users"));
    // u.mem names the folder and the user for the next start.
    auto vars = rt::mem::restore(cur + "/u.mem");
    ASSERT_TRUE(vars) << vars.error().message;
    ASSERT_EQ(vars->size(), 2u);
    EXPECT_EQ((*vars)[0].value().text(), where + "/");
    EXPECT_EQ((*vars)[1].value().text(), "ana");
  }
}

// A u.mem that cannot be restored must not stop the login: run() goes on without its variables,
// and save_mem writes a new file at the end.
TEST_F(LoginTest, ADamagedUMemIsPassedOverAndWrittenAgain) {
  make_users(root(), {{"ana", data::upwhash("pa"), 3}});
  {
    std::ofstream f(root() + "/u.mem", std::ios::binary);
    f << "U_PATH\0\0\0\0\0C\0\xff\xff\xff\x7f garbage";
  }
  windows.attempts.push_back(try_("ana", "pa"));
  ASSERT_TRUE(login());
  auto vars = rt::mem::restore(root() + "/u.mem");
  ASSERT_TRUE(vars) << vars.error().message;
  EXPECT_EQ((*vars)[1].value().text(), "ana");
}

TEST_F(LoginTest, AMissingTableIsNotCreatedOutsideTheFirstInstallation) {
  windows.folders.push_back(users_folder());  // chosen, but empty
  // Queued as a trap: if the program opened the new-user window, this entry would become a root.
  // The count of windows below shows it was not asked for.
  windows.new_users.push_back(nu("intrus", "x", "x", 1));
  EXPECT_FALSE(login());
  EXPECT_FALSE(fs::exists(users_folder() + "/users.dbf"));
  EXPECT_FALSE(fs::exists(root() + "/users.dbf"));
  EXPECT_EQ(windows.new_user_windows, 0);
  EXPECT_EQ(app.uname(), "");
  EXPECT_EQ(app.ulevel(), 0);
  // The user is told where the program looked.
  ASSERT_EQ(messages.texts("ww").size(), 1u);
  EXPECT_EQ(messages.texts("ww")[0], std::string(kNoUsersFile) + std::string(lib::kPressAKey));
  const auto boxes = messages.texts("msgbox");
  ASSERT_EQ(boxes.size(), 1u);
  // The box lists both places that were tried, the current folder and the chosen one. u_path is
  // missing from the list because it was empty and so was not searched.
  EXPECT_NE(boxes[0].find(root()), std::string::npos);
  EXPECT_NE(boxes[0].find(users_folder()), std::string::npos);
}

// Runs as a first installation, the one case in which a table may be created. The file exists, so
// open_users sets found_ although opening fails, and run() neither creates a table nor asks for a
// user.
TEST_F(LoginTest, ADamagedTableIsReportedAndNeverReplaced) {
  {
    std::ofstream f(users_folder() + "/users.dbf", std::ios::binary);
    f << "not a table at all";
  }
  // Sets the session variable and leaves u.mem alone. This works because the value is still there
  // after run() has declared u_path.
  remember_folder();
  const std::string before = bytes(users_folder() + "/users.dbf");
  windows.new_users.push_back(nu("intrus", "", "", 1));
  EXPECT_FALSE(login(true));
  EXPECT_EQ(windows.new_user_windows, 0);
  EXPECT_EQ(bytes(users_folder() + "/users.dbf"), before);
  const auto ww = messages.texts("ww");
  // The one message names the file that did not open; the text for a missing table does not
  // appear.
  ASSERT_EQ(ww.size(), 1u);
  EXPECT_NE(ww[0].find("users.dbf"), std::string::npos);
}

// Follows a first installation from the empty folder to the next start. The first search fails and
// reports it, the table is created in the chosen folder, and the second search finds it through
// u_path with no further dialog.
TEST_F(LoginTest, TheFirstInstallationCreatesTheTableWithItsFirstRoot) {
  windows.folders.push_back(users_folder());
  windows.new_users.push_back(nu("", "a", "a", 1));     // no name
  windows.new_users.push_back(nu("sef", "a", "b", 1));  // confirmation differs
  // The blanks round the password are dropped before the comparison and before hashing, so "Tare1"
  // opens the account below.
  windows.new_users.push_back(nu("sef", " Tare1 ", "Tare1", 1, "Arial,10,B", "birou"));
  ASSERT_TRUE(login(true));
  // In order: the failed search, then one message for each of the two refused new users. The
  // accepted third one adds none.
  EXPECT_EQ(
      messages.texts("ww"),
      (std::vector<std::string>{std::string(kNoUsersFile) + std::string(lib::kPressAKey),
                                std::string(kEnterUserName) + std::string(lib::kPressAKey),
                                std::string(kWrongConfirmation) + std::string(lib::kPressAKey)}));
  EXPECT_EQ(app.uname(), "sef");
  EXPECT_EQ(app.ulevel(), 1);
  // The font text "Arial,10,B" is split into name, size and style for the session.
  EXPECT_EQ(app.get("usfntname").text(), "Arial");
  EXPECT_EQ(app.get("usfntsize").number(), rt::Decimal(10));
  EXPECT_EQ(app.get("usfnttype").text(), "B");
  rt::Session s;
  auto a = s.use(users_folder() + "/users.dbf");
  ASSERT_TRUE(a);
  EXPECT_EQ((*a)->fcount(), 7u);
  EXPECT_EQ((*a)->tags(), std::vector<std::string>{"LN"});
  EXPECT_EQ(pw_width(**a), 128);
  ASSERT_TRUE((*a)->go_top());
  const UserRow r = read_user(**a);
  EXPECT_TRUE(data::is_hashed(r.pw));
  EXPECT_TRUE(data::upwok("Tare1", r.pw));
  // The next login asks for that password.
  App next;
  // With a fresh App, the folder and the last user can only come from the u.mem the first login
  // wrote.
  Scripted w;
  w.attempts.push_back(try_("sef", "Tare1"));
  LoginOptions o;
  o.current_folder = root();
  Login l(next, session, messages, w, o, [](std::chrono::milliseconds) {});
  ASSERT_TRUE(l.run());
  EXPECT_EQ(w.screens.size(), 1u);
  EXPECT_EQ(w.screens[0].name, "sef");  // preselected from u.mem
}

// The only row is a passwordless root marked for deletion. If the mark were overlooked, the login
// for a sole user without password would let it in.
TEST_F(LoginTest, ATableWithoutLiveUsersGivesNoNewRootOutsideTheFirstInstallation) {
  make_users(users_folder(), {{"fost", "", 1, "", "", true}});
  remember_folder();
  const std::string before = bytes(users_folder() + "/users.dbf");
  windows.new_users.push_back(nu("intrus", "", "", 1));
  EXPECT_FALSE(login());
  EXPECT_EQ(windows.new_user_windows, 0);
  EXPECT_EQ(windows.screens.size(), 0u);  // the deleted passwordless root does not log in
  EXPECT_EQ(app.uname(), "");
  // The table is opened but the login never gets as far as after_login, so no column is checked or
  // added.
  EXPECT_EQ(bytes(users_folder() + "/users.dbf"), before);
}

// Calls u_log_ok directly, without window, delay or session variables. The two rows without
// password, one deleted and one of level 0, would match an empty password if live() did not keep
// them out first.
TEST_F(LoginTest, LoginStepDecisions) {
  make_users(users_folder(), {{"ana", data::upwhash("Unu"), 3},
                              {"ion", data::upwhash("Doi"), 2},
                              {"sters", "", 1, "", "", true},
                              {"fara", "", 0}});
  rt::UseOptions o;
  o.alias = "users";
  auto a = session.use(users_folder() + "/users.dbf", o);
  ASSERT_TRUE(a);
  struct Case {
    const char* name;
    const char* pw;
    LoginRefusal want;
  };
  // The two accepted cases show that blanks round both name and password are ignored, while the
  // others show that case, full length and the pairing of name and password count.
  const Case cases[] = {
      {"", "Unu", LoginRefusal::EmptyName},
      {"   ", "", LoginRefusal::EmptyName},
      {"maria", "x", LoginRefusal::UnknownUser},
      {"an", "Unu", LoginRefusal::UnknownUser},   // no prefix match
      {"ANA", "Unu", LoginRefusal::UnknownUser},  // case kept
      {"sters", "", LoginRefusal::UnknownUser},   // marked for deletion
      {"fara", "", LoginRefusal::UnknownUser},    // no level: no user
      {"ana", "unu", LoginRefusal::WrongPassword},
      {"ana", "", LoginRefusal::WrongPassword},
      {"ana", "Doi", LoginRefusal::WrongPassword},  // another user's password
      {" ana ", " Unu ", LoginRefusal::None},
      {"ion", "Doi", LoginRefusal::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(u_log_ok(**a, c.name, c.pw), c.want) << c.name << "/" << c.pw;
  }
}

// Covers the two lookups of the name box: u_log_namev wants the full name, u_log_kbri takes the
// beginning of one. marin is deleted and must not turn up in either.
TEST_F(LoginTest, TheNameBoxFindsLiveRowsAndTheListOpensOnTheFirstThatBeginsSo) {
  make_users(users_folder(),
             {{"mihai", "", 4}, {"maria", "", 3}, {"marin", "", 3, "", "", true}, {"ana", "", 2}});
  rt::UseOptions o;
  o.alias = "users";
  auto a = session.use(users_folder() + "/users.dbf", o);
  ASSERT_TRUE(a);
  rt::cdx::TagSpec ln;
  // Puts the rows in the order 2ana, 3maria, 3marin, 4mihai, while they were written as mihai,
  // maria, marin, ana.
  ln.expression = "STR(level,1)+name";
  ln.tag = "ln";
  ASSERT_TRUE((*a)->index_on(ln));  // level, then name
  EXPECT_EQ(u_log_namev(**a, " maria ")->name, "maria");
  EXPECT_FALSE(u_log_namev(**a, "mar"));
  EXPECT_FALSE(u_log_namev(**a, "marin"));
  EXPECT_EQ(u_log_kbri(**a, "mar")->name, "maria");
  // Both mihai and maria begin with m. Written first, mihai would win by record number; maria wins
  // because level 3 sorts before level 4.
  EXPECT_EQ(u_log_kbri(**a, "m")->name, "maria");  // in the table's order
  // An empty text matches every name, so the first live row in the order is taken, here ana of
  // level 2.
  EXPECT_EQ(u_log_kbri(**a, "")->name, "ana");
  EXPECT_FALSE(u_log_kbri(**a, "z"));
  EXPECT_EQ(password_box_limit(**a), data::kPasswordMaxLength);
}

// The input limit follows the width of the pw column: 10 characters here, against the longer limit
// of the 128 wide table in the test before.
TEST_F(LoginTest, OlderTablesKeepTenCharacterPasswords) {
  make_users(users_folder(), {{"ana", "vechi", 3}}, 10, false);
  rt::Session s;
  auto a = s.use(users_folder() + "/users.dbf");
  ASSERT_TRUE(a);
  EXPECT_EQ(password_box_limit(**a), data::kLegacyPasswordLength);
}

// Both conditions are needed: one live row, and no password on it. A password or a second live
// user brings the window up, and a deleted second user does not count.
TEST_F(LoginTest, TheOnlyUserWithoutPasswordLogsInWithoutAWindow) {
  struct Case {
    std::vector<Row> rows;
    bool window;
  };
  const Case cases[] = {
      {{{"solo", "", 2, "g"}}, false},
      {{{"solo", data::upwhash("p"), 2}}, true},
      {{{"solo", "", 2}, {"alt", "", 3}}, true},
      {{{"solo", "", 2}, {"alt", "", 3, "", "", true}}, false},  // the other one is deleted
  };
  for (const Case& c : cases) {
    tst::TempDir d;
    make_users(d.path().string(), c.rows);
    App a;
    rt::Session s;
    lib::ScriptedMessages m;
    Scripted w;
    LoginOptions o;
    o.current_folder = d.path().string();
    Login l(a, s, m, w, o, [](std::chrono::milliseconds) {});
    // No attempt is queued, so a case that opens the window is cancelled and run() returns false.
    EXPECT_EQ(l.run(), !c.window);
    EXPECT_EQ(w.screens.size(), c.window ? 1u : 0u);
    EXPECT_EQ(a.uname(), c.window ? "" : "solo");
  }
}

// One wrong password is followed by a cancel. The values set before the login, those of ana and
// those of the preselected ion must all be absent afterwards.
TEST_F(LoginTest, ACancelledLoginLeavesNoUsersSettings) {
  make_users(users_folder(), {{"ana", data::upwhash("Unu"), 3, "vanzari", "firma1"},
                              {"ion", data::upwhash("Doi"), 1, "sefi", "firma2"}});
  ASSERT_TRUE(rt::mem::save(root() + "/u.mem", {{"u_path", Value::character(users_folder() + "/")},
                                                {"u_last", Value::character("ion")}}));
  app.set("uname", Value::character("vechi"));
  app.set("ugrup", Value::character("vechi"));
  windows.attempts.push_back(try_("ana", "gresit"));
  EXPECT_FALSE(login());
  // The first screen is the opening, the second follows the wrong password; on that one the empty
  // queue cancels.
  ASSERT_EQ(windows.screens.size(), 2u);
  EXPECT_EQ(windows.screens[0].name, "ion");  // preselected
  // The level text is that of the row preselected through u_last, before anything is typed.
  EXPECT_EQ(windows.screens[0].level, "(root) - sefi");
  EXPECT_EQ(windows.screens[1].focus, LoginFocus::Password);
  EXPECT_EQ(windows.screens[1].name, "ana");
  for (const char* v : {"uname", "ugrup", "usfont", "ppdir"}) {
    EXPECT_EQ(app.get(v).text(), "") << v;
  }
  EXPECT_EQ(app.ulevel(), 0);
  // u.mem keeps the last user who did log in.
  auto vars = rt::mem::restore(root() + "/u.mem");
  ASSERT_TRUE(vars);
  // u_last is updated only on success, so it still names ion although ana was typed last.
  EXPECT_EQ((*vars)[1].value().text(), "ion");
}

// Two runs over the same table: one with the caption from the environment, one from the options.
// Both captions come out in lower case.
TEST_F(LoginTest, TheWindowShowsTheStationOrTheWindowsUserAndNoDeletedLastUser) {
  make_users(users_folder(),
             {{"ana", data::upwhash("Unu"), 3}, {"ion", data::upwhash("Doi"), 1, "", "", true}});
  ASSERT_TRUE(rt::mem::save(root() + "/u.mem", {{"u_path", Value::character(users_folder() + "/")},
                                                {"u_last", Value::character("ion")}}));
  setenv("USERDOMAIN", "BIROU", 1);
  setenv("USERNAME", "Ana", 1);
  // No attempt is queued, so the login is cancelled after its single screen has been recorded.
  EXPECT_FALSE(login());
  ASSERT_EQ(windows.screens.size(), 1u);
  EXPECT_EQ(windows.screens[0].name, "");  // the last user was deleted meanwhile
  EXPECT_EQ(windows.screens[0].caption, "birou\\ana");
  EXPECT_FALSE(windows.screens[0].account_check_enabled);
  // Started with a Windows account and a station.
  LoginOptions o;
  o.current_folder = root();
  o.station_account = true;
  o.account = "Contabil";
  o.station = "CASA1";
  o.touch = true;
  Scripted w;
  LoginAttempt a = try_("ana", "Unu");
  // chk_accountpass becomes true only when the attempt asks for it and the options have
  // station_account, so both are set here.
  a.check_account_password = true;
  w.attempts.push_back(a);
  Login l(app, session, messages, w, o, [](std::chrono::milliseconds) {});
  ASSERT_TRUE(l.run());
  EXPECT_EQ(w.screens[0].caption, "casa1\\contabil");
  EXPECT_TRUE(w.screens[0].account_check_enabled);
  EXPECT_TRUE(w.screens[0].touch);
  EXPECT_TRUE(app.get("chk_accountpass").logical());
}

// Six attempts in one window session: four wrong passwords, an empty name and then the right
// password.
TEST_F(LoginTest, WrongPasswordsInARowAreSlowedDown) {
  make_users(users_folder(), {{"ana", data::upwhash("Unu"), 3}});
  remember_folder();
  ASSERT_TRUE(
      rt::mem::save(root() + "/u.mem", {{"u_path", Value::character(users_folder() + "/")}}));
  for (int i = 0; i < 4; ++i) windows.attempts.push_back(try_("ana", "x"));
  // The empty name gives a message but no wait, which is why there are five messages below and
  // only three waits.
  windows.attempts.push_back(try_("", ""));
  windows.attempts.push_back(try_("ana", "Unu"));
  ASSERT_TRUE(login());
  using ms = std::chrono::milliseconds;
  // Four failures give three waits, each twice as long as the one before.
  EXPECT_EQ(waits, (std::vector<ms>{ms(1000), ms(2000), ms(4000)}));
  EXPECT_EQ(messages.texts("ww").size(), 5u);
  for (const std::string& t : messages.texts("ww")) EXPECT_EQ(t.find("Unu"), std::string::npos);
}

// The table starts with a 10 wide pw column and without ppdir and protpath. One login must widen
// it, add the columns and hash the password of the user who logged in, leaving the other row's
// password as it was.
TEST_F(LoginTest, AnOlderPlainPasswordLogsInOnceAndIsStoredAgainHashed) {
  make_users(users_folder(), {{"ana", "vechi", 3}, {"ion", "alta", 4}}, 10, false);
  ASSERT_TRUE(
      rt::mem::save(root() + "/u.mem", {{"u_path", Value::character(users_folder() + "/")}}));
  windows.attempts.push_back(try_("ana", "vechi"));
  ASSERT_TRUE(login());
  // The table was alone: pw widened, ppdir and protpath added, ana's password hashed.
  rt::Session s;
  auto a = s.use(users_folder() + "/users.dbf");
  ASSERT_TRUE(a);
  EXPECT_EQ(pw_width(**a), 128);
  EXPECT_TRUE((*a)->field_index("ppdir"));
  EXPECT_TRUE((*a)->field_index("protpath"));
  s.close_all();
  const auto pws = stored_pw(users_folder());
  ASSERT_EQ(pws.size(), 2u);
  EXPECT_TRUE(data::is_hashed(pws[0]));
  EXPECT_TRUE(data::upwok("vechi", pws[0]));
  EXPECT_EQ(pws[1], "alta");  // untouched until ion logs in
  // The old plain text is gone, and the same password still logs in.
  Scripted w;
  w.attempts.push_back(try_("ana", "vechi"));
  App next;
  LoginOptions o;
  o.current_folder = root();
  Login l(next, session, messages, w, o, [](std::chrono::milliseconds) {});
  ASSERT_TRUE(l.run());
  // The stored form is now a hash, so u_log_ok leaves `rehash` false and store_pw is not called.
  // Equal text before and after shows that.
  EXPECT_EQ(stored_pw(users_folder())[0], pws[0]);  // no second rewrite
}

// The counterpart of the test before: the table cannot be changed, yet the user must still get in.
// ask() skips the hashing because pw is still 10 wide.
TEST_F(LoginTest, WhileThePasswordColumnIsNarrowAPlainPasswordIsAcceptedUnchanged) {
  make_users(users_folder(), {{"ana", "vechi", 3}}, 10, false);
  ASSERT_TRUE(
      rt::mem::save(root() + "/u.mem", {{"u_path", Value::character(users_folder() + "/")}}));
  // Another station holds the table: no column can be added or widened.
  rt::Session other;
  // Opened in a second session and kept open during the login, which is what prevents the change
  // of structure.
  ASSERT_TRUE(other.use(users_folder() + "/users.dbf"));
  const std::string before = bytes(users_folder() + "/users.dbf");
  windows.attempts.push_back(try_("ana", "vechi"));
  ASSERT_TRUE(login());
  EXPECT_EQ(app.uname(), "ana");
  // The whole file is compared, so this covers the password as well as the columns.
  EXPECT_EQ(bytes(users_folder() + "/users.dbf"), before);
  const auto ww = messages.texts("ww");
  // The first two messages come from the attempt to widen pw. More may follow, since after_login
  // also tries to add ppdir and protpath.
  ASSERT_GE(ww.size(), 2u);
  // rfind with position 0 can match only at the very start, so this checks how the message begins.
  EXPECT_EQ(ww[0].rfind("Pt a accesa ", 0), 0u);
  EXPECT_EQ(ww[1],
            "Actualizare structuri la users.dbf nu s-a efectuat" + std::string(lib::kPressAKey));
}

// Has two live users, both with passwords, so the login of a sole user cannot be what lets ion in
// without a window.
TEST_F(LoginTest, ReturningFromABufferWarehouseLogsTheSameUserInAgain) {
  make_users(users_folder(),
             {{"ana", data::upwhash("Unu"), 3, "g1"}, {"ion", data::upwhash("Doi"), 4}});
  remember_folder();
  // run() keeps this name in previous_ before it clears the user, and u_log finds the row by it.
  app.set("uname", Value::character("ion"));
  app.set("tamponvz", Value::logical(true));
  ASSERT_TRUE(login());
  EXPECT_EQ(windows.screens.size(), 0u);
  EXPECT_EQ(app.uname(), "ion");
  EXPECT_EQ(app.ulevel(), 4);
  // Without the switch the window opens.
  app.set("tamponvz", Value::logical(false));
  // uname is still ion from the first login, but with tamponvz false and both roots empty there is
  // no switch, so the window opens and is cancelled.
  EXPECT_FALSE(login());
  EXPECT_EQ(windows.screens.size(), 1u);
}

// The user who logs in is no root, yet protpath lists the values of the root rows. ppdir comes
// from the user's own row, f9 and not f1.
TEST_F(LoginTest, RootRowsGiveTheProtectedSharesAndThePreferredFirmIsTaken) {
  make_users(users_folder(), {{"r1", data::upwhash("a"), 1, "", "f1"},
                              {"u", data::upwhash("b"), 3, "", "f9"},
                              {"r2", data::upwhash("c"), 1}});
  {
    rt::Session s;
    auto a = s.use(users_folder() + "/users.dbf");
    ASSERT_TRUE(a);
    ASSERT_TRUE((*a)->go(1));
    // Written separately because Row has no protpath. The stored text has two backslashes before
    // srv and one before p1.
    ASSERT_TRUE((*a)->replace({{"protpath", Value::character("\\\\srv\\p1")}}));
  }
  remember_folder();
  windows.attempts.push_back(try_("u", "b"));
  ASSERT_TRUE(login());
  EXPECT_EQ(app.ppdir(), "f9");
  rt::Array* p = app.array("protpath");
  ASSERT_NE(p, nullptr);
  // One element for each of r1 and r2; the level 3 row of u is left out.
  ASSERT_EQ(p->size(), 2u);
  EXPECT_EQ(p->at(1).text(), "\\\\srv\\p1");
  // r2 has no protpath but keeps its place with an empty text, so the array size equals the number
  // of root rows.
  EXPECT_EQ(p->at(2).text(), "");
}

// In these cases mode 0 gives the bare level name, mode 1 the number in brackets, and mode 2 the
// name in brackets followed by the group.
TEST(Utype, LevelTexts) {
  struct Case {
    int level, mode;
    const char* group;
    const char* want;
  };
  // Levels 0 and 7 give an empty text in the modes tried, and a group of blanks counts as none, so
  // no dash follows (root).
  const Case cases[] = {
      {4, 0, "x", "user4"},   {0, 2, "g", ""},   {1, 2, "contab", "(root) - contab"},
      {1, 2, "  ", "(root)"}, {2, 1, "", "(2)"}, {2, 0, "", "admin"},
      {6, 2, "", "(user6)"},  {7, 0, "", ""}};
  for (const Case& c : cases) EXPECT_EQ(utype(c.level, c.mode, c.group), c.want);
}

// Each part of the font text falls back on its own default: a bad size does not spoil a good name
// or style.
TEST(SessionFontTest, FromTheFontText) {
  struct Case {
    const char* text;
    const char* name;
    int size;
    const char* style;
  };
  // In the last two rows x is no number and 99999999999 is too large for an int; both give size 8.
  // The style Q gives N, while B beside the bad size is kept.
  const Case cases[] = {{"", "DejaVu Sans Condensed", 8, "N"},
                        {"Arial,9,BI", "Arial", 9, "BI"},
                        {"Tahoma", "Tahoma", 8, "N"},
                        {"Arial,x,Q", "Arial", 8, "N"},
                        {"Arial,99999999999,B", "Arial", 8, "B"}};
  for (const Case& c : cases) {
    const SessionFont f = session_font(c.text);
    EXPECT_EQ(f.name, c.name);
    EXPECT_EQ(f.size, c.size);
    EXPECT_EQ(f.style, c.style);
  }
}

}  // namespace
}  // namespace shell

#include "ui/shell/vat_rates_menu.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "data/passwords/password_hash.h"
#include "lib/messages/scripted_messages.h"
#include "shell/settings/vat_rates_edit.h"
#include "shell/startup/demo_installation.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/shell/program_rights.h"

namespace ui {
namespace {

namespace fs = std::filesystem;
using rt::Value;

// Gives its login once and nothing after that, so the program does not log in again when the
// session ends.
struct OneLogin : shell::LoginWindows {
  shell::LoginAttempt attempt;
  bool given = false;
  std::optional<std::string> choose_folder(std::string_view) override { return std::nullopt; }
  std::optional<shell::LoginAttempt> ask_login(const shell::LoginScreen&) override {
    if (given) return std::nullopt;
    given = true;
    return attempt;
  }
  std::optional<shell::NewUser> ask_new_user(const shell::NewUserScreen&) override {
    return std::nullopt;
  }
};

// Reports success without starting anything.
struct NoHooks : shell::HookRunner {
  rt::Status start(const std::string&, const std::vector<std::string>&) override { return {}; }
};

// The session runs one step, then ends the program.
struct StepHost : shell::SessionHost {
  std::function<void(shell::Program&)> step;
  void set_caption(const std::string&) override {}
  void quit_event_loop() override {}
  // The step runs inside the live session, where the rights and variables of the logged-in user
  // are in force. iesi then ends it, so that p.run() returns.
  void tw(shell::Program& p) override {
    if (step) step(p);
    p.iesi();
  }
};

// The operation-password window: answers with `typed` and remembers what it was asked.
struct Passw : shell::PasswWindow {
  std::string typed;
  int asked = 0;
  std::string title;
  // Returns the typed text without calling the check it is given, so accepting or refusing is left
  // to the rights code.
  std::string passw(const shell::PasswRequest& r,
                    const std::function<bool(std::string_view)>&) override {
    ++asked;
    title = r.title;
    return typed;
  }
};

class VatRatesMenuTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::app();
    // The trailing slash is needed because file names are appended to root_ directly.
    root_ = fs::canonical(dir()).string() + "/";
    ASSERT_TRUE(shell::make_demo_installation(root_).is_ok());
    fs::create_directories(root_ + "tmp");
    // TEMP belongs to the whole process, so its old value is kept for TearDown. An unset variable
    // stays nullopt and is unset again, not set to an empty text.
    if (const char* old = getenv("TEMP")) old_temp_ = old;
    setenv("TEMP", (root_ + "tmp").c_str(), 1);
    rt::Session s;
    // The policy row gives TVAINI the level 2: a user of level 2 runs it without a password, while
    // one of level 4 is asked.
    auto pol = s.create_table(
        root_ + "policy.dbf",
        {{"prog", 'C', 45}, {"host", 'C', 30}, {"level", 'N', 1}, {"expl", 'C', 60}});
    ASSERT_TRUE(pol);
    ASSERT_TRUE((*pol)->append_blank());
    ASSERT_TRUE((*pol)->replace(
        {{"prog", Value::character("TVAINI")}, {"level", Value::numeric(rt::Decimal(2))}}));
  }
  void TearDown() override {
    if (old_temp_) {
      setenv("TEMP", old_temp_->c_str(), 1);
    } else {
      unsetenv("TEMP");
    }
  }

  // Appends the user through a session of its own, so the table is not left open in the session
  // that the program uses.
  void add_user(const char* name, const char* pw, int level) {
    rt::Session s;
    auto users = s.use(root_ + "users.dbf");
    ASSERT_TRUE(users);
    ASSERT_TRUE((*users)->append_blank());
    ASSERT_TRUE((*users)->replace({{"name", Value::character(name)},
                                   {"pw", Value::character(data::upwhash(pw))},
                                   {"level", Value::numeric(rt::Decimal(level))}}));
  }

  rt::Decimal stored_ktva() {
    rt::Session s;
    auto rows = shell::tvaini_rows(s, root_ + "tvaini.dbf");
    EXPECT_TRUE(rows);
    // -1 marks a table that is unreadable or empty, and differs from both rates the test writes.
    return rows && !rows->empty() ? rt::Decimal((*rows)[0].valoare) : rt::Decimal(-1);
  }

  rt::os::FolderRestore back_;
  std::string root_;
  std::optional<std::string> old_temp_;
  lib::ScriptedMessages messages_;
  NoHooks hooks_;
  StepHost host_;
  Passw passw_;
};

TEST_F(VatRatesMenuTest, TheMenuCommandAsksTheOperationPasswordOfTheSessionsRights) {
  // The level 1 user whose password the first case types; he does not log in himself.
  add_user("sef", "Sef-1", 1);
  struct Case {
    int level;
    const char* typed;  // what the password window answers
    int asked;
    bool shown;
  };
  const Case cases[] = {
      {4, "Sef-1", 1, true},    // a root's password lets a user of level 4 through
      {4, "gresit", 1, false},  // a wrong one shows nothing and changes nothing
      {4, "", 1, false},        // the window left without a password
      {2, "", 0, true},         // the operation's level: no password asked
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " " + c.typed);
    // A new user for each case, u1 to u4, since every case needs its own level.
    const std::string user = "u" + std::to_string(++n);
    add_user(user.c_str(), "Pw-1", c.level);
    // The window is used again by each case, so its count and title must start afresh.
    passw_ = Passw{};
    passw_.typed = c.typed;
    messages_.clear();
    const rt::Decimal before = stored_ktva();
    // Always differs from the stored rate: 21 becomes 24 and anything else becomes 21. Each shown
    // case is therefore a real change, whatever the earlier ones left behind.
    const int to = before == rt::Decimal(21) ? 24 : 21;
    bool listed = false;
    // Captures this iteration's locals by reference, which holds because p.run() below calls the
    // step within the same iteration.
    host_.step = [&](shell::Program& p) {
      // The callback is set just for the cases that expect the list, so none is left waiting after
      // a refusal.
      if (c.shown) {
        test::when_modal_opens([&](QWidget& w) {
          EXPECT_EQ(w.objectName(), "tvaini");
          auto* rate = w.findChild<QSpinBox*>("valoare1");
          ASSERT_TRUE(rate);
          rate->setValue(to);
          listed = true;
          QTest::keyClick(&w, Qt::Key_Escape);
        });
      }
      // The command counts as carried out in the refused cases too; the refusal shows in the
      // unchanged rate.
      EXPECT_TRUE(p.runner().doif(6, std::string(kTvainiEditCommand)));
      EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
      // Read while the session is still running, to see the variable itself and not the table.
      EXPECT_EQ(p.app().get("ktva").number(), c.shown ? rt::Decimal(to) : before);
    };
    OneLogin login;
    login.attempt = {user, "Pw-1", false};
    shell::App app;
    rt::Session session;
    session.set_outer(&app);
    shell::ProgramOptions o;
    o.vzroot = root_;
    o.machine_id = "PC1 # ana";
    o.passw = &passw_;
    shell::Program p(app, session, messages_, login, hooks_, host_, o);
    // The rights are built on the program and the command holds a reference to them, so both steps
    // come before run() and `rights` stays alive until it returns.
    ProgramRights rights(p);
    add_tvaini_edit_command(p, rights);
    p.run();
    EXPECT_EQ(listed, c.shown);
    EXPECT_EQ(passw_.asked, c.asked);
    if (c.asked > 0) {
      EXPECT_EQ(passw_.title, kTvainiPasswordTitle);
    }
    // Read from the file after the program has ended, so the new rate has really been written.
    EXPECT_EQ(stored_ktva(), c.shown ? rt::Decimal(to) : before);
    const auto told = messages_.texts("ww");
    const bool changed = std::any_of(told.begin(), told.end(), [](const std::string& t) {
      return t.find(shell::kVatChanged) == 0;
    });
    EXPECT_EQ(changed, c.shown);
  }
}

// p.run() is not called here, so nobody is logged in: the password request is refused and the
// protected-field level reads 3.
TEST_F(VatRatesMenuTest, OutsideASessionTheRightsGrantNothing) {
  OneLogin login;
  shell::App app;
  rt::Session session;
  shell::ProgramOptions o;
  o.vzroot = root_;
  shell::Program p(app, session, messages_, login, hooks_, host_, o);
  ProgramRights rights(p);
  EXPECT_FALSE(rights.passw_a("TVAINI", ""));
  EXPECT_EQ(rights.hfieldslevel(), 3);
}

}  // namespace
}  // namespace ui

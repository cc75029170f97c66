/*
 * Exercises the shell's login, error, main and search windows through their widgets, found by
 * object name. A modal window runs inside the call under test, so its callback is registered
 * beforehand and has to bring about its closing. The main window tests share a fixture that builds
 * a demonstration installation, logs in "ana" from a script and runs a whole program; their checks
 * run once the window is shown, and the session must be ended from there for `run` to return.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <set>

#include "data/passwords/password_hash.h"
#include "lib/messages/scripted_messages.h"
#include "shell/console/console.h"
#include "shell/startup/demo_installation.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/shell/error_window.h"
#include "ui/shell/login_window.h"
#include "ui/shell/main_window.h"
#include "ui/shell/search_dialog.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

TEST(LoginWindow, OkGivesWhatWasTypedAndRenuntaGivesNothing) {
  test::app();
  QtLoginWindows windows;
  shell::LoginScreen screen;
  screen.name = "ion";
  screen.level = "(root)";
  screen.caption = "st1\\ion";
  // This flag decides whether the account check box is enabled; the second half of the test sets
  // it and sees the box change.
  screen.account_check_enabled = false;
  test::when_modal_opens([](QWidget& w) {
    EXPECT_EQ(w.objectName(), "u_log");
    EXPECT_EQ(w.windowTitle(), "st1\\ion");
    auto* name = w.findChild<QLineEdit*>("name");
    auto* pw = w.findChild<QLineEdit*>("pw");
    ASSERT_TRUE(name && pw);
    EXPECT_EQ(name->text(), "ion");
    EXPECT_EQ(pw->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(w.findChild<QCheckBox*>("chk_accountpass")->isEnabled());
    EXPECT_EQ(w.findChild<QLineEdit*>("level")->text(), "(root)");
    pw->setText("Parola-1");
    w.findChild<QPushButton*>("ok")->click();
  });
  auto a = windows.ask_login(screen);
  ASSERT_TRUE(a);
  // The name comes back as it was offered, since only the password was typed.
  EXPECT_EQ(a->name, "ion");
  EXPECT_EQ(a->password, "Parola-1");

  screen.account_check_enabled = true;
  test::when_modal_opens([](QWidget& w) {
    EXPECT_TRUE(w.findChild<QCheckBox*>("chk_accountpass")->isEnabled());
    w.findChild<QPushButton*>("renunta")->click();
  });
  // Renunta gives an empty optional, which the caller can tell from an attempt with empty fields.
  EXPECT_FALSE(windows.ask_login(screen));
}

TEST(LoginWindow, AnUnlistedNameOpensTheListOnTheFirstNameThatBeginsWithIt) {
  test::app();
  QtLoginWindows windows;
  shell::LoginScreen screen;
  // Each user has a name, a level and a third text. The level field is made from the last two:
  // level 1 shows as "(root)", and level 3 with "vanzari" as "(user3) - vanzari".
  screen.users = {{"ana", 3, "vanzari"}, {"ion", 1, ""}, {"ionel", 4, ""}};
  test::when_modal_opens([](QWidget& w) {
    auto* name = w.findChild<QLineEdit*>("name");
    auto* pw = w.findChild<QLineEdit*>("pw");
    ASSERT_TRUE(name && pw);
    // The list opens when the focus leaves the name, and focus moves reliably only in an active
    // window.
    ASSERT_TRUE(test::show_active(w));
    name->setFocus();
    // Something must be in the password field, or the later check that the list emptied it would
    // prove nothing.
    pw->setText("x");
    // "io" begins both "ion" and "ionel"; the list must open on the first of them, "ion".
    QTest::keyClicks(name, "io");
    bool listed = false;
    // Registered before Tab is pressed, because the list opens and closes inside that key press.
    // By the time keyClick returns, `listed` and the chosen name are settled.
    test::when_modal_opens([&listed](QWidget& list) {
      EXPECT_EQ(list.windowTitle(), "Utilizatori");
      auto* grid = list.findChild<QTreeWidget*>("frmk_grid");
      ASSERT_NE(grid, nullptr);
      EXPECT_EQ(grid->topLevelItemCount(), 3);
      EXPECT_EQ(grid->currentItem()->text(0), "ion");
      listed = true;
      QTest::keyClick(grid, Qt::Key_Return);
    });
    QTest::keyClick(name, Qt::Key_Tab);
    EXPECT_TRUE(listed);
    EXPECT_EQ(name->text(), "ion");
    EXPECT_EQ(w.findChild<QLineEdit*>("level")->text(), "(root)");
    EXPECT_EQ(pw->text(), "");  // emptied by the list
    // A listed name typed in full shows its level and opens nothing.
    ASSERT_TRUE(test::show_active(w));
    name->setFocus();
    name->clear();
    QTest::keyClicks(name, "ana");
    QTest::keyClick(name, Qt::Key_Tab);
    EXPECT_EQ(w.findChild<QLineEdit*>("level")->text(), "(user3) - vanzari");
    pw->setText("Ana-2");
    w.findChild<QPushButton*>("ok")->click();
  });
  auto a = windows.ask_login(screen);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->name, "ana");
  EXPECT_EQ(a->password, "Ana-2");
}

TEST(ErrorWindow, ShowsTheChainAndOnlyItsButtonsCloseIt) {
  test::app();
  QtErrorWindow window;
  // Each button gets a window run of its own, since each must lead to a different choice: "ignora"
  // to Ignore, "iesire" to Exit.
  for (const char* button : {"ignora", "iesire"}) {
    test::when_modal_opens([button](QWidget& w) {
      EXPECT_EQ(w.windowTitle(), " Eroare ");
      EXPECT_EQ(w.findChild<QLineEdit*>("onerror_text")->text(), "Variabila x nu exista");
      // Escape does not close it; a button does.
      QTest::keyClick(&w, Qt::Key_Escape);
      // Registered after Escape was sent, so the button is pressed in whichever window is modal
      // from then on; `show` must not have returned on Escape alone.
      test::when_modal_opens(
          [button](QWidget& again) { again.findChild<QPushButton*>(button)->click(); });
    });
    const shell::ErrorChoice c = window.show({"Variabila x nu exista", "a => b => c/0"});
    EXPECT_EQ(
        c, std::string(button) == "ignora" ? shell::ErrorChoice::Ignore : shell::ErrorChoice::Exit);
  }
}

// A login window that answers from a script.
struct Scripted : shell::LoginWindows {
  std::vector<shell::LoginAttempt> attempts;
  std::optional<std::string> choose_folder(std::string_view) override { return std::nullopt; }
  std::optional<shell::LoginAttempt> ask_login(const shell::LoginScreen&) override {
    // With the script used up the answer is the same as Renunta, so a program that asks again is
    // turned down instead of getting the same login twice. SetUp queues a single attempt.
    if (attempts.empty()) return std::nullopt;
    auto a = attempts.front();
    attempts.erase(attempts.begin());
    return a;
  }
  std::optional<shell::NewUser> ask_new_user(const shell::NewUserScreen&) override {
    return std::nullopt;
  }
};

// Accepts every hook without starting anything, so no outside program runs during the tests.
struct NoHooks : shell::HookRunner {
  rt::Status start(const std::string&, const std::vector<std::string>&) override { return {}; }
};

// The demonstration installation with one user of the given level, logged in by script.
class MainWindowTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::app();
    // The real path, without symbolic links, and with a closing slash because file names are
    // appended to it directly.
    root_ = fs::canonical(dir()).string() + "/";
    ASSERT_TRUE(shell::make_demo_installation(root_).is_ok());
    fs::create_directories(root_ + "tmp");
    // The earlier value is kept so that TearDown can put it back; TEMP is shared by the whole test
    // process.
    if (const char* old = getenv("TEMP")) old_temp_ = old;
    setenv("TEMP", (root_ + "tmp").c_str(), 1);
    rt::Session s;
    auto users = s.use(root_ + "users.dbf");
    ASSERT_TRUE(users);
    ASSERT_TRUE((*users)->append_blank());
    ASSERT_TRUE((*users)->replace({{"name", rt::Value::character("ana")},
                                   {"pw", rt::Value::character(data::upwhash("Ana-2"))},
                                   {"level", rt::Value::numeric(rt::Decimal(level_))}}));
    login_.attempts.push_back({"ana", "Ana-2", false});
  }

  void TearDown() override {
    // An empty optional means that TEMP was not set at all, so it is removed rather than set to an
    // empty text.
    if (old_temp_) {
      setenv("TEMP", old_temp_->c_str(), 1);
    } else {
      unsetenv("TEMP");
    }
  }

  // Runs one whole program and returns when it ends, so `on_shown` must see to the ending. The
  // app, session and program are local: the program holds references to the other two and,
  // declared last, is destroyed first.
  void run(const std::function<void(shell::Program&)>& on_shown) {
    shell::App app;
    rt::Session session;
    session.set_outer(&app);
    host_.set_on_shown(on_shown);
    shell::ProgramOptions o;
    o.vzroot = root_;
    o.machine_id = "PC1 # ana";
    shell::Program p(app, session, messages_, login_, hooks_, host_, o);
    p.run();
  }

  QAction* action(const char* command) const {
    // Without a menu there is nothing to search, and the caller gets null, as for an unknown
    // command.
    if (!window_.menu()) return nullptr;
    for (QAction* a : window_.menu()->findChildren<QAction*>()) {
      if (a->objectName() == command) return a;
    }
    // The first pass finds actions owned by the menu or its descendants. This one also finds
    // actions that a submenu shows but another object owns.
    for (QMenu* m : window_.menu()->findChildren<QMenu*>()) {
      for (QAction* a : m->actions())
        if (a->objectName() == command) return a;
    }
    return nullptr;
  }

  rt::os::FolderRestore back_;
  std::string root_;
  std::optional<std::string> old_temp_;
  // SetUp writes this level into ana's row, so a change made in a test body comes too late to
  // affect the login.
  int level_ = 4;
  lib::ScriptedMessages messages_;
  Scripted login_;
  NoHooks hooks_;
  QApplication& qt_ = test::app();  // before the window
  MainWindow window_;
  // Built on `window_`, so it must stay declared after it.
  QtSessionHost host_{window_};
};

TEST_F(MainWindowTest, AMenuBarAboveTheUsersLevelIsRefusedAndTheToolbarComesBack) {
  bool shown = false;
  run([&](shell::Program& p) {
    shown = true;
    ASSERT_NE(window_.toolbar(), nullptr);
    EXPECT_NE(window_.toolbar()->findChild<QToolButton*>("go"), nullptr);
    QAction* users = action("do brusers");  // a row of level 2
    // EXPECT with an `if`, not ASSERT: a failed ASSERT would leave the callback here and skip the
    // call to `iesi` that ends the session.
    EXPECT_NE(users, nullptr);
    if (users) {
      EXPECT_TRUE(users->isEnabled());
      // Clears what the start-up said, so that the comparison below sees this refusal alone.
      messages_.clear();
      users->trigger();
      const auto ww = messages_.texts("ww");
      // ana has level 4 and the row asks for 2. A lower number means more rights, so she is
      // refused, and the message names the level needed.
      EXPECT_EQ(ww, (std::vector<std::string>{std::string(shell::kCommandNeedsLevel) + "2" +
                                              std::string(lib::kPressAKey)}));
      EXPECT_FALSE(window_.toolbar()->isHidden());
    }
    QAction* out = action("do iesi");
    EXPECT_NE(out, nullptr);
    if (out) out->trigger();
    // Ends the session even if the menu row was not found.
    p.iesi();
  });
  EXPECT_TRUE(shown);
  EXPECT_EQ(window_.toolbar(), nullptr);  // the session is over
}

TEST_F(MainWindowTest, AFormInModeOneHidesTheToolbarAndLeavesOneMenuPadAfterwards) {
  run([&](shell::Program& p) {
    bool hidden = false;
    // The form does nothing but record whether the toolbar is hidden while it runs; afterwards the
    // toolbar is back, and the moment would be lost.
    p.forms().add("proba", [&](const std::string&, int) {
      hidden = window_.toolbar() && window_.toolbar()->isHidden();
    });
    // Two rounds, so that a menu or toolbar left behind by a rebuild would add up in the counts
    // below.
    for (int i = 0; i < 2; ++i) {
      EXPECT_TRUE(p.forms().dospr("proba", "", 1));
      // Widgets given to deleteLater still exist until this event is delivered; without it they
      // would be counted as leftovers.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(hidden);
    ASSERT_NE(window_.toolbar(), nullptr);
    EXPECT_FALSE(window_.toolbar()->isHidden());
    int pads = 0;
    for (QAction* a : window_.menuBar()->actions()) pads += a->menu() != nullptr;
    EXPECT_EQ(pads, 1);
    // The pads above are what the bar shows; this counts the menus it owns, including one taken
    // off the bar but not destroyed.
    int menus = 0;
    for (QMenu* m : window_.menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
      menus += m->objectName() == "vzpad";
    EXPECT_EQ(menus, 1);  // the menus of the earlier builds are gone
    EXPECT_EQ(window_.findChildren<QToolBar*>().size(), 1);
    p.iesi();
  });
}

TEST_F(MainWindowTest, EscapeInTheMainWindowPressesIesireAndTheProgramEnds) {
  // Counts how often the window was shown to the callback; 1 at the end means that Escape did not
  // lead to another session.
  int sessions = 0;
  run([&](shell::Program& p) {
    ++sessions;
    ASSERT_TRUE(test::show_active(window_));
    EXPECT_TRUE(p.work());
    QTest::keyClick(&window_, Qt::Key_Escape);
    // The state is read before `iesi` is called, which would otherwise hide a key press that had
    // no effect.
    const bool ended = !p.work();
    EXPECT_TRUE(ended);
    if (!ended) p.iesi();  // a failed press still ends the test's session
  });
  EXPECT_EQ(sessions, 1);
}

// The screenshot is drawn by a child of this program under Xvfb, so that the real platform
// draws it; the child writes it into the build folder and this test checks it is no blank
// image.
TEST_F(MainWindowTest, ScreenshotUnderXvfbShowsTheToolbarAndTheMenu) {
  // The variable decides the role. Unset, this is the parent, which starts the child and inspects
  // the image; set, it is the child, which draws and saves the image at that path.
  const char* target = getenv("TARVEL_SHOT");
  if (target == nullptr) {
    if (system("command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "Xvfb is not installed";
    }
    const fs::path shot = tst::build_dir() / "tarvelw_main_window.png";
    // A picture from an earlier run must not pass for this one.
    fs::remove(shot);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // The filter repeats this test's full name and must change with it, or the child would run no
    // test and write no image. The -a option lets xvfb-run pick a free display number.
    const std::string cmd =
        "TARVEL_SHOT='" + shot.string() +
        "' QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1280x720x24' '" + self +
        "' --gtest_filter=MainWindowTest.ScreenshotUnderXvfbShowsTheToolbarAndTheMenu"
        " >/dev/null 2>&1";
    ASSERT_EQ(system(cmd.c_str()), 0) << cmd;
    QImage image(QString::fromStdString(shot.string()));
    ASSERT_FALSE(image.isNull()) << shot;
    EXPECT_GE(image.width(), 800);
    std::set<QRgb> colours;
    // Every third pixel in both directions is enough: an image of 1280 by 720 gives 427 * 240 =
    // 102480 samples. A blank one would give a single colour, far from the more than 8 required.
    for (int y = 0; y < image.height(); y += 3)
      for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 8u) << "a blank image";
    return;
  }
  run([&](shell::Program& p) {
    window_.move(0, 0);
    window_.resize(1280, 680);
    window_.activateWindow();
    // Gives the window time to appear and be painted before the menu is opened over it.
    QTest::qWait(500);
    // popup() returns at once, where exec() would wait for a choice and leave no chance to take
    // the picture.
    window_.menu()->popup(window_.mapToGlobal(QPoint(10, 30)));
    QTest::qWait(300);
    // Window 0 stands for the whole screen. The open menu is a window of its own and would be
    // missing from a picture of the main window alone.
    const QPixmap screen = window_.screen()->grabWindow(0);
    ASSERT_TRUE(screen.save(QString::fromLocal8Bit(target)));
    window_.menu()->close();
    p.iesi();
  });
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

TEST(SearchDialog, EitherButtonKeepsTheTextAndSwitchesOnlyOkAsksForTheSearch) {
  test::app();
  lib::ScriptedMessages messages;
  Ctrlg host(messages);
  host.expr = "surub";
  host.cautain = "Denumire:";
  host.ignorecase = true;
  host.wholeword = false;
  // Shared by the three rounds, as is `host`, so each builds on the one before: "saiba", "vopsea"
  // and "M6" each go to the front and "piulita" ends last. "surub" is replaced before the first
  // closing and does not enter.
  std::vector<std::string> history = {"piulita"};
  struct Row {
    const char* button;  // "renunta", "ok" or "esc"
    const char* typed;
    int result;
  };
  const Row rows[] = {{"renunta", "saiba", 2}, {"ok", "vopsea", 1}, {"esc", "M6", 2}};
  for (const Row& r : rows) {
    test::when_modal_opens([&r](QWidget& w) {
      EXPECT_EQ(w.windowTitle(), "Cautare text ");
      auto* expr = w.findChild<QComboBox*>("TbExpr");
      ASSERT_NE(expr, nullptr);
      expr->setEditText(r.typed);
      auto* whole = w.findChild<QCheckBox*>("ChkWholeWord");
      whole->setChecked(!whole->isChecked());
      if (std::string(r.button) == "esc") {
        QTest::keyClick(&w, Qt::Key_Escape);
      } else {
        w.findChild<QPushButton*>(r.button)->click();
      }
    });
    // The callback flips the switch, so the earlier value is kept to show that the change came
    // back, after "renunta" and Escape too.
    const bool whole_before = host.wholeword;
    EXPECT_EQ(ctrlg_dialog(host, history), r.result) << r.button;
    EXPECT_EQ(host.expr, r.typed) << r.button;
    EXPECT_NE(host.wholeword, whole_before) << r.button;
    EXPECT_TRUE(host.ignorecase);
  }
  EXPECT_EQ(history, (std::vector<std::string>{"M6", "vopsea", "saiba", "piulita"}));
}

TEST_F(MainWindowTest, TheConsoleCommandRefusesAUserBelowRootWhateverTheRowsLevel) {
  run([&](shell::Program& p) {
    messages_.clear();
    // The row's level 6 admits ana, who has level 4, so the refusal must come from the command's
    // own demand for root. `doif` still gives true.
    EXPECT_TRUE(p.runner().doif(6, "do comfd"));
    EXPECT_EQ(
        messages_.texts("ww"),
        (std::vector<std::string>{std::string(shell::kConsoleRootOnly) + std::string(lib::kPressAKey)}));
    // The refusal must come before the console opens; no modal window may be left up.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    p.iesi();
  });
}

}  // namespace
}  // namespace ui

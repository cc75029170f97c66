// For running document entry as a user reaches it: the program on a demonstration installation
// (with the user "ana", level 4, password "Ana-2"), logged in, the toolbar's "Tranzactii"
// pressed and some work done in the document window that opens; the window is closed after the
// work, then the program. The one QApplication must exist before a DemoProgram is made.
#pragma once

#include <stdlib.h>

#include <QApplication>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/passwords/password_hash.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/os/environment.h"
#include "runtime/session/session.h"
#include "shell/startup/demo_installation.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/grid_widget/host_registry.h"
#include "ui/shell/main_window.h"
#include "ui/transactions/entry_window/comtranz_command.h"
#include "ui/transactions/entry_window/form_set.h"

namespace ui_tr::test {

// The login window answering once with one user's name and password.
struct OneLogin : shell::LoginWindows {
  std::optional<shell::LoginAttempt> attempt;
  std::optional<std::string> choose_folder(std::string_view) override { return std::nullopt; }
  std::optional<shell::LoginAttempt> ask_login(const shell::LoginScreen&) override {
    auto a = attempt;
    attempt.reset();
    return a;
  }
  std::optional<shell::NewUser> ask_new_user(const shell::NewUserScreen&) override {
    return std::nullopt;
  }
};

struct NoStartHooks : shell::HookRunner {
  rt::Status start(const std::string&, const std::vector<std::string>&) override { return {}; }
};

class DemoProgram {
 public:
  DemoProgram() = default;
  DemoProgram(const DemoProgram&) = delete;
  DemoProgram& operator=(const DemoProgram&) = delete;
  ~DemoProgram() {
    if (!temp_set_) return;
    if (old_temp_) {
      setenv("TEMP", old_temp_->c_str(), 1);
    } else {
      unsetenv("TEMP");
    }
  }

  // Makes the installation in the folder `root` (made when missing) with the user "ana", and
  // points TEMP into it while the object lives.
  rt::Status make(const std::string& root) {
    std::filesystem::create_directories(root);
    root_ = std::filesystem::canonical(root).string() + "/";
    if (rt::Status st = shell::make_demo_installation(root_); !st) return st;
    std::filesystem::create_directories(root_ + "tmp");
    if (!temp_set_) {
      if (const char* old = getenv("TEMP")) old_temp_ = old;
      temp_set_ = true;
    }
    setenv("TEMP", (root_ + "tmp").c_str(), 1);
    rt::Session s;
    auto users = s.use(root_ + "users.dbf");
    if (!users) return users.error();
    if (rt::Status st = (*users)->append_blank(); !st) return st;
    return (*users)->replace({{"name", rt::Value::character("ana")},
                              {"pw", rt::Value::character(data::upwhash("Ana-2"))},
                              {"level", rt::Value::numeric(rt::Decimal(4))}});
  }

  const std::string& root() const { return root_; }
  // The demonstration firm's data folder.
  std::string data() const { return root_ + shell::kDemoFirmFolder + "/date/"; }

  // Starts the program, logs "ana" in, presses "Tranzactii" and runs `work` in the window that
  // opens (on a firm marked as on the server with `on_server`, where none opens; `settings`
  // changes the firm's settings the session read at login before the button is pressed); the
  // window is closed after it, then the program. `opened` says whether `work` ran, `open_after`
  // whether a document table was still open once the window had closed, `missing` what was not
  // found.
  void run(const std::function<void(ComtranzForm&)>& work, bool on_server = false,
           const std::function<void(shell::App&)>& settings = {}) {
    shell::App app;
    rt::Session session;
    session.set_outer(&app);
    grid::HostRegistry hosts;
    opened = false;
    missing.clear();
    login_.attempt = shell::LoginAttempt{"ana", "Ana-2", false};
    host_.set_on_shown([&](shell::Program& p) {
      QToolButton* go =
          window_.toolbar() ? window_.toolbar()->findChild<QToolButton*>("go") : nullptr;
      if (!go) missing = "the toolbar's Tranzactii";
      if (on_server) app.set("issqs", rt::Value::logical(true));
      if (settings) settings(app);
      if (go && on_server) {
        messages.clear();
        go->click();
      } else if (go) {
        ui::test::when_modal_opens([&](QWidget& w) {
          auto* form1 = dynamic_cast<ComtranzForm*>(&w);
          if (!form1) missing = "the document window, not " + w.objectName().toStdString();
          if (form1) {
            opened = true;
            work(*form1);
          }
          w.close();
        });
        go->click();
      }
      open_after = session.area("tran") != nullptr || session.area("cstoc") != nullptr;
      p.iesi();
    });
    shell::ProgramOptions o;
    o.vzroot = root_;
    o.machine_id = "PC1 # ana";
    shell::Program p(app, session, messages, login_, hooks_, host_, o);
    add_comtranz_command(p, {app, session, messages, hosts, &window_, root_});
    p.run();
  }

  lib::ScriptedMessages messages;
  bool opened = false;
  bool open_after = true;
  std::string missing;
  ui::MainWindow& window() { return window_; }

 private:
  rt::os::FolderRestore back_;
  std::string root_;
  std::optional<std::string> old_temp_;
  bool temp_set_ = false;
  OneLogin login_;
  NoStartHooks hooks_;
  ui::MainWindow window_;
  ui::QtSessionHost host_{window_};
};

}  // namespace ui_tr::test

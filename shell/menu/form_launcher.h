// The form launcher `dospr`: opens a window by its name from the registry of window factories
// of the running program, as the public object named after the window (or after an alias)
// followed by "_scx", and releases that object when the window has closed. A name that no
// factory carries is an option this program does not offer yet: the user is told so
// ("Optiune inactiva in varianta pt Windows. Apasati o tasta..") and nothing opens.
//
// Modes: 0 opens the window; 1 hides the toolbar while the window is open, rebuilds the main
// menu afterwards and shows the toolbar again; 2 runs the window in an event loop of its own.
// A factory's window is modal or runs its own loop, so each call returns when it has closed.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "lib/messages/messages.h"

namespace shell {

// A menu command that opens a form: dospr('name'), dospr('name', 'alias') or
// dospr('name', 'alias', mode), names of letters, digits and "_" only, mode 0, 1 or 2, blanks
// between the parts; any other text is not a form call (nullopt). The text is read, never run.
struct FormCall {
  std::string name;
  std::string alias;
  int mode = 0;
};
std::optional<FormCall> form_call(std::string_view command);

class FormLauncher {
 public:
  // Opens the window and returns when it has closed; `public_name` is the name it lives
  // under meanwhile ("comtranz_scx"), `mode` the launcher's mode.
  using Factory = std::function<void(const std::string& public_name, int mode)>;

  explicit FormLauncher(lib::Messages& messages);

  void add(std::string_view name, Factory factory);
  bool has(std::string_view name) const;

  void set_toolbar(std::function<void(bool)> show) { toolbar_ = std::move(show); }
  void set_rebuild_menu(std::function<void()> rebuild) { rebuild_menu_ = std::move(rebuild); }

  // dospr(name, alias, mode); false when no window of that name exists.
  bool dospr(std::string_view name, std::string_view alias = {}, int mode = 0);

  // Whether a public form object of that name ("u_log_scx") exists now.
  bool is_open(std::string_view public_name) const;
  // scxf: the name of the window last opened.
  const std::string& scxf() const { return scxf_; }

 private:
  lib::Messages& messages_;
  std::map<std::string, Factory> factories_;
  std::multiset<std::string> open_;
  std::function<void(bool)> toolbar_;
  std::function<void()> rebuild_menu_;
  std::string scxf_;
};

}  // namespace shell

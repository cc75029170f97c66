// ui::CmdRelvo and ui::CmdImport: the rules of the buttons that run one configured query of the
// companion query program and hand the table it writes to their window.
//
// The program is outside this system: it is bv.exe in the folder exepath of the settings
// object, run through rt::os::ProcessRunner with its arguments as they are (action "run", the
// query code, the host program's name, the working folder, the program's folder, the user's
// name and the query set), in the working folder. Its result is <working folder><dbf>.dbf.
// Every click first closes and deletes an earlier result, so a stale table is never taken; a
// result name with a folder part or ".." is a configuration error, told before anything is
// deleted or run, so no file outside the working folder is touched.
// `cfgok` (the program is installed) is computed at creation and after each right click only.
// The settings open for a user of level 1 (or 0); an unknown level is refused like level 2.
//
// Subclasses fill the hooks: verif (may the result be used), action (use it), afterclick.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "lib/messages/messages.h"
#include "runtime/os/process.h"
#include "runtime/session/session.h"
#include "shell/settings/companion_settings.h"

namespace ui {

inline constexpr std::string_view kRelvoErrorTitle = "Eroare la Brelvo!";
inline constexpr std::string_view kRelvoConfigTitle = "Eroare de configurare!";
inline constexpr std::string_view kRelvoNotReachable = "Nu se poate accesa programul Brelvo";
inline constexpr std::string_view kRelvoRightClick = "Click dreapta pentru configurare";
inline constexpr std::string_view kRelvoCannotStart = "Nu se poate lansa Brelvo..";
inline constexpr std::string_view kRelvoNeedsRoot = "Operatia necesita nivel de utilizator 1";
inline constexpr std::string_view kImportDuringCorrection =
    "Operatie nepermisa in timpul corectiei";
inline constexpr std::string_view kRelvoBadResultName = "Nume incorect al tabelei rezultat: ";

// One run of the companion program: the query's code and set, and the result table's name.
struct RelvoRun {
  int cod = 0;
  std::string set;
  std::string dbf;
};

// What a button needs of the running program.
struct RelvoContext {
  shell::Bv& bv;
  rt::Session& session;
  lib::Messages& messages;
  rt::os::ProcessRunner& runner;
  std::string working_folder;    // the program's current folder, with a trailing separator
  std::string uname;             // the logged-in user
  std::optional<int> ulevel;     // the user's level; none when unknown
  std::string host = "tarvelw";  // the main program's name, handed to the companion program
  // How the program is run: true when it started and ended by itself while it was waited for.
  // Empty: started through `runner` and waited for to its end.
  std::function<bool(const RelvoRun&)> run = {};
};

// Whether `dbf` names a table of the working folder itself: no folder part, no "..".
bool relvo_result_name_ok(std::string_view dbf);

class CmdRelvo {
 public:
  // Creation: adds the settings child `bvsettings` to bv when missing; computes cfgok.
  CmdRelvo(RelvoContext& context, std::string bvsettings);
  virtual ~CmdRelvo() = default;

  bool cfgok() const { return cfgok_; }
  const std::string& dbf() const { return dbf_; }
  bool isrzfile() const { return isrzfile_; }
  bool dorelvo() const { return dorelvo_; }
  // The full name of the result table.
  std::string result_path() const;
  shell::BvChild& settings() { return *child_; }
  RelvoContext& context() { return ctx_; }

  virtual void click();
  // Opens the query's settings (open_settings) for a root user, else says it needs level 1.
  void right_click(const std::function<void(shell::BvChild&)>& open_settings);

 protected:
  // Takes the query from the settings child, closes and deletes an earlier result and runs the
  // program; false (told as a configuration error) when the result name is refused, and then
  // nothing was deleted or run.
  bool start_query();
  void tell_missing_result();
  virtual bool verif() { return true; }
  virtual void action() {}
  virtual void afterclick() {}
  RelvoContext& ctx_;

 private:
  shell::BvChild* child_;
  bool cfgok_ = false;
  std::string dbf_;
  bool isrzfile_ = false;
  bool dorelvo_ = false;
};

// What the import hands the automatic-lines page of the transaction window, which the host
// gives as `on_import`: the page shows the result table, its title box (in white) the title.
struct ImportHandover {
  rt::WorkArea& result;  // on its first row; the rows without an article code marked deleted
  int rows = 0;          // the rows that reach the page: those not marked deleted
  std::string title() const { return std::to_string(rows) + " pozitii"; }
};

// The "IMPORT" button of the document header pages: the result's rows without an article code
// are marked deleted; `on_import` is called once per click that got a result, never when the
// program failed or its table is missing, cannot be opened or its rows without an article code
// cannot be marked (told, naming the file).
class CmdImport : public CmdRelvo {
 public:
  CmdImport(RelvoContext& context, std::string bvsettings,
            std::function<void(const ImportHandover&)> on_import);

  std::string type = "relvo";
  // Before taking the focus: refused, with the message, while a line is being corrected.
  bool when(bool kor);
  void click() override;

 protected:
  bool verif() override;
  void action() override;
  // The opened result table; null before a check that opened it.
  rt::WorkArea* result() const { return result_; }
  // The rows of the result not marked deleted.
  int live_rows() const;

 private:
  std::function<void(const ImportHandover&)> on_import_;
  rt::WorkArea* result_ = nullptr;
};

}  // namespace ui

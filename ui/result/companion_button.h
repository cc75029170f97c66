// ui::CmdRelvo and ui::CmdImport: the rules of the buttons that run one configured query of the
// companion query program and hand the table it writes to their window.
//
// The program is outside this system: it is bv.exe in the folder exepath of the settings
// object, run through rt::os::ProcessRunner with its arguments as they are (action "run", the
// query code, the host program's name, the working folder, the program's folder, the user's
// name and the query set), in the working folder. Its result is <working folder><dbf>.dbf.
// Every click first closes and deletes an earlier result, so a stale table is never taken.
// `cfgok` (the program is installed) is computed at creation and after each right click only.
//
// Subclasses fill the hooks: verif (may the result be used), action (use it), afterclick.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "runtime/os/process.h"
#include "runtime/session/session.h"
#include "shell/companion_settings.h"
#include "ui/messages/messages.h"

namespace ui {

inline constexpr std::string_view kRelvoErrorTitle = "Eroare la Brelvo!";
inline constexpr std::string_view kRelvoConfigTitle = "Eroare de configurare!";
inline constexpr std::string_view kRelvoNotReachable = "Nu se poate accesa programul Brelvo";
inline constexpr std::string_view kRelvoRightClick = "Click dreapta pentru configurare";
inline constexpr std::string_view kRelvoCannotStart = "Nu se poate lansa Brelvo..";
inline constexpr std::string_view kRelvoNeedsRoot = "Operatia necesita nivel de utilizator 1";
inline constexpr std::string_view kImportDuringCorrection =
    "Operatie nepermisa in timpul corectiei";

// What a button needs of the running program.
struct RelvoContext {
  shell::Bv& bv;
  rt::Session& session;
  Messages& messages;
  rt::os::ProcessRunner& runner;
  std::string working_folder;    // the program's current folder, with a trailing separator
  std::string uname;             // the logged-in user
  std::optional<int> ulevel;     // the user's level; none when unknown
  std::string host = "tarvelw";  // the main program's name, handed to the companion program
};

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

  virtual void click();
  // Opens the query's settings (open_settings) for a root user, else says it needs level 1.
  void right_click(const std::function<void(shell::BvChild&)>& open_settings);

 protected:
  virtual bool verif() { return true; }
  virtual void action() {}
  virtual void afterclick() {}
  void run_query();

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
  int rows = 0;          // the rows of the result, those marked deleted included
  std::string title() const { return std::to_string(rows) + " pozitii"; }
};

// The "IMPORT" button of the document header pages: the result's rows without an article code
// are marked deleted; `on_import` is called once per click that got a result, never when the
// program failed or its table is missing or cannot be opened (told, naming the file).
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

 private:
  std::function<void(const ImportHandover&)> on_import_;
  rt::WorkArea* result_ = nullptr;
};

}  // namespace ui

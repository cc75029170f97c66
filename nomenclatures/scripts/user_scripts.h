// The user scripts of the partner cards: the named scripts of the table `retusuri` of the
// program root, each run over the card's partner table (`cf`: "cli" or "fur").
//
// A script never runs text kept in a table. Its `prg` is the key of one of the system's own
// programs, registered by name in a ScriptRegistry; a row whose `code` holds program text is
// refused, a `prg` that holds anything but a plain name (a path, an extension) is refused, and
// so is a name nobody registered. A `cfgcode` is not run after the configuration and a log
// whose `logcode` is program text is refused; no program file is ever written. Each refusal
// is told through the messages and nothing runs.
//
// nom::UserScripts is the list "RETUSURI" without its window: open() opens `retusuri`
// read-only in the order of its tag `ord`, filtered to the rows of this list (`scx`
// "wretuscf"); the window moves the current row with go(), reads what it shows, and calls
// start(), config() and log(). close() closes the table and selects again the work area
// that was selected before open().
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/table_opening/table_openers.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace nom {

inline constexpr std::string_view kRetusuriTable = "retusuri";  // retusuri: the user scripts
inline constexpr std::string_view kRetusuriScx = "wretuscf";    // the rows of this list
inline constexpr std::string_view kRetusuriTitle = "RETUSURI";
inline constexpr std::string_view kCfgtxtStatus = "DUBLU CLICK: <Config>";
inline constexpr std::string_view kConfigTitleSuffix = " - config";

// Refusals.
inline constexpr std::string_view kScriptHasCode =
    "Retusul contine text de program, care nu se ruleaza. Se ruleaza numai programele "
    "sistemului.";
inline constexpr std::string_view kScriptPrgNotAName =
    "Programul retusului trebuie sa fie un nume, nu o cale: ";
inline constexpr std::string_view kScriptPrgUnknown = "Program necunoscut al sistemului: ";
inline constexpr std::string_view kScriptLogIsCode =
    "Jurnalul retusului este text de program, care nu se ruleaza.";
inline constexpr std::string_view kScriptCfgNotAName =
    "Tabela de configurare trebuie sa fie un nume, nu o cale: ";

// What a running program of the system sees: the partner table selected, the retusuri area on
// the chosen row (for its `cfgdbf` and the like), `cf` and `rtname`.
struct ScriptContext {
  rt::Session& session;
  data::TableOpeners& openers;
  lib::Messages& messages;
  rt::WorkArea& script;  // retusuri, on the chosen row
  std::string cf;        // "cli" or "fur"
  std::string rtname;    // the script's name
};

// A program of the system; an error it gives back is told to the user.
using ScriptProgram = std::function<rt::Status(ScriptContext&)>;

// The programs a script may name, by name (any ASCII case).
class ScriptRegistry {
 public:
  void add(std::string_view name, ScriptProgram program);
  // The program registered under `name`, null when there is none.
  const ScriptProgram* find(std::string_view name) const;

 private:
  std::map<std::string, ScriptProgram> programs_;
};

// Whether `prg` is a name the registry may hold: letters, digits and "_" only, so that a path,
// a drive or an extension never passes for a program.
bool is_program_name(std::string_view prg);

// reuse: the open table `alias` closed and opened again from the same file under the same
// alias in the same work area with `mode`, its order and filter set again, on the record it
// was on (the last one when the table now has fewer records). The selected area stays
// selected.
rt::Status reuse(rt::Session& session, std::string_view alias,
                 std::optional<rt::dbf::OpenMode> mode);

struct ScriptRow {
  int32_t recno = 0;
  std::string name;
};

class UserScripts {
 public:
  // `cf`: the partner table the scripts run over; `nwork`: network mode, for the pack.
  UserScripts(rt::Session& session, data::TableOpeners& openers, lib::Messages& messages,
              const ScriptRegistry& registry, std::string cf, bool nwork = true);
  ~UserScripts();
  UserScripts(const UserScripts&) = delete;
  UserScripts& operator=(const UserScripts&) = delete;

  rt::Status open();
  void close();

  const std::string& cf() const { return cf_; }
  // The rows of the list, in the order of `ord`.
  rt::Result<std::vector<ScriptRow>> rows();
  // Makes record `recno` the current row; rtname follows it.
  rt::Status go(int32_t recno);
  int32_t recno() const;
  // The current row's fields as the list shows them.
  std::string name() const;
  std::string descr() const;
  std::string cfgtxt() const;
  bool has_log() const;     // `logcode` not empty
  bool has_config() const;  // `cfgdbf` not empty
  // Entering the list: rtname becomes the current row's name.
  void enter();
  const std::string& rtname() const { return rtname_; }

  // "Start": the program of the current row run over the partner table; true when it ran.
  // Afterwards the table then selected goes to its first record and the area selected before
  // is selected again.
  bool start();
  // The configuration browse: shows `alias` (open, selected) titled `title` with every column
  // editable; true when closed with confirmation.
  using ConfigBrowse = std::function<bool(std::string_view alias, std::string_view title)>;
  // "Config": with a `cfgdbf`, retusuri reopened for writing, the configuration table of the
  // program root shown; confirmed: the changed rows saved (over other users' changes),
  // otherwise all reverted; deleted rows packed; retusuri read-only again, on its row. True
  // when the browse was shown.
  bool config(const ConfigBrowse& browse);
  // "log": a log is program text and is refused (told); false.
  bool log();

 private:
  rt::WorkArea* area() const;
  std::string field(std::string_view name) const;
  void tell(const rt::Error& e);
  rt::Status run_config(const ConfigBrowse& browse, const std::string& cfg, bool& shown);

  rt::Session& session_;
  data::TableOpeners& openers_;
  lib::Messages& messages_;
  const ScriptRegistry& registry_;
  std::string cf_;
  bool nwork_;
  int before_ = 0;  // the area selected before open()
  bool opened_ = false;
  std::string rtname_;
};

}  // namespace nom

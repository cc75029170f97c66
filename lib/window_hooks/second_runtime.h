// QEL2: a second run time driven over automation, so that long work or a second window runs
// beside the main one. Our side is complete: connecting (the development environment first,
// then the program's own server "qels.qelc", then an offer to register it), preparing the
// other side with the current folder and the main procedure file, and sending commands one
// line at a time or as one text run by the other side's `exec`.
//
// The other side is reached through an AutomationFactory. This build has no automation
// server of that kind: no_automation() answers every creation with err::kOleServerUnavailable,
// and Init then tells the user so ("... nu este disponibil ...") and gives false, without
// offering a registration that cannot help.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/value/value.h"

namespace lib {

// The automation object of the other run time.
class AutomationObject {
 public:
  virtual ~AutomationObject() = default;
  virtual rt::Result<rt::Value> eval(std::string_view expression) = 0;
  virtual rt::Status setvar(std::string_view name, rt::Value v) = 0;
  virtual rt::Status docmd(std::string_view command) = 0;
};

// Which server to create: the run time's development environment, or a class by name.
struct AutomationClass {
  bool development_environment = false;
  std::string name;  // "qels.qelc"
};
using AutomationFactory =
    std::function<rt::Result<std::shared_ptr<AutomationObject>>(const AutomationClass&)>;

// The factory of a system without automation servers.
AutomationFactory no_automation();

class QEL2 {
 public:
  struct Context {
    lib::Messages& messages;
    AutomationFactory factory = no_automation();
    std::string current_folder;         // the program's current drive and folder
    std::string siroot;                 // program folder of the main procedure file
    std::optional<std::string> vzroot;  // program root, when known
    // Runs a command line through the command shell (registration of the server).
    std::function<void(const std::string&)> run;
  };

  std::string type;                     // "app" or "qels": which server answered
  std::shared_ptr<AutomationObject> o;  // the other side
  std::string cm;                       // the command text do_ sends when given none

  explicit QEL2(Context ctx) : ctx_(std::move(ctx)) {}

  // The other side answers: the left edge of its main window can be read.
  bool thiso() const;
  // Connects again with the stored type when the other side stopped answering.
  bool check();
  // Connects; true when connected.
  bool Init(std::string_view mode = "app");
  // "exec": the whole text as the variable qel2_cmd, run there by exec; "cmi": each
  // non-empty trimmed line as one command.
  rt::Status do_(std::string_view mode = "exec", std::optional<std::string_view> commands = {});
  // Places the other main window beside ours (left of it when ours stands more than 50
  // pixels from the screen's edge, else right of it) and shows it.
  rt::Status show(int main_left, int main_width);
  // Shows the description memo of a saved query (read-only unless the user is administrator:
  // no ulevel, or ulevel 1).
  rt::Status qdescr(std::string_view code, std::optional<int> ulevel);
  // Offers to find qels.exe and registers it again.
  void doreg(std::string_view folder);

  // Why the last connection failed.
  const rt::Error& last_error() const { return error_; }

 private:
  bool connect(const AutomationClass& which);

  Context ctx_;
  rt::Error error_;
};

}  // namespace lib

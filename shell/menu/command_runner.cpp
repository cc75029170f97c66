#include "shell/menu/command_runner.h"

#include <fmt/format.h>

#include <exception>

#include "runtime/value/ascii.h"
#include "shell/menu/form_launcher.h"

namespace shell {

void ww_key(lib::Messages& messages, std::string_view text) {
  messages.ww(1, text);
  messages.inkey(0);
  messages.ww(0);
}

std::string command_key(std::string_view command) {
  std::string out;
  char quote = 0;
  bool blank = false;
  for (char c : command) {
    if (quote == 0 && (c == ' ' || c == '\t')) {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    if (quote != 0) {
      if (c == quote) quote = 0;
      out += c;
    } else if (c == '\'' || c == '"' || c == '[') {
      quote = c == '[' ? ']' : c;
      out += c;
    } else {
      out += rt::ascii_lower(c);
    }
  }
  return out;
}

void CommandRegistry::add(std::string_view command, Action action) {
  actions_[command_key(command)] = std::move(action);
}

const CommandRegistry::Action* CommandRegistry::find(std::string_view command) const {
  auto it = actions_.find(command_key(command));
  return it == actions_.end() ? nullptr : &it->second;
}

std::string error_chain(std::string_view callers_caller, std::string_view caller,
                        std::string_view program, int line) {
  return fmt::format("{} => {} => {}/{}", callers_caller, caller, program, line);
}

CommandRunner::CommandRunner(lib::Messages& messages, const CommandRegistry& commands)
    : messages_(messages), commands_(commands) {}

namespace {

// Shows the toolbar again and clears the flag however the command ends.
struct Running {
  bool& flag;
  const std::function<void(bool)>& toolbar;
  ~Running() {
    flag = false;
    if (toolbar) toolbar(true);
  }
};

}  // namespace

bool CommandRunner::doif(int level, std::string_view command) {
  if (running_) {
    messages_.ww(-1, kCommandRunning);
    return false;
  }
  if (level < ulevel_) {
    messages_.ww(-1, fmt::format("{}{}", kCommandNeedsLevel, level));
    return false;
  }
  const CommandRegistry::Action* action = commands_.find(command);
  const std::optional<FormCall> form = forms_ ? form_call(command) : std::nullopt;
  if (action == nullptr && !form) {
    ww_key(messages_, kInactiveOption);
    return false;
  }
  if (toolbar_) toolbar_(false);
  running_ = true;
  Running guard{running_, toolbar_};
  const std::string program = command_key(command);
  try {
    lib::CallChain::Frame frame(chain_, program);
    if (action != nullptr) {
      (*action)();
      return true;
    }
    return forms_->dospr(form->name, form->alias, form->mode);
  } catch (const std::exception& e) {
    onerror(e.what(), program);
  } catch (...) {
    onerror("Eroare necunoscuta", program);
  }
  return false;
}

void CommandRunner::onerror(const std::string& message, std::string_view program) {
  const int depth = chain_.depth();
  ErrorReport report;
  report.message = message;
  report.chain = error_chain(depth >= 1 ? chain_.at(depth - 1) : std::string("tarvelw"),
                             depth >= 1 ? chain_.at(depth) : std::string("tw"), program, 0);
  const ErrorChoice choice = error_window_ ? error_window_->show(report) : ErrorChoice::Ignore;
  if (choice == ErrorChoice::Exit) {
    if (exit_program_) exit_program_();
    return;
  }
  messages_.ww(-1, kOperationAbandoned);
}

}  // namespace shell

/*
 * Connects to another run time through the factory and drives it with command text. Init tries the
 * possible servers in turn, and connect accepts one only after thiso has read a value from it; the
 * preparation commands and the texts built by show and qdescr then go through do_. The object o,
 * its type and the last factory error are shared by these methods, so Init or check has to succeed
 * before commands are sent.
 */
#include "lib/window_hooks/second_runtime.h"

#include <fmt/format.h>

#include <filesystem>

#include "lib/values/text_helpers.h"

namespace lib {
namespace {

constexpr std::string_view kQelsClass = "qels.qelc";
constexpr std::string_view kRegisterHint = "Pt registrare qelc incercati \"run as administrator\"";

// Lines of a command text may be indented with tabs as well as blanks.
std::string trimmed_line(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

}  // namespace

AutomationFactory no_automation() {
  return [](const AutomationClass& which) -> rt::Result<std::shared_ptr<AutomationObject>> {
    std::string what = which.development_environment ? std::string("mediul de dezvoltare")
                                                     : "serverul " + which.name;
    return rt::Error(rt::err::kOleServerUnavailable,
                     fmt::format("A doua instanta a mediului de executie ({}) nu este "
                                 "disponibila pe acest sistem",
                                 what));
  };
}

bool QEL2::thiso() const {
  if (!o) return false;
  auto v = o->eval("_screen.left");
  return v.is_ok() && !v->is_unknown();
}

bool QEL2::check() {
  if (thiso()) return true;
  // The conditional makes a separate std::string, so the mode survives although Init clears type
  // first.
  return Init(type.empty() ? "app" : type);
}

bool QEL2::connect(const AutomationClass& which) {
  auto made = ctx_.factory(which);
  if (!made) {
    error_ = made.error();
    o.reset();
    return false;
  }
  o = *made;
  return thiso();
}

bool QEL2::Init(std::string_view mode) {
  type.clear();
  bool ok = false;
  // Any other mode, such as "qels", skips the development environment and goes straight to the
  // named class.
  if (mode == "app" && connect({true, {}})) {
    type = "app";
    ok = true;
  }
  if (!ok && connect({false, std::string(kQelsClass)})) {
    type = "qels";
    ok = true;
  }
  if (!ok) {
    if (error_.number == rt::err::kOleServerUnavailable) {
      ctx_.messages.ww(-1, error_.message);
      return false;
    }
    // doreg gives no result, so a second connection attempt is what tells whether registering
    // helped.
    doreg(ctx_.vzroot.value_or(""));
    if (connect({false, std::string(kQelsClass)})) {
      type = "qels";
      ok = true;
    } else {
      ctx_.messages.ww(-1, kRegisterHint);
      return false;
    }
  }
  if (!o->setvar("mxwa", rt::Value::numeric(0))) return false;
  std::string prepare = fmt::format("set default to \"{}\"\r\nset procedure to \"{}main\" additive",
                                    ctx_.current_folder, ctx_.siroot);
  return do_("cmi", prepare).is_ok();
}

rt::Status QEL2::do_(std::string_view mode, std::optional<std::string_view> commands) {
  if (!o) {
    return rt::Error(rt::err::kOleServerUnavailable, "QEL2: the second run time is not connected");
  }
  std::string text(commands ? *commands : std::string_view(cm));
  if (mode == "cmi") {
    size_t start = 0;
    // With <=, a text that ends in \r\n takes one more pass over an empty line, which is skipped,
    // and then leaves by the break.
    while (start <= text.size()) {
      size_t end = text.find("\r\n", start);
      std::string line = trimmed_line(
          std::string_view(text).substr(start, end == std::string::npos ? end : end - start));
      if (!line.empty()) {
        auto st = o->docmd(line);
        if (!st) return st;
      }
      if (end == std::string::npos) break;
      start = end + 2;
    }
    return {};
  }
  // The variable has to exist before the command that names it; passing the text this way keeps
  // its line ends out of the command itself.
  auto st = o->setvar("qel2_cmd", rt::Value::character(text));
  if (!st) return st;
  return o->docmd("=exec(qel2_cmd)");
}

rt::Status QEL2::show(int main_left, int main_width) {
  std::string cmds;
  // The limit of 50 keeps the width at 21 pixels or more: 51 - 30 = 21.
  if (main_left > 50) {
    cmds = fmt::format("_screen.left = 0\r\n_screen.width = {}\r\n", main_left - 30);
  } else {
    cmds = fmt::format("_screen.left = {}\r\n", main_left + main_width);
  }
  auto st = do_("exec", cmds);
  if (!st) return st;
  return o->docmd("_screen.visible = .T.");
}

rt::Status QEL2::qdescr(std::string_view code, std::optional<int> ulevel) {
  bool admin = !ulevel || *ulevel == 1;
  std::string cmds;
  cmds += "=gcu(\"qrys\", \"qrys\", \"cod\", sipath)\r\n";
  // tranx turns the code into a quoted expression, so a quotation mark inside it does not end the
  // string: Q"1 becomes "Q"+chr(34)+"1".
  cmds += "seek " + tranx(rt::Value::character(std::string(code))) + "\r\n";
  cmds += "set refresh to 0, 3\r\n";
  cmds += std::string("modify memo descr nowait") + (admin ? "" : " noedit") + "\r\n";
  cmds += "zoom window descr max\r\n";
  cmds +=
      "_screen.caption = \"  |  \" + alltrim(class) + \"  |  \" + alltrim(titl) + \"  |  \" + "
      "alltrim(into)\r\n";
  return do_("exec", cmds);
}

void QEL2::doreg(std::string_view folder) {
  std::string chosen =
      getfp(ctx_.messages, folder.empty() ? "." : folder, "exe", "Cautati qels.exe", {}, 0,
            "trebuie sa aveti drepturi de administrator");
  if (chosen.empty() || !ctx_.run) return;
  // Only the folder of the chosen file is used: /opt/q/qels.exe gives /opt/q/qels, whatever the
  // file itself was called.
  std::string exe = (std::filesystem::path(chosen).parent_path() / "qels").string();
  ctx_.run("\"" + exe + "\" /unregserver");
  ctx_.run("\"" + exe + "\" /regserver");
}

}  // namespace lib

#include "shell/session/session_temp.h"

#include <filesystem>
#include <system_error>

#include "runtime/os/environment.h"
#include "runtime/value/ascii.h"

namespace shell {

std::string mkvzrsdir1(std::string_view variable, std::string_view ppdir, int slot,
                       lib::Messages& messages) {
  std::string t = rt::os::get_env(variable);
  if (t.empty()) {
    messages.ww(-1, "catalogul %" + rt::ascii_upper(variable) + "% nu exista");
    return {};
  }
  if (t.back() != '/' && t.back() != '\\') t += '/';
  // The folder keeps the case it was made with: on a case-sensitive file system an
  // upper-cased path would name another folder.
  const std::string target = t + std::string(ppdir) + "/" + std::to_string(slot) + "/";
  std::error_code ec;
  if (std::filesystem::is_directory(t, ec) && !std::filesystem::exists(target, ec)) {
    std::filesystem::create_directories(target, ec);
  }
  if (!std::filesystem::is_directory(target, ec)) {
    messages.ww(-1, "eroare la creare catalog " + rt::ascii_upper(target));
    return {};
  }
  return target;
}

std::string mkvzrsdir1x(std::string_view ppdir, int slot, lib::Messages& messages) {
  std::string f = mkvzrsdir1("TEMP", ppdir, slot, messages);
  if (f.empty()) f = mkvzrsdir1("PUBLIC", ppdir, slot, messages);
  return f;
}

}  // namespace shell

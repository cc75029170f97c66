/*
 * Finds the BAT folder from the text of a search path, makes sure a fixed set of tools lies in it,
 * and runs command lines through a temporary command file. utile394 takes its folder from dosbat
 * and checks it with all_present before and after running the root's command file. bat stands
 * apart from them and shares no state.
 */
#include "data/shell_procs/outside_tools.h"

#include <filesystem>

#include "runtime/os/command_file.h"
#include "runtime/os/file_ops.h"
#include "runtime/value/ascii.h"

namespace data {

std::string dosbat(std::string_view path_env) {
  const std::string p = rt::ascii_lower(path_env);
  std::string between;
  const size_t bat = p.find("\\bat");
  const size_t fpd = p.find("\\fpd26");
  if (bat != std::string::npos && fpd != std::string::npos && fpd > bat) {
    // For "c:\windows;c:\bat;c:\fpd26" the marks are at 13 and 20, so 3 characters from 17 give
    // ";c:", and the result is "c:\BAT\".
    between = p.substr(bat + 4, fpd - bat - 4);
  } else if (bat != std::string::npos && fpd != std::string::npos && bat > fpd) {
    between = p.substr(fpd + 6, bat - fpd - 6);
  } else {
    return {};
  }
  // Adjacent marks leave no text; without this return substr(1) would throw on an empty string.
  if (between.empty()) return {};
  return between.substr(1) + "\\BAT\\";
}

const std::vector<std::string>& tools394() {
  static const std::vector<std::string> tools = {"curl.exe",  "ca-bundle.crt", "intl.dll",
                                                 "iconv.exe", "iconv.dll",     "charset.dll"};
  return tools;
}

static bool all_present(const std::string& folder) {
  // Names are appended directly, so the folder must end with a separator, as dosbat's result does.
  for (const std::string& t : tools394())
    if (!rt::os::file_exists(folder + t)) return false;
  return true;
}

bool utile394(lib::Messages& messages, const std::string& root, std::string_view path_env) {
  const std::string folder = dosbat(path_env);
  if (folder.empty()) {
    messages.ww(-1,
                "Nu s-au initializat utilitarele pt 394, pt acces la internet. \n"
                " Copiati manual fisierele din TARVEL\\394UTILE.TXT \n"
                " in catalogul \\BAT sau oriunde in sistem \"Path\" \n");
    return false;
  }
  if (all_present(folder)) return true;
  (void)rt::os::run_command_file(root + "394utile.bat", {root, folder});
  // The exit code is dropped; the presence of the files decides the answer.
  return all_present(folder);
}

rt::Result<int> bat(const std::string& folder, const std::vector<std::string>& lines) {
  const std::string path = folder + "tmp.bat";
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  if (auto w = rt::os::write_whole(path, text); !w) return w.error();
  auto rc = rt::os::run_command_file(path);
  std::error_code ec;
  // The exit code is already held in rc, and the error_code overload keeps a failed removal from
  // throwing or replacing it.
  std::filesystem::remove(path, ec);
  return rc;
}

}  // namespace data

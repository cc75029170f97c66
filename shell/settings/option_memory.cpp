/*
 * Works out where a group of remembered options is stored and moves its variables between memory
 * and that file. A fixed table gives each known prefix its folder and tells whether its file name
 * may take a leading "w". option_path() combines that table with the session's folders, while
 * rwmem() takes the folder from its caller and uses the table for the name alone.
 */
#include "shell/settings/option_memory.h"

#include <filesystem>

#include "shell/helpers/properties.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// Names must be lower case here, because option_file() lowers the name it is asked for and then
// compares exactly.
constexpr OptionFile kFiles[] = {
    {"tran", OptionFolder::Firm, false},     {"lotkeres", OptionFolder::Firm, false},
    {"trini", OptionFolder::User, true},     {"liscf", OptionFolder::Firm, false},
    {"rad", OptionFolder::Data, false},      {"listd", OptionFolder::Firm, false},
    {"lfv", OptionFolder::Firm, false},      {"icl", OptionFolder::Data, false},
    {"lav", OptionFolder::Firm, false},      {"liste", OptionFolder::Firm, false},
    {"ofp", OptionFolder::Firm, false},      {"inventar", OptionFolder::Firm, false},
    {"bst", OptionFolder::Current, false},   {"bstg", OptionFolder::Firm, false},
    {"av2fa", OptionFolder::Firm, false},    {"fext", OptionFolder::Current, true},
    {"fextv", OptionFolder::Current, true},  {"vzu", OptionFolder::Data, false},
    {"u", OptionFolder::Current, true},      {"rtn", OptionFolder::Current, true},
    {"cprun", OptionFolder::Current, false},
};

std::string join(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : (fs::path(folder) / name).string();
}

}  // namespace

std::optional<OptionFile> option_file(std::string_view name) {
  const std::string n = lower_name(name);
  for (const OptionFile& f : kFiles)
    if (f.name == n) return f;
  return std::nullopt;
}

// With `windowed` on, "tran" gives "wtran.mem" but "trini" stays "trini.mem". A prefix that is not
// in the table also takes the "w".
std::string option_file_name(std::string_view prefix, bool windowed) {
  const std::string p = lower_name(prefix);
  const std::optional<OptionFile> known = option_file(p);
  const bool w = windowed && !(known && known->never_w);
  return (w ? "w" : "") + p + ".mem";
}

// The result refers to a member of this object, so it must not outlive it.
const std::string& OptionFolders::of(OptionFolder f) const {
  switch (f) {
    case OptionFolder::Firm:
      return ppath;
    case OptionFolder::Data:
      return dpath;
    case OptionFolder::User:
      return userdir;
    case OptionFolder::Current:
      break;
  }
  return current;
}

std::string option_path(const OptionFile& f, const OptionFolders& folders, bool windowed) {
  return join(folders.of(f.folder), option_file_name(f.name, windowed));
}

// Mode 1 saves; any other mode restores.
rt::Status rwmem(std::vector<rt::mem::Variable>& vars, std::string_view prefix, int mode,
                 const std::string& folder, bool windowed) {
  const std::string path = join(folder, option_file_name(prefix, windowed));
  // Limits both directions to the variables of this prefix, such as "tran_*".
  const rt::mem::Selection mine = rt::mem::Selection::like(std::string(prefix) + "_*");
  if (mode == 1) return rt::mem::save(path, vars, mine);
  std::error_code ec;
  // Having no file yet is normal: the variables stay as they are and the call succeeds.
  if (!fs::exists(path, ec)) return rt::Status::ok();
  rt::Result<std::vector<rt::mem::Variable>> restored = rt::mem::restore(path, mine);
  if (!restored) return restored.status();
  rt::mem::merge(vars, std::move(*restored), true);
  return rt::Status::ok();
}

}  // namespace shell

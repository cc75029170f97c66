#include "runtime/os/environment.h"

#include <fmt/format.h>
#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace rt::os {

namespace {

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The host's own variable of this name, matched without regard to case.
std::string host_env(std::string_view name) {
  if (const char* v = std::getenv(std::string(name).c_str())) return v;
  const std::string want = upper(name);
  for (char** e = environ; e && *e; ++e) {
    std::string_view entry(*e);
    const size_t eq = entry.find('=');
    if (eq != std::string_view::npos && upper(entry.substr(0, eq)) == want) {
      return std::string(entry.substr(eq + 1));
    }
  }
  return {};
}

}  // namespace

std::string get_env(std::string_view name) {
  std::string v = host_env(name);
  if (!v.empty()) return v;
  const std::string n = upper(name);
  if (n == "TEMP" || n == "TMP") return temp_folder();
  if (n == "USERNAME") return user_name();
  if (n == "USERDOMAIN" || n == "COMPUTERNAME") return machine_name();
  return {};
}

std::string user_name() {
  for (const char* n : {"USERNAME", "USER", "LOGNAME"}) {
    if (const char* v = std::getenv(n); v && *v) return v;
  }
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name) return pw->pw_name;
  return {};
}

std::string machine_name() {
  char buf[256] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0) return {};
  std::string name(buf);
  // Windows gives the short name only.
  if (const size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  return upper(name);
}

std::string machine_and_user() { return machine_name() + " # " + user_name(); }

std::string temp_folder() {
  std::string t;
  for (const char* n : {"TMPDIR", "TEMP", "TMP"}) {
    if (const char* v = std::getenv(n); v && *v) {
      t = v;
      break;
    }
  }
  if (t.empty()) t = "/tmp";
  while (t.size() > 1 && t.back() == '/') t.pop_back();
  return t;
}

std::string current_folder() {
  std::error_code ec;
  return std::filesystem::current_path(ec).string();
}

Status change_folder(const std::string& path) {
  if (::chdir(path.c_str()) != 0) {
    return Error(err::kInvalidPath,
                 fmt::format("Cannot change to folder {}: {}", path, std::strerror(errno)));
  }
  return {};
}

FolderRestore::FolderRestore() : folder_(current_folder()) {}

FolderRestore::~FolderRestore() {
  if (folder_.empty()) return;
  // A folder removed meanwhile leaves the process where it is: nothing better to do here.
  [[maybe_unused]] const int rc = ::chdir(folder_.c_str());
}

std::string full_path(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  if (ec) return path;
  std::string out = p.lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

}  // namespace rt::os

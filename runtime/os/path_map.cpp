#include "runtime/os/path_map.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "runtime/os/name_case.h"

namespace rt::os {

namespace {

std::string lower(std::string_view s) { return fold_case(s); }

bool exists(const std::string& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0;
}

// The entry of `dir` whose name equals `name` but for case, or empty.
std::string find_in(const std::string& dir, std::string_view name) {
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.empty() ? "." : dir.c_str()), ::closedir);
  if (!d) return {};
  const std::string want = lower(name);
  while (const dirent* e = ::readdir(d.get())) {
    if (lower(e->d_name) == want) return e->d_name;
  }
  return {};
}

}  // namespace

void DriveMap::set(char letter, std::string folder) {
  folders_[static_cast<char>(std::tolower(static_cast<unsigned char>(letter)))] = std::move(folder);
}

const std::string* DriveMap::find(char letter) const {
  auto it = folders_.find(static_cast<char>(std::tolower(static_cast<unsigned char>(letter))));
  return it == folders_.end() ? nullptr : &it->second;
}

std::string map_path(std::string_view windows_path) { return map_path(windows_path, DriveMap()); }

std::string map_path(std::string_view windows_path, const DriveMap& drives) {
  std::string p(windows_path);
  std::replace(p.begin(), p.end(), '\\', '/');
  if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]))) {
    const std::string* folder = drives.find(p[0]);
    const size_t rest = p.find_first_not_of('/', 2);
    const std::string tail = rest == std::string::npos ? std::string() : p.substr(rest);
    p = (folder ? *folder : std::string()) + "/" + tail;
  }
  std::string out;
  size_t pos = 0;
  if (!p.empty() && p[0] == '/') {
    out = "/";
    pos = 1;
  }
  bool missing = false;
  while (pos <= p.size()) {
    size_t next = p.find('/', pos);
    if (next == std::string::npos) next = p.size();
    const std::string part = p.substr(pos, next - pos);
    pos = next + 1;
    if (part.empty()) continue;
    const std::string dir = out.empty() ? std::string() : out;
    std::string candidate = dir.empty() || dir.back() == '/' ? dir + part : dir + "/" + part;
    if (part == "." || part == ".." || missing || exists(candidate)) {
      if (!(part == "." || part == "..") && missing) {
        candidate = (dir.empty() || dir.back() == '/' ? dir : dir + "/") + lower(part);
      }
      out = candidate;
      continue;
    }
    const std::string found = find_in(dir, part);
    if (!found.empty()) {
      out = (dir.empty() || dir.back() == '/' ? dir : dir + "/") + found;
    } else {
      missing = true;
      out = (dir.empty() || dir.back() == '/' ? dir : dir + "/") + lower(part);
    }
  }
  return out;
}

std::string sibling(const std::string& table_path, std::string_view ext) {
  const size_t slash = table_path.find_last_of('/');
  const size_t dot = table_path.find_last_of('.');
  const bool has_ext = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string base = has_ext ? table_path.substr(0, dot) : table_path;
  const std::string own_ext = has_ext ? table_path.substr(dot + 1) : std::string();
  const bool upper = !own_ext.empty() && std::all_of(own_ext.begin(), own_ext.end(), [](char c) {
    return !std::isalpha(static_cast<unsigned char>(c)) ||
           std::isupper(static_cast<unsigned char>(c));
  });
  std::string e(ext);
  if (upper) {
    std::transform(e.begin(), e.end(), e.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  } else {
    e = lower(e);
  }
  const std::string dir = slash == std::string::npos ? std::string() : table_path.substr(0, slash);
  const std::string name = base.substr(slash == std::string::npos ? 0 : slash + 1) + e;
  const std::string found = find_in(dir, name);
  const std::string prefix = slash == std::string::npos ? std::string() : dir + "/";
  return prefix + (found.empty() ? name : found);
}

}  // namespace rt::os

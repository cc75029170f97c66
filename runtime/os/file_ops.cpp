#include "runtime/os/file_ops.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "runtime/os/name_case.h"
#include "runtime/os/wildcard.h"

namespace rt::os {

namespace fs = std::filesystem;

namespace {

std::string lower(std::string_view s) { return fold_case(s); }

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

Error os_error(int number, std::string_view what, const std::string& path, int code) {
  return Error(number, fmt::format("{} {}: {}", what, path, std::strerror(code)));
}

struct Split {
  std::string folder;  // empty: the current folder
  std::string name;
};

Split split(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {{}, path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

FileTime local_time(time_t t) {
  std::tm tm{};
  ::localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// The entry of `folder` named `name` but for case, else `name` lower-cased: the name a new
// target file gets.
std::string target_name(const std::string& folder, const std::string& name) {
  std::error_code ec;
  const std::string want = lower(name);
  for (const auto& e : fs::directory_iterator(folder.empty() ? "." : folder, ec)) {
    const std::string n = e.path().filename().string();
    if (lower(n) == want) return n;
  }
  return want;
}

// The files a source names: every match of a wildcard name, or the one file.
Result<std::vector<std::string>> sources(const std::string& source) {
  const Split s = split(source);
  std::vector<std::string> out;
  if (has_wildcards(s.name)) {
    for (const DirEntry& e : list(source)) out.push_back(join(s.folder, e.name));
    return out;
  }
  if (!file_exists(source)) {
    return Error(err::kFileNotFound, fmt::format("File {} does not exist", source));
  }
  out.push_back(source);
  return out;
}

std::string target_for(const std::string& target, const std::string& source) {
  const std::string source_name = split(source).name;
  if (folder_exists(target)) return join(target, target_name(target, source_name));
  const Split t = split(target);
  const std::string name = has_wildcards(t.name) ? apply_pattern(t.name, source_name) : t.name;
  return join(t.folder, target_name(t.folder, name));
}

bool same_file(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec);
}

bool up_to_date(const std::string& source, const std::string& target) {
  struct stat a {
  }, b{};
  if (::stat(source.c_str(), &a) != 0 || ::stat(target.c_str(), &b) != 0) return false;
  return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec;
}

}  // namespace

bool file_exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool folder_exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.empty() ? "." : path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<DirEntry> list(const std::string& pattern, std::string_view attributes) {
  const std::string attrs = upper(attributes);
  const bool hidden = attrs.find('H') != std::string::npos;
  const bool folders = attrs.find('D') != std::string::npos;
  const Split p = split(pattern);
  const std::string folder = p.folder.empty() ? "." : p.folder;
  std::vector<std::string> names;
  std::error_code ec;
  if (folders) {
    names.push_back(".");
    if (fs::path(folder).lexically_normal() != "/") names.push_back("..");
  }
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    names.push_back(e.path().filename().string());
  }
  std::vector<DirEntry> out;
  for (const std::string& name : names) {
    if (!wildcard_match(p.name, name)) continue;
    const std::string full = join(folder, name);
    struct stat st {};
    if (::stat(full.c_str(), &st) != 0) continue;
    const bool is_folder = S_ISDIR(st.st_mode);
    const bool is_hidden = name[0] == '.' && name != "." && name != "..";
    if ((is_folder && !folders) || (is_hidden && !hidden)) continue;
    if (!is_folder && !S_ISREG(st.st_mode)) continue;
    DirEntry d;
    d.name = name;
    d.size = is_folder ? 0 : static_cast<uint64_t>(st.st_size);
    d.written = local_time(st.st_mtim.tv_sec);
    d.attributes = ".....";
    if (!is_folder) d.attributes[0] = 'A';
    if (is_hidden) d.attributes[1] = 'H';
    if (::access(full.c_str(), W_OK) != 0) d.attributes[2] = 'R';
    if (is_folder) d.attributes[4] = 'D';
    out.push_back(std::move(d));
  }
  std::sort(out.begin(), out.end(),
            [](const DirEntry& a, const DirEntry& b) { return upper(a.name) < upper(b.name); });
  return out;
}

Result<FileTime> last_write(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    return os_error(errno == ENOENT ? err::kFileNotFound : err::kFileAccessDenied,
                    "Cannot read the time of", path, errno);
  }
  return local_time(st.st_mtim.tv_sec);
}

Result<std::string> read_whole(const std::string& path) {
  if (!file_exists(path)) {
    return Error(err::kFileNotFound, fmt::format("File {} does not exist", path));
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return os_error(err::kFileAccessDenied, "Cannot open", path, errno);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return os_error(err::kFileAccessDenied, "Cannot read", path, errno);
  return data;
}

Result<size_t> write_whole(const std::string& path, std::string_view data, bool append) {
  std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  if (!out) return os_error(err::kFileAccessDenied, "Cannot write", path, errno);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  out.close();
  if (!out) return os_error(err::kFileAccessDenied, "Cannot write", path, errno);
  return data.size();
}

Result<int> copy_files(const std::string& source, const std::string& target, CopyMode mode) {
  auto files = sources(source);
  if (!files) return files.error();
  int copied = 0;
  for (const std::string& from : *files) {
    const std::string to = target_for(target, from);
    if (same_file(from, to)) {
      return Error(err::kFileAccessDenied, fmt::format("Cannot copy {} onto itself", from));
    }
    if (mode == CopyMode::SkipUpToDate && up_to_date(from, to)) continue;
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::last_write_time(to, fs::last_write_time(from, ec), ec);
    if (ec) {
      return Error(err::kFileAccessDenied,
                   fmt::format("Cannot copy {} to {}: {}", from, to, ec.message()));
    }
    ++copied;
  }
  return copied;
}

Result<int> rename_files(const std::string& source, const std::string& target) {
  auto files = sources(source);
  if (!files) return files.error();
  int renamed = 0;
  for (const std::string& from : *files) {
    const std::string to = target_for(target, from);
    if (fs::exists(to) && !same_file(from, to)) {
      return Error(err::kFileExists, fmt::format("Cannot rename {}: {} already exists", from, to));
    }
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
      return Error(err::kFileAccessDenied,
                   fmt::format("Cannot rename {} to {}: {}", from, to, ec.message()));
    }
    ++renamed;
  }
  return renamed;
}

Result<int> erase_files(const std::string& pattern) {
  auto files = sources(pattern);
  if (!files) return files.error();
  int erased = 0;
  for (const std::string& f : *files) {
    std::error_code ec;
    fs::remove(f, ec);
    if (ec)
      return Error(err::kFileAccessDenied, fmt::format("Cannot erase {}: {}", f, ec.message()));
    ++erased;
  }
  return erased;
}

Status make_folder(const std::string& path) {
  if (folder_exists(path)) {
    return Error(err::kFileExists, fmt::format("Folder {} already exists", path));
  }
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) {
    return Error(err::kInvalidPath, fmt::format("Cannot make folder {}: {}", path, ec.message()));
  }
  return {};
}

Status remove_folder(const std::string& path) {
  if (!folder_exists(path)) {
    return Error(err::kInvalidPath, fmt::format("Folder {} does not exist", path));
  }
  if (::rmdir(path.c_str()) != 0) {
    return os_error(err::kFileAccessDenied, "Cannot remove folder", path, errno);
  }
  return {};
}

}  // namespace rt::os

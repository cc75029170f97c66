#include "shell/back_end/table_conversion.h"

#include <fmt/format.h>
#include <stdlib.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "runtime/os/file_ops.h"
#include "runtime/os/path_map.h"
#include "runtime/session/transfer.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// The table file and those of its companions that exist, as named on disk.
std::vector<std::string> file_set(const std::string& table) {
  std::vector<std::string> out;
  if (!rt::os::file_exists(table)) return out;
  out.push_back(table);
  for (std::string_view ext : {".cdx", ".fpt"})
    if (std::string s = rt::os::sibling(table, ext); rt::os::file_exists(s)) out.push_back(s);
  return out;
}

// Renames done so far, undone in reverse order unless kept.
class Moves {
 public:
  Moves() = default;
  Moves(const Moves&) = delete;
  Moves& operator=(const Moves&) = delete;
  ~Moves() {
    if (keep_) return;
    for (auto it = done_.rbegin(); it != done_.rend(); ++it) {
      std::error_code ec;
      fs::rename(it->second, it->first, ec);
    }
  }

  // The target keeps the case it is given; an existing one is refused.
  rt::Status move(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (fs::exists(to, ec))
      return rt::Error(rt::err::kFileExists, fmt::format("File '{}' already exists", to));
    fs::rename(from, to, ec);
    if (ec)
      return rt::Error(
          rt::err::kFileAccessDenied,
          fmt::format("File '{}' cannot be renamed to '{}': {}", from, to, ec.message()));
    done_.emplace_back(from, to);
    return rt::Status::ok();
  }
  void keep() { keep_ = true; }

 private:
  std::vector<std::pair<std::string, std::string>> done_;
  bool keep_ = false;
};

// A folder beside the tables (same file system, so renames into it are atomic) holding the
// earlier backup until the new one is in place; removed with what it still holds.
class Stash {
 public:
  explicit Stash(const std::string& folder) {
    std::string tmpl = folder + "/.to2x-XXXXXX";
    if (mkdtemp(tmpl.data()) != nullptr) path_ = tmpl;
  }
  ~Stash() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  Stash(const Stash&) = delete;
  Stash& operator=(const Stash&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string file_name(const std::string& path) { return fs::path(path).filename().string(); }

// name.EXT as name_.EXT, in the case the file has on disk.
std::string backup_name(const std::string& path) {
  const fs::path p(path);
  return (p.parent_path() / (p.stem().string() + "_" + p.extension().string())).string();
}

void remove_copy(const std::string& table) {
  std::error_code ec;
  for (const std::string& f : file_set(table)) fs::remove(f, ec);
}

}  // namespace

rt::Result<uint32_t> to2x(rt::Session& session, const std::string& folder, std::string_view name) {
  const std::string table = rt::os::map_path(folder + "/" + std::string(name) + ".dbf");
  const std::vector<std::string> originals = file_set(table);
  if (originals.empty())
    return session.note(
        rt::Error(rt::err::kFileNotFound, fmt::format("File '{}' does not exist", table)));
  const std::string backup = backup_name(table);

  Stash stash(folder);
  if (stash.path().empty())
    return session.note(rt::Error(rt::err::kFileAccessDenied,
                                  fmt::format("No work folder can be made in '{}'", folder)));
  Moves moves;
  // The earlier backup's files in any case, each on its own, so that none stays beside the
  // new backup and no rename below meets one.
  std::vector<std::string> earlier;
  for (std::string_view ext : {".dbf", ".cdx", ".fpt"})
    earlier.push_back(rt::os::map_path(folder + "/" + std::string(name) + "_" + std::string(ext)));
  for (const std::string& f : originals) earlier.push_back(backup_name(f));
  for (const std::string& old : earlier)
    if (rt::os::file_exists(old))
      if (rt::Status s = moves.move(old, stash.path() + "/" + file_name(old)); !s)
        return session.note(s);
  for (const std::string& f : originals)
    if (rt::Status s = moves.move(f, backup_name(f)); !s) return session.note(s);

  rt::UseOptions use;
  use.alias = std::string(name) + "_";
  use.in = 0;
  use.mode = rt::dbf::OpenMode::Exclusive;
  auto area = session.use(backup, use);
  if (!area) return area.status();
  rt::CopyOptions copy;
  copy.older_level = true;
  auto rows = rt::copy_to(**area, table, copy);
  session.close((*area)->number());
  if (!rows) {
    remove_copy(table);
    return rows.status();
  }
  moves.keep();
  return *rows;
}

rt::Status to2x_all(rt::Session& session, const std::string& folder) {
  session.close_all();
  rt::Status result = rt::Status::ok();
  for (std::string_view name : {"ftran", "tran", "ctran", "ctrana", "tr", "vizite"}) {
    auto r = to2x(session, folder, name);
    if (!r) {
      result = r.status();
      break;
    }
  }
  session.close_all();
  return result;
}

}  // namespace shell

/*
 * Copies the listed files into the backup folder and records the outcome in the work table isalv.
 * The list is read and checked first, then the network mark is set for the rest of the run. With a
 * server fetch, the tables are fetched one by one into the folder; otherwise the local tables are
 * locked, copied into a staging folder, compared by row count and moved into place together. The
 * `copied` flags run parallel to the list by position, and write_work_table turns them into rows.
 */
#include "data/maintenance/backup_copy.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <vector>

#include "runtime/value/ascii.h"

namespace data {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMark = "COPIE.SIGURANTA";
constexpr const char* kNoAccess = "Nu se pot accesa fisierele pt salvare ";

// Also removes the \r that a CRLF list leaves on its lines, as the file is read in binary:
// "tran.dbf\r" gives "tran.dbf". The cast matters because isspace is undefined for negative char
// values.
std::string trim(std::string_view t) {
  size_t b = 0, e = t.size();
  while (b < e && std::isspace(static_cast<unsigned char>(t[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(t[e - 1]))) --e;
  return std::string(t.substr(b, e - b));
}

// A name that stays inside the data folder.
bool plain_name(const std::string& n) {
  if (n.empty() || n.find_first_of("/\\:") != std::string::npos) return false;
  return n != "." && n != "..";
}

struct Listed {
  std::string name;       // as listed
  std::string stem, ext;  // ext lower case, without the dot
};

// One unacceptable name rejects the whole list, before anything is copied. Blank lines are
// skipped; order and duplicates are kept.
rt::Result<std::vector<Listed>> read_list(const std::string& list_file) {
  std::ifstream in(list_file, std::ios::binary);
  if (!in) return rt::Error(rt::err::kFileNotFound, fmt::format("{}: cannot be read", list_file));
  std::vector<Listed> out;
  for (std::string line; std::getline(in, line);) {
    const std::string n = trim(line);
    if (n.empty()) continue;
    if (!plain_name(n))
      return rt::Error(rt::err::kFileNotFound,
                       fmt::format("{}: '{}' is not a file of the data folder", list_file, n));
    const fs::path p(n);
    // "Fisdoc.DBF" gives stem "Fisdoc" and ext "dbf". extension() includes the dot, so substr
    // starts at 1; for a name without extension it must start at 0, since substr(1) on an empty
    // string throws.
    out.push_back({n, p.stem().string(),
                   rt::ascii_lower(p.extension().string().substr(p.extension().empty() ? 0 : 1))});
  }
  return out;
}

// The files a listed name brings: a table its index and memo files too.
std::vector<std::string> files_of(const Listed& l, const std::string& dpath) {
  std::vector<std::string> out;
  if (fs::is_regular_file(dpath + l.name)) out.push_back(l.name);
  if (l.ext == "dbf") {
    for (const char* ext : {".cdx", ".fpt"}) {
      // The lower-case spelling is tried first and the break keeps one match per extension;
      // otherwise a file system that ignores case would yield the same file twice.
      for (const std::string& n : {l.stem + ext, l.stem + rt::ascii_upper(ext)})
        if (fs::is_regular_file(dpath + n)) {
          out.push_back(n);
          break;
        }
    }
  }
  return out;
}

// A file whose time cannot be read counts as different, so a table with no copy yet is copied even
// in fast mode.
bool same_time(const std::string& a, const std::string& b) {
  std::error_code e1, e2;
  const auto ta = fs::last_write_time(a, e1);
  const auto tb = fs::last_write_time(b, e2);
  return !e1 && !e2 && ta == tb;
}

rt::Result<uint32_t> rows_of(const std::string& path) {
  rt::Session s;
  rt::UseOptions o;
  o.in = 0;
  o.no_index = true;
  o.mode = rt::dbf::OpenMode::Shared;
  auto w = s.use(path, o);
  if (!w) return w.error();
  return (*w)->reccount();
}

// The mark set for the run and cleared at its end.
class Mark {
 public:
  explicit Mark(CopyEnv& env) : env_(env) {}
  bool set() {
    // On a single station there is no mark to write and set() succeeds. held_ stays false after a
    // failed write, so the destructor does not clear a mark this run never set.
    held_ = !env_.status || env_.status->write(env_.dpath, kMark);
    return held_;
  }
  ~Mark() {
    if (held_ && env_.status) (void)env_.status->write(env_.dpath, "");
  }

 private:
  CopyEnv& env_;
  bool held_ = false;
};

// `copied` needs an entry for every element of `list`. Rows of an earlier run are zapped first.
// Index and memo files that merely came along with a table get no row of their own.
rt::Status write_work_table(const std::string& folder, const std::vector<Listed>& list,
                            const std::vector<bool>& copied) {
  if (auto r = isalv_table(folder); !r.is_ok()) return r;
  rt::Session s;
  rt::UseOptions o;
  o.in = 0;
  o.no_index = true;
  o.mode = rt::dbf::OpenMode::Exclusive;
  auto w = s.use(folder + "isalv.dbf", o);
  if (!w) return w.error();
  if (auto r = (*w)->zap(); !r.is_ok()) return r;
  for (size_t i = 0; i < list.size(); ++i) {
    if (auto r = (*w)->append_blank(); !r.is_ok()) return r;
    if (auto r = (*w)->replace({{"file", rt::Value::character(list[i].stem)},
                                {"ext", rt::Value::character(list[i].ext)},
                                {"is", rt::Value::logical(copied[i])}});
        !r.is_ok())
      return r;
  }
  return rt::Status::ok();
}

}  // namespace

rt::Status isalv_table(const std::string& folder) {
  if (fs::exists(folder + "isalv.dbf")) return rt::Status::ok();
  rt::Session s;
  auto t =
      s.create_table(folder + "isalv.dbf", {{"file", 'C', 15}, {"ext", 'C', 3}, {"is", 'L', 1}});
  if (!t)
    return rt::Error(t.error().number, fmt::format("{}isalv.dbf: {}", folder, t.error().message));
  return rt::Status::ok();
}

rt::Result<bool> isalv(CopyEnv& env, const std::string& list_file, const std::string& folder) {
  auto list = read_list(list_file);
  if (!list) return list.error();
  auto refuse = [&]() {
    env.messages.ww(-1, kNoAccess);
    return false;
  };
  Mark mark(env);
  if (!mark.set()) return refuse();
  std::vector<bool> copied(list->size(), false);
  if (env.server) {
    for (size_t i = 0; i < list->size(); ++i) {
      const Listed& l = (*list)[i];
      // Only tables are fetched; other listed files keep false in the work table.
      if (l.ext != "dbf") continue;
      auto done = env.server(l.stem, folder);
      if (!done) return done.error();
      if (!*done) {
        env.messages.ww(-1, "Nu se poate salva " + l.stem);
        (void)write_work_table(folder, *list, copied);
        return false;
      }
      copied[i] = true;
    }
    if (auto r = write_work_table(folder, *list, copied); !r.is_ok()) return r.error();
    return true;
  }
  // Every listed table locked before the first is copied.
  rt::Session& s = env.session;
  // Remembered because the caller's session is borrowed: release() closes the areas opened here
  // and selects this one again.
  const int selected = s.selected();
  std::vector<int> locked;
  auto release = [&]() {
    for (int n : locked) s.close(n);
    (void)s.select(selected);
  };
  for (const Listed& l : *list) {
    if (l.ext != "dbf" || !fs::is_regular_file(env.dpath + l.name)) continue;
    rt::UseOptions o;
    o.in = 0;
    // Numbered from 1 by the tables already open: isalv_1, isalv_2 and so on.
    o.alias = fmt::format("isalv_{}", locked.size() + 1);
    o.no_index = true;
    o.mode = rt::dbf::OpenMode::Shared;
    auto w = s.use(env.dpath + l.name, o);
    if (!w) {
      release();
      return refuse();
    }
    // Noted before the lock is tried, so that release() also closes a table whose lock was
    // refused.
    locked.push_back((*w)->number());
    auto f = (*w)->flock();
    if (!f || !*f) {
      release();
      return refuse();
    }
  }
  // Staging sits inside the backup folder so that the later renames normally stay on one file
  // system. Leftovers of an interrupted run are removed first.
  const fs::path stage = fs::path(folder) / ".copie";
  std::error_code ec;
  fs::remove_all(stage, ec);
  fs::create_directories(stage, ec);
  if (ec) {
    release();
    return rt::Error(rt::err::kFileAccessDenied,
                     fmt::format("{}: {}", stage.string(), ec.message()));
  }
  auto fail = [&](rt::Error e) -> rt::Error {
    release();
    fs::remove_all(stage, ec);
    return e;
  };
  bool complete = true;
  std::vector<std::string> staged;
  for (size_t i = 0; i < list->size(); ++i) {
    const Listed& l = (*list)[i];
    const std::string source = env.dpath + l.name;
    if (!fs::is_regular_file(source)) continue;
    // A table skipped here keeps copied[i] false: the flag tells what this run copied, not what
    // the folder holds.
    if (env.rapid && l.ext == "dbf" && same_time(source, folder + l.name)) continue;
    for (const std::string& n : files_of(l, env.dpath)) {
      // With fisdoc.dbf and fisdoc.fpt both listed, the memo already came with the table. It is
      // not copied twice, yet its own list entry is still marked as copied.
      if (std::find(staged.begin(), staged.end(), n) != staged.end()) continue;
      fs::copy_file(env.dpath + n, stage / n, fs::copy_options::overwrite_existing, ec);
      // The copy takes the source's time, which is what same_time compares in the next fast run.
      if (!ec) fs::last_write_time(stage / n, fs::last_write_time(env.dpath + n), ec);
      if (ec)
        return fail(rt::Error(rt::err::kFileAccessDenied,
                              fmt::format("{}{}: {}", env.dpath, n, ec.message())));
      staged.push_back(n);
    }
    if (l.ext == "dbf") {
      auto want = rows_of(source);
      auto got = rows_of((stage / l.name).string());
      if (!want) return fail(want.error());
      // A copy with more rows than its table passes. A short or unreadable one does not stop the
      // loop, but it keeps the whole run from being moved into place.
      if (!got || *got < *want) {
        complete = false;
        continue;
      }
    }
    copied[i] = true;
  }
  // The locks last until the copies are counted; the renames below touch only the backup folder.
  release();
  if (complete) {
    for (const std::string& n : staged) {
      fs::rename(stage / n, fs::path(folder) / n, ec);
      if (ec)
        return fail(rt::Error(rt::err::kFileAccessDenied,
                              fmt::format("{}{}: {}", folder, n, ec.message())));
    }
  } else {
    // Nothing left the staging folder, so even the tables that were copied whole are recorded as
    // not copied.
    std::fill(copied.begin(), copied.end(), false);
  }
  fs::remove_all(stage, ec);
  if (auto r = write_work_table(folder, *list, copied); !r.is_ok()) return r.error();
  return complete;
}

}  // namespace data

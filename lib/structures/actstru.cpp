#include "lib/structures/actstru.h"

#include <fmt/format.h>

#include <filesystem>

#include "runtime/dbf/table.h"
#include "runtime/os/path_map.h"
#include "runtime/session/session.h"
#include "runtime/session/work_area.h"
#include "runtime/value/ascii.h"

namespace lib {

namespace fs = std::filesystem;

namespace {

// Types whose width comes with the type: the width a description writes for them is not
// compared.
bool fixed_width(char type) {
  return std::string_view("DLMTIGY").find(type) != std::string_view::npos;
}

// The whole-number digits a numeric column holds: its width less the decimals and their point.
int whole_digits(int width, int decimals) { return width - (decimals > 0 ? decimals + 1 : 0); }

// A change of the same type that leaves less room than the column has: fewer characters or
// decimals, or (for numbers) fewer whole digits, as more decimals in the same width give.
bool narrows(char type, int old_width, int old_decimals, int new_width, int new_decimals) {
  if (new_width < old_width || new_decimals < old_decimals) return true;
  return std::string_view("NF").find(type) != std::string_view::npos &&
         whole_digits(new_width, new_decimals) < whole_digits(old_width, old_decimals);
}

struct Change {
  FieldMark mark;
  std::string name;
  rt::dbf::FieldSpec spec;
};

// Removes a work folder and all it holds when the scope ends, unless told to keep it.
class FolderGuard {
 public:
  explicit FolderGuard(fs::path p) : path_(std::move(p)) {}
  ~FolderGuard() {
    std::error_code ec;
    if (!keep_) fs::remove_all(path_, ec);
  }
  void keep() { keep_ = true; }
  FolderGuard(const FolderGuard&) = delete;
  FolderGuard& operator=(const FolderGuard&) = delete;

 private:
  fs::path path_;
  bool keep_ = false;
};

rt::Error file_error(int number, const std::string& what, const fs::path& p,
                     const std::error_code& ec) {
  return rt::Error(number, fmt::format("{} {}: {}", what, p.string(), ec.message()));
}

// The files that make up the table at `table`: the .dbf first, then its memo file and its
// structural index when they exist.
std::vector<fs::path> table_files(const fs::path& table) {
  std::vector<fs::path> out = {table};
  for (std::string_view ext : {".fpt", ".cdx"}) {
    fs::path p = rt::os::sibling(table.string(), ext);
    if (fs::exists(p)) out.push_back(p);
  }
  return out;
}

// Moves the files of `fresh` into `dir` in place of `originals`, putting the originals back
// when a move fails, so that the folder holds either the old table or the new one. When even
// putting an original back fails, `stranded` is set: the work folder then holds the only copy
// of the original files and must not be removed.
rt::Status swap_in(const std::vector<fs::path>& originals, const std::vector<fs::path>& fresh,
                   const fs::path& dir, const fs::path& work, bool& stranded) {
  std::vector<std::pair<fs::path, fs::path>> moved_out;  // (original, where it went)
  std::vector<fs::path> moved_in;
  auto undo = [&] {
    std::error_code ec;
    for (const auto& p : moved_in) fs::remove(p, ec);
    for (const auto& [orig, kept] : moved_out) {
      std::error_code back;
      fs::rename(kept, orig, back);
      if (back) stranded = true;
    }
  };
  auto failed = [&](const char* what, const fs::path& p, const std::error_code& ec) {
    undo();
    rt::Error e = file_error(rt::err::kFileAccessDenied, what, p, ec);
    if (stranded)
      e.message += fmt::format("; the original table could not be put back and is kept in {}",
                               work.string());
    return e;
  };
  std::error_code ec;
  for (const auto& p : originals) {
    const fs::path kept = work / (p.filename().string() + ".old");
    fs::rename(p, kept, ec);
    if (ec) return failed("Cannot move aside", p, ec);
    moved_out.emplace_back(p, kept);
  }
  for (const auto& p : fresh) {
    const fs::path to = dir / p.filename();
    fs::rename(p, to, ec);
    if (ec) return failed("Cannot move into place", to, ec);
    moved_in.push_back(to);
  }
  return rt::Status::ok();
}

// Carries out `changes` on a copy of the table at `path` and swaps the copy in when all of
// them succeeded; on any failure the table is untouched.
rt::Status apply_changes(const std::string& path, const std::vector<Change>& changes,
                         const rt::Settings& settings) {
  const fs::path table(path);
  const fs::path dir = table.parent_path();
  const std::string stem = table.stem().string();
  const fs::path work = dir / (rt::ascii_lower(stem) + ".stru.tmp");
  // Held exclusively from before the work folder is touched until the new files are in place,
  // so no one writes the table meanwhile and a second check of the same table cannot clear
  // this one's work folder (it fails to take the table first).
  auto hold = rt::dbf::Table::open(path, rt::dbf::OpenMode::Exclusive, settings);
  if (!hold) return hold.status();
  std::error_code ec;
  fs::remove_all(work, ec);
  if (!fs::create_directory(work, ec) || ec)
    return file_error(rt::err::kInvalidPath, "Cannot create the work folder", work, ec);
  FolderGuard guard(work);
  const std::vector<fs::path> originals = table_files(table);
  for (const auto& p : originals) {
    fs::copy_file(p, work / p.filename(), ec);
    if (ec) return file_error(rt::err::kFileAccessDenied, "Cannot copy", p, ec);
  }
  {
    rt::Session session(settings);
    rt::UseOptions o;
    o.mode = rt::dbf::OpenMode::Exclusive;
    auto area = session.use((work / table.filename()).string(), o);
    if (!area) return area.status();
    for (const Change& c : changes) {
      rt::Status s;
      switch (c.mark) {
        case FieldMark::Add:
          s = (*area)->add_column(c.spec);
          break;
        case FieldMark::Alter:
        case FieldMark::Alte:
          s = (*area)->alter_column(c.name, c.spec);
          break;
        case FieldMark::Drop:
          s = (*area)->drop_column(c.name);
          break;
        case FieldMark::None:
          break;
      }
      if (!s) return s;
    }
    session.close_all();
  }
  // The copy's own files; what the rebuilds left beside them (.bak, .tbk) stays behind.
  std::vector<fs::path> fresh;
  for (const auto& entry : fs::directory_iterator(work)) {
    const fs::path& p = entry.path();
    const std::string ext = rt::ascii_lower(p.extension().string());
    if (!rt::ascii_iequal(p.stem().string(), stem)) continue;
    if (ext == ".dbf" || ext == ".fpt" || ext == ".cdx") fresh.push_back(p);
  }
  bool stranded = false;
  rt::Status swapped = swap_in(originals, fresh, dir, work, stranded);
  if (stranded) guard.keep();
  hold->reset();
  return swapped;
}

}  // namespace

rt::Result<ACTSTRU> ACTSTRU::make(std::string dpath, std::string table, std::string fld_list,
                                  lib::Messages& messages, rt::Settings settings) {
  auto flds = COLL_LIST_FIELD::parse(fld_list);
  if (!flds)
    return rt::Error(flds.error().number,
                     fmt::format("{}{}: {}", dpath, table, flds.error().message));
  return ACTSTRU(std::move(dpath), std::move(table), std::move(fld_list), std::move(*flds),
                 messages, std::move(settings));
}

ACTSTRU::ACTSTRU(std::string dpath, std::string table, std::string fld_list, COLL_LIST_FIELD flds,
                 lib::Messages& messages, rt::Settings settings)
    : dpath_(std::move(dpath)),
      table_(std::move(table)),
      fld_list_(std::move(fld_list)),
      wanted_(flds),
      flds_(std::move(flds)),
      messages_(&messages),
      settings_(std::move(settings)) {}

std::string ACTSTRU::file_path() const {
  return rt::os::map_path(rt::ascii_lower(dpath_) + rt::ascii_upper(table_) + ".dbf");
}

std::string ACTSTRU::shown_name() const { return dpath_ + rt::ascii_upper(table_); }

std::string ACTSTRU::allflds(bool all) const {
  std::string out;
  for (const auto& f : wanted_.fields()) {
    if (f.autoinc && !all) continue;
    if (!out.empty()) out += ',';
    out += f.name;
  }
  return out;
}

std::string ACTSTRU::oldfield(std::string_view field, int column) const {
  for (const auto& e : existing_) {
    if (!rt::ascii_iequal(e.name, field)) continue;
    switch (column) {
      case 2:
        return std::string(1, e.type);
      case 3:
        return std::to_string(e.width);
      case 4:
        return std::to_string(e.decimals);
      default:
        return {};
    }
  }
  return {};
}

bool ACTSTRU::check(bool read_only, bool change_all, std::string_view skip) {
  const std::string path = file_path();
  const std::string shown = shown_name();
  flds_ = wanted_;
  existing_.clear();
  const std::string skips = "," + rt::ascii_upper(skip) + ",";
  auto skipped = [&](std::string_view name) {
    return skips.find("," + rt::ascii_upper(name) + ",") != std::string::npos;
  };

  if (!fs::exists(path)) {
    std::vector<rt::dbf::FieldSpec> specs;
    for (const auto& f : wanted_.fields()) specs.push_back(f.spec());
    auto made = rt::dbf::Table::create(path, specs, {}, settings_);
    clog_ = made ? shown + " was not found, created."
                 : fmt::format("{} was not found; creating it failed: {} abort;", shown,
                               made.error().message);
    return false;
  }

  std::string log = shown + ":";
  auto entry = [&](const std::string& line) { log += "\n\t" + line; };
  auto table = rt::dbf::Table::open(path, rt::dbf::OpenMode::ReadOnly, settings_);
  if (!table) {
    entry(fmt::format("{} abort;", table.error().message));
    clog_ = log;
    return false;
  }
  for (size_t i = 0; i < (*table)->field_count(); ++i) {
    const auto& f = (*table)->field(i);
    existing_.push_back({f.name, f.type, f.width, f.decimals});
  }
  for (const Existing& e : existing_) {
    if (skipped(e.name)) continue;
    if (DB_FIELD* w = flds_.find(e.name)) {
      const bool same_type = w->ftype == e.type;
      if (same_type && (fixed_width(e.type) || (w->fwidth == e.width && w->fdecim == e.decimals)))
        w->tag = FieldMark::None;
      else if (!same_type || narrows(e.type, e.width, e.decimals, w->fwidth, w->fdecim))
        w->tag = FieldMark::Alter;
      else
        w->tag = FieldMark::Alte;
    } else {
      DB_FIELD d = DB_FIELD::of(e.name, e.type, e.width, e.decimals);
      d.tag = FieldMark::Drop;
      (void)flds_.add(std::move(d));
    }
  }

  // Whether any row holds a value in the column; a row that cannot be read counts as one.
  auto holds_data = [&](std::string_view name) {
    const auto i = (*table)->field_index(name);
    if (!i) return false;
    for (uint32_t r = 1; r <= (*table)->record_count(); ++r) {
      rt::dbf::Record rec;
      if (!(*table)->read(r, rec)) return true;
      auto v = (*table)->value(rec, *i);
      if (!v || (!v->is_null() && !v->empty())) return true;
    }
    return false;
  };

  bool differs = false;
  std::vector<Change> todo;
  for (const DB_FIELD& f : flds_.fields()) {
    const std::string name = "[" + f.name + "]";
    if (skipped(f.name)) {
      entry(name + " loop;");
      continue;
    }
    if (f.tag == FieldMark::None) continue;
    differs = true;
    std::string descr;
    if (f.tag != FieldMark::Add) {
      descr = fmt::format("{}({},{})", oldtype(f.name), oldwidth(f.name), olddecim(f.name));
    }
    if (f.tag != FieldMark::Drop) descr += (descr.empty() ? "=> " : " => ") + f.type_text();
    const std::string mark(mark_text(f.tag));

    bool accepted = true;
    if (f.tag == FieldMark::Alter || f.tag == FieldMark::Drop) {
      if (read_only) {
        accepted = false;
      } else if (!change_all || (f.tag == FieldMark::Alter && holds_data(f.name))) {
        const std::string action = f.tag == FieldMark::Drop ? "Stergere" : "Modificare";
        accepted =
            messages_->msgbox1(rt::ascii_upper(shown) + ".DBF",
                               {action + " " + name, descr, "Schimbati structura? "}) == lib::kYes;
      }
    }
    if (!accepted) {
      entry(fmt::format("{} {} {} abort;", name, mark, descr));
      continue;
    }
    entry(f.tag == FieldMark::Alte ? fmt::format("{} {} ;", name, descr)
                                   : fmt::format("{} {} {} ;", name, mark, descr));
    if (!read_only) todo.push_back({f.tag, f.name, f.spec()});
  }
  table->reset();

  if (!todo.empty()) {
    if (auto s = apply_changes(path, todo, settings_); !s)
      entry(fmt::format("ALTER TABLE failed, {} left as it was: {} abort;", shown,
                        s.error().message));
  }
  if (log == shown + ":") log += "\tOK.";
  clog_ = log;
  return !differs;
}

}  // namespace lib

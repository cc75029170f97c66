#include "data/table_opening/table_openers.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "data/table_opening/view_openers.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace data {
namespace {

namespace fs = std::filesystem;
using rt::dbf::OpenMode;

bool same_file(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  return rt::ascii_lower(fs::path(a).lexically_normal().string()) ==
         rt::ascii_lower(fs::path(b).lexically_normal().string());
}

std::string_view trim(std::string_view s) { return rt::trim_blanks(s); }

std::vector<std::string> words(std::string_view s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ') ++j;
    if (j > i) out.emplace_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// The open clauses a local table understands; the rest is for views and is ignored here.
std::optional<OpenMode> mode_of(std::string_view clauses) {
  std::optional<OpenMode> mode;
  for (const std::string& w : words(clauses)) {
    const std::string l = rt::ascii_lower(w);
    if (l == "excl" || l == "exclusive") mode = OpenMode::Exclusive;
    if (l == "shared") mode = OpenMode::Shared;
    if (l == "noup" || l == "noupdate") mode = OpenMode::ReadOnly;
  }
  return mode;
}

}  // namespace

rt::Result<std::string> sod(rt::WorkArea& area, std::string_view o) {
  std::string prev = rt::ascii_upper(area.order());
  if (!o.empty() && !rt::ascii_iequal(o, prev)) {
    if (auto st = area.set_order(rt::ascii_lower(o)); !st.is_ok()) return st.error();
  } else if (o.empty() && !prev.empty()) {
    if (auto st = area.set_order(""); !st.is_ok()) return st.error();
  }
  return prev;
}

rt::Result<std::string> dbf1(rt::Session& session, std::string_view ali) {
  auto a = session.find(ali);
  if (!a) return a.error();
  if ((*a)->is_cursor()) return std::string();
  return (*a)->dbf();
}

TableOpeners::TableOpeners(rt::Session& session, const FolderRoles& folders,
                           lib::Messages& messages, std::string uname)
    : session_(session), folders_(folders), messages_(messages), uname_(std::move(uname)) {}

rt::Result<std::string> TableOpeners::folder(FolderRole role) const {
  const std::string& f = folders_.get(role);
  if (f.empty()) {
    return rt::Error(rt::err::kInvalidPath,
                     fmt::format("The folder {} is not set", FolderRoles::name(role)));
  }
  return f;
}

rt::Result<std::string> TableOpeners::mapped(std::string_view db) const {
  if (line_table_map_ && rt::ascii_iequal(db, "tran")) {
    std::string line_table = line_table_map_();
    // The name comes from the kind rows, which are data: it must name a table of the data
    // folder, never a path elsewhere.
    if (line_table.find_first_of("/\\:") != std::string::npos || line_table == "." ||
        line_table == "..") {
      return rt::Error(
          rt::err::kInvalidPath,
          fmt::format("The line table '{}' named for tran is not a table name", line_table));
    }
    if (!line_table.empty()) return line_table;
  }
  return std::string(db);
}

rt::Result<OpenResult> TableOpeners::open_aware(const std::string& dp, std::string_view db,
                                                std::string_view ext, std::string_view al,
                                                std::string_view od, std::optional<OpenMode> mode,
                                                bool no_index) {
  const std::string path = with_trailing_separator(dp) + std::string(db) + std::string(ext);
  const std::string alias = rt::ascii_upper(al.empty() ? db : al);
  bool file_open = false;
  for (const auto& [n, name] : session_.aused()) {
    rt::WorkArea* w = session_.area(n);
    if (!w || w->is_cursor() || !same_file(w->dbf(), path)) continue;
    file_open = true;
    if (rt::ascii_iequal(name, alias)) {
      if (auto st = session_.select(n); !st.is_ok()) return st.error();
      auto prev = sod(*w, od);
      if (!prev) return prev.error();
      return OpenResult{'s', *prev};
    }
  }
  const int selected = session_.selected();
  rt::UseOptions o;
  o.alias = alias;
  o.again = file_open;
  o.mode = mode;
  o.in = 0;
  o.no_index = no_index;
  auto a = session_.use(path, o);
  std::vector<rt::cdx::TagSpec> rebuild;
  if (!a && a.error().number == rt::err::kStructuralCdxMissing && tag_source_) {
    rebuild = tag_source_(rt::ascii_lower(db));
    if (!rebuild.empty()) {
      o.no_index = true;
      a = session_.use(path, o);
    }
  }
  if (!a) return a.error();
  // An open that fails after the file was opened closes it again, so an error never leaves
  // the alias behind for the next call to reuse.
  auto undo = [&](rt::Error e) {
    session_.close((*a)->number());
    (void)session_.select(selected);
    return e;
  };
  for (const rt::cdx::TagSpec& tag : rebuild) {
    if (auto st = (*a)->index_on(tag); !st.is_ok()) {
      return undo(
          rt::Error(st.error().number, fmt::format("{}: the index tag {} was not rebuilt: {}", path,
                                                   tag.tag, st.error().message)));
    }
  }
  auto prev = sod(**a, od);
  if (!prev) return undo(prev.error());
  mxwa_ = std::max(mxwa_, (*a)->number());
  return OpenResult{file_open ? 'a' : 'u', {}};
}

rt::Result<OpenResult> TableOpeners::dcu(std::string_view db, std::string_view al,
                                         std::string_view od, std::string_view option, int buf) {
  std::string clauses(option);
  const DcuWords words = take_dcu_words(clauses);
  std::optional<OpenMode> mode = mode_of(clauses);
  if (!uname_.empty() && uname_.front() == '_') mode = OpenMode::ReadOnly;
  auto mapped_table = mapped(db);
  if (!mapped_table) return mapped_table.error();
  const std::string& table = *mapped_table;
  if (views_) {
    if (auto r = views_->dcu(table, al, od, words, clauses, mode == OpenMode::ReadOnly, buf)) {
      if (*r) mxwa_ = std::max(mxwa_, session_.selected());
      return std::move(*r);
    }
  }
  auto dp = folder(FolderRole::dpath);
  if (!dp) return dp.error();
  return open_aware(*dp, table, ".dbf", al, od, mode);
}

rt::Result<OpenResult> TableOpeners::mdcu(std::string_view db, std::string_view al,
                                          std::string_view od) {
  auto dp = folder(FolderRole::mdpath);
  if (!dp) return dp.error();
  std::optional<OpenMode> mode;
  if (!uname_.empty() && uname_.front() == '_') mode = OpenMode::ReadOnly;
  auto table = mapped(db);
  if (!table) return table.error();
  return open_aware(*dp, *table, ".dbf", "m" + std::string(al), od, mode);
}

rt::Result<OpenResult> TableOpeners::gcu(std::string_view db, std::string_view al,
                                         std::string_view od, const std::string& dp) {
  if (dp.empty()) {
    return rt::Error(rt::err::kInvalidPath, fmt::format("No folder given for {}", db));
  }
  return open_aware(dp, db, ".dbf", al, od, std::nullopt);
}

rt::Result<OpenResult> TableOpeners::pcug(std::string_view db, std::string_view al,
                                          std::string_view od) {
  auto dp = folder(FolderRole::ppath);
  if (!dp) return dp.error();
  return open_aware(*dp, db, ".dbf", al, od, std::nullopt);
}

rt::Result<OpenResult> TableOpeners::acu(std::string_view db, std::string_view al,
                                         std::string_view od) {
  auto dp = folder(FolderRole::apath);
  if (!dp) return dp.error();
  auto r = open_aware(*dp, db, ".dbf", al, od, std::nullopt);
  if (!r) return r;
  return OpenResult{0, r->prev_order};
}

rt::Result<OpenResult> TableOpeners::rcu(std::string_view db, std::string_view al,
                                         std::string_view od) {
  auto dp = folder(FolderRole::rpath);
  if (!dp) return dp.error();
  return open_aware(*dp, db, ".frx", al, od, std::nullopt);
}

rt::Result<OpenResult> TableOpeners::own_name(FolderRole role, std::string_view db,
                                              std::string_view od, std::optional<OpenMode> mode) {
  auto dp = folder(role);
  if (!dp) return dp.error();
  auto r = open_aware(*dp, db, ".dbf", db, od, mode);
  if (!r) return r;
  if (r->letter == 's') {
    if (auto st = session_.current()->go_top(); !st.is_ok()) return st.error();
  }
  return OpenResult{0, r->prev_order};
}

rt::Result<OpenResult> TableOpeners::pcu(std::string_view db, std::string_view od) {
  return own_name(FolderRole::ppath, db, od);
}
rt::Result<OpenResult> TableOpeners::rootpcu(std::string_view db, std::string_view od,
                                             std::string_view op) {
  return own_name(FolderRole::vzroot, db, od, mode_of(op));
}
rt::Result<OpenResult> TableOpeners::scu(std::string_view db, std::string_view od) {
  return own_name(FolderRole::stpath, db, od);
}
rt::Result<OpenResult> TableOpeners::mpcu(std::string_view db, std::string_view od) {
  return own_name(FolderRole::spath, db, od);
}

OpenResult TableOpeners::cu(const std::string& dp, std::string_view db, std::string_view al,
                            std::string_view od, std::string_view opt) {
  std::string name(db);
  std::string ext = ".dbf";
  if (const size_t dot = name.find_last_of('.');
      dot != std::string::npos && name.find_first_of("/\\", dot) == std::string::npos) {
    ext = name.substr(dot);
    name.resize(dot);
  }
  std::optional<OpenMode> mode;
  for (char c : opt) {
    if (c == 'e' || c == 'E') mode = OpenMode::Exclusive;
    if (c == 'u' || c == 'U') mode = OpenMode::ReadOnly;
    if (c == 's' || c == 'S') mode = OpenMode::Shared;
  }
  const int selected = session_.selected();
  auto r = open_aware(dp, name, ext, al, od, mode);
  if (!r && r.error().number == rt::err::kStructuralCdxMissing) {
    r = open_aware(dp, name, ext, al, od, mode, true);
  }
  if (r) return *r;
  last_error_ = r.error();
  const std::string shown = rt::ascii_upper(with_trailing_separator(dp) + name + ext);
  switch (r.error().number) {
    case rt::err::kNotATable:
      messages_.warn(shown + " trebuie reparat cu filefix.exe!");
      break;
    case rt::err::kMemoFileMissing:
      messages_.warn(shown + " memo file invalid ! Apasati o tasta..");
      break;
    case rt::err::kTableDamaged:
      break;
    case rt::err::kWriteInterrupted:
      messages_.warn(shown + std::string(kScriereNeterminata));
      break;
    default:
      messages_.warn(r.error().message);
  }
  (void)session_.select(selected);
  return {};
}

bool TableOpeners::fid(const std::string& f) {
  const int selected = session_.selected();
  rt::UseOptions o;
  o.alias = "sfile";
  o.in = 0;
  o.again = true;
  auto a = session_.use(f + ".dbf", o);
  bool ok = a.is_ok();
  if (a) {
    session_.close((*a)->number());
  } else {
    const int n = a.error().number;
    ok = n == rt::err::kStructuralCdxMissing || n == rt::err::kTableDamaged;
    const std::string shown = rt::ascii_upper(f) + ".DBF";
    if (n == rt::err::kNotATable) messages_.warn(shown + " trebuie reparat cu filefix.exe!");
    if (n == rt::err::kWriteInterrupted) messages_.warn(shown + std::string(kScriereNeterminata));
    if (n == rt::err::kMemoFileMissing) {
      messages_.warn(shown + " memo file invalid ! Apasati o tasta..");
    }
    if (!ok && n != rt::err::kNotATable && n != rt::err::kMemoFileMissing &&
        n != rt::err::kWriteInterrupted) {
      messages_.warn(a.error().message);
    }
  }
  (void)session_.select(selected);
  return ok;
}

void TableOpeners::cld() {
  session_.close_all();
  mxwa_ = 0;
}

void TableOpeners::closeif(std::string_view list) {
  list = trim(list);
  size_t i = 0;
  while (i <= list.size()) {
    size_t j = list.find(',', i);
    if (j == std::string_view::npos) j = list.size();
    const std::string_view name = trim(list.substr(i, j - i));
    if (!name.empty() && session_.used(name)) (void)session_.close(name);
    i = j + 1;
  }
}

}  // namespace data

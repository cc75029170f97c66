/*
 * Gathers storage places from several source tables into one target table, following expressions
 * kept in a definition table. Both entry points read the level-1 definitions, turn each table name
 * into a path, then scan the source while it is selected, because the stored expressions are
 * evaluated against the selected area. mc collects the places in a set and writes a new table that
 * is renamed over the old one. uc takes just the sources with a later file stamp, seeks each place
 * by its key in the existing target, and adds or renames rows there.
 */
#include "data/maintenance/location_keys.h"

#include <fmt/format.h>

#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <set>
#include <tuple>
#include <vector>

#include "runtime/expr/expression.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"

namespace data {
namespace {

namespace fs = std::filesystem;

std::string trim(std::string_view t) {
  size_t b = 0, e = t.size();
  while (b < e && std::isspace(static_cast<unsigned char>(t[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(t[e - 1]))) --e;
  return std::string(t.substr(b, e - b));
}

// One level-1 definition row. The lopa, lp and tl members hold expressions to evaluate on a source
// row, not values; wher holds a condition, and an empty one takes every row.
struct Source {
  std::string lopa, lp, tl, table, wher;
};

using rt::KeepSelected;

// Opens in a free area, with again set so that a file the caller already has open can be opened a
// second time under another alias.
rt::Result<rt::WorkArea*> open_shared(rt::Session& s, const std::string& path,
                                      std::string_view alias, std::string_view order = {}) {
  rt::UseOptions o;
  o.alias = std::string(alias);
  o.in = 0;
  o.again = true;
  o.mode = rt::dbf::OpenMode::Shared;
  o.order = std::string(order);
  return s.use(path, o);
}

// Character columns come padded with blanks, so the text is trimmed; otherwise an empty wher would
// not be seen as empty. Errors name the definition table.
rt::Result<std::string> text_of(rt::WorkArea& w, std::string_view field, const std::string& def) {
  auto v = w.value(field);
  if (!v) return rt::Error(v.error().number, fmt::format("{}: {}", def, v.error().message));
  if (!v->is_text())
    return rt::Error(rt::err::kDataTypeMismatch,
                     fmt::format("{}: the column {} is not a text", def, field));
  return trim(v->text());
}

// The level-1 rows of the definition table; the table is closed again.
rt::Result<std::vector<Source>> sources(rt::Session& s, const std::string& def) {
  auto w = open_shared(s, def, "cslpk_def");
  if (!w) return rt::Error(w.error().number, fmt::format("{}: {}", def, w.error().message));
  std::vector<Source> out;
  rt::WorkArea& d = **w;
  auto st = d.scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    auto level = d.value("level");
    if (!level) return level.error();
    // Rows of other levels are passed over before their remaining columns are read, so what those
    // contain cannot cause an error.
    if (!level->is_number() || level->as_double() != 1) return true;
    Source src;
    for (auto [f, into] :
         {std::pair{"lopa", &src.lopa}, std::pair{"lp", &src.lp}, std::pair{"tl", &src.tl},
          std::pair{"table", &src.table}, std::pair{"wher", &src.wher}}) {
      auto t = text_of(d, f, def);
      if (!t) return t.error();
      *into = *t;
    }
    out.push_back(std::move(src));
    return true;
  });
  (void)s.close(d.number());
  // Checked after the close, so a failed scan does not leave the definition table open.
  if (!st.is_ok()) return st.error();
  return out;
}

// A source table's file in the data folder; its name may carry no folder.
rt::Result<std::string> source_path(const LocationKeys& k, const Source& src) {
  const std::string name = rt::ascii_lower(src.table);
  // The name comes from a table, so it is held to a bare file name: "../lopae" is refused, while
  // "LOPAE" becomes lopae.dbf in the data folder. A name with its own extension keeps it.
  if (name.empty() || name.find_first_of("/\\:") != std::string::npos ||
      name.find("..") != std::string::npos)
    return rt::Error(
        rt::err::kFileNotFound,
        fmt::format("The place source '{}' is not a table of the data folder", src.table));
  return k.dpath + (fs::path(name).has_extension() ? name : name + ".dbf");
}

struct Place {
  std::string lopa;
  int lp = 0;
  std::string tl;
  // Compares all three members, so in a set just complete repeats fall together; the same tl and
  // lp with two names stay two places. It also fixes the order in which mc writes its rows: by
  // type, then code, then name.
  bool operator<(const Place& o) const {
    return std::tie(tl, lp, lopa) < std::tie(o.tl, o.lp, o.lopa);
  }
};

// Field names are looked up in the selected area, so callers select the source table before its
// scan.
rt::Result<rt::Value> eval(rt::Session& s, std::string_view e) {
  return rt::evaluate(e, s, s.settings());
}

rt::Result<bool> selected_row(rt::Session& s, const Source& src) {
  if (src.wher.empty()) return true;
  auto v = eval(s, src.wher);
  if (!v) return v.error();
  // A condition that gives null or something other than a logical value counts as not met, and the
  // row is skipped without an error.
  return v->type() == rt::Type::Logical && !v->is_null() && v->logical();
}

// The place of the current source row.
rt::Result<Place> place_of(rt::Session& s, const Source& src) {
  auto n = eval(s, src.lopa);
  auto p = eval(s, src.lp);
  auto t = eval(s, src.tl);
  if (!n) return n.error();
  if (!p) return p.error();
  if (!t) return t.error();
  if (!n->is_text() || !p->is_number() || !t->is_text())
    return rt::Error(rt::err::kDataTypeMismatch,
                     fmt::format("The place expressions of {} give the wrong types", src.table));
  Place pl;
  // Cut to the widths of the target columns, 25 and 2. uc compares this name with the stored one,
  // so an uncut longer name would look changed on every refresh. The code loses any fraction: 3.9
  // becomes 3.
  pl.lopa = n->text().substr(0, std::min<size_t>(25, n->text().size()));
  pl.lp = static_cast<int>(p->as_double());
  pl.tl = t->text().substr(0, std::min<size_t>(2, t->text().size()));
  return pl;
}

// The target's key expression with tl and lp (whole words) put as the source's expressions.
std::string relexp(std::string_view i, const Source& src) {
  // With tl given as 'EX' and lp as cod, "tl+str(lp,5)" becomes "('EX')+str((cod),5)". The
  // brackets keep an expression such as a+b together inside the larger one.
  std::string out;
  size_t p = 0;
  while (p < i.size()) {
    const unsigned char ch = static_cast<unsigned char>(i[p]);
    if (std::isalpha(ch) || ch == '_') {
      size_t e = p;
      while (e < i.size() && (std::isalnum(static_cast<unsigned char>(i[e])) || i[e] == '_')) ++e;
      const std::string word = rt::ascii_lower(i.substr(p, e - p));
      // A word directly followed by a bracket is a function name and is copied as it stands, even
      // if it is called tl or lp.
      const bool call = e < i.size() && i[e] == '(';
      if (!call && word == "tl")
        out += "(" + src.tl + ")";
      else if (!call && word == "lp")
        out += "(" + src.lp + ")";
      else
        out += i.substr(p, e - p);
      p = e;
    } else if (ch == '\'' || ch == '"') {
      // Quoted text is copied whole, so a tl inside a literal is not replaced. Without a closing
      // quote the rest of the expression is copied.
      const size_t e = i.find(static_cast<char>(ch), p + 1);
      const size_t end = e == std::string_view::npos ? i.size() : e + 1;
      out += i.substr(p, end - p);
      p = end;
    } else {
      out += static_cast<char>(ch);
      ++p;
    }
  }
  return out;
}

rt::Status append_place(rt::WorkArea& w, const Place& p) {
  if (auto r = w.append_blank(); !r.is_ok()) return r;
  return w.replace({{"lopa", rt::Value::character(p.lopa)},
                    {"lp", rt::Value::numeric(p.lp)},
                    {"tl", rt::Value::character(p.tl)}});
}

}  // namespace

// The year comes first and each part has a fixed width, so comparing two stamps as text compares
// their times, to the second. The empty stamp of a missing file sorts before any other.
std::string file_stamp(const std::string& path) {
  std::error_code ec;
  const auto t = fs::last_write_time(path, ec);
  if (ec) return {};
  // The file clock may count from another starting point than the system clock, so the time is
  // carried over by its distance from now.
  const auto sys = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      t - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
  const std::time_t tt = std::chrono::system_clock::to_time_t(sys);
  std::tm tm{};
  localtime_r(&tt, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d%H:%M:%S", &tm);
  return buf;
}

rt::Result<int> mc(LocationKeys& k, const std::string& def, std::string_view c,
                   std::string_view i) {
  rt::Session& s = k.session;
  // Scanning selects other areas; this puts the caller's selection back on each way out.
  KeepSelected keep(s);
  auto defs = sources(s, def);
  if (!defs) return defs.error();
  // Merges repeats within a source and across sources.
  std::set<Place> places;
  for (const Source& src : *defs) {
    auto path = source_path(k, src);
    if (!path) return path.error();
    // The area number makes the alias differ from those the caller may have open for the same
    // file.
    auto w = open_shared(s, *path, fmt::format("lpk_src{}", s.lowest_free()));
    if (!w) return rt::Error(w.error().number, fmt::format("{}: {}", *path, w.error().message));
    // The number is taken now because both the select and the later close need it.
    const int n = (*w)->number();
    (void)s.select(n);
    auto st = (*w)->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      auto take = selected_row(s, src);
      if (!take) return take.error();
      if (!*take) return true;
      auto p = place_of(s, src);
      if (!p) return p.error();
      places.insert(*p);
      return true;
    });
    // Closed before the status is looked at, so an error in an expression does not leave the
    // source open.
    s.close(n);
    if (!st.is_ok())
      return rt::Error(st.error().number, fmt::format("{}: {}", *path, st.error().message));
  }
  const std::string target = k.dpath + rt::ascii_lower(c) + ".dbf";
  const std::string tmp = k.dpath + rt::ascii_lower(c) + "_mc.dbf";
  {
    // A separate session that ends with this block, so the new files are no longer in use when
    // they are renamed below.
    rt::Session scratch;
    auto t = scratch.create_table(tmp, {{"lopa", 'C', 25}, {"lp", 'N', 5}, {"tl", 'C', 2}});
    if (!t) return t.error();
    for (const Place& p : places) {
      if (auto r = append_place(**t, p); !r.is_ok()) return r.error();
    }
    rt::cdx::TagSpec tag;
    tag.tag = "ci";
    tag.expression = std::string(i);
    if (auto r = (*t)->index_on(tag); !r.is_ok()) return r.error();
  }
  // The new table takes the old one's place only once it is complete.
  std::error_code ec;
  // Table and index are moved under the final name as a pair; the rename replaces a file that is
  // already there.
  for (const char* ext : {".dbf", ".cdx"}) {
    const std::string from = k.dpath + rt::ascii_lower(c) + "_mc" + ext;
    const std::string to = k.dpath + rt::ascii_lower(c) + ext;
    fs::rename(from, to, ec);
    if (ec) return rt::Error(rt::err::kFileNotFound, fmt::format("{}: {}", to, ec.message()));
  }
  (void)target;
  return static_cast<int>(places.size());
}

rt::Result<int> uc(LocationKeys& k, const std::string& def, std::string_view c,
                   std::string_view i) {
  rt::Session& s = k.session;
  KeepSelected keep(s);
  k.messages.ww(0, "Actualizare LPK..");
  auto defs = sources(s, def);
  if (!defs) {
    k.messages.ww(0);
    return defs.error();
  }
  const std::string target = k.dpath + rt::ascii_lower(c) + ".dbf";
  const std::string stamp = file_stamp(target);
  // A source whose file is newer than the target, with its path worked out once.
  struct Marked {
    Source src;
    std::string path;
  };
  // The choice is complete before the target is opened, so writing to the target cannot change
  // which sources count as newer.
  std::vector<Marked> marked;
  for (const Source& src : *defs) {
    auto path = source_path(k, src);
    if (!path) {
      // A table name that is refused is shown to the user and the other sources still run, whereas
      // mc stops with the error.
      k.messages.msgbox("Actualizare LPK", {path.error().message});
      continue;
    }
    // Strictly later: equal stamps do not count, and a missing source, with its empty stamp, is
    // never marked. If the target is missing, every source file that exists is marked and the open
    // below then fails.
    if (file_stamp(*path) > stamp) marked.push_back({src, *path});
  }
  int changed = 0;
  // With nothing marked the target is not even opened, so its file stays as it was.
  if (!marked.empty()) {
    rt::WorkArea* t = s.area(c);
    bool opened = false;
    std::string kept_order;
    if (!t) {
      auto w = open_shared(s, target, c, "ci");
      if (!w) {
        k.messages.ww(0);
        return rt::Error(w.error().number, fmt::format("{}: {}", target, w.error().message));
      }
      t = *w;
      opened = true;
    } else {
      // The caller has the target open, so that area is used and its order is noted for the end.
      // The order must be ci during the work, because seek looks up the key in the active order.
      kept_order = t->order();
      if (auto r = t->set_order("ci"); !r.is_ok()) return r.error();
    }
    // Held until the loop has ended, so that the target is closed or gets its order back before
    // the error is returned.
    rt::Status failure = rt::Status::ok();
    for (const Marked& m : marked) {
      // A source the caller has open is used again under its own alias, its order and row
      // kept; any other is opened here and closed after.
      const std::string alias = rt::ascii_lower(fs::path(m.path).stem().string());
      rt::WorkArea* w = s.area(alias);
      bool own = false;
      std::string order;
      int32_t recno = 0;
      // The alias alone does not prove it is the same file, so the paths are compared too, without
      // regard to case.
      if (w && rt::ascii_lower(fs::path(w->dbf()).string()) ==
                   rt::ascii_lower(fs::path(m.path).string())) {
        order = w->order();
        recno = w->recno();
        if (auto r = w->set_order(""); !r.is_ok()) return r.error();
      } else {
        // If the caller uses the alias for another file, a prefix avoids the clash: lopae is then
        // opened as lpk_lopae.
        auto o = open_shared(s, m.path, w ? "lpk_" + alias : alias);
        if (!o) {
          k.messages.msgbox("Actualizare LPK", {fmt::format("{}: {}", m.path, o.error().message)});
          continue;
        }
        w = *o;
        own = true;
      }
      // Built once for each source, then evaluated on each of its rows.
      const std::string rel = relexp(i, m.src);
      (void)s.select(w->number());
      auto st = w->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
        auto take = selected_row(s, m.src);
        if (!take) return take.error();
        if (!*take) return true;
        auto key = eval(s, rel);
        if (!key) return key.error();
        auto p = place_of(s, m.src);
        if (!p) return p.error();
        auto hit = t->seek(*key);
        if (!hit) return hit.error();
        if (*hit) {
          auto name = t->value("lopa");
          if (!name) return name.error();
          // Stored names are padded with blanks, so both sides are trimmed; otherwise unchanged
          // names would be rewritten and counted. Just the name is replaced, as tl and lp already
          // match through the key.
          if (trim(name->text()) != trim(p->lopa)) {
            if (auto r = t->replace({{"lopa", rt::Value::character(p->lopa)}}); !r.is_ok())
              return r.error();
            ++changed;
          }
        } else {
          if (auto r = append_place(*t, *p); !r.is_ok()) return r.error();
          ++changed;
        }
        return true;
      });
      if (own) {
        s.close(w->number());
      } else {
        (void)w->set_order(order);
        // The row is restored just if it is a real one. A table that stood past its last row has a
        // record number beyond reccount, and no move is tried for it.
        if (recno >= 1 && static_cast<uint32_t>(recno) <= w->reccount()) (void)w->go(recno);
      }
      if (!st.is_ok()) {
        failure = rt::Error(st.error().number, fmt::format("{}: {}", m.path, st.error().message));
        // The first failing source ends the refresh; changes already written to the target stay.
        break;
      }
    }
    if (opened)
      s.close(t->number());
    else
      (void)t->set_order(kept_order);
    if (!failure.is_ok()) {
      k.messages.ww(0);
      return failure.error();
    }
  }
  k.messages.ww(0);
  return changed;
}

}  // namespace data

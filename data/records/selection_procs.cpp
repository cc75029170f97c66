/*
 * Works on the open tables of a session: flips delete marks, steps off a record, adds relations,
 * looks up fields, closes aliases and qualifies expressions. Procedures without an alias argument
 * act on the selected area and return an error when it holds no table, except norelated, which
 * answers true. Those that open or close a table note the selected area first and select it again
 * afterwards. addali works in two passes, first finding the names in use and then inserting the
 * prefixes.
 */
#include "data/records/selection_procs.h"

#include <algorithm>
#include <filesystem>

#include "data/shell_procs/text_procs.h"
#include "data/table_opening/table_sets.h"
#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

namespace data {
namespace {

rt::Error no_alias(std::string_view a) {
  return rt::Error(rt::err::kAliasNotFound, "Alias " + std::string(a) + " is not found");
}

bool ident_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Occurrences of `name` in `e` that stand as a name of their own: not inside another word nor
// after a point (already qualified).
std::vector<size_t> own_occurrences(const std::string& e, const std::string& name) {
  std::vector<size_t> out;
  for (size_t at = e.find(name); at != std::string::npos; at = e.find(name, at + 1)) {
    // In FISDOC.NRDO the point on the left rules NRDO out, and NR fails on the right because D
    // follows it.
    const bool left = at == 0 || (!ident_char(e[at - 1]) && e[at - 1] != '.');
    const size_t end = at + name.size();
    const bool right =
        end == e.size() || std::string_view(".,)+-*/ ").find(e[end]) != std::string_view::npos;
    if (left && right) out.push_back(at);
  }
  return out;
}

}  // namespace

rt::Status invert(rt::Session& session) {
  rt::WorkArea* a = session.current();
  if (!a) return rt::Error(rt::err::kNoTableInUse, "No table is open in the current work area");
  const int32_t at = a->recno();
  const bool was_eof = a->eof();
  // The record numbers are collected before any mark changes, so a filter that depends on the
  // marks cannot alter the list during the loop.
  auto rows = a->visible_records();
  if (!rows) return rows.error();
  for (int32_t r : *rows) {
    if (rt::Status s = a->go(r); !s) return s;
    const rt::Scope one = rt::Scope::record(r);
    if (rt::Status s = a->deleted() ? a->recall(one) : a->delete_records(one); !s) return s;
  }
  // At the end of file there is no record to return to, so that position is restored on its own.
  if (was_eof) return a->go_eof();
  return at > 0 ? a->go(at) : rt::Status::ok();
}

rt::Status clrlck(rt::Session& session) {
  rt::WorkArea* a = session.current();
  if (!a) return rt::Error(rt::err::kNoTableInUse, "No table is open in the current work area");
  const int32_t at = a->recno();
  if (rt::Status s = a->skip(-1); !s) return s;
  // From record 3 the step back lands on 2 and is enough. From record 1 it hits the beginning of
  // the file, so the pointer returns to 1 and moves on to 2.
  if (!a->bof()) return rt::Status::ok();
  if (rt::Status s = a->go(at); !s) return s;
  return a->skip(1);
}

bool norelated(rt::Session& session, std::string_view target) {
  rt::WorkArea* a = session.current();
  if (!a) return true;
  for (const rt::Relation& r : a->relations())
    if (rt::ascii_iequal(r.target, target)) return false;
  return true;
}

rt::Status setrela(rt::Session& session, std::string_view expr, std::string_view target) {
  rt::WorkArea* a = session.current();
  if (!a) return rt::Error(rt::err::kNoTableInUse, "No table is open in the current work area");
  // Only the target counts: a second call with another expression succeeds and leaves the first
  // relation as it is.
  if (!norelated(session, target)) return rt::Status::ok();
  return a->set_relation(expr, target, true);
}

int targetsnr(rt::Session& session, std::string_view alias) {
  rt::WorkArea* a = session.area(alias);
  if (!a) return 0;
  return static_cast<int>(std::min<size_t>(a->relations().size(), 50));
}

bool havefield(rt::Session& session, std::string_view db, std::string_view f) {
  rt::WorkArea* a = session.area(db);
  return a && a->field_index(rt::ascii_upper(lib::trimmed(f))).has_value();
}

rt::Result<bool> hasfield(rt::Session& session, const std::string& folder, std::string_view table,
                          std::string_view field) {
  // An open table answers directly, and the folder plays no part. Otherwise the folder is joined
  // to the name as it stands, so it has to end with a separator.
  if (session.used(table)) return havefield(session, table, field);
  const int keep = session.selected();
  rt::UseOptions o;
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Shared;
  o.no_index = true;
  auto a = session.use(folder + std::string(table) + ".dbf", o);
  if (!a) {
    (void)session.select(keep);
    return a.error();
  }
  // Read before the close, since the area no longer holds the table afterwards.
  const bool has = (*a)->field_index(rt::ascii_upper(lib::trimmed(field))).has_value();
  session.close((*a)->number());
  (void)session.select(keep);
  return has;
}

rt::Result<std::string> fldlst(rt::Session& session, std::string_view ali, std::string_view elst) {
  rt::WorkArea* a = session.area(ali);
  if (!a) return no_alias(ali);
  std::string out;
  for (size_t i = 0; i < a->fcount(); ++i) {
    const std::string name = rt::ascii_lower(a->field(i));
    // With fields artnr, lot, nrdo and the list "lot" the result is "artnr,nrdo"; when every field
    // is listed it is an empty text, not an error.
    if (isin1(name, elst)) continue;
    out += (out.empty() ? "" : ",") + name;
  }
  return out;
}

std::string dbf_(rt::Session& session, std::string_view alias) {
  rt::WorkArea* a = alias.empty() ? session.current() : session.area(alias);
  if (!a) return {};
  if (a->is_cursor()) return rt::ascii_lower(a->alias());
  // The name comes from the file, not from the alias it is open under.
  return rt::ascii_lower(std::filesystem::path(a->dbf()).stem().string()) + ".dbf";
}

bool ccl(rt::Session& session, std::string_view alias) {
  rt::WorkArea* a = session.area(alias);
  if (!a) return false;
  const int keep = session.selected();
  session.close(a->number());
  (void)session.select(keep);
  return true;
}

bool vfidx(const std::string& folder, const std::string& dpath) {
  return fisai_fresh(folder + "fisai.cdx", dpath + "tran.dbf");
}

std::string addali(std::string_view e, const std::vector<std::string>& fields, std::string_view f) {
  std::string out = rt::ascii_upper(e);
  const std::string prefix = rt::ascii_upper(f) + ".";
  // The names in use are collected before anything is inserted, so the containment test below sees
  // them all.
  std::vector<std::string> used;
  for (const std::string& field : fields) {
    const std::string name = rt::ascii_upper(field);
    if (!name.empty() && !own_occurrences(out, name).empty()) used.push_back(name);
  }
  for (const std::string& name : used) {
    bool inside = false;
    for (const std::string& other : used)
      inside = inside || (other != name && other.find(name) != std::string::npos);
    // When NRDO and NR are both used, NR is skipped and NRDO gets the prefix. A contained name
    // that is not used on its own, such as NR in ARTNR, blocks nothing.
    if (inside) continue;
    const std::vector<size_t> at = own_occurrences(out, name);
    // Inserting from the last position to the first keeps the earlier offsets valid: in LOT+LOT,
    // position 4 is done before 0. A field listed twice is still prefixed once, because the second
    // round finds it after a point.
    for (auto it = at.rbegin(); it != at.rend(); ++it) out.insert(*it, prefix);
  }
  return out;
}

rt::Result<std::string> addali(rt::Session& session, std::string_view e, std::string_view f) {
  rt::WorkArea* a = session.area(f);
  if (!a) return no_alias(f);
  std::vector<std::string> fields;
  for (size_t i = 0; i < a->fcount(); ++i) fields.push_back(a->field(i));
  return addali(e, fields, f);
}

}  // namespace data

/*
 * Brings the rights table in step with the live users and the query list, and makes bulk changes
 * to its `ok` column. The sync reduces both inputs to maps, reads the table once to learn which
 * pairs exist and which rows are orphaned, then marks the orphans and appends the missing pairs.
 * It opens the table itself, restores the caller's selected area, and packs only after closing.
 * The bulk edit works on an area the caller has already opened. Both gather record numbers during
 * a scan and write afterwards.
 */
#include "shell/users/query_rights.h"

#include <fmt/format.h>

#include <map>
#include <set>

#include "data/table_opening/folder_roles.h"
#include "runtime/os/file_ops.h"
#include "runtime/os/path_map.h"
#include "runtime/value/blanks.h"
#include "shell/users/users_table.h"

namespace shell {
namespace {

using rt::Value;

rt::Result<rt::WorkArea*> use_shared(rt::Session& s, const std::string& path, std::string alias) {
  return s.use(path,
               rt::UseOptions::again_in_free_area(std::move(alias), rt::dbf::OpenMode::Shared));
}

}  // namespace

rt::Result<SyncCounts> usersqry_sync(rt::Session& session, lib::Messages& messages,
                                     const std::string& users_folder, const std::string& sipath,
                                     const std::vector<QueryLevel>& queries, bool log) {
  const int caller = session.selected();
  auto fail = [&](const rt::Error& e) -> rt::Result<SyncCounts> {
    // Both aliases are tried whatever step failed, and their close results are dropped so that the
    // caller receives the original error.
    for (const char* a : {"qr_users", "usersqry"}) (void)session.close(a);
    (void)session.select(caller);
    return e;
  };
  auto live = live_user_levels(session, users_folder, "qr_users");
  if (!live) return fail(live.error());
  const std::map<std::string, int>& users = *live;  // live user -> level
  std::map<int, int> levels;                        // query -> its highest level
  for (const QueryLevel& q : queries) {
    auto [it, fresh] = levels.emplace(q.cod, q.ulevel);
    // A query code listed twice keeps its highest level: code 7 with levels 2 and 4 ends as 4.
    if (!fresh) it->second = std::max(it->second, q.ulevel);
  }
  SyncCounts counts;
  const std::string path = data::with_trailing_separator(sipath) + "usersqry.dbf";
  rt::WorkArea* t = nullptr;
  if (!rt::os::file_exists(rt::os::map_path(path))) {
    auto c = session.create_table(
        path,
        {{"name", 'C', 10}, {"cod", 'N', 3}, {"ulevel", 'N', 1}, {"level", 'N', 1}, {"ok", 'L', 0}},
        "usersqry");
    if (!c) return fail(c.error());
    for (auto [expr, name] :
         {std::pair{"STR(cod,3)+name", "name"}, std::pair{"STR(cod,3)+STR(level,1)", "level"},
          std::pair{"name+STR(cod,3)", "nc"}}) {
      rt::cdx::TagSpec tag;
      tag.expression = expr;
      tag.tag = name;
      if (rt::Status st = (*c)->index_on(tag); !st) return fail(st.error());
    }
    t = *c;
    counts.created = true;
  } else {
    auto o = use_shared(session, path, "usersqry");
    if (!o) return fail(o.error());
    t = *o;
  }
  std::set<std::pair<std::string, int>> present;
  std::vector<int32_t> gone;
  rt::Status st = t->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    // Marked rows are not put in `present`, so a wanted pair that exists only as a marked row gets
    // a new row below.
    if (t->deleted()) return true;
    auto n = t->value("name");
    auto c = t->value("cod");
    const std::string name = n && n->is_text() ? std::string(rt::trim_right_blanks(n->text())) : "";
    // An unreadable name becomes "" and an unreadable code -1, so such a row is marked unless
    // those values are themselves keys of the maps.
    const int cod = c && c->is_number() ? c->as_int() : -1;
    present.insert({name, cod});
    if (!users.count(name) || !levels.count(cod)) gone.push_back(t->recno());
    return true;
  });
  if (!st) return fail(st.error());
  for (int32_t r : gone) {
    st = t->go(r);
    if (st) st = t->delete_records();
    if (!st) return fail(st.error());
  }
  counts.marked = static_cast<int>(gone.size());
  for (const auto& [user, level] : users) {
    for (const auto& [cod, qlevel] : levels) {
      if (present.count({user, cod})) continue;
      st = t->append_blank();
      if (st) {
        st = t->replace({{"name", Value::character(user)},
                         {"cod", Value::numeric(rt::Decimal(cod))},
                         {"ulevel", Value::numeric(rt::Decimal(qlevel))},
                         {"level", Value::numeric(rt::Decimal(level))},
                         {"ok", Value::logical(query_default_ok(level, qlevel))}});
      }
      if (!st) return fail(st.error());
      ++counts.added;
    }
  }
  (void)t->flush();
  session.close(t->number());
  (void)session.select(caller);
  // On a table just created every pair counts as added, so the counts are not shown.
  if (log && !counts.created) {
    if (counts.added > 0) messages.ww(-1, fmt::format("{} pozitii adaugate", counts.added));
    if (counts.marked > 0)
      messages.ww(-1, fmt::format("{} pozitii marcate la stergere", counts.marked));
  }
  if (counts.marked > 0) pack_marked(session, messages, path, log);
  return counts;
}

rt::Status usersqry_bulk(rt::WorkArea& usersqry, const std::map<int, int>& queries,
                         QueryRightsBulk what, int editor_level) {
  if (editor_level != 1) {
    return rt::Error(rt::err::kFileAccessDenied,
                     "Drepturile la interogari se modifica doar de root.");
  }
  usersqry.clear_key();
  // Read after the key range is cleared; 0 stands for end of file, where there is no record to
  // return to.
  const int32_t at = usersqry.eof() ? 0 : usersqry.recno();
  std::vector<std::pair<int32_t, bool>> writes;
  rt::Status st = usersqry.scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    auto c = usersqry.value("cod");
    auto l = usersqry.value("level");
    if (!c || !c->is_number()) return true;
    auto q = queries.find(c->as_int());
    if (q == queries.end()) return true;
    bool ok = what == QueryRightsBulk::SetAll;
    if (what == QueryRightsBulk::Implicit) {
      // An unreadable user level counts as 0, which the default rule refuses for every query.
      ok = query_default_ok(l && l->is_number() ? l->as_int() : 0, q->second);
    }
    writes.emplace_back(usersqry.recno(), ok);
    return true;
  });
  // A failed scan leaves before the first write, but a failure inside this loop keeps the rows
  // already changed.
  for (const auto& [r, ok] : writes) {
    if (!st) break;
    st = usersqry.go(r);
    if (st) st = usersqry.replace({{"ok", Value::logical(ok)}});
  }
  if (st) st = usersqry.flush();
  if (at > 0) (void)usersqry.go(at);
  return st;
}

}  // namespace shell

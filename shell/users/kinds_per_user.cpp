#include "shell/users/kinds_per_user.h"

#include <fmt/format.h>

#include <map>
#include <set>
#include <tuple>

#include "data/table_opening/folder_roles.h"
#include "runtime/os/file_ops.h"
#include "runtime/os/path_map.h"
#include "runtime/value/blanks.h"
#include "shell/users/users_table.h"

namespace shell {
namespace {

using rt::Value;
using Key = std::tuple<std::string, std::string, std::string>;  // name, cdetr, cdotr

std::string raw_text(const rt::WorkArea& a, std::string_view name) {
  auto v = a.value(name);
  if (!v || !v->is_text()) return {};
  return std::string(rt::trim_right_blanks(v->text()));
}

int number_of(const rt::WorkArea& a, std::string_view name) {
  auto v = a.value(name);
  return v && v->is_number() ? v->as_int() : 0;
}

rt::Result<rt::WorkArea*> use_shared(rt::Session& s, const std::string& path, std::string alias) {
  return s.use(path,
               rt::UseOptions::again_in_free_area(std::move(alias), rt::dbf::OpenMode::Shared));
}

}  // namespace

rt::Result<SyncCounts> usersft_sync(rt::Session& session, lib::Messages& messages,
                                    const std::string& users_folder, const std::string& fetr_path) {
  const int caller = session.selected();
  auto fail = [&](const rt::Error& e) -> rt::Result<SyncCounts> {
    for (const char* a : {"ft_users", "ft_fetr", "usersft"}) (void)session.close(a);
    (void)session.select(caller);
    return e;
  };
  auto live = live_user_levels(session, users_folder, "ft_users");
  if (!live) return fail(live.error());
  const std::map<std::string, int>& users = *live;           // live user -> level
  std::map<std::pair<std::string, std::string>, int> kinds;  // (cdetr, cdotr) -> highest level
  {
    auto f = use_shared(session, fetr_path, "ft_fetr");
    if (!f) return fail(f.error());
    rt::Status st = (*f)->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      if ((*f)->deleted()) return true;
      const std::string k = raw_text(**f, "cdetr");
      if (k.empty() || k[0] < 'a' || k[0] > 'z') return true;
      auto [it, fresh] =
          kinds.emplace(std::pair{k, raw_text(**f, "cdotr")}, number_of(**f, "ulevel"));
      if (!fresh) it->second = std::max(it->second, number_of(**f, "ulevel"));
      return true;
    });
    session.close((*f)->number());
    if (!st) return fail(st.error());
  }
  SyncCounts counts;
  const std::string path = data::with_trailing_separator(users_folder) + "usersft.dbf";
  rt::WorkArea* t = nullptr;
  if (!rt::os::file_exists(rt::os::map_path(path))) {
    auto c = session.create_table(path,
                                  {{"name", 'C', 10},
                                   {"cdetr", 'C', 3},
                                   {"cdotr", 'C', 2},
                                   {"ulevel", 'N', 1},
                                   {"level", 'N', 1},
                                   {"ok", 'L', 0}},
                                  "usersft");
    if (!c) return fail(c.error());
    for (auto [expr, name] :
         {std::pair{"name+cdetr+cdotr", "ncc"}, std::pair{"cdetr+cdotr+name", "ccn"}}) {
      rt::cdx::TagSpec tag;
      tag.expression = expr;
      tag.tag = name;
      if (rt::Status st = (*c)->index_on(tag); !st) return fail(st.error());
    }
    t = *c;
    counts.created = true;
  } else {
    auto o = use_shared(session, path, "usersft");
    if (!o) return fail(o.error());
    t = *o;
  }
  std::set<Key> present;
  std::vector<int32_t> gone;
  rt::Status st = t->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    if (t->deleted()) return true;
    const Key k{raw_text(*t, "name"), raw_text(*t, "cdetr"), raw_text(*t, "cdotr")};
    present.insert(k);
    const bool user_gone = !users.count(std::get<0>(k));
    const bool kind_gone = !kinds.count({std::get<1>(k), std::get<2>(k)});
    if (user_gone || kind_gone) gone.push_back(t->recno());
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
    for (const auto& [kind, ulevel] : kinds) {
      if (present.count(Key{user, kind.first, kind.second})) continue;
      st = t->append_blank();
      if (st) {
        st = t->replace({{"name", Value::character(user)},
                         {"cdetr", Value::character(kind.first)},
                         {"cdotr", Value::character(kind.second)},
                         {"ulevel", Value::numeric(rt::Decimal(ulevel))},
                         {"level", Value::numeric(rt::Decimal(level))},
                         {"ok", Value::logical(level >= 1 && level <= ulevel)}});
      }
      if (!st) return fail(st.error());
      ++counts.added;
    }
  }
  (void)t->flush();
  session.close(t->number());
  (void)session.select(caller);
  if (!counts.created) {
    if (counts.added > 0) messages.ww(-1, fmt::format("{} pozitii adaugate", counts.added));
    if (counts.marked > 0)
      messages.ww(-1, fmt::format("{} pozitii marcate la stergere", counts.marked));
  }
  return counts;
}

void pack_marked(rt::Session& session, lib::Messages& messages, const std::string& table_path,
                 bool ask) {
  const int caller = session.selected();
  int marked = 0;
  {
    const bool hidden = session.settings().deleted;
    session.settings().deleted = false;  // the marked rows are what is counted
    auto o = use_shared(session, table_path, "pack_marked");
    session.settings().deleted = hidden;
    if (!o) {
      (void)session.select(caller);
      return;
    }
    session.settings().deleted = false;
    (void)(*o)->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      if ((*o)->deleted()) ++marked;
      return true;
    });
    session.settings().deleted = hidden;
    session.close((*o)->number());
  }
  if (marked == 0) {
    (void)session.select(caller);
    return;
  }
  if (ask && messages.nuda(fmt::format("Stergeti {} pozitii marcate? ", marked)) != lib::kNuda_Da) {
    (void)session.select(caller);
    return;
  }
  rt::UseOptions x;
  x.alias = "pack_marked";
  x.in = 0;
  x.mode = rt::dbf::OpenMode::Exclusive;
  auto e = session.use(table_path, x);
  rt::Status st = e ? (*e)->pack() : rt::Status(e.error());
  if (e) session.close((*e)->number());
  if (!st) messages.ww(-1, "Stergera efectiva nu s-a efectuat. Probabil fisierul este folosit.");
  (void)session.select(caller);
}

bool first_of_description(rt::WorkArea& fetr) {
  if (fetr.eof()) return false;
  const int32_t at = fetr.recno();
  const std::string detr = raw_text(fetr, "detr");
  bool earlier = false;
  (void)fetr.scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    if (fetr.recno() == at) return true;
    if (!fetr.deleted() && fetr.recno() < at && raw_text(fetr, "detr") == detr) earlier = true;
    return !earlier;
  });
  (void)fetr.go(at);
  return !earlier;
}

rt::Status set_kind_level(rt::WorkArea& fetr, int level, int editor_level) {
  if (editor_level != 1) {
    return rt::Error(rt::err::kFileAccessDenied, "Nivelul tranzactiilor se modifica doar de root.");
  }
  if (fetr.eof()) return rt::Error(rt::err::kEndOfFile, "End of file encountered.");
  const int32_t at = fetr.recno();
  const Value v = Value::numeric(rt::Decimal(level));
  if (!first_of_description(fetr)) return fetr.replace({{"ulevel", v}});
  const std::string cdetr = raw_text(fetr, "cdetr");
  std::vector<int32_t> same;
  rt::Status st = fetr.scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    if (!fetr.deleted() && raw_text(fetr, "cdetr") == cdetr) same.push_back(fetr.recno());
    return true;
  });
  for (int32_t r : same) {
    if (!st) break;
    st = fetr.go(r);
    if (st) st = fetr.replace({{"ulevel", v}});
  }
  (void)fetr.go(at);
  return st;
}

}  // namespace shell

#include "shell/users/accounts_view.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

#include "data/table_opening/folder_roles.h"
#include "runtime/value/blanks.h"
#include "shell/users/kinds_per_user.h"

namespace shell {
namespace {

using rt::Value;

std::string text_of(const rt::WorkArea& a, std::string_view name) {
  auto v = a.value(name);
  if (!v || !v->is_text()) return {};
  std::string s = v->text();
  s.erase(s.find_last_not_of('\0') + 1);  // a V field's unused room
  return std::string(rt::trim_blanks(s));
}

int number_of(const rt::WorkArea& a, std::string_view name) {
  auto v = a.value(name);
  return v && v->is_number() ? v->as_int() : 0;
}

rt::Error root_only() {
  return rt::Error(rt::err::kFileAccessDenied,
                   "Modificarea statiilor este permisa doar pentru root.");
}

// Runs `f` over every row of `area`, marked ones included.
rt::Status each_row(rt::Session& session, rt::WorkArea& area, const std::function<void()>& f) {
  const bool hidden = session.settings().deleted;
  session.settings().deleted = false;
  rt::Status st = area.scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    f();
    return true;
  });
  session.settings().deleted = hidden;
  return st;
}

// The first live row of `area` that `match` accepts, left current; false when none.
bool seek_row(rt::WorkArea& area, const std::function<bool()>& match) {
  bool found = false;
  int32_t at = 0;
  (void)area.scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    if (area.deleted() || !match()) return true;
    found = true;
    at = area.recno();
    return false;
  });
  return found && area.go(at);
}

}  // namespace

rt::Result<AccountsView> AccountsView::open(rt::Session& session, const std::string& upath) {
  const std::string base = data::with_trailing_separator(upath);
  auto use = [&](const char* file, const char* alias) {
    rt::UseOptions o;
    o.alias = alias;
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Shared;
    return session.use(base + file, o);
  };
  auto st = use("stations.dbf", "stations");
  if (!st) return st.error();
  auto ac = use("accounts.dbf", "accounts");
  if (!ac) {
    (void)session.close("stations");
    return ac.error();
  }
  std::vector<Original> rows;
  std::vector<Original> stations;
  rt::Status s = (*st)->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    if ((*st)->deleted()) return true;
    Original o;
    o.has_station = true;
    o.cod = number_of(**st, "cod");
    o.statia = text_of(**st, "name");
    o.descr = text_of(**st, "descr");
    o.ip = text_of(**st, "ip");
    stations.push_back(o);
    return true;
  });
  std::vector<bool> station_has_account(stations.size(), false);
  if (s) {
    s = (*ac)->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      if ((*ac)->deleted()) return true;
      const int station = number_of(**ac, "station");
      const std::string cont = text_of(**ac, "name");
      bool joined = false;
      for (size_t i = 0; i < stations.size(); ++i) {
        if (stations[i].cod != station) continue;
        Original o = stations[i];
        o.has_account = true;
        o.station = station;
        o.cont = cont;
        rows.push_back(o);
        station_has_account[i] = joined = true;
      }
      if (!joined) {
        Original o;
        o.has_account = true;
        o.station = station;
        o.cont = cont;
        rows.push_back(o);
      }
      return true;
    });
  }
  if (!s) {
    (void)session.close("stations");
    (void)session.close("accounts");
    return s.error();
  }
  for (size_t i = 0; i < stations.size(); ++i) {
    if (!station_has_account[i]) rows.push_back(stations[i]);
  }
  std::stable_sort(rows.begin(), rows.end(), [](const Original& a, const Original& b) {
    return std::tie(a.statia, a.cont) < std::tie(b.statia, b.cont);
  });
  (void)session.close(kAccountsViewAlias);
  auto c = session.create_cursor(kAccountsViewAlias, {{"statia", 'C', 30},
                                                      {"cont", 'C', 20},
                                                      {"parola", 'C', kTypedAccountPwWidth},
                                                      {"cod", 'N', 10},
                                                      {"station", 'N', 4},
                                                      {"descr", 'C', 254},
                                                      {"ip", 'C', 15}});
  if (!c) {
    (void)session.close("stations");
    (void)session.close("accounts");
    return c.error();
  }
  AccountsView view(session, upath);
  for (const Original& o : rows) {
    rt::Status a = (*c)->append_blank();
    if (a) {
      a = (*c)->replace({{"statia", Value::character(o.statia)},
                         {"cont", Value::character(o.cont)},
                         {"cod", Value::numeric(rt::Decimal(o.cod))},
                         {"station", Value::numeric(rt::Decimal(o.station))},
                         {"descr", Value::character(o.descr)},
                         {"ip", Value::character(o.ip)}});
    }
    if (!a) {
      for (std::string_view alias :
           {kAccountsViewAlias, std::string_view("stations"), std::string_view("accounts")}) {
        (void)session.close(alias);
      }
      return a.error();
    }
    view.rows_[(*c)->recno()] = o;
  }
  if (!rows.empty()) (void)(*c)->go(1);
  return view;
}

int AccountsView::marked() const {
  rt::WorkArea* c = session_->area(kAccountsViewAlias);
  if (!c) return 0;
  int n = 0;
  (void)each_row(*session_, *c, [&] { n += c->deleted() ? 1 : 0; });
  return n;
}

void AccountsView::recall_marks() {
  rt::WorkArea* c = session_->area(kAccountsViewAlias);
  if (!c) return;
  const bool hidden = session_->settings().deleted;
  session_->settings().deleted = false;
  (void)c->recall(rt::Scope::all());
  session_->settings().deleted = hidden;
}

rt::Status AccountsView::save(const lib::SettingsKey& key, int level) {
  rt::WorkArea* c = session_->area(kAccountsViewAlias);
  rt::WorkArea* st = session_->area("stations");
  rt::WorkArea* ac = session_->area("accounts");
  if (!c || !st || !ac) return rt::Error(rt::err::kAliasNotFound, "Alias 'all' is not found");
  struct Change {
    Original was;
    std::string statia, descr, ip, parola;
  };
  std::vector<Change> changes;
  rt::Status s = each_row(*session_, *c, [&] {
    auto it = rows_.find(c->recno());
    if (it == rows_.end() || c->deleted()) return;
    Change ch{it->second, text_of(*c, "statia"), text_of(*c, "descr"), text_of(*c, "ip"),
              text_of(*c, "parola")};
    const bool station_changed =
        ch.was.has_station &&
        (ch.statia != ch.was.statia || ch.descr != ch.was.descr || ch.ip != ch.was.ip);
    const bool pw_typed = ch.was.has_account && !ch.parola.empty();
    if (station_changed || pw_typed) changes.push_back(std::move(ch));
  });
  if (!s) return s;
  if (changes.empty()) return {};
  if (level != 1) return root_only();
  for (Change& ch : changes) {
    if (ch.was.has_station &&
        (ch.statia != ch.was.statia || ch.descr != ch.was.descr || ch.ip != ch.was.ip)) {
      if (!seek_row(*st, [&] { return number_of(*st, "cod") == ch.was.cod; })) continue;
      s = st->replace({{"name", Value::character(ch.statia)},
                       {"descr", Value::character(ch.descr)},
                       {"ip", Value::character(ch.ip)}});
      if (s) s = st->flush();
      if (!s) return s;
    }
    if (ch.was.has_account && !ch.parola.empty()) {
      if (!seek_row(*ac, [&] {
            return number_of(*ac, "station") == ch.was.station &&
                   text_of(*ac, "name") == ch.was.cont;
          })) {
        continue;
      }
      s = ac->replace({{"pw", Value::character(key.encrypt(ch.parola))}});
      if (s) s = ac->flush();
      if (!s) return s;
    }
  }
  return {};
}

rt::Status AccountsView::delete_marked(int level) {
  rt::WorkArea* c = session_->area(kAccountsViewAlias);
  rt::WorkArea* st = session_->area("stations");
  rt::WorkArea* ac = session_->area("accounts");
  if (!c || !st || !ac) return rt::Error(rt::err::kAliasNotFound, "Alias 'all' is not found");
  std::vector<Original> gone;
  std::map<int, int> kept;  // station number -> unmarked rows still showing it
  rt::Status s = each_row(*session_, *c, [&] {
    auto it = rows_.find(c->recno());
    if (it == rows_.end()) return;
    if (c->deleted()) {
      gone.push_back(it->second);
    } else if (it->second.has_station) {
      ++kept[it->second.cod];
    }
  });
  if (!s || gone.empty()) return s;
  if (level != 1) return root_only();
  for (const Original& o : gone) {
    if (o.has_account && seek_row(*ac, [&] {
          return number_of(*ac, "station") == o.station && text_of(*ac, "name") == o.cont;
        })) {
      s = ac->delete_records();
      if (!s) return s;
    }
    if (o.has_station && kept[o.cod] == 0 &&
        seek_row(*st, [&] { return number_of(*st, "cod") == o.cod; })) {
      s = st->delete_records();
      if (!s) return s;
    }
  }
  (void)ac->flush();
  (void)st->flush();
  return {};
}

rt::Status AccountsView::close(lib::Messages& messages, const lib::SettingsKey& key, int level) {
  rt::Status result = save(key, level);
  const int n = marked();
  bool pack = false;
  if (n > 0) {
    const int answer = messages.msgbox1(fmt::format("{} pozitii marcate la stergere", n),
                                        {"Confirmati stergerea?"});
    if (answer == lib::kYes) {
      rt::Status d = delete_marked(level);
      if (d) pack = true;
      if (result) result = d;
    } else {
      recall_marks();
    }
  }
  for (std::string_view alias :
       {kAccountsViewAlias, std::string_view("stations"), std::string_view("accounts")}) {
    (void)session_->close(alias);
  }
  if (pack) {
    const std::string base = data::with_trailing_separator(upath_);
    pack_marked(*session_, messages, base + "accounts.dbf", false);
    pack_marked(*session_, messages, base + "stations.dbf", false);
  }
  return result;
}

}  // namespace shell

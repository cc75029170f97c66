#include "shell/users/accounts_db.h"

#include <fmt/format.h>

#include "data/table_opening/folder_roles.h"
#include "runtime/dbc/container.h"
#include "runtime/os/file_ops.h"
#include "runtime/os/path_map.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace shell {
namespace {

using rt::Value;

std::string text_of(const rt::WorkArea& a, std::string_view name) {
  auto v = a.value(name);
  if (!v || !v->is_text()) return {};
  return std::string(rt::trim_blanks(v->text()));
}

int number_of(const rt::WorkArea& a, std::string_view name) {
  auto v = a.value(name);
  if (!v || !v->is_number()) return 0;
  return v->as_int();
}

rt::Status make_table(rt::Session& session, const std::string& path,
                      const std::vector<rt::dbf::FieldSpec>& fields,
                      const std::vector<rt::cdx::TagSpec>& tags) {
  auto a = session.create_table(path, fields);
  if (!a) return a.error();
  rt::Status st;
  for (const rt::cdx::TagSpec& t : tags) {
    st = (*a)->index_on(t);
    if (!st) break;
  }
  session.close((*a)->number());
  return st;
}

rt::cdx::TagSpec tag(std::string expr, std::string name, bool candidate = false) {
  rt::cdx::TagSpec t;
  t.expression = std::move(expr);
  t.tag = std::move(name);
  t.candidate = candidate;
  return t;
}

rt::dbc::ViewField view_field(std::string name, bool key, bool updatable, std::string source,
                              std::string type) {
  rt::dbc::ViewField f;
  f.name = std::move(name);
  f.key = key;
  f.updatable = updatable;
  f.update_name = std::move(source);
  f.data_type = std::move(type);
  return f;
}

std::string dbc_path(const std::string& folder) {
  return data::with_trailing_separator(folder) + "accounts.dbc";
}

rt::Result<rt::WorkArea*> open_shared(rt::Session& session, const std::string& path,
                                      std::string alias) {
  rt::UseOptions o;
  o.alias = std::move(alias);
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Shared;
  return session.use(path, o);
}

}  // namespace

rt::Status g_accounts_dbc(rt::Session& session, lib::Messages& messages, const std::string& folder) {
  const std::string base = data::with_trailing_separator(folder);
  (void)session.close("stations");
  (void)session.close("accounts");
  messages.ww(1, "Creating database...");
  messages.ww(1, "Creating table STATIONS...");
  rt::dbf::FieldSpec cod{"cod", 'I', 0};
  cod.autoinc = true;
  cod.autoinc_next = kFirstStationNumber;
  cod.autoinc_step = 1;
  if (rt::Status st =
          make_table(session, base + "stations.dbf",
                     {{"name", 'C', 30}, cod, {"descr", 'V', 254}, {"ip", 'C', 15}},
                     {tag("name", "name", true), tag("cod", "cod", true), tag("ip", "ip")});
      !st) {
    return st;
  }
  messages.ww(1, "Creating table ACCOUNTS...");
  if (rt::Status st =
          make_table(session, base + "accounts.dbf",
                     {{"name", 'C', 20}, {"station", 'N', 4}, {"pw", 'C', kAccountPwWidth}},
                     {tag("STR(station,4)+name", "stnm", true)});
      !st) {
    return st;
  }
  rt::dbc::Catalogue cat;
  rt::dbc::TableEntry stations;
  stations.name = "stations";
  stations.path = "stations.dbf";
  stations.primary_key = "cod";
  stations.fields = {"name", "cod", "descr", "ip"};
  stations.indexes = {{"name", true}, {"cod", true}, {"ip", false}};
  rt::dbc::TableEntry accounts;
  accounts.name = "accounts";
  accounts.path = "accounts.dbf";
  accounts.primary_key = "stnm";
  accounts.fields = {"name", "station", "pw"};
  accounts.indexes = {{"stnm", true}};
  cat.tables = {stations, accounts};
  messages.ww(1, "Creating view ALL...");
  rt::dbc::ViewEntry all;
  all.name = "all";
  all.sql =
      "SELECT Stations.name AS statia, Accounts.name AS cont, Accounts.pw AS parola, "
      "Stations.cod, Accounts.station, Stations.descr, Stations.ip "
      "FROM stations FULL JOIN accounts ON Stations.cod = Accounts.station "
      "ORDER BY Stations.name, Accounts.name";
  all.tables = "stations,accounts";
  all.send_updates = true;
  all.share_connection = false;
  all.where_type = rt::dbc::WhereType::KeyAndModified;
  all.fields = {view_field("statia", false, true, "stations.name", "C(30)"),
                view_field("cont", true, false, "accounts.name", "C(20)"),
                view_field("parola", false, true, "accounts.pw", "C(200)"),
                view_field("cod", true, false, "stations.cod", "I"),
                view_field("station", true, false, "accounts.station", "N(4,0)"),
                view_field("descr", false, true, "stations.descr", "V(254)"),
                view_field("ip", false, true, "stations.ip", "C(15)")};
  cat.views = {all};
  messages.ww(1, "Creating persistent relations...");
  cat.relations = {{"accounts", "stnm", "stations", "cod"}};
  if (rt::Status st = rt::dbc::create(dbc_path(folder), cat); !st) return st;
  messages.ww(1, "Finished.");
  return {};
}

bool chk_accounts_dbc(rt::Session& session, lib::Messages& messages, const std::string& upath) {
  bool ok = true;
  if (!rt::os::file_exists(rt::os::map_path(dbc_path(upath)))) {
    const int answer = messages.msgbox1(
        "Eroare de configurare!",
        {"Lipseste fisierul cu lista utilizatori windows", "Creati un fisier nou?"});
    ok = answer == lib::kYes;
    if (ok) {
      const int selected = session.selected();
      rt::Status st = g_accounts_dbc(session, messages, upath);
      (void)session.select(selected);
      if (!st) {
        messages.ww(-1, st.error().message);
        ok = false;
      }
    }
  }
  (void)session.close("stations");
  (void)session.close("accounts");
  return ok;
}

AccountCheck chk_accounts(rt::Session& session, lib::Messages& messages, AccountPasswordBox& box,
                          const lib::SettingsKey& key, const std::string& upath,
                          std::string_view station, std::string_view account, bool& force) {
  AccountCheck out;
  out.account = std::string(rt::trim_blanks(account));
  out.station = std::string(rt::trim_blanks(station));
  if (!chk_accounts_dbc(session, messages, upath)) return out;
  const int caller = session.selected();
  const std::string base = data::with_trailing_separator(upath);
  auto st = open_shared(session, base + "stations.dbf", "stations");
  auto ac = open_shared(session, base + "accounts.dbf", "accounts");
  if (!st || !ac) {
    messages.ww(-1, (!st ? st.error() : ac.error()).message);
    (void)session.select(caller);
    return out;
  }
  rt::WorkArea& stations = **st;
  rt::WorkArea& accounts = **ac;
  out.ok = true;

  bool station_found = false;
  int cod = 0;
  (void)stations.scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    if (stations.deleted() || text_of(stations, "name") != out.station) return true;
    station_found = true;
    cod = number_of(stations, "cod");
    return false;
  });
  bool account_found = false;
  std::string stored;
  if (station_found) {
    (void)accounts.scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      if (accounts.deleted() || number_of(accounts, "station") != cod ||
          text_of(accounts, "name") != out.account) {
        return true;
      }
      account_found = true;
      stored = text_of(accounts, "pw");
      return false;
    });
  }
  const std::string title = out.station + "\\" + out.account;
  auto store = [&](const std::string& plain) -> rt::Status {
    return accounts.replace({{"pw", Value::character(key.encrypt(plain))}});
  };
  std::string current;
  bool readable = true;
  if (account_found) {
    if (stored.substr(0, lib::kSealPrefix.size()) == lib::kSealPrefix) {
      auto plain = key.decrypt(stored);
      readable = plain.is_ok();
      if (plain) current = *plain;
    } else {
      current = stored;  // an older database kept it in the clear: stored again encrypted
      if (!current.empty()) (void)store(current);
    }
  }
  if (!station_found || !account_found || force) {
    const std::optional<std::string> typed = box.ask(kAccountPasswordCaption, title);
    if (!typed) {
      messages.msgbox(title, {"Nu s-a actualizat Parola Windows "});
      if (!station_found || !account_found) {
        out.account.clear();
        out.station.clear();
        (void)session.select(caller);
        return out;
      }
    } else {
      const std::string pw(rt::trim_blanks(*typed));
      if (!station_found) {
        rt::Status s = stations.append_blank();
        if (s) s = stations.replace({{"name", Value::character(out.station)}});
        if (s) s = stations.flush();
        cod = number_of(stations, "cod");
        if (s) {
          messages.msgbox("Statie noua: ",
                          {rt::ascii_upper(out.station) + "    (utilizator= " + out.account + ")"});
        }
      }
      if (!account_found) {
        rt::Status s = accounts.append_blank();
        if (s) {
          s = accounts.replace({{"name", Value::character(out.account)},
                                {"station", Value::numeric(rt::Decimal(cod))}});
        }
        if (s) s = store(pw);
        if (s) s = accounts.flush();
        if (s) {
          messages.msgbox("Utilizator nou:",
                          {rt::ascii_upper(out.account) + "     pe statia: " + out.station});
        } else {
          messages.ww(-1, s.error().message);
        }
      } else if (force) {
        force = false;
        if (pw != std::string(rt::trim_blanks(current)) || !readable) {
          if (rt::Status s = store(pw); s) {
            messages.msgbox(title, {"Parola Windows s-a actualizat."});
          } else {
            messages.ww(-1, s.error().message);
          }
        } else {
          messages.msgbox(title, {"Parola Windows OK."});
        }
      }
      current = pw;
      readable = true;
    }
  }
  if (!readable) {
    messages.ww(-1, "Parola Windows salvata nu se poate citi; bifati verificare parola windows.");
    current.clear();
  }
  out.password = current;
  (void)accounts.flush();
  (void)session.select(caller);
  return out;
}

}  // namespace shell

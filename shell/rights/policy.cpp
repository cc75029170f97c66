/*
 * Decides whether a user may run an operation, and holds the user, account and rights data this
 * needs. Policy::make builds the object through init, which reads the tables once into fields;
 * later questions are answered from those fields. The central path is pw: it takes the operation's
 * level from progs_, compares the user's level, tries an override remembered in the document's log
 * (pwsaved, pwopok), and only then asks for a password, which pwsave may remember. Session codes,
 * the ipk list, query codes and ODBC sources are filled by separate calls, which must come before
 * their values are used.
 */
#include "shell/rights/policy.h"

#include <fmt/format.h>
#include <sodium.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

#include "data/passwords/password_hash.h"
#include "data/sql/connection/server_query.h"
#include "data/table_opening/folder_roles.h"
#include "runtime/os/file_ops.h"
#include "runtime/os/path_map.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "shell/rights/share_password.h"
#include "shell/users/employees.h"
#include "shell/users/users_table.h"

namespace shell {
namespace {

using rt::Decimal;
using rt::Value;

// A missing field, a failed read and a value that is not text all give an empty string, so callers
// can read tables that lack a column.
std::string text_of(const rt::WorkArea& a, std::string_view name) {
  if (!a.field_index(name)) return {};
  auto v = a.value(name);
  if (!v || !v->is_text()) return {};
  return std::string(rt::trim_blanks(v->text()));
}

// The fallback 0 matters for levels: an operation with level 0 is refused by pw, just like one
// that is not listed.
int number_of(const rt::WorkArea& a, std::string_view name) {
  if (!a.field_index(name)) return 0;
  auto v = a.value(name);
  if (!v || !v->is_number()) return 0;
  return v->as_int();
}

// Null and values of another type count as false, so a right is granted only by a stored true.
bool logical_of(const rt::WorkArea& a, std::string_view name) {
  if (!a.field_index(name)) return false;
  auto v = a.value(name);
  return v && !v->is_null() && v->type() == rt::Type::Logical && v->logical();
}

std::string table_path(const std::string& folder, std::string_view name) {
  return data::with_trailing_separator(folder) + std::string(name) + ".dbf";
}

bool exists(const std::string& path) { return rt::os::file_exists(rt::os::map_path(path)); }

// Opens a table of the rights object under an alias of its own, so that it never closes or
// moves an area of the caller.
class Opened {
 public:
  // When the open fails, area_ stays null and error_ holds the reason. Test the object before
  // using -> or *, which do not check.
  Opened(rt::Session& s, const std::string& path, std::string alias) : s_(s) {
    auto a = s.use(path,
                   rt::UseOptions::again_in_free_area(std::move(alias), rt::dbf::OpenMode::Shared));
    if (a) {
      area_ = *a;
    } else {
      error_ = a.error();
    }
  }
  // Closes by area number. The selection is not put back here, so the users of this class remember
  // the caller's area and select it again themselves.
  ~Opened() {
    if (area_ != nullptr) s_.close(area_->number());
  }
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
  rt::WorkArea* operator->() { return area_; }
  rt::WorkArea& operator*() { return *area_; }
  explicit operator bool() const { return area_ != nullptr; }
  const rt::Error& error() const { return error_; }

 private:
  rt::Session& s_;
  rt::WorkArea* area_ = nullptr;
  rt::Error error_;
};

// A number of a remembered override: a plain decimal of sane size; nullopt otherwise.
std::optional<Decimal> number(std::string_view text) {
  const std::string_view t = rt::trim_blanks(text);
  // Blank text counts as zero, unlike text that is no number, which gives nullopt.
  if (t.empty()) return Decimal(0);
  auto d = Decimal::parse(t);
  if (!d) return std::nullopt;
  // The limit is 10^15 in either direction, and the limit itself is still accepted.
  const Decimal limit = Decimal(1000000000) * Decimal(1000000);
  if (*d > limit || *d < -limit) return std::nullopt;
  return d;
}

// Allows growth of up to ten percent, with both sides first rounded to whole units. With 100
// remembered the limit is 110: 110.40 rounds to 110 and passes, 110.60 rounds to 111 and does not.
bool within(const Decimal& value, const Decimal& remembered) {
  return value.round(0) <= remembered.round(0) * *Decimal::parse("1.1");
}

rt::Status create_policym(rt::Session& session, const std::string& path) {
  auto a = session.create_table(path, {{"mvar", 'V', 15}, {"value", 'V', 10}, {"expl", 'C', 50}},
                                "policym_new");
  if (!a) return a.error();
  rt::cdx::TagSpec tag;
  tag.expression = "mvar";
  tag.tag = "mvar";
  // Each further step runs only if the one before it worked, while the close below runs in either
  // case, so the new table does not stay open after a failure.
  rt::Status st = (*a)->index_on(tag);
  if (st) st = (*a)->append_blank();
  if (st) {
    st =
        (*a)->replace({{"mvar", Value::character("hfieldslevel")},
                       {"value", Value::character("3")},
                       {"expl", Value::character("Nivel pt campuri ascunse in ecrane si tabele")}});
  }
  session.close((*a)->number());
  return st;
}

}  // namespace

// Level 2 names both user types because pwok accepts a level 1 password there too. Other levels
// give no text, as pw asks for a password only at levels 1 and 2.
std::string passw_who(int level) {
  if (level == 1) return "(" + utype(1, 0) + ")";
  if (level == 2) return "(" + utype(1, 0) + "/" + utype(2, 0) + ")";
  return {};
}

std::string passw_title(std::string_view title, std::string_view detail) {
  const std::string_view d = rt::trim_blanks(detail);
  if (d.empty()) return std::string(title);
  return fmt::format("{} ({})", title, d);
}

// The slot takes the last three digits: station 12 with slot 3 gives 12003. The range checks keep
// a slot from running into the station's digits; anything outside them gives 0.
long long session_code(long long station_code, int slot) {
  if (station_code < 0 || station_code > 9999 || slot < 0 || slot > 999) return 0;
  return station_code * 1000 + slot;
}

rt::Result<std::vector<std::string>> OdbcSessionServer::myip() {
  auto rows = sql::server_query(c_, "select * from myip");
  if (!rows) return rows.error();
  std::vector<std::string> out;
  // If no column is called "ip", in any case of letters, the first one is used.
  size_t col = 0;
  for (size_t i = 0; i < rows->columns.size(); ++i) {
    if (rt::ascii_lower(rows->columns[i].name) == "ip") col = i;
  }
  for (const auto& r : rows->rows) out.push_back(col < r.size() ? sql::cell_text(r[col]) : "");
  return out;
}

// An error means that the query failed; an empty optional means that it ran but gave no row, a
// null or something other than a number.
rt::Result<std::optional<long long>> OdbcSessionServer::chk_session(std::string_view station,
                                                                    std::string_view account,
                                                                    std::string_view ip) {
  const std::string s(station), a(account), i(ip);
  auto rows = sql::server_query(c_, "select chk_session(?mstation, ?mcont, ?mip) as no",
                                [&](std::string_view name) -> std::optional<Value> {
                                  if (name == "mstation") return Value::character(s);
                                  if (name == "mcont") return Value::character(a);
                                  if (name == "mip") return Value::character(i);
                                  return std::nullopt;
                                });
  if (!rows) return rows.error();
  if (rows->rows.empty() || rows->rows.front().empty()) return std::optional<long long>();
  const Value& v = rows->rows.front().front();
  if (v.is_null() || !v.is_number()) return std::optional<long long>();
  return std::optional<long long>(v.number().to_int64());
}

rt::Result<std::vector<std::string>> OdbcSessionServer::ipk() {
  auto rows = sql::server_query(c_, "select * from ipk");
  if (!rows) return rows.error();
  size_t col = 0;
  for (size_t i = 0; i < rows->columns.size(); ++i) {
    if (rt::ascii_lower(rows->columns[i].name) == "ip") col = i;
  }
  std::vector<std::string> out;
  for (const auto& r : rows->rows) out.push_back(col < r.size() ? sql::cell_text(r[col]) : "");
  return out;
}

// The order is significant, because read_odbc_ini prefers the earlier file: the user's file comes
// before the system's. ODBCINI names a file and replaces the one under HOME, whereas ODBCSYSINI
// names a folder.
std::vector<std::string> odbc_ini_files() {
  std::vector<std::string> out;
  if (const char* f = std::getenv("ODBCINI"); f != nullptr && *f != '\0') {
    out.push_back(f);
  } else if (const char* h = std::getenv("HOME"); h != nullptr && *h != '\0') {
    out.push_back(std::string(h) + "/.odbc.ini");
  }
  if (const char* d = std::getenv("ODBCSYSINI"); d != nullptr && *d != '\0') {
    out.push_back(data::with_trailing_separator(d) + "odbc.ini");
  } else {
    out.push_back("/etc/odbc.ini");
  }
  return out;
}

// A source is taken whole from the first file that has it; keys of the same section in later files
// are not merged in. Files that cannot be opened are skipped.
OdbcSources read_odbc_ini(const std::vector<std::string>& files) {
  OdbcSources out;
  for (const std::string& file : files) {
    std::ifstream in(file);
    if (!in) continue;
    // The sections of this file are collected apart from out, so a section that appears twice in
    // one file still gathers the keys of both places.
    OdbcSources mine;
    std::string line, section;
    bool keep = false;
    while (std::getline(in, line)) {
      const std::string_view t = rt::trim_blanks(line);
      std::string_view s = t;
      // Lines of a file with CR LF ends still carry the CR after getline.
      while (!s.empty() && (s.back() == '\r' || s.back() == '\t' || s.back() == ' '))
        s.remove_suffix(1);
      while (!s.empty() && (s.front() == '\t' || s.front() == ' ')) s.remove_prefix(1);
      if (s.empty() || s.front() == ';' || s.front() == '#') continue;
      if (s.front() == '[') {
        const size_t close = s.find(']');
        section = std::string(rt::trim_blanks(
            s.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
        keep = !section.empty() && out.find(section) == out.end();
        // Creates the entry even if no key follows, so an empty section also hides its namesake in
        // a later file.
        if (keep) mine[section];
        continue;
      }
      if (!keep) continue;
      // Only the first "=" separates, so a value may contain further ones.
      const size_t eq = s.find('=');
      if (eq == std::string_view::npos) continue;
      std::string key(rt::trim_blanks(s.substr(0, eq)));
      std::string value(rt::trim_blanks(s.substr(eq + 1)));
      while (!value.empty() && value.back() == '\t') value.pop_back();
      if (!key.empty()) mine[section].emplace_back(std::move(key), std::move(value));
    }
    for (auto& [name, values] : mine) out.emplace(name, std::move(values));
  }
  return out;
}

// Tells whether a remembered override still covers the present request. The value is compared by a
// rule that depends on the block name, then the document value must lie within ten percent above
// the remembered total. The message is set only for an unknown name or a failed document check; a
// value that does not fit gives a plain false.
bool pwopok(std::string_view cls, std::string_view value, std::string_view remembered,
            std::string_view op1, std::string_view remembered_total,
            const std::optional<Decimal>& document_total, std::string* message) {
  auto say = [&](std::string m) {
    if (message != nullptr) *message = std::move(m);
    return false;
  };
  // Only v and r are required here. A bad op1 or remembered total matters later, and only for the
  // classes whose document value is checked.
  const auto v = number(value), r = number(remembered), o = number(op1),
             rt_ = number(remembered_total);
  const std::optional<Decimal> total =
      document_total ? std::optional<Decimal>(document_total->round(2)) : std::nullopt;
  if (!v || !r) return false;
  bool value_ok = false;
  std::optional<Decimal> doc;  // the document value compared, or nullopt for no check
  bool doc_check = true;
  if (cls == "micsorare_prva") {
    value_ok = v->round(4) >= r->round(4);
    doc = total;
  } else if (cls == "AdGlobal") {
    // The remembered value is a lower bound here: with 5 remembered, 5 and 6 pass and 4.9 does
    // not.
    value_ok = v->round(1) >= r->round(1);
    doc = o;
  } else if (cls == "Discount") {
    // For a discount the remembered value is an upper bound: with 15 remembered, 15.0004 rounds to
    // 15.000 and passes, while 15.001 does not.
    value_ok = v->round(3) <= r->round(3);
    doc = o;
  } else if (cls == "Admic_poz") {
    value_ok = v->round(1) >= r->round(1);
    doc = total;
  } else if (cls.substr(0, 7) == "DepSold") {
    value_ok = within(*v, *r);
    doc_check = false;
  } else {
    return say(fmt::format("{} nedefinit in policy.pwopok", cls));
  }
  if (!value_ok) return false;
  if (!doc_check) return true;
  // A document value or remembered total that is missing or unreadable is treated like one over
  // the limit. With 100 remembered, a document of 111 is refused, since 111 exceeds 110.
  if (!doc || !rt_ || !within(*doc, *rt_)) {
    return say("Parola ok dar valoarea document s-a modificat peste limita admisa..");
  }
  return true;
}

// The keys A and B give ",A,B,", so a search for ",A," finds only a whole key. An empty list gives
// an empty string, not a lone comma.
std::string Policy::delimited(const std::vector<std::string>& keys) {
  std::string out = ",";
  for (const std::string& k : keys) out += k + ",";
  return keys.empty() ? std::string() : out;
}

// When init fails, the half-filled object is dropped and the caller gets only the error.
rt::Result<std::unique_ptr<Policy>> Policy::make(rt::Session& session, lib::Messages& messages,
                                                 const PolicyStart& start,
                                                 AccountPasswordBox* account_box,
                                                 const lib::SettingsKey* key) {
  std::unique_ptr<Policy> p(new Policy(messages));
  if (rt::Status st = p->init(session, start, account_box, key); !st) return st.error();
  return p;
}

// Only a users table that cannot be opened or read makes this fail. Trouble with the other tables
// is shown as a message or leaves the fields concerned as they were. The caller's selected area is
// restored on each way out.
rt::Status Policy::init(rt::Session& session, const PolicyStart& start, AccountPasswordBox* box,
                        const lib::SettingsKey* key) {
  const int caller = session.selected();
  upath_ = data::with_trailing_separator(start.upath);
  ypath_ = data::with_trailing_separator(start.ypath);
  uname_ = std::string(rt::trim_blanks(start.uname));
  chk_accountpass_ = start.chk_accountpass;
  prg_var_ = start.prg_var;
  prg_descr_ = start.prg_descr;
  ecran_ = start.slot;
  {
    Opened users(session, table_path(upath_, "users"), "plcy_users");
    if (!users) {
      (void)session.select(caller);
      return users.error();
    }
    auto rows = read_users(*users);
    if (!rows) {
      (void)session.select(caller);
      return rows.error();
    }
    // Level 1 rows keep name and path beside the credential because the first of them also
    // supplies the protection account below; for level 2 the credential is enough.
    for (const UserRow& r : *rows) {
      if (r.deleted) continue;
      if (!r.name.empty()) unames_.push_back(r.name);
      if (r.level == 1) proot_.push_back({r.pw, r.name, r.protpath});
      if (r.level == 2) padmin_.push_back(r.pw);
    }
  }
  if (!proot_.empty()) {
    protuser_ = proot_.front().name;
    protpath_ = proot_.front().protpath;
  }
  // Without a key, or when the password cannot be obtained, protpw_ is left unset and the start
  // goes on.
  if (!protuser_.empty() && key != nullptr) {
    auto pw = share_password(session, upath_, *key, protuser_);
    if (pw) {
      protpw_ = *pw;
    } else {
      messages_.ww(-1, pw.error().message);
    }
  }
  dateprot_ = start.protected_mode && !protpath_.empty();
  dateprot1_ = start.station_account && !rt::trim_blanks(start.account).empty() &&
               !rt::trim_blanks(start.station).empty();
  if (dateprot1_) {
    u_account_ = std::string(rt::trim_blanks(start.account));
    u_station_ = std::string(rt::trim_blanks(start.station));
    // The checked account, station and password replace the start values only if the check
    // succeeds; otherwise the trimmed start values stay.
    if (box != nullptr && key != nullptr) {
      AccountCheck c = chk_accounts(session, messages_, *box, *key, upath_, u_station_, u_account_,
                                    chk_accountpass_);
      if (c.ok) {
        u_account_ = c.account;
        u_station_ = c.station;
        u_pw_ = c.password;
      }
      (void)session.close("stations");
      (void)session.close("accounts");
    }
  }
  const std::string policy_path = table_path(ypath_, "policy");
  // The table may be absent. Then progs_ stays empty, proglevel gives 0, and pw refuses the
  // operations it is asked about.
  if (exists(policy_path)) {
    Opened pol(session, policy_path, "plcy_policy");
    if (pol) {
      (void)pol->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
        if (!pol->deleted()) progs_.emplace_back(text_of(*pol, "prog"), number_of(*pol, "level"));
        return true;
      });
    }
  }
  if (rt::Status st = create_angajati(session, upath_); !st) {
    messages_.ww(-1, st.error().message);
  } else {
    Opened emp(session, table_path(upath_, "angajati"), "plcy_angajati");
    if (emp) {
      const Employee e = active_employee(*emp, uname_);
      aname_ = e.name;
      acnp_ = e.cnp;
      aci_ = e.ci;
    }
  }
  const std::string policym = table_path(ypath_, "policym");
  if (!exists(policym)) {
    if (rt::Status st = create_policym(session, policym); !st) messages_.ww(-1, st.error().message);
  }
  // The file is looked for again because creating it just above may have failed.
  if (exists(policym)) {
    Opened pm(session, policym, "plcy_policym");
    if (pm) {
      (void)pm->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
        // Only the first row of this name that is not deleted is used, even if its value proves
        // unusable.
        if (pm->deleted() || !rt::ascii_iequal(text_of(*pm, "mvar"), "hfieldslevel")) return true;
        const auto n = number(text_of(*pm, "value"));
        // A value that is no number or lies outside 0 to 9 leaves the level as it was.
        if (n && *n >= Decimal(0) && *n <= Decimal(9))
          hfieldslevel_ = static_cast<int>(n->to_int64());
        return false;
      });
    }
  }
  const std::string usersft = table_path(upath_, "usersft");
  // Without this table usersft_read_ stays false, and ftkok and ftfdkok then allow everything.
  if (exists(usersft)) {
    Opened ft(session, usersft, "plcy_usersft");
    if (ft) {
      std::vector<std::string> kinds, pairs;
      (void)ft->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
        if (ft->deleted() || text_of(*ft, "name") != uname_ || !logical_of(*ft, "ok")) return true;
        auto k = ft->value("cdetr");
        auto f = ft->value("cdotr");
        if (!k || !f || !k->is_text() || !f->is_text()) return true;
        // Only trailing blanks go, since ftkok trims its argument the same way; a leading blank is
        // part of the kind.
        const std::string kind(rt::trim_right_blanks(k->text()));
        // Padding to 3 and 2 characters makes a key of fixed width: "F" and "1" give "F  1 ".
        // ftfdkok must build its key identically or nothing would match.
        const std::string pair = (k->text() + std::string(3, ' ')).substr(0, 3) +
                                 (f->text() + std::string(2, ' ')).substr(0, 2);
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
        if (std::find(pairs.begin(), pairs.end(), pair) == pairs.end()) pairs.push_back(pair);
        return true;
      });
      // Set even if no row belongs to the user. The lists then stay unset, which the checks take
      // as no rights at all.
      usersft_read_ = true;
      if (!kinds.empty()) ftk_ = kinds;
      if (!pairs.empty()) ftfdk_ = pairs;
    }
  }
  (void)session.select(caller);
  return {};
}

// Letter case is ignored and the first entry wins if a program is listed twice. An unlisted
// program gives 0.
int Policy::proglevel(std::string_view prog) const {
  const std::string want(rt::trim_blanks(prog));
  for (const auto& [name, level] : progs_) {
    if (rt::ascii_iequal(name, want)) return level;
  }
  return 0;
}

// An empty password is refused before any comparison. upwok stands left of the ||, so it runs for
// each entry even after a match; with the operands swapped the checks would stop at the first one.
bool Policy::isroot(std::string_view password) const {
  if (data::password_text(password).empty()) return false;
  bool any = false;
  for (const RootUser& r : proot_) any = data::upwok(password, r.credential) || any;
  return any;
}

bool Policy::isadmin(std::string_view password) const {
  if (data::password_text(password).empty()) return false;
  bool any = false;
  for (const std::string& c : padmin_) any = data::upwok(password, c) || any;
  return any;
}

// Depends on checking_level_, which pw sets only around the password prompt. Outside it the level
// is 0 and the answer is false.
bool Policy::pwok(std::string_view password) const {
  if (checking_level_ == 1) return isroot(password);
  if (checking_level_ == 2) return isroot(password) || isadmin(password);
  return false;
}

// Lower user levels carry more rights. At operation levels 1 and 2 a user whose level is too high
// can still get through with a remembered override or a password. From level 3 on only the user's
// level counts: at level 3, user level 3 passes and 4 is refused. User levels outside 1 to 6 do
// not pass by level.
bool Policy::pw(const PwCall& in) {
  PwCall call = in;
  // Filled in before both pwsaved and pwsave see the call, so the total compared and the total
  // remembered are the same text, with two decimals.
  if (call.type == kPozv && rt::trim_blanks(call.op1).empty() && document_.total) {
    call.op1 = document_.total().round(2).to_string(2);
  }
  const std::string detail =
      call.type == kPozd && !rt::trim_blanks(call.op1).empty() ? call.op1 : call.m2;
  const int level = proglevel(call.prog);
  const bool known_user = call.ulevel >= 1 && call.ulevel <= 6;
  if (level == 1 || level == 2) {
    if (known_user && call.ulevel <= level) return true;
    // Comes before the prompt, so a covered request does not ask again. When it fails, the
    // password is still asked for.
    if (pwsaved(call)) {
      messages_.ww(1, "Parola salvata OK");
      return true;
    }
    if (passw_ == nullptr) return false;
    // Must be set before the box runs, because its callback is pwok, and may be reset only after
    // the second pwok below.
    checking_level_ = level;
    PasswRequest req{call.m1, detail, level, call.save && document_.save_pass};
    std::string typed = passw_->passw(req, [this](std::string_view t) { return pwok(t); });
    // The text the box returns is checked again here, so the result does not depend on how the box
    // used the callback.
    const bool ok = pwok(typed);
    // Has to be worked out before the text is wiped. An empty answer, as from a cancelled prompt,
    // then does not count as a failed attempt.
    const bool answered = !data::password_text(typed).empty();
    sodium_memzero(typed.data(), typed.size());
    typed.clear();
    checking_level_ = 0;
    if (ok) {
      delay_.succeeded();
      if (call.save) pwsave(call);
    } else if (answered) {
      delay_.failed();
    }
    return ok;
  }
  if (known_user && level >= 3 && call.ulevel <= level) return true;
  messages_.ww(-1, fmt::format("operatia necesita nivel de utilizator {}", level));
  return false;
}

// An override of type kInf becomes a row of the block info, named after the operation. The other
// types get a block for the operation with one row per pfor, so repeating an override replaces its
// value.
void Policy::pwsave(const PwCall& call) {
  if (!call.save || !document_.save_pass || document_.log == nullptr) return;
  OverrideLog& log = *document_.log;
  const std::string cls = OverrideLog::nm(call.prog);
  if (call.type == kInf) {
    if (document_.total) log.uinfo_total(document_.total());
    log.addcell("info", cls, call.m2);
    return;
  }
  if (call.type != kPoz && call.type != kPozd && call.type != kPozv) return;
  log.addcell(cls, call.pfor, call.m2);
  if (call.type == kPozd) log.vtfac2 = cls;
  // This total belongs to the block alone; pwsaved prefers it to the document total kept in info.
  if (call.type == kPozv) log.addcell(cls, "vtfac", call.op1);
}

// Looks in the same places that pwsave writes to, so the two must change together.
bool Policy::pwsaved(const PwCall& call) {
  if (!call.save || !document_.save_pass || document_.log == nullptr) return false;
  const OverrideLog& log = *document_.log;
  const std::string cls = OverrideLog::nm(call.prog);
  if (call.type == kInf) {
    const auto v = log.cell("info", cls);
    // For this type the remembered text must be identical; no tolerance applies.
    return v && *v == call.m2;
  }
  if (call.type != kPoz && call.type != kPozd && call.type != kPozv) return false;
  if (log.block(cls) == nullptr) return false;
  const auto remembered = log.cell(cls, call.pfor);
  if (!remembered) return false;
  const auto total = log.cell(cls, "vtfac");
  // Falls back to the document total of the block info when the block has none of its own.
  const std::string rtotal = total ? *total : log.info();
  std::optional<Decimal> current;
  if (document_.total) current = document_.total();
  std::string message;
  const bool ok = pwopok(cls, call.m2, *remembered, call.op1, rtotal, current, &message);
  if (!ok && !message.empty()) messages_.ww(-1, message);
  return ok;
}

// Mode 1 overwrites the user on the header; other modes fill it in only when it is blank. A table
// without the field, or a pointer at the end, is no error and changes nothing.
rt::Status Policy::setdocuser(rt::Session& session, int mode) const {
  const int caller = session.selected();
  rt::WorkArea* fisdoc = session.area("fisdoc");
  if (fisdoc == nullptr) return rt::Error(rt::err::kAliasNotFound, "Alias 'fisdoc' is not found");
  rt::Status st;
  if (fisdoc->field_index("docuser") && !fisdoc->eof()) {
    if (mode == 1 || text_of(*fisdoc, "docuser").empty()) {
      st = fisdoc->replace({{"docuser", Value::character(uname_)}});
    }
  }
  (void)session.select(caller);
  return st;
}

void Policy::getmyip(SessionServer* server) {
  if (server == nullptr) return;
  auto rows = server->myip();
  // The address is taken only from an answer of exactly one row; otherwise the earlier one stays.
  if (rows && rows->size() == 1) myip_ = std::string(rt::trim_blanks(rows->front()));
}

// No server, a failed query and an answer without a number all come out as 0.
long long Policy::chk_sessions(SessionServer* server, std::string_view station,
                               std::string_view account, std::string_view ip) {
  if (server == nullptr) return 0;
  auto n = server->chk_session(station, account, ip);
  if (!n || !*n) return 0;
  return **n;
}

long long Policy::get_sessioncod(SessionServer* server) {
  if (server == nullptr) return sessioncod_;
  // The address must be fetched first, because it is an argument of the station check that
  // follows. Without a server the last code is returned unchanged.
  getmyip(server);
  stcod_ = chk_sessions(server, u_station_, u_account_, myip_);
  sessioncod_ = session_code(stcod_, ecran_);
  return sessioncod_;
}

void Policy::fillipk(SessionServer* server) {
  // Done first, so that after this call the list exists, though empty, even if there is no server
  // or the query fails.
  ipk_.emplace();
  if (server == nullptr) return;
  auto rows = server->ipk();
  if (!rows) return;
  // Keys count from 1 and are padded on the left to four characters, so the first is "   1".
  for (size_t i = 0; i < rows->size(); ++i) {
    (*ipk_)[fmt::format("{:4}", i + 1)] = std::string(rt::trim_blanks((*rows)[i]));
  }
}

void Policy::iqrys(rt::Session& session, const std::string& sipath) {
  if (rt::trim_blanks(sipath).empty()) return;
  const std::string path = table_path(sipath, "usersqry");
  if (!exists(path)) return;
  const int caller = session.selected();
  {
    Opened q(session, path, "plcy_usersqry");
    if (q) {
      std::vector<std::string> codes;
      (void)q->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
        if (q->deleted() || text_of(*q, "name") != uname_ || !logical_of(*q, "ok")) return true;
        auto v = q->value("cod");
        std::string c;
        if (v && v->is_text()) c = std::string(rt::trim_blanks(v->text()));
        // Numeric codes get leading zeros up to three digits: 7 becomes "007".
        if (v && v->is_number()) c = fmt::format("{:03}", v->as_int());
        if (std::find(codes.begin(), codes.end(), c) == codes.end()) codes.push_back(c);
        return true;
      });
      // Assigned even when no row matched, so a table that was read without a hit leaves an empty
      // list, while an absent table leaves qrys_ untouched.
      qrys_ = codes;
    }
  }
  (void)session.select(caller);
}

// Reads the files at most once; the flag prevents another reading even if they held no source.
void Policy::odbck_fill(const std::vector<std::string>& files) {
  if (odbck_filled_ || !odbck_.empty()) return;
  odbck_ = read_odbc_ini(files);
  odbck_filled_ = true;
}

// Finds the server of the source named by DSN in a connect string, with names compared regardless
// of case. It needs odbck_fill first and gives an empty string when the name, the source or its
// server entry is absent.
std::string Policy::odbc_server(std::string_view connect_string) const {
  std::string dsn;
  size_t start = 0;
  // The <= together with end + 1 lets the last item count without a closing ";" and then ends the
  // loop. If dsn occurs twice, the later one is used.
  while (start <= connect_string.size()) {
    size_t end = connect_string.find(';', start);
    if (end == std::string_view::npos) end = connect_string.size();
    const std::string_view item = connect_string.substr(start, end - start);
    const size_t eq = item.find('=');
    if (eq != std::string_view::npos &&
        rt::ascii_iequal(rt::trim_blanks(item.substr(0, eq)), "dsn")) {
      dsn = std::string(rt::trim_blanks(item.substr(eq + 1)));
    }
    start = end + 1;
  }
  if (dsn.empty()) return {};
  for (const auto& [name, values] : odbck_) {
    if (!rt::ascii_iequal(name, dsn)) continue;
    for (const auto& [key, value] : values) {
      if (rt::ascii_iequal(key, "server")) return value;
    }
  }
  return {};
}

// A table that was not read permits each kind, whereas one that was read without a row for this
// user permits none.
bool Policy::ftkok(std::string_view cdetr) const {
  if (!usersft_read_) return true;
  if (!ftk_) return false;
  const std::string k(rt::trim_right_blanks(cdetr));
  return std::find(ftk_->begin(), ftk_->end(), k) != ftk_->end();
}

bool Policy::ftfdkok(std::string_view cdetr, std::string_view cdotr) const {
  if (!usersft_read_) return true;
  if (!ftfdk_) return false;
  // Longer codes are cut and shorter ones padded exactly as in init, so the pair can be compared
  // as one text.
  const std::string pair = (std::string(cdetr) + std::string(3, ' ')).substr(0, 3) +
                           (std::string(cdotr) + std::string(2, ' ')).substr(0, 2);
  return std::find(ftfdk_->begin(), ftfdk_->end(), pair) != ftfdk_->end();
}

}  // namespace shell

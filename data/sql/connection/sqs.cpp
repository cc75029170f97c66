/*
 * Keeps a server object's link as a number into a shared handle table and runs its queries through
 * that number. The free functions derive the connection string, the database name and the masked
 * display text that the object works with. doconnect() first looks for an idle handle to share and
 * opens a new one only when none is taken. The queries do not connect by themselves: without a
 * live handle tables() and myip() return an error and getversion() does nothing. chkdb() closes
 * the current link, works over a temporary one and closes that as well.
 */
#include "data/sql/connection/sqs.h"

#include <fmt/format.h>

#include "data/sql/connection/server_query.h"
#include "lib/window_hooks/form_helpers.h"
#include "runtime/odbc/statement.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "runtime/value/connect_string.h"
#include "runtime/value/secrets.h"

namespace sql {
namespace {

constexpr std::string_view kConnectTitle = "Eroare de conectare!..";

rt::Status run(rt::odbc::Connection& c, std::string_view text) {
  auto st = rt::odbc::Statement::prepare(c, text);
  if (!st) return st.error();
  return (*st)->execute();
}

// A name between back quotes, any back quote in it doubled, so that it stays one name.
std::string quoted_name(std::string_view name) {
  std::string out = "`";
  for (const char c : name) {
    out += c;
    // The name a`b becomes `a``b`, which the server reads as one identifier.
    if (c == '`') out += '`';
  }
  return out + "`";
}

}  // namespace

std::string database_of(std::string_view connect_string) {
  const auto v = rt::find_attribute(connect_string, 0, {"DATABASE"});
  if (!v) return {};
  return rt::unbraced(connect_string.substr(v->begin, v->end - v->begin));
}

std::string without_database(std::string_view cs) {
  constexpr std::string_view kKey = "DATABASE=";
  std::string out(cs);
  // Repeated until no such attribute is left, since the string may carry more than one.
  while (const auto v = rt::find_attribute(out, 0, {"DATABASE"})) {
    size_t end = v->end;
    if (end < out.size() && out[end] == ';') ++end;
    // The range found covers only the value, so the start moves back over the nine characters of
    // the key, which must stand directly before it. In "DSN=a;DATABASE=x;UID=u" the value is at 15
    // to 16; 11 characters are erased from position 6, leaving "DSN=a;UID=u".
    out.erase(v->begin - kKey.size(), end - (v->begin - kKey.size()));
  }
  return out;
}

std::string pinfo_of(std::string_view connect_string) {
  const std::string lower = rt::ascii_lower(connect_string);
  const size_t dsn = lower.find("dsn=");
  if (dsn == std::string::npos) return "{}";
  const size_t uid = lower.find(";uid", dsn + 4);
  if (uid == std::string::npos) return "{}";
  const std::string between = lower.substr(dsn + 4, uid - dsn - 4);
  // The text was lower-cased, so the password must be too, or one with capitals would not be found
  // and masked. "DSN=x;PWD=s3cret;UID=u" gives "{x;pwd=****}".
  return "{" + rt::mask_secrets(between, rt::ascii_lower(rt::password_of(connect_string))) + "}";
}

SqsNames sqs_names(std::optional<std::string_view> cs, std::optional<std::string_view> db,
                   std::string_view firm_cs, std::optional<std::string_view> ppdir) {
  SqsNames n;
  if (db) {
    n.db = std::string(*db);
  } else if (ppdir) {
    n.db = rt::ascii_lower(*ppdir);
  }
  if (cs) {
    n.cs = std::string(*cs);
  } else {
    n.cs = std::string(rt::trim_blanks(firm_cs));
    // A database in the firm's string replaces even a name passed in `db`, so that the name agrees
    // with the link that will be opened.
    if (rt::find_attribute(n.cs, 0, {"DATABASE"})) n.db = database_of(n.cs);
  }
  return n;
}

SQS::SQS(Handles& handles, lib::Messages& messages, SqsNames names, bool connect, ServerKind kind)
    : handles_(handles),
      messages_(messages),
      server_(kind),
      cs_(std::move(names.cs)),
      db_(std::move(names.db)) {
  if (connect) doconnect();
}

// Looked up on each call and not cached, because another user of the handle table may have closed
// the handle meanwhile.
rt::odbc::Connection* SQS::connection() const { return sh_ > 0 ? handles_.get(sh_) : nullptr; }

bool SQS::doconnect(int n) {
  // After a failed attempt sh_ is -1: findconnect() then skips its search, and connect() still
  // runs because it stops only for a live handle.
  if (!findconnect(n)) connect();
  return connection() != nullptr;
}

bool SQS::findconnect(int n) {
  bool found = false;
  if (sh_ == 0) {
    const std::string mine = rt::ascii_lower(cs_);
    for (int h = 1; h <= n; ++h) {
      const rt::odbc::Connection* c = handles_.get(h);
      if (c == nullptr || c->busy()) continue;
      // A prefix is enough: an object with "DSN=a;" takes a handle opened with "dsn=a;UID=u".
      if (rt::ascii_lower(handles_.connect_string(h)).starts_with(mine)) {
        sh_ = h;
        found = true;
        break;
      }
    }
  }
  messages_.ww(0);
  return found;
}

bool SQS::connect(std::optional<std::string_view> cs) {
  if (sh_ > 0 && connection() != nullptr) return true;
  auto h = handles_.connect(std::string(cs ? *cs : std::string_view(cs_)));
  if (!h) {
    sh_ = -1;
    rt::Error e = h.error();
    // Driver errors may quote the connection string, so both texts are masked before they are
    // shown. The password comes from the string used for this attempt, which can differ from cs_.
    e.message = rt::mask_secrets(e.message, rt::password_of(cs ? *cs : cs_));
    e.detail = rt::mask_secrets(e.detail, rt::password_of(cs ? *cs : cs_));
    lib::aex(messages_, {e}, kConnectTitle);
    return false;
  }
  sh_ = *h;
  return true;
}

bool SQS::disconnect() {
  if (sh_ > 0) {
    messages_.ww(1, "DECONECTARE..");
    // A handle that no longer exists counts as closed. If closing fails and it still exists, sh_
    // keeps its number.
    if (handles_.disconnect(sh_) || !handles_.exists(sh_)) sh_ = 0;
    messages_.ww(0);
  } else {
    // Turns the -1 of a failed attempt back into 0, so that findconnect() searches again.
    sh_ = 0;
  }
  return sh_ == 0;
}

std::string SQS::chkdb(std::optional<std::string_view> db) {
  if (db) db_ = std::string(*db);
  // db_ has already been replaced here, so a given name stays even when the answer is no. Every
  // answer other than kNuda_Da keeps the database.
  if (messages_.nuda("Stergeti [" + rt::ascii_upper(db_) + "] ?") != lib::kNuda_Da) {
    return std::string(kChkdbKept);
  }
  // The session's link has the database selected; it is closed around the drop and the
  // creation, which run on a link that selects none.
  disconnect();
  std::string status;
  // A failure to connect has already been shown by connect(), so only the status is set here; the
  // two statements below show their own errors.
  if (!connect(without_database(cs_))) {
    status = std::string(kChkdbDropFailed);
  } else if (rt::Status s = run(*connection(), "DROP DATABASE IF EXISTS " + quoted_name(db_)); !s) {
    lib::aex(messages_, {s.error()});
    status = std::string(kChkdbDropFailed);
  } else if (rt::Status c = run(*connection(), "CREATE DATABASE IF NOT EXISTS " + quoted_name(db_));
             !c) {
    lib::aex(messages_, {c.error()});
    status = std::string(kChkdbCreateFailed);
  } else {
    status = std::string(kChkdbCreated);
  }
  // This link selects no database. Closing it makes the next doconnect() look for or open one with
  // the full cs_; it also clears the -1 of a failed connect().
  disconnect();
  return status;
}

void SQS::getversion() {
  if (!version_.version.empty()) return;
  rt::odbc::Connection* c = connection();
  if (c == nullptr) return;
  // The pattern also matches variables such as protocol_version, so the rows are picked by exact
  // name below.
  auto rows = server_query(*c, "show variables like \"%version%\"");
  if (!rows) return;
  for (const auto& row : rows->rows) {
    if (row.size() < 2) continue;
    const std::string name = cell_text(row[0]);
    const std::string value = cell_text(row[1]);
    if (name == "version") {
      version_.version = value;
    } else if (name == "version_comment") {
      version_.comment = value;
    } else if (name == "version_compile_machine") {
      version_.machine = value;
    } else if (name == "version_compile_os") {
      version_.os = value;
    }
  }
}

std::string SQS::tomysql(std::string_view text) const { return sql::tomysql(server_, text); }

std::string SQS::info() const {
  return "{" + rt::mask_secrets(cs_, rt::password_of(cs_)) + "} [" + std::to_string(sh_) + "] ";
}

std::string SQS::pinfo() const { return pinfo_of(cs_); }

rt::Result<std::vector<std::string>> SQS::tables() const {
  rt::odbc::Connection* c = connection();
  if (c == nullptr) {
    return rt::Error(rt::err::kConnectionHandleInvalid,
                     fmt::format("No connection to the server {}", info()));
  }
  auto rows = server_query(*c, "SHOW TABLES");
  if (!rows) return rows.error();
  std::vector<std::string> out;
  out.reserve(rows->rows.size());
  for (const auto& row : rows->rows) {
    if (!row.empty()) out.push_back(rt::ascii_lower(cell_text(row[0])));
  }
  return out;
}

rt::Result<std::string> SQS::myip() const {
  rt::odbc::Connection* c = connection();
  if (c == nullptr) {
    return rt::Error(rt::err::kConnectionHandleInvalid,
                     fmt::format("No connection to the server {}", info()));
  }
  auto rows =
      server_query(*c,
                   "SELECT SUBSTRING_INDEX(host, ':', 1) AS ip FROM information_schema.processlist "
                   "WHERE id = CONNECTION_ID()");
  if (!rows) return rows.error();
  if (rows->rows.empty() || rows->rows.front().empty()) return std::string();
  return cell_text(rows->rows.front().front());
}

}  // namespace sql

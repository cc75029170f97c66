/*
 * Runs statements over a private ODBC link and reads the server's column catalogue into local
 * field descriptions. Construction opens the link and probes it, and a failed open leaves
 * connection_ null, which the later methods test before using it. makecmd stores the rewritten
 * statement and its cursor name, then run sends them and leaves the outcome in rezult, tally, time
 * and acinfo. get_tables fills tables_ once and answers from that until forced.
 */
#include "data/sql/connection/mysql_session.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>

#include "data/sql/connection/server_query.h"
#include "data/sql/connection/sqs.h"
#include "data/sql/statement_text/dialect.h"
#include "lib/window_hooks/form_helpers.h"
#include "runtime/odbc/statement.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "runtime/value/secrets.h"

namespace sql {
namespace {

// Text that does not start with a number, or one too large for the type, gives 0.
long long number_of(std::string_view text) {
  long long n = 0;
  std::from_chars(text.data(), text.data() + text.size(), n);
  return n;
}

}  // namespace

std::string descr(std::string_view type, int width, int decimals) {
  return fmt::format("{}({}.{})", type, width, decimals);
}

CatalogType catalog_type(std::string_view data_type, long long char_length, int precision,
                         int scale) {
  const std::string t = rt::ascii_lower(data_type);
  const int length = static_cast<int>(char_length);
  if (t == "date") return {'D', 8, 0};
  // A time of day has no width of its own in the local engine; it reads as a date-time.
  if (t == "datetime" || t == "timestamp" || t == "time") return {'T', 8, 0};
  // tinytext has to be matched here, since the suffix test below would turn it into a memo.
  if (t == "char" || t == "varchar" || t == "tinytext" || t == "enum") return {'C', length, 0};
  if (t == "text" || t.ends_with("text") || t.ends_with("blob")) return {'M', 4, 0};
  if (t == "decimal") return {'N', precision, scale};
  if (t == "double") return {'N', precision, 0};
  // Must precede the suffix test for "int", which would otherwise make tinyint an integer; bigint
  // and mediumint do go there.
  if (t == "tinyint" || t == "bit") return {'L', 1, 0};
  if (t.ends_with("int")) return {'I', 4, 0};
  return {'C', length, 0};
}

MYSQL::MYSQL(lib::Messages& messages, std::string cs) : messages_(messages), cs_(std::move(cs)) {
  // Takes the text between the first underscore and the next semicolon as a provisional database
  // name: "DSN=srv_sales;UID=u" gives "sales". getdb replaces it when a mysql server answers.
  if (const size_t u = cs_.find('_'); u != std::string::npos) {
    const size_t end = cs_.find(';', u + 1);
    db_ = cs_.substr(u + 1, end == std::string::npos ? std::string::npos : end - u - 1);
  }
  auto c = rt::odbc::Connection::open(cs_);
  if (!c) {
    messages_.ww(-1, "Nu s-a conectat la server");
    return;
  }
  connection_ = std::move(c).value();
  // Must run first, because the two probes after it decide by stype_ whether to ask at all.
  get_type();
  getmyip();
  getdb();
}

MYSQL::~MYSQL() {
  // A destructor has no way to report a failed close, so the status is dropped.
  if (connection_) (void)connection_->disconnect();
}

void MYSQL::get_type() {
  // Cleared before the query, so a probe without an answer leaves the kind empty instead of the
  // initial "mysql".
  stype_.clear();
  if (!connection_) return;
  auto rows = server_query(*connection_, "select @@version");
  if (!rows || rows->columns.empty()) return;
  const std::string text =
      rows->rows.empty() ? std::string() : cell_text(rows->rows.front().front());
  // The kind is told from the column's heading, not from the version text.
  const std::string name = rt::ascii_lower(rows->columns.front().name);
  if (name == "@@version") {
    stype_ = "mysql";
    sver_ = text;
  } else if (name.empty() || name == "exp") {
    // SQL Server names the column of an expression nothing; its text may carry zero bytes.
    stype_ = "mssql";
    sver_.clear();
    for (const char ch : text) {
      if (ch != '\0') sver_ += ch;
    }
  }
}

void MYSQL::getmyip() {
  myip_.clear();
  if (!connection_ || stype_ == "mssql") return;
  // A server without myip makes the query fail, which just leaves the address empty.
  auto rows = server_query(*connection_, "select * from myip");
  if (!rows || rows->rows.empty()) return;
  for (size_t i = 0; i < rows->columns.size(); ++i) {
    if (rt::ascii_lower(rows->columns[i].name) == "ip") myip_ = cell_text(rows->rows.front()[i]);
  }
}

void MYSQL::getdb() {
  if (!connection_ || stype_ != "mysql") return;
  auto rows = server_query(*connection_, "select database() as db");
  // When the query fails, db_ keeps the name taken from the connection string.
  if (rows && !rows->rows.empty()) db_ = cell_text(rows->rows.front().front());
}

std::string MYSQL::tomysql(std::string_view text) { return rewrite(text, query_session_rules()); }

std::string MYSQL::pinfo() const { return pinfo_of(cs_); }

void MYSQL::makecmd(std::string_view statement, std::string_view into_cursor) {
  into = into_cursor.empty() ? std::string("sqlresult") : std::string(into_cursor);
  cmd = tomysql(statement);
}

bool MYSQL::run(rt::Session& session) {
  if (!quiet) messages_.ww(1, msg);
  if (!connection_) {
    messages_.ww(-1, "Nu s-a conectat la server");
    return false;
  }
  const auto start = std::chrono::steady_clock::now();
  std::vector<rt::remote::ResultCount> counts;
  const int r = rt::remote::sqlexec(session, *connection_, cmd, into, &counts);
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
  // Microseconds become seconds with three decimals: 1234567 gives 1.234567, then 1.235.
  time = rt::Decimal::from_units(us.count(), 6).round(3);
  acinfo = std::move(counts);
  rezult = rt::Value::numeric(rt::Decimal(r));
  if (r == 1) {
    messages_.ww(0);
    // With several results, the first one's count is used: 3 and 5 rows give 3.
    tally = acinfo.empty() ? 0 : acinfo.front().rows;
    return true;
  }
  tally = 0;
  lib::aex(messages_, session.errors());
  return false;
}

rt::Status MYSQL::get_tables(bool forced, const std::optional<std::vector<std::string>>& only) {
  if (gettables_ && !forced) return rt::Status::ok();
  if (!connection_) {
    return rt::Error(rt::err::kConnectionHandleInvalid,
                     fmt::format("No connection to the server {}", pinfo()));
  }
  messages_.ww(1, "Preluare nume tabele..");
  // Emptied after the link check, so a call refused for want of a link keeps the catalogue read
  // before.
  tables_.clear();
  if (stype_ == "mysql") {
    const std::string db = db_;
    // The casts deliver lengths and precisions as text for number_of, with 0 in place of null.
    // Ordering by position matters because fields are appended to each table in the order they
    // arrive.
    auto rows = server_query(*connection_,
                             "SELECT LOWER(table_name), LOWER(column_name), LOWER(data_type), "
                             "CAST(IFNULL(character_maximum_length, 0) AS CHAR), "
                             "CAST(IFNULL(numeric_precision, 0) AS CHAR), "
                             "CAST(IFNULL(numeric_scale, 0) AS CHAR) "
                             "FROM information_schema.columns WHERE table_schema = ?db "
                             "ORDER BY table_name, ordinal_position",
                             [&db](std::string_view name) -> std::optional<rt::Value> {
                               if (rt::ascii_lower(name) == "db") return rt::Value::character(db);
                               return std::nullopt;
                             });
    if (!rows) {
      messages_.ww(0);
      rt::Error e = rows.error();
      // The password is masked before the error leaves the object.
      e.message = rt::mask_secrets(e.message, rt::password_of(cs_));
      return e;
    }
    messages_.ww(1, "preluare nume campuri ..");
    for (const auto& row : rows->rows) {
      const std::string table = cell_text(row[0]);
      if (only) {
        bool listed = false;
        // The query already lower-cased the table name, so only the caller's spelling needs
        // folding.
        for (const std::string& name : *only) listed = listed || rt::ascii_lower(name) == table;
        if (!listed) continue;
      }
      const CatalogType t = catalog_type(cell_text(row[2]), number_of(cell_text(row[3])),
                                         static_cast<int>(number_of(cell_text(row[4]))),
                                         static_cast<int>(number_of(cell_text(row[5]))));
      // A decimal(10,2) column is stored as "N(10.2)", a varchar(20) as "C(20.0)".
      tables_[table].push_back(
          {cell_text(row[1]), descr(std::string(1, t.type), t.width, t.decimals)});
    }
  }
  messages_.ww(0);
  // Set for other server kinds too, so their empty catalogue also counts as read until a forced
  // call.
  gettables_ = true;
  return rt::Status::ok();
}

}  // namespace sql

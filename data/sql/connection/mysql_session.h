// sql::MYSQL: one connection of a query session, which keeps its own link (not shared with
// the session's server object) and its own catalogue of the server's tables. The companion
// query program keeps its connections so; this program's modules make none.
//
// Promises:
// - The link belongs to the object and closes when it goes; other connections of the
//   program are not touched.
// - The password never reaches a message: pinfo() and the errors shown have it masked.
// - stype is "mysql" or "mssql" as the server answered the version probe, empty when it did
//   not answer; a failed probe of the host or database leaves those properties empty.
// - The catalogue holds per table (lower-case name) its fields in column order, each with
//   its lower-case name and field description ("N(10.2)").
// Not thread-safe.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/odbc/connection.h"
#include "runtime/remote/sqlexec.h"
#include "runtime/session/session.h"
#include "runtime/value/decimal.h"
#include "runtime/value/value.h"

namespace sql {

// descr: the field-description form "<type>(<width>.<decimals>)".
std::string descr(std::string_view type, int width, int decimals);

// A column of the server's catalogue in the local engine's terms.
struct CatalogType {
  char type = 'C';
  int width = 0;
  int decimals = 0;
};
// The type letter, width and decimals of a server data type (information_schema's
// data_type, lower case) with its character length, precision and scale.
CatalogType catalog_type(std::string_view data_type, long long char_length, int precision,
                         int scale);

struct CatalogField {
  std::string name;   // lower case
  std::string descr;  // "C(10.0)"
};

class MYSQL {
 public:
  // Opens a link of its own with `cs`; on success probes the server kind, this station's
  // host and the current database; on failure shows "Nu s-a conectat la server" until a key.
  MYSQL(lib::Messages& messages, std::string cs);
  ~MYSQL();
  MYSQL(const MYSQL&) = delete;
  MYSQL& operator=(const MYSQL&) = delete;

  bool connected() const { return connection_ != nullptr; }
  rt::odbc::Connection* connection() const { return connection_.get(); }
  const std::string& cs() const { return cs_; }  // unmasked: never to be shown
  const std::string& db() const { return db_; }
  const std::string& stype() const { return stype_; }
  const std::string& sver() const { return sver_; }
  const std::string& myip() const { return myip_; }

  // The probes the construction runs.
  void get_type();
  void getmyip();
  void getdb();

  // The statement rewritten with the query session's rules (dialect.h).
  static std::string tomysql(std::string_view text);

  // makecmd: prepares the statement (rewritten) to run into the result cursor `into`.
  void makecmd(std::string_view statement, std::string_view into = "sqlresult");
  // do: runs the prepared statement on the link by pass-through into cursors of the
  // session, `msg` on the status line unless `quiet`; `rezult` is 1 on success (status line
  // cleared, `tally` the count of the first result), else negative with the error shown.
  // Without a link nothing is sent and `rezult` stays null. Whether it succeeded.
  bool run(rt::Session& session);
  // As SQS::pinfo.
  std::string pinfo() const;

  // Reads the catalogue of the tables of `db` (only those named in `only`, compared without
  // case, when given); does nothing when it was read and `forced` is false. On `mysql` from
  // information_schema; another server kind gets no fields.
  rt::Status get_tables(bool forced = false,
                        const std::optional<std::vector<std::string>>& only = std::nullopt);
  bool gettables() const { return gettables_; }

  // The run of a statement.
  bool quiet = false;
  std::string msg = "Accesare server ..";
  bool useca = true;  // kept for the caller: statements here always run by pass-through
  std::string cmd;
  std::string into;
  rt::Value rezult = rt::Value::null(rt::Type::Numeric);
  long long tally = 0;
  rt::Decimal time{0};
  std::vector<rt::remote::ResultCount> acinfo;
  const std::map<std::string, std::vector<CatalogField>>& tables() const { return tables_; }

 private:
  lib::Messages& messages_;
  std::string cs_;
  std::string db_;
  std::string stype_ = "mysql";
  std::string sver_;
  std::string myip_;
  std::unique_ptr<rt::odbc::Connection> connection_;
  std::map<std::string, std::vector<CatalogField>> tables_;
  bool gettables_ = false;
};

}  // namespace sql

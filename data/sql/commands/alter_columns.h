// The alteration of a server table to a wanted column list, asking the user per column: the
// comparison behind the `at_cc` command of the server command objects.
//
// For each wanted field in order, its wanted server type (explicit server type, else the
// type letter's; with "(width)" except for D, M, L, I, T, and ",decimals" for N) is compared
// with the server column of the same lower-case name (its full column type; for date,
// tinyint, int and text its data type alone), both trimmed and in lower case, and so are
// the default and the nullability. A differing or missing column is put to the user as
// "<server text> => <wanted text> ?" under "<TABLE>  add  <field>" (or " change "); "Da"
// takes the clause and logs it, then asks "schimba tot ?" once (yes takes every further
// clause without asking); "Nu" logs it with " canceled" and asks "renunta tot ?" (yes ends
// the comparison at once).
//
// The result is the accepted clauses joined by commas; empty when everything matches; a
// single blank when the user declined every change (a differing structure with nothing to
// run). Column names are written in backquotes after a name check.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "lib/structures/structure_description.h"
#include "runtime/base/error.h"
#include "runtime/odbc/connection.h"

namespace sql {

// One column as the server's catalogue describes it.
struct ServerColumn {
  std::string name;         // lower case
  std::string column_type;  // "char(5)", "decimal(10,2)", "tinyint(1)"
  bool nullable = false;
  std::optional<std::string> dflt;  // as the catalogue gives it; an empty text as ''
  std::string data_type;            // "char", "decimal", "int"
};

// The columns of `table` in database `db`, in their order; the names are bound as
// parameters of the catalogue query.
rt::Result<std::vector<ServerColumn>> server_columns(rt::odbc::Connection& connection,
                                                     std::string_view db, std::string_view table);

// The alteration clauses; `log` gets one line per question asked.
rt::Result<std::string> alter_clauses(const std::vector<lib::DB_FIELD>& wanted,
                                      const std::vector<ServerColumn>& server,
                                      std::string_view table, lib::Messages& messages,
                                      std::string& log);

// The wanted server type of a field, as the comparison and the column definitions write it.
std::string wanted_type(const lib::DB_FIELD& f);

}  // namespace sql

// Two small reads of the SQL server used when records and lists are made: the next partner
// code of a partner table, and the list of tables and views the account can see.
//
// Promises:
// - Table names are checked as names and written back-quoted; the type filter of the table
//   list is checked to be words of letters only, so neither can change the statement.
// - Statements go through sqcmd (a failure is shown in its message box) and the caller's
//   selected work area is selected again.
#pragma once

#include <string_view>

#include "data/partners/partner_codes.h"
#include "data/sql/commands/sqcmd.h"
#include "runtime/base/error.h"
#include "runtime/value/decimal.h"

namespace sql {

// nextcodi: the next partner code of the table (`cli`, `fur`): the first code of the firm's
// range (`ccfc` of firm `firm`) when the table is empty, else the highest code + 1. A failed
// statement or a firm without a range is an error value.
rt::Result<rt::Decimal> nextcodi(SqcmdEnv& env, std::string_view table, const data::CodeRanges& c2c,
                                 int firm);

// sqltables1 of kind mysql: the tables and views of every database the account can see, as
// the columns table_name and table_type of the named cursor; `types` is matched as a part of
// the table type ("BASE TABLE", "VIEW"; empty matches all). Gives the command's rezult; types
// that are not words of letters are an error value and nothing is sent.
rt::Result<int> sqltables1(SqcmdEnv& env, std::string_view types, std::string_view cursor);

}  // namespace sql

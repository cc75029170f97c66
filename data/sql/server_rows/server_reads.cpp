/*
 * Asks the server for a figure or a list and turns the outcome of the command into a value or an
 * error. nextcodi sends a count and, when there are rows, a second statement for the highest code,
 * both read through first_number. sqltables1 checks its texts first, then sends one statement
 * whose rows go to the named cursor.
 */
#include "data/sql/server_rows/server_reads.h"

#include <fmt/format.h>

#include "data/sql/statement_text/names.h"

namespace sql {
namespace {

// The number in the first column of the cursor's first row.
rt::Result<rt::Decimal> first_number(SqcmdEnv& env, const SqcmdCommand& c, std::string_view what) {
  const auto failed = [&] {
    return rt::Error(rt::err::kOdbc, fmt::format("The server gave no {}", what));
  };
  // A count gives one row even for an empty table, so a result without rows is a failure, not a
  // zero.
  if (!c.ok() || c.tally <= 0) return failed();
  rt::WorkArea* result = env.session.area(c.cname);
  if (!result || result->fcount() == 0) return failed();
  if (auto top = result->go_top(); !top) return top.error();
  auto v = result->value(size_t{0});
  if (!v) return v.error();
  if (v->is_null()) return rt::Decimal(0);
  if (!v->is_number()) return failed();
  return v->number();
}

}  // namespace

rt::Result<rt::Decimal> nextcodi(SqcmdEnv& env, std::string_view table, const data::CodeRanges& c2c,
                                 int firm) {
  auto t = backquoted(table);
  if (!t) return t.error();
  // The count must come first: max over no rows is null, which first_number reads as 0, and the
  // answer would be 1 instead of the start of the firm's range.
  const SqcmdResult count =
      sqcmd(env, fmt::format("select cast(count(*) as decimal) as cn from {}", *t));
  auto rows = first_number(env, *count.command, fmt::format("row count of {}", table));
  if (!rows) return rows.error();
  if (rows->is_zero()) return data::ccfc(c2c, firm);
  const SqcmdResult max =
      sqcmd(env, fmt::format("select cast(max(codi) as decimal) as mxcodi from {}", *t));
  auto highest = first_number(env, *max.command, fmt::format("highest code of {}", table));
  if (!highest) return highest.error();
  // The highest code is that of the whole table, whatever the firm: codes 5 and 2000 give 2001.
  return *highest + rt::Decimal(1);
}

rt::Result<int> sqltables1(SqcmdEnv& env, std::string_view types, std::string_view cursor) {
  // Quotes, % and _ are refused too, as types goes into the LIKE pattern as it stands.
  for (char c : types) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ' '))
      return rt::Error(rt::err::kSyntax, fmt::format("\"{}\" is not a table type", types));
  }
  if (auto ok = checked_name(cursor, "cursor"); !ok || !is_plain_name(cursor))
    return rt::Error(rt::err::kSyntax, fmt::format("cursor \"{}\" is not a name", cursor));
  const SqcmdResult r =
      qcm(env,
          fmt::format("select cast(binary table_name as char(222)) table_name, cast(binary "
                      "table_type as char(222)) table_type from information_schema.tables where "
                      "table_type not like 'SYSTEM%' and table_type like '%{}%'",
                      types),
          fmt::format("[{}]", cursor));
  return r.command->rezult.is_null() ? 0 : static_cast<int>(r.command->rezult.number().to_int64());
}

}  // namespace sql

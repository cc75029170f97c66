// The translator from a parsed statement of the platform's dialect to SQLite SQL, with the
// result columns typed as the platform types them and the tables it reads described so the
// executor can expose each as a virtual table.
//
// Platform meanings reach SQLite through registered functions (see sql_functions.h): text =
// is rt_eq (prefix rule unless SET ANSI is on), text <, <=, >, >= and BETWEEN are rt_lt,
// rt_le, rt_gt, rt_ge under the same rule's lengths, $ is rt_contains, LIKE is rt_like (case
// sensitive), arithmetic on exact decimals is rt_add/rt_sub/rt_mul/rt_div/..., SUM and AVG are
// the exact rt_sum/rt_avg, numbers order by the rt_num collation, and a column that is
// neither grouped nor aggregated in a grouped query takes the last row's value of its group
// (rt_last over the record numbers, deterministic; in the outer SELECT of one table without
// another MIN or MAX, a bare column beside one max() of the record numbers). Other functions of the
// expression language go through rt_call('NAME', 'argument types', ...). Values of the caller enter
// only as bound parameters (?1, ?2, ... in the order of `params`).
//
// A filter (WHERE, ON) whose top-level conjunct equates two key expressions, concatenations of
// columns and conversions of columns (LEFT, STR, DTOS) with parts of equal widths at the same
// places, also gets the column equalities that conjunct implies (the parts that give a column
// whole, a number written in full, a date), so that the virtual tables can look rows up by
// them; the conjunct itself stays.
//
// INSERT, UPDATE and DELETE become a SELECT that computes what to write (Update: the target's
// record number followed by the new values; Delete: the record numbers; Insert: the rows to
// append), so the executor can check everything before the first row changes.
//
// Errors (all with the statement in the message, nothing run): an unknown column is
// err::kFieldNotFound, a name found in two tables err::kSyntax, operands of different types
// err::kDataTypeMismatch, an unknown parameter err::kVariableNotFound, an ORDER BY or GROUP
// BY position that is no result column and a tree nested deeper than kMaxNesting
// err::kSyntax, and the schema callback's own errors for unknown tables, with the statement
// appended.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/sql/column_type.h"
#include "runtime/sql/statement.h"
#include "runtime/value/settings.h"

namespace rt::sql {

// A table the statement names, as the executor must expose it.
struct Source {
  std::string alias;      // the alias in the statement
  std::string name;       // table, alias or file name as written; empty for a path
  std::string path_text;  // the (path expression) as written, else empty
  std::string vtab;       // the virtual table's name in the SQLite text
  std::vector<Column> columns;
};

struct Translation {
  enum class Kind { Select, Insert, Update, Delete };
  Kind kind = Kind::Select;
  std::string sql;
  std::vector<Column> columns;      // of the SQL's result (Update: after the record number)
  std::vector<std::string> params;  // the parameter bound to ?1, ?2, ...
  std::vector<Source> sources;
  Target into;                           // Select only
  std::optional<long long> top_percent;  // TOP n PERCENT: the executor keeps that share
  // TOP n of a SELECT ordered by result columns: the executor keeps n rows and those that tie
  // with the n-th on these columns (0-based).
  std::optional<long long> top;
  std::vector<int> top_ties;
  int target = -1;                  // DML: index in sources of the written table
  std::vector<int> target_columns;  // Insert, Update: target column per result column
};

// Columns of a table the statement names; an error when it cannot be found.
using SchemaLookup = std::function<Result<std::vector<Column>>(const TableRef& table)>;
// Type of a parameter's value (a C value with its length); an error when it has none.
using ParamLookup = std::function<Result<ColumnType>(const std::string& name)>;

Result<Translation> translate(const Statement& statement, std::string_view text,
                              const SchemaLookup& schema, const ParamLookup& params,
                              const Settings& settings);

// Parse and translate in one step.
Result<Translation> translate(std::string_view text, const SchemaLookup& schema,
                              const ParamLookup& params, const Settings& settings);

}  // namespace rt::sql

// The local SQL engine: runs one statement of the platform's dialect over the caller's tables
// and cursors on an embedded SQLite, and gives the result with the platform's column types.
//
// run() parses and translates the statement (translator.h), asks the provider for a RowSource
// per table named, exposes each as a virtual table on a fresh connection, binds the
// parameters and steps the query. A SELECT gives its rows (the caller fills the INTO target:
// cursor, array or table, from `into`); INSERT, UPDATE and DELETE compute every row first and
// write only when the whole statement has run, so a statement that fails changes nothing.
// `tally` is _TALLY: rows selected, inserted, updated or marked deleted.
//
// Values of users and variables enter only as parameters: the provider of parameter values is
// asked for each ?name (and m.name) the statement uses, and its answers are bound, never
// pasted into the SQL text.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/expr/resolver.h"
#include "runtime/sql/column_type.h"
#include "runtime/sql/row_source.h"
#include "runtime/sql/statement.h"
#include "runtime/sql/translator.h"
#include "runtime/value/settings.h"
#include "runtime/value/value.h"

namespace rt::sql {

// Finds the table, work area or cursor a statement names (by alias, table name or path
// expression); an error (err::kAliasNotFound, err::kFileNotFound, ...) when there is none.
class SourceProvider {
 public:
  virtual ~SourceProvider() = default;
  virtual Result<std::shared_ptr<RowSource>> find(const TableRef& table) = 0;
};

// The value of a parameter by its lower-case name (without "m."), nullopt when there is none.
using ParamValues = std::function<std::optional<Value>(const std::string& name)>;
ParamValues params_from(std::map<std::string, Value> values);

struct QueryResult {
  Translation::Kind kind = Translation::Kind::Select;
  std::vector<Column> columns;  // Select: the result columns, widths settled
  std::vector<std::vector<Value>> rows;
  Target into;
  long long tally = 0;
};

// `functions`, when given, answers the functions the expression library does not hold
// (application functions called by name in a statement).
Result<QueryResult> run(std::string_view statement, SourceProvider& sources,
                        const ParamValues& params, const Settings& settings,
                        Resolver* functions = nullptr);

}  // namespace rt::sql

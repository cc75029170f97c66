// rt::odbc::Statement: one statement prepared on a connection, run as often as needed with
// the current values of its ?name parameters (REQUERY is execute() again), its results read
// in pages (progressive fetch) or whole.
//
// - Parameters are bound, never pasted into the text; a name the lookup does not know fails
//   the execution with err::kVariableNotFound naming it.
// - A statement text may give several results (several statements, a procedure's result
//   sets): execute() stands on the first, next_result() moves on.
// - Rows are fetched from the driver in blocks of StatementOptions::fetch_block and
//   converted to rt::Value (column_types.h) as fetch() asks for them.
// - If the connection's link was re-made since the statement was prepared, execute()
//   prepares it again on the new link.
// A Statement must not outlive its Connection; it is not thread-safe.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/odbc/connection.h"
#include "runtime/odbc/parameters.h"
#include "runtime/odbc/result_set.h"

namespace rt::odbc {

struct StatementOptions {
  // Columns the catalogue declares logical (TINYINT(1) flags); names compared ignoring case.
  std::vector<std::string> logical_columns = {};
  size_t fetch_block = 1024;  // rows asked of the driver at a time
  // Sends the text to be run at once instead of preparing it first: for a statement run only
  // once (a round trip fewer, and a text the driver cannot take fails when it is run instead
  // of coming back from the prepare step as run).
  bool direct = false;
};

class Statement {
 public:
  static Result<std::unique_ptr<Statement>> prepare(Connection& connection, std::string_view sql,
                                                    StatementOptions options = {});
  struct Key {
   private:
    Key() = default;
    friend class Statement;
  };
  Statement(Key, Connection& connection, ParsedStatement parsed, StatementOptions options);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Binds every parameter from `lookup` (read now, at execution) and runs the statement.
  Status execute(const ParameterLookup& lookup = {});

  // The current result.
  bool has_rows() const { return !columns_.empty(); }
  const std::vector<Column>& columns() const { return columns_; }
  long long affected_rows() const { return affected_; }  // -1 for a result set
  // Appends up to max_rows rows of the current result set to `into` (whose columns are set
  // when empty); returns how many were added, 0 at the end.
  Result<size_t> fetch(ResultSet& into, size_t max_rows);
  Result<size_t> fetch_all(ResultSet& into);
  bool at_end() const { return !has_rows() || done_; }
  // Moves to the next result of the execution; false when there are no more.
  Result<bool> next_result();
  // Drops what is left of the results.
  void close_cursor();

  const std::string& text() const { return parsed_.text; }
  const std::vector<std::string>& parameter_names() const { return parsed_.names; }

 private:
  struct ColumnBuffer;
  struct Param;

  Status ensure_prepared();
  void free_handle();
  Status bind_parameters(const ParameterLookup& lookup);
  Status describe_result();
  Result<size_t> fetch_block();
  Result<size_t> fetch_chunked(ResultSet& into, size_t max_rows);
  void unbind();
  Error error(std::string_view what);

  Connection& connection_;
  ParsedStatement parsed_;
  std::string server_text_;  // the text in the connection's code page, as sent
  StatementOptions options_;
  SQLHSTMT stmt_ = SQL_NULL_HSTMT;
  unsigned generation_ = 0;
  std::vector<Param> params_;
  std::vector<Column> columns_;
  std::vector<ColumnBuffer> buffers_;
  bool chunked_ = false;    // some column is long: rows one at a time with SQLGetData
  SQLULEN block_rows_ = 0;  // rows in the driver's block
  SQLULEN block_pos_ = 0;   // next of them to convert
  bool done_ = true;
  bool open_ = false;  // a cursor is open on the statement
  long long affected_ = -1;
};

}  // namespace rt::odbc

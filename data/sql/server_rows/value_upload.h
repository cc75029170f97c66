// Uploads of value sets to the server: the rows of the selected cursor go up in a few
// multi-row inserts, into the work table `u_` (senduvalg) or straight into a named table
// (sendival), so that one statement can then join them with a real table on the server.
//
// Promises:
// - `u_` is a TEMPORARY table of the server object's connection: every upload makes it anew,
//   it is seen only by that connection (the statement that uses it runs there afterwards),
//   and two stations uploading at once never see or overwrite each other's rows. A
//   permanent table of that name is left alone (the temporary one shadows it).
// - Table and column names are checked as names and written back-quoted; the values of the
//   rows never enter a statement's text: each batch is one INSERT whose values are bound
//   parameters, texts sent in the connection's code page, empty dates as NULL.
// - Batches: a row is appended to the batch, then the batch is sent when its text in the
//   literal form of the values (quoted and escaped texts, 'yyyy-mm-dd' dates, numbers, .T.
//   and .F.) passes the threshold, so a batch may pass it by one row; the last batch is sent
//   after the scan when it holds rows. A batch the server refuses is shown by sqcmd and the
//   upload goes on; its rows still count, so callers that must know check the statement that
//   uses the rows.
// - The rows are those of the selected cursor in its current order and filter that satisfy
//   the condition; the cursor stays selected with its pointer at the end.
// Faults of the call itself (a name that is not one, an expression that does not evaluate,
// no selected cursor) are error values, and nothing more is sent.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/sql/commands/sqcmd.h"
#include "runtime/base/error.h"
#include "runtime/value/value.h"

namespace sql {

// fldsfromschema: the field names of a schema text, joined by ",": every parenthesised part
// is taken out, then each comma-separated piece gives its first word.
// "err L, scodbar c(17), mcant n(10,3)" gives "err,scodbar,mcant"; "like fismat" gives "like".
std::string fldsfromschema(std::string_view schema);

// The number of characters a value takes in a VALUES list: null as null, texts quoted with
// the server's escapes, dates and date-times quoted (empty ones as null), numbers as digits,
// logicals as .T. / .F.
size_t literal_length(const rt::Value& v);

// The rows of one batch and the length of its text so far.
class UploadBatch {
 public:
  // `head_length`: the characters of the statement head ("insert into t (a,b) values").
  UploadBatch(size_t head_length, size_t threshold);
  // Appends a row (a blank before the first, a comma before the others, "(" values ") ");
  // true when the batch is now due.
  bool add(std::vector<rt::Value> row, size_t values_length);
  bool empty() const { return rows_.empty(); }
  const std::vector<std::vector<rt::Value>>& rows() const { return rows_; }
  size_t length() const { return length_; }
  void clear();

 private:
  size_t head_length_;
  size_t threshold_;
  size_t length_;
  std::vector<std::vector<rt::Value>> rows_;
};

inline constexpr size_t kSenduvalgBatch = 8000;
inline constexpr size_t kSendivalBatch = 7500;

// senduvalg: makes `u_` from the schema (`like <table>`, or a parenthesised column list in
// the server's syntax) on the server object's connection and uploads the rows: `fields` is
// the comma list of u_'s columns, `values` the expressions (fields of the cursor, variables,
// expressions) one per column, split at `delimiter` ("|" when they hold commas). Gives the
// number of rows uploaded.
rt::Result<long long> senduvalg(SqcmdEnv& env, std::string_view schema, std::string_view fields,
                                std::string_view values, std::string_view condition = ".t.",
                                std::string_view delimiter = ",");

// sendival: inserts the rows into the named server table (with `replace`, rows of the same
// key are replaced); `values` defaults to the field list, split at commas. During the scan the
// date format is year-month-day with "-" so that dates turned into text by an expression read
// as server dates; the caller's format comes back afterwards. Gives the number of rows sent.
rt::Result<long long> sendival(SqcmdEnv& env, std::string_view table, std::string_view fields,
                               std::string_view values = {}, std::string_view condition = ".t.",
                               bool replace = false);

}  // namespace sql

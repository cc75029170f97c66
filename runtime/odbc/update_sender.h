// rt::odbc::UpdateSender: the update side of an editable remote cursor (a view, an adapter,
// a pass-through result made updatable). TABLEUPDATE hands it the changed rows of the
// cursor's buffer, each with its values as fetched (OLDVAL) and as edited; it sends one
// parameterized UPDATE, INSERT or DELETE per row to the server table and reports per row.
//
// - Only fields in the updatable list are written; the WHERE clause names the key fields'
//   old values and, under WhereType::KeyAndModified, the old values of the fields this row
//   changed, or under WhereType::KeyAndUpdatable those of every updatable field (NULL-safe),
//   so that a row another user changed meanwhile is not overwritten.
// - A row the WHERE no longer finds is an update conflict (err::kUpdateConflict); `force`
//   (TABLEUPDATE's lForce) writes by key alone.
// - With send_updates off nothing is sent and every row succeeds (the cursor keeps the
//   edits locally).
// - With `atomic`, all rows go in one transaction, committed only when every row succeeded
//   and rolled back otherwise; the connection's own transaction mode is restored after.
//   A connection already in manual mode is left for its owner to commit.
// - Character values are sent without their trailing blanks (the cursor pads C fields to
//   their width; the server's VARCHAR keeps what it is given).
// - Statements are prepared once per shape and kept: a sender must not outlive its
//   connection.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/odbc/connection.h"
#include "runtime/odbc/statement.h"

namespace rt::odbc {

enum class WhereType { KeyOnly = 1, KeyAndUpdatable = 2, KeyAndModified = 3 };

struct UpdateTarget {
  std::string table;                          // server table, "fisdoc" or "db.fisdoc"
  std::vector<std::string> fields;            // the cursor's fields, in row-value order
  std::vector<std::string> key_fields;        // KeyFieldList (cursor names)
  std::vector<std::string> updatable_fields;  // UpdatableFieldList (cursor names)
  // UpdateNameList: cursor field -> server column ("nrdoc" or "fisdoc.nrdoc"); a field not
  // listed keeps its own name.
  std::map<std::string, std::string> update_names = {};
  WhereType where_type = WhereType::KeyAndModified;
  bool send_updates = true;
};

enum class RowChange { Update, Insert, Delete };

struct ChangedRow {
  RowChange change = RowChange::Update;
  long long recno = 0;            // the cursor's record number, for the report
  std::vector<Value> old_values;  // as fetched, one per field (unused for Insert)
  std::vector<Value> new_values;  // as edited, one per field (unused for Delete)
  // field -> the server's own text of an old value that the cursor's code page changed
  // (ResultSet::server_text); the WHERE compares the column with it instead.
  std::map<size_t, std::string> old_server_text = {};
};

enum class SendMode {
  StopAtFirstFailure = 1,  // TABLEUPDATE(1, ...)
  ContinueAll = 2,         // TABLEUPDATE(2, ...): failed rows are listed
};

struct RowOutcome {
  long long recno = 0;
  Status status;  // conflicts carry err::kUpdateConflict, server refusals err::kOdbc
};

struct SendReport {
  std::vector<RowOutcome> rows;  // one per row attempted, in order
  bool committed = false;        // the successful rows are on the server (or pending in the
                                 // owner's manual transaction)
  bool ok() const {
    for (const auto& r : rows)
      if (!r.status) return false;
    return true;
  }
};

class UpdateSender {
 public:
  // Fails (err::kFieldNotFound) when a key or updatable field is not among the fields.
  static Result<UpdateSender> make(Connection& connection, UpdateTarget target);

  SendReport send(const std::vector<ChangedRow>& rows, SendMode mode = SendMode::ContinueAll,
                  bool force = false, bool atomic = true);

 private:
  UpdateSender(Connection& connection, UpdateTarget target, std::vector<size_t> keys,
               std::vector<size_t> updatable);
  Status send_row(const ChangedRow& row, bool force);
  // Runs a statement built here; `values` are the parameters ?p0, ?p1, ... in order.
  Result<long long> run(const std::string& sql, const std::vector<Value>& values);
  std::string column(size_t field) const;  // back-quoted server column of a field
  std::string key_description(const std::vector<Value>& values) const;

  Connection* connection_;
  UpdateTarget target_;
  std::vector<size_t> keys_;       // indexes into target_.fields
  std::vector<size_t> updatable_;  // indexes into target_.fields
  std::map<std::string, std::shared_ptr<Statement>> prepared_;
};

}  // namespace rt::odbc

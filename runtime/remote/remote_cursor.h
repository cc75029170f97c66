// rt::remote::RemoteCursor: a remote view or cursor adapter cursor: the rows of a server
// query (SQL text with ?name parameters, on a connection) in a session cursor under an
// alias, filled progressively, re-run with the current parameter values (REQUERY), and,
// when made updatable, committed to the server: TABLEUPDATE on the alias sends each buffered
// row as a parameterized UPDATE, INSERT or DELETE (odbc/update_sender.h) instead of writing
// the cursor's file; TABLEREVERT works on the cursor as for any buffered area.
//
// - Parameters are read through the session (variables of its outer resolver, fields,
//   object properties) at open and at each requery; they are bound, never pasted in.
// - Open fetches the first FetchSize rows (all with a fetch size of 0); fetch_more() and
//   fetch_all() bring the rest; fetched() counts the rows in the cursor from the server.
// - A row whose text the cursor's code page cannot hold exactly (comma-below s and t read
//   as the cedilla letters) keeps the server's original text, so that the WHERE of its
//   update still finds it; an edit of such a row commits without a false conflict.
// - Updates go out only with SendUpdates on; a row another user changed since it was read is
//   an update conflict (err::kUpdateConflict) unless TABLEUPDATE forces it.
// The cursor's area holds the object; it must not outlive the session or the connection.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/odbc/connection.h"
#include "runtime/odbc/statement.h"
#include "runtime/odbc/update_sender.h"
#include "runtime/session/commit_target.h"
#include "runtime/session/session.h"

namespace rt::remote {

// The cursor properties of a view or adapter (CURSORSETPROP names).
struct RemoteProperties {
  std::string tables;                                    // Tables: the server table updates go to
  std::vector<std::string> key_fields;                   // KeyFieldList
  std::vector<std::string> updatable_fields;             // UpdatableFieldList
  std::map<std::string, std::string> update_names = {};  // UpdateNameList: field -> column
  odbc::WhereType where_type = odbc::WhereType::KeyAndModified;  // WhereType
  bool send_updates = false;                                     // SendUpdates
  Buffering buffering = Buffering::OptimisticRow;                // Buffering 3 or 5
  size_t fetch_size = 100;                                       // FetchSize; 0 all at once
  // Columns the view declares logical (TINYINT(1) flags on the server); fixed at open.
  std::vector<std::string> logical_fields = {};
};

class RemoteCursor : public CommitTarget {
 public:
  // Runs `sql` and makes the cursor `alias` (replacing a cursor of that alias), selected,
  // with the first page fetched (none with `no_data`, as USE ... NODATA).
  static Result<std::shared_ptr<RemoteCursor>> open(Session& session, odbc::Connection& connection,
                                                    std::string alias, std::string sql,
                                                    RemoteProperties properties = {},
                                                    bool no_data = false);
  ~RemoteCursor() override;

  const std::string& alias() const { return alias_; }
  const std::string& sql() const { return sql_; }
  const RemoteProperties& properties() const { return properties_; }
  // CURSORSETPROP of the update properties and Buffering: checked against the cursor's
  // fields; refused (err::kPendingChanges) while the cursor holds uncommitted changes.
  Status set_properties(RemoteProperties properties);

  // Rows brought from the server into the cursor so far, and whether that is all of them.
  size_t fetched() const { return fetched_; }
  bool complete() const { return complete_; }
  // Fetches up to `rows` more (0: one FetchSize page, all when that is 0); the number added.
  Result<size_t> fetch_more(size_t rows = 0);
  Result<size_t> fetch_all();

  // REQUERY(): 1 when the query ran again with the current parameter values and the cursor
  // holds its first page; 0 when refused (pending changes) or failed, the error in the
  // session's list. The statement prepared at open runs again (prepared anew only when that
  // fails); the cursor keeps its tags and order, rebuilt once over the new rows.
  int requery();

  // The area of the cursor (err::kAliasNotFound when it was closed or replaced).
  Result<WorkArea*> area();

  // CommitTarget: one buffered row to the server.
  Status commit_row(WorkArea& area, const BufferedRow& row, bool force) override;

  struct Key {
   private:
    Key() = default;
    friend class RemoteCursor;
  };
  RemoteCursor(Key, Session& session, odbc::Connection& connection, std::string alias,
               std::string sql, RemoteProperties properties);

 private:
  Status run();  // executes the statement with the current parameters
  Status check_structure(WorkArea& area) const;
  Result<odbc::UpdateSender*> sender(WorkArea& area);
  Result<size_t> fetch_into(WorkArea& area, size_t rows);

  Session& session_;
  odbc::Connection& connection_;
  std::string alias_;  // upper case
  std::string sql_;
  RemoteProperties properties_;
  std::unique_ptr<odbc::Statement> statement_;
  std::vector<odbc::Column> columns_;
  std::optional<odbc::UpdateSender> sender_;
  size_t fetched_ = 0;
  bool complete_ = false;
  // cursor record -> field -> the server's text where the code page changed it
  std::map<uint32_t, std::map<size_t, std::string>> server_text_;
};

}  // namespace rt::remote

// Statements of the engine's services on the SQL back end: one statement with its values bound
// by position (?p0, ?p1, ...), texts sent without their trailing blanks, over the link's
// connection (connected when it is not yet).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/odbc/connection.h"
#include "runtime/odbc/pass_through.h"
#include "runtime/value/value.h"
#include "transactions/line_writer/line_writer.h"

namespace trans {

rt::Result<rt::odbc::ExecResult> server_exec(ServerLink& link, const std::string& sql,
                                             const std::vector<rt::Value>& values);
// The first column of the first row of the first result set; nullopt when there is none.
std::optional<rt::Value> first_value(const rt::odbc::ExecResult& r);

// The "commit" a part of the engine sends after its own statements; inside a transaction that
// someone else opened on the link (the connection in manual mode, e.g. a document's save) it is
// left to that transaction's end.
rt::Status server_commit(ServerLink& link);

// One piece of work on the server (a document's save, its rekey) as one transaction: begin() puts
// the link's connection in manual mode, commit() ends it, and leaving the scope without a commit
// rolls back everything sent since begin(); the connection goes back to automatic commits on every
// path out. A save begun while the connection already is in manual mode joins that transaction: it
// neither commits nor rolls back, its owner does.
class ServerSave {
 public:
  explicit ServerSave(ServerLink& link) : link_(link) {}
  ~ServerSave();
  ServerSave(const ServerSave&) = delete;
  ServerSave& operator=(const ServerSave&) = delete;

  rt::Status begin();
  rt::Status commit();

 private:
  ServerLink& link_;
  rt::odbc::Connection* connection_ = nullptr;  // set only when this save owns the transaction
  bool open_ = false;
};

}  // namespace trans

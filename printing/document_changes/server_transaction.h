// printing::ServerTransaction: one manual transaction on the server link's connection for the
// span of a scope. commit() ends it; leaving the scope without a commit rolls everything
// back, and the connection goes back to automatic commits on every path out.
#pragma once

#include "runtime/base/error.h"
#include "runtime/odbc/connection.h"
#include "transactions/line_writer/line_writer.h"

namespace printing {

class ServerTransaction {
 public:
  explicit ServerTransaction(trans::ServerLink& link);
  ~ServerTransaction();
  ServerTransaction(const ServerTransaction&) = delete;
  ServerTransaction& operator=(const ServerTransaction&) = delete;

  // Starts the transaction (connecting first when needed).
  rt::Status begin();
  rt::Status commit();

 private:
  trans::ServerLink& link_;
  rt::odbc::Connection* connection_ = nullptr;
  bool open_ = false;
};

}  // namespace printing

/*
 * Switches the link's connection to manual commits in begin and back to automatic in the
 * destructor.
 */
#include "printing/document_changes/server_transaction.h"

namespace printing {

ServerTransaction::ServerTransaction(trans::ServerLink& link) : link_(link) {}

ServerTransaction::~ServerTransaction() {
  if (!connection_) return;
  // The rollback must come first: in ODBC, switching back to automatic commits would commit the
  // open work.
  if (open_) (void)connection_->rollback();
  (void)connection_->set_transactions(rt::odbc::TransactionMode::Automatic);
}

rt::Status ServerTransaction::begin() {
  rt::odbc::Connection* c = link_.sqs.connection();
  if (!c && link_.sqs.doconnect()) c = link_.sqs.connection();
  if (!c) return rt::Error(rt::err::kConnectionHandleInvalid, "no server connection");
  if (auto st = c->set_transactions(rt::odbc::TransactionMode::Manual); !st) return st;
  // Set only once manual mode is on, so after a failed begin the destructor does nothing.
  connection_ = c;
  open_ = true;
  return rt::Status::ok();
}

rt::Status ServerTransaction::commit() {
  if (!open_) return rt::Error(rt::err::kConnectionHandleInvalid, "no transaction is open");
  // A failed commit leaves open_ set, so the destructor still rolls back.
  if (auto st = connection_->commit(); !st) return st;
  open_ = false;
  return rt::Status::ok();
}

}  // namespace printing

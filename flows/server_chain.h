// flows::ServerChain: the chain source of the SQL back end, the firm's header table `fisdoc`
// on the server. The chain read is the chain view's selection (the headers whose link is not
// blank and equals the link asked), sent with the link as bound parameters, so that the
// server returns that chain only through its link index.
//
// Promises: every value reaches a statement as a bound parameter; kinds and forms compare
// exactly (binary), whatever the table's collation says; the driver's error is the result.
#pragma once

#include "flows/dflow.h"
#include "runtime/odbc/connection.h"

namespace flows {

class ServerChain : public ChainSource {
 public:
  explicit ServerChain(rt::odbc::Connection& connection) : connection_(connection) {}

  bool server() const override { return true; }
  rt::Result<std::optional<Link>> link_of(const Link& doc) override;
  rt::Result<std::vector<ChainDoc>> chain(const Link& link) override;
  rt::Result<std::vector<rt::Decimal>> discounts(const Link& doc) override;
  // One statement: the keys are bound parameters joined with "or".
  rt::Result<std::vector<int64_t>> suppliers(const std::vector<Link>& docs) override;
  rt::Status set_link(const Link& doc, const Link& link) override;
  rt::Status set_note(const Link& doc, const std::string& note) override;

  rt::odbc::Connection& connection() { return connection_; }

 private:
  rt::odbc::Connection& connection_;
};

}  // namespace flows

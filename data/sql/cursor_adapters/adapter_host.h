// sql::AdapterHost: what a cursor adapter asks of the window that hosts it. Every member has
// a default that stands for "the host does not have it": a host overrides only the hooks
// and properties it offers.
//
// - set_fetching: the host's `fetching`, the seconds the progressive fetch has run so far.
// - top: where the host window stands, to place the adapter's questions above it.
// - tmr1: a timer the host lends to an adapter without a timer of its own.
// - saveconfig: runs when the adapter is released.
// - ca_bcf / ca_bcr run before a fill / re-query, may change their arguments and return
//   whether it goes on; ca_acf / ca_acr run after it with its result; ca_bcc before the
//   cursor is closed.
#pragma once

#include <optional>
#include <string>

#include "data/sql/cursor_adapters/fetch_timer.h"

namespace sql {

class AdapterHost {
 public:
  virtual ~AdapterHost() = default;

  virtual void set_fetching(double seconds) { (void)seconds; }
  virtual std::optional<int> top() const { return std::nullopt; }
  virtual FetchTimer* tmr1() { return nullptr; }
  virtual void saveconfig() {}

  virtual bool ca_bcf(bool& use_schema, bool& no_data, std::string& statement) {
    (void)use_schema, (void)no_data, (void)statement;
    return true;
  }
  virtual bool ca_bcr(std::string& statement) {
    (void)statement;
    return true;
  }
  virtual void ca_acf(bool use_schema, bool no_data, const std::string& statement, bool result) {
    (void)use_schema, (void)no_data, (void)statement, (void)result;
  }
  virtual void ca_acr(const std::string& statement, bool result) { (void)statement, (void)result; }
  virtual void ca_bcc(const std::string& alias) { (void)alias; }
};

}  // namespace sql

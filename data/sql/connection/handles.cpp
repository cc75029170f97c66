/*
 * Keeps connections in a map under running numbers: connect adds an entry, the lookups search it,
 * and disconnect moves the closed link to closed_ so that pointers obtained from get stay valid.
 */
#include "data/sql/connection/handles.h"

#include <fmt/format.h>

namespace sql {

rt::Result<int> Handles::connect(std::string connect_string, rt::odbc::ConnectOptions options) {
  auto c = rt::odbc::Connection::open(connect_string, options);
  if (!c) return c.error();
  // Drawn after the open succeeded, so a failed attempt uses up no number.
  const int n = next_++;
  entries_.emplace(n, Entry{std::move(connect_string), std::move(c).value()});
  return n;
}

rt::odbc::Connection* Handles::get(int handle) const {
  const auto it = entries_.find(handle);
  return it == entries_.end() ? nullptr : it->second.connection.get();
}

const std::string& Handles::connect_string(int handle) const {
  // Static, because a reference to it is returned and must outlive the call.
  static const std::string kNone;
  const auto it = entries_.find(handle);
  return it == entries_.end() ? kNone : it->second.connect_string;
}

rt::Status Handles::disconnect(int handle) {
  const auto it = entries_.find(handle);
  if (it == entries_.end()) {
    return rt::Error(
        rt::err::kConnectionHandleInvalid,
        fmt::format("Connection handle {} is invalid: no such open connection", handle));
  }
  rt::Status s = it->second.connection->disconnect();
  if (s) {
    // Cursors and statements may still refer to the link: they now fail cleanly on it.
    closed_.push_back(std::move(it->second.connection));
    // Comes after the move, since erasing destroys the entry and invalidates the iterator.
    entries_.erase(it);
  }
  return s;
}

std::vector<int> Handles::open_handles() const {
  std::vector<int> out;
  out.reserve(entries_.size());
  for (const auto& [n, e] : entries_) out.push_back(n);
  return out;
}

}  // namespace sql

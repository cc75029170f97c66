// sql::Handles: the numbered SQL connections of the running program, as the platform keeps
// them: SQLSTRINGCONNECT gives a number above 0, ASQLHANDLES lists the open numbers,
// SQLGETPROP(h, "ConnectString" | "ConnectBusy") tells what a number is connected to and
// whether a statement runs on it, SQLDISCONNECT(h) closes it.
//
// Promises:
// - Numbers start at 1 and are never given twice in the life of the table, so a number
//   held after its connection was closed names nothing (get() gives null) rather than
//   another link.
// - The table owns the connections: they close when the table goes. An object holding a
//   number (the server object `sqs`, a cursor adapter) does not own the link.
// - A connection closed through its number stays in memory, closed, until the table goes, so
//   that a cursor or statement still bound to it gets an error rather than a freed link.
// - The connection string kept for reuse matching is the one given; what is shown of it
//   (Connection::connect_string()) has the password masked.
// Not thread-safe: the program runs its statements on one thread.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/odbc/connection.h"

namespace sql {

class Handles {
 public:
  Handles() = default;
  Handles(const Handles&) = delete;
  Handles& operator=(const Handles&) = delete;

  // Opens a shareable connection; its number, or the driver's error (password masked).
  rt::Result<int> connect(std::string connect_string, rt::odbc::ConnectOptions options = {});
  // The connection of an open number; null for a number that is not open.
  rt::odbc::Connection* get(int handle) const;
  // shexist: whether the number is one of the open handles.
  bool exists(int handle) const { return get(handle) != nullptr; }
  // The connection string the number was opened with (unmasked: only for matching, never
  // to be shown); empty for a number that is not open.
  const std::string& connect_string(int handle) const;
  // SQLDISCONNECT(h): closes the link and forgets the number (kept when the close fails); a number
  // that is not open is refused with err::kConnectionHandleInvalid.
  rt::Status disconnect(int handle);
  // ASQLHANDLES: the open numbers, in ascending order.
  std::vector<int> open_handles() const;

 private:
  struct Entry {
    std::string connect_string;
    std::unique_ptr<rt::odbc::Connection> connection;
  };
  std::map<int, Entry> entries_;
  std::vector<std::unique_ptr<rt::odbc::Connection>> closed_;
  int next_ = 1;
};

// shexist(handle): the procedure form of Handles::exists.
inline bool shexist(const Handles& handles, int handle) { return handles.exists(handle); }

}  // namespace sql

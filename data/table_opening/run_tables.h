// data::RunTables: the tables and cursors one run of a window or command opened, closed when the
// run ends (an alias the session had open already is left as it was). Tables open shared, each
// in a free work area under its alias.
#pragma once

#include <string>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace data {

class RunTables {
 public:
  explicit RunTables(rt::Session& session) : session_(session) {}
  ~RunTables();
  RunTables(const RunTables&) = delete;
  RunTables& operator=(const RunTables&) = delete;

  rt::Status open(const std::string& file, const char* alias);
  // A cursor or table the run made otherwise, closed with the others.
  void track(const char* alias);

 private:
  rt::Session& session_;
  std::vector<int> areas_;
};

}  // namespace data

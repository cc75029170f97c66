// Running a grid form's generated statement into its writable cursor `_<form>`.
//
// - StatementRunner: where a statement runs. LocalRunner runs it on the local SQL engine over
//   a data session (runtime/sql), which makes the cursor in the session. ServerRunner rewrites
//   it for the server (data/sql/statement_text/dialect.h) and fetches its rows into a cursor of the
//   session on a connection. Both bind the parameters by name, never paste them into the text:
//   while the statement runs, ?name reads the value of `params` and any other name the session's
//   variables.
// - QueryCache: runs the statement only when its text or its parameters changed since the
//   last run, when the cursor is gone, or when asked (force), and counts the runs.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/value/value.h"

namespace rt {
class Session;
namespace odbc {
class Connection;
}
}  // namespace rt

namespace grid {

using SqlParams = std::map<std::string, rt::Value>;

class StatementRunner {
 public:
  virtual ~StatementRunner() = default;
  // Runs `statement` (a SELECT without INTO) into the writable cursor named `cursor`.
  virtual rt::Status run(std::string_view statement, std::string_view cursor,
                         const SqlParams& params) = 0;
  // Whether the cursor made by the last run is still open (a runner that cannot tell: true).
  virtual bool has(std::string_view cursor) const {
    (void)cursor;
    return true;
  }
};

class LocalRunner : public StatementRunner {
 public:
  explicit LocalRunner(rt::Session& session) : session_(session) {}
  rt::Status run(std::string_view statement, std::string_view cursor,
                 const SqlParams& params) override;
  bool has(std::string_view cursor) const override;

 private:
  rt::Session& session_;
};

// All rows are fetched before run() returns; the cursor's edits stay local.
class ServerRunner : public StatementRunner {
 public:
  ServerRunner(rt::Session& session, rt::odbc::Connection& connection)
      : session_(session), connection_(connection) {}
  rt::Status run(std::string_view statement, std::string_view cursor,
                 const SqlParams& params) override;
  bool has(std::string_view cursor) const override;
  // The server text of the last statement run.
  const std::string& server_text() const { return server_text_; }

 private:
  rt::Session& session_;
  rt::odbc::Connection& connection_;
  std::string server_text_;
};

// While the object lives, ?name in a statement run or re-run on the session reads the value of
// `params` (which must outlive it) before the session's variables.
class ParamBinding {
 public:
  ParamBinding(rt::Session& session, const SqlParams& params);
  ~ParamBinding();
  ParamBinding(const ParamBinding&) = delete;
  ParamBinding& operator=(const ParamBinding&) = delete;

 private:
  struct Scope;
  std::unique_ptr<Scope> scope_;
};

class QueryCache {
 public:
  // Runs the statement when it or its parameters changed, when the cursor is gone, or with
  // `force`; true when it ran. A failed run is not remembered, so the next call runs again.
  rt::Result<bool> run(StatementRunner& runner, std::string_view statement, std::string_view cursor,
                       const SqlParams& params, bool force = false);
  // Forgets the last run: the next call runs.
  void forget();
  // Whether the last run was of this statement, into this cursor, with these parameters.
  bool holds(std::string_view statement, std::string_view cursor, const SqlParams& params) const;
  int runs() const { return runs_; }

 private:
  bool have_ = false;
  std::string statement_, cursor_;
  SqlParams params_;
  int runs_ = 0;
};

}  // namespace grid

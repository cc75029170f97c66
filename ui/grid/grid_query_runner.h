// Running a grid form's generated statement into its writable cursor `_<form>`.
//
// - StatementRunner: where a statement runs. LocalRunner runs it on the local SQL engine over
//   a data session (runtime/sql), which makes the cursor in the session; the parameters are
//   bound by name, never pasted into the text.
// - QueryCache: runs the statement only when its text or its parameters changed since the
//   last run, or when asked (force), and counts the runs.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/value/value.h"

namespace rt {
class Session;
}

namespace grid {

using SqlParams = std::map<std::string, rt::Value>;

class StatementRunner {
 public:
  virtual ~StatementRunner() = default;
  // Runs `statement` (a SELECT without INTO) into the writable cursor named `cursor`.
  virtual rt::Status run(std::string_view statement, std::string_view cursor,
                         const SqlParams& params) = 0;
};

class LocalRunner : public StatementRunner {
 public:
  explicit LocalRunner(rt::Session& session) : session_(session) {}
  rt::Status run(std::string_view statement, std::string_view cursor,
                 const SqlParams& params) override;

 private:
  rt::Session& session_;
};

class QueryCache {
 public:
  // Runs the statement when it or its parameters changed, or with `force`; true when it ran.
  // A failed run is not remembered, so the next call runs again.
  rt::Result<bool> run(StatementRunner& runner, std::string_view statement, std::string_view cursor,
                       const SqlParams& params, bool force = false);
  // Forgets the last run: the next call runs.
  void forget();
  int runs() const { return runs_; }

 private:
  bool have_ = false;
  std::string statement_, cursor_;
  SqlParams params_;
  int runs_ = 0;
};

}  // namespace grid

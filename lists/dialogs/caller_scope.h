// lists::CallerScope: a routine's own variables as the session's caller scope while it lives;
// the scope that was there before comes back when it ends.
#pragma once

#include "runtime/expr/resolver.h"
#include "runtime/session/session.h"

namespace lists {

class CallerScope {
 public:
  CallerScope(rt::Session& session, rt::Resolver& scope)
      : session_(session), was_(session.outer()) {
    session.set_outer(&scope);
  }
  ~CallerScope() { session_.set_outer(was_); }
  CallerScope(const CallerScope&) = delete;
  CallerScope& operator=(const CallerScope&) = delete;

 private:
  rt::Session& session_;
  rt::Resolver* was_;
};

}  // namespace lists

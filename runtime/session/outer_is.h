// rt::OuterIs: the session's outer resolver is another one for the span of a scope (an insert
// that reads its values by name) and the one it had again on every path out.
#pragma once

#include "runtime/session/session.h"

namespace rt {

class OuterIs {
 public:
  OuterIs(Session& s, Resolver* r) : s_(s), old_(s.outer()) { s.set_outer(r); }
  ~OuterIs() { s_.set_outer(old_); }
  OuterIs(const OuterIs&) = delete;
  OuterIs& operator=(const OuterIs&) = delete;

 private:
  Session& s_;
  Resolver* old_;
};

}  // namespace rt

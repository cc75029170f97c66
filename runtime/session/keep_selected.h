// rt::KeepSelected: selects again, when it goes out of scope, the work area that was selected
// when it was made, on every path out of a procedure that selects others on its way.
// release() keeps whatever area is selected then instead.
#pragma once

#include "runtime/session/session.h"

namespace rt {

class KeepSelected {
 public:
  explicit KeepSelected(Session& s) : s_(s), n_(s.selected()) {}
  ~KeepSelected() {
    if (keep_) (void)s_.select(n_);
  }
  KeepSelected(const KeepSelected&) = delete;
  KeepSelected& operator=(const KeepSelected&) = delete;

  void release() { keep_ = false; }

 private:
  Session& s_;
  int n_;
  bool keep_ = true;
};

}  // namespace rt

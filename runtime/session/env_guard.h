// rt::EnvGuard: the promise every routine of the system makes, that it leaves the data
// environment as it found it. Made at the start of a routine, it saves the selected work
// area and, for each area it is told about, the order, filter, relations and record pointer;
// its destructor puts them back (the pointer on the same record, or at EOF when it was
// there), even when the routine leaves through an error. An area closed meanwhile is skipped;
// nothing is restored in areas the guard was not told about.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/session/session.h"

namespace rt {

class EnvGuard {
 public:
  explicit EnvGuard(Session& session, std::initializer_list<std::string_view> aliases = {});
  ~EnvGuard();
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

  // Also saves (and later restores) this area; the current area when empty.
  void keep(std::string_view alias = {});

 private:
  struct AreaState {
    std::string alias;
    std::string order;
    std::string filter;
    std::vector<Relation> relations;
    int32_t recno = 0;
    bool eof = false;
  };

  Session& session_;
  int selected_;
  std::vector<AreaState> areas_;
};

}  // namespace rt

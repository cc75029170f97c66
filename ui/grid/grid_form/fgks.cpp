/*
 * Keeps the sessions in a map under the lower-cased form name; release destroys the session, so a
 * reference obtained from session() must not be used after it.
 */
#include "ui/grid/grid_form/fgks.h"

#include "runtime/value/ascii.h"

namespace grid {

std::string fgks_name(std::string_view form) { return rt::ascii_lower(form) + "_ds"; }

rt::Session& Fgks::session(std::string_view form) {
  std::unique_ptr<rt::Session>& s = sessions_[fgks_name(form)];
  if (!s) s = std::make_unique<rt::Session>(rt::Settings{}, temp_);
  return *s;
}

bool Fgks::has(std::string_view form) const { return sessions_.count(fgks_name(form)) > 0; }

void Fgks::release(std::string_view form) { sessions_.erase(fgks_name(form)); }

}  // namespace grid

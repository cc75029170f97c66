/*
 * Folds each module and procedure pair into one string key, which registration and both lookups
 * share, so they match names alike.
 */
#include "ui/grid/grid_widget/host_registry.h"

#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace grid {

namespace {
std::string_view trimmed(std::string_view s) { return rt::trim_blanks(s); }
}  // namespace

std::string HostRegistry::key(std::string_view module, std::string_view procedure) {
  std::string k = rt::ascii_lower(trimmed(module));
  // The NUL keeps the two names apart: without it, "ab" with "c" and "a" with "bc" would share a
  // key.
  k += '\0';
  k += rt::ascii_lower(trimmed(procedure));
  return k;
}

void HostRegistry::add(std::string_view module, std::string_view procedure, HostProc proc) {
  procs_[key(module, procedure)] = std::move(proc);
}

bool HostRegistry::has(std::string_view module, std::string_view procedure) const {
  return procs_.find(key(module, procedure)) != procs_.end();
}

std::optional<bool> HostRegistry::call(std::string_view module, std::string_view procedure,
                                       HostCall& args) const {
  auto it = procs_.find(key(module, procedure));
  // An empty function counts as missing here, since invoking it would throw
  // std::bad_function_call.
  if (it == procs_.end() || !it->second) return std::nullopt;
  return it->second(args);
}

}  // namespace grid

#include "runtime/mem/name_pattern.h"

#include "runtime/value/wildcard.h"

namespace rt::mem {

bool name_matches(std::string_view name, std::string_view pattern) {
  return wildcard_match(name, pattern, true);
}

}  // namespace rt::mem

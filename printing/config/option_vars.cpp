/*
 * Looks up option variables by a linear, case-insensitive search that reading and setting share,
 * so a name restored in capitals is updated in place and not added a second time.
 */
#include "printing/config/option_vars.h"

#include <string>

#include "runtime/value/ascii.h"

namespace printing {
namespace {

// One body serves const and mutable vectors. The pointer leads into the vector, so adding a
// variable can invalidate it.
template <class Vars>
auto* find(Vars& vars, std::string_view name) {
  const std::string want = rt::ascii_lower(name);
  for (auto& v : vars) {
    if (rt::ascii_lower(v.name) == want) return &v;
  }
  // The cast gives this return the same type as &v, as the deduced return type requires; vars[0]
  // is not evaluated, so an empty vector is fine.
  return static_cast<decltype(&vars[0])>(nullptr);
}

}  // namespace

const rt::Value* option_var(const std::vector<rt::mem::Variable>& vars, std::string_view name) {
  const rt::mem::Variable* v = find(vars, name);
  // An array of that name counts as missing.
  return v && !v->is_array() ? &v->value() : nullptr;
}

bool option_flag(const std::vector<rt::mem::Variable>& vars, std::string_view name,
                 bool otherwise) {
  const rt::Value* v = option_var(vars, name);
  if (!v || v->type() != rt::Type::Logical || v->is_null()) return otherwise;
  return v->logical();
}

void set_option_var(std::vector<rt::mem::Variable>& vars, std::string_view name, rt::Value value) {
  if (rt::mem::Variable* v = find(vars, name)) {
    // The stored name keeps its case; only the content is replaced, even if it was an array.
    v->content = std::move(value);
    return;
  }
  vars.push_back(rt::mem::Variable{rt::ascii_lower(name), std::move(value)});
}

}  // namespace printing

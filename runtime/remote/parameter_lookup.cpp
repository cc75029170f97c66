#include "runtime/remote/parameter_lookup.h"

#include "runtime/expr/expression.h"

namespace rt::remote {

odbc::ParameterLookup resolver_lookup(Resolver& resolver, const Settings& settings) {
  return [&resolver, &settings](std::string_view name) -> std::optional<Value> {
    auto e = Expression::compile(name, settings);
    if (!e) return std::nullopt;
    auto v = e->eval(resolver, settings);
    if (!v) return std::nullopt;
    return std::move(v).value();
  };
}

}  // namespace rt::remote

// The values of a pass-through statement's ?name parameters, read through a resolver at the
// moment the statement runs: `?x` and `?m.x` are variables (a bare name may also be a field
// of the current area), `?o.prop` the property of an object, as the expression language reads
// them. A name that does not evaluate is reported by the statement as an unknown variable.
#pragma once

#include "runtime/expr/resolver.h"
#include "runtime/odbc/parameters.h"
#include "runtime/value/settings.h"

namespace rt::remote {

// The resolver and settings must outlive the lookup.
odbc::ParameterLookup resolver_lookup(Resolver& resolver, const Settings& settings);

}  // namespace rt::remote

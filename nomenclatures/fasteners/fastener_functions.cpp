/*
 * Makes the fastener parsers callable by name through the function registry. Each registered
 * callable checks its text arguments, calls the parser and wraps the result as a runtime value; a
 * bad argument comes back as an error. The scope object adds the layer for a limited time and
 * removes it only if it was the one to add it.
 */
#include "nomenclatures/fasteners/fastener_functions.h"

#include <fmt/format.h>

#include <algorithm>

#include "nomenclatures/fasteners/fastener_parser.h"

namespace nom {

namespace {

// The index counts from 0 but the message from 1: a missing finish code in srfx, index 1, is
// reported as argument 2.
rt::Result<std::string> text_arg(const rt::ExternalCall& c, size_t i) {
  if (i >= c.args.size() || !c.args[i].is_text())
    return rt::Error(rt::err::kFunctionArgument,
                     fmt::format("{}(): argument {} must be a text", c.name, i + 1));
  return c.args[i].text();
}

// The two overloads let of_text() serve parsers that return numbers and parsers that return text;
// the parser's return type decides.
rt::Value to_value(const rt::Decimal& n) { return rt::Value::numeric(n); }
rt::Value to_value(std::string t) { return rt::Value::character(std::move(t)); }

// A function of one text argument.
template <class Fn>
rt::Callable of_text(Fn fn) {
  return [fn](const rt::ExternalCall& c) -> rt::Result<rt::Value> {
    auto t = text_arg(c, 0);
    if (!t) return t.error();
    return to_value(fn(*t));
  };
}

}  // namespace

void add_fastener_functions(rt::FunctionRegistry& registry, std::string_view layer) {
  registry.add(layer, "din", of_text([](std::string_view t) { return din(t); }));
  registry.add(layer, "grp", of_text([](std::string_view t) { return grp(t); }));
  registry.add(layer, "dia", of_text([](std::string_view t) { return dia(t); }));
  registry.add(layer, "lng", of_text([](std::string_view t) { return lng(t); }));
  registry.add(layer, "gsrf", of_text([](std::string_view t) { return gsrf(t); }));
  registry.add(layer, "srf", of_text([](std::string_view t) { return srf(t); }));
  registry.add(layer, "srfx", [](const rt::ExternalCall& c) -> rt::Result<rt::Value> {
    auto t = text_arg(c, 0);
    if (!t) return t.error();
    auto cid = text_arg(c, 1);
    if (!cid) return cid.error();
    int wc = -1;
    // The last two arguments are optional. If missing or of another type they raise no error but
    // fall back to -1 and false.
    if (c.args.size() > 2 && c.args[2].is_number()) wc = static_cast<int>(c.args[2].as_int());
    const bool znx = c.args.size() > 3 && c.args[3].type() == rt::Type::Logical &&
                     !c.args[3].is_null() && c.args[3].logical();
    return rt::Value::character(srfx(*t, *cid, wc, znx));
  });
}

FastenerFunctionsScope::FastenerFunctionsScope(rt::FunctionRegistry& registry)
    : registry_(registry) {
  const auto layers = registry.layers();
  // If the layer is already there, as with a nested scope, opened_ stays false and the inner
  // scope's end does not take the functions away from the outer one.
  opened_ = std::find(layers.begin(), layers.end(), kFastenerLayer) == layers.end();
  if (opened_) add_fastener_functions(registry);
}

FastenerFunctionsScope::~FastenerFunctionsScope() {
  if (opened_) (void)registry_.remove_layer(kFastenerLayer);
}

}  // namespace nom

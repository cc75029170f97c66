#include "nomenclatures/fasteners/fastener_functions.h"

#include <fmt/format.h>

#include <algorithm>

#include "nomenclatures/fasteners/fastener_parser.h"

namespace nom {

namespace {

rt::Result<std::string> text_arg(const rt::ExternalCall& c, size_t i) {
  if (i >= c.args.size() || !c.args[i].is_text())
    return rt::Error(rt::err::kFunctionArgument,
                     fmt::format("{}(): argument {} must be a text", c.name, i + 1));
  return c.args[i].text();
}

template <class Fn>
rt::Callable number_of_text(Fn fn) {
  return [fn](const rt::ExternalCall& c) -> rt::Result<rt::Value> {
    auto t = text_arg(c, 0);
    if (!t) return t.error();
    return rt::Value::numeric(fn(*t));
  };
}

template <class Fn>
rt::Callable text_of_text(Fn fn) {
  return [fn](const rt::ExternalCall& c) -> rt::Result<rt::Value> {
    auto t = text_arg(c, 0);
    if (!t) return t.error();
    return rt::Value::character(fn(*t));
  };
}

}  // namespace

void add_fastener_functions(rt::FunctionRegistry& registry, std::string_view layer) {
  registry.add(layer, "din", number_of_text([](std::string_view t) { return din(t); }));
  registry.add(layer, "grp", number_of_text([](std::string_view t) { return grp(t); }));
  registry.add(layer, "dia", number_of_text([](std::string_view t) { return dia(t); }));
  registry.add(layer, "lng", number_of_text([](std::string_view t) { return lng(t); }));
  registry.add(layer, "gsrf", text_of_text([](std::string_view t) { return gsrf(t); }));
  registry.add(layer, "srf", text_of_text([](std::string_view t) { return srf(t); }));
  registry.add(layer, "srfx", [](const rt::ExternalCall& c) -> rt::Result<rt::Value> {
    auto t = text_arg(c, 0);
    if (!t) return t.error();
    auto cid = text_arg(c, 1);
    if (!cid) return cid.error();
    int wc = -1;
    if (c.args.size() > 2 && c.args[2].is_number()) wc = static_cast<int>(c.args[2].as_int());
    const bool znx = c.args.size() > 3 && c.args[3].type() == rt::Type::Logical &&
                     !c.args[3].is_null() && c.args[3].logical();
    return rt::Value::character(srfx(*t, *cid, wc, znx));
  });
}

FastenerFunctionsScope::FastenerFunctionsScope(rt::FunctionRegistry& registry)
    : registry_(registry) {
  const auto layers = registry.layers();
  opened_ = std::find(layers.begin(), layers.end(), kFastenerLayer) == layers.end();
  if (opened_) add_fastener_functions(registry);
}

FastenerFunctionsScope::~FastenerFunctionsScope() {
  if (opened_) (void)registry_.remove_layer(kFastenerLayer);
}

}  // namespace nom

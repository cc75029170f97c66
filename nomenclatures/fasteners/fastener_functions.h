// The fastener parsing functions (fastener_parser.h) as a procedure layer that callers reach
// by the attribute's name: din, grp, dia, lng, gsrf, srf with one text argument, srfx with the
// text, the finish code, the word count and the zinc rule. The certificate window opens the
// layer while it runs and puts the previous set back afterwards.
#pragma once

#include <string_view>

#include "runtime/expr/function_registry.h"

namespace nom {

inline constexpr std::string_view kFastenerLayer = "surub";

// Adds the functions to `layer` of the registry.
void add_fastener_functions(rt::FunctionRegistry& registry,
                            std::string_view layer = kFastenerLayer);

// The layer opened for a scope: a layer the registry did not have goes again at the end; one
// it had already stays as it was.
class [[nodiscard]] FastenerFunctionsScope {
 public:
  explicit FastenerFunctionsScope(rt::FunctionRegistry& registry);
  ~FastenerFunctionsScope();
  FastenerFunctionsScope(const FastenerFunctionsScope&) = delete;
  FastenerFunctionsScope& operator=(const FastenerFunctionsScope&) = delete;

 private:
  rt::FunctionRegistry& registry_;
  bool opened_ = false;
};

}  // namespace nom

// The platform's built-in functions (text, number, date, conversion, type tests, TRANSFORM,
// IIF and the like) as one table the compiler binds calls to, and as a service for other
// layers that need a function by name (the local SQL engine registers them in SQLite).
//
// Names are found in full or cut to four letters or more, as the platform allows (UPPE(),
// ALLT(), TRAN(), ROUN()); an exact name wins over an abbreviation. Functions the table does
// not hold (work-area functions, user functions) are the resolver's (Resolver::call).
// Nulls: unless a function says otherwise (ISNULL, NVL, EVL, VARTYPE, TYPE, EMPTY, IIF...),
// a null argument gives a null result. Text works on bytes of Settings::code_page.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/expr/resolver.h"
#include "runtime/value/settings.h"
#include "runtime/value/value.h"

namespace rt {

// What a built-in function sees of its call.
struct CallContext {
  Resolver* resolver;  // may be null (SQL bridge): functions that need names then fail cleanly
  const Settings& settings;
  // The name as written for arguments that were a bare name (ALINES(a, ...)), else empty.
  std::span<const std::string_view> arg_names;
};

using BuiltinFunction = Result<Value> (*)(CallContext& ctx, std::span<const Value> args);

struct FunctionInfo {
  enum Flags : uint8_t {
    kNone = 0,
    kTakesNulls = 1,  // gets null arguments instead of a null result
    kLazy = 2,        // the evaluator handles it (IIF, ICASE): fn is null
    kNeedsNames = 4,  // gets arg_names (an array or alias passed by name)
  };
  std::string_view name;  // upper case, full name
  BuiltinFunction fn;
  int8_t min_args;
  int8_t max_args;  // -1: any number
  uint8_t flags;
  Type null_type;  // the type of the null a null argument gives
};

// The function for a lower- or upper-case name, full or abbreviated to 4+ letters; nullptr
// when the library has none.
const FunctionInfo* find_function(std::string_view name);

// Calls a built-in by name with evaluated arguments, checking the argument count and applying
// the null rule. An unknown name is err::kFunctionNotFound; the message names the function.
Result<Value> call_function(std::string_view name, std::span<const Value> args,
                            const Settings& settings, Resolver* resolver = nullptr);
// The same for a function found before (a caller that calls one name many times finds it
// once).
Result<Value> call_function(const FunctionInfo& f, std::span<const Value> args,
                            const Settings& settings, Resolver* resolver = nullptr);

}  // namespace rt

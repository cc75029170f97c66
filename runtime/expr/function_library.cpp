#include "runtime/expr/function_library.h"

#include <fmt/format.h>

#include "runtime/expr/builtins.h"
#include "runtime/value/ascii.h"

namespace rt {
namespace {

using F = FunctionInfo;
constexpr auto C = Type::Character;
constexpr auto N = Type::Numeric;
constexpr auto D = Type::Date;
constexpr auto T = Type::DateTime;
constexpr auto L = Type::Logical;

// Where a cut name fits several functions the first one listed wins, so the older and more
// used of two names comes first (GETW is GETWORDCOUNT).
constexpr FunctionInfo kFunctions[] = {
    {"ALLTRIM", fn::alltrim, 1, 1, F::kNone, C},
    {"LTRIM", fn::ltrim, 1, 1, F::kNone, C},
    {"RTRIM", fn::rtrim, 1, 1, F::kNone, C},
    {"TRIM", fn::rtrim, 1, 1, F::kNone, C},
    {"UPPER", fn::upper, 1, 1, F::kNone, C},
    {"LOWER", fn::lower, 1, 1, F::kNone, C},
    {"PROPER", fn::proper, 1, 1, F::kNone, C},
    {"LEFT", fn::left, 2, 2, F::kNone, C},
    {"RIGHT", fn::right, 2, 2, F::kNone, C},
    {"SUBSTR", fn::substr, 2, 3, F::kNone, C},
    {"LEN", fn::len, 1, 1, F::kNone, N},
    {"AT", fn::at, 2, 3, F::kNone, N},
    {"ATC", fn::atc, 2, 3, F::kNone, N},
    {"RAT", fn::rat, 2, 3, F::kNone, N},
    {"OCCURS", fn::occurs, 2, 2, F::kNone, N},
    {"STRTRAN", fn::strtran, 2, 6, F::kNone, C},
    {"CHRTRAN", fn::chrtran, 3, 3, F::kNone, C},
    {"PADL", fn::padl, 2, 3, F::kNone, C},
    {"PADR", fn::padr, 2, 3, F::kNone, C},
    {"PADC", fn::padc, 2, 3, F::kNone, C},
    {"REPLICATE", fn::replicate, 2, 2, F::kNone, C},
    {"SPACE", fn::space, 1, 1, F::kNone, C},
    {"CHR", fn::chr, 1, 1, F::kNone, C},
    {"ASC", fn::asc, 1, 1, F::kNone, N},
    {"ISALPHA", fn::isalpha, 1, 1, F::kNone, L},
    {"ISDIGIT", fn::isdigit, 1, 1, F::kNone, L},
    {"ISUPPER", fn::isupper, 1, 1, F::kNone, L},
    {"ISLOWER", fn::islower, 1, 1, F::kNone, L},
    {"LIKE", fn::like, 2, 2, F::kNone, L},
    {"GETWORDCOUNT", fn::getwordcount, 1, 2, F::kNone, N},
    {"GETWORDNUM", fn::getwordnum, 2, 3, F::kNone, C},
    {"STREXTRACT", fn::strextract, 2, 5, F::kNone, C},
    {"STUFF", fn::stuff, 4, 4, F::kNone, C},
    {"STRCONV", fn::strconv, 2, 3, F::kNone, C},
    {"TEXTMERGE", fn::textmerge, 1, 1, F::kNone, C},
    {"INLIST", fn::inlist, 2, -1, F::kTakesNulls, L},
    {"BETWEEN", fn::between, 3, 3, F::kNone, L},
    {"MAX", fn::max, 2, -1, F::kNone, N},
    {"MIN", fn::min, 2, -1, F::kNone, N},
    {"ABS", fn::abs, 1, 1, F::kNone, N},
    {"INT", fn::int_, 1, 1, F::kNone, N},
    {"ROUND", fn::round, 2, 2, F::kNone, N},
    {"MOD", fn::mod, 2, 2, F::kNone, N},
    {"CEILING", fn::ceiling, 1, 1, F::kNone, N},
    {"FLOOR", fn::floor, 1, 1, F::kNone, N},
    {"SIGN", fn::sign, 1, 1, F::kNone, N},
    {"RGB", fn::rgb, 3, 3, F::kNone, N},
    {"DATE", fn::date_, 0, 3, F::kNone, D},
    {"DATETIME", fn::datetime_, 0, 6, F::kNone, T},
    {"TIME", fn::time, 0, 1, F::kNone, C},
    {"SECONDS", fn::seconds, 0, 0, F::kNone, N},
    {"DAY", fn::day, 1, 1, F::kNone, N},
    {"MONTH", fn::month, 1, 1, F::kNone, N},
    {"YEAR", fn::year, 1, 1, F::kNone, N},
    {"DOW", fn::dow, 1, 2, F::kNone, N},
    {"CDOW", fn::cdow, 1, 1, F::kNone, C},
    {"CMONTH", fn::cmonth, 1, 1, F::kNone, C},
    {"DTOC", fn::dtoc, 1, 2, F::kNone, C},
    {"DTOS", fn::dtos, 1, 1, F::kNone, C},
    {"CTOD", fn::ctod, 1, 1, F::kNone, D},
    {"TTOC", fn::ttoc, 1, 2, F::kNone, C},
    {"CTOT", fn::ctot, 1, 1, F::kNone, T},
    {"GOMONTH", fn::gomonth, 2, 2, F::kNone, D},
    {"TTOD", fn::ttod, 1, 1, F::kNone, D},
    {"DTOT", fn::dtot, 1, 1, F::kNone, T},
    {"HOUR", fn::hour, 1, 1, F::kNone, N},
    {"MINUTE", fn::minute, 1, 1, F::kNone, N},
    {"SEC", fn::sec, 1, 1, F::kNone, N},
    {"STR", fn::str, 1, 3, F::kNone, C},
    {"VAL", fn::val, 1, 1, F::kNone, N},
    {"TRANSFORM", fn::transform, 1, 2, F::kTakesNulls, C},
    {"CAST", fn::cast, 2, 4, F::kTakesNulls, N},
    {"ALEN", fn::alen, 1, 2, F::kNeedsNames, N},
    {"ASCAN", fn::ascan, 2, 6, F::kNeedsNames | F::kTakesNulls, N},
    {"ASORT", fn::asort, 1, 5, F::kNeedsNames, N},
    {"AINS", fn::ains, 2, 3, F::kNeedsNames, N},
    {"ADEL", fn::adel, 2, 3, F::kNeedsNames, N},
    {"ACOPY", fn::acopy, 2, 5, F::kNeedsNames, N},
    {"AELEMENT", fn::aelement, 2, 3, F::kNeedsNames, N},
    {"ASUBSCRIPT", fn::asubscript, 3, 3, F::kNeedsNames, N},
    {"ALINES", fn::alines, 2, -1, F::kNeedsNames, N},
    {"IIF", nullptr, 3, 3, F::kLazy, L},
    {"ICASE", nullptr, 2, -1, F::kLazy, L},
    {"TYPE", fn::type, 1, 2, F::kTakesNulls, C},
    {"VARTYPE", fn::vartype, 1, 2, F::kTakesNulls, C},
    {"EMPTY", fn::empty, 1, 1, F::kTakesNulls, L},
    {"ISNULL", fn::isnull, 1, 1, F::kTakesNulls, L},
    {"NVL", fn::nvl, 2, 2, F::kTakesNulls, L},
    {"EVL", fn::evl, 2, 2, F::kTakesNulls, L},
    {"EVALUATE", fn::evaluate, 1, 1, F::kNone, L},
    {"PEMSTATUS", fn::pemstatus, 3, 3, F::kNone, L},
    {"ADDPROPERTY", fn::addproperty, 2, 3, F::kNone, L},
    {"SET", fn::set, 1, 2, F::kNone, C},
};

}  // namespace

const FunctionInfo* find_function(std::string_view name) {
  std::string u = ascii_upper(name);
  for (const FunctionInfo& f : kFunctions) {
    if (f.name == u) return &f;
  }
  if (u.size() < 4) return nullptr;
  for (const FunctionInfo& f : kFunctions) {
    if (f.name.starts_with(u)) return &f;
  }
  return nullptr;
}

namespace {

// Callers with evaluated arguments (the SQL bridge) get the lazy two without the laziness.
Result<Value> call_lazy(const FunctionInfo* f, std::string_view written,
                        std::span<const Value> args) {
  if (f && f->name == "IIF" && args.size() == 3) return is_true(args[0]) ? args[1] : args[2];
  if (f && f->name == "ICASE" && args.size() >= 2) {
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
      if (is_true(args[i])) return args[i + 1];
    }
    return args.size() % 2 ? args.back() : Value::null(Type::Logical);
  }
  return Error(err::kFunctionNotFound, fmt::format("Function {}() is not known", written));
}

}  // namespace

Result<Value> call_function(std::string_view name, std::span<const Value> args,
                            const Settings& settings, Resolver* resolver) {
  const FunctionInfo* f = find_function(name);
  if (!f || !f->fn) return call_lazy(f, name, args);
  return call_function(*f, args, settings, resolver);
}

Result<Value> call_function(const FunctionInfo& info, std::span<const Value> args,
                            const Settings& settings, Resolver* resolver) {
  const FunctionInfo* f = &info;
  if (!f->fn) return call_lazy(f, f->name, args);
  int n = static_cast<int>(args.size());
  if (n < f->min_args || (f->max_args >= 0 && n > f->max_args)) {
    return Error(err::kFunctionArgument,
                 fmt::format("{}(): wrong number of arguments ({})", f->name, n));
  }
  if (!(f->flags & FunctionInfo::kTakesNulls)) {
    for (const Value& v : args) {
      if (v.is_null()) return Value::null(f->null_type);
    }
  }
  CallContext ctx{resolver, settings, {}};
  try {
    auto r = f->fn(ctx, args);
    if (!r) return Error(r.error().number, fmt::format("{}(): {}", f->name, r.error().message));
    return r;
  } catch (const Exception& e) {
    return Error(e.error().number, fmt::format("{}(): {}", f->name, e.error().message));
  }
}

}  // namespace rt

// Type tests, null handling, run-time evaluation and the object functions.
#include "runtime/expr/builtins.h"
#include "runtime/expr/expression.h"
#include "runtime/expr/object.h"

namespace rt::fn {
namespace {

// TYPE()'s letter for a value: a null keeps its own type's letter.
char type_letter(const Value& v) {
  switch (v.type()) {
    case Type::Float:
    case Type::Double:
      return 'N';
    case Type::Varchar:
      return 'C';
    default:
      return static_cast<char>(v.type());
  }
}

Result<std::shared_ptr<Object>> object_arg(Args a, size_t i) {
  if (a[i].type() != Type::Object || a[i].is_null() || !a[i].object()) {
    return bad_arg(i, "an object");
  }
  return a[i].object();
}

}  // namespace

Result<Value> type(CallContext& ctx, Args a) {
  if (a[0].is_null()) return Value::character("X");
  RT_FN_TRY(t, text(a, 0));
  if (!ctx.resolver) return Value::character("U");
  auto e = Expression::compile(t, ctx.settings);
  if (!e) return Value::character("U");
  auto v = e->eval(*ctx.resolver, ctx.settings);
  if (!v || v->is_unknown()) return Value::character("U");
  return Value::character(std::string(1, type_letter(*v)));
}
Result<Value> vartype(CallContext&, Args a) {
  bool null_type = false;
  if (a.size() > 1) {
    RT_FN_TRY(b, logical(a, 1));
    null_type = b;
  }
  if (a[0].is_null() && null_type) return Value::character(std::string(1, type_letter(a[0])));
  return Value::character(std::string(1, a[0].vartype()));
}
Result<Value> empty(CallContext&, Args a) {
  return Value::logical(!a[0].is_null() && a[0].empty());
}
Result<Value> isnull(CallContext&, Args a) { return Value::logical(a[0].is_null()); }
Result<Value> nvl(CallContext&, Args a) { return a[0].is_null() ? a[1] : a[0]; }
Result<Value> evl(CallContext&, Args a) { return a[0].is_null() || a[0].empty() ? a[1] : a[0]; }
Result<Value> evaluate(CallContext& ctx, Args a) {
  RT_FN_TRY(t, text(a, 0));
  if (!ctx.resolver) return Error(err::kFunctionArgument, "no names to evaluate in this context");
  return rt::evaluate(t, *ctx.resolver, ctx.settings);
}
Result<Value> pemstatus(CallContext&, Args a) {
  RT_FN_TRY(o, object_arg(a, 0));
  RT_FN_TRY(name, text(a, 1));
  RT_FN_TRY(what, whole(a, 2));
  if (what != 5) return bad_arg(2, "5 (member exists)");
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return Value::logical(o->has_member(lower));
}
Result<Value> addproperty(CallContext&, Args a) {
  RT_FN_TRY(o, object_arg(a, 0));
  RT_FN_TRY(name, text(a, 1));
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto s = o->add_property(lower, a.size() > 2 ? a[2] : Value::logical(false));
  if (!s) return s.error();
  return Value::logical(true);
}

}  // namespace rt::fn

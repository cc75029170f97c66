// Type tests, null handling, run-time evaluation and the object functions.
#include "runtime/expr/builtins.h"
#include "runtime/expr/expression.h"
#include "runtime/expr/object.h"
#include "runtime/value/ascii.h"
#include "runtime/value/settings.h"

namespace rt::fn {
namespace {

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
  bool array_kind = false;
  if (a.size() > 1) {
    RT_FN_TRY(k, whole(a, 1));
    array_kind = k == 1;
  }
  std::string name = ascii_lower(t);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(0, 1);
  if (ctx.resolver->is_array(name)) {
    // TYPE("a", 1) asks whether it is an array; TYPE("a") gives its first element's type.
    if (array_kind) return Value::character("A");
    auto first = ctx.resolver->array_element(name, 1, 0);
    return Value::character(first ? std::string(1, first->type_letter()) : "U");
  }
  if (array_kind) return Value::character("U");
  auto e = Expression::compile(t, ctx.settings);
  if (!e) return Value::character("U");
  auto v = e->eval(*ctx.resolver, ctx.settings);
  if (!v || v->is_unknown()) return Value::character("U");
  return Value::character(std::string(1, v->type_letter()));
}
Result<Value> vartype(CallContext&, Args a) {
  bool null_type = false;
  if (a.size() > 1) {
    RT_FN_TRY(b, logical(a, 1));
    null_type = b;
  }
  if (a[0].is_null() && null_type) return Value::character(std::string(1, a[0].type_letter()));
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
  return Value::logical(o->has_member(ascii_lower(name)));
}
Result<Value> addproperty(CallContext&, Args a) {
  RT_FN_TRY(o, object_arg(a, 0));
  RT_FN_TRY(name, text(a, 1));
  auto s = o->add_property(ascii_lower(name), a.size() > 2 ? a[2] : Value::logical(false));
  if (!s) return s.error();
  return Value::logical(true);
}

// SET("name"[, 1]): the settings an expression knows (rt::Settings); any other name is asked
// of the resolver, which serves the session's own (PATH, DEFAULT, PROCEDURE...).
Result<Value> set(CallContext& ctx, Args a) {
  RT_FN_TRY(name, text(a, 0));
  std::string u = ascii_upper(name);
  while (!u.empty() && u.back() == ' ') u.pop_back();
  const Settings& s = ctx.settings;
  auto on_off = [](bool b) { return Value::character(b ? "ON" : "OFF"); };
  auto is = [&](std::string_view full) { return u.size() >= 4 && full.starts_with(u); };
  static constexpr std::string_view kOrders[] = {"AMERICAN", "ANSI",    "BRITISH", "FRENCH",
                                                 "GERMAN",   "ITALIAN", "JAPAN",   "USA",
                                                 "MDY",      "DMY",     "YMD"};
  if (is("EXACT")) return on_off(s.exact);
  if (u == "ANSI") return on_off(s.ansi);
  if (is("NEAR")) return on_off(s.near);
  if (is("DELETED")) return on_off(s.deleted);
  if (is("EXCLUSIVE")) return on_off(s.exclusive);
  if (is("MULTILOCKS")) return on_off(s.multilocks);
  if (is("SAFETY")) return on_off(s.safety);
  if (is("CENTURY")) return on_off(s.century);
  if (is("DECIMALS")) return Value::numeric(Decimal(s.decimals));
  if (is("REFRESH")) return Value::numeric(Decimal(s.refresh_seconds));
  if (is("POINT")) return Value::character(std::string(1, s.point));
  if (is("SEPARATOR")) return Value::character(std::string(1, s.separator));
  if (is("NULLDISPLAY")) return Value::character(s.null_display);
  if (is("DATE")) {
    return Value::character(std::string(kOrders[static_cast<int>(s.date_order)]));
  }
  if (is("MARK")) {
    if (s.mark) return Value::character(std::string(1, s.mark));
    std::string shown = Date::from_ymd(2001, 2, 3)->dtoc(s);
    auto sep = shown.find_first_not_of("0123456789");
    return Value::character(sep == std::string::npos ? "" : shown.substr(sep, 1));
  }
  if (ctx.resolver) {
    std::string_view names[2] = {};
    auto r =
        ctx.resolver->call(ExternalCall{"set", a, std::span(names, a.size()), s, ctx.resolver});
    if (r) return std::move(*r);
  }
  return bad_arg(0, "the name of a setting");
}

}  // namespace rt::fn

// Number functions and the comparisons that work on any ordered type (INLIST, BETWEEN, MAX,
// MIN). Numbers stay exact decimals; a double (type B) argument keeps to doubles.
#include <cmath>

#include "runtime/expr/builtins.h"
#include "runtime/expr/operators.h"

namespace rt::fn {
namespace {

// The result of a function that keeps its argument's kind of number.
Value same_kind(const Value& like, Decimal d) {
  if (like.type() == Type::Currency) return Value::currency(d);
  return Value::numeric(d);
}

Result<Value> extreme(CallContext& ctx, Args a, int want) {
  const Value* best = &a[0];
  for (size_t i = 1; i < a.size(); ++i) {
    RT_FN_TRY(c, compare_values(a[i], *best, ctx.settings));
    if (c == want) best = &a[i];
  }
  return *best;
}

}  // namespace

Result<Value> inlist(CallContext& ctx, Args a) {
  if (a[0].is_null()) return Value::null(Type::Logical);
  bool saw_null = false;
  for (size_t i = 1; i < a.size(); ++i) {
    RT_FN_TRY(eq, apply(BinaryOp::Eq, a[0], a[i], ctx.settings));
    if (eq.is_null()) {
      saw_null = true;
    } else if (eq.logical()) {
      return Value::logical(true);
    }
  }
  return saw_null ? Value::null(Type::Logical) : Value::logical(false);
}
Result<Value> between(CallContext& ctx, Args a) {
  RT_FN_TRY(lo, compare_values(a[0], a[1], ctx.settings));
  RT_FN_TRY(hi, compare_values(a[0], a[2], ctx.settings));
  return Value::logical(lo >= 0 && hi <= 0);
}
Result<Value> max(CallContext& ctx, Args a) { return extreme(ctx, a, 1); }
Result<Value> min(CallContext& ctx, Args a) { return extreme(ctx, a, -1); }

Result<Value> abs(CallContext&, Args a) {
  if (a[0].type() == Type::Double) return Value::dbl(std::fabs(a[0].as_double()));
  RT_FN_TRY(n, number(a, 0));
  return same_kind(a[0], n.abs());
}
Result<Value> int_(CallContext&, Args a) {
  if (a[0].type() == Type::Double) return Value::dbl(std::trunc(a[0].as_double()));
  RT_FN_TRY(n, number(a, 0));
  return Value::numeric(n.trunc());
}
Result<Value> round(CallContext&, Args a) {
  RT_FN_TRY(d, whole(a, 1));
  if (d < -18 || d > 18) return bad_arg(1, "from -18 to 18");
  if (a[0].type() == Type::Double) {
    auto n = Decimal::from_double(a[0].as_double());
    if (!n) return bad_arg(0, "a finite number");
    return Value::dbl(n->round(static_cast<int>(d)).to_double());
  }
  RT_FN_TRY(n, number(a, 0));
  return same_kind(a[0], n.round(static_cast<int>(d)));
}
Result<Value> mod(CallContext& ctx, Args a) {
  if (!a[0].is_number()) return bad_arg(0, "a number");
  if (!a[1].is_number()) return bad_arg(1, "a number");
  return apply(BinaryOp::Mod, a[0], a[1], ctx.settings);
}
Result<Value> ceiling(CallContext&, Args a) {
  if (a[0].type() == Type::Double) return Value::dbl(std::ceil(a[0].as_double()));
  RT_FN_TRY(n, number(a, 0));
  return Value::numeric(n.ceiling());
}
Result<Value> floor(CallContext&, Args a) {
  if (a[0].type() == Type::Double) return Value::dbl(std::floor(a[0].as_double()));
  RT_FN_TRY(n, number(a, 0));
  return Value::numeric(n.floor());
}
Result<Value> sign(CallContext&, Args a) {
  RT_FN_TRY(n, number(a, 0));
  return Value::numeric(Decimal(n.sign()));
}
Result<Value> rgb(CallContext&, Args a) {
  long long c[3];
  for (size_t i = 0; i < 3; ++i) {
    RT_FN_TRY(v, whole(a, i));
    if (v < 0 || v > 255) return bad_arg(i, "from 0 to 255");
    c[i] = v;
  }
  return Value::numeric(Decimal(c[0] + 256 * c[1] + 65536 * c[2]));
}

}  // namespace rt::fn

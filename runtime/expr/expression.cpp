#include "runtime/expr/expression.h"

#include <fmt/format.h>

#include "runtime/expr/lexer.h"
#include "runtime/expr/object.h"
#include "runtime/expr/operators.h"
#include "runtime/expr/program.h"

namespace rt {
namespace {

using expr::Node;
using expr::Op;
using expr::Program;

enum : uint8_t { kUnbound = 0, kBound = 1, kObjectBase = 2 };

struct Ctx {
  Resolver& r;
  const Settings& s;
  const Program& p;
  const Slot* slots;  // null when evaluating unbound
  const uint8_t* states;
};

Error at(const Ctx& c, const Node& n, const Error& e) {
  return Error(e.number, expr::describe(e.message, c.p.text, n.pos), e.detail);
}
Error at(const Ctx& c, const Node& n, int number, std::string_view what) {
  return Error(number, expr::describe(what, c.p.text, n.pos));
}

Result<Value> eval(const Node& n, const Ctx& c);

Result<Value> property_of(const Ctx& c, const Node& n, const Value& base, std::string_view prop) {
  if (base.type() != Type::Object || base.is_null() || !base.object()) {
    return at(c, n, err::kDataTypeMismatch, fmt::format("'{}' is not an object", prop));
  }
  auto v = base.object()->get_property(prop);
  if (!v) return at(c, n, v.error());
  return v;
}

Result<Value> eval_name(const Node& n, const Ctx& c) {
  const NameUse& u = c.p.names[n.name];
  if (c.states) {
    switch (c.states[n.name]) {
      case kBound: {
        auto v = c.r.value(c.slots[n.name]);
        if (!v) return at(c, n, v.error());
        return v;
      }
      case kObjectBase: {
        auto base = c.r.value(c.slots[n.name]);
        if (!base) return at(c, n, base.error());
        return property_of(c, n, *base, u.name);
      }
      default:
        break;
    }
  }
  auto slot = c.r.bind(NameRef{u.alias, u.name, u.variable_only});
  if (slot) {
    auto v = c.r.value(*slot);
    if (!v) return at(c, n, v.error());
    return v;
  }
  if (!u.alias.empty() && slot.error().number == err::kAliasNotFound) {
    auto base_slot = c.r.bind(NameRef{"", u.alias, false});
    if (base_slot) {
      auto base = c.r.value(*base_slot);
      if (!base) return at(c, n, base.error());
      return property_of(c, n, *base, u.name);
    }
  }
  return at(c, n, slot.error());
}

// Arguments live on the stack for the usual small calls.
class Args {
 public:
  explicit Args(size_t n) : n_(n) {
    if (n > kInline) heap_.resize(n);
  }
  Value& operator[](size_t i) { return n_ > kInline ? heap_[i] : inline_[i]; }
  std::span<const Value> span() const {
    return n_ > kInline ? std::span<const Value>(heap_) : std::span<const Value>(inline_, n_);
  }

 private:
  static constexpr size_t kInline = 6;
  size_t n_;
  Value inline_[kInline];
  std::vector<Value> heap_;
};

Result<int> index_value(const Ctx& c, const Node& n) {
  auto v = eval(n, c);
  if (!v) return v.error();
  if (!v->is_number() || v->is_null()) {
    return at(c, n, err::kDataTypeMismatch, "array subscript is not a number");
  }
  return v->as_int();
}

Result<Value> element(const Node& n, const Ctx& c) {
  if (n.kids.empty() || n.kids.size() > 2) {
    return at(c, n, err::kFunctionArgument,
              fmt::format("'{}': one or two subscripts expected", n.ident));
  }
  auto row = index_value(c, n.kids[0]);
  if (!row) return row.error();
  int col = 0;
  if (n.kids.size() == 2) {
    auto cl = index_value(c, n.kids[1]);
    if (!cl) return cl.error();
    col = *cl;
  }
  auto v = c.r.array_element(n.ident, *row, col);
  if (!v) return at(c, n, v.error());
  return v;
}

Result<Value> external_call(const Node& n, const Ctx& c) {
  if (c.r.is_array(n.ident)) return element(n, c);
  Args args(n.kids.size());
  std::vector<std::string_view> names(n.kids.size());
  for (size_t i = 0; i < n.kids.size(); ++i) {
    names[i] = n.arg_names[i];
    auto v = eval(n.kids[i], c);
    if (!v) {
      if (!names[i].empty()) continue;  // an alias or array by name: the callee decides
      return v.error();
    }
    args[i] = std::move(*v);
  }
  auto r = c.r.call(ExternalCall{n.ident, args.span(), names, c.s});
  if (!r) {
    return at(
        c, n, err::kFunctionNotFound,
        fmt::format("Function {}() is not known (file '{}.prg' does not exist)", n.ident, n.ident));
  }
  if (!*r) return at(c, n, r->error());
  return std::move(*r);
}

Result<Value> builtin(const Node& n, const Ctx& c) {
  const FunctionInfo& f = *n.fn;
  Args args(n.kids.size());
  bool any_null = false;
  bool by_name = f.flags & FunctionInfo::kNeedsNames;
  for (size_t i = 0; i < n.kids.size(); ++i) {
    auto v = eval(n.kids[i], c);
    if (!v) {
      if (by_name && !n.arg_names[i].empty()) continue;  // an array passed by name
      return v.error();
    }
    any_null = any_null || v->is_null();
    args[i] = std::move(*v);
  }
  if (any_null && !(f.flags & FunctionInfo::kTakesNulls)) return Value::null(f.null_type);
  std::vector<std::string_view> names;
  if (by_name) names.assign(n.arg_names.begin(), n.arg_names.end());
  CallContext cc{&c.r, c.s, names};
  try {
    auto r = f.fn(cc, args.span());
    if (!r)
      return at(c, n,
                Error(r.error().number, fmt::format("{}(): {}", f.name, r.error().message),
                      r.error().detail));
    return r;
  } catch (const Exception& e) {
    return at(c, n, Error(e.error().number, fmt::format("{}(): {}", f.name, e.error().message)));
  }
}

Result<Value> logical_operand(const Node& n, const Ctx& c, std::string_view op) {
  auto v = eval(n, c);
  if (!v) return v;
  if (v->type() != Type::Logical) {
    return at(c, n, err::kDataTypeMismatch,
              fmt::format("Operator/operand type mismatch: {} needs a logical value", op));
  }
  return v;
}

BinaryOp binary_of(Op op) {
  switch (op) {
    case Op::Add:
      return BinaryOp::Add;
    case Op::Sub:
      return BinaryOp::Sub;
    case Op::Mul:
      return BinaryOp::Mul;
    case Op::Div:
      return BinaryOp::Div;
    case Op::Mod:
      return BinaryOp::Mod;
    case Op::Pow:
      return BinaryOp::Pow;
    case Op::Eq:
      return BinaryOp::Eq;
    case Op::ExactEq:
      return BinaryOp::ExactEq;
    case Op::Ne:
      return BinaryOp::Ne;
    case Op::Lt:
      return BinaryOp::Lt;
    case Op::Le:
      return BinaryOp::Le;
    case Op::Gt:
      return BinaryOp::Gt;
    case Op::Ge:
      return BinaryOp::Ge;
    default:
      return BinaryOp::Contains;
  }
}

Result<Value> eval(const Node& n, const Ctx& c) {
  switch (n.op) {
    case Op::Literal:
      return n.literal;
    case Op::Name:
      return eval_name(n, c);
    case Op::Property: {
      auto base = eval(n.kids[0], c);
      if (!base) return base;
      return property_of(c, n, *base, n.ident);
    }
    case Op::Method: {
      auto base = eval(n.kids[0], c);
      if (!base) return base;
      if (base->type() != Type::Object || base->is_null() || !base->object()) {
        return at(c, n, err::kDataTypeMismatch,
                  fmt::format("'{}' is called on no object", n.ident));
      }
      std::vector<Value> args;
      for (size_t i = 1; i < n.kids.size(); ++i) {
        auto v = eval(n.kids[i], c);
        if (!v) return v;
        args.push_back(std::move(*v));
      }
      auto r = base->object()->call_method(n.ident, args);
      if (!r) return at(c, n, r.error());
      return r;
    }
    case Op::Index:
      return element(n, c);
    case Op::ArrayOrCall:
      return external_call(n, c);
    case Op::Builtin:
      return builtin(n, c);
    case Op::Iif: {
      auto cond = eval(n.kids[0], c);
      if (!cond) return cond;
      if (cond->type() != Type::Logical) {
        return at(c, n, err::kDataTypeMismatch, "IIF(): the condition is not logical");
      }
      return eval(n.kids[is_true(*cond) ? 1 : 2], c);
    }
    case Op::Icase: {
      size_t pairs = n.kids.size() / 2;
      for (size_t i = 0; i < pairs; ++i) {
        auto cond = eval(n.kids[2 * i], c);
        if (!cond) return cond;
        if (cond->type() != Type::Logical) {
          return at(c, n.kids[2 * i], err::kDataTypeMismatch,
                    "ICASE(): the condition is not logical");
        }
        if (is_true(*cond)) return eval(n.kids[2 * i + 1], c);
      }
      if (n.kids.size() % 2) return eval(n.kids.back(), c);
      return Value::null(Type::Logical);
    }
    case Op::Neg: {
      auto v = eval(n.kids[0], c);
      if (!v) return v;
      auto r = negate(*v);
      if (!r) return at(c, n, r.error());
      return r;
    }
    case Op::Not: {
      auto v = logical_operand(n.kids[0], c, "NOT");
      if (!v || v->is_null()) return v;
      return Value::logical(!v->logical());
    }
    case Op::And:
    case Op::Or: {
      bool is_and = n.op == Op::And;
      std::string_view name = is_and ? "AND" : "OR";
      auto a = logical_operand(n.kids[0], c, name);
      if (!a) return a;
      // .F. AND x is .F., .T. OR x is .T., whatever x is; a null side keeps the other's say.
      if (!a->is_null() && a->logical() != is_and) return a;
      auto b = logical_operand(n.kids[1], c, name);
      if (!b) return b;
      if (!b->is_null() && b->logical() != is_and) return b;
      if (a->is_null() || b->is_null()) return Value::null(Type::Logical);
      return b;
    }
    default: {
      auto a = eval(n.kids[0], c);
      if (!a) return a;
      auto b = eval(n.kids[1], c);
      if (!b) return b;
      auto r = apply(binary_of(n.op), *a, *b, c.s);
      if (!r) return at(c, n, r.error());
      return r;
    }
  }
}

Result<bool> as_condition(const Program& p, Result<Value> v) {
  if (!v) return v.error();
  if (v->type() != Type::Logical) {
    return Error(err::kDataTypeMismatch, expr::describe("The condition is not logical", p.text, 0));
  }
  return is_true(*v);
}

const Settings& default_settings() {
  static const Settings s;
  return s;
}

}  // namespace

Result<Expression> Expression::compile(std::string_view text, const Settings& settings) {
  auto p = expr::parse(text, settings);
  if (!p) return p.error();
  return Expression(std::make_shared<const Program>(std::move(*p)));
}

Result<Expression> Expression::compile(std::string_view text) {
  return compile(text, default_settings());
}

const std::string& Expression::text() const { return p_->text; }
const std::vector<NameUse>& Expression::names() const { return p_->names; }

Result<Value> Expression::eval(Resolver& resolver, const Settings& settings) const {
  Ctx c{resolver, settings, *p_, nullptr, nullptr};
  return rt::eval(p_->root, c);
}

Result<bool> Expression::condition(Resolver& resolver, const Settings& settings) const {
  return as_condition(*p_, eval(resolver, settings));
}

BoundExpression Expression::bind(Resolver& resolver) const {
  size_t n = p_->names.size();
  std::vector<Slot> slots(n, 0);
  std::vector<uint8_t> states(n, kUnbound);
  for (size_t i = 0; i < n; ++i) {
    const NameUse& u = p_->names[i];
    auto s = resolver.bind(NameRef{u.alias, u.name, u.variable_only});
    if (s) {
      slots[i] = *s;
      states[i] = kBound;
    } else if (!u.alias.empty() && s.error().number == err::kAliasNotFound) {
      auto base = resolver.bind(NameRef{"", u.alias, false});
      if (base) {
        slots[i] = *base;
        states[i] = kObjectBase;
      }
    }
  }
  return BoundExpression(*this, resolver, std::move(slots), std::move(states));
}

Result<Value> BoundExpression::eval(const Settings& settings) const {
  Ctx c{*resolver_, settings, *expr_.p_, slots_.data(), states_.data()};
  return rt::eval(expr_.p_->root, c);
}

Result<bool> BoundExpression::condition(const Settings& settings) const {
  return as_condition(*expr_.p_, eval(settings));
}

Result<Value> evaluate(std::string_view text, Resolver& resolver, const Settings& settings) {
  auto e = Expression::compile(text, settings);
  if (!e) return e.error();
  return e->eval(resolver, settings);
}

}  // namespace rt

#include "runtime/expr/expression.h"

#include <fmt/format.h>

#include <new>
#include <optional>

#include "runtime/expr/lexer.h"
#include "runtime/expr/nesting.h"
#include "runtime/expr/object.h"
#include "runtime/expr/operators.h"
#include "runtime/expr/program.h"

namespace rt {

namespace expr {

// A bound condition made only of AND / OR / NOT over relations, laid out flat at bind time:
// a row then walks a few small terms instead of the tree, and a relation of a bound field
// and a text literal knows so without looking at its operands.
struct Term {
  enum Kind : uint8_t { kAnd, kOr, kNot, kRelation };
  Kind kind = kRelation;
  Op op = Op::Eq;
  bool text_field = false;  // a bound field and a non-null text literal
  bool field_left = false;
  uint32_t end = 0;            // index past this term and the terms under it
  Slot slot = 0;               // text_field: the field's slot
  std::string_view text;       // text_field: the literal's text
  FieldInPlace place;          // text_field: where the field lies, when the resolver says
  const Node* node = nullptr;  // kRelation: the relation, for every case the fast ones miss
};

struct Plan {
  std::vector<Term> terms;
};

}  // namespace expr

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
  std::optional<Error> error;  // set when ev() returns false; none built on a row that passes
};

// Every evaluation step writes its value into `out` and returns true, or records the error in
// the context and returns false: values are built once, in place, not passed up in Results.
bool ev(const Node& n, Ctx& c, Value& out);

bool fail_at(Ctx& c, int pos, const Error& e) {
  c.error = Error(e.number, expr::describe(e.message, c.p.text, pos), e.detail);
  return false;
}
bool fail(Ctx& c, const Node& n, const Error& e) { return fail_at(c, n.pos, e); }
bool fail(Ctx& c, const Node& n, int number, std::string_view what) {
  c.error = Error(number, expr::describe(what, c.p.text, n.pos));
  return false;
}

bool take_at(Ctx& c, int pos, Result<Value>&& r, Value& out) {
  if (!r) return fail_at(c, pos, r.error());
  out = std::move(*r);
  return true;
}
bool take(Ctx& c, const Node& n, Result<Value>&& r, Value& out) {
  return take_at(c, n.pos, std::move(r), out);
}

// Resolvers and objects are outside code: an exception from one becomes the error of the
// node that called it, as their contract says it should have been.
template <class F>
bool guarded(Ctx& c, const Node& n, Value& out, F&& f) {
  try {
    return take(c, n, f(), out);
  } catch (const Exception& e) {
    return fail(c, n, e.error());
  }
}

// Room for one Value, built only when used: operands that are literals or peeked fields need
// none, and a filter row then builds no temporary at all.
class Scratch {
 public:
  Scratch() = default;
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  ~Scratch() {
    if (built_) get()->~Value();
  }
  Value& value() {
    if (!built_) {
      new (&raw_) Value();
      built_ = true;
    }
    return *get();
  }

 private:
  Value* get() { return std::launder(reinterpret_cast<Value*>(&raw_)); }
  alignas(Value) unsigned char raw_[sizeof(Value)];
  bool built_ = false;
};

// A literal is used where it stands, a bound field where the resolver keeps it; anything else
// is evaluated into the scratch.
const Value* operand(const Node& n, Ctx& c, Scratch& tmp) {
  if (n.op == Op::Literal) return &n.literal;
  if (n.op == Op::Name && c.states && c.states[n.name] == kBound) {
    if (const Value* v = c.r.peek(c.slots[n.name])) return v;
  }
  Value& v = tmp.value();
  return ev(n, c, v) ? &v : nullptr;
}

bool property_of(Ctx& c, const Node& n, const Value& base, std::string_view prop, Value& out) {
  if (base.type() != Type::Object || base.is_null() || !base.object()) {
    return fail(c, n, err::kDataTypeMismatch, fmt::format("'{}' is not an object", prop));
  }
  return guarded(c, n, out, [&] { return base.object()->get_property(prop); });
}

bool eval_name(const Node& n, Ctx& c, Value& out) {
  const NameUse& u = c.p.names[n.name];
  if (c.states) {
    switch (c.states[n.name]) {
      case kBound:
        if (const Value* v = c.r.peek(c.slots[n.name])) {
          out = *v;
          return true;
        }
        return take(c, n, c.r.value(c.slots[n.name]), out);
      case kObjectBase: {
        Value base;
        if (!take(c, n, c.r.value(c.slots[n.name]), base)) return false;
        return property_of(c, n, base, u.name, out);
      }
      default:
        break;
    }
  }
  auto slot = c.r.bind(NameRef{u.alias, u.name, u.variable_only});
  if (slot) return take(c, n, c.r.value(*slot), out);
  if (!u.alias.empty() && slot.error().number == err::kAliasNotFound) {
    auto base_slot = c.r.bind(NameRef{"", u.alias, false});
    if (base_slot) {
      Value base;
      if (!take(c, n, c.r.value(*base_slot), base)) return false;
      return property_of(c, n, base, u.name, out);
    }
  }
  return fail(c, n, slot.error());
}

// Arguments live on the stack for the usual small calls. Each is built once, by fill(): a
// literal or a peeked field is copied in, anything else evaluated in place.
class Args {
 public:
  explicit Args(size_t n) : n_(n) {
    if (n > kInline) heap_.resize(n);
  }
  ~Args() {
    if (n_ <= kInline) {
      for (size_t i = 0; i < built_; ++i) slot(i)->~Value();
    }
  }
  Args(const Args&) = delete;
  Args& operator=(const Args&) = delete;

  // Fills argument i (in order, from 0); false with the error in c when evaluation fails, the
  // argument then being Unknown.
  bool fill(size_t i, const Node& n, Ctx& c) {
    if (n_ > kInline) return ev(n, c, heap_[i]);
    const Value* ready = nullptr;
    if (n.op == Op::Literal) {
      ready = &n.literal;
    } else if (n.op == Op::Name && c.states && c.states[n.name] == kBound) {
      ready = c.r.peek(c.slots[n.name]);
    }
    if (ready) {
      new (&inline_[i]) Value(*ready);
      ++built_;
      return true;
    }
    new (&inline_[i]) Value();
    ++built_;
    return ev(n, c, *slot(i));
  }
  Value& operator[](size_t i) { return n_ > kInline ? heap_[i] : *slot(i); }
  std::span<const Value> span() {
    return n_ > kInline ? std::span<const Value>(heap_) : std::span<const Value>(slot(0), n_);
  }

 private:
  static constexpr size_t kInline = 6;
  struct alignas(Value) Raw {
    unsigned char bytes[sizeof(Value)];
  };
  Value* slot(size_t i) { return std::launder(reinterpret_cast<Value*>(&inline_[i])); }
  size_t n_;
  size_t built_ = 0;
  Raw inline_[kInline];
  std::vector<Value> heap_;
};

// A subscript: a number whose whole part is 1 or more (a fraction is cut off, as the
// platform does); anything below 1 or beyond what an int holds names no element.
bool index_value(Ctx& c, const Node& n, int& out) {
  Value v;
  if (!ev(n, c, v)) return false;
  if (!v.is_number() || v.is_null()) {
    return fail(c, n, err::kDataTypeMismatch, "array subscript is not a number");
  }
  long long whole = 0;
  if (!v.whole_number(whole) || whole < 1 || whole > INT32_MAX) {
    return fail(c, n, err::kInvalidSubscript,
                fmt::format("Invalid subscript reference: {}", v.display(c.s)));
  }
  out = static_cast<int>(whole);
  return true;
}

bool element(const Node& n, Ctx& c, Value& out) {
  if (n.kids.empty() || n.kids.size() > 2) {
    return fail(c, n, err::kFunctionArgument,
                fmt::format("'{}': one or two subscripts expected", n.ident));
  }
  int row = 0, col = 0;
  if (!index_value(c, n.kids[0], row)) return false;
  if (n.kids.size() == 2 && !index_value(c, n.kids[1], col)) return false;
  return guarded(c, n, out, [&] { return c.r.array_element(n.ident, row, col); });
}

bool external_call(const Node& n, Ctx& c, Value& out) {
  if (c.r.is_array(n.ident)) return element(n, c, out);
  Args args(n.kids.size());
  std::vector<std::string_view> names(n.kids.size());
  for (size_t i = 0; i < n.kids.size(); ++i) {
    names[i] = n.arg_names[i];
    if (!args.fill(i, n.kids[i], c)) {
      if (names[i].empty()) return false;
      args[i] = Value();  // an alias or array by name: the callee decides
    }
  }
  std::optional<Result<Value>> r;
  try {
    r = c.r.call(ExternalCall{n.ident, args.span(), names, c.s, &c.r});
  } catch (const Exception& e) {
    return fail(c, n, e.error());
  }
  if (!r) {
    return fail(
        c, n, err::kFunctionNotFound,
        fmt::format("Function {}() is not known (file '{}.prg' does not exist)", n.ident, n.ident));
  }
  return take(c, n, std::move(*r), out);
}

bool builtin(const Node& n, Ctx& c, Value& out) {
  const FunctionInfo& f = *n.fn;
  Args args(n.kids.size());
  bool any_null = false;
  bool by_name = f.flags & FunctionInfo::kNeedsNames;
  for (size_t i = 0; i < n.kids.size(); ++i) {
    if (!args.fill(i, n.kids[i], c)) {
      if (!by_name || n.arg_names[i].empty()) return false;
      args[i] = Value();  // an array passed by name
    }
    any_null = any_null || args[i].is_null();
  }
  if (any_null && !(f.flags & FunctionInfo::kTakesNulls)) {
    out = Value::null(f.null_type);
    return true;
  }
  std::vector<std::string_view> names;
  if (by_name) names.assign(n.arg_names.begin(), n.arg_names.end());
  CallContext cc{&c.r, c.s, names};
  try {
    auto r = f.fn(cc, args.span());
    if (!r) {
      return fail(c, n,
                  Error(r.error().number, fmt::format("{}(): {}", f.name, r.error().message),
                        r.error().detail));
    }
    out = std::move(*r);
    return true;
  } catch (const Exception& e) {
    return fail(c, n, Error(e.error().number, fmt::format("{}(): {}", f.name, e.error().message)));
  }
}

bool logical_operand(const Node& n, Ctx& c, std::string_view op, Value& out) {
  if (!ev(n, c, out)) return false;
  if (out.type() != Type::Logical) {
    return fail(c, n, err::kDataTypeMismatch,
                fmt::format("Operator/operand type mismatch: {} needs a logical value", op));
  }
  return true;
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

bool relation_holds(Op op, int cmp) {
  switch (op) {
    case Op::Eq:
      return cmp == 0;
    case Op::Ne:
      return cmp != 0;
    case Op::Lt:
      return cmp < 0;
    case Op::Le:
      return cmp <= 0;
    case Op::Gt:
      return cmp > 0;
    default:
      return cmp >= 0;
  }
}

bool is_relation(Op op) {
  return op == Op::Eq || op == Op::Ne || op == Op::Lt || op == Op::Le || op == Op::Gt ||
         op == Op::Ge;
}

// A relation of two texts as rt::apply decides it under SET EXACT.
[[gnu::always_inline]] inline bool text_relation(Op op, std::string_view x, std::string_view y,
                                                 const Settings& s) {
  if (op == Op::Eq || op == Op::Ne) {
    // Without EXACT, = asks whether the left text starts with the right one. For the short
    // literals of filters a byte loop beats a call (std::equal would call memcmp, whose wide
    // loads also stall on the bytes the field decode has just stored).
    bool eq;
    if (!s.exact && y.size() <= 16) {
      eq = y.size() <= x.size();
      for (size_t i = 0; eq && i < y.size(); ++i) eq = x[i] == y[i];
    } else {
      eq = text_equals(x, y, s.exact);
    }
    return op == Op::Eq ? eq : !eq;
  }
  return relation_holds(op, text_compare(x, y, s.exact));
}

// A relation decided without building a Result: texts under SET EXACT, exact numbers by
// value (as compare_values does; a double goes the general way), plain dates. False when
// the operands are of another kind or null.
bool fast_relation(Op op, const Value& a, const Value& b, const Settings& s, bool& holds) {
  if (a.is_null() || b.is_null()) return false;
  if (a.type() == Type::Character && b.type() == Type::Character) {
    holds = text_relation(op, a.text(), b.text(), s);
    return true;
  }
  if (a.is_number() && b.is_number() && a.type() != Type::Double && b.type() != Type::Double) {
    const auto order = a.number() <=> b.number();
    holds = relation_holds(op, order < 0 ? -1 : (order > 0 ? 1 : 0));
    return true;
  }
  if (a.type() == Type::Date && b.type() == Type::Date) {
    const Date x = a.date(), y = b.date();
    holds = relation_holds(op, x < y ? -1 : (y < x ? 1 : 0));
    return true;
  }
  return false;
}

// The cases keys and filters spend their time in: the relations above and + of two texts.
// Anything else goes to rt::apply. Inlined into both of its callers: a call per operator
// costs keys a measurable share.
[[gnu::always_inline]] inline bool fast_binary(Op op, const Value& a, const Value& b,
                                               const Settings& s, Value& out) {
  if (is_relation(op)) {
    bool holds = false;
    if (!fast_relation(op, a, b, s, holds)) return false;
    out.set_logical(holds);
    return true;
  }
  if (op == Op::Add && !a.is_null() && !b.is_null() && a.type() == Type::Character &&
      b.type() == Type::Character) {
    // rt::apply refuses a text that would be too long.
    if (a.text().size() + b.text().size() > kMaxTextLength) return false;
    std::string joined;
    joined.reserve(a.text().size() + b.text().size());
    joined.append(a.text()).append(b.text());
    out = Value::character(std::move(joined));
    return true;
  }
  return false;
}

// A relation of a bound character field and a text literal (either side), read from the
// field's bytes where the resolver keeps them: no Value is decoded. False when the node is of
// another shape or the resolver does not offer the bytes (a null, another type).
bool field_text_relation(const Node& n, Ctx& c, bool& holds) {
  const Node& x = n.kids[0];
  const Node& y = n.kids[1];
  const bool field_left = x.op == Op::Name;
  const Node& name = field_left ? x : y;
  const Node& lit = field_left ? y : x;
  if (name.op != Op::Name || lit.op != Op::Literal || !c.states || c.states[name.name] != kBound)
    return false;
  if (lit.literal.type() != Type::Character || lit.literal.is_null()) return false;
  std::string_view field;
  if (!c.r.text_in_place(c.slots[name.name], field)) return false;
  const std::string_view text = lit.literal.text();
  holds =
      field_left ? text_relation(n.op, field, text, c.s) : text_relation(n.op, text, field, c.s);
  return true;
}

// One operator of a binary node or a chain, written at pos.
bool apply_step(Op op, int pos, const Value& a, const Value& b, Ctx& c, Value& out) {
  if (fast_binary(op, a, b, c.s, out)) return true;
  return take_at(c, pos, apply(binary_of(op), a, b, c.s), out);
}

// x op y, the operator written at pos.
bool pair(Op op, int pos, const Node& x, const Node& y, Ctx& c, Value& out) {
  Scratch ta, tb;
  const Value* a = operand(x, c, ta);
  if (!a) return false;
  const Value* b = operand(y, c, tb);
  if (!b) return false;
  return apply_step(op, pos, *a, *b, c, out);
}

// A chain of operators of one precedence, left to right in a loop: what the steps so far
// give is the left operand of the next. A run of + on texts appends in place.
bool chain(const Node& n, Ctx& c, Value& out) {
  if (!pair(n.steps[0].op, n.steps[0].pos, n.kids[0], n.kids[1], c, out)) return false;
  for (size_t i = 2; i < n.kids.size(); ++i) {
    const expr::Step& step = n.steps[i - 1];
    Scratch tb;
    const Value* b = operand(n.kids[i], c, tb);
    if (!b) return false;
    if (step.op == Op::Add && out.type() == Type::Character && !out.is_null() &&
        b->type() == Type::Character && !b->is_null() &&
        out.text().size() + b->text().size() <= kMaxTextLength) {
      out.append_text(b->text());
      continue;
    }
    Value result;
    if (!apply_step(step.op, step.pos, out, *b, c, result)) return false;
    out = std::move(result);
  }
  return true;
}

// AND / OR over any number of operands, left to right, stopping at the first that decides.
bool junction(const Node& n, Ctx& c, Value& out) {
  const bool is_and = n.op == Op::And;
  const std::string_view name = is_and ? std::string_view("AND") : std::string_view("OR");
  bool saw_null = false;
  for (const Node& k : n.kids) {
    if (!logical_operand(k, c, name, out)) return false;
    // .F. AND x is .F., .T. OR x is .T., whatever x is; a null operand keeps the others' say.
    if (!out.is_null() && out.logical() != is_and) return true;
    saw_null = saw_null || out.is_null();
  }
  if (saw_null) out = Value::null(Type::Logical);
  return true;
}

bool method(const Node& n, Ctx& c, Value& out) {
  Value base;
  if (!ev(n.kids[0], c, base)) return false;
  if (base.type() != Type::Object || base.is_null() || !base.object()) {
    return fail(c, n, err::kDataTypeMismatch, fmt::format("'{}' is called on no object", n.ident));
  }
  std::vector<Value> args(n.kids.size() - 1);
  for (size_t i = 1; i < n.kids.size(); ++i) {
    if (!ev(n.kids[i], c, args[i - 1])) return false;
  }
  return guarded(c, n, out, [&] { return base.object()->call_method(n.ident, args); });
}

bool icase(const Node& n, Ctx& c, Value& out) {
  size_t pairs = n.kids.size() / 2;
  for (size_t i = 0; i < pairs; ++i) {
    Value cond;
    if (!ev(n.kids[2 * i], c, cond)) return false;
    if (cond.type() != Type::Logical) {
      return fail(c, n.kids[2 * i], err::kDataTypeMismatch,
                  "ICASE(): the condition is not logical");
    }
    if (is_true(cond)) return ev(n.kids[2 * i + 1], c, out);
  }
  if (n.kids.size() % 2) return ev(n.kids.back(), c, out);
  out = Value::null(Type::Logical);
  return true;
}

// The kinds keys and filters spend their time in are handled here; the others have their
// own functions, so that their locals do not weigh on every level of recursion.
bool ev(const Node& n, Ctx& c, Value& out) {
  switch (n.op) {
    case Op::Literal:
      out = n.literal;
      return true;
    case Op::Name:
      return eval_name(n, c, out);
    case Op::Property: {
      Value base;
      if (!ev(n.kids[0], c, base)) return false;
      return property_of(c, n, base, n.ident, out);
    }
    case Op::Method:
      return method(n, c, out);
    case Op::Index:
      return element(n, c, out);
    case Op::ArrayOrCall:
      return external_call(n, c, out);
    case Op::Builtin:
      return builtin(n, c, out);
    case Op::Iif: {
      Value cond;
      if (!ev(n.kids[0], c, cond)) return false;
      if (cond.type() != Type::Logical) {
        return fail(c, n, err::kDataTypeMismatch, "IIF(): the condition is not logical");
      }
      return ev(n.kids[is_true(cond) ? 1 : 2], c, out);
    }
    case Op::Icase:
      return icase(n, c, out);
    case Op::Neg: {
      Value v;
      if (!ev(n.kids[0], c, v)) return false;
      return take(c, n, negate(v), out);
    }
    case Op::Not:
      if (!logical_operand(n.kids[0], c, "NOT", out)) return false;
      if (!out.is_null()) out.set_logical(!out.logical());
      return true;
    case Op::And:
    case Op::Or:
      return junction(n, c, out);
    case Op::Chain:
      return chain(n, c, out);
    default: {
      if (bool holds = false; is_relation(n.op) && field_text_relation(n, c, holds)) {
        out.set_logical(holds);
        return true;
      }
      Scratch ta, tb;
      const Value* a = operand(n.kids[0], c, ta);
      if (!a) return false;
      const Value* b = operand(n.kids[1], c, tb);
      if (!b) return false;
      if (fast_binary(n.op, *a, *b, c.s, out)) return true;
      return take(c, n, apply(binary_of(n.op), *a, *b, c.s), out);
    }
  }
}

// A filter's AND / OR / NOT over relations of fields and literals, walked without building
// a Value per node: the usual filter row then costs a few field reads and compares. Whatever
// does not fit (other operators, nulls, other kinds of operands) is evaluated by ev() as
// before, with the same results and errors.
enum class Truth : uint8_t { False, True, Null, Failed };

// A literal or a bound field read where it is kept; nullptr when it must be evaluated.
[[gnu::always_inline]] inline const Value* ready_operand(const Node& n, Ctx& c) {
  if (n.op == Op::Literal) return &n.literal;
  if (n.op == Op::Name && c.states && c.states[n.name] == kBound) return c.r.peek(c.slots[n.name]);
  return nullptr;
}

Truth truth_of(const Node& n, Ctx& c, std::string_view op_name) {
  Value v;
  if (!logical_operand(n, c, op_name, v)) return Truth::Failed;
  return v.is_null() ? Truth::Null : (v.logical() ? Truth::True : Truth::False);
}

Truth condition_truth(const Node& n, Ctx& c, std::string_view op_name) {
  switch (n.op) {
    case Op::And:
    case Op::Or: {
      const bool is_and = n.op == Op::And;
      const std::string_view name = is_and ? "AND" : "OR";
      const Truth stop = is_and ? Truth::False : Truth::True;
      const Truth left = condition_truth(n.kids[0], c, name);
      if (left == Truth::Failed || left == stop) return left;
      bool saw_null = left == Truth::Null;
      for (size_t i = 1; i + 1 < n.kids.size(); ++i) {
        const Truth t = condition_truth(n.kids[i], c, name);
        if (t == Truth::Failed || t == stop) return t;
        saw_null = saw_null || t == Truth::Null;
      }
      const Truth last = condition_truth(n.kids.back(), c, name);
      if (last == Truth::Failed || last == stop) return last;
      return saw_null ? Truth::Null : last;
    }
    case Op::Not: {
      const Truth t = condition_truth(n.kids[0], c, "NOT");
      if (t == Truth::True) return Truth::False;
      if (t == Truth::False) return Truth::True;
      return t;
    }
    default:
      if (is_relation(n.op)) {
        if (bool holds = false; field_text_relation(n, c, holds))
          return holds ? Truth::True : Truth::False;
        const Value* a = ready_operand(n.kids[0], c);
        const Value* b = a ? ready_operand(n.kids[1], c) : nullptr;
        bool holds = false;
        if (b && fast_relation(n.op, *a, *b, c.s, holds)) return holds ? Truth::True : Truth::False;
      }
      return truth_of(n, c, op_name);
  }
}

bool plan_of(const Node& n, Resolver& r, const uint8_t* states, const Slot* slots,
             std::vector<expr::Term>& out) {
  using expr::Term;
  const size_t at = out.size();
  out.emplace_back();
  Term t;
  switch (n.op) {
    case Op::And:
    case Op::Or:
      t.kind = n.op == Op::And ? Term::kAnd : Term::kOr;
      for (const Node& k : n.kids)
        if (!plan_of(k, r, states, slots, out)) return false;
      break;
    case Op::Not:
      t.kind = Term::kNot;
      if (!plan_of(n.kids[0], r, states, slots, out)) return false;
      break;
    default: {
      if (!is_relation(n.op)) return false;
      t.op = n.op;
      t.node = &n;
      const Node& x = n.kids[0];
      const Node& y = n.kids[1];
      t.field_left = x.op == Op::Name;
      const Node& name = t.field_left ? x : y;
      const Node& lit = t.field_left ? y : x;
      if (name.op == Op::Name && lit.op == Op::Literal && states[name.name] == kBound &&
          lit.literal.type() == Type::Character && !lit.literal.is_null()) {
        t.text_field = true;
        t.slot = slots[name.name];
        t.text = lit.literal.text();
        if (!r.field_in_place(t.slot, t.place)) t.place = FieldInPlace{};
      }
    }
  }
  t.end = static_cast<uint32_t>(out.size());
  out[at] = t;
  return true;
}

// A field read where the resolver said it lies, while the table keeps the layout it had when
// the expression was bound.
[[gnu::always_inline]] inline bool in_place(const FieldInPlace& p, std::string_view& out) {
  if (!p.layout || *p.layout != p.stamp) return false;
  const std::string_view record = p.record ? *p.record : std::string_view(*p.bytes);
  if (record.size() < p.record_size) return false;
  out = std::string_view(record.data() + p.offset, p.width);
  return true;
}

// One relation of a plan.
[[gnu::always_inline]] inline Truth relation_truth(const expr::Term& t, Ctx& c,
                                                   std::string_view op_name) {
  if (std::string_view field;
      t.text_field && (in_place(t.place, field) || c.r.text_in_place(t.slot, field))) {
    const bool holds = t.field_left ? text_relation(t.op, field, t.text, c.s)
                                    : text_relation(t.op, t.text, field, c.s);
    return holds ? Truth::True : Truth::False;
  }
  const Node& n = *t.node;
  const Value* a = ready_operand(n.kids[0], c);
  const Value* b = a ? ready_operand(n.kids[1], c) : nullptr;
  bool holds = false;
  if (b && fast_relation(n.op, *a, *b, c.s, holds)) return holds ? Truth::True : Truth::False;
  return truth_of(n, c, op_name);
}

// condition_truth() over a plan: the same answers, errors and short cuts.
Truth term_truth(const expr::Term* terms, size_t i, Ctx& c, std::string_view op_name) {
  using expr::Term;
  const Term& t = terms[i];
  switch (t.kind) {
    case Term::kAnd:
    case Term::kOr: {
      const bool is_and = t.kind == Term::kAnd;
      const std::string_view name = is_and ? "AND" : "OR";
      const Truth stop = is_and ? Truth::False : Truth::True;
      bool saw_null = false;
      Truth last = Truth::Null;
      for (size_t j = i + 1; j < t.end; j = terms[j].end) {
        // A relation is evaluated here; only nested junctions and NOTs recurse.
        last = terms[j].kind == Term::kRelation ? relation_truth(terms[j], c, name)
                                                : term_truth(terms, j, c, name);
        if (last == Truth::Failed || last == stop) return last;
        saw_null = saw_null || last == Truth::Null;
      }
      return saw_null ? Truth::Null : last;
    }
    case Term::kNot: {
      const Truth x = term_truth(terms, i + 1, c, "NOT");
      if (x == Truth::True) return Truth::False;
      if (x == Truth::False) return Truth::True;
      return x;
    }
    default:
      return relation_truth(t, c, op_name);
  }
}

// An evaluation holds its tree's levels (nesting.h) for as long as it runs; one that would
// pass the limit with what the evaluations around it hold is refused.
bool room_for(const Program& p) { return expr::nesting_held + p.root.depth <= expr::kMaxNesting; }

// A relation of a text field read in place, when it can be read there now.
[[gnu::always_inline]] inline bool in_place_relation(const expr::Term& t, const Settings& s,
                                                     bool& holds) {
  std::string_view field;
  if (t.kind != expr::Term::kRelation || !t.text_field || !in_place(t.place, field)) return false;
  holds =
      t.field_left ? text_relation(t.op, field, t.text, s) : text_relation(t.op, t.text, field, s);
  return true;
}

// The answer of a plan whose relations, up to the one that decides it, are all of text
// fields read in place (such a relation is never null and never fails): the usual filter
// row asks nothing of the resolver and sets nothing up. nullopt when another term comes
// first, which the full walk then takes from the start.
std::optional<bool> quick_truth(const Program& p, const expr::Plan& plan, const Settings& s) {
  using expr::Term;
  const Term* terms = plan.terms.data();
  const Term& root = terms[0];
  if (!room_for(p)) return std::nullopt;
  bool holds = false;
  if (root.kind == Term::kRelation) {
    if (in_place_relation(root, s, holds)) return holds;
    return std::nullopt;
  }
  if (root.kind != Term::kAnd && root.kind != Term::kOr) return std::nullopt;
  const bool stop = root.kind == Term::kOr;
  for (size_t j = 1; j < root.end; j = terms[j].end) {
    if (!in_place_relation(terms[j], s, holds)) return std::nullopt;
    if (holds == stop) return stop;
  }
  return !stop;
}

[[gnu::cold]] Error too_deep(const Program& p) {
  return Error(err::kFunctionArgument,
               expr::describe("The expression is nested too deeply", p.text, 0));
}

[[gnu::cold]] Error escaped(const Program& p, const Exception& e) {
  return Error(e.error().number, expr::describe(e.error().message, p.text, 0), e.error().detail);
}

Result<Value> run(const Program& p, Resolver& r, const Settings& s, const Slot* slots,
                  const uint8_t* states) {
  if (!room_for(p)) return too_deep(p);
  expr::NestingHold hold(p.root.depth + expr::kCallLevels);
  Ctx c{r, s, p, slots, states, {}};
  Value out;
  try {
    if (!ev(p.root, c, out)) return std::move(*c.error);
  } catch (const Exception& e) {
    return escaped(p, e);
  }
  return out;
}

Result<bool> run_condition(const Program& p, Resolver& r, const Settings& s, const Slot* slots,
                           const uint8_t* states, const expr::Plan* plan) {
  if (!room_for(p)) return too_deep(p);
  expr::NestingHold hold(p.root.depth + expr::kCallLevels);
  Ctx c{r, s, p, slots, states, {}};
  try {
    if (plan) {
      const Truth t = term_truth(plan->terms.data(), 0, c, "");
      if (t == Truth::Failed) return std::move(*c.error);
      return t == Truth::True;
    }
    const Op op = p.root.op;
    if (op == Op::And || op == Op::Or || op == Op::Not || is_relation(op)) {
      // These give a logical value or an error, never another type.
      const Truth t = condition_truth(p.root, c, "");
      if (t == Truth::Failed) return std::move(*c.error);
      return t == Truth::True;
    }
    Value out;
    if (!ev(p.root, c, out)) return std::move(*c.error);
    if (out.type() != Type::Logical) {
      return Error(err::kDataTypeMismatch,
                   expr::describe("The condition is not logical", p.text, 0));
    }
    return is_true(out);
  } catch (const Exception& e) {
    return escaped(p, e);
  }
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
  return run(*p_, resolver, settings, nullptr, nullptr);
}

Result<bool> Expression::condition(Resolver& resolver, const Settings& settings) const {
  return run_condition(*p_, resolver, settings, nullptr, nullptr, nullptr);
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
  std::shared_ptr<expr::Plan> plan = std::make_shared<expr::Plan>();
  if (!plan_of(p_->root, resolver, states.data(), slots.data(), plan->terms)) plan.reset();
  return BoundExpression(*this, resolver, std::move(slots), std::move(states), std::move(plan));
}

Result<Value> BoundExpression::eval(const Settings& settings) const {
  return run(*expr_.p_, *resolver_, settings, slots_.data(), states_.data());
}

Result<bool> BoundExpression::condition(const Settings& settings) const {
  if (plan_)
    if (const std::optional<bool> quick = quick_truth(*expr_.p_, *plan_, settings)) return *quick;
  return run_condition(*expr_.p_, *resolver_, settings, slots_.data(), states_.data(), plan_.get());
}

Result<Value> evaluate(std::string_view text, Resolver& resolver, const Settings& settings) {
  // EVALUATE of a text that evaluates itself again must end in an error, not a stack overflow.
  static thread_local int depth = 0;
  constexpr int kMaxDepth = 32;
  if (depth >= kMaxDepth) {
    return Error(err::kFunctionArgument, expr::describe("EVALUATE() nested too deeply", text, 0));
  }
  ++depth;
  struct Leave {
    ~Leave() { --depth; }
  } leave;
  auto e = Expression::compile(text, settings);
  if (!e) return e.error();
  return e->eval(resolver, settings);
}

}  // namespace rt

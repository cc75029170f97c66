// rt::Expression: one expression of the platform's language, compiled once into an immutable
// tree and evaluated many times (index keys, FOR and filter conditions, report fields, key
// macros, EVALUATE). Copies share the tree; an Expression may be evaluated from several
// threads at once as long as each uses its own resolver.
//
// Operators, literals, names, arrays, object properties and function calls are those of the
// platform: precedence ( ) ^ ** / unary - + / * / % / + - / relational = == <> # != < > <= >= $
// / NOT ! / AND / OR; text = follows SET EXACT (prefix test when off), == is exact; AND/OR
// short-circuit, IIF evaluates one branch, nulls propagate.
//
// Errors are values: a text that does not parse gives an Error from compile (err::kSyntax);
// an unknown name, a type mismatch or a bad argument gives an Error from eval; each message
// names the expression and the 1-based position of the part at fault. Nothing here throws on
// bad input, and no evaluation yields a made-up value.
//
// Depth: a chain of operators of one precedence (a+b+...+z) is evaluated in a loop at any
// length; other nesting is limited to 200 levels (nesting.h). Deeper text is err::kSyntax
// from compile; an evaluation started inside others (EVALUATE, TYPE, a user function) that
// would pass the limit with them is err::kFunctionArgument from eval.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/expr/resolver.h"
#include "runtime/value/settings.h"
#include "runtime/value/value.h"

namespace rt {

namespace expr {
struct Program;
struct Plan;
}  // namespace expr

// A name an expression reads, lower case, as written.
struct NameUse {
  std::string alias;  // empty for a bare name
  std::string name;
  bool variable_only = false;  // m.name
};

class BoundExpression;

class Expression {
 public:
  // Date literals written by SET DATE ({31.01.2026}) are read with these settings.
  static Result<Expression> compile(std::string_view text, const Settings& settings);
  static Result<Expression> compile(std::string_view text);

  const std::string& text() const;
  // Fields and variables the expression reads (each once, in order of first use). A path
  // a.b.c starts with the pair a.b, which is alias.field or object.property depending on what
  // the resolver finds; later parts (.c) are properties and are not listed.
  const std::vector<NameUse>& names() const;

  // Evaluates, looking every name up by name (for one-shot uses).
  Result<Value> eval(Resolver& resolver, const Settings& settings) const;
  // A condition: null counts as false; a value that is not logical is an error.
  Result<bool> condition(Resolver& resolver, const Settings& settings) const;

  // Binds the names once for repeated evaluation through the same resolver. Names the resolver
  // does not know now stay unbound and are looked up (and reported) when evaluated.
  BoundExpression bind(Resolver& resolver) const;

 private:
  explicit Expression(std::shared_ptr<const expr::Program> p) : p_(std::move(p)) {}
  friend class BoundExpression;
  std::shared_ptr<const expr::Program> p_;
};

// An expression with its names bound to one resolver's slots. The resolver must outlive it.
// A condition reads a character field whose place the resolver gives (field_in_place) from
// the resolver's record per row without calling it, while the table keeps the layout it had
// at bind time; after a rebuild, PACK or ZAP it reads through the resolver as before.
class BoundExpression {
 public:
  Result<Value> eval(const Settings& settings) const;
  Result<bool> condition(const Settings& settings) const;
  const Expression& expression() const { return expr_; }
  Resolver& resolver() const { return *resolver_; }

 private:
  friend class Expression;
  BoundExpression(Expression e, Resolver& r, std::vector<Slot> slots, std::vector<uint8_t> states,
                  std::shared_ptr<const expr::Plan> plan)
      : expr_(std::move(e)),
        resolver_(&r),
        slots_(std::move(slots)),
        states_(std::move(states)),
        plan_(std::move(plan)) {}
  Expression expr_;
  Resolver* resolver_;
  std::vector<Slot> slots_;      // one per names() entry
  std::vector<uint8_t> states_;  // how each slot was bound
  // A condition of AND / OR / NOT over relations, laid out flat for condition(); null for
  // any other expression.
  std::shared_ptr<const expr::Plan> plan_;
};

// EVALUATE(text) as a service: compile and evaluate in one step.
Result<Value> evaluate(std::string_view text, Resolver& resolver, const Settings& settings);

}  // namespace rt

// The compiled tree of an expression (inside the module only): what the parser builds and
// the evaluator walks. Immutable once built.
#pragma once

#include <string>
#include <vector>

#include "runtime/expr/expression.h"
#include "runtime/expr/function_library.h"
#include "runtime/value/value.h"

namespace rt::expr {

enum class Op : uint8_t {
  Literal,
  Name,         // names[name]: bare, m.name, alias.field (alias may turn out an object)
  Property,     // kids[0].ident
  Method,       // kids[0].ident(kids[1..])
  Index,        // ident[kids]: an array element
  ArrayOrCall,  // ident(kids): an array element when ident is an array, else Resolver::call
  Builtin,      // fn(kids)
  Iif,
  Icase,
  Neg,
  Not,
  And,    // kids[0] AND kids[1] AND ...
  Or,     // kids[0] OR kids[1] OR ...
  Chain,  // three or more operands of one precedence (1+2-3, a<b=c, 2^3^2), left to right:
          // steps[i-1] applies kids[i] to what the operands before it give
  // Binary operators: kids[0] op kids[1].
  Add,
  Sub,
  Mul,
  Div,
  Mod,
  Pow,
  Eq,
  ExactEq,
  Ne,
  Lt,
  Le,
  Gt,
  Ge,
  Contains,
};

// One operator of a chain: which, and where it is written.
struct Step {
  Op op;
  int pos;
};

struct Node {
  Op op = Op::Literal;
  int pos = 0;    // 0-based offset of the operator, name or literal in the text
  int depth = 0;  // levels of kids below: 0 for a literal or a name
  int name = -1;  // index into Program::names
  const FunctionInfo* fn = nullptr;
  std::string ident;                   // property, method, array or function name, lower case
  std::vector<std::string> arg_names;  // for calls: the name of each bare-name argument
  Value literal;
  std::vector<Node> kids;
  std::vector<Step> steps;  // Chain: one per operator
};

struct Program {
  std::string text;
  std::vector<NameUse> names;
  Node root;
};

// Builds the tree; an Error (err::kSyntax) names the text and the position. Nesting deeper
// than what nesting.h leaves on this thread is refused the same way.
Result<Program> parse(std::string_view text, const Settings& settings);

}  // namespace rt::expr

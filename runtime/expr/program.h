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
  And,
  Or,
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

struct Node {
  Op op = Op::Literal;
  int pos = 0;
  int name = -1;  // index into Program::names
  const FunctionInfo* fn = nullptr;
  std::string ident;                   // property, method, array or function name, lower case
  std::vector<std::string> arg_names;  // for calls: the name of each bare-name argument
  Value literal;
  std::vector<Node> kids;
};

struct Program {
  std::string text;
  std::vector<NameUse> names;
  Node root;
};

// Builds the tree; an Error (err::kSyntax) names the text and the position.
Result<Program> parse(std::string_view text, const Settings& settings);

}  // namespace rt::expr

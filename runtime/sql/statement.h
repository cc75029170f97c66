// The statement tree of the platform's SQL dialect, as the parser builds it and the translator
// reads it: SELECT (with joins, grouping, unions and its INTO target), INSERT, UPDATE and
// DELETE. Names keep the case they were written in; keywords and function names are
// canonical (upper case, full length). Every node keeps its position in the statement for
// error messages.
//
// Nesting: a name, literal or parameter is one level; an operator, function call, CAST, IN,
// BETWEEN or IS NULL one more than its deepest operand; a bracket one more than what it
// holds; a SELECT one more than its deepest expression or UNION part; a subquery one more
// than its SELECT. parse() refuses a statement nested deeper than kMaxNesting, so that every
// walk over the tree stays within the stack; the translator holds to the same limit.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace rt::sql {

struct Select;

// The deepest statement accepted takes about 2 MB of stack in a sanitizer debug build.
inline constexpr int kMaxNesting = 200;

enum class ExprKind {
  Text,     // value: the bytes
  Number,   // value: the digits as written
  Logical,  // value: "T" or "F"
  Null,
  Date,      // value: the inside of {^...}; empty for the empty date
  Param,     // value: the parameter name, lower case
  Column,    // qualifier (alias, may be empty) and value (field name)
  Star,      // COUNT(*)
  Unary,     // op: "-", "+", "NOT"
  Binary,    // op: + - * / % ^ = == <> < > <= >= $ AND OR LIKE (and "NOT LIKE" via negated)
  Between,   // args: x, low, high
  InList,    // args: x, items...
  InSelect,  // args: x; sub
  Exists,    // sub
  IsNull,    // args: x
  Subquery,  // a scalar subquery: sub
  Call,      // value: function name, upper case as written (abbreviations kept); args
  Cast,      // args: x; cast_type
};

struct CastType {
  char type = 'C';
  int width = 0;
  int decimals = 0;
};

struct Expr {
  ExprKind kind = ExprKind::Null;
  std::string value;
  std::string qualifier;
  std::string op;
  bool negated = false;   // NOT IN, NOT BETWEEN, NOT LIKE, NOT EXISTS, IS NOT NULL
  bool distinct = false;  // COUNT(DISTINCT x)
  CastType cast;
  std::vector<std::unique_ptr<Expr>> args;
  std::unique_ptr<Select> sub;
  size_t pos = 0;
  int nesting = 1;  // levels at and below this node, brackets included, as parse() counted
};
using ExprPtr = std::unique_ptr<Expr>;

struct SelectItem {
  ExprPtr expr;            // null for * and alias.*
  std::string star_alias;  // for alias.*; empty with a null expr means *
  std::string name;        // AS name, empty when none
};

// A table as a FROM clause or a DML target names it.
struct TableRef {
  std::string name;       // table or alias name as written; empty for a path expression
  ExprPtr path;           // (expression) giving the file, or null
  std::string path_text;  // the text of that expression as written
  std::string alias;      // the alias in this statement: as written, else the name
  size_t pos = 0;
};

enum class JoinKind { First, Comma, Inner, Left, Right, Full, Cross };

struct FromItem {
  TableRef table;
  JoinKind join = JoinKind::First;
  ExprPtr on;                       // ON condition, null when none
  std::vector<std::string> using_;  // USING (a, b)
};

struct OrderItem {
  ExprPtr expr;
  bool desc = false;
};

struct Target {
  enum class Kind { None, Cursor, Array, Table };
  Kind kind = Kind::None;
  std::string name;  // as written, or the text of a (name expression)
  bool name_is_expression = false;
  bool readwrite = false;
};

struct Select {
  bool distinct = false;
  std::optional<long long> top;
  bool top_percent = false;
  std::vector<SelectItem> items;
  std::vector<FromItem> from;
  ExprPtr where;
  std::vector<ExprPtr> group_by;
  ExprPtr having;
  struct UnionPart {
    bool all = false;
    std::unique_ptr<Select> select;
  };
  std::vector<UnionPart> unions;
  std::vector<OrderItem> order_by;  // of the whole union when there is one
  Target into;
  size_t pos = 0;
  int nesting = 1;  // as parse() counted it
};

struct Insert {
  TableRef table;
  std::vector<std::string> columns;  // empty: all, in table order
  std::vector<ExprPtr> values;       // VALUES (...), or
  std::unique_ptr<Select> select;    // ... SELECT
};

struct Update {
  TableRef table;
  struct Assignment {
    std::string column;
    ExprPtr value;
    size_t pos = 0;
  };
  std::vector<Assignment> set;
  std::vector<FromItem> from;  // FROM t2 [JOIN ...]: other tables of a join update
  ExprPtr where;
};

struct Delete {
  std::vector<FromItem> from;  // DELETE [alias] FROM t1 [JOIN t2 ...]
  size_t target = 0;           // the item whose rows get the delete mark
  ExprPtr where;
};

using Statement = std::variant<Select, Insert, Update, Delete>;

}  // namespace rt::sql

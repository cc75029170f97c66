/*
 * Parses the text of a filter condition into a tree, then either tests the tree against one
 * record's values or writes it as a WHERE clause with bound parameters. The lexer's tokens go
 * through a recursive-descent parser, which resolves names and checks types when declarations are
 * given and otherwise leaves the type checks to the evaluation. The evaluator and the SQL writer
 * both walk the finished tree without changing it. Writing SQL needs a condition parsed with
 * declarations, while testing works with either kind. An empty condition has no tree and accepts
 * every record.
 */
#include "data/conditions/condition.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "runtime/expr/lexer.h"
#include "runtime/value/ascii.h"
#include "runtime/value/date.h"
#include "runtime/value/settings.h"

namespace data {

namespace {

// What a value of the tree is, as far as the declarations tell; Any when read without them.
enum class Cls { Any, Text, Number, Date, Logical };

}  // namespace

// One node of the tree; kind decides which members count. Not uses a, Compare uses a, b and op,
// And and Or use terms, and the leaves use literal or name.
struct Condition::Node {
  enum class Kind { Literal, Field, Param, Not, And, Or, Compare } kind = Kind::Literal;
  // Any switches off the parser's type checks for this node, so a mismatch then shows only when
  // the condition is tested.
  Cls cls = Cls::Any;
  rt::Value literal;
  std::string name;
  std::string alias;  // of a field written alias.name (one of the declared aliases)
  rt::expr::Tok op = rt::expr::Tok::Eq;
  std::shared_ptr<const Node> a, b;
  // The terms of an And or Or, in order: a chain of any length is one node, so its length
  // never becomes depth.
  std::vector<std::shared_ptr<const Node>> terms;
};

namespace {

using Node = Condition::Node;
using NodePtr = std::shared_ptr<const Node>;
using rt::expr::Tok;
using rt::expr::Token;

// Nesting deeper than this is refused, so a hostile text cannot exhaust the stack.
constexpr int kMaxDepth = 64;

// Takes a position counted from 0 and shows it counted from 1, so a fault at the first character
// reads "pozitia 1".
rt::Error refusal(std::string_view text, int pos, std::string_view why) {
  return rt::Error(rt::err::kSyntax,
                   fmt::format("Conditie gresita la pozitia {}: {} (\"{}\")", pos + 1, why, text));
}

// Accepts the type letter in either case. A letter with no class here makes the parser refuse the
// name, even though it is declared.
std::optional<Cls> class_of_letter(char type) {
  switch (rt::ascii_upper(std::string(1, type))[0]) {
    case 'C':
    case 'M':
    case 'V':
      return Cls::Text;
    case 'N':
    case 'F':
    case 'I':
    case 'Y':
    case 'B':
      return Cls::Number;
    case 'D':
      return Cls::Date;
    case 'L':
      return Cls::Logical;
    default:
      return std::nullopt;
  }
}

bool is_compare(Tok t) {
  return t == Tok::Eq || t == Tok::ExactEq || t == Tok::Ne || t == Tok::Lt || t == Tok::Le ||
         t == Tok::Gt || t == Tok::Ge;
}

bool is_equality(Tok t) { return t == Tok::Eq || t == Tok::ExactEq || t == Tok::Ne; }

// The lexer's refusal turned into the condition's own, at the same position.
rt::Error lexer_refusal(std::string_view text, const rt::Error& e) {
  int pos = 0;
  const size_t at = e.message.rfind(" at position ");
  // 13 is the length of " at position ", so atoi starts at the digits. The number counts from 1:
  // "at position 5" becomes 4 here, and refusal adds the 1 back. A message without the phrase
  // points at the start of the text.
  if (at != std::string::npos) pos = std::max(0, std::atoi(e.message.c_str() + at + 13) - 1);
  std::string why = fmt::format("'{}' nu este permis",
                                pos < static_cast<int>(text.size()) ? text.substr(pos, 1) : "");
  if (e.message.find("unterminated text") != std::string::npos) why = "un text nu este inchis";
  if (e.message.find("unterminated date") != std::string::npos) why = "o data nu este inchisa";
  if (e.message.find("bad number") != std::string::npos) why = "numar gresit";
  return refusal(text, pos, why);
}

// Each level of precedence has its method, from loosest to tightest: OR, AND, NOT, comparison,
// operand. at_ is the only cursor, and a failure ends the whole parse, so nothing ever steps back.
class Parser {
 public:
  Parser(std::string_view text, std::vector<Token> toks, const ConditionNames* names)
      : text_(text), toks_(std::move(toks)), names_(names) {}

  rt::Result<NodePtr> run() {
    // Text without tokens succeeds with a null node, which test and to_sql must check for before
    // using the tree.
    if (peek().kind == Tok::End) return NodePtr();
    auto n = parse_or(0);
    if (!n) return n;
    // Catches what the grammar left unread, such as the second sign in "a = b = c", because a
    // comparison takes just two operands.
    if (peek().kind != Tok::End) return unexpected(peek());
    // With declarations a condition that is only a number or a text, such as "5", is refused here.
    // Without them its class is Any and it passes.
    if (auto st = want_logical(**n, 0); !st.is_ok()) return st.error();
    return n;
  }

 private:
  const Token& peek(size_t ahead = 0) const {
    // Reading past the end gives the last token again, so looking ahead needs no bounds check.
    // This relies on the token list not being empty and ending with End.
    return toks_[std::min(at_ + ahead, toks_.size() - 1)];
  }

  rt::Error fail(int pos, std::string_view why) const { return refusal(text_, pos, why); }

  rt::Error unexpected(const Token& t) const {
    if (t.kind == Tok::End) return fail(t.pos, "conditia se termina prea devreme");
    if (t.kind == Tok::Ident) return fail(t.pos, fmt::format("'{}' nu este asteptat aici", t.text));
    return fail(t.pos, fmt::format("'{}' nu este permis aici", text_.substr(t.pos, 1)));
  }

  rt::Status want_logical(const Node& n, int pos) const {
    if (n.cls == Cls::Any || n.cls == Cls::Logical) return rt::Status::ok();
    return fail(pos, "aici trebuie o valoare logica");
  }

  // Shared by OR and AND; next parses one term of the tighter level. A lone term is returned
  // unwrapped and unchecked, which lets a bracketed number or text such as "(5)" still serve as an
  // operand of a comparison.
  template <class Next>
  rt::Result<NodePtr> chain(int depth, Tok op, Node::Kind kind, Next next) {
    const int first_pos = peek().pos;
    auto first = next(depth);
    if (!first) return first;
    if (peek().kind != op) return first;
    auto n = std::make_shared<Node>();
    n->kind = kind;
    n->cls = names_ ? Cls::Logical : Cls::Any;
    // The first term has to be logical only once an operator is known to follow it, so the check
    // waits until here and uses the position saved before the term was read.
    if (auto st = want_logical(**first, first_pos); !st.is_ok()) return st.error();
    n->terms.push_back(*first);
    while (peek().kind == op) {
      ++at_;
      const int pos = peek().pos;
      auto term = next(depth);
      if (!term) return term;
      if (auto st = want_logical(**term, pos); !st.is_ok()) return st.error();
      n->terms.push_back(*term);
    }
    return NodePtr(n);
  }

  rt::Result<NodePtr> parse_or(int depth) {
    return chain(depth, Tok::Or, Node::Kind::Or, [this](int d) { return parse_and(d); });
  }

  rt::Result<NodePtr> parse_and(int depth) {
    return chain(depth, Tok::And, Node::Kind::And, [this](int d) { return parse_not(d); });
  }

  rt::Result<NodePtr> parse_not(int depth) {
    // Brackets and NOT are the two things that add depth, and both lead back through this method,
    // so one test bounds the recursion. Sixty-four nested brackets pass and the sixty-fifth is
    // refused.
    if (depth > kMaxDepth) return fail(peek().pos, "conditia este imbricata prea adanc");
    if (peek().kind == Tok::Not) {
      ++at_;
      const int pos = peek().pos;
      // NOT takes a whole comparison, so "NOT a = 1" negates the result of a = 1. It cannot stand
      // directly to the right of a comparison sign; there it needs brackets.
      auto inner = parse_not(depth + 1);
      if (!inner) return inner;
      if (auto st = want_logical(**inner, pos); !st.is_ok()) return st.error();
      auto n = std::make_shared<Node>();
      n->kind = Node::Kind::Not;
      n->cls = names_ ? Cls::Logical : Cls::Any;
      n->a = *inner;
      return NodePtr(n);
    }
    return parse_compare(depth);
  }

  rt::Result<NodePtr> parse_compare(int depth) {
    auto left = parse_operand(depth);
    if (!left) return left;
    if (!is_compare(peek().kind)) return left;
    const Token op = peek();
    ++at_;
    auto right = parse_operand(depth);
    if (!right) return right;
    const Cls a = (*left)->cls, b = (*right)->cls;
    // Types are compared only when both are known. Two logical values may be tested for equality
    // but have no order.
    if (a != Cls::Any && b != Cls::Any) {
      if (a != b) return fail(op.pos, "valorile comparate sunt de tipuri diferite");
      if (a == Cls::Logical && !is_equality(op.kind))
        return fail(op.pos, "valorile logice se compara numai la egalitate");
    }
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::Compare;
    n->cls = names_ ? Cls::Logical : Cls::Any;
    n->op = op.kind;
    n->a = *left;
    n->b = *right;
    return NodePtr(n);
  }

  rt::Result<NodePtr> parse_operand(int depth) {
    const Token t = peek();
    auto n = std::make_shared<Node>();
    switch (t.kind) {
      case Tok::LParen: {
        ++at_;
        auto inner = parse_or(depth + 1);
        if (!inner) return inner;
        if (peek().kind != Tok::RParen) {
          if (peek().kind == Tok::End) return fail(peek().pos, "lipseste ')'");
          return unexpected(peek());
        }
        ++at_;
        // Brackets leave no node of their own; the shape of the tree already records the grouping.
        return inner;
      }
      case Tok::Number: {
        auto d = rt::Decimal::parse(t.text);
        if (!d) return fail(t.pos, "numar gresit");
        n->literal = rt::Value::numeric(*d);
        n->cls = Cls::Number;
        break;
      }
      case Tok::String:
        n->literal = rt::Value::character(t.text);
        n->cls = Cls::Text;
        break;
      case Tok::DateLiteral: {
        // The token's text comes without its braces, which the date parser expects, so they are
        // put back. Default settings keep the reading of the literal independent of the current
        // ones.
        auto lit = rt::parse_date_literal(fmt::format("{{{}}}", t.text), rt::Settings{});
        if (!lit || lit->has_time)
          return fail(t.pos, fmt::format("data {{{}}} este gresita", t.text));
        n->literal = rt::Value::date(lit->date());
        n->cls = Cls::Date;
        break;
      }
      case Tok::True:
      case Tok::False:
        n->literal = rt::Value::logical(t.kind == Tok::True);
        n->cls = Cls::Logical;
        break;
      case Tok::Ident:
        // Returns at once because name moves the cursor itself, over one token or three. The other
        // cases that break out are single tokens, stepped over below.
        return name(depth);
      default:
        return unexpected(t);
    }
    // Without declarations even a literal loses its class, so "1 = 'a'" parses and fails only when
    // tested.
    if (!names_) n->cls = Cls::Any;
    ++at_;
    return NodePtr(n);
  }

  // A name, alias.name, alias->name, m.name or m->name.
  rt::Result<NodePtr> name(int /*depth*/) {
    const Token first = peek();
    ++at_;
    std::string qualifier, word = first.text;
    if (peek().kind == Tok::Dot || peek().kind == Tok::Arrow) {
      // Checked before the cursor moves, so the error points at the token after the dot or arrow.
      if (peek(1).kind != Tok::Ident) return unexpected(peek(1));
      qualifier = word;
      word = peek(1).text;
      at_ += 2;
    }
    // A name followed by a bracket would be a function call, and conditions allow none.
    if (peek().kind == Tok::LParen)
      return fail(first.pos, fmt::format("functia '{}' nu este permisa", word));
    auto n = std::make_shared<Node>();
    n->name = word;
    // Without declarations every name becomes a field, and an "m" qualifier is accepted and then
    // dropped, so m.x is also read through the fields lookup.
    if (!names_) {
      if (!qualifier.empty() && qualifier != "m")
        return fail(first.pos, fmt::format("'{}.' nu este permis", qualifier));
      n->kind = Node::Kind::Field;
      return NodePtr(n);
    }
    const bool aliased = !qualifier.empty() && qualifier != "m" &&
                         std::find(names_->aliases.begin(), names_->aliases.end(), qualifier) !=
                             names_->aliases.end();
    if (!qualifier.empty() && qualifier != "m" && !aliased)
      return fail(first.pos, fmt::format("tabela '{}' nu este cunoscuta", qualifier));
    if (aliased) n->alias = qualifier;
    // Zero means not found yet. A plain name is looked up among the fields first and then the
    // parameters, m.name only among the parameters, and alias.name only among the fields. If x is
    // declared as both, "x" is the field and "m.x" the parameter.
    char type = 0;
    if (qualifier != "m") {
      if (auto f = names_->fields.find(word); f != names_->fields.end()) {
        n->kind = Node::Kind::Field;
        type = f->second;
      }
    }
    if (!type && !aliased) {
      if (auto p = names_->params.find(word); p != names_->params.end()) {
        n->kind = Node::Kind::Param;
        type = p->second;
      }
    }
    if (!type) return fail(first.pos, fmt::format("'{}' nu este un camp cunoscut", word));
    auto cls = class_of_letter(type);
    if (!cls) return fail(first.pos, fmt::format("'{}' nu se poate folosi intr-o conditie", word));
    n->cls = *cls;
    return NodePtr(n);
  }

  std::string_view text_;
  std::vector<Token> toks_;
  const ConditionNames* names_;
  size_t at_ = 0;
};

// The outputs are written only after the whole text has parsed, so a failure leaves them as they
// were.
rt::Status parse_with(std::string_view text, const ConditionNames* names, std::string& out_text,
                      std::shared_ptr<const Node>& out_root) {
  auto toks = rt::expr::tokenize(text);
  if (!toks) return lexer_refusal(text, toks.error());
  Parser p(text, std::move(*toks), names);
  auto root = p.run();
  if (!root) return root.error();
  out_text = std::string(text);
  out_root = *root;
  return rt::Status::ok();
}

// Drops blanks only, not tabs or other white space. The result points into s and is valid only
// while s lives.
std::string_view rtrim(const std::string& s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return std::string_view(s).substr(0, n);
}

// c is the sign of left against right: negative, zero or positive. The default branch stands for
// >=, so op must be a comparison token.
bool outcome(Tok op, int c) {
  switch (op) {
    case Tok::Eq:
    case Tok::ExactEq:
      return c == 0;
    case Tok::Ne:
      return c != 0;
    case Tok::Lt:
      return c < 0;
    case Tok::Le:
      return c <= 0;
    case Tok::Gt:
      return c > 0;
    default:
      return c >= 0;
  }
}

// Computes the tree's value for one record. It keeps references to the text and both lookups, so
// it must not outlive the call that supplied them.
class Evaluator {
 public:
  Evaluator(const std::string& text, const FieldLookup& fields, const FieldLookup& params)
      : text_(text), fields_(fields), params_(params) {}

  rt::Result<rt::Value> value(const Node& n) {
    switch (n.kind) {
      case Node::Kind::Literal:
        return n.literal;
      case Node::Kind::Field:
      case Node::Kind::Param: {
        const FieldLookup& look = n.kind == Node::Kind::Field ? fields_ : params_;
        // An unset lookup is treated like one that does not know the name. Only the bare name is
        // passed, without the alias it was written with.
        std::optional<rt::Value> v = look ? look(n.name) : std::nullopt;
        if (!v) return fail(fmt::format("'{}' nu are valoare", n.name));
        // A null is an error, not false, so the evaluation has no third truth value to carry
        // through NOT, AND and OR.
        if (v->is_null()) return fail(fmt::format("'{}' este null", n.name));
        return *v;
      }
      case Node::Kind::Not: {
        auto a = logical(*n.a);
        if (!a) return a.error();
        return rt::Value::logical(!*a);
      }
      case Node::Kind::And:
      case Node::Kind::Or: {
        // Every term is read, so a wrong term is an error whatever the others say.
        const bool all = n.kind == Node::Kind::And;
        // Starts from the value that changes nothing: true for AND, false for OR.
        bool result = all;
        for (const auto& term : n.terms) {
          auto t = logical(*term);
          if (!t) return t.error();
          result = all ? (result && *t) : (result || *t);
        }
        return rt::Value::logical(result);
      }
      case Node::Kind::Compare:
        return compare(n);
    }
    return fail("nod necunoscut");
  }

  rt::Result<bool> logical(const Node& n) {
    auto v = value(n);
    if (!v) return v.error();
    // Repeats at run time what the parser could not check for names without declarations, and also
    // catches a lookup that returns another type than the declared one.
    if (v->type() != rt::Type::Logical) return fail("aici trebuie o valoare logica");
    return v->logical();
  }

 private:
  rt::Error fail(std::string_view why) const {
    return rt::Error(rt::err::kDataTypeMismatch, fmt::format("Conditia \"{}\": {}", text_, why));
  }

  rt::Result<rt::Value> compare(const Node& n) {
    auto a = value(*n.a);
    if (!a) return a;
    auto b = value(*n.b);
    if (!b) return b;
    int c = 0;
    if (a->is_number() && b->is_number()) {
      const rt::Decimal x = a->number(), y = b->number();
      // Uses only the less-than operator in both directions; when neither side is smaller they are
      // equal.
      c = x < y ? -1 : (y < x ? 1 : 0);
    } else if (a->is_text() && b->is_text()) {
      // Only == counts trailing blanks: 'ab ' = 'ab' is true and 'ab ' == 'ab' is false. The other
      // signs, <> included, compare the trimmed texts byte by byte, without regard to language or
      // case.
      if (n.op == Tok::ExactEq) {
        c = a->text().compare(b->text());
      } else {
        c = rtrim(a->text()).compare(rtrim(b->text()));
      }
      c = c < 0 ? -1 : (c > 0 ? 1 : 0);
    } else if (a->type() == rt::Type::Logical && b->type() == rt::Type::Logical) {
      if (!is_equality(n.op)) return fail("valorile logice se compara numai la egalitate");
      // Which side is greater does not matter here, since only equality signs get this far.
      c = a->logical() == b->logical() ? 0 : 1;
    } else if (a->type() == rt::Type::Date && b->type() == rt::Type::Date) {
      const rt::Date x = a->date(), y = b->date();
      c = x < y ? -1 : (y < x ? 1 : 0);
    } else {
      return fail(fmt::format("valori de tipurile {} si {} nu se compara", a->type_letter(),
                              b->type_letter()));
    }
    return rt::Value::logical(outcome(n.op, c));
  }

  const std::string& text_;
  const FieldLookup& fields_;
  const FieldLookup& params_;
};

// Writes the tree as a WHERE clause with every value bound.
class SqlWriter {
 public:
  SqlWriter(const std::string& text, sql::ServerKind kind, const FieldLookup& params,
            std::string_view qualifier, SqlCondition& out)
      : text_(text), kind_(kind), params_(params), qualifier_(qualifier), out_(out) {}

  // Gives SQL that is true or false, while operand gives SQL for a value; the two call each other
  // for nested conditions. Each piece is put in brackets, so the grouping does not depend on the
  // server's operator precedence.
  rt::Result<std::string> term(const Node& n) {
    switch (n.kind) {
      case Node::Kind::Not: {
        auto a = term(*n.a);
        if (!a) return a;
        return "(NOT " + *a + ")";
      }
      case Node::Kind::And:
      case Node::Kind::Or: {
        std::string s = "(";
        for (size_t i = 0; i < n.terms.size(); ++i) {
          auto t = term(*n.terms[i]);
          if (!t) return t;
          if (i) s += n.kind == Node::Kind::And ? " AND " : " OR ";
          s += *t;
        }
        return s + ")";
      }
      case Node::Kind::Compare:
        return compare(n);
      default: {
        // A logical value standing as a term: it must be true.
        auto v = operand(n);
        if (!v) return v;
        // A logical field f standing alone becomes "(f = ?cnd_1)" with cnd_1 bound to true. For a
        // parameter, operand has already taken cnd_1 for its value, so true becomes cnd_2.
        return "(" + *v + " = " + bind(rt::Value::logical(true)) + ")";
      }
    }
  }

 private:
  std::string bind(rt::Value v) {
    // Numbering from the count of values already bound keeps the names distinct, as long as
    // nothing is removed from the parameters. Values stay out of the SQL text, so they need no
    // quoting.
    std::string name = fmt::format("cnd_{}", out_.params.size() + 1);
    out_.params.emplace(name, std::move(v));
    return "?" + name;
  }

  rt::Result<std::string> operand(const Node& n) {
    switch (n.kind) {
      case Node::Kind::Literal:
        return bind(n.literal);
      case Node::Kind::Field:
        // A qualifier given by the caller replaces the alias written in the condition: with "t",
        // both "no" and "x.no" become "t.no".
        if (!qualifier_.empty()) return std::string(qualifier_) + "." + n.name;
        return n.alias.empty() ? n.name : n.alias + "." + n.name;
      case Node::Kind::Param: {
        std::optional<rt::Value> v = params_ ? params_(n.name) : std::nullopt;
        // Binding a null would make the comparison unknown in SQL and quietly select nothing, so a
        // missing or null parameter is refused, as it is in the evaluator.
        if (!v || v->is_null())
          return rt::Error(rt::err::kVariableNotFound,
                           fmt::format("Conditia \"{}\": '{}' nu are valoare", text_, n.name));
        return bind(*v);
      }
      default:
        // Reached for a bracketed condition used as a value, as in "(a = 1) = .T.". The leaves are
        // handled above, so term cannot send the same node back here.
        return term(n);
    }
  }

  rt::Result<std::string> compare(const Node& n) {
    // The left side is written first, so parameter numbers follow the order of the text.
    auto a = operand(*n.a);
    if (!a) return a;
    auto b = operand(*n.b);
    if (!b) return b;
    const bool server = kind_ != sql::ServerKind::Native;
    const char* op = n.op == Tok::Ne   ? "<>"
                     : n.op == Tok::Lt ? "<"
                     : n.op == Tok::Le ? "<="
                     : n.op == Tok::Gt ? ">"
                     : n.op == Tok::Ge ? ">="
                                       : "=";
    // Looking at the left side is enough, because the parser has refused operands of different
    // declared classes. Numbers, dates and logical values use the plain operator.
    if (n.a->cls != Cls::Text) return "(" + *a + " " + op + " " + *b + ")";
    // Texts: trailing blanks ignored but for ==, bytes compared as they are. The local engine
    // compares exactly with ==, the server with binary strings.
    std::string l = n.op == Tok::ExactEq ? *a : "rtrim(" + *a + ")";
    std::string r = n.op == Tok::ExactEq ? *b : "rtrim(" + *b + ")";
    // The cast goes outside rtrim, so blanks are trimmed before the bytes are compared. For a text
    // field f, "f = 'ab'" becomes "(binary rtrim(f) = binary rtrim(?cnd_1))".
    if (server) {
      l = "binary " + l;
      r = "binary " + r;
    }
    const bool eq = n.op == Tok::Eq || n.op == Tok::ExactEq || n.op == Tok::Ne;
    // Locally the same condition becomes "(rtrim(f) == rtrim(?cnd_1))", and <> is written as its
    // negation so that both rest on the exact comparison. Order signs go on to the common form
    // below.
    if (eq && !server) {
      const std::string same = "(" + l + " == " + r + ")";
      return n.op == Tok::Ne ? "(NOT " + same + ")" : same;
    }
    return "(" + l + " " + op + " " + r + ")";
  }

  const std::string& text_;
  sql::ServerKind kind_;
  const FieldLookup& params_;
  std::string_view qualifier_;
  SqlCondition& out_;
};

}  // namespace

rt::Result<Condition> Condition::parse(std::string_view text) {
  Condition c;
  if (auto st = parse_with(text, nullptr, c.text_, c.root_); !st.is_ok()) return st.error();
  return c;
}

rt::Result<Condition> Condition::parse(std::string_view text, const ConditionNames& names) {
  Condition c;
  if (auto st = parse_with(text, &names, c.text_, c.root_); !st.is_ok()) return st.error();
  // Set only after a successful parse; to_sql relies on it to know that names were resolved and
  // classes filled in.
  c.declared_ = true;
  return c;
}

rt::Result<bool> Condition::test(const FieldLookup& fields, const FieldLookup& params) const {
  // The empty condition accepts the record without calling either lookup.
  if (!root_) return true;
  Evaluator e(text_, fields, params);
  return e.logical(*root_);
}

rt::Result<SqlCondition> Condition::to_sql(sql::ServerKind kind, const FieldLookup& params,
                                           std::string_view qualifier) const {
  SqlCondition out;
  // Without declarations the field names come unchecked from the text and every class is Any, so
  // the writer could neither vouch for the columns nor tell which comparisons need the text rules.
  if (!declared_)
    return rt::Error(rt::err::kSyntax,
                     fmt::format("Conditia \"{}\" nu are campurile declarate", text_));
  if (!root_) {
    // A clause that is always true lets the caller join the result to other conditions without
    // treating the empty one separately.
    out.where = "(1 = 1)";
    return out;
  }
  // The writer fills out.params through its reference while it builds the text, so the clause and
  // its values belong together. On an error both are dropped.
  SqlWriter w(text_, kind, params, qualifier, out);
  auto where = w.term(*root_);
  if (!where) return where.error();
  out.where = std::move(*where);
  return out;
}

}  // namespace data

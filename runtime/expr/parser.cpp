#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "runtime/expr/lexer.h"
#include "runtime/expr/nesting.h"
#include "runtime/expr/program.h"
#include "runtime/value/date.h"
#include "runtime/value/decimal.h"

namespace rt::expr {
namespace {

std::optional<Value> date_literal(std::string_view raw, const Settings& settings) {
  auto lit = parse_date_literal(fmt::format("{{{}}}", raw), settings);
  if (!lit) return std::nullopt;
  if (lit->has_time) return Value::datetime(lit->value);
  return Value::date(lit->date());
}

// How tightly operators bind, loosest first. NOT and the signs are prefixes: NOT takes a
// relation (NOT a = b is NOT (a = b)), a sign takes a power (-2^2 is -4).
enum Level : int { kOr, kAnd, kNot, kRelation, kSum, kProduct, kSign };

struct Binary {
  Level level;
  Op op;
};

// The binary operator a token is, other than ^ (which power() reads).
std::optional<Binary> binary_of(Tok t) {
  switch (t) {
    case Tok::Or:
      return Binary{kOr, Op::Or};
    case Tok::And:
      return Binary{kAnd, Op::And};
    case Tok::Eq:
      return Binary{kRelation, Op::Eq};
    case Tok::ExactEq:
      return Binary{kRelation, Op::ExactEq};
    case Tok::Ne:
      return Binary{kRelation, Op::Ne};
    case Tok::Lt:
      return Binary{kRelation, Op::Lt};
    case Tok::Le:
      return Binary{kRelation, Op::Le};
    case Tok::Gt:
      return Binary{kRelation, Op::Gt};
    case Tok::Ge:
      return Binary{kRelation, Op::Ge};
    case Tok::Dollar:
      return Binary{kRelation, Op::Contains};
    case Tok::Plus:
      return Binary{kSum, Op::Add};
    case Tok::Minus:
      return Binary{kSum, Op::Sub};
    case Tok::Star:
      return Binary{kProduct, Op::Mul};
    case Tok::Slash:
      return Binary{kProduct, Op::Div};
    case Tok::Percent:
      return Binary{kProduct, Op::Mod};
    default:
      return std::nullopt;
  }
}

// Recursive descent by precedence. Every function returns false with the error recorded
// (the first one only) rather than passing Results up: the frames of the recursion stay
// small, which is what lets kMaxNesting hold in sanitizer builds.
class Parser {
 public:
  Parser(std::string_view text, std::vector<Token> toks, const Settings& s, int room)
      : text_(text), toks_(std::move(toks)), settings_(s), room_(room) {}

  Result<Program> run() {
    Program p;
    p.text = std::string(text_);
    if (peek().kind == Tok::End) return Error(err::kSyntax, message("empty expression", 0));
    if (!expression(kOr, p.root)) return std::move(*error_);
    if (peek().kind != Tok::End) {
      fail("unexpected text", peek().pos);
      return std::move(*error_);
    }
    p.names = std::move(names_);
    return p;
  }

 private:
  // One level of recursion for as long as it lives.
  struct Enter {
    explicit Enter(int& d) : d_(d) { ++d_; }
    ~Enter() { --d_; }
    Enter(const Enter&) = delete;
    Enter& operator=(const Enter&) = delete;
    int& d_;
  };

  const Token& peek(int ahead = 0) const {
    size_t i = std::min(at_ + static_cast<size_t>(ahead), toks_.size() - 1);
    return toks_[i];
  }
  const Token& next() { return toks_[std::min(at_++, toks_.size() - 1)]; }
  bool accept(Tok k) {
    if (peek().kind != k) return false;
    ++at_;
    return true;
  }
  std::string message(std::string_view what, int pos) const {
    return describe(fmt::format("Syntax error: {}", what), text_, pos);
  }
  bool fail(std::string_view what, int pos) {
    if (!error_) error_ = Error(err::kSyntax, message(what, pos));
    return false;
  }
  bool too_deep(int pos) { return fail("the expression is nested too deeply", pos); }
  static Node make(Op op, int pos) {
    Node n;
    n.op = op;
    n.pos = pos;
    return n;
  }
  // A node of operands and steps: a binary node for two operands, a Chain for more.
  bool seal_chain(Node& n) {
    if (n.kids.size() == 2) {
      n.op = n.steps[0].op;
      n.steps.clear();
    } else {
      n.op = Op::Chain;
    }
    return seal(n);
  }
  // Sets the depth of a node whose kids are in place; false when it passes the room left.
  bool seal(Node& n) {
    int d = 0;
    for (const Node& k : n.kids) d = std::max(d, k.depth + 1);
    n.depth = d;
    return d <= room_ || too_deep(n.pos);
  }
  // out = op(operand); out may be operand itself.
  bool wrap(Op op, int pos, Node& operand, Node& out) {
    Node n = make(op, pos);
    n.kids.push_back(std::move(operand));
    if (!seal(n)) return false;
    out = std::move(n);
    return true;
  }

  int name_index(std::string_view alias, std::string_view name, bool variable_only) {
    std::string key = fmt::format("{}\x01{}\x01{}", alias, name, variable_only ? 'm' : ' ');
    auto [it, added] = name_indexes_.try_emplace(std::move(key), static_cast<int>(names_.size()));
    if (added) names_.push_back(NameUse{std::string(alias), std::string(name), variable_only});
    return it->second;
  }

  // An expression whose operators all bind at least as tightly as level.
  bool expression(Level level, Node& out) {
    Enter enter(nesting_);
    // Named at what opened the level: the bracket, comma, sign or operator just read.
    if (nesting_ > room_) return too_deep(toks_[at_ > 0 ? at_ - 1 : 0].pos);
    if (!prefixed(level, out)) return false;
    for (;;) {
      const auto b = binary_of(peek().kind);
      if (!b || b->level < level) return true;
      if (!chain(b->level, out)) return false;
    }
  }

  // left followed by operators of one level, each with its right operand: one node, built in
  // a loop, however long the chain.
  bool chain(Level level, Node& left) {
    Node n = make(binary_of(peek().kind)->op, peek().pos);
    n.kids.push_back(std::move(left));
    for (auto b = binary_of(peek().kind); b && b->level == level; b = binary_of(peek().kind)) {
      const int pos = next().pos;
      n.steps.push_back(Step{b->op, pos});
      n.kids.emplace_back();
      if (!expression(static_cast<Level>(level + 1), n.kids.back())) return false;
    }
    if (level == kOr || level == kAnd) {
      n.steps.clear();  // AND and OR take any number of kids themselves
      if (!seal(n)) return false;
    } else if (!seal_chain(n)) {
      return false;
    }
    left = std::move(n);
    return true;
  }

  // NOT where a relation may stand, + and - anywhere an operand may, else a power.
  bool prefixed(Level level, Node& out) {
    const Token& t = peek();
    if (t.kind == Tok::Not && level <= kNot) {
      ++at_;
      return expression(kNot, out) && wrap(Op::Not, t.pos, out, out);
    }
    if (t.kind == Tok::Minus || t.kind == Tok::Plus) {
      ++at_;
      if (!expression(kSign, out)) return false;
      return t.kind == Tok::Plus || wrap(Op::Neg, t.pos, out, out);
    }
    return power(out);
  }

  // Powers bind tighter than a sign before them (-2^2 is -4) and go left to right; the
  // exponent may carry its own sign (2^-1).
  bool power(Node& out) {
    if (!postfix(out)) return false;
    if (peek().kind != Tok::Power) return true;
    Node n = make(Op::Pow, peek().pos);
    n.kids.push_back(std::move(out));
    while (peek().kind == Tok::Power) {
      const int pos = next().pos;
      bool neg = false;
      while (peek().kind == Tok::Minus || peek().kind == Tok::Plus) {
        if (next().kind == Tok::Minus) neg = !neg;
      }
      const int rpos = peek().pos;
      n.steps.push_back(Step{Op::Pow, pos});
      Node& right = n.kids.emplace_back();
      if (!postfix(right)) return false;
      if (neg && !wrap(Op::Neg, rpos, right, right)) return false;
    }
    if (!seal_chain(n)) return false;
    out = std::move(n);
    return true;
  }

  // Appends the arguments up to close to kids.
  bool arguments(Tok close, std::vector<Node>& kids) {
    if (accept(close)) return true;
    for (;;) {
      if (!expression(kOr, kids.emplace_back())) return false;
      if (accept(close)) return true;
      if (!accept(Tok::Comma)) {
        return fail(close == Tok::RParen ? "')' expected" : "']' expected", peek().pos);
      }
    }
  }

  static std::vector<std::string> names_of(const std::vector<Node>& kids,
                                           const std::vector<NameUse>& names) {
    std::vector<std::string> out;
    for (const Node& k : kids) {
      bool bare = k.op == Op::Name && names[k.name].alias.empty() && !names[k.name].variable_only;
      out.push_back(bare ? names[k.name].name : std::string());
    }
    return out;
  }

  // CAST(x AS N(w[,d])) / C(n) / D / T / L / I / Y / B: the type goes in as text arguments.
  bool cast_call(const FunctionInfo* fn, int pos, Node& out) {
    Node call = make(Op::Builtin, pos);
    call.fn = fn;
    call.ident = "cast";
    if (!expression(kOr, call.kids.emplace_back())) return false;
    if (peek().kind != Tok::Ident || peek().text != "as") return fail("AS expected", peek().pos);
    ++at_;
    if (peek().kind != Tok::Ident) return fail("type expected", peek().pos);
    Node& t = call.kids.emplace_back(make(Op::Literal, pos));
    t.literal = Value::character(next().text);
    if (accept(Tok::LParen) && !arguments(Tok::RParen, call.kids)) return false;
    if (!accept(Tok::RParen)) return fail("')' expected", peek().pos);
    if (!seal(call)) return false;
    out = std::move(call);
    return true;
  }

  bool call(const std::string& name, int pos, Node& out) {
    const FunctionInfo* fn = find_function(name);
    if (fn && fn->name == "CAST") return cast_call(fn, pos, out);
    Node n = make(Op::ArrayOrCall, pos);
    if (!arguments(Tok::RParen, n.kids)) return false;
    n.ident = name;
    if (fn) {
      int count = static_cast<int>(n.kids.size());
      if (count < fn->min_args || (fn->max_args >= 0 && count > fn->max_args)) {
        return fail(fmt::format("wrong number of arguments to {}()", fn->name), pos);
      }
      n.fn = fn;
      n.op = fn->name == "IIF" ? Op::Iif : fn->name == "ICASE" ? Op::Icase : Op::Builtin;
    }
    n.arg_names = names_of(n.kids, names_);
    if (!seal(n)) return false;
    out = std::move(n);
    return true;
  }

  // After a primary: .prop, .method(...), repeated; each step is a level.
  bool members(Node& base) {
    while (peek().kind == Tok::Dot && peek(1).kind == Tok::Ident) {
      ++at_;
      const Token& m = next();
      const bool method = accept(Tok::LParen);
      if (!method && peek().kind == Tok::LBracket) {
        return fail("array properties are not supported", m.pos);
      }
      Node step = make(method ? Op::Method : Op::Property, m.pos);
      step.ident = m.text;
      step.kids.push_back(std::move(base));
      if (method && !arguments(Tok::RParen, step.kids)) return false;
      if (!seal(step)) return false;
      base = std::move(step);
    }
    return true;
  }

  bool name_chain(Node& out) {
    const Token& id = next();
    const int pos = id.pos;
    const std::string& name = id.text;
    if (accept(Tok::LParen)) return call(name, pos, out) && members(out);
    if (accept(Tok::LBracket)) {
      Node n = make(Op::Index, pos);
      if (!arguments(Tok::RBracket, n.kids)) return false;
      if (n.kids.empty() || n.kids.size() > 2) return fail("one or two subscripts expected", pos);
      n.ident = name;
      if (!seal(n)) return false;
      out = std::move(n);
      return members(out);
    }
    const bool arrow = peek().kind == Tok::Arrow;
    out = make(Op::Name, pos);
    if ((arrow || peek().kind == Tok::Dot) && peek(1).kind == Tok::Ident) {
      if (name == "m") {
        ++at_;
        out.name = name_index("", next().text, true);
        return members(out);
      }
      // alias.field, unless a call follows: then name is an object and this a method.
      if (arrow || peek(2).kind != Tok::LParen) {
        ++at_;
        out.name = name_index(name, next().text, false);
        return members(out);
      }
    }
    if (arrow) return fail("field name expected after '->'", peek().pos);
    out.name = name_index("", name, false);
    return members(out);
  }

  bool literal(Node& out) {
    const Token& t = next();
    out = make(Op::Literal, t.pos);
    switch (t.kind) {
      case Tok::Number: {
        const auto d = Decimal::parse(t.text);
        if (!d) return fail("bad number", t.pos);
        out.literal = Value::numeric(*d);
        return true;
      }
      case Tok::String:
        out.literal = Value::character(t.text);
        return true;
      case Tok::DateLiteral: {
        auto v = date_literal(t.text, settings_);
        if (!v) return fail(fmt::format("invalid date {{{}}}", t.text), t.pos);
        out.literal = std::move(*v);
        return true;
      }
      case Tok::Null:
        out.literal = Value::null(Type::Logical);
        return true;
      default:
        out.literal = Value::logical(t.kind == Tok::True);
        return true;
    }
  }

  bool postfix(Node& out) {
    const Token& t = peek();
    switch (t.kind) {
      case Tok::Number:
      case Tok::String:
      case Tok::DateLiteral:
      case Tok::True:
      case Tok::False:
      case Tok::Null:
        return literal(out);
      case Tok::LParen:
        ++at_;
        if (!expression(kOr, out)) return false;
        if (!accept(Tok::RParen)) return fail("')' expected", peek().pos);
        return members(out);
      case Tok::Ident:
        return name_chain(out);
      case Tok::End:
        return fail("operand expected at the end", t.pos);
      default:
        return fail("operand expected", t.pos);
    }
  }

  std::string_view text_;
  std::vector<Token> toks_;
  const Settings& settings_;
  const int room_;    // levels this parse may use
  int nesting_ = -1;  // levels of expression() below the outermost one
  size_t at_ = 0;
  std::optional<Error> error_;
  std::vector<NameUse> names_;
  std::unordered_map<std::string, int> name_indexes_;  // key of a NameUse -> its index
};

}  // namespace

Result<Program> parse(std::string_view text, const Settings& settings) {
  auto toks = tokenize(text);
  if (!toks) return toks.error();
  return Parser(text, std::move(*toks), settings, kMaxNesting - nesting_held).run();
}

}  // namespace rt::expr

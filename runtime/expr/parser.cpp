#include <fmt/format.h>

#include "runtime/expr/lexer.h"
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

class Parser {
 public:
  Parser(std::string_view text, std::vector<Token> toks, const Settings& s)
      : text_(text), toks_(std::move(toks)), settings_(s) {}

  Result<Program> run() {
    Program p;
    p.text = std::string(text_);
    if (peek().kind == Tok::End) return fail("empty expression", peek().pos);
    auto root = or_expr();
    if (!root) return root.error();
    if (peek().kind != Tok::End) return fail("unexpected text", peek().pos);
    p.root = std::move(*root);
    p.names = std::move(names_);
    return p;
  }

 private:
  using R = Result<Node>;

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
  Error fail(std::string_view what, int pos) const {
    return Error(err::kSyntax, describe(fmt::format("Syntax error: {}", what), text_, pos));
  }
  static Node make(Op op, int pos, std::vector<Node> kids = {}) {
    Node n;
    n.op = op;
    n.pos = pos;
    n.kids = std::move(kids);
    return n;
  }

  int name_index(std::string_view alias, std::string_view name, bool variable_only) {
    for (size_t i = 0; i < names_.size(); ++i) {
      const NameUse& u = names_[i];
      if (u.alias == alias && u.name == name && u.variable_only == variable_only) {
        return static_cast<int>(i);
      }
    }
    names_.push_back(NameUse{std::string(alias), std::string(name), variable_only});
    return static_cast<int>(names_.size() - 1);
  }

  R binary_level(R (Parser::*sub)(), std::initializer_list<std::pair<Tok, Op>> ops) {
    R left = (this->*sub)();
    if (!left) return left;
    for (;;) {
      const Token& t = peek();
      const std::pair<Tok, Op>* hit = nullptr;
      for (const auto& o : ops) {
        if (o.first == t.kind) hit = &o;
      }
      if (!hit) return left;
      ++at_;
      R right = (this->*sub)();
      if (!right) return right;
      std::vector<Node> kids;
      kids.push_back(std::move(*left));
      kids.push_back(std::move(*right));
      left = make(hit->second, t.pos, std::move(kids));
    }
  }

  // Nesting deeper than this is refused rather than allowed to exhaust the stack.
  static constexpr int kMaxDepth = 600;  // about 200 levels of brackets
  struct Depth {
    explicit Depth(int& d) : d_(d) { ++d_; }
    ~Depth() { --d_; }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;
    int& d_;
  };

  R or_expr() {
    Depth guard(depth_);
    if (depth_ > kMaxDepth) return fail("the expression is nested too deeply", peek().pos);
    return binary_level(&Parser::and_expr, {{Tok::Or, Op::Or}});
  }
  R and_expr() { return binary_level(&Parser::not_expr, {{Tok::And, Op::And}}); }
  R not_expr() {
    Depth guard(depth_);
    if (depth_ > kMaxDepth) return fail("the expression is nested too deeply", peek().pos);
    if (peek().kind == Tok::Not) {
      int pos = next().pos;
      R operand = not_expr();
      if (!operand) return operand;
      std::vector<Node> kids;
      kids.push_back(std::move(*operand));
      return make(Op::Not, pos, std::move(kids));
    }
    return rel_expr();
  }
  R rel_expr() {
    return binary_level(&Parser::add_expr, {{Tok::Eq, Op::Eq},
                                            {Tok::ExactEq, Op::ExactEq},
                                            {Tok::Ne, Op::Ne},
                                            {Tok::Lt, Op::Lt},
                                            {Tok::Le, Op::Le},
                                            {Tok::Gt, Op::Gt},
                                            {Tok::Ge, Op::Ge},
                                            {Tok::Dollar, Op::Contains}});
  }
  R add_expr() {
    return binary_level(&Parser::mul_expr, {{Tok::Plus, Op::Add}, {Tok::Minus, Op::Sub}});
  }
  R mul_expr() {
    return binary_level(&Parser::unary,
                        {{Tok::Star, Op::Mul}, {Tok::Slash, Op::Div}, {Tok::Percent, Op::Mod}});
  }
  R unary() {
    Depth guard(depth_);
    if (depth_ > kMaxDepth) return fail("the expression is nested too deeply", peek().pos);
    if (peek().kind == Tok::Minus || peek().kind == Tok::Plus) {
      const Token& t = next();
      bool neg = t.kind == Tok::Minus;
      R operand = unary();
      if (!operand || !neg) return operand;
      std::vector<Node> kids;
      kids.push_back(std::move(*operand));
      return make(Op::Neg, t.pos, std::move(kids));
    }
    return power();
  }
  // Powers bind tighter than a sign before them (-2^2 is -4) and go left to right; the
  // exponent may carry its own sign (2^-1).
  R power() {
    R left = postfix();
    if (!left) return left;
    while (peek().kind == Tok::Power) {
      int pos = next().pos;
      bool neg = false;
      while (peek().kind == Tok::Minus || peek().kind == Tok::Plus) {
        if (next().kind == Tok::Minus) neg = !neg;
      }
      int rpos = peek().pos;
      R right = postfix();
      if (!right) return right;
      if (neg) {
        std::vector<Node> k;
        k.push_back(std::move(*right));
        right = make(Op::Neg, rpos, std::move(k));
      }
      std::vector<Node> kids;
      kids.push_back(std::move(*left));
      kids.push_back(std::move(*right));
      left = make(Op::Pow, pos, std::move(kids));
    }
    return left;
  }

  Result<std::vector<Node>> args(Tok close) {
    std::vector<Node> out;
    if (accept(close)) return out;
    for (;;) {
      R a = or_expr();
      if (!a) return a.error();
      out.push_back(std::move(*a));
      if (accept(close)) return out;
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
  R cast_call(const FunctionInfo* fn, int pos) {
    R x = or_expr();
    if (!x) return x;
    if (peek().kind != Tok::Ident || peek().text != "as") return fail("AS expected", peek().pos);
    ++at_;
    if (peek().kind != Tok::Ident) return fail("type expected", peek().pos);
    std::string type = next().text;
    Node call = make(Op::Builtin, pos);
    call.fn = fn;
    call.ident = "cast";
    call.kids.push_back(std::move(*x));
    Node t = make(Op::Literal, pos);
    t.literal = Value::character(type);
    call.kids.push_back(std::move(t));
    if (accept(Tok::LParen)) {
      auto sizes = args(Tok::RParen);
      if (!sizes) return sizes.error();
      for (Node& n : *sizes) call.kids.push_back(std::move(n));
    }
    if (!accept(Tok::RParen)) return fail("')' expected", peek().pos);
    return call;
  }

  R call(const std::string& name, int pos) {
    const FunctionInfo* fn = find_function(name);
    if (fn && fn->name == "CAST") return cast_call(fn, pos);
    auto a = args(Tok::RParen);
    if (!a) return a.error();
    Node n = make(Op::ArrayOrCall, pos, std::move(*a));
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
    return n;
  }

  // After a primary: .prop, .method(...), repeated.
  R members(Node base) {
    while (peek().kind == Tok::Dot && peek(1).kind == Tok::Ident) {
      ++at_;
      const Token& m = next();
      if (accept(Tok::LParen)) {
        auto a = args(Tok::RParen);
        if (!a) return a.error();
        Node call = make(Op::Method, m.pos);
        call.ident = m.text;
        call.kids.push_back(std::move(base));
        for (Node& k : *a) call.kids.push_back(std::move(k));
        base = std::move(call);
      } else {
        if (peek().kind == Tok::LBracket) return fail("array properties are not supported", m.pos);
        Node p = make(Op::Property, m.pos);
        p.ident = m.text;
        p.kids.push_back(std::move(base));
        base = std::move(p);
      }
    }
    return base;
  }

  R name_chain() {
    const Token& id = next();
    int pos = id.pos;
    const std::string& name = id.text;
    if (accept(Tok::LParen)) {
      R c = call(name, pos);
      if (!c) return c;
      return members(std::move(*c));
    }
    if (accept(Tok::LBracket)) {
      auto a = args(Tok::RBracket);
      if (!a) return a.error();
      if (a->empty() || a->size() > 2) return fail("one or two subscripts expected", pos);
      Node n = make(Op::Index, pos, std::move(*a));
      n.ident = name;
      return members(std::move(n));
    }
    bool arrow = peek().kind == Tok::Arrow;
    if ((arrow || peek().kind == Tok::Dot) && peek(1).kind == Tok::Ident) {
      if (name == "m") {
        ++at_;
        Node n = make(Op::Name, pos);
        n.name = name_index("", next().text, true);
        return members(std::move(n));
      }
      // alias.field, unless a call follows: then name is an object and this a method.
      if (arrow || peek(2).kind != Tok::LParen) {
        ++at_;
        Node n = make(Op::Name, pos);
        n.name = name_index(name, next().text, false);
        return members(std::move(n));
      }
    }
    if (arrow) return fail("field name expected after '->'", peek().pos);
    Node n = make(Op::Name, pos);
    n.name = name_index("", name, false);
    return members(std::move(n));
  }

  R primary() {
    const Token& t = peek();
    switch (t.kind) {
      case Tok::Number: {
        ++at_;
        auto d = Decimal::parse(t.text);
        if (!d) return fail("bad number", t.pos);
        Node n = make(Op::Literal, t.pos);
        n.literal = Value::numeric(*d);
        return n;
      }
      case Tok::String: {
        ++at_;
        Node n = make(Op::Literal, t.pos);
        n.literal = Value::character(t.text);
        return n;
      }
      case Tok::DateLiteral: {
        ++at_;
        auto v = date_literal(t.text, settings_);
        if (!v) return fail(fmt::format("invalid date {{{}}}", t.text), t.pos);
        Node n = make(Op::Literal, t.pos);
        n.literal = std::move(*v);
        return n;
      }
      case Tok::True:
      case Tok::False: {
        ++at_;
        Node n = make(Op::Literal, t.pos);
        n.literal = Value::logical(t.kind == Tok::True);
        return n;
      }
      case Tok::Null: {
        ++at_;
        Node n = make(Op::Literal, t.pos);
        n.literal = Value::null(Type::Logical);
        return n;
      }
      case Tok::LParen: {
        ++at_;
        R inner = or_expr();
        if (!inner) return inner;
        if (!accept(Tok::RParen)) return fail("')' expected", peek().pos);
        return members(std::move(*inner));
      }
      case Tok::Ident:
        return name_chain();
      case Tok::End:
        return fail("operand expected at the end", t.pos);
      default:
        return fail("operand expected", t.pos);
    }
  }

  R postfix() { return primary(); }

  std::string_view text_;
  std::vector<Token> toks_;
  const Settings& settings_;
  size_t at_ = 0;
  int depth_ = 0;
  std::vector<NameUse> names_;
};

}  // namespace

Result<Program> parse(std::string_view text, const Settings& settings) {
  auto toks = tokenize(text);
  if (!toks) return toks.error();
  return Parser(text, std::move(*toks), settings).run();
}

}  // namespace rt::expr

/*
 * Turns the text of a condition into a tree once and answers it for as many lines as asked. The
 * parser looks one token ahead: advance() fills tok_, and the parse functions call each other from
 * the loosest binding to the tightest (or, and, not, comparison, operand). The evaluator then
 * walks the tree and fetches fields through the caller's lookup. An error stops the work at once
 * and carries the whole condition's text. Unknown fields and mismatched types come out only in
 * test(), since parse() knows no fields.
 */
#include "transactions/line_writer/condition.h"

#include <fmt/format.h>

#include <cctype>
#include <vector>

#include "runtime/value/ascii.h"

namespace trans {

// Which members count depends on kind: literal for Literal, name for Name, a alone for Not, op
// with a and b for Compare, terms for And and Or. Nodes are const once linked, so copies of a
// Condition can share one tree.
struct Condition::Node {
  enum class Kind { Literal, Name, Not, And, Or, Compare } kind = Kind::Literal;
  rt::Value literal;
  std::string name;
  std::string op;
  std::shared_ptr<const Node> a, b;
  // The terms of an And or Or, in order: a chain of any length is one node, so its length
  // never becomes depth.
  std::vector<std::shared_ptr<const Node>> terms;
};

namespace {

using Node = Condition::Node;
using NodePtr = std::shared_ptr<const Node>;

// Nesting deeper than this is refused, so a hostile text cannot exhaust the stack.
constexpr int kMaxDepth = 64;

// A default token is End, which is how advance() reports the end of the text. Text tokens come
// without their quotes; names and word operators come in lower case.
struct Token {
  enum class Kind { End, Number, Text, Logical, Name, Op, LParen, RParen } kind = Kind::End;
  std::string text;
};

// Holds only a view of the text, which must outlive the parser. Tokens copy their characters, so
// the finished nodes do not depend on it.
class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  rt::Result<NodePtr> run() {
    if (auto st = advance(); !st.is_ok()) return st.error();
    auto n = parse_or(0);
    if (!n) return n;
    // An expression must use up the text. In "a = 1 = 2" one comparison is parsed and the second =
    // is refused here.
    if (tok_.kind != Token::Kind::End) return fail(fmt::format("'{}' is not expected", tok_.text));
    return n;
  }

 private:
  rt::Error fail(std::string_view why) const {
    return rt::Error(rt::err::kSyntax, fmt::format("condition \"{}\": {}", s_, why));
  }

  // The cast is needed because isalnum is undefined for a negative char, which a byte above 127
  // can be.
  static bool name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

  // Skips blanks, then reads one token and leaves pos_ just behind it. After an error tok_ is not
  // to be used; callers return at once.
  rt::Status advance() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    tok_ = {};
    if (pos_ >= s_.size()) return rt::Status::ok();
    const char c = s_[pos_];
    if (c == '(' || c == ')') {
      tok_.kind = c == '(' ? Token::Kind::LParen : Token::Kind::RParen;
      tok_.text = std::string(1, c);
      ++pos_;
      return rt::Status::ok();
    }
    if (c == '\'' || c == '"') {
      // There is no escape: the text ends at the next quote of the same sort, so a text holding
      // one sort of quote must be written in the other.
      const size_t end = s_.find(c, pos_ + 1);
      if (end == std::string_view::npos) return fail("a text is not closed");
      tok_.kind = Token::Kind::Text;
      tok_.text = std::string(s_.substr(pos_ + 1, end - pos_ - 1));
      pos_ = end + 1;
      return rt::Status::ok();
    }
    // A dot starts a number only when a digit follows, so .5 is a number while .t. falls through
    // to the dotted words.
    if (std::isdigit(static_cast<unsigned char>(c)) ||
        (c == '.' && pos_ + 1 < s_.size() &&
         std::isdigit(static_cast<unsigned char>(s_[pos_ + 1])))) {
      size_t end = pos_;
      // Digits and dots are taken as one run, so "1.2.3" is a single token; whether it is a number
      // is decided in parse_operand().
      while (end < s_.size() &&
             (std::isdigit(static_cast<unsigned char>(s_[end])) || s_[end] == '.'))
        ++end;
      tok_.kind = Token::Kind::Number;
      tok_.text = std::string(s_.substr(pos_, end - pos_));
      pos_ = end;
      return rt::Status::ok();
    }
    if (c == '.') {
      const size_t end = s_.find('.', pos_ + 1);
      if (end == std::string_view::npos) return fail("'.' is not expected");
      const std::string word = rt::ascii_lower(s_.substr(pos_ + 1, end - pos_ - 1));
      pos_ = end + 1;
      if (word == "t" || word == "f" || word == "y" || word == "n") {
        tok_.kind = Token::Kind::Logical;
        tok_.text = word;
      } else if (word == "and" || word == "or" || word == "not") {
        tok_.kind = Token::Kind::Op;
        tok_.text = word;
      } else {
        return fail(fmt::format("'.{}.' is not allowed", word));
      }
      return rt::Status::ok();
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t end = pos_;
      while (end < s_.size() && name_char(s_[end])) ++end;
      // Lower case here is what makes names match the lookup, which expects lower-case names:
      // "m.Cant" and "CANT" both become "cant".
      std::string word = rt::ascii_lower(s_.substr(pos_, end - pos_));
      // m.name and m->name: the line's variable.
      if (word == "m" && end < s_.size() && (s_[end] == '.' || s_.substr(end, 2) == "->")) {
        size_t at = end + (s_[end] == '.' ? 1 : 2);
        size_t stop = at;
        while (stop < s_.size() && name_char(s_[stop])) ++stop;
        if (stop == at) return fail("a name is missing after m.");
        word = rt::ascii_lower(s_.substr(at, stop - at));
        end = stop;
      }
      pos_ = end;
      while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
      // Looks past blanks, so "f (x)" is refused like "f(x)". The word operators are let through
      // because "not (a = 1)" is legal.
      if (pos_ < s_.size() && s_[pos_] == '(' && !(word == "and" || word == "or" || word == "not"))
        return fail(fmt::format("calling '{}' is not allowed", word));
      if (s_.substr(pos_, 2) == "->") return fail(fmt::format("'{}->' is not allowed", word));
      if (word == "and" || word == "or" || word == "not") {
        tok_.kind = Token::Kind::Op;
      } else {
        tok_.kind = Token::Kind::Name;
      }
      tok_.text = word;
      return rt::Status::ok();
    }
    // The order matters: the longer operators come before their own beginnings. With "<" ahead of
    // "<=", the text "a <= 5" would give "<" and then a stray "=".
    for (std::string_view op : {"==", "<>", "!=", "<=", ">=", "=", "#", "<", ">", "!"}) {
      if (s_.substr(pos_, op.size()) == op) {
        tok_.kind = Token::Kind::Op;
        tok_.text = op == "!" ? "not" : std::string(op);
        pos_ += op.size();
        return rt::Status::ok();
      }
    }
    return fail(fmt::format("'{}' is not allowed", c));
  }

  bool at_op(std::string_view op) const { return tok_.kind == Token::Kind::Op && tok_.text == op; }

  // Binds loosest: "a or b and c" becomes an Or of a and the And of b and c. A single term is
  // returned as it is, without a node around it.
  rt::Result<NodePtr> parse_or(int depth) {
    auto first = parse_and(depth);
    if (!first) return first;
    if (!at_op("or")) return first;
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::Or;
    n->terms.push_back(*first);
    while (at_op("or")) {
      if (auto st = advance(); !st.is_ok()) return st.error();
      // Each term gets the same depth, so only parentheses and not use up the nesting limit, not
      // the number of terms.
      auto next = parse_and(depth);
      if (!next) return next;
      n->terms.push_back(*next);
    }
    return NodePtr(n);
  }

  rt::Result<NodePtr> parse_and(int depth) {
    auto first = parse_not(depth);
    if (!first) return first;
    if (!at_op("and")) return first;
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::And;
    n->terms.push_back(*first);
    while (at_op("and")) {
      if (auto st = advance(); !st.is_ok()) return st.error();
      auto next = parse_not(depth);
      if (!next) return next;
      n->terms.push_back(*next);
    }
    return NodePtr(n);
  }

  // Takes in a whole comparison: "not a = 1" negates the result of a = 1.
  rt::Result<NodePtr> parse_not(int depth) {
    // Every operand is reached through this function, so this one check bounds the recursion here
    // and, since the tree is no deeper, in the evaluator too. Each not and each parenthesis adds
    // one; depth 64 still passes and 65 is refused.
    if (depth > kMaxDepth) return fail("it is nested too deeply");
    if (at_op("not")) {
      if (auto st = advance(); !st.is_ok()) return st.error();
      auto inner = parse_not(depth + 1);
      if (!inner) return inner;
      auto n = std::make_shared<Node>();
      n->kind = Node::Kind::Not;
      n->a = *inner;
      return NodePtr(n);
    }
    return parse_compare(depth);
  }

  // Without a comparison sign the operand itself is the result, which lets a logical field stand
  // alone as a condition.
  rt::Result<NodePtr> parse_compare(int depth) {
    auto left = parse_operand(depth);
    if (!left) return left;
    static const char* const kCompare[] = {"=", "==", "<>", "!=", "#", "<", "<=", ">", ">="};
    for (const char* op : kCompare) {
      if (at_op(op)) {
        if (auto st = advance(); !st.is_ok()) return st.error();
        auto right = parse_operand(depth);
        if (!right) return right;
        auto n = std::make_shared<Node>();
        n->kind = Node::Kind::Compare;
        n->op = op;
        n->a = *left;
        n->b = *right;
        return NodePtr(n);
      }
    }
    return left;
  }

  // On entry tok_ is the operand's first token; on success it is the one after the operand.
  rt::Result<NodePtr> parse_operand(int depth) {
    auto n = std::make_shared<Node>();
    switch (tok_.kind) {
      case Token::Kind::LParen: {
        if (auto st = advance(); !st.is_ok()) return st.error();
        // Back to the loosest level, since parentheses may hold any expression.
        auto inner = parse_or(depth + 1);
        if (!inner) return inner;
        if (tok_.kind != Token::Kind::RParen) return fail("')' is missing");
        if (auto st = advance(); !st.is_ok()) return st.error();
        return inner;
      }
      case Token::Kind::Number: {
        auto d = rt::Decimal::parse(tok_.text);
        if (!d) return fail(fmt::format("'{}' is not a number", tok_.text));
        n->literal = rt::Value::numeric(*d);
        break;
      }
      case Token::Kind::Text:
        n->literal = rt::Value::character(tok_.text);
        break;
      case Token::Kind::Logical:
        n->literal = rt::Value::logical(tok_.text == "t" || tok_.text == "y");
        break;
      case Token::Kind::Name:
        n->kind = Node::Kind::Name;
        n->name = tok_.text;
        break;
      case Token::Kind::End:
        return fail("it ends too early");
      default:
        return fail(fmt::format("'{}' is not expected", tok_.text));
    }
    // Steps past the single token of a literal or name; the parenthesis case has already moved on
    // and returned.
    if (auto st = advance(); !st.is_ok()) return st.error();
    return NodePtr(n);
  }

  std::string_view s_;
  size_t pos_ = 0;
  Token tok_;
};

// Strips blanks only, not tabs. The result points into s and must not outlive it.
std::string_view rtrim(const std::string& s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return std::string_view(s).substr(0, n);
}

// Keeps references to the text and the lookup, so it may live no longer than the call to test()
// that makes it.
class Evaluator {
 public:
  Evaluator(const std::string& text, const FieldLookup& fields) : text_(text), fields_(fields) {}

  rt::Result<rt::Value> value(const Node& n) {
    switch (n.kind) {
      case Node::Kind::Literal:
        return n.literal;
      case Node::Kind::Name: {
        // An empty lookup counts as knowing no names, since calling an empty std::function would
        // throw.
        std::optional<rt::Value> v = fields_ ? fields_(n.name) : std::nullopt;
        if (!v) return fail(fmt::format("'{}' is not a field of the line", n.name));
        // A null has no place in a two-valued answer, so it is an error and not false.
        if (v->is_null()) return fail(fmt::format("'{}' is null", n.name));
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
        // Starts from the value that changes nothing: true for And, false for Or.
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
    return fail("unknown node");
  }

  // Does not convert: a condition of just "5" parses, but testing it ends in this type error.
  rt::Result<bool> logical(const Node& n) {
    auto v = value(n);
    if (!v) return v.error();
    if (v->type() != rt::Type::Logical) return fail("a logical value is needed");
    return v->logical();
  }

 private:
  rt::Error fail(std::string_view why) const {
    return rt::Error(rt::err::kDataTypeMismatch, fmt::format("condition \"{}\": {}", text_, why));
  }

  // Reduces both sides to c, which is -1, 0 or 1, and only then applies the operator. Both sides
  // must be of the same sort.
  rt::Result<rt::Value> compare(const Node& n) {
    auto a = value(*n.a);
    if (!a) return a;
    auto b = value(*n.b);
    if (!b) return b;
    int c = 0;
    if (a->is_number() && b->is_number()) {
      const rt::Decimal x = a->number(), y = b->number();
      c = x < y ? -1 : (y < x ? 1 : 0);
    } else if (a->is_text() && b->is_text()) {
      // 'AB ' = 'AB' holds but 'AB ' == 'AB' does not. The ordering signs and the three forms of
      // unequal ignore trailing blanks as well.
      if (n.op == "==") {
        c = a->text().compare(b->text());
      } else {
        c = rtrim(a->text()).compare(rtrim(b->text()));
      }
      c = c < 0 ? -1 : (c > 0 ? 1 : 0);
    } else if (a->type() == rt::Type::Logical && b->type() == rt::Type::Logical) {
      if (n.op != "=" && n.op != "==" && n.op != "<>" && n.op != "!=" && n.op != "#")
        return fail("logical values only compare for equality");
      // The 1 means only "different"; the ordering signs were refused above, so its sign is never
      // used.
      c = a->logical() == b->logical() ? 0 : 1;
    } else if (a->type() == rt::Type::Date && b->type() == rt::Type::Date) {
      const rt::Date x = a->date(), y = b->date();
      c = x < y ? -1 : (y < x ? 1 : 0);
    } else {
      return fail(fmt::format("values of types {} and {} do not compare", a->type_letter(),
                              b->type_letter()));
    }
    bool r = false;
    if (n.op == "=" || n.op == "==")
      r = c == 0;
    else if (n.op == "<>" || n.op == "!=" || n.op == "#")
      r = c != 0;
    else if (n.op == "<")
      r = c < 0;
    else if (n.op == "<=")
      r = c <= 0;
    else if (n.op == ">")
      r = c > 0;
    else
      r = c >= 0;
    return rt::Value::logical(r);
  }

  const std::string& text_;
  const FieldLookup& fields_;
};

}  // namespace

// Gives either a complete condition or an error, never a half-read tree. The text is kept for the
// messages of later tests.
rt::Result<Condition> Condition::parse(std::string_view text) {
  Parser p(text);
  auto root = p.run();
  if (!root) return root.error();
  Condition c;
  c.text_ = std::string(text);
  c.root_ = *root;
  return c;
}

rt::Result<bool> Condition::test(const FieldLookup& fields) const {
  // A default-made Condition has no tree and answers false without asking for any field.
  if (!root_) return false;
  Evaluator e(text_, fields);
  return e.logical(*root_);
}

}  // namespace trans

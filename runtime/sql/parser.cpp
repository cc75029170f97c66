#include "runtime/sql/parser.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <initializer_list>
#include <optional>
#include <utility>

#include "runtime/sql/lexer.h"
#include "runtime/value/decimal.h"

namespace rt::sql {

bool keyword_matches(std::string_view word, std::string_view keyword) {
  if (word.size() > keyword.size()) return false;
  if (word.size() < keyword.size() && word.size() < 4) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(word[i])) != keyword[i]) return false;
  }
  return true;
}

namespace {

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

struct ParseError {
  size_t pos;
  std::string what;
};

constexpr const char* kTooDeep = "statement too deeply nested";

// The whole part of a number token (its digits before any point), nullopt above max.
std::optional<long long> whole_part(std::string_view digits, long long max) {
  const std::string_view whole = digits.substr(0, digits.find('.'));
  long long v = 0;
  if (!whole.empty()) {
    const char* end = whole.data() + whole.size();
    const auto [p, ec] = std::from_chars(whole.data(), end, v);
    if (ec != std::errc() || p != end) return std::nullopt;
  }
  if (v > max) return std::nullopt;
  return v;
}

class Parser {
 public:
  Parser(std::string_view text, std::vector<Token> tokens)
      : text_(text), toks_(std::move(tokens)) {}

  Statement statement() {
    Statement st = [&]() -> Statement {
      if (is_kw("SELECT")) return select(false);
      if (is_kw("INSERT")) return insert();
      if (is_kw("UPDATE")) return update();
      if (is_kw("DELETE")) return remove();
      fail("SELECT, INSERT, UPDATE or DELETE expected");
    }();
    if (peek().kind != TokenKind::End) fail(fmt::format("unexpected '{}'", describe(peek())));
    return st;
  }

 private:
  // --- token helpers
  const Token& peek(size_t ahead = 0) const {
    const size_t i = std::min(at_ + ahead, toks_.size() - 1);
    return toks_[i];
  }
  const Token& next() {
    const Token& t = toks_[at_];
    if (at_ + 1 < toks_.size()) ++at_;
    return t;
  }
  bool is_kw(std::string_view kw, size_t ahead = 0) const {
    const Token& t = peek(ahead);
    return t.kind == TokenKind::Word && keyword_matches(t.text, kw);
  }
  bool is_any_kw(std::initializer_list<std::string_view> kws, size_t ahead = 0) const {
    for (auto k : kws)
      if (is_kw(k, ahead)) return true;
    return false;
  }
  bool accept_kw(std::string_view kw) {
    if (!is_kw(kw)) return false;
    next();
    return true;
  }
  void expect_kw(std::string_view kw) {
    if (!accept_kw(kw)) fail(fmt::format("{} expected", kw));
  }
  bool is_sym(std::string_view s, size_t ahead = 0) const {
    const Token& t = peek(ahead);
    return t.kind == TokenKind::Symbol && t.text == s;
  }
  bool accept_sym(std::string_view s) {
    if (!is_sym(s)) return false;
    next();
    return true;
  }
  void expect_sym(std::string_view s) {
    if (!accept_sym(s)) fail(fmt::format("'{}' expected", s));
  }
  std::string expect_word(std::string_view what) {
    if (peek().kind != TokenKind::Word) fail(fmt::format("{} expected", what));
    return next().text;
  }
  static std::string describe(const Token& t) {
    return t.kind == TokenKind::End ? std::string("end of statement") : t.text;
  }
  [[noreturn]] void fail(std::string what) const { throw ParseError{peek().pos, std::move(what)}; }
  [[noreturn]] static void fail_at(size_t pos, std::string what) {
    throw ParseError{pos, std::move(what)};
  }

  // --- nesting
  // One level of the parser's own recursion, refused past the limit before it is entered, so
  // that brackets opened and never closed cannot exhaust the stack.
  class Nest {
   public:
    explicit Nest(Parser& p) : p_(p) {
      if (p_.depth_ >= kMaxNesting) p_.fail(kTooDeep);
      ++p_.depth_;
    }
    ~Nest() { --p_.depth_; }
    Nest(const Nest&) = delete;
    Nest& operator=(const Nest&) = delete;

   private:
    Parser& p_;
  };
  static void check_nesting(int nesting, size_t pos) {
    if (nesting > kMaxNesting) fail_at(pos, kTooDeep);
  }
  // A finished node's nesting, from its operands' (operator chains are loops here but grow
  // the tree, so the count is of the tree, not of the recursion).
  static ExprPtr sealed(ExprPtr e) {
    int deepest = e->sub ? e->sub->nesting : 0;
    for (const auto& a : e->args) deepest = std::max(deepest, a->nesting);
    e->nesting = deepest + 1;
    check_nesting(e->nesting, e->pos);
    return e;
  }
  static int select_nesting(const Select& s) {
    int deepest = 0;
    auto see = [&](const ExprPtr& e) {
      if (e) deepest = std::max(deepest, e->nesting);
    };
    for (const auto& i : s.items) see(i.expr);
    for (const auto& f : s.from) {
      see(f.table.path);
      see(f.on);
    }
    see(s.where);
    for (const auto& g : s.group_by) see(g);
    see(s.having);
    for (const auto& u : s.unions) deepest = std::max(deepest, u.select->nesting);
    for (const auto& o : s.order_by) see(o.expr);
    return deepest + 1;
  }

  // --- statements
  static bool is_clause_kw(const Parser& p, size_t ahead = 0) {
    return p.is_any_kw({"FROM", "INTO", "WHERE", "GROUP", "HAVING", "ORDER", "UNION", "NOFILTER",
                        "READWRITE", "TO"},
                       ahead);
  }

  std::unique_ptr<Select> select_ptr(bool member) {
    return std::make_unique<Select>(select(member));
  }

  Select select(bool member) {
    Nest nest(*this);
    Select s;
    s.pos = peek().pos;
    expect_kw("SELECT");
    if (accept_kw("DISTINCT")) {
      s.distinct = true;
    } else {
      accept_kw("ALL");
    }
    if (accept_kw("TOP")) {
      if (peek().kind != TokenKind::Number) fail("number expected after TOP");
      const Token& n = next();
      if (accept_kw("PERCENT")) s.top_percent = true;
      const auto top = whole_part(n.text, s.top_percent ? 100 : LLONG_MAX);
      if (!top)
        fail_at(n.pos,
                fmt::format("TOP {}{} is out of range", n.text, s.top_percent ? " PERCENT" : ""));
      s.top = *top;
    }
    do {
      s.items.push_back(select_item());
    } while (accept_sym(","));
    if (accept_kw("FROM")) s.from = from_list();
    for (;;) {
      if (is_kw("WHERE")) {
        if (s.where) fail("WHERE given twice");
        next();
        s.where = expr();
      } else if (is_kw("GROUP")) {
        next();
        expect_kw("BY");
        do {
          s.group_by.push_back(expr());
        } while (accept_sym(","));
      } else if (is_kw("HAVING")) {
        next();
        s.having = expr();
      } else if (!member && is_kw("UNION")) {
        next();
        Select::UnionPart part;
        part.all = accept_kw("ALL");
        part.select = select_ptr(true);
        s.unions.push_back(std::move(part));
      } else if (!member && is_kw("ORDER")) {
        next();
        expect_kw("BY");
        do {
          OrderItem o;
          o.expr = expr();
          if (accept_kw("DESCENDING")) {
            o.desc = true;
          } else if (!accept_kw("ASCENDING")) {
            accept_kw("ASC");
          }
          s.order_by.push_back(std::move(o));
        } while (accept_sym(","));
      } else if (!member && is_kw("INTO")) {
        next();
        s.into = target();
      } else if (accept_kw("NOFILTER") || accept_kw("NOCONSOLE")) {
      } else {
        break;
      }
    }
    s.nesting = select_nesting(s);
    check_nesting(s.nesting, s.pos);
    return s;
  }

  Target target() {
    Target t;
    if (accept_kw("CURSOR")) {
      t.kind = Target::Kind::Cursor;
    } else if (accept_kw("ARRAY")) {
      t.kind = Target::Kind::Array;
    } else if (accept_kw("TABLE") || accept_kw("DBF")) {
      t.kind = Target::Kind::Table;
    } else {
      fail("CURSOR, ARRAY or TABLE expected after INTO");
    }
    if (is_sym("(")) {
      t.name = paren_text();
      t.name_is_expression = true;
    } else {
      t.name = expect_word("a name");
      if (t.kind == Target::Kind::Table) t.name += dotted_suffix();
    }
    for (;;) {
      if (accept_kw("READWRITE")) {
        t.readwrite = true;
      } else if (accept_kw("NOFILTER")) {
      } else {
        break;
      }
    }
    return t;
  }

  // "name.dbf" and similar file names written without quotes.
  std::string dotted_suffix() {
    std::string s;
    while (is_sym(".") && peek(1).kind == TokenKind::Word) {
      next();
      s += "." + next().text;
    }
    return s;
  }

  // The text between a '(' and its ')', the parentheses consumed.
  std::string paren_text() {
    const size_t open = peek().pos;
    expect_sym("(");
    int depth = 1;
    while (depth > 0) {
      const Token& t = peek();
      if (t.kind == TokenKind::End) fail("')' expected");
      if (t.kind == TokenKind::Symbol && t.text == "(") ++depth;
      if (t.kind == TokenKind::Symbol && t.text == ")") --depth;
      if (depth == 0) break;
      next();
    }
    const size_t close = peek().pos;
    next();
    std::string inner(text_.substr(open + 1, close - open - 1));
    const size_t a = inner.find_first_not_of(" \t");
    const size_t b = inner.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : inner.substr(a, b - a + 1);
  }

  SelectItem select_item() {
    SelectItem item;
    if (accept_sym("*")) return item;
    if (peek().kind == TokenKind::Word && (is_sym(".", 1) || is_sym("->", 1)) && is_sym("*", 2)) {
      item.star_alias = next().text;
      next();
      next();
      return item;
    }
    item.expr = expr();
    if (accept_kw("AS")) {
      item.name = expect_word("a column name");
    } else if (peek().kind == TokenKind::Word && !is_clause_kw(*this)) {
      item.name = next().text;
    }
    return item;
  }

  bool table_alias_follows() const {
    if (peek().kind != TokenKind::Word) return false;
    return !is_clause_kw(*this) && !is_any_kw({"INNER", "LEFT", "RIGHT", "FULL", "JOIN", "CROSS",
                                               "OUTER", "ON", "USING", "SET", "VALUES"});
  }

  TableRef table_ref() {
    TableRef t;
    t.pos = peek().pos;
    if (is_sym("(")) {
      const size_t at = at_;
      t.path_text = paren_text();
      // Parse the path expression on its own so that a bad one is reported here.
      const size_t end = at_;
      at_ = at + 1;
      t.path = expr();
      at_ = end;
    } else {
      t.name = expect_word("a table name");
      t.name += dotted_suffix();
    }
    if (accept_kw("AS")) {
      t.alias = expect_word("an alias");
    } else if (table_alias_follows()) {
      t.alias = next().text;
    }
    if (t.alias.empty()) {
      if (t.path) fail("an alias is needed after a path expression");
      t.alias = t.name;
      const size_t dot = t.alias.find('.');
      if (dot != std::string::npos) t.alias.resize(dot);
      const size_t slash = t.alias.find_last_of("\\/:");
      if (slash != std::string::npos) t.alias.erase(0, slash + 1);
    }
    return t;
  }

  std::vector<FromItem> from_list() {
    std::vector<FromItem> items;
    FromItem first;
    first.table = table_ref();
    items.push_back(std::move(first));
    for (;;) {
      FromItem f;
      if (accept_sym(",")) {
        f.join = JoinKind::Comma;
      } else if (accept_kw("JOIN")) {
        f.join = JoinKind::Inner;
      } else if (is_kw("INNER") && is_kw("JOIN", 1)) {
        next(), next();
        f.join = JoinKind::Inner;
      } else if (is_any_kw({"LEFT", "RIGHT", "FULL"}) &&
                 (is_kw("JOIN", 1) || (is_kw("OUTER", 1) && is_kw("JOIN", 2)))) {
        f.join = is_kw("LEFT") ? JoinKind::Left : is_kw("RIGHT") ? JoinKind::Right : JoinKind::Full;
        next();
        accept_kw("OUTER");
        next();
      } else if (is_kw("CROSS") && is_kw("JOIN", 1)) {
        next(), next();
        f.join = JoinKind::Cross;
      } else {
        break;
      }
      f.table = table_ref();
      if (f.join != JoinKind::Comma && f.join != JoinKind::Cross) {
        if (accept_kw("ON")) {
          f.on = expr();
        } else if (accept_kw("USING")) {
          expect_sym("(");
          do {
            f.using_.push_back(expect_word("a column name"));
          } while (accept_sym(","));
          expect_sym(")");
        } else {
          fail("ON expected after the joined table");
        }
      }
      items.push_back(std::move(f));
    }
    return items;
  }

  Insert insert() {
    Insert ins;
    expect_kw("INSERT");
    expect_kw("INTO");
    ins.table = table_ref();
    if (accept_sym("(")) {
      do {
        ins.columns.push_back(expect_word("a column name"));
      } while (accept_sym(","));
      expect_sym(")");
    }
    if (accept_kw("VALUES")) {
      expect_sym("(");
      do {
        ins.values.push_back(expr());
      } while (accept_sym(","));
      expect_sym(")");
    } else if (is_kw("SELECT")) {
      ins.select = select_ptr(false);
    } else {
      fail("VALUES or SELECT expected");
    }
    return ins;
  }

  Update update() {
    Update up;
    expect_kw("UPDATE");
    up.table = table_ref();
    expect_kw("SET");
    do {
      Update::Assignment a;
      a.pos = peek().pos;
      a.column = expect_word("a column name");
      if (accept_sym(".") || accept_sym("->")) a.column = expect_word("a column name");
      expect_sym("=");
      a.value = expr();
      up.set.push_back(std::move(a));
    } while (accept_sym(","));
    if (accept_kw("FROM")) up.from = from_list();
    if (accept_kw("WHERE")) up.where = expr();
    return up;
  }

  Delete remove() {
    Delete d;
    expect_kw("DELETE");
    std::string alias;
    if (!is_kw("FROM")) alias = expect_word("FROM");
    expect_kw("FROM");
    d.from = from_list();
    if (!alias.empty()) {
      d.target = d.from.size();
      for (size_t i = 0; i < d.from.size(); ++i)
        if (upper(d.from[i].table.alias) == upper(alias)) d.target = i;
      if (d.target == d.from.size()) fail(fmt::format("alias {} is not in FROM", alias));
    }
    if (accept_kw("WHERE")) d.where = expr();
    return d;
  }

  // --- expressions
  ExprPtr make(ExprKind k, size_t pos) {
    auto e = std::make_unique<Expr>();
    e->kind = k;
    e->pos = pos;
    return e;
  }
  ExprPtr binary(std::string op, ExprPtr a, ExprPtr b, size_t pos) {
    auto e = make(ExprKind::Binary, pos);
    e->op = std::move(op);
    e->args.push_back(std::move(a));
    e->args.push_back(std::move(b));
    return sealed(std::move(e));
  }

  ExprPtr expr() {
    Nest nest(*this);
    return or_expr();
  }

  ExprPtr or_expr() {
    ExprPtr left = and_expr();
    while (is_kw("OR")) {
      const size_t pos = next().pos;
      left = binary("OR", std::move(left), and_expr(), pos);
    }
    return left;
  }
  ExprPtr and_expr() {
    ExprPtr left = not_expr();
    while (is_kw("AND")) {
      const size_t pos = next().pos;
      left = binary("AND", std::move(left), not_expr(), pos);
    }
    return left;
  }
  ExprPtr not_expr() {
    if (is_kw("NOT") || is_sym("!")) {
      // NOT EXISTS (SELECT ...) folds into the subquery test; a field or function whose name
      // merely reads like EXISTS gets the general NOT, and so does a subquery test compared
      // with something (NOT EXISTS (SELECT ...) = .F.: NOT binds looser than the comparison).
      const bool subquery_test = is_kw("NOT") && is_kw("EXISTS", 1) && peek(1).text.size() >= 5 &&
                                 is_sym("(", 2) && is_kw("SELECT", 3);
      const size_t pos = next().pos;
      auto e = make(ExprKind::Unary, pos);
      e->op = "NOT";
      {
        Nest nest(*this);
        e->args.push_back(not_expr());
      }
      if (subquery_test && e->args[0]->kind == ExprKind::Exists) {
        ExprPtr test = std::move(e->args[0]);
        test->negated = !test->negated;
        return test;
      }
      return sealed(std::move(e));
    }
    return relation();
  }
  ExprPtr relation() {
    ExprPtr left = additive();
    for (;;) {
      const Token& t = peek();
      static constexpr std::string_view kRel[] = {
          "=", "==", "<>", "#", "!=", "<", ">", "<=", ">=", "$"};
      bool rel = false;
      if (t.kind == TokenKind::Symbol) {
        for (auto r : kRel) rel = rel || t.text == r;
      }
      if (rel) {
        const size_t pos = t.pos;
        std::string op = next().text;
        if (op == "#" || op == "!=") op = "<>";
        left = binary(op, std::move(left), additive(), pos);
        continue;
      }
      const size_t pos = t.pos;
      bool negated = false;
      if (is_kw("NOT") && is_any_kw({"BETWEEN", "IN", "LIKE"}, 1)) {
        next();
        negated = true;
      }
      if (accept_kw("BETWEEN")) {
        auto e = make(ExprKind::Between, pos);
        e->negated = negated;
        e->args.push_back(std::move(left));
        e->args.push_back(additive());
        expect_kw("AND");
        e->args.push_back(additive());
        left = sealed(std::move(e));
      } else if (accept_kw("IN")) {
        expect_sym("(");
        ExprPtr e;
        if (is_kw("SELECT")) {
          e = make(ExprKind::InSelect, pos);
          e->args.push_back(std::move(left));
          e->sub = select_ptr(false);
        } else {
          e = make(ExprKind::InList, pos);
          e->args.push_back(std::move(left));
          do {
            e->args.push_back(expr());
          } while (accept_sym(","));
        }
        expect_sym(")");
        e->negated = negated;
        left = sealed(std::move(e));
      } else if (accept_kw("LIKE")) {
        auto e = make(ExprKind::Binary, pos);
        e->op = "LIKE";
        e->args.push_back(std::move(left));
        e->args.push_back(additive());
        // LIKE pattern ESCAPE 'c': the character after c matches itself.
        if (accept_kw("ESCAPE")) e->args.push_back(additive());
        e->negated = negated;
        left = sealed(std::move(e));
      } else if (is_kw("IS") && (is_kw("NULL", 1) || (is_kw("NOT", 1) && is_kw("NULL", 2)))) {
        next();
        auto e = make(ExprKind::IsNull, pos);
        e->negated = accept_kw("NOT");
        next();
        e->args.push_back(std::move(left));
        left = sealed(std::move(e));
      } else {
        if (negated) fail("BETWEEN, IN or LIKE expected after NOT");
        return left;
      }
    }
  }
  ExprPtr additive() {
    ExprPtr left = multiplicative();
    while (is_sym("+") || is_sym("-")) {
      const Token& t = next();
      left = binary(t.text, std::move(left), multiplicative(), t.pos);
    }
    return left;
  }
  ExprPtr multiplicative() {
    ExprPtr left = unary();
    while (is_sym("*") || is_sym("/") || is_sym("%")) {
      const Token& t = next();
      left = binary(t.text, std::move(left), unary(), t.pos);
    }
    return left;
  }
  ExprPtr unary() {
    if (is_sym("-") || is_sym("+")) {
      const Token& t = next();
      auto e = make(ExprKind::Unary, t.pos);
      e->op = t.text;
      {
        Nest nest(*this);
        e->args.push_back(unary());
      }
      return sealed(std::move(e));
    }
    ExprPtr base = primary();
    if (is_sym("^") || is_sym("**")) {
      const size_t pos = next().pos;
      ExprPtr exponent;
      {
        Nest nest(*this);
        exponent = unary();
      }
      return binary("^", std::move(base), std::move(exponent), pos);
    }
    return base;
  }

  CastType cast_type() {
    CastType c;
    const std::string w = upper(expect_word("a type"));
    if (w == "DECIMAL" || w == "NUMERIC" || w == "N") {
      c.type = 'N';
    } else if (w == "DOUBLE" || w == "B") {
      c.type = 'B';
    } else if (w == "DATETIME" || w == "T") {
      c.type = 'T';
    } else if (w == "INT" || w == "INTEGER" || w == "I") {
      c.type = 'I';
    } else if (w == "CURRENCY" || w == "Y") {
      c.type = 'Y';
    } else if (w == "VARCHAR" || w == "V") {
      c.type = 'V';
    } else if (w == "CHAR" || w == "CHARACTER" || w == "C") {
      c.type = 'C';
    } else if (w == "DATE" || w == "D") {
      c.type = 'D';
    } else if (w == "LOGICAL" || w == "L") {
      c.type = 'L';
    } else if (w == "MEMO" || w == "M") {
      c.type = 'M';
    } else if (w == "FLOAT" || w == "F") {
      c.type = 'F';
    } else {
      fail(fmt::format("unknown type {} in CAST", w));
    }
    if (accept_sym("(")) {
      if (peek().kind != TokenKind::Number) fail("width expected");
      const Token& w = next();
      const auto width = whole_part(w.text, INT_MAX);
      const bool text = c.type == 'C' || c.type == 'V';
      const bool number = c.type == 'N' || c.type == 'F';
      if (!width || (text && (*width < 1 || *width > 254)) ||
          (number && (*width < 1 || *width > 20)))
        fail_at(w.pos, fmt::format("CAST to {} with the width {}: {}", c.type, w.text,
                                   text     ? "a width of 1 to 254 is needed"
                                   : number ? "a width of 1 to 20 is needed"
                                            : "the width is out of range"));
      c.width = static_cast<int>(*width);
      if (accept_sym(",")) {
        if (peek().kind != TokenKind::Number) fail("decimals expected");
        const Token& d = next();
        const auto decimals = whole_part(d.text, Decimal::kMaxScale);
        if (!decimals || (number && *decimals > 0 && *decimals >= c.width))
          fail_at(
              d.pos,
              fmt::format("CAST to {} with {} decimals: at most {} are allowed", c.type, d.text,
                          number ? std::min(c.width - 1, Decimal::kMaxScale) : Decimal::kMaxScale));
        c.decimals = static_cast<int>(*decimals);
      }
      expect_sym(")");
    }
    return c;
  }

  ExprPtr primary() {
    const Token& t = peek();
    const size_t pos = t.pos;
    switch (t.kind) {
      case TokenKind::Number: {
        auto e = make(ExprKind::Number, pos);
        e->value = next().text;
        return e;
      }
      case TokenKind::Text: {
        auto e = make(ExprKind::Text, pos);
        e->value = next().text;
        return e;
      }
      case TokenKind::Logical: {
        auto e = make(ExprKind::Logical, pos);
        e->value = next().text;
        return e;
      }
      case TokenKind::Null:
        next();
        return make(ExprKind::Null, pos);
      case TokenKind::Date: {
        auto e = make(ExprKind::Date, pos);
        e->value = next().text;
        return e;
      }
      case TokenKind::Param: {
        auto e = make(ExprKind::Param, pos);
        e->value = next().text;
        return e;
      }
      case TokenKind::Symbol:
        if (t.text == "(") {
          next();
          ExprPtr e;
          if (is_kw("SELECT")) {
            e = make(ExprKind::Subquery, pos);
            e->sub = select_ptr(false);
            e = sealed(std::move(e));
          } else {
            e = expr();
            ++e->nesting;
            check_nesting(e->nesting, pos);
          }
          expect_sym(")");
          return e;
        }
        fail(fmt::format("unexpected '{}'", t.text));
      case TokenKind::Word:
        if (!is_sym("(", 1) && !is_sym(".", 1) && !is_sym("->", 1) &&
            is_any_kw({"FROM", "INTO", "WHERE", "GROUP", "HAVING", "ORDER", "UNION"}))
          fail(fmt::format("expression expected before {}", t.text));
        break;
      case TokenKind::End:
        fail("expression expected before the end of statement");
    }
    const std::string word = next().text;
    if (is_sym("(")) {
      next();
      const std::string name = upper(word);
      if (keyword_matches(name, "EXISTS") && name.size() >= 5 && is_kw("SELECT")) {
        auto e = make(ExprKind::Exists, pos);
        e->sub = select_ptr(false);
        expect_sym(")");
        return sealed(std::move(e));
      }
      if (name == "CAST") {
        auto e = make(ExprKind::Cast, pos);
        e->args.push_back(expr());
        expect_kw("AS");
        e->cast = cast_type();
        expect_sym(")");
        return sealed(std::move(e));
      }
      auto e = make(ExprKind::Call, pos);
      e->value = name;
      if (accept_sym(")")) return e;
      if (accept_kw("DISTINCT")) e->distinct = true;
      if (is_sym("*") && is_sym(")", 1)) {
        next();
        e->args.push_back(make(ExprKind::Star, pos));
      } else {
        do {
          e->args.push_back(expr());
        } while (accept_sym(","));
      }
      expect_sym(")");
      return sealed(std::move(e));
    }
    if (is_sym(".") || is_sym("->")) {
      next();
      auto e = make(ExprKind::Column, pos);
      e->qualifier = word;
      e->value = expect_word("a field name");
      return e;
    }
    if (keyword_matches(word, "NULL") && word.size() == 4) return make(ExprKind::Null, pos);
    auto e = make(ExprKind::Column, pos);
    e->value = word;
    return e;
  }

  std::string_view text_;
  std::vector<Token> toks_;
  size_t at_ = 0;
  int depth_ = 0;  // levels of recursion entered, see Nest
};

}  // namespace

Result<Statement> parse(std::string_view statement) {
  auto tokens = tokenize(statement);
  if (!tokens) return tokens.error();
  Parser p(statement, std::move(tokens).value());
  try {
    return p.statement();
  } catch (const ParseError& e) {
    return Error(err::kSyntax, fmt::format("SQL syntax error at position {}: {} in \"{}\"",
                                           e.pos + 1, e.what, statement));
  }
}

}  // namespace rt::sql

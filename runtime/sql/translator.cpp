#include "runtime/sql/translator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <set>
#include <utility>

#include "runtime/sql/parser.h"
#include "runtime/value/date.h"
#include "runtime/value/decimal.h"

namespace rt::sql {
namespace {

constexpr int kMaxNumericWidth = 20;
// Widest text the statement may fix; a result said to be wider (PADR(x, 2000000000),
// REPLICATE of a wide text) takes its width from the data instead.
constexpr long long kMaxTextWidth = 65535;

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
bool same_name(std::string_view a, std::string_view b) { return upper(a) == upper(b); }

std::string quote_id(std::string_view id) {
  std::string out = "\"";
  for (char c : id) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}
std::string quote_text(std::string_view t) {
  std::string out = "'";
  for (char c : t) {
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

// Canonical decimal text of a number literal: "12.50" -> "12.5", "007" -> "7", ".5" -> "0.5".
std::string canonical_number(std::string_view digits) {
  std::string s(digits);
  std::string ip = s, fp;
  const size_t dot = s.find('.');
  if (dot != std::string::npos) {
    ip = s.substr(0, dot);
    fp = s.substr(dot + 1);
  }
  while (!fp.empty() && fp.back() == '0') fp.pop_back();
  size_t nz = ip.find_first_not_of('0');
  ip = nz == std::string::npos ? "0" : ip.substr(nz);
  return fp.empty() ? ip : ip + "." + fp;
}

// Integer digits of a numeric type, as widths count them.
int int_digits(const ColumnType& t) {
  switch (t.type) {
    case 'I':
      return 10;
    case 'B':
      return kMaxNumericWidth - 4;
    case 'Y':
      return 15;
    case 'N':
    case 'F':
      return std::max(1, t.width - t.decimals - (t.decimals > 0 ? 1 : 0));
    default:
      return 10;
  }
}
int decimals_of(const ColumnType& t) {
  if (t.type == 'Y') return 4;
  if (t.type == 'B') return 4;
  return t.is_decimal() ? t.decimals : 0;
}
ColumnType text_of_width(char type, long long width, bool from_data) {
  ColumnType t = ColumnType::of(type, static_cast<int>(std::clamp(width, 0LL, kMaxTextWidth)));
  t.from_data = from_data || width > kMaxTextWidth;
  return t;
}
ColumnType numeric(int ints, int decs) {
  decs = std::clamp(decs, 0, Decimal::kMaxScale);
  int w = std::max(1, ints) + decs + (decs > 0 ? 1 : 0);
  return ColumnType::of('N', std::min(w, kMaxNumericWidth), decs);
}

enum class Class { Text, Number, Date, DateTime, Logical, Unknown, Null, Other };
Class class_of(const ColumnType& t) {
  if (t.is_text()) return Class::Text;
  if (t.is_number()) return Class::Number;
  switch (t.type) {
    case 'D':
      return Class::Date;
    case 'T':
      return Class::DateTime;
    case 'L':
      return Class::Logical;
    case 'U':
      return Class::Unknown;
    case 'X':
      return Class::Null;
    default:
      return Class::Other;
  }
}

struct Failure {
  int number;
  std::string message;
  size_t pos;
};

// The canonical name of a function written in full or cut to four letters or more.
const std::vector<std::string_view>& known_functions() {
  static const std::vector<std::string_view> names = {
      "SUM",       "COUNT",   "CNT",          "AVG",     "MIN",      "MAX",     "IIF",
      "IF",        "NVL",     "EVL",          "BETWEEN", "INLIST",   "ISNULL",  "EMPTY",
      "UPPER",     "LOWER",   "PROPER",       "ALLTRIM", "LTRIM",    "RTRIM",   "TRIM",
      "PADL",      "PADR",    "PADC",         "LEFT",    "RIGHT",    "SUBSTR",  "SPACE",
      "REPLICATE", "STR",     "DTOS",         "DTOC",    "TTOC",     "TIME",    "TRANSFORM",
      "STRTRAN",   "CHRTRAN", "LEN",          "AT",      "ATC",      "OCCURS",  "YEAR",
      "MONTH",     "DAY",     "DOW",          "ABS",     "INT",      "CEILING", "FLOOR",
      "ROUND",     "MOD",     "VAL",          "DATE",    "DATETIME", "CTOD",    "CTOT",
      "GOMONTH",   "TTOD",    "ISALPHA",      "ISDIGIT", "LIKE",     "CHR",     "ASC",
      "VARTYPE",   "SIGN",    "GROUP_CONCAT", "DELETED"};
  return names;
}
std::string canonical_function(std::string_view written) {
  const std::string w = upper(written);
  const auto& names = known_functions();
  for (auto n : names)
    if (n == w) return w;
  if (w.size() >= 4) {
    for (auto n : names)
      if (n.size() > w.size() && n.substr(0, w.size()) == w) return std::string(n);
  }
  return w;
}

class Translator {
 public:
  Translator(std::string_view text, const SchemaLookup& schema, const ParamLookup& params,
             const Settings& settings)
      : text_(text), schema_(schema), params_(params), settings_(settings) {}

  Translation run(const Statement& st) {
    std::visit([&](const auto& s) { statement(s); }, st);
    return std::move(out_);
  }

 private:
  struct Scope {
    std::vector<int> sources;
    const Scope* parent = nullptr;
    const std::vector<std::pair<std::string, std::string>>* aliases = nullptr;  // result names
  };
  struct Ctx {
    const Scope* scope = nullptr;
    bool grouped = false;
    bool allow_aggregate = false;
    bool in_aggregate = false;
    std::vector<std::string> group_sqls;
    std::string order_keys;  // record numbers of the FROM tables, for rt_last
    // The last row's value is the value SQLite takes for a bare column: the statement holds
    // max() of the one table's record numbers and no other min() or max() (see last_of()).
    bool bare_last = false;
    // In the ON condition of an outer join, which tables' rows the join keeps: those before
    // the table joined (LEFT), the table joined (RIGHT), or all (FULL). SQLite offers a table
    // the conditions on its columns there as if they could narrow its rows; a table whose
    // rows the join keeps has its columns written so that it does not.
    enum class Kept { None, Before, Joined, All };
    Kept on_kept = Kept::None;
    int on_joined = -1;
    bool keeps(int source) const {
      return on_kept == Kept::All || (on_kept == Kept::Before && source != on_joined) ||
             (on_kept == Kept::Joined && source == on_joined);
    }
  };
  struct T {
    std::string sql;
    ColumnType type;
    bool aggregate = false;
  };

  [[noreturn]] void fail(int number, size_t pos, const std::string& what) const {
    throw Failure{number, what, pos};
  }

  // One level of expression or SELECT nesting, refused past the limit the parser keeps, so
  // that a tree built by hand cannot exhaust the stack either.
  class Level {
   public:
    Level(Translator& t, size_t pos) : t_(t) {
      if (t_.depth_ >= kMaxNesting) t_.fail(err::kSyntax, pos, "statement too deeply nested");
      ++t_.depth_;
    }
    ~Level() { --t_.depth_; }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

   private:
    Translator& t_;
  };

  // --- sources
  int add_source(const TableRef& t) {
    auto cols = schema_(t);
    if (!cols) {
      Error e = cols.error();
      throw Failure{e.number, e.message, t.pos};
    }
    Source s;
    s.alias = t.alias;
    s.name = t.name;
    s.path_text = t.path_text;
    s.vtab = fmt::format("rt_t{}", out_.sources.size());
    s.columns = std::move(cols).value();
    out_.sources.push_back(std::move(s));
    return static_cast<int>(out_.sources.size()) - 1;
  }

  std::string source_sql(int i) const {
    const Source& s = out_.sources[i];
    return quote_id(s.vtab) + " AS " + quote_id(s.alias);
  }

  // Registers the FROM items into the scope and returns the FROM clause text.
  std::string from_clause(const std::vector<FromItem>& items, Scope& scope, Ctx& ctx,
                          int preset_first = -1) {
    std::vector<int> ids;
    for (size_t i = 0; i < items.size(); ++i) {
      const int id = (i == 0 && preset_first >= 0) ? preset_first : add_source(items[i].table);
      for (int other : scope.sources) {
        if (same_name(out_.sources[other].alias, out_.sources[id].alias))
          fail(err::kSyntax, items[i].table.pos,
               fmt::format("alias {} is used twice", out_.sources[id].alias));
      }
      scope.sources.push_back(id);
      ids.push_back(id);
    }
    std::string sql;
    for (size_t i = 0; i < items.size(); ++i) {
      const FromItem& f = items[i];
      switch (f.join) {
        case JoinKind::First:
          break;
        case JoinKind::Comma:
          sql += ", ";
          break;
        case JoinKind::Inner:
          sql += " JOIN ";
          break;
        case JoinKind::Left:
          sql += " LEFT JOIN ";
          break;
        case JoinKind::Right:
          sql += " RIGHT JOIN ";
          break;
        case JoinKind::Full:
          sql += " FULL JOIN ";
          break;
        case JoinKind::Cross:
          sql += " CROSS JOIN ";
          break;
      }
      sql += source_sql(ids[i]);
      if (f.on) {
        Ctx on_ctx = ctx;
        on_ctx.allow_aggregate = false;
        on_ctx.grouped = false;
        on_ctx.on_joined = ids[i];
        on_ctx.on_kept = f.join == JoinKind::Left    ? Ctx::Kept::Before
                         : f.join == JoinKind::Right ? Ctx::Kept::Joined
                         : f.join == JoinKind::Full  ? Ctx::Kept::All
                                                     : Ctx::Kept::None;
        sql += " ON " + condition(*f.on, on_ctx);
      } else if (!f.using_.empty()) {
        std::string cols;
        for (const auto& c : f.using_) cols += (cols.empty() ? "" : ", ") + quote_id(c);
        sql += " USING (" + cols + ")";
      }
    }
    std::string keys;
    for (int id : ids) keys += ", " + quote_id(out_.sources[id].alias) + ".rowid";
    ctx.order_keys = keys;
    return sql;
  }

  // --- names
  struct Found {
    int source = -1;
    int column = -1;
  };
  Found find_column(const Scope* scope, const std::string& qualifier, const std::string& name,
                    size_t pos) const {
    for (const Scope* s = scope; s; s = s->parent) {
      Found found;
      for (int id : s->sources) {
        const Source& src = out_.sources[id];
        if (!qualifier.empty() && !same_name(src.alias, qualifier)) continue;
        for (size_t c = 0; c < src.columns.size(); ++c) {
          if (!same_name(src.columns[c].name, name)) continue;
          if (found.source >= 0)
            fail(err::kSyntax, pos,
                 fmt::format("column {} is in more than one table; name it alias.{}", name, name));
          found = {id, static_cast<int>(c)};
        }
      }
      if (found.source >= 0) return found;
    }
    return {};
  }
  bool alias_known(const Scope* scope, const std::string& qualifier) const {
    for (const Scope* s = scope; s; s = s->parent)
      for (int id : s->sources)
        if (same_name(out_.sources[id].alias, qualifier)) return true;
    return false;
  }

  // --- parameters
  T param(const std::string& name, size_t pos) {
    auto type = params_(name);
    if (!type) fail(err::kVariableNotFound, pos, fmt::format("parameter ?{} has no value", name));
    auto it = param_index_.find(name);
    size_t n;
    if (it == param_index_.end()) {
      out_.params.push_back(name);
      n = out_.params.size();
      param_index_[name] = n;
    } else {
      n = it->second;
    }
    return {fmt::format("?{}", n), *type};
  }

  // --- representation helpers
  static std::string as_decimal(const T& t) {
    switch (t.type.type) {
      case 'N':
      case 'F':
      case 'Y':
        return t.sql;
      case 'I':
        return "CAST(" + t.sql + " AS TEXT)";
      case 'X':
        return "NULL";
      default:
        return "rt_num(" + t.sql + ")";
    }
  }

  void check_comparable(const T& a, const T& b, size_t pos) const {
    const Class ca = class_of(a.type), cb = class_of(b.type);
    if (ca == Class::Unknown || cb == Class::Unknown || ca == Class::Null || cb == Class::Null)
      return;
    if (ca == cb) return;
    if ((ca == Class::Date && cb == Class::DateTime) ||
        (ca == Class::DateTime && cb == Class::Date))
      return;
    fail(err::kDataTypeMismatch, pos,
         fmt::format("operator/operand type mismatch ({} and {})", a.type.type, b.type.type));
  }

  // The class both sides are compared in: a known side decides for an unknown one.
  static Class compare_class(const T& a, const T& b) {
    Class ca = class_of(a.type), cb = class_of(b.type);
    if (ca == Class::Unknown || ca == Class::Null) return cb == Class::Null ? Class::Unknown : cb;
    if (ca == Class::Date && cb == Class::DateTime) return Class::DateTime;
    return ca;
  }

  static bool both_integer(const T& a, const T& b) {
    return a.type.type == 'I' && b.type.type == 'I';
  }

  T comparison(const std::string& op, T a, T b, size_t pos) {
    check_comparable(a, b, pos);
    const Class c = compare_class(a, b);
    const ColumnType logical = ColumnType::of('L', 1);
    if (c == Class::Text) {
      const bool same_fixed = a.type.is_text() && b.type.is_text() && !a.type.from_data &&
                              !b.type.from_data && a.type.width == b.type.width &&
                              a.type.type == 'C' && b.type.type == 'C';
      if (op == "==") return {"(" + a.sql + " = " + b.sql + ")", logical};
      if (op == "=" || op == "<>") {
        std::string eq =
            same_fixed ? "(" + a.sql + " = " + b.sql + ")" : "rt_eq(" + a.sql + ", " + b.sql + ")";
        return {op == "=" ? eq : "(NOT " + eq + ")", logical};
      }
      if (same_fixed) return {"(" + a.sql + " " + op + " " + b.sql + ")", logical};
      return {text_order(op, a.sql, b.sql), logical};
    }
    const std::string sop = op == "==" ? "=" : op;
    if (c == Class::Number && !both_integer(a, b)) {
      const std::string l = as_decimal(a), r = as_decimal(b);
      if (sop == "=" || sop == "<>") return {"(" + l + " " + sop + " " + r + ")", logical};
      return {"(" + l + " COLLATE rt_num " + sop + " " + r + ")", logical};
    }
    if (c == Class::DateTime) {
      if (a.type.type == 'D') a.sql = "(" + a.sql + " * 86400000)";
      if (b.type.type == 'D') b.sql = "(" + b.sql + " * 86400000)";
    }
    return {"(" + a.sql + " " + sop + " " + b.sql + ")", logical};
  }

  // Text <, <=, >, >= through the functions that apply the = rule's lengths.
  static std::string text_order(const std::string& op, const std::string& a, const std::string& b) {
    const char* fn = op == "<" ? "rt_lt" : op == "<=" ? "rt_le" : op == ">" ? "rt_gt" : "rt_ge";
    return std::string(fn) + "(" + a + ", " + b + ")";
  }

  ColumnType merge(const ColumnType& a, const ColumnType& b) const {
    if (a.type == 'X') return b;
    if (b.type == 'X') return a;
    if (a.is_text() && b.is_text()) {
      ColumnType t = ColumnType::of(a.type, std::max(a.width, b.width));
      t.from_data = a.from_data || b.from_data;
      return t;
    }
    if (a.is_number() && b.is_number()) {
      if (a.type == b.type && !a.is_decimal()) return a;
      ColumnType t =
          numeric(std::max(int_digits(a), int_digits(b)), std::max(decimals_of(a), decimals_of(b)));
      t.from_data = a.from_data || b.from_data;
      return t;
    }
    return a;
  }

  // Brings a value of a merged (IIF, NVL, UNION) column to that column's representation.
  static std::string to_type(const T& t, const ColumnType& want) {
    if (want.is_decimal() && t.type.type != 'X' && !t.type.is_decimal()) return as_decimal(t);
    return t.sql;
  }

  // --- expressions
  std::string condition(const Expr& e, Ctx& ctx) {
    T t = ex(e, ctx);
    const Class c = class_of(t.type);
    if (c != Class::Logical && c != Class::Unknown && c != Class::Null)
      fail(err::kDataTypeMismatch, e.pos, "a condition must be logical");
    if (ctx.grouped || ctx.allow_aggregate) return t.sql;
    std::vector<std::string> implied;
    implied_by(e, ctx, implied);
    if (implied.empty()) return t.sql;
    std::string sql = "(" + t.sql;
    for (const std::string& i : implied) sql += " AND " + i;
    return sql + ")";
  }

  // --- equalities implied by an equality of keys
  //
  // A condition that equates two key expressions (left(a.fetr,2)+a.fldo+str(a.nrdo,7) =
  // left(b.fetr,2)+b.fldo+str(b.nrdo,7)) holds only when the parts of equal width at the same
  // places are equal, and for parts that convert a column without loss, only when the columns
  // are. Those equalities, added beside the condition (which stays, so rows are as before),
  // are constraints on columns that the virtual tables can look rows up by. Only conjuncts
  // at the top of a filter are read: there a null counts as false, as the added terms need.

  struct KeyPart {
    const Expr* column = nullptr;  // the column the part reads
    char conversion = 0;           // 0 the column itself, 'L' LEFT, 'S' STR, 'D' DTOS
    int width = 0;                 // the part's length in every row
    bool whole = false;            // equal parts mean equal columns
  };

  std::optional<KeyPart> key_part(const Expr& e, Ctx& ctx) {
    KeyPart p;
    const Expr* col = nullptr;
    if (e.kind == ExprKind::Column) {
      col = &e;
    } else if (e.kind == ExprKind::Call && !e.args.empty() && e.args[0]->kind == ExprKind::Column) {
      col = e.args[0].get();
      const std::string fn = canonical_function(e.value);
      p.conversion = fn == "LEFT" ? 'L' : fn == "STR" ? 'S' : fn == "DTOS" ? 'D' : 0;
      if (p.conversion == 0) return std::nullopt;
    } else {
      return std::nullopt;
    }
    p.column = col;
    const ColumnType type = ex(*col, ctx).type;
    if (type.from_data) return std::nullopt;
    switch (p.conversion) {
      case 0:
        if (type.type != 'C' || e.args.size() != 0) return std::nullopt;
        p.width = type.width;
        p.whole = true;
        return p;
      case 'L': {
        const auto n = e.args.size() == 2 ? literal_int(*e.args[1]) : std::nullopt;
        if (type.type != 'C' || !n || *n < 0) return std::nullopt;
        p.width = std::min(*n, type.width);
        p.whole = *n >= type.width;
        return p;
      }
      case 'S': {
        if (e.args.size() > 3 || !type.is_decimal()) return std::nullopt;
        const auto w = e.args.size() > 1 ? literal_int(*e.args[1]) : std::optional<int>(10);
        const auto d = e.args.size() > 2 ? literal_int(*e.args[2]) : std::optional<int>(0);
        if (!w || !d || *w < 1) return std::nullopt;
        p.width = *w;
        // Every value of the column written in full: no rounding, no cut, no asterisks.
        p.whole = type.width <= *w && type.decimals == *d;
        return p;
      }
      default:
        if (e.args.size() != 1 || type.type != 'D') return std::nullopt;
        p.width = 8;
        p.whole = true;
        return p;
    }
  }

  // The parts of a concatenation, or nothing when one is no key part.
  bool key_parts(const Expr& e, Ctx& ctx, std::vector<std::pair<const Expr*, KeyPart>>& out) {
    if (e.kind == ExprKind::Binary && e.op == "+" && e.args.size() == 2)
      return key_parts(*e.args[0], ctx, out) && key_parts(*e.args[1], ctx, out);
    auto p = key_part(e, ctx);
    if (!p) return false;
    out.emplace_back(&e, *p);
    return true;
  }

  void implied_by(const Expr& e, Ctx& ctx, std::vector<std::string>& implied) {
    if (e.kind != ExprKind::Binary || e.args.size() != 2) return;
    if (e.op == "AND") {
      implied_by(*e.args[0], ctx, implied);
      implied_by(*e.args[1], ctx, implied);
      return;
    }
    if (e.op != "=" && e.op != "==") return;
    std::vector<std::pair<const Expr*, KeyPart>> a, b;
    if (!key_parts(*e.args[0], ctx, a) || !key_parts(*e.args[1], ctx, b)) return;
    if (a.size() != b.size() || a.size() < 2) return;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i].second.width != b[i].second.width) return;
    for (size_t i = 0; i < a.size(); ++i) {
      const KeyPart& pa = a[i].second;
      const KeyPart& pb = b[i].second;
      const bool text = pa.conversion == 0 || pa.conversion == 'L';
      if (text != (pb.conversion == 0 || pb.conversion == 'L')) continue;
      if (text) {
        // A whole column equals the other side's part.
        if (pa.whole)
          implied.push_back("(" + ex(*pa.column, ctx).sql + " = " + ex(*b[i].first, ctx).sql + ")");
        if (pb.whole && !(pa.whole && pb.conversion == 0))
          implied.push_back("(" + ex(*a[i].first, ctx).sql + " = " + ex(*pb.column, ctx).sql + ")");
        continue;
      }
      if (pa.conversion != pb.conversion || !pa.whole || !pb.whole) continue;
      implied.push_back(comparison("=", ex(*pa.column, ctx), ex(*pb.column, ctx), e.pos).sql);
    }
  }

  T ex(const Expr& e, Ctx& ctx) {
    const Level level(*this, e.pos);
    switch (e.kind) {
      case ExprKind::Text:
        return {quote_text(e.value), ColumnType::of('C', static_cast<int>(e.value.size()))};
      case ExprKind::Number: {
        const size_t dot = e.value.find('.');
        const int decs = dot == std::string::npos ? 0 : static_cast<int>(e.value.size() - dot - 1);
        const int ints = static_cast<int>(dot == std::string::npos ? e.value.size() : dot);
        return {quote_text(canonical_number(e.value)), numeric(std::max(ints, 1), decs)};
      }
      case ExprKind::Logical:
        return {e.value == "T" ? "1" : "0", ColumnType::of('L', 1)};
      case ExprKind::Null:
        return {"NULL", ColumnType::of('X')};
      case ExprKind::Date:
        return date_literal(e);
      case ExprKind::Param:
        return param(e.value, e.pos);
      case ExprKind::Column:
        return column(e, ctx);
      case ExprKind::Star:
        fail(err::kSyntax, e.pos, "* is allowed only in COUNT(*)");
      case ExprKind::Unary:
        return unary(e, ctx);
      case ExprKind::Binary:
        return binary(e, ctx);
      case ExprKind::Between:
        return between(e, ctx);
      case ExprKind::InList:
        return in_list(e, ctx, 0);
      case ExprKind::InSelect: {
        T x = ex(*e.args[0], ctx);
        std::vector<Column> cols;
        const std::string sub = subselect(*e.sub, ctx, &cols);
        if (cols.size() != 1) fail(err::kSyntax, e.pos, "the subquery of IN must give one column");
        T first{"", cols[0].type};
        check_comparable(x, first, e.pos);
        std::string xs = x.sql;
        if (cols[0].type.is_decimal()) xs = as_decimal(x);
        std::string sql = "(" + xs + (e.negated ? " NOT IN (" : " IN (") + sub + "))";
        return {sql, ColumnType::of('L', 1)};
      }
      case ExprKind::Exists: {
        const std::string sub = subselect(*e.sub, ctx, nullptr);
        return {std::string(e.negated ? "(NOT EXISTS (" : "(EXISTS (") + sub + "))",
                ColumnType::of('L', 1)};
      }
      case ExprKind::IsNull: {
        T x = ex(*e.args[0], ctx);
        return {"(" + x.sql + (e.negated ? " IS NOT NULL)" : " IS NULL)"), ColumnType::of('L', 1)};
      }
      case ExprKind::Subquery: {
        std::vector<Column> cols;
        const std::string sub = subselect(*e.sub, ctx, &cols);
        if (cols.size() != 1) fail(err::kSyntax, e.pos, "a subquery value must be one column");
        return {"(" + sub + ")", cols[0].type};
      }
      case ExprKind::Call:
        return call(e, ctx);
      case ExprKind::Cast:
        return cast(e, ctx);
    }
    fail(err::kSyntax, e.pos, "unsupported expression");
  }

  // x BETWEEN low AND high, and the function BETWEEN(x, low, high): args x, low, high.
  T between(const Expr& e, Ctx& ctx) {
    T x = ex(*e.args[0], ctx), lo = ex(*e.args[1], ctx), hi = ex(*e.args[2], ctx);
    check_comparable(x, lo, e.pos);
    check_comparable(x, hi, e.pos);
    std::string sql;
    if (compare_class(x, lo) == Class::Number && !(both_integer(x, lo) && both_integer(x, hi)))
      sql = "(" + as_decimal(x) + " COLLATE rt_num BETWEEN " + as_decimal(lo) + " AND " +
            as_decimal(hi) + ")";
    else if (compare_class(x, lo) == Class::Text)
      sql = "(" + text_order(">=", x.sql, lo.sql) + " AND " + text_order("<=", x.sql, hi.sql) + ")";
    else
      sql = "(" + x.sql + " BETWEEN " + lo.sql + " AND " + hi.sql + ")";
    if (e.kind == ExprKind::Between && e.negated) sql = "(NOT " + sql + ")";
    return {sql, ColumnType::of('L', 1)};
  }

  T date_literal(const Expr& e) {
    if (e.value.empty()) return {"0", ColumnType::of('D', 8)};
    const auto invalid = [&] {
      fail(err::kSyntax, e.pos, fmt::format("invalid date {{{}}}", e.value));
    };
    if (e.value[0] != '^') {
      const Date dt = Date::ctod(e.value, settings_);
      if (dt.is_empty()) invalid();
      return {std::to_string(dt.julian()), ColumnType::of('D', 8)};
    }
    // The strict form reads as the expression language reads it, day and time checked.
    const auto lit = parse_date_literal("{" + e.value + "}", settings_);
    if (!lit || lit->date().is_empty()) invalid();
    if (!lit->has_time) return {std::to_string(lit->date().julian()), ColumnType::of('D', 8)};
    const long long ms =
        static_cast<long long>(lit->date().julian()) * DateTime::kMsPerDay + lit->value.ms_of_day();
    return {std::to_string(ms), ColumnType::of('T', 8)};
  }

  T column(const Expr& e, Ctx& ctx) {
    Found f = find_column(ctx.scope, e.qualifier, e.value, e.pos);
    if (f.source < 0) {
      if (!e.qualifier.empty() && same_name(e.qualifier, "m") && !alias_known(ctx.scope, "m"))
        return param(lower(e.value), e.pos);
      if (e.qualifier.empty() && ctx.scope && ctx.scope->aliases) {
        for (const auto& [name, sql] : *ctx.scope->aliases) {
          if (same_name(name, e.value)) {
            auto it = alias_types_.find(upper(name));
            return {"(" + sql + ")", it == alias_types_.end() ? ColumnType{} : it->second};
          }
        }
      }
      if (!e.qualifier.empty() && !alias_known(ctx.scope, e.qualifier))
        fail(err::kAliasNotFound, e.pos,
             fmt::format("alias {} is not in the statement", e.qualifier));
      fail(err::kFieldNotFound, e.pos,
           fmt::format("column {} is not found",
                       e.qualifier.empty() ? e.value : e.qualifier + "." + e.value));
    }
    const Source& src = out_.sources[f.source];
    const std::string sql = quote_id(src.alias) + "." + quote_id(src.columns[f.column].name);
    const ColumnType type = src.columns[f.column].type;
    // The unary plus leaves the value as it is and makes it no longer the table's column.
    if (ctx.keeps(f.source)) return {"(+" + sql + ")", type};
    if (ctx.grouped && !ctx.in_aggregate &&
        std::find(ctx.group_sqls.begin(), ctx.group_sqls.end(), sql) == ctx.group_sqls.end()) {
      return {last_of(sql, ctx), type};
    }
    return {sql, type};
  }

  T unary(const Expr& e, Ctx& ctx) {
    T x = ex(*e.args[0], ctx);
    if (e.op == "NOT") {
      const Class c = class_of(x.type);
      if (c != Class::Logical && c != Class::Unknown && c != Class::Null)
        fail(err::kDataTypeMismatch, e.pos, "NOT needs a logical operand");
      return {"(NOT " + x.sql + ")", ColumnType::of('L', 1), x.aggregate};
    }
    if (class_of(x.type) != Class::Number && class_of(x.type) != Class::Unknown)
      fail(err::kDataTypeMismatch, e.pos, "a sign needs a number");
    if (e.op == "+") return x;
    if (x.type.type == 'I' || x.type.type == 'B') return {"(-" + x.sql + ")", x.type, x.aggregate};
    ColumnType t = x.type.is_decimal() ? x.type : numeric(int_digits(x.type), decimals_of(x.type));
    return {"rt_neg(" + as_decimal(x) + ")", t, x.aggregate};
  }

  T binary(const Expr& e, Ctx& ctx) {
    const std::string& op = e.op;
    if (op == "AND" || op == "OR") {
      T a = ex(*e.args[0], ctx), b = ex(*e.args[1], ctx);
      for (const T* t : {&a, &b}) {
        const Class c = class_of(t->type);
        if (c != Class::Logical && c != Class::Unknown && c != Class::Null)
          fail(err::kDataTypeMismatch, e.pos, fmt::format("{} needs logical operands", op));
      }
      return {"(" + a.sql + " " + op + " " + b.sql + ")", ColumnType::of('L', 1)};
    }
    T a = ex(*e.args[0], ctx), b = ex(*e.args[1], ctx);
    if (op == "=" || op == "==" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=")
      return comparison(op, std::move(a), std::move(b), e.pos);
    if (op == "$") {
      check_comparable(a, b, e.pos);
      return {"rt_contains(" + a.sql + ", " + b.sql + ")", ColumnType::of('L', 1)};
    }
    if (op == "LIKE") {
      std::string sql = "rt_like(" + a.sql + ", " + b.sql;
      if (e.args.size() > 2) sql += ", " + ex(*e.args[2], ctx).sql;
      sql += ")";
      if (e.negated) sql = "(NOT " + sql + ")";
      return {sql, ColumnType::of('L', 1)};
    }
    return arithmetic(op, a, b, e.pos);
  }

  T arithmetic(const std::string& op, const T& a, const T& b, size_t pos) {
    const Class ca = class_of(a.type), cb = class_of(b.type);
    if (ca == Class::Text && (cb == Class::Text || cb == Class::Unknown || cb == Class::Null) &&
        (op == "+" || op == "-")) {
      ColumnType t = text_of_width(a.type.type == 'M' || b.type.type == 'M' ? 'M' : 'C',
                                   static_cast<long long>(a.type.width) + b.type.width,
                                   a.type.from_data || b.type.from_data);
      if (op == "+") return {"(" + a.sql + " || " + b.sql + ")", t};
      return {"rt_tminus(" + a.sql + ", " + b.sql + ")", t};
    }
    if ((ca == Class::Date || ca == Class::DateTime) && cb == Class::Number &&
        (op == "+" || op == "-")) {
      const char* fn = ca == Class::Date ? "rt_dadd" : "rt_tadd";
      const std::string n = op == "+" ? as_decimal(b) : "rt_neg(" + as_decimal(b) + ")";
      return {std::string(fn) + "(" + a.sql + ", " + n + ")", a.type};
    }
    if (ca == Class::Number && (cb == Class::Date || cb == Class::DateTime) && op == "+")
      return {std::string(cb == Class::Date ? "rt_dadd(" : "rt_tadd(") + b.sql + ", " +
                  as_decimal(a) + ")",
              b.type};
    if (op == "-" && ((ca == Class::Date && cb == Class::Date) ||
                      (ca == Class::DateTime && cb == Class::DateTime))) {
      const char* fn = ca == Class::Date ? "rt_ddiff" : "rt_tdiff";
      return {std::string(fn) + "(" + a.sql + ", " + b.sql + ")", numeric(10, 0)};
    }
    const bool na = ca == Class::Number || ca == Class::Unknown || ca == Class::Null;
    const bool nb = cb == Class::Number || cb == Class::Unknown || cb == Class::Null;
    if (!na || !nb)
      fail(err::kDataTypeMismatch, pos,
           fmt::format("operator/operand type mismatch ({} {} {})", a.type.type, op, b.type.type));
    const int ia = int_digits(a.type), ib = int_digits(b.type);
    const int da = decimals_of(a.type), db = decimals_of(b.type);
    ColumnType t;
    std::string fn;
    if (op == "+" || op == "-") {
      t = numeric(std::max(ia, ib) + 1, std::max(da, db));
      fn = op == "+" ? "rt_add" : "rt_sub";
    } else if (op == "*") {
      t = numeric(ia + ib, da + db);
      fn = "rt_mul";
    } else if (op == "/") {
      t = numeric(ia + db, std::max({da, db, settings_.decimals}));
      fn = "rt_div";
    } else if (op == "%") {
      t = numeric(ib, std::max(da, db));
      fn = "rt_mod";
    } else {
      t = numeric(kMaxNumericWidth, std::max(da, db));
      fn = "rt_pow";
    }
    t.from_data = a.type.from_data || b.type.from_data || a.type.type == 'U' || b.type.type == 'U';
    return {fn + "(" + as_decimal(a) + ", " + as_decimal(b) + ")", t};
  }

  T in_list(const Expr& e, Ctx& ctx, size_t first) {
    T x = ex(*e.args[first], ctx);
    std::vector<T> items;
    for (size_t i = first + 1; i < e.args.size(); ++i) {
      items.push_back(ex(*e.args[i], ctx));
      check_comparable(x, items.back(), e.args[i]->pos);
    }
    const Class c = class_of(x.type);
    std::string sql;
    if (c == Class::Text) {
      sql = "rt_in(" + x.sql;
      for (const T& t : items) sql += ", " + t.sql;
      sql += ")";
    } else if (c == Class::Number) {
      sql = "(" + as_decimal(x) + " IN (";
      for (size_t i = 0; i < items.size(); ++i) sql += (i ? ", " : "") + as_decimal(items[i]);
      sql += "))";
    } else {
      sql = "(" + x.sql + " IN (";
      for (size_t i = 0; i < items.size(); ++i) sql += (i ? ", " : "") + items[i].sql;
      sql += "))";
    }
    if (e.negated) sql = "(NOT " + sql + ")";
    return {sql, ColumnType::of('L', 1)};
  }

  // A number written without a point (a position or a width).
  static bool whole_literal(const Expr& e) {
    return e.kind == ExprKind::Number && e.value.find('.') == std::string::npos;
  }
  // Its value; nullopt for other expressions and for one too big for an int.
  static std::optional<int> literal_int(const Expr& e) {
    if (!whole_literal(e)) return std::nullopt;
    int v = 0;
    const char* end = e.value.data() + e.value.size();
    const auto [p, ec] = std::from_chars(e.value.data(), end, v);
    if (ec != std::errc() || p != end) return std::nullopt;
    return v;
  }

  T aggregate(const Expr& e, const std::string& name, Ctx& ctx) {
    if (!ctx.allow_aggregate)
      fail(err::kSyntax, e.pos, fmt::format("{}() is not allowed here", name));
    if (ctx.in_aggregate) fail(err::kSyntax, e.pos, "an aggregate inside an aggregate");
    if (e.args.size() != 1) fail(err::kSyntax, e.pos, fmt::format("{}() takes one argument", name));
    const std::string dist = e.distinct ? "DISTINCT " : "";
    if (e.args[0]->kind == ExprKind::Star) {
      if (name != "COUNT") fail(err::kSyntax, e.pos, "* is allowed only in COUNT(*)");
      return {"CAST(count(*) AS TEXT)", numeric(10, 0), true};
    }
    Ctx inner = ctx;
    inner.in_aggregate = true;
    T x = ex(*e.args[0], inner);
    if (name == "COUNT") return {"CAST(count(" + dist + x.sql + ") AS TEXT)", numeric(10, 0), true};
    const Class c = class_of(x.type);
    if (name == "SUM" || name == "AVG") {
      if (c != Class::Number && c != Class::Unknown && c != Class::Null)
        fail(err::kDataTypeMismatch, e.pos, fmt::format("{}() needs a number", name));
      if (name == "SUM") {
        ColumnType t =
            numeric(std::min(int_digits(x.type) + 10, kMaxNumericWidth - 1), decimals_of(x.type));
        t.from_data = x.type.from_data || x.type.type == 'U';
        return {"rt_sum(" + dist + as_decimal(x) + ")", t, true};
      }
      ColumnType t = numeric(int_digits(x.type), std::max(decimals_of(x.type), settings_.decimals));
      t.from_data = x.type.from_data || x.type.type == 'U';
      return {"rt_avg(" + dist + as_decimal(x) + ")", t, true};
    }
    const std::string fn = name == "MIN" ? "min" : "max";
    if (x.type.is_decimal()) return {fn + "(" + dist + x.sql + " COLLATE rt_num)", x.type, true};
    return {fn + "(" + dist + x.sql + ")", x.type, true};
  }

  T call(const Expr& e, Ctx& ctx) {
    const std::string name = canonical_function(e.value);
    const std::string agg = name == "CNT" ? "COUNT" : name;
    if ((agg == "SUM" || agg == "COUNT" || agg == "AVG") ||
        ((agg == "MIN" || agg == "MAX") && e.args.size() == 1))
      return aggregate(e, agg, ctx);
    if (name == "GROUP_CONCAT") {
      if (!ctx.allow_aggregate || ctx.in_aggregate)
        fail(err::kSyntax, e.pos, "GROUP_CONCAT() is not allowed here");
      if (e.args.empty() || e.args.size() > 3)
        fail(err::kSyntax, e.pos, "GROUP_CONCAT(text[, separator[, order]]) expected");
      Ctx inner = ctx;
      inner.in_aggregate = true;
      std::string sql = "rt_concat(";
      for (size_t i = 0; i < e.args.size(); ++i) {
        T a = ex(*e.args[i], inner);
        sql += (i ? ", " : "") + (i == 2 && a.type.is_number() ? as_decimal(a) : a.sql);
        // Numbers order by value: the aggregate is told the order key is one.
        if (i == 2) sql += a.type.is_number() ? ", 'N'" : ", 'C'";
      }
      ColumnType t = ColumnType::of('M');
      return {sql + ")", t, true};
    }
    if (e.distinct) fail(err::kSyntax, e.pos, "DISTINCT is allowed only in aggregates");
    if (name == "IIF" || name == "IF") {
      if (e.args.size() != 3) fail(err::kSyntax, e.pos, "IIF() takes three arguments");
      const std::string c = condition(*e.args[0], ctx);
      T a = ex(*e.args[1], ctx), b = ex(*e.args[2], ctx);
      check_comparable(a, b, e.pos);
      const ColumnType t = merge(a.type, b.type);
      return {"(CASE WHEN " + c + " THEN " + to_type(a, t) + " ELSE " + to_type(b, t) + " END)", t};
    }
    if (name == "NVL" && e.args.size() == 2) {
      T a = ex(*e.args[0], ctx), b = ex(*e.args[1], ctx);
      check_comparable(a, b, e.pos);
      const ColumnType t = merge(a.type, b.type);
      return {"coalesce(" + to_type(a, t) + ", " + to_type(b, t) + ")", t};
    }
    if (name == "ISNULL" && e.args.size() == 1) {
      T a = ex(*e.args[0], ctx);
      return {"(" + a.sql + " IS NULL)", ColumnType::of('L', 1)};
    }
    if (name == "BETWEEN" && e.args.size() == 3) return between(e, ctx);
    if (name == "INLIST" && e.args.size() >= 2) return in_list(e, ctx, 0);
    if (name == "DELETED" && e.args.size() <= 1) return deleted_mark(e, ctx);
    // Everything else goes to the expression language's library.
    std::vector<T> args;
    for (const auto& a : e.args) args.push_back(ex(*a, ctx));
    std::string types;
    for (const T& a : args) types += a.type.type == 'X' ? 'U' : a.type.type;
    std::string sql = "rt_call(" + quote_text(name) + ", " + quote_text(types);
    for (const T& a : args) sql += ", " + a.sql;
    sql += ")";
    return {sql, function_type(name, e, args)};
  }

  // DELETED([alias]): the delete mark of the row of that table (the first one when unnamed).
  T deleted_mark(const Expr& e, Ctx& ctx) {
    std::string alias;
    if (!e.args.empty()) {
      const Expr& a = *e.args[0];
      if (a.kind == ExprKind::Column && a.qualifier.empty()) {
        alias = a.value;
      } else if (a.kind == ExprKind::Text) {
        alias = a.value;
      } else {
        fail(err::kSyntax, a.pos, "DELETED() takes an alias");
      }
    }
    for (const Scope* s = ctx.scope; s; s = s->parent) {
      for (int id : s->sources) {
        const Source& src = out_.sources[id];
        if (alias.empty() || same_name(src.alias, alias)) {
          std::string sql = quote_id(src.alias) + ".\"_deleted\"";
          if (ctx.grouped && !ctx.in_aggregate) sql = last_of(sql, ctx);
          return {sql, ColumnType::of('L', 1)};
        }
      }
    }
    fail(err::kAliasNotFound, e.pos,
         alias.empty() ? std::string("DELETED() needs a table")
                       : fmt::format("alias {} is not in the statement", alias));
  }

  ColumnType function_type(const std::string& name, const Expr& e, const std::vector<T>& a) const {
    auto lit = [&](size_t i) -> std::optional<int> {
      if (i >= e.args.size()) return std::nullopt;
      return literal_int(*e.args[i]);
    };
    auto text_w = [&](size_t i) { return i < a.size() ? a[i].type.width : 0; };
    auto dyn = [](char t, int w = 0, int d = 0) {
      ColumnType c = ColumnType::of(t, w, d);
      c.from_data = true;
      return c;
    };
    auto fixed_or_dyn = [&](char t, int w, bool fixed) {
      ColumnType c = ColumnType::of(t, w);
      c.from_data = !fixed;
      return c;
    };
    const ColumnType first = a.empty() ? ColumnType{} : a[0].type;
    if (name == "UPPER" || name == "LOWER" || name == "PROPER")
      return fixed_or_dyn(first.type == 'M' ? 'M' : 'C', first.width, !first.from_data);
    if (name == "ALLTRIM" || name == "LTRIM" || name == "RTRIM" || name == "TRIM")
      return dyn(first.type == 'M' ? 'M' : 'C', first.width);
    auto text = [](long long width) { return text_of_width('C', width, false); };
    if (name == "PADL" || name == "PADR" || name == "PADC")
      return lit(1) ? text(*lit(1)) : dyn('C');
    if (name == "LEFT" || name == "RIGHT") return lit(1) ? text(*lit(1)) : dyn('C');
    if (name == "SUBSTR") {
      if (lit(2)) return text(*lit(2));
      if (lit(1) && !first.from_data)
        return text(std::max(0LL, static_cast<long long>(text_w(0)) - *lit(1) + 1));
      return dyn('C');
    }
    if (name == "SPACE") return lit(0) ? text(*lit(0)) : dyn('C');
    if (name == "REPLICATE")
      return lit(1) && !first.from_data ? text(static_cast<long long>(text_w(0)) * *lit(1))
                                        : dyn('C');
    if (name == "STR") return text(lit(1).value_or(10));
    if (name == "DTOS") return ColumnType::of('C', 8);
    if (name == "DTOC") return ColumnType::of('C', lit(1) ? 8 : (settings_.century ? 10 : 8));
    if (name == "TTOC") return ColumnType::of('C', lit(1) ? 14 : (settings_.century ? 19 : 17));
    if (name == "TIME") return ColumnType::of('C', 8);
    if (name == "CHR" || name == "VARTYPE") return ColumnType::of('C', 1);
    if (name == "TRANSFORM" || name == "STRTRAN" || name == "CHRTRAN") return dyn('C');
    if (name == "LEN" || name == "AT" || name == "ATC" || name == "OCCURS" || name == "ASC")
      return numeric(10, 0);
    if (name == "YEAR") return numeric(4, 0);
    if (name == "MONTH" || name == "DAY") return numeric(2, 0);
    if (name == "DOW" || name == "SIGN") return numeric(1, 0);
    if (name == "ABS") return first.is_number() ? first : dyn('N');
    if (name == "INT" || name == "CEILING" || name == "FLOOR")
      return first.type == 'I' ? first : numeric(int_digits(first), 0);
    if (name == "ROUND") {
      const int d = lit(1).value_or(decimals_of(first));
      return numeric(int_digits(first) + 1, std::max(d, 0));
    }
    if (name == "MOD" && a.size() == 2)
      return numeric(int_digits(a[1].type),
                     std::max(decimals_of(a[0].type), decimals_of(a[1].type)));
    if (name == "VAL") return dyn('N');
    if (name == "DATE" || name == "CTOD" || name == "GOMONTH" || name == "TTOD")
      return ColumnType::of('D', 8);
    if (name == "DATETIME" || name == "CTOT") return ColumnType::of('T', 8);
    if (name == "EMPTY" || name == "ISALPHA" || name == "ISDIGIT" || name == "LIKE" ||
        name == "ISNULL")
      return ColumnType::of('L', 1);
    if ((name == "MAX" || name == "MIN" || name == "EVL" || name == "NVL") && !a.empty()) {
      ColumnType t = a[0].type;
      for (size_t i = 1; i < a.size(); ++i) t = merge(t, a[i].type);
      return t;
    }
    return ColumnType{'U', 0, 0, true};
  }

  T cast(const Expr& e, Ctx& ctx) {
    T x = ex(*e.args[0], ctx);
    const CastType& c = e.cast;
    ColumnType t = ColumnType::of(c.type, c.width, c.decimals);
    switch (c.type) {
      case 'N':
      case 'F':
        if (t.width == 0) t.width = 10;
        break;
      case 'Y':
        t = ColumnType::of('Y', 8, 4);
        break;
      case 'I':
        t = ColumnType::of('I', 4);
        break;
      case 'B':
        t = ColumnType::of('B', 8, c.decimals);
        break;
      case 'D':
      case 'T':
        t.width = 8;
        break;
      case 'L':
        t.width = 1;
        break;
      case 'M':
        t.width = 4;
        break;
      default:
        if (t.width == 0) t.width = x.type.is_text() ? x.type.width : 10;
        break;
    }
    const std::string from(1, x.type.type == 'X' ? 'U' : x.type.type);
    return {
        fmt::format("rt_cast({}, '{}', '{}', {}, {})", x.sql, from, t.type, t.width, t.decimals),
        t};
  }

  // --- selects
  struct Written {
    std::string sql;
    std::vector<Column> columns;
    std::vector<std::string> item_sqls;
  };

  std::string subselect(const Select& s, Ctx& outer, std::vector<Column>* cols) {
    if (s.into.kind != Target::Kind::None)
      fail(err::kSyntax, s.pos, "INTO is allowed only in the outer SELECT");
    Written w = select_full(s, outer.scope);
    if (cols) *cols = w.columns;
    return w.sql;
  }

  // Whether a call that `wanted` takes (by its canonical name and its number of arguments)
  // stands in e outside its subqueries; a walk with its own stack, as a tree of any depth may
  // come here before ex() has counted its levels.
  template <class Wanted>
  static bool has_call(const Expr& root, Wanted wanted) {
    std::vector<const Expr*> todo{&root};
    while (!todo.empty()) {
      const Expr& e = *todo.back();
      todo.pop_back();
      if (e.kind == ExprKind::Call && wanted(canonical_function(e.value), e.args.size()))
        return true;
      for (const auto& a : e.args)
        if (a) todo.push_back(a.get());
    }
    return false;
  }

  static bool has_aggregate(const Expr& root) {
    return has_call(root, [](const std::string& n, size_t args) {
      return n == "SUM" || n == "COUNT" || n == "CNT" || n == "AVG" || n == "GROUP_CONCAT" ||
             ((n == "MIN" || n == "MAX") && args == 1);
    });
  }

  // A column of a grouped statement that is neither grouped nor aggregated: the value of the
  // group's row last in the FROM tables' record order. rt_last() finds that row for each such
  // column; when the statement reads one table and may carry a column after its own, one
  // max() of the record numbers finds it for all: SQLite takes the bare columns of a statement
  // whose only min() or max() is that one from the row that gives the max (record numbers
  // differ, so one row does).
  std::string last_of(const std::string& sql, const Ctx& ctx) {
    if (!ctx.bare_last) return "rt_last(" + sql + ctx.order_keys + ")";
    bare_last_used_ = true;
    return sql;
  }

  static bool has_min_max(const Expr& root) {
    return has_call(root, [](const std::string& n, size_t) { return n == "MIN" || n == "MAX"; });
  }

  std::string default_name(const Expr& e, size_t index) const {
    if (e.kind == ExprKind::Column) return lower(e.value);
    if (e.kind == ExprKind::Call && e.args.size() == 1) {
      std::string n = canonical_function(e.value);
      if (n == "CNT") n = "COUNT";
      if (n == "COUNT" && e.args[0]->kind == ExprKind::Star) return "cnt";
      if ((n == "SUM" || n == "COUNT" || n == "AVG" || n == "MIN" || n == "MAX") &&
          e.args[0]->kind == ExprKind::Column) {
        if (n == "COUNT") n = "CNT";
        return lower(n) + "_" + lower(e.args[0]->value);
      }
    }
    return fmt::format("exp_{}", index + 1);
  }

  // `may_add`: the statement's rows are read by their columns' places, so a column after them
  // changes nothing (the outer SELECT without UNION).
  Written select_core(const Select& s, const Scope* parent, bool may_add = false) {
    Scope scope;
    scope.parent = parent;
    Ctx ctx;
    ctx.scope = &scope;
    std::string from;
    if (!s.from.empty()) from = from_clause(s.from, scope, ctx);

    // Expand * and alias.* into columns.
    struct Item {
      const Expr* expr = nullptr;
      std::string name;
      int source = -1, column = -1;
    };
    std::vector<Item> items;
    for (const SelectItem& it : s.items) {
      if (it.expr) {
        items.push_back({it.expr.get(), it.name});
        continue;
      }
      bool any = false;
      for (int id : scope.sources) {
        const Source& src = out_.sources[id];
        if (!it.star_alias.empty() && !same_name(src.alias, it.star_alias)) continue;
        any = true;
        for (size_t c = 0; c < src.columns.size(); ++c)
          items.push_back({nullptr, lower(src.columns[c].name), id, static_cast<int>(c)});
      }
      if (!any)
        fail(err::kAliasNotFound, s.pos,
             it.star_alias.empty()
                 ? std::string("* needs a FROM clause")
                 : fmt::format("alias {} is not in the statement", it.star_alias));
    }

    bool grouped = !s.group_by.empty() || (s.having && has_aggregate(*s.having));
    for (const Item& it : items)
      if (it.expr && has_aggregate(*it.expr)) grouped = true;

    // GROUP BY: positions and result names stand for the select item.
    std::vector<std::string> group_sqls;
    for (const auto& g : s.group_by) {
      const Expr* ge = g.get();
      if (whole_literal(*g)) {
        const auto k = literal_int(*g);
        if (!k || *k < 1 || *k > static_cast<int>(items.size()))
          fail(err::kSyntax, g->pos,
               fmt::format("GROUP BY {} is not a column of the result", g->value));
        const Item& it = items[*k - 1];
        if (!it.expr) {
          const Source& src = out_.sources[it.source];
          group_sqls.push_back(quote_id(src.alias) + "." + quote_id(src.columns[it.column].name));
          continue;
        }
        ge = it.expr;
      } else if (g->kind == ExprKind::Column && g->qualifier.empty() &&
                 find_column(&scope, "", g->value, g->pos).source < 0) {
        for (const Item& it : items)
          if (it.expr && same_name(it.name, g->value)) ge = it.expr;
      }
      Ctx gctx = ctx;
      group_sqls.push_back(ex(*ge, gctx).sql);
    }

    Ctx ictx = ctx;
    ictx.grouped = grouped;
    ictx.allow_aggregate = true;
    ictx.group_sqls = group_sqls;
    if (grouped && may_add && !s.distinct && scope.sources.size() == 1) {
      bool min_max = s.having && has_min_max(*s.having);
      for (const Item& it : items) min_max = min_max || (it.expr && has_min_max(*it.expr));
      for (const OrderItem& o : s.order_by) min_max = min_max || has_min_max(*o.expr);
      ictx.bare_last = !min_max;
    }
    // A subquery written inside this select writes its own and leaves this one's as it found it.
    const bool enclosing_used = std::exchange(bare_last_used_, false);

    Written w;
    std::vector<std::pair<std::string, std::string>> aliases;
    std::string list;
    for (size_t i = 0; i < items.size(); ++i) {
      const Item& it = items[i];
      T t;
      std::string name = it.name;
      if (it.expr) {
        t = ex(*it.expr, ictx);
        if (name.empty()) name = default_name(*it.expr, i);
      } else {
        const Source& src = out_.sources[it.source];
        const std::string sql = quote_id(src.alias) + "." + quote_id(src.columns[it.column].name);
        t.type = src.columns[it.column].type;
        t.sql = grouped && std::find(group_sqls.begin(), group_sqls.end(), sql) == group_sqls.end()
                    ? last_of(sql, ictx)
                    : sql;
      }
      if (t.type.type == 'X') t.type = ColumnType::of('L', 1);
      list += (i ? ", " : "") + t.sql + " AS " + quote_id(fmt::format("c{}", i + 1));
      aliases.emplace_back(name, t.sql);
      w.item_sqls.push_back(t.sql);
      alias_types_[upper(name)] = t.type;
      w.columns.push_back({lower(name), t.type});
    }
    scope.aliases = &aliases;

    std::string where;
    if (s.where) {
      Ctx wctx = ctx;
      where = condition(*s.where, wctx);
    }
    std::string having;
    if (s.having) {
      Ctx hctx = ictx;
      having = condition(*s.having, hctx);
      if (!grouped) {
        where = where.empty() ? having : "(" + where + " AND " + having + ")";
        having.clear();
      }
    }
    if (bare_last_used_)
      list += ", max(" + quote_id(out_.sources[scope.sources.front()].alias) + ".rowid)";
    bare_last_used_ = enclosing_used;
    std::string sql = std::string("SELECT ") + (s.distinct ? "DISTINCT " : "") + list;
    if (!from.empty()) sql += " FROM " + from;
    if (!where.empty()) sql += " WHERE " + where;
    if (!group_sqls.empty()) {
      sql += " GROUP BY ";
      for (size_t i = 0; i < group_sqls.size(); ++i) sql += (i ? ", " : "") + group_sqls[i];
    }
    if (!having.empty()) sql += " HAVING " + having;
    scope.aliases = nullptr;
    w.sql = std::move(sql);
    // The scope dies here; order and union are written by the caller on result positions.
    order_scope_sources_ = scope.sources;
    return w;
  }

  static void unique_names(std::vector<Column>& cols) {
    std::map<std::string, int> count, seen;
    for (const auto& c : cols) ++count[c.name];
    for (auto& c : cols) {
      if (count[c.name] < 2) continue;
      const int k = seen[c.name]++;
      c.name = fmt::format("{}_{}", c.name, static_cast<char>('a' + std::min(k, 25)));
    }
  }

  Written select_full(const Select& s, const Scope* parent) {
    const Level level(*this, s.pos);
    const bool may_add = std::exchange(outer_select_, false) && s.unions.empty();
    Written w = select_core(s, parent, may_add);
    const std::vector<int> first_sources = order_scope_sources_;
    for (const auto& u : s.unions) {
      if (!u.select->order_by.empty() || u.select->into.kind != Target::Kind::None)
        fail(err::kSyntax, u.select->pos, "ORDER BY and INTO belong after the last UNION part");
      Written part = select_core(*u.select, parent);
      if (part.columns.size() != w.columns.size())
        fail(err::kSyntax, u.select->pos, "the parts of a UNION must have as many columns");
      for (size_t i = 0; i < w.columns.size(); ++i) {
        T a{"", w.columns[i].type}, b{"", part.columns[i].type};
        check_comparable(a, b, u.select->pos);
        w.columns[i].type = merge(w.columns[i].type, part.columns[i].type);
      }
      w.sql += (u.all ? " UNION ALL " : " UNION ") + part.sql;
    }
    std::vector<int> order_positions;  // 0-based result column of each term, -1 for none
    if (!s.order_by.empty()) {
      std::string order;
      for (const OrderItem& o : s.order_by) {
        int pos = 0;
        int tie_pos = -1;
        if (whole_literal(*o.expr)) {
          const auto k = literal_int(*o.expr);
          if (!k || *k < 1 || *k > static_cast<int>(w.columns.size()))
            fail(err::kSyntax, o.expr->pos,
                 fmt::format("ORDER BY {} is not a column of the result", o.expr->value));
          pos = *k;
        } else if (o.expr->kind == ExprKind::Column) {
          for (size_t i = 0; i < s.items.size() && pos == 0; ++i) {
            if (!s.items[i].name.empty() && o.expr->qualifier.empty() &&
                same_name(s.items[i].name, o.expr->value))
              pos = static_cast<int>(i) + 1;
          }
          for (size_t i = 0; i < w.columns.size() && pos == 0; ++i) {
            if (o.expr->qualifier.empty() && same_name(w.columns[i].name, o.expr->value))
              pos = static_cast<int>(i) + 1;
          }
        }
        std::string term;
        ColumnType type;
        if (pos > 0) {
          term = fmt::format("{}", pos);
          type = w.columns[pos - 1].type;
        } else {
          if (!s.unions.empty())
            fail(err::kSyntax, o.expr->pos, "ORDER BY of a UNION names result columns");
          Scope scope;
          scope.parent = parent;
          scope.sources = first_sources;
          Ctx octx;
          octx.scope = &scope;
          octx.allow_aggregate = true;
          T t = ex(*o.expr, octx);
          term = t.sql;
          type = t.type;
          for (size_t i = 0; i < w.item_sqls.size() && tie_pos < 0; ++i)
            if (w.item_sqls[i] == t.sql) tie_pos = static_cast<int>(i);
        }
        order_positions.push_back(pos > 0 ? pos - 1 : tie_pos);
        if (type.is_decimal()) term += " COLLATE rt_num";
        if (o.desc) term += " DESC";
        order += (order.empty() ? "" : ", ") + term;
      }
      w.sql += " ORDER BY " + order;
    }
    if (s.top && !s.top_percent) {
      // TOP n keeps the rows that tie with the n-th in the order: the executor cuts the list
      // when every order term is a result column; otherwise LIMIT (no ties) is the best SQL has.
      const bool by_columns =
          !order_positions.empty() &&
          std::find(order_positions.begin(), order_positions.end(), -1) == order_positions.end();
      if (parent == nullptr && top_with_ties_ && by_columns) {
        out_.top = *s.top;
        out_.top_ties = order_positions;
      } else {
        w.sql += fmt::format(" LIMIT {}", *s.top);
      }
    }
    unique_names(w.columns);
    return w;
  }

  // --- statements
  void statement(const Select& s) {
    out_.kind = Translation::Kind::Select;
    top_with_ties_ = true;
    outer_select_ = true;
    Written w = select_full(s, nullptr);
    top_with_ties_ = false;
    out_.sql = std::move(w.sql);
    out_.columns = std::move(w.columns);
    out_.into = s.into;
    if (s.top && s.top_percent) out_.top_percent = *s.top;
  }

  int column_index(const Source& src, const std::string& name, size_t pos) const {
    for (size_t c = 0; c < src.columns.size(); ++c)
      if (same_name(src.columns[c].name, name)) return static_cast<int>(c);
    fail(err::kFieldNotFound, pos, fmt::format("column {} is not found in {}", name, src.alias));
  }

  void check_assignable(const ColumnType& to, const ColumnType& from, size_t pos) const {
    T a{"", to}, b{"", from};
    check_comparable(a, b, pos);
  }

  void statement(const Insert& ins) {
    out_.kind = Translation::Kind::Insert;
    out_.target = add_source(ins.table);
    // A copy: the sources grow while the SELECT or the values are translated.
    const std::vector<Column> target = out_.sources[out_.target].columns;
    std::vector<int> cols;
    if (ins.columns.empty()) {
      for (size_t c = 0; c < target.size(); ++c) cols.push_back(static_cast<int>(c));
    } else {
      for (const auto& c : ins.columns)
        cols.push_back(column_index(out_.sources[out_.target], c, ins.table.pos));
    }
    if (ins.select) {
      Written w = select_full(*ins.select, nullptr);
      if (w.columns.size() != cols.size())
        fail(err::kSyntax, ins.select->pos, "the SELECT must give one column per target column");
      for (size_t i = 0; i < cols.size(); ++i)
        check_assignable(target[cols[i]].type, w.columns[i].type, ins.select->pos);
      out_.sql = std::move(w.sql);
      out_.columns = std::move(w.columns);
    } else {
      if (ins.values.size() != cols.size())
        fail(err::kSyntax, ins.table.pos, "VALUES must give one value per target column");
      Scope empty;
      Ctx ctx;
      ctx.scope = &empty;
      std::string list;
      for (size_t i = 0; i < cols.size(); ++i) {
        T t = ex(*ins.values[i], ctx);
        check_assignable(target[cols[i]].type, t.type, ins.values[i]->pos);
        list += (i ? ", " : "") + t.sql;
        out_.columns.push_back({target[cols[i]].name, t.type});
      }
      out_.sql = "SELECT " + list;
    }
    out_.target_columns = std::move(cols);
  }

  void statement(const Update& up) {
    out_.kind = Translation::Kind::Update;
    Scope scope;
    Ctx ctx;
    ctx.scope = &scope;
    // The target may be one of the FROM tables (UPDATE t SET ... FROM t JOIN u ON ...).
    int in_from = -1;
    for (size_t i = 0; i < up.from.size(); ++i) {
      const TableRef& r = up.from[i].table;
      if (same_name(r.alias, up.table.alias) ||
          (!r.name.empty() && same_name(r.name, up.table.name)))
        in_from = static_cast<int>(i);
    }
    std::string from;
    if (in_from < 0) {
      out_.target = add_source(up.table);
      scope.sources.push_back(out_.target);
      from = source_sql(out_.target);
      if (!up.from.empty()) from += ", " + from_clause(up.from, scope, ctx);
    } else {
      from = from_clause(up.from, scope, ctx);
      out_.target = scope.sources[in_from];
    }
    // Copies: a subquery in a value adds to the sources.
    const std::string target_alias = out_.sources[out_.target].alias;
    const std::vector<Column> target = out_.sources[out_.target].columns;
    std::string list = quote_id(target_alias) + ".rowid";
    for (const auto& a : up.set) {
      const int c = column_index(out_.sources[out_.target], a.column, a.pos);
      T t = ex(*a.value, ctx);
      check_assignable(target[c].type, t.type, a.value->pos);
      list += ", " + t.sql;
      out_.columns.push_back({target[c].name, t.type});
      out_.target_columns.push_back(c);
    }
    out_.sql = "SELECT " + list + " FROM " + from;
    if (up.where) out_.sql += " WHERE " + condition(*up.where, ctx);
  }

  void statement(const Delete& d) {
    out_.kind = Translation::Kind::Delete;
    Scope scope;
    Ctx ctx;
    ctx.scope = &scope;
    const std::string from = from_clause(d.from, scope, ctx);
    out_.target = scope.sources[d.target];
    out_.sql =
        "SELECT DISTINCT " + quote_id(out_.sources[out_.target].alias) + ".rowid FROM " + from;
    if (d.where) out_.sql += " WHERE " + condition(*d.where, ctx);
  }

  std::string_view text_;
  const SchemaLookup& schema_;
  const ParamLookup& params_;
  const Settings& settings_;
  Translation out_;
  std::map<std::string, size_t> param_index_;
  std::map<std::string, ColumnType> alias_types_;
  std::vector<int> order_scope_sources_;
  bool top_with_ties_ = false;
  bool outer_select_ = false;    // the next select_full() writes the outer SELECT
  bool bare_last_used_ = false;  // last_of() wrote a bare column in the select written
  int depth_ = 0;                // levels entered, see Level
};

}  // namespace

Result<Translation> translate(const Statement& statement, std::string_view text,
                              const SchemaLookup& schema, const ParamLookup& params,
                              const Settings& settings) {
  Translator t(text, schema, params, settings);
  try {
    return t.run(statement);
  } catch (const Failure& f) {
    return Error(f.number,
                 fmt::format("SQL: {} at position {} in \"{}\"", f.message, f.pos + 1, text));
  }
}

Result<Translation> translate(std::string_view text, const SchemaLookup& schema,
                              const ParamLookup& params, const Settings& settings) {
  auto st = parse(text);
  if (!st) return st.error();
  return translate(*st, text, schema, params, settings);
}

}  // namespace rt::sql

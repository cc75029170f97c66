#include "runtime/sql/compound_key.h"

#include <algorithm>
#include <cctype>

#include "runtime/expr/resolver.h"
#include "runtime/value/format.h"

namespace rt::sql {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The key text split at its top-level +; nothing when it holds a literal or unbalanced
// parentheses.
std::optional<std::vector<std::string_view>> split_plus(std::string_view key) {
  std::vector<std::string_view> parts;
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < key.size(); ++i) {
    const char c = key[i];
    if (c == '"' || c == '\'' || c == '[') return std::nullopt;
    if (c == '(') ++depth;
    if (c == ')' && --depth < 0) return std::nullopt;
    if (c == '+' && depth == 0) {
      parts.push_back(key.substr(start, i - start));
      start = i + 1;
    }
  }
  if (depth != 0) return std::nullopt;
  parts.push_back(key.substr(start));
  return parts;
}

// A component's shape: a name, or name(name[, integer[, integer]]).
struct Shape {
  std::string function;            // lower case, empty for a bare column
  std::string field;               // lower case
  std::vector<long long> numbers;  // integer arguments after the field
};

class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}
  void blanks() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t')) ++at_;
  }
  bool done() {
    blanks();
    return at_ == s_.size();
  }
  bool take(char c) {
    blanks();
    if (at_ < s_.size() && s_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  std::string name() {
    blanks();
    const size_t b = at_;
    while (at_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[at_])) || s_[at_] == '_'))
      ++at_;
    if (b == at_ || std::isdigit(static_cast<unsigned char>(s_[b]))) return {};
    return lower(s_.substr(b, at_ - b));
  }
  // A whole number written in digits; its value (capped) into `n`.
  bool number(long long& n) {
    blanks();
    const size_t b = at_;
    n = 0;
    while (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_]))) {
      n = std::min<long long>(n * 10 + (s_[at_] - '0'), 1000);
      ++at_;
    }
    return at_ > b;
  }

 private:
  std::string_view s_;
  size_t at_ = 0;
};

std::optional<Shape> shape_of(std::string_view text) {
  Reader r(text);
  Shape s;
  std::string first = r.name();
  if (first.empty()) return std::nullopt;
  if (r.done()) {
    s.field = std::move(first);
    return s;
  }
  if (!r.take('(')) return std::nullopt;
  s.function = std::move(first);
  s.field = r.name();
  if (s.field.empty()) return std::nullopt;
  while (r.take(',')) {
    long long n = 0;
    if (!r.number(n)) return std::nullopt;
    s.numbers.push_back(n);
  }
  if (!r.take(')') || !r.done()) return std::nullopt;
  return s;
}

// A function name as written (cut to four letters or more) is `full`.
bool names(const std::string& written, std::string_view full) {
  if (written == full) return true;
  return written.size() >= 4 && full.substr(0, written.size()) == written;
}

// Whether the shape is a conversion the lookups know, applied to a column of `type`.
bool supported(const Shape& s, const ColumnType& type) {
  const bool text = type.type == 'C';
  if (s.function.empty()) return text;
  if (names(s.function, "str"))
    return s.numbers.size() <= 2 && (type.is_decimal() || type.type == 'I');
  if (names(s.function, "dtos")) return s.numbers.empty() && type.type == 'D';
  if (names(s.function, "upper")) return s.numbers.empty() && text;
  if (names(s.function, "left")) return s.numbers.size() == 1 && text;
  return false;
}

// The blank value of a column, to measure what its component gives the key.
Value blank_of(const ColumnType& type) {
  switch (type.type) {
    case 'C':
      return Value::character(std::string(static_cast<size_t>(std::max(type.width, 0)), ' '));
    case 'D':
      return Value::date(Date());
    case 'I':
      return Value::integer(0);
    case 'F':
      return Value::floating(Decimal(0));
    case 'Y':
      return Value::currency(Decimal(0));
    default:
      return Value::numeric(Decimal(0));
  }
}

// The one column of a component, bound to the value it is evaluated with.
class BoundColumn : public Resolver {
 public:
  explicit BoundColumn(const Value& v) : v_(v) {}
  Result<Slot> bind(const NameRef&) override { return Slot{0}; }
  Result<Value> value(Slot) override { return v_; }

 private:
  const Value& v_;
};

std::optional<std::string> key_text(const KeyComponent& c, const Value& v, const Settings& s) {
  if (c.bare && v.is_text() && !v.is_null()) return v.text();
  // STR of an exact number, as the function converts it.
  if (c.str && v.is_number() && !v.is_null() && v.type() != Type::Double)
    return rt::str(v.number(), c.str_width, c.str_decimals);
  BoundColumn column(v);
  auto r = c.expr.eval(column, s);
  if (!r || r->is_null() || !r->is_text()) return std::nullopt;
  return r->text();
}

}  // namespace

std::optional<CompoundKey> CompoundKey::parse(std::string_view key,
                                              const std::vector<Column>& columns) {
  auto parts = split_plus(key);
  if (!parts) return std::nullopt;
  CompoundKey out;
  for (std::string_view part : *parts) {
    auto shape = shape_of(part);
    if (!shape) return std::nullopt;
    int column = -1;
    for (size_t c = 0; c < columns.size(); ++c)
      if (lower(columns[c].name) == shape->field) column = static_cast<int>(c);
    if (column < 0) return std::nullopt;
    const ColumnType& type = columns[static_cast<size_t>(column)].type;
    if (!supported(*shape, type)) return std::nullopt;
    if (parts->size() == 1 && shape->function.empty()) return std::nullopt;
    auto expr = Expression::compile(part);
    if (!expr) return std::nullopt;
    KeyComponent comp{.column = column,
                      .type = type,
                      .width = 0,
                      .expr = std::move(expr).value(),
                      .bare = shape->function.empty() && type.type == 'C'};
    if (names(shape->function, "str")) {
      // The bounds STR puts on its width and decimals.
      comp.str = true;
      if (!shape->numbers.empty())
        comp.str_width = static_cast<int>(std::clamp<long long>(shape->numbers[0], 0, 255));
      if (shape->numbers.size() > 1)
        comp.str_decimals = static_cast<int>(std::clamp<long long>(shape->numbers[1], 0, 18));
    }
    auto blank = key_text(comp, blank_of(type), Settings{});
    if (!blank || blank->empty()) return std::nullopt;
    comp.width = static_cast<int>(blank->size());
    out.components_.push_back(std::move(comp));
  }
  return out;
}

std::optional<std::string> CompoundKey::prefix(const std::vector<KeyMatch>& leading,
                                               const Settings& settings) const {
  std::string key;
  for (size_t i = 0; i < leading.size() && i < components_.size(); ++i) {
    const KeyComponent& c = components_[i];
    const KeyMatch& m = leading[i];
    if (m.value.is_null()) return std::nullopt;
    bool partial = false;
    if (c.type.type == 'C' && !m.value.is_text()) return std::nullopt;
    const size_t width = static_cast<size_t>(c.type.width);
    // A text the column begins with fixes the column only when it fills it.
    if (c.type.type == 'C') partial = m.prefix && m.value.text().size() < width;
    if (c.bare) {
      // The text itself, at the column's width unless it only begins the column.
      const std::string& t = m.value.text();
      key.append(t, 0, partial ? t.size() : std::min(t.size(), width));
      if (partial) break;
      key.append(width - std::min(t.size(), width), ' ');
      continue;
    }
    Value v = m.value;
    if (c.type.type == 'C') {
      std::string t = v.text();
      if (!partial) t.resize(width, ' ');
      v = Value::character(std::move(t));
    }
    auto part = key_text(c, v, settings);
    if (!part) return std::nullopt;
    if (!partial && part->size() != static_cast<size_t>(c.width)) return std::nullopt;
    key += *part;
    if (partial) break;
  }
  if (key.empty()) return std::nullopt;
  return key;
}

}  // namespace rt::sql

namespace rt::sql {

std::optional<size_t> CompoundKey::begun_only(const std::vector<KeyMatch>& leading) const {
  const size_t n = std::min(leading.size(), components_.size());
  for (size_t i = 0; i + 1 < n; ++i) {
    const KeyComponent& c = components_[i];
    const KeyMatch& m = leading[i];
    if (c.type.type == 'C' && m.prefix && m.value.is_text() && !m.value.is_null() &&
        m.value.text().size() < static_cast<size_t>(c.type.width))
      return i;
  }
  return std::nullopt;
}

std::optional<std::string> CompoundKey::component_text(size_t i, const Value& v,
                                                       const Settings& settings) const {
  if (i >= components_.size()) return std::nullopt;
  return key_text(components_[i], v, settings);
}

}  // namespace rt::sql

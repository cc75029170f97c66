/*
 * Evaluates an expression whose names are members of one object. eval_on first strips the leading
 * points from the text, then compiles it, then runs it through a MemberResolver, which turns names
 * into slots and slots into property reads, and array elements into method calls.
 */
#include "data/sql/commands/object_expr.h"

#include <fmt/format.h>

#include <vector>

#include "runtime/expr/expression.h"
#include "runtime/expr/resolver.h"

namespace sql {
namespace {

bool word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
// Digits do not count, so the point of `.5` is not taken for a member's.
bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

// Names are the object's members; nothing else is known.
class MemberResolver : public rt::Resolver {
 public:
  explicit MemberResolver(rt::Object& o) : o_(o) {}

  rt::Result<rt::Slot> bind(const rt::NameRef& ref) override {
    if (!ref.alias.empty() || !o_.has_member(ref.name)) {
      return rt::Error(rt::err::kVariableNotFound,
                       fmt::format("'{}' is no member of {}", ref.name, o_.class_name()));
    }
    // The slot is the index in names_, so names may only be appended, not removed or reordered.
    names_.emplace_back(ref.name);
    return static_cast<rt::Slot>(names_.size() - 1);
  }
  rt::Result<rt::Value> value(rt::Slot slot) override {
    return o_.get_property(names_.at(static_cast<size_t>(slot)));
  }
  bool is_array(std::string_view name) override {
    // A member whose property read fails is taken for an array, to be reached through call_method.
    return o_.has_member(name) && !o_.get_property(name);
  }
  rt::Result<rt::Value> array_element(std::string_view name, int row, int col) override {
    std::vector<rt::Value> args{rt::Value::numeric(rt::Decimal(row))};
    // Without a positive column there is one argument: `acinfo[2]` passes {2}, `acinfo[2,3]`
    // passes {2, 3}.
    if (col > 0) args.push_back(rt::Value::numeric(rt::Decimal(col)));
    return o_.call_method(name, args);
  }

 private:
  rt::Object& o_;
  std::vector<std::string> names_;
};

}  // namespace

std::string strip_member_points(std::string_view e) {
  std::string out;
  out.reserve(e.size());
  char quote = 0;
  for (size_t i = 0; i < e.size(); ++i) {
    const char c = e[i];
    if (quote) {
      if (c == quote) quote = 0;
      out += c;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      out += c;
      continue;
    }
    if (c == '.' && i + 1 < e.size() && letter(e[i + 1]) && (i == 0 || !word_char(e[i - 1]))) {
      size_t j = i + 1;
      while (j < e.size() && word_char(e[j])) ++j;
      const bool dotted_word = j < e.size() && e[j] == '.';  // .t. .and. .null.
      // Skipping drops just the point; the name's letters are copied by the next passes. In `.and.
      // .rezult` the scan of `and` stops at a point, so both its points stay, while `.rezult`
      // loses its own.
      if (!dotted_word) continue;
    }
    out += c;
  }
  return out;
}

rt::Result<rt::Value> eval_on(rt::Object& object, std::string_view expression,
                              const rt::Settings& settings) {
  auto compiled = rt::Expression::compile(strip_member_points(expression), settings);
  if (!compiled) return compiled.error();
  MemberResolver r(object);
  return compiled->eval(r, settings);
}

}  // namespace sql

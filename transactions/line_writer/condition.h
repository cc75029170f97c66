// trans::Condition: a small condition over the fields of a line, kept as text in the firm's
// settings (the exception to the negative-stock refusal). It is read, never run: the language
// has literals (numbers, 'texts' or "texts", .T. and .F.), names (a field of the line, also
// written m.name), the comparisons = == <> != # < <= > >=, .AND./AND, .OR./OR, .NOT./NOT/!
// and parentheses. Anything else (a function call, an operator such as + or $, a macro) is
// refused when the text is read, with an error naming the expression.
//
// Texts compare with their trailing blanks ignored (== compares them as they stand);
// numbers by value; a comparison of a number with a text, an unknown name or a value that is
// not logical where a logical is needed is an error naming the expression.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/value/value.h"

namespace trans {

// The value of a field by its lower-case name; nullopt for an unknown name.
using FieldLookup = std::function<std::optional<rt::Value>(std::string_view)>;

class Condition {
 public:
  struct Node;
  static rt::Result<Condition> parse(std::string_view text);
  rt::Result<bool> test(const FieldLookup& fields) const;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  std::shared_ptr<const Node> root_;
};

}  // namespace trans

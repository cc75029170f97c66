// data::Condition: the one small condition language of the system, for every condition that
// is kept or typed as text (the firm's exception to the negative-stock refusal, the contract
// condition of the mandatory client fields, the lists' filters). It is read, never run as
// code: the text is split by the expression language's lexer and parsed into a checked tree
// that only this file evaluates or writes out as SQL.
//
// The language: number constants, 'texts' or "texts" (also [texts]), dates {^2026-01-31} or
// {31.01.2026}, logicals .T. .F. .Y. .N.; names; the comparisons = == <> != # < <= > >=;
// and/or/not, also written .and. .or. .not. and !; parentheses. Anything else (a function
// call, an operator such as + or $, a macro &x, a statement separator) is refused when the
// text is read, with a message naming the position. An empty text is the condition that
// always holds.
//
// Names:
// - Read without declarations (the engine's conditions over a line): any name, also m.name or
//   m->name, is a field looked up when the condition is tested; an unknown name, a comparison
//   of a number with a text or a non-logical value where a logical is needed is then an
//   error naming the condition.
// - Read with the names the caller declares (fields of one row with their types, the aliases
//   that may qualify them, parameters with their types): a field is `name`, `alias.name` or
//   `alias->name`; a parameter is `name` (when no field has that name) or `m.name`; any other
//   name is refused at its position, and so is a comparison of values of different types or
//   a term that is not logical. Such a condition can also be written as SQL.
//
// Texts compare with their trailing blanks ignored (== compares them as they stand), byte by
// byte; numbers by value; dates by day; logicals only for equality. Written as SQL, == on the
// server sees a fixed-width text without its trailing blanks, as the server keeps it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/sql/statement_text/dialect.h"
#include "runtime/base/error.h"
#include "runtime/value/value.h"

namespace data {

// The value of a field or parameter by its lower-case name; nullopt for an unknown name.
using FieldLookup = std::function<std::optional<rt::Value>(std::string_view)>;

// What a condition may name. Types are the field type letters (C, M, N, F, I, Y, B, D, L).
struct ConditionNames {
  std::map<std::string, char> fields;  // lower-case name -> type letter
  std::vector<std::string> aliases;    // lower case
  std::map<std::string, char> params;  // lower-case name -> type letter
};

// A condition written for a WHERE clause: the text, with every constant and parameter bound
// as a ?name parameter whose value is in `params` (never pasted into the text).
struct SqlCondition {
  std::string where;
  std::map<std::string, rt::Value> params;
};

class Condition {
 public:
  struct Node;
  // Without declarations: names are looked up when the condition is tested.
  static rt::Result<Condition> parse(std::string_view text);
  // With declarations: names and types are checked now.
  static rt::Result<Condition> parse(std::string_view text, const ConditionNames& names);

  // The empty condition (no text) always holds.
  bool empty() const { return !root_; }
  rt::Result<bool> test(const FieldLookup& fields, const FieldLookup& params = {}) const;

  // The condition as a WHERE clause for the local engine (ServerKind::Native) or the server
  // (Mysql), fields written as `qualifier.name`; without a qualifier a field keeps the alias
  // it was written with (`nm.dema`, `nm->dema` give nm.dema) and is bare otherwise, so a
  // condition over a join names each field's table. Parameters are bound to their values now. Only
  // a condition read with declarations can be written out.
  rt::Result<SqlCondition> to_sql(sql::ServerKind kind, const FieldLookup& params = {},
                                  std::string_view qualifier = {}) const;

  const std::string& text() const { return text_; }

 private:
  std::string text_;
  bool declared_ = false;
  std::shared_ptr<const Node> root_;
};

}  // namespace data

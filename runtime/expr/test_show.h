// A result of evaluation as one short line, so that expression tests can list expected
// results as rows of text: "N 3.50", "C [ab ]", "L .T.", "D 20260131", "T 20260131102030",
// "B 1.5", "null N", "error 12" (the error number).
#pragma once

#include <fmt/format.h>

#include <string>

#include "runtime/base/error.h"
#include "runtime/value/settings.h"
#include "runtime/value/value.h"

namespace rt::test {

inline std::string show(const Result<Value>& r, const Settings& s = Settings()) {
  if (!r) return fmt::format("error {}", r.error().number);
  const Value& v = *r;
  if (v.is_null()) return fmt::format("null {}", static_cast<char>(v.type()));
  switch (v.type()) {
    case Type::Character:
    case Type::Memo:
      return fmt::format("C [{}]", v.text());
    case Type::Date:
      return "D " + v.date().dtos();
    case Type::DateTime:
      return "T " + v.datetime().ttoc(s, true);
    case Type::Logical:
      return v.logical() ? "L .T." : "L .F.";
    case Type::Double:
      return fmt::format("B {}", v.as_double());
    default:
      return fmt::format("{} {}", static_cast<char>(v.type()), v.number().to_string());
  }
}

}  // namespace rt::test

// The fields of the current record of a work area as the detail window's edits and checks read
// them, and the work areas they need: a missing field or an empty value reads as 0, false or
// empty text; a missing alias or a failed read or write of the session's work tables is not
// expected and throws.
#pragma once

#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/decimal.h"

namespace flows {

inline rt::Decimal number_at(const rt::WorkArea& w, std::string_view name) {
  auto v = w.value(name);
  return v && !v->is_null() && v->is_number() ? v->number() : rt::Decimal(0);
}

inline bool logical_at(const rt::WorkArea& w, std::string_view name) {
  auto v = w.value(name);
  return v && !v->is_null() && v->type() == rt::Type::Logical && v->logical();
}

inline std::string text_at(const rt::WorkArea& w, std::string_view name) {
  auto v = w.value(name);
  return v && !v->is_null() && v->is_text() ? std::string(v->text()) : std::string();
}

inline void ok_or_throw(const rt::Status& st) {
  if (!st.is_ok()) throw rt::Exception(st.error());
}

inline rt::WorkArea& area_or_throw(rt::Session& s, const std::string& alias) {
  rt::WorkArea* w = s.area(alias);
  if (w == nullptr) throw rt::Exception(rt::err::kAliasNotFound, alias + " nu este deschis.");
  return *w;
}

}  // namespace flows

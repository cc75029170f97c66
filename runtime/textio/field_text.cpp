#include "runtime/textio/field_text.h"

#include <algorithm>

#include "runtime/value/format.h"

namespace rt::textio {
namespace {

std::string_view trim(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

bool all_digits(std::string_view t) {
  return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

Value number_value(const Column& c, Decimal d) {
  switch (c.type) {
    case 'I': {
      const Decimal whole = d.trunc();
      if (whole < Decimal(INT32_MIN) || whole > Decimal(INT32_MAX)) return blank_value(c);
      return Value::integer(static_cast<int32_t>(whole.to_int64()));
    }
    case 'B':
      return Value::dbl(d.to_double());
    default:
      break;
  }
  // A decimal holds 38 digits; more at the column's scale cannot be read.
  const int scale = c.scale();
  if (d.integer_digits() + scale > 38) return blank_value(c);
  const Decimal at_scale = d.rescale(scale);
  if (c.type == 'Y') return Value::currency(at_scale);
  return c.type == 'F' ? Value::floating(at_scale) : Value::numeric(at_scale);
}

Date read_date(std::string_view t, const Settings& s) {
  if (t.size() == 8 && all_digits(t)) {
    if (auto d = Date::from_dtos(t)) return *d;
  }
  return Date::ctod(t, s);
}

DateTime read_datetime(std::string_view t, const Settings& s) {
  if (t.size() == 14 && all_digits(t)) {
    auto p = [&](size_t at, size_t n) { return std::stoi(std::string(t.substr(at, n))); };
    if (auto dt = DateTime::from_parts(p(0, 4), p(4, 2), p(6, 2), p(8, 2), p(10, 2), p(12, 2)))
      return *dt;
    return {};
  }
  if (t.size() == 8 && all_digits(t)) return DateTime(read_date(t, s), 0);
  DateTime dt = DateTime::ctot(t, s);
  if (dt.is_empty()) return DateTime(Date::ctod(t, s), 0);
  return dt;
}

}  // namespace

Value blank_value(const Column& c) {
  if (c.is_number()) return number_value(c, Decimal::from_units(0, c.scale()));
  switch (c.type) {
    case 'D':
      return Value::date(Date());
    case 'T':
      return Value::datetime(DateTime());
    case 'L':
      return Value::logical(false);
    default:
      return Value::character("");
  }
}

std::string to_text(const Value& v, const Column& c, const Settings& s) {
  if (v.is_null() || v.is_unknown()) return "";
  if (v.is_number()) {
    if (v.type() == Type::Integer) return std::to_string(v.as_int());
    const int scale = c.is_number() ? c.scale() : v.number().scale();
    std::string t = v.number().to_string(scale);
    if (s.point != '.') std::replace(t.begin(), t.end(), '.', s.point);
    return t;
  }
  switch (v.type()) {
    case Type::Date:
      return v.date().is_empty() ? "" : v.date().dtos();
    case Type::DateTime: {
      const DateTime t = v.datetime();
      if (t.is_empty()) return "";
      return t.ttoc(Settings{}, true);
    }
    case Type::Logical:
      return v.logical() ? "T" : "F";
    default:
      break;
  }
  if (v.is_text()) {
    std::string_view t = v.text();
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return std::string(t);
  }
  return "";
}

Value from_text(std::string_view text, const Column& c, const Settings& s) {
  const std::string_view t = trim(text);
  if (c.is_number()) return number_value(c, val(t, s));
  switch (c.type) {
    case 'D':
      return Value::date(read_date(t, s));
    case 'T':
      return Value::datetime(read_datetime(t, s));
    case 'L':
      return Value::logical(!t.empty() &&
                            (t[0] == 'T' || t[0] == 't' || t[0] == 'Y' || t[0] == 'y'));
    default: {
      std::string_view raw = text;
      if (c.width > 0 && raw.size() > static_cast<size_t>(c.width)) raw = raw.substr(0, c.width);
      return Value::character(std::string(raw));
    }
  }
}

}  // namespace rt::textio

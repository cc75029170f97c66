#include "runtime/value/value.h"

#include <fmt/format.h>

#include <cmath>

#include "runtime/base/error.h"
#include "runtime/value/settings.h"

namespace rt {
namespace {

[[noreturn]] void mismatch(const char* wanted, Type got, bool null) {
  throw Exception(err::kDataTypeMismatch,
                  fmt::format("Data type mismatch: {} expected, the value is {}{}", wanted,
                              null ? "a null of type " : "of type ", static_cast<char>(got)));
}

bool all_blank(const std::string& s) {
  for (char c : s) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  }
  return true;
}

std::string with_point(std::string text, char point) {
  if (point != '.') {
    const auto p = text.find('.');
    if (p != std::string::npos) text[p] = point;
  }
  return text;
}

}  // namespace

Value Value::null(Type t) {
  Value v;
  v.type_ = t;
  v.null_ = true;
  return v;
}

Value Value::currency(Decimal d) { return Value(Type::Currency, d.rescale(4)); }

void Value::set_number(Type t, Decimal d) { set(t, t == Type::Currency ? d.rescale(4) : d); }

Value Value::object(std::shared_ptr<Object> o) { return Value(Type::Object, std::move(o)); }

void Value::not_text() const { mismatch("a text", type_, null_); }

Decimal Value::number() const {
  if (const auto* d = std::get_if<Decimal>(&payload_)) return *d;
  if (const auto* i = std::get_if<int32_t>(&payload_)) return Decimal(*i);
  if (const auto* f = std::get_if<double>(&payload_)) {
    if (auto d = Decimal::from_double(*f)) return *d;
    throw Exception(err::kNumericOverflow,
                    fmt::format("Numeric overflow: the double {} has no decimal form", *f));
  }
  mismatch("a number", type_, null_);
}

double Value::as_double() const {
  if (const auto* f = std::get_if<double>(&payload_)) return *f;
  return number().to_double();
}

int32_t Value::as_int() const {
  if (const auto* i = std::get_if<int32_t>(&payload_)) return *i;
  if (const auto* f = std::get_if<double>(&payload_)) {
    const double t = std::trunc(*f);
    if (!(t >= -2147483648.0 && t <= 2147483647.0)) {
      throw Exception(err::kNumericOverflow,
                      fmt::format("Numeric overflow: {} does not fit an integer", *f));
    }
    return static_cast<int32_t>(t);
  }
  const long long v = number().to_int64();
  if (v < INT32_MIN || v > INT32_MAX) {
    throw Exception(err::kNumericOverflow,
                    fmt::format("Numeric overflow: {} does not fit an integer", v));
  }
  return static_cast<int32_t>(v);
}

bool Value::whole_of(double d, long long& out) {
  const double t = std::trunc(d);
  // 2^63 is exact as a double; NaN fails both tests.
  if (!(t >= -9223372036854775808.0 && t < 9223372036854775808.0)) return false;
  out = static_cast<long long>(t);
  return true;
}

bool Value::logical() const {
  if (const auto* b = std::get_if<bool>(&payload_)) return *b;
  mismatch("a logical", type_, null_);
}

Date Value::date() const {
  if (const auto* d = std::get_if<rt::Date>(&payload_)) return *d;
  if (const auto* t = std::get_if<rt::DateTime>(&payload_)) return t->date();
  mismatch("a date", type_, null_);
}

DateTime Value::datetime() const {
  if (const auto* t = std::get_if<rt::DateTime>(&payload_)) return *t;
  mismatch("a date-time", type_, null_);
}

const std::shared_ptr<Object>& Value::object() const {
  if (const auto* o = std::get_if<std::shared_ptr<Object>>(&payload_)) return *o;
  mismatch("an object", type_, null_);
}

char Value::type_letter() const {
  switch (type_) {
    case Type::Float:
    case Type::Double:
      return 'N';
    case Type::Varchar:
      return 'C';
    default:
      return static_cast<char>(type_);
  }
}

bool Value::empty() const {
  if (null_) return false;
  switch (type_) {
    case Type::Character:
    case Type::Memo:
    case Type::Varchar:
      return all_blank(text());
    case Type::General:
    case Type::Varbinary:
    case Type::Blob:
      return text().empty();
    case Type::Numeric:
    case Type::Float:
    case Type::Currency:
      return std::get<Decimal>(payload_).is_zero();
    case Type::Integer:
      return std::get<int32_t>(payload_) == 0;
    case Type::Double:
      return std::get<double>(payload_) == 0;
    case Type::Date:
      return std::get<rt::Date>(payload_).is_empty();
    case Type::DateTime:
      return std::get<rt::DateTime>(payload_).is_empty();
    case Type::Logical:
      return !std::get<bool>(payload_);
    case Type::Object:
      return std::get<std::shared_ptr<Object>>(payload_) == nullptr;
    case Type::Unknown:
      return true;
  }
  return false;
}

std::string Value::display(const Settings& s) const {
  if (null_) return s.null_display;
  switch (type_) {
    case Type::Character:
    case Type::Memo:
    case Type::Varchar:
    case Type::General:
    case Type::Varbinary:
    case Type::Blob:
      return text();
    case Type::Double: {
      // A double without a decimal form (infinite, not a number, beyond 128 bits) is shown
      // as the double it is rather than failing the display.
      const double d = std::get<double>(payload_);
      const auto exact = Decimal::from_double(d);
      return exact ? with_point(exact->to_string(), s.point) : fmt::format("{}", d);
    }
    case Type::Numeric:
    case Type::Float:
    case Type::Currency:
    case Type::Integer:
      return with_point(number().to_string(), s.point);
    case Type::Date:
      return std::get<rt::Date>(payload_).dtoc(s);
    case Type::DateTime:
      return std::get<rt::DateTime>(payload_).ttoc(s);
    case Type::Logical:
      return std::get<bool>(payload_) ? ".T." : ".F.";
    case Type::Object:
      return "(Object)";
    case Type::Unknown:
      break;
  }
  return {};
}

bool Value::identical(const Value& o) const {
  if (type_ != o.type_ || null_ != o.null_) return false;
  if (null_) return true;
  if (is_number()) {
    if (type_ == Type::Double) return std::get<double>(payload_) == std::get<double>(o.payload_);
    return number() == o.number();
  }
  return payload_ == o.payload_;
}

Value blank_like(const Value& like) {
  switch (like.type()) {
    case Type::Date:
      return Value::date(Date());
    case Type::DateTime:
      return Value::datetime(DateTime());
    case Type::Logical:
      return Value::logical(false);
    case Type::Integer:
      return Value::integer(0);
    case Type::Currency:
      return Value::currency(Decimal());
    default:
      if (like.is_number()) return Value::numeric(Decimal());
      return Value::character("");
  }
}

}  // namespace rt

// rt::Value: one value of the platform's types, as fields, variables and expressions hold
// it. Text (C, M) is bytes in the firm's code page. Numbers of type N and F are exact
// decimals; I is a 32-bit integer, Y currency (a decimal of scale 4), B a double kept as
// stored. A null keeps the type it would have (TYPE() of a null N field is "N";
// VARTYPE() gives "X"). Objects are reached through rt::Object.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "runtime/value/date.h"
#include "runtime/value/decimal.h"

namespace rt {

struct Settings;
class Object;

// The longest text a character value may hold, as the platform limits it: what would make a
// longer one is refused with err::kStringTooLong.
inline constexpr size_t kMaxTextLength = 16'777'184;

namespace err {
inline constexpr int kStringTooLong = 1903;  // a text would pass kMaxTextLength
}  // namespace err

enum class Type : char {
  Character = 'C',
  Numeric = 'N',
  Float = 'F',
  Integer = 'I',
  Currency = 'Y',
  Double = 'B',
  Date = 'D',
  DateTime = 'T',
  Logical = 'L',
  Memo = 'M',
  General = 'G',
  Varchar = 'V',
  Varbinary = 'Q',
  Blob = 'W',
  Object = 'O',
  Unknown = 'U',  // no value at all (an unset variable, TYPE() of a bad expression)
};

class Value {
 public:
  Value() = default;  // Unknown
  static Value null(Type t = Type::Logical);
  static Value character(std::string bytes) { return Value(Type::Character, std::move(bytes)); }
  static Value memo(std::string bytes) { return Value(Type::Memo, std::move(bytes)); }
  static Value binary(Type t, std::string bytes) { return Value(t, std::move(bytes)); }
  static Value numeric(Decimal d) { return Value(Type::Numeric, d); }
  static Value floating(Decimal d) { return Value(Type::Float, d); }  // an F field
  static Value integer(int32_t i) { return Value(Type::Integer, i); }
  static Value currency(Decimal d);  // rescaled to 4 decimals
  static Value dbl(double d) { return Value(Type::Double, d); }
  static Value date(Date d) { return Value(Type::Date, d); }
  static Value datetime(DateTime t) { return Value(Type::DateTime, t); }
  static Value logical(bool b) { return Value(Type::Logical, b); }
  static Value object(std::shared_ptr<Object> o);

  // Refilling in place, for decoders that fill one Value per field over many records: the
  // value becomes what the factory of the same name would build (not null), a text reuses
  // its buffer (no allocation once it is long enough) and a value of the same kind is
  // overwritten without rebuilding the variant.
  void assign_text(Type t, std::string_view bytes) {  // C, M, V, Q, W, G
    type_ = t;
    null_ = false;
    if (auto* p = std::get_if<std::string>(&payload_)) {
      // A field of fixed width refills a text of the same length: a plain copy.
      const size_t n = bytes.size();
      if (p->size() == n && n >= 8 && n <= 16) {
        // Two overlapping word copies of fixed size, which compile to plain moves.
        uint64_t head, tail;
        std::memcpy(&head, bytes.data(), 8);
        std::memcpy(&tail, bytes.data() + n - 8, 8);
        std::memcpy(p->data(), &head, 8);
        std::memcpy(p->data() + n - 8, &tail, 8);
      } else if (p->size() == n && n != 0) {
        std::memcpy(p->data(), bytes.data(), n);
      } else
        p->assign(bytes.data(), bytes.size());
    } else
      payload_.emplace<std::string>(bytes);
  }
  void set_number(Type t, Decimal d);  // N or F; Y is rescaled to 4 decimals
  void set_integer(int32_t i) { set(Type::Integer, i); }
  void set_double(double d) { set(Type::Double, d); }
  void set_date(Date d) { set(Type::Date, d); }
  void set_datetime(DateTime t) { set(Type::DateTime, t); }
  void set_logical(bool b) { set(Type::Logical, b); }
  void set_null(Type t) {
    type_ = t;
    null_ = true;
    payload_ = std::monostate{};
  }
  // Appends to a text in place, for a chain of + on texts; a value holding no text throws
  // rt::Exception (data type mismatch), as text() does.
  void append_text(std::string_view bytes) {
    auto* p = std::get_if<std::string>(&payload_);
    if (!p) not_text();
    p->append(bytes);
  }

  Type type() const { return type_; }
  bool is_null() const { return null_; }
  bool is_unknown() const { return type_ == Type::Unknown; }
  bool is_text() const {
    return type_ == Type::Character || type_ == Type::Memo || type_ == Type::Varchar;
  }
  bool is_number() const {
    return type_ == Type::Numeric || type_ == Type::Float || type_ == Type::Integer ||
           type_ == Type::Currency || type_ == Type::Double;
  }

  // Accessors; calling one for another type throws rt::Exception (data type mismatch).
  const std::string& text() const {  // C, M, V, Q, W, G
    if (const auto* s = std::get_if<std::string>(&payload_)) return *s;
    not_text();
  }
  Decimal number() const;    // N, F, I, Y exactly; B through from_double
  double as_double() const;  // any number
  int32_t as_int() const;    // I, or any number truncated
  // Any number truncated toward zero into out, without throwing; false (out untouched) for a
  // null or a non-number, and for a value outside 64 bits or a double that is not finite.
  bool whole_number(long long& out) const {
    if (const auto* i = std::get_if<int32_t>(&payload_)) {
      out = *i;
      return true;
    }
    if (const auto* d = std::get_if<Decimal>(&payload_)) return d->try_int64(out);
    if (const auto* f = std::get_if<double>(&payload_)) return whole_of(*f, out);
    return false;
  }
  bool logical() const;
  Date date() const;  // D, or the date of a T
  DateTime datetime() const;
  const std::shared_ptr<Object>& object() const;

  // TYPE()'s letter: the type letter, N for F and B, C for V; a null keeps its type's letter.
  char type_letter() const;
  // VARTYPE(): "X" for null, else type_letter().
  char vartype() const { return null_ ? 'X' : type_letter(); }

  // EMPTY(): "" or blanks, 0, empty date and date-time, .F.; a null is not empty.
  bool empty() const;

  // The display form used by ? and TRANSFORM without a picture: numbers with their scale,
  // logicals .T./.F., dates per settings, nulls as SET NULLDISPLAY.
  std::string display(const Settings& s) const;

  // Same type and same content, bytes exactly (== on texts); numbers compare by value.
  bool identical(const Value& o) const;

 private:
  using Payload = std::variant<std::monostate, bool, int32_t, double, Decimal, rt::Date,
                               rt::DateTime, std::string, std::shared_ptr<Object>>;
  [[noreturn]] void not_text() const;
  static bool whole_of(double d, long long& out);
  template <class T>
  Value(Type t, T v) : type_(t), payload_(std::move(v)) {}
  template <class T>
  void set(Type t, T v) {
    type_ = t;
    null_ = false;
    if (auto* p = std::get_if<T>(&payload_))
      *p = v;
    else
      payload_.template emplace<T>(v);
  }

  Type type_ = Type::Unknown;
  bool null_ = false;
  Payload payload_;
};

// The empty value of `like`'s type: the empty date or date-time, .F., 0 of the number types
// (each its own), an empty text for every other.
Value blank_like(const Value& like);

}  // namespace rt

/*
 * Converts runtime values to SQLite values and back, and shapes values to a column's type.
 * Outgoing values, bound to a statement or returned from a function, pass through one type switch,
 * put_value, which writes to one of two small sinks. Incoming ones go through read_value, led by
 * the caller's type letter. Decimals travel as canonical text, one spelling per number, which lets
 * compare_canonical_decimals order two of them without parsing. For columns, fits must mirror
 * fit_to case by case, because fit_in_place skips the conversion on its word.
 */
#include "runtime/sql/value_codec.h"

#include <cstdint>
#include <cstring>

namespace rt::sql {

namespace {

// The canonical text of units / 10^scale for a magnitude m of type U (the 64-bit one when it
// fits: 128-bit division is a call per digit).
template <class U>
size_t canonical_text(U m, bool negative, int scale, char* out) {
  // Trailing zeros after the point are dropped.
  while (scale > 0 && m % 10 == 0) {
    // Both shrink together, so m / 10^scale keeps its value: 1250 at scale 2 becomes 125 at scale
    // 1 and is written as 12.5.
    m /= 10;
    --scale;
  }
  if (m == 0) {
    out[0] = '0';
    return 1;
  }
  // The digits from the last one; at least one before the point.
  char digits[kCanonicalDecimalSize];
  int n = 0;
  for (; m != 0; m /= 10) digits[n++] = static_cast<char>('0' + static_cast<int>(m % 10));
  while (n <= scale) digits[n++] = '0';
  size_t k = 0;
  if (negative) out[k++] = '-';
  // digits[i] is worth 10^(i - scale), so the point goes after index scale. 5 at scale 3 is held
  // as 5, 0, 0, 0; the walk from index 3 down writes 0, the point, then 005.
  for (int i = n - 1; i >= 0; --i) {
    out[k++] = digits[i];
    if (i == scale && scale > 0) out[k++] = '.';
  }
  return k;
}

}  // namespace

size_t canonical_decimal_into(const Decimal& d, char* out) {
  using UInt = unsigned __int128;
  const Decimal::Int units = d.units();
  // Negated as unsigned, where arithmetic wraps: the lowest 128-bit value has no signed
  // counterpart and would overflow.
  const UInt m = units < 0 ? UInt(0) - static_cast<UInt>(units) : static_cast<UInt>(units);
  if (m <= UInt(UINT64_MAX))
    return canonical_text(static_cast<uint64_t>(m), units < 0, d.scale(), out);
  return canonical_text(m, units < 0, d.scale(), out);
}

std::string canonical_decimal(const Decimal& d) {
  char text[kCanonicalDecimalSize];
  return std::string(text, canonical_decimal_into(d, text));
}

namespace {

// One integer that grows with the date-time: days times the milliseconds of a day, plus the time
// of day. The empty date-time is 0, which datetime_of turns back into an empty one.
long long datetime_code(const DateTime& t) {
  if (t.is_empty()) return 0;
  // The cast comes before the multiplication so that the product is taken in 64 bits.
  return static_cast<long long>(t.date().julian()) * DateTime::kMsPerDay + t.ms_of_day();
}
// Undoes datetime_code by quotient and remainder. Codes of 0 and below give the empty date-time,
// so neither part can be negative.
DateTime datetime_of(long long code) {
  if (code <= 0) return DateTime();
  return DateTime(Date::from_julian(static_cast<int32_t>(code / DateTime::kMsPerDay)),
                  static_cast<int32_t>(code % DateTime::kMsPerDay));
}

// Reads by storage class; what is neither integer nor float goes through its text. The result may
// be empty, and read_value then picks the fallback: a null for 'N', 'F' and 'Y', 0 for 'I' and
// 'B'.
std::optional<Decimal> decimal_of(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      return Decimal(static_cast<long long>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
      return Decimal::from_double(sqlite3_value_double(v));
    default: {
      // The text is asked for before its length, because the conversion to text can change the
      // number of bytes SQLite reports.
      const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
      return Decimal::parse(t ? std::string_view(t, sqlite3_value_bytes(v)) : std::string_view());
    }
  }
}

}  // namespace

namespace {

// How every value crosses into SQLite, whether bound to a statement or returned from a
// function: texts as they are, decimals as canonical text (so that no digit is lost to a
// double), dates as julian day numbers, date-times as milliseconds, logicals as 1 / 0.
// `Sink` has text(), decimal(), int64(), dbl() and null().
template <class Sink>
void put_value(const Value& v, Sink&& sink) {
  // Settled before the type switch, so the typed reads below never meet a null. The type is lost
  // on the way: read_value gets it back from its type letter.
  if (v.is_null() || v.is_unknown()) return sink.null();
  switch (v.type()) {
    case Type::Character:
    case Type::Memo:
    case Type::Varchar:
    case Type::General:
    case Type::Varbinary:
    case Type::Blob:
      return sink.text(v.text());
    case Type::Numeric:
    case Type::Float:
    case Type::Currency:
      return sink.decimal(v.number());
    case Type::Integer:
      return sink.int64(v.as_int());
    case Type::Double:
      return sink.dbl(v.as_double());
    case Type::Date:
      return sink.int64(v.date().julian());
    case Type::DateTime:
      return sink.int64(datetime_code(v.datetime()));
    case Type::Logical:
      return sink.int64(v.logical() ? 1 : 0);
    default:
      return sink.null();
  }
}

// Writes to one parameter of a statement. SQLITE_TRANSIENT makes SQLite copy the bytes during the
// call, which decimal() depends on, as its buffer is gone when it returns.
struct StatementSink {
  sqlite3_stmt* stmt;
  int i;
  void text(std::string_view s) {
    sqlite3_bind_text(stmt, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  void decimal(const Decimal& d) {
    char buf[kCanonicalDecimalSize];
    text(std::string_view(buf, canonical_decimal_into(d, buf)));
  }
  void int64(long long n) { sqlite3_bind_int64(stmt, i, n); }
  void dbl(double d) { sqlite3_bind_double(stmt, i, d); }
  void null() { sqlite3_bind_null(stmt, i); }
};

// Writes the result of a function or a column. Texts take the route through result_text and
// result_decimal, which mark their end, while StatementSink binds by length.
struct ResultSink {
  sqlite3_context* ctx;
  void text(std::string_view s) { result_text(ctx, s); }
  void decimal(const Decimal& d) { result_decimal(ctx, d); }
  void int64(long long n) { sqlite3_result_int64(ctx, n); }
  void dbl(double d) { sqlite3_result_double(ctx, d); }
  void null() { sqlite3_result_null(ctx); }
};

}  // namespace

// i counts from 1, as SQLite numbers its parameters.
void bind_value(sqlite3_stmt* stmt, int i, const Value& v) { put_value(v, StatementSink{stmt, i}); }

namespace {

// A canonical text taken apart: its sign, its whole digits and the decimals after the point;
// false for any other text.
bool canonical_parts(std::string_view s, bool& negative, std::string_view& whole,
                     std::string_view& decimals) {
  negative = s.starts_with('-');
  if (negative) s.remove_prefix(1);
  const size_t point = s.find('.');
  // Both parts are views into the caller's text and live no longer than it does. They are set even
  // when the answer turns out to be false.
  whole = s.substr(0, point);
  decimals = point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
  auto digits = [](std::string_view d) {
    for (char c : d)
      if (c < '0' || c > '9') return false;
    return true;
  };
  // A zero may lead only when it is the entire whole part: "0.5" passes, "01" and ".5" do not. The
  // comparison below takes the length of the whole part for its size and relies on this.
  if (whole.empty() || !digits(whole) || (whole.size() > 1 && whole[0] == '0')) return false;
  // "1." and "1.50" are refused here; with zeros allowed at the end, 1.5 and 1.50 would compare as
  // different numbers.
  if (point != std::string_view::npos && (decimals.empty() || decimals.back() == '0')) return false;
  // This also catches a second point: "1.2.3" splits into "1" and "2.3", and the latter is not all
  // digits.
  if (!digits(decimals)) return false;
  return !(negative && whole == "0" && decimals.empty());  // no "-0"
}

}  // namespace

std::optional<int> compare_canonical_decimals(std::string_view a, std::string_view b) {
  bool na = false, nb = false;
  std::string_view wa, da, wb, db;
  if (!canonical_parts(a, na, wa, da) || !canonical_parts(b, nb, wb, db)) return std::nullopt;
  // Negative zero has been refused, so different signs settle the order.
  if (na != nb) return na ? -1 : 1;
  int c = 0;
  // Without leading zeros the longer whole part is the larger: 100 beats 99 by length, where a
  // text comparison would put it first. At equal length, text order is number order.
  if (wa.size() != wb.size()) {
    c = wa.size() < wb.size() ? -1 : 1;
  } else if (int w = wa.compare(wb); w != 0) {
    c = w < 0 ? -1 : 1;
  } else if (int d = da.compare(db); d != 0) {
    // Without zeros at the end, the decimals compare as texts.
    c = d < 0 ? -1 : 1;
  }
  // c orders the magnitudes so far, and between two negatives the larger magnitude is the smaller
  // number: -12.5 against -12 has c = 1 and returns -1.
  return na ? -c : c;
}

void result_text(sqlite3_context* ctx, std::string_view s) {
  // A text with a zero byte inside must go by its length, or it would be cut there. The pointer is
  // tested first, as memchr must not be given a null one.
  if (s.data() == nullptr || std::memchr(s.data(), 0, s.size()) != nullptr)
    return sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  // A length of -1 tells SQLite the text ends at its zero byte, which it copies along.
  constexpr size_t kShort = 256;
  // The stack buffer takes up to 255 bytes and the end mark. A longer text is ended by a temporary
  // string, which lives until the call returns, when SQLite has made its copy.
  if (s.size() >= kShort)
    return sqlite3_result_text(ctx, std::string(s).c_str(), -1, SQLITE_TRANSIENT);
  char ended[kShort];
  std::memcpy(ended, s.data(), s.size());
  ended[s.size()] = '\0';
  sqlite3_result_text(ctx, ended, -1, SQLITE_TRANSIENT);
}

void result_value(sqlite3_context* ctx, const Value& v) { put_value(v, ResultSink{ctx}); }

void result_decimal(sqlite3_context* ctx, const Decimal& d) {
  // A canonical text holds no zero byte: it is ended in place.
  char text[kCanonicalDecimalSize + 1];
  // The returned length is the index just past the last character; the extra element of the buffer
  // is there for this mark.
  text[canonical_decimal_into(d, text)] = '\0';
  sqlite3_result_text(ctx, text, -1, SQLITE_TRANSIENT);
}

// The letter decides the kind of value returned. Storage counts only for 'U', for NULL and for
// numbers that may arrive as text. Letters are cast straight to Type, so the two must keep the
// same codes.
Value read_value(sqlite3_value* v, char type) {
  const int st = sqlite3_value_type(v);
  // Integers, floats and NULL are answered here, a NULL as a null of type Logical. Text and blobs
  // go on below as 'C'.
  if (type == 'U') {
    switch (st) {
      case SQLITE_INTEGER:
        return Value::numeric(Decimal(static_cast<long long>(sqlite3_value_int64(v))));
      case SQLITE_FLOAT:
        return Value::dbl(sqlite3_value_double(v));
      case SQLITE_NULL:
        return Value::null(Type::Logical);
      default:
        type = 'C';
    }
  }
  // Taken only now, since the branch above may have changed the letter.
  const Type t = static_cast<Type>(type);
  if (st == SQLITE_NULL) return Value::null(t);
  switch (type) {
    case 'C':
    case 'M':
    case 'V': {
      const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
      // Built from pointer and length, so zero bytes inside the text are kept.
      std::string s(p ? p : "", sqlite3_value_bytes(v));
      return type == 'M' ? Value::memo(std::move(s))
                         : (type == 'V' ? Value::binary(Type::Varchar, std::move(s))
                                        : Value::character(std::move(s)));
    }
    case 'N':
    case 'F':
    case 'Y': {
      auto d = decimal_of(v);
      if (!d) return Value::null(t);
      if (type == 'Y') return Value::currency(*d);
      return type == 'F' ? Value::floating(*d) : Value::numeric(*d);
    }
    case 'I':
      // Decimals cross as text, so a whole number may arrive that way too. It is read as a decimal
      // first, and a text that is no number gives 0.
      if (st == SQLITE_TEXT) {
        auto d = decimal_of(v);
        return Value::integer(d ? static_cast<int32_t>(d->to_int64()) : 0);
      }
      return Value::integer(static_cast<int32_t>(sqlite3_value_int64(v)));
    case 'B':
      if (st == SQLITE_TEXT) {
        auto d = decimal_of(v);
        return Value::dbl(d ? d->to_double() : 0.0);
      }
      return Value::dbl(sqlite3_value_double(v));
    case 'D':
      return Value::date(Date::from_julian(static_cast<int32_t>(sqlite3_value_int64(v))));
    case 'T':
      return Value::datetime(datetime_of(sqlite3_value_int64(v)));
    case 'L':
      return Value::logical(sqlite3_value_int64(v) != 0);
    default:
      return Value::null(t);
  }
}

// Columns count from 0, unlike the parameters of bind_value.
Value read_column(sqlite3_stmt* stmt, int column, char type) {
  return read_value(sqlite3_column_value(stmt, column), type);
}

ColumnType type_of(const Value& v) {
  switch (v.type()) {
    case Type::Character:
    case Type::Varchar:
      return ColumnType::of('C', v.is_null() ? 0 : static_cast<int>(v.text().size()));
    case Type::Memo:
      return ColumnType::of('M', 4);
    case Type::Numeric:
    case Type::Float: {
      if (v.is_null()) return ColumnType::of('N', 10);
      const Decimal d = v.number();
      // The point takes a place only when there are decimals: two whole digits at scale 2 give 2 +
      // 3 = 5.
      const int w = d.integer_digits() + (d.scale() > 0 ? d.scale() + 1 : 0);
      return ColumnType::of('N', w, d.scale());
    }
    case Type::Currency:
      return ColumnType::of('Y', 8, 4);
    case Type::Integer:
      return ColumnType::of('I', 4);
    case Type::Double:
      return ColumnType::of('B', 8);
    case Type::Date:
      return ColumnType::of('D', 8);
    case Type::DateTime:
      return ColumnType::of('T', 8);
    case Type::Logical:
      return ColumnType::of('L', 1);
    default:
      return ColumnType::of('U');
  }
}

// Only texts and numbers are reshaped, each among their own kind. A value of another kind than the
// column's comes back unchanged, such as a date for a 'C' column.
Value fit_to(const Value& v, const ColumnType& t) {
  const Type type = static_cast<Type>(t.type);
  if (v.is_null()) return Value::null(type);
  switch (t.type) {
    case 'C': {
      std::string s = v.is_text() ? v.text() : std::string();
      if (!v.is_text()) return v;
      // Width is in bytes: at width 3, "ab" gains a blank and "abcd" loses its d.
      s.resize(static_cast<size_t>(t.width), ' ');
      return Value::character(std::move(s));
    }
    case 'N':
    case 'F':
      if (!v.is_number()) return v;
      return t.type == 'F' ? Value::floating(v.number().rescale(t.decimals))
                           : Value::numeric(v.number().rescale(t.decimals));
    case 'Y':
      return v.is_number() ? Value::currency(v.number()) : v;
    case 'I':
      return v.is_number() ? Value::integer(v.as_int()) : v;
    case 'B':
      return v.is_number() ? Value::dbl(v.as_double()) : v;
    case 'M':
      return v.is_text() ? Value::memo(v.text()) : v;
    default:
      return v;
  }
}

// Each case answers for the same case of fit_to, so a change to one needs the matching change in
// the other.
bool fits(const Value& v, const ColumnType& t) {
  // fit_to turns a null into one of the column's type, so only a null already of that type fits.
  if (v.is_null()) return v.type() == static_cast<Type>(t.type);
  switch (t.type) {
    case 'C':
      return !v.is_text() ||
             (v.type() == Type::Character && v.text().size() == static_cast<size_t>(t.width));
    case 'N':
    case 'F':
      // The scale counts even where the number stays equal: 12.5 at scale 1 does not fit a column
      // of two decimals, since fit_to would make it 12.50.
      return !v.is_number() || (v.type() == (t.type == 'F' ? Type::Float : Type::Numeric) &&
                                v.number().scale() == t.decimals);
    case 'Y':
      return !v.is_number() || (v.type() == Type::Currency && v.number().scale() == 4);
    case 'I':
      return !v.is_number() || v.type() == Type::Integer;
    case 'B':
      return !v.is_number() || v.type() == Type::Double;
    case 'M':
      return !v.is_text() || v.type() == Type::Memo;
    default:
      return true;
  }
}

void fit_in_place(Value& v, const ColumnType& t) {
  if (!fits(v, t)) v = fit_to(v, t);
}

Value blank_of(const ColumnType& t) {
  switch (t.type) {
    case 'C':
      return Value::character(std::string(static_cast<size_t>(t.width), ' '));
    case 'M':
      return Value::memo("");
    case 'V':
      return Value::binary(Type::Varchar, "");
    case 'N':
      // Zero takes the column's decimals, so the blank already fits its own column.
      return Value::numeric(Decimal(0).rescale(t.decimals));
    case 'F':
      return Value::floating(Decimal(0).rescale(t.decimals));
    case 'Y':
      return Value::currency(Decimal(0));
    case 'I':
      return Value::integer(0);
    case 'B':
      return Value::dbl(0);
    case 'D':
      return Value::date(Date());
    case 'T':
      return Value::datetime(DateTime());
    case 'L':
      return Value::logical(false);
    default:
      return Value::null(static_cast<Type>(t.type));
  }
}

}  // namespace rt::sql

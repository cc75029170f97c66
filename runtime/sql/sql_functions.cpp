/*
 * Gives an SQLite connection the comparison, arithmetic, date, cast, call and aggregate functions
 * that let its SQL follow the runtime's own value rules. register_functions binds them with a
 * user-data pointer, the Settings or, for rt_call, a Bridge, which the callbacks cast back without
 * a check. A scalar reads its arguments through text_of, decimal_arg or read_value and sets one
 * result. Failures go through fail, which gives SQLite the message and keeps the whole Error for
 * last_function_error. Aggregates carry their group between step and final in SQLite's aggregate
 * context.
 */
#include "runtime/sql/sql_functions.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/expr/builtins.h"
#include "runtime/expr/function_library.h"
#include "runtime/expr/operators.h"
#include "runtime/sql/value_codec.h"
#include "runtime/value/codepage.h"

namespace rt::sql {
namespace {

// One slot per thread: a callback runs on the thread that steps the statement, so statements on
// different threads do not overwrite each other's error.
thread_local Error g_error;

// Holds only where the user data is the Settings. fn_call is registered with a Bridge and must
// take its settings from there.
const Settings& settings_of(sqlite3_context* ctx) {
  return *static_cast<const Settings*>(sqlite3_user_data(ctx));
}

// SQLite makes its own copy of the message, so the error passed in may be a temporary.
void fail(sqlite3_context* ctx, const Error& e) {
  g_error = e;
  sqlite3_result_error(ctx, e.message.c_str(), static_cast<int>(e.message.size()));
}

// The text is fetched before its length, because fetching may convert the value and the length
// must be that of the converted text. The view points into SQLite's own memory and must not
// outlive the callback. NULL gives an empty view, so a caller that tells NULL from an empty text
// checks the type first.
std::string_view text_of(sqlite3_value* v) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return p ? std::string_view(p, sqlite3_value_bytes(v)) : std::string_view();
}

// Most functions here yield NULL as soon as one argument is NULL. Past this check their code can
// treat a missing decimal as bad text, not as NULL.
bool any_null(int argc, sqlite3_value** argv) {
  for (int i = 0; i < argc; ++i)
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
  return false;
}

// The result is empty both for NULL and for text that does not parse, so callers rule out NULL
// first where the two must differ. Blobs take the text path too.
std::optional<Decimal> decimal_arg(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      return Decimal(static_cast<long long>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
      return Decimal::from_double(sqlite3_value_double(v));
    case SQLITE_NULL:
      return std::nullopt;
    default:
      return Decimal::parse(text_of(v));
  }
}

// Runs body, turning a run-time exception (overflow, division by zero) into a statement error.
template <class F>
void guarded(sqlite3_context* ctx, F&& body) {
  // A C++ exception must not unwind through SQLite's C frames, so it ends here. The runtime's own
  // exception is caught first because it carries a full Error, while others have only their text.
  // A return inside body leaves the body alone, not the calling function.
  try {
    body();
  } catch (const Exception& e) {
    fail(ctx, e.error());
  } catch (const std::exception& e) {
    fail(ctx, Error(err::kFunctionArgument, e.what()));
  }
}

bool text_eq(std::string_view a, std::string_view b, const Settings& s) {
  return text_equals(a, b, s.ansi);
}

void fn_eq(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (any_null(argc, argv)) return sqlite3_result_null(ctx);
  sqlite3_result_int(ctx, text_eq(text_of(argv[0]), text_of(argv[1]), settings_of(ctx)));
}

template <TextOrder Op>
void fn_order(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (any_null(argc, argv)) return sqlite3_result_null(ctx);
  // A three-way result: when the first text sorts first, c is negative, so Lt and Le give 1 while
  // Gt and Ge give 0.
  const int c = text_compare(text_of(argv[0]), text_of(argv[1]), settings_of(ctx).ansi);
  bool r = false;
  switch (Op) {
    case TextOrder::Lt:
      r = c < 0;
      break;
    case TextOrder::Le:
      r = c <= 0;
      break;
    case TextOrder::Gt:
      r = c > 0;
      break;
    case TextOrder::Ge:
      r = c >= 0;
      break;
  }
  sqlite3_result_int(ctx, r);
}

// Follows SQL's three-valued IN: a match wins even after a NULL in the list, and without a match a
// NULL makes the answer unknown. With the list ('a', NULL), 'a' gives 1 and 'b' gives NULL; with
// ('a') alone, 'b' gives 0.
void fn_in(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  const std::string_view x = text_of(argv[0]);
  bool null_seen = false;
  for (int i = 1; i < argc; ++i) {
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
      null_seen = true;
      continue;
    }
    if (text_eq(x, text_of(argv[i]), settings_of(ctx))) return sqlite3_result_int(ctx, 1);
  }
  if (null_seen) return sqlite3_result_null(ctx);
  sqlite3_result_int(ctx, 0);
}

void fn_contains(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (any_null(argc, argv)) return sqlite3_result_null(ctx);
  const std::string_view a = text_of(argv[0]), b = text_of(argv[1]);
  // The first argument is sought inside the second. An empty one is found nowhere, although find
  // alone would report it at position 0.
  sqlite3_result_int(ctx, !a.empty() && b.find(a) != std::string_view::npos);
}

std::string_view rtrim(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// SQL LIKE: % any run, _ any one character; with `esc` (not 0) the pattern character after
// it matches itself.
bool like_match(std::string_view s, std::string_view p, char esc = 0) {
  // star_p remembers the latest % and star_s the place in the text where its run currently ends,
  // so a mismatch can be retried from there. Only the latest % needs remembering, since a longer
  // run for an earlier one could not match anything more.
  size_t si = 0, pi = 0, star_p = std::string_view::npos, star_s = 0;
  while (si < s.size()) {
    // An escape character that ends the pattern has nothing to escape and is compared as itself.
    const bool escaped = esc && pi + 1 < p.size() && p[pi] == esc;
    const char pc = pi < p.size() ? p[escaped ? pi + 1 : pi] : '\0';
    if (pi < p.size() && !escaped && pc == '%') {
      // The % first stands for an empty run; the mismatch branch below lengthens it as needed.
      star_p = pi++;
      star_s = si;
    } else if (pi < p.size() && ((!escaped && pc == '_') || pc == s[si])) {
      ++si;
      pi += escaped ? 2 : 1;
    } else if (star_p != std::string_view::npos) {
      // The latest % takes one more character and the pattern resumes just after it. For "abcbd"
      // against "%bd", the b at index 1 matches but c does not match d, so the run grows until it
      // covers "abc" and "bd" fits the end.
      pi = star_p + 1;
      si = ++star_s;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '%') ++pi;
  // The text is used up, so what remains of the pattern may only be % signs, each standing for an
  // empty run.
  return pi == p.size();
}

void fn_like(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (any_null(argc, argv)) return sqlite3_result_null(ctx);
  const std::string esc = argc > 2 ? std::string(text_of(argv[2])) : std::string();
  // Trailing blanks are dropped from both text and pattern, so a value padded to a fixed width
  // matches as its unpadded form does. Only the first byte of the escape argument counts, and an
  // empty one means no escape.
  sqlite3_result_int(ctx, like_match(rtrim(text_of(argv[0])), rtrim(text_of(argv[1])),
                                     esc.empty() ? '\0' : esc[0]));
}

void fn_num(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  auto d = decimal_arg(argv[0]);
  if (!d)
    return fail(ctx, Error(err::kDataTypeMismatch,
                           fmt::format("\"{}\" is not a number", text_of(argv[0]))));
  result_decimal(ctx, *d);
}

// Op is the number given in the table of register_functions: 0 add, 1 subtract, 2 multiply, 3
// divide, 4 modulo, and anything else power. Both places must change together.
template <int Op>
void fn_arith(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (any_null(argc, argv)) return sqlite3_result_null(ctx);
  auto a = decimal_arg(argv[0]), b = decimal_arg(argv[1]);
  if (!a || !b) return fail(ctx, Error(err::kDataTypeMismatch, "operand is not a number"));
  guarded(ctx, [&] {
    switch (Op) {
      case 0:
        return result_decimal(ctx, *a + *b);
      case 1:
        return result_decimal(ctx, *a - *b);
      case 2:
        return result_decimal(ctx, *a * *b);
      case 3:
        // Division is the one operation that needs a digit limit from the settings, as a quotient
        // may have no finite decimal form.
        return result_decimal(ctx, a->divide(*b, settings_of(ctx).decimals));
      case 4:
        return result_decimal(ctx, a->mod(*b));
      default:
        return result_decimal(ctx, a->power(*b));
    }
  });
}

void fn_neg(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  auto a = decimal_arg(argv[0]);
  if (!a) return fail(ctx, Error(err::kDataTypeMismatch, "operand is not a number"));
  result_decimal(ctx, -*a);
}

void fn_dadd(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (any_null(argc, argv)) return sqlite3_result_null(ctx);
  const long long d = sqlite3_value_int64(argv[0]);
  auto n = decimal_arg(argv[1]);
  if (!n) return fail(ctx, Error(err::kDataTypeMismatch, "days are not a number"));
  // Day number 0 is the empty date, which stays empty whatever is added. The number of days is
  // still checked first, so a bad one fails even here.
  if (d == 0) return sqlite3_result_int64(ctx, 0);
  // Part days are cut off toward zero: adding 1.9 moves the date by one day.
  guarded(ctx, [&] { sqlite3_result_int64(ctx, d + n->trunc().to_int64()); });
}

void fn_tadd(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (any_null(argc, argv)) return sqlite3_result_null(ctx);
  const long long t = sqlite3_value_int64(argv[0]);
  auto n = decimal_arg(argv[1]);
  if (!n) return fail(ctx, Error(err::kDataTypeMismatch, "seconds are not a number"));
  if (t == 0) return sqlite3_result_int64(ctx, 0);
  // Date-times are counted in milliseconds while the argument is in seconds: 1.5 adds 1500, and
  // 0.0015 becomes 1.5 and adds 1. Multiplying before truncating is what keeps the fraction of a
  // second.
  guarded(ctx, [&] { sqlite3_result_int64(ctx, t + (*n * Decimal(1000)).trunc().to_int64()); });
}

void fn_ddiff(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (any_null(argc, argv)) return sqlite3_result_null(ctx);
  result_decimal(ctx, Decimal(static_cast<long long>(sqlite3_value_int64(argv[0]) -
                                                     sqlite3_value_int64(argv[1]))));
}

void fn_tdiff(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (any_null(argc, argv)) return sqlite3_result_null(ctx);
  const long long ms = sqlite3_value_int64(argv[0]) - sqlite3_value_int64(argv[1]);
  // The millisecond count is taken as units at scale 3, which turns it into seconds without a
  // division: 1500 becomes 1.500.
  result_decimal(ctx, Decimal::from_units(ms, 3));
}

// Joins two texts and moves the first one's trailing blanks to the end, so the total length is
// kept: "ab  " and "cd" give "abcd  ".
void fn_tminus(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (any_null(argc, argv)) return sqlite3_result_null(ctx);
  const std::string_view a = text_of(argv[0]), b = text_of(argv[1]);
  const std::string_view core = rtrim(a);
  std::string out(core);
  out += b;
  out.append(a.size() - core.size(), ' ');
  result_text(ctx, out);
}

// Arguments are the value, the type letter it has, the type letter wanted, a width and a number of
// decimals. The value is first read as its source type and then converted by the target letter. A
// case that cannot convert breaks out of the switch to the shared error at the end.
void fn_cast(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  const char from = text_of(argv[1]).empty() ? 'U' : text_of(argv[1])[0];
  const char to = text_of(argv[2]).empty() ? 'C' : text_of(argv[2])[0];
  const int width = sqlite3_value_int(argv[3]);
  const int decimals = sqlite3_value_int(argv[4]);
  const Settings& s = settings_of(ctx);
  guarded(ctx, [&] {
    Value v = read_value(argv[0], from);
    switch (to) {
      case 'N':
      case 'F':
      case 'Y':
      case 'I':
      case 'B': {
        Decimal d;
        if (v.is_number()) {
          d = v.number();
        } else if (v.is_text()) {
          // Text goes through the built-in VAL, so a cast reads numbers from text exactly as an
          // expression does.
          auto r = call_function("VAL", std::span<const Value>(&v, 1), s);
          if (!r) return fail(ctx, r.error());
          d = r->number();
        } else if (v.type() == Type::Logical) {
          d = v.logical() ? 1 : 0;
        } else {
          return fail(ctx,
                      Error(err::kDataTypeMismatch, "CAST to a number of a value that is not one"));
        }
        if (to == 'I') return sqlite3_result_int64(ctx, d.trunc().to_int64());
        if (to == 'B') return sqlite3_result_double(ctx, d.to_double());
        return result_decimal(ctx, d.round(to == 'Y' ? 4 : decimals));
      }
      case 'C':
      case 'V':
      case 'M': {
        std::string t;
        if (v.is_text()) {
          t = v.text();
        } else if (v.is_number()) {
          // A double is shown the way the settings display it, while other numbers use the
          // canonical decimal text.
          t = v.type() == Type::Double ? v.display(s) : canonical_decimal(v.number());
        } else {
          t = v.display(s);
        }
        // Only C has a fixed width: with width 5 "abc" becomes "abc  ", and with width 2 it
        // becomes "ab". V and M keep their length.
        if (to == 'C') t.resize(static_cast<size_t>(width), ' ');
        return result_text(ctx, t);
      }
      case 'D':
        // A date-time gives up its time of day here, as only the day number is returned.
        if (v.type() == Type::Date || v.type() == Type::DateTime)
          return sqlite3_result_int64(ctx, v.date().julian());
        if (v.is_text()) return sqlite3_result_int64(ctx, Date::ctod(v.text(), s).julian());
        break;
      case 'T':
        if (v.type() == Type::DateTime || v.type() == Type::Date) {
          const DateTime t = v.datetime();
          // A date-time is stored as its day number times the milliseconds of a day, plus the
          // milliseconds since midnight. The empty one is stored as 0, the value fn_tadd leaves
          // unchanged.
          return sqlite3_result_int64(
              ctx, t.is_empty() ? 0
                                : static_cast<long long>(t.date().julian()) * DateTime::kMsPerDay +
                                      t.ms_of_day());
        }
        break;
      case 'L':
        if (v.type() == Type::Logical) return sqlite3_result_int(ctx, v.logical());
        if (v.is_number()) return sqlite3_result_int(ctx, !v.number().is_zero());
        break;
    }
    fail(ctx, Error(err::kDataTypeMismatch,
                    fmt::format("CAST from {} to {} is not possible", from, to)));
  });
}

// The user data of rt_call. It owns neither pointer, so both must stay valid as long as the
// connection can call the function; resolver may be null.
struct Bridge {
  const Settings* settings;
  Resolver* resolver;
};

// What a call site's function name means among the built-ins, found at its first call: the
// library is fixed, so the answer holds for the whole statement. A name the library does not
// hold is asked of the resolver at every call, which may learn it meanwhile.
struct CallSite {
  std::string name;  // as the call names it
  const FunctionInfo* builtin = nullptr;
};

// The text functions of one text argument that a join calls on each row (RTRIM or LOWER of
// a name in a filter), worked out on SQLite's own text instead of through values; false for
// any other call, which goes the common way.
bool text_call(sqlite3_context* ctx, const FunctionInfo& f, sqlite3_value* arg,
               const Settings& settings) {
  // The built-in is recognised by its function pointer, which spares comparing names on each row.
  const BuiltinFunction fn = f.fn;
  const bool upper = fn == &fn::upper, lower = fn == &fn::lower;
  const bool trim_start = fn == &fn::ltrim || fn == &fn::alltrim;
  const bool trim_end = fn == &fn::rtrim || fn == &fn::alltrim;
  if (!upper && !lower && !trim_start && !trim_end) return false;
  // NULL is left to the common way, so the built-in itself decides what it gives for it.
  if (sqlite3_value_type(arg) == SQLITE_NULL) return false;
  const std::string_view t = text_of(arg);
  if (trim_start || trim_end) {
    // An empty text stays a text: a view of nothing would be taken for a null.
    const std::string_view left = fn::trim_blanks(t, trim_start, trim_end);
    result_text(ctx, left.empty() ? std::string_view("") : left);
    return true;
  }
  result_text(ctx, upper ? cp::upper(t, settings.code_page) : cp::lower(t, settings.code_page));
  return true;
}

// Arguments are the function's name, a string with one type letter per value, and then the values.
// A name found in the library is called there; otherwise the resolver is asked, if there is one.
void fn_call(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  const Bridge& bridge = *static_cast<const Bridge*>(sqlite3_user_data(ctx));
  const std::string_view name = text_of(argv[0]);
  const std::string_view types = text_of(argv[1]);
  // SQLite keeps the site's answer while the name is the same constant (a literal, as the
  // translator writes it); any other name is found again.
  const CallSite* site = static_cast<const CallSite*>(sqlite3_get_auxdata(ctx, 0));
  CallSite found;
  if (site == nullptr || site->name != name) {
    // The site is used through the local copy, not the one handed to SQLite, because SQLite may
    // discard auxiliary data at once, even inside the set call.
    found.name = name;
    found.builtin = find_function(name);
    site = &found;
    sqlite3_set_auxdata(ctx, 0, std::make_unique<CallSite>(found).release(),
                        [](void* p) { delete static_cast<CallSite*>(p); });
  }
  if (argc == 3 && site->builtin && site->builtin->fn && types == "C" &&
      text_call(ctx, *site->builtin, argv[2], *bridge.settings))
    return;
  // A call of a few arguments keeps them on the stack.
  constexpr size_t kFew = 4;
  const size_t count = static_cast<size_t>(std::max(argc - 2, 0));
  std::array<Value, kFew> few;
  // Stays empty, and so allocates nothing, when the values fit in the array above.
  std::vector<Value> many(count > kFew ? count : 0);
  const std::span<Value> args =
      count > kFew ? std::span<Value>(many) : std::span<Value>(few).first(count);
  for (size_t k = 0; k < count; ++k)
    args[k] = read_value(argv[k + 2], k < types.size() ? types[k] : 'U');
  guarded(ctx, [&] {
    // Without a resolver an unknown name also goes to the library, whose error then reports it.
    if (site->builtin || !bridge.resolver) {
      // The lazy ones (IIF, ICASE) and unknown names go by the name as written, which their
      // errors name.
      auto r = site->builtin && site->builtin->fn
                   ? call_function(*site->builtin, args, *bridge.settings, bridge.resolver)
                   : call_function(name, args, *bridge.settings, bridge.resolver);
      if (!r) return fail(ctx, r.error());
      return result_value(ctx, *r);
    }
    // The resolver is given the name in lower case, whereas the error below shows it as the call
    // wrote it.
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // One empty name per argument: a call from SQL passes its arguments by position.
    const std::vector<std::string_view> names(args.size());
    auto r = bridge.resolver->call(ExternalCall{lower, args, names, *bridge.settings});
    if (!r)
      return fail(ctx,
                  Error(err::kFunctionNotFound, fmt::format("function {} is not found", name)));
    // Two levels of failure: an empty outer result means the resolver does not know the function,
    // an error in the inner one means the function was called and failed.
    if (!*r) return fail(ctx, r->error());
    result_value(ctx, **r);
  });
}

// --- aggregates
// The running sum of a group, kept flat in the aggregate context (zeroed by SQLite: no rows
// yet, a total of 0). The context is only 8-byte aligned and a Decimal needs 16: the total's
// units are copied in and out.
struct SumState {
  unsigned char units[sizeof(Decimal::Int)];
  int scale;
  bool failed;
  long long count;
};

Decimal total_of(const SumState& st) {
  Decimal::Int units;
  std::memcpy(&units, st.units, sizeof units);
  return Decimal::from_units(units, st.scale);
}

// Units and scale are only meaningful together, so both are written on each step; the scale may
// change as values with more decimals arrive.
void set_total(SumState& st, const Decimal& d) {
  const Decimal::Int units = d.units();
  std::memcpy(st.units, &units, sizeof units);
  st.scale = d.scale();
}

void sum_step(sqlite3_context* ctx, int, sqlite3_value** argv) {
  auto* st = static_cast<SumState*>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
  if (!st) return sqlite3_result_error_nomem(ctx);
  // NULL rows are neither added nor counted, so they do not pull an average down. After a failure
  // further rows are ignored.
  if (st->failed || sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  auto d = decimal_arg(argv[0]);
  if (!d) {
    st->failed = true;
    return fail(ctx, Error(err::kDataTypeMismatch, "SUM of a value that is not a number"));
  }
  guarded(ctx, [&] {
    set_total(*st, total_of(*st) + *d);
    // Counted after the addition, so a row whose addition throws is not included.
    ++st->count;
  });
}

template <bool Avg>
void sum_final(sqlite3_context* ctx) {
  const auto* st = static_cast<const SumState*>(sqlite3_aggregate_context(ctx, 0));
  // With size 0 SQLite allocates nothing and returns null when no step ran, which means the group
  // had no rows.
  if (!st) return sqlite3_result_null(ctx);
  // The failing step has already set the error.
  if (st->failed) return;
  // Rows came but all were NULL: the sum and the average are NULL, not 0.
  if (st->count == 0) return sqlite3_result_null(ctx);
  guarded(ctx, [&] {
    const Decimal total = total_of(*st);
    if (!Avg) return result_decimal(ctx, total);
    result_decimal(ctx, total.divide(Decimal(st->count), settings_of(ctx).decimals));
  });
}

// The last row's value of a group, kept flat in the aggregate context (zeroed by SQLite, sized
// once for the call's arguments): the value's kind and bytes, then the order keys of the row it
// came from. A text or blob lives in one buffer of its own, reused by the rows that replace it.
struct LastHead {
  char* bytes;      // malloc'ed, zero-ended; null until a text or blob is kept
  size_t size;      // of the value kept
  size_t capacity;  // of `bytes`
  union {
    long long whole;
    double real;
  };
  int type;  // 0 until the first row, then SQLITE_INTEGER .. SQLITE_NULL
};

// The keys start right behind the header in the same allocation. The header's own 8-byte members
// make its size a multiple of 8, so the keys are aligned.
long long* last_keys(LastHead* h) {
  return reinterpret_cast<long long*>(reinterpret_cast<char*>(h) + sizeof(LastHead));
}

bool keep_last_bytes(LastHead* h, const void* data, size_t size) {
  // One byte more than the value is reserved for the ending zero. Capacity at least doubles, so
  // slowly growing values do not reallocate on each row: with capacity 8, a value of 10 bytes
  // needs 11 and gets 16. If growing fails, the old buffer and its capacity stay as they were.
  if (size + 1 > h->capacity) {
    const size_t capacity = std::max<size_t>(size + 1, 2 * h->capacity);
    char* grown = static_cast<char*>(sqlite3_realloc64(h->bytes, capacity));
    if (!grown) return false;
    h->bytes = grown;
    h->capacity = capacity;
  }
  // An empty value may come with a null pointer, which memcpy must not be given even for a size of
  // 0.
  if (size > 0) std::memcpy(h->bytes, data, size);
  h->bytes[size] = '\0';
  h->size = size;
  return true;
}

// Keeps the value of the row whose keys, the arguments after the first, are greatest. Equal keys
// let the later row win, and without keys the last row visited is kept.
void last_step(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  const int n = std::max(argc - 1, 0);
  auto* h = static_cast<LastHead*>(sqlite3_aggregate_context(
      ctx, static_cast<int>(sizeof(LastHead) + static_cast<size_t>(n) * sizeof(long long))));
  if (!h) return sqlite3_result_error_nomem(ctx);
  long long* keys = last_keys(h);
  // A NULL key counts as -1 and so sorts before keys of 0 and above.
  const auto key = [&](int i) {
    return sqlite3_value_type(argv[i + 1]) == SQLITE_NULL ? -1 : sqlite3_value_int64(argv[i + 1]);
  };
  if (h->type != 0) {
    // A row earlier in the keys' order than the one kept does not replace it.
    for (int i = 0; i < n; ++i) {
      const long long k = key(i);
      if (k != keys[i]) {
        // The first key that differs decides. With (5, 2) kept, a row with (5, 1) is skipped,
        // while (5, 2) and (6, 0) both replace it.
        if (k < keys[i]) return;
        break;
      }
    }
  }
  sqlite3_value* v = argv[0];
  const int type = sqlite3_value_type(v);
  switch (type) {
    case SQLITE_INTEGER:
      h->whole = sqlite3_value_int64(v);
      break;
    case SQLITE_FLOAT:
      h->real = sqlite3_value_double(v);
      break;
    case SQLITE_TEXT: {
      const unsigned char* t = sqlite3_value_text(v);
      if (!keep_last_bytes(h, t, static_cast<size_t>(sqlite3_value_bytes(v))))
        return sqlite3_result_error_nomem(ctx);
      break;
    }
    case SQLITE_BLOB: {
      const void* b = sqlite3_value_blob(v);
      if (!keep_last_bytes(h, b, static_cast<size_t>(sqlite3_value_bytes(v))))
        return sqlite3_result_error_nomem(ctx);
      break;
    }
    default:
      break;
  }
  // The type and keys are written only once the value is stored, so running out of memory above
  // leaves the earlier ones in place.
  h->type = type;
  for (int i = 0; i < n; ++i) keys[i] = key(i);
}

void last_final(sqlite3_context* ctx) {
  auto* h = static_cast<LastHead*>(sqlite3_aggregate_context(ctx, 0));
  // A kept NULL has the nonzero type SQLITE_NULL and takes the default branch below; type 0 means
  // that no row was stored.
  if (!h || h->type == 0) return sqlite3_result_null(ctx);
  switch (h->type) {
    case SQLITE_INTEGER:
      sqlite3_result_int64(ctx, h->whole);
      break;
    case SQLITE_FLOAT:
      sqlite3_result_double(ctx, h->real);
      break;
    // The buffer itself goes to SQLite, which frees it (it came from sqlite3_realloc64).
    case SQLITE_TEXT:
      // Zero-ended: a text without a zero byte inside is handed over with its end marked.
      sqlite3_result_text(ctx, h->bytes,
                          std::memchr(h->bytes, 0, h->size) ? static_cast<int>(h->size) : -1,
                          sqlite3_free);
      // The buffer now belongs to SQLite, and clearing the pointer keeps the sqlite3_free below
      // from releasing it a second time.
      h->bytes = nullptr;
      break;
    case SQLITE_BLOB:
      sqlite3_result_blob(ctx, h->bytes, static_cast<int>(h->size), sqlite3_free);
      h->bytes = nullptr;
      break;
    default:
      sqlite3_result_null(ctx);
      break;
  }
  // Frees a buffer left by an earlier text or blob row when the row finally kept is a number or
  // NULL. After a handover the pointer is null and this does nothing.
  sqlite3_free(h->bytes);
  h->bytes = nullptr;
  h->capacity = 0;
  h->type = 0;
}

struct ConcatPart {
  std::optional<Decimal> number;  // the order key when it is a number
  std::string key;                // else its bytes (day numbers as fixed-width digits)
  std::string text;
};
struct ConcatState {
  std::vector<ConcatPart> parts;
  std::string separator = ",";
};
// The aggregate context is raw zeroed memory, so it holds just this pointer, and the vector and
// strings live on the heap.
struct ConcatHolder {
  std::unique_ptr<ConcatState> state;
};

void concat_step(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  auto* h = static_cast<ConcatHolder*>(sqlite3_aggregate_context(ctx, sizeof(ConcatHolder)));
  if (!h) return sqlite3_result_error_nomem(ctx);
  if (!h->state) h->state = std::make_unique<ConcatState>();
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  // The separator is taken again from each row with a text, so the last such row decides which one
  // joins the whole group.
  if (argc > 1) h->state->separator = std::string(text_of(argv[1]));
  ConcatPart part;
  if (argc > 2) {
    const bool numeric = argc > 3 && text_of(argv[3]) == "N";
    if (numeric) {
      part.number = decimal_arg(argv[2]);
    } else if (sqlite3_value_type(argv[2]) == SQLITE_INTEGER) {
      // Adding 2^62 makes day numbers non-negative, and padding to 20 digits makes byte order
      // equal number order. Days 9 and 10 become 04611686018427387913 and 04611686018427387914,
      // where plain "9" would sort after "10".
      part.key = fmt::format("{:020}", sqlite3_value_int64(argv[2]) + (1LL << 62));
    } else {
      part.key = std::string(text_of(argv[2]));
    }
  }
  part.text = std::string(text_of(argv[0]));
  h->state->parts.push_back(std::move(part));
}

void concat_final(sqlite3_context* ctx) {
  auto* h = static_cast<ConcatHolder*>(sqlite3_aggregate_context(ctx, 0));
  if (!h || !h->state) return sqlite3_result_null(ctx);
  // SQLite releases the context without running destructors, so the state is moved out here and
  // freed when this function returns.
  std::unique_ptr<ConcatState> st = std::move(h->state);
  // Numeric keys come first by value, then the rest by bytes. The sort is stable, so equal keys,
  // and all rows when no order is given, stay in the order they arrived.
  std::stable_sort(st->parts.begin(), st->parts.end(), [](const auto& a, const auto& b) {
    if (a.number && b.number) return *a.number < *b.number;
    if (a.number || b.number) return a.number.has_value() && !b.number.has_value();
    return a.key < b.key;
  });
  std::string out;
  for (size_t i = 0; i < st->parts.size(); ++i) {
    if (i) out += st->separator;
    out += st->parts[i].text;
  }
  result_text(ctx, out);
}

// Orders texts by numeric value, so "9" comes before "10". Texts that are not numbers follow all
// numbers and are compared by bytes among themselves.
int num_collate(void*, int na, const void* a, int nb, const void* b) {
  const std::string_view sa(static_cast<const char*>(a), na), sb(static_cast<const char*>(b), nb);
  // Numbers reach SQLite as canonical texts: those are ordered without being read.
  if (auto c = compare_canonical_decimals(sa, sb)) return *c;
  auto da = Decimal::parse(sa), db = Decimal::parse(sb);
  if (da && db) {
    const auto c = *da <=> *db;
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  if (da) return -1;
  if (db) return 1;
  return sa.compare(sb);
}

}  // namespace

// Whoever registers this function or those below must pass the Settings as user data, since their
// bodies read it through settings_of.
SqlFunction text_equals_function() { return fn_eq; }

SqlFunction text_order_function(TextOrder op) {
  switch (op) {
    case TextOrder::Lt:
      return fn_order<TextOrder::Lt>;
    case TextOrder::Le:
      return fn_order<TextOrder::Le>;
    case TextOrder::Gt:
      return fn_order<TextOrder::Gt>;
    case TextOrder::Ge:
      return fn_order<TextOrder::Ge>;
  }
  return nullptr;
}

// The reference is to the calling thread's slot, so it must be read on the thread that ran the
// statement, and the next failure there overwrites it.
const Error& last_function_error() { return g_error; }
// A successful call does not reset the slot, so clear it before running a statement whose error
// will be read; otherwise an older one may be found.
void clear_function_error() { g_error = Error(); }

// The settings pointer is stored, not the settings themselves, so they must outlive the
// connection's use of these functions, and later changes to them are seen by the next call.
Status register_functions(sqlite3* db, const Settings* settings, Resolver* resolver) {
  void* user = const_cast<Settings*>(settings);
  // Deterministic lets SQLite compute a call with constant arguments once and reuse it, so a
  // function in the table must depend on nothing but its arguments and the settings.
  const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  struct Scalar {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
  };
  // An argument count of -1 accepts any number. rt_like appears twice because SQLite picks the
  // entry by argument count, with or without an escape character.
  static const Scalar scalars[] = {
      {"rt_eq", 2, fn_eq},
      {"rt_lt", 2, fn_order<TextOrder::Lt>},
      {"rt_le", 2, fn_order<TextOrder::Le>},
      {"rt_gt", 2, fn_order<TextOrder::Gt>},
      {"rt_ge", 2, fn_order<TextOrder::Ge>},
      {"rt_in", -1, fn_in},
      {"rt_contains", 2, fn_contains},
      {"rt_like", 2, fn_like},
      {"rt_like", 3, fn_like},
      {"rt_num", 1, fn_num},
      {"rt_add", 2, fn_arith<0>},
      {"rt_sub", 2, fn_arith<1>},
      {"rt_mul", 2, fn_arith<2>},
      {"rt_div", 2, fn_arith<3>},
      {"rt_mod", 2, fn_arith<4>},
      {"rt_pow", 2, fn_arith<5>},
      {"rt_neg", 1, fn_neg},
      {"rt_dadd", 2, fn_dadd},
      {"rt_tadd", 2, fn_tadd},
      {"rt_ddiff", 2, fn_ddiff},
      {"rt_tdiff", 2, fn_tdiff},
      {"rt_tminus", 2, fn_tminus},
      {"rt_cast", 5, fn_cast},
  };
  for (const Scalar& s : scalars) {
    if (sqlite3_create_function_v2(db, s.name, s.args, det, user, s.fn, nullptr, nullptr,
                                   nullptr) != SQLITE_OK)
      return Error(err::kFunctionNotFound, fmt::format("cannot register {}", s.name));
  }
  // Not deterministic: DATE(), DATETIME() and application functions may change between calls.
  auto bridge = std::make_unique<Bridge>(Bridge{settings, resolver});
  const int rc = sqlite3_create_function_v2(
      db, "rt_call", -1, SQLITE_UTF8, bridge.get(), fn_call, nullptr, nullptr,
      [](void* p) { std::unique_ptr<Bridge> owned(static_cast<Bridge*>(p)); });
  if (rc != SQLITE_OK) return Error(err::kFunctionNotFound, "cannot register rt_call");
  bridge.release();  // the connection frees it through the destructor above
  // The sum and the average share one step and differ only in the final function, which divides by
  // the count for the average.
  if (sqlite3_create_function_v2(db, "rt_sum", 1, SQLITE_UTF8, user, nullptr, sum_step,
                                 sum_final<false>, nullptr) != SQLITE_OK ||
      sqlite3_create_function_v2(db, "rt_avg", 1, SQLITE_UTF8, user, nullptr, sum_step,
                                 sum_final<true>, nullptr) != SQLITE_OK ||
      sqlite3_create_function_v2(db, "rt_last", -1, SQLITE_UTF8, user, nullptr, last_step,
                                 last_final, nullptr) != SQLITE_OK ||
      sqlite3_create_function_v2(db, "rt_concat", -1, SQLITE_UTF8, user, nullptr, concat_step,
                                 concat_final, nullptr) != SQLITE_OK ||
      sqlite3_create_collation_v2(db, "rt_num", SQLITE_UTF8, nullptr, num_collate, nullptr) !=
          SQLITE_OK)
    return Error(err::kFunctionNotFound, "cannot register the SQL functions");
  return Status::ok();
}

}  // namespace rt::sql

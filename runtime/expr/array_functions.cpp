// Array functions: the array is passed by name and reached through the resolver; the work is
// runtime/value/array.h's.
#include "runtime/expr/builtins.h"
#include "runtime/value/array.h"
#include "runtime/value/settings.h"

namespace rt::fn {
namespace {

// Resolves the array argument at position i for the functions below that need an array to exist
// already. The name comes from ctx.arg_names, not from the evaluated values, so the Args parameter
// stays unnamed; a missing or empty name is a bad argument. The resolver may be null in some
// contexts, so it is tested before use. A caller that gets a pointer back can therefore use
// ctx.resolver without testing it again, as acopy does.
Result<Array*> array_arg(CallContext& ctx, Args, size_t i) {
  std::string_view name = i < ctx.arg_names.size() ? ctx.arg_names[i] : std::string_view();
  if (name.empty()) return bad_arg(i, "an array name");
  if (!ctx.resolver) return Error(err::kFunctionArgument, "no arrays in this context");
  Array* a = ctx.resolver->array(name);
  if (!a) return Error(err::kVariableNotFound, fmt::format("'{}' is not an array", name));
  return a;
}

// Only an omitted argument takes the fallback; one that is present but null or not a number is
// still an error from whole.
Result<long long> optional_whole(Args a, size_t i, long long fallback) {
  if (a.size() <= i) return fallback;
  return whole(a, i);
}

Value num(long long n) { return Value::numeric(Decimal(n)); }

// A plain cast would turn -1 into 18446744073709551615. Negative positions become 0 instead, and
// the array code decides what 0 means.
size_t as_size(long long n) { return n < 0 ? 0 : static_cast<size_t>(n); }

}  // namespace

Result<Value> alen(CallContext& ctx, Args a) {
  RT_FN_TRY(arr, array_arg(ctx, a, 0));
  RT_FN_TRY(which, optional_whole(a, 1, 0));
  // saturated_int matters for selectors: a bare cast would narrow 4294967297 to a valid-looking 1,
  // while clamping gives 2147483647.
  return num(static_cast<long long>(arr->alen(saturated_int(which))));
}

Result<Value> ascan(CallContext& ctx, Args a) {
  RT_FN_TRY(arr, array_arg(ctx, a, 0));
  // Guards the a[1] read below. The value is passed on as it is, so any type can be searched for.
  if (a.size() < 2) return bad_arg(1, "the value to find");
  RT_FN_TRY(start, optional_whole(a, 2, 1));
  RT_FN_TRY(count, optional_whole(a, 3, -1));
  RT_FN_TRY(column, optional_whole(a, 4, 0));
  RT_FN_TRY(flags, optional_whole(a, 5, 0));
  // The rt:: prefix reaches the array routine rather than this function of the same name. The
  // count stays signed so that the default -1 arrives intact.
  return num(static_cast<long long>(rt::ascan(*arr, a[1], ctx.settings, as_size(start),
                                              static_cast<long>(count), as_size(column),
                                              saturated_int(flags))));
}

Result<Value> asort(CallContext& ctx, Args a) {
  RT_FN_TRY(arr, array_arg(ctx, a, 0));
  RT_FN_TRY(start, optional_whole(a, 1, 1));
  RT_FN_TRY(count, optional_whole(a, 2, -1));
  RT_FN_TRY(order, optional_whole(a, 3, 0));
  RT_FN_TRY(flags, optional_whole(a, 4, 0));
  // Any non-zero order, not just 1, sets the flag.
  auto s = rt::asort(*arr, as_size(start), static_cast<long>(count), order != 0,
                     saturated_int(flags), ctx.settings.code_page);
  if (!s) return s.error();
  return num(1);
}

Result<Value> ains(CallContext& ctx, Args a) {
  RT_FN_TRY(arr, array_arg(ctx, a, 0));
  RT_FN_TRY(n, whole(a, 1));
  RT_FN_TRY(by, optional_whole(a, 2, 1));
  // Only 2 sets the flag; any other number acts like the default 1.
  auto s = rt::ains(*arr, as_size(n), by == 2);
  if (!s) return s.error();
  return num(1);
}

Result<Value> adel(CallContext& ctx, Args a) {
  RT_FN_TRY(arr, array_arg(ctx, a, 0));
  RT_FN_TRY(n, whole(a, 1));
  RT_FN_TRY(by, optional_whole(a, 2, 1));
  auto s = rt::adel(*arr, as_size(n), by == 2);
  if (!s) return s.error();
  return num(1);
}

Result<Value> acopy(CallContext& ctx, Args a) {
  RT_FN_TRY(src, array_arg(ctx, a, 0));
  std::string_view dst_name = ctx.arg_names.size() > 1 ? ctx.arg_names[1] : std::string_view();
  if (dst_name.empty()) return bad_arg(1, "an array name");
  // The target is declared here, so unlike the source it need not exist beforehand. array_arg must
  // run first, since it is what proves the resolver is not null.
  RT_FN_TRY(dst, ctx.resolver->declare_array(dst_name));
  RT_FN_TRY(start, optional_whole(a, 2, 1));
  RT_FN_TRY(count, optional_whole(a, 3, -1));
  RT_FN_TRY(to, optional_whole(a, 4, 1));
  RT_FN_TRY(copied, rt::acopy(*src, *dst, as_size(start), static_cast<long>(count), as_size(to)));
  return num(static_cast<long long>(copied));
}

Result<Value> aelement(CallContext& ctx, Args a) {
  RT_FN_TRY(arr, array_arg(ctx, a, 0));
  RT_FN_TRY(row, whole(a, 1));
  // An omitted column is passed on as 0.
  RT_FN_TRY(col, optional_whole(a, 2, 0));
  RT_FN_TRY(n, arr->element(as_size(row), as_size(col)));
  return num(static_cast<long long>(n));
}

Result<Value> asubscript(CallContext& ctx, Args a) {
  RT_FN_TRY(arr, array_arg(ctx, a, 0));
  RT_FN_TRY(n, whole(a, 1));
  RT_FN_TRY(which, whole(a, 2));
  RT_FN_TRY(k, arr->subscript(as_size(n), saturated_int(which)));
  return num(static_cast<long long>(k));
}

// ALINES(a, text[, flags[, separator, ...]]): lines at CR LF, CRLF, LF or CR, or at the
// given separators. Flags: 1 trims blanks, 2 keeps an empty last line, 4 drops empty lines,
// 8 matches the separators ignoring case, 16 keeps the separator at the end of each line.
Result<Value> alines(CallContext& ctx, Args a) {
  // array_arg is not used because the array need not exist yet; its name and resolver checks are
  // repeated here.
  std::string_view name = ctx.arg_names.empty() ? std::string_view() : ctx.arg_names[0];
  if (name.empty()) return bad_arg(0, "an array name");
  if (!ctx.resolver) return Error(err::kFunctionArgument, "no arrays in this context");
  RT_FN_TRY(t, text(a, 1));
  RT_FN_TRY(flags, optional_whole(a, 2, 0));
  std::vector<std::string> seps;
  for (size_t i = 3; i < a.size(); ++i) {
    RT_FN_TRY(s, text(a, i));
    // An empty separator would match at every position with length 0 and end the search loop,
    // hiding the separators after it. If none remain, the line breaks are used.
    if (!s.empty()) seps.emplace_back(s);
  }
  bool custom = !seps.empty();
  // CRLF must come before CR, because the first match wins; otherwise "a\r\nb" would give an extra
  // empty line.
  if (!custom) seps = {"\r\n", "\r", "\n"};
  bool nocase = flags & 8;
  std::string hay(t);
  if (nocase) {
    // Matches are found in hay but lines are cut from t, which keeps the original case. The
    // offsets must therefore mean the same bytes in both.
    hay = cp::upper(t, ctx.settings.code_page);
    for (auto& s : seps) s = cp::upper(s, ctx.settings.code_page);
  }
  std::vector<std::string> lines;
  size_t start = 0, i = 0;
  while (i < hay.size()) {
    size_t hit_len = 0;
    for (const auto& s : seps) {
      if (hay.compare(i, s.size(), s) == 0) {
        hit_len = s.size();
        break;
      }
    }
    if (!hit_len) {
      ++i;
      continue;
    }
    // With "a,b" and separator ",", the match is at 1: flag 16 gives end 2 and the line "a,",
    // otherwise end 1 and "a".
    size_t end = (flags & 16) ? i + hit_len : i;
    lines.emplace_back(t.substr(start, end - start));
    i += hit_len;
    start = i;
  }
  lines.emplace_back(t.substr(start));
  // Runs before trimming, so a last line of blanks is not dropped here: "a\n  " with flag 1 gives
  // two lines, the second empty, and with flags 1 and 4 gives one. Empty text without flag 2 gives
  // none.
  if (!(flags & 2) && lines.back().empty()) lines.pop_back();
  std::vector<std::string> kept;
  for (auto& l : lines) {
    if (flags & 1) {
      size_t b = l.find_first_not_of(' ');
      size_t e = l.find_last_not_of(' ');
      l = b == std::string::npos ? std::string() : l.substr(b, e - b + 1);
    }
    if ((flags & 4) && l.empty()) continue;
    kept.push_back(std::move(l));
  }
  // Declared only once the text, flags and separators have been accepted, so a bad argument leaves
  // the caller's array alone.
  RT_FN_TRY(arr, ctx.resolver->declare_array(name));
  if (kept.empty()) return num(0);
  auto s = arr->dimension(kept.size(), 0);
  if (!s) return s.error();
  // Array elements count from 1, kept from 0. The strings are moved out, so only kept.size() is
  // used afterwards.
  for (size_t k = 0; k < kept.size(); ++k) arr->at(k + 1) = Value::character(std::move(kept[k]));
  return num(static_cast<long long>(kept.size()));
}

}  // namespace rt::fn

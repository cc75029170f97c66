// Text functions: bytes of the firm's code page, positions 1-based, out-of-range parts give
// "" or the part that exists.
#include <algorithm>

#include "runtime/expr/builtins.h"
#include "runtime/expr/text_merge.h"
#include "runtime/value/codepage.h"
#include "runtime/value/settings.h"
#include "runtime/value/wildcard.h"

namespace rt::fn {
namespace {

constexpr auto kMaxText = static_cast<long long>(kMaxTextLength);

Error too_long() { return Error(err::kStringTooLong, "String is too long to fit"); }

Value text_value(std::string s) { return Value::character(std::move(s)); }

// Start of the n-th occurrence (n >= 1) of needle in hay, searching again one byte after each
// hit; npos when none.
size_t nth_from_left(std::string_view needle, std::string_view hay, long long n) {
  if (needle.empty() || n < 1) return std::string_view::npos;
  size_t from = 0;
  for (;;) {
    size_t hit = hay.find(needle, from);
    if (hit == std::string_view::npos || --n == 0) return hit;
    from = hit + 1;
  }
}

Result<long long> occurrence(Args a, size_t i) {
  if (a.size() <= i) return 1LL;
  return whole(a, i);
}

// A value turned into text for PADL/PADR/PADC: texts as they are, others by display form.
std::string as_text(const Value& v, const Settings& s) {
  return v.is_text() ? v.text() : v.display(s);
}

Result<Value> pad(CallContext& ctx, Args a, int where) {
  std::string t = as_text(a[0], ctx.settings);
  RT_FN_TRY(n, whole(a, 1));
  char fill = ' ';
  if (a.size() > 2) {
    RT_FN_TRY(f, text(a, 2));
    if (!f.empty()) fill = f[0];
  }
  if (n <= 0) return text_value("");
  if (n > kMaxText) return Error(err::kFunctionArgument, "the result is too long");
  size_t w = static_cast<size_t>(n);
  if (t.size() >= w) return text_value(t.substr(0, w));
  size_t extra = w - t.size();
  size_t before = where < 0 ? extra : (where > 0 ? 0 : extra / 2);
  return text_value(std::string(before, fill) + t + std::string(extra - before, fill));
}

bool is_separator(char c, std::string_view seps) { return seps.find(c) != std::string_view::npos; }

std::vector<std::string_view> words(std::string_view t, std::string_view seps) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < t.size()) {
    while (i < t.size() && is_separator(t[i], seps)) ++i;
    size_t start = i;
    while (i < t.size() && !is_separator(t[i], seps)) ++i;
    if (i > start) out.push_back(t.substr(start, i - start));
  }
  return out;
}

constexpr std::string_view kWordSeparators(" \t\r\n", 4);

}  // namespace

std::string_view trim_blanks(std::string_view s, bool start, bool end) {
  if (start) {
    const size_t i = s.find_first_not_of(' ');
    s = i == std::string_view::npos ? std::string_view() : s.substr(i);
  }
  if (end) {
    const size_t i = s.find_last_not_of(' ');
    s = i == std::string_view::npos ? std::string_view() : s.substr(0, i + 1);
  }
  return s;
}

Result<Value> alltrim(CallContext&, Args a) {
  RT_FN_TRY(t, text(a, 0));
  return text_value(std::string(trim_blanks(t, true, true)));
}
Result<Value> ltrim(CallContext&, Args a) {
  RT_FN_TRY(t, text(a, 0));
  return text_value(std::string(trim_blanks(t, true, false)));
}
Result<Value> rtrim(CallContext&, Args a) {
  RT_FN_TRY(t, text(a, 0));
  return text_value(std::string(trim_blanks(t, false, true)));
}
Result<Value> upper(CallContext& ctx, Args a) {
  RT_FN_TRY(t, text(a, 0));
  return text_value(cp::upper(t, ctx.settings.code_page));
}
Result<Value> lower(CallContext& ctx, Args a) {
  RT_FN_TRY(t, text(a, 0));
  return text_value(cp::lower(t, ctx.settings.code_page));
}
Result<Value> proper(CallContext& ctx, Args a) {
  RT_FN_TRY(t, text(a, 0));
  std::string out(t);
  bool start = true;
  for (char& c : out) {
    bool letter = cp::is_alpha(c, ctx.settings.code_page);
    c = start ? cp::upper(c, ctx.settings.code_page) : cp::lower(c, ctx.settings.code_page);
    start = !letter && !(c >= '0' && c <= '9');
  }
  return text_value(std::move(out));
}
Result<Value> left(CallContext&, Args a) {
  RT_FN_TRY(t, text(a, 0));
  RT_FN_TRY(n, whole(a, 1));
  if (n <= 0) return text_value("");
  return text_value(std::string(t.substr(0, static_cast<size_t>(n))));
}
Result<Value> right(CallContext&, Args a) {
  RT_FN_TRY(t, text(a, 0));
  RT_FN_TRY(n, whole(a, 1));
  if (n <= 0) return text_value("");
  size_t k = std::min(t.size(), static_cast<size_t>(n));
  return text_value(std::string(t.substr(t.size() - k)));
}
Result<Value> substr(CallContext&, Args a) {
  RT_FN_TRY(t, text(a, 0));
  RT_FN_TRY(start, whole(a, 1));
  if (start < 1 || static_cast<size_t>(start) > t.size()) return text_value("");
  size_t count = std::string_view::npos;
  if (a.size() > 2) {
    RT_FN_TRY(n, whole(a, 2));
    if (n <= 0) return text_value("");
    count = static_cast<size_t>(n);
  }
  return text_value(std::string(t.substr(static_cast<size_t>(start - 1), count)));
}
Result<Value> len(CallContext&, Args a) {
  RT_FN_TRY(t, text(a, 0));
  return Value::numeric(Decimal(static_cast<long long>(t.size())));
}
Result<Value> at(CallContext&, Args a) {
  RT_FN_TRY(s, text(a, 0));
  RT_FN_TRY(t, text(a, 1));
  RT_FN_TRY(n, occurrence(a, 2));
  size_t hit = nth_from_left(s, t, n);
  return Value::numeric(
      Decimal(hit == std::string_view::npos ? 0LL : static_cast<long long>(hit + 1)));
}
Result<Value> atc(CallContext& ctx, Args a) {
  RT_FN_TRY(s, text(a, 0));
  RT_FN_TRY(t, text(a, 1));
  RT_FN_TRY(n, occurrence(a, 2));
  std::string us = cp::upper(s, ctx.settings.code_page);
  std::string ut = cp::upper(t, ctx.settings.code_page);
  size_t hit = nth_from_left(us, ut, n);
  return Value::numeric(
      Decimal(hit == std::string_view::npos ? 0LL : static_cast<long long>(hit + 1)));
}
Result<Value> rat(CallContext&, Args a) {
  RT_FN_TRY(s, text(a, 0));
  RT_FN_TRY(t, text(a, 1));
  RT_FN_TRY(n, occurrence(a, 2));
  if (s.empty() || n < 1 || s.size() > t.size()) return Value::numeric(Decimal(0));
  size_t from = t.size() - s.size();
  for (;;) {
    size_t hit = t.rfind(s, from);
    if (hit == std::string_view::npos) return Value::numeric(Decimal(0));
    if (--n == 0) return Value::numeric(Decimal(static_cast<long long>(hit + 1)));
    if (hit == 0) return Value::numeric(Decimal(0));
    from = hit - 1;
  }
}
Result<Value> occurs(CallContext&, Args a) {
  RT_FN_TRY(s, text(a, 0));
  RT_FN_TRY(t, text(a, 1));
  long long count = 0;
  if (!s.empty()) {
    for (size_t i = t.find(s); i != std::string_view::npos; i = t.find(s, i + s.size())) ++count;
  }
  return Value::numeric(Decimal(count));
}
Result<Value> strtran(CallContext&, Args a) {
  RT_FN_TRY(t, text(a, 0));
  RT_FN_TRY(from, text(a, 1));
  std::string_view to;
  if (a.size() > 2) {
    RT_FN_TRY(x, text(a, 2));
    to = x;
  }
  long long first = 1, count = -1;
  if (a.size() > 3) {
    RT_FN_TRY(f, whole(a, 3));
    first = f < 1 ? 1 : f;
  }
  if (a.size() > 4) {
    RT_FN_TRY(c, whole(a, 4));
    count = c < 0 ? -1 : c;
  }
  if (from.empty()) return text_value(std::string(t));
  std::string out;
  long long seen = 0;
  size_t i = 0;
  for (size_t hit = t.find(from); hit != std::string_view::npos; hit = t.find(from, i)) {
    ++seen;
    // seen - first, not first + count: both may be near the largest long long.
    const bool replace = seen >= first && (count < 0 || seen - first < count);
    const std::string_view part = t.substr(i, hit - i);
    const std::string_view put = replace ? to : from;
    if (out.size() + part.size() + put.size() > kMaxTextLength) return too_long();
    out.append(part);
    out.append(put);
    i = hit + from.size();
  }
  if (out.size() + (t.size() - i) > kMaxTextLength) return too_long();
  out.append(t.substr(i));
  return text_value(std::move(out));
}
Result<Value> chrtran(CallContext&, Args a) {
  RT_FN_TRY(t, text(a, 0));
  RT_FN_TRY(from, text(a, 1));
  RT_FN_TRY(to, text(a, 2));
  std::string out;
  out.reserve(t.size());
  for (char c : t) {
    size_t k = from.find(c);
    if (k == std::string_view::npos) {
      out += c;
    } else if (k < to.size()) {
      out += to[k];
    }
  }
  return text_value(std::move(out));
}
Result<Value> padl(CallContext& ctx, Args a) { return pad(ctx, a, -1); }
Result<Value> padr(CallContext& ctx, Args a) { return pad(ctx, a, 1); }
Result<Value> padc(CallContext& ctx, Args a) { return pad(ctx, a, 0); }
Result<Value> replicate(CallContext&, Args a) {
  RT_FN_TRY(t, text(a, 0));
  RT_FN_TRY(n, whole(a, 1));
  if (n <= 0 || t.empty()) return text_value("");
  // Divided, not multiplied: a large count would overflow the product.
  if (n > kMaxText / static_cast<long long>(t.size())) {
    return Error(err::kFunctionArgument, "the result is too long");
  }
  std::string out;
  out.reserve(t.size() * static_cast<size_t>(n));
  for (long long i = 0; i < n; ++i) out.append(t);
  return text_value(std::move(out));
}
Result<Value> space(CallContext&, Args a) {
  RT_FN_TRY(n, whole(a, 0));
  if (n > kMaxText) return Error(err::kFunctionArgument, "the result is too long");
  return text_value(std::string(n > 0 ? static_cast<size_t>(n) : 0, ' '));
}
Result<Value> chr(CallContext&, Args a) {
  RT_FN_TRY(n, whole(a, 0));
  if (n < 0 || n > 255) return bad_arg(0, "a code from 0 to 255");
  return text_value(std::string(1, static_cast<char>(n)));
}
Result<Value> asc(CallContext&, Args a) {
  RT_FN_TRY(t, text(a, 0));
  return Value::numeric(Decimal(t.empty() ? 0 : static_cast<unsigned char>(t[0])));
}
Result<Value> isalpha(CallContext& ctx, Args a) {
  RT_FN_TRY(t, text(a, 0));
  return Value::logical(!t.empty() && cp::is_alpha(t[0], ctx.settings.code_page));
}
Result<Value> isdigit(CallContext&, Args a) {
  RT_FN_TRY(t, text(a, 0));
  return Value::logical(!t.empty() && t[0] >= '0' && t[0] <= '9');
}
Result<Value> isupper(CallContext& ctx, Args a) {
  RT_FN_TRY(t, text(a, 0));
  CodePage p = ctx.settings.code_page;
  return Value::logical(!t.empty() && cp::is_alpha(t[0], p) && cp::lower(t[0], p) != t[0]);
}
Result<Value> islower(CallContext& ctx, Args a) {
  RT_FN_TRY(t, text(a, 0));
  CodePage p = ctx.settings.code_page;
  return Value::logical(!t.empty() && cp::is_alpha(t[0], p) && cp::upper(t[0], p) != t[0]);
}
Result<Value> like(CallContext&, Args a) {
  RT_FN_TRY(p, text(a, 0));
  RT_FN_TRY(t, text(a, 1));
  return Value::logical(wildcard_match(t, p));
}
Result<Value> getwordcount(CallContext&, Args a) {
  RT_FN_TRY(t, text(a, 0));
  std::string_view seps = kWordSeparators;
  if (a.size() > 1) {
    RT_FN_TRY(s, text(a, 1));
    seps = s;
  }
  return Value::numeric(Decimal(static_cast<long long>(words(t, seps).size())));
}
Result<Value> getwordnum(CallContext&, Args a) {
  RT_FN_TRY(t, text(a, 0));
  RT_FN_TRY(n, whole(a, 1));
  std::string_view seps = kWordSeparators;
  if (a.size() > 2) {
    RT_FN_TRY(s, text(a, 2));
    seps = s;
  }
  auto w = words(t, seps);
  if (n < 1 || static_cast<size_t>(n) > w.size()) return text_value("");
  return text_value(std::string(w[static_cast<size_t>(n - 1)]));
}
Result<Value> strextract(CallContext& ctx, Args a) {
  RT_FN_TRY(t, text(a, 0));
  RT_FN_TRY(open, text(a, 1));
  std::string_view close;
  if (a.size() > 2) {
    RT_FN_TRY(c, text(a, 2));
    close = c;
  }
  RT_FN_TRY(n, occurrence(a, 3));
  long long flags = 0;
  if (a.size() > 4) {
    RT_FN_TRY(f, whole(a, 4));
    flags = f;
  }
  bool nocase = flags & 1, close_optional = flags & 2, keep = flags & 4;
  std::string hay(t), o(open), cl(close);
  if (nocase) {
    hay = cp::upper(t, ctx.settings.code_page);
    o = cp::upper(open, ctx.settings.code_page);
    cl = cp::upper(close, ctx.settings.code_page);
  }
  size_t begin = 0;
  if (!o.empty()) {
    size_t hit = nth_from_left(o, hay, n);
    if (hit == std::string::npos) return text_value("");
    begin = hit + o.size();
  }
  size_t end = t.size();
  if (!cl.empty()) {
    size_t hit = hay.find(cl, begin);
    if (hit == std::string::npos && !close_optional) return text_value("");
    if (hit != std::string::npos) end = hit;
  }
  size_t from = keep ? begin - o.size() : begin;
  size_t to = keep && end < t.size() ? end + cl.size() : end;
  return text_value(std::string(t.substr(from, to - from)));
}
Result<Value> stuff(CallContext&, Args a) {
  RT_FN_TRY(t, text(a, 0));
  RT_FN_TRY(start, whole(a, 1));
  RT_FN_TRY(n, whole(a, 2));
  RT_FN_TRY(r, text(a, 3));
  // Clamped before the - 1: start may be the smallest long long.
  const auto size = static_cast<long long>(t.size());
  size_t s = static_cast<size_t>(std::clamp<long long>(start, 1, size + 1) - 1);
  size_t k = static_cast<size_t>(std::clamp<long long>(n, 0, static_cast<long long>(t.size() - s)));
  if (t.size() - k + r.size() > kMaxTextLength) return too_long();
  std::string out(t.substr(0, s));
  out.append(r);
  out.append(t.substr(s + k));
  return text_value(std::move(out));
}
Result<Value> strconv(CallContext& ctx, Args a) {
  RT_FN_TRY(t, text(a, 0));
  RT_FN_TRY(kind, whole(a, 1));
  CodePage page = ctx.settings.code_page;
  if (a.size() > 2) {
    RT_FN_TRY(p, whole(a, 2));
    if (p < 1 || p > UINT16_MAX) return bad_arg(2, "a code page");
    page = static_cast<CodePage>(p);
  }
  if (kind == 9) return text_value(cp::to_utf8(t, page));
  if (kind == 11) return text_value(cp::from_utf8(t, page));
  return bad_arg(1, "9 (to UTF-8) or 11 (from UTF-8)");
}
Result<Value> textmerge(CallContext& ctx, Args a) {
  RT_FN_TRY(t, text(a, 0));
  if (!ctx.resolver) return Error(err::kFunctionArgument, "no names to merge in this context");
  RT_FN_TRY(out, rt::textmerge(t, *ctx.resolver, ctx.settings));
  return text_value(std::move(out));
}

}  // namespace rt::fn

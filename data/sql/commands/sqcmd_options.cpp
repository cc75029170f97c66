/*
 * Reads the option text into SqcmdOptions by plain searching, without a tokenizer. Bracketed
 * markers are located as spans, and parse cuts the expression and then the schema out of the text
 * before it looks for markers their contents could imitate.
 */
#include "data/sql/commands/sqcmd_options.h"

#include <charconv>

#include "runtime/value/codepage.h"

namespace sql {
namespace {

struct Span {
  size_t open = std::string_view::npos;  // position of the opening character
  size_t close = std::string_view::npos;
  bool found() const { return close != std::string_view::npos; }
};

// Both positions are set together or not at all, which is why found() can test close alone. In
// "]a[b]" the early bracket is skipped and the span runs from 2 to 4.
Span find_marker(std::string_view text, char open, char close) {
  Span s;
  const size_t o = text.find(open);
  if (o == std::string_view::npos) return s;
  const size_t c = text.find(close, o + 1);
  if (c == std::string_view::npos) return s;
  s.open = o;
  s.close = c;
  return s;
}

std::optional<std::string> inside(std::string_view text, const Span& s) {
  if (!s.found()) return std::nullopt;
  return std::string(text.substr(s.open + 1, s.close - s.open - 1));
}

std::string cut(std::string_view text, const Span& s) {
  if (!s.found()) return std::string(text);
  std::string out(text.substr(0, s.open));
  out += text.substr(s.close + 1);
  return out;
}

bool has(std::string_view text, std::string_view marker) {
  return text.find(marker) != std::string_view::npos;
}

}  // namespace

SqcmdOptions SqcmdOptions::parse(std::string_view given, bool lower_case) {
  SqcmdOptions o;
  o.text = lower_case ? rt::cp::lower(given, rt::CodePage::Cp1250) : std::string(given);
  // A view into o.text, which must stay unchanged until parsing ends.
  const std::string_view t = o.text;

  if (const size_t a = given.find("/*"); a != std::string_view::npos) {
    if (const size_t b = given.find("*/", a + 2); b != std::string_view::npos) {
      o.wait_text = std::string(given.substr(a + 2, b - a - 2));
    }
  }

  o.selrez = has(t, "/selrez");
  o.dobrow = has(t, "/dobrow");
  o.noerrors = has(t, "/noerrors");
  o.pfetch = has(t, "/pfetch");
  o.log = has(t, "/log");
  o.quiet = has(t, "/quiet");
  o.oldtime = has(t, "/oldtime");

  const Span e = find_marker(t, '<', '>');
  // Empty brackets count as no marker, unlike an empty wait text, which is kept.
  if (auto x = inside(t, e); x && !x->empty()) o.expr = std::move(x);
  const std::string rest = cut(t, e);

  if (auto a = inside(rest, find_marker(rest, '[', ']')); a && !a->empty()) o.alias = std::move(a);

  const Span s = find_marker(rest, '{', '}');
  if (auto x = inside(rest, s); x && !x->empty()) o.schema = std::move(x);
  const std::string no_schema = cut(rest, s);
  if (auto p = inside(no_schema, find_marker(no_schema, '(', ')')); p && !p->empty()) {
    o.provider = std::move(p);
  }
  return o;
}

SqcmdOptions SqcmdOptions::browse_only() {
  SqcmdOptions o;
  o.dobrow = true;
  return o;
}

std::string SqcmdOptions::cursor() const { return alias ? *alias : std::string("sqlresult"); }

std::optional<int> SqcmdOptions::provider_number() const {
  if (!provider) return std::nullopt;
  std::string_view p = *provider;
  while (!p.empty() && p.front() == ' ') p.remove_prefix(1);
  while (!p.empty() && p.back() == ' ') p.remove_suffix(1);
  int n = 0;
  const auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), n);
  // The whole trimmed text must be digits: "12a", "-1", a blank text and a number too large for
  // int all give nullopt.
  if (ec != std::errc() || end != p.data() + p.size() || n < 0) return std::nullopt;
  return n;
}

std::string without_expr(std::string_view options) {
  return cut(options, find_marker(options, '<', '>'));
}

}  // namespace sql

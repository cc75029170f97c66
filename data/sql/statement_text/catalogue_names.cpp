/*
 * Tests whether a text can stand as a name, swaps the qualifier before a dot in a statement's
 * text, and cuts or trims text at blanks. The functions keep no state and compare plain ASCII
 * characters, so letters outside ASCII never count as part of a name.
 */
#include "data/sql/statement_text/catalogue_names.h"

#include <fmt/format.h>

#include "runtime/value/ascii.h"

namespace sql {

namespace {

bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool name_char(char c) { return letter(c) || (c >= '0' && c <= '9'); }
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// Accepts 1 to 64 characters, the first not a digit: "u_" passes, "1a" and "a.b" do not.
bool is_identifier(std::string_view name) {
  if (name.empty() || name.size() > 64 || !letter(name.front())) return false;
  for (char c : name) {
    if (!name_char(c)) return false;
  }
  return true;
}

rt::Status check_identifier(std::string_view name, std::string_view what) {
  if (is_identifier(name)) return {};
  return rt::Error(rt::err::kSyntax, fmt::format("{}: \"{}\" is not a name", what, name));
}

std::string replace_qualifier(std::string_view text, std::string_view qualifier,
                              std::string_view replacement) {
  std::string out;
  out.reserve(text.size());
  char quote = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // Quoted text is copied unchanged. A doubled quote closes and at once reopens the literal, so
    // the scan stays in step.
    if (quote != 0) {
      if (c == quote) quote = 0;
      out += c;
      ++i;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      out += c;
      ++i;
      continue;
    }
    // With qualifier "a" and replacement "b", "a.x = ba.y" becomes "b.x = ba.y"; in "t.a.x" the
    // "a" follows a dot and stays.
    const bool starts_name = i == 0 || (!name_char(text[i - 1]) && text[i - 1] != '.');
    if (starts_name && i + qualifier.size() < text.size() && text[i + qualifier.size()] == '.' &&
        rt::ascii_iequal(text.substr(i, qualifier.size()), qualifier)) {
      out += replacement;
      out += '.';
      i += qualifier.size() + 1;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

std::vector<std::string> split_words(std::string_view text) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && blank(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && !blank(text[i])) ++i;
    if (i > start) out.emplace_back(text.substr(start, i - start));
  }
  return out;
}

std::string trimmed(std::string_view text) {
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

}  // namespace sql

/*
 * Turns SQL text written with shortened keywords and local functions into the form a server
 * expects, by running ordered tables of textual replacements. tomysql() picks a table by server
 * kind and rewrite() applies it, each form working on the output of the one before. For each form
 * found in the text, code_map() marks the bytes open to change and matches_at() accepts the form
 * there as a whole name. fx2gx() shares the call rewriting but skips both checks. Nothing is kept
 * between calls.
 */
#include "data/sql/dialect.h"

#include <algorithm>
#include <array>

#include "runtime/value/ascii.h"

namespace sql {
namespace {

bool word_char(char c) {
  const auto u = static_cast<unsigned char>(c);
  // Letters of the code page (bytes above 127) belong to names as ASCII letters do.
  return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
         c == '_';
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The word (letters, digits, "_") at `i`, lower-cased; empty when none starts there.
std::string word_at(std::string_view text, size_t i) {
  // The byte before i isn't looked at, so a caller that needs a word start checks that itself. An
  // i beyond text.size() makes substr throw.
  size_t j = i;
  while (j < text.size() && word_char(text[j])) ++j;
  return rt::ascii_lower(text.substr(i, j - i));
}

size_t skip_blanks(std::string_view text, size_t i) {
  while (i < text.size() && blank(text[i])) ++i;
  return i;
}

// Whether the CREATE at `i` heads a stored routine or trigger.
bool routine_head(std::string_view text, size_t i) {
  // The steps 6, 2, 7, 7 and 9 are the lengths of the words just matched. So "create or replace
  // definer=x trigger" ends on "trigger" and gives true, while "create table" gives false.
  i = skip_blanks(text, i + 6);
  if (word_at(text, i) == "or") {
    i = skip_blanks(text, i + 2);
    if (word_at(text, i) != "replace") return false;
    i = skip_blanks(text, i + 7);
  }
  if (word_at(text, i) == "definer") {
    i = skip_blanks(text, i + 7);
    if (i >= text.size() || text[i] != '=') return false;
    i = skip_blanks(text, i + 1);
    while (i < text.size() && !blank(text[i])) ++i;  // `user`@`host`, CURRENT_USER, ...
    i = skip_blanks(text, i);
  }
  if (word_at(text, i) == "aggregate") i = skip_blanks(text, i + 9);
  const std::string w = word_at(text, i);
  return w == "procedure" || w == "function" || w == "trigger";
}

// For every byte: whether the rules may touch it (false inside literals, comments and
// routine bodies).
std::vector<bool> code_map(std::string_view text) {
  std::vector<bool> code(text.size(), true);
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    size_t end = i;  // the untouched stretch [i, end)
    if (c == '\'' || c == '"') {
      // A backslash takes the next byte with it and a doubled quote stays inside, so 'it''s' is
      // one literal. Without a closing quote it runs to the end of the text.
      end = i + 1;
      while (end < text.size()) {
        if (text[end] == '\\') {
          end += 2;
        } else if (text[end] == c) {
          if (end + 1 < text.size() && text[end + 1] == c) {
            end += 2;
          } else {
            ++end;
            break;
          }
        } else {
          ++end;
        }
      }
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const size_t close = text.find("*/", i + 2);
      end = close == std::string_view::npos ? text.size() : close + 2;
    } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-' &&
               (i + 2 == text.size() || blank(text[i + 2]))) {
      // Two dashes open a comment just when a blank or the end of the text follows, so a--1 stays
      // code.
      const size_t nl = text.find('\n', i);
      end = nl == std::string_view::npos ? text.size() : nl;
    } else if ((c == 'c' || c == 'C') && (i == 0 || !word_char(text[i - 1])) &&
               word_at(text, i) == "create" && routine_head(text, i)) {
      // The end of the routine isn't looked for, so the whole rest of the text is closed to the
      // rules.
      end = text.size();
    }
    if (end == i) {
      ++i;
      continue;
    }
    // A backslash as the last byte of an open literal puts end one past the text; without the
    // clamp the loop would write outside the map.
    end = std::min(end, text.size());
    for (size_t k = i; k < end; ++k) code[k] = false;
    i = end;
  }
  return code;
}

// Whether `form` stands at `i` as a whole name, inside rewritable text.
bool matches_at(std::string_view text, const std::vector<bool>& code, size_t i,
                std::string_view form) {
  if (form.empty() || i + form.size() > text.size()) return false;
  // The comparison is exact as to case, so the rule tables list lower and upper spellings; a mixed
  // one such as Cnt( is left alone.
  if (text.compare(i, form.size(), form) != 0) return false;
  for (size_t k = i; k < i + form.size(); ++k) {
    if (!code[k]) return false;
  }
  // An edge is tested just where the form has a name character there. So cnt( is refused inside
  // xcnt(, while .t. matches even in a=.t.and b.
  if (word_char(form.front()) && i > 0 && word_char(text[i - 1])) return false;
  const size_t after = i + form.size();
  if (word_char(form.back()) && after < text.size() && word_char(text[after])) return false;
  return true;
}

std::string replace_form(std::string_view text, std::string_view form,
                         std::string_view replacement) {
  if (text.find(form) == std::string_view::npos) return std::string(text);
  // The map holds positions in text, not in out, so it is built anew for each form. What goes into
  // out isn't scanned again in this pass.
  const std::vector<bool> code = code_map(text);
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (matches_at(text, code, i, form)) {
      out += replacement;
      i += form.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

// The mask with each "~" replaced by the argument.
std::string expand_mask(std::string_view mask, std::string_view arg) {
  // The mask "g(~,0)" with the argument x gives g(x,0); a mask without "~" drops the argument.
  std::string out;
  for (const char c : mask) {
    if (c == '~') {
      out += arg;
    } else {
      out += c;
    }
  }
  return out;
}

// fx2gx over the calls `at_call` accepts (by position): the argument is that of the first
// accepted call of `name(`, and every accepted call with that argument becomes the mask.
template <class AtCall>
std::string rewrite_calls(std::string_view text, std::string_view name, std::string_view mask,
                          AtCall at_call) {
  const std::string open = std::string(name) + "(";
  size_t first = std::string_view::npos;
  for (size_t i = text.find(open); i != std::string_view::npos; i = text.find(open, i + 1)) {
    if (at_call(i)) {
      first = i;
      break;
    }
  }
  if (first == std::string_view::npos) return std::string(text);
  // The argument runs to the first closing bracket after the name; with none the text comes back
  // unchanged.
  const size_t close = text.find(')', first + open.size());
  if (close == std::string_view::npos) return std::string(text);
  const std::string_view arg = text.substr(first + open.size(), close - first - open.size());
  const std::string call = open + std::string(arg) + ")";
  const std::string with = expand_mask(mask, arg);
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    // Calls with another argument stay: for f and the mask g(~), "f(a)+f(b)+f(a)" becomes
    // "g(a)+f(b)+g(a)".
    if (text.compare(i, call.size(), call) == 0 && at_call(i)) {
      out += with;
      i += call.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

// A call rule: only calls that stand as whole names outside literals and comments.
std::string replace_call(std::string_view text, std::string_view name, std::string_view mask) {
  const std::string open = std::string(name) + "(";
  const std::vector<bool> code = code_map(text);
  // Just the name and its bracket have to be code, so the argument may hold a literal.
  return rewrite_calls(text, name, mask, [&](size_t i) { return matches_at(text, code, i, open); });
}

const std::array kSqsMysql = {
    RewriteRule{{"inse into", "INSE INTO"}, "insert into"},
    RewriteRule{{"conv(", "CONV("}, "CONVERT("},
    RewriteRule{{"cnt(", "CNT(", "coun(", "COUN("}, "COUNT("},
    RewriteRule{{"iif(", "IIF("}, "IF("},
    RewriteRule{{"spac(", "SPAC("}, "SPACE("},
    RewriteRule{{"roun(", "ROUN("}, "ROUND("},
    RewriteRule{{"sele ", "SELE "}, "SELECT "},
    RewriteRule{{"orde by", "ORDE BY"}, "ORDER BY"},
    RewriteRule{{"grou by", "GROU BY"}, "GROUP BY"},
    RewriteRule{{"wher ", "WHER "}, "WHERE "},
    RewriteRule{{"#"}, "<>"},
    RewriteRule{{".t.", ".T."}, "TRUE"},
    RewriteRule{{".f.", ".F."}, "FALSE"},
    RewriteRule{{"fmdc", "fma", "FMDC", "FMA"}, "fismat"},
    RewriteRule{{"lpk.tl+str(lpk.lp,5)=st.tl+str(st.lp,5)"}, "lpk.tl=st.tl and lpk.lp=st.lp"},
    RewriteRule{{"lpk.tl+str(lpk.lp,5)=tr.tl+str(tr.lp,5)"}, "lpk.tl=tr.tl and lpk.lp=tr.lp"},
    RewriteRule{{"left(tr.fetr,2)+tr.fldo+str(tr.nrdo,7)=left(fd.fetr,2)+fd.fldo+str(fd.nrdo,7)"},
                "tr.fetr=fd.fetr and tr.fldo=fd.fldo and tr.nrdo=fd.nrdo"},
    RewriteRule{{"dout."}, ""},
    RewriteRule{{"LPVALID"}, "~ REGEXP '^[A-z]{2}[0-9]{3}'", true},
    RewriteRule{{"comtranz_scx.form1.pgdflow1.page1.dflw1.level"}, "dflow_level"},
    RewriteRule{{"as n(", "AS N("}, "as decimal("},
    RewriteRule{{"as c(", "AS C("}, "as char("},
};

// The leading bracket is part of the form, so an if( without one right before it stays as it is.
const std::array kSqsNative = {
    RewriteRule{{"(if(", "(IF("}, "(IIF("},
};

// Entries run from top to bottom: "sele dist cod" first becomes "sele DISTINCT cod" and then
// "SELECT DISTINCT cod". An added entry sees what those above it produced.
const std::array kQuerySession = {
    RewriteRule{{"dist ", "DIST "}, "DISTINCT "},
    RewriteRule{{"cnt(", "CNT(", "coun(", "COUN("}, "COUNT("},
    RewriteRule{{"dist(", "DIST("}, "DISTINCT("},
    RewriteRule{{"iif(", "IIF("}, "IF("},
    RewriteRule{{"spac(", "SPAC("}, "SPACE("},
    RewriteRule{{"roun(", "ROUN("}, "ROUND("},
    RewriteRule{{"sele ", "SELE "}, "SELECT "},
    RewriteRule{{"orde by", "ORDE BY"}, "ORDER BY"},
    RewriteRule{{"grou by", "GROU BY"}, "GROUP BY"},
    RewriteRule{{"wher ", "WHER "}, "WHERE "},
    RewriteRule{{"#"}, "<>"},
    RewriteRule{{".t.", ".T."}, "TRUE"},
    RewriteRule{{".f.", ".F."}, "FALSE"},
    RewriteRule{{"as n(", "AS N("}, "as decimal("},
    RewriteRule{{"as c(", "AS C("}, "as char("},
    RewriteRule{{"nvl(", "NVL("}, "ifnull("},
    RewriteRule{{"inse into", "INSE INTO"}, "insert into"},
    RewriteRule{{"valu (", "VALU ("}, "values ("},
    RewriteRule{{"allt(", "ALLT("}, "trim("},
    RewriteRule{{"mont(", "MONT("}, "month("},
};

}  // namespace

std::string rewrite(std::string_view text, std::span<const RewriteRule> rules) {
  std::string out(text);
  for (const RewriteRule& rule : rules) {
    for (const std::string_view form : rule.forms) {
      out = rule.call ? replace_call(out, form, rule.replacement)
                      : replace_form(out, form, rule.replacement);
    }
  }
  return out;
}

std::string_view server_name(ServerKind kind) {
  switch (kind) {
    case ServerKind::Mysql:
      return "mysql";
    case ServerKind::Mssql:
      return "mssql";
    case ServerKind::Native:
      return "native";
  }
  // Reached just for a value outside the enumeration; the name is then empty.
  return {};
}

std::string tomysql(ServerKind kind, std::string_view text) {
  switch (kind) {
    case ServerKind::Mysql:
      return rewrite(text, kSqsMysql);
    case ServerKind::Native:
      return rewrite(text, kSqsNative);
    case ServerKind::Mssql:
      break;
  }
  return std::string(text);
}

// The spans point into the constant tables above and copy nothing.
std::span<const RewriteRule> sqs_mysql_rules() { return kSqsMysql; }
std::span<const RewriteRule> sqs_native_rules() { return kSqsNative; }
std::span<const RewriteRule> query_session_rules() { return kQuerySession; }

// Each position is accepted, so calls inside literals and comments change too, and so does the
// tail of a longer name: for f, the text xf(a) matches from its second byte.
std::string fx2gx(std::string_view text, std::string_view name, std::string_view mask) {
  return rewrite_calls(text, name, mask, [](size_t) { return true; });
}

}  // namespace sql

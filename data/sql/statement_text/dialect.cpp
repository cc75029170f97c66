/*
 * Turns dialect text into server text by plain substitution, with no SQL parser behind it. Each
 * form of each rule makes its own pass: matches are checked against a byte map of what lies
 * outside literals, comments and routine bodies, and the new string goes on to the next form. In a
 * call rule the first accepted call fixes the argument for the whole pass. For MySQL a last step
 * splits comparisons of compound keys into column equalities. No state is kept between calls.
 */
#include "data/sql/statement_text/dialect.h"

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
  // The caller has matched the six letters of CREATE, and each later step likewise adds the length
  // of the word just recognised. The position stays within the text; at its end word_at gives an
  // empty word and the answer is false.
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
      // Only `--` followed by a blank or the end of the text gets here, so `a--1` stays
      // arithmetic. A `#` opens no comment in this map, because in the dialect it is the not-equal
      // sign and has a rule of its own.
      const size_t nl = text.find('\n', i);
      end = nl == std::string_view::npos ? text.size() : nl;
    } else if ((c == 'c' || c == 'C') && (i == 0 || !word_char(text[i - 1])) &&
               word_at(text, i) == "create" && routine_head(text, i)) {
      end = text.size();
    }
    if (end == i) {
      ++i;
      continue;
    }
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
  if (text.compare(i, form.size(), form) != 0) return false;
  for (size_t k = i; k < i + form.size(); ++k) {
    if (!code[k]) return false;
  }
  // A neighbour matters only on a side where the form itself ends in a name character: `iif(`
  // checks the byte before it but not the one after, and `#` checks neither.
  if (word_char(form.front()) && i > 0 && word_char(text[i - 1])) return false;
  const size_t after = i + form.size();
  if (word_char(form.back()) && after < text.size() && word_char(text[after])) return false;
  return true;
}

std::string replace_form(std::string_view text, std::string_view form,
                         std::string_view replacement) {
  if (text.find(form) == std::string_view::npos) return std::string(text);
  // The map is indexed by positions in this very text, so it is built anew for each form; one made
  // before an earlier replacement would be shifted.
  const std::vector<bool> code = code_map(text);
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    // The scan moves past the whole match and the replacement goes straight to `out`, so a pass
    // does not rescan what it has written, and a replacement that holds its own form cannot loop.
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
  // Finds the first accepted call, which alone decides the argument. For "LPVALID(a) or
  // LPVALID(b)" the argument is `a`, the call searched for below is `LPVALID(a)`, and the second
  // one stays.
  for (size_t i = text.find(open); i != std::string_view::npos; i = text.find(open, i + 1)) {
    if (at_call(i)) {
      first = i;
      break;
    }
  }
  if (first == std::string_view::npos) return std::string(text);
  const size_t close = text.find(')', first + open.size());
  if (close == std::string_view::npos) return std::string(text);
  const std::string_view arg = text.substr(first + open.size(), close - first - open.size());
  const std::string call = open + std::string(arg) + ")";
  const std::string with = expand_mask(mask, arg);
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    // compare() clips to what is left of the text, so the tail needs no length test. Positions
    // given to `at_call` refer to `text`, not to `out`, which keeps a map built by the caller
    // valid.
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
  return rewrite_calls(text, name, mask, [&](size_t i) { return matches_at(text, code, i, open); });
}

// Forms that end in `(` need the parenthesis, so a column named `cnt` is left alone. The three
// long key comparisons are taken here, before key_equalities sees the text, and come out without
// the parentheses it adds. The empty replacement drops a qualifier: `dout.tl` becomes `tl`.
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

const std::array kSqsNative = {
    RewriteRule{{"(if(", "(IF("}, "(IIF("},
};

// `dist ` and `dist(` are separate forms so that neither touches a name such as `distance`. This
// table leaves `fma`, `dout.`, `conv(` and `LPVALID` as written.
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

// One term of a key expression: `a.f`, or a call `fn(a.f<rest>)` whose other arguments
// (`rest`, e.g. ",7") are constants.
struct KeyTerm {
  std::string_view call;  // "left", "str", ... or empty
  std::string_view alias, field, rest;
};

size_t name_end(std::string_view t, size_t i) {
  while (i < t.size() && word_char(t[i]) && static_cast<unsigned char>(t[i]) < 0x80) ++i;
  return i;
}

// Parses `alias.field` at i; the position after it, or npos.
size_t parse_column(std::string_view t, size_t i, KeyTerm& term) {
  const size_t a = name_end(t, i);
  if (a == i || a >= t.size() || t[a] != '.') return std::string_view::npos;
  const size_t f = name_end(t, a + 1);
  if (f == a + 1) return std::string_view::npos;
  term.alias = t.substr(i, a - i);
  term.field = t.substr(a + 1, f - a - 1);
  return f;
}

// Parses the terms joined by "+" from i; the end of the last one, or npos.
size_t parse_key(std::string_view t, size_t i, std::vector<KeyTerm>& terms) {
  terms.clear();
  while (true) {
    KeyTerm term;
    size_t j = parse_column(t, i, term);
    // A column followed by `(` is not plain, and the call branch refuses it too, since its name
    // stops at the point. So `tr.b(1)` ends the whole parse with npos.
    if (j != std::string_view::npos && (j >= t.size() || t[j] != '(')) {
      // a plain column
    } else {
      const size_t n = name_end(t, i);
      if (n == i || n >= t.size() || t[n] != '(') return std::string_view::npos;
      term = KeyTerm{};
      term.call = t.substr(i, n - i);
      j = parse_column(t, n + 1, term);
      if (j == std::string_view::npos) return std::string_view::npos;
      const size_t close = t.find(')', j);
      if (close == std::string_view::npos) return std::string_view::npos;
      term.rest = t.substr(j, close - j);
      // Only digits and commas may follow the column: `str(a.f,14,4)` gives the rest `,14,4`,
      // while a blank, a second column or a nested call makes the key unrecognised.
      for (char c : term.rest) {
        if (!(c == ',' || (c >= '0' && c <= '9'))) return std::string_view::npos;
      }
      j = close + 1;
    }
    terms.push_back(term);
    if (j < t.size() && t[j] == '+') {
      i = j + 1;
      continue;
    }
    return j;
  }
}

bool same_shape(const std::vector<KeyTerm>& l, const std::vector<KeyTerm>& r) {
  // A single column per side is refused, as a plain comparison needs no change. Calls and fields
  // must agree in exact case and in order, and within each side all terms must share the first
  // one's alias.
  if (l.size() < 2 || l.size() != r.size()) return false;
  for (size_t k = 0; k < l.size(); ++k) {
    if (l[k].call != r[k].call || l[k].rest != r[k].rest || l[k].field != r[k].field ||
        l[k].alias != l[0].alias || r[k].alias != r[0].alias) {
      return false;
    }
  }
  return true;
}

// Key comparisons `<key of a>=<key of b>`, a key being two or more columns of one alias
// joined by "+" (each column plain or inside a call with constant arguments), compared the
// same way on both sides: the server would add such texts as numbers, so they become the
// equalities of their columns, "(a.f=b.f and a.g=b.g)".
std::string key_equalities(std::string_view text) {
  if (text.find('+') == std::string_view::npos) return std::string(text);
  const std::vector<bool> code = code_map(text);
  std::string out;
  size_t copied = 0;
  std::vector<KeyTerm> left, right;
  for (size_t eq = text.find('='); eq != std::string_view::npos; eq = text.find('=', eq + 1)) {
    if (!code[eq] || eq == 0 || eq < copied) continue;
    const char before = text[eq - 1];
    if (before == '<' || before == '>' || before == '!' || before == '=') continue;
    if (eq + 1 < text.size() && text[eq + 1] == '=') continue;
    const size_t end = parse_key(text, eq + 1, right);
    if (end == std::string_view::npos || right.size() < 2) continue;
    if (end < text.size() && (word_char(text[end]) || text[end] == '(' || text[end] == '.'))
      continue;
    // The left key: the longest stretch ending at the "=" that parses as one.
    size_t lo = eq;
    // `copied` is the lower bound, so a left key cannot reach back into text already written out.
    while (lo > copied) {
      const char c = text[lo - 1];
      if (!(word_char(c) || c == '.' || c == ',' || c == '(' || c == ')' || c == '+')) break;
      --lo;
    }
    size_t start = std::string_view::npos;
    for (size_t s = lo; s < eq; ++s) {
      // Starts inside a name or just after a point are skipped. Going from the left, the first
      // start whose parse ends exactly at the "=" with the right key's shape is the longest. In
      // `(st.a+st.b=` the parenthesis is passed over and `st` is the start.
      if (s > 0 && (word_char(text[s - 1]) || text[s - 1] == '.')) continue;
      if (!word_char(text[s])) continue;
      if (parse_key(text, s, left) == eq && same_shape(left, right)) {
        start = s;
        break;
      }
    }
    if (start == std::string_view::npos) continue;
    bool untouched = true;
    for (size_t k = start; k < end; ++k) untouched = untouched && code[k];
    if (!untouched) continue;
    out.append(text.substr(copied, start - copied));
    // The parentheses keep the equalities one operand: after a NOT, a bare list would have only
    // its first equality negated. Calls and constants serve the comparison of shapes only; the
    // output names bare columns.
    out += '(';
    for (size_t k = 0; k < left.size(); ++k) {
      if (k > 0) out += " and ";
      out.append(left[k].alias).append(".").append(left[k].field);
      out.append("=").append(right[k].alias).append(".").append(right[k].field);
    }
    out += ')';
    // In "st.a+st.b=tr.a+tr.b" the "=" is at 9 and `end` is 19, so the next search starts at 19,
    // behind the right key.
    copied = end;
    eq = end - 1;
  }
  if (copied == 0) return std::string(text);
  out.append(text.substr(copied));
  return out;
}

}  // namespace

std::string rewrite(std::string_view text, std::span<const RewriteRule> rules) {
  std::string out(text);
  for (const RewriteRule& rule : rules) {
    for (const std::string_view form : rule.forms) {
      // Each pass returns a finished new string before the assignment, so the view into `out`
      // stays valid while it is read.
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
  return {};
}

std::string tomysql(ServerKind kind, std::string_view text) {
  switch (kind) {
    case ServerKind::Mysql:
      return key_equalities(rewrite(text, kSqsMysql));
    case ServerKind::Native:
      return rewrite(text, kSqsNative);
    case ServerKind::Mssql:
      break;
  }
  return std::string(text);
}

std::span<const RewriteRule> sqs_mysql_rules() { return kSqsMysql; }
std::span<const RewriteRule> sqs_native_rules() { return kSqsNative; }
std::span<const RewriteRule> query_session_rules() { return kQuerySession; }

std::string fx2gx(std::string_view text, std::string_view name, std::string_view mask) {
  // Every position is accepted: unlike a call rule, this looks neither for literals nor at the
  // character before the name.
  return rewrite_calls(text, name, mask, [](size_t) { return true; });
}

}  // namespace sql

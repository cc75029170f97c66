/*
 * Turns an operator and a value into one " and ..." condition for the local engine, the server or
 * an alias filter, and supplies the texts that show the filter in a column header.
 * filter_condition first has check_filter refuse unusable pairs, then handles the null operators,
 * the values that are not text, blank texts and other texts, in that order. The value reaches the
 * condition through one helper, which binds it or writes it as a literal. The functions share no
 * changing state; bound values collect in the caller's `parts`.
 */
#include "ui/grid/query/grid_filter.h"

#include <fmt/format.h>

#include <algorithm>

#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace grid {

namespace {

// Stand-ins of "*" and "?" inside the local patterns, on both sides of LIKE(), so that the
// value's own "*" and "?" match only themselves.
constexpr char kStar = '\x01';
// Both codes must stay equal to the chr(1)+chr(2) written by local_subject, in the order of its
// '*?'; otherwise pattern and field would no longer be translated alike.
constexpr char kQuery = '\x02';
// The escape of the server's LIKE patterns.
constexpr char kEscape = '!';

// Folds the value types into the letters the rest of the code branches on. 'U' means no usable
// type: check_filter refuses it except with the null operators.
char type_of(const rt::Value& v) {
  switch (v.type()) {
    case rt::Type::Character:
    case rt::Type::Memo:
    case rt::Type::Varchar:
      return 'C';
    case rt::Type::Date:
      return 'D';
    case rt::Type::DateTime:
      return 'T';
    case rt::Type::Logical:
      return 'L';
    default:
      return v.is_number() ? 'N' : 'U';
  }
}

bool pattern_operator(std::string_view op) { return op == "%%" || op == "_%" || op == "%_"; }
bool text_operator(std::string_view op) { return pattern_operator(op) || op == "$"; }

std::string two(int n) { return fmt::format("{:02d}", n); }

std::string ymd(const rt::Date& d) {
  // The zero padding matters because the same text goes into both the server's date and the {^...}
  // literal.
  return fmt::format("{:04d}-{}-{}", d.year(), two(d.month()), two(d.day()));
}

std::string hms(const rt::DateTime& t) {
  return fmt::format("{}:{}:{}", two(t.hour()), two(t.minute()), two(t.second()));
}

// The value as the server receives it: dates as 'yyyy-mm-dd' texts (the empty date as the
// server's zero date), logicals as 1 and 0.
rt::Value server_value(const rt::Value& v) {
  switch (type_of(v)) {
    case 'D':
      return rt::Value::character(v.date().is_empty() ? "0000-00-00" : ymd(v.date()));
    case 'T': {
      const rt::DateTime t = v.datetime();
      return rt::Value::character(t.is_empty() ? "0000-00-00 00:00:00"
                                               : ymd(t.date()) + " " + hms(t));
    }
    case 'L':
      return rt::Value::integer(v.logical() ? 1 : 0);
    default:
      return v;
  }
}

// Words of the value joined by `any` (a run of blanks is one gap).
std::string words_joined(std::string_view text, std::string_view any) {
  std::string out;
  bool gap = false;
  for (const char c : text) {
    if (c == ' ') {
      gap = true;
      continue;
    }
    // The joiner is added only when the next word starts and something is already written, so
    // outer blanks leave no trace: " ab  cd " with "%" gives "ab%cd".
    if (gap && !out.empty()) out += any;
    gap = false;
    out += c;
  }
  return out;
}

std::string local_pattern_text(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '*') c = kStar;
    if (c == '?') c = kQuery;
  }
  return out;
}

// The value must be escaped before the caller adds its own wildcards, or those would be escaped
// too. For example 50%_! becomes 50!%!_!!.
std::string server_escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '%' || c == '_' || c == kEscape) out += kEscape;
    out += c;
  }
  return out;
}

// The field's text as the local patterns read it: trimmed, lower case, "*" and "?" standing
// for themselves.
std::string local_subject(std::string_view f) {
  return fmt::format("chrtran(lower(alltrim({})),'*?',chr(1)+chr(2))", f);
}

}  // namespace

const std::vector<std::string>& filter_operators() {
  static const std::vector<std::string> ops = {"=", "<",       ">",       "#",  "%%", "_%", "%_",
                                               "$", "!\u00d8", "=\u00d8", "<=", ">=", "=="};
  return ops;
}

std::vector<std::string> filter_operators_for(bool text_column) {
  std::vector<std::string> out;
  for (const std::string& op : filter_operators()) {
    if (text_column || !text_operator(op)) out.push_back(op);
  }
  return out;
}

bool is_filter_operator(std::string_view op) {
  const auto& ops = filter_operators();
  return std::find(ops.begin(), ops.end(), op) != ops.end();
}

bool is_null_operator(std::string_view op) { return op == "!\u00d8" || op == "=\u00d8"; }

bool filter_text_type(const rt::Value& value) { return type_of(value) == 'C'; }

rt::Status check_filter(std::string_view op, const rt::Value& value) {
  if (!is_filter_operator(op)) {
    return rt::Error(rt::err::kSyntax, fmt::format("Operator de filtru necunoscut: {}", op));
  }
  // The null operators use no value, so they pass before the null and type checks; a null value is
  // accepted here.
  if (is_null_operator(op)) return rt::Status::ok();
  if (value.is_null()) {
    return rt::Error(rt::err::kDataTypeMismatch, "Nu se genereaza filtru pt valori nule");
  }
  const char t = type_of(value);
  if (t == 'U') {
    return rt::Error(rt::err::kDataTypeMismatch,
                     fmt::format("Coloana nu poate fi filtrata cu {}", op));
  }
  if (text_operator(op) && t != 'C') {
    return rt::Error(rt::err::kDataTypeMismatch,
                     fmt::format("Filtrul {} se aplica doar coloanelor text", op));
  }
  // A blank text would leave "%%" with nothing but wildcards, a pattern that filters out no text.
  // With the three equality operators it has a meaning of its own in filter_condition.
  if (t == 'C' && rt::trim_blanks(value.text()).empty() && op != "=" && op != "==" && op != "#") {
    return rt::Error(rt::err::kDataTypeMismatch, fmt::format("Filtrul {} cere o valoare", op));
  }
  return rt::Status::ok();
}

std::string expression_literal(const rt::Value& value) {
  switch (type_of(value)) {
    case 'C': {
      const std::string& s = value.text();
      std::vector<std::string> parts;
      std::string run;
      const auto flush = [&] {
        if (!run.empty()) parts.push_back("'" + run + "'");
        run.clear();
      };
      // Characters gather in a single-quoted run, which a single quote or a control character
      // ends. So it's becomes ('it'+"'"+'s'), and a tab becomes chr(9). Double quotes need no care
      // inside a single-quoted run.
      for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\'') {
          flush();
          parts.push_back("\"'\"");
        } else if (u < 0x20) {
          flush();
          parts.push_back(fmt::format("chr({})", u));
        } else {
          run += c;
        }
      }
      flush();
      if (parts.empty()) return "''";
      std::string out;
      for (size_t i = 0; i < parts.size(); ++i) out += (i > 0 ? "+" : "") + parts[i];
      // The parentheses keep a sum of several pieces one operand beside whatever operator the
      // caller writes before or after it.
      return parts.size() > 1 ? "(" + out + ")" : out;
    }
    case 'D':
      // The caret form is read as year, month, day whatever date format is set.
      return value.date().is_empty() ? "{}" : "{^" + ymd(value.date()) + "}";
    case 'T': {
      const rt::DateTime t = value.datetime();
      return t.is_empty() ? "{/:}" : "{^" + ymd(t.date()) + " " + hms(t) + "}";
    }
    case 'L':
      return value.logical() ? ".T." : ".F.";
    default:
      return value.number().to_string();
  }
}

rt::Result<std::string> filter_condition(std::string_view f, std::string_view op,
                                         const rt::Value& value, FilterTarget target,
                                         SqlParts& parts, std::string_view hint,
                                         rt::CodePage page) {
  if (f.empty()) return std::string();
  // The check comes before anything is bound, so a refused filter leaves `parts` as it was.
  if (auto ok = check_filter(op, value); !ok) return ok.error();
  const bool server = target == FilterTarget::Server;
  const char t = type_of(value);
  // Each branch below calls this at most once, and the null and blank branches not at all. For the
  // server the value is converted first, so a date is bound as text.
  const auto emit = [&](rt::Value v) {
    if (target == FilterTarget::Alias) return expression_literal(v);
    return bind(parts, hint, server ? server_value(v) : std::move(v));
  };
  const auto text_value = [](std::string s) { return rt::Value::character(std::move(s)); };
  std::string c;

  // The value itself is not used here, but its type still picks the server's form of the test, so
  // it should have the type of the column.
  if (is_null_operator(op)) {
    const bool none = op == "=\u00d8";
    if (!server) {
      // Both tests are needed, because empty() is false for a null.
      c = none ? fmt::format("(empty({0}) or isnull({0}))", f)
               : fmt::format("not (empty({0}) or isnull({0}))", f);
    } else if (t == 'C' || t == 'U') {
      // COALESCE turns a null into '' so that one comparison covers both cases; a plain comparison
      // with a null would be neither true nor false.
      c = fmt::format("COALESCE(TRIM({}),''){}''", f, none ? "=" : "<>");
    } else if (t == 'D' || t == 'T') {
      const char* zero = t == 'D' ? "'0000-00-00'" : "'0000-00-00 00:00:00'";
      c = none ? fmt::format("({0} IS NULL OR {0}={1})", f, zero)
               : fmt::format("({0} IS NOT NULL AND {0}<>{1})", f, zero);
    } else {
      // Numbers and logicals count 0 as empty: for a field qty, "!Ø" gives COALESCE(qty,0)<>0.
      c = fmt::format("COALESCE({},0){}0", f, none ? "=" : "<>");
    }
    return " and " + c + " ";
  }

  if (t != 'C') {
    std::string o(op);
    // "==" differs from "=" only for texts, and "#" is the local spelling of "<>".
    if (o == "==") o = "=";
    if (o == "#" && server) o = "<>";
    return fmt::format(" and {}{}{} ", f, o, emit(value));
  }

  // Only trailing blanks are dropped. Leading ones stay, as they count when the start of the field
  // is compared.
  const std::string v(rt::trim_right_blanks(value.text()));
  if (rt::trim_blanks(v).empty()) {
    // A blank value: the rows whose field is blank (or, for "#", is not).
    const bool want = op != "#";
    c = server ? fmt::format("TRIM({}){}''", f, want ? "=" : "<>")
               : fmt::format("len(alltrim({})){}", f, want ? "=0" : ">0");
    return " and " + c + " ";
  }
  // The server's texts compared as they are, case and accents counting, whatever the
  // column's character set and collation.
  const auto exact = [&](std::string s) {
    return fmt::format("CONVERT({} USING utf8mb4) COLLATE utf8mb4_bin", emit(text_value(s)));
  };
  // Only the pattern operators use the lowered text; the others take `v`, whose case counts.
  const std::string p = rt::cp::lower(v, page);
  const std::string words = std::string(rt::trim_blanks(p));

  if (op == "=" || op == "#") {
    if (server) {
      // The value 50% is bound as 50!%%: the first percent sign is literal and the last one is the
      // wildcard that makes this a prefix test.
      c = fmt::format("{} LIKE {} ESCAPE '{}'", f, exact(server_escaped(v) + "%"), kEscape);
      if (op == "#") c = "NOT (" + c + ")";
    } else {
      c = fmt::format("{}{}{}", f, op, emit(text_value(v)));
    }
  } else if (op == "==") {
    c = server ? fmt::format("{}={}", f, exact(v))
               : fmt::format("rtrim({})=={}", f, emit(text_value(v)));
  } else if (op == "$") {
    // LOCATE takes the text sought first and returns a position counted from 1, or 0 when it is
    // absent.
    c = server ? fmt::format("LOCATE({},{})>0", exact(v), f)
               : fmt::format("{}${}", emit(text_value(v)), f);
  } else if (pattern_operator(op)) {
    if (server) {
      // Escaping comes before joining, so the signs between words stay wildcards: "ab 5%" becomes
      // ab%5!%, and with "%%" the pattern is %ab%5!%%.
      const std::string body = words_joined(server_escaped(words), "%");
      const std::string pat = op == "%%" ? "%" + body + "%" : op == "_%" ? body + "%" : "%" + body;
      // Lowered on both sides: the case is ignored whatever the column's collation.
      c = fmt::format("LOWER({}) LIKE {} ESCAPE '{}'", f, emit(text_value(pat)), kEscape);
    } else {
      const std::string lp = local_pattern_text(p);
      // The value's own "*" and "?" are replaced before the wildcards are added, so "ab cd" with
      // "%%" gives *ab*cd*.
      const std::string pat = op == "%%" ? "*" + words_joined(local_pattern_text(words), "*") + "*"
                              : op == "_%" ? lp + "*"
                                           : "*" + lp;
      c = fmt::format("like({},{})", emit(text_value(pat)), local_subject(f));
    }
  } else if (server) {
    // The platform's rule: only as many characters of the field as the value has count.
    c = fmt::format("LEFT({},{}){}{}", f, v.size(), op, exact(v));
  } else {
    c = fmt::format("{}{}{}", f, op, emit(text_value(v)));
  }
  return " and " + c + " ";
}

std::string filter_header_value(std::string_view op, std::string_view value_text) {
  const std::string v(rt::trim_blanks(value_text));
  if (op == "%%") {
    std::string s = v;
    // Each blank is replaced here, unlike in the condition, where a run counts as one gap: two
    // blanks show as two percent signs.
    std::replace(s.begin(), s.end(), ' ', '%');
    return "%" + s + "%";
  }
  if (op == "_%") return v + "%";
  if (op == "%_") return "%" + v;
  return v;
}

std::string filter_header_first(std::string_view op, std::string_view base_caption) {
  if (pattern_operator(op)) return std::string(base_caption) + " =";
  return fmt::format("{} {}", base_caption, op);
}

bool isin(std::string_view value, std::string_view list) {
  // The commas prevent partial matches: "AB" is sought as ",ab,", which is in ",abc,ab," but not
  // in ",abc,".
  return list.find("," + rt::ascii_lower(value) + ",") != std::string_view::npos;
}

std::string isin_list(std::string_view items) {
  if (items.empty()) return {};
  // Only the outer commas are added. The items are not lowered, so they must already be in lower
  // case for isin to find them.
  std::string out(items);
  if (out.front() != ',') out.insert(out.begin(), ',');
  if (out.back() != ',') out.push_back(',');
  return out;
}

}  // namespace grid

/*
 * Builds keyed lists from arrays, and writes arrays, lists and evaluated names out as delimited
 * text. tocoll shapes item and key separately and hands both to a new COLL_LIST. The concat forms
 * and concat1 send each element through piece, which puts it into the mask between the text
 * delimiters. vlst evaluates each name and chooses the literal by the value's type, with sql_quote
 * for texts. An error in tocoll, in the array form of concat or in vlst ends the call at once, and
 * the part built so far is dropped.
 */
#include "lib/collections/list_procs.h"

#include <fmt/format.h>

#include "lib/values/local_names.h"
#include "lib/values/text_helpers.h"
#include "runtime/expr/expression.h"

namespace lib {
namespace {

// Numbers, nulls and other non-text values pass through with their type intact; only real text is
// lowered and trimmed.
rt::Value shaped(rt::Value v, bool trim, bool lower) {
  if (!v.is_text() || v.is_null()) return v;
  std::string t = v.text();
  if (lower) t = rt::cp::lower(t, app_settings().code_page);
  if (trim) t = trimmed(t);
  return rt::Value::character(std::move(t));
}

// Unlike shaped, this takes the text of a value of any type, so the number 7 gets the key "7"
// while its item stays a number.
std::string key_text(const rt::Value& v, bool trim, bool lower) {
  std::string t = text_form(v);
  if (lower) t = rt::cp::lower(t, app_settings().code_page);
  if (trim) t = trimmed(t);
  return t;
}

// The element rewritten so that, between double quotes, it stays one text expression.
std::string quoted_line_breaks(std::string_view text) {
  // The inserted parts close and reopen the quotes that td1 and td2 supply: ab CR LF cd becomes
  // ab"+chr(13)+chr(10)+"cd, which is whole only inside those outer quotes.
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += "\"+chr(13)+chr(10)+\"";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text[i] != '\n') {
      out += text[i];
    }
  }
  return out;
}

bool has_line_break(std::string_view t) { return t.find_first_of("\r\n") != std::string::npos; }

// The rewrite touches the element before it enters the mask, so line breaks in the mask or the
// delimiters stay. With mask "t.#", delimiters "[" and "]" and element "a" the result is "[t.a]".
std::string piece(std::string_view mask, const std::string& element, std::string_view td1,
                  std::string_view td2, bool rewrite) {
  std::string e = rewrite ? quoted_line_breaks(element) : element;
  return std::string(td1) + replace_all(std::string(mask), "#", e) + std::string(td2);
}

}  // namespace

namespace detail {
std::vector<std::string> comma_words(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  // start may equal the size, as after the last comma of "a,": that round finds an empty word,
  // skips it and moves start past the end, which stops the loop.
  while (start <= text.size()) {
    size_t next = text.find(',', start);
    if (next == std::string_view::npos) next = text.size();
    if (next > start) out.emplace_back(text.substr(start, next - start));
    start = next + 1;
  }
  return out;
}
}  // namespace detail

rt::Result<std::shared_ptr<COLL_LIST>> tocoll(const rt::Array& a, bool autokey, bool trim,
                                              bool lower) {
  auto c = COLL_LIST::create();
  for (size_t row = 1; row <= a.rows(); ++row) {
    const rt::Value& first = a.two_dimensional() ? a.at(row, 1) : a.at(row);
    rt::Value item = shaped(first, trim, lower);
    std::string key;
    // Two columns take precedence over autokey; with three or more, the columns after the first
    // are ignored.
    if (a.cols() == 2) {
      key = key_text(a.at(row, 2), trim, lower);
    } else if (autokey) {
      // The key comes from the raw element, not from the shaped item, because key_text does its
      // own lowering and trimming and also accepts non-text values.
      key = key_text(first, trim, lower);
    }
    auto st = c->add(std::move(item), key);
    if (!st) return st.error();
  }
  return c;
}

rt::Result<std::shared_ptr<COLL_LIST>> tocoll(std::string_view array_name, rt::Resolver& r,
                                              bool autokey, bool trim, bool lower) {
  rt::Array* a = r.array(array_name);
  if (!a) {
    return rt::Error(rt::err::kVariableNotFound,
                     fmt::format("tocoll: '{}' is not an array", array_name));
  }
  return tocoll(*a, autokey, trim, lower);
}

std::shared_ptr<Collection> ccopy(const Collection& c) {
  auto out = c.make_empty();
  // The first item decides for the whole list. If it has no key, keys on later items are dropped;
  // if it has one, each item passes on its own key, even an empty one.
  bool keyed = !c.empty() && !c.entries().front().key.empty();
  // Positions are copied in stored order, whatever keysort says. The status of add can be ignored:
  // the target starts empty and keys are already unique in the source.
  for (const Collection::Entry& e : c.entries()) {
    (void)out->add(e.item, keyed ? std::string_view(e.key) : std::string_view());
  }
  return out;
}

rt::Value ccopy(const rt::Value& v) {
  if (v.type() == rt::Type::Object && !v.is_null()) {
    if (auto c = std::dynamic_pointer_cast<Collection>(v.object())) {
      return rt::Value::object(ccopy(*c));
    }
  }
  return rt::Value::logical(false);
}

rt::Result<std::string> concat(const rt::Array& a, std::string_view fdelim, std::string_view td1,
                               std::optional<std::string_view> td2, std::string_view mask,
                               std::string_view cdelim, rt::Resolver* resolver) {
  // Only a missing td2 falls back to td1; an empty one given on purpose stays empty.
  std::string_view t2 = td2 ? *td2 : td1;
  bool rewrite =
      td1 == "\"" && t2 == "\"" && a.size() > 0 && has_line_break(text_form(a.elements().front()));
  std::string out;
  // This branch returns before any mask expression is looked at, so "<<" in the mask is plain text
  // here and cdelim has no effect.
  if (!a.two_dimensional()) {
    for (size_t i = 1; i <= a.rows(); ++i) {
      if (i > 1) out += fdelim;
      out += piece(mask, text_form(a.at(i)), td1, t2, rewrite);
    }
    return out;
  }
  LocalNames names(resolver);
  for (size_t row = 1; row <= a.rows(); ++row) {
    if (row > 1) out += fdelim;
    for (size_t col = 1; col <= a.cols(); ++col) {
      // Each cell starts from a fresh copy of the mask, since the replacements below consume its
      // expressions and the next cell needs them with its own row and col.
      std::string m(mask);
      size_t open;
      while ((open = m.find("<<")) != std::string::npos) {
        size_t close = m.find(">>", open + 2);
        // An opening mark without a closing one ends the search and stays in the text as written.
        if (close == std::string::npos) break;
        names.set("row", rt::Value::numeric(static_cast<long long>(row)));
        names.set("col", rt::Value::numeric(static_cast<long long>(col)));
        // For "<<row>>=#", open is 0 and close is 5: the expression is the 3 characters from index
        // 2, and the replacement covers 7 characters, both marks included.
        auto v = rt::evaluate(m.substr(open + 2, close - open - 2), names, app_settings());
        if (!v) return v.error();
        m.replace(open, close + 2 - open, text_form(*v));
      }
      if (col > 1) out += cdelim;
      // The element goes in after the expressions are resolved, so "<<" within a cell's own text
      // is never evaluated.
      out += piece(m, text_form(a.at(row, col)), td1, t2, rewrite);
    }
  }
  return out;
}

std::string concat(const Collection& c, std::string_view fdelim, std::string_view td1,
                   std::optional<std::string_view> td2, std::string_view mask) {
  std::string_view t2 = td2 ? *td2 : td1;
  bool rewrite = td1 == "\"" && t2 == "\"" && !c.empty() &&
                 has_line_break(text_form(c.entries().front().item));
  std::string out;
  // A flag is used rather than a test for empty output, because a first piece can itself be empty
  // and still needs a delimiter after it.
  bool first = true;
  for (const Collection::Entry& e : c.enumerate()) {
    if (!first) out += fdelim;
    first = false;
    out += piece(mask, text_form(e.item), td1, t2, rewrite);
  }
  return out;
}

std::string concat1(const rt::Array& property, std::string_view fdelim, std::string_view td1,
                    std::optional<std::string_view> td2, std::string_view mask) {
  std::string_view del = fdelim.empty() ? std::string_view("\t") : fdelim;
  std::string_view t2 = td2 ? *td2 : td1;
  std::string out;
  // Line breaks stay raw here, whatever the text delimiters are.
  for (size_t i = 1; i <= property.size(); ++i) {
    if (i > 1) out += del;
    out += piece(mask, text_form(property.at(i)), td1, t2, false);
  }
  return out;
}

std::string sql_quote(std::string_view text, SqlServer server) {
  std::string out = "'";
  for (char ch : text) {
    if (ch == '\'') {
      out += "''";
    } else if (ch == '\\' && server == SqlServer::MySql) {
      out += "\\\\";
    } else {
      out += ch;
    }
  }
  return out + "'";
}

rt::Result<std::string> vlst(std::string_view names, std::string_view delimiter, rt::Resolver& r,
                             const rt::Settings& s, SqlServer server) {
  if (names.find('?') != std::string_view::npos) return std::string(names);
  // An empty delimiter would match at start on every round and never move it forward, so the comma
  // stands in.
  std::string_view del = delimiter.empty() ? std::string_view(",") : delimiter;
  std::string out;
  bool first = true;
  size_t start = 0;
  while (start <= names.size()) {
    // The split ignores parentheses: an expression such as left(den,1) needs a delimiter other
    // than the comma.
    size_t next = names.find(del, start);
    if (next == std::string_view::npos) next = names.size();
    std::string_view name = names.substr(start, next - start);
    start = next + del.size();
    if (trimmed(name).empty()) continue;
    auto v = rt::evaluate(name, r, s);
    if (!v) return v.error();
    std::string text;
    // Null is tested before the type, because a null value still carries one and a numeric null
    // would otherwise reach the number branch.
    if (v->is_null()) {
      text = "null";
    } else if (v->is_text()) {
      text = sql_quote(v->text(), server);
    } else if (v->type() == rt::Type::Date) {
      rt::Date d = v->date();
      text =
          d.is_empty() ? "null" : fmt::format("'{:04}-{:02}-{:02}'", d.year(), d.month(), d.day());
    } else if (v->type() == rt::Type::DateTime) {
      rt::DateTime t = v->datetime();
      text = t.is_empty()
                 ? "null"
                 : fmt::format("'{:04}-{:02}-{:02} {:02}:{:02}:{:02}'", t.date().year(),
                               t.date().month(), t.date().day(), t.hour(), t.minute(), t.second());
    } else if (v->is_number()) {
      // to_string is given no settings, so a decimal comma in s cannot get into the SQL text.
      text = v->number().to_string();
    } else {
      text = text_form(*v, s);
    }
    // Values are joined by a comma even when the names were split by another delimiter.
    if (!first) out += ',';
    first = false;
    out += text;
  }
  return out;
}

bool isin(std::string_view value, std::string_view list, bool matchcase, rt::CodePage page) {
  std::string l = trimmed(list);
  // An empty list becomes a single ",", in which the ",," of an empty value is not found; "a,,b"
  // does contain it. The insert also makes sure that back() below has a character to read.
  if (l.empty() || l.front() != ',') l.insert(l.begin(), ',');
  if (l.back() != ',') l += ',';
  std::string v = "," + std::string(value) + ",";
  if (!matchcase) {
    l = rt::cp::lower(l, page);
    v = rt::cp::lower(v, page);
  }
  return l.find(v) != std::string::npos;
}

rt::Result<rt::Value> m(std::string_view name, rt::Resolver& r, const rt::Settings& s) {
  return rt::evaluate(name, r, s);
}

}  // namespace lib

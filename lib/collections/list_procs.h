// The procedures that turn arrays, texts and values into keyed lists and back: tocoll,
// tocoll1, ccopy, concat, concat1, vlst, isin and m. Names "where the caller stands" are read
// through the caller's rt::Resolver. A duplicate key while filling a list is an error value
// (err::kCollectionKeyExists) and no list is given.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "lib/collections/coll_list.h"
#include "lib/values/text_form.h"
#include "runtime/expr/resolver.h"
#include "runtime/value/array.h"
#include "runtime/value/codepage.h"
#include "runtime/value/format.h"

namespace lib {

// A new COLL_LIST from the array's rows: two columns give column 1 as item under column 2 as
// key; otherwise column 1 as item, keyed by its text with autokey. trim and lower apply to
// text items and to keys.
rt::Result<std::shared_ptr<COLL_LIST>> tocoll(const rt::Array& a, bool autokey = false,
                                              bool trim = false, bool lower = false);
// The same for the array of that name where the caller stands.
rt::Result<std::shared_ptr<COLL_LIST>> tocoll(std::string_view array_name, rt::Resolver& r,
                                              bool autokey = false, bool trim = false,
                                              bool lower = false);

namespace detail {
std::vector<std::string> comma_words(std::string_view text);
}

// The comma-separated words of the text in order, without keys and without empty words,
// each with its blanks, or as numbers when numeric; list becomes the items joined by ",".
template <class T = COLL1>
std::shared_ptr<T> tocoll1(std::string_view text, bool numeric = false) {
  auto c = COLL_LIST::create<T>();
  std::string joined;
  for (const std::string& w : detail::comma_words(text)) {
    rt::Value v =
        numeric ? rt::Value::numeric(rt::val(w, app_settings())) : rt::Value::character(w);
    if (!joined.empty() || c->count() > 0) joined += ',';
    joined += text_form(v);
    (void)c->add(std::move(v));
  }
  c->list = joined;
  return c;
}

// A new collection of the same class with the same items in order: with their keys when the
// first item has one, else without.
std::shared_ptr<Collection> ccopy(const Collection& c);
// The same for any value: a value that is no collection gives .F.
rt::Value ccopy(const rt::Value& v);

// The elements of an array as one text. A one-dimensional array gives td1 + mask (every "#"
// the element's text) + td2 per element, joined by the field delimiter. A two-dimensional one
// gives a piece per row: its cells so written, joined by the column delimiter, where each
// "<<expr>>" of the mask is first replaced by the value of expr evaluated through the resolver
// with the variables `row` and `col` set to the cell's numbers. When both text delimiters are
// the double quote and the first element holds a line break, every element is written as a
// valid quoted expression: CR LF and lone CR become "+chr(13)+chr(10)+", a lone LF is dropped.
rt::Result<std::string> concat(const rt::Array& a, std::string_view field_delimiter = "",
                               std::string_view td1 = "\"",
                               std::optional<std::string_view> td2 = std::nullopt,
                               std::string_view mask = "#",
                               std::string_view column_delimiter = "\t",
                               rt::Resolver* resolver = nullptr);
// The items of a collection, as a one-dimensional array's elements.
std::string concat(const Collection& c, std::string_view field_delimiter = "",
                   std::string_view td1 = "\"", std::optional<std::string_view> td2 = std::nullopt,
                   std::string_view mask = "#");

// The elements of an array property, td1 + mask + td2 each, joined by the field delimiter
// (TAB, also when empty).
std::string concat1(const rt::Array& property, std::string_view field_delimiter = "\t",
                    std::string_view td1 = "\"", std::optional<std::string_view> td2 = std::nullopt,
                    std::string_view mask = "#");

// The server a value list is written for: its string-literal rules differ.
enum class SqlServer { MySql, MsSql };

// The values of the named variables or fields as one row of an SQL VALUES list: null as
// "null", texts quoted with the server's escapes, dates as 'yyyy-mm-dd' and date-times as
// 'yyyy-mm-dd hh:mm:ss' (the empty ones as null), numbers with a point whatever the locale,
// logicals as .T./.F. for the dialect rewrite. A list holding "?" comes back unchanged.
rt::Result<std::string> vlst(std::string_view names, std::string_view delimiter, rt::Resolver& r,
                             const rt::Settings& s = app_settings(),
                             SqlServer server = SqlServer::MySql);
// A text as a quoted literal for the server.
std::string sql_quote(std::string_view text, SqlServer server = SqlServer::MySql);

// Membership of the value in a comma list: "," + value + "," within the trimmed list with
// outer commas; case-free unless matchcase. The value is not trimmed.
bool isin(std::string_view value, std::string_view list, bool matchcase = false,
          rt::CodePage page = rt::CodePage::Cp1250);

// The value of the variable, field or expression of that name where the caller stands.
rt::Result<rt::Value> m(std::string_view name, rt::Resolver& r,
                        const rt::Settings& s = app_settings());

}  // namespace lib

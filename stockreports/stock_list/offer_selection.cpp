/*
 * Selects the articles of an offer into the cursor kOfferCursor. offer_condition turns the
 * filter's criteria into a WHERE text with its parameters, offer_statement builds the query around
 * it, offer_rows runs that on the given source, and ofpsel copies the result into the cursor,
 * whose current row offer_row reads. Type 2 starts from the stock rows and adds a price per
 * article; any other type reads the articles without stock, so criteria on stock rows are left out
 * there.
 */
#include "stockreports/stock_list/offer_selection.h"

#include <regex>

#include "data/sql/statement_text/dialect.h"
#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

namespace stock {

namespace {

constexpr const char* kArticleColumns =
    "nm.dema AS dema, nm.cath AS cath, nm.prva AS prva, nm.vvta AS vvta, nm.prv1 AS prv1, "
    "nm.v1vta AS v1vta, nm.pcua AS pcua, nm.avta AS avta, nm.tva AS tva, nm.grup AS grup, "
    "gr.den AS den";
// The same columns as above without their aliases; one added there is needed here too, as a server
// may refuse a selected column that is neither grouped nor aggregated.
constexpr const char* kArticleGroupBy =
    "nm.dema, nm.cath, nm.prva, nm.vvta, nm.prv1, nm.v1vta, nm.pcua, nm.avta, nm.tva, nm.grup, "
    "gr.den";

// Fragments that need a stock row: they name the stock rows st, the places lp or the stock
// sums of the minimum-quantity test.
bool names_stock_rows(const std::string& fragment) {
  // The character before the alias must not belong to a name, so "st.tl" matches but "gst.tl" does
  // not.
  static const std::regex stock_alias(R"((^|[^a-z0-9_])(st|lp|x)\.)");
  return std::regex_search(rt::ascii_lower(fragment), stock_alias);
}

std::string text_of(const rt::Value& v) {
  std::string s = v.is_text() ? v.text() : std::string();
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

rt::Decimal number_of(const rt::Value& v) { return v.is_number() ? v.number() : rt::Decimal(); }

}  // namespace

// Any number but 2 and 3 gives max.
std::string opsv(int n) {
  if (n == 2) return "min";
  if (n == 3) return "avg";
  return "max";
}

rt::Result<data::SqlCondition> offer_condition(const FltLs& o, int type) {
  data::SqlCondition out;
  static const std::regex param(R"(\?([A-Za-z_][A-Za-z0-9_]*))");
  for (const auto& e : o.flx->entries()) {
    std::string fragment = e.item.text();
    const std::string key = rt::ascii_lower(lib::trimmed(e.key));
    if (type != 2) {
      if (key == "stz") continue;
      // The article criterion compares the article itself.
      fragment = std::regex_replace(fragment, std::regex(R"(\bst\.artnr\b)"), "nm.artnr");
      // Tested after the rewrite, so "st.artnr = 100" stays as "nm.artnr = 100" while "st.tl = 1"
      // is dropped.
      if (names_stock_rows(fragment)) continue;
    }
    for (std::sregex_iterator it(fragment.begin(), fragment.end(), param), end; it != end; ++it) {
      const std::string name = (*it)[1].str();
      // A parameter used by several criteria is bound once.
      if (out.params.count(name)) continue;
      if (name == "tva") {
        out.params[name] = rt::Value::numeric(o.tva);
      } else if (auto v = o.param(name)) {
        out.params[name] = *v;
      } else {
        // An unknown name stops the selection before a query is sent.
        return rt::Error(rt::err::kVariableNotFound, "Parametru necunoscut in filtru: " + name);
      }
    }
    out.where += (out.where.empty() ? "" : " and ") + fragment;
  }
  return out;
}

std::string offer_statement(const FltLs& o, int type, int svar, const std::string& where) {
  std::string text;
  if (type != 2) {
    text = std::string("SELECT nm.artnr AS artnr, ") + kArticleColumns +
           " FROM fismat nm JOIN grdic gr ON gr.cod = nm.grup";
    if (!where.empty()) text += " WHERE " + where;
  } else {
    const std::string stock = o.server() && o.at_date() ? "stocy" : "stoc";
    // The left join keeps stock rows whose place has no entry in lpk; the inner joins drop
    // articles whose group is not in grdic.
    text = std::string("SELECT st.artnr AS artnr, ") + kArticleColumns + ", " + opsv(svar) +
           "(st.prun) AS prun FROM " + stock +
           " st JOIN fismat nm ON nm.artnr = st.artnr JOIN grdic gr ON gr.cod = nm.grup"
           " LEFT JOIN lpk lp ON lp.tl = st.tl AND lp.lp = st.lp";
    if (!where.empty()) text += " WHERE " + where;
    text += std::string(" GROUP BY st.artnr, ") + kArticleGroupBy;
  }
  text += " ORDER BY den, dema, cath, artnr";
  return sql::tomysql(o.kind(), text);
}

rt::Result<lists::ListRows> offer_rows(lists::ListSource& source, const FltLs& o, int type,
                                       int svar) {
  auto values = offer_condition(o, type);
  if (!values) return values.error();
  return source.select(offer_statement(o, type, svar, values->where), *values);
}

rt::Result<size_t> ofpsel(rt::Session& session, lists::ListSource& source, const FltLs& o, int type,
                          int svar) {
  auto rows = offer_rows(source, o, type, svar);
  if (!rows) return rows.error();
  // The old cursor is closed once the query has succeeded, so a failed query leaves it as it was.
  if (session.used(kOfferCursor)) (void)session.close(kOfferCursor);
  auto made = session.create_cursor(kOfferCursor, kOfferSchema);
  if (!made) return made.error();
  for (size_t i = 0; i < rows->rows.size(); ++i) {
    rt::NameValues values;
    const auto& r = rows->rows[i];
    for (size_t c = 0; c < rows->columns.size() && c < r.size(); ++c) {
      if (r[c].is_null()) continue;
      const std::string name = rt::ascii_lower(rows->columns[c].name);
      rt::Value v = r[c];
      // An average can run longer than four decimals: 2.5, 2.5 and 3 give 2.66667, stored as
      // 2.6667.
      if (name == "prun" && v.is_number()) v = rt::Value::numeric(v.number().round(4));
      values.push_back({name, v});
    }
    if (rt::Status st = session.insert_into(kOfferCursor, values); !st) return st.error();
  }
  if (rt::WorkArea* a = session.area(kOfferCursor)) (void)a->go_top();
  return rows->rows.size();
}

OfferRow offer_row(rt::WorkArea& a) {
  // A field that cannot be read becomes an empty Value, which number_of and text_of turn into a
  // default number or an empty text.
  auto v = [&a](const char* name) {
    auto r = a.value(name);
    return r ? *r : rt::Value();
  };
  OfferRow r;
  r.prva = number_of(v("prva"));
  r.prv1 = number_of(v("prv1"));
  r.pcua = number_of(v("pcua"));
  r.tva = number_of(v("tva"));
  r.prun = number_of(v("prun"));
  r.vvta = text_of(v("vvta"));
  r.v1vta = text_of(v("v1vta"));
  r.avta = text_of(v("avta"));
  return r;
}

}  // namespace stock

/*
 * Builds the articles list's SELECT as text, together with the values it binds and the key of a
 * row at each level. articles_sql and articles_params must get the same options, because issqs
 * decides both which parameters the text names and which ones are filled. The text is put together
 * from columns, joins, conditions and grouping, each depending on the level.
 * mark_repeated_articles then works on the finished level 0 cursor, whose rep column starts at 0.
 */
#include "stockreports/card_window/articles_query.h"

#include <fmt/format.h>

#include <optional>
#include <vector>

#include "runtime/value/ascii.h"
#include "stockreports/card_views/card_views.h"

namespace stock {

namespace {

constexpr int kNameWidth = 50;  // fismat.dema

std::string field(std::string_view alias, std::string_view name) {
  return alias.empty() ? std::string(name) : fmt::format("{}.{}", alias, name);
}

}  // namespace

// The coarser the level, the fewer parts: with alias s, mode 3 gives STR(s.artnr,8) and mode 2
// gives STR(s.artnr,8)+s.tl+STR(s.lp,5). Modes 1 and 0 go on to the prices.
std::string trankey(int mode, std::string_view alias, bool ia, bool lots) {
  std::string key = fmt::format("STR({},8)", field(alias, "artnr"));
  if (mode == 3) return key;
  key += fmt::format("+{}+STR({},5)", field(alias, "tl"), field(alias, "lp"));
  if (mode == 2) return key;
  key += fmt::format("+STR({},14,4)", field(alias, "prun"));
  if (ia) key += fmt::format("+STR({},14,4)", field(alias, "prvp"));
  // Level 1 sums the lots of a price, so a lot in its key would single out one of them.
  if (lots && mode == 0) key += "+" + field(alias, "lot");
  return key;
}

// Name Bolt with characteristics m8 gives BOLT, 46 blanks and M8. Without characteristics the
// padding is trimmed off again and BOLT remains, which the local condition then compares as a
// prefix.
std::string articles_name_key(std::string_view dema, std::string_view cath) {
  std::string name = rt::ascii_upper(dema);
  if (name.size() < kNameWidth) name.resize(kNameWidth, ' ');
  std::string key = name + rt::ascii_upper(cath);
  while (!key.empty() && key.back() == ' ') key.pop_back();
  return key;
}

// Levels above 0 group, so each column must be an aggregate or part of GROUP BY; the helpers below
// choose between the two. A change to the GROUP BY list near the end must be matched in by_place
// and by_price.
std::string articles_sql(const ArticlesQueryOptions& o) {
  const bool grouped = o.mode > 0;
  const bool server = o.issqs;
  // One column: its value at the level, under its name.
  auto col = [&](std::string_view expr, std::string_view as) {
    return grouped ? fmt::format("MIN({}) AS {}", expr, as) : fmt::format("{} AS {}", expr, as);
  };
  // A column that is part of the grouping stands as it is, as does every column at level 0; the
  // others go through col and become MIN.
  auto grouped_col = [&](bool in_group, std::string_view expr, std::string_view as) {
    return in_group || !grouped ? fmt::format("{} AS {}", expr, as) : col(expr, as);
  };
  const bool by_place = o.mode == 1 || o.mode == 2;
  const bool by_price = o.mode == 1;
  // The server widens a sum beyond what a cursor column holds: it is cast to the stock's width.
  auto sum = [&](std::string_view expr) {
    return server ? fmt::format("CAST(SUM({}) AS DECIMAL(14,3))", expr)
                  : fmt::format("SUM({})", expr);
  };
  // Stocks 2 and 3 at prices 10 and 20 give 80/5 = 16. Stocks 2 and -2 at the same prices sum to
  // 0, so the plain average 15 is taken and no division by zero arises.
  auto average = [&](std::string_view price) {
    if (server)
      return fmt::format(
          "CAST(ROUND(CASE WHEN SUM(s.stoc)<>0 THEN SUM(s.stoc*s.{0})/SUM(s.stoc) ELSE "
          "SUM(s.{0})/COUNT(s.{0}) END,4) AS DECIMAL(14,4))",
          price);
    return fmt::format(
        "ROUND(IIF(SUM(s.stoc)<>0, SUM(s.stoc*s.{0})/SUM(s.stoc), SUM(s.{0})/COUNT(s.{0})),4)",
        price);
  };
  std::vector<std::string> cols;
  cols.push_back(col("m.codart", "codart"));
  cols.push_back(col("m.dema", "dema"));
  cols.push_back(col("m.cath", "cath"));
  // From level 2 on one group can hold several prices, hence the average. At level 1 the price is
  // a grouping column, and at level 0 it is the stock row's own.
  if (o.mode >= 2) {
    cols.push_back(average("prun") + " AS prun");
    if (o.ia) cols.push_back(average("prvp") + " AS prvp");
  } else {
    cols.push_back(grouped_col(by_price, "s.prun", "prun"));
    if (o.ia) cols.push_back(grouped_col(by_price, "s.prvp", "prvp"));
  }
  cols.push_back(grouped ? sum("s.stoc") + " AS stoc" : "s.stoc AS stoc");
  cols.push_back(col("s.dtre", "dtre"));
  cols.push_back(grouped ? sum("k.stoc") + " AS stoci" : "k.stoc AS stoci");
  cols.push_back(col("m.unma", "unma"));
  if (o.mode == 3) {
    // With no single place to show, the column holds the number of joined rows in the group, as in
    // #3.
    cols.push_back(server ? "CAST(CONCAT('#',COUNT(*)) AS CHAR(5)) AS lopa"
                          : "PADR('#'+LTRIM(STR(COUNT(*))),5) AS lopa");
  } else {
    cols.push_back(col("l.lopa", "lopa"));
  }
  cols.push_back(col("m.grup", "grup"));
  cols.push_back(col("m.codbar", "codbar"));
  cols.push_back(col("s.lot", "lot"));
  for (const char* f :
       {"gr1", "masa", "volum", "prva", "vvta", "prv1", "v1vta", "cutie", "bax", "palet"})
    cols.push_back(col(fmt::format("m.{}", f), f));
  cols.push_back("m.artnr AS artnr");
  cols.push_back(grouped_col(by_place, "s.tl", "tl"));
  cols.push_back(grouped_col(by_place, "s.lp", "lp"));
  if (server) cols.push_back(col("g.den", "grupa"));
  // The detail marks every stock row of an article after its first (filled after the run).
  if (!grouped) cols.push_back("0 AS rep");

  std::string select;
  for (const std::string& c : cols) select += (select.empty() ? "" : ", ") + c;

  // The join must cover the whole stock key. With lots in use but not compared, a stock row would
  // match the initial stock of every lot, be listed several times and be counted several times in
  // the sums.
  std::string key_join = "k.artnr=s.artnr AND k.tl=s.tl AND k.lp=s.lp AND k.prun=s.prun";
  if (o.ia) key_join += " AND k.prvp=s.prvp";
  if (o.lots) key_join += " AND k.lot=s.lot";
  // Locally the inner join is what drops articles without a stock row. The server keeps the left
  // join and decides by the bound fullnm in its WHERE.
  const bool inner = !server && !o.fullnm;
  const std::string stock_join = inner ? "JOIN" : "LEFT JOIN";
  // Locally the articles are read through the card's alias of fismat.
  std::string from = fmt::format(
      "{0} m {1} stoc s ON s.artnr=m.artnr LEFT JOIN kstoc k ON {2} LEFT JOIN lpk l ON "
      "l.tl=s.tl AND l.lp=s.lp",
      server ? "fismat" : "fmdc", stock_join, key_join);
  if (server) from += " LEFT JOIN grdic g ON g.cod=m.grup";

  std::string where;
  if (server) {
    where = card_article_conditions() + " AND (?m.fullnm OR s.artnr IS NOT NULL)";
  } else {
    where =
        "(NOT ?m.ntg OR m.grup=?m.grup) AND (NOT ?m.ntlp OR (s.tl=?m.tl AND s.lp=?m.lp)) AND "
        "(NOT ?m.ntdema OR LEFT(UPPER(m.dema+m.cath),LEN(?m.dc))=?m.dc)";
  }
  // Grouped levels test the sum instead, in HAVING: stocks 5 and -5 drop the group, 0 and 4 keep
  // it. An article without a stock row has a null here, which fails both tests, so nstz leaves it
  // out even with fullnm.
  if (o.nstz && !grouped) where += " AND s.stoc<>0";

  std::string sql = fmt::format("SELECT {} FROM {} WHERE {}", select, from, where);
  if (grouped) {
    std::string by = "m.artnr";
    if (by_place) by += ", s.tl, s.lp";
    if (by_price) {
      by += ", s.prun";
      if (o.ia) by += ", s.prvp";
    }
    sql += " GROUP BY " + by;
    if (o.nstz) sql += " HAVING SUM(s.stoc)<>0";
  }
  // Name and characteristics, then the key, so every run gives the rows in the same order.
  sql += " ORDER BY dema, cath, artnr, tl, lp, prun";
  return sql;
}

// The comparison is exact, so the name must come in lower case.
bool article_own_column(std::string_view field) {
  static constexpr std::string_view kOwn[] = {"codart", "dema",  "cath",  "unma",  "grup", "codbar",
                                              "gr1",    "masa",  "volum", "prva",  "vvta", "prv1",
                                              "v1vta",  "cutie", "bax",   "palet", "artnr"};
  for (std::string_view f : kOwn)
    if (f == field) return true;
  return false;
}

// Compares each row with the one directly before, so an article's rows must be adjacent: articles
// 7, 7, 9, 7 get rep 0, 1, 0, 0. A null article is never marked. Rows are only set to 1, never
// back to 0, and the cursor is left on its last row.
rt::Status mark_repeated_articles(rt::WorkArea& cursor) {
  std::optional<rt::Value> previous;
  for (uint32_t r = 1; r <= cursor.reccount(); ++r) {
    if (rt::Status st = cursor.go(r); !st) return st;
    auto artnr = cursor.value("artnr");
    if (!artnr) return artnr.error();
    const bool repeated = previous && !artnr->is_null() && previous->identical(*artnr);
    if (repeated) {
      if (rt::Status st = cursor.replace({{"rep", rt::Value::numeric(1)}}); !st) return st;
    }
    previous = *artnr;
  }
  return {};
}

// The keys are the names that follow ?m. in the statement, so a parameter renamed there must be
// renamed here.
std::map<std::string, rt::Value> articles_params(const ArticlesQueryOptions& o,
                                                 const ArticlesSelection& s) {
  std::map<std::string, rt::Value> p;
  p["ntdema"] = rt::Value::logical(s.ntdema);
  p["ntg"] = rt::Value::logical(s.ntg);
  p["ntlp"] = rt::Value::logical(s.ntlp);
  p["fullnm"] = rt::Value::logical(o.fullnm);
  if (o.issqs) {
    p["booted"] = rt::Value::logical(s.booted);
    // The server's pattern joins the two with a single blank, Bolt and M8 giving Bolt M8, unlike
    // the padded key bound as dc for local tables.
    p["dema"] = rt::Value::character(s.cath.empty() ? s.dema : s.dema + " " + s.cath);
    p["grupa"] = rt::Value::character(s.grupa);
    p["lopa"] = rt::Value::character(s.lopa);
  } else {
    p["grup"] = rt::Value::numeric(s.grup);
    p["tl"] = rt::Value::character(s.tl);
    p["lp"] = rt::Value::numeric(s.lp);
    p["dc"] = rt::Value::character(articles_name_key(s.dema, s.cath));
  }
  return p;
}

}  // namespace stock

/*
 * Builds the texts and SELECT statement parts behind four pick lists of the stock card. For one
 * lookup kind the functions must agree: the columns name fields that the statement selects, and
 * the tag expression follows the leading sort fields. The statement depends on the back end, on
 * the extended switch and on the articles filter, all read from the context passed in. Nothing is
 * kept between calls. A separate text rewrite widens a finished where clause so that pattern
 * searches on the name also cover the characteristics.
 */
#include "ui/stockreports/card_lookups/card_lookup_queries.h"

#include <fmt/format.h>

#include <cctype>
#include <utility>
#include <vector>

#include "runtime/value/ascii.h"

namespace stockui {

// kCodes leaves the switch and shares the return below it, so the function returns a value on each
// path and the switch still names all the enumerators. The sibling functions follow the same
// pattern.
std::string card_lookup_title(CardLookup lookup) {
  switch (lookup) {
    case CardLookup::kGroups:
      return "GRUPE";
    case CardLookup::kPlaces:
      return "LOC PASTRARE";
    case CardLookup::kNames:
      return "DENUMIRE ARTICOL";
    case CardLookup::kCodes:
      break;
  }
  return "COD ARTICOL";
}

// The third entry of a column is a field of the cursor that card_lookup_parts fills, so a renamed
// select field has to be renamed here too. Columns with width 0 and shown false carry the article
// number or code along without displaying it.
std::vector<CardLookupColumn> card_lookup_columns(CardLookup lookup, bool codart) {
  switch (lookup) {
    case CardLookup::kGroups:
      return {
          {"Grupa", 60, "den"}, {"count", 60, "count"}, {"vstoc", 60, "vstoc"}, {"cod", 60, "cod"}};
    case CardLookup::kPlaces:
      return {{"lopa", 60, "lopa"}, {"tl", 30, "tl"}, {"lp", 30, "lp"}};
    case CardLookup::kNames: {
      std::vector<CardLookupColumn> c = {
          {"denumire", 60, "dema"}, {"caract", 30, "cath"}, {"artnr", 0, "artnr", false}};
      // This has to match the codart flag of the context given to card_lookup_parts, because the
      // names statement selects the field under that flag alone.
      if (codart) c.push_back({"codart", 0, "codart", false});
      return c;
    }
    case CardLookup::kCodes:
      break;
  }
  return {{"codart", 60, "codart"}, {"artnr", 0, "artnr", false}};
}

std::string card_lookup_tag(CardLookup lookup) {
  switch (lookup) {
    case CardLookup::kGroups:
      return "den";
    case CardLookup::kPlaces:
      return "lopa";
    case CardLookup::kNames:
      return "dc";
    case CardLookup::kCodes:
      break;
  }
  return "codart";
}

// The expressions fold to upper case, so text sought through the tag has to be upper-cased too.
// For names the two fields are joined, in the same dema, cath order as the statement's sort.
std::string card_lookup_tag_expression(CardLookup lookup) {
  switch (lookup) {
    case CardLookup::kGroups:
      return "upper(den)";
    case CardLookup::kPlaces:
      return "upper(lopa)";
    case CardLookup::kNames:
      return "upper(dema)+upper(cath)";
    case CardLookup::kCodes:
      break;
  }
  return "upper(codart)";
}

std::vector<std::string> card_lookup_pick(CardLookup lookup) {
  switch (lookup) {
    case CardLookup::kGroups:
      return {"cod", "den"};
    case CardLookup::kPlaces:
      return {"lp", "tl", "lopa"};
    case CardLookup::kNames:
      return {"dema", "cath", "artnr", "codart"};
    case CardLookup::kCodes:
      break;
  }
  return {"codart", "artnr"};
}

namespace {

// The articles' conditions of the local lookups: the group while its filter is on, the stock
// not 0 while zero stock is left out (an article without stock rows is left out by the join).
void local_article_conditions(grid::SqlParts& p, const CardLookupContext& c, const std::string& a) {
  if (c.group_on) {
    p.cwhere += " and " + a + ".grup=" + grid::bind(p, "grup", rt::Value::numeric(c.grup));
  }
  // The stock table is joined in extended statements only; without that test the condition would
  // name a table absent from the from part.
  if (c.extended && c.nstz) p.cwhere += " and stoc.stoc<>0";
}

}  // namespace

grid::SqlParts card_lookup_parts(CardLookup lookup, const CardLookupContext& c) {
  grid::SqlParts p;
  // The neutral condition lets later ones be appended as " and ..." without asking whether they
  // come first. The select and from parts end in a space and the group and order parts begin with
  // one, which keeps the pieces apart.
  p.cwhere = "where 1=1";
  switch (lookup) {
    case CardLookup::kGroups: {
      const std::string articles = c.issqs ? "fismat" : c.source;
      // The plain list selects constant zeros under the names count and vstoc, so both forms of
      // the list have the fields that the grid's columns expect.
      if (!c.extended) {
        p.cflds = "select grdic.den, grdic.cod, 0 as count, 0 as vstoc ";
        p.cfrom = "from grdic ";
      } else {
        // The server would type the value's column wider than a table field can be.
        const std::string value = c.issqs
                                      ? "cast(round(sum(stoc.stoc*stoc.prun),0) as decimal(15,0))"
                                      : "round(sum(stoc.stoc*stoc.prun),0)";
        p.cflds = fmt::format(
            "select grdic.den, grdic.cod, count(distinct {0}.artnr) as count, {1} as vstoc ",
            articles, value);
        // Left joins keep a group without articles or stock in the list. An article with three
        // stock rows appears three times in the join, which is why the count above is over
        // distinct article numbers while the value sums all three rows.
        p.cfrom = fmt::format(
            "from grdic left join {0} on {0}.grup=grdic.cod left join stoc on "
            "stoc.artnr={0}.artnr ",
            articles);
        p.cgrby = " group by grdic.cod";
      }
      p.cordeby = " order by grdic.den";
      return p;
    }
    case CardLookup::kPlaces:
      p.cflds = "select lpk.lopa, lpk.tl, lpk.lp ";
      p.cfrom = "from lpk ";
      // Rows sharing a lopa collapse into one, which carries a single tl and lp.
      p.cgrby = " group by lpk.lopa";
      p.cordeby = " order by lpk.lopa";
      return p;
    case CardLookup::kNames: {
      // On the server the articles' own table; the window's source is a local cursor there.
      const std::string a = c.issqs ? "fismat" : c.source;
      p.cflds = fmt::format("select {0}.dema, {0}.cath, {0}.artnr{1} ", a,
                            c.codart ? ", " + a + ".codart" : "");
      p.cfrom = "from " + a + " ";
      if (c.extended) p.cfrom += "join stoc on stoc.artnr=" + a + ".artnr ";
      if (c.issqs) {
        // With code 0 the condition is skipped and the list stays whole; binding 0 would keep just
        // the articles filed under group 0.
        if (c.group_on && c.grup != 0) {
          p.cwhere += " and " + a + ".grup=" + grid::bind(p, "grup", rt::Value::numeric(c.grup));
        }
        if (c.extended && c.nstz) p.cwhere += " and stoc.stoc<>0";
      } else {
        local_article_conditions(p, c, a);
      }
      // Grouping also removes the repeats made by the stock join: an article stored in two places
      // still gives one row.
      p.cgrby = fmt::format(" group by {0}.dema, {0}.cath", a);
      p.cordeby = fmt::format(" order by {0}.dema, {0}.cath", a);
      return p;
    }
    case CardLookup::kCodes:
      break;
  }
  // The codes read the context's source on both back ends, and the group and stock conditions
  // apply in the extended form alone.
  const std::string& a = c.source;
  p.cflds = fmt::format("select {0}.codart, {0}.artnr ", a);
  p.cfrom = "from " + a + " ";
  if (c.extended) {
    p.cfrom += "join stoc on stoc.artnr=" + a + ".artnr ";
    local_article_conditions(p, c, a);
  }
  p.cgrby = fmt::format(" group by {0}.codart", a);
  p.cordeby = fmt::format(" order by {0}.codart", a);
  return p;
}

std::string names_like_both(std::string where, std::string_view source, bool issqs) {
  const std::string src(source);
  const std::string both =
      issqs ? fmt::format("concat({0}.dema,{0}.cath)", src) : fmt::format("{0}.dema+{0}.cath", src);
  // The name as the comparisons of a pattern take it: bare (the grid's column) or with the
  // source; locally trimmed into the pattern match, on the server lowered or compared as is.
  std::vector<std::pair<std::string, std::string>> forms;
  for (const std::string& name : {std::string("dema"), src + ".dema"}) {
    if (issqs) {
      forms.emplace_back("lower(" + name + ")", "LOWER(" + both + ")");
    } else {
      forms.emplace_back("alltrim(" + name + ")", "alltrim(" + both + ")");
    }
    // An exact comparison such as "fmdc.dema=?a" fits none of the forms and passes through
    // unchanged.
    forms.emplace_back(name + " like", both + " like");
  }
  // Matching is done on a lowered copy while the replacement goes into the original, so parameter
  // names and other text keep their case. Both strings get replacements of equal length at the
  // same offset; otherwise one index could not serve both.
  std::string low = rt::ascii_lower(where);
  for (size_t at = 0; at < low.size();) {
    bool replaced = false;
    for (const auto& [from, to] : forms) {
      // A whole name only: "xdema" or "a.dema" of another source are not this one.
      const bool starts = at == 0 || !(std::isalnum(static_cast<unsigned char>(low[at - 1])) ||
                                       low[at - 1] == '_' || low[at - 1] == '.');
      if (!starts || low.compare(at, from.size(), rt::ascii_lower(from)) != 0) continue;
      where.replace(at, from.size(), to);
      low.replace(at, from.size(), rt::ascii_lower(to));
      at += to.size();
      replaced = true;
      break;
    }
    if (!replaced) ++at;
  }
  return where;
}

}  // namespace stockui

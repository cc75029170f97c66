// The statement of the stock card's articles list, one row per stock row (level 0) or one
// row per group at the three coarser levels: 1 name + storage place + price (lots summed),
// 2 name + storage place (average price), 3 name (average price, places counted); and the
// key of a row at its level (trankey), which selects the row's movements.
//
// Every level reads the articles, their stock rows, the initial stock of each stock row, the
// place names and (on the server) the group names, ordered by name and characteristics. The
// selection is bound: on local tables the group code, the place type and number and the
// upper-case name and characteristics as far as the selection text reaches; on the server the
// name, group and place patterns of the card's article views, so both select the same rows
// as the rest of the card. Stock and initial stock are summed; the average price is the sum of
// stock times price over the stock sum when that is not zero, else the plain average of the
// prices, rounded to 4 decimals; every other column goes through MIN, so a group always gives
// the same values and the statement runs under a server's ONLY_FULL_GROUP_BY.
//
// The joins to the initial stock compare the stock key field by field and are left joins on
// both back ends, so a stock row without initial stock keeps its place and both back ends list
// the same rows.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/session/work_area.h"
#include "runtime/value/value.h"

namespace stock {

struct ArticlesQueryOptions {
  int mode = 0;         // pg1mode
  bool issqs = false;   // the statement runs on the server
  bool ia = false;      // program variant "ia": the sale price prvp is part of the stock key
  bool lots = false;    // the stock lot is part of the stock key
  bool fullnm = false;  // also articles without a stock row
  bool nstz = false;    // leave out zero stock (the stock row; the group's sum when grouped)
};

// The selection the statement binds.
struct ArticlesSelection {
  bool ntdema = false, ntg = false, ntlp = false;
  bool booted = true;
  std::string dema, cath;  // name and characteristics
  int grup = 0;            // group code (local)
  std::string grupa;       // group-name pattern (server)
  std::string tl = "  ";   // place type
  int lp = 0;              // place number
  std::string lopa;        // place-name pattern (server)
};

// The key of a row of `alias` at `mode`; an empty alias gives the bare field names.
std::string trankey(int mode, std::string_view alias, bool ia, bool lots);

// The article's own columns, drawn small on the repeated rows of the detail.
bool article_own_column(std::string_view field);
// Marks `rep` 1 on every row of the detail cursor whose article is the row before's.
rt::Status mark_repeated_articles(rt::WorkArea& cursor);

// The SELECT (without INTO); on the server in the platform's dialect with the view parameters
// as ?m.<name>.
std::string articles_sql(const ArticlesQueryOptions& o);
// Its bound values.
std::map<std::string, rt::Value> articles_params(const ArticlesQueryOptions& o,
                                                 const ArticlesSelection& s);
// The selection's name key as the local condition compares it: the upper-case name padded to
// its width followed by the characteristics, trimmed on the right.
std::string articles_name_key(std::string_view dema, std::string_view cath);

}  // namespace stock

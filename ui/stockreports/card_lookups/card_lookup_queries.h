// The statements of the stock card's four lookups (groups FRMGKGP, storage places FRMGKLP,
// article names FRMGKDC, article codes FRMGKCA), as the grid form's statement parts.
//
// - Groups: every group by name; plain with counts 0, extended (each press of refresh turns
//   it over) with the number of distinct articles and the stock value (stock times price,
//   rounded to units) of each group.
// - Places: the storage-place keys, one row per name.
// - Names: the articles' names and characteristics, one row per pair; codes: one row per
//   article code. Extended (a place or stock condition on in the articles filter) joined with
//   the stock rows. On local tables the articles filter's group condition (while it is on) and
//   its zero-stock condition apply; on the server the names lookup reads the server's tables
//   and keeps to the chosen group only while the group filter is on, as on local tables.
//
// Values never enter the text: the group is a bound parameter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/grid/query/grid_sql.h"

namespace stockui {

enum class CardLookup { kGroups, kPlaces, kNames, kCodes };

struct CardLookupColumn {
  std::string caption;
  int width = 0;
  std::string field;
  bool shown = true;
};

// What the window and its articles filter say when a lookup runs.
struct CardLookupContext {
  bool issqs = false;           // the SQL back end
  bool extended = false;        // the wider query (the groups' counted list)
  bool codart = false;          // article codes are in use
  bool group_on = false;        // the group filter of the articles is on
  int grup = 0;                 // the chosen group's code (0: a typed group text)
  bool nstz = false;            // the articles filter leaves out zero stock
  std::string source = "fmdc";  // the window's articles source (cc1)
};

std::string card_lookup_title(CardLookup lookup);
std::vector<CardLookupColumn> card_lookup_columns(CardLookup lookup, bool codart = false);
// The tag the title box's typing seeks in, and its expression.
std::string card_lookup_tag(CardLookup lookup);
std::string card_lookup_tag_expression(CardLookup lookup);
// The fields a pick hands back to the host box.
std::vector<std::string> card_lookup_pick(CardLookup lookup);

grid::SqlParts card_lookup_parts(CardLookup lookup, const CardLookupContext& c);

// The names lookup's quick filter searches the name and the characteristics together: each
// pattern comparison of the name in `where` (bare or with the source: "dema like", locally
// "alltrim(dema)" inside the pattern match, on the server "lower(dema)") compares the two
// joined instead; the exact comparisons stay on the name.
std::string names_like_both(std::string where, std::string_view source, bool issqs);

}  // namespace stockui

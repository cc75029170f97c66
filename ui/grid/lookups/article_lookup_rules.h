// The rules of the article lookup "CAUTARE ARTICOL" that need no window:
// - the record-source mode activation wants: 3 (the grouped query) when the document
//   window's lines work on the SQL server, else 1 (the alias `fmdc`); the form switches only
//   when its mode is more than 1 away from that, so 1 and 3 alternate with the back end and a
//   mode 4 set by code stays;
// - the header tooltip of each mode;
// - which columns the row-dependent font size and the type colours apply to;
// - the value the title box's typing seeks: with the search inside the characteristics on,
//   the fixed text (the article name) followed by the typed text without trailing blanks,
//   else the typed text trimmed; upper-cased when the form's searches are.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace grid {

int article_wanted_mode(bool lines_on_server);
// The mode to switch to on activation, or nullopt when the current one stays.
std::optional<int> article_mode_switch(int current, bool lines_on_server);

// The header tooltip: in query mode the quick filter hints, in alias mode none.
std::string article_header_tooltip(int mode);
inline constexpr std::string_view kArticleColumnTooltip = "dublu click: ecran filtru rapid";

// In alias mode every column but the stock ones (by lower-case caption) shows the article's
// data in a readable size only on the article's first stock row.
bool article_font_follows_row(std::string_view caption);
// The name and characteristics columns (by lower-case caption) take the type colour.
bool article_type_coloured(std::string_view caption);
// The colour rule of those columns, an expression over the article type `gr1` of `alias`
// (empty: the grid's source): red for "1", green for "2", black otherwise.
std::string article_type_color_rule(std::string_view alias);
// The stock colour rule over the stock field (`stoc.stoc` on the alias, `stoc` in a query).
std::string article_stock_color_rule(bool query_mode);

struct ArticleSeek {
  bool query_mode = false;
  int cautsur = 0;                         // searching inside the characteristics (alias mode)
  std::string hostobj;                     // the host box's path
  std::string dema;                        // the document line's article name (alias mode)
  std::optional<std::string> name_filter;  // the name column's quick filter (query mode)
  bool upperk = false;
};
std::string article_seek_value(const ArticleSeek& in, std::string_view typed);
// Whether the search inside the characteristics is on for those inputs.
bool article_seek_inside(const ArticleSeek& in);

}  // namespace grid

/*
 * Works out the lookup's mode, tooltips, colour rules and seek text from the arguments alone,
 * keeping no state. The seek text depends on article_seek_inside, which decides whether a fixed
 * text goes in front of the typed one.
 */
#include "ui/grid/lookups/article_lookup_rules.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "ui/grid/grid_widget/member_classes.h"

namespace grid {
namespace {

std::string lowered(std::string_view s) {
  std::string out(s);
  // The cast matters because tolower is undefined for negative values, which bytes above 127 have
  // where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

int article_wanted_mode(bool lines_on_server) { return lines_on_server ? 3 : 1; }

std::optional<int> article_mode_switch(int current, bool lines_on_server) {
  const int wanted = article_wanted_mode(lines_on_server);
  // With 3 wanted, mode 1 switches while 2 and 4 stay; with 1 wanted, mode 2 stays while 3 and 4
  // both go to 1.
  if (std::abs(current - wanted) > 1) return wanted;
  return std::nullopt;
}

std::string article_header_tooltip(int mode) {
  if (mode < 3) return {};
  return "dublu click\t: filtru rapid\n\t\t: stergere filtru";
}

bool article_font_follows_row(std::string_view caption) {
  static constexpr std::array<std::string_view, 6> kStock = {"pretgest", "stoc",   "locpas",
                                                             "lot",      "dt_rec", "prvp"};
  const std::string l = lowered(caption);
  return std::find(kStock.begin(), kStock.end(), l) == kStock.end();
}

bool article_type_coloured(std::string_view caption) {
  const std::string l = lowered(caption);
  // Only the start has to match, so "Denumire articol" is coloured too.
  return l.rfind("denumire", 0) == 0 || l.rfind("caracteristici", 0) == 0;
}

std::string article_type_color_rule(std::string_view alias) {
  const std::string f = alias.empty() ? std::string("gr1") : std::string(alias) + ".gr1";
  return "IIF(" + f + "='1',RGB(200,0,0),IIF(" + f + "='2',RGB(0,128,0),RGB(0,0,0)))";
}

std::string article_stock_color_rule(bool query_mode) {
  std::string rule = dfcolor("stoc");
  if (!query_mode) return rule;
  // Each pass shortens the rule by five characters, so the loop ends.
  for (auto at = rule.find("stoc.stoc"); at != std::string::npos; at = rule.find("stoc.stoc")) {
    rule.replace(at, 9, "stoc");
  }
  return rule;
}

bool article_seek_inside(const ArticleSeek& in) {
  // In query mode a filter that is present but empty still counts, and cautsur and hostobj are not
  // read.
  if (in.query_mode) return in.name_filter.has_value();
  return in.cautsur == 1 && lowered(in.hostobj).find("cath") != std::string::npos;
}

std::string article_seek_value(const ArticleSeek& in, std::string_view typed) {
  std::string value;
  if (article_seek_inside(in)) {
    std::string t(typed);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    // name_filter holds a value here, because article_seek_inside was true. Leading blanks of the
    // typed text stay: "bere" and " ne " give "bere ne".
    value = (in.query_mode ? *in.name_filter : in.dema) + t;
  } else {
    const auto b = typed.find_first_not_of(' ');
    if (b != std::string_view::npos) {
      const auto e = typed.find_last_not_of(' ');
      value = std::string(typed.substr(b, e - b + 1));
    }
  }
  // The fixed text is upper-cased along with the typed part.
  return in.upperk ? upper(value) : value;
}

}  // namespace grid

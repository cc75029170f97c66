// The article lookup "CAUTARE ARTICOL" (FRMGKDEX) of the document window: its column
// declarations and, when the window works on the SQL server, its grouped query.
//
// In query mode one line stands for one article: the stock is summed over its stock rows
// (`stoc`), the storage-place column counts the article's joined rows (`lopa`), the batch,
// `prvp` and receipt-date columns are blanks, and the management price (`prun`) is the
// stock-weighted average, sum(stock * price) / sum(stock), or the plain average of the prices
// when the summed stock is 0, rounded to 4 decimals. Rows are grouped by the article number
// and ordered by name, then characteristics; while zero stocks are hidden only stock rows
// other than 0 take part. Three rows of 2, 3 and 5 pieces at 10, 20 and 30 give stock 10,
// price 23 and 3 places.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/grid/grid_sql.h"
#include "ui/grid/lookup_form.h"

namespace grid {

// The settings that decide which columns the lookup declares.
struct ArticleLookupSettings {
  bool surubdb = false;  // the "din" column of `surub`
  bool islot = false;    // batches: the "Lot" column
  bool lppalet = false;  // on: no "dt_rec" column
  bool codart = false;
  bool bravon = false;  // the secondary unit columns
  std::string pvar;     // program variant: "ik" adds "Ret", "ia" adds "prvp"
};

inline constexpr std::string_view kArticleLookupTitle = "CAUTARE ARTICOL";

// The field list of the grouped query made from the generated one ("select a,b,... ").
std::string article_query_fields(std::string_view cflds);
// The grouped statement's parts: the grid form's query building with explicit joins, then
// the field list, grouping, order and the zero-stock condition. Gives the tables left out.
std::vector<std::string> article_mksqls(SqlParts& parts, const std::vector<SqlColumn>& a,
                                        bool hide_zero_stock, ui::Messages& messages,
                                        std::string_view mk);
// The stock column's caption: "STOC <> 0 " while zero stocks are hidden, else "STOC".
std::string article_stock_caption(bool hide_zero_stock);

// FRMGKDEX: the lookup grid form over the articles `fmdc` with their stock rows.
class FrmgKdex : public FrmgK {
 public:
  FrmgKdex(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts,
           QWidget* parent = nullptr);
  // The column declarations for the settings and the user level (lower levels have more
  // rights: "levels below 4" columns are writable for levels 1 to 3).
  void declare_columns(const ArticleLookupSettings& settings, int user_level);
  bool hide_zero_stock = false;  // `bkstz`
  // The grouped query for the columns declared (query mode).
  void build_query();
  // host box set: a name box puts the name column first, a characteristics box the
  // characteristics column.
  void set_hostobj(std::string path) override;
};

}  // namespace grid

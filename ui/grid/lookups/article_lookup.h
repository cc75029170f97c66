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
//
// The window (FrmgKdex) runs that query itself: on each activation it takes the mode of the
// back end (article_lookup_rules.h) and, in query mode, its mksqls is the grouped one, so the
// activation's and the refresh's runs (local or on the server) give one line per article.
// Ctrl+H hides or shows zero stocks (in query mode the query runs again and the same article
// stays current), Ctrl+K switches the search inside the characteristics (the title italic
// while it is on), Ctrl+Space switches the refresh off and on, Shift+Enter hands the chosen
// article to the host's change. The title box's typing seeks
// by article_seek_value.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/grid/lookups/article_lookup_look.h"
#include "ui/grid/lookups/lookup_form.h"
#include "ui/grid/query/grid_sql.h"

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
                                        bool hide_zero_stock, lib::Messages& messages,
                                        std::string_view mk);
// The grouping applied to a generated statement (field list, zero-stock condition, group and
// order).
void article_grouping(SqlParts& parts, bool hide_zero_stock);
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

  // What the window reads of the document form set and its host module.
  std::function<bool()> lines_on_server;         // the line page frame works on the server
  std::function<void(FrmgKdex&)> frmgkde_index;  // the page object indexes the query cursor
  // Shift+Enter or Ctrl+Shift+Ins on a row: the host changes the chosen article (the window
  // stays open meanwhile). None: the keys do nothing.
  std::function<void(FrmgKdex&)> change_article;
  bool surubdb = false;  // storage places must be valid for goods going out while zero stocks hide
  int cautsur = 0;       // searching inside the characteristics
  std::string dema;      // the document line's article name
  int usfntsize = 9;     // the user's font size
  int wa_ = 0;           // the work area the host's kbri notes for the return
  bool nostoc = false;   // set by the host
  std::vector<std::string> gr1_array = {" ", "1", "2"};  // the article types

  void mksqls() override;
  // Ctrl+H and Ctrl+K.
  void chbkstz();
  void chksur();
  bool title_italic() const;
  // The grid shows the query cursor (else the alias).
  bool shows_query() const;
  ArticleCellLook& look() { return *look_; }
  // The font size of a row's font-following cells: 2 on a stock row that is not the
  // article's first (stoc and stnoskip on different records), else usfntsize.
  int row_points(int row);
  void tba_changed() override;
  void set_tooltips() override;

 protected:
  void m2a() override;
  void readwh() override;
  bool preview_key(QKeyEvent& e) override;
  void aac(int column, std::string_view caption) override;
  void on_cins() override;

 private:
  void stock_caption();
  ArticleCellLook* look_ = nullptr;
  std::string seek_order_ = "\x01";
  // row_points of the records asked for in this turn of the event loop (a paint asks once per
  // font-following cell of a row); emptied at the next turn, and sooner when the font size, the
  // article's first stock row (stnoskip) or the tables' contents change.
  std::unordered_map<int32_t, int> points_;
  std::array<uint64_t, 4> points_basis_ = {};
};

}  // namespace grid

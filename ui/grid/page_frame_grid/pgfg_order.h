// grid::PgfgOrder: ordering of a page-frame grid's source by clicks on a column header, with
// the position and column-order helpers of the page frame (`quickorder`, `indeon`, `poz`,
// `saveorder`, `savedorder`, `corder`, `dborder`, `cie`).
//
// A header cycles: a column whose tag the source's own index has goes ascending, then none; any
// other column goes ascending, descending and none through the tags of the page frame's
// quick-order file "<name>_qord.cdx" (QuickOrder::file_for), each built on first use and reused
// later. The ascending tag is the column's tag name (quick_order_key; with the server back end
// the column's fld and flde), the descending one the same followed by "_D". The record the
// source stood on stays current when it can be reached. The header shows up9.jpg while
// ascending, down9.jpg while descending, nothing otherwise.
//
// Pending changes never go over another station's values: before a tag is built, the changed
// rows of a buffered source are committed through the row-conflict check (commit_checked): a
// row another station or process changed since it was read is told with the conflict message
// of the text box and reverted, the others are committed. When a commit still fails, "Nu se
// creaza index cu modificari neoperate." shows for 0.8 seconds and the order stays as it was.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "ui/grid/grid_widget/column_array.h"
#include "ui/grid/grid_widget/quick_order.h"
#include "ui/grid/query/grid_filter.h"

namespace ui {
class Rights;
}

namespace grid {

class Grid;

inline constexpr std::string_view kUpPicture = "up9.jpg";
inline constexpr std::string_view kDownPicture = "down9.jpg";

// The tag and expression of a column. With the server back end the column's `fld` and `flde`
// (flde empty: the tag name); otherwise quick_order_key of its declaration.
QuickOrderKey pgfg_order_key(const ColumnRow& declared, bool server, std::string_view fld,
                             std::string_view flde);

// The picture a header shows for the arrow, in the graphics folder; empty for none.
std::filesystem::path header_picture(HeaderArrow arrow, const std::filesystem::path& graphics);

// Commits every pending row of the buffered area without overriding other stations: rows
// changed meanwhile are told and reverted (see the header comment). False when a row could
// still not be committed; the pointer is back on the row it was on when that still exists.
bool commit_checked(rt::WorkArea& area, lib::Messages* messages);

// The key CTRL+SHIFT+I: showallhfields is switched off at once, and on only when the operation
// password "showallhfields" ("DblClick va afisa tot") is granted; without a rights object it
// stays off.
inline constexpr std::string_view kShowAllHfieldsText = "DblClick va afisa tot";
void toggle_showallhfields(bool& showallhfields, ui::Rights* rights);

class PgfgOrder {
 public:
  // `messages` may be null (nothing is told).
  PgfgOrder(std::filesystem::path file, lib::Messages* messages)
      : file_(std::move(file)), messages_(messages) {}

  // quickorder: the next step of the column's cycle.
  QuickOrderResult quickorder(rt::WorkArea& area, const QuickOrderKey& key);
  // indeon: builds one tag into the quick-order file and makes it the order; false when
  // refused (pending changes that could not be committed with `forced`, or without it).
  bool indeon(rt::WorkArea& area, const std::string& expression, const std::string& tag, bool desc,
              bool forced);

 private:
  std::filesystem::path file_;
  lib::Messages* messages_;
};

// cie: the key expression of the area's current order; empty without an order.
std::string cie(rt::WorkArea& area);

// poz "save": 0 for an empty source, 1 at its end or beginning, else the record number.
int poz_save(rt::WorkArea& area);
// poz "go": `rn` is lowered to the record count; when it is not 0 that record becomes
// current. Failures are ignored.
void poz_go(rt::WorkArea& area, int& rn);

// ao: the column order kept by saveorder, (display position 1 for the leftmost, control
// source) sorted by position.
using ColumnOrder = std::vector<std::pair<int, std::string>>;
// saveorder: the positions of the grid's columns, whose control sources are `sources`.
ColumnOrder saveorder(const Grid& grid, const std::vector<std::string>& sources);
// savedorder: every column kept in `ao` (found by its control source) takes its position back.
void savedorder(Grid& grid, const std::vector<std::string>& sources, const ColumnOrder& ao);
// corder: the first column whose control source begins with `source` takes the display
// position; true when one was found.
bool corder(Grid& grid, const std::vector<std::string>& sources, std::string_view source,
            int position);
// dborder: for field i of the area in turn, the column whose control source's field part is
// that field takes position i; stops at the first field without a column. True when every
// field had one; false when the area is not open.
bool dborder(Grid& grid, const std::vector<std::string>& sources, const rt::WorkArea* area);

}  // namespace grid

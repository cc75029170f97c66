// grid::QuickOrder: the ordering of a grid window's source by clicks on a column header
// (`quickorder` and `indeon` of the grid window with help pane), without a screen.
//
// A header cycles through no order, ascending (up arrow) and descending (down arrow): a click
// uses the source's own tag of the column when its index has one (and later clicks change
// nothing), else a tag of the window's quick-order file `<window>_qord.cdx`, built on first
// use. The tag is the column's field name in upper case (a computed column: its caption, on
// its declared expression), cut to ten characters; the descending tag takes eight and "_D". The record the source stood on
// stays current when it can be reached. A quick-order file left by another opening (the
// window's query cursor made again) is deleted before the first tag is built on this one.
//
// A tag is not built while a table-buffered source holds unsaved changes: "Nu se creaza index
// cu modificari neoperate." shows for 0.8 seconds and the order stays. Any other failure of a
// build (a tag name the index refuses) is told on the status line, the order unchanged.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "runtime/session/work_area.h"
#include "ui/grid/grid_widget/column_array.h"

namespace grid {

inline constexpr std::string_view kIndexing = "Indexare..";
inline constexpr std::string_view kNoIndexWithChanges =
    "Nu se creaza index cu modificari neoperate.";

enum class HeaderArrow { None, Up, Down };

// The ascending tag of a column and its key expression.
struct QuickOrderKey {
  std::string tag;  // upper case
  std::string expression;
};
QuickOrderKey quick_order_key(const ColumnRow& declared);

// What a click did to the header pictures: when `changed`, every header loses its picture and
// this one shows `arrow`.
struct QuickOrderResult {
  bool changed = false;
  HeaderArrow arrow = HeaderArrow::None;
};

class QuickOrder {
 public:
  // `messages` may be null (nothing is told).
  QuickOrder(std::filesystem::path file, lib::Messages* messages)
      : file_(std::move(file)), messages_(messages) {}

  // <folder>/<window name>_qord.cdx.
  static std::filesystem::path file_for(const std::filesystem::path& folder,
                                        std::string_view window);
  const std::filesystem::path& file() const { return file_; }

  // The window's first set-up on its source: gives the order to restore at the end (`od`:
  // the current order, unless the source's first or second index file already is a
  // quick-order file, then record order); every index file beside the structural one is
  // closed, the quick-order file deleted, and the order `od` set again when it is not the
  // current one.
  std::string start(rt::WorkArea& area);

  // quickorder: one click on the header of the column with this key.
  QuickOrderResult click(rt::WorkArea& area, const QuickOrderKey& key);

  // indeon: builds one tag in the quick-order file (it becomes the current order); false when
  // it was refused, told as the header comment says.
  bool indeon(rt::WorkArea& area, const std::string& expression, const std::string& tag, bool desc);

  // tagex: one of the area's first 50 tags has that name (case ignored).
  static bool tagex(rt::WorkArea& area, std::string_view tag);

 private:
  // Where a tag lies: the source's own (structural) index, the quick-order file.
  struct Found {
    bool own = false;
    bool qord = false;
  };
  Found find(rt::WorkArea& area, std::string_view tag) const;
  void tell(double seconds, std::string_view text) const;

  std::filesystem::path file_;
  lib::Messages* messages_;
};

}  // namespace grid

// ui::ResultView: the rules of the result viewer prezult1 over one open alias, without a screen.
// The window binds its grid, filter box and buttons to it and forwards the user's clicks.
//
// What it keeps, per alias and user, in the option file <alias>.mem of the user's folder: an
// array asave of rows (property expression, value at the last close, default value) for the
// link mode, the frozen columns, the left pane's width, the first visible column, the ordering
// (icoli, icol) and the filter. Switching `set_default` shows the defaults or the saved
// values; closing writes the values in force.
//
// Ordering: one tag per column and direction in prezult.cdx of the ordering folder, made on
// demand ("a" ascending, "d" descending after the field name); the file is deleted when a
// viewer starts. A header click cycles none, descending, ascending, none.
//
// Filters are conditions of the expression language applied as the alias's filter only. A text
// that is not a valid condition over the alias (does not parse, names an unknown field, is not
// logical) is refused with a message and the filter in force stays.
//
// Calendar mode is not built: no caller of it exists.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/value.h"
#include "ui/result/typed_filter.h"

namespace ui {

// One row of the option file's asave array.
struct SavedProperty {
  std::string expr;  // the property, as the form set names it
  rt::Value saved;   // value at the last close
  rt::Value def;     // default value
};

// The messages of the viewer.
inline constexpr std::string_view kMemoInactive = "Inactiva pt campuri \"memo\". Apasati o tasta..";
inline constexpr std::string_view kIndexing = "Indexare..";
inline constexpr std::string_view kIncompatible = ".mem incompatibil!";
inline constexpr std::string_view kQuickFilterTitle = "Filtru rapid";

class ResultView {
 public:
  // The viewer over `alias` of `session`: `rspath` is the folder of the ordering index,
  // `option_file` the full name of <alias>.mem. Deletes prezult.cdx in `rspath` (a failure is
  // ignored), then reads the option file (restfrom).
  ResultView(rt::Session& session, lib::Messages& messages, std::string alias,
             std::filesystem::path rspath, std::filesystem::path option_file);

  // The option file of `alias` for user `uname` under the folder that holds the user folders.
  static std::filesystem::path option_file_for(const std::filesystem::path& users_root,
                                               std::string_view uname, std::string_view alias);

  const std::string& alias() const { return alias_; }

  // Properties the option file keeps, bound by the window.
  int linkmode = 1;
  int lockcolumns = 0;       // frozen columns of the right pane
  int lockcolumnsleft = 0;   // frozen columns of the left pane
  int partition = 0;         // width of the left pane; 0: none
  int leftcolumn = 1;        // first visible column of the right pane
  int view = 2;              // left-pane layout x 2 + right-pane layout (0 across, 1 down)
  bool left_active = false;  // the active pane is the left one

  // Ordering.
  int icoli() const { return icoli_; }
  const std::string& icol() const { return icol_; }
  // Setting icol: the ordering cycle. An empty name ends any order.
  rt::Status set_icol(std::string_view column);
  // A header click on the column of field `field`: nothing in the left pane; a memo column
  // is refused with the wait message; otherwise set_icol.
  rt::Status header_click(std::string_view field);

  // Filters.
  const std::string& flt() const { return flt_; }
  // Applies `condition` (empty: no filter); false, with a message, when it is refused.
  bool set_flt(std::string_view condition);
  void rfilt() { set_flt(""); }
  // Alt + right click on field's header: not empty, then empty, then not empty...
  bool toggle_empty_rows(std::string_view field);
  // The distinct values of `field` in the alias (the pick list of the quick filter), in the
  // order they first occur; a memo field is refused with the wait message (empty list).
  rt::Result<std::vector<rt::Value>> quick_filter_values(std::string_view field);
  // The condition that `field` equals `value`, as the quick filter writes it.
  static std::string quick_filter_condition(std::string_view field, const rt::Value& value);
  bool apply_quick_filter(std::string_view field, const rt::Value& value);
  // The width of the quick filter's list for these values.
  static int quick_filter_width(const std::vector<rt::Value>& values);

  // Link mode and view.
  void cycle_linkmode() { linkmode = (linkmode + 1) % 3; }
  bool links_panes() const { return linkmode == 1; }
  void flip_view();                 // the active pane flips between across and down
  bool active_pane_across() const;  // what the chview button shows
  // Double click in a cell of a column captioned `caption`: opens or closes the left pane
  // unless the caption begins with "_".
  void cell_double_click(std::string_view caption);
  // Ctrl + right click on column `n` (1-based): freezes up to it, or unfreezes.
  void freeze_to(int n);

  // Configurations.
  bool is_default() const { return default_; }
  // Shows the defaults (true) or the saved values (false); applies them only when the value
  // changes. A row that cannot be applied deletes the option file.
  void set_default(bool value);
  const std::vector<SavedProperty>& asave() const { return asave_; }

  // Closing: the right pane becomes active, icoli 0 when no column is ordered, and the option
  // file is written.
  rt::Status close();

 private:
  rt::Status setorder(std::string_view field, std::string_view direction);
  rt::Status restfrom();
  rt::Status saveto();
  rt::Status apply(const std::string& expr, const rt::Value& value);
  rt::Result<rt::FieldInfo> field_info(std::string_view field) const;
  rt::Result<rt::WorkArea*> area() const;

  rt::Session& session_;
  lib::Messages& messages_;
  std::string alias_;
  std::filesystem::path rspath_;
  std::filesystem::path option_file_;
  int icoli_ = 0;
  std::string icol_;
  std::string flt_;
  bool default_ = true;
  std::vector<SavedProperty> asave_;
};

}  // namespace ui

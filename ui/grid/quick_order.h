// grid::QuickOrder: the ordering of a browse window's grid source by clicks on a column's
// header, without widgets. Each click on one column moves it along no order -> ascending
// (up arrow) -> descending (down arrow) -> no order; a click on another column starts that
// column's cycle. The tags live in the window's quick-order file `<window>_qord.cdx` in the
// given folder: the column's field name in upper case for ascending order, the same followed
// by "_D" for descending; a computed column's tag is named after its caption in upper case
// and built on its declared expression. A column whose field has a tag in the source's own
// index uses that tag ascending, and further clicks on it change nothing.
//
// A tag is built (and becomes the order) only while the source holds no unsaved changes of
// table buffering: otherwise "Nu se creaza index cu modificari neoperate." is shown for 0.8
// seconds and the order stays as it was. A table-buffered source is switched to row
// buffering for the build and back afterwards. The record that was current stays current
// (none when the pointer was at the end).
#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "runtime/base/error.h"
#include "ui/messages/messages.h"

namespace rt {
class WorkArea;
}

namespace grid {

struct QuickOrderColumn {
  std::string field;       // the field name (the part of the control source after the dot)
  std::string caption;     // the header caption
  std::string expression;  // the declared expression of a computed column
  bool computed = false;   // declared alias "<>" or "<[..."
};

enum class QuickOrderArrow { None, Up, Down };

class QuickOrder {
 public:
  QuickOrder(std::filesystem::path folder, std::string window_name);

  // <folder>/<window>_qord.cdx
  const std::filesystem::path& file() const { return file_; }
  static bool is_quick_order_file(std::string_view path);
  // The ascending tag's name of a column (its descending tag: eight of it and "_D").
  static std::string tag_name(const QuickOrderColumn& column);

  // The first set-up: the old quick-order file goes, so a new window starts without its tags.
  void start();

  // One header click; the arrow the header shows afterwards. Headers of other columns show
  // none after a change. `changed` false: the order stayed (a refused build, or the source's
  // own tag clicked again).
  struct Click {
    QuickOrderArrow arrow = QuickOrderArrow::None;
    bool changed = false;
  };
  rt::Result<Click> click(rt::WorkArea& area, const QuickOrderColumn& column,
                          ui::Messages* messages);

  // The tags this object built in the quick-order file (upper case).
  const std::set<std::string>& built() const { return built_; }

 private:
  rt::Status indeon(rt::WorkArea& area, const std::string& expression, const std::string& tag,
                    bool descending, ui::Messages* messages);

  std::filesystem::path file_;
  std::set<std::string> built_;
};

}  // namespace grid

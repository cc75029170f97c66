// grid::Fgwg (`FGWG`): a modal pick window (Frmgw1) over a query whose parts the caller
// writes. One column per field of a comma list, captioned with the field's name and 50 pixels
// wide; the grid is filled from the statement made of the given parts (fields, from, join,
// where, order) exactly as they stand: the window builds no query of its own. Unless it is a
// full-width window, its first set-up narrows it to its columns (doshrink1: their width plus
// 41, at most the screen, kept centred).
#pragma once

#include <string>

#include "ui/grid/windows/pick_window.h"

namespace grid {

// The query parts of the window, as the caller writes them.
struct FgwgParts {
  std::string fields;  // "select ..." with its column list
  std::string from;
  std::string join;
  std::string where;
  std::string order;
};

class Fgwg : public Frmgw1 {
 public:
  Fgwg(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts,
       std::string_view field_list, FgwgParts parts, std::string name = "fgwg",
       QWidget* parent = nullptr);

  // The columns' total width (what the window is narrowed to, less 41).
  int columns_width() const;

 protected:
  // The parts are used as they stand.
  void mksqls() override {}
  void readwh() override;
};

}  // namespace grid

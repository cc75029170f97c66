// ui::AliasBrowseWindow: the browse window of the back-end switch and of the local clean-ups
// (sql::AliasBrowse): a grid over every field of one open alias, titled as the caller says,
// with an "Ok" button (Escape too) that closes it. An editable browse lets the user change
// the rows in place (lower-case column captions); a read-only one shows them only (upper-case
// captions). The rows stay in the caller's cursor, which the window never closes.
//
// alias_browse() is the hook the logic takes: each call shows a modal window and returns when
// it closes; an alias that is not open shows nothing.
#pragma once

#include <string_view>

#include "data/sql/local_maintenance/alias_browse.h"
#include "ui/base/controls/small_classes.h"
#include "ui/base/forms/frm.h"
#include "ui/base/work_areas/grd.h"

namespace ui {

class AliasBrowseWindow : public Frm {
 public:
  AliasBrowseWindow(FormEnv env, rt::WorkArea& area, std::string_view title, bool editable,
                    QWidget* parent = nullptr);

  Grd* grid() const { return grid_; }
  Cmd* ok_button() const { return ok_; }

 private:
  Grd* grid_ = nullptr;
  Cmd* ok_ = nullptr;
};

sql::AliasBrowse alias_browse(FormEnv env, QWidget* parent = nullptr);

}  // namespace ui

// ui::Egysorchange (`egysorchange`): a form with one grid, Grid1, over the record source
// "clfn" unless the window sets another, without deletion marks, row height 15, with a
// vertical scroll bar; the form takes the grid's size at start. boldlist makes bold the
// columns whose field, written "." followed by the field name, stands in the list
// (".fldo.nrdo" makes fldo and nrdo bold); the window sets it before it declares the columns
// through add_column. bold_fields() reads such a list.
#pragma once

#include <QDialog>
#include <set>
#include <string>
#include <string_view>

#include "ui/base/work_areas/work_area_model.h"

namespace ui {

class Grd;

std::set<std::string> bold_fields(std::string_view boldlist);

class Egysorchange : public QDialog {
 public:
  explicit Egysorchange(QWidget* parent = nullptr);

  std::string recordsource = "clfn";
  Grd* grid1;

  void set_boldlist(std::string list);
  // Declares a column of Grid1, bold when its field stands in boldlist.
  rt::Status add_column(GridColumn c);
  const std::string& boldlist() const { return boldlist_; }
  // Whether the column whose control source is `source` is bold.
  bool is_bold(std::string_view source) const;

 private:
  std::string boldlist_;
  std::set<std::string> bold_;
};

}  // namespace ui

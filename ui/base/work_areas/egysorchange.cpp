#include "ui/base/work_areas/egysorchange.h"

#include <QHeaderView>

#include "runtime/value/ascii.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/work_areas/grd.h"

namespace ui {

std::set<std::string> bold_fields(std::string_view list) {
  std::set<std::string> out;
  size_t i = 0;
  while ((i = list.find('.', i)) != std::string_view::npos) {
    const size_t b = ++i;
    while (i < list.size() && list[i] != '.' && list[i] != ',' && list[i] != ' ') ++i;
    if (i > b) out.insert(rt::ascii_lower(list.substr(b, i - b)));
  }
  return out;
}

Egysorchange::Egysorchange(QWidget* parent) : QDialog(parent) {
  setObjectName("egysorchange");
  grid1 = child<Grd>(this);
  grid1->setObjectName("Grid1");
  grid1->verticalHeader()->setDefaultSectionSize(15);
  grid1->verticalHeader()->hide();
  grid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  resize(grid1->size());
}

void Egysorchange::set_boldlist(std::string list) {
  boldlist_ = std::move(list);
  bold_ = bold_fields(boldlist_);
}

rt::Status Egysorchange::add_column(GridColumn c) {
  if (is_bold(c.source)) c.dynamic_fontbold = ".T.";
  return grid1->add_column(std::move(c));
}

bool Egysorchange::is_bold(std::string_view source) const {
  const size_t dot = source.rfind('.');
  const std::string field =
      rt::ascii_lower(dot == std::string_view::npos ? source : source.substr(dot + 1));
  return bold_.count(field) > 0;
}

}  // namespace ui

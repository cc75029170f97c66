/*
 * Builds a pick window from a comma list of fields and ready-made query parts. The constructor
 * turns the list into columns and stores the parts where the base class expects them. After the
 * base set-up, readwh() measures the visible columns and narrows the window unless it is
 * full-width.
 */
#include "ui/grid/windows/fgwg.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>

#include "shell/helpers/main_helpers.h"

namespace grid {

namespace {

std::string trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace

Fgwg::Fgwg(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts,
           std::string_view field_list, FgwgParts parts, std::string name, QWidget* parent)
    : Frmgw1(env, session, hosts, std::move(name), parent) {
  size_t pos = 0;
  // The <= lets the piece after the last comma be handled too. For " artnr, denu ,cant," that
  // piece is empty and is skipped, leaving three columns.
  while (pos <= field_list.size()) {
    size_t comma = field_list.find(',', pos);
    if (comma == std::string_view::npos) comma = field_list.size();
    const std::string field = trim(field_list.substr(pos, comma - pos));
    if (!field.empty()) fillarray("", field, field, 50);
    pos = comma + 1;
  }
  sql.cflds = std::move(parts.fields);
  sql.cfrom = std::move(parts.from);
  sql.cjoin = std::move(parts.join);
  sql.cwhere = std::move(parts.where);
  sql.cordeby = std::move(parts.order);
  set_rstype(3);
}

int Fgwg::columns_width() const {
  int width = 0;
  // The cast is needed to call grd1() from a const method; the grid is only read here.
  auto& grid = const_cast<Fgwg*>(this)->grd1();
  for (int i = 0; i < static_cast<int>(columns().size()); ++i)
    if (!grid.isColumnHidden(i)) width += grid.columnWidth(i);
  return width;
}

void Fgwg::readwh() {
  Frmgw1::readwh();
  if (fullwidth) return;
  // Falls back to the primary screen, and to a width of 1024 when there is none.
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  const int screen_width = s ? s->availableGeometry().width() : 1024;
  // Three columns of 50 give 150 and a width of 191; a window 700 wide at x 100 then moves to 100
  // + 509 / 2 = 354. Top and height are kept.
  const shell::FormGeometry g = shell::shrink_to_columns(columns_width(), width(), x(),
                                                         screen_width, kind() == Kind::TopLevel);
  setGeometry(g.left, y(), g.width, height());
}

}  // namespace grid

/*
 * Puts a grid over an open work area in a modal window and writes an unfinished edit back before
 * closing. The hook looks the alias up at each call, builds the window on the stack and blocks in
 * exec(), so the area has to stay open until the user closes it.
 */
#include "ui/structure/alias_browse_window.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <string>

#include "runtime/value/ascii.h"
#include "ui/base/display/qt_text.h"

namespace ui {

AliasBrowseWindow::AliasBrowseWindow(FormEnv env, rt::WorkArea& area, std::string_view title,
                                     bool editable, QWidget* parent)
    : Frm(env, parent) {
  setObjectName("alias_browse");
  setWindowTitle(to_q(title, env.code_page));
  set_kind(Kind::Modal);
  resize(760, 420);
  auto* outer = new QVBoxLayout(this);
  grid_ = new Grd(this);
  outer->addWidget(grid_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ok_ = new Cmd(this);
  ok_->setText("Ok");
  buttons->addWidget(ok_);
  outer->addLayout(buttons);
  // Escape goes the way of "Ok", so it commits a pending edit too.
  set_cancel_button(ok_);

  grid_->set_source(area);
  for (const rt::FieldInfo& f : area.afields()) {
    GridColumn c;
    c.caption = editable ? rt::ascii_lower(f.name) : rt::ascii_upper(f.name);
    c.source = rt::ascii_lower(f.name);
    c.writable = editable;
    (void)grid_->add_column(std::move(c));
  }
  (void)area.go_top();
  // go_top() moved the pointer of the area, not the grid's current row, so the two are brought
  // together here.
  grid_->sync_to_pointer();
  QObject::connect(ok_, &QAbstractButton::clicked, this, [this] {
    if (WorkAreaModel* m = grid_->source(); m && m->pending() > 0) (void)m->commit();
    release();
  });
}

sql::AliasBrowse alias_browse(FormEnv env, QWidget* parent) {
  return [env, parent](rt::Session& session, std::string_view alias, std::string_view title,
                       bool editable) {
    rt::WorkArea* area = session.area(alias);
    if (area == nullptr) return;
    AliasBrowseWindow w(env, *area, title, editable, parent);
    w.exec();
  };
}

}  // namespace ui

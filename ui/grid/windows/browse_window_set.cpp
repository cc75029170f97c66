/*
 * Opens, places, shows and closes a group of grid windows held by one form set. A map finds a
 * window by its key and a list keeps the keys in order of adding; doadd and doremove change both,
 * so the two stay in step. A removed window stays in the form set, so the form count that names
 * are built from doesn't drop.
 */
#include "ui/grid/windows/browse_window_set.h"

#include <QScreen>

#include "lib/browse/browse_layout.h"

namespace grid {

Fgws::Fgws(ui::Frms& frmset, Maker maker, std::string base)
    : ofrmset(frmset), fclass(std::move(maker)), namebase(std::move(base)) {}

std::string Fgws::newname() const { return namebase + std::to_string(ofrmset.forms().size() + 1); }

std::string Fgws::xname(const std::string& key) const {
  const Frmgw* w = window(key);
  return w ? w->name() : std::string();
}

Frmgw* Fgws::window(const std::string& key) const {
  auto it = windows_.find(key);
  return it == windows_.end() ? nullptr : it->second;
}

// The kept arguments are replaced even when no window comes of the call and null is returned.
Frmgw* Fgws::doadd(std::vector<rt::Value> arguments) {
  (void)doaddparams.remove(-1);
  for (size_t i = 0; i < arguments.size(); ++i) {
    (void)doaddparams.add(arguments[i], "m.p" + std::to_string(i + 1));
  }
  if (!fclass) return nullptr;
  std::unique_ptr<Frmgw> made = fclass(newname(), arguments);
  if (!made) return nullptr;
  const size_t before = order_.size();
  const Frmgw* last = before > 0 ? window(order_.back()) : nullptr;
  Frmgw& w = ofrmset.add(std::move(made));
  // Taken after the add, so it is one ahead of the window's name: in an empty form set the first
  // window is named fgw1 and keyed fgw2.
  const std::string key = newname();
  br_fgw_modeless(w, key, true);
  w.istitlebar = true;
  w.setWindowFlag(Qt::WindowCloseButtonHint, false);
  w.setWindowTitle(QString::fromStdString("#" + std::to_string(before)));
  if (last) {
    const QScreen* s = w.screen();
    const QRect geo = s ? s->geometry() : QRect(0, 0, 1024, 768);
    const lib::WindowPlace at = lib::fgws_place({last->y(), last->x()}, w.width(), w.height(), offs,
                                                geo.width(), geo.height());
    w.move(at.left, at.top);
  }
  windows_[key] = &w;
  order_.push_back(key);
  return &w;
}

void Fgws::doshow(const std::string& key) {
  Frmgw* w = window(key);
  if (!w) return;
  w->show();
  w->raise();
  w->activateWindow();
}

void Fgws::doremove(const std::string& key) {
  Frmgw* w = window(key);
  if (!w) return;
  const std::string alias = w->rstype() == 1 ? w->grsource : w->cursor_name();
  if (w->session().used(alias)) (void)w->session().close(alias);
  w->hide();
  windows_.erase(key);
  std::erase(order_, key);
}

void Fgws::inchidetot() {
  // Works on a copy because doremove() erases from order_ during the loop.
  const std::vector<std::string> keys = order_;
  for (const std::string& key : keys) doremove(key);
}

}  // namespace grid

/*
 * Passes the calls of the window's life on to the widget in window_, mostly as one call on the
 * window or its model. The host fills window_ later and may release it, so the calls test it and
 * do nothing while it is empty.
 */
#include "ui/flows/autoissue/cout_det_calls.h"

#include <QPushButton>
#include <QTimer>

namespace ui {

// The text itself is not shown: the window builds its own title, and just the modified mark at the
// end of the text is taken from here.
void CoutDetCalls::set_title(const std::string& text, bool red) {
  (void)red;
  if (window_) window_->set_modified(text.ends_with(flows::kModifiedMark));
}

void CoutDetCalls::phase_controls(bool shown) {
  if (!window_) return;
  window_->config_button().setVisible(shown);
  for (int i = 0; i < 4; ++i) window_->phase_box(i).setVisible(shown);
}

void CoutDetCalls::phase_caption(int phase, bool red) {
  if (window_)
    window_->phase_box(phase).setStyleSheet(red ? "color: rgb(255,0,0)" : "color: rgb(0,0,0)");
}

void CoutDetCalls::expand_all(bool on) {
  if (window_) (void)window_->model().set_expandall(on);
}

void CoutDetCalls::collapse_all_queued() {
  // The window is the timer's context, so Qt drops the queued call if that window is destroyed
  // first.
  QTimer::singleShot(0, window_.get(), [this] {
    if (window_) (void)window_->model().set_expandall(false);
    if (window_) window_->redraw();
  });
}

void CoutDetCalls::lots_with_quantity(bool on) {
  // An unchanged filter is left alone, so the model isn't told to rebuild for nothing.
  if (window_ && window_->model().coutonly() != on) (void)window_->model().set_coutonly(on);
}

void CoutDetCalls::c_tot() {
  if (window_) window_->c_tot();
}

void CoutDetCalls::poz_save(bool block) {
  if (window_) (void)window_->model().poz("save", block);
}

void CoutDetCalls::poz_go(bool block) {
  if (window_) (void)window_->model().poz("go", block);
}

void CoutDetCalls::redraw() {
  if (window_) window_->redraw();
}

void CoutDetCalls::focus_grid() {
  if (!window_ || keep_focus()) return;
  window_->grd1().setFocus();
  const int c = window_->model().column("tcant");
  if (c >= 0 && window_->table().rowCount() > 0)
    window_->grd1().setCurrentIndex(window_->table().index(0, c));
}

void CoutDetCalls::freeze(bool on) {
  if (window_) window_->setUpdatesEnabled(!on);
}

void CoutDetCalls::hide() {
  if (window_) window_->hide();
}

void CoutDetCalls::save_layout() {
  if (window_) window_->save_layout();
}

}  // namespace ui

// ui::CoutDetCalls: the calls of the issue detail window's life (flows::CoutDetWindow) on the
// window (ui::CoutDetWindow) that a host makes in its load(): the title's modified mark, the
// phase boxes and their captions, expanding and collapsing, the lots with a quantity, the
// totals, the position, redrawing and the focus on the tcant column. Each host adds how the
// window is made, shown, released and how it confirms.
#pragma once

#include <memory>
#include <string>

#include "flows/autoissue/cout_det_life.h"
#include "ui/flows/autoissue/cout_det_window.h"

namespace ui {

class CoutDetCalls : public flows::CoutDetWindow {
 public:
  bool visible() const override { return window_ && window_->isVisible(); }
  void set_title(const std::string& text, bool red) override;
  void phase_controls(bool shown) override;
  void phase_caption(int phase, bool red) override;
  void expand_all(bool on) override;
  void collapse_all_queued() override;
  void lots_with_quantity(bool on) override;
  void renumber() override { redraw(); }
  void c_tot() override;
  void poz_save(bool block) override;
  void poz_go(bool block) override;
  void redraw() override;
  void focus_grid() override;
  void freeze(bool on) override;
  void refresh_enabled(bool on) override { (void)on; }
  void hide() override;
  void save_layout() override;

  ui::CoutDetWindow* window() const { return window_.get(); }

 protected:
  // The grid keeps its focus where it is.
  virtual bool keep_focus() const { return false; }

  std::unique_ptr<ui::CoutDetWindow> window_;
};

}  // namespace ui

/*
 * Wraps the thermometer window in the library's progress interface and registers a maker of such
 * displays as the default. Both the parent and the window are held by QPointer, which turns null
 * when Qt destroys the object.
 */
#include "ui/grid/windows/thermo_progress.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>

#include "lib/browse/default_progress.h"
#include "ui/base/dialogs/thermo.h"

namespace grid {
namespace {

class ThermoDisplay : public lib::ProgressDisplay {
 public:
  ThermoDisplay(std::string_view caption, uint32_t total, QWidget* parent)
      : thermo_(new ui::Thermo(std::string(caption), static_cast<int>(total), {}, parent)) {
    thermo_->show();
  }
  ~ThermoDisplay() override {
    if (thermo_.isNull()) return;
    thermo_->complete();
    delete thermo_.data();
  }
  void step(uint32_t done, uint32_t total) override {
    if (thermo_.isNull()) return;
    // The 64-bit product cannot wrap; with a total of 1000, 5 done gives 0 percent and is skipped,
    // 10 gives 1 and moves the bar to 10.
    const uint64_t percent = total == 0 ? 100 : uint64_t{done} * 100 / total;
    if (percent == shown_percent_ && done != total) return;
    shown_percent_ = percent;
    thermo_->update(static_cast<int>(done));
  }

 private:
  QPointer<ui::Thermo> thermo_;
  uint64_t shown_percent_ = 0;
};

}  // namespace

void register_thermo_progress(QWidget* parent) {
  QPointer<QWidget> owner(parent);
  lib::set_default_progress(
      [owner](std::string_view caption, uint32_t total) -> std::unique_ptr<lib::ProgressDisplay> {
        // A parent that went leaves the window on its own rather than under a dead widget.
        return std::make_unique<ThermoDisplay>(caption, total, owner.data());
      });
}

}  // namespace grid

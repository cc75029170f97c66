// ui::Stopwatch (`stopwatch`): a running clock shown as hours:minutes:seconds in the labels
// lblhours, lblMinutes and lblSeconds ("00" each) between the separators ":". start enables
// its timer (1000 ms) and shows the labels in start_color (black) and italics; stop disables
// it and shows them in stop_color (grey 122,122,122) and upright. Each tick runs increment():
// the shown time becomes the time run so far, measured on the monotonic clock (so a missed
// or late tick, or midnight, does not put it wrong), the display is updated and
// elapsedseconds = hours x 3600 + minutes x 60 + seconds; then on_tick runs (the warehouse
// terminals' own handling). reset sets the count to 0 without stopping.
#pragma once

#include <functional>

#include "ui/base/controls/cntn.h"
#include "ui/base/display/colour.h"
#include "ui/base/timing/tmr.h"

namespace ui {

class Stopwatch : public Cntn {
 public:
  explicit Stopwatch(TimeSource& time = system_time(), QWidget* parent = nullptr);

  void start();
  void stop();
  void reset();
  void increment();
  void updatedisplay();

  int nsec = 0, nmin = 0, nhour = 0;
  long elapsedseconds = 0;

  Colour start_color() const { return start_color_; }
  Colour stop_color() const { return stop_color_; }
  // Recolours at once when the clock shows that colour now.
  void set_start_color(Colour c);
  void set_stop_color(Colour c);

  std::function<void()> on_tick;

  Tmr tmr;
  Lbl* lblhours;
  Lbl* lblMinutes;
  Lbl* lblSeconds;
  Lbl* lblSeparator1;
  Lbl* lblSeparator2;

 private:
  void paint_labels();
  long before_ = 0;  // seconds run before the current start
  Colour start_color_ = rgb(0, 0, 0);
  Colour stop_color_ = rgb(122, 122, 122);
};

}  // namespace ui

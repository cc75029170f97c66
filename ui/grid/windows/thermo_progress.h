// register_thermo_progress: makes the standard thermometer window (ui::Thermo) the progress
// display of the library's long loops whose caller gives no progress of its own (lib/
// default_progress.h). The main program calls it once, after its main window is made.
//
// Each loop gets a window of its own, captioned as the loop asks and counting to its total;
// the bar moves on every whole percent (and on the last record), so a long cursor does not
// repaint per row. The window goes when the loop drops its display, also when the loop stops
// early. A parent that is gone by then is no harm: the window is only deleted while it lives.
#pragma once

class QWidget;

namespace grid {

void register_thermo_progress(QWidget* parent = nullptr);

}  // namespace grid

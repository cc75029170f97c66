/*
 * Gives the pickers a modal browse and the active window's name; `browse` is captured by reference
 * and must outlive them.
 */
#include "ui/lists/lookups/list_pickers_browse.h"

#include <QApplication>
#include <QWidget>

namespace ui {

void attach(lists::ListPickers& pickers, FltBrowse& browse) {
  pickers.browse = [&browse](const lists::PickerBrowse& b) { return browse.browker(b); };
  pickers.top_window = [] {
    QWidget* w = QApplication::activeWindow();
    return w ? w->objectName().toStdString() : std::string();
  };
}

}  // namespace ui

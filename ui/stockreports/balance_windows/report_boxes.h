// stockui::report_box_event: the boxes of a report dialog as the user leaves and enters them.
// A picker box (a place, a group) opens its list on a right click, on Ctrl+Enter or when it
// is left holding other text than it took the focus with; a date box is read when it is left
// with other text. `on_entry` keeps the box's text from the moment it took the focus.
#pragma once

#include <functional>
#include <string>

class QEvent;
class QLineEdit;

namespace stockui {

struct ReportBox {
  QLineEdit* box = nullptr;
  bool picker = false;
  std::function<void()> pick;        // picker boxes
  std::function<void()> take_dates;  // date boxes
};

// Answers true when the event was taken (the dialog passes it on otherwise).
bool report_box_event(const ReportBox& b, QEvent* e, std::string& on_entry);

// Whether the event is Ctrl+Enter (either Enter key).
bool ctrl_enter(QEvent* e);

}  // namespace stockui

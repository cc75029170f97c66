// stockui::pick_list: the pop-up list of a text-style picker: the entries in a modal list
// named `name`, standing on `start`; Enter or a double click chooses the entry and closes the
// list, Esc closes it without a choice. Entries may carry a text colour of their own.
#pragma once

#include <QColor>
#include <QString>
#include <optional>
#include <vector>

class QWidget;

namespace stockui {

struct PickEntry {
  QString text;
  std::optional<QColor> colour;
};

std::optional<int> pick_list(QWidget* parent, const char* name, const QString& title,
                             const std::vector<PickEntry>& entries, int start);

}  // namespace stockui

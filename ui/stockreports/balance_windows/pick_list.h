// stockui::pick_list: the pop-up list of a text-style picker: the entries in a modal list
// named `name`, standing on `start`; Enter or a double click chooses the entry and closes the
// list, Esc closes it without a choice.
#pragma once

#include <QString>
#include <optional>
#include <vector>

class QWidget;

namespace stockui {

std::optional<int> pick_list(QWidget* parent, const char* name, const QString& title,
                             const std::vector<QString>& entries, int start);

}  // namespace stockui

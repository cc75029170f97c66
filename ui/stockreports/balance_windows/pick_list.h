// stockui::pick_list: the pop-up list of a text-style picker: the entries in a modal list
// named `name`, standing on `start`; Enter or a double click chooses the entry and closes the
// list, Esc closes it without a choice.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace stockui {

std::optional<int> pick_list(QWidget* parent, const char* name, const QString& title,
                             const std::vector<QString>& entries, int start);

// The title centred in 37 positions between horizontal lines.
QString title_line(const std::string& title);
// The first of `names` that begins with `typed` (case counts); 0 when none does.
int position_of(const std::vector<std::string>& names, const std::string& typed);

}  // namespace stockui

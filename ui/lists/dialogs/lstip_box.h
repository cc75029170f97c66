// The list-type box of the class-based list dialogs (LSTIPWH / LSTIPV): entering it runs
// `entered` (the driver keeps the code of the current list type); while it has the focus the
// right mouse button acts as Ctrl+Enter, and leaving it gives the button back.
#pragma once

#include <functional>

class QComboBox;

namespace ui {

void watch_lstip_box(QComboBox* box, std::function<void()> entered);

}  // namespace ui

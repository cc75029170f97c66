// setuserfont: gives a widget the user's font (shell/users/users_table.h: the name, size and style
// letters of the user's font setting): its name and size, bold when the style holds "B",
// italic when it holds "I".
#pragma once

#include <QWidget>

#include "shell/users/users_table.h"

namespace grid {

void setuserfont(QWidget& object, const shell::SessionFont& font);

}  // namespace grid

// "Tranzactii posibile" of the user edit window: the table of document kinds allowed per user
// (`usersft` of the users folder, in the order of its tag ncc) filtered to the user on screen,
// in a browse window (grid::Wbr1) titled "[" + name + "]: tranzactii posibile"; the columns and
// who may edit ok are shell::usersft_browse's. The table is open only while the window is.
//
// Object name of the window for tests: "wbr_usersft".
#pragma once

#include <string>
#include <string_view>

#include "shell/users/usersft_browse.h"

class QWidget;

namespace ui {

// False, told on the status line naming the table, when the table cannot be opened.
bool usersft_window(rt::Session& session, lib::Messages& messages, const std::string& u_path,
                    const shell::Editor& editor, std::string_view name, int shown_level,
                    QWidget* parent = nullptr);

}  // namespace ui

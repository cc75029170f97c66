// "Tranzactii posibile" of the user edit window: the document kinds allowed to the user on
// screen, shown from the table `usersft` (kinds_per_user.h) in a browse window.
//
// The browse shows the columns cdetr, cdotr, ulevel, level and ok, the first two highlighted,
// rows whose ok is false in grey RGB(122,122,122); ok is editable only by the editors
// may_edit_kind_ok allows for the level shown. The rows are those of the user on screen: his
// name goes into the filter as a quoted literal, never as expression text, and a name no
// literal delimiter can hold gives no filter at all (`filter` empty, nothing is shown).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/users/user_admin.h"

namespace shell {

struct UsersftBrowse {
  std::string title;    // "[" + trimmed name + "]: tranzactii posibile"
  std::string options;  // the option text of the browse window
  std::string filter;   // the rows of that user
};

// None when the name cannot be written as a literal.
std::optional<UsersftBrowse> usersft_browse(const Editor& editor, std::string_view name,
                                            int shown_level);

}  // namespace shell

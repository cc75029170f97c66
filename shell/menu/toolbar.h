// The main toolbar `otbar` as data: its controls left to right, each button with the command
// it runs through doif (its own, not the menu row's) and whether it hides the toolbar while
// it runs. A button's picture and level come from the menu row whose `toolbar` column names
// it; buttons are never disabled by level, doif checks the level when one is pressed. A
// button no menu row names runs for the root user only.
//
// The firm chooser may be entered only by users of levels 1 to 3 ("Operatia necesita nivel
// 1,2,3" for the others).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "shell/menu/main_menu.h"

namespace shell {

enum class ToolKind { Separator, Button, FirmChooser, VersionLabel, BackEndLabel, BufferLabel };

struct ToolbarControl {
  ToolKind kind = ToolKind::Separator;
  std::string name;     // "go", "iesi", ...; lower case
  std::string caption;  // "\<" marks the access key
  std::string tooltip;
  std::string command;  // the command doif runs
  std::string picture;
  std::optional<int> ulevel;  // from the menu row naming the button
  // The level doif checks: the row's, or root only without a row.
  int level() const { return ulevel.value_or(1); }
};

inline constexpr std::string_view kFirmChooserNeedsLevel = "Operatia necesita nivel 1,2,3";

// The controls with the pictures and levels of the menu rows.
std::vector<ToolbarControl> toolbar_controls(const std::vector<MenuRow>& rows);

// The button of that name, null when none.
const ToolbarControl* toolbar_button(const std::vector<ToolbarControl>& controls,
                                     std::string_view name);

// Entering the firm chooser: true for levels 1 to 3, else the message and false.
bool firm_chooser_allowed(int ulevel, lib::Messages& messages);

// The back-end label Lblsqlx: on the server "....." , the server kind in capitals and the
// session code, with a border; on local tables the three lines "", "ODBC", "info" and their
// tool tip for a root user, nothing for others.
struct BackEndLabel {
  std::string caption;
  std::string tooltip;
  bool border = false;
};
BackEndLabel backend_label(bool issqs, int ulevel, std::string_view server_kind,
                           long long sessioncod);

// show_userinfo's station label: the station, "\" and the account.
std::string station_label(std::string_view station, std::string_view account);

// show_userinfo's user label: the name without blanks, "-" and the level's type.
std::string user_label(std::string_view uname, int ulevel, std::string_view ugrup);

}  // namespace shell

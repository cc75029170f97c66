// The menu command of the VAT rate edit, "do tvaini with 'edit'": tvaini_edit_command over the
// program root's tvaini.dbf, its operation password (TVAINI) asked through the rights of the
// running session (ui::ProgramRights), so that the command works from the menu and the toolbar
// as any other. The list keeps its layout between uses for the life of the program.
#pragma once

#include <QByteArray>
#include <memory>
#include <string_view>

#include "shell/startup/login_loop.h"
#include "ui/base/forms/frm.h"

class QWidget;

namespace ui {

inline constexpr std::string_view kTvainiEditCommand = "do tvaini with 'edit'";
// The title the operation password window gets for the edit.
inline constexpr std::string_view kTvainiPasswordTitle = "Cote TVA admise";

// Registers the command in the program's command registry. `rights` and `parent` must live as
// long as the program.
void add_tvaini_edit_command(shell::Program& program, Rights& rights, QWidget* parent = nullptr);

}  // namespace ui

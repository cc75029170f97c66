/*
 * Registers the VAT rate edit as a menu command that runs tvaini_edit_command with the program's
 * own session, messages and rights.
 */
#include "ui/shell/vat_rates_menu.h"

#include "data/table_opening/folder_roles.h"
#include "ui/shell/vat_rates_command.h"

namespace ui {

void add_tvaini_edit_command(shell::Program& program, Rights& rights, QWidget* parent) {
  // Shared with the registered command, which outlives this function, so each use finds the layout
  // left by the one before.
  auto layout = std::make_shared<QByteArray>();
  program.commands().add(kTvainiEditCommand, [&program, &rights, parent, layout] {
    const std::string path = program.app().folder(data::FolderRole::vzroot) + "tvaini.dbf";
    (void)tvaini_edit_command(
        program.app(), program.session(), program.messages(), path,
        [&rights](std::string_view operation) {
          return rights.passw_a(operation, kTvainiPasswordTitle);
        },
        *layout, parent);
  });
}

}  // namespace ui

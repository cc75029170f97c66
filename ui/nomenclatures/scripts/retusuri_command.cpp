/*
 * Opens the user scripts window for clients or suppliers, for user levels 1 and 2 only. The
 * partner table is opened first if needed, the scripts are loaded, and the window runs modally
 * over them. Afterwards the table is closed if it was opened here, and the work area selected
 * before is selected again.
 */
#include "ui/nomenclatures/scripts/retusuri_command.h"

#include <string>

#include "data/table_opening/table_openers.h"
#include "ui/nomenclatures/scripts/retusuri_window.h"

namespace ui {

void retusuri(RetusuriCommandEnv env, std::string_view cf) {
  const int level = env.app.ulevel();
  if (level < 1 || level > 2) {
    env.messages.warn(std::string(kLevelRefusal) + std::to_string(level) + ". ");
    return;
  }
  data::TableOpeners openers(env.session, env.app.folders(), env.messages, env.app.uname());
  const int before = env.session.selected();
  // Remembered so that a table the caller already had open stays open at the end.
  const bool partner_open = env.session.used(cf);
  // What the card has open; a table that does not open is told when a script asks for it.
  if (!partner_open) (void)openers.dcu(cf, cf);
  {
    // The block destroys the scripts and the window before the partner table is closed.
    nom::UserScripts scripts(env.session, openers, env.messages, env.registry, std::string(cf));
    if (rt::Status st = scripts.open(); !st) {
      env.messages.warn(st.error().message);
    } else {
      FormEnv form;
      form.messages = &env.messages;
      form.user_level = level;
      RetusuriWindow w(form, scripts, retusuri_browse(form, env.session, env.hosts, env.parent),
                       env.parent);
      w.exec();
    }
  }
  if (!partner_open) (void)env.session.close(cf);
  (void)env.session.select(before);
}

void add_retusuri_commands(shell::Program& program, RetusuriCommandEnv env) {
  // Capturing the bare pointer is enough, since string literals last as long as the program.
  for (const char* cf : {"cli", "fur"}) {
    program.commands().add(std::string("do retusuri with '") + cf + "'",
                           [env, cf] { retusuri(env, cf); });
  }
}

}  // namespace ui

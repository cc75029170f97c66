/*
 * Shows the document kinds of one user in a modal browse window over usersft.dbf.
 * shell::usersft_browse first decides whether there is anything to show and gives the filter, the
 * title and the browse options. The table is then opened shared, filtered, browsed and closed by
 * its area number, and the caller's work area is selected again, also when the opening fails.
 */
#include "ui/shell/usersft_window.h"

#include <fmt/format.h>

#include "data/table_opening/folder_roles.h"
#include "ui/grid/windows/browse_window.h"

namespace ui {

bool usersft_window(rt::Session& session, lib::Messages& messages, const std::string& u_path,
                    const shell::Editor& editor, std::string_view name, int shown_level,
                    QWidget* parent) {
  const std::optional<shell::UsersftBrowse> b = shell::usersft_browse(editor, name, shown_level);
  if (!b) return false;
  const int caller = session.selected();
  const std::string path = data::with_trailing_separator(u_path) + "usersft.dbf";
  rt::UseOptions o;
  o.mode = rt::dbf::OpenMode::Shared;
  o.in = 0;
  o.again = true;
  o.alias = "usersft";
  o.order = "ncc";
  auto area = session.use(path, o);
  if (!area) {
    messages.ww(-1, fmt::format("{}: {}", path, area.error().message));
    (void)session.select(caller);
    return false;
  }
  const int number = (*area)->number();
  rt::Status st = (*area)->set_filter(b->filter);
  if (st) st = (*area)->go_top();
  if (st) {
    (void)session.select(number);
    FormEnv env;
    env.messages = &messages;
    env.user_level = editor.level;
    grid::HostRegistry hosts;
    // Declared inside this block so that the window is destroyed before session.close takes its
    // table away.
    grid::Wbr1 w(env, session, hosts, "usersft", {}, parent);
    if (w.init(b->options)) {
      w.p.title = b->title;
      w.setWindowTitle(QString::fromStdString(b->title));
      w.show_modal();
    }
  } else {
    messages.ww(-1, fmt::format("{}: {}", path, st.error().message));
  }
  session.close(number);
  (void)session.select(caller);
  return static_cast<bool>(st);
}

}  // namespace ui

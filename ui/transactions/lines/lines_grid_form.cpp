/*
 * Adds the lines grid of one kind to the document-entry window and takes it away again.
 * LinesGridHost carries the state between the two calls: the build stores the grid's object name
 * and start date there, the removal finds the child by that name and may move the date, and the
 * next build starts from the date it finds.
 */
#include "ui/transactions/lines/lines_grid_form.h"

#include "runtime/value/ascii.h"
#include "shell/helpers/main_helpers.h"

namespace ui {

Frmgt* makefrmgtr(LinesGridHost& host, FormEnv env, rt::Session& session,
                  const grid::HostRegistry& hosts, const MakeFrmgtr& make) {
  if (!host.window || !make.columns) return nullptr;
  FrmgtSettings s = make.settings;
  if (s.issqs && s.mag1 && !host.frmgt_hide) {
    const std::optional<rt::Date> latest = make.latest ? make.latest(s.kind) : std::nullopt;
    host.frmgt_dat1 = shell::frmgt_dat1(latest, make.today, session.settings());
  }
  // Copied only once the date is settled, because the grid keeps its own copy of the settings.
  s.frmgt_dat1 = host.frmgt_dat1;
  s.frmgt_hide = host.frmgt_hide;
  host.frmgtr = shell::frmgtr_name(s.kind);
  auto* grid = new Frmgt(env, session, hosts, *make.columns, s, make.services, host.window);
  if (s.issqs && make.init_page) {
    const std::string k = rt::ascii_lower(s.kind);
    if (k == "fc") make.init_page(3);
    if (k == "rx") make.init_page(5);
  }
  (void)grid->dorstype();
  if (!host.booted) {
    // Built behind a locked screen, then hidden until the window has started.
    host.window->setUpdatesEnabled(false);
    grid->show();
    grid->activateWindow();
    grid->hide();
    host.window->setUpdatesEnabled(true);
  } else {
    grid->show();
    grid->activateWindow();
  }
  return grid;
}

void relefrmgtr(LinesGridHost& host, bool mag1, rt::Date today, const rt::Settings& settings) {
  host.frmgt_dat1 = shell::relefrmgtr_dat1(host.frmgt_dat1, mag1, host.frmgt_hide, today, settings);
  if (!host.window || host.frmgtr.empty()) return;
  for (QObject* child : host.window->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (w && rt::ascii_iequal(w->objectName().toStdString(), host.frmgtr)) {
      // Deleting takes the child out of the list being walked, so the loop must end here.
      delete w;
      return;
    }
  }
}

}  // namespace ui

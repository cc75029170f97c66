/*
 * Narrows the lookup grid form to its older behaviour by switching parts off in the constructor
 * and overriding the close, the leaving of the title box and one key. The close hides the window,
 * reports the current row to the host module, restores the environment and then returns the focus
 * to the box.
 */
#include "ui/grid/older_lookup_form.h"

#include <QKeyEvent>

#include "ui/base/frms.h"
#include "ui/messages/messages.h"

namespace grid {

Frmgk::Frmgk(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts, std::string name,
             QWidget* parent)
    : FrmgK(std::move(env), session, hosts, std::move(name), parent) {
  noqfl_brow = true;
  noshowait = true;
  for (const char* icon : {"findicon", "helpicon", "refreshicon", "saveicon", "configicon"}) {
    set_icon(icon, false);
  }
}

bool Frmgk::cmdclose() {
  // The host's kbre and the other calls below may lead back here; a nested close returns false
  // instead of reporting the row twice.
  if (closing_) return false;
  closing_ = true;
  Tbk* box = host_box();
  hide();
  status = "kbre";
  rt::WorkArea* area = session().area(grsource);
  // Selected before the call, so the host module finds the lookup's table as the current work
  // area.
  if (area) (void)session().select(grsource);
  if (area && !area->eof()) {
    HostCall call;
    call.form = this;
    call.name = name();
    (void)hosts().call(hostproc, "kbre", call);
  }
  status = "envirestore ";
  envirestore();
  if (keresmode()) set_keresmode(false);
  if (box && hostobjfocus && box->isVisible()) box->setFocus();
  if (formset()) formset()->showgets();
  status.clear();
  closing_ = false;
  return true;
}

void Frmgk::tba_left() {
  // Read before the base class handles the leaving, which may change the text.
  const bool empty = tba().text().trimmed().isEmpty();
  FrmgK::tba_left();
  // Mode 0 is left as it is, and mode 2 needs no change.
  if (empty && keres() != 0 && keres() != 2) set_keres(2);
}

bool Frmgk::preview_key(QKeyEvent& e) {
  if (e.key() == Qt::Key_T && (e.modifiers() & Qt::ControlModifier)) {
    if (deletemarks) {
      ctrlt();
    } else if (messages()) {
      messages()->ww(1, "Aici nu se permite marcarea pt stergere..");
    }
    // The key counts as handled either way, so the base class never sees Ctrl+T.
    return true;
  }
  return FrmgK::preview_key(e);
}

}  // namespace grid

/*
 * Builds the four-button chooser for a lookup container's search mode. Button index, caption,
 * object name and colour all share the mode number 0 to 3. A click writes the mode straight into
 * the container, and the window reads it back each time it is shown, so it keeps no mode of its
 * own.
 */
#include "ui/grid/lookups/ctbk_helpform.h"

#include <QEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/grid/lookups/lookup_box.h"
#include "ui/grid/lookups/lookup_form.h"

namespace grid {

namespace {
// Indexed by mode: 0 seeks the first match by its beginning, 1 filters by contents, 2 by
// beginning, 3 by ending.
constexpr const char* kCaptions[] = {
    "CAUTA prima care INCEPE cu ...", "FILTREAZA cele care CONTIN ...",
    "FILTREAZA cele care INCEP cu ...", "FILTREAZA cele care se TERMINA cu ..."};
constexpr const char* kNames[] = {"cmd1", "Cmd2", "Cmd3", "Cmd4"};
}  // namespace

QColor CtbkHelpform::mode_color(int mode) {
  static const QColor colours[] = {QColor(0, 0, 0), QColor(0, 0, 255), QColor(0, 128, 0),
                                   QColor(192, 0, 0)};
  // A mode outside the range takes the nearest end's colour, so 7 gives that of mode 3.
  return colours[std::clamp(mode, 0, 3)];
}

CtbkHelpform::CtbkHelpform(Ctbk& ohost) : ui::Frm(ui::FormEnv{}), ohost_(ohost) {
  setObjectName("ctbk_helpform");
  set_kind(Kind::Modal);
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(2, 2, 2, 2);
  for (int m = 0; m < 4; ++m) {
    auto* b = new QPushButton(kCaptions[m], this);
    b->setObjectName(kNames[m]);
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, mode_color(m));
    b->setPalette(p);
    connect(b, &QPushButton::clicked, this, [this, m] {
      ohost_.set_mode(m);
      hide();
    });
    lay->addWidget(b);
    cmds_[static_cast<size_t>(m)] = b;
  }
}

void CtbkHelpform::show_at(QPoint at) {
  move(at);
  exec();
}

void CtbkHelpform::showEvent(QShowEvent* e) {
  ui::Frm::showEvent(e);
  cmd(std::clamp(ohost_.mode(), 0, 3)).setFocus();
}

bool CtbkHelpform::event(QEvent* e) {
  // The visibility test skips hiding again when the deactivation comes from the window's own
  // closing.
  if (e->type() == QEvent::WindowDeactivate && isVisible()) hide();
  return ui::Frm::event(e);
}

}  // namespace grid

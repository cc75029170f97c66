/*
 * Passes clicks on two push buttons to the import logic each was built with, and draws their
 * enabled state, caption colour and focus from that logic and the page's activation. A left click
 * travels through the clicked signal; a right press is taken in mousePressEvent and reaches the
 * logic with a function that opens the settings. Both buttons hold their logic by reference, so it
 * must outlive them. show_import_on stands apart and prepares the lines page for imported rows.
 */
#include "ui/transactions/header_frame/import_button.h"

#include <QApplication>
#include <QMouseEvent>

#include "ui/result/bv_settings_window.h"

namespace ui {
namespace {

// The result keeps ctx by reference and the button by pointer, so both must live until it is
// called; window() is read only then.
std::function<void(shell::BvChild&)> settings_window(RelvoContext& ctx, QWidget* button) {
  return [&ctx, button](shell::BvChild& child) {
    conf_bvsettings(ctx.bv, child, ctx.messages, button->window());
  };
}

}  // namespace

ImportButton::ImportButton(HeaderImport& logic, QWidget* parent)
    : QPushButton(QString::fromLatin1("IMPORT"), parent),
      logic_(logic),
      forecolor_(palette().color(QPalette::ButtonText)) {
  setObjectName("Cmdimport1");
  setToolTip(QString::fromLatin1("Preluare date (click dreapta pt configurare)"));
  connect(this, &QPushButton::clicked, this, [this] { logic_.press(); });
  // During a correction the focus goes back where it came from (a click is refused with its
  // message in mousePressEvent).
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    // Giving the focus back emits focusChanged again, this time with the old widget as now, so
    // this test also ends the recursion.
    if (now != this || !logic_.in_correction()) return;
    if (old != nullptr && old != this) {
      old->setFocus(Qt::OtherFocusReason);
    } else {
      clearFocus();
    }
  });
  show_cfgok();
}

void ImportButton::activate(const ImportEnabling& e) {
  setEnabled(import_enabled(logic_.page(), e));
}

void ImportButton::automatic_mode(bool on) {
  if (logic_.page() == 3) setEnabled(on);
}

void ImportButton::focusInEvent(QFocusEvent* event) {
  // Reached by the keyboard during a correction: the refusal is told here (a click tells it
  // in mousePressEvent); the focus itself goes back in the focusChanged handler.
  if (event->reason() != Qt::MouseFocusReason && logic_.in_correction()) {
    (void)logic_.admit();
    return;
  }
  QPushButton::focusInEvent(event);
}

void ImportButton::right_click() {
  // A function set in open_settings replaces the default window.
  logic_.right_click(open_settings ? open_settings : settings_window(logic_.context(), this));
  show_cfgok();
}

void ImportButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && isEnabled()) {
    right_click();
    return;
  }
  // During a correction the button takes neither the focus nor the click.
  if (event->button() == Qt::LeftButton && isEnabled() && !logic_.admit()) {
    // Without the base call the button is not pressed down, so the release emits no clicked and
    // press() is not reached.
    event->accept();
    return;
  }
  QPushButton::mousePressEvent(event);
}

void ImportButton::show_cfgok() {
  QPalette p = palette();
  p.setColor(QPalette::ButtonText, logic_.cfgok() ? forecolor_ : QColor(188, 188, 188));
  setPalette(p);
}

RelvoButton::RelvoButton(RelvoImport& logic, QWidget* parent)
    : QPushButton(QString::fromLatin1("relvo"), parent), logic_(logic) {
  setObjectName("cmgRelvo");
  setToolTip(QString::fromLatin1("Preluare date din programul Brelvo"));
  connect(this, &QPushButton::clicked, this, [this] { logic_.click(); });
}

void RelvoButton::activate(const ImportEnabling& e) {
  // An existing document leaves the enabled state as the last activation set it.
  if (e.lnou) setEnabled(relvo_enabled(e));
  setFocusPolicy(e.lnou ? Qt::StrongFocus : Qt::NoFocus);
}

void RelvoButton::right_click() {
  logic_.right_click(open_settings ? open_settings : settings_window(logic_.context(), this));
}

void RelvoButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && isEnabled()) {
    right_click();
    return;
  }
  QPushButton::mousePressEvent(event);
}

void show_import_on(TrautPage& page, const ImportHandover& handover) {
  page.modified = false;
  page.statusbloc = false;
  page.set_title(handover.title());
  page.activate();
  // Coloured after activate(), which builds the grid again; the grid pointer can be null.
  if (grid::Pgfg* g = page.pgfgtaut()) {
    QPalette p = g->tba().palette();
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::WindowText, Qt::white);
    g->tba().setPalette(p);
  }
}

}  // namespace ui

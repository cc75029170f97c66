/*
 * Runs the life of a base form: showing, activation, resizing, snapping to a screen edge, masking
 * of protected boxes and leaving. The first show sets the size limits, and the first activation
 * loads the display and applies the masking; each activation refreshes the bound controls. Leaving
 * goes through reject() and escape(), which may stop at a refusal or a failed commit before
 * release() closes the window. Anchors live as properties on the controls, measured against one
 * base size kept by the form.
 */
#include "ui/base/forms/frm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include "lib/messages/messages.h"
#include "ui/base/forms/bound.h"
#include "ui/base/forms/frms.h"
#include "ui/base/forms/tb.h"

namespace ui {

namespace {
constexpr const char* kAnchorProperty = "tarvel_anchor";
constexpr const char* kAnchorBaseProperty = "tarvel_anchor_base";
}  // namespace

Frm* form_of(const QWidget* w) {
  for (const QWidget* p = w; p; p = p->parentWidget()) {
    if (auto* f = dynamic_cast<const Frm*>(p)) return const_cast<Frm*>(f);
  }
  return nullptr;
}

std::string pending_changes_question(int count) {
  return "S-au facut " + std::to_string(count) + " modificari, confirmati?";
}

Frm::Frm(FormEnv env, QWidget* parent) : QDialog(parent), env_(std::move(env)) {
  setModal(true);
  setWindowTitle("Form");
  ulevel_ = env_.user_level;
}

Frm::~Frm() {
  if (key_preview_) qApp->removeEventFilter(this);
}

void Frm::set_kind(Kind k) {
  kind_ = k;
  setModal(k == Kind::Modal);
  if (k == Kind::TopLevel) {
    // setParent with window flags hides a widget that is already visible, so the kind belongs
    // before the first show.
    setParent(nullptr, windowFlags() | Qt::Window);
  }
}

void Frm::set_ulevel(std::optional<int> level) {
  if (level == ulevel_) return;
  ulevel_ = level;
  ulevel_changed();
}

bool Frm::fields_masked() const {
  // Without a rights object the default level decides, so masking still works.
  int h = env_.rights ? env_.rights->hfieldslevel() : kDefaultHiddenFieldsLevel;
  return ui::fields_masked(ulevel_, h);
}

bool Frm::htb(const QWidget* control) const {
  if (hfieldlist_.empty()) return false;
  auto* tb = dynamic_cast<const Tb*>(control);
  return tb && tb->protectable() && is_protected_source(tb->control_source(), hfieldlist_);
}

std::vector<Tb*> Frm::protectable_boxes() const {
  std::vector<Tb*> out;
  for (Tb* tb : findChildren<Tb*>()) {
    // On the window or one container deep.
    QWidget* p = tb->parentWidget();
    if (p == this || (p && p->parentWidget() == this)) out.push_back(tb);
  }
  return out;
}

void Frm::txtboxs_hide(bool hide) {
  if (hfieldlist_.empty()) return;
  for (Tb* tb : protectable_boxes()) {
    if (htb(tb)) tb->set_masked(hide);
  }
}

void Frm::ulevel_changed() { txtboxs_hide(fields_masked()); }

void Frm::txtbox_show() {
  if (!env_.rights) return;
  int h = env_.rights->hfieldslevel();
  RevealQuestions ask{
      [&] { return env_.rights->passw_a(kHiddenFieldsOperation, kHiddenFieldsMessage); },
      [&] {
        // Without a message service this question counts as answered no.
        return env_.messages && env_.messages->nuda(kHideProtectedQuestion) == lib::kNuda_Da;
      }};
  set_ulevel(toggle_protected(ulevel_, h, env_.user_level, ask));
}

void Frm::dimlimit() {
  if (no_dimlimit) return;
  // The limits are measured from the size at the time of the call; calling this again after a
  // resize moves them.
  SizeLimits l = size_limits({width(), height()}, min_proc, max_proc);
  setMinimumSize(l.minimum.width, l.minimum.height);
  setMaximumSize(l.maximum.width, l.maximum.height);
}

namespace {

SnapMetrics metrics_of(const QWidget& w) {
  SnapMetrics m;
  QScreen* screen = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
  QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  m.screen_width = avail.width();
  m.screen_height = avail.height();
  // The outer width less the inner width holds both side frames, hence the half. It is 0 while the
  // window has no decoration.
  m.frame = std::max(0, (w.frameGeometry().width() - w.width()) / 2);
  const QWidget* main = w.parentWidget() ? w.parentWidget()->window() : nullptr;
  m.main_window_height = main ? main->height() : avail.height();
  return m;
}

}  // namespace

void Frm::toleftside() {
  // setGeometry moves the window, and moveEvent must not take that move for a drag and snap again.
  moving_ = true;
  Rect r = left_half(metrics_of(*this));
  setGeometry(r.left, r.top, r.width, r.height);
  moving_ = false;
}

void Frm::torightside() {
  moving_ = true;
  Rect r = right_half(metrics_of(*this), height());
  setGeometry(r.left, r.top, r.width, r.height);
  moving_ = false;
}

void Frm::szepit() {
  if (szepit_x <= 0) return;
  // The original grew and shrank the form by szepit_x to have it drawn again; here one
  // repaint is asked for, which comes with the next turn of the event loop, and the form keeps
  // its size and layout.
  update();
}

void Frm::set_anchor(QWidget* control, int anchor) {
  control->setProperty(kAnchorProperty, anchor);
  if (auto* f = dynamic_cast<Frm*>(control->parentWidget())) {
    // Only a control directly on the form gets a base rectangle; resizeEvent skips those without
    // one. The form's base size is shared by all its anchors, so set them at the size the controls
    // were laid out for.
    control->setProperty(kAnchorBaseProperty, control->geometry());
    f->anchor_base_ = {f->width(), f->height()};
  }
}

int Frm::anchor(const QWidget* control) { return control->property(kAnchorProperty).toInt(); }

void Frm::rebase_anchors() {
  anchor_base_ = {width(), height()};
  for (QWidget* c : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    c->setProperty(kAnchorBaseProperty, c->geometry());
  }
}

void Frm::anchors(std::string_view action) {
  auto controls = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  if (action == "save") {
    anchors_.clear();
    // Anchors are saved under object names and found again by them in "load", so the controls need
    // distinct names.
    for (QWidget* c : controls) anchors_.emplace_back(c->objectName().toStdString(), anchor(c));
  } else if (action == "clear") {
    // An anchor of 0 makes resizeEvent pass the control by, so it can be placed freely until
    // "load".
    for (QWidget* c : controls) c->setProperty(kAnchorProperty, 0);
  } else if (action == "load") {
    for (const auto& [name, a] : anchors_) {
      if (QWidget* c =
              findChild<QWidget*>(QString::fromStdString(name), Qt::FindDirectChildrenOnly)) {
        c->setProperty(kAnchorProperty, a);
      }
    }
    // Controls or form may have changed size since "save"; the present layout becomes the new
    // base, so the next resize does not jump back to the old one.
    rebase_anchors();
  }
}

void Frm::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  if (anchor_base_.width == 0) return;
  for (QWidget* c : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    int a = anchor(c);
    QVariant base = c->property(kAnchorBaseProperty);
    if (!a || !base.isValid()) continue;
    QRect b = base.toRect();
    // The rectangle is worked out from the base and not from the last position, so repeated
    // resizes add up no error and going back to the base size restores the layout.
    Rect r = anchored(a, {b.x(), b.y(), b.width(), b.height()}, anchor_base_, {width(), height()});
    c->setGeometry(r.left, r.top, r.width, r.height);
  }
}

void Frm::set_key_preview(bool on) {
  if (on == key_preview_) return;
  key_preview_ = on;
  if (on) {
    // On the application object the filter sees the events of all windows, so eventFilter has to
    // narrow them down.
    qApp->installEventFilter(this);
  } else {
    qApp->removeEventFilter(this);
  }
}

bool Frm::eventFilter(QObject* watched, QEvent* e) {
  // A key that a control ignores is passed on to its parents. Looking only at the delivery to the
  // focus widget previews it once; a true result from preview_key keeps it from the control.
  if (key_preview_ && e->type() == QEvent::KeyPress && watched != this &&
      watched == QApplication::focusWidget()) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && w->window() == this && preview_key(*static_cast<QKeyEvent*>(e))) return true;
  }
  return QDialog::eventFilter(watched, e);
}

bool Frm::preview_key(QKeyEvent&) { return false; }

void Frm::readwh() {
  if (formset_) formset_->refresh_display();
}

void Frm::activation() {
  m2a();
  // Loading and the first masking happen once; later activations only refresh.
  if (!rdwh_) {
    readwh();
    rdwh_ = true;
    txtboxs_hide(fields_masked());
  }
  for (QWidget* w : findChildren<QWidget*>()) {
    // A refresh would overwrite the text being typed with the source's value, so that box is left
    // alone. refresh_controls makes no such exception.
    if (auto* t = dynamic_cast<Tb*>(w); t && t->typing()) continue;
    if (auto* b = dynamic_cast<Bound*>(w)) b->refresh();
  }
}

void Frm::refresh_controls() {
  for (QWidget* w : findChildren<QWidget*>()) {
    if (auto* b = dynamic_cast<Bound*>(w)) b->refresh();
  }
}

bool Frm::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) {
    activation();
    if (refocus_) {
      // The zero timer lets the activation finish moving the focus before it is put back. The
      // widget is tested again because it may be cleared by then.
      QTimer::singleShot(0, this, [this] {
        if (refocus_) refocus_->setFocus(Qt::OtherFocusReason);
        refocus_ = nullptr;
      });
    }
  }
  return QDialog::event(e);
}

void Frm::showEvent(QShowEvent* e) {
  // A later show could find the form resized by the user, and limits taken from that size would
  // drift.
  if (!shown_once_) {
    shown_once_ = true;
    dimlimit();
  }
  // A form that was released can be shown again, so the mark is cleared with each show.
  released_ = false;
  QDialog::showEvent(e);
}

void Frm::keyPressEvent(QKeyEvent* e) {
  // Enter must not press a default button behind a text box's back: the controls move on.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == 0) {
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

void Frm::reject() {
  // QDialog calls reject() for Esc. A usable cancel button is clicked instead, so that whatever is
  // connected to it runs; otherwise the form leaves by escape().
  if (cancel_ && cancel_->isEnabled() && cancel_->isVisible()) {
    cancel_->click();
    return;
  }
  escape();
}

bool Frm::escape() {
  if (may_leave) {
    QPointer<QWidget> was = QApplication::focusWidget();
    if (!may_leave()) {
      // The question took the focus; it goes back where the user was, also after the
      // window's activation has moved it (a grid on the window takes it then).
      refocus_ = was;
      if (was) was->setFocus(Qt::OtherFocusReason);
      return false;
    }
  }
  int pending = 0;
  // The counts are added up first, so the user gets one question for all buffers: 2 and 3 pending
  // changes ask about 5.
  for (BufferedChanges* b : buffered_) pending += b->pending();
  if (pending > 0) {
    // Without a message service nobody can confirm, and the changes are reverted.
    bool keep =
        env_.messages && env_.messages->nuda(pending_changes_question(pending)) == lib::kNuda_Da;
    if (keep) {
      for (BufferedChanges* b : buffered_) {
        // A failed commit keeps the window open; buffers committed earlier in the loop stay
        // committed.
        if (b->pending() > 0 && !b->commit()) return false;
      }
    } else {
      for (BufferedChanges* b : buffered_) b->revert();
    }
  }
  release();
  return true;
}

void Frm::release() {
  released_ = true;
  done(QDialog::Rejected);
}

void Frm::moveEvent(QMoveEvent* e) {
  QDialog::moveEvent(e);
  // Only moves coming from the window system can snap; moves made by the program are not
  // spontaneous.
  if (!e->spontaneous() || moving_) return;
  SnapState s;
  s.normal = windowState() == Qt::WindowNoState;
  // Equal minimum and maximum sizes mean the user cannot resize the window, so it counts as having
  // a fixed border.
  s.sizable = minimumSize() != maximumSize();
  s.visible = isVisible();
  QPoint local = mapFromGlobal(QCursor::pos());
  s.pointer_over = rect().contains(local) || frameGeometry().contains(QCursor::pos());
  s.left = frameGeometry().left();
  // Measured from the frame's left edge, so that left + pointer_x in snap_side is the pointer's
  // place on the screen: 300 + 50 = 350.
  s.pointer_x = QCursor::pos().x() - frameGeometry().left();
  SnapMetrics m = metrics_of(*this);
  s.frame = m.frame;
  s.screen_width = m.screen_width;
  switch (snap_side(s)) {
    case Snap::Left:
      toleftside();
      break;
    case Snap::Right:
      torightside();
      break;
    case Snap::None:
      break;
  }
}

}  // namespace ui

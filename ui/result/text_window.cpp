/*
 * Edits the text of one control source in a modal window. The box is filled by refresh() at the
 * end of the constructor and written back by store(), which done() calls before the base class
 * ends the form. txt() and txt14() each build the window, run it and return when it closes.
 */
#include "ui/result/text_window.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "runtime/value/ascii.h"
#include "ui/base/controls/edb1.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/display/value_text.h"

namespace ui {

namespace {

// The note box: the plain editing keys, nothing selected on entry, Ctrl+Enter to Ok, and the
// text written into its source on demand (the window may close while the box has the focus).
class NoteBox : public Edb1 {
 public:
  explicit NoteBox(QWidget* parent) : Edb1(parent) {}

  // Set once the button exists; while it is null, Ctrl+Enter is swallowed without moving the
  // focus.
  QPushButton* ok = nullptr;

  void store() {
    if (control_source().empty() || isReadOnly()) return;
    // The source's present value serves as the model for parsing; if it cannot be read, an empty
    // memo takes its place. Text that does not parse leaves the source unchanged.
    auto like = read_source();
    const rt::Value v = like ? *like : rt::Value::memo("");
    if (auto parsed = parse_text(from_q(toPlainText()), v, settings())) (void)write_source(*parsed);
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && (e->modifiers() & Qt::ControlModifier)) {
      if (ok != nullptr) ok->setFocus(Qt::TabFocusReason);
      return;
    }
    Edb1::keyPressEvent(e);
  }
  void focusInEvent(QFocusEvent* e) override {
    Edb1::focusInEvent(e);
    // textCursor() returns a copy, so the change takes effect only when it is set back.
    QTextCursor c = textCursor();
    c.clearSelection();
    setTextCursor(c);
  }
};

}  // namespace

NoteWindow::NoteWindow(FormEnv env, std::string control_source, std::string_view title,
                       QWidget* parent)
    : Frm(std::move(env), parent) {
  setObjectName("txt");
  setWindowTitle(to_q(title));
  // CustomizeWindowHint drops the default title bar hints, so the title and the close button are
  // asked for explicitly.
  setWindowFlags(
      (windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) &
      ~Qt::WindowMinimizeButtonHint);
  auto* layout = child<QVBoxLayout>(this);
  auto* box = child<NoteBox>(this);
  edit_ = box;
  box->line_keys = false;
  box->setTabChangesFocus(true);
  box->setStatusTip(to_q(kTxtStatus));
  box->set_control_source(std::move(control_source));
  layout->addWidget(box);
  ok_ = child<QPushButton>(caption("\\<Ok"), this);
  ok_->setObjectName("ok");
  box->ok = ok_;
  layout->addWidget(ok_, 0, Qt::AlignHCenter);
  connect(ok_, &QPushButton::clicked, this, [this] { release(); });
  resize(420, 260);
  box->refresh();
}

void NoteWindow::fullwidth(const QRect& main_geometry) {
  // For a main window at 0,0 of 1000 by 700 and a height of 260, the top is 700 - 25 - 260 = 415
  // and the width 990.
  setGeometry(main_geometry.x(), main_geometry.y() + main_geometry.height() - 25 - height(),
              main_geometry.width() - 10, height());
}

void NoteWindow::done(int r) {
  // The cast holds because the constructor always creates edit_ as a NoteBox.
  static_cast<NoteBox*>(edit_)->store();
  Frm::done(r);
}

void txt(FormEnv env, QWidget* parent) {
  NoteWindow w(std::move(env), "m.notam", kTxtCaption, parent);
  w.exec();
}

void txt14(FormEnv env, std::string_view control_source, std::string_view options,
           QWidget* main_window) {
  NoteWindow w(std::move(env), std::string(control_source), {}, main_window);
  w.setObjectName("txt14");
  // The option is matched in any case and anywhere in the string; without a main window it has no
  // effect.
  if (main_window != nullptr && rt::ascii_lower(options).find("/fullwidth") != std::string::npos)
    w.fullwidth(main_window->geometry());
  w.exec();
}

}  // namespace ui

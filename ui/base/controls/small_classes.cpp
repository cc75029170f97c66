/*
 * Sets up the small controls in their constructors and gives a few of them behaviour of their own.
 * Tbs1 swaps its mask on the focus events, Chkdigit hands a click to its callback, and Cncc ties a
 * tick and a button to a script file through callbacks its owner supplies. A callback left empty
 * is allowed: it counts as no action or, for the script helpers, as a refusal.
 */
#include "ui/base/controls/small_classes.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <filesystem>

#include "lib/messages/messages.h"
#include "runtime/os/path_map.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/frm.h"

namespace ui {

Cmd::Cmd(QWidget* parent) : QPushButton("Cmd1", parent) {
  setObjectName("cmd");
  // Keeps the button from becoming a dialog's default button when it gains the focus, which would
  // make Enter press it.
  setAutoDefault(false);
}

Cmdsep::Cmdsep(QWidget* parent) : Cmd(parent) {
  setText("");
  setFlat(true);
  setFocusPolicy(Qt::NoFocus);
  setStyleSheet("border: none; background: transparent;");
}

Cmdt::Cmdt(QWidget* parent) : Cmd(parent) {
  setText("");
  setIcon(QIcon("go.bmp"));
}

OkButton::OkButton(QWidget* parent) : Cmd(parent) {
  setText(caption("\\<Ok"));
  // The form is looked up at the click, so a button moved to another parent closes the window it
  // is then in.
  connect(this, &QPushButton::clicked, this, [this] {
    if (Frm* f = form_of(this))
      f->release();
    else if (QWidget* w = window())
      w->close();
  });
}

Sprt::Sprt(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::VLine);
  setFrameShadow(QFrame::Sunken);
}

Ln::Ln(QWidget* parent, Qt::Orientation o) : QFrame(parent) {
  setFrameShape(o == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
  setFrameShadow(QFrame::Plain);
}

Shp::Shp(QWidget* parent) : QFrame(parent) { setFrameShape(QFrame::Box); }

Shp1::Shp1(QWidget* parent) : Shp(parent) {
  setFrameShadow(QFrame::Plain);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Window);
}

Tblb::Tblb(QWidget* parent) : Tb(parent) {
  setObjectName("tblb");
  setReadOnly(true);
  setFocusPolicy(Qt::NoFocus);
  saveoldvalue = false;
  // Read once, here: a later change of the parent's palette does not reach the style sheet.
  const QColor back =
      parent ? parent->palette().color(QPalette::Window) : palette().color(QPalette::Window);
  setStyleSheet(QString("background: %1; border: 1px solid %1;").arg(back.name()));
}

Tbs::Tbs(QWidget* parent) : Tb(parent) {
  setReadOnly(true);
  setFocusPolicy(Qt::ClickFocus);
}

Tbs1::Tbs1(QWidget* parent) : Tbs(parent) { set_input_mask(mask_); }

void Tbs1::focusInEvent(QFocusEvent* e) {
  if (clear_inputmask) {
    inputmask_ = mask_;
    mask_.clear();
    set_input_mask(mask_);
  }
  Tbs::focusInEvent(e);
}

void Tbs1::focusOutEvent(QFocusEvent* e) {
  Tbs::focusOutEvent(e);
  // An empty inputmask_ means no mask was taken off, for instance when clear_inputmask was set
  // while the box already had the focus.
  if (clear_inputmask && !inputmask_.empty()) {
    mask_ = inputmask_;
    set_input_mask(mask_);
  }
}

Tbs2::Tbs2(QWidget* parent) : Tbs(parent) { set_input_mask(""); }

Chkdigit::Chkdigit(QWidget* parent) : Chk(parent) {
  setObjectName("chkdigit");
  setText("0");
  hidecaption = false;
}

// The base version is not called, so a click leaves the check state as it was.
void Chkdigit::nextCheckState() {
  if (on_click) on_click();
}

Cncc::Cncc(lib::Messages& messages, QWidget* parent) : Cntn(parent), messages_(messages) {
  setObjectName("cncc");
  auto* layout = child<QHBoxLayout>(this);
  cmd1 = child<Cmd>(this);
  cmd1->setObjectName("Cmd1");
  cmd1->setText("logon script");
  chk1 = child<QCheckBox>(this);
  chk1->setObjectName("chk1");
  layout->addWidget(cmd1);
  layout->addWidget(chk1);
  connect(cmd1, &QPushButton::clicked, this, [this] { open_script(); });
  // clicked, unlike Qt's toggled signal, is not emitted by setChecked(), so refresh() and the
  // corrections made after a helper's answer don't run the helpers again.
  connect(chk1, &QCheckBox::clicked, this, [this](bool ticked) { toggled(ticked); });
}

void Cncc::refresh() {
  std::error_code ec;
  // With the error_code overload a failing lookup does not throw; it counts as no script.
  chk1->setChecked(!script.empty() && std::filesystem::exists(rt::os::map_path(script), ec));
}

void Cncc::open_script() {
  std::error_code ec;
  if (script.empty() || !std::filesystem::exists(rt::os::map_path(script), ec)) {
    messages_.msgbox("", {"Fisierul " + script + " nu exista"});
    return;
  }
  if (open_editor) open_editor(script);
}

// Qt has already flipped the box when this runs; setChecked() puts it back if the helper gives
// false or is not set.
void Cncc::toggled(bool ticked) {
  if (!ticked) {
    const bool deleted = script_del && script_del();
    chk1->setChecked(!deleted);
  } else {
    const bool made = script_make && script_make();
    chk1->setChecked(made);
  }
}

}  // namespace ui

#include "ui/base/forms/tb.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QTimer>
#include <QValidator>

#include "lib/messages/messages.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/display/value_text.h"
#include "ui/base/forms/calendar.h"
#include "ui/base/forms/frm.h"

namespace ui {
namespace {

// Draws a chosen password character.
class PasswordStyle : public QProxyStyle {
 public:
  explicit PasswordStyle(char c) : c_(c) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* ret) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return c_;
    return QProxyStyle::styleHint(hint, option, widget, ret);
  }

 private:
  char c_;
};

class MaskValidator : public QValidator {
 public:
  MaskValidator(std::string mask, QObject* parent) : QValidator(parent), mask_(std::move(mask)) {}
  State validate(QString& input, int&) const override {
    auto r = apply_input_mask(mask_, from_q(input));
    if (!r) return Invalid;
    input = to_q(*r);
    return Acceptable;
  }

 private:
  std::string mask_;
};

}  // namespace

Tb::Tb(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textEdited, this, [this] {
    dirty_ = true;
    set_ich(true);
  });
  setStatusTip(QString());
}

Tb::~Tb() = default;

void Tb::set_value(rt::Value v) {
  value_now_ = std::move(v);
  show_value();
}

void Tb::show_value() {
  std::string text = display_text(value_now_, settings(), picture_);
  if (format_.find('!') != std::string::npos) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  // A box showing already what it would show is left as it is: QLineEdit repaints at each of
  // these calls (setMaxLength sets its text again), and the windows refresh every box at each
  // activation and after each line. A box with the focus or edited by the user still has its
  // text set again, which puts the cursor at the end and clears the edit.
  const QString shown = to_q(text);
  const Qt::Alignment align = value_now_.is_number() ? Qt::AlignRight : Qt::AlignLeft;
  bool set = hasFocus() || isModified() || QLineEdit::text() != shown;
  // The width first: a shorter width left by the previous value would cut the new one.
  if (value_now_.type() == rt::Type::Character && picture_.empty() && input_mask_.empty()) {
    const int width =
        value_now_.text().empty() ? 32767 : static_cast<int>(value_now_.text().size());
    if (width != maxLength() || set) {
      setMaxLength(width);
      set = true;
    }
  }
  if (set) setText(shown);
  if (alignment() != align) setAlignment(align);
  dirty_ = false;
}

void Tb::refresh() {
  if (control_source().empty()) return;
  auto v = read_source();
  if (!v) return;
  set_value(*v);
  if (value_.is_unknown() && saveoldvalue) value_ = value_now_;
  if (value_now_.type() == rt::Type::Date && statusTip().isEmpty()) {
    setStatusTip("Click dreapta: apare calendar ");
  }
}

void Tb::set_input_mask(std::string m) {
  input_mask_ = std::move(m);
  setValidator(input_mask_.empty() ? nullptr : child<MaskValidator>(input_mask_, this));
}

void Tb::set_password_char(char c) {
  password_char_ = c;
  if (c == '\0') {
    setEchoMode(QLineEdit::Normal);
    setStyle(nullptr);
    password_style_.reset();
    return;
  }
  auto style = std::make_unique<PasswordStyle>(c);
  setStyle(style.get());
  password_style_ = std::move(style);
  setEchoMode(QLineEdit::Password);
}

void Tb::set_masked(bool masked) {
  if (masked) {
    set_password_char('#');
    setReadOnly(true);
  } else {
    set_password_char('\0');
    setReadOnly(false);
  }
}

bool Tb::is_date_box() {
  if (control_source().empty()) return value_now_.type() == rt::Type::Date;
  auto v = read_source();
  return v && v->type() == rt::Type::Date;
}

std::string Tb::calendar_caption() const {
  std::string caption = calendar_title;
  for (char& c : caption) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return caption;
}

void Tb::show_calendar() {
  rt::Date start = value_now_.type() == rt::Type::Date ? value_now_.date() : rt::Date();
  std::optional<rt::Date> chosen = monthview(calendar_caption(), start, this);
  if (isReadOnly() || !chosen) return;
  set_value(rt::Value::date(*chosen));
  dirty_ = true;
  set_ich(true);
  if (!hasFocus()) commit();
}

bool Tb::commit() {
  if (!dirty_) return allow_leave();
  auto v = parse_text(from_q(text()), value_now_, settings());
  if (!v) {
    if (Frm* f = form(); f && f->messages()) {
      const rt::Type t = value_now_.type();
      const bool date = t == rt::Type::Date || t == rt::Type::DateTime;
      f->messages()->ww(-1, date                     ? std::string(kDataInvalida)
                            : value_now_.is_number() ? std::string(kNumarInvalid)
                                                     : v.error().message);
    }
    selectAll();
    return false;
  }
  value_now_ = *v;
  if (!write_source(value_now_)) return false;
  show_value();
  return allow_leave();
}

bool Tb::leave() {
  if (leaving_ || refocusing()) return true;
  leaving_ = true;
  bool ok = commit();
  leaving_ = false;
  // a click that answered the refusal's message took the focus elsewhere meanwhile
  if (!ok && !hasFocus()) refocus_later();
  return ok;
}

bool Tb::focusNextPrevChild(bool next) {
  if (hasFocus() && !leave()) return true;
  return QLineEdit::focusNextPrevChild(next);
}

void Tb::focusInEvent(QFocusEvent* e) {
  if (!allow_enter()) {
    bool back = e->reason() == Qt::BacktabFocusReason;
    QTimer::singleShot(0, this, [this, back] {
      if (hasFocus()) QLineEdit::focusNextPrevChild(!back);
    });
    QLineEdit::focusInEvent(e);
    return;
  }
  if (saveoldvalue) value_ = value_now_;
  QLineEdit::focusInEvent(e);
  selectAll();
  // A click places the cursor after focusing; select again once it has.
  if (e->reason() == Qt::MouseFocusReason) {
    QTimer::singleShot(0, this, [this] {
      if (hasFocus()) selectAll();
    });
  }
}

void Tb::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  Qt::FocusReason r = e->reason();
  bool user_left = r == Qt::MouseFocusReason || r == Qt::OtherFocusReason;
  if (user_left && !refocusing() && !leave()) {
    refocus_later();
    return;
  }
  set_ich(false);
}

void Tb::keyPressEvent(QKeyEvent* e) {
  bool plain = e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier;
  bool enter = plain && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter);
  if (e->key() == Qt::Key_Right && e->modifiers() == Qt::NoModifier && hasSelectedText()) {
    int end = selectionEnd();
    deselect();
    setCursorPosition(end);
    return;
  }
  if (enter) {
    if (!enter2tab) lastenter_ = true;
    focusNextPrevChild(true);
    e->accept();
    return;
  }
  lastenter_ = false;
  QLineEdit::keyPressEvent(e);
}

void Tb::contextMenuEvent(QContextMenuEvent* e) {
  if (is_date_box()) {
    show_calendar();
    return;
  }
  std::unique_ptr<QMenu> menu(createStandardContextMenu());
  menu->exec(e->globalPos() + QPoint(0, fontMetrics().height()));
}

void Tb::mouseDoubleClickEvent(QMouseEvent* e) {
  Frm* f = form();
  if (f && f->htb(this)) {
    f->txtbox_show();
    return;
  }
  QLineEdit::mouseDoubleClickEvent(e);
}

}  // namespace ui

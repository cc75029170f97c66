/*
 * Builds a row of push buttons (Cmg) and a column of radio buttons (Optg), both numbered from 1,
 * whose chosen number is kept and exchanged with the control source. A push button's click runs
 * through press(), which stores the number before any check or callback; a radio button's goes
 * through set_value(), which redraws all options. The cmg functions make groups with preset
 * captions.
 */
#include "ui/base/controls/cmg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/base/display/qt_text.h"
#include "ui/base/forms/form_geometry.h"
#include "ui/base/forms/frm.h"

namespace ui {

Cmg::Cmg(std::vector<std::string> captions, QWidget* parent) : QFrame(parent) {
  for (size_t i = 0; i < captions.size(); ++i) {
    auto* b = child<QPushButton>(caption(captions[i]), this);
    b->setObjectName(QString("command%1").arg(i + 1));
    // In a dialog, an auto-default button would react to Enter while it has the focus.
    b->setAutoDefault(false);
    b->adjustSize();
    int n = static_cast<int>(i) + 1;
    connect(b, &QPushButton::clicked, this, [this, n] { press(n); });
    buttons_.push_back(b);
  }
  // Buttons stand side by side and the frame fits them: widths 80 and 70 give lefts 0 and 80 and a
  // frame 150 wide.
  int left = 0, h = 0;
  for (QPushButton* b : buttons_) {
    b->move(left, 0);
    left += b->width();
    h = std::max(h, b->height());
  }
  resize(left, h);
}

// The frame's origin counts, not just the span of the buttons: buttons from x = 10 with a span of
// 140 need 150.
QSize Cmg::sizeHint() const {
  QRect extent;
  for (const QPushButton* b : buttons_) extent |= b->geometry();
  return {extent.x() + extent.width(), extent.y() + extent.height()};
}

QPushButton* Cmg::button(int n) const { return n >= 1 && n <= count() ? buttons_[n - 1] : nullptr; }

void Cmg::refresh() {
  if (control_source().empty()) return;
  auto v = read_source();
  if (v && v->is_number()) value_now_ = v->as_int();
}

// The source is read first to keep its type: an integer source gets an integer, any other a
// numeric. on_click runs only if allow_leave() agrees, and before the window is released; the
// release itself does not depend on that answer.
void Cmg::press(int n) {
  value_now_ = n;
  if (!control_source().empty()) {
    rt::Result<rt::Value> old = read_source();
    bool integer = old && old->type() == rt::Type::Integer;
    (void)write_source(integer ? rt::Value::integer(n) : rt::Value::numeric(n));
  }
  if (allow_leave() && on_click) on_click(n);
  if (n == ends_window) {
    if (Frm* f = form()) f->release();
  }
}

// Only the horizontal places change; each button keeps its width and its y.
void Cmg::changew(int w) {
  std::vector<int> widths;
  for (QPushButton* b : buttons_) widths.push_back(b->width());
  std::vector<int> lefts = spread_buttons(widths, w);
  for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->move(lefts[i], buttons_[i]->y());
  resize(w, height());
}

Cmg* cmg1(QWidget* parent) { return child<Cmg>(std::vector<std::string>{"Command1"}, parent); }

Cmg* cmg2(QWidget* parent) {
  auto* g = child<Cmg>(std::vector<std::string>{"\\<Ok", "\\<Renunta"}, parent);
  // Button 2 closes the form through press() and is also registered as the form's cancel button
  // when the parent belongs to a form.
  g->ends_window = 2;
  if (Frm* f = form_of(parent)) f->set_cancel_button(g->button(2));
  return g;
}

Cmg* cmg3(QWidget* parent) {
  return child<Cmg>(std::vector<std::string>{"Cmd1", "Cmd2", "Cmd3"}, parent);
}

Cmg* cmg4(QWidget* parent) {
  return child<Cmg>(std::vector<std::string>{"Cmd1", "Cmd2", "Cmd3", "Cmd4"}, parent);
}

Optg::Optg(std::vector<std::string> captions, QWidget* parent) : QFrame(parent) {
  auto* layout = child<QVBoxLayout>(this);
  layout->setContentsMargins(2, 2, 2, 2);
  for (size_t i = 0; i < captions.size(); ++i) {
    auto* r = child<QRadioButton>(caption(captions[i]), this);
    r->setObjectName(QString("option%1").arg(i + 1));
    // Qt does not let the checked button of an exclusive group be unchecked by code. show_value()
    // needs that: a value of 0, or 4 with three options, leaves none checked.
    r->setAutoExclusive(false);
    int n = static_cast<int>(i) + 1;
    connect(r, &QRadioButton::clicked, this, [this, n] {
      set_ich(true);
      // Clicking the option already chosen would untick it, as the buttons are not exclusive;
      // set_value() ticks it again.
      set_value(n);
    });
    layout->addWidget(r);
    options_.push_back(r);
  }
  show_value();
}

QRadioButton* Optg::option(int n) const {
  return n >= 1 && n <= static_cast<int>(options_.size()) ? options_[n - 1] : nullptr;
}

void Optg::show_value() {
  for (size_t i = 0; i < options_.size(); ++i) {
    const QSignalBlocker block(options_[i]);
    options_[i]->setChecked(static_cast<int>(i) + 1 == value_now_);
  }
}

void Optg::set_value(int v) {
  value_now_ = v;
  show_value();
  if (!control_source().empty()) (void)write_source(rt::Value::numeric(v));
}

void Optg::refresh() {
  if (control_source().empty()) return;
  auto v = read_source();
  // A failed read or a value that is not a number leaves the present choice standing.
  if (v && v->is_number()) {
    value_now_ = v->as_int();
    show_value();
  }
}

}  // namespace ui

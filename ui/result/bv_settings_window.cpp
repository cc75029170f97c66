/*
 * Puts a BvSettingsForm on screen and carries values between its copies and four line edits.
 * show_props() fills the boxes from the form and take_props() does the reverse; the boxes are
 * found by object name, so those names tie the two together. A finished edit of the code takes all
 * the boxes over and repeats the lookup, while Ok takes them over and saves.
 */
#include "ui/result/bv_settings_window.h"

#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/base/display/qt_text.h"

namespace ui {

BvSettingsWindow::BvSettingsWindow(shell::Bv& bv, shell::BvChild& child, lib::Messages& messages,
                                   QWidget* parent)
    : QDialog(parent), form_(bv, child, messages) {
  setObjectName("conf_bvsettings");
  setWindowTitle(to_q(kBvSettingsCaption));
  auto* layout = new QFormLayout(this);
  for (const char* name : {"exepath", "set", "cod", "dbf"}) {
    auto* b = new QLineEdit(this);
    b->setObjectName(name);
    if (std::string_view(name) == "cod") {
      // Qt emits editingFinished only while the validator accepts the text, so an empty code box
      // starts no lookup.
      b->setValidator(new QIntValidator(0, 999999, b));
      // All four boxes are taken over, not just the code, because the lookup also depends on the
      // folder typed in exepath.
      connect(b, &QLineEdit::editingFinished, this, [this] {
        take_props();
        show_query();
      });
    }
    layout->addRow(name, b);
  }
  info_ = new QLabel(this);
  info_->setObjectName("info");
  layout->addRow(info_);
  descr_ = new QPlainTextEdit(this);
  descr_->setObjectName("descr");
  descr_->setReadOnly(true);
  layout->addRow(descr_);
  auto* implicit = new QPushButton("&Implicit", this);
  implicit->setObjectName("implicit");
  // Buttons in a QDialog are auto-default unless told otherwise; Enter in the code box would then
  // press one of them instead of only looking the code up.
  implicit->setAutoDefault(false);
  auto* ok = new QPushButton("Ok", this);
  ok->setObjectName("ok");
  ok->setAutoDefault(false);
  layout->addRow(implicit, ok);
  connect(implicit, &QPushButton::clicked, this, [this] { implicit_click(); });
  connect(ok, &QPushButton::clicked, this, [this] { ok_click(); });
  // Must come last: it writes into the boxes, info_ and descr_, which have to exist by then.
  show_props();
}

QLineEdit* BvSettingsWindow::box(const char* name) const { return findChild<QLineEdit*>(name); }

void BvSettingsWindow::show_props() {
  box("exepath")->setText(to_q(form_.exepath()));
  box("set")->setText(to_q(form_.props().text("set")));
  box("cod")->setText(QString::number(form_.cod()));
  box("dbf")->setText(to_q(form_.props().text("dbf")));
  show_query();
}

void BvSettingsWindow::take_props() {
  shell::Properties& p = form_.props();
  p.set("exepath", rt::Value::character(from_q(box("exepath")->text())));
  p.set("set", rt::Value::character(from_q(box("set")->text())));
  // toInt() gives 0 for an empty box, so Ok with no code typed stores 0.
  p.set("cod", rt::Value::integer(box("cod")->text().toInt()));
  p.set("dbf", rt::Value::character(from_q(box("dbf")->text())));
}

// Each of the three outcomes sets or clears both fields, so no text of an earlier code stays
// visible. An error is shown in the info line and not in a message box.
void BvSettingsWindow::show_query() {
  auto q = form_.query();
  if (!q) {
    info_->setText(to_q(q.error().message));
    descr_->clear();
  } else if (!q->has_value()) {
    info_->clear();
    descr_->clear();
  } else {
    const BvQuery& r = **q;
    info_->setText(to_q("  |  " + r.klass + "  |  " + r.titl + "  |  " + r.into));
    descr_->setPlainText(to_q(r.descr));
  }
}

void BvSettingsWindow::implicit_click() {
  form_.implicit();
  show_props();
}

void BvSettingsWindow::ok_click() {
  take_props();
  // When a file could not be written the window stays open with the typed texts, and Ok can be
  // pressed again.
  if (form_.ok()) accept();
}

void conf_bvsettings(shell::Bv& bv, shell::BvChild& child, lib::Messages& messages, QWidget* parent) {
  BvSettingsWindow w(bv, child, messages, parent);
  w.exec();
}

}  // namespace ui

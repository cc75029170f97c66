/*
 * Implements two combo boxes that run host routines around a change. Cmb reports a user's choice
 * through the form set's ichange and runs its routine when focus moves on by keyboard. Cmb1 holds
 * a value apart from the text: focus entry may preset it, typing changes only the text, and
 * confirm() turns that text into a value, writes it to the source and runs the valid callback.
 */
#include "ui/base/controls/cmb.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "ui/base/display/qt_text.h"
#include "ui/base/display/value_text.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/frms.h"

namespace ui {

Cmb::Cmb(QWidget* parent) : QComboBox(parent) {
  // activated comes only from a user's choice, so refresh() does not mark a change.
  connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) {
    Frm* f = form();
    if (f && f->formset()) f->formset()->ichange = true;
  });
}

void Cmb::refresh() {
  if (control_source().empty()) return;
  auto v = read_source();
  if (v) setCurrentText(to_q(display_text(*v, settings())));
}

// Does nothing without a form set or a change marked in it. With recordsource "tran", the source
// "Tran.cod_art" loses its prefix whatever its case, and the routine is "cod_artv". Clearing
// ichange keeps the next exit from running it again.
void Cmb::valid_exit() {
  Frm* f = form();
  Frms* set = f ? f->formset() : nullptr;
  if (!set || !set->ichange || !*set->ichange) return;
  std::string field = control_source();
  std::string prefix = recordsource + ".";
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  if (!recordsource.empty() && lower(field).starts_with(lower(prefix))) {
    field = field.substr(prefix.size());
  }
  if (f->env().host_call) f->env().host_call(hostproc, field + "v", this);
  set->ichange = false;
}

bool Cmb::focusNextPrevChild(bool next) {
  if (hasFocus()) valid_exit();
  return QComboBox::focusNextPrevChild(next);
}

Cmb1::Cmb1(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  // Qt's own completion would alter the text during typing; here matching waits for the exit.
  setCompleter(nullptr);
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] { set_ich(true); });
  connect(this, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    if (i >= 0 && i < static_cast<int>(items_.size())) value_now_ = items_[i].value;
    set_ich(true);
  });
  connect(view(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
    // Rows count from 0 and gotfocus_select from 1, so a double click on row 2 stores 3 and 0
    // stays free for "none".
    if (!nodefaultvalue) gotfocus_select = i.row() + 1;
  });
}

void Cmb1::set_items(std::vector<ComboItem> items) {
  items_ = std::move(items);
  // Clearing and refilling the list would otherwise send index signals. The value outlives the
  // exchange and is looked up again in the new list.
  const QSignalBlocker block(this);
  clear();
  for (const ComboItem& it : items_) addItem(to_q(it.bound));
  show_value();
}

std::string Cmb1::displayed() const { return from_q(currentText()); }

// The first identical item wins. A value outside the list is still shown, as its own text.
void Cmb1::show_value() {
  const QSignalBlocker block(this);
  int found = -1;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].value.identical(value_now_)) {
      found = static_cast<int>(i);
      break;
    }
  }
  setCurrentIndex(found);
  // The text has to be set after the index, because index -1 empties the edit line.
  setEditText(found >= 0 ? to_q(items_[found].bound) : to_q(display_text(value_now_, settings())));
}

void Cmb1::set_value(rt::Value v) {
  value_now_ = std::move(v);
  show_value();
}

void Cmb1::refresh() {
  if (control_source().empty()) return;
  auto v = read_source();
  if (!v) return;
  value_now_ = *v;
  show_value();
}

bool Cmb1::cmb_keres(std::string_view text) {
  ComboChoice c = ui::cmb_keres(items_, text, value_now_.is_number(), noempty);
  set_value(c.value);
  return c.matched;
}

void Cmb1::run_callback(const std::string& setting) {
  std::string name = callback_name(control_source(), setting);
  if (name.empty()) return;
  Frm* f = form();
  if (f && f->env().host_call) f->env().host_call(hostproc, name, this);
}

// The flag stops a second run when a callback moves the focus and so leads back here. The value is
// written before the valid callback, so the routine finds the new one in the source. A combo that
// is not editable keeps the value already chosen, unless nocheckvalue takes the text.
void Cmb1::confirm() {
  if (confirming_) return;
  confirming_ = true;
  if (isEditable() && !nocheckvalue) {
    ComboExit r = confirm_combo(items_, value_now_, displayed(), noempty);
    if (r.clear_remembered) gotfocus_select = 0;
    set_value(r.value);
  } else if (nocheckvalue) {
    value_now_ = rt::Value::character(displayed());
  }
  if (!control_source().empty()) (void)write_source(value_now_);
  run_callback(proc_valid);
  (void)allow_leave();  // the combo always lets the focus go
  confirming_ = false;
}

void Cmb1::focusInEvent(QFocusEvent* e) {
  QComboBox::focusInEvent(e);
  if (refocusing()) return;
  bool empty = value_now_.empty() || currentText().trimmed().isEmpty();
  // The list may have become shorter since the double click, so the remembered index is checked
  // against its present size.
  if (empty && !nodefaultvalue && gotfocus_select > 0 &&
      gotfocus_select <= static_cast<int>(items_.size())) {
    set_value(items_[gotfocus_select - 1].value);
  }
  if (keepvalue) show_value();
  // Comes after the preselection and so overrides it; the old value is saved below, once these
  // presets are done.
  if (firstonfocus) {
    if (requery) set_items(requery());
    if (items_.empty()) {
      setEditText(QString());
    } else {
      set_value(items_.front().value);
    }
  }
  if (saveoldvalue) value_ = value_now_;
  run_callback(proc_when);
}

void Cmb1::focusOutEvent(QFocusEvent* e) {
  QComboBox::focusOutEvent(e);
  Qt::FocusReason r = e->reason();
  // Tab and Enter were confirmed in focusNextPrevChild() before the focus moved. Other reasons,
  // such as the list popping up, confirm nothing.
  if (r == Qt::MouseFocusReason || r == Qt::OtherFocusReason) confirm();
  set_ich(false);
}

bool Cmb1::focusNextPrevChild(bool next) {
  if (hasFocus()) confirm();
  return QComboBox::focusNextPrevChild(next);
}

void Cmb1::keyPressEvent(QKeyEvent* e) {
  bool enter = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
               (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  lastenter = enter;
  if (enter) {
    focusNextPrevChild(true);
    return;
  }
  QComboBox::keyPressEvent(e);
}

}  // namespace ui

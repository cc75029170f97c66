/*
 * Opens modal calculators on the fields of a transaction line and reports which field gets the
 * focus afterwards. A dialog keeps its numbers in a calculator object; each number box has one
 * closure that reads a value from it and one that hands a typed value over. Leaving a box goes
 * through take, which either puts the old text back or repaints the whole window, so values the
 * calculator recomputed show up. Ok and reject end the calculator first, then set ended_, then
 * close, so that a box losing focus during closing is ignored. LineFieldDialogs turns mouse and
 * key events of the page's boxes into calls of open_line_dialog and moves the focus by its answer.
 */
#include "ui/transactions/lines/line_dialogs.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QValidator>

#include "transactions/lines/held_bindings.h"
#include "ui/base/display/qt_text.h"

namespace ui_tr {
namespace {

using ui::child;
using ui::to_q;

// Lets through only what the mask holds.
class MaskValidator : public QValidator {
 public:
  MaskValidator(trans::NumberMask mask, QObject* parent) : QValidator(parent), mask_(mask) {}
  State validate(QString& input, int&) const override {
    // There is no Intermediate state: QLineEdit holds editingFinished back while its text is only
    // Intermediate, and such a box could be left without reaching take.
    return mask_.accepts(ui::from_q(input)) ? Acceptable : Invalid;
  }

 private:
  trans::NumberMask mask_;
};

QGridLayout* grid_of(QWidget* w) {
  if (auto* g = qobject_cast<QGridLayout*>(w->layout())) return g;
  return child<QGridLayout>(w);
}

void add_row(QWidget* w, std::string_view label, QWidget* field, std::string_view after = {}) {
  QGridLayout* g = grid_of(w);
  // Qt counts one row even in an empty grid, so the first field lands in row 1 and row 0 stays
  // empty.
  const int row = g->rowCount();
  g->addWidget(child<QLabel>(to_q(label), w), row, 0);
  g->addWidget(field, row, 1);
  if (!after.empty()) g->addWidget(child<QLabel>(to_q(after), w), row, 2);
}

QHBoxLayout* button_row(QWidget* w) {
  QGridLayout* g = grid_of(w);
  auto* row = child<QHBoxLayout>();
  // Spans the three columns that add_row fills: label, field and the text after it.
  g->addLayout(row, g->rowCount(), 0, 1, 3);
  return row;
}

}  // namespace

LineDialogWindow::LineDialogWindow(QWidget* parent) : QDialog(parent) {
  setModal(true);
  child<QGridLayout>(this);
}

// Null when no child of that type has the name; the same holds for button.
QLineEdit* LineDialogWindow::box(const char* name) const { return findChild<QLineEdit*>(name); }

QPushButton* LineDialogWindow::button(const char* name) const {
  return findChild<QPushButton*>(name);
}

// The order of the calls is the order in which take_boxes and show_values later walk the boxes.
QLineEdit* LineDialogWindow::add_box(const char* name, std::string_view mask,
                                     std::function<rt::Decimal()> value,
                                     std::function<bool(const rt::Decimal&)> leave) {
  auto* edit = child<QLineEdit>(this);
  edit->setObjectName(name);
  const trans::NumberMask m = trans::NumberMask::of(mask);
  edit->setValidator(child<MaskValidator>(m, edit));
  // Two characters more than the mask has digits: 9 whole and 2 decimals would allow 13.
  edit->setMaxLength(m.whole + m.decimals + 2);
  boxes_.push_back({edit, m, std::move(value), std::move(leave)});
  const size_t i = boxes_.size() - 1;
  // Captures the index, not a reference, because a later push_back may move the elements of
  // boxes_. Boxes are never removed, so the index stays right.
  connect(edit, &QLineEdit::editingFinished, this, [this, i] { take(boxes_[i]); });
  return edit;
}

QPushButton* LineDialogWindow::add_button(const char* name, std::string_view caption) {
  auto* b = child<QPushButton>(ui::caption(caption), this);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

// Text the mask cannot read and a value that `leave` refuses end alike: the calculator's value is
// shown again and the box keeps the focus with its text selected. After an accepted value the
// virtual show_values runs, so a subclass refreshes its own widgets as well.
void LineDialogWindow::take(NumberBox& b) {
  if (ended_) return;
  const std::optional<rt::Decimal> v = b.mask.read(ui::from_q(b.edit->text()));
  b.edit->setModified(false);
  if (!v || !b.leave(*v)) {
    b.edit->setText(to_q(b.mask.text(b.value())));
    b.edit->setFocus();
    b.edit->selectAll();
    return;
  }
  show_values();
}

// Needed because click() from code presses a button without moving the focus, leaving the last
// edit untaken. Counts on one pending edit at most: an accepted value repaints every box and
// clears its modified flag, so a second edit would be replaced by the calculator's value.
void LineDialogWindow::take_boxes() {
  for (NumberBox& b : boxes_) {
    if (b.edit->isModified()) take(b);
  }
}

void LineDialogWindow::show_values() {
  for (NumberBox& b : boxes_) {
    b.edit->setText(to_q(b.mask.text(b.value())));
    b.edit->setModified(false);
  }
}

// The closures keep references to `calc`, which must outlive the window. Only the commission step
// can refuse a value; the two price steps accept whatever the mask could read. The body stands in
// this source file, so windows that use it have to be implemented here too.
template <class Calc>
void LineDialogWindow::add_price_rows(Calc& calc, std::function<rt::Decimal()> pret1,
                                      std::function<rt::Decimal()> pret2) {
  add_row(this, "Pret 1:",
          add_box("pret1", trans::kPriceMask, std::move(pret1), [&calc](const rt::Decimal& v) {
            calc.leave_pret1(v);
            return true;
          }));
  add_row(this, "Comision:",
          add_box(
              "comision", trans::kCommissionMask, [&calc] { return calc.line().comi; },
              [&calc](const rt::Decimal& v) { return calc.leave_comision(v); }),
          "%");
  add_row(this, "Pret 2:",
          add_box("pret2", trans::kPriceMask, std::move(pret2), [&calc](const rt::Decimal& v) {
            calc.leave_pret2(v);
            return true;
          }));
}

CprunWindow::CprunWindow(trans::Cprun& calc, lib::Messages& messages, QWidget* parent)
    : LineDialogWindow(parent), calc_(calc), messages_(messages) {
  setObjectName("cprun");
  setWindowTitle(to_q(trans::kCalculPretIntrare));
  const trans::Line& line = calc_.line();
  // The closures refer to the line itself, not to the local name, and read it afresh at each
  // repaint. This relies on line() giving a reference to the calculator's line.
  add_price_rows(calc_, [&line] { return line.pftva; }, [&line] { return line.prun; });
  option_line_ = child<QLabel>(this);
  option_line_->setObjectName("optiune");
  grid_of(this)->addWidget(option_line_, grid_of(this)->rowCount(), 0, 1, 3);
  QHBoxLayout* row = button_row(this);
  QPushButton* ok = add_button("ok", "\\<Ok");
  QPushButton* cancel = add_button("renunta", "\\<Renunta");
  QPushButton* config = add_button("config", "\\<Config");
  for (QPushButton* b : {ok, cancel, config}) row->addWidget(b);
  config->setEnabled(calc_.config_enabled());
  connect(ok, &QPushButton::clicked, this, [this] {
    // A box refused here falls back to the calculator's value, and Ok carries on with that.
    take_boxes();
    focus_ = calc_.ok();
    // Set before accept(), because hiding the window can make the focused box emit
    // editingFinished.
    ended_ = true;
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(config, &QPushButton::clicked, this, [this] {
    trans::Cpruncfg cfg(calc_, messages_);
    CpruncfgWindow w(cfg, this);
    w.exec();
    // The option may have changed, so the prices and the option line are shown again however the
    // inner dialog ended.
    show_values();
  });
  // Comes last because the override writes to option_line_, which must exist by then.
  show_values();
}

void CprunWindow::show_values() {
  LineDialogWindow::show_values();
  option_line_->setText(to_q(calc_.option_line()));
}

// Renunta, Esc and the window's close button all arrive here, since QDialog sends the latter two
// to reject(). The ended() check keeps a calculator that has already finished from being cancelled
// on top.
void CprunWindow::reject() {
  if (!calc_.ended()) focus_ = calc_.cancel();
  ended_ = true;
  QDialog::reject();
}

CpruncfgWindow::CpruncfgWindow(trans::Cpruncfg& cfg, QWidget* parent) : QDialog(parent), cfg_(cfg) {
  setObjectName("cpruncfg");
  setModal(true);
  auto* layout = child<QGridLayout>(this);
  tick_ = child<QCheckBox>(to_q(trans::kPret1PretVanzareTick), this);
  tick_->setObjectName("p1pv");
  // Set before the toggled connection is made, so showing the initial state is not reported to
  // cfg_ as a change.
  tick_->setChecked(cfg_.tick());
  layout->addWidget(tick_, 0, 0, 1, 2);
  auto* confirm = child<QPushButton>(ui::caption("\\<Confirm"), this);
  confirm->setObjectName("confirm");
  auto* cancel = child<QPushButton>(ui::caption("\\<Renunta"), this);
  cancel->setObjectName("renunta");
  for (QPushButton* b : {confirm, cancel}) b->setAutoDefault(false);
  layout->addWidget(confirm, 1, 0);
  layout->addWidget(cancel, 1, 1);
  connect(tick_, &QCheckBox::toggled, this, [this](bool on) { cfg_.set_tick(on); });
  connect(confirm, &QPushButton::clicked, this, [this] {
    // When confirm() returns false the dialog stays open and the user can change the tick or give
    // up.
    if (cfg_.confirm()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, [this] {
    cfg_.cancel();
    reject();
  });
}

QPushButton* CpruncfgWindow::button(const char* name) const {
  return findChild<QPushButton*>(name);
}

CprinWindow::CprinWindow(trans::Cprin& calc, QWidget* parent)
    : LineDialogWindow(parent), calc_(calc) {
  setObjectName("cprin");
  setWindowTitle(to_q(trans::kCalculPretIntrare));
  // CustomizeWindowHint drops the default title bar controls, leaving a title without a close
  // button; Esc still ends the dialog through reject().
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  const trans::Line& line = calc_.line();
  // Pret 1 is asked of the calculator at every repaint, while Pret 2 is the line's own `prin`.
  add_price_rows(calc_, [this] { return calc_.pret1(); }, [&line] { return line.prin; });
  QHBoxLayout* row = button_row(this);
  QPushButton* ok = add_button("ok", "\\<Ok");
  QPushButton* cancel = add_button("renunta", "\\<Renunta");
  row->addWidget(ok);
  row->addWidget(cancel);
  connect(ok, &QPushButton::clicked, this, [this] {
    take_boxes();
    focus_ = calc_.ok();
    ended_ = true;
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  show_values();
}

void CprinWindow::reject() {
  if (!calc_.ended()) focus_ = calc_.cancel();
  ended_ = true;
  QDialog::reject();
}

// All three leave steps return true, so a box is put back only when its text cannot be read as a
// number. No focus field is kept: open_line_dialog returns to the field the dialog was opened
// from.
CindexWindow::CindexWindow(trans::Cindex& dialog, QWidget* parent)
    : LineDialogWindow(parent), dialog_(dialog) {
  setObjectName("cindex");
  const trans::Line& line = dialog_.line();
  add_row(this, "Index vechi:",
          add_box(
              "index_vechi", trans::kIndexMask, [this] { return dialog_.old_index(); },
              [this](const rt::Decimal& v) {
                dialog_.leave_old_index(v);
                return true;
              }));
  add_row(this, "Index nou:",
          add_box(
              "index_nou", trans::kIndexMask, [this] { return dialog_.new_index(); },
              [this](const rt::Decimal& v) {
                dialog_.leave_new_index(v);
                return true;
              }));
  add_row(this, "Cantitate:",
          add_box(
              "cantitate", trans::kIndexMask, [&line] { return line.cant; },
              [this](const rt::Decimal& v) {
                dialog_.leave_cant(v);
                return true;
              }));
  index_ = child<QCheckBox>("index", this);
  index_->setObjectName("index");
  grid_of(this)->addWidget(index_, grid_of(this)->rowCount(), 1);
  QHBoxLayout* row = button_row(this);
  QPushButton* ok = add_button("ok", "\\<OK");
  QPushButton* cancel = add_button("renunta", "\\<Renunta");
  // Return in a box first takes its number through editingFinished and then presses OK. The two
  // price windows have no default button, so there Return only takes the box.
  ok->setDefault(true);
  row->addWidget(ok);
  row->addWidget(cancel);
  // Uses clicked so that setChecked in show_values does not call set_index again. Typed numbers
  // are taken before the switch, and the repaint then shows the state the dialog really holds,
  // which decides whether the tick stays.
  connect(index_, &QCheckBox::clicked, this, [this](bool on) {
    take_boxes();
    dialog_.set_index(on);
    show_values();
  });
  connect(ok, &QPushButton::clicked, this, [this] {
    take_boxes();
    dialog_.ok();
    ended_ = true;
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  show_values();
}

void CindexWindow::show_values() {
  LineDialogWindow::show_values();
  index_->setChecked(dialog_.line().ix);
}

void CindexWindow::reject() {
  if (!dialog_.ended()) dialog_.cancel();
  ended_ = true;
  QDialog::reject();
}

std::optional<std::string> open_line_dialog(std::string_view field, trans::State& state,
                                            std::string_view pvar, std::string_view kind,
                                            const LineDialogEnv& env) {
  // Decided before the bindings are held, so a field without a dialog leaves everything untouched.
  const trans::LineDialog which = trans::line_dialog_for(field, pvar, kind, env.cspeci);
  if (which == trans::LineDialog::none) return std::nullopt;
  // Lives until the function returns, so it covers the whole exec() in each branch.
  trans::HeldBindings held(env.keys);
  switch (which) {
    case trans::LineDialog::cprun: {
      trans::CprunMemOption option(env.option_folder);
      // Declared before the window, which keeps a reference to it; locals are destroyed in reverse
      // order, so the window goes first.
      trans::Cprun calc(state.line, pvar, env.prvre, option, env.messages);
      CprunWindow w(calc, env.messages, env.parent);
      w.exec();
      // Covers a window closed by a way other than Ok or reject(), so that the calculator is ended
      // in every case. The focus name is copied into a string while the calculator still exists.
      if (!calc.ended()) return std::string(calc.cancel());
      return std::string(w.focus());
    }
    case trans::LineDialog::cprin: {
      trans::Cprin calc(state.line, env.messages);
      CprinWindow w(calc, env.parent);
      w.exec();
      if (!calc.ended()) return std::string(calc.cancel());
      return std::string(w.focus());
    }
    case trans::LineDialog::cindex: {
      trans::Cindex dialog(state.line, state.doc.kor);
      CindexWindow w(dialog, env.parent);
      w.exec();
      if (!dialog.ended()) dialog.cancel();
      return std::string(field);
    }
    case trans::LineDialog::none:
      break;
  }
  return std::nullopt;
}

LineFieldDialogs::LineFieldDialogs(trans::State& state, std::function<std::string()> pvar,
                                   std::function<std::string()> kind, LineDialogEnv env,
                                   QObject* parent)
    : QObject(parent),
      state_(state),
      pvar_(std::move(pvar)),
      kind_(std::move(kind)),
      env_(std::move(env)) {}

void LineFieldDialogs::add_field(std::string field, QWidget* box) {
  fields_[box] = std::move(field);
  box->installEventFilter(this);
  // Without this a stale pointer could receive setFocus, or a new widget at the same address would
  // inherit the old field. The pointer serves only as a map key here, since the widget part is
  // already destroyed when the signal comes.
  connect(box, &QObject::destroyed, this, [this, box] { fields_.erase(box); });
}

// True means that a dialog was shown, and the caller then consumes the event. The variant and the
// kind are asked for at this moment, an unset function counting as empty text.
bool LineFieldDialogs::open(QWidget* box) {
  const auto it = fields_.find(box);
  if (it == fields_.end()) return false;
  const std::optional<std::string> focus =
      open_line_dialog(it->second, state_, pvar_ ? pvar_() : "", kind_ ? kind_() : "", env_);
  if (!focus) return false;
  last_focus_ = *focus;
  // The page repaints before the focus moves, so the box is entered with its new value already in
  // it.
  if (on_shown) on_shown();
  // If no registered box carries the named field, the focus is left alone and last_focus_ still
  // tells the name.
  for (const auto& [w, f] : fields_) {
    if (f == last_focus_) {
      w->setFocus();
      break;
    }
  }
  return true;
}

bool LineFieldDialogs::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QWidget*>(watched);
  if (!box || !fields_.count(box)) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* m = static_cast<QMouseEvent*>(event);
      // When the field offers no dialog, open returns false and the press goes on to the box as
      // usual.
      if (m->button() == Qt::RightButton && open(box)) return true;
      break;
    }
    // The context menu arrives as an event of its own beside the button press, so it is swallowed
    // separately; otherwise the box's edit menu would appear as well. The same choice function is
    // asked as in open_line_dialog, so both events agree.
    case QEvent::ContextMenu:
      // The right click was the dialog's when the field offers one.
      if (trans::line_dialog_for(fields_[box], pvar_ ? pvar_() : "", kind_ ? kind_() : "",
                                 env_.cspeci) != trans::LineDialog::none) {
        return true;
      }
      break;
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(event);
      // Qt reports the main key as Key_Return and the keypad one as Key_Enter. Without Ctrl the
      // key passes through to the box.
      if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
          (k->modifiers() & Qt::ControlModifier) && open(box)) {
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace ui_tr

/*
 * Implements the text box of a grid cell and the part of the grid that drives it. The grid keeps
 * one box per column, made on first use, and hooks them to its model and editors in bind_text1().
 * Entering a cell stores its value in the box and asks the when callback; leaving it runs valid,
 * which may first check the buffered row for changes and conflicts. Keys, clicks and loss of focus
 * come in through text_event(), which turns the box's answers into grid actions. The remaining
 * methods change a column's look or control and write it back to model and box.
 */
#include "ui/grid/page_frame_grid/pgfg_text_box.h"

#include <fmt/format.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include "runtime/base/error.h"
#include "runtime/expr/expression.h"
#include "ui/base/forms/frm.h"
#include "ui/base/timing/time_source.h"
#include "ui/grid/page_frame_grid/pgfg.h"

namespace grid {

namespace {

// The field state of a changed field of a row that was read (not appended).
constexpr int kChanged = 2;

}  // namespace

// Field states are numbered from 1 and field names from 0, hence the + 1. A field whose state
// cannot be read is left out.
std::vector<std::string> changed_fields(const rt::WorkArea& area) {
  std::vector<std::string> names;
  for (size_t i = 0; i < area.fcount(); ++i) {
    auto state = area.getfldstate(static_cast<int>(i) + 1);
    if (state && *state == kChanged) names.push_back(area.field(i));
  }
  return names;
}

// Compares what is stored now with what was read, not with the user's edit. If 5 was read and 8
// typed, a stored 5 is no conflict, but a stored 6 is.
std::vector<std::string> conflicted_fields(const rt::WorkArea& area) {
  std::vector<std::string> names;
  for (size_t i = 0; i < area.fcount(); ++i) {
    const std::string name = area.field(i);
    auto stored = area.curval(name);
    auto read = area.oldval(name);
    // A stored row that can no longer be read counts as changed by someone else.
    if (!stored || !read || !stored->identical(*read)) names.push_back(name);
  }
  return names;
}

// No blank follows the comma, as in "cant,nrdo"; an empty list gives an empty string.
std::string comma_list(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) {
    if (!s.empty()) s += ',';
    s += n;
  }
  return s;
}

// The buffered edits are reverted even when there is no one to tell, so after this call the user's
// changes to the row are gone.
void tell_conflict(rt::WorkArea& area, lib::Messages* messages,
                   const std::vector<std::string>& fields) {
  if (messages) messages->msgbox(std::string(kConflictAt) + comma_list(fields), kConflictLines);
  (void)area.tablerevert(false);
}

// Resolves with the same arguments as valid(), so the text is that of the callback valid() would
// run.
std::string PgfgTextBox::cprocv() const {
  return resolve_callback(control_source, proc_valid, true).text;
}

// Must run before the cell's callbacks. bctrltvalue is what Ctrl+T brings back, while value_, the
// old value handed to callbacks, moves only if saveoldvalue is on. Clearing the timing keeps key
// times of the previous visit out of this one.
void PgfgTextBox::got_focus(const rt::Value& value) {
  bctrltvalue = value;
  if (saveoldvalue) value_ = value;
  if (timing_) timing_->clear();
  last_ctrlt_ = false;
}

// False tells the caller to swallow the focus loss. nolostfocus works once: it is cleared here, so
// the next loss goes through and is then timed.
bool PgfgTextBox::lost_focus() {
  if (nolostfocus) {
    nolostfocus = false;
    return false;
  }
  if (chkifscan_) calksecm();
  return true;
}

// The timing object is made on the first switch-on and kept when switched off, so timing_ may
// exist while chkifscan_ is false; keypress() therefore tests both.
void PgfgTextBox::chkifscan_assign(bool on) {
  if (on && !timing_) timing_.emplace();
  chkifscan_ = on;
}

void PgfgTextBox::calksecm() {
  if (timing_) timing_->calksecm(messages_);
}

KeyEffect PgfgTextBox::keypress(int key, Qt::KeyboardModifiers mods, bool has_selection) {
  // A modifier alone is no key of the cell: a scanner's Shift before a capital would count as
  // a press of its own and lower ksecm.
  if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
      key == Qt::Key_AltGr)
    return {};
  const KeyEffect e = text_key_effect(key, mods, has_selection, enter2tab);
  // Both flags describe the latest real key. The early return above leaves them alone, so pressing
  // Ctrl by itself changes neither.
  lastenter = e.lastenter;
  last_ctrlt_ = key == Qt::Key_T && mods.testFlag(Qt::ControlModifier);
  if (chkifscan_ && timing_)
    timing_->press((clock != nullptr ? *clock : ui::system_time()).since_midnight());
  return e;
}

// Acts only if the latest key was Ctrl+T, and then replaces the edited value with the one the cell
// had on entry. Otherwise value is left untouched.
bool PgfgTextBox::interactive_change(rt::Value& value) const {
  if (!last_ctrlt_) return false;
  value = bctrltvalue;
  return true;
}

// A handler of the container replaces the built-in action; the split changes only without one.
void PgfgTextBox::dblclick(const std::function<void()>& container_dbclick, SplitGrid& split,
                           rt::Type field_type) const {
  if (container_dbclick) {
    container_dbclick();
    return;
  }
  split.partition = chpartition(split, field_type, !proc_valid.empty());
}

// old_value is value_, so with saveoldvalue off it is not the value the cell was entered with but
// an earlier one.
HostCall PgfgTextBox::call_for(const rt::Value& value) const {
  HostCall c;
  c.column = column;
  c.control_source = control_source;
  c.value = value;
  c.old_value = value_;
  return c;
}

// Entry is allowed unless a callback says no: no callback, an unset t_when, no host registry and a
// host call without an answer all give true. There is no expression case here, unlike in valid().
bool PgfgTextBox::when(const CellAround& around, const rt::Value& value) {
  const Callback cb = resolve_callback(control_source, proc_when, false);
  if (cb.kind == Callback::Kind::None) return true;
  HostCall call = call_for(value);
  if (cb.kind == Callback::Kind::Container) return around.t_when ? around.t_when(call) : true;
  if (hosts_ == nullptr) return true;
  return hosts_->call(hostproc, cb.text, call).value_or(true);
}

bool PgfgTextBox::valid(const CellAround& around, rt::Value& value, bool& tblupdate) {
  // Set before any return, so a refused or unchecked cell never reports an update.
  tblupdate = false;
  const bool has_valid = !proc_valid.empty();
  rt::WorkArea* area = session_.current();
  // With a valid callback of its own the row is also written, as has_valid is passed on as
  // chforced. With rowcolchange 1 or 3 alone it is only checked.
  if (area != nullptr && area->buffering() == rt::Buffering::OptimisticRow &&
      (has_valid || around.rowcolchange == 1 || around.rowcolchange == 3)) {
    (void)rchanges(around, has_valid);
  }
  const Callback cb = resolve_callback(control_source, proc_valid, true);
  if (cb.kind == Callback::Kind::None) return true;
  // The host is kept from closing while the callback runs. The earlier setting is put back after
  // the switch, whatever the answer was.
  if (around.noclose != nullptr) {
    hostnoclose = *around.noclose;
    *around.noclose = true;
  }
  HostCall call = call_for(value);
  bool ok = true;
  switch (cb.kind) {
    case Callback::Kind::Container:
      ok = around.t_valid ? around.t_valid(call) : true;
      break;
    case Callback::Kind::Host:
      ok = hosts_ == nullptr || hosts_->call(hostproc, cb.text, call).value_or(true);
      break;
    case Callback::Kind::Expression: {
      auto v = rt::evaluate(cb.text, session_, session_.settings());
      // Only a logical, non-null false refuses. An expression that fails, gives null or gives
      // another type lets the value through.
      ok = !v || v->type() != rt::Type::Logical || v->is_null() || v->logical();
      break;
    }
    case Callback::Kind::None:
      break;
  }
  if (around.noclose != nullptr) *around.noclose = hostnoclose;
  // A callback may change the value in its HostCall; that reaches the caller only if the cell was
  // accepted.
  if (ok) {
    value = call.value;
    tblupdate = call.tblupdate;
  }
  return ok;
}

// True means the row may go on: nothing was changed, or the changes were kept. The steps are to
// ask, look for conflicts and, with chforced, write. A refusal or a conflict reverts the row and
// gives false.
bool PgfgTextBox::rchanges(const CellAround& around, bool chforced) {
  if (norchanges) return false;
  rt::WorkArea* area = session_.current();
  if (area == nullptr || area->eof()) return true;
  const std::vector<std::string> changed = changed_fields(*area);
  if (changed.empty()) return true;
  // The question is skipped with darchanges on or without messages, and the changes then count as
  // accepted. Its caption starts with the number of fields and ends with their names, such as 2
  // and "cant,nrdo".
  if (!around.darchanges && messages_ != nullptr &&
      messages_->nuda(kSaveChanges, fmt::format("{}{}{}", changed.size(), kChangesCaption,
                                                comma_list(changed))) != lib::kNuda_Da) {
    (void)area->tablerevert(false);
    return false;
  }
  if (const std::vector<std::string> conflicts = conflicted_fields(*area); !conflicts.empty()) {
    tell_conflict(*area, messages_, conflicts);
    return false;
  }
  // Without chforced the edits stay in the buffer, and a later step has to write them.
  if (!chforced) return true;
  // The write can still meet a conflict that arose after the check above, so the session's first
  // error is examined again.
  auto done = area->tableupdate(0, false);
  if (done && *done) return true;
  const bool conflict =
      !session_.errors().empty() && session_.errors().front().number == rt::err::kUpdateConflict;
  if (conflict) {
    // If the fields can no longer be told apart, the message names the user's changed fields
    // instead of none.
    std::vector<std::string> fields = conflicted_fields(*area);
    tell_conflict(*area, messages_, fields.empty() ? changed : fields);
  } else if (messages_ != nullptr) {
    // Any other failure is only reported: the edits are not reverted here, so the user can correct
    // them.
    messages_->ww(
        -1, done ? (session_.errors().empty() ? std::string() : session_.errors().front().message)
                 : done.error().message);
  }
  return false;
}

}  // namespace grid

// ---- the page-frame grid's boxes ----------------------------------------------------------

namespace grid {

// The column must be in range, as nothing here checks it; callers do. A box is replaced when its
// column now stands for another declared row, which also drops its saved value and chosen control.
// Boxes are held by pointer, so growing the list does not move them.
PgfgTextBox& Pgfg::text1(int column) {
  const size_t i = static_cast<size_t>(column);
  if (text1_.size() < cols_.size()) text1_.resize(cols_.size());
  if (!text1_[i] || text1_[i]->row != cols_[i].row) {
    auto box = std::make_unique<PgfgTextBox>(session_, messages_, hosts);
    const PgfgColumn& c = cols_[i];
    // A column without a declared row gets a box with no callbacks of its own.
    if (c.row >= 0 && c.row < static_cast<int>(a.size())) {
      box->proc_valid = a[static_cast<size_t>(c.row)].valid;
      box->proc_when = a[static_cast<size_t>(c.row)].when;
    }
    box->hostproc = hostproc;
    box->row = c.row;
    text1_[i] = std::move(box);
  }
  PgfgTextBox& box = *text1_[i];
  box.column = column;
  box.control_source = cols_[i].source;  // the column may have been bound again
  return box;
}

// noclose goes by address because valid() has to set it on the grid itself and put it back
// afterwards.
CellAround Pgfg::cell_around() {
  CellAround c;
  c.darchanges = darchanges;
  c.rowcolchange = rowcolchange;
  c.t_when = t_when;
  c.t_valid = t_valid;
  c.noclose = &noclose;
  return c;
}

// Passes chforced as false, so a row is asked about and checked for conflicts but not written
// here.
void Pgfg::row_check(int column) {
  rt::WorkArea* area = model_ ? model_->area() : nullptr;
  if (area == nullptr || area->buffering() != rt::Buffering::OptimisticRow) return;
  if (column < 0 || column >= static_cast<int>(cols_.size())) return;
  (void)text1(column).rchanges(cell_around(), false);
}

// The hooks sit in the model itself, so they need an existing model and have to be set again for a
// new one.
void Pgfg::bind_text1() {
  if (!model_) return;
  // Called inside each hook rather than once here, so settings the host changes later are seen.
  auto around = [this] { return cell_around(); };
  model_->when = [this, around](int row, int column) {
    if (column < 0 || column >= static_cast<int>(cols_.size())) return true;
    // The cell is being entered: its value is the one it took the focus with.
    PgfgTextBox& box = text1(column);
    const rt::Value value = model_->value(row, column);
    // Comes before when(), so the callback already gets this cell's own old value if saveoldvalue
    // is on.
    box.got_focus(value);
    return box.when(around(), value);
  };
  model_->valid = [this, around](int /*row*/, int column, rt::Value& value, bool& tblupdate) {
    if (column < 0 || column >= static_cast<int>(cols_.size())) return true;
    return text1(column).valid(around(), value, tblupdate);
  };
  grd1_->editor_event = [this](int column, QWidget* editor, QEvent* e) {
    return text_event(column, editor, e);
  };
}

// True means the event is used up and the editor must not handle it. edit is null for an editor
// that is no line edit, and the text steps are then skipped.
bool Pgfg::text_event(int column, QWidget* editor, QEvent* e) {
  if (column < 0 || column >= static_cast<int>(cols_.size())) return false;
  PgfgTextBox& box = text1(column);
  auto* edit = qobject_cast<QLineEdit*>(editor);
  switch (e->type()) {
    case QEvent::KeyPress: {
      const auto* k = static_cast<QKeyEvent*>(e);
      const KeyEffect effect =
          box.keypress(k->key(), k->modifiers(), edit != nullptr && edit->hasSelectedText());
      if (effect.collapse && edit != nullptr) edit->deselect();
      if (effect.lock) {
        // Uses the place on screen, not the declared one, because columns can be moved: the third
        // one shown has visual index 2 and position 3.
        const int position = grd1_->horizontalHeader()->visualIndex(column) + 1;
        grd1_->set_lockcolumns(lock_after_ctrlb(grd1_->lockcolumns(), position));
      }
      if (effect.control != 0)
        cngcontrol(column, effect.control == 1 ? CellControl::Spn1 : CellControl::Cmb1);
      if (effect.send_tab) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // sendEvent delivers before it returns, so the event may live on the stack.
        QApplication::sendEvent(editor, &tab);
      }
      return effect.consumed;
    }
    case QEvent::MouseButtonRelease: {
      const auto* m = static_cast<QMouseEvent*>(e);
      // The timer below has edit as its context, so the selection is dropped if the editor is
      // deleted first.
      if (m->button() != Qt::LeftButton) return false;
      // The click's own handling places the cursor first; the whole text is selected after it.
      if (box.selectonclick && edit != nullptr)
        QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
      // The keypad flag is masked out and the rest must be Ctrl alone; Ctrl+Shift does not count.
      if ((m->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) on_cins();
      return false;
    }
    case QEvent::ContextMenu:
      if (grd1_->rclick) grd1_->rclick();
      // Taken even with no rclick set, so the editor's own menu does not open.
      return true;
    case QEvent::FocusOut:
      // nolostfocus: this loss of focus is swallowed, the cell stays in edit. A cell that
      // does lose the focus ends the host form's typing since entry.
      if (!box.lost_focus()) return true;
      if (ui::Frm* f = ui::form_of(this)) f->set_ich(false);
      return false;
    default:
      return false;
  }
}

// Reads the spinner flag only if the column already has a box, since a const method cannot make
// one; otherwise the default stands.
ColumnLook Pgfg::look_of(int column) const {
  ColumnLook look;
  if (model_ && column < model_->columns()) {
    const ModelColumn& m = model_->column(column);
    look.readonly = !m.writable;
    look.header = m.header;
    look.header_points = m.header_points;
  }
  if (static_cast<size_t>(column) < text1_.size() && text1_[static_cast<size_t>(column)])
    look.spinner_readonly = text1_[static_cast<size_t>(column)]->spn1_readonly;
  return look;
}

// Counterpart of look_of(): writes each part back where it was read. The header goes to cols_ as
// well, so that the declared column and the model agree.
void Pgfg::show_look(int column, const ColumnLook& look) {
  if (!model_ || column >= model_->columns()) return;
  ModelColumn& m = model_->column(column);
  m.writable = !look.readonly;
  m.header = look.header;
  m.header_points = look.header_points;
  cols_[static_cast<size_t>(column)].header = look.header;
  text1(column).spn1_readonly = look.spinner_readonly;
  model_->headers_changed();
  model_->reload();
}

void Pgfg::setrdonly(int column) {
  if (column < 0 || column >= static_cast<int>(cols_.size())) return;
  ColumnLook look = look_of(column);
  // The qualifier is needed: inside the class the plain name would find this method and not the
  // free function that changes the look.
  grid::setrdonly(look, cols_[static_cast<size_t>(column)].caption, grd1_->font().pointSize(),
                  user_level);
  show_look(column, look);
}

void Pgfg::clrdonly(int column) {
  if (column < 0 || column >= static_cast<int>(cols_.size())) return;
  ColumnLook look = look_of(column);
  grid::clrdonly(look, cols_[static_cast<size_t>(column)].caption, grd1_->font().pointSize(),
                 user_level);
  show_look(column, look);
}

void Pgfg::cngrdonly(int column, bool nopassword) {
  if (column < 0 || column >= static_cast<int>(cols_.size())) return;
  ColumnLook look = look_of(column);
  // The look is a copy, so when the change is turned down nothing has to be undone.
  if (grid::cngrdonly(look, cols_[static_cast<size_t>(column)].caption, grd1_->font().pointSize(),
                      nopassword, rights))
    show_look(column, look);
}

void Pgfg::cngcontrol(int column, CellControl wanted) {
  if (column < 0 || column >= static_cast<int>(cols_.size())) return;
  PgfgTextBox& box = text1(column);
  const bool hidden = cols_[static_cast<size_t>(column)].hfield && hfields_hidden();
  // The current control is whatever switch_control returns from the wanted one, the hidden state
  // and the read-only state.
  box.controls.current = switch_control(box.controls, wanted, hidden, look_of(column).readonly);
}

void Pgfg::all2text1() {
  rt::WorkArea* area = session_.current();
  if (area == nullptr || area->buffering() != rt::Buffering::OptimisticRow) return;
  // Entries are null for columns whose box was never asked for.
  for (auto& box : text1_)
    if (box && (box->controls.spn1 || box->controls.cmb1))
      box->controls.current = CellControl::Text1;
}

}  // namespace grid

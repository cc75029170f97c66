/*
 * Shows traut in modal browses for the automatic programs and passes typed cells on to the flows
 * layer. TrautProgramWindows builds a window on the stack, loads it and runs it, so the window's
 * destructor has finished by the time the calling program continues. A typed cell goes through
 * t_when, which says whether it may be entered, and t_valid, which hands record number and value
 * to the flow and refuses the cell on an error. The windows share traut's filter with the rest of
 * the program, so whoever narrows it saves the earlier one first and puts it back at the end.
 */
#include "ui/flows/traut_programs/traut_windows.h"

#include <QKeyEvent>

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"
#include "ui/grid/windows/help_pane_window.h"

namespace ui {

namespace {

// Takes what follows the last dot, in lower case: "traut.Cant" and "CANT" both give "cant".
std::string field_of(std::string_view source) {
  const size_t dot = source.rfind('.');
  return rt::ascii_lower(
      std::string(dot == std::string_view::npos ? source : source.substr(dot + 1)));
}

// The columns of a list that traut holds, declared on the window.
void declare(grid::Frmg& w, rt::WorkArea& traut, const std::vector<flows::TrautColumn>& columns,
             bool editable) {
  // A column whose field traut lacks is skipped, so one list serves tables of different structure.
  // Widths are in characters at 8 pixels, with a minimum of 3: a width of 10 gives 80, a width of
  // 1 gives 24.
  for (const flows::TrautColumn& c : columns) {
    if (!traut.field_index(c.field)) continue;
    const bool writable = editable && c.editable;
    w.fillarray("", c.field, c.caption, std::max(c.width, 3) * 8, writable,
                writable ? std::string(".") : std::string(),
                writable ? std::string(".") : std::string());
  }
}

// The work area's filter for the life of a window, put back after it.
class KeepFilter {
 public:
  // The earlier filter is copied in the initialiser list, before the body replaces it.
  KeepFilter(rt::WorkArea& a, std::string_view cond) : a_(a), earlier_(a.filter()) {
    (void)a_.set_filter(cond);
  }
  ~KeepFilter() { (void)a_.set_filter(earlier_); }
  // A copy would put the filter back a second time, and too early.
  KeepFilter(const KeepFilter&) = delete;
  KeepFilter& operator=(const KeepFilter&) = delete;

 private:
  rt::WorkArea& a_;
  std::string earlier_;
};

}  // namespace

// --- the check browse ---

TstsBrowseWindow::TstsBrowseWindow(FormEnv env, rt::Session& session,
                                   const grid::HostRegistry& hosts, flows::TstsBrowse& browse,
                                   std::string traut, QWidget* parent)
    : Frmgw1(env, session, hosts, flows::TstsBrowse::layout(), parent),
      session_(session),
      browse_(browse),
      traut_(std::move(traut)) {
  // Saved before load() can change the filter; the destructor and apply_filter() both go back to
  // this value.
  if (rt::WorkArea* w = session_.area(traut_)) earlier_filter_ = w->filter();
}

// The area is looked up again by name, because traut may have been closed while the window lived.
TstsBrowseWindow::~TstsBrowseWindow() {
  if (rt::WorkArea* w = session_.area(traut_)) (void)w->set_filter(earlier_filter_);
}

bool TstsBrowseWindow::load() {
  rt::WorkArea* w = session_.area(traut_);
  if (!w) return false;
  grsource = traut_;
  declare(*this, *w, flows::TstsBrowse::columns(), true);
  // The browse may already be set to errors when the window opens, so the filter is applied before
  // the first display.
  apply_filter();
  return true;
}

// Builds the filter from the saved one and not from the current one, so repeated toggling does not
// pile up conditions. With an earlier filter `cant > 0` the result is `(cant > 0) AND (err OR
// chnged = 1)`; the parentheses keep the OR from escaping the earlier condition.
void TstsBrowseWindow::apply_filter() {
  rt::WorkArea* w = session_.area(traut_);
  if (!w) return;
  if (!browse_.erronly()) {
    (void)w->set_filter(earlier_filter_);
    return;
  }
  std::string cond;
  for (const char* f : {"err", "chnged"}) {
    if (!w->field_index(f)) continue;
    if (!cond.empty()) cond += " OR ";
    cond += std::string(f) == "err" ? "err" : "chnged = 1";
  }
  // With neither field in traut no row can be in error, so the filter lets none through.
  if (cond.empty()) cond = ".F.";
  if (!earlier_filter_.empty()) cond = "(" + earlier_filter_ + ") AND (" + cond + ")";
  (void)w->set_filter(cond);
}

void TstsBrowseWindow::show_current() {
  if (!model() || browse_.current() <= 0) return;
  const int row = model()->locate(browse_.current());
  // The current record may be hidden by the filter; the cursor then stays where it is.
  if (row < 0) return;
  const int cant = std::max(kolumn1("Cantitate") - 1, 0);
  grd1().setCurrentIndex(model()->index(row, cant));
}

bool TstsBrowseWindow::browse_key(int key, Qt::KeyboardModifiers mods) {
  if (!(mods & Qt::ControlModifier)) return false;
  if (model()) {
    // The browse's position follows the grid cursor first, so the next error is searched from the
    // row the user stands on. An empty grid gives no record number and leaves the position alone.
    const int32_t at = model()->recno_of(grd1().currentIndex().row());
    if (at > 0) browse_.set_current(at);
  }
  rt::Status st;
  switch (key) {
    case Qt::Key_K:
      // Returning false lets the key go on to the base window.
      if (!browse_.ctrl_k()) return false;
      st = browse_.next_error();
      break;
    case Qt::Key_Up:
      st = browse_.first();
      break;
    case Qt::Key_Down:
      st = browse_.last();
      break;
    case Qt::Key_H:
      // The order matters: toggle() changes what erronly() answers, apply_filter() reads it, and
      // reload() then shows the rows of the new filter.
      st = browse_.toggle();
      apply_filter();
      if (model()) model()->reload();
      break;
    default:
      return false;
  }
  // A failed move is reported, yet the key still counts as handled.
  if (!st && env().messages) env().messages->ww(-1, st.error().message);
  show_current();
  return true;
}

bool TstsBrowseWindow::t_when(grid::HostCall& c) { return field_of(c.control_source) == "cant"; }

bool TstsBrowseWindow::t_valid(grid::HostCall& c) {
  if (field_of(c.control_source) != "cant") return true;
  rt::WorkArea* w = session_.area(traut_);
  // traut's current record is taken as the edited row. A value that is not a number is refused
  // without a message.
  if (!w || !c.value.is_number()) return false;
  auto st = browse_.cantv(w->recno(), c.value.number());
  if (!st) {
    if (env().messages) env().messages->ww(-1, st.error().message);
    return false;
  }
  return true;
}

bool TstsBrowseWindow::preview_key(QKeyEvent& e) {
  if (browse_key(e.key(), e.modifiers())) return true;
  return Frmgw1::preview_key(e);
}

// --- the lists of reva_ and reco_ ---

ProgramListWindow::ProgramListWindow(FormEnv env, rt::Session& session,
                                     const grid::HostRegistry& hosts, flows::ProgramList list,
                                     std::string traut, QWidget* parent)
    : Frmgw1(env, session, hosts, list.layout, parent),
      session_(session),
      list_(std::move(list)),
      traut_(std::move(traut)) {}

bool ProgramListWindow::load() {
  rt::WorkArea* w = session_.area(traut_);
  if (!w) return false;
  grsource = traut_;
  declare(*this, *w, list_.columns, true);
  return true;
}

bool ProgramListWindow::t_when(grid::HostCall& c) {
  const std::string f = field_of(c.control_source);
  // The field name arrives in lower case and col.field is compared as it stands, so a list has to
  // spell its fields in lower case.
  for (const flows::TrautColumn& col : list_.columns)
    if (col.field == f) return col.editable;
  return false;
}

bool ProgramListWindow::t_valid(grid::HostCall& c) {
  rt::WorkArea* w = session_.area(traut_);
  if (!w) return false;
  // list_edit does the recomputing; an error keeps the typed value out of the cell.
  auto st =
      flows::list_edit(session_, traut_, list_, w->recno(), field_of(c.control_source), c.value);
  if (!st) {
    if (env().messages) env().messages->ww(-1, st.error().message);
    return false;
  }
  return true;
}

// --- the windows the programs open ---

void TrautProgramWindows::list(std::string_view title, std::string_view condition,
                               const std::vector<int32_t>& /*recnos*/) {
  rt::WorkArea* w = d_.session->area(d_.traut);
  if (!w) return;
  // Declared before `win`, so it is destroyed after it and the rows stay filtered for the whole
  // life of the window.
  KeepFilter only(*w, condition);
  grid::Frmgw1 win(d_.env, *d_.session, *d_.hosts, flows::TstsBrowse::layout() + "l");
  // The added "l" keeps this list's layout apart from that of the check browse.
  win.resize(620, 360);
  win.grsource = d_.traut;
  declare(win, *w, flows::TstsBrowse::columns(), false);
  (void)grid::br_fgw(win, title);
}

void TrautProgramWindows::browse(flows::TstsBrowse& browse) {
  TstsBrowseWindow win(d_.env, *d_.session, *d_.hosts, browse, d_.traut);
  win.resize(720, 400);
  if (!win.load()) return;
  (void)grid::br_fgw(win, browse.title());
}

// The callbacks are optional, here and in the next two methods: calling an empty std::function
// throws, so an unset one is skipped.
void TrautProgramWindows::refresh(const std::string& deterr) {
  if (d_.refresh) d_.refresh(deterr);
}

void TrautProgramWindows::total_line(const std::string& text) {
  if (d_.total_line) d_.total_line(text);
}

void TrautProgramWindows::number_check(std::string_view host) {
  if (d_.number_check) d_.number_check(host);
}

void TrautProgramWindows::show(const flows::ProgramList& list) {
  ProgramListWindow win(d_.env, *d_.session, *d_.hosts, list, d_.traut);
  win.resize(720, 400);
  if (!win.load()) return;
  (void)grid::br_fgw(win, list.title);
}

}  // namespace ui

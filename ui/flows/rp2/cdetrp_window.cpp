/*
 * Implements a price detail window and the check window opened from it. CdetrpWindow edits the
 * program's work table through rows_; a right click or Ctrl+Enter on pctva or pctva_ calls
 * prvcheck, which gathers the article's rows in an Rp2Check and shows them in a PrvcheckWindow. If
 * that window is accepted, the price worked out there is written back to the row it was opened
 * from. Each window has to be loaded before it is run, and both reload their grid after an
 * accepted edit, once the handler has returned.
 */
#include "ui/flows/rp2/cdetrp_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

#include "flows/autoissue/work_area_values.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "ui/base/display/qt_text.h"
#include "ui/grid/query/grid_filter.h"

namespace ui {
namespace {

int screen_width() {
  if (QScreen* s = QGuiApplication::primaryScreen()) return s->availableGeometry().width();
  return 900;
}

}  // namespace

CdetrpWindow::CdetrpWindow(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                           flows::rp2::Rp2& program, std::string title, QWidget* parent)
    : Fgw1(env, session, hosts, "dtform_RP", parent),
      session_(session),
      program_(program),
      rows_(session, program.services().traut, program.services().user_level) {
  setObjectName("dtform_RP");
  setWindowTitle(to_q(title));
  const flows::DetailConfig c = flows::cdetrp(program.services().user_level);
  valid_list = grid::isin_list(c.valid_list);
  hlght_list = grid::isin_list(c.hlght_list);
  spn_list = grid::isin_list(c.spn_list);
  martor_list = grid::isin_list("pctva_");
  cfocus = "pctva";
  // The right click opens the check window here, so it must not close this one.
  noclose_on_rclick = true;
  resize(screen_width(), 420);
}

bool CdetrpWindow::load() {
  const std::string& traut = program_.services().traut;
  rt::WorkArea* w = session_.area(traut);
  // Without the open work table there are no columns to declare; show then returns without opening
  // the window.
  if (w == nullptr) return false;
  family_.emplace(flows::cdetrp(program_.services().user_level), w->afields());
  grsource = traut;
  for (const flows::DetailColumn& c : family_->columns())
    fillarray("", c.field, c.caption, c.width, c.editable, c.editable ? "." : "", {});
  return true;
}

int CdetrpWindow::column_of(std::string_view caption) const {
  const int k = kolumn1(caption);
  return k > 0 ? k - 1 : -1;
}

void CdetrpWindow::readwh() {
  Fgw1::readwh();
  if (!family_) return;
  if (const int col = column_of("pctva"); col >= 0) {
    // A tip the column already has is kept, with the new text on a line below it.
    std::string tip = header_tip(col);
    set_header_tip(
        col, (tip.empty() ? std::string() : tip + "\n") + std::string(flows::rp2::kRp2Tooltip));
  }
  // The deletion mark only for a user of level 1.
  grd1().mark_allowed = [this, allowed = grd1().mark_allowed](int row) {
    if (!rows_.may_delete()) {
      if (messages()) messages()->ww(0.8, flows::rp2::kRp2NotAllowed);
      return false;
    }
    return !allowed || allowed(row);
  };
  grid::GridModel* m = model();
  const int pctva = column_of("pctva");
  if (m != nullptr && m->rowCount() > 0 && pctva >= 0) {
    // activecolumn counts from 1, the model's columns from 0.
    glastcol.activecolumn = pctva + 1;
    grd1().setCurrentIndex(m->index(0, pctva));
  }
}

rt::WorkArea* CdetrpWindow::current_row() { return on_current_row(program_.services().traut); }

bool CdetrpWindow::t_valid(grid::HostCall& call) {
  const std::string field = rt::ascii_lower(fieldname(call.column));
  if (field != "pctva" && field != "padaos" && field != "cant") return true;
  // A null or non-numeric value, or a grid without a current row, is accepted without reaching
  // rows_.set.
  if (call.value.is_null() || !call.value.is_number() || current_row() == nullptr) return true;
  // The setter may refuse the value; returning false then rejects the edit, and the grid is not
  // reloaded.
  if (auto st = rows_.set(field, call.value.number()); !st.is_ok()) {
    if (messages()) messages()->ww(0.8, st.error().message);
    return false;
  }
  // Delayed until the edit in progress has finished, so that the rows are not reloaded while the
  // grid is still storing the cell.
  QTimer::singleShot(0, this, [this] {
    if (grid::GridModel* m = model()) m->reload();
    grd1().viewport()->update();
  });
  return true;
}

bool CdetrpWindow::check_column(int column) const {
  // The test for a negative column is needed: column_of gives -1 for an absent column and an
  // invalid current cell also has column -1, so the two would match.
  return column >= 0 && (column == column_of("pctva") || column == column_of("pctva_"));
}

void CdetrpWindow::t_rclick(int column) {
  if (check_column(column)) prvcheck();
}

bool CdetrpWindow::preview_key(QKeyEvent& e) {
  const bool ctrl_enter = (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) &&
                          (e.modifiers() & Qt::ControlModifier);
  // While a cell is being edited the key is left to the base class. Both Return and the keypad's
  // Enter count, and true reports the key as handled.
  if (ctrl_enter && !grd1().editing() && check_column(grd1().currentIndex().column())) {
    prvcheck();
    return true;
  }
  return Fgw1::preview_key(e);
}

void CdetrpWindow::prvcheck() {
  rt::WorkArea* w = current_row();
  if (w == nullptr) return;
  // The row checked, whatever the grid shows once the check window closed.
  const int32_t recno = w->recno();
  const rt::Decimal price = flows::number_at(*w, "pctva");
  const std::string title = "RECEPTII [" + lib::trimmed(flows::text_at(*w, "codart")) + "] " +
                            lib::trimmed(flows::text_at(*w, "denumire"));
  flows::rp2::Rp2Check check(program_.services(), flows::number_at(*w, "artnr"), price,
                             flows::number_at(*w, "tva"));
  // The rows are gathered before the window is built; on failure the message is shown and no
  // window opens.
  if (auto st = check.refresh(); !st.is_ok()) {
    if (messages()) messages()->ww(-1, st.error().message);
    return;
  }
  // Starts as the present price, so a cancelled window, or an accepted one with the same price,
  // writes nothing.
  rt::Decimal chosen = price;
  {
    // The inner block destroys the window before the price is written back. The window keeps a
    // reference to check, which therefore has to be declared outside the block.
    PrvcheckWindow win(env(), session_, hosts(), check, title);
    if (!win.load()) return;
    // Under the detail window.
    const QRect mine = frameGeometry();
    // QRect's bottom is the last row inside the rectangle: a frame with top 100 and height 420 has
    // bottom 519, so the new window starts at 520.
    win.move(mine.left(), mine.bottom() + 1);
    if (grid::br_fgw(win, title)) chosen = check.pctva();
  }
  // The work table may stand on another record by now, so it is moved back to the one that was
  // checked; if that fails, nothing is written.
  if (chosen == price || !w->go(recno).is_ok()) return;
  if (auto st = rows_.set("pctva", chosen); !st.is_ok() && messages())
    messages()->ww(-1, st.error().message);
  if (grid::GridModel* m = model()) m->reload();
  grd1().viewport()->update();
}

PrvcheckWindow::PrvcheckWindow(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                               flows::rp2::Rp2Check& check, std::string title, QWidget* parent)
    : Fgw1(env, session, hosts, "prvcheck", parent), session_(session), check_(check) {
  setObjectName("prvcheck");
  setWindowTitle(to_q(title));
  const flows::DetailConfig c = flows::prvcheck();
  valid_list = grid::isin_list(c.valid_list);
  spn_list = grid::isin_list(",padaos,pctva,");
  cfocus = "pctva";
  resize(screen_width(), 300);
}

bool PrvcheckWindow::load() {
  rt::WorkArea* w = session_.area(check_.alias());
  if (w == nullptr) return false;
  grsource = check_.alias();
  struct Col {
    const char* field;
    const char* caption;
  };
  // Captions are what column_of searches by, while t_valid goes by field name; the two differ for
  // prun, which is shown as pretin.
  static constexpr Col kCols[] = {{"data", "Data"}, {"fldo", "fldo"},        {"nrdo", "nrdo"},
                                  {"cant", "cant"}, {"prun", "pretin"},      {"padaos_", "padaos_"},
                                  {"prvp", "prvp"}, {"padaos", "padaos"},    {"pctva", "pctva"},
                                  {"stoc", "stoc"}, {"furnizor", "furnizor"}};
  for (const Col& c : kCols) {
    const bool editable = flows::in_list(c.field, ",padaos,pctva,");
    fillarray("", c.field, c.caption, 60, editable, editable ? "." : "", {});
  }
  return true;
}

int PrvcheckWindow::column_of(std::string_view caption) const {
  const int k = kolumn1(caption);
  return k > 0 ? k - 1 : -1;
}

void PrvcheckWindow::readwh() {
  Fgw1::readwh();
  // The grid 10 darker than the detail window's.
  QPalette pal = grd1().palette();
  // A factor of 110 divides the colour's HSV value by 1.1, so a white of 255 becomes about 231.
  pal.setColor(QPalette::Base, pal.color(QPalette::Base).darker(110));
  grd1().setPalette(pal);
}

bool PrvcheckWindow::t_valid(grid::HostCall& call) {
  const std::string field = rt::ascii_lower(fieldname(call.column));
  if (call.value.is_null() || !call.value.is_number()) return true;
  rt::Status st = rt::Status::ok();
  if (field == "pctva") {
    // This price belongs to the check as a whole, so no row is looked up, unlike for padaos.
    st = check_.pctva_typed(call.value.number());
  } else if (field == "padaos") {
    const QModelIndex cur = grd1().currentIndex();
    const int32_t recno = cur.isValid() && model() ? model()->recno_of(cur.row()) : 0;
    if (recno <= 0) return true;
    // Records count from 1 and the check's rows from 0: record 3 is row 2. This relies on the work
    // table holding the rows in the same order as the check.
    st = check_.padaos_typed(static_cast<size_t>(recno - 1), call.value.number());
  } else {
    return true;
  }
  if (!st.is_ok()) {
    if (messages()) messages()->ww(-1, st.error().message);
    return false;
  }
  // The value typed stands as every row now holds it.
  if (field == "pctva") call.value = rt::Value::numeric(check_.pctva());
  reshow();
  return true;
}

bool PrvcheckWindow::dorefresh() {
  // On failure the grid keeps the rows it shows and the caller gets false.
  if (auto st = check_.refresh(); !st.is_ok()) {
    if (messages()) messages()->ww(-1, st.error().message);
    return false;
  }
  reshow();
  return true;
}

void PrvcheckWindow::reshow() {
  // Runs from the event loop after the caller has returned; with the window as context, it is
  // cancelled if the window is destroyed first.
  QTimer::singleShot(0, this, [this] {
    if (grid::GridModel* m = model()) m->reload();
    grd1().viewport()->update();
  });
}

void CdetrpWindowsQt::show(flows::rp2::Rp2& program, const std::string& title) {
  // Declared before the window so that it is destroyed after it, when the window has finished with
  // the session.
  rt::KeepSelected keep(session_);
  CdetrpWindow w(env_, session_, hosts_, program, title);
  if (!w.load()) return;
  (void)grid::br_fgw(w, title);
}

}  // namespace ui

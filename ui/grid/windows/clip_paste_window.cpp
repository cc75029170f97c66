/*
 * Lets the user choose which part of a clipboard text goes into a table, then pastes it. The two
 * paste functions build a reader over the text, make its cursor, run the window modally and write
 * after the confirmation. The window keeps no copy of the source column, operation or coefficient:
 * it passes each change to the reader, then refreshes headers, cells, colours and hidden rows from
 * it. The columns marked for a row insert are the window's own list. The reader must have its
 * cursor before the window is constructed, and must outlive it.
 */
#include "ui/grid/windows/clip_paste_window.h"

#include <fmt/format.h>

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <algorithm>

#include "lib/messages/scripted_messages.h"
#include "runtime/value/ascii.h"
#include "ui/base/display/qt_text.h"
#include "ui/grid/grid_widget/column_lookup.h"

namespace grid {

namespace {

// The order is the order in which next_op steps through the operations.
constexpr std::string_view kOps = "/*+-";

// Red is the low byte, then green, then blue: (255, 128, 0) gives 255 + 128 * 256 = 33023.
int64_t rgb_number(const QColor& c) { return c.red() + c.green() * 256 + c.blue() * 65536; }

// The computed column's text stands at the right of its cells.
class RightAligned : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // The base call fills the option from the model, alignment included, so the override has to come
  // after it.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
  }
};

}  // namespace

// Without a clipboard object the result is an empty string.
std::string clipboard_text() {
  const QClipboard* c = QGuiApplication::clipboard();
  return c ? ui::from_q(c->text()) : std::string();
}

FgwClp::FgwClp(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts, lib::ClpBoard& clp,
               QWidget* parent)
    : Frmgw1(std::move(env), session, hosts, "fgw_clpbrd", parent), clp_(clp) {
  grsource = std::string(lib::ClpBoard::kCursor);
  shrink = true;
  help_topic = "Windows clipboard - inserare";
  tba().setText("CLIPBOARD");
  grd1().verticalHeader()->hide();  // no record marks

  ctbc_ = new ui::Cntn(this);
  ctbc_->setObjectName("ctbc");
  lbl_ = new QLabel(ctbc_);
  lbl_->setObjectName("lbl1");
  lbl_->setToolTip("click dreapta: schimba operatia");
  lbl_->installEventFilter(this);
  tb1_ = new QLineEdit(ctbc_);
  tb1_->setObjectName("tb1");
  tb1_->setToolTip("coeficient");
  tb1_->setAlignment(Qt::AlignRight);
  connect(tb1_, &QLineEdit::editingFinished, this, [this] { coef_valid(); });
  ctbc_->hide();

  // Typed text: a column per header field, under its name; plain text: f1, f2, ... (the
  // computed column captioned by its source and operation).
  const auto& caps = clp_.captions();
  // The reader's captions are the one source for the column count. Two plain columns with a
  // computed one give fields f1, f2 and f3, where f3 carries a caption such as f1/1000.
  for (size_t j = 0; j < caps.size(); ++j)
    fillarray("", clp_.istbl() ? caps[j] : fmt::format("f{}", j + 1), caps[j], 50);
  set_recc(shown_rows());
}

int FgwClp::shown_rows() {
  int shown = 0;
  // Record numbers start at 1. With the cursor not open the count is 0.
  if (rt::WorkArea* c = session().area(lib::ClpBoard::kCursor))
    for (uint32_t r = 1; r <= c->reccount(); ++r) shown += !clp_.hidden(static_cast<int32_t>(r));
  return shown;
}

FgwClp::~FgwClp() {
  if (session().used(lib::ClpBoard::kCursor)) (void)session().close(lib::ClpBoard::kCursor);
}

// For callers such as signal handlers and events, which have nobody to return a status to. Without
// a message object the failure is dropped.
void FgwClp::told(const rt::Status& s) {
  if (!s && messages()) messages()->ww(-1, s.error().message);
}

// Finishes the set-up that needs the grid's model and selection, which the constructor does not
// touch. insto must be set before this runs, as it decides between marked columns and a single
// insertion column.
void FgwClp::readwh() {
  Frmgw1::readwh();
  istitlebar = true;
  const bool many = clp_.captions().size() > 1;
  grd1().horizontalHeader()->setToolTip(many ? "dublu click: marcheaza coloana" : "");
  QFont f = ctbc_->font();
  f.setPointSize(tbsrcc().font().pointSize());
  ctbc_->setFont(f);
  const bool iscc = clp_.options().iscc && !clp_.istbl();
  ctbc_->setVisible(iscc);
  tb1_->setText(ui::to_q(clp_.options().coef.to_string()));
  relabel();
  // The view does not own its delegate, so the grid is made its parent and frees it.
  if (GridModel* m = model(); m && iscc && m->columns() > 0)
    grd1().setItemDelegateForColumn(m->columns() - 1, new RightAligned(&grd1()));
  if (QItemSelectionModel* sel = grd1().selectionModel()) {
    // Model columns count from 0, the reader's from 1. With three captions, entering index 1 makes
    // column 2 the source, while index 2 is the computed column itself and is passed over, as is
    // the present source.
    connect(sel, &QItemSelectionModel::currentColumnChanged, this,
            [this](const QModelIndex& now, const QModelIndex&) {
              const int last = static_cast<int>(clp_.captions().size());
              if (now.isValid() && clp_.options().iscc && now.column() + 1 < last &&
                  now.column() + 1 != clp_.calcolumn())
                told(set_calcolumn(now.column() + 1));
            });
  }
  // Set before the calls below, because set_inscolumn repaints and hides rows only once this is
  // true.
  set_up_ = true;
  // The computed column is filled first and then taken as the insertion column; it is the last
  // caption.
  if (iscc) {
    told(set_calcolumn(clp_.calcolumn()));
    told(set_inscolumn(static_cast<int>(clp_.captions().size())));
  }
  if (!insto.empty()) {
    set_inscolumns();
  } else if (!iscc) {
    told(set_inscolumn(clp_.inscolumn()));
  }
  place_ctbc();
}

void FgwClp::resizeEvent(QResizeEvent* e) {
  Frmgw1::resizeEvent(e);
  place_ctbc();
}

// Sizes the box from the record counter and the label's font, then moves it. Runs again on every
// resize.
void FgwClp::place_ctbc() {
  const QRect counter = tbsrcc().geometry();
  const int w = counter.width() + 20;
  const int h = std::max(counter.height(), tb1_->sizeHint().height());
  const int label = std::max(16, lbl_->fontMetrics().horizontalAdvance("/ ") + 4);
  ctbc_->resize(w + label, h);
  lbl_->setGeometry(0, 0, label, h);
  tb1_->setGeometry(label, 0, w, h);
  // At the right, beside the buttons, centred on the record counter. A window too narrow for
  // the counter, the box and the buttons side by side grows so that the box covers neither.
  const int needed = counter.right() + 4 + ctbc_->width() + 4 + cmg21().width() + 2;
  if (ctbc_->isVisibleTo(this) && width() < needed) {
    resize(needed, height());  // placed again from the resize
    // The nested resize event has already placed the box at the new width. If the window could not
    // grow enough, the placing below still runs and keeps the box clear of the counter, at the
    // cost of the buttons.
    if (width() >= needed) return;
  }
  const int right = cmg21().x() - 4;
  ctbc_->move(std::max(counter.right() + 4, right - ctbc_->width()), counter.center().y() - h / 2);
}

void FgwClp::relabel() { lbl_->setText(ui::to_q(std::string(1, clp_.options().op) + " ")); }

void FgwClp::show_rows() {
  GridModel* m = model();
  if (!m) return;
  // Every row is set both ways, so a row hidden for an earlier column or source comes back when it
  // no longer qualifies.
  for (int r = 0; r < m->rowCount(); ++r) grd1().setRowHidden(r, clp_.hidden(m->recno_of(r)));
  set_recc(shown_rows());
}

void FgwClp::paint_columns() {
  GridModel* m = model();
  if (!m) return;
  const int n = std::min(m->columns(), static_cast<int>(clp_.captions().size()));
  const std::string marked =
      std::to_string(color_add_offset(rgb_number(grd1().palette().color(QPalette::Base)), 30));
  // With insto the marks are looked up by lower-case caption, as inscols_ stores them; otherwise
  // the one insertion column is coloured. An empty string removes the colour, and a lone column is
  // never marked.
  for (int i = 0; i < n; ++i) {
    const std::string caption = rt::ascii_lower(clp_.captions()[static_cast<size_t>(i)]);
    const bool on = n > 1 && (insto.empty() ? i + 1 == clp_.inscolumn()
                                            : std::find(inscols_.begin(), inscols_.end(),
                                                        caption) != inscols_.end());
    m->set_backcolor(i, on ? marked : std::string());
  }
  grd1().viewport()->update();
}

// A refused column leaves the grid's colours and hidden rows as they were. Before readwh the
// choice goes to the reader alone and is painted later.
rt::Status FgwClp::set_inscolumn(int n) {
  rt::Status s = clp_.set_inscolumn(session(), n);
  if (s && set_up_) {
    paint_columns();
    show_rows();
  }
  return s;
}

// The grid is refreshed on failure too, so it shows what the reader now holds; a division by zero,
// for one, leaves empty cells.
rt::Status FgwClp::set_calcolumn(int n) {
  rt::Status s = clp_.set_calcolumn(session(), n);
  computed_changed();
  return s;
}

// The caption names source and operation, so it is copied anew before the headers are redrawn.
// Rows are hidden after the reload, since which ones are hidden can depend on the new values.
void FgwClp::computed_changed() {
  GridModel* m = model();
  if (!m || m->columns() == 0 || !clp_.options().iscc || clp_.istbl()) return;
  m->column(m->columns() - 1).header = clp_.captions().back();
  m->headers_changed();
  m->reload();
  show_rows();
}

rt::Status FgwClp::set_op(char op) {
  rt::Status s = clp_.set_op(session(), op);
  relabel();
  computed_changed();
  return s;
}

void FgwClp::next_op() {
  const size_t at = kOps.find(clp_.options().op);
  // From '-' at index 3, (3 + 1) % 4 = 0 leads back to '/'. An operation not in the list also goes
  // to '/'.
  told(set_op(kOps[(at == std::string_view::npos ? 0 : at + 1) % kOps.size()]));
}

void FgwClp::coef_valid() {
  const std::string text = ui::from_q(tb1_->text());
  const auto n = lib::clip_number(text);
  if (!n) {
    if (messages()) messages()->ww(3, "Coeficient nepermis: " + text);
    tb1_->setText(ui::to_q(clp_.options().coef.to_string()));
    return;
  }
  // Leaving the box with the same number computes nothing, so a failed computation is not told
  // again on each loss of focus.
  if (*n != clp_.options().coef) {
    told(clp_.set_coef(session(), *n));
    computed_changed();
  }
  grd1().setFocus();
}

std::string FgwClp::inscolumns() const {
  std::string out;
  for (const std::string& c : inscols_) out += (out.empty() ? "" : ",") + c;
  return out;
}

// Starts the marks afresh, dropping the user's own. With a single caption the list stays empty,
// which clip_paste_rows accepts; with several, empty means nothing was chosen.
void FgwClp::set_inscolumns() {
  inscols_.clear();
  rt::WorkArea* target = insto.empty() ? nullptr : session().area(insto);
  if (target && clp_.captions().size() > 1) {
    for (const std::string& c : clp_.captions())
      if (target->field_index(rt::ascii_upper(c))) inscols_.push_back(rt::ascii_lower(c));
  }
  paint_columns();
}

void FgwClp::h1_dblclick(int column) {
  if (column < 0 || column >= static_cast<int>(clp_.captions().size())) return;
  if (insto.empty()) {
    told(set_inscolumn(column + 1));
    return;
  }
  const std::string c = rt::ascii_lower(clp_.captions()[static_cast<size_t>(column)]);
  const auto at = std::find(inscols_.begin(), inscols_.end(), c);
  if (at == inscols_.end()) {
    // A column marked again goes to the end: after taking out and putting back the first of
    // "artnr,pret", inscolumns gives "pret,artnr".
    inscols_.push_back(c);
  } else {
    inscols_.erase(at);
  }
  paint_columns();
}

bool FgwClp::eventFilter(QObject* watched, QEvent* e) {
  if (watched == lbl_ && e->type() == QEvent::MouseButtonRelease) {
    const auto* me = static_cast<QMouseEvent*>(e);
    if (me->button() == Qt::RightButton) {
      next_op();
    } else {
      told(set_calcolumn(clp_.calcolumn()));
      grd1().setFocus();
    }
    // The release is consumed here and does not reach the label.
    return true;
  }
  return Frmgw1::eventFilter(watched, e);
}

// Column 0 keeps the reader's own choice. ok is cleared first so that an earlier confirmation
// cannot count for this showing.
bool FgwClp::brow(int column) {
  if (column != 0) told(set_inscolumn(column));
  ok = false;
  return br_fgw(*this, tba().text().isEmpty() ? "CLIPBOARD" : ui::from_q(tba().text()));
}

// An error means the table is not open, or the cursor or the insert failed; false means there was
// no cursor to show, the window was not confirmed, or no column was marked.
rt::Result<bool> clip_paste_rows(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts,
                                 std::string_view clipboard, std::string_view table) {
  if (!session.area(table))
    return rt::Error(rt::err::kAliasNotFound, "Nu este deschisa tabela " + std::string(table));
  lib::ScriptedMessages quiet;
  // Refers to the message object itself, so it stays valid after env is moved into the window.
  lib::Messages& told = env.messages ? *env.messages : quiet;
  lib::ClpBoard clp(told, clipboard, {});
  if (rt::Status s = clp.mkcursor(session); !s) return s.error();
  if (!clp.iscursor()) return false;
  // Declared after clp and so destroyed before it, closing the cursor on every return from here
  // on.
  FgwClp w(std::move(env), session, hosts, clp);
  w.insto = std::string(table);
  if (!w.brow()) return false;
  const std::string columns = w.inscolumns();
  if (columns.empty() && clp.captions().size() > 1) return false;
  if (rt::Status s = clp.dbins(session, table, columns); !s) return s.error();
  return true;
}

rt::Result<bool> clip_paste_column(ui::FormEnv env, rt::Session& session, Frmg& form, int column,
                                   std::string_view clipboard, lib::ClpBoard::Options options) {
  GridModel* m = form.model();
  rt::WorkArea* target = m ? m->area() : nullptr;
  if (!target || column < 0 || column >= m->columns())
    return rt::Error(rt::err::kFunctionArgument, "Coloana nu poate primi date din clipboard");
  const std::string field = form.fieldname(column);
  const auto index = target->field_index(rt::ascii_upper(field));
  if (!index) return rt::Error(rt::err::kFieldNotFound, "Coloana nu este un camp: " + field);
  const char type = target->afields()[*index].type;
  options.instype = std::string_view("NFYIB").find(type) != std::string_view::npos ? 'N' : 'C';
  lib::ScriptedMessages quiet;
  lib::Messages& told = env.messages ? *env.messages : quiet;
  lib::ClpBoard clp(told, clipboard, options);
  if (rt::Status s = clp.mkcursor(session); !s) return s.error();
  if (!clp.iscursor()) {
    told.ww(3, "Nu s-au inserat date");
    return false;
  }
  FgwClp w(std::move(env), session, form.hosts(), clp);
  const std::string caption =
      column < static_cast<int>(form.columns().size()) ? form.columns()[column].caption : field;
  // Has to precede brow, which falls back to "CLIPBOARD" for an empty title.
  w.tba().setText(ui::to_q("[?] Umpleti [" + rt::ascii_upper(caption) + "] cu:"));
  if (!w.brow(clp.captions().size() > 1 ? 1 : 0)) {
    told.ww(3, "Nu s-au inserat date");
    return false;
  }
  form.set_ich(true);
  // Works on a copy of each value, which the cell check may alter before it is written. A refused
  // value returns success, so the paste goes on: offering 5, -2.5 and 7 from row 2 with 7 refused
  // fills rows 2 and 3 and leaves row 4. A failed replace or table update is returned as the
  // error.
  rt::Status s = clp.dbpaste_with(session, target->alias(),
                                  [&](rt::WorkArea& t, const rt::Value& offered) -> rt::Status {
                                    rt::Value v = offered;
                                    bool tblupdate = false;
                                    if (!form.cell_valid(column, v, tblupdate)) return {};
                                    if (rt::Status r = t.replace({{field, v}}); !r) return r;
                                    if (tblupdate) {
                                      auto done = t.tableupdate(0);
                                      if (!done) return done.status();
                                    }
                                    return {};
                                  });
  // Done before the status is looked at, so rows written ahead of a failure are shown as well.
  if (GridModel* now = form.model()) now->reload();
  form.grd1().viewport()->update();
  if (!s) return s.error();
  return true;
}

}  // namespace grid

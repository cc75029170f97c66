/*
 * Shows the suppliers' offers side by side in a grid over the work table kCursor, which fill()
 * builds with one record per row of the Comparison. The Comparison leads: an edit or a right click
 * changes it first, and put_row() then copies its row back into the cursor, so record n must stay
 * row n - 1. FccomparWindowQt::show() drives a window through set_folders(), load(), br_fgw() and
 * export_xls(), in that order. looks() sets masks and colours and runs again when the decimals
 * change. set_split() adds a second view on the same model for the wide screen.
 */
#include "ui/flows/fccompar/fccompar_window.h"

#include <fmt/format.h>

#include <QApplication>
#include <QHeaderView>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <iterator>

#include "flows/fccompar/distribution.h"
#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"
#include "ui/grid/grid_widget/column_lookup.h"
#include "ui/grid/windows/clip_paste_window.h"
#include "ui/grid/windows/help_pane_window.h"

namespace ui {
namespace {

constexpr const char* kLead[] = {"dema", "cath", "cutie", "cant", "tcant", "unma"};
// The box count shows nothing for 0.
constexpr const char* kCutie = "IIF(cutie = 0, SPACE(6), STR(cutie, 6))";
// The columns of the article's own data, drawn darker than the offer's line.
constexpr const char* kDarker = "RGB(224,224,224)";
// The cursor keeps prices with the most decimals the window shows; the columns show them
// through a picture of the decimals chosen.
constexpr int kCursorDecimals = 5;
// The header tip of a column that belongs to no document.
constexpr const char* kLockTip = "ctrl+click dreapta sau ctrl+dreapta: blocare coloana";

// The wide view's left pane draws every cell's content at the left.
class FcLeftDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  }
};

}  // namespace

// A picture 12 characters wide, like the cursor's N(12) price fields. One place is kept for the
// point, so 2 decimals leave 12 - 1 - 2 = 9 whole digits (999999999.99) and 0 decimals give 11
// nines. decimals must not pass 11, or the count of whole digits would turn negative.
std::string FccomparWindow::price_mask(int decimals) {
  const int whole = 12 - 1 - decimals;
  return std::string(static_cast<size_t>(whole), '9') +
         (decimals > 0 ? "." + std::string(static_cast<size_t>(decimals), '9') : "");
}

FccomparWindow::FccomparWindow(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                               flows::fccompar::Comparison& comparison, QWidget* parent)
    : Fgw1(env, session, hosts, "br_fc_comp", parent), session_(session), comparison_(comparison) {
  setObjectName("br_fc_comp");
  setWindowTitle(QString::fromLatin1(kTitle.data(), static_cast<int>(kTitle.size())));
  help_topic = "Comparare oferte";
  noclose_on_rclick = true;
  hlght_list = ",cant,tcant,";
  chkxls_ = new QCheckBox(QStringLiteral("&XLS"), this);
  chkxls_->setObjectName("chkxls");
  chkxls_->setToolTip(QStringLiteral("export in Excel (memoreaza cu click dreapta )"));
  chkxls_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(chkxls_, &QCheckBox::toggled, this, [this](bool on) {
    if (ps_) ps_->set_toxls(on);
  });
  // A right click keeps the box's state for the next openings.
  connect(chkxls_, &QWidget::customContextMenuRequested, this, [this] {
    if (ps_ && messages()) (void)ps_->save(*messages());
  });
  resize(1000, 480);
  place_chkxls();
  set_icon("refreshicon", true);
}

// Call it before the window is shown: it creates ps_, on which the box, its right click and
// export_xls() depend. The PDF folder gets a closing slash unless it has one; an empty one stays
// empty, which export_xls() tests.
void FccomparWindow::set_folders(std::string ppath, std::string pdf_path) {
  ppath_ = std::move(ppath);
  pdf_path_ = std::move(pdf_path);
  if (!pdf_path_.empty() && pdf_path_.back() != '/' && pdf_path_.back() != '\\') pdf_path_ += '/';
  shell::PrintContext context;
  context.ppath = ppath_;
  context.pdf_path = pdf_path_;
  ps_ = std::make_unique<shell::PrSettings>("br_fc_comp", context);
  shell::LtoDbf& x = ps_->ltoxls();
  x.fromalias = true;
  x.set_prefix("CM" + std::to_string(comparison_.key_doc().nd));
  x.set_nrdo(0);
  chkxls_->setChecked(ps_->toxls());
}

// An empty name means nothing was written: the box is off, the cursor is gone or has no records,
// or run() answered false. An error is kept for a missing folder or a failed write.
rt::Result<std::string> FccomparWindow::export_xls() {
  if (!ps_ || !ps_->toxls()) return std::string();
  rt::WorkArea* w = session_.area(kCursor);
  if (w == nullptr || w->reccount() == 0) return std::string();
  if (pdf_path_.empty()) {
    return rt::Error(rt::err::kFunctionArgument,
                     "Exportul in Excel cere directorul din setarile PDF.");
  }
  auto written = ps_->ltoxls().run(session_, kCursor);
  if (!written) return written.error();
  return *written ? ps_->ltoxls().file_name() : std::string();
}

void FccomparWindow::place_chkxls() {
  // At the right end of the band under the grid, before "Ok" and "Renunta".
  chkxls_->adjustSize();
  const int band = 24;
  // Centred in the band's height: in a window 480 high the band starts at 456, and a box 18 high
  // goes to 456 + 3 = 459. It stays at 120 or further right, even when the buttons leave less
  // room.
  chkxls_->move(std::max(120, cmg21().x() - chkxls_->width() - 8),
                height() - band + (band - chkxls_->height()) / 2);
}

void FccomparWindow::resizeEvent(QResizeEvent* e) {
  Fgw1::resizeEvent(e);
  if (chkxls_) place_chkxls();
}

FccomparWindow::~FccomparWindow() {
  if (left_ != nullptr) grd1().removeEventFilter(this);
  if (session_.used(kCursor)) (void)session_.close(kCursor);
}

int FccomparWindow::column_of(std::string_view field) const {
  const grid::GridModel* m = model();
  for (int i = 0; m != nullptr && i < m->columns(); ++i) {
    if (rt::ascii_iequal(fieldname(i), field)) return i;
  }
  return -1;
}

// Builds the cursor anew: the offer's line, five fields for each supplier, then no and artnr. Rows
// are appended in the order of comparison_.rows(), so row r becomes record r + 1, on which
// put_row(), t_valid() and t_rclick() rely.
rt::Status FccomparWindow::fill() {
  const int d = kCursorDecimals;
  std::string fields = "dema C(50), cath C(50), cutie N(6), cant N(8), tcant N(8), unma C(10)";
  for (const auto& s : comparison_.suppliers()) {
    fields += fmt::format(", {} N(12,{}), {} C(3), {} N(12,{}), {} N(8), {} L", s.column('p'), d,
                          s.column('v'), s.column('l'), d, s.column('c'), s.column('k'));
  }
  fields += ", no N(4), artnr N(8)";
  if (session_.used(kCursor)) (void)session_.close(kCursor);
  auto w = session_.create_cursor(kCursor, fields);
  if (!w) return w.error();
  for (size_t r = 0; r < comparison_.rows().size(); ++r) {
    if (auto st = (*w)->append_blank(); !st.is_ok()) return st;
    if (auto st = put_row(r); !st.is_ok()) return st;
  }
  return (*w)->go_top();
}

// Leaves the cursor on the record written, so callers that must keep the user's place save recno()
// and go back. A missing cursor counts as success and nothing is written.
rt::Status FccomparWindow::put_row(size_t row) {
  rt::WorkArea* w = session_.area(kCursor);
  if (w == nullptr) return rt::Status::ok();
  if (auto st = w->go(static_cast<int32_t>(row + 1)); !st.is_ok()) return st;
  const flows::fccompar::Row& r = comparison_.rows()[row];
  rt::NameValues v{{"dema", rt::Value::character(r.dema)},
                   {"cath", rt::Value::character(r.cath)},
                   {"cutie", rt::Value::numeric(r.cutie)},
                   {"cant", rt::Value::numeric(r.cant)},
                   {"tcant", rt::Value::numeric(r.tcant)},
                   {"unma", rt::Value::character(r.unma)},
                   {"no", rt::Value::numeric(rt::Decimal(r.no))},
                   {"artnr", rt::Value::numeric(rt::Decimal(r.artnr))}};
  const auto& sup = comparison_.suppliers();
  for (size_t i = 0; i < sup.size(); ++i) {
    const flows::fccompar::Cell& c = r.cells[i];
    v.emplace_back(sup[i].column('p'), rt::Value::numeric(c.price));
    v.emplace_back(sup[i].column('v'), rt::Value::character(c.currency));
    v.emplace_back(sup[i].column('l'), rt::Value::numeric(c.lei));
    v.emplace_back(sup[i].column('c'), rt::Value::numeric(c.quantity));
    v.emplace_back(sup[i].column('k'), rt::Value::logical(c.marked));
  }
  return w->replace(v);
}

bool FccomparWindow::load() {
  if (rt::Status st = fill(); !st.is_ok()) {
    if (messages()) messages()->warn(st.error().message);
    return false;
  }
  grsource = std::string(kCursor);
  for (const char* f : kLead) {
    if (f == std::string_view("cutie")) {
      fillarray("<calc>", kCutie, f, 60);  // a calculated column
    } else {
      fillarray("", f, f, 60);
    }
  }
  for (const auto& s : comparison_.suppliers()) {
    fillarray("", s.column('p'), s.column('p'), 80, true, ".");
    fillarray("", s.column('v'), s.column('v'), 40, true, ".");
    fillarray("", s.column('l'), s.column('l'), 80);
    fillarray("", s.column('c'), s.column('c'), 60, true, ".");
  }
  return true;
}

bool FccomparWindow::currency_column(std::string_view caption) const {
  for (const auto& s : comparison_.suppliers())
    if (rt::ascii_iequal(caption, s.column('v'))) return true;
  return false;
}

// Finds the supplier and the letter of a grid column by its field name; both are written only when
// it returns true. The name is lowered first, so column() must give lower-case names to match. The
// mark 'k' is not tried, because load() gives it no column.
bool FccomparWindow::group_cell(int column, size_t& supplier, char& letter) const {
  const std::string f = rt::ascii_lower(fieldname(column));
  const auto& sup = comparison_.suppliers();
  for (size_t i = 0; i < sup.size(); ++i) {
    for (char l : {'p', 'v', 'l', 'c'}) {
      if (f == sup[i].column(l)) {
        supplier = i;
        letter = l;
        return true;
      }
    }
  }
  return false;
}

void FccomparWindow::readwh() {
  Fgw1::readwh();
  if (QToolButton* r = button("CmdRefresh")) r->setToolTip(QStringLiteral("Schimbare ecran"));
  looks();
}

// Only sets properties, so it can run again; set_decimals() and dorefresh() call it for the price
// mask to follow the decimals.
void FccomparWindow::looks() {
  grid::GridModel* m = model();
  if (m == nullptr) return;
  // The offer's line stays at the left while the offers' groups scroll.
  grd1().set_lockcolumns(static_cast<int>(std::size(kLead)));
  // The quantity cells are drawn lighter than the grid, as the pick windows' editable columns.
  const QColor base = grd1().palette().color(QPalette::Base);
  // The colour travels as one number with red in the lowest byte: 16, 32, 48 is 16 + 32*256 +
  // 48*65536 = 3153936. The shifts below take the three parts out of the result.
  const int64_t light =
      grid::color_add_offset(base.red() + base.green() * 256 + base.blue() * 65536, 20);
  const std::string lighter =
      fmt::format("RGB({},{},{})", light & 0xFF, (light >> 8) & 0xFF, (light >> 16) & 0xFF);
  const std::string mask = price_mask(comparison_.decimals());
  for (int i = 0; i < m->columns(); ++i) {
    size_t s = 0;
    char l = 0;
    const std::string f = rt::ascii_lower(fieldname(i));
    // The box count is a calculated column, so its field name is the expression kCutie, not cutie.
    if (f == "dema" || f == "cath" || f == "unma" || rt::ascii_iequal(f, kCutie))
      m->set_backcolor(i, kDarker);
    if (f == "tcant") {
      m->set_forecolor(i,
                       "IIF(cant > tcant, RGB(0,0,255), IIF(cant < tcant, RGB(255,0,0), "
                       "RGB(0,0,0)))");
    }
    // A lei column belongs to a supplier but to no document, so it gets the tip of the leading
    // columns; price and currency carry the offer's key, and quantity the order's.
    if (!group_cell(i, s, l) || l == 'l') set_header_tip(i, kLockTip);
    if (!group_cell(i, s, l)) continue;
    const auto& sup = comparison_.suppliers()[s];
    if (l == 'p' || l == 'l') m->column(i).input_mask = mask;
    if (l == 'p') m->set_fontbold(i, ".T.");
    if (l == 'l' || l == 'v') m->set_forecolor(i, "RGB(128,128,128)");
    if (l == 'c') {
      // The expression names the mark's field and is evaluated for each record, so the back
      // follows that record's own mark without looks() running again.
      m->set_backcolor(i, fmt::format("IIF({}, RGB(248,248,248), {})", sup.column('k'), lighter));
      m->set_forecolor(i,
                       fmt::format("IIF({} = 0, RGB(128,128,128), RGB(0,0,0))", sup.column('c')));
      if (!sup.order) m->set_fontitalic(i, ".T.");
      set_header_tip(i, sup.order ? sup.order->key() : std::string());
    } else if (l != 'l') {
      set_header_tip(i, sup.offer.key());
    }
  }
}

// Every path returns true: a typed value is not refused here. It goes to the comparison only when
// it differs from the old one, so leaving a cell unchanged sets nothing. The edited row is the
// cursor's current record, counted from 1, hence the minus 1.
bool FccomparWindow::t_valid(grid::HostCall& call) {
  size_t s = 0;
  char l = 0;
  if (!group_cell(call.column, s, l)) return true;
  rt::WorkArea* w = session_.area(kCursor);
  if (w == nullptr || w->eof()) return true;
  const size_t row = static_cast<size_t>(w->recno() - 1);
  if (row >= comparison_.rows().size()) return true;
  if (l == 'v') {
    const std::string was = call.old_value.is_text() ? lib::trimmed(call.old_value.text()) : "";
    const std::string now = call.value.is_text() ? lib::trimmed(call.value.text()) : "";
    if (rt::ascii_upper(now) == rt::ascii_upper(was)) return true;
    comparison_.set_currency(row, s, now);
  } else {
    if (!call.value.is_number() || call.value.is_null()) return true;
    if (call.old_value.is_number() && !call.old_value.is_null() &&
        call.old_value.number() == call.value.number()) {
      return true;
    }
    if (l == 'p') comparison_.set_price(row, s, call.value.number());
    if (l == 'c') comparison_.set_quantity(row, s, call.value.number());
  }
  show_row_later(row);
  return true;
}

// Waits for the next turn of the event loop, so that the cursor is not rewritten while the grid is
// still in the handler that took the value. The window is the timer's context: if it is destroyed
// first, the shot is dropped. The record pointer is put back, as put_row() moves it.
void FccomparWindow::show_row_later(size_t row) {
  QTimer::singleShot(0, this, [this, row] {
    rt::WorkArea* w = session_.area(kCursor);
    if (w == nullptr) return;
    const int32_t at = w->recno();
    if (rt::Status st = put_row(row); !st.is_ok() && messages())
      messages()->ww(-1, st.error().message);
    (void)w->go(at);
    if (grid::GridModel* m = model()) m->reload();
    grd1().viewport()->update();
  });
}

void FccomparWindow::t_rclick(int column) {
  size_t s = 0;
  char l = 0;
  if (!group_cell(column, s, l)) return;
  if (l == 'p') {
    paste(column);
    return;
  }
  if (l != 'c') return;
  grid::GridModel* m = model();
  if (m == nullptr) return;
  // Takes the record from the model, since a grid row is not itself a record number; 0 or less
  // means no record there. Record 3 is rows()[2].
  const int32_t recno = m->recno_of(grd1().currentIndex().row());
  if (recno <= 0 || static_cast<size_t>(recno) > comparison_.rows().size()) return;
  const size_t row = static_cast<size_t>(recno - 1);
  comparison_.toggle_mark(row, s);
  show_row_later(row);
}

void FccomparWindow::paste(int column) {
  // The chooser offers, besides the clipboard's columns, one divided by a coefficient.
  lib::ClpBoard::Options o;
  o.iscc = true;
  o.op = '/';
  o.coef = rt::Decimal(1000);
  o.format = price_mask(comparison_.decimals());
  auto pasted = grid::clip_paste_column(env(), session_, *this, column, grid::clipboard_text(), o);
  if (!pasted && messages()) messages()->warn(pasted.error().message);
}

void FccomparWindow::h1_dblclick(int column) {
  size_t s = 0;
  char l = 0;
  if (!group_cell(column, s, l) || l != 'p') return;
  set_decimals(flows::fccompar::next_decimals(comparison_.decimals()));
}

// Nothing may return early before restoreOverrideCursor(), or the wait cursor would stay. The work
// table goes back to the record it was on if that is still among the rows, otherwise to the first.
void FccomparWindow::set_decimals(int decimals) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  rt::WorkArea* w = session_.area(kCursor);
  const int32_t at = w != nullptr ? w->recno() : 0;
  // The rows again from the tables: prices typed and not saved are read again as stored.
  if (rt::Status st = comparison_.reload(decimals); !st.is_ok() && messages())
    messages()->warn(st.error().message);
  for (size_t r = 0; r < comparison_.rows().size(); ++r) (void)put_row(r);
  if (w != nullptr) {
    if (at >= 1 && static_cast<size_t>(at) <= comparison_.rows().size()) {
      (void)w->go(at);
    } else {
      (void)w->go_top();
    }
  }
  looks();
  if (grid::GridModel* m = model()) m->reload();
  grd1().viewport()->update();
  QApplication::restoreOverrideCursor();
}

// The first press saves the comparison and reads it again; later ones only switch the view. saved_
// is set before the save, so a failed save gives its warning once.
bool FccomparWindow::dorefresh() {
  if (!saved_) {
    saved_ = true;
    if (rt::Status st = comparison_.save(); !st.is_ok() && messages()) {
      messages()->warn(st.error().message);
    }
    if (rt::Status st = comparison_.reload(comparison_.decimals()); !st.is_ok() && messages()) {
      messages()->warn(st.error().message);
    }
    for (size_t r = 0; r < comparison_.rows().size(); ++r) (void)put_row(r);
    if (rt::WorkArea* w = session_.area(kCursor)) (void)w->go_top();
    if (grid::GridModel* m = model()) m->reload();
    looks();
  }
  // Every press changes the view: the wide one over the whole screen, the normal one back.
  lview_ = !lview_;
  set_maximized(lview_);
  set_split(lview_);
  return true;
}

void FccomparWindow::set_split(bool on) {
  grid::Grid& g = grd1();
  g.align_left = on;
  if (!on) {
    if (left_ != nullptr) {
      // The filter goes before the pane and the new geometry: a grid moved to x = 0 is what makes
      // eventFilter() split again.
      g.removeEventFilter(this);
      delete left_;
      left_ = nullptr;
      // The grid over the whole width again, as the window lays it.
      g.setGeometry(0, g.y(), width(), g.height());
    }
    g.viewport()->update();
    return;
  }
  if (left_ == nullptr) {
    // A second view of the grid's rows: the same model and the same current cell, so that an
    // edit in either lands in the same record and a move in either moves the other.
    left_ = new QTableView(this);
    left_->setObjectName("fc_left_pane");
    left_->setItemDelegate(new FcLeftDelegate(left_));
    left_->setModel(g.model());
    // Must follow setModel(), which gives a view a selection model of its own.
    left_->setSelectionModel(g.selectionModel());
    left_->setSelectionMode(g.selectionMode());
    left_->setEditTriggers(g.editTriggers());
    left_->setFont(g.font());
    left_->setStyleSheet(g.styleSheet());
    left_->verticalHeader()->setDefaultSectionSize(g.verticalHeader()->defaultSectionSize());
    left_->verticalHeader()->setFixedWidth(g.verticalHeader()->width());
    left_->horizontalHeader()->setFixedHeight(g.horizontalHeader()->height());
    left_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int c = 0; c < g.model()->columnCount(); ++c) left_->setColumnWidth(c, g.columnWidth(c));
    // Each bar drives the other. valueChanged is sent only when the value really changes, so the
    // echo stops once both stand at the same position.
    connect(g.verticalScrollBar(), &QAbstractSlider::valueChanged, left_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(left_->verticalScrollBar(), &QAbstractSlider::valueChanged, g.verticalScrollBar(),
            &QAbstractSlider::setValue);
    left_->verticalScrollBar()->setValue(g.verticalScrollBar()->value());
    g.installEventFilter(this);
    left_->show();
  }
  place_split();
  g.viewport()->update();
}

void FccomparWindow::place_split() {
  if (left_ == nullptr) return;
  // The band the window gives its grid, shared: the pane at the left, the grid after a gap.
  grid::Grid& g = grd1();
  const QRect band(0, g.y(), width(), g.height());
  constexpr int kGap = 3;
  left_->setGeometry(band.x(), band.y(), kLeftPane, band.height());
  g.setGeometry(band.x() + kLeftPane + kGap, band.y(),
                std::max(20, band.width() - kLeftPane - kGap), band.height());
}

// place_split() leaves the grid at kLeftPane + 3, so the move it causes fails the test x() == 0
// and does not start another split. The event is still passed on to the base class.
bool FccomparWindow::eventFilter(QObject* watched, QEvent* e) {
  // The window lays its grid over the whole width again (a resize, a button shown): split it
  // once more.
  if (left_ != nullptr && watched == &grd1() &&
      (e->type() == QEvent::Move || e->type() == QEvent::Resize) && grd1().x() == 0) {
    place_split();
  }
  return Fgw1::eventFilter(watched, e);
}

// Answers false when the cursor could not be filled or br_fgw() returns false; then nothing is
// exported. A failed export only warns, and the answer stays true.
bool FccomparWindowQt::show(flows::fccompar::Comparison& comparison) {
  FccomparWindow w(env_, session_, hosts_, comparison);
  w.set_folders(ppath, pdf_path);
  if (!w.load()) return false;
  if (!grid::br_fgw(w, FccomparWindow::kTitle)) return false;
  // The grid goes with its window: the export is written before the save of the answer.
  auto file = w.export_xls();
  if (!file && env_.messages) env_.messages->warn(file.error().message);
  return true;
}

}  // namespace ui

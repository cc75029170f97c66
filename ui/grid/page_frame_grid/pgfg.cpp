/*
 * Shows a table, or the cursor filled by a query, in a grid with a title box above it and a button
 * bar on either side of that. Declarations collected in `a` become columns in grdrepair(), which
 * fills cols_ and the model side by side, so one index serves cols_, the model and the grid, while
 * a column's row leads back to its declaration. A change of source therefore runs in the order
 * bind_model(), cols_ cleared, grdrepair(). grsource names what is shown now and grsource_ the
 * base table. Quick filters live in cols_ and are turned into condition text by flt_flds().
 */
#include "ui/grid/page_frame_grid/pgfg.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>

#include "lib/messages/scripted_messages.h"
#include "runtime/value/ascii.h"
#include "ui/base/forms/frm.h"
#include "ui/grid/layout/grid_fit.h"
#include "ui/grid/page_frame_grid/pgfg_server.h"

namespace grid {
namespace {

// The title colours of the kinds: the alias kind and the query kinds.
const QColor kAliasColour(23, 70, 232);
const QColor kQueryColour(23, 70, 100);
constexpr int kDesignHeaderHeight = 15;

// Such an alias marks a column without a table field behind it, which the quick filter has to
// treat apart.
bool computed(std::string_view alias) { return alias.starts_with("<>") || alias.starts_with("<["); }

std::string trim(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

// Gives the blank with which a cleared filter keeps the type of its column. Types not named here
// become empty text.
rt::Value empty_of(rt::Type t) {
  switch (t) {
    case rt::Type::Date:
      return rt::Value::date(rt::Date());
    case rt::Type::Logical:
      return rt::Value::logical(false);
    case rt::Type::Numeric:
    case rt::Type::Float:
    case rt::Type::Currency:
      return rt::Value::numeric(rt::Decimal());
    case rt::Type::Integer:
      return rt::Value::integer(0);
    case rt::Type::Double:
      return rt::Value::dbl(0);
    case rt::Type::Memo:
      return rt::Value::memo({});
    default:
      return rt::Value::character({});
  }
}

QToolButton* bar_button(ui::CntnCmd* bar, const char* name, const char* tip, bool tabstop) {
  auto* b = new QToolButton(bar);
  b->setObjectName(name);
  b->setToolTip(QString::fromUtf8(tip));
  b->setFixedSize(24, 22);
  // Without a focus policy a click on the button leaves the focus where it was.
  if (!tabstop) b->setFocusPolicy(Qt::NoFocus);
  return b;
}

}  // namespace

std::string Pgfg::rt_lower(std::string_view s) { return rt::ascii_lower(s); }

Pgfg::Pgfg(rt::Session& session, lib::Messages* messages, std::string name, QWidget* parent)
    : QWidget(parent),
      session_(session),
      messages_(messages),
      name_(std::move(name)),
      query_(name_, std::filesystem::current_path()) {
  setObjectName(QString::fromStdString(name_));
  page1_ = new QWidget(this);
  page1_->setObjectName("Page1");
  lbl1_ = new QLabel("SCREEN NAME", page1_);
  lbl1_->setObjectName("Lbl1");
  lbl1_->hide();
  img1_ = new QLabel(page1_);
  img1_->setObjectName("Img1");
  img1_->hide();
  grd1_ = new Grid(page1_);
  grd1_->setObjectName("Grd1");
  grd1_->horizontalHeader()->setFixedHeight(kDesignHeaderHeight);
  tba_ = new QLineEdit("---", page1_);
  tba_->setObjectName("Tba");
  tba_->setReadOnly(true);
  tba_->setToolTip("CTRL+SHIFT+F10: initializare coloane");
  connect(tba_, &QLineEdit::returnPressed, this, [this] { grd1_->setFocus(); });
  rb_ = new ui::CntnCmd(page1_);
  rb_->setObjectName("rb");
  rb_->align_right = true;
  cmd_refresh_ = bar_button(rb_, "CmdRefresh", "Actualizare ecran", true);
  cmd_maximize_ = bar_button(rb_, "CmdMaximize", "", false);
  rb_->ready();
  tb1_ = new QLineEdit(page1_);
  tb1_->setObjectName("Tb1");
  tb1_->setToolTip("dublu click: schimba progressiv fetching");
  tb1_->hide();
  lb_ = new ui::CntnCmd(page1_);
  lb_->setObjectName("lb");
  cmd_search_ = bar_button(lb_, "CmdSearch", "Cautare text (CTRL+SHIFT+F)", false);
  cmd_search_again_ = bar_button(lb_, "CmdSearchAgain", "Cauta din nou (CTRL+G)", false);
  lb_->ready();
  shp1_ = new QFrame(page1_);
  shp1_->setObjectName("shp1");
  shp1_->setFrameShape(QFrame::Box);
  shp1_->setLineWidth(1);
  shp1_->setFixedHeight(3);
  shp1_->hide();
  tmr1_ = new QTimer(this);
  tmr1_->setObjectName("TMR1");
  connect(tmr1_, &QTimer::timeout, this, [this] { dorefresh(); });
  // This lays out the title row again and so touches both bars, their buttons, the title box and
  // the page: it can run only once all of them exist.
  set_refreshicon(false);
  // The button drops the mark that the query is up to date before it refreshes; the timer above
  // refreshes without touching that mark.
  connect(cmd_refresh_, &QToolButton::clicked, this, [this] {
    set_doqpr_ok(false);
    dorefresh();
  });
  connect(cmd_maximize_, &QToolButton::clicked, this, [this] {
    raise();
    set_maximized(!maximized_);
  });
  grd1_->row_left = [this] { set_doqpr_ok(false); };
  grd1_->installEventFilter(this);
  connect(grd1_, &QTableView::doubleClicked, this,
          [this](const QModelIndex& index) { dbclick(index.column()); });
  order_init();
  connect_events();
}

// Both the grid and its viewport are checked, since Qt delivers the mouse events of a table view
// to the viewport. An event that grid_event() takes goes no further.
bool Pgfg::eventFilter(QObject* watched, QEvent* e) {
  if ((watched == grd1_ || watched == grd1_->viewport()) && grid_event(e)) return true;
  return QWidget::eventFilter(watched, e);
}

// The members are destroyed before the child widgets, so the grid must let go of the model here or
// it would outlive the model it points to.
Pgfg::~Pgfg() {
  server_.reset();
  grd1_->set_grid_model(nullptr);
}

// ---- set-up, activation and geometry ------------------------------------------------------

void Pgfg::page1_init() {
  if (addobjectpoz) poz = std::make_unique<lib::POZ>(session_, grsource);
  flt = std::make_unique<lib::IFILT>(session_, grsource);
}

// Notes the order of the table as the starting point of the filter; without an order the key stays
// empty. For the table "art" the filter's name is "art_flt". Nothing changes when the table is not
// open.
void Pgfg::flt_init() {
  if (!flt) return;
  rt::WorkArea* area = session_.area(flt->db);
  if (!area) return;
  flt->dtag = area->order();
  flt->xtag = flt->dtag;
  rt::Order* order = area->current_order();
  flt->dkey = order ? order->key_expression() : std::string();
  flt->ifnm = flt->db + "_flt";
}

void Pgfg::init() {
  if (!flt) page1_init();
  // Without a parent window() would return this widget itself, so there is no form to fit into.
  QWidget* form = parentWidget() ? window() : nullptr;
  // The width is settled first because the search buttons depend on it: at 200 they are off, from
  // 201 they may stay. The vertical position gives the height: at y 30 in a form 400 high, 370
  // remain.
  if (fullwidth && form) resize(form->width() - 5, height());
  set_findicon(findicon_ && width() > 200);
  set_maxiicon(maxiicon_);
  if (fullwidth) move(0, y());
  if (fullheight && form) resize(width(), form->height() - y());
  initx();
  // The palette's own colour is read before the next lines overwrite it.
  selcolor = tba_->palette().color(QPalette::Disabled, QPalette::Base);
  QPalette p = tba_->palette();
  p.setColor(QPalette::Disabled, QPalette::Base, notselcolor);
  tba_->setPalette(p);
  // Kept as the starting point: grsource later turns into the query's cursor, while grsource_
  // still names the base table to return to.
  rstype_ = rstype_now_;
  grsource_ = grsource;
}

// Works once; later calls return at the flag. A level given by the host wins over the one derived
// from the hidden-field level. The waiting text is centred, and held at 0 when it is larger than
// the widget.
void Pgfg::doreadwh() {
  if (rdwh) return;
  rdwh = true;
  ulevel = user_level ? *user_level : hfieldslevel() + 1;
  lbl1_->setText("Asteptati..");
  lbl1_->adjustSize();
  lbl1_->move(std::max((width() - lbl1_->width()) / 2, 0),
              std::max((height() - lbl1_->height()) / 2, 0));
  img1_->move(std::max((width() - img1_->width()) / 2, 0), lbl1_->y() + lbl1_->height());
}

void Pgfg::activate() {
  doreadwh();
  m2a();
  if (rstype_now_ >= 3 && !plain_activate) {
    set_refreshicon(true);
    if (!norefresh) dorstype();
  } else if (!issqs) {
    set_refreshicon(false);
  }
  // The model is missing or reads another table than grsource; emptying cols_ makes the next step
  // build the columns for the new model.
  if (grid_type_ == 1 && (!model_ || !rt::ascii_iequal(model_->alias(), grsource))) {
    bind_model(grsource);
    cols_.clear();
  }
  if (cols_.empty()) grdrepair();
  if (!nogridsetfocus && !cols_.empty() && host_rdwh && host_rdwh() && model_) {
    // The remembered column counts from 1 and the model from 0. With 4 columns, 3 gives 2, while 9
    // gives 3 and 0 gives 0, so a stale number still lands on a column.
    const int col = std::clamp(glastcol_activecolumn - 1, 0, model_->columns() - 1);
    grd1_->setFocus();
    if (model_->rowCount() > 0) grd1_->setCurrentIndex(model_->index(0, col));
  }
}

// Callers pair a call above 0 with a call of 0; the grid is hidden in between, so its columns are
// not seen while they are rebuilt.
void Pgfg::showait(int mode) {
  if (noshowait) return;
  if (mode > 0) {
    if (messages_) messages_->ww(1, " Asteptati..");
    img1_->show();
    lbl1_->show();
    grd1_->hide();
  } else {
    if (messages_) messages_->ww(0);
    img1_->hide();
    lbl1_->hide();
    grd1_->show();
  }
}

void Pgfg::set_maximized(bool on) {
  QWidget* form = window();
  // The geometry is kept only on a real change. A second call with true would otherwise store the
  // maximized size as the one to return to.
  if (on && !maximized_) {
    restore_ = geometry();
    if (form && form != this) setGeometry(0, 0, form->width() - 2, form->height() - 2);
  } else if (!on && maximized_) {
    setGeometry(restore_);
  }
  maximized_ = on;
  grd1_->setFocus();
}

void Pgfg::set_maxiicon(bool on) {
  maxiicon_ = on;
  cmd_maximize_->setEnabled(on);
  rb_->frissit();
  tba_adjust();
}

void Pgfg::set_refreshicon(bool on) {
  refreshicon_ = on;
  cmd_refresh_->setEnabled(on);
  rb_->frissit();
  tba_adjust();
}

void Pgfg::set_findicon(bool on) {
  findicon_ = on;
  cmd_search_->setEnabled(on);
  cmd_search_again_->setEnabled(on);
  lb_->frissit();
  tba_adjust();
}

// The title box fills the space between the bars. With a width of 400 and bars of 48 each it
// starts at 48 and is 305 wide, one pixel into the right bar. Very narrow widgets give it a width
// of 0, not a negative one.
void Pgfg::tba_adjust() {
  page1_->setGeometry(0, 0, width(), height());
  lb_->move(0, 0);
  lb_->frissit(true);
  rb_->move(width() - rb_->width(), 0);
  rb_->frissit(true);
  // Before the window is first shown Qt reports the bar as not visible, so an enabled search
  // button also makes its width count.
  const int lw = lb_->isVisible() || cmd_search_->isEnabled() ? lb_->width() : 0;
  const int rw = rb_->width();
  tba_->setGeometry(lw, 0, std::max(width() - lw - rw + 1, 0), 22);
}

// Parts left empty keep the object's font: no name keeps the family, a size of 0 keeps the size.
// The style can switch bold and italic on, in either letter case, but never off.
void Pgfg::setuserfont(QWidget& object) {
  if (!usfont) return;
  QFont f = object.font();
  if (!usfont->name.empty()) f.setFamily(QString::fromStdString(usfont->name));
  if (usfont->size > 0) f.setPointSize(usfont->size);
  const std::string style = rt::ascii_upper(usfont->style);
  if (style.find('B') != std::string::npos) f.setBold(true);
  if (style.find('I') != std::string::npos) f.setItalic(true);
  object.setFont(f);
}

void Pgfg::initx() {
  layout_page();
  ui::Frm::set_anchor(shp1_, 11);
  ui::Frm::set_anchor(grd1_, 15);
  if (userfont) setuserfont(*grd1_);
  // A grid of a single column goes without header and horizontal scroll bar.
  const bool one = model_ && model_->columns() == 1;
  grd1_->horizontalHeader()->setVisible(!one);
  grd1_->setHorizontalScrollBarPolicy(one ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

// Places the parts from the top down. With a page 300 high, a title of 22 and the band of 3, the
// grid starts at 26 and is 274 high, so it ends at the page's lower edge. Without the band it
// starts at 23.
void Pgfg::layout_page() {
  tba_adjust();
  const int title = tba_->height();
  int band = 0;
  if (topband) {
    shp1_->setGeometry(0, title, page1_->width(), shp1_->height());
    shp1_->show();
    band = shp1_->height();
  } else {
    shp1_->hide();
  }
  grd1_->setGridStyle(Qt::SolidLine);
  grd1_->setGeometry(0, title + band + 1, page1_->width(),
                     std::max(page1_->height() - title - 1 - band, 0));
}

int Pgfg::ar(std::string_view alias) { return rows_shown(session_, alias); }

// Fits the height to the rows. With a row height of 18, a title of 22 and 10 rows the fit is 22 +
// 12 * 18 = 238; the two extra rows are part of the formula. Unforced, the widget can grow but
// does not become lower for having few rows. The limit at the form's lower edge comes last and
// holds in both cases.
void Pgfg::setheight(bool forced) {
  const int row = static_cast<int>(1.2 * QFontMetrics(grd1_->font()).height() + 0.5);
  QWidget* form = parentWidget() ? window() : nullptr;
  // Rows past what the form or the screen can show change nothing: no more are counted.
  const QRect screen_rect = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  // The count of rows is bounded by the taller of form and screen: 768 with rows of 18 stops at
  // 44, so a large table is not counted to its end.
  const int tallest = std::max(form ? form->height() : 0, screen_rect.height());
  const int rows =
      grsource.empty() ? 0 : rows_shown(session_, grsource, tallest / std::max(1, row) + 2);
  const int fit = tba_->height() + (rows + 2) * row;
  int h = forced ? fit : std::max(fit, height());
  if (form) h = std::min(h, form->height() - y());
  resize(width(), std::max(h, 1));
}

void Pgfg::doshrink() {
  int columns = 0;
  for (int i = 0; model_ && i < model_->columns(); ++i) columns += grd1_->columnWidth(i);
  const QFontMetrics fm(tba_->font());
  // Ten characters at an average width of 7 give 12 * 7 * 1.3, cut to 109, plus 5, so 114. The
  // wider of this and the columns plus 25 decides, within the form's width less 5.
  const int title = static_cast<int>((tba_->text().size() + 2) * fm.averageCharWidth() * 1.3) + 5;
  int w = std::max(columns + 25, title);
  if (QWidget* form = parentWidget() ? window() : nullptr) w = std::min(w, form->width() - 5);
  resize(std::max(w, 1), height());
}

// Meant to be called as save, clear, then load. The anchor is kept in a property of the child
// itself, and 0 is not saved, so a save made after a clear leaves the kept anchors alone.
void Pgfg::anchors(std::string_view action) {
  for (QWidget* c : page1_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (action == "save") {
      if (const int a = ui::Frm::anchor(c); a != 0) c->setProperty("anchor_", a);
    } else if (action == "clear") {
      ui::Frm::set_anchor(c, 0);
    } else if (action == "load") {
      const QVariant kept = c->property("anchor_");
      if (kept.isValid()) ui::Frm::set_anchor(c, kept.toInt());
    }
  }
}

void Pgfg::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  layout_page();
}

// A colour is red + green * 256 + blue * 65536. For 6571543 the components 1, 2 and 3 give 23, 70
// and 100; a component other than 1 or 2 is answered with the third.
int Pgfg::nc2rgb(int colour, int component) {
  if (component == 1) return colour % 256;
  if (component == 2) return (colour / 256) % 256;
  return colour / 65536;
}

// Each part is held between 0 and 255 by itself, so nothing carries into its neighbour: 250 + 10
// becomes 255, and 5 - 10 becomes 0.
int Pgfg::col_add(int colour, int offset) {
  const int r = std::min(nc2rgb(colour, 1) + offset, 255);
  const int g = std::min(nc2rgb(colour, 2) + offset, 255);
  const int b = std::min(nc2rgb(colour, 3) + offset, 255);
  return std::max(r, 0) + std::max(g, 0) * 256 + std::max(b, 0) * 65536;
}

void Pgfg::set_title_color(QColor c) {
  title_color_ = c;
  QPalette p = tba_->palette();
  p.setColor(QPalette::Disabled, QPalette::Base, c);
  tba_->setPalette(p);
}

// ---- declarations and columns -------------------------------------------------------------

void Pgfg::fillarray(std::string alias, std::string source, std::string caption, int width,
                     bool writable, std::string valid, std::string when) {
  a.fillarray({std::move(alias), std::move(source), std::move(caption), width, writable,
               std::move(valid), std::move(when)},
              grsource_, grsource);
}

// The view is detached before its model is destroyed. When the alias is not open the widget stays
// without a model, which callers must expect. The new model has no declared columns until
// grdrepair() adds them.
void Pgfg::bind_model(std::string_view alias) {
  grd1_->set_grid_model(nullptr);
  model_.reset();
  rt::WorkArea* area = session_.area(alias);
  if (!area) return;
  model_ = std::make_unique<GridModel>(*area);
  grd1_->set_grid_model(model_.get());
  bind_text1();
  connect_events();
}

BindingContext Pgfg::binding_context() const {
  return {grid_type_, issqs, grdrepair_mode, grsource};
}

// Appends to cols_ and to the model in one go, which keeps their indexes equal. An unbound column
// gets no source in the model, though cols_ still remembers it.
void Pgfg::add_column(int row) {
  const ColumnRow& r = a[static_cast<size_t>(row)];
  const ColumnBinding b = pgfg_binding(r, binding_context());
  PgfgColumn c;
  c.row = row;
  c.source = b.source;
  c.fld = b.fld;
  c.caption = r.caption;
  c.header = r.caption;
  if (model_) {
    model_->add_column(b.unbound ? std::string() : b.source, c.header);
    model_->column(model_->columns() - 1).unbound = b.unbound;
  }
  cols_.push_back(std::move(c));
  // Comes after the push, as it is given the index of the finished column.
  ac_setup(static_cast<int>(cols_.size()) - 1);
}

void Pgfg::grini(std::string_view mode) {
  if (mode == "ini") {
    // The saved configuration is applied once, before the first columns are made from the
    // declarations; later rebuilds leave it out.
    if (!config_read_) applyconfig();
    config_read_ = true;
    cols_.clear();
    // Declarations whose caption is in loop_list get no column, so a column's position can differ
    // from its declaration's index; add_column() records that index in row.
    for (size_t i = 0; i < a.size(); ++i)
      if (!in_comma_list(loop_list, a[i].caption)) add_column(static_cast<int>(i));
    return;
  }
  for (size_t i = 0; i < a.size() && i < cols_.size(); ++i) {
    if (mode == "ccs1" && in_comma_list(loop_list, a[i].caption)) continue;
    const ColumnRow& r = a[i];
    const std::string s =
        r.alias.empty() || r.alias.starts_with("<") ? r.source : r.alias + "." + r.source;
    ccs1(static_cast<int>(i) + 1, s);
  }
}

// The order matters: the columns must exist before they get headers and widths, and grdcolsinit()
// sets every column to not writable, so prepare_edit() has to follow it. The grid is visible again
// before grdrepair1() runs.
void Pgfg::grdrepair() {
  showait(1);
  grini("ini");
  grdcolsinit();
  setgrwidths();
  prepare_edit();
  showait(0);
  grdrepair1();
}

void Pgfg::grdcolsinit() {
  if (model_) {
    // Held at 1 or more: a large offset would go below that, and Qt reports -1 for a font sized in
    // pixels.
    const int points = std::max(grd1_->font().pointSize() - hfontsize_offset, 1);
    for (int i = 0; i < model_->columns() && i < static_cast<int>(cols_.size()); ++i) {
      cols_[i].header = rt::ascii_upper(cols_[i].caption);
      model_->column(i).header = cols_[i].header;
      model_->column(i).header_points = points;
      model_->column(i).header_color =
          in_comma_list(hclick_list, cols_[i].caption) ? QColor(0, 0, 255) : QColor(93, 93, 93);
      model_->column(i).writable = false;
    }
    model_->headers_changed();
  }
  grdcolsinit1();
}

void Pgfg::setgrwidths() {
  // The width is looked up through row, not through i. With declarations 0, 1 and 2 and the middle
  // one left out, column 1 takes the width of declaration 2.
  for (size_t i = 0; i < cols_.size(); ++i)
    grd1_->setColumnWidth(static_cast<int>(i), a[static_cast<size_t>(cols_[i].row)].width);
}

// Searches the declared captions, while kolumn1() searches the headers as they stand now. Both
// ignore case, count from 1 and give 0 for not found.
int Pgfg::kolumn(std::string_view caption) const {
  for (size_t i = 0; i < a.size(); ++i)
    if (rt::ascii_iequal(a[i].caption, caption))
      return i < cols_.size() ? static_cast<int>(i) + 1 : 0;
  return 0;
}

int Pgfg::kolumn1(std::string_view caption) const {
  const std::string want = trim(caption);
  for (size_t i = 0; i < cols_.size(); ++i)
    if (rt::ascii_iequal(trim(cols_[i].header), want)) return static_cast<int>(i) + 1;
  return 0;
}

bool Pgfg::goto_column(std::string_view caption) {
  const int n = cols_.empty() ? 0 : kolumn1(caption);
  if (n == 0 || !model_) return false;
  grd1_->setFocus();
  const QModelIndex cur = grd1_->currentIndex();
  // Stays on the current row, or takes the first when there is none; n counts from 1 and the model
  // from 0.
  grd1_->setCurrentIndex(model_->index(cur.isValid() ? cur.row() : 0, n - 1));
  return true;
}

// The column counts from 1 and indexes the declarations. A declaration without an alias belongs to
// the table shown, so the model's alias stands in, or grsource while there is no model.
std::string Pgfg::fieldalias(int column) const {
  if (column < 1 || static_cast<size_t>(column) > a.size()) return {};
  const std::string& alias = a[static_cast<size_t>(column) - 1].alias;
  return alias.empty() ? (model_ ? rt::ascii_lower(model_->alias()) : grsource) : alias;
}

std::string Pgfg::fieldname(int column) const {
  if (column < 1 || static_cast<size_t>(column) > a.size()) return {};
  return a[static_cast<size_t>(column) - 1].source;
}

// The source is held twice, in cols_ and in the model, and is changed here in both. A column out
// of range is ignored.
void Pgfg::ccs1(int column, std::string source) {
  if (column < 1 || static_cast<size_t>(column) > cols_.size()) return;
  cols_[column - 1].source = source;
  if (model_ && column <= model_->columns()) model_->set_source(column - 1, std::move(source));
}

void Pgfg::ccs2(std::string_view old_source, std::string new_source) {
  for (size_t i = 0; i < cols_.size(); ++i)
    if (cols_[i].source == old_source) {
      ccs1(static_cast<int>(i) + 1, std::move(new_source));
      // Stops at the first match, as new_source has been moved away by then.
      return;
    }
}

// Points the columns at the query's cursor: "art.denu" keeps "denu" behind the cursor's name, and
// a source without a point is kept whole.
void Pgfg::ccs_() {
  for (size_t i = 0; i < cols_.size(); ++i) {
    const std::string& s = cols_[i].source;
    const size_t dot = s.find('.');
    ccs1(static_cast<int>(i) + 1,
         cursor_name() + "." + (dot == std::string::npos ? s : s.substr(dot + 1)));
  }
}

// ---- record sources -----------------------------------------------------------------------

void Pgfg::set_hibrid(bool on) {
  if (on && !hibrid) {
    // The key of the base table is looked up only on the change from off to on. When it is not
    // found a message says so, and the flag is set all the same.
    if (auto key = pgfg_base_key(grsource_, tk, k)) {
      grspkey = key->grspkey;
      grsptag = key->grsptag;
    } else if (messages_) {
      messages_->ww(1.1, base_key_missing(grsource_));
    }
  }
  hibrid = on;
}

void Pgfg::set_rstype(int kind) {
  const int old = rstype_now_;
  // Moving between two different kinds, neither of them 0, turns the hybrid state on; the first
  // choice of a kind, or the same kind again, turns it off.
  set_hibrid(old != 0 && kind != 0 && old != kind);
  if (!issqs) set_refreshicon(kind > 2);
  // Kind 4 holds the query text itself in qpr, which requires that it fits. Otherwise kind 4 is
  // handled with kind 3 below, where the grid's type is 3 and qpr holds the name.
  if (kind == 4 && !sql.cflds.empty() && fits_mode4(sql, name_)) {
    grid_type_ = 4;
    qpr = mode4_qpr(sql, name_);
    set_title_color(kQueryColour);
    rstype_now_ = 4;
  } else if (kind == 3 || kind == 4) {
    if (!sql.cflds.empty() && !doqpr_ok()) {
      grid_type_ = 3;
      qpr = name_;
      set_title_color(kQueryColour);
    } else {
      if (mksqls()) wrsqls();
    }
    rstype_now_ = kind;
  } else if (kind == 1 && old != 1) {
    // Without fields in sql, a later switch back to a query has to build the statement again.
    sql.cflds.clear();
    grsource = grsource_;
    grid_type_ = 1;
    bind_model(grsource_);
    cols_.clear();
    grdrepair();
    set_title_color(kAliasColour);
    rstype_now_ = 1;
    // The cursor is closed last: by now bind_model() has moved the grid to the base table, so no
    // model reads the cursor any more.
    if (session_.used(cursor_name())) (void)session_.close(cursor_name());
    query_.state.doqpr_ok = false;
  }
  rstyp_ = rstype_now_;
}

bool Pgfg::mksqls() {
  // Takes the messages when the widget was given no message object, so the builder has one in
  // either case.
  lib::ScriptedMessages quiet;
  const std::string source = grsource_.empty() ? grsource : grsource_;
  // Unless the host says otherwise, the widths are those of the tables open in the session.
  FieldWidth widths = field_width ? field_width : [this](std::string_view t, std::string_view f) {
    rt::WorkArea* area = session_.area(t);
    if (!area) return 0;
    for (const rt::FieldInfo& fi : area->afields())
      if (rt::ascii_iequal(fi.name, f)) return fi.width;
    return 0;
  };
  PgfgBuild b{source, mk, issqs || (server_services && server_services->issqs), widths};
  auto built = pgfg_mksqls(sql, a.sql_rows(), b, messages_ ? *messages_ : quiet);
  if (!built) {
    if (messages_) messages_->ww(-1, built.error().message);
    return false;
  }
  set_issqs(ifsqs());
  return true;
}

bool Pgfg::wrsqls() {
  if (issqs && server_) return server_->wrsqls();
  lib::ScriptedMessages quiet;
  return query_.wrsqls(sql, messages_ ? *messages_ : quiet).is_ok();
}

bool Pgfg::run_query(bool write_file) {
  // The host's runner comes first; without one, a local runner is made on first use and kept for
  // later runs.
  if (!runner && !local_runner_) local_runner_ = std::make_unique<LocalRunner>(session_);
  const bool shown = model_ && rt::ascii_iequal(model_->alias(), cursor_name());
  // A run replaces the cursor the model reads: the view lets go of it first.
  if (shown) {
    grd1_->set_grid_model(nullptr);
    model_.reset();
  }
  lib::ScriptedMessages quiet;
  if (messages_) messages_->ww(1, "Asteptati..");
  auto ran = query_.fill(runner ? *runner : *local_runner_, sql, {}, messages_ ? *messages_ : quiet,
                         write_file, false);
  if (messages_) messages_->ww(0);
  if (!ran) {
    // A refused file access is not announced here, but the run still counts as failed.
    if (messages_ && ran.error().number != rt::err::kFileAccessDenied)
      messages_->ww(-1, ran.error().message);
    return false;
  }
  return true;
}

bool Pgfg::dorstype() {
  if (rstype_now_ == 1) {
    // Already on the base table with a model, there is nothing to build; otherwise the grid is
    // bound to it again.
    if (grid_type_ != 1 || !model_) {
      grid_type_ = 1;
      bind_model(grsource_.empty() ? grsource : grsource_);
      cols_.clear();
      grdrepair();
    }
    if (issqs && server_) requerya();
    return true;
  }
  if (!mksqls()) return false;
  // In server mode the server does the rest; the steps below are for a query run here.
  if (issqs && server_) return server_->dorstype();
  // A rebuild of the cursor comes back on the row it stood on.
  const bool again = poz && rt::ascii_iequal(grsource, cursor_name()) && session_.area(grsource);
  if (again) {
    poz->master = grsource;
    poz->save();
  }
  // A short text stays in qpr and the run writes no file; a longer one is written, and qpr then
  // takes the name. The name is set after the run, so a failed run leaves qpr as it was.
  const bool short_text = rstype_now_ == 4 && fits_mode4(sql, name_);
  if (short_text) qpr = mode4_qpr(sql, name_);
  grid_type_ = short_text ? 4 : 3;
  if (!run_query(!short_text)) return false;
  if (!short_text) qpr = name_;
  grsource = cursor_name();
  if (grsource_.empty()) grsource_ = grsource;
  query_.state.ciexpr.clear();
  set_title_color(kQueryColour);
  // True after every rebuild of the cursor shown, because run_query() dropped the model that read
  // it.
  if (!model_ || !rt::ascii_iequal(model_->alias(), cursor_name())) {
    // The columns are bound to the new cursor; their quick filters stay.
    const std::vector<PgfgColumn> before = cols_;
    bind_model(cursor_name());
    grdrepair();
    if (before.size() == cols_.size() && model_) {
      for (size_t i = 0; i < cols_.size(); ++i) {
        // An empty htag means the column was never filtered, so it keeps its fresh header.
        if (before[i].htag.empty()) continue;
        cols_[i].flt_op = before[i].flt_op;
        cols_[i].flt_val = before[i].flt_val;
        cols_[i].htag = before[i].htag;
        cols_[i].wordwrap = before[i].wordwrap;
        cols_[i].header = before[i].header;
        if (static_cast<int>(i) < model_->columns())
          model_->column(static_cast<int>(i)).header = cols_[i].header;
      }
      model_->headers_changed();
    }
  }
  if (model_ && model_->area()) recc = static_cast<int>(model_->area()->reccount());
  // Returning to the saved row comes last, when the new cursor is bound to the grid.
  if (again) (void)poz->go();
  return true;
}

// ---- quick filters ------------------------------------------------------------------------

int Pgfg::header_height() const { return grd1_->horizontalHeader()->height(); }

// Switches the filter of one column on with the value in the current row, or off again. It works
// on column indexes from 0 and does nothing for a computed column, a table that is not open or an
// empty grid.
void Pgfg::flt_toggle(int column) {
  if (column < 0 || static_cast<size_t>(column) >= cols_.size() || !model_) return;
  PgfgColumn& c = cols_[static_cast<size_t>(column)];
  const ColumnRow& r = a[static_cast<size_t>(c.row)];
  if (computed(r.alias)) return;
  // The declared field's type, from its table as open now.
  const std::string alias = r.alias.empty() ? (grsource_.empty() ? grsource : grsource_) : r.alias;
  rt::WorkArea* area = session_.area(alias);
  if (!area) return;
  char type = 0;
  for (const rt::FieldInfo& f : area->afields())
    if (rt::ascii_iequal(f.name, r.source)) type = f.type;
  const QModelIndex cur = grd1_->currentIndex();
  const int row = cur.isValid() ? cur.row() : 0;
  // The type is still 0 when the table has no field of the declared name.
  if (type == 0 || model_->rowCount() == 0) return;
  const rt::Value shown = model_->value(row, column);
  // A null cannot be filtered for, and a value whose type differs from the field's would not
  // compare with it.
  if (shown.is_null() || shown.type_letter() != type) return;
  // htag keeps the plain header from the first toggle on, so that switching off can bring it back.
  // header_base_ is likewise taken once, before the header grows.
  if (c.htag.empty()) c.htag = c.header;
  if (header_base_ == 0) header_base_ = header_height();
  if (c.flt_op.empty()) {
    c.flt_op = "==";
    c.flt_val = shown;
  } else {
    c.flt_op.clear();
    c.flt_val = empty_of(shown.type());
  }
  c.wordwrap = !c.flt_op.empty();
  if (c.flt_op.empty()) {
    c.header = c.htag;
  } else {
    std::string text = c.flt_val.is_text() ? trim(c.flt_val.text()) : expression_literal(c.flt_val);
    // The header gets two lines, the operator with the plain header above and the value below;
    // text is trimmed for display while flt_val keeps it whole.
    c.header = filter_header_first(c.flt_op, c.htag) + "\n" + filter_header_value(c.flt_op, text);
  }
  model_->column(column).header = c.header;
  model_->headers_changed();
  const bool any =
      std::any_of(cols_.begin(), cols_.end(), [](const PgfgColumn& x) { return x.wordwrap; });
  // One filtered column is enough for the taller header: a base of 15 becomes 22, and goes back to
  // 15 when the last filter is off.
  grd1_->horizontalHeader()->setFixedHeight(any ? header_base_ * 3 / 2 : header_base_);
}

// Joins the conditions of the filtered columns into one text for the place that will use it: the
// table's filter, the server or the local query. It is empty when no column is filtered.
std::string Pgfg::flt_flds() {
  if (cols_.empty()) return {};
  const FilterTarget target = grid_type_ == 1 ? FilterTarget::Alias
                              : issqs         ? FilterTarget::Server
                                              : FilterTarget::Query;
  const std::string source = grsource_.empty() ? grsource : grsource_;
  std::string out;
  for (const PgfgColumn& c : cols_) {
    if (c.flt_op.empty()) continue;
    const ColumnRow& r = a[static_cast<size_t>(c.row)];
    std::string f;
    // On the base table a column is named by its source. In a query a computed column goes by the
    // part after its last point, and a declared field by its table's short alias and its name.
    if (grid_type_ == 1) {
      f = c.source;
    } else if (computed(r.alias)) {
      const size_t dot = c.source.rfind('.');
      f = dot == std::string::npos ? c.source : c.source.substr(dot + 1);
    } else {
      f = pgfg_shal(r.alias.empty() ? source : r.alias, issqs) + "." + r.source;
    }
    rt::Value v = c.flt_val;
    if (v.is_text()) {
      std::string t = v.text();
      // Trailing spaces of the field's full width are cut: "EUR  " becomes "EUR". For text of
      // spaces alone the search finds nothing, and npos + 1 wraps to 0, so the whole text goes.
      t.erase(t.find_last_not_of(' ') + 1);
      v = rt::Value::character(std::move(t));
    }
    auto cond = filter_condition(f, c.flt_op, v, target, sql, c.caption);
    if (!cond) {
      if (messages_) messages_->ww(-1, cond.error().message);
      // A condition that cannot be built is reported and left out; the other columns still filter.
      continue;
    }
    out += *cond;
  }
  return out;
}

// Resets the filters and headers but does not run the query again. The value becomes the blank of
// its own type, so the column's type is not lost.
void Pgfg::flt_clearall() {
  if (cols_.empty()) return;
  for (size_t i = 0; i < cols_.size(); ++i) {
    PgfgColumn& c = cols_[i];
    if (c.flt_op.empty()) continue;
    c.flt_op.clear();
    c.flt_val = empty_of(c.flt_val.type());
    if (!c.htag.empty()) c.header = c.htag;
    c.wordwrap = false;
    if (model_ && static_cast<int>(i) < model_->columns())
      model_->column(static_cast<int>(i)).header = c.header;
  }
  if (model_) model_->headers_changed();
  // Still 0 when no filter was ever toggled; the header height was then never changed.
  if (header_base_ > 0) grd1_->horizontalHeader()->setFixedHeight(header_base_);
}

}  // namespace grid

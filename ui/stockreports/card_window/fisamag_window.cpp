/*
 * Runs the stock card's window: a list of articles above, the movements of the article under its
 * pointer below, and four selection boxes that narrow the list. The boxes, ticks and mode buttons
 * change state_, and run_articles turns that state into a query that fills the cursor _pgfg1,
 * which rebind_grid shows. A row change in the grid goes through frefresh, which copies the row's
 * article into the state and has compute_movements read its lines. The grid model is bound to the
 * cursor, so it is dropped before each new query.
 */
#include "ui/stockreports/card_window/fisamag_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QSplitterHandle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "runtime/expr/expression.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "stockreports/card_listing/card_listing_dialog.h"
#include "stockreports/card_listing/card_listing_rows.h"
#include "stockreports/card_movements/card_walk.h"
#include "stockreports/card_window/fisamag_settings.h"
#include "ui/base/display/qt_text.h"
#include "ui/grid/layout/grid_layout_table.h"
#include "ui/output/listing_window.h"
#include "ui/stockreports/card_window/articles_conf_dialog.h"
#include "ui/stockreports/card_window/movements_conf_dialog.h"

namespace stockui {

namespace {

// The lookups carry this name in hostproc and bind_lookups registers its handlers under it; the
// two must agree or a pick would not reach the card.
constexpr const char* kHost = "fisamagw";
// Evaluated for each row of the articles grid: an article without stock rows has a null stoc and
// is drawn grey, and the expression below makes a stock other than zero bold.
constexpr const char* kGrey = "IIF(ISNULL(stoc), RGB(122,122,122), RGB(0,0,0))";
constexpr const char* kBold = "!ISNULL(stoc) AND stoc<>0";

// A missing, null or non-text field gives an empty string, so callers can't tell these from a
// blank field. Trailing blanks are cut, and code that needs a fixed width must put them back.
std::string text_of(rt::WorkArea& a, std::string_view field) {
  auto v = a.value(field);
  if (!v || !v->is_text() || v->is_null()) return {};
  std::string s = v->text();
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Gives 0 when the field can't be read or is not a number, the same result as a stored zero.
int int_of(rt::WorkArea& a, std::string_view field) {
  auto v = a.value(field);
  return v && v->is_number() ? static_cast<int>(v->number().to_int64()) : 0;
}

struct ArticleColumn {
  const char* caption;
  const char* source;
  int width;
};

// The articles grid's columns, in order; codart, prvp and grupa only where they apply.
std::vector<ArticleColumn> article_columns(bool codart, bool ia, bool issqs) {
  // The second member of each entry is the field of _pgfg1 and also the name under which the
  // column's layout is saved. Changing one loses the widths and positions users have saved for it.
  std::vector<ArticleColumn> c;
  if (codart) c.push_back({"codart", "codart", 80});
  c.push_back({"Denumire articol", "dema", 200});
  c.push_back({"Caracteristici", "cath", 110});
  c.push_back({"PretGest", "prun", 80});
  if (ia) c.push_back({"prvp", "prvp", 80});
  for (const ArticleColumn& a : std::vector<ArticleColumn>{
           {"Stoc", "stoc", 70},     {"dtre", "dtre", 70},    {"StocI", "stoci", 70},
           {"UMas", "unma", 50},     {"LocPas", "lopa", 120}, {"grup", "grup", 40},
           {"Codbar", "codbar", 90}, {"lot", "lot", 60},      {"Tip", "gr1", 30},
           {"Masa", "masa", 60},     {"Volum", "volum", 60},  {"PretVanz.", "prva", 80},
           {"valuta", "vvta", 40},   {"PretV1", "prv1", 80},  {"v1vta", "v1vta", 40},
           {"Cutie", "cutie", 50},   {"Bax", "bax", 40},      {"Palet", "palet", 50},
           {"artnr", "artnr", 60},   {"tl", "tl", 25},        {"lp", "lp", 40}})
    c.push_back(a);
  if (issqs) c.push_back({"grupa", "grupa", 100});
  return c;
}

// Any name not listed here counts as the names lookup, so a new lookup needs its own line.
stock::CardField field_of_lookup(std::string_view name) {
  const std::string n = rt::ascii_lower(name);
  if (n == "frmgkgp") return stock::CardField::kGrupa;
  if (n == "frmgklp") return stock::CardField::kLopa;
  if (n == "frmgkca") return stock::CardField::kCodart;
  return stock::CardField::kDema;
}

CardLookup lookup_of(stock::CardField f) {
  switch (f) {
    case stock::CardField::kCodart:
      return CardLookup::kCodes;
    case stock::CardField::kDema:
      return CardLookup::kNames;
    case stock::CardField::kGrupa:
      return CardLookup::kGroups;
    case stock::CardField::kLopa:
      return CardLookup::kPlaces;
  }
  return CardLookup::kNames;
}

// A selection box of the card: its search mode filters its lookup on the lookup's own column
// (the boxes are bound to the card's properties, not to a field of the lookup); an empty box
// lists every row whatever the mode.
template <class Box>
class CardBox : public Box {
 public:
  CardBox(std::string column, QWidget* parent) : Box(parent), column_(std::move(column)) {}

  void cwhere_set(std::string field) override {
    const bool was = this->hobjs_check;
    // show_selection fills the boxes with blanks up to the field's width, so the text is trimmed
    // before it is tested for being empty. hobjs_check is raised just for the base call and then
    // gets its former value back.
    if (this->tb1->text().trimmed().isEmpty()) this->hobjs_check = true;
    Box::cwhere_set(field.empty() ? column_ : std::move(field));
    this->hobjs_check = was;
  }

 private:
  std::string column_;
};

// The bar between the two halves (shpsep) with its gripper in the middle; a press on the bar
// tells the window, which keeps the halves as they were for a drop it refuses.
class CardSplitterHandle : public QSplitterHandle {
 public:
  CardSplitterHandle(Qt::Orientation o, QSplitter* parent, std::function<void()> pressed,
                     std::function<void(int)> dropped)
      : QSplitterHandle(o, parent), pressed_(std::move(pressed)), dropped_(std::move(dropped)) {
    gripper = new QToolButton(this);
    gripper->setObjectName("gripper");
    gripper->setText(QString::fromUtf8("\u2261"));
    gripper->setFocusPolicy(Qt::NoFocus);
    gripper->setAutoRaise(true);
    gripper->setToolTip("click: impartire ecran");
  }
  QToolButton* gripper = nullptr;

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QSplitterHandle::resizeEvent(e);
    // The gripper is 40 wide and centred: on a bar 1000 wide it starts at (1000 - 40) / 2 = 480.
    gripper->setGeometry((width() - 40) / 2, 0, 40, height());
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) {
      // Where in the bar the mouse took hold. The release subtracts it, so the result is the bar's
      // top and not the pointer: a press 5 below the top and a release at 300 in the splitter give
      // 295.
      offset_ = static_cast<int>(e->position().y());
      // Called before the base class sees the press, so the window records the sizes as they were
      // before the drag.
      if (pressed_) pressed_();
    }
    QSplitterHandle::mousePressEvent(e);
  }
  // The drop: where the bar's top would be, before the halves' own limits take it.
  void mouseReleaseEvent(QMouseEvent* e) override {
    const bool drop = e->button() == Qt::LeftButton;
    const int y = splitter()->mapFromGlobal(e->globalPosition().toPoint()).y() - offset_;
    QSplitterHandle::mouseReleaseEvent(e);
    // The base release has already moved the halves by now, so whatever sizes dropped_ sets are
    // the ones that remain.
    if (drop && dropped_) dropped_(y);
  }

 private:
  std::function<void()> pressed_;
  std::function<void(int)> dropped_;
  int offset_ = 0;
};

class CardSplitter : public QSplitter {
 public:
  CardSplitter(std::function<void()> pressed, std::function<void(int)> dropped, QWidget* parent)
      : QSplitter(Qt::Vertical, parent),
        pressed_(std::move(pressed)),
        dropped_(std::move(dropped)) {}

 protected:
  // QSplitter asks for a handle for every widget added to it, so this runs more than once. The
  // functions are therefore copied into each handle and not moved.
  QSplitterHandle* createHandle() override {
    return new CardSplitterHandle(orientation(), this, pressed_, dropped_);
  }

 private:
  std::function<void()> pressed_;
  std::function<void(int)> dropped_;
};

}  // namespace

// The order of the steps counts. The state gets its code switch and group first, the runner exists
// before the lookups take it, and build_selection_row and build_articles make the widgets that the
// layouts below place. bind_lookups comes last, since it attaches to the finished boxes. No query
// runs here; the first list is built when the window is first shown.
FisamagWindow::FisamagWindow(FisamagWindowArgs args, QWidget* parent)
    : ui::Frm(args.env, parent),
      args_(std::move(args)),
      session_(*args_.session),
      state_(args_.server != nullptr, this) {
  setObjectName("fisamag");
  setWindowTitle(ui::to_q(kFisamagCaption));
  resize(1000, 680);
  // The card takes the whole screen from its first showing on.
  setWindowState(windowState() | Qt::WindowMaximized);
  state_.iscodart = args_.codart;
  state_.grup = args_.grup;
  if (args_.server != nullptr) {
    runner_ = std::make_unique<grid::ServerRunner>(session_, *args_.server);
  } else {
    runner_ = std::make_unique<grid::LocalRunner>(session_);
  }
  auto* box = new QVBoxLayout(this);
  box->addLayout(build_selection_row());
  build_articles();
  auto* page = new QVBoxLayout;
  auto* bar = new QHBoxLayout;
  auto* label = new QLabel("nomenclator", this);
  bar->addWidget(label);
  bar->addWidget(refresh_);
  bar->addWidget(mode_box_);
  bar->addWidget(count_);
  bar->addStretch();
  page->addLayout(bar);
  page->addWidget(grid_, 1);
  auto* page1 = new QWidget(this);
  page1->setLayout(page);
  page->setContentsMargins(0, 0, 0, 0);
  // The bar is dropped, not dragged live: a drop too near either edge leaves it where it was,
  // any other puts the end of the articles half there.
  splitter_ = new CardSplitter([this] { kept_sizes_ = splitter_->sizes(); },
                               [this](int y) { drop_splitter(y); }, this);
  splitter_->setObjectName("splitter");
  splitter_->setChildrenCollapsible(false);
  // With live resizing off, the halves change only at the release, which is when drop_splitter
  // decides whether the new place is accepted.
  splitter_->setOpaqueResize(false);
  splitter_->setHandleWidth(12);
  splitter_->addWidget(page1);
  QWidget* page2 = build_movements();
  splitter_->addWidget(page2);
  // The drop limits are the bar's: the halves themselves may go as small.
  page1->setMinimumHeight(1);
  // An explicit minimum replaces the one that the page's layout would ask for, so put_splitter can
  // make a half only a few pixels high.
  page2->setMinimumHeight(1);
  // QSplitter keeps handle 0 hidden; handle 1 is the bar between the two pages. A left click on
  // its gripper offers the shares and a right click previews the draft.
  if (auto* handle = dynamic_cast<CardSplitterHandle*>(splitter_->handle(1))) {
    handle->setObjectName("shpsep");
    gripper_ = handle->gripper;
    connect(gripper_, &QToolButton::clicked, this, [this] { gripper_shares(); });
    gripper_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gripper_, &QToolButton::customContextMenuRequested, this, [this] { preview_draft(); });
  }
  box->addWidget(splitter_, 1);
  auto* totals = new QHBoxLayout;
  const char* captions[4] = {"T.Intrat:", "T.Iesit:", "Stoc ini:", "Stoc final:"};
  const char* names[4] = {"CtbTintrat", "CtbTiesit", "CtbStocini", "CtbStocfinal"};
  for (int i = 0; i < 4; ++i) {
    totals->addWidget(new QLabel(captions[i], this));
    totals_[i] = new QLineEdit("0", this);
    totals_[i]->setObjectName(names[i]);
    totals_[i]->setReadOnly(true);
    totals_[i]->setFocusPolicy(Qt::NoFocus);
    totals->addWidget(totals_[i]);
  }
  cmd_lis_ = new QPushButton("Listare", this);
  cmd_lis_->setObjectName("CmdLis");
  cmd_lis_->setToolTip("listare (ALT+L, CTRL+SHIFT+L)");
  cmd_lis_->setEnabled(false);  // with the movements page, when there is a report runner
  connect(cmd_lis_, &QPushButton::clicked, this, [this] { listing(); });
  totals->addWidget(cmd_lis_);
  box->addLayout(totals);
  bind_lookups();
}

// Builds the lower half with its bar and its grid apart: only page2_ is hidden while the movements
// are off, so the on/off button stays within reach. The grid reads movements_, a member that
// compute_movements fills.
QWidget* FisamagWindow::build_movements() {
  auto* holder = new QWidget(this);
  auto* page = new QVBoxLayout(holder);
  page->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QHBoxLayout;
  onoff_ = new QToolButton(holder);
  onoff_->setObjectName("CmdOnoff");
  onoff_->setCheckable(true);
  onoff_->setText("off");
  onoff_->setFocusPolicy(Qt::NoFocus);
  // Connected to clicked and not to toggled, because show_movements_page itself calls setChecked
  // and would otherwise start again.
  connect(onoff_, &QToolButton::clicked, this, [this] { show_movements_page(!state_.showpg2); });
  mode2_ = new QPushButton(QString::number(state_.pg2mode), holder);
  mode2_->setObjectName("Chkpg2mode");
  mode2_->setToolTip(
      "MOD DE LUCRU click: schimba | click dreapta:detalii (ctrl+enter/shift-enter sus/jos )");
  mode2_->setFixedWidth(28);
  mode2_->setFocusPolicy(Qt::NoFocus);
  connect(mode2_, &QPushButton::clicked, this,
          [this] { movements_mode((state_.pg2mode + 1) % 5); });
  mode2_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(mode2_, &QPushButton::customContextMenuRequested, this, [this] {
    if (messages() == nullptr) return;
    MovementsConfDialog dialog(state_, std::string(), args_.userdir, *messages(), this);
    dialog.exec();
    // A mode comes back only if the dialog handed one over; a dialog closed without that leaves
    // the grid as it is.
    if (const std::optional<int> mode = dialog.conf().handed()) movements_mode(*mode);
    grid2_->setFocus();
  });
  title2_ = new QLabel("tranzactii", holder);
  title2_->setObjectName("lblPgfg2");
  count2_ = new QLabel(holder);
  count2_->setObjectName("tbrcc2");
  count2_->setToolTip("nr de inregistrari");
  bar->addWidget(onoff_);
  bar->addWidget(mode2_);
  seconds2_ = new QLabel(holder);
  seconds2_->setObjectName("tbs2");
  seconds2_->setVisible(false);
  bar->addWidget(count2_);
  bar->addWidget(seconds2_);
  bar->addWidget(title2_, 1);
  page->addLayout(bar);
  page2_ = new QWidget(holder);
  auto* inner = new QVBoxLayout(page2_);
  inner->setContentsMargins(0, 0, 0, 0);
  grid2_ = new QTableView(page2_);
  grid2_->setObjectName("pgfg2_grd1");
  grid2_->setModel(&movements_);
  grid2_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid2_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid2_->installEventFilter(this);
  // The place name comes with the server's lines; the key columns are for level 1.
  grid2_->setColumnHidden(MovementsModel::kLocPas, args_.server == nullptr);
  for (int c : {MovementsModel::kArtnr, MovementsModel::kTl, MovementsModel::kLp})
    grid2_->setColumnHidden(c, args_.env.user_level != 1);
  // rfind with start 0 is a test for a prefix: the column shows only when the variant begins with
  // "ia".
  grid2_->setColumnHidden(MovementsModel::kPretVp, args_.switches.variant().rfind("ia", 0) != 0);
  if (args_.server != nullptr) {
    grid2_->setToolTip("click dreapta: vizualizare document");
    grid2_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid2_, &QTableView::customContextMenuRequested, this, [this](const QPoint& at) {
      const QModelIndex i = grid2_->indexAt(at);
      if (i.isValid()) show_document(i.row());
    });
  }
  inner->addWidget(grid2_);
  page->addWidget(page2_, 1);
  page2_->setVisible(false);
  return holder;
}

// Each entry carries the upper half's percentage as its data, so the entry 85/15 holds 85. The
// 50/50 entry opens under the pointer. A menu closed without a choice gives null, and the bar
// stays.
void FisamagWindow::gripper_shares() {
  QMenu menu(this);
  menu.setObjectName("shares");
  QAction* preselected = nullptr;
  for (int share : stock::splitter_shares()) {
    QAction* a = menu.addAction(QString("%1/%2").arg(share).arg(100 - share));
    a->setData(share);
    if (share == 50) preselected = a;
  }
  menu.setActiveAction(preselected);
  QAction* chosen = menu.exec(QCursor::pos(), preselected);
  if (chosen != nullptr) {
    start_share_ = false;
    put_splitter(chosen->data().toInt());
  }
}

// The sizes exclude the bar itself: in a splitter 700 high with a bar of 12, a drop at 300 gives
// 300 and 388. A refused drop has already been carried out by the splitter, so the sizes kept at
// the press are put back. Any drop also ends the automatic share that resizeEvent applies.
void FisamagWindow::drop_splitter(int y) {
  start_share_ = false;
  const int total = splitter_->height() - splitter_->handleWidth();
  if (stock::splitter_drop(0, splitter_->height(), y)) {
    splitter_->setSizes({y, total - y});
  } else if (!kept_sizes_.isEmpty()) {
    splitter_->setSizes(kept_sizes_);
  }
  kept_sizes_.clear();
}

void FisamagWindow::resizeEvent(QResizeEvent* e) {
  ui::Frm::resizeEvent(e);
  // The maximised size comes after the start: the articles keep their share of it until the
  // user moves the bar or shows the movements.
  if (start_share_ && !state_.showpg2) put_splitter(85);
}

void FisamagWindow::put_splitter(int share) {
  // The bar at the share of the window's height, the articles half ending there.
  const int total = splitter_->height() - splitter_->handleWidth();
  // The share is of the whole window, so the splitter's own offset is taken off. With a window 700
  // high, the splitter at 40 and share 85, the top is 595 - 40 = 555. The clamp leaves both halves
  // at least 1, and the inner max keeps its bounds in order while the splitter has no real height
  // yet.
  const int top = std::clamp(height() * share / 100 - splitter_->y(), 1, std::max(1, total - 1));
  splitter_->setSizes({top, total - top});
}

void FisamagWindow::show_movements_page(bool on) {
  start_share_ = false;
  // Read before set_showpg2, which works on the same state. The first showing after the start
  // splits the halves evenly; later ones leave the bar where it is.
  const bool first = on && !state_.showpg2_booted;
  state_.set_showpg2(on);
  page2_->setVisible(on);
  title2_->setVisible(on);
  cmd_lis_->setEnabled(on && static_cast<bool>(args_.report));
  onoff_->setChecked(on);
  onoff_->setText(on ? "on" : "off");
  if (first && started()) {
    const int h = splitter_->height();
    splitter_->setSizes({h / 2, h - h / 2});
  }
  // compute_movements does nothing while the page is hidden, so the rows for the present article
  // have to be read when it appears.
  if (on) compute_movements();
}

// The status text serves as a lock: a second call while one runs returns at once. Any new way out
// below the test must clear the status and restore the cursor, or every later mode change would be
// ignored. The button shows the mode held by the state, which is not taken for granted to be the
// one asked for.
void FisamagWindow::movements_mode(int mode) {
  if (!state_.status.empty()) return;  // a mode change in progress
  state_.status = "pg2mode";
  QApplication::setOverrideCursor(Qt::WaitCursor);
  state_.set_pg2mode(mode);
  mode2_->setText(QString::number(state_.pg2mode));
  compute_movements();
  QApplication::restoreOverrideCursor();
  state_.status.clear();
}

// Reads, groups, totals and shows the movements of the row on which _pgfg1 stands. With no cursor,
// no row or a failed read it goes on with no movements, so that the lines of the previous article
// do not remain under the new one.
void FisamagWindow::compute_movements() {
  if (!state_.showpg2) return;

  std::vector<stock::CardMovement> rows;
  rt::Decimal initial;
  rt::WorkArea* c = session_.area("_pgfg1");
  stock::CardTitle title;
  // On the server `tran` is the view of the current article's lines, re-queried for it.
  if (c != nullptr && model_ && !c->eof() && c->reccount() > 0) {
    const bool ia = args_.switches.variant().rfind("ia", 0) == 0;
    const bool lots = args_.switches.k.find("lot") != std::string::npos;
    // A row of an article without stock has null key fields, and these must be cleared before the
    // key expression below is evaluated on the row.
    if (rt::Status cleared = stock::clear_null_keys(*c); !cleared && messages())
      messages()->ww(-1, cleared.error().message);
    // trankey gives the text of an expression and evaluate its value on the current row. The
    // grouping level decides its length: at level 3 it is only STR(_pgfg1.artnr,8), so the range
    // covers the article in all its places.
    auto key = rt::evaluate(stock::trankey(state_.pg1mode, "_pgfg1", ia, lots), session_,
                            session_.settings());
    const int selected = session_.selected();
    // A key that could not be evaluated becomes a failed read, so both errors are reported at one
    // place. The selected work area is put back in either case.
    auto read = key ? stock::read_key_range(session_, "tran", args_.switches.nk, *key)
                    : rt::Result<std::vector<stock::CardMovement>>(key.error());
    (void)session_.select(selected);
    if (!read) {
      if (messages()) messages()->ww(-1, read.error().message);
    } else {
      rows = std::move(*read);
    }
    // A null initial stock leaves the starting balance at zero.
    if (auto v = c->value("stoci"); v && v->is_number() && !v->is_null()) initial = v->number();
    if (args_.codart) title.codart = text_of(*c, "codart");
    title.dema = text_of(*c, "dema");
    title.cath = text_of(*c, "cath");
    title.place = text_of(*c, "lopa");
  }
  // Modes 0 and 1 show the lines one by one; from 2 on they are grouped. The totals are then taken
  // from the grouped rows.
  if (state_.pg2mode > 1) rows = stock::group_movements(rows, state_.pg2mode);
  totals_v_ = stock::walk_card(rows, initial);
  // The rows are moved into the model next, so the walk and the count have to come before that.
  const size_t n = rows.size();
  movements_.set_rows(std::move(rows), state_.pg2mode);
  const rt::Decimal* shown[4] = {&totals_v_.tintrat, &totals_v_.tiesit, &totals_v_.stocini,
                                 &totals_v_.stocfinal};
  for (int i = 0; i < 4; ++i)
    totals_[i]->setText(QString::fromStdString(stock::card_number(*shown[i])));
  count2_->setText(n == 0 ? QString() : QString::number(n) + " #");
  title2_->setText(QString::fromStdString(stock::card_header(title, totals_v_)));
}

void FisamagWindow::listing() {
  // The key shortcut calls this directly, past the button, so the button's state is tested here as
  // well.
  if (!cmd_lis_->isEnabled() || messages() == nullptr) return;
  stock::CardListingHost h;
  h.session = &session_;
  // The host hands out functions and not values, so the listing reads the modes and the place at
  // the moment it asks. They use this window, which outlives the modal dialog below.
  h.pg1mode = [this] { return state_.pg1mode; };
  h.pg2mode = [this] { return state_.pg2mode; };
  h.place_name = [this] { return state_.lopa; };
  h.write_rows = [this](const std::string& cursor) {
    return stock::write_card_listing_rows(session_, cursor, movements_.rows());
  };
  stock::CardListingDialog lis(args_.print, args_.report, *messages(), h);
  ui::Lis1Window w(lis, this);
  w.ak = QApplication::focusWidget();
  w.akgo = true;
  w.exec();
}

void FisamagWindow::preview_draft() {
  if (!state_.showpg2 || !args_.report || messages() == nullptr) return;
  // Writing the rows and running the report may select another work area; this puts the former one
  // back on every way out.
  rt::KeepSelected keep(session_);
  if (rt::Status st = stock::write_card_listing_rows(session_, "liscursor", movements_.rows());
      !st) {
    messages()->warn(st.error().message);
    return;
  }
  output::ListRequest r;
  r.rpath = args_.print.rpath.value_or("");
  r.repof = "fisad";
  r.pdest = "prev";
  r.port = "win";
  r.alias = "liscursor";
  (void)output::run_report(args_.report, r, "", *messages());
}

void FisamagWindow::show_document(int row) {
  if (args_.server == nullptr || row < 0 || row >= movements_.rowCount()) return;
  const std::optional<stock::CardDocumentKey> doc =
      stock::card_document_of(movements_.rows()[static_cast<size_t>(row)], state_.pg2mode);
  // A row that names no document, or a mode in which none can be told, opens nothing.
  if (!doc) return;
  // The document windows are made once and kept. Their line function reads shown_doc_ each time it
  // is called, so it is always the document asked for last; shown_doc_ must be set before shdoc
  // runs the function.
  if (!docs_) {
    grid::DocViews views;
    auto lines = [this](std::string_view alias) -> rt::Status {
      const auto kind = grid::doc_kind_view(shown_doc_.fetr);
      auto sql = stock::card_document_sql(kind ? kind->efld : "denu");
      if (!sql) return sql.error();
      return runner_->run(*sql, alias, stock::card_document_params(shown_doc_));
    };
    views.open = [lines](std::string_view, std::string_view alias) { return lines(alias); };
    views.requery = lines;
    docs_ = std::make_unique<grid::DocWindows>(args_.env, session_, hosts_, std::move(views), this);
  }
  shown_doc_ = *doc;
  const long long artnr = movements_.rows()[static_cast<size_t>(row)].artnr;
  auto shown = docs_->shdoc({doc->fetr, doc->fldo, static_cast<int>(doc->nrdo)},
                            ".dfb='artnr=" + std::to_string(artnr) + "'");
  if (!shown && messages()) messages()->warn(shown.error().message);
}

// The document windows go first, as their functions use the runner and the session. The grid is a
// child widget and is deleted only after the members, so it has to let go of the model before the
// model is destroyed.
FisamagWindow::~FisamagWindow() {
  docs_.reset();
  if (grid_) grid_->set_grid_model(nullptr);
  model_.reset();
}

// Makes the four boxes and ties them to the window. The column given to each is the one its lookup
// is filtered on when no other field is named. The event filters installed here bring the boxes'
// focus, mouse and key events to eventFilter.
QHBoxLayout* FisamagWindow::build_selection_row() {
  auto* row = new QHBoxLayout;
  ctbk_codart_ = new CardBox<grid::Ctbk>("codart", this);
  ctbk_codart_->setObjectName("CtbkCodart");
  ctbk_codart_->lbl1->setToolTip("Cod.articol");
  ctbk_codart_->tb1->setToolTip("CodArticol (shift+space)");
  ctbk_codart_->set_mode(state_.codartmode);
  ctbk_dema_ = new CardBox<ui::Ctbk1>("dema", this);
  ctbk_dema_->setObjectName("CtbkDema");
  ctbk_dema_->lbl1->setToolTip("Denumire");
  ctbk_dema_->tb1->setToolTip("Denumire (ctrl+space)");
  ctbk_dema_->set_mode(state_.demamode);
  ctbk_grupa_ = new CardBox<ui::Ctbk1>("den", this);
  ctbk_grupa_->setObjectName("CtbkGrupa");
  ctbk_grupa_->set_mode(state_.grupamode);
  ctbk_lopa_ = new CardBox<ui::Ctbk1>("lopa", this);
  ctbk_lopa_->setObjectName("CtbkLopa");
  ctbk_lopa_->set_mode(state_.lopamode);
  for (grid::Ctbk* c :
       {ctbk_codart_, static_cast<grid::Ctbk*>(ctbk_dema_), static_cast<grid::Ctbk*>(ctbk_grupa_),
        static_cast<grid::Ctbk*>(ctbk_lopa_)}) {
    c->tb1->hostproc = kHost;
    c->tb1->set_format("!");  // upper case only, also while typing
    grid::Tbk* tb = c->tb1;
    // textEdited comes from typing only, not from setText, so show_selection does not set this
    // off. setText moves the caret to the end; it is put back, or typing in the middle of a word
    // would jump.
    connect(tb, &QLineEdit::textEdited, this, [tb](const QString& text) {
      const QString upper = text.toUpper();
      if (upper == text) return;
      const int at = tb->cursorPosition();
      const QSignalBlocker block(tb);
      tb->setText(upper);
      tb->setCursorPosition(at);
    });
    c->tb1->dblclick_clear = true;
    c->tb1->installEventFilter(this);
    c->lbl1->installEventFilter(this);
  }
  for (ui::Ctbk1* c : {ctbk_dema_, ctbk_grupa_, ctbk_lopa_}) {
    c->chk1->installEventFilter(this);  // after the container's own: the card's right click
    // This also runs when code changes the tick. Where that must not reach the state, as in
    // mode_shown, the box's signals are blocked.
    connect(c->chk1, &QCheckBox::toggled, this, [this, c](bool on) {
      if (c == ctbk_dema_) state_.set_ntdema(on);
      if (c == ctbk_grupa_) state_.set_ntg(on);
      if (c == ctbk_lopa_) state_.set_ntlp(on);
      show_selection();
    });
  }
  row->addWidget(ctbk_codart_, 1);
  row->addWidget(ctbk_dema_, 3);
  row->addWidget(ctbk_grupa_, 2);
  row->addWidget(ctbk_lopa_, 2);
  return row;
}

// Makes the widgets of the upper half but not their layout, which the constructor does. The grid
// has no model until rebind_grid gives it one after the first query.
void FisamagWindow::build_articles() {
  refresh_ = new QToolButton(this);
  refresh_->setObjectName("cmdRefresh");
  refresh_->setText("R");
  refresh_->setToolTip("Actualizare ecran (Space)");
  connect(refresh_, &QToolButton::clicked, this, [this] {
    state_.query_stale = true;
    coldrefresh();
  });
  mode_box_ = new QPushButton("0", this);
  mode_box_->setObjectName("Chkpg1mode");
  mode_box_->setToolTip("MOD DE LUCRU click: detalii (click dreapta: salvare)");
  mode_box_->setFixedWidth(28);
  mode_box_->setFocusPolicy(Qt::NoFocus);
  connect(mode_box_, &QPushButton::clicked, this, [this] {
    if (messages() == nullptr) return;
    ArticlesConfDialog dialog(state_, std::string(), args_.userdir, *messages(), this);
    dialog.exec();
    // The containers step the search modes the card reads back from them: they take the
    // dialog's before the card rebuilds.
    if (dialog.conf().handed()) {
      for (stock::CardField f : {stock::CardField::kCodart, stock::CardField::kDema,
                                 stock::CardField::kGrupa, stock::CardField::kLopa})
        box(f).set_mode(dialog.conf().values().search_mode(f));
    }
    dialog.conf().hand_over(state_);
    grid_->setFocus();
  });
  mode_box_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(mode_box_, &QPushButton::customContextMenuRequested, this, [this] {
    // Only the answer 2 saves; any other leaves the stored settings as they are.
    if (messages() && messages()->nuda(stock::kFisamagSaveQuestion) == 2)
      (void)stock::save_fisamag_settings(state_, args_.userdir, *messages());
  });
  count_ = new QLabel(this);
  count_->setObjectName("tbrcc");
  count_->setToolTip("nr de inregistrari");
  grid_ = new grid::Grid(this);
  grid_->setObjectName("pgfg1_grd1");
  grid_->installEventFilter(this);
  grid_->rclick = [this] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // next_level can rebuild the list, so the widget that had the focus is noted first and gets it
    // back.
    QWidget* had = QApplication::focusWidget();
    state_.next_level();
    QApplication::restoreOverrideCursor();
    if (had) had->setFocus();
  };
}

void FisamagWindow::bind_lookups() {
  for (stock::CardField f : {stock::CardField::kCodart, stock::CardField::kDema,
                             stock::CardField::kGrupa, stock::CardField::kLopa}) {
    // The slot is the field's enum value. The lines after the loop expect 0 to 3 to be code, name,
    // group and place, and so does the table in box_width; a change in the enum's order must be
    // followed in both.
    const int i = static_cast<int>(f);
    lookups_[i] =
        std::make_unique<CardLookupForm>(args_.env, session_, hosts_, lookup_of(f), [this] {
          CardLookupContext c;
          c.issqs = state_.issqs();
          c.codart = args_.codart;
          c.group_on = state_.ntg;
          c.grup = state_.grup;
          c.nstz = state_.nstz;
          return c;
        });
    lookups_[i]->query().set_folder(args_.query_folder);
    lookups_[i]->hostproc = kHost;
    // Each list keeps the user's column layout under the card's name (nothing without the
    // user's folder), written when the list goes with the window.
    lookups_[i]->userdir = args_.userdir;
    lookups_[i]->scxf = "fisamag";
    // On the server the names, groups and places lists read the server's tables; the codes
    // list reads the window's articles cursor.
    if (args_.server != nullptr && f != stock::CardField::kCodart)
      lookups_[i]->runner = runner_.get();
  }
  ctbk_codart_->tb1->set_lookup(lookups_[0].get());
  ctbk_dema_->tb1->set_lookup(lookups_[1].get());
  ctbk_grupa_->tb1->set_lookup(lookups_[2].get());
  ctbk_lopa_->tb1->set_lookup(lookups_[3].get());
  if (state_.issqs()) {
    // Typing on the server filters by the words typed; only the code opens its list.
    for (ui::Ctbk1* c : {ctbk_dema_, ctbk_grupa_, ctbk_lopa_}) c->tb1->validkeres = false;
  }
  // The exact mode filters nothing: the list, once read, stands on the first row that begins
  // with the box's text (the lookup's type-ahead order), else on its first row.
  hosts_.add(kHost, "kbri", [this](grid::HostCall& call) {
    auto* lk = dynamic_cast<CardLookupForm*>(call.form);
    // Only mode 0 with some text moves the pointer. A box of blanks or any other mode leaves the
    // list as it was read, and the handler answers true all the same.
    const std::string text = call.value.is_text() ? rt::ascii_upper(call.value.text()) : "";
    if (lk == nullptr || call.mode != 0 || text.find_first_not_of(' ') == std::string::npos)
      return true;
    rt::WorkArea* c = session_.area(lk->cursor_name());
    if (c == nullptr) return true;
    (void)lk->frmgk_index(false);
    // The blanks that fill the box are cut from the key, so that SURUB followed by blanks looks
    // for rows beginning with SURUB.
    auto found = c->seek(rt::Value::character(text.substr(0, text.find_last_not_of(' ') + 1)));
    if (!found || !*found) (void)c->go_top();
    // The seek moved only the cursor; the list's model and grid must be told to follow it.
    if (lk->model()) {
      lk->model()->reload();
      lk->grd1().sync_to_pointer();
    }
    return true;
  });
  hosts_.add(kHost, "kbre", [this](grid::HostCall& call) {
    picked(field_of_lookup(call.name));
    return true;
  });
  hosts_.add(kHost, "kbrs", [this](grid::HostCall& call) {
    state_.lookup_closed(field_of_lookup(call.name));
    show_selection();
    return true;
  });
}

void FisamagWindow::picked(stock::CardField f) {
  // The row is taken from the selected work area, so the lookup's cursor must still be selected
  // when the pick arrives. A pointer past the end means that nothing was picked.
  rt::WorkArea* row = session_.current();
  if (row == nullptr || row->eof()) return;
  switch (f) {
    case stock::CardField::kCodart: {
      const int artnr = int_of(*row, "artnr");
      std::string dema, cath;
      // The code row supplies the article number, and the name belonging to it is looked up in
      // fma. Without a match the pick goes on with empty names.
      if (rt::WorkArea* fma = session_.area("fma")) {
        auto found = fma->seek(rt::Value::numeric(artnr));
        if (found && *found) {
          dema = text_of(*fma, "dema");
          cath = text_of(*fma, "cath");
        }
      }
      state_.pick_code(text_of(*row, "codart"), artnr, dema, cath);
      break;
    }
    case stock::CardField::kDema:
      state_.pick_name(text_of(*row, "dema"), text_of(*row, "cath"), int_of(*row, "artnr"),
                       args_.codart ? text_of(*row, "codart") : std::string());
      break;
    case stock::CardField::kGrupa:
      state_.pick_group(int_of(*row, "cod"), text_of(*row, "den"));
      break;
    case stock::CardField::kLopa: {
      std::string tl = text_of(*row, "tl");
      // text_of cut the trailing blanks, but the type is a key part two places wide: an empty one
      // becomes two blanks again.
      tl.resize(2, ' ');
      state_.pick_place(tl, int_of(*row, "lp"), text_of(*row, "lopa"));
      break;
    }
  }
  show_selection();
}

// Takes the search mode from each container into the state, then writes the mark for it on the
// label. The direction matters: a mode set only in the state is overwritten here, so it has to be
// set on the box too.
void FisamagWindow::show_marks() {
  const std::pair<grid::Ctbk*, stock::CardField> boxes[] = {
      {ctbk_codart_, stock::CardField::kCodart},
      {ctbk_dema_, stock::CardField::kDema},
      {ctbk_grupa_, stock::CardField::kGrupa},
      {ctbk_lopa_, stock::CardField::kLopa}};
  for (const auto& [c, f] : boxes) {
    // The container steps its own mode (label clicks, Ctrl+Space); the state keeps it.
    state_.set_search_mode(f, c->mode());
    c->lbl1->setText(QString::fromLatin1(state_.mode_mark(f).c_str()));
  }
}

int FisamagWindow::box_width(stock::CardField f) const {
  // The box takes the width of the field its selection comes from, as a box bound to it would:
  // a shorter selection shown before must not cut what is typed next.
  const std::pair<const char*, const char*> sources[] = {
      {"fma", "codart"}, {"fma", "dema"}, {"grdic", "den"}, {"lpk", "lopa"}};
  const auto& [alias, field] = sources[static_cast<int>(f)];
  rt::WorkArea* a = session_.area(alias);
  // Width 0 tells show_selection to add no blanks, so a table that is not open does no harm to the
  // text.
  if (a == nullptr) return 0;
  for (const rt::FieldInfo& i : a->afields())
    if (rt::ascii_iequal(i.name, field)) return i.width;
  return 0;
}

void FisamagWindow::show_selection() {
  show_marks();
  // Fills the text with blanks up to the width: in a field 50 wide, a name of 5 letters gets 45. A
  // longer text is not cut. A grey text is shown in the same grey as articles without stock.
  auto put = [this](grid::Ctbk* c, std::string text, bool grey) {
    const int width = box_width(field_of(c->tb1));
    if (static_cast<int>(text.size()) < width) text.resize(static_cast<size_t>(width), ' ');
    c->tb1->set_value(rt::Value::character(text));
    QPalette p = c->tb1->palette();
    p.setColor(QPalette::Text, grey ? QColor(122, 122, 122) : QColor(0, 0, 0));
    c->tb1->setPalette(p);
  };
  put(ctbk_codart_, state_.codart, state_.code_grey);
  put(ctbk_dema_, state_.dema, state_.name_grey);
  put(ctbk_grupa_, state_.grupa, state_.group_grey);
  put(ctbk_lopa_, state_.lopa, state_.place_grey);
  // The ticks as the state has them: a pattern typed on the server turns its filter on.
  const std::pair<ui::Ctbk1*, bool> ticks[] = {
      {ctbk_dema_, state_.ntdema}, {ctbk_grupa_, state_.ntg}, {ctbk_lopa_, state_.ntlp}};
  // Changing a tick runs its handler, which calls this method again. The comparison ends that
  // round, since the box then agrees with the state.
  for (const auto& [c, on] : ticks)
    if (c->sel() != on) c->set_sel(on);
}

grid::Ctbk& FisamagWindow::box(stock::CardField f) const {
  switch (f) {
    case stock::CardField::kCodart:
      return *ctbk_codart_;
    case stock::CardField::kGrupa:
      return *ctbk_grupa_;
    case stock::CardField::kLopa:
      return *ctbk_lopa_;
    case stock::CardField::kDema:
      break;
  }
  return *ctbk_dema_;
}

// Any object not recognised counts as the name field, so callers must make sure first that it
// belongs to one of the boxes.
stock::CardField FisamagWindow::field_of(const QObject* o) const {
  if (o == ctbk_codart_->tb1) return stock::CardField::kCodart;
  if (o == ctbk_grupa_->tb1 || o == ctbk_grupa_->chk1) return stock::CardField::kGrupa;
  if (o == ctbk_lopa_->tb1 || o == ctbk_lopa_->chk1) return stock::CardField::kLopa;
  return stock::CardField::kDema;
}

void FisamagWindow::showEvent(QShowEvent* e) {
  ui::Frm::showEvent(e);
  // A window can be shown again, for instance after being minimised; the settings and the lookups
  // are set up only the first time.
  if (!first_show_) return;
  first_show_ = false;
  show_selection();
  ctbk_codart_->setVisible(state_.iscodart);
  // The saved settings, each through its reaction: the first pg1mode builds the list.
  state_.apply_settings(args_.settings);
  mode2_->setText(QString::number(state_.pg2mode));
  if (state_.showpg2) show_movements_page(true);
  // The saved article is known by number, while the list is searched by name. fma supplies the
  // name, and only an article still found in the list becomes the selection.
  if (state_.artnr != 0) {
    if (rt::WorkArea* fma = session_.area("fma")) {
      auto found = fma->seek(rt::Value::numeric(state_.artnr));
      if (found && *found && find_name(text_of(*fma, "dema"), text_of(*fma, "cath")))
        frefresh(false);
    }
  }
  // Each lookup is loaded over its query cursor.
  for (auto& l : lookups_) (void)l->dorstype();
  // Runs once control is back in the event loop, after the pending work of this first showing.
  // Until then state_.booted is not set here, and run_articles passes that flag on with the
  // selection. start_share_ is raised only now, so from here on each resize keeps the 85 percent.
  QTimer::singleShot(0, this, [this] {
    ctbk_dema_->tb1->setFocus();
    // The movements half hidden: the articles take most of the window.
    if (!state_.showpg2) {
      put_splitter(85);
      start_share_ = true;
    }
    state_.set_booted(true);
    state_.rdwh = true;
  });
}

// Rebuilds the list from the state and returns whether it worked. It makes no row the selection;
// coldrefresh and dorefresh do that afterwards. After a failed query the grid is left without a
// model, and methods that need one return early.
bool FisamagWindow::run_articles() {
  stock::ArticlesQueryOptions o;
  o.mode = state_.pg1mode;
  o.issqs = state_.issqs();
  o.ia = args_.switches.variant().rfind("ia", 0) == 0;
  o.lots = args_.switches.k.find("lot") != std::string::npos;
  o.fullnm = state_.fullnm;
  o.nstz = state_.nstz;
  stock::ArticlesSelection s;
  s.ntdema = state_.ntdema;
  s.ntg = state_.ntg;
  s.ntlp = state_.ntlp;
  s.booted = state_.booted;
  s.dema = state_.dema;
  s.cath = state_.cath;
  s.grup = state_.grup;
  s.grupa = state_.grupa;
  s.tl = state_.tl;
  s.lp = state_.lp;
  s.lopa = state_.lopa;
  // Widths and positions are read from the grid while it still has its model; restore_layout
  // applies them to the new one.
  if (model_) layout_ = shown_layout();
  if (grid_) grid_->set_grid_model(nullptr);
  model_.reset();
  // The queries may leave another work area selected, which would change what the rest of the
  // program reads; the old one is selected again whether they succeed or not.
  const int selected = session_.selected();
  rt::Status st;
  if (state_.pg1mode == 0 && !state_.issqs()) {
    // The detail is read from the tables themselves, the selection applied by the articles
    // filter in the window's filter mode.
    if (!detail_) {
      const std::filesystem::path folder =
          args_.query_folder.empty() ? std::filesystem::temp_directory_path() : args_.query_folder;
      detail_ = std::make_unique<stock::ArticlesDetail>(session_, args_.switches.k1,
                                                        args_.switches.k, folder, messages());
    }
    st = detail_->run(o, s, state_.flt_mode, "_pgfg1");
  } else {
    st = runner_->run(stock::articles_sql(o), "_pgfg1", stock::articles_params(o, s));
  }
  (void)session_.select(selected);
  // The mark is cleared even when the query failed, and runs_ counts failed runs as well.
  state_.query_stale = false;
  ++runs_;
  // The names and codes lookups read the articles joined with their stock rows while a place
  // or a stock condition narrows the list.
  for (stock::CardField f : {stock::CardField::kDema, stock::CardField::kCodart})
    lookups_[static_cast<int>(f)]->extended = state_.ntlp || state_.nstz || !state_.fullnm;
  if (!st) {
    if (messages()) messages()->ww(-1, st.error().message);
    return false;
  }
  // Marks the further rows of an article in the server's detail. This has to come before
  // rebind_grid, whose font expression reads the mark from the field rep.
  if (state_.pg1mode == 0 && state_.issqs()) {
    if (rt::WorkArea* c = session_.area("_pgfg1")) {
      if (rt::Status marked = stock::mark_repeated_articles(*c); !marked && messages())
        messages()->ww(-1, marked.error().message);
    }
  }
  rebind_grid();
  return true;
}

void FisamagWindow::rebind_grid() {
  rt::WorkArea* cursor = session_.area("_pgfg1");
  if (cursor == nullptr) return;
  // The model refers to the cursor itself and holds no copy of its rows, which is why run_articles
  // drops it before the cursor is filled again.
  model_ = std::make_unique<grid::GridModel>(*cursor);
  const bool ia = args_.switches.variant().rfind("ia", 0) == 0;
  for (const ArticleColumn& c : article_columns(args_.codart, ia, state_.issqs())) {
    ui::GridColumn g;
    g.caption = rt::ascii_upper(c.caption);
    g.source = c.source;
    g.width = c.width;
    g.dynamic_forecolor = kGrey;
    g.dynamic_fontbold = kBold;
    (void)model_->add_column(std::move(g));
  }
  for (int i = 0; i < model_->columns(); ++i) {
    const std::string src = model_->column(i).source;
    if (src == "stoc" || src == "stoci") model_->set_backcolor(i, "RGB(230,230,230)");
    // The name stands once per article: its own columns are drawn tiny on its other rows.
    if (state_.pg1mode == 0 && stock::article_own_column(src))
      model_->set_fontsize(i, "IIF(rep=1,1,0)");
  }
  grid_->set_grid_model(model_.get());
  // The declared widths come first and the layout after them, so that a saved width wins and a
  // column without one keeps its default.
  for (int i = 0; i < model_->columns(); ++i) {
    const ui::GridColumn d = model_->declared(i);
    if (d.width > 0) grid_->setColumnWidth(i, d.width);
  }
  restore_layout();
  const uint32_t n = cursor->reccount();
  count_->setText(n == 0 ? QString() : QString::number(n) + " #");
  // Made on every rebuild, for the selection model the grid has now.
  if (QItemSelectionModel* sel = grid_->selectionModel()) {
    connect(sel, &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
      // Only a move made by the user passes. The cursor is moved to the row first, because
      // frefresh reads the article from the cursor and not from the grid.
      if (state_.norchange || !model_ || !now.isValid()) return;
      (void)model_->move_to(now.row());
      frefresh(false);
    });
  }
  if (n > 0) {
    // The list's first row is shown without becoming the selection: the rebuild finds the
    // selected article afterwards.
    state_.norchange = true;
    grid_->show_cell(0, 0);
    state_.norchange = false;
  }
}

// Lists the columns as declared, each with its place on the screen counted from 1: the leftmost
// has corder 1. restore_layout takes the 1 off again.
std::vector<grid::SavedColumn> FisamagWindow::shown_layout() const {
  std::vector<grid::SavedColumn> out;
  if (!model_) return out;
  const QHeaderView* h = grid_->horizontalHeader();
  for (int i = 0; i < model_->columns(); ++i)
    out.push_back({"fisamag", "pgfg1", model_->column(i).source, grid_->columnWidth(i),
                   h->visualIndex(i) + 1});
  return out;
}

void FisamagWindow::restore_layout() {
  if (!model_) return;
  // The layout shown before the list was built again, else the one saved for the user.
  std::vector<grid::SavedColumn> saved = layout_;
  // The user's file is read only while no layout has been shown yet. After that the one on the
  // screen counts, so changes made since opening survive a refresh.
  if (saved.empty() && !args_.userdir.empty()) {
    if (auto read = grid::read_layout(session_, args_.userdir)) saved = std::move(*read);
  }
  std::vector<std::pair<int, int>> order;  // position, column
  for (const grid::SavedColumn& s : saved) {
    if (!rt::ascii_iequal(s.scxf, "fisamag") || !rt::ascii_iequal(s.form, "pgfg1")) continue;
    for (int i = 0; i < model_->columns(); ++i) {
      if (!rt::ascii_iequal(model_->column(i).source, s.field)) continue;
      if (s.width > 0) grid_->setColumnWidth(i, s.width);
      if (s.corder > 0) order.emplace_back(s.corder - 1, i);
    }
  }
  // Placed from left to right: moving a column to position 3 shifts only those between there and
  // its old place, so the ones already set at 0, 1 and 2 stay.
  std::sort(order.begin(), order.end());
  QHeaderView* h = grid_->horizontalHeader();
  for (const auto& [position, column] : order) {
    // A saved place can lie beyond the present columns. A layout saved with codart, prvp and grupa
    // has 27, a list without them 24, so places 25 to 27 are passed over.
    if (position < model_->columns()) h->moveSection(h->visualIndex(column), position);
  }
}

void FisamagWindow::save_articles_layout() {
  if (args_.userdir.empty() || !model_) return;
  std::vector<grid::LayoutColumn> columns;
  int n = 0;
  // n numbers the columns in declared order, while corder carries the place on the screen. Without
  // a user's folder or a model nothing is written.
  for (const grid::SavedColumn& c : shown_layout())
    columns.push_back({++n, c.field, c.width, c.corder});
  const int selected = session_.selected();
  if (rt::Status st = grid::save_layout(session_, args_.userdir, "fisamag", "pgfg1", columns);
      !st && messages())
    messages()->ww(-1, st.error().message);
  (void)session_.select(selected);
}

void FisamagWindow::done(int result) {
  // Closing keeps the layout of the articles grid; the lookups keep theirs as they go.
  save_articles_layout();
  ui::Frm::done(result);
}

// Rebuilds the list and goes back to the article held in the state, then makes the row the cursor
// stands on the selection. The waiting message is taken away at the end, also after a failed
// query.
void FisamagWindow::coldrefresh() {
  if (messages()) messages()->ww(0, "Asteptati..");
  run_articles();
  if (started() && !state_.dema.empty()) find_name(state_.dema, state_.cath);
  frefresh(false);
  if (messages()) messages()->ww(0, "");
}

void FisamagWindow::dorefresh(bool gotop) {
  // The row's values are copied before the query, since the cursor they come from is filled anew.
  // Unlike coldrefresh, the article to return to is the one the list stood on, not the one in the
  // state; with gotop none is looked for.
  const stock::CardRow before = current_row();
  run_articles();
  if (!gotop && before.valid) find_name(before.dema, before.cath);
  grid_->viewport()->update();
  if (current_row().valid) frefresh(false);
}

void FisamagWindow::frefresh(bool keep_selection) {
  // The row's article becomes the selection; its movements and totals follow with the
  // movements half.
  if (keep_selection) {
    compute_movements();
    return;
  }
  const stock::CardRow row = current_row();
  rt::WorkArea* c = session_.area("_pgfg1");
  if (!row.valid || c == nullptr || c->eof()) return;
  // Held while the setters run, so that a row change they cause does not come back here through
  // the grid. It is cleared before the boxes are shown.
  state_.norchange = true;
  state_.set_dema(row.dema);
  state_.set_cath(row.cath);
  if (args_.codart) state_.codart = row.codart;
  // Read from the cursor directly, as current_row fills in no article number.
  state_.set_artnr(int_of(*c, "artnr"));
  state_.code_grey = state_.name_grey = false;
  compute_movements();
  state_.norchange = false;
  show_selection();
}

// Runs no query; the mark stays until run_articles next clears it.
void FisamagWindow::requery_articles() { state_.query_stale = true; }

void FisamagWindow::requery_movements() {
  if (!args_.requery_movements) return;
  // The function returns the time the query took. On an error the message is shown and the figure
  // from the last good run stays; a result of 0.0424 is shown as 0.042. The new lines are not
  // displayed here, compute_movements has to read them.
  const auto seconds = args_.requery_movements(state_.artnr, state_.ntlp, state_.lopa);
  if (!seconds) {
    if (messages()) messages()->ww(-1, seconds.error().message);
    return;
  }
  seconds2_->setText(QString::number(*seconds, 'f', 3));
  seconds2_->setVisible(true);
}

void FisamagWindow::mode_shown() {
  mode_box_->setText(QString::number(state_.pg1mode));
  const bool grouped = state_.pg1mode > 0;
  // The place tick is off in the detail, and on local tables cannot be switched on there.
  {
    // Blocked so that showing the tick does not count as the user setting it, which would call
    // set_ntlp and show_selection.
    const QSignalBlocker block(ctbk_lopa_->chk1);
    ctbk_lopa_->set_sel(state_.ntlp);
  }
  ctbk_lopa_->chk1->setEnabled(grouped || state_.issqs());
  looks_shown();
}

// The mode button also tells two switches: blue with the whole nomenclature and red without it,
// bold while nstz is on.
void FisamagWindow::looks_shown() {
  QPalette p = mode_box_->palette();
  p.setColor(QPalette::ButtonText, state_.fullnm ? QColor(0, 0, 255) : QColor(255, 0, 0));
  mode_box_->setPalette(p);
  QFont f = mode_box_->font();
  f.setBold(state_.nstz);
  mode_box_->setFont(f);
}

void FisamagWindow::filter_mode_shown() {
  for (ui::Ctbk1* c : {ctbk_dema_, ctbk_grupa_, ctbk_lopa_}) c->set_flt_mode(state_.flt_mode);
}

void FisamagWindow::order_grouped(stock::CardField by) { (void)pgf1_index(by, false); }

// Puts the grouped list in code or name order and returns whether that worked. The detail, mode 0,
// is refused. An index that the cursor already has is used again unless forced asks for a new one.
bool FisamagWindow::pgf1_index(stock::CardField by, bool forced) {
  if (state_.pg1mode == 0 || !model_) return false;
  rt::WorkArea* c = session_.area("_pgfg1");
  if (c == nullptr) return false;
  const bool code = by == stock::CardField::kCodart;
  const std::string tag = code ? "codart" : "dc";
  const std::vector<std::string> tags = c->tags();
  const bool has = std::any_of(tags.begin(), tags.end(),
                               [&](const std::string& t) { return rt::ascii_iequal(t, tag); });
  if (forced || !has) {
    if (messages()) messages()->ww(1, "Indexare... (1)");
    rt::cdx::TagSpec spec;
    spec.tag = tag;
    // Both parts are in upper case, as are the keys of articles_name_key. find_name can therefore
    // seek its key in this order.
    spec.expression = code ? "UPPER(codart)" : "UPPER(dema)+UPPER(cath)";
    const rt::Status built = c->index_on(spec);
    if (messages()) messages()->ww(0);
    if (!built) return false;
  }
  // Set through the model and not on the cursor, so that the grid's rows follow the new order.
  return model_->set_order(tag).is_ok();
}

bool FisamagWindow::find_code(std::string_view codart) {
  rt::WorkArea* c = session_.area("_pgfg1");
  if (c == nullptr || !model_) return false;
  const std::string want = rt::ascii_upper(codart);
  if (rt::ascii_iequal(c->order(), "codart")) return seek_shown(*c, want);
  // Without the code order the records are read one after another. Record r is shown as grid row r
  // - 1, which holds while the cursor is in record order. Here the whole code must match, upper
  // and lower case being equal.
  for (uint32_t r = 1; r <= c->reccount(); ++r) {
    if (!c->go(r)) break;
    if (rt::ascii_upper(text_of(*c, "codart")) == want) {
      state_.norchange = true;
      grid_->show_cell(static_cast<int>(r) - 1, 0);
      state_.norchange = false;
      return true;
    }
  }
  return false;
}

bool FisamagWindow::find_name(std::string_view dema, std::string_view cath) {
  rt::WorkArea* c = session_.area("_pgfg1");
  if (c == nullptr || !model_) return false;
  const std::string key = stock::articles_name_key(dema, cath);
  if (rt::ascii_iequal(c->order(), "dc")) return seek_shown(*c, key);
  for (uint32_t r = 1; r <= c->reccount(); ++r) {
    if (!c->go(r)) break;
    const std::string here = stock::articles_name_key(text_of(*c, "dema"), text_of(*c, "cath"));
    // Only the length of the key is compared. The name SURUB alone finds the first article
    // beginning with SURUB; with M8 the blanks between belong to the key, so the name must be
    // exactly SURUB and the second part must begin with M8.
    if (here.compare(0, key.size(), key) == 0) {
      state_.norchange = true;
      grid_->show_cell(static_cast<int>(r) - 1, 0);
      state_.norchange = false;
      return true;
    }
  }
  return false;
}

bool FisamagWindow::seek_shown(rt::WorkArea& cursor, const std::string& key) {
  auto found = cursor.seek(rt::Value::character(key));
  if (!found || !*found) return false;
  // In an index order the record number says nothing about the grid row, so the model is asked for
  // it. A record that the model does not show counts as not found.
  const int row = model_->locate(cursor.recno());
  if (row < 0) return false;
  state_.norchange = true;
  grid_->show_cell(row, 0);
  state_.norchange = false;
  return true;
}

// An empty list, a pointer past the end or a grid without a model gives a row with valid false.
// Callers test that before using the other values.
stock::CardRow FisamagWindow::current_row() const {
  stock::CardRow row;
  rt::WorkArea* c = session_.area("_pgfg1");
  if (c == nullptr || !model_ || c->eof() || c->reccount() == 0) return row;
  row.valid = true;
  row.codart = text_of(*c, "codart");
  row.dema = text_of(*c, "dema");
  row.cath = text_of(*c, "cath");
  row.grup = int_of(*c, "grup");
  row.tl = text_of(*c, "tl");
  row.tl.resize(2, ' ');
  row.lp = int_of(*c, "lp");
  return row;
}

bool FisamagWindow::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::ContextMenu &&
      (watched == ctbk_dema_->chk1 || watched == ctbk_grupa_->chk1 ||
       watched == ctbk_lopa_->chk1)) {
    // The marks are redrawn only when the state reports a change, but the right click is taken in
    // both cases, so the tick box opens nothing of its own.
    if (state_.tick_right_click()) filter_mode_shown();
    return true;
  }
  if (e->type() == QEvent::MouseButtonDblClick || e->type() == QEvent::MouseButtonRelease ||
      e->type() == QEvent::KeyRelease) {
    // The filter sees the event before the box does. The delayed call lets the box step its search
    // mode first, and the label then shows the new one.
    QTimer::singleShot(0, this, [this] { show_marks(); });
  }
  if (e->type() == QEvent::FocusOut && state_.issqs() && watched != ctbk_codart_->tb1 &&
      (watched == ctbk_dema_->tb1 || watched == ctbk_grupa_->tb1 || watched == ctbk_lopa_->tb1)) {
    auto* tb = static_cast<grid::Tbk*>(watched);
    std::string text = tb->text().toStdString();
    text.erase(text.find_last_not_of(' ') + 1);  // the box holds the field's width
    const stock::CardField f = field_of(watched);
    const std::string now = f == stock::CardField::kDema    ? state_.dema
                            : f == stock::CardField::kGrupa ? state_.grupa
                                                            : state_.lopa;
    // Leaving a box without changing its text must not start a new filter, and a difference of
    // case alone is no change. The event itself goes on to the box, as this branch does not
    // return.
    if (rt::ascii_upper(text) != rt::ascii_upper(now)) {
      state_.typed_on_server(f, text);
      show_selection();
    }
  }
  if (watched == grid2_ && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    const bool shift = k->modifiers() & Qt::ShiftModifier;
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (ctrl || shift)) {
      // Adding 4 and taking the rest by 5 steps back without going below zero: 0 becomes 4 and 3
      // becomes 2. With Ctrl and Shift both held, Ctrl decides.
      movements_mode(ctrl ? (state_.pg2mode + 1) % 5 : (state_.pg2mode + 4) % 5);
      return true;
    }
    if (k->key() == Qt::Key_Space && ctrl) {
      ctbk_dema_->tb1->setFocus();
      return true;
    }
    if (k->key() == Qt::Key_Space && shift) {
      if (state_.iscodart) ctbk_codart_->tb1->setFocus();
      return true;
    }
    if (k->key() == Qt::Key_L && ctrl && shift) {
      listing();
      return true;
    }
  }
  if (watched == grid_ && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    const bool shift = k->modifiers() & Qt::ShiftModifier;
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && ctrl) {
      state_.next_level();
      return true;
    }
    if (k->key() == Qt::Key_Space && ctrl) {
      ctbk_dema_->tb1->setFocus();
      return true;
    }
    if (k->key() == Qt::Key_Space && shift) {
      if (state_.iscodart) ctbk_codart_->tb1->setFocus();
      return true;
    }
    // Matches Space with any modifier, so the tests for Ctrl and Shift have to stand before it.
    if (k->key() == Qt::Key_Space) {
      state_.query_stale = true;
      coldrefresh();
      return true;
    }
    if (k->key() == Qt::Key_H && ctrl) {
      state_.toggle_nstz();
      return true;
    }
  }
  return ui::Frm::eventFilter(watched, e);
}

// Gets the keys that the focused widget did not use, so that the shortcuts also work outside the
// two grids. listing tests the button itself, while the Alt+L branch tests it before the click.
void FisamagWindow::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_H && (e->modifiers() & Qt::ControlModifier)) {
    state_.toggle_nstz();
    return;
  }
  const Qt::KeyboardModifiers ctrl_shift = Qt::ControlModifier | Qt::ShiftModifier;
  if (e->key() == Qt::Key_L && (e->modifiers() & ctrl_shift) == ctrl_shift) {
    listing();
    return;
  }
  if (e->key() == Qt::Key_L && (e->modifiers() & Qt::AltModifier)) {
    if (cmd_lis_->isEnabled()) cmd_lis_->click();
    return;
  }
  ui::Frm::keyPressEvent(e);
}

}  // namespace stockui

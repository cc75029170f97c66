#include "ui/flows/autoissue/cout_det_window.h"

#include <QBrush>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "flows/autoissue/cout_det_save.h"
#include "ui/base/display/qt_text.h"
#include "ui/grid/grid_widget/protected_columns.h"

namespace ui {
namespace {

constexpr int kRefreshMs = 60000;
constexpr int kBandHeight = 24;

const char* const kPhaseTips[4] = {
    "Nu se consuma cantitatile \"mari\" (k*palet,palet) in faza 0 (descarcare paleti)",
    "Nu se consuma cantitatile mici (sub k*palet) in fazele 0 (descarcare paleti) si 1 "
    "(cantitate dorita > k*palet)",
    "Cantitatile mici (<k*palet) se consuma prima data de pe nivelele inferioare",
    "Se desconsidera tpalet pe nivelul de jos"};

QColor to_color(const flows::CoutDetRgb& c) { return QColor(c.r, c.g, c.b); }

// "99,999,999.99" and "999,999.99" as the band shows them.
QString band_number(const rt::Decimal& d) {
  std::string t = d.to_string(2);
  const bool neg = !t.empty() && t[0] == '-';
  if (neg) t.erase(0, 1);
  const size_t point = t.find('.');
  std::string whole = t.substr(0, point), out;
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
    out += whole[i];
  }
  return QString::fromStdString((neg ? "-" : "") + out + t.substr(point));
}

// The procedure path outlines the current row with a line 4 wide.
class OutlinedRow : public QStyledItemDelegate {
 public:
  OutlinedRow(const flows::CoutDetModel& m, QObject* parent) : QStyledItemDelegate(parent), m_(m) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyledItemDelegate::paint(p, option, index);
    if (index.row() != m_.current) return;
    p->save();
    p->setPen(QPen(Qt::black, 4));
    const QRect r = option.rect;
    p->drawLine(r.topLeft(), r.topRight());
    p->drawLine(r.bottomLeft(), r.bottomRight());
    if (index.column() == 0) p->drawLine(r.topLeft(), r.bottomLeft());
    if (index.column() == index.model()->columnCount() - 1)
      p->drawLine(r.topRight(), r.bottomRight());
    p->restore();
  }

 private:
  const flows::CoutDetModel& m_;
};

}  // namespace

int CoutDetTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_.grid().size());
}

int CoutDetTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_.columns().size());
}

QVariant CoutDetTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const flows::CoutDetCell c = m_.cell(index.row(), index.column());
  const flows::CoutDetColumn& col = m_.columns()[static_cast<size_t>(index.column())];
  switch (role) {
    case Qt::DisplayRole:
      if (c.check) return {};
      if (c.masked)
        return QString::fromStdString(grid::protected_cell_text(
            true, false, index.row() == m_.current, std::string(to_q(c.text).toUtf8())));
      return to_q(c.text);
    case Qt::CheckStateRole:
      if (!c.check) return {};
      return *c.check ? Qt::Checked : Qt::Unchecked;
    case Qt::ForegroundRole:
      return QBrush(to_color(c.fore));
    case Qt::BackgroundRole:
      return QBrush(to_color(c.back));
    case Qt::FontRole: {
      if (c.fontsize == 0 && !c.bold) return {};
      QFont f;
      if (c.fontsize > 0) f.setPointSize(c.fontsize);
      f.setBold(c.bold);
      return f;
    }
    case Qt::ToolTipRole: {
      const std::string tip = m_.cell_tip(index.column());
      return tip.empty() ? QVariant() : QVariant(to_q(tip));
    }
    case Qt::TextAlignmentRole:
      return col.centred ? QVariant(Qt::AlignCenter) : QVariant(Qt::AlignVCenter | Qt::AlignLeft);
    default:
      return {};
  }
}

QVariant CoutDetTableModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal) return {};
  if (role == Qt::ToolTipRole) {
    const std::string tip = m_.header_tip(section);
    return tip.empty() ? QVariant() : QVariant(to_q(tip));
  }
  if (role == Qt::ForegroundRole && m_.header_clickable(section)) return QBrush(Qt::blue);
  if (role != Qt::DisplayRole) return {};
  const flows::CoutDetColumn& c = m_.columns()[static_cast<size_t>(section)];
  // Editable columns show their caption in lower case, read-only ones in upper case.
  const QString caption = QString::fromStdString(c.caption);
  return c.editable && !m_.masked(section) ? caption.toLower() : caption.toUpper();
}

Qt::ItemFlags CoutDetTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void CoutDetTableModel::changed() {
  beginResetModel();
  endResetModel();
}

CoutDetWindow::CoutDetWindow(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                             CoutDetWindowSetup setup, QWidget* parent)
    : grid::Frmgw(std::move(env), session, hosts, std::string(kName), parent),
      setup_(std::move(setup)) {
  model_ = std::make_unique<flows::CoutDetModel>(*setup_.rows, *setup_.lookup, setup_.settings);
  if (this->env().rights) model_->hfieldslevel = this->env().rights->hfieldslevel();
  table_ = std::make_unique<CoutDetTableModel>(*model_, this);
  block_ = std::make_unique<flows::CoutDetBlock>(
      setup_.status, setup_.dpath, *this->env().messages,
      [this] { return password(flows::kBlocheazaHost, "Blocheaza"); });
  hostproc = std::string(kName);
  help_topic = std::string(kHelp);
  total_band = true;
  total_band_height = kBandHeight;
  fullheight = true;
  fullwidth = true;
  nomousedelete = true;
  saveicon = true;
  setWindowTitle(to_q(kHelp));
  grd1().setModel(table_.get());
  if (setup_.settings.path == flows::IssuePath::procedure)
    grd1().setItemDelegate(new OutlinedRow(*model_, this));
  grd1().setSelectionBehavior(QAbstractItemView::SelectRows);
  for (int i = 0; i < table_->columnCount(); ++i)
    grd1().setColumnWidth(i, model_->columns()[static_cast<size_t>(i)].width + 12);
  connect(grd1().selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& now, const QModelIndex&) {
            if (now.isValid() && !model_->row_change_blocked()) model_->current = now.row();
            grd1().viewport()->update();
          });
  connect(&grd1(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
    const std::string& n = model_->columns()[static_cast<size_t>(i.column())].name;
    const bool proc = setup_.settings.path == flows::IssuePath::procedure;
    if (n == "adaos") {
      dbclick(i.column());
    } else if (n == "ada_grup" || n == "pvnom" || n == "pvofer" || n == "prvr" ||
               (proc && (n == "cant" || n == "tcant"))) {
      if (operation("dblclick", n)) redraw();
    }
  });
  connect(grd1().horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { hclickm(column + 1); });
  make_band();
  set_icon("refreshicon", true);
  set_icon("saveicon", true);
  if (QToolButton* save = button("CmdSave")) {
    save->disconnect(this);
    connect(save, &QToolButton::clicked, this, [this] { save_xls(); });
  }
  if (QToolButton* refresh = button("CmdRefresh")) {
    refresh->setStatusTip(
        to_q("se actualizeaza automat in " + std::to_string(kRefreshMs / 1000) + " secunde"));
  }
  if (QToolButton* refresh = button("CmdRefresh");
      refresh && setup_.settings.path == flows::IssuePath::object) {
    refresh->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(refresh, &QWidget::customContextMenuRequested, this, [this, refresh](const QPoint&) {
      set_norefresh(!norefresh);
      refresh->setText(norefresh ? "R" : "R*");
      grd1().setFocus();
    });
  }
  if (scanner_title()) {
    tba().installEventFilter(this);
    tba().setToolTip("dublu click pt edit [msg]");
    tba().setStatusTip("dublu click pt edit [msg]");
    connect(&tba(), &QLineEdit::textEdited, this, [this](const QString& t) {
      if (tbawritable_ && setup_.set_sd_msg) setup_.set_sd_msg(from_q(t));
    });
  }
  timer_.setInterval(kRefreshMs);
  connect(&timer_, &QTimer::timeout, this, [this] {
    timer_.stop();
    (void)dorefresh();
    if (!norefresh) timer_.start();
  });
  set_norefresh(true);
  after(model_->refresh());
  model_->z_calc();
  table_->changed();
}

CoutDetWindow::~CoutDetWindow() = default;

void CoutDetWindow::make_band() {
  band_ = new QWidget(this);
  band_->setObjectName("band");
  auto* row = new QHBoxLayout(band_);
  row->setContentsMargins(4, 0, 4, 0);
  auto label = [&](const char* text) {
    auto* l = new QLabel(QString::fromLatin1(text), band_);
    row->addWidget(l);
    return l;
  };
  label("TOTAL:");
  total_ = label("");
  total_->setObjectName("v_total");
  label("LEI");
  label("")->setObjectName("v_totalc");
  label("buc");
  label("")->setObjectName("v_totalm");
  label("kg");
  label("Adaos:");
  margin_ = label("");
  margin_->setObjectName("v_admediu");
  label("/");
  label("")->setObjectName("rad_glob");
  row->addStretch();
  adauga_ = new QPushButton("&Adauga", band_);
  adauga_->setObjectName("cmdadauga");
  config_ = new QPushButton("&Config", band_);
  config_->setObjectName("cmdconfig");
  blocheaza_ = new QCheckBox("Blocheaza", band_);
  blocheaza_->setObjectName("chkbloc");
  blocheaza_->setToolTip(to_q(flows::kBlocheazaTip));
  row->addWidget(adauga_);
  row->addWidget(config_);
  row->addWidget(blocheaza_);
  for (int i = 0; i < 4; ++i) {
    auto* box = new QPushButton(QString::number(i), band_);
    box->setObjectName(QString("faza%1").arg(i));
    box->setToolTip(to_q(kPhaseTips[i]));
    box->setFlat(true);
    box->setFocusPolicy(Qt::NoFocus);
    phases_[static_cast<size_t>(i)] = box;
    row->addWidget(box);
    connect(box, &QPushButton::clicked, config_, &QPushButton::click);
  }
  const bool pallets = setup_.settings.lppalet;
  config_->setVisible(pallets);
  for (QPushButton* b : phases_) b->setVisible(pallets);
  connect(adauga_, &QPushButton::clicked, this, [this] { (void)detok(); });
  connect(config_, &QPushButton::clicked, this, [this] {
    if (setup_.config) setup_.config();
    show_phases();
  });
  connect(blocheaza_, &QCheckBox::clicked, this, [this] { blocheaza_click(); });
  show_phases();
  place_band();
}

void CoutDetWindow::place_band() {
  if (band_) band_->setGeometry(0, height() - kBandHeight, width(), kBandHeight);
}

void CoutDetWindow::resizeEvent(QResizeEvent* e) {
  grid::Frmgw::resizeEvent(e);
  place_band();
}

void CoutDetWindow::show_phases() {
  if (!setup_.phases) return;
  const bool on[4] = {setup_.phases->stnofaza0, setup_.phases->stnofaza1,
                      setup_.phases->faza2_lnivel, setup_.phases->tpalet_hnivel};
  for (int i = 0; i < 4; ++i)
    phases_[static_cast<size_t>(i)]->setStyleSheet(on[i] ? "color: rgb(255,0,0)"
                                                         : "color: rgb(0,0,0)");
}

bool CoutDetWindow::scanner_title() const {
  return setup_.settings.path == flows::IssuePath::procedure && setup_.settings.scanner;
}

bool CoutDetWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == &tba() && e->type() == QEvent::MouseButtonDblClick) {
    title_dblclick();
    return true;
  }
  return grid::Frmgw::eventFilter(watched, e);
}

void CoutDetWindow::set_modified(bool on) {
  // The title is unbound from the scanner document's message before it changes.
  if (scanner_title() && setup_.settings.mobilscan) tbawritable_ = false;
  model_->modified = on;
  show_title();
}

void CoutDetWindow::title_dblclick() {
  if (!scanner_title()) return;
  tbawritable_ = !tbawritable_ && setup_.settings.mobilscan && setup_.sd_msg;
  show_title();
}

void CoutDetWindow::show_title() {
  if (tbawritable_) {
    // Bound to the scanner document's message: editable, dark blue, left-aligned.
    tba().setReadOnly(false);
    tba().setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    tba().setStyleSheet("QLineEdit { color: rgb(0,0,128); }");
    tba().setText(to_q(setup_.sd_msg()));
    return;
  }
  tba().setReadOnly(true);
  tba().setText(to_q(model_->title(setup_.fldo, setup_.nrdo, setup_.bene, setup_.page_title)));
  tba().setAlignment(Qt::AlignCenter);
  tba().setStyleSheet(model_->statusbloc
                          ? "QLineEdit { background: rgb(23,70,232); color: rgb(255,0,0); }"
                          : "QLineEdit { background: rgb(23,70,232); color: rgb(255,255,255); }");
}

void CoutDetWindow::set_norefresh(bool on) {
  norefresh = on;
  if (on)
    timer_.stop();
  else
    timer_.start();
}

void CoutDetWindow::after(const rt::Status& st) {
  if (!st.is_ok() && messages()) messages()->ww(-1, st.error().message);
  table_->changed();
  const flows::CoutDetTotals& t = model_->totals();
  total_->setText(band_number(t.v_total));
  band_->findChild<QLabel*>("v_totalc")->setText(band_number(t.v_totalc));
  band_->findChild<QLabel*>("v_totalm")->setText(band_number(t.v_totalm));
  margin_->setText(band_number(t.v_admediu));
  margin_->setStyleSheet(t.admediu_red ? "color: rgb(255,0,0)" : "color: rgb(0,0,0)");
  band_->findChild<QLabel*>("rad_glob")->setText(band_number(setup_.settings.rad_glob));
  show_title();
  if (!model_->grid().empty())
    grd1().setCurrentIndex(
        table_->index(model_->current, std::max(0, grd1().currentIndex().column())));
}

void CoutDetWindow::redraw() { after(model_->refresh()); }

bool CoutDetWindow::dorefresh() {
  if (setup_.dorefresh && !setup_.dorefresh()) return false;
  redraw();
  return true;
}

void CoutDetWindow::readwh() {
  grid::Frmgw::readwh();
  place_band();
  show_title();
}

std::string CoutDetWindow::column_name() {
  const int c = grd1().currentIndex().column();
  if (c < 0 || c >= static_cast<int>(model_->columns().size())) return {};
  return model_->columns()[static_cast<size_t>(c)].name;
}

bool CoutDetWindow::operation(std::string_view what, std::string_view column) {
  return setup_.operation && setup_.operation(what, column);
}

bool CoutDetWindow::password(std::string_view host, std::string_view text) {
  return env().rights != nullptr && env().rights->passw_a(host, text);
}

void CoutDetWindow::hclickm(int column) {
  if (column < 1 || column > static_cast<int>(model_->columns().size())) return;
  const std::string& n = model_->columns()[static_cast<size_t>(column - 1)].name;
  if (n == "det") {
    after(model_->set_expandall(!model_->expandall));
  } else if (n == "cant") {
    after(model_->set_coutonly(!model_->coutonly()));
  } else if (n == "tcant") {
    model_->tstoc_invariant = !model_->tstoc_invariant;
    after(rt::Status::ok());
  } else if (n == "pftva" || n == "stoc" || n == "pasiv") {
    if (operation("hclick", n)) redraw();
  } else if (setup_.settings.user_level == 1 && (n == "fz1" || n == "fz2" || n == "fz3")) {
    const flows::CoutDetOrder o = n == "fz1"   ? flows::CoutDetOrder::faza1
                                  : n == "fz2" ? flows::CoutDetOrder::faza2
                                               : flows::CoutDetOrder::faza3;
    after(model_->set_order(o));
  }
}

bool CoutDetWindow::preview_key(QKeyEvent& e) {
  const auto mods = e.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  const int key = e.key();
  if (grd1().editing()) return false;
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (enter && mods == Qt::ShiftModifier &&
      (column_name() == "pftva" || column_name() == "adaos")) {
    if (operation("shift_enter", column_name())) redraw();
    return true;
  }
  if (key == Qt::Key_Space && mods == Qt::ShiftModifier) {
    after(model_->set_coutonly(!model_->coutonly()));
    return true;
  }
  if (key == Qt::Key_Space && mods == Qt::ControlModifier) {
    after(model_->set_expandall(!model_->expandall));
    return true;
  }
  if (enter && mods == Qt::ControlModifier) {
    after(model_->toggle_det());
    return true;
  }
  if (key == Qt::Key_Space && mods == Qt::NoModifier) {
    if (column_name() == "tcant") {
      model_->tstoc_invariant = !model_->tstoc_invariant;
      after(rt::Status::ok());
    } else if (!model_->grid().empty()) {
      const flows::CoutDetGridRow& r = model_->grid()[static_cast<size_t>(model_->current)];
      if (!r.collapsed() && setup_.forced) {
        const flows::CoutDetLot& lot = model_->lots()[static_cast<size_t>(r.lot)];
        if (setup_.forced(lot.recno, !lot.row.forced)) redraw();
      }
    }
    return true;
  }
  if (key == Qt::Key_I && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
    if (model_->showallhfields || password("showallhfields", "DblClick va afisa tot")) {
      model_->showallhfields = !model_->showallhfields;
      showallhfields = model_->showallhfields;
      after(rt::Status::ok());
    }
    return true;
  }
  if (key == Qt::Key_W && mods == Qt::ControlModifier) {
    save_xls();
    return true;
  }
  return grid::Frmgw::preview_key(e);
}

void CoutDetWindow::save_xls() {
  flows::CoutDetSaveRequest r;
  r.user_level = setup_.settings.user_level;
  r.folder = setup_.export_folder;
  r.listname = flows::CoutDetModel::listname(setup_.fldo, setup_.nrdo);
  r.password = [this] { return password(flows::kSaveCoutDetHost, flows::kSaveCoutDetText); };
  if (flows::save_cout_det(*model_, r, *messages()) == flows::CoutDetSaved::grid) cmdsave();
}

void CoutDetWindow::blocheaza_click() {
  model_->statusbloc = block_->click();
  blocheaza_->setChecked(model_->statusbloc);
  show_title();
}

bool CoutDetWindow::cshow(flows::Dout& dout) {
  if (dout.lots() == nullptr || !dout.lots()->mkcout())
    if (!dout.mk_cout(true)) return false;
  redraw();
  show();
  return true;
}

void CoutDetWindow::c_tot() {
  model_->c_tot();
  after(rt::Status::ok());
}

bool CoutDetWindow::detok() { return setup_.adauga ? setup_.adauga() : false; }

void CoutDetWindow::set_date_added(bool on) {
  date_added_ = on;
  // The document was written: the mark of "Blocheaza" is not held any longer.
  if (on) {
    block_->release();
    model_->statusbloc = false;
    blocheaza_->setChecked(false);
    show_title();
  }
}

bool CoutDetWindow::cmdclose() {
  if (setup_.meminfos) setup_.meminfos->clear();
  block_->release();
  model_->statusbloc = false;
  blocheaza_->setChecked(false);
  const bool closed = grid::Frmgw::cmdclose();
  if (closed && setup_.settings.path == flows::IssuePath::object && setup_.after_close)
    setup_.after_close();
  return closed;
}

}  // namespace ui

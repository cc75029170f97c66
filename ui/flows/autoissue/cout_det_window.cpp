/*
 * Shows the issue detail grid with its totals band and turns clicks, keys and cell edits into
 * calls on flows::CoutDetModel and, when the setup allows editing, on the rules in
 * flows::CoutDetEdit. The rules reach back into the window through EditHooks. An edit travels from
 * the delegate to CoutDetTableModel::setData(), is queued by set_cell(), and runs in run_cell()
 * inside edited(), which marks the document modified and redraws. Changes of the model end in
 * after(), which resets the table, fills the band and title and selects model_->current again, so
 * that row index is the state the parts share.
 */
#include "ui/flows/autoissue/cout_det_window.h"

#include <QApplication>
#include <QBrush>
#include <QDesktopServices>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QUrl>

#include "flows/autoissue/cout_det_edit.h"
#include "flows/autoissue/cout_det_save.h"
#include "ui/base/controls/spn.h"
#include "ui/base/display/qt_text.h"
#include "ui/grid/grid_widget/protected_columns.h"

namespace ui {
namespace {

// The timer's interval in milliseconds; the status tip of the refresh button divides it by 1000
// and shows 60 seconds.
constexpr int kRefreshMs = 60000;
constexpr int kBandHeight = 24;

// The index is the phase number, in the same order as the boxes made in make_band().
const char* const kPhaseTips[4] = {
    "Nu se consuma cantitatile \"mari\" (k*palet,palet) in faza 0 (descarcare paleti)",
    "Nu se consuma cantitatile mici (sub k*palet) in fazele 0 (descarcare paleti) si 1 "
    "(cantitate dorita > k*palet)",
    "Cantitatile mici (<k*palet) se consuma prima data de pe nivelele inferioare",
    "Se desconsidera tpalet pe nivelul de jos"};

QColor to_color(const flows::CoutDetRgb& c) { return QColor(c.r, c.g, c.b); }

// "99,999,999.99" and "999,999.99" as the band shows them.
QString band_number(const rt::Decimal& d) {
  // With two decimals asked for, the text has a point to split at. For -1234567.5 it is
  // "-1234567.50": the sign is taken off, a comma goes in where 6 and 3 digits remain, and the
  // result is "-1,234,567.50". Taking the sign off first keeps it out of the digit count, so -123
  // doesn't become "-,123.00".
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

// A spinner of a price or margin cell that remembers whether its arrows were used.
class CoutDetSpn : public Spn {
 public:
  CoutDetSpn(QWidget* parent, rt::Decimal step, rt::Decimal largest, rt::Decimal smallest)
      : Spn(parent, false, 3, step, largest, smallest) {}
  void stepBy(int steps) override {
    // Set before the base class steps, so the flag already holds if the step makes others read the
    // spinner. It is never cleared, as createEditor() makes a new spinner for each edit.
    stepped = true;
    Spn::stepBy(steps);
  }
  bool stepped = false;
};

// The grid's cells: the procedure path outlines the current row with a line 4 wide; the price
// and margin cells edit with a spinner (the price's step 0.01), whose value reaches the cell
// with kCoutDetSteppedRole once its arrows were used; another typed number keeps to its
// column's mask (no sign, as many decimals as the column shows).
class CoutDetCells : public QStyledItemDelegate {
 public:
  CoutDetCells(const flows::CoutDetModel& m, bool outline, QObject* parent)
      : QStyledItemDelegate(parent), m_(m), outline_(outline) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // The cell is drawn first and the lines over it, else its background would cover them. Each
    // cell draws its own top and bottom edge, and the first and last columns close the frame at
    // the sides.
    QStyledItemDelegate::paint(p, option, index);
    if (!outline_ || index.row() != m_.current) return;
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
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    // The column's name, not its position, picks the editor. The price spinner steps by 0.01
    // between 0.0001 and 1000000, the margin spinner by 1 between 0.01 and 1000.
    const std::string& n = name(index);
    if (n == "pftva")
      return new CoutDetSpn(parent, rt::Decimal::from_units(1, 2), rt::Decimal(1000000),
                            rt::Decimal::from_units(1, 4));
    if (n == "adaos")
      return new CoutDetSpn(parent, rt::Decimal(1), rt::Decimal(1000),
                            rt::Decimal::from_units(1, 2));
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    auto* line = qobject_cast<QLineEdit*>(editor);
    // A cell whose default editor is no line edit gets no mask.
    if (line == nullptr) return editor;
    const flows::CoutDetDecimals& z = m_.decimals();
    const int decimals = n == "tcant" ? z.z_tcant : n == "cant" ? z.z_cant : 2;
    // With 3 decimals the pattern is "[0-9]{0,8}([.][0-9]{0,3})?", so 12345678.125 can be typed
    // and -1 can't. Without decimals the point is refused too. The empty text matches as well;
    // run_cell() reads it as 0.
    QString pattern = "[0-9]{0,8}";
    if (decimals > 0) pattern += QString("([.][0-9]{0,%1})?").arg(decimals);
    line->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), line));
    return editor;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* spn = dynamic_cast<CoutDetSpn*>(editor)) {
      // Text that is no number, such as an empty cell, opens the spinner at 0.
      const auto v = rt::Decimal::parse(from_q(index.data(Qt::EditRole).toString()));
      const rt::Decimal d = v ? *v : rt::Decimal(0);
      // The model value has at least two decimals: 12.5 is passed as 12.50, while 12.3456 keeps
      // its four.
      spn->set_like(rt::Value::numeric(d.rescale(std::max(d.scale(), 2))));
      spn->set_value(d);
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    if (auto* spn = dynamic_cast<CoutDetSpn*>(editor)) {
      // The text is read first, so a number typed but not yet taken over by the spinner counts;
      // the spinner's own value serves when the text doesn't parse.
      const auto typed = rt::Decimal::parse(from_q(spn->text().trimmed()));
      const rt::Decimal v = typed ? *typed : spn->value();
      // The role carries the news that the arrows were used, since the editor is gone by the time
      // run_cell() handles the value.
      model->setData(index, to_q(v.to_string()), spn->stepped ? kCoutDetSteppedRole : Qt::EditRole);
      return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
  }
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override {
    if (dynamic_cast<CoutDetSpn*>(editor) != nullptr) {
      // The spinner fills the cell's rectangle exactly, in place of the geometry the style would
      // choose.
      editor->setGeometry(option.rect);
      return;
    }
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
  }

 private:
  const std::string& name(const QModelIndex& index) const {
    return m_.columns()[static_cast<size_t>(index.column())].name;
  }
  const flows::CoutDetModel& m_;
  bool outline_;
};

}  // namespace

// The window as the editing rules reach it.
class CoutDetWindow::EditHooks : public flows::CoutDetView {
 public:
  explicit EditHooks(CoutDetWindow& w) : w_(w) {}
  rt::Status resplit(int32_t hrn) override { return w_.setup_.resplit(hrn); }
  void redraw() override { w_.redraw(); }
  void c_tot() override { w_.c_tot(); }
  void adaos_min() override { (void)w_.model_->adaos_min(); }
  // The state and the line are set for the length of this one total and cleared right after, so
  // later totals run without them. The total reads them from the model, hence the order.
  void c_tot_switching(int32_t line, bool deleting) override {
    w_.model_->objstatus = "deleting";
    w_.model_->deleting_line = line;
    (void)deleting;
    w_.c_tot();
    w_.model_->objstatus.clear();
    w_.model_->deleting_line = 0;
  }
  void keep_focus() override { w_.keep_focus_ = true; }
  bool spinner_in_use() const override { return w_.stepped_; }
  bool coutonly() const override { return w_.model_->coutonly(); }
  void reveal(int32_t line) override {
    flows::CoutDetModel& m = *w_.model_;
    // The filter on lots is lifted before the search, because go_line() can find a line just among
    // the rows present in the grid.
    if (m.coutonly()) (void)m.set_coutonly(false);
    (void)m.set_expandall(false);
    if (w_.setup_.rows) (void)w_.setup_.rows->write_det(line, false);
    // Comes last: it refreshes the model, so the changes above are in the grid when the line is
    // looked up.
    go_line(line);
  }
  void renumber() override { w_.redraw(); }
  void next_line() override {
    flows::CoutDetModel& m = *w_.model_;
    // Stops at the last row. The view follows at the next after(), which selects the current row.
    if (m.current + 1 < static_cast<int>(m.grid().size())) ++m.current;
  }
  void go_line(int32_t line) override {
    // The refresh comes before the search, since it can renumber the grid's rows and an index
    // found earlier would point elsewhere.
    w_.redraw();
    flows::CoutDetModel& m = *w_.model_;
    for (size_t i = 0; i < m.grid().size(); ++i)
      if (m.lines()[static_cast<size_t>(m.grid()[i].line)].recno == line) {
        // The first row that belongs to the line is taken, as an expanded line can fill several.
        // If no row matches, current stays as it was.
        m.current = static_cast<int>(i);
        break;
      }
    w_.after(rt::Status::ok());
  }

 private:
  CoutDetWindow& w_;
};

int CoutDetTableModel::rowCount(const QModelIndex& parent) const {
  // A valid parent would ask for children of a cell; a flat table has none.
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
      // A cell with a check box shows no text beside it.
      if (c.check) return {};
      // A masked cell still gets a text, which depends on whether its row is the current one, so a
      // change of row changes what is displayed.
      if (c.masked)
        return QString::fromStdString(grid::protected_cell_text(
            true, false, index.row() == m_.current, std::string(to_q(c.text).toUtf8())));
      return to_q(c.text);
    case Qt::EditRole:
      // The number without its group blanks.
      return to_q(c.text).remove(' ');
    case Qt::CheckStateRole:
      // check is empty for a cell without a box; when filled, it holds the state of the box. Qt
      // draws no box for an empty answer.
      if (!c.check) return {};
      return *c.check ? Qt::Checked : Qt::Unchecked;
    case Qt::ForegroundRole:
      return QBrush(to_color(c.fore));
    case Qt::BackgroundRole:
      return QBrush(to_color(c.back));
    case Qt::FontRole: {
      // Without a size or bold of its own the cell answers nothing and the view's font applies.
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
  // Blue marks the captions that react to a click.
  if (role == Qt::ForegroundRole && m_.header_clickable(section)) return QBrush(Qt::blue);
  if (role != Qt::DisplayRole) return {};
  const flows::CoutDetColumn& c = m_.columns()[static_cast<size_t>(section)];
  // Editable columns show their caption in lower case, read-only ones in upper case.
  const QString caption = QString::fromStdString(c.caption);
  // The window's rule decides when it is connected, as writing rights can close a column that is
  // editable by its description. Without it the column's own flag and its mask decide.
  const bool open = column_open ? column_open(section) : c.editable && !m_.masked(section);
  return open ? caption.toLower() : caption.toUpper();
}

Qt::ItemFlags CoutDetTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Without the window's rule the cells can be selected but not edited.
  return cell_flags ? base | cell_flags(index.row(), index.column()) : base;
}

bool CoutDetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // The hook set_cell is connected just when editing rules exist; without it the value is refused.
  if (!index.isValid() || !set_cell) return false;
  return set_cell(index.row(), index.column(), value, role);
}

void CoutDetTableModel::changed() {
  // A reset fits here because rows may have come, gone or moved. It also makes the view lose its
  // current cell, which after() therefore sets again.
  beginResetModel();
  endResetModel();
}

CoutDetWindow::CoutDetWindow(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                             CoutDetWindowSetup setup, QWidget* parent)
    : grid::Frmgw(std::move(env), session, hosts, std::string(kName), parent),
      setup_(std::move(setup)) {
  // rows and lookup are dereferenced here, so the setup must bring both. They come from setup_
  // because the parameter has already been moved into it.
  model_ = std::make_unique<flows::CoutDetModel>(*setup_.rows, *setup_.lookup, setup_.settings);
  // The parameter env was moved into the base class; this->env() reads the one that is kept.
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
  grd1().setItemDelegate(
      new CoutDetCells(*model_, setup_.settings.path == flows::IssuePath::procedure, this));
  // Editing needs both the facts and the way to split a line again. If either is absent, edit_
  // stays empty, the cells are read-only and operation() turns to the setup's own hook.
  if (setup_.facts && setup_.resplit) {
    flows::CoutDetEditSettings es;
    es.path = setup_.settings.path;
    es.prvfix = setup_.settings.prvfix;
    // Levels 1 and 2 count as administrators, level 3 and above do not.
    es.admin = setup_.settings.user_level <= 2;
    es.mobilscan = setup_.settings.mobilscan;
    es.scanner_source = setup_.settings.scanner;
    es.traut = setup_.edit_traut;
    es.cout = setup_.edit_cout;
    // The hooks come first, since the rules are built on a reference to them.
    hooks_ = std::make_unique<EditHooks>(*this);
    edit_ = std::make_unique<flows::CoutDetEdit>(session, *this->env().messages, setup_.passwords,
                                                 *setup_.facts, *hooks_, std::move(es));
    table_->cell_flags = [this](int row, int column) { return cell_flags(row, column); };
    table_->column_open = [this](int column) { return column_open(column); };
    table_->set_cell = [this](int row, int column, const QVariant& v, int role) {
      return set_cell(row, column, v, role);
    };
  }
  grd1().setSelectionBehavior(QAbstractItemView::SelectRows);
  for (int i = 0; i < table_->columnCount(); ++i)
    grd1().setColumnWidth(i, model_->columns()[static_cast<size_t>(i)].width + 12);
  // Connected after setModel(), which gives the view a new selection model; an earlier connection
  // would stay on the old one.
  connect(grd1().selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& now, const QModelIndex&) {
            if (now.isValid() && !model_->row_change_blocked()) model_->current = now.row();
            // The outline and the masked texts depend on the current row, so the row just left
            // must be painted again too.
            grd1().viewport()->update();
          });
  connect(&grd1(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
    const std::string& n = model_->columns()[static_cast<size_t>(i.column())].name;
    const bool proc = setup_.settings.path == flows::IssuePath::procedure;
    // The margin has its own double click in the base class; the other columns listed go to the
    // operations, with cant and tcant just on the procedure path.
    if (n == "adaos") {
      dbclick(i.column());
    } else if (n == "ada_grup" || n == "pvnom" || n == "pvofer" || n == "prvr" ||
               (proc && (n == "cant" || n == "tcant"))) {
      if (operation("dblclick", n)) redraw();
    }
  });
  connect(grd1().horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { hclickm(column + 1); });
  // The band must exist before after() runs below, since that writes into its labels.
  make_band();
  set_icon("refreshicon", true);
  set_icon("saveicon", true);
  if (QToolButton* save = button("CmdSave")) {
    // The button's earlier connections to this window are dropped, so one click doesn't start two
    // kinds of saving.
    save->disconnect(this);
    connect(save, &QToolButton::clicked, this, [this] { save_xls(); });
    if (setup_.settings.path == flows::IssuePath::procedure) {
      save->setStatusTip("salvare xls (click dreapta pt denumire fisier)");
      save->setContextMenuPolicy(Qt::CustomContextMenu);
      connect(save, &QWidget::customContextMenuRequested, this,
              [this](const QPoint&) { save_xls_as(); });
    }
  }
  if (QToolButton* refresh = button("CmdRefresh")) {
    refresh->setStatusTip(
        to_q("se actualizeaza automat in " + std::to_string(kRefreshMs / 1000) + " secunde"));
  }
  if (QToolButton* refresh = button("CmdRefresh");
      refresh && setup_.settings.path == flows::IssuePath::object) {
    refresh->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click switches the automatic refresh. The button reads "R*" while the timer runs and
    // "R" while it rests.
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
    // textEdited is sent for typing but not for setText(), so show_title() can fill the field
    // without writing the message back.
    connect(&tba(), &QLineEdit::textEdited, this, [this](const QString& t) {
      if (tbawritable_ && setup_.set_sd_msg) setup_.set_sd_msg(from_q(t));
    });
  }
  timer_.setInterval(kRefreshMs);
  connect(&timer_, &QTimer::timeout, this, [this] {
    // The timer rests while the refresh runs, so a refresh that waits on a message isn't started
    // again on top of itself. The next 60 seconds count from its end.
    timer_.stop();
    (void)dorefresh();
    if (!norefresh) timer_.start();
  });
  // The window starts without automatic refresh.
  set_norefresh(true);
  // The rows are read first, z_calc() then works on them, and the table is reset once more to show
  // its result.
  after(model_->refresh());
  model_->z_calc();
  table_->changed();
}

// Defined in this file because EditHooks is a complete type here, which deleting it requires.
CoutDetWindow::~CoutDetWindow() = default;

void CoutDetWindow::make_band() {
  band_ = new QWidget(this);
  band_->setObjectName("band");
  auto* row = new QHBoxLayout(band_);
  row->setContentsMargins(4, 0, 4, 0);
  // Labels without a member of their own are found again by object name in after(), so a name
  // changed here must be changed there as well.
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
    // The boxes take no focus, so a click on one leaves the keyboard in the grid.
    box->setFocusPolicy(Qt::NoFocus);
    phases_[static_cast<size_t>(i)] = box;
    row->addWidget(box);
    // A phase box isn't a switch: it presses the Config button, and the settings are changed
    // there.
    connect(box, &QPushButton::clicked, config_, &QPushButton::click);
  }
  const bool pallets = setup_.settings.lppalet;
  config_->setVisible(pallets);
  for (QPushButton* b : phases_) b->setVisible(pallets);
  connect(adauga_, &QPushButton::clicked, this, [this] { (void)detok(); });
  connect(config_, &QPushButton::clicked, this, [this] {
    if (setup_.config) setup_.config();
    // The settings may have changed by the time config() returns, so the captions are coloured
    // again.
    show_phases();
  });
  connect(blocheaza_, &QCheckBox::clicked, this, [this] { blocheaza_click(); });
  show_phases();
  place_band();
}

void CoutDetWindow::place_band() {
  // A resize may come before the band is made, hence the test. In a window 600 high the band
  // starts at 576.
  if (band_) band_->setGeometry(0, height() - kBandHeight, width(), kBandHeight);
}

void CoutDetWindow::resizeEvent(QResizeEvent* e) {
  grid::Frmgw::resizeEvent(e);
  place_band();
}

void CoutDetWindow::show_phases() {
  if (!setup_.phases) return;
  // The order is that of the phase numbers 0 to 3.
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
  // The double click is swallowed, so the line edit doesn't also select a word.
  if (watched == &tba() && e->type() == QEvent::MouseButtonDblClick) {
    title_dblclick();
    return true;
  }
  // Docked in the document window, the keys pressed in this window are still its own.
  if (e->type() == QEvent::KeyPress && !isWindow() && key_preview() && isVisible()) {
    auto* w = qobject_cast<QWidget*>(watched);
    // A key that isn't accepted is offered to the parent widgets in turn. Asking for the focused
    // widget lets it be previewed once, and isAncestorOf() keeps out keys meant for other windows.
    if (w && w == QApplication::focusWidget() && isAncestorOf(w) &&
        preview_key(*static_cast<QKeyEvent*>(e)))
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
  // A second double click leaves the edit mode again. Entering it needs a mobile scanner and a
  // hook that supplies the message.
  tbawritable_ = !tbawritable_ && setup_.settings.mobilscan && setup_.sd_msg;
  show_title();
}

void CoutDetWindow::show_title() {
  if (tbawritable_) {
    // Bound to the scanner document's message: editable, dark blue, left-aligned.
    tba().setReadOnly(false);
    tba().setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    tba().setStyleSheet("QLineEdit { color: rgb(0,0,128); }");
    // While the title is bound to the message, the model's title and its modified mark are not
    // shown.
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
  // The flag and the timer change together, because the timeout handler asks the flag whether to
  // start again.
  norefresh = on;
  if (on)
    timer_.stop();
  else
    timer_.start();
}

// The common end of the model's operations. An error is reported, but the table, band and title
// are still brought up to date, so the screen agrees with whatever state the model is in.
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
  // An empty grid has no cell to select. Otherwise the row comes from the model, since the view
  // lost its own at the reset.
  if (!model_->grid().empty())
    grd1().setCurrentIndex(
        table_->index(model_->current, std::max(0, grd1().currentIndex().column())));
}

void CoutDetWindow::expand_keeping_height() {
  // The class path keeps the current line at the same height on the screen.
  const int first = grd1().rowAt(0);
  const int offset = first >= 0 ? model_->current - first : 0;
  after(model_->set_expandall(!model_->expandall));
  if (setup_.settings.path == flows::IssuePath::object)
    grd1().verticalScrollBar()->setValue(std::max(0, model_->current - offset));
}

// Reads the rows again; after(rt::Status::ok()) alone merely repaints what the model already
// holds.
void CoutDetWindow::redraw() { after(model_->refresh()); }

bool CoutDetWindow::dorefresh() {
  // A hook that answers false stops the refresh before the model is touched; without a hook it
  // goes ahead.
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
  // Without a current cell the column is -1 and the name empty, which matches none of the columns
  // the key handler asks for.
  if (c < 0 || c >= static_cast<int>(model_->columns().size())) return {};
  return model_->columns()[static_cast<size_t>(c)].name;
}

bool CoutDetWindow::operation(std::string_view what, std::string_view column) {
  // The editing rules take precedence over the setup's hook. Callers redraw when the answer is
  // true, and without either handler it is false.
  if (edit_) return edit_operation(what, column);
  return setup_.operation && setup_.operation(what, column);
}

Qt::ItemFlags CoutDetWindow::cell_flags(int row, int column) {
  // The bounds are tested because these flags are also asked for by set_cell(), with positions the
  // view handed over.
  if (!edit_ || row < 0 || row >= static_cast<int>(model_->grid().size()) || column < 0 ||
      column >= static_cast<int>(model_->columns().size()))
    return {};
  const flows::CoutDetColumn& c = model_->columns()[static_cast<size_t>(column)];
  // The price passes even when its column isn't marked editable, as the rules decide about it
  // further down. A masked column is closed in either case.
  if (model_->masked(column) || (!c.editable && c.name != "pftva")) return {};
  const flows::CoutDetGridRow& r = model_->grid()[static_cast<size_t>(row)];
  const std::string& n = c.name;
  // A collapsed row stands for the whole line and has no lot, so what belongs to a lot can't be
  // edited there, while the line's own quantities can.
  const bool lot = !r.collapsed();
  if (n == "tcant" || n == "redu" || n == "redu1") return Qt::ItemIsEditable;
  if (n == "cant") return lot ? Qt::ItemIsEditable : Qt::ItemFlags();
  if (n == "pftva") return edit_->pftva_writable() ? Qt::ItemIsEditable : Qt::ItemFlags();
  if (n == "adaos") return lot && edit_->adaos_writable() ? Qt::ItemIsEditable : Qt::ItemFlags();
  if (n == "forced") return lot ? Qt::ItemIsUserCheckable : Qt::ItemFlags();
  if (n == "pvok") {
    if (!lot) return {};
    const int32_t line = model_->lines()[static_cast<size_t>(r.line)].recno;
    const int32_t recno = model_->lots()[static_cast<size_t>(r.lot)].recno;
    // Asked for the exact line and lot, so two lots of the same line can differ.
    return edit_->pvokwh({line, recno}) ? Qt::ItemIsUserCheckable : Qt::ItemFlags();
  }
  if (n == "det")
    return model_->cell(row, column).check ? Qt::ItemIsUserCheckable : Qt::ItemFlags();
  if (n == "pasiv") return Qt::ItemIsUserCheckable;
  return {};
}

// The counterpart of cell_flags() for the header, where no row is known. Both must agree on price
// and margin, or a caption in lower case would stand over cells that refuse input.
bool CoutDetWindow::column_open(int column) const {
  const flows::CoutDetColumn& c = model_->columns()[static_cast<size_t>(column)];
  if (model_->masked(column)) return false;
  if (edit_ && c.name == "pftva") return edit_->pftva_writable();
  if (edit_ && c.name == "adaos") return c.editable && edit_->adaos_writable();
  return c.editable;
}

bool CoutDetWindow::set_cell(int row, int column, const QVariant& value, int role) {
  // The flags are checked again here, so a value can't get in through setData() alone.
  if (!(cell_flags(row, column) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
  // The rule runs once the cell's editor has closed: it draws the grid again.
  QMetaObject::invokeMethod(
      this, [this, row, column, value, role] { run_cell(row, column, value, role); },
      Qt::QueuedConnection);
  // True means that the value was accepted for handling; the rule may still refuse it, and the
  // redraw then shows the old value.
  return true;
}

void CoutDetWindow::run_cell(int row, int column, const QVariant& value, int role) {
  // The call was queued, and the grid may have shrunk since, so the row is tested again.
  if (!edit_ || row < 0 || row >= static_cast<int>(model_->grid().size())) return;
  // Row and name are copied, not referenced, because the redraw after the rule rebuilds the grid.
  const flows::CoutDetGridRow r = model_->grid()[static_cast<size_t>(row)];
  const std::string n = model_->columns()[static_cast<size_t>(column)].name;
  // The rules work with record numbers, which outlast a rebuild of the grid. Lot 0 means the line
  // as a whole.
  const flows::CoutDetEditCell at{
      model_->lines()[static_cast<size_t>(r.line)].recno,
      r.collapsed() ? 0 : model_->lots()[static_cast<size_t>(r.lot)].recno};
  model_->current = row;
  if (role == Qt::CheckStateRole) {
    const bool on = value.toInt() == Qt::Checked;
    edited([&] {
      if (n == "forced")
        (void)edit_->forcedv(at, on);
      else if (n == "pvok")
        (void)edit_->pvokv(at, on);
      else if (n == "det")
        edit_->detv(at, on);
      else if (n == "pasiv")
        edit_->pasivv(at.line, on);
    });
    return;
  }
  // Roles other than a tick, a typed value or a stepped value carry nothing to store.
  if (role != Qt::EditRole && role != kCoutDetSteppedRole) return;
  // A value stepped with the spinner's arrows keeps its column open.
  stepped_ = role == kCoutDetSteppedRole;
  // "1 234,5" becomes "1234.5", and an emptied cell or a lone minus counts as 0.
  QString text = value.toString().trimmed().remove(' ');
  text.replace(',', '.');
  if (text.isEmpty() || text == "-") text = "0";
  const auto typed = rt::Decimal::parse(text.toStdString());
  if (!typed) {
    // The redraw puts the old value back in place of the text that couldn't be read.
    redraw();
    return;
  }
  edited([&] {
    if (n == "tcant") {
      // The wh call for the line or lot comes before the one that takes the value; the quantities,
      // the margin and the reductions follow this order, while the price has no such step.
      edit_->tcantwh(at.line);
      (void)edit_->tcantv(at, *typed);
    } else if (n == "cant") {
      edit_->cantwh(at.lot);
      (void)edit_->cantv(at, *typed);
    } else if (n == "pftva") {
      edit_->pftvav(at, *typed);
    } else if (n == "adaos") {
      edit_->adaoswh(at.lot);
      (void)edit_->ladaosv(at, *typed);
    } else if (n == "redu" || n == "redu1") {
      edit_->reduwh(at.line, n);
      (void)edit_->reduv(at.line, n, *typed);
    }
  });
  stepped_ = false;
}

// Runs one editing rule and brings the window up to date. It needs edit_, so callers test that
// first. A rule can ask through EditHooks::keep_focus() for the cell's editor to open again.
void CoutDetWindow::edited(const std::function<void()>& rule) {
  // Read before the rule, since the redraw resets the table and the view forgets its column.
  const int column = std::max(0, grd1().currentIndex().column());
  keep_focus_ = false;
  try {
    rule();
  } catch (const std::exception& e) {
    // An exception ends as a message. The code below still runs, because the rule may have changed
    // something before it failed.
    if (messages()) messages()->ww(-1, e.what());
  }
  // True at the first change alone: set_modified() sets the model's flag, so later edits don't
  // notify the host again.
  if (edit_->modified() && !model_->modified) {
    set_modified(true);
    if (setup_.modified) setup_.modified();
  }
  redraw();
  if (keep_focus_ && !model_->grid().empty()) {
    // Cleared before the editor opens, so the request serves once.
    keep_focus_ = false;
    const QModelIndex i = table_->index(model_->current, column);
    grd1().setCurrentIndex(i);
    grd1().setFocus();
    // The cast to the base class reaches its public edit(), which takes just the index.
    static_cast<QAbstractItemView&>(grd1()).edit(i);
  }
}

void CoutDetWindow::toggle_tstoc_invariant() {
  // The model and the rules each keep their own side of this switch, so both must be turned
  // together.
  model_->tstoc_invariant = !model_->tstoc_invariant;
  if (edit_) edit_->tcant_toggle();
  after(rt::Status::ok());
}

// Finds the current line and lot and runs the rule that belongs to the gesture and column. The
// answer tells the caller whether to redraw.
bool CoutDetWindow::edit_operation(std::string_view what, std::string_view column) {
  // The price's conversion concerns the column as a whole and works without rows; the others need
  // a current line.
  if (model_->grid().empty() && column != "pftva") return false;
  // With 5 rows and current at 9 the row is 4. The inner max() keeps the upper bound at 0 for an
  // empty grid, as clamp() requires it not to lie below the lower one.
  const int row =
      std::clamp(model_->current, 0, std::max(0, static_cast<int>(model_->grid().size()) - 1));
  flows::CoutDetEditCell at;
  const flows::CoutDetLine* line = nullptr;
  if (!model_->grid().empty()) {
    const flows::CoutDetGridRow& r = model_->grid()[static_cast<size_t>(row)];
    line = &model_->lines()[static_cast<size_t>(r.line)];
    at = {line->recno, r.collapsed() ? 0 : model_->lots()[static_cast<size_t>(r.lot)].recno};
  }
  bool done = false;
  if (column == "pftva" && (what == "hclick" || what == "shift_enter")) {
    // Focus moves afterwards, because edited() redraws and selects a cell itself.
    edited([&] { done = edit_->pftvacv(); });
    // The current line's price cell takes the focus.
    const int c = model_->column("pftva");
    if (c >= 0 && !model_->grid().empty())
      grd1().setCurrentIndex(table_->index(model_->current, c));
    return done;
  }
  if (what == "shift_enter" && column == "adaos") {
    const int c = model_->column("adaos");
    if (c >= 0 && model_->masked(c)) {
      // While the margin is masked, the key acts like a double click on it. False is returned, as
      // no rule has run.
      dbclick(c);
      return false;
    }
    edited([&] { done = edit_->adaoscv(); });
    return done;
  }
  if (what == "hclick" && column == "stoc") {
    edited([&] { done = edit_->stoccv(at); });
    return done;
  }
  if (what == "hclick" && column == "pasiv") {
    edited([&] { edit_->pasivcv(at.line); });
    return true;
  }
  if (what != "dblclick" || line == nullptr) return false;
  if (column == "pvnom" || column == "pvofer" || column == "prvr") {
    // The price is copied out before the rule runs, since line points into the model that edited()
    // refreshes.
    rt::Decimal clicked = column == "pvofer" ? line->pvofer : line->prvr;
    if (column == "pvnom") {
      const flows::CoutDetArticle* a =
          setup_.lookup ? setup_.lookup->article(line->artnr) : nullptr;
      // The nominal price comes from the article, so without one there is nothing to apply.
      if (a == nullptr) return false;
      clicked = a->prva;
    }
    edited([&] { done = edit_->pv_dclick(at, clicked); });
  } else if (column == "ada_grup" && at.lot > 0) {
    edited([&] { done = edit_->adagr_dclick(at); });
  } else if (column == "cant" && at.lot > 0) {
    edited([&] { done = edit_->cant_dclick(at); });
  } else if (column == "tcant") {
    edited([&] { done = edit_->tcant_dclick(at); });
  }
  return done;
}

bool CoutDetWindow::password(std::string_view host, std::string_view text) {
  // Without a rights object the answer is no, so what asks for a password stays closed.
  return env().rights != nullptr && env().rights->passw_a(host, text);
}

void CoutDetWindow::hclickm(int column) {
  // Columns count from 1 here, as in the call from the header, so column 1 is index 0 of the
  // model.
  if (column < 1 || column > static_cast<int>(model_->columns().size())) return;
  const std::string& n = model_->columns()[static_cast<size_t>(column - 1)].name;
  if (n == "det") {
    expand_keeping_height();
  } else if (n == "cant") {
    after(model_->set_coutonly(!model_->coutonly()));
  } else if (n == "tcant") {
    toggle_tstoc_invariant();
  } else if (n == "pftva" || n == "stoc" || n == "pasiv") {
    if (operation("hclick", n)) redraw();
  } else if (setup_.settings.user_level == 1 && (n == "fz1" || n == "fz2" || n == "fz3")) {
    const flows::CoutDetOrder o = n == "fz1"   ? flows::CoutDetOrder::faza1
                                  : n == "fz2" ? flows::CoutDetOrder::faza2
                                               : flows::CoutDetOrder::faza3;
    after(model_->set_order(o));
  }
}

// Handles the grid's shortcuts. True means that the key is used up; the rest goes to the base
// class.
bool CoutDetWindow::preview_key(QKeyEvent& e) {
  // The keypad's own modifier is masked out, so Enter on the keypad matches like the main one.
  const auto mods = e.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  const int key = e.key();
  // An open cell editor keeps its keys, or a space typed there would tick the lot.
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
    expand_keeping_height();
    return true;
  }
  if (enter && mods == Qt::ControlModifier) {
    const int det = model_->column("det");
    // The rule is used where the current row has a details box to tick; otherwise the model
    // switches the details itself.
    if (edit_ && det >= 0 && !model_->grid().empty() && model_->cell(model_->current, det).check) {
      // The details flag through its rule: lots without stock detached, margins again.
      const flows::CoutDetGridRow& r = model_->grid()[static_cast<size_t>(model_->current)];
      const flows::CoutDetLine& line = model_->lines()[static_cast<size_t>(r.line)];
      const flows::CoutDetEditCell at{
          line.recno, r.collapsed() ? 0 : model_->lots()[static_cast<size_t>(r.lot)].recno};
      const bool on = !line.det;
      edited([&] { edit_->detv(at, on); });
    } else {
      after(model_->toggle_det());
    }
    return true;
  }
  if (key == Qt::Key_Space && mods == Qt::NoModifier) {
    // On the tcant column the space bar does what a click on its header does; elsewhere it flips
    // the forced mark of the current lot, and a collapsed row does nothing.
    if (column_name() == "tcant") {
      toggle_tstoc_invariant();
    } else if (!model_->grid().empty()) {
      const flows::CoutDetGridRow& r = model_->grid()[static_cast<size_t>(model_->current)];
      if (!r.collapsed() && edit_) {
        const flows::CoutDetLot& lot = model_->lots()[static_cast<size_t>(r.lot)];
        const flows::CoutDetEditCell at{model_->lines()[static_cast<size_t>(r.line)].recno,
                                        lot.recno};
        const bool on = !lot.row.forced;
        edited([&] { (void)edit_->forcedv(at, on); });
      } else if (!r.collapsed() && setup_.forced) {
        const flows::CoutDetLot& lot = model_->lots()[static_cast<size_t>(r.lot)];
        if (setup_.forced(lot.recno, !lot.row.forced)) redraw();
      }
    }
    return true;
  }
  if (key == Qt::Key_I && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
    // The password is asked for when the hidden columns are to be shown; hiding them again needs
    // none.
    if (model_->showallhfields || password("showallhfields", "DblClick va afisa tot")) {
      model_->showallhfields = !model_->showallhfields;
      // The base class has a flag of the same name, which must follow the model's.
      showallhfields = model_->showallhfields;
      after(rt::Status::ok());
    }
    return true;
  }
  if (key == Qt::Key_T && mods == Qt::ControlModifier && edit_ && !model_->grid().empty()) {
    // The line's delete mark: the totals follow at once.
    const flows::CoutDetGridRow& r = model_->grid()[static_cast<size_t>(model_->current)];
    const int32_t line = model_->lines()[static_cast<size_t>(r.line)].recno;
    edited([&] { edit_->delete_mark(line); });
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
  // Passed as a function, so the question comes up when the save asks for it and not before.
  r.password = [this] { return password(flows::kSaveCoutDetHost, flows::kSaveCoutDetText); };
  // The save can answer that the grid itself is to be saved, which is the base class's work.
  if (flows::save_cout_det(*model_, r, *messages()) == flows::CoutDetSaved::grid) cmdsave();
}

void CoutDetWindow::save_xls_as() {
  lib::FileDialog d;
  d.folder = setup_.export_folder;
  d.extensions = "xls";
  d.title = "Salvare detalii vanzari in xls";
  const std::string chosen = messages()->getfile(d);
  // An empty name means that no file was chosen.
  if (chosen.empty()) return;
  std::filesystem::path file(chosen);
  flows::CoutDetSaveRequest r;
  r.user_level = setup_.settings.user_level;
  // "/out/may.xls" gives the folder "/out" and the list name "may", without the extension.
  r.folder = file.parent_path();
  r.listname = file.stem().string();
  r.password = [this] { return password(flows::kSaveCoutDetHost, flows::kSaveCoutDetText); };
  std::filesystem::path written;
  const flows::CoutDetSaved saved = flows::save_cout_det(*model_, r, *messages(), &written);
  if (saved == flows::CoutDetSaved::grid) {
    cmdsave();
  } else if (saved == flows::CoutDetSaved::written) {
    // The file is opened from the path the save reports, not from the chosen name. The host's hook
    // goes first, then the desktop's default program.
    if (setup_.open_file)
      setup_.open_file(written);
    else
      QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(written.string())));
  }
}

void CoutDetWindow::blocheaza_click() {
  // The click has already toggled the box, but block_ decides whether the mark holds, so the box
  // is set to its answer. setChecked() sends no clicked signal, so this doesn't call itself.
  model_->statusbloc = block_->click();
  blocheaza_->setChecked(model_->statusbloc);
  show_title();
}

bool CoutDetWindow::cshow(flows::Dout& dout) {
  // The lots are built just if they don't exist or haven't been made yet; if that fails, the
  // window isn't shown.
  if (dout.lots() == nullptr || !dout.lots()->mkcout())
    if (!dout.mk_cout(true)) return false;
  redraw();
  show();
  return true;
}

void CoutDetWindow::c_tot() {
  // The totals are computed anew on the rows already loaded, without the refresh that redraw()
  // does.
  model_->c_tot();
  after(rt::Status::ok());
}

// Without a hook nothing is added and the answer is false.
bool CoutDetWindow::detok() { return setup_.adauga ? setup_.adauga() : false; }

// Turning the flag off leaves the mark alone; turning it on releases it and clears the box and the
// red title.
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
  // The mark is released before the base class closes the window, so it is gone even if the
  // closing is then refused.
  block_->release();
  model_->statusbloc = false;
  blocheaza_->setChecked(false);
  const bool closed = grid::Frmgw::cmdclose();
  // The host is told last, on the object path, and just when the window really closed.
  if (closed && setup_.settings.path == flows::IssuePath::object && setup_.after_close)
    setup_.after_close();
  return closed;
}

}  // namespace ui

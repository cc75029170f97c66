#include "ui/stockreports/stock_list/stock_list_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"
#include "ui/base/display/qt_text.h"
#include "ui/grid/grid_widget/grid_colours_apply.h"
#include "ui/lists/cntn_flt.h"
#include "ui/lists/cntn_grupare.h"
#include "ui/stockreports/balance_windows/report_listing.h"

namespace stockui {

namespace {

namespace text = stock::stock_list_text;

constexpr const char* kCursor = "ls";

// The columns whose data belong to the article, shown in full on an article's first row only.
constexpr const char* kArticleColumns[] = {
    "dema",  "cath",  "unma", "grup",  "artnr", "cmin",   "tva",   "gr1",  "gr2",   "codbar",
    "cutie", "dema1", "masa", "volum", "bax",   "tverde", "grupa", "prva", "palet", "cvamal"};

bool article_column(std::string_view name) {
  for (const char* c : kArticleColumns)
    if (rt::ascii_iequal(name, c)) return true;
  return false;
}

QCheckBox* check(const char* name, const char* label, QWidget* parent) {
  auto* c = new QCheckBox(QString::fromLatin1(label), parent);
  c->setObjectName(name);
  return c;
}

QPushButton* button(const char* name, const char* label, QWidget* parent) {
  auto* b = new QPushButton(QString::fromLatin1(label), parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

int64_t int_of(const rt::Result<rt::Value>& v) {
  return v && v->is_number() ? v->number().trunc().to_int64() : 0;
}

}  // namespace

CalstocxDialog::CalstocxDialog(rt::Date& datx, const rt::Settings& settings,
                               lib::Messages& messages, QWidget* parent)
    : QDialog(parent), datx_(datx), settings_(settings), messages_(messages) {
  setObjectName("calstocx");
  setWindowTitle(ui::to_q(stock::stocx_text::kCaption));
  setModal(true);
  auto* lay = new QGridLayout(this);
  lay->addWidget(new QLabel(ui::to_q(stock::stocx_text::kLaData), this), 0, 0);
  txt_ = new QLineEdit(ui::to_q(datx.dtoc(settings)), this);
  txt_->setObjectName("txtDatx");
  lay->addWidget(txt_, 0, 1);
  auto* start = button("cmdStart", "Start", this);
  auto* renunta = button("cmdRenunta", "Renunta", this);
  start->setDefault(true);
  lay->addWidget(start, 1, 0);
  lay->addWidget(renunta, 1, 1);
  connect(start, &QPushButton::clicked, this, [this] { this->start(); });
  connect(renunta, &QPushButton::clicked, this, [this] {
    sr_ = 2;
    accept();
  });
}

void CalstocxDialog::start() {
  const rt::Date d = rt::Date::ctod(ui::from_q(txt_->text()), settings_);
  if (d.is_empty()) {
    messages_.warn("Data incorecta!");
    txt_->setFocus();
    return;
  }
  datx_ = d;
  sr_ = 1;
  accept();
}

Frmgls::Frmgls(ui::FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
               StockListWindow& owner, QWidget* parent)
    : grid::Frmgw(env, session, hosts, "frmgls", parent), owner_(owner) {
  setObjectName("frmgls");
  noclose_on_rclick = true;
  help_topic = std::string(text::kHelpTopic);
  fullwidth = true;
  userfont = true;
  grsource = kCursor;
  tba().setText(ui::to_q(text::kTitle));
  set_kind(Kind::Modeless);
  setVisible(false);
  grd1().mark_allowed = [this](int row) {
    mark(row);
    return false;
  };
}

rt::Status Frmgls::show_rows(const lists::ListRows& rows) {
  rt::Session& s = session();
  poz("save");
  if (s.used(kCursor)) (void)s.close(kCursor);
  auto made = s.create_cursor(kCursor, owner_.o.schema());
  if (!made) return made.status();
  // donrg: each row's number in its article's run.
  if (messages()) messages()->ww(1, text::kAsteptatiMari);
  std::vector<int64_t> artnr;
  for (size_t i = 0; i < rows.rows.size(); ++i) artnr.push_back(int_of(rows.at(i, "artnr")));
  const std::vector<int> nr = stock::row_numbers(artnr);
  for (size_t i = 0; i < rows.rows.size(); ++i) {
    rt::NameValues values;
    const auto& r = rows.rows[i];
    for (size_t c = 0; c < rows.columns.size() && c < r.size(); ++c) {
      if (r[c].is_null()) continue;
      const std::string name = rt::ascii_lower(rows.columns[c].name);
      if (name == "nr") continue;
      values.push_back({name, r[c]});
    }
    values.push_back({"nr", rt::Value::numeric(rt::Decimal(static_cast<long long>(nr[i])))});
    if (rt::Status st = s.insert_into(kCursor, values); !st.is_ok()) return st;
  }
  if (messages()) messages()->ww(0);
  if (auto* w = s.area(kCursor)) (void)w->go_top();
  if (a.empty())
    for (const stock::ListColumn& c : owner_.o.columns())
      if (c.name != "tl" && c.name != "lp" && c.name != "nr") fillarray("", c.name, c.name, 50);
  set_grid_source(kCursor);
  grdrepair();
  paint();
  poz("go");
  return rt::Status::ok();
}

void Frmgls::paint() {
  if (!model()) return;
  std::vector<lib::ColumnLook> looks = grid::column_looks(*model());
  for (lib::ColumnLook& l : looks) {
    const std::string name = rt::ascii_lower(lib::trimmed(l.caption));
    const std::string by_class = "iif(gr1='1', rgb(122,0,0), iif(gr1='2', rgb(0,122,0), 0))";
    if (article_column(name)) {
      l.dynamic_forecolor = "iif(nr<>1, rgb(128,128,128), " + by_class + ")";
      l.dynamic_fontsize = "iif(nr<>1, 7, 9)";
    } else {
      l.dynamic_forecolor = by_class;
    }
    if (name == "stoc") l.dynamic_backcolor = "rgb(255,255,200)";
  }
  grid::apply_looks(*model(), looks);
}

std::vector<lists::QuickFilter> Frmgls::quick_filters() const {
  std::vector<lists::QuickFilter> out;
  for (const grid::ColumnInfo& c : columns())
    if (!c.flt_op.empty()) out.push_back({lib::trimmed(c.caption), c.flt_op, c.flt_val});
  return out;
}

void Frmgls::mark(int row) {
  rt::WorkArea* area = session().area(kCursor);
  if (!area || !model()) return;
  const int32_t at = model()->recno_of(row);
  if (at <= 0) return;
  std::vector<int64_t> artnr;
  std::vector<int> nr;
  std::vector<bool> marks;
  size_t pos = 0;
  const int32_t n = static_cast<int32_t>(area->reccount());
  for (int32_t r = 1; r <= n; ++r) {
    if (!area->go(r)) return;
    artnr.push_back(int_of(area->value("artnr")));
    nr.push_back(static_cast<int>(int_of(area->value("nr"))));
    marks.push_back(area->deleted());
    if (r == at) pos = static_cast<size_t>(r - 1);
  }
  std::vector<bool> after = marks;
  stock::set_mark(after, artnr, nr, pos, !marks[pos]);
  for (int32_t r = 1; r <= n; ++r) {
    const size_t i = static_cast<size_t>(r - 1);
    if (after[i] == marks[i]) continue;
    if (!area->go(r)) return;
    (void)(after[i] ? area->delete_records(rt::Scope::record(r))
                    : area->recall(rt::Scope::record(r)));
  }
  (void)area->go(at);
  model()->reload();
  grd1().sync_to_pointer();
}

void Frmgls::invert() {
  rt::WorkArea* area = session().area(kCursor);
  if (!area || !model()) return;
  messages()->ww(1, text::kAsteptati);
  const int32_t keep = area->recno();
  const int32_t n = static_cast<int32_t>(area->reccount());
  for (int32_t r = 1; r <= n; ++r) {
    if (!area->go(r)) break;
    (void)(area->deleted() ? area->recall(rt::Scope::record(r))
                           : area->delete_records(rt::Scope::record(r)));
  }
  if (keep > 0) (void)area->go(keep);
  model()->reload();
  grd1().sync_to_pointer();
  messages()->ww(0);
}

void Frmgls::readwh() {
  grid::Frmgw::readwh();
  paint();
  owner_.o.booted = true;
}

void Frmgls::h1_dblclick(int column) {
  if (!flt_toggle(column)) return;
  owner_.o.set_quick_filters(quick_filters());
  owner_.requery();
}

void Frmgls::h1_rclick(int column) {
  const auto& cols = columns();
  const int32_t keep = session().area(kCursor) ? session().area(kCursor)->recno() : 0;
  if (column >= 0 && column < static_cast<int>(cols.size()) &&
      rt::ascii_iequal(lib::trimmed(cols[static_cast<size_t>(column)].caption), "ultfur") &&
      messages()->nuda(text::kUltfurQuestion) == lib::kNuda_Da && owner_.deps().last_supplier)
    (void)owner_.deps().last_supplier();
  owner_.requery();
  if (rt::WorkArea* a = session().area(kCursor); a && keep > 0 && keep <= int32_t(a->reccount())) {
    (void)a->go(keep);
    grd1().sync_to_pointer();
  }
}

bool Frmgls::dorefresh() {
  owner_.requery();
  return true;
}

StockListWindow::StockListWindow(stock::FltLs& filter, StockListDeps deps, QWidget* parent)
    : QDialog(parent), o(filter), deps_(std::move(deps)) {
  setObjectName("listoc");
  setWindowTitle(ui::to_q(text::kCaption));
  setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
  auto* lay = new QHBoxLayout(this);
  auto* flt = new ui::CntnFlt(o, deps_.user_level, *deps_.messages, this);
  flt->edb1()->hide();
  lay->addWidget(flt);
  grp_ = new ui::CntnGrupare(o, this);
  lay->addWidget(grp_);
  auto* boxes = new QGridLayout();
  cmn_ = check("chkCmn", "numai sub cantit. minima", this);
  stz_ = check("chkStz", "si cu stoc zero", this);
  fltva_ = check("chkTva", "numai tva:", this);
  tva_ = new QLineEdit(ui::to_q(o.tva.to_string(0)), this);
  tva_->setObjectName("txtTva");
  tva_->setMaximumWidth(50);
  ofp_ = check("chkOfp", "oferta de pret", this);
  ofp_->setStatusTip("click dreapta: configurare");
  fr_ = check("chkFr", "format redus", this);
  ce_ = check("chkCe", "centralizator", this);
  li_ = check("chkLi", "inventar", this);
  li_->setStatusTip("click dreapta: configurare");
  marcate_ = check("chkMarcate", "numai marcate", this);
  marcate_->setStatusTip("listeaza numai pozitiile marcate");
  stz_->setChecked(o.stz() != 0);
  auto* listare = button("cmdListare", "Listare", this);
  auto* iesire = button("cmdIesire", "Iesire", this);
  auto* ok = button("cmdOk", "OK", this);
  auto* invert = button("cmdInvert", "invert", this);
  invert->setToolTip("inverseaza marcajele");
  invert->setStatusTip("pt a sterge toate marcajele apasati <refresh>");
  boxes->addWidget(cmn_, 0, 0, 1, 2);
  boxes->addWidget(stz_, 1, 0, 1, 2);
  boxes->addWidget(fltva_, 2, 0);
  boxes->addWidget(tva_, 2, 1);
  boxes->addWidget(marcate_, 3, 0, 1, 2);
  boxes->addWidget(ofp_, 0, 2);
  boxes->addWidget(fr_, 1, 2);
  boxes->addWidget(ce_, 2, 2);
  boxes->addWidget(li_, 3, 2);
  boxes->addWidget(ok, 0, 3);
  boxes->addWidget(invert, 1, 3);
  boxes->addWidget(listare, 2, 3);
  boxes->addWidget(iesire, 3, 3);
  lay->addLayout(boxes);

  const auto refresh_condition = [flt] { flt->refresh_bound(); };
  connect(stz_, &QCheckBox::toggled, this, [this, refresh_condition](bool on) {
    o.set_stz(on);
    refresh_condition();
  });
  connect(cmn_, &QCheckBox::toggled, this, [this, refresh_condition](bool on) {
    o.set_cmn(on);
    refresh_condition();
  });
  connect(fltva_, &QCheckBox::toggled, this, [this, refresh_condition](bool on) {
    if (on && !tvav()) {
      fltva_->setChecked(false);
      return;
    }
    o.set_fltva(on);
    refresh_condition();
  });
  connect(tva_, &QLineEdit::editingFinished, this, [this] { (void)tvav(); });
  connect(marcate_, &QCheckBox::toggled, this, [this](bool on) { o.numai_marcate = on; });
  connect(listare, &QPushButton::clicked, this, [this] { lspbv(1); });
  connect(iesire, &QPushButton::clicked, this, [this] { lspbv(2); });
  connect(ok, &QPushButton::clicked, this, [this] { requery(); });
  connect(invert, &QPushButton::clicked, this, [this] {
    if (frmgls_) frmgls_->invert();
  });
  o.on_hrefr = [this] { requery(); };
  tva_text_ = ui::from_q(tva_->text());
}

StockListWindow::~StockListWindow() {
  // The children go after this body, and the VAT box losing its focus then would check a
  // window that is no longer there.
  QObject::disconnect(tva_, nullptr, this, nullptr);
  o.on_hrefr = nullptr;
  o.booted = false;
  if (deps_.session && deps_.session->used(kCursor)) (void)deps_.session->close(kCursor);
}

bool StockListWindow::tvav() {
  auto v = rt::Decimal::parse(lib::trimmed(ui::from_q(tva_->text())));
  if (!v || !stock::tva_accepted(*v, deps_.rates)) {
    deps_.messages->warn(text::kTvaRefused);
    tva_->setText(ui::to_q(tva_text_));
    tva_->setFocus();
    return false;
  }
  tva_text_ = ui::from_q(tva_->text());
  o.tva = *v;
  return true;
}

void StockListWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!set_up_) {
    set_up_ = true;
    form1_readwh();
  }
}

void StockListWindow::form1_readwh() {
  cmn_->setEnabled(o.server());
  ofp_->setEnabled(false);
  li_->setEnabled(false);
  const std::string v = rt::ascii_lower(lib::trimmed(deps_.pvar));
  const bool i_variant = v.starts_with("i");
  if (v.starts_with("a")) {
    fr_->setChecked(false);
    fr_->setEnabled(false);
  } else {
    fr_->setChecked(true);
    fr_->setEnabled(i_variant && deps_.user_level <= deps_.hfieldslevel);
  }
  ce_->setEnabled(i_variant);
  frmgls_ = new Frmgls(deps_.form, *deps_.session, *deps_.hosts, *this, this);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect g = screen->availableGeometry();
    const QRect mine = frameGeometry();
    frmgls_->setGeometry(g.left(), mine.bottom() + 1, g.width(),
                         std::max(200, g.bottom() - mine.bottom()));
  }
  if (deps_.before_first_query) {
    if (rt::Status st = deps_.before_first_query(); !st) deps_.messages->warn(st.error().message);
  }
  if (auto rows = deps_.source->select(o.scmd(), *o.condition()); rows)
    (void)frmgls_->show_rows(*rows);
  else
    deps_.messages->warn(rows.error().message);
  frmgls_->show();
  setWindowTitle(
      ui::to_q(std::string(text::kCaption) + " - " + deps_.datx.dtoc(deps_.session->settings())));
  activateWindow();
}

void StockListWindow::requery() {
  if (!frmgls_ || !o.booted) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  deps_.messages->ww(1, text::kAsteptati);
  auto values = o.condition();
  rt::Result<lists::ListRows> rows = values ? deps_.source->select(o.scmd(), *values)
                                            : rt::Result<lists::ListRows>(values.error());
  deps_.messages->ww(0);
  QApplication::restoreOverrideCursor();
  if (!rows) {
    deps_.messages->warn(rows.error().message);
    return;
  }
  if (rt::Status st = frmgls_->show_rows(*rows); !st) deps_.messages->warn(st.error().message);
}

stock::GroupFlags StockListWindow::flags() const {
  std::vector<stock::GroupingRow> rows;
  for (int i = 0; i < grp_->lst1()->count(); ++i)
    rows.push_back(
        {ui::from_q(grp_->lst1()->item(i)->text()), grp_->lst1()->item(i)->isSelected()});
  return stock::grouping_flags(rows);
}

void StockListWindow::lspbv(int button) {
  if (button == 2) {
    if (frmgls_) frmgls_->hide();
    accept();
    return;
  }
  stock::PrintChoice c;
  c.fr = fr_->isChecked();
  c.ce = ce_->isChecked();
  c.ofp = ofp_->isChecked();
  c.li = li_->isChecked();
  c.pvar = deps_.pvar;
  if (c.li) {
    if (deps_.print_inventory) deps_.print_inventory(o);
    return;
  }
  if (c.ofp) {
    if (deps_.print_offer) deps_.print_offer(o);
    return;
  }
  const std::string repof = stock::stock_report(c);
  if (repof.empty()) return;
  const std::string range = o.numai_marcate ? "FOR DELETED()" : "";
  show_report_listing(deps_.rpath, deps_.report, *deps_.messages, repof, range, kCursor, this);
}

}  // namespace stockui

#include "ui/grid/page_frame_grid/pgfg_server.h"

#include <QEvent>
#include <QPalette>
#include <algorithm>
#include <functional>

#include "data/sql/views/schemafrom.h"
#include "data/table_opening/view_openers.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "ui/base/dialogs/thermo.h"
#include "ui/grid/page_frame_grid/pgfg.h"
#include "ui/grid/query/grid_connection.h"
#include "ui/grid/query/qt_fetch_timer.h"

namespace grid {

namespace {

const QColor kQueryColour(23, 70, 100);
const QColor kPfetchOn(255, 255, 0);
const QColor kPfetchOff(128, 255, 255);

bool same(const SqlParams& a, const SqlParams& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
    if (i->first != j->first || !i->second.identical(j->second)) return false;
  return true;
}

// The grid's adapter: it owns the grid's connection and closes it when released.
class GridAdapter : public sql::SQSCSA {
 public:
  GridAdapter(sql::AdapterServices services, sql::AdapterSetup setup, int own_handle)
      : sql::SQSCSA(services, std::move(setup)) {
    if (own_handle > 0) adopt_handle(own_handle);
  }
};

// Runs `dblclick` on a double click in the watched widget and `focus` when it takes the focus.
class Tb1Events : public QObject {
 public:
  Tb1Events(QObject* parent, std::function<void()> dblclick, std::function<void()> focus)
      : QObject(parent), dblclick_(std::move(dblclick)), focus_(std::move(focus)) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonDblClick) {
      dblclick_();
      return true;
    }
    if (e->type() == QEvent::FocusIn) focus_();
    return QObject::eventFilter(watched, e);
  }

 private:
  std::function<void()> dblclick_, focus_;
};

QColor lighter_by(QColor c, int by) {
  const int rgb = Pgfg::col_add(c.red() + c.green() * 256 + c.blue() * 65536, by);
  return QColor(Pgfg::nc2rgb(rgb, 1), Pgfg::nc2rgb(rgb, 2), Pgfg::nc2rgb(rgb, 3));
}

}  // namespace

std::string pgfg_connection_string(std::string_view cs, bool ssps) {
  std::string out(cs);
  if (!ssps) return out;
  for (const std::string_view item : {"no_ssps=1;", "NO_SSPS=1;"}) {
    for (size_t at = out.find(item); at != std::string::npos; at = out.find(item, at))
      out.erase(at, item.size());
  }
  return out;
}

PgfgServer::PgfgServer(Pgfg& grid, ServerServices& services) : grid_(grid), services_(services) {
  sql::SQS& sqs = *services.sqs;
  if (sqs.server() != sql::ServerKind::Native) {
    auto h = open_form_connection(sqs, services.dbc_path, services.key,
                                  connection_name(grid.grsource, grid.name()),
                                  pgfg_connection_string(sqs.cs(), grid.ssps));
    handle_ = h ? *h : -1;
  }
  sql::AdapterSetup setup;
  setup.datasource = handle_;
  setup.alias = grid.cursor_name();
  setup.schema = grid.schema;
  setup.host = this;
  if (services.loop) setup.owntimer = true;
  lib::Messages& m = grid.messages_ ? *grid.messages_ : quiet_;
  ca_ = std::make_unique<GridAdapter>(sql::AdapterServices{grid.session_, sqs, m, services.loop},
                                      std::move(setup), handle_);
  if (grid.schema.find("x(") != std::string::npos) ca_->usecursorschema = false;

  QLineEdit& tb1 = grid.tb1();
  tb1.setFixedWidth(44);
  dblclick_ = new Tb1Events(
      &tb1,
      [this] {
        grid_.set_pfetch(!grid_.pfetch);
        grid_.grd1().setFocus();
      },
      [this] {
        // On focus the box takes the title box's disabled colour.
        QLineEdit& box = grid_.tb1();
        QPalette p = box.palette();
        p.setColor(QPalette::Base, grid_.tba().palette().color(QPalette::Disabled, QPalette::Base));
        box.setPalette(p);
      });
  tb1.installEventFilter(dblclick_);
  tb1_edit_ = QObject::connect(&tb1, &QLineEdit::editingFinished, &tb1, [this] {
    // A number the user typed sets the adapter timer's interval in seconds.
    QLineEdit& box = grid_.tb1();
    bool ok = false;
    const double seconds = box.text().toDouble(&ok);
    auto* t = dynamic_cast<QtFetchTimer*>(ca_->otimer());
    if (ok && seconds > 0 && t && box.isModified())
      t->set_interval(static_cast<int>(seconds * 1000));
    box.setModified(false);
  });
  backcolor_ = grid.grd1().palette().color(QPalette::Base);
  grid.cmd_refresh().setProperty("picture", kRfrpict);
}

PgfgServer::~PgfgServer() {
  // The release settles pending changes with the user and saves the layout through the host
  // while the grid still shows the cursor; then the cursor goes and nothing binds it again.
  releasing_ = true;
  cal_.reset();
  ca_.reset();
  if (grid_.model_ && grid_.model_->detached()) {
    grid_.grd1_->set_grid_model(nullptr);
    grid_.model_.reset();
  }
  // The box's handlers reach this object.
  delete dblclick_;
  QObject::disconnect(tb1_edit_);
}

void PgfgServer::make_cal(std::string alias) {
  if (cal_) return;
  lib::Messages& m = grid_.messages_ ? *grid_.messages_ : quiet_;
  cal_ = std::make_unique<sql::CAL>(grid_.session_, m, std::move(alias), ca_->alias, *ca_);
}

std::optional<int> PgfgServer::top() const { return grid_.y(); }

void PgfgServer::saveconfig() { grid_.saveconfig(); }

void PgfgServer::set_scmd(std::string text, const SqlParams& params) {
  scmdnew_ = rt::trim_blanks(text) != rt::trim_blanks(scmd_) || !same(params, params_);
  scmd_ = std::move(text);
  params_ = params;
}

void PgfgServer::set_pfetch(bool on) {
  ca_->pfetch = on;
  QLineEdit& tb1 = grid_.tb1();
  QPalette p = tb1.palette();
  p.setColor(QPalette::Text, on ? kPfetchOn : kPfetchOff);
  tb1.setPalette(p);
}

void PgfgServer::set_title_text(QColor c) {
  QPalette p = grid_.tba().palette();
  p.setColor(QPalette::Text, c);
  grid_.tba().setPalette(p);
}

bool PgfgServer::shows_cursor() const {
  rt::WorkArea* shown = grid_.model_ ? grid_.model_->area() : nullptr;
  return shown != nullptr && rt::ascii_iequal(shown->alias(), ca_->alias);
}

bool PgfgServer::wrsqls() {
  set_scmd(grid_.tomysql(services_.sqs->tomysql(grid_.statement_text())), grid_.sql.params);
  return true;
}

void PgfgServer::show_time() {
  QLineEdit& tb1 = grid_.tb1();
  tb1.setText(QString::number(ca_->time, 'f', 2));
  tb1.setModified(false);
  tb1.show();
}

void PgfgServer::bind_cursor() {
  Pgfg& g = grid_;
  if (releasing_ || !g.session_.used(ca_->alias)) return;
  const std::vector<PgfgColumn> before = g.cols_;
  std::vector<int> widths;
  for (size_t i = 0; i < before.size(); ++i)
    widths.push_back(g.grd1_->columnWidth(static_cast<int>(i)));
  const QModelIndex cur = g.grd1_->currentIndex();
  const int col = cur.isValid() ? cur.column() : 0;
  g.bind_model(g.cursor_name());
  g.grdrepair();
  if (g.model_ && before.size() == g.cols_.size()) {
    for (size_t i = 0; i < g.cols_.size(); ++i) {
      PgfgColumn& c = g.cols_[i];
      if (widths[i] > 0) g.grd1_->setColumnWidth(static_cast<int>(i), widths[i]);
      if (before[i].htag.empty()) continue;
      c.flt_op = before[i].flt_op;
      c.flt_val = before[i].flt_val;
      c.htag = before[i].htag;
      c.wordwrap = before[i].wordwrap;
      c.header = before[i].header;
      if (static_cast<int>(i) < g.model_->columns())
        g.model_->column(static_cast<int>(i)).header = c.header;
    }
    g.model_->headers_changed();
  }
  rows_seen_ = 0;
  if (rt::WorkArea* area = g.model_ ? g.model_->area() : nullptr) {
    rows_seen_ = area->reccount();
    if (kept_recno_ > 0 && static_cast<uint32_t>(kept_recno_) <= area->reccount() &&
        area->go(kept_recno_)) {
      const int at = g.model_->row_of(kept_recno_);
      if (at >= 0) g.grd1_->show_cell(at, std::min(col, g.model_->columns() - 1));
    }
  }
}

bool PgfgServer::dorstype() { return fill(true); }

bool PgfgServer::fill(bool write) {
  Pgfg& g = grid_;
  rt::Session& s = g.session_;
  if (write) wrsqls();
  g.tb1().setText("0");
  {
    ParamBinding bind(s, g.sql.params);
    rt::WorkArea* cur = s.area(ca_->alias);
    const bool attached = cur != nullptr && cur->source().type > 100;
    if (cur != nullptr && !attached) {
      if (ca_->cattach(ca_->alias)) ca_->cfill();
    } else if (cur != nullptr && !scmdnew_) {
      ca_->crefresh();
    } else {
      ca_->cfill();
    }
  }
  show_time();
  const rt::WorkArea* cur = s.area(ca_->alias);
  const bool ready = cur != nullptr && cur->source().type > 100;
  // A fill that failed leaves doqpr_ok off, so that the next refresh fills again.
  g.set_doqpr_ok(cur != nullptr && ca_->rezult);
  sync_rows();
  if (ready && !shows_cursor()) {
    // The columns read the cursor's fields as in the local query kinds.
    g.grid_type_ = g.rstype_now_;
    g.qpr = g.name_;
    g.grsource = g.cursor_name();
    if (g.grsource_.empty()) g.grsource_ = g.grsource;
    kept_recno_ = 0;
    bind_cursor();
    g.set_title_color(kQueryColour);
    g.query_.state.ciexpr.clear();
  }
  if (ready && g.model_ && g.model_->area())
    g.recc = static_cast<int>(g.model_->area()->reccount());
  return true;
}

bool PgfgServer::dorefresh() {
  Pgfg& g = grid_;
  rt::WorkArea* area = g.model_ ? g.model_->area() : nullptr;
  int32_t kept = area && !area->eof() ? area->recno() : 0;
  bool ok = true;
  if (g.rstype_now_ < 3) {
    requerya();
    if (g.model_) g.model_->reload();
  } else {
    if (!g.mksqls()) return false;
    wrsqls();
    if (scmdnew_ || !g.session_.used(ca_->alias) || !g.doqpr_ok()) {
      ok = fill(false);
    } else if (shows_cursor()) {
      ParamBinding bind(g.session_, g.sql.params);
      ok = ca_->crefresh();
      sync_rows();
      show_time();
    }
  }
  area = g.model_ ? g.model_->area() : nullptr;
  if (area && kept > 0 && static_cast<uint32_t>(kept) <= area->reccount() && area->go(kept)) {
    const int row = g.model_->row_of(kept);
    const QModelIndex cur = g.grd1_->currentIndex();
    if (row >= 0) g.grd1_->show_cell(row, std::max(0, cur.isValid() ? cur.column() : 0));
  }
  return ok;
}

void PgfgServer::requerya() {
  Pgfg& g = grid_;
  const auto& from = g.sql.afrom;
  if (from.empty()) return;
  ui::Thermo thermo("Asteptati..", static_cast<int>(from.size()), {}, &g);
  int step = 0;
  for (const FromEntry& e : from) {
    if (e.alias.empty()) continue;
    thermo.update(++step, e.alias);
    if (services_.openers && g.session_.used(e.alias))
      (void)data::drqry(*services_.openers, g.session_, e.alias);
  }
  thermo.complete();
}

void PgfgServer::sync_rows() {
  GridModel* m = grid_.model_.get();
  if (m == nullptr || !shows_cursor()) return;
  rt::WorkArea* area = m->area();
  if (area && area->reccount() != rows_seen_) {
    rows_seen_ = area->reccount();
    m->rows_appended();
  }
  if (area) grid_.recc = static_cast<int>(area->reccount());
}

// --- the adapter's hooks ---

bool PgfgServer::ca_bcf(bool& use_schema, bool& no_data, std::string& statement) {
  (void)use_schema, (void)no_data;
  statement = scmd_;
  scmdnew_ = false;
  set_title_text(kFillTitleText);
  if (!releasing_ && grid_.session_.used(ca_->alias) && shows_cursor()) {
    // The fill closes the cursor the grid reads: the grid lets go of it until it is made again.
    rt::WorkArea* area = grid_.model_->area();
    kept_recno_ = area && !area->eof() ? area->recno() : 0;
    grid_.grd1_->set_grid_model(nullptr);
    grid_.model_.reset();
    replacing_ = true;
  }
  return true;
}

void PgfgServer::ca_acf(bool, bool, const std::string&, bool result) {
  if (!result) scmdnew_ = true;
  if (!replacing_) return;
  replacing_ = false;
  bind_cursor();
}

bool PgfgServer::ca_bcr(std::string& statement) {
  set_title_text(kRefreshTitleText);
  statement = scmd_;
  return true;
}

void PgfgServer::ca_acr(const std::string&, bool) {
  GridModel* m = grid_.model_.get();
  if (releasing_ || m == nullptr || !shows_cursor()) return;
  if (m->detached()) {
    kept_recno_ = 0;
    bind_cursor();
    return;
  }
  m->reload();
  rows_seen_ = m->area() ? m->area()->reccount() : 0;
  grid_.grd1_->sync_to_pointer();
}

void PgfgServer::set_fetching(double seconds) {
  if (releasing_) return;
  const sql::FetchTimer* t = ca_->otimer();
  set_isfetching(t != nullptr && t->enabled());
  fetching_ = seconds;
  sync_rows();
  QLineEdit& tb1 = grid_.tb1();
  // The box counts as empty while it shows no time yet (0, as a fill leaves it).
  if (isfetching_ && tb1.text().toDouble() == 0) {
    tb1.setText(QString::number(seconds, 'f', 2));
    tb1.show();
  }
}

void PgfgServer::set_isfetching(bool on) {
  if (on == isfetching_) return;
  isfetching_ = on;
  Grid& g = grid_.grd1();
  QPalette p = g.palette();
  grid_.cmd_refresh().setProperty("picture", on ? kRfrpictFetching : kRfrpict);
  if (on) {
    g.viewport()->setCursor(Qt::BusyCursor);
    p.setColor(QPalette::Base, lighter_by(backcolor_, 20));
  } else {
    g.viewport()->unsetCursor();
    p.setColor(QPalette::Base, backcolor_);
    QLineEdit& tb1 = grid_.tb1();
    tb1.setText(QString::number(ca_->otimer() ? ca_->otimer()->seconds() : ca_->time, 'f', 2));
    tb1.show();
  }
  g.setPalette(p);
  grid_.update();
}

// --- the grid's server members ---

bool Pgfg::ifsqs() {
  if (ifsqsok || server_services == nullptr) return issqs;
  ifsqsok = true;
  const bool on = server_services->issqs && !sql.afrom.empty();
  if (on && schema.empty() && server_services->vztru)
    schema = server_schema(*server_services, a.rows(), sql.afrom, grsource_, true);
  return on;
}

void Pgfg::set_issqs(bool on) {
  if (on == issqs && (!on || server_ || server_services == nullptr)) return;
  issqs = on;
  if (!on || server_ || server_services == nullptr || server_services->sqs == nullptr) return;
  server_ = std::make_unique<PgfgServer>(*this, *server_services);
}

void Pgfg::set_pfetch(bool on) {
  pfetch = on;
  if (issqs && server_) server_->set_pfetch(on);
}

void Pgfg::set_buffering(int mode) {
  buffering_ = mode;
  if (mode < 1 || mode > 5) return;
  const auto b = static_cast<rt::Buffering>(mode);
  if (issqs && server_ && model_ && rt::ascii_iequal(model_->alias(), cursor_name())) {
    if (mode != 3 && mode != 5) return;
    if (rt::WorkArea* area = session_.area(cursor_name()); area && area->buffering() != b)
      (void)area->set_buffering(b);
    server_->ca().buffering = mode;
    return;
  }
  for (const std::string& alias : a.sources()) {
    rt::WorkArea* area = session_.area(alias);
    if (!area) continue;
    const int type = area->source().type;
    if (type == 1 || type == 2) continue;  // a view keeps its own
    if (area->buffering() != b) (void)area->set_buffering(b);
  }
}

void Pgfg::set_iscal(bool on) {
  if (on && !iscal && server_) server_->make_cal(grsource);
  iscal = iscal || on;
}

void Pgfg::requerya() {
  if (server_) server_->requerya();
}

bool Pgfg::dorefresh() {
  if (issqs && server_) {
    // A plain table shown is not refreshed here.
    if (rt::WorkArea* shown = model_ ? model_->area() : nullptr;
        shown != nullptr && !shown->is_cursor() && shown->source().type == 3)
      return true;
    return server_->dorefresh();
  }
  if (rstype_now_ == 1) return true;
  const bool again = poz && rt::ascii_iequal(grsource, cursor_name()) && session_.area(grsource);
  rt::WorkArea* area = again ? nullptr : session_.area(grsource);
  const int32_t kept = area && !area->eof() ? area->recno() : 0;
  showait(1);
  const bool ok = dorstype();
  showait(0);
  if (rt::WorkArea* after = again ? nullptr : session_.area(grsource);
      after && kept > 0 && static_cast<uint32_t>(kept) <= after->reccount())
    (void)after->go(kept);
  return ok;
}

}  // namespace grid

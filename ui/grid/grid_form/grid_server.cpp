#include "ui/grid/grid_form/grid_server.h"

#include <fmt/format.h>

#include <QEvent>
#include <QHeaderView>
#include <QPalette>
#include <QToolButton>
#include <functional>

#include "data/table_opening/view_openers.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "ui/base/dialogs/thermo.h"
#include "ui/grid/grid_form/frmg.h"
#include "ui/grid/query/grid_connection.h"
#include "ui/grid/query/qt_fetch_timer.h"

namespace grid {

namespace {

const QColor kQueryColour(23, 70, 100);
const QColor kAliasColour(23, 70, 232);
const QColor kPfetchOn(255, 255, 0);
const QColor kPfetchOff(128, 255, 255);

// The window's connection handle, or -1 when it could not be opened (the adapter then makes
// a link of its own from the firm's connection string before the first fill).
int window_handle(Frmg& form, ServerServices& s) {
  if (s.sqs->server() == sql::ServerKind::Native) return 0;
  auto h =
      open_form_connection(*s.sqs, s.dbc_path, s.key, connection_name(form.grsource, form.name()));
  return h ? *h : -1;
}

// The adapter of a grid window: it owns the window's connection and closes it when released.
class FormAdapter : public sql::SQSCSA {
 public:
  FormAdapter(sql::AdapterServices services, sql::AdapterSetup setup, int own_handle)
      : sql::SQSCSA(services, std::move(setup)) {
    if (own_handle > 0) adopt_handle(own_handle);
  }
};

bool same(const SqlParams& a, const SqlParams& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
    if (i->first != j->first || !i->second.identical(j->second)) return false;
  return true;
}

// Runs `action` on a double click in the watched widget.
class DoubleClick : public QObject {
 public:
  DoubleClick(QObject* parent, std::function<void()> action)
      : QObject(parent), action_(std::move(action)) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonDblClick) {
      action_();
      return true;
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  std::function<void()> action_;
};

QColor lighter_by(QColor c, int by) {
  auto up = [by](int v) { return std::min(255, v + by); };
  return QColor(up(c.red()), up(c.green()), up(c.blue()));
}

}  // namespace

GridServer::GridServer(Frmg& form, ServerServices& services) : form_(form), services_(services) {
  handle_ = window_handle(form, services);
  sql::AdapterSetup setup;
  setup.datasource = handle_;
  setup.alias = form.cursor_name();
  setup.schema = form.schema;
  setup.host = this;
  if (services.loop) setup.owntimer = true;
  lib::Messages& m = form.messages() ? *form.messages() : quiet_;
  ca_ = std::make_unique<FormAdapter>(
      sql::AdapterServices{form.session(), *services.sqs, m, services.loop}, std::move(setup),
      handle_);
  if (form.schema.find("x(") != std::string::npos) ca_->usecursorschema = false;

  tb1_ = new QLineEdit(&form);
  tb1_->setObjectName("Tb1");
  tb1_->setToolTip("dublu click: schimba progresiv fetching");
  tb1_->setFixedWidth(44);
  tb1_->setFixedHeight(std::max(10, form.tba().height() - 4));
  tb1_->hide();
  tb1_->installEventFilter(new DoubleClick(tb1_, [this] {
    form_.set_pfetch(!ca_->pfetch);
    form_.grd1().setFocus();
  }));
  QObject::connect(tb1_, &QLineEdit::editingFinished, tb1_, [this] {
    // A number typed into the box sets the fetch timer's interval in seconds.
    bool ok = false;
    const double seconds = tb1_->text().toDouble(&ok);
    auto* t = dynamic_cast<QtFetchTimer*>(ca_->otimer());
    if (ok && seconds > 0 && t && tb1_->isModified())
      t->set_interval(static_cast<int>(seconds * 1000));
    tb1_->setModified(false);
  });
  backcolor_ = form.grd1().palette().color(QPalette::Base);
  showtips_ = form.showtips;
  set_pfetch(form.pfetch);
  place_tb1();
}

GridServer::~GridServer() {
  // The adapter's release may ask about pending changes; it must not call back into a form
  // that is going.
  if (ca_) ca_->hostrefs();
  ca_.reset();
  // The box's handlers reach this object: the box goes with it.
  delete tb1_;
}

std::optional<int> GridServer::top() const { return form_.y(); }

void GridServer::place_tb1() {
  const QRect t = form_.tba().geometry();
  tb1_->move(t.right() - tb1_->width() - 3, t.top() + 2);
  tb1_->raise();
}

void GridServer::set_scmd(std::string text, const SqlParams& params) {
  scmdnew_ = rt::trim_blanks(text) != rt::trim_blanks(scmd_) || !same(params, params_);
  scmd_ = std::move(text);
  params_ = params;
}

void GridServer::set_pfetch(bool on) {
  ca_->pfetch = on;
  QPalette p = tb1_->palette();
  p.setColor(QPalette::Text, on ? kPfetchOn : kPfetchOff);
  tb1_->setPalette(p);
}

void GridServer::set_title_text(QColor c) {
  QPalette p = form_.tba().palette();
  p.setColor(QPalette::Text, c);
  form_.tba().setPalette(p);
}

bool GridServer::shows_cursor() const {
  rt::WorkArea* shown = form_.model_ ? form_.model_->area() : nullptr;
  return shown != nullptr && rt::ascii_iequal(shown->alias(), ca_->alias);
}

bool GridServer::wrsqls() {
  set_scmd(services_.sqs->tomysql(statement(form_.sql)), form_.sql.params);
  return true;
}

void GridServer::show_time() {
  place_tb1();
  tb1_->setText(ca_->time > 0 ? QString::number(ca_->time, 'f', 2) : QString());
  tb1_->setModified(false);
}

void GridServer::bind_cursor() {
  const QModelIndex cur = form_.grid_->currentIndex();
  const int col = cur.isValid() ? cur.column() : 0;
  form_.drop_model();
  form_.grsource = rt::ascii_lower(form_.cursor_name());
  if (form_.grsource_.empty()) form_.grsource_ = form_.grsource;
  if (!form_.session_.used(ca_->alias)) return;
  form_.grdrepair();
  rows_seen_ = 0;
  if (rt::WorkArea* area = form_.model_ ? form_.model_->area() : nullptr) {
    rows_seen_ = area->reccount();
    if (kept_recno_ > 0 && static_cast<uint32_t>(kept_recno_) <= area->reccount() &&
        area->go(kept_recno_)) {
      const int at = form_.model_->row_of(kept_recno_);
      if (at >= 0) form_.grid_->show_cell(at, std::min(col, form_.model_->columns() - 1));
    }
  }
}

bool GridServer::dorstype() { return fill(true); }

bool GridServer::fill(bool write) {
  Frmg& f = form_;
  rt::Session& s = f.session_;
  bool ready = false;
  if (f.rstype_now_ >= 3) {
    if (!f.query_.state.may_run()) return true;
    if (write) wrsqls();
    tb1_->setText(QString());
    {
      ParamBinding bind(s, f.sql.params);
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
    f.query_.state.doqpr_ok = cur != nullptr;
    ready = cur != nullptr && cur->source().type > 100;
    if (f.query_.state.doqpr_ok && ready) f.query_.state.ran(f.status);
    sync_rows();
    if (ready && !shows_cursor()) {
      // The columns read the cursor's fields as in the local query modes.
      f.source_type_ = f.rstype_now_;
      kept_recno_ = 0;
      bind_cursor();
      f.set_title_color(kQueryColour);
    }
  } else {
    f.source_type_ = 1;
    const bool bound =
        f.model_ && !f.model_->detached() && rt::ascii_iequal(f.model_->alias(), f.grsource_);
    if (!bound) {
      f.drop_model();
      f.grsource = f.grsource_;
      f.grdrepair();
    }
    f.set_title_color(kAliasColour);
    requerya();
    if (f.model_) {
      f.model_->reload();
      f.grid_->sync_to_pointer();
    }
    ready = true;
  }
  if (ready && f.messages()) f.messages()->ww(0);
  return ready;
}

bool GridServer::dorefresh() {
  Frmg& f = form_;
  // A local table shown is not refreshed here.
  if (rt::WorkArea* shown = f.model_ ? f.model_->area() : nullptr;
      shown != nullptr && !shown->is_cursor() && shown->source().type == 3)
    return true;
  f.poz("save");
  bool ok = true;
  if (f.rstype_now_ < 3) {
    requerya();
    if (f.model_) f.model_->reload();
  } else {
    f.query_.state.moved();
    f.mksqls();
    wrsqls();
    if (scmdnew_) {
      ok = fill(false);
    } else if (shows_cursor()) {
      ParamBinding bind(f.session_, f.sql.params);
      ok = ca_->crefresh();
      sync_rows();
      show_time();
    }
  }
  f.poz("go");
  return ok;
}

void GridServer::requerya() {
  const auto& from = form_.sql.afrom;
  if (from.empty()) return;
  if (form_.messages()) form_.messages()->ww(0.2, "Asteptati..");
  ui::Thermo thermo("Asteptati..", static_cast<int>(from.size()), {}, &form_);
  int step = 0;
  for (const FromEntry& e : from) {
    thermo.update(++step, e.alias);
    if (services_.openers && form_.session_.used(e.alias))
      (void)data::drqry(*services_.openers, form_.session_, e.alias);
  }
  thermo.complete();
}

void GridServer::complete(bool nopoz) {
  ca_->complete(nopoz);
  // Nothing is left for the fetch timer to bring.
  if (sql::FetchTimer* t = ca_->otimer(); t && !ca_->fetching()) t->stop();
  set_fetching(ca_->time);
}

void GridServer::sync_rows() {
  GridModel* m = form_.model_.get();
  if (m == nullptr || !shows_cursor()) return;
  rt::WorkArea* area = m->area();
  if (area && area->reccount() != rows_seen_) {
    rows_seen_ = area->reccount();
    m->rows_appended();
  }
}

// --- the adapter's hooks ---

bool GridServer::ca_bcf(bool& use_schema, bool& no_data, std::string& statement) {
  (void)use_schema, (void)no_data;
  statement = scmd_;
  scmdnew_ = false;
  set_title_text(kFillTitleText);
  if (form_.session_.used(ca_->alias) && shows_cursor()) {
    // The fill closes the cursor the grid reads: the grid lets go of it until it is made again.
    rt::WorkArea* area = form_.model_->area();
    kept_recno_ = area && !area->eof() ? area->recno() : 0;
    form_.setUpdatesEnabled(false);
    form_.grid_->set_grid_model(nullptr);
    replacing_ = true;
  }
  return true;
}

void GridServer::ca_acf(bool, bool, const std::string&, bool) {
  if (!replacing_) return;
  replacing_ = false;
  bind_cursor();
  form_.setUpdatesEnabled(true);
}

bool GridServer::ca_bcr(std::string& statement) {
  set_title_text(kRefreshTitleText);
  statement = scmd_;
  return true;
}

void GridServer::ca_acr(const std::string&, bool) {
  GridModel* m = form_.model_.get();
  if (m == nullptr || !shows_cursor()) return;
  if (m->detached()) {
    kept_recno_ = 0;
    bind_cursor();
    return;
  }
  m->reload();
  rows_seen_ = m->area() ? m->area()->reccount() : 0;
  form_.grid_->sync_to_pointer();
}

void GridServer::set_fetching(double seconds) {
  const sql::FetchTimer* t = ca_->otimer();
  set_isfetching(t != nullptr && t->enabled());
  fetching_ = seconds;
  sync_rows();
  if (isfetching_ && tb1_->text().isEmpty()) {
    tb1_->setText(QString::number(seconds, 'f', 2));
    place_tb1();
    tb1_->show();
  }
}

void GridServer::set_isfetching(bool on) {
  if (on == isfetching_) return;
  isfetching_ = on;
  Grid& g = *form_.grid_;
  QPalette p = g.palette();
  if (QToolButton* b = form_.button("CmdRefresh")) b->setText(on ? "R_" : "R");
  if (on) {
    showtips_ = form_.showtips;
    form_.set_showtips(false);
    g.viewport()->setCursor(Qt::BusyCursor);
    p.setColor(QPalette::Base, lighter_by(backcolor_, 20));
  } else {
    form_.set_showtips(showtips_);
    g.viewport()->unsetCursor();
    p.setColor(QPalette::Base, backcolor_);
    tb1_->setText(QString::number(ca_->otimer() ? ca_->otimer()->seconds() : ca_->time, 'f', 2));
    place_tb1();
    tb1_->show();
  }
  g.setPalette(p);
  form_.update();
}

}  // namespace grid

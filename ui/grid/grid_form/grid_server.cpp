/*
 * Runs a form's grid statement on the server through the adapter `ca_`, which comes from
 * CursorHost, and keeps grid, model and time box in step with the resulting cursor. The
 * constructor obtains the handle, builds the adapter and then the box, and the other methods rely
 * on all three. fill does the main work: dorstype has it write the statement first, while
 * dorefresh writes the statement itself and calls fill just for a new one. In both, `rstype_now_`
 * of 3 or more means the server cursor and a lower value the form's local alias.
 */
#include "ui/grid/grid_form/grid_server.h"

#include <fmt/format.h>

#include <QHeaderView>
#include <QPalette>
#include <QToolButton>

#include "runtime/value/ascii.h"
#include "ui/grid/grid_form/frmg.h"
#include "ui/grid/query/grid_connection.h"

namespace grid {

namespace {

const QColor kQueryColour(23, 70, 100);
const QColor kAliasColour(23, 70, 232);

// The window's connection handle, or -1 when it could not be opened (the adapter then makes
// a link of its own from the firm's connection string before the first fill).
int window_handle(Frmg& form, ServerServices& s) {
  // A native server gets handle 0 with no connection opened, which keeps 0 distinct from the -1 of
  // a failed opening.
  if (s.sqs->server() == sql::ServerKind::Native) return 0;
  auto h =
      open_form_connection(*s.sqs, s.dbc_path, s.key, connection_name(form.grsource, form.name()));
  return h ? *h : -1;
}

}  // namespace

GridServer::GridServer(Frmg& form, ServerServices& services) : CursorHost(services), form_(form) {
  handle_ = window_handle(form, services);
  make_adapter(form.session(), form.messages(), form.cursor_name(), form.schema);

  tb1_ = new QLineEdit(&form);
  tb1_->setObjectName("Tb1");
  tb1_->setToolTip("dublu click: schimba progresiv fetching");
  tb1_->setFixedWidth(44);
  tb1_->setFixedHeight(std::max(10, form.tba().height() - 4));
  tb1_->hide();
  watch_time_box(*tb1_, [this] {
    // The switch goes through the form, so that the form's pfetch and the adapter's change
    // together.
    form_.set_pfetch(!ca_->pfetch);
    form_.grd1().setFocus();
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
  release_adapter();
  // The box is a child of the form, which outlives this object; deleting it here also removes it
  // from the form's children, so it is not deleted twice.
  delete tb1_;
}

std::optional<int> GridServer::top() const { return form_.y(); }

GridModel* GridServer::shown() const { return form_.model_.get(); }
Grid& GridServer::view() { return *form_.grid_; }
QLineEdit& GridServer::title_box() { return form_.tba(); }
rt::Session& GridServer::session() { return form_.session_; }

void GridServer::place_tb1() {
  const QRect t = form_.tba().geometry();
  // QRect::right is x + width - 1: in a title box 600 wide at x 0, the 44 wide box starts at 599 -
  // 44 - 3 = 552.
  tb1_->move(t.right() - tb1_->width() - 3, t.top() + 2);
  tb1_->raise();
}

void GridServer::show_time_box() {
  place_tb1();
  tb1_->show();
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
  // The column is read before drop_model, because the current index goes with the model.
  const QModelIndex cur = form_.grid_->currentIndex();
  const int col = cur.isValid() ? cur.column() : 0;
  form_.drop_model();
  form_.grsource = rt::ascii_lower(form_.cursor_name());
  // The first source is remembered once and not overwritten by later binds; the alias branch of
  // fill goes back to it.
  if (form_.grsource_.empty()) form_.grsource_ = form_.grsource;
  if (!form_.session_.used(ca_->alias)) return;
  form_.grdrepair();
  settle_on_kept(col);
}

void GridServer::let_go_of_cursor() {
  // Painting stays off until cursor_rebound, so the empty grid between two cursors is not drawn.
  form_.setUpdatesEnabled(false);
  form_.grid_->set_grid_model(nullptr);
}

void GridServer::cursor_rebound() { form_.setUpdatesEnabled(true); }

bool GridServer::dorstype() { return fill(true); }

bool GridServer::fill(bool write) {
  Frmg& f = form_;
  rt::Session& s = f.session_;
  bool ready = false;
  if (f.rstype_now_ >= 3) {
    // A lookup run that may not repeat counts as success and leaves the shown rows alone.
    if (!f.query_.state.may_run()) return true;
    if (write) wrsqls();
    tb1_->setText(QString());
    run_fill(s, f.sql.params);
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
  // The position is saved after the early return above, and both branches reach the "go" below,
  // even when a fill fails.
  f.poz("save");
  bool ok = true;
  if (f.rstype_now_ < 3) {
    requerya();
    if (f.model_) f.model_->reload();
  } else {
    f.query_.state.moved();
    f.mksqls();
    wrsqls();
    // The statement is already written, so fill is told not to write it again.
    if (scmdnew_) {
      ok = fill(false);
    } else if (shows_cursor()) {
      ok = refresh_shown(f.session_, f.sql.params);
      show_time();
    }
  }
  f.poz("go");
  return ok;
}

void GridServer::requerya() {
  CursorHost::requerya(form_.sql.afrom, &form_, form_.messages(), false);
}

void GridServer::complete(bool nopoz) {
  ca_->complete(nopoz);
  // Nothing is left for the fetch timer to bring.
  if (sql::FetchTimer* t = ca_->otimer(); t && !ca_->fetching()) t->stop();
  set_fetching(ca_->time);
}

void GridServer::show_fetch(bool on) {
  if (QToolButton* b = form_.button("CmdRefresh")) b->setText(on ? "R_" : "R");
  if (on) {
    // The form's setting is saved here and restored when the fetch ends, so on and off must
    // alternate.
    showtips_ = form_.showtips;
    form_.set_showtips(false);
  } else {
    form_.set_showtips(showtips_);
  }
  form_.update();
}

QColor GridServer::fetch_back(QColor c) const {
  // Each channel gains 20 and stops at 255: (100, 150, 245) becomes (120, 170, 255).
  auto up = [](int v) { return std::min(255, v + 20); };
  return QColor(up(c.red()), up(c.green()), up(c.blue()));
}

}  // namespace grid

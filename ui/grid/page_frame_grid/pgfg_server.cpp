/*
 * Feeds a page-frame grid from a server cursor and holds the Pgfg members that choose between this
 * and the local path. Pgfg::set_issqs creates the PgfgServer; afterwards the grid forwards
 * refreshes and fetch mode to it while issqs is on. A fill runs the statement through CursorHost
 * and then binds the grid, but only if it does not show the cursor yet. Both objects work on the
 * grid's model, columns and view, so the view must let go of the model before the model is
 * destroyed.
 */
#include "ui/grid/page_frame_grid/pgfg_server.h"

#include <QPalette>
#include <algorithm>

#include "data/sql/views/schemafrom.h"
#include "runtime/value/ascii.h"
#include "ui/grid/grid_form/grid_server.h"
#include "ui/grid/page_frame_grid/pgfg.h"
#include "ui/grid/query/grid_connection.h"

namespace grid {

namespace {

const QColor kQueryColour(23, 70, 100);

}  // namespace

std::string pgfg_connection_string(std::string_view cs, bool ssps) {
  std::string out(cs);
  if (!ssps) return out;
  // The search resumes at the same place after each erase, so repeats in a row go too:
  // "a;no_ssps=1;no_ssps=1;b" becomes "a;b". Only these two spellings match, with their semicolon.
  for (const std::string_view item : {"no_ssps=1;", "NO_SSPS=1;"}) {
    for (size_t at = out.find(item); at != std::string::npos; at = out.find(item, at))
      out.erase(at, item.size());
  }
  return out;
}

PgfgServer::PgfgServer(Pgfg& grid, ServerServices& services) : CursorHost(services), grid_(grid) {
  sql::SQS& sqs = *services.sqs;
  if (sqs.server() != sql::ServerKind::Native) {
    auto h = open_form_connection(sqs, services.dbc_path, services.key,
                                  connection_name(grid.grsource, grid.name()),
                                  pgfg_connection_string(sqs.cs(), grid.ssps));
    // A connection that cannot be opened leaves -1 here, and construction goes on.
    handle_ = h ? *h : -1;
  }
  make_adapter(grid.session_, grid.messages_, grid.cursor_name(), grid.schema);

  QLineEdit& tb1 = grid.tb1();
  tb1.setFixedWidth(44);
  watch_time_box(
      tb1,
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
  // Taken now, before a fetch can lighten the grid, as the colour to return to.
  backcolor_ = grid.grd1().palette().color(QPalette::Base);
  grid.cmd_refresh().setProperty("picture", kRfrpict);
}

PgfgServer::~PgfgServer() {
  // The release settles pending changes with the user and saves the layout through the host
  // while the grid still shows the cursor; then the cursor goes and nothing binds it again.
  releasing_ = true;
  // The local adapter was given a reference to *ca_, so it goes before that adapter is released.
  cal_.reset();
  release_adapter();
  if (grid_.model_ && grid_.model_->detached()) {
    grid_.grd1_->set_grid_model(nullptr);
    grid_.model_.reset();
  }
}

void PgfgServer::make_cal(std::string alias) {
  if (cal_) return;
  lib::Messages& m = grid_.messages_ ? *grid_.messages_ : quiet_;
  cal_ = std::make_unique<sql::CAL>(grid_.session_, m, std::move(alias), ca_->alias, *ca_);
}

std::optional<int> PgfgServer::top() const { return grid_.y(); }

void PgfgServer::saveconfig() { grid_.saveconfig(); }

GridModel* PgfgServer::shown() const { return grid_.model_.get(); }
Grid& PgfgServer::view() { return *grid_.grd1_; }
QLineEdit& PgfgServer::time_box() { return grid_.tb1(); }
QLineEdit& PgfgServer::title_box() { return grid_.tba(); }
rt::Session& PgfgServer::session() { return grid_.session_; }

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

// The box counts as blank while it shows no time yet (0, as a fill leaves it).
bool PgfgServer::time_box_blank() { return grid_.tb1().text().toDouble() == 0; }

void PgfgServer::show_time_box() { grid_.tb1().show(); }

void PgfgServer::bind_cursor() {
  Pgfg& g = grid_;
  if (releasing_ || !g.session_.used(ca_->alias)) return;
  // Binding rebuilds the columns, so their filters, headers and widths are copied first. They are
  // put back by position, which is done only when the column count is unchanged.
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
      // A column that had no htag gets none of the filter and heading state back; its width is
      // restored regardless.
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
  settle_on_kept(col);
}

void PgfgServer::let_go_of_cursor() {
  grid_.grd1_->set_grid_model(nullptr);
  grid_.model_.reset();
}

bool PgfgServer::dorstype() { return fill(true); }

// dorefresh passes false because it has already written the statement. The result is true even
// when the fill fails; doqpr_ok carries that outcome.
bool PgfgServer::fill(bool write) {
  Pgfg& g = grid_;
  rt::Session& s = g.session_;
  if (write) wrsqls();
  g.tb1().setText("0");
  run_fill(s, g.sql.params);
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
    // Filled only while empty, so later fills keep the first name.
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
  // Zero means there is no row to return to: no source, or the pointer at its end.
  int32_t kept = area && !area->eof() ? area->recno() : 0;
  bool ok = true;
  if (g.rstype_now_ < 3) {
    requerya();
    if (g.model_) g.model_->reload();
  } else {
    if (!g.mksqls()) return false;
    wrsqls();
    // A full fill is needed when the statement changed, the cursor is gone or the last fill
    // failed; otherwise the rows are refreshed in place.
    if (scmdnew_ || !g.session_.used(ca_->alias) || !g.doqpr_ok()) {
      ok = fill(false);
    } else if (shows_cursor()) {
      ok = refresh_shown(g.session_, g.sql.params);
      show_time();
    }
  }
  // Fetched again because a fill may have replaced the model and its cursor. A kept record 8 is
  // not sought when only 5 rows came back.
  area = g.model_ ? g.model_->area() : nullptr;
  if (area && kept > 0 && static_cast<uint32_t>(kept) <= area->reccount() && area->go(kept)) {
    const int row = g.model_->row_of(kept);
    const QModelIndex cur = g.grd1_->currentIndex();
    if (row >= 0) g.grd1_->show_cell(row, std::max(0, cur.isValid() ? cur.column() : 0));
  }
  return ok;
}

void PgfgServer::requerya() { CursorHost::requerya(grid_.sql.afrom, &grid_, nullptr, true); }

void PgfgServer::rows_synced(rt::WorkArea& area) { grid_.recc = static_cast<int>(area.reccount()); }

void PgfgServer::ca_acf(bool use_schema, bool no_data, const std::string& statement, bool result) {
  // A false result marks the statement as new, so the next dorefresh of a statement-based grid
  // fills instead of refreshing.
  if (!result) scmdnew_ = true;
  CursorHost::ca_acf(use_schema, no_data, statement, result);
}

void PgfgServer::show_fetch(bool on) {
  grid_.cmd_refresh().setProperty("picture", on ? kRfrpictFetching : kRfrpict);
  grid_.update();
}

QColor PgfgServer::fetch_back(QColor c) const {
  // Packs red in the low byte, then green and blue: 10, 20, 30 gives 10 + 5120 + 1966080 =
  // 1971210. nc2rgb takes the channels apart again.
  const int rgb = Pgfg::col_add(c.red() + c.green() * 256 + c.blue() * 65536, 20);
  return QColor(Pgfg::nc2rgb(rgb, 1), Pgfg::nc2rgb(rgb, 2), Pgfg::nc2rgb(rgb, 3));
}

// --- the grid's server members ---

bool Pgfg::ifsqs() {
  // The answer is worked out once. Without services ifsqsok stays off, so a call made after they
  // are set can still decide.
  if (ifsqsok || server_services == nullptr) return issqs;
  ifsqsok = true;
  const bool on = server_services->issqs && !sql.afrom.empty();
  if (on && schema.empty() && server_services->vztru)
    schema = server_schema(*server_services, a.rows(), sql.afrom, grsource_, true);
  return on;
}

void Pgfg::set_issqs(bool on) {
  // Asking again for true is not a repeat while server_ is missing and services are present: that
  // call goes on to create the server part.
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
  // Remembered even when outside 1 to 5, the range that is applied.
  buffering_ = mode;
  if (mode < 1 || mode > 5) return;
  const auto b = static_cast<rt::Buffering>(mode);
  if (issqs && server_ && model_ && rt::ascii_iequal(model_->alias(), cursor_name())) {
    // The server cursor takes only modes 3 and 5; others leave both the cursor and the adapter as
    // they are.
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
  // Works one way: a later call with false leaves it on.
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
  // Looked up afresh, since dorstype may have replaced or closed the area.
  if (rt::WorkArea* after = again ? nullptr : session_.area(grsource);
      after && kept > 0 && static_cast<uint32_t>(kept) <= after->reccount())
    (void)after->go(kept);
  return ok;
}

}  // namespace grid

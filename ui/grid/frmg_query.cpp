// The record sources of the grid form: the mode changes and the filling of the grid from the
// generated statement.
#include <QPalette>

#include "runtime/value/ascii.h"
#include "ui/grid/frmg.h"
#include "ui/grid/grid_query.h"
#include "ui/grid/grid_query_file.h"
#include "ui/messages/scripted_messages.h"

namespace grid {

namespace {

std::vector<SqlColumn> sql_columns(const std::vector<ColumnRow>& rows) {
  std::vector<SqlColumn> out;
  for (const ColumnRow& r : rows) out.push_back({r.alias, r.source, r.caption});
  return out;
}

const QColor kAliasColour(23, 70, 232);
const QColor kQueryColour(23, 70, 100);

}  // namespace

void Frmg::set_title_color(QColor c) {
  title_color_ = c;
  QPalette p = tba_->palette();
  p.setColor(QPalette::Disabled, QPalette::Base, c);
  tba_->setPalette(p);
}

// The loaded source grsource_ goes first; grsource stands in only while that is empty. When the
// user has dragged columns, a_reorder leaves the shown order in `b` and the field list alone is
// made again from it.
void Frmg::mksqls() {
  ui::ScriptedMessages quiet;
  ui::Messages& m = messages() ? *messages() : quiet;
  const std::string& source = grsource_.empty() ? grsource : grsource_;
  grid::mksqls(sql, sql_columns(a.rows()), source, m, mk);
  if (a_reorder()) sql.cflds = mksqlflds(sql_columns(b), source, sql.left_out);
}

bool Frmg::wrsqls() {
  ui::ScriptedMessages quiet;
  ui::Messages& m = messages() ? *messages() : quiet;
  auto written = write_query_file(query_folder, name_, query_statement(), m);
  return written.is_ok();
}

// The grid lets go of the model before the model is destroyed; grdrepair then binds to the source
// named now and declares the columns from scratch.
void Frmg::rebuild_columns() {
  grid_->set_grid_model(nullptr);
  model_.reset();
  cols_.clear();
  grdrepair();
}

// hibrid becomes true only between two different non-zero modes: 1 to 3 sets it, 0 to 3 does not.
// On the server the mode is stored before dorstype runs, because dorstype reads it.
void Frmg::set_rstype(int mode) {
  const int old = rstype_now_;
  hibrid = old != 0 && mode != 0 && old != mode;
  if (issqs) {
    rstype_now_ = mode;
    rstyp_ = mode;
    dorstype();
    return;
  }
  // A statement that does not fit mode 4 falls to the next branch, so asking for 4 can end in mode
  // 3.
  if (mode == 4 && fits_mode4(sql, name_)) {
    source_type_ = 4;
    grsource = cursor_name();
    qpr = query_statement();
    set_title_color(kQueryColour);
    rstype_now_ = 4;
  } else if (mode == 3 || mode == 4) {
    if (!sql.cflds.empty()) {
      source_type_ = 3;
      grsource = cursor_name();
      qpr = name_;
      set_title_color(kQueryColour);
      rstype_now_ = 3;
    } else {
      // With no field list yet the statement is generated and its file written; grsource and
      // source_type_ keep their values until dorstype and run_query set them.
      mksqls();
      wrsqls();
      rstype_now_ = 3;
    }
  } else if (mode == 1 && old != 1) {
    // The emptied field list makes the next change to mode 3 generate the statement again.
    sql.cflds.clear();
    grsource = grsource_;
    source_type_ = 1;
    grid_->set_grid_model(nullptr);
    model_.reset();
    cols_.clear();
    if ((old == 3 || old == 4) && session_.used(cursor_name())) {
      (void)session_.close(cursor_name());
    }
    grdrepair();
    set_title_color(kAliasColour);
    rstype_now_ = 1;
  }
  rstyp_ = rstype_now_;
}

bool Frmg::run_query(bool force) {
  ran_ = false;
  if (!runner && !local_runner_) local_runner_ = std::make_unique<LocalRunner>(session_);
  StatementRunner& r = runner ? *runner : *local_runner_;
  const bool on_cursor = model_ && rt::ascii_iequal(model_->area().alias(), cursor_name());
  // 0 means there is no record to come back to, as at the end of the cursor.
  const int32_t recno = on_cursor && !model_->area().eof() ? model_->area().recno() : 0;
  const QModelIndex cur = grid_->currentIndex();
  const int row = cur.isValid() ? cur.row() : -1;
  const int col = cur.isValid() ? cur.column() : 0;
  // A run replaces the cursor the model reads: the view lets go of it first.
  if (on_cursor) grid_->set_grid_model(nullptr);
  auto ran = qcache.run(r, query_statement(), cursor_name(), sql.params, force);
  if (!ran) {
    model_.reset();
    cols_.clear();
    if (messages()) messages()->ww(-1, ran.error().message);
    return false;
  }
  ran_ = *ran;
  // The columns are also rebuilt when nothing ran but the grid was showing something other than
  // the cursor.
  if (*ran || !on_cursor) {
    model_.reset();
    cols_.clear();
    grsource = rt::ascii_lower(cursor_name());
    grdrepair();
    if (model_ && recno > 0) {
      rt::WorkArea& area = model_->area();
      // The new cursor may be shorter: record 12 is not sought among 10 rows.
      if (static_cast<uint32_t>(recno) <= area.reccount() && area.go(recno)) {
        const int at = model_->row_of(recno);
        if (at >= 0) grid_->show_cell(at, std::min(col, model_->columns() - 1));
      }
    }
  } else {
    // The cursor is the same one, so the existing model goes back on the view with its columns
    // kept.
    grid_->set_grid_model(model_.get());
    if (row >= 0 && row < model_->rowCount()) grid_->show_cell(row, col);
  }
  return true;
}

// Regenerates the statement, settles the mode and runs the query only if qstate allows it. A
// result of true therefore does not mean that a query ran.
bool Frmg::dorstype() {
  mksqls();
  if (rstype_now_ == 4 && fits_mode4(sql, name_)) {
    qpr = mode4_qpr(sql, name_);
  } else {
    const bool open = session_.used(cursor_name());
    // On the server the mode is already set (set_rstype runs this fill there).
    if (!issqs && (rstype_now_ != 3 || !open) && !qstate.doqpr_ok) set_rstype(3);
    if (!wrsqls()) return false;
  }
  source_type_ = rstype_now_;
  bool ok = true;
  // A move in the grid since the last run runs it again; otherwise only a changed statement
  // (or changed values) does.
  if (qstate.may_run()) {
    if (messages()) messages()->ww(1, "Asteptati..");
    ok = run_query(qstate.should_run(status));
    if (ok) {
      if (rstype_now_ == 3) qpr = name_;
      if (grsource_.empty()) grsource_ = cursor_name();
      if (ran_) {
        qstate.ran(status);
      } else {
        qstate.doqpr_ok = true;
      }
    }
  }
  if (messages()) messages()->ww(0);
  return ok;
}

// Mode 1 only rereads the rows. The query modes generate the statement again and force the run,
// even when its text is unchanged.
bool Frmg::dorefresh() {
  if (rstype_now_ == 1) {
    if (model_) {
      model_->reload();
      grid_->sync_to_pointer();
    }
    return true;
  }
  qstate.moved();
  mksqls();
  if (rstype_now_ == 3 && !wrsqls()) return false;
  const bool ok = run_query(true);
  if (ok) qstate.ran(status);
  return ok;
}

}  // namespace grid

// The record sources of the grid form: the mode changes and the filling of the grid from the
// generated statement.
#include <QPalette>
#include <functional>

#include "lib/messages/scripted_messages.h"
#include "runtime/value/ascii.h"
#include "ui/grid/grid_form/frmg.h"
#include "ui/grid/grid_form/grid_server.h"
#include "ui/grid/query/grid_query.h"

namespace grid {

namespace {

std::vector<SqlColumn> sql_columns(const std::vector<ColumnRow>& rows) {
  std::vector<SqlColumn> out;
  for (const ColumnRow& r : rows) out.push_back({r.alias, r.source, r.caption});
  return out;
}

const QColor kAliasColour(23, 70, 232);
const QColor kQueryColour(23, 70, 100);

// Runs through the form's runner, after `before` has readied the grid for the cursor's
// replacement (only when a statement really runs).
class ViewRunner : public StatementRunner {
 public:
  ViewRunner(StatementRunner& inner, std::function<void()> before)
      : inner_(inner), before_(std::move(before)) {}
  rt::Status run(std::string_view statement, std::string_view cursor,
                 const SqlParams& params) override {
    before_();
    return inner_.run(statement, cursor, params);
  }
  bool has(std::string_view cursor) const override { return inner_.has(cursor); }

 private:
  StatementRunner& inner_;
  std::function<void()> before_;
};

}  // namespace

void Frmg::set_title_color(QColor c) {
  title_color_ = c;
  QPalette p = tba_->palette();
  p.setColor(QPalette::Disabled, QPalette::Base, c);
  tba_->setPalette(p);
}

void Frmg::mksqls() {
  lib::ScriptedMessages quiet;
  lib::Messages& m = messages() ? *messages() : quiet;
  const std::string& source = grsource_.empty() ? grsource : grsource_;
  grid::mksqls(sql, sql_columns(a.rows()), source, m, mk);
  if (a_reorder()) sql.cflds = mksqlflds(sql_columns(b), source, sql.left_out);
  if (server_services) set_issqs(ifsqs());
}

bool Frmg::wrsqls() {
  if (issqs && server_) return server_->wrsqls();
  lib::ScriptedMessages quiet;
  return query_.wrsqls(sql, messages() ? *messages() : quiet).is_ok();
}

void Frmg::drop_model() {
  if (nrg && model_) nrg->restore(*model_);
  grid_->set_grid_model(nullptr);
  model_.reset();
  keep_filters();
  cols_.clear();
}

void Frmg::rebuild_columns() {
  drop_model();
  grdrepair();
}

void Frmg::set_hibrid(bool on) {
  if (on && !hibrid) {
    if (auto key = base_key(grsource_, tk, mk)) {
      grspkey = key->grspkey;
      grsptag = key->grsptag;
    } else if (messages()) {
      messages()->ww(1.1, base_key_missing(grsource_));
    }
  }
  hibrid = on;
}

void Frmg::set_rstype(int mode) {
  const int old = rstype_now_;
  set_hibrid(old != 0 && mode != 0 && old != mode);
  if (issqs) {
    rstype_now_ = mode;
    rstyp_ = mode;
    dorstype();
    return;
  }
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
      mksqls();
      wrsqls();
      rstype_now_ = 3;
    }
  } else if (mode == 1 && old != 1) {
    sql.cflds.clear();
    grsource = grsource_;
    source_type_ = 1;
    drop_model();
    if ((old == 3 || old == 4) && session_.used(cursor_name())) {
      (void)session_.close(cursor_name());
    }
    grdrepair();
    set_title_color(kAliasColour);
    rstype_now_ = 1;
  }
  rstyp_ = rstype_now_;
}

bool Frmg::fill(bool write_file, bool force) {
  // Under a counted lookup run the query file is still brought up to date, the grid stays.
  const bool allowed = force || query_.state.may_run();
  if (!runner && !local_runner_) local_runner_ = std::make_unique<LocalRunner>(session_);
  rt::WorkArea* shown = model_ ? model_->area() : nullptr;
  const bool on_cursor = shown != nullptr && rt::ascii_iequal(shown->alias(), cursor_name());
  const int32_t recno = on_cursor && !shown->eof() ? shown->recno() : 0;
  const QModelIndex cur = grid_->currentIndex();
  const int col = cur.isValid() ? cur.column() : 0;
  bool replaced = false;
  ViewRunner r(runner ? *runner : *local_runner_, [&] {
    // A run replaces the cursor the model reads: the view lets go of it first.
    if (on_cursor) grid_->set_grid_model(nullptr);
    replaced = true;
    if (messages()) messages()->ww(1, "Asteptati..");
  });
  lib::ScriptedMessages quiet;
  query_starts();
  auto ran = query_.fill(r, sql, status, messages() ? *messages() : quiet, write_file, force);
  if (!ran) {
    // A query file that cannot be written was told in its box; a failed run here.
    if (replaced) {
      drop_model();
      if (messages()) messages()->ww(-1, ran.error().message);
    }
    return false;
  }
  query_done(*ran);
  if (replaced && messages()) messages()->ww(0);
  if (!allowed || (!*ran && on_cursor)) return true;
  show_cursor(recno, col);
  return true;
}

void Frmg::show_cursor(int32_t recno, int col) {
  drop_model();
  grsource = rt::ascii_lower(cursor_name());
  grdrepair();
  if (rt::Status s = donrg(); !s && messages()) messages()->ww(-1, s.error().message);
  if (model_ && recno > 0) {
    rt::WorkArea* area = model_->area();
    if (area && static_cast<uint32_t>(recno) <= area->reccount() && area->go(recno)) {
      const int at = model_->row_of(recno);
      if (at >= 0) grid_->show_cell(at, std::min(col, model_->columns() - 1));
    }
  }
}

void Frmg::cursor_rewritten() {
  query_.state.ran(status);
  rt::WorkArea* shown = model_ ? model_->area() : nullptr;
  if (shown != nullptr && !(nrg && nrg_enabled)) {
    // The same cursor with the same columns: the rows appended join the view, the rows
    // written again are read again as they are drawn (the model drops what it decoded at
    // every write); the row and column the user stands on stay.
    model_->rows_appended();
    grid_->viewport()->update();
    return;
  }
  // The numbering (NRG) numbers the rows anew: the columns are bound again as after a run.
  const int32_t recno = shown != nullptr && !shown->eof() ? shown->recno() : 0;
  const QModelIndex cur = grid_->currentIndex();
  show_cursor(recno, cur.isValid() ? cur.column() : 0);
}

bool Frmg::dorstype() {
  mksqls();
  if (issqs && server_) return server_->dorstype();
  const bool short_text = rstype_now_ == 4 && fits_mode4(sql, name_);
  if (short_text) {
    qpr = mode4_qpr(sql, name_);
  } else {
    const bool open = session_.used(cursor_name());
    // On the server the mode is already set (set_rstype runs this fill there).
    if (!issqs && (rstype_now_ != 3 || !open) && !query_.state.doqpr_ok) set_rstype(3);
  }
  source_type_ = rstype_now_;
  const bool allowed = query_.state.may_run();
  if (!fill(!short_text, false)) return false;
  if (allowed) {
    if (rstype_now_ == 3) qpr = name_;
    if (grsource_.empty()) grsource_ = cursor_name();
  }
  return true;
}

bool Frmg::dorefresh() {
  if (issqs && server_) return server_->dorefresh();
  if (rstype_now_ == 1) {
    if (model_) {
      model_->reload();
      grid_->sync_to_pointer();
    }
    return true;
  }
  query_.state.moved();
  mksqls();
  return fill(rstype_now_ == 3, true);
}

}  // namespace grid

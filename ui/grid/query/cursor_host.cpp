/*
 * Ties a grid to the SQL adapter that fills its cursor, and keeps the two in step. set_scmd stores
 * the statement and its parameters, and run_fill then attaches, refreshes or fills. The adapter
 * calls back into the ca_ hooks, which hand it the statement, let the grid go of a cursor about to
 * be closed and bind it again afterwards. While rows are being fetched, set_fetching tells the
 * model about new ones and shows the busy look. make_adapter must come before the calls that use
 * the adapter, and release_adapter also removes the time box's handlers.
 */
#include "ui/grid/query/cursor_host.h"

#include <QEvent>
#include <QPalette>
#include <algorithm>

#include "data/table_opening/view_openers.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "ui/base/dialogs/thermo.h"
#include "ui/grid/grid_widget/grid_model.h"
#include "ui/grid/grid_widget/grid_view.h"
#include "ui/grid/query/qt_fetch_timer.h"

namespace grid {

namespace {

const QColor kPfetchOn(255, 255, 0);
const QColor kPfetchOff(128, 255, 255);

// The adapter of a grid window: it owns the window's connection and closes it when released.
class WindowAdapter : public sql::SQSCSA {
 public:
  WindowAdapter(sql::AdapterServices services, sql::AdapterSetup setup, int own_handle)
      : sql::SQSCSA(services, std::move(setup)) {
    // A handle of 0 or less is not adopted by the adapter.
    if (own_handle > 0) adopt_handle(own_handle);
  }
};

// Runs `dblclick` on a double click in the watched widget and `focus` when it takes the focus.
class BoxEvents : public QObject {
 public:
  BoxEvents(QObject* parent, std::function<void()> dblclick, std::function<void()> focus)
      : QObject(parent), dblclick_(std::move(dblclick)), focus_(std::move(focus)) {}
  // A double click is consumed, so the box does not select a word by itself. A focus event is
  // passed on after its handler, which may be empty, while the double-click handler must be set.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonDblClick) {
      dblclick_();
      return true;
    }
    if (e->type() == QEvent::FocusIn && focus_) focus_();
    return QObject::eventFilter(watched, e);
  }

 private:
  std::function<void()> dblclick_, focus_;
};

}  // namespace

bool same_params(const SqlParams& a, const SqlParams& b) {
  // With equal sizes the loop below needs to test only one iterator for the end.
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
    if (i->first != j->first || !i->second.identical(j->second)) return false;
  return true;
}

CursorHost::~CursorHost() { release_adapter(); }

void CursorHost::make_adapter(rt::Session& session, lib::Messages* messages, std::string alias,
                              std::string schema) {
  sql::AdapterSetup setup;
  setup.datasource = handle_;
  setup.alias = std::move(alias);
  // This is read before the schema is moved into the setup, which leaves the string unspecified.
  const bool own_schema = schema.find("x(") != std::string::npos;
  setup.schema = std::move(schema);
  setup.host = this;
  if (services_.loop) setup.owntimer = true;
  // Without a messages object the member quiet_ is used, so the reference stays valid after this
  // call.
  lib::Messages& m = messages ? *messages : quiet_;
  ca_ = std::make_unique<WindowAdapter>(
      sql::AdapterServices{session, *services_.sqs, m, services_.loop}, std::move(setup), handle_);
  if (own_schema) ca_->usecursorschema = false;
}

void CursorHost::watch_time_box(QLineEdit& box, std::function<void()> dblclick,
                                std::function<void()> focus) {
  box_events_ = new BoxEvents(&box, std::move(dblclick), std::move(focus));
  box.installEventFilter(box_events_);
  box_edit_ = QObject::connect(&box, &QLineEdit::editingFinished, &box, [this, &box] {
    // A number typed into the box sets the fetch timer's interval in seconds.
    bool ok = false;
    const double seconds = box.text().toDouble(&ok);
    // Null when there is no timer or it is of another kind; the typed number is then ignored.
    auto* t = dynamic_cast<QtFetchTimer*>(ca_->otimer());
    // setText clears the modified flag, so a number that the program wrote into the box is not
    // taken as an interval. A typed 0.5 gives 500 ms.
    if (ok && seconds > 0 && t && box.isModified())
      t->set_interval(static_cast<int>(seconds * 1000));
    box.setModified(false);
  });
}

void CursorHost::release_adapter() {
  // The box can outlive the adapter, and its editing handler reads ca_. The filter and the
  // connection must therefore go as well.
  ca_.reset();
  // The box's handlers reach this object.
  delete box_events_.data();
  QObject::disconnect(box_edit_);
}

void CursorHost::set_scmd(std::string text, const SqlParams& params) {
  // Compared with the old values before they are overwritten. Blanks at the ends of the statement
  // do not make it new, but a changed parameter does.
  scmdnew_ = rt::trim_blanks(text) != rt::trim_blanks(scmd_) || !same_params(params, params_);
  scmd_ = std::move(text);
  params_ = params;
}

void CursorHost::set_pfetch(bool on) {
  ca_->pfetch = on;
  QLineEdit& box = time_box();
  QPalette p = box.palette();
  p.setColor(QPalette::Text, on ? kPfetchOn : kPfetchOff);
  box.setPalette(p);
}

void CursorHost::set_title_text(QColor c) {
  QLineEdit& box = title_box();
  QPalette p = box.palette();
  p.setColor(QPalette::Text, c);
  box.setPalette(p);
}

bool CursorHost::shows_cursor() const {
  const GridModel* m = shown();
  rt::WorkArea* area = m ? m->area() : nullptr;
  return area != nullptr && rt::ascii_iequal(area->alias(), ca_->alias);
}

// A cursor that is open under the alias but not attached is attached first and filled only if that
// works. An attached one is refreshed when the statement and parameters are unchanged; otherwise
// it is filled anew, as when there is no cursor.
void CursorHost::run_fill(rt::Session& session, const SqlParams& params) {
  // Held in a local so that the parameters are bound before the adapter runs the statement.
  ParamBinding bind(session, params);
  rt::WorkArea* cur = session.area(ca_->alias);
  const bool attached = cur != nullptr && cur->source().type > 100;
  if (cur != nullptr && !attached) {
    if (ca_->cattach(ca_->alias)) ca_->cfill();
  } else if (cur != nullptr && !scmdnew_) {
    ca_->crefresh();
  } else {
    ca_->cfill();
  }
}

bool CursorHost::refresh_shown(rt::Session& session, const SqlParams& params) {
  ParamBinding bind(session, params);
  const bool ok = ca_->crefresh();
  sync_rows();
  return ok;
}

void CursorHost::sync_rows() {
  GridModel* m = shown();
  if (m == nullptr || !shows_cursor()) return;
  rt::WorkArea* area = m->area();
  if (area == nullptr) return;
  // Only a changed count is reported to the model: if 100 rows were seen and the cursor now has
  // 150, rows_appended is called once and 150 is kept.
  if (area->reccount() != rows_seen_) {
    rows_seen_ = area->reccount();
    m->rows_appended();
  }
  rows_synced(*area);
}

void CursorHost::settle_on_kept(int col) {
  rows_seen_ = 0;
  GridModel* m = shown();
  rt::WorkArea* area = m ? m->area() : nullptr;
  if (area == nullptr) return;
  rows_seen_ = area->reccount();
  // Record number 0 means that no row was kept, and the new cursor may have fewer rows than the
  // old one, so the number is checked before the move.
  if (kept_recno_ > 0 && static_cast<uint32_t>(kept_recno_) <= area->reccount() &&
      area->go(kept_recno_)) {
    const int at = m->row_of(kept_recno_);
    // The new cursor may have fewer columns too, so the column is held to the last one.
    if (at >= 0) view().show_cell(at, std::min(col, m->columns() - 1));
  }
}

void CursorHost::requerya(const std::vector<FromEntry>& from, QWidget* parent,
                          lib::Messages* messages, bool skip_unnamed) {
  if (from.empty()) return;
  if (messages) messages->ww(0.2, "Asteptati..");
  ui::Thermo thermo("Asteptati..", static_cast<int>(from.size()), {}, parent);
  int step = 0;
  for (const FromEntry& e : from) {
    if (skip_unnamed && e.alias.empty()) continue;
    thermo.update(++step, e.alias);
    // The result of each re-query is dropped, so one that fails does not stop the rest.
    if (services_.openers && session().used(e.alias))
      (void)data::drqry(*services_.openers, session(), e.alias);
  }
  thermo.complete();
}

// --- the adapter's hooks ---

bool CursorHost::ca_bcf(bool& use_schema, bool& no_data, std::string& statement) {
  (void)use_schema, (void)no_data;
  statement = scmd_;
  // The statement is now in use, so a later run_fill with the same text and parameters can
  // refresh.
  scmdnew_ = false;
  set_title_text(kFillTitleText);
  if (!releasing() && session().used(ca_->alias) && shows_cursor()) {
    // The fill closes the cursor the grid reads: the grid lets go of it until it is made again.
    rt::WorkArea* area = shown()->area();
    // The record number must be read before the grid lets go of the cursor. At the end of the file
    // there is no row to keep.
    kept_recno_ = area && !area->eof() ? area->recno() : 0;
    let_go_of_cursor();
    replacing_ = true;
  }
  return true;
}

void CursorHost::ca_acf(bool, bool, const std::string&, bool) {
  // Only a fill that made the grid let go has something to bind again.
  if (!replacing_) return;
  replacing_ = false;
  bind_cursor();
  cursor_rebound();
}

bool CursorHost::ca_bcr(std::string& statement) {
  set_title_text(kRefreshTitleText);
  statement = scmd_;
  return true;
}

void CursorHost::ca_acr(const std::string&, bool) {
  GridModel* m = shown();
  if (releasing() || m == nullptr) return;
  // A re-query that made the cursor anew left the model on no area: it is bound again.
  if (m->detached() && session().used(ca_->alias)) {
    // With no kept record, settle_on_kept does not move to the old row.
    kept_recno_ = 0;
    bind_cursor();
    return;
  }
  if (!shows_cursor()) return;
  m->reload();
  // The reload has shown these rows already; without this, sync_rows would report them as
  // appended.
  rows_seen_ = m->area() ? m->area()->reccount() : 0;
  view().sync_to_pointer();
}

void CursorHost::set_fetching(double seconds) {
  if (releasing()) return;
  const sql::FetchTimer* t = ca_->otimer();
  set_isfetching(t != nullptr && t->enabled());
  fetching_ = seconds;
  sync_rows();
  // The seconds go only into a blank box, so a number already standing there is not overwritten.
  if (isfetching_ && time_box_blank()) {
    time_box().setText(QString::number(seconds, 'f', 2));
    show_time_box();
  }
}

void CursorHost::set_isfetching(bool on) {
  // Repeated calls with the same state stop here, so cursor, palette and box change only when
  // fetching starts or ends.
  if (on == isfetching_) return;
  isfetching_ = on;
  Grid& g = view();
  QPalette p = g.palette();
  if (on) {
    g.viewport()->setCursor(Qt::BusyCursor);
    p.setColor(QPalette::Base, fetch_back(backcolor_));
  } else {
    g.viewport()->unsetCursor();
    p.setColor(QPalette::Base, backcolor_);
    // When fetching ends, the box goes back to the interval, taken from the timer or, without one,
    // from the adapter's time.
    time_box().setText(
        QString::number(ca_->otimer() ? ca_->otimer()->seconds() : ca_->time, 'f', 2));
    show_time_box();
  }
  g.setPalette(p);
  show_fetch(on);
}

}  // namespace grid

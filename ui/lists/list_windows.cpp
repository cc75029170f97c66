/*
 * Runs the transaction lists: a query's rows are turned into a grid cursor, and one list window at
 * a time shows them under the listing form. The set-up makes a window for each list row and fills
 * it once; after that a choice of list, OK or a header double click leads to requery, which fills
 * the window in use through fill and show_rows. The filter object o is shared by the run and its
 * windows and calls back into the run through on_hrefr and on_show. The form window has to be set
 * before lst_dospeci, which gives it to the list windows as their parent.
 */
#include "ui/lists/list_windows.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "lib/collections/list_procs.h"
#include "lib/values/text_helpers.h"
#include "lists/dialogs/caller_scope.h"
#include "lists/dialogs/host_dialogs.h"
#include "lists/dialogs/list_routines.h"
#include "shell/menu/command_runner.h"
#include "ui/lists/cntn_flt.h"

namespace ui {

namespace {

// The cursor's field of a result column.
std::string field_of(const rt::sql::Column& c) {
  // The type letter picks the kind of field, and a letter not named here becomes character. A
  // width of zero or less counts as unknown: 15 for a number, 1 for text.
  const rt::sql::ColumnType& t = c.type;
  const int w = t.width > 0 ? t.width : 0;
  switch (t.type) {
    case 'N':
    case 'F':
    case 'Y':
    case 'B':
    case 'I': {
      const int width = w > 0 ? std::min(w, 20) : 15;
      // Two places stay free for the point and a leading digit: width 3 with 4 decimals gives
      // N(3,1), and width 25 with 2 decimals gives N(20,2).
      const int dec = std::min(t.decimals, std::max(0, width - 2));
      return c.name + " N(" + std::to_string(width) + "," + std::to_string(dec) + ")";
    }
    case 'D':
    case 'T':
      return c.name + " D";
    case 'L':
      return c.name + " L";
    default:
      // Text is held between 1 and 254 characters: a width of 4000 becomes C(254).
      return c.name + " C(" + std::to_string(std::clamp(w, 1, 254)) + ")";
  }
}

}  // namespace

Frmglc::Frmglc(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts, ListRun& run,
               int number, QWidget* parent)
    : grid::Frmgw(env, session, hosts, "frmglc" + std::to_string(number), parent),
      run_(run),
      number_(number) {
  setObjectName(QString::fromStdString("frmglc" + std::to_string(number)));
  noclose_on_rclick = true;
  help_topic = "Liste centralizate";
  fullwidth = true;
  userfont = true;
  grsource = cursor();
  tba().setText("LISTE");
  set_kind(Kind::Modeless);
  setVisible(false);
  hlght_list = number == 3 ? "nrdo,cant" : ",nrdo,ftva,vgest";
  const lists::ListFilter& o = run.o;
  // Only the names of the pairs are kept. Their order here, header, then lines or totals, then
  // trailing, is the order in which show_rows declares the grid columns.
  auto add = [&](const std::vector<std::pair<std::string, std::string>>& cols) {
    for (const auto& c : cols) fld_list_.push_back(c.first);
  };
  add(o.header_columns());
  add(number == 3 ? o.line_columns() : o.total_columns());
  add(o.trailing_columns());
}

rt::Status Frmglc::show_rows(const lists::ListRows& rows) {
  rt::Session& s = session();
  // The position is saved before the cursor is closed, since its current row is lost with it;
  // poz("go") returns to it once the grid is bound again.
  poz("save");
  if (s.used(cursor())) (void)s.close(cursor());
  std::string fields;
  for (const rt::sql::Column& c : rows.columns)
    fields += (fields.empty() ? "" : ", ") + field_of(c);
  auto made = s.create_cursor(cursor(), fields);
  if (!made) return made.status();
  for (const auto& r : rows.rows) {
    rt::NameValues values;
    // The second bound lets a row be shorter than the column list; the fields it lacks are left
    // out of the insert, as nulls are.
    for (size_t i = 0; i < rows.columns.size() && i < r.size(); ++i) {
      if (r[i].is_null()) continue;
      rt::Value v = r[i];
      // field_of declares date-time columns as D, so the time part is dropped to match.
      if (v.type() == rt::Type::DateTime) v = rt::Value::date(v.date());
      values.push_back({rows.columns[i].name, std::move(v)});
    }
    if (rt::Status st = s.insert_into(cursor(), values); !st.is_ok()) return st;
  }
  if (auto* w = s.area(cursor())) (void)w->go_top();
  if (a.empty())
    for (const std::string& f : fld_list_) fillarray("", f, f, 50);
  // A new grid source has no columns until they are built again from the declarations.
  set_grid_source(cursor());
  grdrepair();
  poz("go");
  return rt::Status::ok();
}

std::vector<lists::QuickFilter> Frmglc::quick_filters() const {
  std::vector<lists::QuickFilter> out;
  // The caption serves as the filter's field name, which works because the columns are captioned
  // by their field names.
  for (const grid::ColumnInfo& c : columns())
    if (!c.flt_op.empty()) out.push_back({lib::trimmed(c.caption), c.flt_op, c.flt_val});
  return out;
}

void Frmglc::readwh() {
  grid::Frmgw::readwh();
  run_.o.booted = true;
}

void Frmglc::aac(int column, std::string_view caption) {
  // Matching goes by caption, not by position, so the shading follows a column wherever it stands
  // in the list.
  if (model() && lib::isin(caption, hlght_list)) model()->set_backcolor(column, kHlghtColor);
}

void Frmglc::h1_dblclick(int column) {
  // False means no filter changed, so no query is run. Otherwise the filters of all columns are
  // collected again and replace the former set.
  if (!flt_toggle(column)) return;
  run_.o.set_quick_filters(quick_filters());
  run_.requery();
}

bool Frmglc::dorefresh() {
  run_.requery();
  return true;
}

ListRun::ListRun(Env env, std::string host, sql::ServerKind kind, lists::ListSettings settings,
                 std::vector<lists::ListDefinition> rows, int current)
    : o(std::move(host), kind, std::move(settings)),
      env_(env),
      rows_(std::move(rows)),
      current_(current) {
  // Both callbacks hold this object's address, so a run must stay where it was built while o can
  // call them.
  o.on_hrefr = [this] { requery(); };
  o.on_show = [this](int n) { show_only(n); };
}

ListRun::~ListRun() {
  // o is declared before windows_ and so outlives it during destruction; with the callbacks
  // cleared it can no longer reach the windows.
  o.on_hrefr = nullptr;
  o.on_show = nullptr;
  // The windows may be gone already (their parent deletes them): only their numbers are used.
  for (size_t i = 1; i <= windows_.size(); ++i) {
    const std::string cursor = Frmglc::cursor_of(static_cast<int>(i));
    if (env_.session.used(cursor)) (void)env_.session.close(cursor);
  }
}

Frmglc* ListRun::window(int number) const {
  // Numbers count from 1: with three windows, 3 gives the last one, and 0 or 4 gives null.
  if (number < 1 || number > static_cast<int>(windows_.size())) return nullptr;
  return windows_[static_cast<size_t>(number - 1)];
}

std::vector<output::ListeRow> ListRun::liste() const {
  std::vector<output::ListeRow> out;
  for (const auto& r : rows_) out.push_back({lib::trimmed(r.titlu), lib::trimmed(r.descr)});
  return out;
}

// The kind passed in is not used; the period is worked out from the state of o.
void ListRun::d12(const std::string&, bool whole) { period(whole); }

void ListRun::period(bool whole) {
  env_.messages.ww(1, "Calcul perioada..");
  lists::d12(o, env_.source, whole);
  env_.messages.ww(0);
}

rt::Status ListRun::fill(Frmglc& w) {
  env_.messages.ww(1, o.server() ? "Accesare server..." : "Selectie date..");
  auto got = lists::query_window(o, w.number(), env_.source,
                                 [this] { env_.messages.ww(1, "Indexare.."); });
  // The wait is cleared before the result is looked at, so a failed query does not leave it on the
  // status line. On failure show_rows is not reached and the window keeps its old rows.
  env_.messages.ww(0);
  if (!got) return got.error();
  return w.show_rows(got->grid);
}

QRect ListRun::place_under(const QRect& form, const QRect& screen) {
  // QRect::bottom() is the last line inside the rectangle, hence the two + 1. A form at top 20 and
  // 200 high ends at 219, so the window starts at 220; on a screen ending at 1019 it is 800 high.
  // The clamp leaves one line when the form covers the screen.
  const int top = std::clamp(form.bottom() + 1, screen.top(), screen.bottom());
  return QRect(screen.left(), top, screen.width(), screen.bottom() - top + 1);
}

void ListRun::place(Frmglc& w) const {
  if (!form_window_) return;
  const QScreen* s = form_window_->screen();
  if (!s) s = QGuiApplication::primaryScreen();
  if (!s) return;
  // frameGeometry includes the form's title bar and borders, so the list window starts below them.
  const QRect at = place_under(form_window_->frameGeometry(), s->availableGeometry());
  w.move(at.topLeft());
  w.resize(at.width(), std::max(at.height(), 1));
}

void ListRun::requery() {
  Frmglc* w = in_use();
  // Null until the set-up has made the windows, or when the list number has none; the request is
  // then ignored.
  if (!w) return;
  if (rt::Status st = fill(*w); !st.is_ok()) env_.messages.warn(st.error().message);
}

void ListRun::show_only(int number) {
  // The others are hidden first, so a number without a window leaves none showing.
  for (Frmglc* w : windows_)
    if (w->number() != number) w->hide();
  if (Frmglc* w = window(number)) {
    w->show();
    // After the first showing, which sizes a full-width window by its parent.
    place(*w);
    w->raise();
    w->activateWindow();
  }
}

void ListRun::lst_dospeci(output::Listare& form) {
  const std::string& h = o.list_host();
  // A host that is neither in the table nor "ts" leaves the form's fields as they were.
  if (const lists::HostDialog* d = lists::host_dialog(h)) {
    form.externc = std::string(d->externc);
    form.externv = std::string(d->externv);
    form.mod = std::string(d->mod);
    form.totxv = std::string(d->totxv);
    cfrmk = std::string(d->cfrmk);
  } else if (h == "ts") {
    form.externc = "La";
    form.mod = "TRANSFER";
    form.totxv = "tottsv";
  }
  form.kind = o.start_kind();
  if (h == "cc") {
    // Order lines have no storage place: every place, and no place to choose.
    o.set_ctl(lists::kCtlGlobal);
    // A null c_flt makes the cast give null, so a run without the filter control gets past this.
    if (auto* c = dynamic_cast<CntnFlt*>(o.c_flt)) c->disable_places();
  }
  o.set_fetr(o.start_kind());
  period(false);
  // One window per list row, hidden, with its columns and no rows.
  for (size_t i = 0; i < rows_.size(); ++i) {
    auto* w = new Frmglc(env_.form, env_.session, env_.hosts, *this, static_cast<int>(i) + 1,
                         form_window_);
    windows_.push_back(w);
    o.forms.push_back("FRMGLC" + std::to_string(i + 1));
    // A failed fill only warns. The window is already in windows_, so window n still belongs to
    // list row n.
    if (rt::Status st = fill(*w); !st.is_ok()) env_.messages.warn(st.error().message);
  }
  // current_ counts from 0 and the list number from 1: 0 gives list 1, and a negative value, no
  // remembered row, also gives 1.
  o.set_lstip(current_ >= 0 ? current_ + 1 : 1);
  o.booted = true;
}

void ListRun::set_rpath(std::string rpath) {
  // An empty path stays empty; with a slash added it would name the root folder.
  if (!rpath.empty() && rpath.back() != '/' && rpath.back() != '\\') rpath += '/';
  rpath_ = std::move(rpath);
}

void ListRun::lstipwh() {
  const int n = o.lstip();
  // A number outside the rows leaves the remembered code unchanged.
  if (n >= 1 && n <= static_cast<int>(rows_.size()))
    liste_cod_ = rows_[static_cast<size_t>(n - 1)].cod;
}

void ListRun::run_list(const std::string& totxv, int sr) {
  const int n = o.lstip();
  const std::string repof =
      n >= 1 && n <= static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(n - 1)].repof : "";
  const auto routine = lists::list_routine(totxv, sr, o.host(), repof, o.settings().pvar);
  if (!routine) return;
  Frmglc* w = in_use();
  // Checked after the routine lookup: a list without a routine ends silently, while one that has
  // nowhere to run tells the user that the option is inactive.
  if (!lister_ || !w) {
    shell::ww_key(env_.messages, shell::kInactiveOption);
    return;
  }
  rt::Session& s = env_.session;
  lib::LocalNames vars(s.outer());
  vars.set("repof", rt::Value::character(routine->repof));
  vars.set("msg", rt::Value::character(routine->msg));
  vars.set("lla", rt::Value::numeric(routine->lla));
  vars.set("prre", rt::Value::numeric(routine->prre));
  vars.set("dat1", rt::Value::date(o.dat1()));
  vars.set("dat2", rt::Value::date(o.dat2()));
  for (const auto& [name, value] : routine->accumulators) vars.set(name, rt::Value::numeric(value));
  // Makes vars the caller's variables while the lister runs. It is declared after vars, so it ends
  // before they are destroyed.
  lists::CallerScope scope(s, vars);
  output::LisCaller caller;
  caller.rpath = rpath_;
  caller.repof = routine->repof;
  caller.msg = routine->msg;
  caller.lla = routine->lla;
  // The listing works on the cursor of the window in use, that is, on the rows of its last
  // successful fill.
  caller.alias = w->cursor();
  lister_(caller, vars);
}

}  // namespace ui

/*
 * Shows the queries in one grid and, below it, the users of the query the first grid stands on.
 * stergere() opens the user tables beside the already open qrys, runs the window modally, then
 * writes buffered changes and puts the caller's state back. Inside the window a row change moves
 * the record of qrys, and query_changed() sets the key of usersqry to match. The grids and the
 * bulk commands work on the same work areas, found by alias, so record position, filter and key
 * are shared.
 */
#include "ui/shell/query_rights_window.h"

#include <fmt/format.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/table_opening/folder_roles.h"
#include "lib/messages/messages.h"
#include "runtime/value/blanks.h"
#include "ui/base/display/qt_text.h"

namespace ui {
namespace {

std::string text_of(const rt::WorkArea& a, std::string_view name) {
  auto v = a.value(name);
  if (!v || !v->is_text()) return {};
  return std::string(rt::trim_blanks(v->text()));
}

// A missing or non-numeric field counts as 0, the same value current_cod() gives when there is no
// query.
int number_of(const rt::WorkArea& a, std::string_view name) {
  auto v = a.value(name);
  return v && v->is_number() ? v->as_int() : 0;
}

constexpr std::string_view kNotHidden = "NOT hide";

}  // namespace

QueryRightsWindow::QueryRightsWindow(FormEnv env, rt::Session& session, bool exclusive_mode,
                                     std::string userdir, QWidget* parent)
    : Frm(env, parent), session_(session), emode_(exclusive_mode) {
  setObjectName("stergere");
  setWindowTitle(to_q(kQueryRightsCaption));
  resize(900, 640);
  setWindowState(windowState() | Qt::WindowMaximized);
  auto* box = new QVBoxLayout(this);
  queries_ = new grid::Pgfg(session, env.messages, "stergere_q", this);
  users_ = new grid::Pgfg(session, env.messages, "stergere_u", this);
  box->addWidget(queries_, 3);
  box->addWidget(users_, 2);
  auto* row = new QHBoxLayout;
  // Taken once for the buttons and columns, while the t_valid handlers below ask root() again at
  // each call.
  const bool r = root();
  auto add = [&](const char* name, const char* caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    row->addWidget(b);
    return b;
  };
  QPushButton* implicit = add("cmd_implicit", "&Implicit");
  QPushButton* implicit_all = add("cmd_implicit_toate", "Implicit &toate");
  QPushButton* clear_all = add("cmd_sterge_tot", "&Sterge tot");
  QPushButton* set_all = add("cmd_pune_tot", "&Pune tot");
  for (QPushButton* b : {implicit, implicit_all, clear_all, set_all}) b->setEnabled(r);
  showhidden_ = new QCheckBox("arata tot", this);
  showhidden_->setObjectName("chk_arata_tot");
  row->addWidget(showhidden_);
  row->addStretch();
  QPushButton* ok = add("cmd_ok", "&Ok");
  box->addLayout(row);

  for (grid::Pgfg* g : {queries_, users_}) {
    g->user_level = env.user_level;
    g->rights = env.rights;
    g->query().set_folder(std::filesystem::temp_directory_path());
    g->userdir = userdir;
    g->scxf = "stergere";
  }
  queries_->grsource = "qrys";
  queries_->hclick_list = ",cod,class,name,titl,";
  queries_->fillarray("", "cod", "cod", 32);
  queries_->fillarray("", "name", "name", 32, r);
  queries_->fillarray("", "class", "class", 111, r);
  queries_->fillarray("", "titl", "titl", 93, r);
  queries_->fillarray("", "into", "into", 45);
  queries_->fillarray("", "hide", "hide", 45, r, ".");
  queries_->fillarray("", "ulevel", "ulevel", 10, r);
  queries_->fillarray("", "dist", "dist", 93);
  queries_->fillarray("", "union", "union", 23);
  queries_->t_valid = [this](grid::HostCall&) { return root(); };
  users_->grsource = "usersqry";
  users_->hclick_list = ",name,level,";
  users_->fillarray("", "name", "Nume", 100);
  users_->fillarray("", "level", "Nivel", 30);
  users_->fillarray("", "ok", "Ok", 30, r, ".");
  users_->fillarray("", "users.qrys_flt", "qrys_flt", 30);
  users_->fillarray("", "users.u_rezult", "u_rezult", 30);
  users_->fillarray("", "users.queryset", "queryset", 30);
  users_->t_valid = [this](grid::HostCall&) { return root(); };
  users_->tba().setText("UTILIZATORI");

  connect(&queries_->cmd_maximize(), &QToolButton::clicked, this,
          [this] { users_->setVisible(!queries_->maximized()); });
  connect(implicit, &QPushButton::clicked, this,
          [this] { bulk(false, shell::QueryRightsBulk::Implicit); });
  connect(implicit_all, &QPushButton::clicked, this, [this] {
    // Only this command reaches beyond the current query, so it is confirmed first. Without a
    // message object nobody is asked and it goes ahead.
    if (messages() && messages()->nuda(kImplicitAllQuestion) != lib::kNuda_Da) return;
    bulk(true, shell::QueryRightsBulk::Implicit);
  });
  connect(clear_all, &QPushButton::clicked, this,
          [this] { bulk(false, shell::QueryRightsBulk::ClearAll); });
  connect(set_all, &QPushButton::clicked, this,
          [this] { bulk(false, shell::QueryRightsBulk::SetAll); });
  connect(showhidden_, &QCheckBox::clicked, this, [this] {
    apply_hidden_filter();
    queries_->grd1().setFocus();
  });
  connect(ok, &QPushButton::clicked, this, [this] { accept(); });
}

// The name must belong to a button of this window, since the result is dereferenced unchecked.
QPushButton& QueryRightsWindow::button(std::string_view name) {
  return *findChild<QPushButton*>(to_q(name));
}

void QueryRightsWindow::save_layouts() {
  for (grid::Pgfg* g : {queries_, users_}) {
    // Without a user folder there is nowhere to keep a layout, so that grid is skipped.
    if (!g->userdir.empty()) (void)g->saveconfig();
  }
}

bool QueryRightsWindow::showhidden() const { return showhidden_->isChecked(); }

// A window can be shown more than once. activated_ limits the setup to the first time, so the row
// change signal is not connected twice.
void QueryRightsWindow::showEvent(QShowEvent* e) {
  Frm::showEvent(e);
  if (!activated_) activate_grids();
}

void QueryRightsWindow::activate_grids() {
  activated_ = true;
  for (grid::Pgfg* g : {queries_, users_}) g->init();
  apply_hidden_filter();
  users_->activate();
  if (grid::GridModel* m = queries_->model()) {
    // Hidden queries are drawn in grey when "arata tot" lets them appear.
    for (int i = 0; i < m->columns(); ++i) m->set_forecolor(i, "IIF(hide, RGB(122,122,122), 0)");
  }
  if (grid::GridModel* m = users_->model()) {
    for (int i = 0; i < m->columns(); ++i) {
      // With ulevel 1, a user of level 5 is grey (5 - 3 = 2 is above 1) and one of level 4 is not
      // (1 is not above 1).
      m->set_forecolor(i, "IIF(level - 3 > ulevel, RGB(122,122,122), 0)");
    }
  }
  if (QItemSelectionModel* sel = queries_->grd1().selectionModel()) {
    connect(sel, &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
      // The record of qrys has to move first, because query_changed() reads the query from it.
      if (queries_->model() && now.isValid()) (void)queries_->model()->move_to(now.row());
      query_changed();
    });
  }
}

// Switches between all queries and those not hidden, then starts again at the first row, as the
// current record may be one the new filter leaves out.
void QueryRightsWindow::apply_hidden_filter() {
  rt::WorkArea* q = session_.area("qrys");
  if (!q) return;
  (void)q->set_filter(showhidden() ? std::string_view() : kNotHidden);
  (void)q->go_top();
  queries_->activate();
  if (queries_->model()) queries_->model()->reload();
  if (QItemSelectionModel* sel = queries_->grd1().selectionModel()) {
    if (queries_->model() && queries_->model()->rowCount() > 0) {
      sel->setCurrentIndex(queries_->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    }
  }
  // Called directly because the row change signal does not come when the current row was already
  // the first, when no rows are left, or on the first showing, before it is connected.
  query_changed();
}

int QueryRightsWindow::current_cod() const {
  rt::WorkArea* q = session_.area("qrys");
  return q && !q->eof() ? number_of(*q, "cod") : 0;
}

void QueryRightsWindow::query_changed() {
  rt::WorkArea* q = session_.area("qrys");
  rt::WorkArea* u = session_.area("usersqry");
  if (!q || !u) return;
  // With no current query the key becomes three 0xFF characters, which no numeric code matches, so
  // the user list is empty. Otherwise the code is right-aligned in three places: 7 becomes "  7".
  if (q->eof()) {
    (void)u->set_key(rt::Value::character("\xff\xff\xff"));
    users_->tba().setText("UTILIZATORI");
  } else {
    (void)u->set_key(rt::Value::character(fmt::format("{:3d}", number_of(*q, "cod"))));
    users_->tba().setText(to_q(text_of(*q, "class") + " " + text_of(*q, "titl")));
  }
  (void)u->go_top();
  // The model is reloaded only after the new key is set and the area stands on its first row.
  if (users_->model()) users_->model()->reload();
}

// Collects the level of each query concerned and leaves the change of the user rows to
// usersqry_bulk(). With no current query and all_queries false, the map stays empty.
void QueryRightsWindow::bulk(bool all_queries, shell::QueryRightsBulk what) {
  rt::WorkArea* q = session_.area("qrys");
  rt::WorkArea* u = session_.area("usersqry");
  if (!q || !u) return;
  std::map<int, int> levels;  // query -> its highest level
  if (all_queries) {
    // The filter is lifted so that hidden queries are included, then put back together with the
    // record. 0 marks the end of the file, where there is no record to return to.
    const std::string filter = q->filter();
    const int32_t at = q->eof() ? 0 : q->recno();
    (void)q->set_filter({});
    (void)q->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      if (q->deleted()) return true;
      auto [it, fresh] = levels.emplace(number_of(*q, "cod"), number_of(*q, "ulevel"));
      // A code can stand on several rows and the highest level wins: ulevel 1 and 3 for the same
      // code give 3.
      if (!fresh) it->second = std::max(it->second, number_of(*q, "ulevel"));
      return true;
    });
    (void)q->set_filter(filter);
    if (at > 0) (void)q->go(at);
  } else if (!q->eof()) {
    levels[number_of(*q, "cod")] = number_of(*q, "ulevel");
  }
  // A user without a known level counts as level 0. The user list is refreshed below even if this
  // fails.
  rt::Status st = shell::usersqry_bulk(*u, levels, what, env().user_level.value_or(0));
  if (!st && messages()) messages()->ww(-1, st.error().message);
  query_changed();
  users_->grd1().setFocus();
}

// Gives the code of the query that was current when the window closed, or 0 if there was none or
// the policy refused. qrys must already be open in `session`; it is left open.
rt::Result<int> stergere(FormEnv env, rt::Session& session, const QueryRightsSetup& setup) {
  // Asked before anything is opened, so a refusal has nothing to undo.
  if (setup.policy && !setup.policy()) return 0;
  const int caller = session.selected();
  auto use = [&](const std::string& path, const char* alias, const char* order) {
    rt::UseOptions o;
    o.alias = alias;
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Shared;
    o.order = order;
    return session.use(path, o);
  };
  // The exits below pass through here. usersqry is closed before users, since its relation points
  // there, and the caller's work area is selected again. The close results are ignored because an
  // early failure can come before either table is open.
  auto done = [&](rt::Result<int> r) {
    for (const char* a : {"usersqry", "users"}) (void)session.close(a);
    (void)session.select(caller);
    return r;
  };
  if (!session.used("qrys"))
    return done(rt::Error(rt::err::kAliasNotFound, "Alias 'qrys' is not found"));
  auto users = use(data::with_trailing_separator(setup.users_folder) + "users.dbf", "users", "ln");
  if (!users) return done(users.error());
  auto uq = use(data::with_trailing_separator(setup.sipath) + "usersqry.dbf", "usersqry", "name");
  if (!uq) return done(uq.error());
  // Each usersqry row finds its user by level and name, so level 2 and "ion" look up "2ion" in the
  // order "ln". The "users." columns of the lower grid depend on this.
  if (rt::Status st = (*uq)->set_relation("STR(level,1)+name", "users"); !st)
    return done(st.error());
  rt::WorkArea* q = session.area("qrys");
  // The window changes this filter through "arata tot", so the caller's own is kept for the end.
  const std::string filter = q->filter();
  (void)q->go_top();
  int q_cod = 0;
  {
    // The block destroys the window and its grids before done() closes the tables they show.
    QueryRightsWindow w(env, session, setup.exclusive_mode, setup.userdir);
    w.set_kind(Frm::Kind::Modal);
    w.exec();
    w.save_layouts();
    for (rt::WorkArea* a : {q, *uq}) {
      // Without buffering there are no pending rows to write. A failed write is reported and does
      // not keep the other table from being written.
      if (a->buffering() == rt::Buffering::None) continue;
      auto written = a->tableupdate(1);
      if (!written && env.messages) env.messages->ww(-1, written.error().message);
    }
    // Read while qrys still stands on the chosen row and before the caller's filter is put back.
    q_cod = w.current_cod();
  }
  (void)q->set_filter(filter);
  return done(q_cod);
}

}  // namespace ui

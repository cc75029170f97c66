/*
 * Shows the document kinds over the users allowed for the current kind, and prepares and tidies
 * the tables around that window. ftrancfg brings usersft in step, opens the three tables with the
 * orders, relation and filter the window relies on, runs it, then writes the buffers and offers
 * the pack. Inside the window, a move in the upper grid moves the record of fetr, and kind_changed
 * sets the key on usersft from that record, so the lower grid lists the matching rows.
 */
#include "ui/shell/kinds_per_user_window.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/table_opening/folder_roles.h"
#include "lib/messages/messages.h"
#include "runtime/value/blanks.h"
#include "shell/users/kinds_per_user.h"
#include "ui/base/display/qt_text.h"
#include "ui/grid/windows/help_pane_window.h"

namespace ui {
namespace {

// A field that is missing or not text gives an empty string, so callers can join the parts without
// checks.
std::string text_of(const rt::WorkArea& a, std::string_view name) {
  auto v = a.value(name);
  if (!v || !v->is_text()) return {};
  return std::string(rt::trim_blanks(v->text()));
}

// The key of the usersft rows of a kind and form in order ccn: cdetr C(3) + cdotr C(2).
std::string kind_key(const rt::WorkArea& fetr) {
  auto pad = [](std::string s, size_t n) {
    // Fills with blanks or cuts to exactly n characters, as the index key has fixed widths: "ab"
    // and "x" give "ab x ", five characters.
    s.resize(n, ' ');
    return s;
  };
  return pad(text_of(fetr, "cdetr"), 3) + pad(text_of(fetr, "cdotr"), 2);
}

// Evaluated for each row of usersft: with ulevel 3, a user of level 4 is grey and one of level 3
// stays black.
constexpr std::string_view kGrey = "IIF(level > ulevel, RGB(122,122,122), 0)";

}  // namespace

KindsPerUserWindow::KindsPerUserWindow(FormEnv env, rt::Session& session,
                                       const grid::HostRegistry& hosts, std::string policy_path,
                                       QWidget* parent)
    : Frm(env, parent), session_(session), hosts_(hosts), policy_path_(std::move(policy_path)) {
  setObjectName("ftrancfg");
  setWindowTitle(to_q(kKindsWindowCaption));
  resize(900, 640);
  auto* box = new QVBoxLayout(this);
  kinds_ = new grid::Pgfg(session, env.messages, "ftrancfg_k", this);
  users_ = new grid::Pgfg(session, env.messages, "ftrancfg_u", this);
  box->addWidget(kinds_, 3);
  box->addWidget(users_, 2);
  auto* buttons = new QHBoxLayout;
  policy_ = new QPushButton("Operatii protejate", this);
  policy_->setObjectName("cmd_policy");
  buttons->addWidget(policy_);
  buttons->addStretch();
  box->addLayout(buttons);

  const bool r = root();
  for (grid::Pgfg* g : {kinds_, users_}) {
    g->user_level = env.user_level;
    g->rights = env.rights;
    g->query().set_folder(std::filesystem::temp_directory_path());
  }
  kinds_->grsource = "fetr";
  kinds_->fillarray("", "cdetr", "cdetr", 32);
  kinds_->fillarray("", "cdotr", "cdotr", 32);
  kinds_->fillarray("", "detr", "FelTran", 111);
  kinds_->fillarray("", "dotr", "Doc", 93);
  kinds_->fillarray("", "tipd", "plaja", 93);
  kinds_->fillarray("", "ulevel", "Nivel", 23, r, ".");
  for (const char* f : {"vldat", "astazi", "vlbloc", "initial"}) kinds_->fillarray("", f, f, 45, r);
  // The level goes through set_kind_level, which gets the user's own level; an absent one is
  // passed as 0, which is not root's 1. Every other column asks for root here. A value that is not
  // a number is refused, and after a successful write the grid is read again.
  kinds_->t_valid = [this](grid::HostCall& call) {
    if (call.control_source.find("ulevel") == std::string::npos) return root();
    rt::WorkArea* fetr = session_.area("fetr");
    if (!fetr || !call.value.is_number()) return false;
    rt::Status st =
        shell::set_kind_level(*fetr, call.value.as_int(), this->env().user_level.value_or(0));
    if (!st && messages()) messages()->ww(-1, st.error().message);
    if (st && kinds_->model()) kinds_->model()->reload();
    return st.is_ok();
  };
  users_->grsource = "usersft";
  users_->fillarray("", "name", "Nume", 100);
  users_->fillarray("", "level", "Nivel", 30);
  users_->fillarray("", "ok", "Ok", 30, r);
  users_->fillarray("", "users.ugrup", "ugrup", 30);
  users_->fillarray("", "users.ppdir", "ppdir", 30);
  users_->t_valid = [this](grid::HostCall&) { return root(); };
  kinds_->tba().setText("TRANZACTII/DOCUMENTE");
  users_->tba().setText("UTILIZATORI");

  connect(&kinds_->cmd_maximize(), &QToolButton::clicked, this,
          [this] { users_->setVisible(!kinds_->maximized()); });
  connect(policy_, &QPushButton::clicked, this, [this] {
    rt::UseOptions o;
    o.alias = "policy";
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Shared;
    // Opening and browsing policy can change the selected work area, so it is noted here and
    // selected again at the end.
    const int selected = session_.selected();
    auto p = session_.use(policy_path_, o);
    if (!p) {
      if (messages()) messages()->ww(-1, p.error().message);
      return;
    }
    {
      // The block destroys the browse window before policy is closed beneath it.
      FormEnv e = this->env();
      grid::Frmgw w(e, session_, hosts_, "policy", this);
      w.grsource = "policy";
      w.fullwidth = w.fullheight = true;
      w.fillarray("", "prog", "program", 100);
      w.fillarray("", "level", "nivel", 30, root());
      w.fillarray("", "expl", "Descriere", 200);
      (void)grid::br_fgw(w, "OPERATII PROTEJATE CU PAROLA");
    }
    (void)session_.close("policy");
    (void)session_.select(selected);
  });
}

void KindsPerUserWindow::showEvent(QShowEvent* e) {
  Frm::showEvent(e);
  // Qt sends a show event each time the window is shown; the flag keeps a later one from setting
  // up the grids and connecting the signal twice.
  if (!activated_) activate_grids();
}

// The order matters: both grids are initialised, kind_changed then limits usersft to the current
// kind, and activation follows, so the lower grid starts with the right rows.
void KindsPerUserWindow::activate_grids() {
  activated_ = true;
  for (grid::Pgfg* g : {kinds_, users_}) g->init();
  kind_changed();
  kinds_->activate();
  users_->activate();
  if (grid::GridModel* m = users_->model()) {
    for (int i = 0; i < m->columns(); ++i) m->set_forecolor(i, std::string(kGrey));
  }
  // Connected after activation, since a Qt view gets a new selection model whenever its model is
  // set, and a connection to the earlier one would no longer follow the grid.
  if (QItemSelectionModel* sel = kinds_->grd1().selectionModel()) {
    connect(sel, &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
      // The record of fetr must stand on the new row first, because kind_changed takes the key and
      // the title from the current record.
      if (kinds_->model() && now.isValid()) (void)kinds_->model()->move_to(now.row());
      kind_changed();
    });
  }
}

void KindsPerUserWindow::kind_changed() {
  rt::WorkArea* fetr = session_.area("fetr");
  rt::WorkArea* ft = session_.area("usersft");
  if (!fetr || !ft) return;
  // With no kind to stand on, the key is five 0xFF characters. The listed kinds begin with a
  // letter from a to z, so this key matches none of them and the lower grid is empty.
  if (fetr->eof()) {
    (void)ft->set_key(rt::Value::character(std::string(5, '\xff')));
    users_->tba().setText("UTILIZATORI");
  } else {
    (void)ft->set_key(rt::Value::character(kind_key(*fetr)));
    users_->tba().setText(to_q(text_of(*fetr, "detr") + "-" + text_of(*fetr, "dotr")));
  }
  (void)ft->go_top();
  // During the first call, before activation, there may be no model yet.
  if (users_->model()) users_->model()->reload();
}

rt::Status ftrancfg(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                    const KindsSetup& setup) {
  session.close_all();
  // The common way out on an error: it shows the message, closes the tables opened so far and
  // hands the error back.
  auto fail = [&](const rt::Error& e) -> rt::Status {
    if (env.messages) env.messages->ww(-1, e.message);
    session.close_all();
    return e;
  };
  // Checked before the sync, which takes the messages by reference; without them fail could show
  // nothing either.
  if (!env.messages) return rt::Error(rt::err::kFunctionArgument, "ftrancfg: no messages");
  auto synced = shell::usersft_sync(session, *env.messages, setup.users_folder, setup.fetr_path);
  if (!synced) return fail(synced.error());
  const std::string base = data::with_trailing_separator(setup.users_folder);
  if (synced->created) {  // the new table is shown once as it was made
    // The table is opened for this one browse and closed after it, so that it can be opened again
    // below under the same alias with its order.
    rt::UseOptions o;
    o.alias = "usersft";
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Shared;
    auto t = session.use(base + "usersft.dbf", o);
    if (!t) return fail(t.error());
    {
      grid::Frmgw w(env, session, hosts, "usersft");
      w.grsource = "usersft";
      for (const char* f : {"name", "cdetr", "cdotr", "ulevel", "level", "ok"}) {
        w.fillarray("", f, f, 60);
      }
      (void)grid::br_fgw(w, "usersft");
    }
    (void)session.close("usersft");
  }
  // The orders are part of the design: ccn is what kind_key's five characters are matched against,
  // and ln is what the relation looks up.
  auto use = [&](const std::string& path, const char* alias, const char* order) {
    rt::UseOptions o;
    o.alias = alias;
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Shared;
    o.order = order;
    return session.use(path, o);
  };
  auto users = use(base + "users.dbf", "users", "ln");
  if (!users) return fail(users.error());
  auto ft = use(base + "usersft.dbf", "usersft", "ccn");
  if (!ft) return fail(ft.error());
  auto fetr = use(setup.fetr_path, "fetr", "");
  if (!fetr) return fail(fetr.error());
  // Keeps users on the row of the current usersft record, which feeds the columns users.ugrup and
  // users.ppdir. Level 2 and name ana look up a key beginning "2ana".
  if (rt::Status st = (*ft)->set_relation("STR(level,1)+name", "users"); !st) {
    return fail(st.error());
  }
  // Lets "ab" through but not "AB", whose first letter is a capital, nor "ic1", which begins with
  // ic. The go_top after it puts the record on the first kind that passes.
  if (rt::Status st = (*fetr)->set_filter(
          "LEFT(cdetr,1) >= 'a' AND LEFT(cdetr,1) <= 'z' AND NOT LEFT(cdetr,2) == 'ic'");
      !st) {
    return fail(st.error());
  }
  (void)(*fetr)->go_top();
  {
    KindsPerUserWindow w(env, session, hosts, setup.policy_path);
    w.set_kind(Frm::Kind::Modal);
    w.exec();
    // The row being edited when the window closed is written, not dropped with the buffer.
    for (const char* alias : {"fetr", "usersft"}) {
      // An area that is gone or has no buffering has nothing to write. A failed write is shown and
      // the loop goes on, so the other table still gets its turn.
      rt::WorkArea* a = session.area(alias);
      if (!a || a->buffering() == rt::Buffering::None) continue;
      auto done = a->tableupdate(1);
      if (!done) env.messages->ww(-1, done.error().message);
    }
  }
  // The shared opens must end before the pack, which needs usersft alone.
  session.close_all();
  shell::pack_marked(session, *env.messages, base + "usersft.dbf");
  session.close_all();
  return {};
}

}  // namespace ui

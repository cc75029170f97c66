/*
 * Shows the two text-style list dialogs and sets up the tables, period and callbacks they run on.
 * A shared base window builds the period, filter and button rows and moves data both ways:
 * take_dates() copies the date boxes into the dialog object, refresh() writes the object's state
 * back to the widgets. text_list() opens extra aliases, remembers the state of the tables,
 * prepares the list environment and then runs one of the two windows. Destructors put the tables
 * back on every way out.
 */
#include "ui/lists/dialogs/text_list_windows.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>

#include "lib/values/text_helpers.h"
#include "lists/dialogs/caller_scope.h"
#include "lists/lc/list_query.h"
#include "output/report_join.h"
#include "ui/base/display/date_text.h"
#include "ui/base/display/qt_text.h"
#include "ui/lists/flt_browse.h"
#include "ui/lists/flt_dialog.h"
#include "ui/output/listing_window.h"
#include "ui/output/qt_page_device.h"

namespace ui {

namespace {

rt::Date date_of(const QLineEdit* box) {
  // Text that gives no date becomes a default rt::Date, without a message.
  return box_date_of(box->text().toStdString()).value_or(rt::Date());
}

QLineEdit* read_only(const std::string& name, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(to_q(name));
  e->setReadOnly(true);
  return e;
}

// An option group of `captions` (values 1..n) under `name`.
QButtonGroup* options(QWidget* parent, QHBoxLayout* row, const char* name,
                      std::initializer_list<const char*> captions, int current) {
  auto* group = new QButtonGroup(parent);
  group->setObjectName(name);
  int id = 0;
  for (const char* c : captions) {
    auto* b = new QRadioButton(c, parent);
    // The name and the group id share one counter from 1: "ltip" gives "ltip1" and "ltip2". A
    // `current` outside 1..n leaves no button checked.
    b->setObjectName(QString("%1%2").arg(name).arg(++id));
    b->setChecked(id == current);
    group->addButton(b, id);
    row->addWidget(b);
  }
  return group;
}

}  // namespace

TextListWindow::TextListWindow(lists::TextListDialog& d, const char* name, const char* caption,
                               QWidget* parent)
    : QDialog(parent), d_(d) {
  setObjectName(name);
  setWindowTitle(caption);
  setModal(true);
}

// Widgets are found by object name, and an unknown name gives null. take_dates() and refresh() use
// the result unchecked, so a derived window must call add_period() and add_filter() before either
// can run.
QLineEdit* TextListWindow::field(const char* name) const { return findChild<QLineEdit*>(name); }
QCheckBox* TextListWindow::check(const char* name) const { return findChild<QCheckBox*>(name); }
QPushButton* TextListWindow::button(const char* name) const {
  return findChild<QPushButton*>(name);
}

void TextListWindow::add_period(QGridLayout* grid, int row) {
  grid->addWidget(new QLabel("De la:", this), row, 0);
  auto* dat1 = new QLineEdit(this);
  dat1->setObjectName("dat1");
  grid->addWidget(dat1, row, 1);
  grid->addWidget(new QLabel("pina la:", this), row, 2);
  auto* dat2 = new QLineEdit(this);
  dat2->setObjectName("dat2");
  grid->addWidget(dat2, row, 3);
  for (QLineEdit* e : {dat1, dat2})
    connect(e, &QLineEdit::editingFinished, this, [this] { take_dates(); });
}

void TextListWindow::add_filter(QGridLayout* grid, int row) {
  int col = 0;
  for (const char* name : {"tiplopa", "denlopa", "dengrup", "denmat"})
    grid->addWidget(read_only(name, this), row, col++);
  auto* filtre = new QPushButton("Filtre", this);
  filtre->setObjectName("filtre");
  filtre->setAutoDefault(false);
  grid->addWidget(filtre, row + 1, 0);
  // Typed dates are stored first, because refresh() overwrites both date boxes from the dialog
  // object and would otherwise discard them.
  connect(filtre, &QPushButton::clicked, this, [this] {
    take_dates();
    d_.sfltv();
    refresh();
  });
}

// `run` gets 1 for "Start" and 2 for "Renunta". Both handlers hold their own copy, so the caller's
// function object may be a temporary. "Start" stores the dates before running and refreshes
// afterwards, as the run may change what is shown; "Renunta" stores nothing and closes the window.
void TextListWindow::add_buttons(QGridLayout* grid, int row, std::function<void(int)> run) {
  auto* buttons = new QHBoxLayout;
  auto* start = new QPushButton("Start", this);
  start->setObjectName("start");
  start->setDefault(true);
  auto* renunta = new QPushButton("Renunta", this);
  renunta->setObjectName("renunta");
  renunta->setAutoDefault(false);
  buttons->addWidget(start);
  buttons->addWidget(renunta);
  grid->addLayout(buttons, row, 0, 1, 4);
  connect(start, &QPushButton::clicked, this, [this, run] {
    take_dates();
    run(1);
    refresh();
  });
  connect(renunta, &QPushButton::clicked, this, [this, run] {
    run(2);
    reject();
  });
}

void TextListWindow::take_dates() {
  d_.dat1 = date_of(field("dat1"));
  d_.dat2 = date_of(field("dat2"));
}

void TextListWindow::refresh() {
  field("dat1")->setText(to_q(box_date_text(d_.dat1)));
  field("dat2")->setText(to_q(box_date_text(d_.dat2)));
  const lists::TextFilterVars& f = d_.filter();
  field("tiplopa")->setText(to_q(f.tiplopa));
  field("denlopa")->setText(to_q(f.denlopa));
  field("dengrup")->setText(to_q(f.dengrup));
  field("denmat")->setText(to_q(f.denmat));
}

TotrecanWindow::TotrecanWindow(lists::Totrecan& d, QWidget* parent)
    : TextListWindow(d, "totrecan", lists::Totrecan::kCaption, parent), r_(d) {
  auto* grid = new QGridLayout(this);
  add_period(grid, 0);
  grid->addWidget(new QLabel("Pt furn:", this), 1, 0);
  auto* furn = new QLineEdit(this);
  furn->setObjectName("furn");
  grid->addWidget(furn, 1, 1, 1, 2);
  auto* totf = new QCheckBox("toti", this);
  totf->setObjectName("totf");
  totf->setStatusTip(lists::Totrecan::kTotfMessage);
  totf->setChecked(d.totf);
  grid->addWidget(totf, 1, 3);
  add_filter(grid, 2);
  auto* row = new QHBoxLayout;
  QButtonGroup* ltip = options(this, row, "ltip", {"debit", "credit"}, d.ltip);
  grid->addLayout(row, 4, 0, 1, 4);
  add_buttons(grid, 5, [this](int b) { r_.recanv(b); });

  connect(furn, &QLineEdit::editingFinished, this, [this, furn] {
    // Only text typed by the user starts a lookup. Passing through the field unchanged leaves the
    // supplier as it is, and the refresh then replaces the typed text with the one held by the
    // dialog.
    if (furn->isModified()) r_.find_supplier(furn->text().toStdString());
    furn->setModified(false);
    refresh();
  });
  connect(totf, &QCheckBox::toggled, this, [this](bool on) {
    // The flag is stored before totfv() is called, so that call works with the new state.
    r_.totf = on;
    r_.totfv();
  });
  connect(ltip, &QButtonGroup::idClicked, this, [this](int id) { r_.ltip = id; });
  // Called last, once the widgets it looks up by name exist.
  refresh();
}

void TotrecanWindow::refresh() {
  TextListWindow::refresh();
  // Upper case is for display only; the dialog's own value is not changed.
  field("furn")->setText(to_q(r_.furn).toUpper());
}

TotorWindow::TotorWindow(lists::Totor& d, QWidget* parent)
    : TextListWindow(d, "totor", lists::Totor::kCaption, parent), o_(d) {
  auto* grid = new QGridLayout(this);
  add_period(grid, 0);
  add_filter(grid, 1);
  grid->addWidget(new QLabel("La:", this), 3, 0);
  auto* lopad = new QLineEdit(this);
  lopad->setObjectName("lopad");
  grid->addWidget(lopad, 3, 1);
  auto* tsc = new QCheckBox("cli", this);
  tsc->setObjectName("tsc");
  tsc->setStatusTip(lists::Totor::kTscMessage);
  tsc->setChecked(d.tsc);
  grid->addWidget(tsc, 3, 2);
  auto* totld = new QCheckBox("toti", this);
  totld->setObjectName("totld");
  totld->setStatusTip(lists::Totor::kTotldMessage);
  totld->setChecked(d.totld);
  grid->addWidget(totld, 3, 3);
  auto* ord_row = new QHBoxLayout;
  QButtonGroup* ord = options(this, ord_row, "ord", {"cronologic", "totalizat", "detaliat"}, d.ord);
  grid->addLayout(ord_row, 4, 0, 1, 4);
  auto* tt_row = new QHBoxLayout;
  // Kept as a member because refresh() goes through its buttons; it must be set before the first
  // refresh at the end of this constructor.
  tt_ = options(this, tt_row, "tt", {"dest", "prod", "prod(m)"}, d.tt);
  grid->addLayout(tt_row, 5, 0, 1, 4);
  add_buttons(grid, 6, [this](int b) { o_.totorv(b); });

  connect(lopad, &QLineEdit::editingFinished, this, [this, lopad] {
    if (lopad->isModified()) o_.find_destination(lopad->text().toStdString());
    lopad->setModified(false);
    refresh();
  });
  connect(tsc, &QCheckBox::toggled, this, [this](bool on) {
    o_.tsc = on;
    refresh();
  });
  connect(totld, &QCheckBox::toggled, this, [this](bool on) {
    o_.totld = on;
    o_.totldv();
  });
  // A new order calls refresh() so that tt_enabled() is asked again and the "tt" buttons follow;
  // the "tsc" box does the same.
  connect(ord, &QButtonGroup::idClicked, this, [this](int id) {
    o_.ord = id;
    refresh();
  });
  connect(tt_, &QButtonGroup::idClicked, this, [this](int id) { o_.tt = id; });
  refresh();
}

void TotorWindow::refresh() {
  TextListWindow::refresh();
  field("lopad")->setText(to_q(o_.lopad).toUpper());
  for (QAbstractButton* b : tt_->buttons()) b->setEnabled(o_.tt_enabled());
}

void text_list(ListeCommandEnv env, const std::string& host, const std::string& rpath,
               lists::ListSource& source) {
  rt::Session& s = env.session;
  shell::App& app = env.app;
  // The destination places and the client dealers beside the tables of the list; the articles
  // and the supplier dealers that the pickers of the filter dialog browse.
  std::vector<std::string> again;
  for (const auto& [table, alias] : {std::pair<const char*, const char*>{"lopa", "lopad"},
                                     {"cli", "dcli"},
                                     {"fismat", "fma"},
                                     {"fur", "dfur"}}) {
    // A table that is not open is skipped, and so is an alias already in use. Only aliases opened
    // here enter `again`, so one that another window opened is not closed at the end.
    rt::WorkArea* w = s.area(table);
    if (!w || s.used(alias)) continue;
    if (s.use(w->dbf(), rt::UseOptions::again_in_free_area(alias, rt::dbf::OpenMode::Shared)))
      again.push_back(alias);
  }
  // Declared before Restore and therefore destroyed after it: the order and relations of `lopad`
  // are put back while that alias is still open.
  struct Close {
    rt::Session& s;
    std::vector<std::string>& aliases;
    ~Close() {
      for (const std::string& a : aliases) (void)s.close(a);
    }
  } close{s, again};
  // Tables another window had open get back their order and relations afterwards.
  struct Kept {
    std::string alias, order;
    std::vector<rt::Relation> relations;
  };
  struct Restore {
    rt::Session& s;
    int selected;
    std::vector<Kept> kept;
    ~Restore() {
      for (const Kept& k : kept) {
        // An area closed in the meantime is skipped. For the others the present relations are
        // cleared before the kept ones are set, so none added here remain.
        rt::WorkArea* w = s.area(k.alias);
        if (!w) continue;
        (void)w->close_index_files();
        (void)w->set_order(k.order);
        w->clear_relations();
        for (const rt::Relation& r : k.relations) (void)w->set_relation(r.expression, r.target);
      }
      (void)s.select(selected);
    }
  } restore{s, s.selected(), {}};
  // The snapshot has to come before prepare_list_env() and the dialogs, which work on these same
  // areas.
  for (const char* alias : {"fisdoc", "tran", "fur", "lopad", "fismat"})
    if (rt::WorkArea* w = s.area(alias))
      restore.kept.push_back({alias, w->order(), w->relations()});
  if (rt::Status st = lists::prepare_list_env(s, host); !st.is_ok()) {
    env.messages.warn(st.error().message);
    // Returning here still runs both destructors, so the aliases are closed and the tables
    // restored.
    return;
  }
  // "rean" gives the kind "re"; any other host gives "ts".
  const std::string kind = host == "rean" ? "re" : "ts";
  lists::ListFilter period(host == "rean" ? "rean" : "ts", sql::ServerKind::Native);
  period.set_fetr(kind);
  // Runs before the period's two dates are copied into the environment below.
  lists::d12(period, source, false);
  (void)s.select("fisdoc");

  QtPageDevice device(env.parent, s.settings().code_page);
  output::ReportContext context = output::command_report_context(app, s, env.messages, device);
  FormEnv form_env;
  form_env.messages = &env.messages;
  form_env.user_level = app.ulevel();
  FltBrowse browse(form_env, s, env.hosts);
  browse.user_type = lib::trimmed(app.get("usertype").text());
  lists::TextListEnv tenv{
      s, env.messages, context.session_folder, kind, period.dat1(), period.dat2(), {}, {}};
  tenv.lis = [&](const lists::TextListing& l, rt::Resolver& scope) {
    output::LisCaller caller;
    caller.rpath = rpath;
    caller.repof = l.repof;
    caller.range = l.range;
    caller.msg = l.msg;
    caller.lla = l.lla;
    caller.alias = l.alias;
    // Keeps the dialog's variables within reach of the session for as long as the listing window
    // runs, and ends with this callback.
    lists::CallerScope own(s, scope);
    output::Lis lis(caller, output::report_run(context), env.messages);
    LisWindow w(lis, QApplication::activeWindow());
    w.exec();
  };
  tenv.flt = [&](const std::string& fhost, const std::string& cond, lists::TextFilterVars& vars) {
    lists::TextFilter filter(s, vars, fhost);
    // The filter's own dnk is replaced only when the macro has a value.
    if (const std::string dnk = app.key_macros().get("dnk"); !dnk.empty()) filter.dnk = dnk;
    // `browse` serves all calls, but each filter lives for a single one, so it is attached anew
    // every time.
    browse.attach(filter);
    FltDialog dialog(form_env, filter, QApplication::activeWindow());
    return filter.run(cond, dialog);
  };
  if (host == "rean") {
    // The dialog object is declared before its window, which refers to it, and so is destroyed
    // after it.
    lists::Totrecan d(tenv);
    TotrecanWindow w(d, env.parent);
    w.exec();
  } else {
    lists::Totor d(tenv);
    TotorWindow w(d, env.parent);
    w.exec();
  }
}

}  // namespace ui

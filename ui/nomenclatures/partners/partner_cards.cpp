/*
 * Runs the partner card: a list of clients or suppliers, and for the chosen row a window with its
 * documents and its deletion. cartipart() loops between list and card until the list is left,
 * querying again on a server so that a deleted partner is gone. The card hands both tasks to
 * nom::cli_ster(), giving it a list window that calls back into the card when a document is to be
 * shown. The environment is built once in cartipart() and shared by reference with the cards it
 * opens.
 */
#include "ui/nomenclatures/partners/partner_cards.h"

#include <fmt/format.h>

#include <QApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/sql/commands/sqcmd.h"
#include "data/table_opening/folder_roles.h"
#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"
#include "shell/back_end/firm_catalogue.h"
#include "ui/base/display/qt_text.h"
#include "ui/grid/windows/doc_window.h"
#include "ui/base/dialogs/menu_popups.h"
#include "ui/nomenclatures/partners/partner_documents_window.h"

namespace ui {

namespace {

// Shared by clients and suppliers, so a list left open under it is closed before a new one starts.
constexpr const char* kListAlias = "cartipart";

// The name serves twice, as the table to list and as the argument in the menu command's text.
const char* table_of(nom::PartnerKind kind) {
  return kind == nom::PartnerKind::Client ? "cli" : "fur";
}

FormEnv form_env(PartnerCardEnv& env) {
  FormEnv f;
  f.messages = &env.messages;
  f.user_level = env.ulevel;
  return f;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(QString::fromLatin1(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  // Buttons in a QDialog are auto-default otherwise, and Enter in a box could press one, deletion
  // included.
  b->setAutoDefault(false);
  return b;
}

QLineEdit* shown_box(QWidget* parent, const char* name, const std::string& text) {
  auto* e = new QLineEdit(to_q(text), parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setReadOnly(true);
  return e;
}

}  // namespace

PartnerCardWindow::PartnerCardWindow(PartnerCardEnv& env, nom::PartnerKind kind, int codi,
                                     std::string denu, QWidget* parent)
    : QDialog(parent), env_(env), kind_(kind), codi_(codi), denu_(std::move(denu)) {
  setObjectName("cartepart");
  setWindowTitle(kind == nom::PartnerKind::Client ? "CLIENT" : "FURNIZOR");
  setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint & ~Qt::WindowMinimizeButtonHint);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Cod", this), 0, 0);
  grid->addWidget(shown_box(this, "codi", std::to_string(codi_)), 0, 1);
  grid->addWidget(new QLabel("Denumire", this), 1, 0);
  grid->addWidget(shown_box(this, "denu", lib::trimmed(denu_)), 1, 1);
  auto* row = new QHBoxLayout;
  QPushButton* docs = button(this, "cmdDocumente", "Documente");
  QPushButton* del = button(this, "cmdStergere", "Stergere");
  QPushButton* quit = button(this, "cmdRenunta", "Renunta");
  // Both tasks are offered on a server only; with local tables the card just shows code and name.
  docs->setEnabled(env_.on_server);
  del->setEnabled(env_.on_server);
  row->addWidget(docs);
  row->addWidget(del);
  row->addStretch();
  row->addWidget(quit);
  grid->addLayout(row, 2, 0, 1, 2);
  connect(docs, &QPushButton::clicked, this, [this] { documente(); });
  connect(del, &QPushButton::clicked, this, [this] { stergere(); });
  connect(quit, &QPushButton::clicked, this, [this] { reject(); });
  resize(420, sizeHint().height());
}

// Defined here, where the window types owned by list_ and docs_ are complete.
PartnerCardWindow::~PartnerCardWindow() = default;

void PartnerCardWindow::run() {
  // Not exec(): hiding the card while a document shows would end exec()'s loop.
  setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  // finished comes from accept() and reject() but not from hide(), so the loop lives on while the
  // card is hidden.
  connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
  show();
  loop.exec();
}

// Each call replaces list_, and the result refers to it, so an environment must not be used after
// the next call.
nom::PartnerDeletionEnv PartnerCardWindow::deletion_env() {
  list_ = std::make_unique<PartnerDocumentsWindows>(form_env(env_), env_.session, env_.hosts, this);
  list_->show_document = [this](const nom::ListedDocument& d, nom::PartnerKind) {
    show_document(d);
  };
  nom::PartnerDeletionEnv e{
      env_.sql, env_.messages, env_.passwords, *list_, env_.on_server, env_.datacreat, {}};
  // Qt stacks override cursors, so each switch on needs its switch off.
  e.wait_pointer = [](bool on) {
    if (on) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
      QApplication::restoreOverrideCursor();
    }
  };
  return e;
}

// Same routine as for deletion, with the flag set to true; its result is not used and the card
// stays open.
void PartnerCardWindow::documente() {
  nom::PartnerDeletionEnv e = deletion_env();
  (void)nom::cli_ster(e, kind_, codi_, true, denu_);
  // The document windows were built for a list of this run. Kept longer, they could be matched by
  // address with a later list.
  docs_.reset();
}

// Levels 1 and 2 may delete, others get a message and nothing runs. Success closes the card, which
// ends run() and brings the list back; otherwise the card stays open after a warning.
void PartnerCardWindow::stergere() {
  if (env_.ulevel != 1 && env_.ulevel != 2) {
    env_.messages.ww(-1, fmt::format("Operatie interzisa pt nivelul {}. ", env_.ulevel));
    return;
  }
  nom::PartnerDeletionEnv e = deletion_env();
  const bool done = nom::cli_ster(e, kind_, codi_, false, denu_);
  docs_.reset();
  if (done) {
    accept();
  } else {
    env_.messages.warn(std::string(kOperatiaNuSaEfectuat));
  }
}

void PartnerCardWindow::show_document(const nom::ListedDocument& doc) {
  // The document's window belongs to the list's form set, so that the open list lets it be
  // used.
  QWidget* list = QApplication::activeModalWidget();
  // Windows are reused while the same list is up and rebuilt when another one is active.
  if (!docs_ || docs_parent_ != list) {
    grid::DocViews views;
    const nom::PartnerKind kind = kind_;
    // Reads pending_ when called, not when created, so one set of windows can serve document after
    // document. A kind without a view falls back to "denu".
    auto lines = [this, kind](std::string_view alias) -> rt::Status {
      const auto view = grid::doc_kind_view(pending_.fetr);
      return nom::document_lines(env_.sql, kind, pending_, view ? view->efld : "denu", alias);
    };
    views.open = [lines](std::string_view, std::string_view alias) { return lines(alias); };
    views.requery = lines;
    docs_ = std::make_unique<grid::DocWindows>(form_env(env_), env_.session, env_.hosts,
                                               std::move(views), list);
    docs_parent_ = list;
  }
  // Must come before shdoc(), since the lines are fetched for the document held here.
  pending_ = doc;
  hide();
  auto shown = docs_->shdoc({doc.fetr, doc.fldo, doc.nrdo});
  // Shown again without taking the focus from the list.
  setAttribute(Qt::WA_ShowWithoutActivating, true);
  show();
  setAttribute(Qt::WA_ShowWithoutActivating, false);
  if (!shown) env_.messages.warn(shown.error().message);
  if (list) list->activateWindow();
}

// Returns when the user leaves the list or when it cannot be shown. On a server a connection is
// tried first, and without one nothing is opened.
void cartipart(shell::App& app, shell::Program& program, rt::Session& session,
               lib::Messages& messages, const grid::HostRegistry& hosts, nom::PartnerKind kind,
               QWidget* parent) {
  hide_menu_popups();
  const bool server = app.issqs();
  sql::SQS* sqs = server ? program.services().sqs.get() : nullptr;
  if (server) {
    // The result is dropped because the next line checks the connection itself.
    if (sqs && !sqs->connection()) (void)sqs->doconnect();
    if (!sqs || !sqs->connection()) {
      messages.warn("Serverul firmei nu raspunde: partenerii nu se pot lista acum.");
      return;
    }
  }
  PartnerCardEnv env{session, messages, hosts, sql::SqcmdEnv{session, messages, sqs},
                     {},      server,   false, app.ulevel()};
  if (server) env.datacreat = shell::server_profile(app).datacreat;
  env.passwords.main_program = true;
  env.passwords.ulevel = env.ulevel;
  // The policy is looked up at the moment a password is needed; when there is none, the answer is
  // a refusal.
  env.passwords.plcy_pw = [&program](const data::PwCall& call) {
    shell::Policy* p = program.plcy();
    return p != nullptr && p->pw(call);
  };
  const std::string table = table_of(kind);
  const std::string title = kind == nom::PartnerKind::Client ? "CLIENTI" : "FURNIZORI";
  const auto close_list = [&session] {
    if (session.used(kListAlias)) (void)session.close(kListAlias);
  };
  close_list();
  for (;;) {
    // The list as the partners are now: after a card it comes back without a deleted row.
    if (server) {
      auto r = sql::sqcmd(env.sql,
                          fmt::format("select codi, denu, codf, loca from {} order by denu", table),
                          std::string("[") + kListAlias + "]");
      // Exits from the loop use break, not return, so that the list is closed below.
      if (!r.command->ok()) break;
    } else if (!session.used(kListAlias)) {
      auto opened =
          session.use(app.folder(data::FolderRole::dpath) + table + ".dbf",
                      rt::UseOptions::again_in_free_area(kListAlias, rt::dbf::OpenMode::Shared));
      if (!opened) {
        messages.warn(opened.error().message);
        break;
      }
    }
    grid::Wbr1 list(form_env(env), session, hosts, kListAlias, kListAlias, parent);
    list.p.title = title;
    list.close_on_enter = true;
    if (!list.init("(codi,denu,codf,loca)") || !list.show_modal()) break;
    rt::WorkArea* area = session.area(kListAlias);
    // An empty list stands at its end and has no row to make a card from.
    if (!area || area->eof()) break;
    const auto codi = area->value("codi");
    const auto denu = area->value("denu");
    if (!codi || !denu) break;
    PartnerCardWindow card(env, kind, static_cast<int>(codi->as_int()), denu->text(), parent);
    card.run();
  }
  close_list();
}

// Registers one command per kind. The references are captured, so program, session, messages and
// the rest must outlive the commands; kind is copied, as the loop variable is gone by then.
void add_partner_cards_command(shell::Program& program, shell::App& app, rt::Session& session,
                               lib::Messages& messages, const grid::HostRegistry& hosts,
                               QWidget* parent) {
  for (const auto kind : {nom::PartnerKind::Client, nom::PartnerKind::Supplier}) {
    program.commands().add(fmt::format("do cartipart with '{}'", table_of(kind)),
                           [&program, &app, &session, &messages, &hosts, kind, parent] {
                             cartipart(app, program, session, messages, hosts, kind, parent);
                           });
  }
}

}  // namespace ui

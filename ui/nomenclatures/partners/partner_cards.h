// The partner cards as far as a partner's documents and its deletion reach them.
//
// ui::PartnerCardWindow (`cartepart`), titled "CLIENT" or "FURNIZOR": the partner's code and
// name (read only) and the buttons "Documente", "Stergere" and "Renunta" (also Esc). The first
// two are enabled on the server only.
// - "Documente": the list of the partner's documents (nom::cli_ster, list only).
// - "Stergere": users of level 1 or 2 only, otherwise "Operatie interzisa pt nivelul <level>. ";
//   the deletion of nom::cli_ster for the card's code; done, the card closes; not done,
//   "Operatia nu s-a efectuat" and the card stays.
// - While the documents are counted the wait pointer shows. A right click on a row of the list
//   hides the card, shows that document's lines in a window of the list's form set (shdoc), and
//   shows the card again; the list keeps the focus.
//
// ui::add_partner_cards_command: the menu commands "do cartipart with 'cli'" and
// "do cartipart with 'fur'": the list of the firm's clients or suppliers ("CLIENTI",
// "FURNIZORI": code, name, fiscal code, locality, by name); "Ok" or Enter opens the card of the
// row, and after the card the list comes back with the rows as they are then; "Renunta" or Esc
// ends. On the server the list is the server's rows; on local tables the firm's table.
//
// Object names for tests: "codi", "denu", "cmdDocumente", "cmdStergere", "cmdRenunta"; the list
// is "cartipart".
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "lib/messages/messages.h"
#include "nomenclatures/partners/partner_deletion.h"
#include "runtime/session/session.h"
#include "shell/session/app.h"
#include "shell/startup/login_loop.h"
#include "ui/base/forms/frm.h"
#include "ui/grid/grid_widget/host_registry.h"

class QPushButton;

namespace grid {
class DocWindows;
}

namespace ui {

class PartnerDocumentsWindows;

inline constexpr std::string_view kOperatiaNuSaEfectuat = "Operatia nu s-a efectuat";

struct PartnerCardEnv {
  rt::Session& session;
  lib::Messages& messages;
  const grid::HostRegistry& hosts;
  sql::SqcmdEnv sql;
  data::OperationPasswords passwords;
  bool on_server = false;
  bool datacreat = false;
  int ulevel = 0;
};

class PartnerCardWindow : public QDialog {
 public:
  PartnerCardWindow(PartnerCardEnv& env, nom::PartnerKind kind, int codi, std::string denu,
                    QWidget* parent = nullptr);
  ~PartnerCardWindow() override;

  // Shows the card modally until it closes ("Renunta", Esc, or a deletion done).
  void run();

  void documente();
  void stergere();
  // The document a right click on the list names: the card hidden while it is shown.
  void show_document(const nom::ListedDocument& doc);

 private:
  nom::PartnerDeletionEnv deletion_env();

  PartnerCardEnv& env_;
  nom::PartnerKind kind_;
  int codi_;
  std::string denu_;
  std::unique_ptr<PartnerDocumentsWindows> list_;
  std::unique_ptr<grid::DocWindows> docs_;
  nom::ListedDocument pending_;  // the document the next window opens on
  QWidget* docs_parent_ = nullptr;
};

// The list of the partners of `kind` with their cards, until it is left.
void cartipart(shell::App& app, shell::Program& program, rt::Session& session,
               lib::Messages& messages, const grid::HostRegistry& hosts, nom::PartnerKind kind,
               QWidget* parent);

void add_partner_cards_command(shell::Program& program, shell::App& app, rt::Session& session,
                               lib::Messages& messages, const grid::HostRegistry& hosts,
                               QWidget* parent);

}  // namespace ui

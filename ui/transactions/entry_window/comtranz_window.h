// ui_tr::run_comtranz: the document-entry window as the program opens it ("Tranzactii"). One
// call builds the whole window over the firm's open tables and runs it: the entry session
// (`comtranz`, with the flow pages' object `pgtrd`), the kinds' transaction objects, the
// engine over the entry state, the form's rules, the form set with its line pages, the lines
// grid of each kind (with its screen configuration), the automatic lines page, the host
// procedures the lookups call, the line calculators and the print hub behind "\<Listare", whose
// sale invoices go through the invoice print driver and its dialog "LISTARE FACTURA" (with the
// final-number window before a printer print). The window is shown modally; when it closes
// everything it made is released, in reverse order.
//
// The firm's tables (lines, headers, stock, articles, kinds) must be open in `session` under
// their usual aliases before the call. With a server link the engine and the lines grid work
// on the SQL back end. The function adds no rule of its own: every component keeps its own.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/network/network_status.h"
#include "data/passwords/operation_passwords.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "transactions/auto_docs/auto_docs.h"
#include "transactions/engine/engine.h"
#include "transactions/form/entry_form.h"
#include "transactions/transaction_objects/tr_object.h"
#include "ui/grid/grid_form/grid_server.h"
#include "ui/grid/grid_widget/host_registry.h"

class QWidget;

namespace output {
class PageDevice;
}
namespace flows {
class SupplierFlowWindows;
}
namespace lib {
class PdfSettings;
}
namespace shell {
class App;
class Bv;
class Policy;
}  // namespace shell

namespace ui {
class ArticleDefinition;
}

namespace ui_tr {

class Comtranz;

// What the program hands the window.
struct ComtranzWindowArgs {
  shell::App* app = nullptr;
  const shell::Policy* plcy = nullptr;
  rt::Session* session = nullptr;
  lib::Messages* messages = nullptr;
  // The program's host procedures; the window's own ("comtranz") are added to a copy of them
  // that lives as long as the window, so none outlives it.
  const grid::HostRegistry* hosts = nullptr;
  QWidget* parent = nullptr;
  std::optional<int> user_level;
  // The firm's data folder (`dpath`), firm folder (`ppath`), report folder (`rpath`) and the
  // program root (the key table of `ainkeys`).
  std::string dpath, ppath, rpath, program_root;
  std::string pvar;    // the program variant letters
  std::string cspeci;  // the firm's special options
  std::string user;    // the user's stamp on printed headers
  // The access-rights object's check of an operation password (none: no operation is granted).
  std::function<bool(const data::PwCall&)> plcy_pw = {};
  // The SQL back end (null: the local tables).
  trans::ServerLink* server = nullptr;
  // The maker of the kinds' server views (trans::TrViews on the SQL back end; null locally).
  trans::TrViewMaker* views = nullptr;
  // The lines grid's server connection (null: the grid reads the local tables).
  grid::ServerServices* grid_server = nullptr;
  data::NetworkStatus* status = nullptr;  // the network marks (null: none)
  // The quick article definition: Ins on the article name and an issue without a stock row
  // (null: the option is inactive and the engine makes no stock row).
  ui::ArticleDefinition* articles = nullptr;
  trans::EngineSettings engine;
  trans::EntryFormSettings form;
  // The built-in automatic programs the automatic lines page records through (null: none).
  const trans::AutoDocRegistry* auto_programs = nullptr;
  // Where the printed reports go (null: the report's own port).
  output::PageDevice* device = nullptr;
  // The user's PDF settings: the folder of the PDF files (null: no PDF can be written).
  lib::PdfSettings* pdf = nullptr;
  // The comparison and verification windows of page 2 of the flow frame (null: none yet).
  flows::SupplierFlowWindows* supplier_windows = nullptr;
  // The companion query program's settings, which the header's "IMPORT" buttons run (null:
  // no buttons).
  shell::Bv* bv = nullptr;
  // Called once the window is shown, before the user works in it (its caller's look at it).
  std::function<void(Comtranz&)> shown = {};
};

// Runs the window; an error when the entry session could not start (said to the user).
rt::Status run_comtranz(ComtranzWindowArgs& args);

}  // namespace ui_tr

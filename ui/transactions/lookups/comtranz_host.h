// The host program `comtranz` of the document window, as the grid forms and lookup boxes reach
// it: register_comtranz_host puts its procedures into a grid::HostRegistry under the module
// name "comtranz".
//
// - kbri (box name, value, lookup form, container mode): the positioning step of the picker
//   the box's name reaches (comtranz_host_tables.h), then, for the article boxes of the kinds
//   taking goods out, the zero-stock filter of the article search; a container's article box only
//   while its lookup form shows a table (rstype and rstyp below 3).
// - kbre (lookup form name): the closing step of the form's picker; kbrs: its show step.
// - Each picker by its own name runs whole (the text-style bindings' way; ksoabl takes its
//   mode from the call's `mode`). sfltstzero, chbkstz, chksur, cantwh (refuses the field on
//   automatic kinds), demawh, notav, txtv, bronw and qmfmechng answer as
//   comtranz_hooks.h says.
// - dealbv, the valid check of the partner lookups' Dealer column, is the services'.
// - The header clicks of the client lookup frmgkcl: "VSold" refreshes every client's balance
//   (clsdrefr "all"), "DetSold" the row's client's balance detail ("detsold"), "NeTsferat"
//   the row's client's sales not yet transferred ("nt1"); the lookup neither closes nor
//   repaints while the refresh works (`noclose`, `lockscreen`), and is read again after it.
// A step that fails shows its message and answers false; a name no row takes answers true.
// The context outlives the registry's use of it; the procedures run on the windows' thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "transactions/document/document_state.h"
#include "transactions/header/client_balance_window.h"
#include "transactions/lookups/comtranz_hooks.h"
#include "transactions/lookups/comtranz_pickers.h"
#include "ui/grid/grid_widget/host_registry.h"

namespace trans {
class Engine;
}

namespace ui {

// The later subsystems the host reaches: the client and supplier cards, the quick article
// definition, the line browse and the form close of the text-style screens.
class ComtranzServices {
 public:
  virtual ~ComtranzServices() = default;
  virtual bool cliuj(std::string_view alias, bool update, grid::Frmg* window) = 0;
  virtual bool furuj(std::string_view alias, bool update, grid::Frmg* window) = 0;
  virtual bool qmatnou(int mode, bool update, std::string_view alias) = 0;
  virtual void bronw() = 0;      // shows the document's line browse again
  virtual void qmfmechng() = 0;  // closes the current form (clearead)
  // The keys of the text-style fields: the meter-index dialog on the quantity, the lookup
  // keys and Ins on the article name.
  virtual void bind_meter_dialog() {}
  virtual void bind_article_keys() {}
  virtual void focus_article() {}  // the article field of the active line page
  // dealbv: the check of the partner lookups' Dealer column (true accepts the value).
  virtual bool dealbv(grid::HostCall& /*call*/) { return true; }
  // Before a card opens for changes: the client row read again with its contact, visit and
  // discount rows; on the server the supplier views (fur, and in the extended supplier mode
  // pcontac1, fukod, vizite1) queried again for the supplier `codi`.
  virtual rt::Status reread_client(const rt::Decimal& /*codi*/) { return {}; }
  virtual rt::Status requery_supplier(const rt::Decimal& /*codi*/) { return {}; }
};

struct ComtranzHostContext {
  rt::Session& session;
  trans::State& state;
  trans::PickerScreen& screen;
  trans::Engine* engine = nullptr;
  ComtranzServices* services = nullptr;
  lib::Messages* messages = nullptr;
  trans::PickerVars vars = {};
  trans::PickerSettings pickers = {};
  trans::ArticleSearchState search = {};
  trans::Sforcl sforcl = trans::default_sforcl;
  std::string codbar_type = {};                      // the firm's bar-code type
  std::string cspeci = {};                           // the firm's special options
  int lastkey = 0;                                   // the last key pressed (LASTKEY())
  trans::ClientBalances* balances = nullptr;         // the client balances (clsdrefr)
  trans::HeaderNote* note = nullptr;                 // the stored header's long note
  std::function<void(std::string&)> edit_note = {};  // the note window `txt`
};

inline constexpr std::string_view kComtranz = "comtranz";

void register_comtranz_host(grid::HostRegistry& registry, ComtranzHostContext& context);

}  // namespace ui

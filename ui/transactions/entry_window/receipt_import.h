// ui_tr::ReceiptImport: the document window's side of a receipt whose lines come from another
// program's file. It gives the header pages' "IMPORT" buttons what they run with (the companion
// program's settings, run through rt::os::SpawnRunner in the program's current folder with its
// arguments as they are, never through a shell), adds `reimp_` with its detail window REIMP to
// the window's automatic programs, and makes each import's result the work table traut that the
// automatic lines page shows.
//
// - Without the companion program's settings (a terminal's screen) there are no buttons.
// - receipt_result_as_traut: a result named traut is the work table as it stands; any other is
//   copied under traut's name in its own folder (with its index and memo files) and opened
//   under the alias traut, its rows and their deletion marks as the result holds them. An
//   earlier traut is closed first. Null, told with the file's name, when the copy or the
//   opening failed.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/os/process.h"
#include "runtime/session/session.h"
#include "transactions/auto_docs/auto_docs.h"
#include "transactions/lines/prices.h"
#include "ui/base/forms/frm.h"
#include "ui/grid/grid_widget/host_registry.h"
#include "ui/result/companion_button.h"

namespace ui {
struct HeaderFrameLinks;
class ReimpWindowsQt;
}  // namespace ui

namespace ui_tr {

struct ReceiptImportArgs {
  rt::Session& session;
  lib::Messages& messages;
  shell::Bv* bv = nullptr;  // the companion program's settings; null: no import buttons
  std::string user = {};    // the logged-in user, handed to the companion program
  std::optional<int> user_level = {};
  trans::ArticlePriceSettings prices = {};  // the article price update of the posted lines
  bool server = false;                      // the SQL back end
  std::vector<rt::Decimal> atva = {};       // the VAT rates of REIMP's list cell
};

class ReceiptImport {
 public:
  ReceiptImport(ReceiptImportArgs args, std::function<ui::FormEnv()> env,
                const grid::HostRegistry& hosts);
  ~ReceiptImport();
  ReceiptImport(const ReceiptImport&) = delete;
  ReceiptImport& operator=(const ReceiptImport&) = delete;

  // `reimp_` among the window's automatic programs.
  void add_programs(trans::AutoDocRegistry& programs);
  // The header frame's links of the import buttons: their context, the automatic programs and
  // what they run with, and `show` once the result became traut.
  void link(ui::HeaderFrameLinks& links, trans::AutoDocRegistry& programs,
            trans::AutoDocContext& context, std::function<void(const ui::ImportHandover&)> show);

 private:
  ReceiptImportArgs a_;
  std::function<ui::FormEnv()> env_;
  const grid::HostRegistry& hosts_;
  rt::os::SpawnRunner spawn_;
  std::unique_ptr<ui::RelvoContext> relvo_;
  std::unique_ptr<ui::ReimpWindowsQt> windows_;
};

rt::WorkArea* receipt_result_as_traut(rt::Session& session, lib::Messages& messages,
                                      rt::WorkArea& result, const std::string& traut = "traut");

}  // namespace ui_tr

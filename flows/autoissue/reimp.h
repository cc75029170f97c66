// flows::Reimp (`reimp_`): the automatic program of a receipt whose lines come from another
// program's CSV file. The receipt page's "IMPORT" makes the companion query's result the work
// table traut; the user checks and corrects it in the detail window REIMP (reimp_window.h in
// ui/flows) and each row not marked deleted becomes one receipt line.
//
// Actions (the engine's trans::AutoDocProgram):
// - "detalii": DTBROW, the window shown modal; then `cantit` follows `cant` on every row and
//   the work table stands on its first row.
// - "urm": DETALIIOK, then URM_ when it passed.
// - "addfsd1", "addfsd2": passed, the engine's ok left as it was; any other word does nothing.
//
// DETALIIOK ("Verificare date.." on the status line while it runs): rows not marked deleted
// without an article ("Exista n pozitii cu cod articol gresit") or on a place code that no own
// storage place has ("Exista n pozitii cu loc-pastr invalid") refuse the posting after a key;
// then the rows marked deleted and the rows with several nomenclature matches (`cn` above 1,
// deleted ones included) are each asked about once ("... Continuati?"), "Nu" refusing.
//
// URM_: a thermometer "Import receptie" over the rows not marked deleted; the price group 0
// for the article price update; per row, in table order, the line takes `artnr`, `cant`, `lp`,
// `tva`, `tl`, the management price `prun` = `pftva` and the price the update reads `pftva` =
// `pvftva`, goes through the engine's line writer (its stock step first: a refused row is not
// written, the others are), then the article's sale price (trans::actfma). Line numbers: on a
// document without lines each line keeps its row's `ncrt`, gaps included; lines added to a
// document that has some take its next free numbers, in `ncrt` order. On the server the server
// numbers them. Then n + " pozitii adaugate." for 1.5 seconds, n the lines written; refused
// rows are said after it, with the first refusal's reason. The answer is passed: the written
// lines stand.
#pragma once

#include <string>
#include <string_view>

#include "flows/generation/fetrqry.h"
#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "transactions/auto_docs/auto_docs.h"
#include "transactions/lines/prices.h"

namespace flows {

inline constexpr std::string_view kReimpHelp = "Import receptie";
inline constexpr std::string_view kVerificareDate = "Verificare date..";

class Reimp;

// The detail window REIMP; show() returns once it closed.
class ReimpWindows {
 public:
  virtual ~ReimpWindows() = default;
  virtual void show(Reimp& program, const std::string& caption) = 0;
};

struct ReimpServices {
  rt::Session& session;
  lib::Messages& messages;
  ReimpWindows* windows = nullptr;
  Thermometer* thermometer = nullptr;
  trans::ArticlePriceSettings prices = {};  // what the article price update reads
  bool server = false;                      // the SQL back end: the server numbers the lines
  std::string traut = "traut";
  std::string lpk = "lpk";          // every stock location: type, code, name (tag ci)
  std::string line_alias = "tran";  // the local line table and its document-key tag
  std::string line_tag = "ffn";
};

// What URM_ wrote.
struct ReimpPosted {
  int written = 0;
  int refused = 0;
  std::string message;  // the first refusal's reason
};

class Reimp : public trans::AutoDocProgram {
 public:
  explicit Reimp(ReimpServices services) : s_(std::move(services)) {}

  trans::AutoResult action(std::string_view act, trans::AutoDocContext& ctx) override;

  bool DETALIIOK();
  ReimpPosted URM_(trans::AutoDocContext& ctx);
  // DTBROW: the window with its caption "DETALII " + form + "-" + number + " " + supplier.
  void DTBROW(const trans::State& state);
  static std::string caption(const trans::State& state);

  ReimpServices& services() { return s_; }

 private:
  ReimpServices s_;
};

}  // namespace flows

// printing::Dorepo (`dorepo`, with `LISTAT` and `VALDOC`): one report run of a document print.
//
// - The print configuration row of the form and number-range type (confdrs, read in place)
//   gives the report file `rfile`, the port, the margins (`of` left, `tm` top, `hi` lines per
//   page: the layout's header carries them, written there by the configuration's maintenance)
//   and the copies (`nrex`: to the printer in one job, or, when the print asks one copy a run
//   with "noco", one run per copy). Without a row, or without a report (the caller's `repof` nor
//   the row's file), "Verificati numele fisierului raport. Nu se listeaza" is shown and nothing
//   prints.
// - Before a sale (`va`) of form "FA" or "AV" the client's balance is refreshed (the balance
//   hook: oclsd.update with the client code).
// - output::grepo prints; then LISTAT and VALDOC decide the marks (print_marks) and both
//   marks go into the header in one write (locally one record replace under its lock, on the
//   server one bound UPDATE), so a failing write leaves the header as it was and dorepo
//   answers the error: the print happened, its marks did not.
// - print_marks: the print counts as printed when it went to the printer, or to the screen
//   while the window's PDF option is ticked. Never for a proforma or while `facuav` is set.
//   LISTAT: a printed header not yet printed gets `listat` and the user stamp `docuser`.
//   VALDOC: validated (`vali`) when a buffer-warehouse document (`tampon`) or a cash-register
//   receipt (form "BO"/"CR") went to the printer, or when a kind validated at print was
//   printed (printer or PDF).
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "output/report_output.h"
#include "printing/config/print_config_row.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "transactions/document/document_state.h"
#include "transactions/tracked_fields/header_marks.h"

namespace printing {

// A row of confdrs: the print configuration row (hi lines per page, of/tm margins, nrex copies, mxpoz lines
// per document).
using ConfdrsRow = PrintConfigRow;

// The live row of `form` and `type` (both trimmed, exact); nullopt without one. The alias
// keeps its record.
rt::Result<std::optional<ConfdrsRow>> read_confdrs(rt::Session& session, std::string_view form,
                                                   std::string_view type,
                                                   const std::string& alias = "confdrs");

enum class PrintedTo { Screen, ScreenPdf, Printer, PrinterPdf };

struct MarkCase {
  PrintedTo to = PrintedTo::Screen;
  bool proforma = false;
  bool facuav = false;
  std::string kind, form;           // of the document
  bool tampon = false;              // the header's buffer flag
  bool validated_at_print = false;  // the kind is one validated when printed
  bool already_printed = false;     // the header's listat
};

struct MarkDecision {
  bool printed = false;  // the print counts as printed
  bool listat = false;   // listat and docuser to be written
  bool vali = false;     // vali to be written
  bool operator==(const MarkDecision&) const = default;
};

MarkDecision print_marks(const MarkCase& c);

// What one dorepo call prints.
struct DorepoCall {
  output::ReportRequest request;  // session, messages, device, rpath, range, pdest, window...
  std::string form;               // the configuration row's form (the document's by default)
  bool proforma = false;
  bool facuav = false;
};

struct DorepoResult {
  bool printed = false;  // the report went out
  output::OutputResult output;
  MarkDecision marks;
};

class Dorepo {
 public:
  struct Settings {
    std::string confdrs_alias = "confdrs";
    std::string user;                                // the user stamp
    std::set<std::string> kinds_validated_at_print;  // lower-case kinds
    // oclsd.update for the client code, before sales "FA"/"AV".
    std::function<void(int64_t client)> balance_update;
  };
  Dorepo(rt::Session& session, lib::Messages& messages, trans::HeaderMarks& marks,
         Settings settings);

  // The report of `call` for the state's document. A refused print (no report) is shown and
  // answers printed false; an error of the run or of the marks is an error value.
  rt::Result<DorepoResult> dorepo(trans::State& state, DorepoCall& call);

 private:
  rt::Session& session_;
  lib::Messages& messages_;
  trans::HeaderMarks& marks_;
  Settings settings_;
};

}  // namespace printing

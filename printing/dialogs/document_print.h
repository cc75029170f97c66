// printing::DocumentPrint: what every print dialog of a document does. It takes the report
// and the output port of the print configuration row of its form and range type (`confdrs`),
// lets the user choose the destination (`lla`: 1 "pe ecran", 2 "la imprimanta", 3 "in fisier
// text") and a PDF beside the screen or the printer, and hands the print to the print step it
// was given (the print hub's, which counts and marks the print) as an output::ListRequest
// over the dialog's cursor. A form without a configured report prints nothing: "Verificati
// numele fisierului raport. Nu se listeaza".
//
// What the dialogs call of other subsystems comes through the small interfaces below, so that
// each can be replaced by a fake: the settlements window (`wachit`), the drafts table
// (`todrafts`) and the document export (`docsalv`).
#pragma once

#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "output/listing.h"
#include "printing/config/print_config_row.h"
#include "runtime/session/session.h"
#include "transactions/document/document_state.h"

namespace printing {

// The order settlement window over a print dialog's document (`wachit(mode, host)`): mode
// "doc", host the dialog's name ("lisre" reads the lines of `tran_`, any other `trann`).
class Settlements {
 public:
  virtual ~Settlements() = default;
  virtual void wachit(std::string_view mode, std::string_view host) = 0;
};

// The drafts table of the server (`todrafts`): copies the document's header into it, with
// its own messages; true when copied.
class Drafts {
 public:
  virtual ~Drafts() = default;
  virtual bool todrafts(trans::State& state) = 0;
};

// The document export (`docsalv`): the document's tables zipped for another firm.
class DocumentExport {
 public:
  virtual ~DocumentExport() = default;
  virtual bool docsalv(trans::State& state) = 0;
};

// What the dialogs share of the program around them.
struct PrintDialogContext {
  rt::Session* session = nullptr;
  lib::Messages* messages = nullptr;
  std::string confdrs_alias = "confdrs";
  std::string rpath;       // the report folder, ending with its separator
  output::ReportRun run;   // the print step
  bool server = false;     // the SQL back end is on
  bool use_cstoc = false;  // ordered quantities are kept in cstoc
  Settlements* settlements = nullptr;
  Drafts* drafts = nullptr;
  DocumentExport* document_export = nullptr;
};

class DocumentPrint {
 public:
  // `name` is the dialog's own (`lisbo`, `lisre` ...); `alias` the cursor printed (empty:
  // the selected one).
  DocumentPrint(PrintDialogContext& context, std::string name, std::string form, std::string tipd,
                std::string alias = {});
  virtual ~DocumentPrint() = default;

  // Reads the configuration row; an error when the configuration cannot be read.
  rt::Status init();

  const std::string& name() const { return name_; }
  const std::string& form() const { return form_; }
  const std::string& port() const { return port_; }
  // The configured report, empty without a row.
  const std::string& configured() const { return repof_; }
  // The report this print runs (a dialog may add to the configured name).
  virtual std::string report() const { return repof_; }

  int lla = 1;
  bool topdf = false;
  // PDF is offered for the screen and the printer only.
  bool pdf_enabled() const { return lla == 1 || lla == 2; }

  // The print button: true when the print step printed.
  bool print();
  // Whether anything was printed while the dialog was open.
  bool printed() const { return printed_; }

 protected:
  PrintDialogContext& context_;
  virtual output::ListRequest request() const;

 private:
  std::string name_, form_, tipd_, alias_;
  std::string repof_, port_;
  bool printed_ = false;
};

}  // namespace printing

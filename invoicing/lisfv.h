// invoicing::Lisfv (`lisfv`): the invoice print driver the print hub runs for a sale invoice
// (kinds va / vr, form "FA" or "fa"), with the logic of its dialog "LISTARE FACTURA".
//
// lisfv(state, values):
// 1. The options `lfv_*` come back from wlfv.mem of the firm folder; the payment document
//    starts as "NA" (number 0, no date, nothing paid) when the header has none.
// 2. Opening the dialog (READWH): draft 0, proforma 0, text 1; the invoice report `repof`
//    from the print configuration (SETREPOF of the form and number-range type); the print
//    cursor is built (clisfv "make"); the page capacities of the report's A5 and A4 pages
//    (a5poz, a4poz); the format that fits the printed positions (showformat: A5 up to a5poz, A4
//    up to a4poz, else variable; a configured format that is larger wins); the filler rows up
//    to those capacities (clisfv_format) and the cursor's filter for the format chosen.
// 3. The window (LisfvWindow) shows the dialog modally and calls button() for its four
//    buttons; Esc closes it.
// 4. Afterwards the print cursor is closed and the `lfv_*` options are saved to wlfv.mem.
//
// button(1), "Listare": the report of the form (SETREPOF again; with "prof" the form in
// capitals) over the whole print cursor, to the preview for "pe ecran" (lla 1) or to the
// printer for "la imprimanta" (lla 2), and to a PDF file instead when "PDF" is ticked. Only for
// the printer the check of the client's mandatory data (chicli, with the option "informatii
// client" `lfv_icli` on) and then the final-number step
// (chnrs "nr") run first, each of which may stop the print. Then
// WRFISDOC writes the print-time header fields; for an invoice layout the cursor is selected on
// its first row and its copies are checked (a layout grouped by copy number needs the two
// numbered copies of cto52, any other a cursor of copy 0 only), else "eroare "CTO52" , nu se
// poate lista" is shown and nothing prints; dorepo prints (its marks: printed to the printer,
// or to the screen with PDF, marks the header printed). The dialog stays open.
// "Config" opens the invoice print configuration (lfvcfg) when the context offers it.
// button(2), "Continua": WRFISDOC, then the dialog closes. button(3), "Stergere": the hub's
// delete-or-cancel step, then the dialog closes. button(4), "Schimba": the change of a
// document in preparation into a final one (offered only for form "fa"); the dialog closes
// when the form is final afterwards.
//
// WRFISDOC writes into the document's header, in one write: flpl, srpl, nrpl, dtpl, supl,
// dplp, acod, tipi, nota, ndel, tdel (the delegate kind, DELETYPE) and disc.
//
// The report prints with the line values and totals of printing::PrintVars (FTVA() ...
// vars()), the partner functions AVCU() .. AVDPE() of the document's client and every other
// name from the session's own resolver (the firm's `firma`).
//
// Not built here: the payment, agent, delegate, due-date and discount boxes of the dialog with
// their lookups and passwords, the follow-up prints after "Continua" (cash-register receipt,
// receipt form, annex), the markup check before a printer print, the e-invoice, the delivery-note
// form ("AV"), the tracked fields and the balance boxes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "invoicing/clisfv.h"
#include "lib/messages/messages.h"
#include "output/report_join.h"
#include "printing/dialogs/print_hub.h"
#include "printing/reports/dorepo.h"
#include "runtime/base/error.h"
#include "runtime/mem/mem_file.h"
#include "runtime/session/session.h"
#include "transactions/document/document_state.h"
#include "transactions/tracked_fields/header_marks.h"

namespace invoicing {

inline constexpr const char* kLisfvCaption = "LISTARE FACTURA";
inline constexpr const char* kCto52Failed = "eroare \"CTO52\" , nu se poate lista";
inline constexpr const char* kFormatTooSmall = "Prea multe pozitii pt acest format";

// Page formats of the dialog (the form set's `format`).
enum Format { kVariabil = 1, kA5 = 2, kA4 = 3 };

struct LisfvContext {
  rt::Session* session = nullptr;
  lib::Messages* messages = nullptr;
  printing::Dorepo* dorepo = nullptr;
  trans::HeaderMarks* marks = nullptr;  // the header write of WRFISDOC
  // What every report request carries: the page device, the user's PDF settings, the
  // session folder, the port map.
  output::ReportContext report;
  std::string rpath;  // the report folder
  std::string ppath;  // the firm folder: wlfv.mem
  std::string confdrs_alias = "confdrs";
  ClisfvSettings cursor;
  bool windowed = true;
  std::function<bool()> vat_included;  // the document's prices hold the VAT (doctvm)
  rt::Decimal standard_rate;           // the standard VAT rate (ktva)
  // The final-number step before a printer print of report `repof` (chnrs "nr"); null: none.
  std::function<rt::Result<bool>(const std::string& repof, bool proforma)> chnrs_nr;
  // The hub's delete-or-cancel step; null: "Stergere" is not offered.
  std::function<rt::Result<bool>()> sterge;
  // SCH_DOC: true when the document is final afterwards; null: "Schimba" is not offered.
  std::function<rt::Result<bool>()> sch_doc;
  // The PDF settings form (a right click on "PDF"); null: none.
  std::function<void()> pdf_cfg;
  // The check of the client's mandatory data before a printer print (chicli): false stops the
  // print (the check said why); null: none.
  std::function<bool()> chicli;
  // The invoice print configuration ("Config", lfvcfg); null: not offered.
  std::function<void()> lfvcfg;
  // On the server: brings the document's header and lines into the header and lines aliases
  // the print cursor reads, before it is made; null: the local tables hold them.
  std::function<rt::Status(const trans::Document&)> server_document;
};

class Lisfv;

// The dialog's window: shows `dialog` modally until button() or Esc closes it.
class LisfvWindow {
 public:
  virtual ~LisfvWindow() = default;
  virtual void show(Lisfv& dialog) = 0;
};

class Lisfv : public printing::InvoiceDriver {
 public:
  Lisfv(LisfvContext context, LisfvWindow& window);

  rt::Result<bool> lisfv(trans::State& state, printing::InvoicePrintValues& values) override;

  // While the dialog is open.
  trans::State& state() { return *state_; }
  printing::InvoicePrintValues& values() { return *values_; }
  bool topdf = false;
  int format() const { return format_; }
  bool format_enabled(int f) const;
  // format_assign: the cursor's filter and the report's "_1" rule for the format; "Prea multe
  // pozitii pt acest format" when A5 or A4 holds fewer positions than the invoice has (the
  // choice stays).
  void set_format(int f);
  // The printed positions "/" the form's positions, right-aligned in 5 (txtPadl_all59), and
  // the excess (txtIif_m_ef60): the negative difference when they do not fit, else empty.
  std::string positions() const;
  std::string excess() const;
  bool schimba_enabled() const;
  bool sterge_enabled() const { return static_cast<bool>(context_.sterge); }
  void pdf_cfg() const {
    if (context_.pdf_cfg) context_.pdf_cfg();
  }
  bool lfvcfg_enabled() const { return static_cast<bool>(context_.lfvcfg); }
  // "Config": the configuration, then its options read again.
  void lfvcfg();
  // A button of cmgLcs49 (1 Listare, 2 Continua, 3 Stergere, 4 Schimba): true when the dialog
  // closes.
  bool button(int pb);
  int lcs() const { return lcs_; }
  // Whether a print went out while the dialog was open.
  bool printed() const { return printed_; }
  const std::string& repof() const { return repof_; }

 private:
  rt::Status readwh();
  rt::Result<bool> print();
  rt::Status wrfisdoc();
  int mxpoz() const;
  void shown_error(const rt::Error& e) const;

  LisfvContext context_;
  LisfvWindow& window_;
  trans::State* state_ = nullptr;
  printing::InvoicePrintValues* values_ = nullptr;
  void read_lfv();
  std::vector<rt::mem::Variable> lfv_;  // the options lfv_* of the dialog
  bool lfv_pdelegat_ = false;
  bool lfv_icli_ = false;  // "informatii client": the client's mandatory data is checked
  std::string repof_;
  int format_ = kA4;
  int config_format_ = 0;
  int a4poz_ = 0, a5poz_ = 0;
  int lcs_ = 0;
  bool printed_ = false;
};

}  // namespace invoicing

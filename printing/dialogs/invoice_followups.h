// The prints that follow an invoice, each a print dialog of its own form's configuration row:
//
// - printing::Lisbo (`lisbo`): the cash-register receipt of an invoice paid by "BO"/"CR", the
//   report of the "BO" row on that row's port. In mode 2 (after the invoice dialog) it
//   proposes the printer.
// - printing::Lisch (`lisch`): the receipt form of an invoice paid by "CH", over the cursor
//   `ch`, the report of the "CH" row; its "Config" runs the invoice driver's `LISCHCFGV` and
//   then reads the row again, so a report or port changed there is the one printed.
// - printing::Lisanexa (`lisanexa`): the annex, the header's long note `notam`, the report of
//   the "AN" row.
#pragma once

#include <functional>
#include <string>

#include "printing/dialogs/document_print.h"

namespace printing {

inline constexpr const char* kCashReceiptForm = "BO";
inline constexpr const char* kReceiptForm = "CH";
inline constexpr const char* kAnnexForm = "AN";

class Lisbo : public DocumentPrint {
 public:
  Lisbo(PrintDialogContext& context, int mode);
  int mode() const { return mode_; }

 private:
  int mode_;
};

class Lisch : public DocumentPrint {
 public:
  Lisch(PrintDialogContext& context, std::function<void()> lischcfgv);
  // "Config".
  rt::Status config();

 private:
  std::function<void()> lischcfgv_;
};

class Lisanexa : public DocumentPrint {
 public:
  Lisanexa(PrintDialogContext& context, std::string notam);
  const std::string& notam() const { return notam_; }

 private:
  std::string notam_;
};

}  // namespace printing

// lists::Totrecan: the dialog "Listare receptii (analitic)" of the receipts in analytic form
// (host rean). On load the suppliers' table stands on a row (its first when it stood past its
// end), whose name and code become the partner `furn` / `surs` (with the copies _furn, _surs).
// "toti" (totf, ticked at first) leaves every supplier in; "debit" (ltip 1, at first) and
// "credit" (2) choose the report. Start (recanv(1)) lists the receipts in date and number order
// (l1.idx): totredeb for debit, totrecre for credit, "Listare receptii..." meanwhile.
#pragma once

#include <string>

#include "lists/dialogs/text_list_dialog.h"

namespace lists {

class Totrecan : public TextListDialog {
 public:
  static constexpr const char* kCaption = "Listare receptii (analitic)";
  static constexpr const char* kTotfMessage = "[x]=pentru toti furnizorii";
  static constexpr const char* kMsg = "Listare receptii...";

  explicit Totrecan(TextListEnv env);

  std::string furn, _furn;
  int _surs = 0;
  bool totf = true;
  int ltip = 1;  // 1 debit, 2 credit

  // The first supplier whose name begins with `text` (case ignored); false when none.
  bool find_supplier(const std::string& text);
  void totfv() { toti(totf); }
  // RECANV: 1 Start, 2 Renunta (nothing runs; the dialog closes).
  void recanv(int button);

 protected:
  void keep_partner(bool restore) override;

 private:
  struct Kept {
    std::string furn;
    int surs = 0;
  } kept_;
};

}  // namespace lists

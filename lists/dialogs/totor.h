// lists::Totor: the dialog "Total iesiri cu retete" of the issues with recipes (host or).
//
// On load the client dealers `dcli` stand on a row (the first when past the end); `lopas` is the
// name of the current own storage place (`lopa`), `lopad` the name of the current destination
// place (alias `lopad` of the storage places) and `dest` its code, each with its copy. "cli"
// (tsc) chooses the destination pickers (own places or client dealers); "toti" (totld, ticked at
// first) leaves every destination in. `ord` 1 "cronologic" (at first), 2 "totalizat", 3
// "detaliat"; `tt` 1 "dest" (at first), 2 "prod", 3 "prod(m)", enabled only with "detaliat".
//
// Start (totorv(1)): "detaliat" with "prod" or "prod(m)" lists the document lines, the current
// table `tran` related to its document, article and storage place (the line environment
// "etp"); every other choice lists the documents with their lines (the list environment
// "liste": `fisdoc` related to its lines and destination place). Changing environment shows
// "Asteptati va rog.." and keeps the list environment (current table, its order and relations)
// to give it back. Then by choice: cronologic l1.idx (form, date, number) and totorc;
// totalizat or detaliat-dest l2.idx (place type, destination, date, number) and totort or
// detor; detaliat-prod l3.idx (article name, place type, place) and detorp; detaliat-prod(m)
// l4.idx (article name, sale price with VAT) and detorpm; "Listare iesiri cu retete..." meanwhile.
#pragma once

#include <string>
#include <vector>

#include "lists/dialogs/text_list_dialog.h"
#include "runtime/session/work_area.h"

namespace lists {

class Totor : public TextListDialog {
 public:
  static constexpr const char* kCaption = "Total iesiri cu retete";
  static constexpr const char* kTscMessage = "Transfer la magazie proprie sau la client";
  static constexpr const char* kTotldMessage = "[x]=pentru toti beneficiarii";
  static constexpr const char* kMsg = "Listare iesiri cu retete...";

  explicit Totor(TextListEnv env);
  ~Totor() override;

  std::string lopas, _lopas, lopad, _lopad;
  int _dest = 0;
  bool tsc = false;
  bool totld = true;
  int ord = 1;
  int tt = 1;

  bool tt_enabled() const { return ord == 3; }
  // The picker code of the destination field: "dbe" with "cli" ticked, else "ts".
  std::string picker_code() const { return tsc ? "dbe" : "ts"; }
  void totldv() { toti(totld); }
  // The first destination whose name begins with `text` (case ignored): an own place of
  // `lopad`, or with "cli" ticked a client dealer of `dcli`; false (nothing changes) when none.
  bool find_destination(const std::string& text);
  // The environment in use: "liste" or "etp".
  const std::string& env() const { return env_name_; }
  // TOTORV: 1 Start, 2 Renunta (nothing runs; the dialog closes).
  void totorv(int button);

 protected:
  void keep_partner(bool restore) override;

 private:
  rt::Status use_env(const std::string& name);
  std::string env_name_ = "liste";
  struct Saved {
    std::string alias, order;
    std::vector<rt::Relation> relations;
    // The orders of the articles under their two aliases (fma: the one the filter reads).
    std::string fismat_order, fma_order;
  } saved_;
  struct Kept {
    std::string lopad;
    int dest = 0;
  } kept_;
};

}  // namespace lists

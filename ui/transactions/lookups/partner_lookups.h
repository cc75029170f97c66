// The partner lookups of the document window's form set, on the lookup grid form:
// - FRMGKCLX (member frmgkclx, "CLIENTI (INS=nou SHIFT+ENTER=modificare)") over the clients;
//   FRMGKCLXD (frmgkclxD) the same limited to the dealers (the dealer-ordered alias `dcli`);
// - the dealers-as-suppliers lookup (frmgkdfu, "DEALERI (INS=nou)", alias `dfur`), whose Ins
//   opens a new client card;
// - FRMGKFUX (frmgkfux, "FURNIZORI (INS=nou SHIFT+ENTER=modificare)") over the suppliers.
// Ins opens the new-partner card (cliuj / furuj with update false) and then puts the list on
// the partner the document names (`bene`, or `furn` after the suppliers' query ran again).
// Shift+Enter and Ctrl+Shift+Ins open the current partner's card for changes: the client row
// is read again with its contact, visit and discount rows, the supplier's views are queried
// again on the server, and after the card the list is read again on the same partner.
#pragma once

#include <string>

#include "transactions/document/document_state.h"
#include "ui/grid/lookups/lookup_form.h"
#include "ui/transactions/lookups/comtranz_host.h"

namespace ui {

enum class PartnerList { clients, dealers, dealer_suppliers, suppliers };

class PartnerLookup : public grid::FrmgK {
 public:
  PartnerLookup(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                PartnerList list, ComtranzServices& services, const trans::State& state,
                QWidget* parent = nullptr);

  PartnerList list() const { return list_; }
  const std::string& title() const { return title_; }
  // Ins and the change keys.
  void insert_partner();
  void modify_partner();
  // The code of the row under the cursor (0 at the end of the list).
  rt::Decimal current_code();

 protected:
  bool preview_key(QKeyEvent& e) override;

 private:
  void seek_name(const std::string& name);
  PartnerList list_;
  ComtranzServices& services_;
  const trans::State& state_;
  std::string title_;
};

}  // namespace ui

// BR_ACH: the settlement window "SE VOR ACHITA COMENZILE:" over the proposals of a supplier
// order line. One row per client order offered: its date, the client order, the open
// quantity, the client ("PENTRU STOC" for an order for stock), the supplier order (caption
// "cda_fur") and `se_achita`, the only editable column, checked between 0 and the open
// quantity ("Valori intre 0 si " + open quantity; a refused value leaves the cell as it was).
// "Ok" gives the edited quantities back; "Renunta", Esc or the close button keep the
// proposals as they were (the pick answers false).
//
// The rows are held in the session's cursor `ach`, made for the window and closed after it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "transactions/engine/settlement.h"
#include "ui/grid/windows/pick_window.h"

namespace ui {

class BrAch : public grid::Frmgw1 {
 public:
  BrAch(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
        QWidget* parent = nullptr);
  // Fills the cursor ach from the proposals and declares the columns; `client_name` names a
  // client by its code (nothing given: the code itself).
  rt::Status load(const std::vector<trans::Proposal>& rows,
                  const std::function<std::string(const rt::Decimal&)>& client_name = {});
  // The proposals with the quantities the cursor holds now.
  rt::Result<std::vector<trans::Proposal>> edited(const std::vector<trans::Proposal>& rows);

 protected:
  bool t_valid(grid::HostCall& c) override;

 private:
  rt::Session& session_;
};

// The SettlementPick that shows BR_ACH modally.
class BrAchPick : public trans::SettlementPick {
 public:
  BrAchPick(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts)
      : env_(env), session_(session), hosts_(hosts) {}
  bool pick(std::vector<trans::Proposal>& rows) override;
  std::function<std::string(const rt::Decimal&)> client_name;
  QWidget* parent = nullptr;  // the window the pick stands over (none: on its own)

 private:
  FormEnv env_;
  rt::Session& session_;
  const grid::HostRegistry& hosts_;
};

}  // namespace ui

// grid::Frmgk (`frmgk`): the older lookup form, still the default `kform` of a lookup text
// box. Towards the box and the host module it speaks the protocol of the lookup grid form
// (lookup_form.h), with its four search modes, its title box search and its keys, and differs
// in what it leaves out and in its close:
// - it always shows its table `grsource` (never a query), with no button bars, quick filter
//   window or refresh control;
// - the close hands the row under the cursor to the host module's `kbre` (never the box's own
//   kbre), only when the table is not at its end, and calls no `kbrs`;
// - leaving the title box empty turns any search mode to mode 2;
// - Ctrl+T toggles the deletion mark of the current row only when the window shows deletion
//   marks (deletemarks), and otherwise says "Aici nu se permite marcarea pt stergere..".
#pragma once

#include "ui/grid/lookup_form.h"

namespace grid {

class Frmgk : public FrmgK {
 public:
  Frmgk(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts, std::string name,
        QWidget* parent = nullptr);

  bool deletemarks = false;
  bool cmdclose() override;
  void tba_left() override;

 protected:
  bool preview_key(QKeyEvent& e) override;

 private:
  bool closing_ = false;
};

}  // namespace grid

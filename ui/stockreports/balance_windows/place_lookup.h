// stockui::PlaceLookup (`frmgklp`) and stockui::PlaceBox: the management report's lookup of
// storage places on the lookup grid form, over the cursor lpk of the report (every place:
// tl, lp, lopa), titled "Loc_pastrare", in the user's font, searching (mode 2) with the keys in
// capitals; its columns lopa, lp and tl headed by their names. The places that are not own
// ones (a type) are drawn in RGB(44, 88, 144), own places in the grid's colour.
//
// The box opens the lookup on a right click, Ctrl+Enter or a changed text: before it shows,
// the list stands on the first place whose name, in capitals, begins with the typed text in
// capitals (kbri); the chosen row's place is taken by the report and shown (kbre).
#pragma once

#include "stockreports/management_report/management_report.h"
#include "ui/grid/lookups/lookup_box.h"
#include "ui/grid/lookups/lookup_form.h"

namespace stockui {

class PlaceLookup : public grid::FrmgK {
 public:
  PlaceLookup(ui::FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
              QWidget* parent = nullptr);

 protected:
  void m2a() override;

 private:
  bool coloured_ = false;
};

class PlaceBox : public grid::Tbk {
 public:
  PlaceBox(stock::ManagementReport& report, PlaceLookup& lookup, QWidget* parent = nullptr);
  void kbri() override;
  void kbre() override;
  std::function<void()> taken;  // after a place was taken

 private:
  stock::ManagementReport& r_;
  PlaceLookup& lookup_;
};

}  // namespace stockui

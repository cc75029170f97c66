// The pickers of module `liste` that the partner fields of the older list dialogs bind (the
// field codes fu, ts and dbe): each remembers the selected area and the order of the table it
// searches and gives both back, seeks the field's text in upper case in the order it names,
// opens its browse and, on a choice, writes the row into the dialog's variables and shows
// them again. A browse left without a choice takes nothing.
//
//   fksoabl    suppliers `fur` (denu): under "rectot" the browse "Furnizori" (bkifdn) from
//              furn, furn = denu; under "wtotti" the same (bkfudn1) from lopae, lopae = denu;
//              under any other window no browse; surs = the supplier's codi in every case
//   ltsksoabl  storage places `lopa` (lopa) from lopad, the browse "Loc_pas_dest" (bkildntst,
//              back to wtotts, without type-ahead); lopad = lopa, dest = lp
//   dbksoabl   clients `cli` (dden) from lopad, the browse "Dealeri" (bkibdn, back to wtotts,
//              type-ahead over 23); lopad = denu, dest = dcod
//   browker    the browse itself, with the screen refresh interval at 0 while it is open
//
// While a list runs every kind flag is true (data::KindFlags::all()), so the shared field
// helpers bind these pickers to the codes fu, ts and dbe; run() is the module's picker runner.
#pragma once

#include <functional>
#include <string>

#include "data/entry_keys/field_bindings.h"
#include "lists/flt/text_filter.h"
#include "runtime/session/session.h"

namespace lists {

// The variables of the dialog the pickers write.
struct ListPickerVars {
  std::string furn, lopae, lopad;
  int surs = 0, dest = 0;
};

class ListPickers {
 public:
  ListPickers(rt::Session& session, ListPickerVars& vars) : s_(session), v_(vars) {}

  // The window's browse over the selected table; true with the table on the chosen row.
  BrowseRunner browse;
  // The name of the window on top.
  std::function<std::string()> top_window;
  // The dialog's fields show the variables again.
  std::function<void()> refresh;

  void fksoabl();
  void ltsksoabl();
  void dbksoabl();
  // BROWKER: `browse` with the refresh interval at 0, given back after.
  bool browker(const PickerBrowse& b);
  // The picker a field helper names; false for one the module does not have.
  bool run(const data::PickerCall& call);

 private:
  rt::Session& s_;
  ListPickerVars& v_;
};

}  // namespace lists

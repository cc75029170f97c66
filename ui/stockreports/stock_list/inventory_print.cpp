/*
 * Runs the inventory listing from the definitions to the printed layout, stopping with a warning
 * when the definitions or the rows cannot be read.
 */
#include "ui/stockreports/stock_list/inventory_print.h"

#include "ui/stockreports/stock_list/inventory_config_dialog.h"

namespace stockui {

void InventoryPrint::run(stock::FltLs& o) {
  auto defs = stock::read_inventory_definitions(spath);
  if (!defs) {
    messages->warn(defs.error().message);
    return;
  }
  if (defs->empty()) {
    messages->warn("Nu exista definitii de liste de inventar.");
    return;
  }
  // The dialog's answer is ignored: the choice is read back from the file below, so "Renunta" does
  // not stop the listing.
  if (!stock::inventory_options_exist(ppath)) {
    if (dialog)
      (void)dialog(*defs);
    else
      (void)licfgv(*defs, ppath, *messages, parent);
  }
  stock::InventoryChoice choice;
  const int row = stock::rdmem_inventar(ppath, *defs, choice);
  const lists::ListDefinition& d = (*defs)[static_cast<size_t>(row)];
  // A failed layout installation only warns, and the listing goes on.
  if (rt::Status st = stock::install_inventory_layouts(rpath, *defs); !st)
    messages->warn(st.error().message);
  auto has = stock::vzele_inventar(*session, *source, o, d.cod);
  if (!has) {
    messages->warn(has.error().message);
    return;
  }
  if (!*has || !listing) return;
  listing(d.repof, o.numai_marcate ? "FOR DELETED()" : "");
}

}  // namespace stockui

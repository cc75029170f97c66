// stockui::InventoryPrint: the inventory list as the stock list prints it ("inventar"). A firm
// without winventar.mem gets the configuration dialog first; then the remembered definition
// (or the first) gives the layout and the code, the rows go into the cursor inventar, and with
// rows the listing dialog prints the layout over them. The marks of the stock list's grid do
// not carry into inventar: with "numai marcate" ticked no row is printed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "lib/messages/messages.h"
#include "lists/lc/list_query.h"
#include "runtime/session/session.h"
#include "stockreports/stock_list/inventory_list.h"
#include "stockreports/stock_list/stock_list_filter.h"

class QWidget;

namespace stockui {

class InventoryPrint {
 public:
  rt::Session* session = nullptr;
  lib::Messages* messages = nullptr;
  lists::ListSource* source = nullptr;
  std::string ppath;  // winventar.mem
  std::string spath;  // liste.dbf
  std::string rpath;  // the layouts
  QWidget* parent = nullptr;
  // The configuration dialog (default: licfgv).
  std::function<bool(const std::vector<lists::ListDefinition>&)> dialog;
  // The listing dialog of layout `repof` over inventar with the rows `range` lets through.
  std::function<void(const std::string& repof, const std::string& range)> listing;

  void run(stock::FltLs& o);
};

}  // namespace stockui

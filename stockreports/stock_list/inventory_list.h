// The inventory list of the stock list: the stock rows under the list's filter summed into the
// work cursor `inventar` (each session its own), ordered by name and characteristic:
//   "010" one row per article, place type, place and management price, with the place's name;
//   "020" one row per article; "030" per article name and characteristic; "040" per name.
// The quantity is the sum of the rows'; the price the average weighted by quantity, or the
// plain average of the rows' prices when the quantities sum to 0. Where articles merge ("030",
// "040") the article number, characteristic and unit are those of the lowest article number.
// The stock rows are grouped per article (and place and price) where they are, on the server
// or by the local engine; only the merging of articles happens here.
//
// The definitions are the rows of `liste` whose host begins with "inventar"; the choice is kept
// in winventar.mem of the firm folder (li_tip the title, li_cod the code).
#pragma once

#include <string>
#include <vector>

#include "lists/lc/list_driver.h"
#include "lists/lc/list_query.h"
#include "runtime/session/session.h"
#include "stockreports/stock_list/stock_list_filter.h"

namespace stock {

inline constexpr std::string_view kInventoryCursor = "inventar";
inline constexpr std::string_view kInventorySchema =
    "dema C(50), cath C(50), artnr N(9,0), unma C(10), stoc N(13,3), prun N(16,4), lopa C(25)";
inline constexpr std::string_view kInventoryCaption = "Configurare lista inventar";
inline constexpr std::string_view kInventoryHelpTopic = "Lista inventar - configurare";

struct InventoryRow {
  std::string dema, cath;
  int64_t artnr = 0;
  std::string unma;
  rt::Decimal stoc, prun;
  std::string lopa;
};

// The place's name, or "[" + the type in capitals + the code + "]" when it has none.
std::string inventory_place(std::string_view tl, const rt::Decimal& lp, std::string_view name);

// The inventory's rows for `code` ("010" to "040"); an unknown code has none.
rt::Result<std::vector<InventoryRow>> inventory_rows(lists::ListSource& source, const FltLs& o,
                                                     std::string_view code);
// vzele("inventar"): the rows into the cursor inventar of `session` (replaced); true with rows.
rt::Result<bool> vzele_inventar(rt::Session& session, lists::ListSource& source, const FltLs& o,
                                std::string_view code);

// The inventory definitions among the rows of `liste`, in their order.
std::vector<lists::ListDefinition> inventory_definitions(
    const std::vector<lists::ListDefinition>& liste);

// The inventory definitions of liste.dbf in `folder` (the settings folder), by `ord`; none
// without the file.
rt::Result<std::vector<lists::ListDefinition>> read_inventory_definitions(
    const std::string& folder);
// The layouts the definitions name that `folder` lacks: a plain table of the cursor inventar.
rt::Status install_inventory_layouts(const std::string& folder,
                                     const std::vector<lists::ListDefinition>& defs);

// winventar.mem.
struct InventoryChoice {
  std::string li_tip, li_cod;
};
std::string inventory_option_path(const std::string& ppath);
bool inventory_options_exist(const std::string& ppath);
rt::Status save_inventory_choice(const std::string& ppath, const InventoryChoice& c);
// rdmem: the remembered choice's row; without the file or the row the first definition (and
// the choice taken from it). -1 without definitions.
int rdmem_inventar(const std::string& ppath, const std::vector<lists::ListDefinition>& defs,
                   InventoryChoice& choice);

}  // namespace stock

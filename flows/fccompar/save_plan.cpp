/*
 * Compares each supplier's documents with its cells in the grid and sorts the differences into
 * lists, writing nothing itself. Suppliers are planned apart from each other: a grid row first
 * settles the offer line, then the order line, and the header is judged after the last row, once
 * the removals and additions are known.
 */
#include "flows/fccompar/save_plan.h"

#include <algorithm>
#include <unordered_set>

#include "flows/fccompar/distribution.h"

namespace flows::fccompar {

std::vector<SupplierSave> plan_save(const std::vector<SupplierDocs>& suppliers,
                                    const std::vector<GridRow>& rows, int decimals) {
  std::vector<SupplierSave> out(suppliers.size());
  for (size_t s = 0; s < suppliers.size(); ++s) {
    const SupplierDocs& docs = suppliers[s];
    SupplierSave& save = out[s];
    std::unordered_set<int64_t> removed;
    for (const GridRow& row : rows) {
      // A row may hold fewer cells than there are suppliers; such a supplier gets no change from
      // it.
      if (s >= row.cells.size()) continue;
      const GridCell& cell = row.cells[s];
      for (const OfferLine& l : docs.offer_lines) {
        if (l.artnr != row.artnr) continue;
        // The first differing line ends the search, so a row gives at most one price change.
        if (price_to_write(l.pret, cell.price, decimals) || l.valuta != cell.currency) {
          save.offer.push_back({row.artnr, cell.price, cell.currency});
          break;
        }
      }
      const bool offered = std::any_of(docs.offer_lines.begin(), docs.offer_lines.end(),
                                       [&row](const OfferLine& l) { return l.artnr == row.artnr; });
      if (!docs.order) {
        if (!cell.quantity.is_zero() && offered)
          save.create.push_back({row.artnr, cell.quantity, cell.price});
        continue;
      }
      auto line = std::find_if(docs.order_lines.begin(), docs.order_lines.end(),
                               [&row](const OrderLine& l) { return l.artnr == row.artnr; });
      if (cell.quantity.is_zero()) {
        if (line != docs.order_lines.end()) {
          save.remove.push_back(row.artnr);
          removed.insert(row.artnr);
        }
      } else if (line == docs.order_lines.end()) {
        if (offered) save.add.push_back({row.artnr, cell.quantity, cell.price});
      } else if (line->cant != cell.quantity || price_to_write(line->pret, cell.price, decimals)) {
        save.update.push_back({row.artnr, cell.quantity, cell.price});
      }
    }
    // An added line keeps the header. A removal is asked for because all_of is true on an empty
    // list, which would flag an order that had no lines to begin with.
    if (docs.order && !removed.empty() && save.add.empty()) {
      save.remove_header =
          std::all_of(docs.order_lines.begin(), docs.order_lines.end(),
                      [&removed](const OrderLine& l) { return removed.contains(l.artnr); });
    }
  }
  return out;
}

}  // namespace flows::fccompar

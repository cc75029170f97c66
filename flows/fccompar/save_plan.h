// flows::fccompar save plan: what a save of the offer comparison writes, worked out from the
// grid's rows and the chain's documents before anything is written.
//
// Promises:
// - An offer line takes the grid's price and currency of its supplier only where either
//   differs (the price at the decimals the grid shows, see price_to_write).
// - A supplier without an order gets a new order of the articles whose quantity is not 0;
//   none when every quantity is 0.
// - A supplier with an order: the articles with a quantity that the order lacks are added;
//   its lines of the grid's articles take the quantity and the price where either differs;
//   its lines of the articles whose quantity became 0 are removed, and the header too when no
//   live line is left. Lines of articles the grid does not hold are never touched.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "flows/dflow.h"
#include "runtime/value/decimal.h"

namespace flows::fccompar {

struct OfferLine {
  int64_t artnr = 0;
  rt::Decimal pret;
  std::string valuta;
};
struct OrderLine {
  int64_t artnr = 0;
  rt::Decimal cant, pret;
};

// One supplier of the chain: its offer and, when it has one, its order (live lines only).
struct SupplierDocs {
  Link offer;
  std::vector<OfferLine> offer_lines;
  std::optional<Link> order;
  std::vector<OrderLine> order_lines;
};

// A supplier's cells on a grid row.
struct GridCell {
  rt::Decimal price;
  std::string currency;
  rt::Decimal quantity;
};
// A grid row: the article and one cell per supplier, in the order of the suppliers.
struct GridRow {
  int64_t artnr = 0;
  std::vector<GridCell> cells;
};

struct PriceChange {
  int64_t artnr = 0;
  rt::Decimal pret;
  std::string valuta;
  bool operator==(const PriceChange&) const = default;
};
struct QuantityChange {
  int64_t artnr = 0;
  rt::Decimal cant, pret;
  bool operator==(const QuantityChange&) const = default;
};

struct SupplierSave {
  std::vector<PriceChange> offer;      // offer lines to update, by article
  std::vector<QuantityChange> create;  // lines of a new order (no order yet); empty: none made
  std::vector<QuantityChange> add;     // lines added to the order
  std::vector<QuantityChange> update;  // order lines to update, by article
  std::vector<int64_t> remove;         // articles whose order lines are removed
  bool remove_header = false;          // the order is left without a live line
};

// The plan of each supplier, in the order of `suppliers`; `decimals` those of the price columns.
std::vector<SupplierSave> plan_save(const std::vector<SupplierDocs>& suppliers,
                                    const std::vector<GridRow>& rows, int decimals);

}  // namespace flows::fccompar

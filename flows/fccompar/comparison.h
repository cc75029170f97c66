// flows::fccompar::Comparison: the offer comparison of a supplier chain (program fccompar)
// without its window: the rows of the offer being entered with one group of cells per offer of
// the chain, the distribution of each row, the fixed quantities (marks) kept in the internal
// note of the chain's key document, and the save into the offers and the suppliers' orders.
//
// Promises:
// - The suppliers are the offers of the chain by ascending number, each with the order of its
//   supplier when the chain has one. A supplier with two offers or two orders in the chain
//   refuses the comparison with " Exista incompatibilitati! " naming it.
// - A row holds the line of the offer being entered (quantity whole, half away from zero), its
//   article, and per supplier: the price and currency of that supplier's offer line for the
//   article (0 and "" when it has none), the price in lei (price x the currency's rate in
//   `valuta`, 0 for a currency that is empty or unknown) and the quantity of its order (0 when
//   none). The currency is the line's `valuta` when the lines table has that field, else the
//   offer header's `dvta` (the document's currency).
// - Every load and every edit distributes the row afresh (distribution.h): only marked cells
//   keep their quantities.
// - save(): the offers' lines take the grid's prices and currencies where they differ; a
//   supplier without an order gets one (under the mark "CREARE fcCD", the next number of the
//   form CD, the offer's header and lines copied with the grid's quantities) written whole or
//   not at all, with the mark released on every path; lines added, updated and removed in the
//   existing orders, the header of an order left without a live line marked deleted. A
//   refused order says "Nu s-au adaugat date.." and the other steps run. The comparison then
//   holds the new order as that supplier's, so that a second save only updates it.
// - The marks are one block of the key document's note ("cgrid.begin" ... "cgrid.end", CRLF
//   line ends); store_marks() replaces it, appends it or removes it when nothing is marked,
//   and leaves the note's other text as it was.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/network/network_status.h"
#include "flows/dflow.h"
#include "flows/fccompar/comparison_store.h"
#include "flows/fccompar/save_plan.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/decimal.h"

namespace flows::fccompar {

struct Supplier {
  int64_t surs = 0;
  std::string name, prefix;
  Link offer;
  std::optional<Link> order;
  std::string column(char letter) const;  // prefix + "_" + letter
};

struct Cell {
  rt::Decimal price, lei, quantity;
  std::string currency;
  bool marked = false;
};

struct Row {
  int64_t artnr = 0, no = 0;
  std::string dema, cath, unma;
  rt::Decimal cutie, cant, tcant;
  std::vector<Cell> cells;  // one per supplier
};

// The marks of a note: article -> quantity columns; the note's text without the block.
std::map<int64_t, std::set<std::string>> read_marks(std::string_view note);
// The note with its marks block replaced, appended, or removed when `marks` holds none.
std::string write_marks(std::string_view note,
                        const std::map<int64_t, std::set<std::string>>& marks);

class Comparison {
 public:
  Comparison(rt::Session& session, lib::Messages& messages, data::NetworkStatus* status,
             std::string dpath, ComparisonTables tables = {});

  // The chain's documents (`chain`), the offer being entered and the chain's key document.
  rt::Status load(const std::vector<ChainDoc>& chain, const Link& entered, const Link& key_doc);
  // Rows again from the tables, with the price decimals given (the marks stay).
  rt::Status reload(int decimals);

  const std::vector<Supplier>& suppliers() const { return suppliers_; }
  const std::vector<Row>& rows() const { return rows_; }
  int decimals() const { return decimals_; }
  const Link& key_doc() const { return key_doc_; }

  // Edits of a row's cell of supplier `s`; each distributes the row afresh.
  void set_price(size_t row, size_t s, const rt::Decimal& price);
  void set_currency(size_t row, size_t s, const std::string& currency);
  void set_quantity(size_t row, size_t s, const rt::Decimal& quantity);
  void toggle_mark(size_t row, size_t s);

  // The rate of a currency in `valuta`; nullopt when empty or unknown.
  std::optional<rt::Decimal> rate(const std::string& currency);

  rt::Status save();
  rt::Status store_marks();

  // Where the chain's headers and lines are read and written (server_comparison_store for a
  // firm on the server); null: the local tables again. The suppliers, articles and currencies
  // are read from the session's tables in either case.
  void set_store(std::unique_ptr<ComparisonStore> store);

  static constexpr std::string_view kMark = "CREARE fcCD";
  static constexpr std::string_view kNothing = "Nu s-au adaugat date..";

  // Tests: runs after each record a new order writes ("header", "line"); an error stops it.
  RecordStep fault;

 private:
  rt::Status read_rows();
  void distribute(Row& row);
  rt::Result<std::vector<SupplierDocs>> documents();
  rt::Status update_offer(const Supplier& s, const std::vector<PriceChange>& changes);
  rt::Status create_order(Supplier& s, const std::vector<QuantityChange>& lines);
  rt::Status add_to_order(const Supplier& s, const std::vector<QuantityChange>& lines);
  rt::Status update_order(Supplier& s, const SupplierSave& plan);
  rt::Result<std::optional<rt::NameValues>> header_of(const Link& doc);
  // The currency of an offer whose lines hold none: its header's.
  rt::Result<std::string> offer_currency(const Link& offer, bool line_currency);

  rt::Session& session_;
  lib::Messages& messages_;
  data::NetworkStatus* status_;
  std::string dpath_;
  ComparisonTables tables_;
  std::unique_ptr<ComparisonStore> store_;
  Link entered_, key_doc_;
  std::vector<Supplier> suppliers_;
  std::vector<Row> rows_;
  std::map<int64_t, std::set<std::string>> marks_;
  std::string note_;  // the key document's note as read
  int decimals_ = 5;
};

}  // namespace flows::fccompar

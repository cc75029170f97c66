// flows::fccompar: the rules of the offer comparison (program fccompar) that need no window:
// the column prefixes of the suppliers, the ranking of a row's prices in lei, the distribution
// of an article's quantity over the suppliers and the price a save writes back.
//
// Promises:
// - Every supplier of a chain gets a prefix of its own that can begin a column name: the
//   first five characters of its name made into a field name, in lower case; a prefix that
//   does not begin with a letter gets an "f" before it (and keeps five characters), one taken
//   by an earlier supplier becomes its first four characters and the first free digit 2 to 9.
// - The ranking orders the suppliers by their price in lei written as text of 15 positions
//   with 5 decimals, then by column name, without regard to case: the cheapest first, equal
//   prices in the order of the column names. A supplier who did not offer the article has the
//   price 0 and ranks first.
// - The distribution of a row changes only unmarked quantities: they become 0, and the rest
//   (the offer's quantity less the marked ones) goes whole to the first unmarked supplier of
//   the ranking; a rest below 0, or a row whose cells are all marked, gives nothing to anyone.
// - Quantities are whole numbers: the offer's quantity is rounded half away from zero.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/value/decimal.h"

namespace flows::fccompar {

// The column prefixes of the suppliers' names, in the order of the names (the offers of the
// chain by ascending number). An error when more than eight suppliers share a prefix.
rt::Result<std::vector<std::string>> column_prefixes(const std::vector<std::string>& names);

// The column of a supplier's group: prefix + "_" + the letter (p price, v currency, l price in
// lei, c quantity).
std::string column(std::string_view prefix, char letter);
// The column name with its last letter replaced (from a price column to the quantity column
// of the same supplier).
std::string xx(std::string_view name, char letter);

// The text a price in lei ranks by: 15 positions with 5 decimals, then the column name.
std::string sort_text(const rt::Decimal& price_lei, std::string_view column);

// One supplier's cells on a row.
struct SupplierCell {
  std::string price_column;  // prefix + "_p"
  rt::Decimal price_lei;
  rt::Decimal quantity;
  bool marked = false;  // the user fixed the quantity
};

// The suppliers of a row by rank (indices into `cells`), the cheapest first.
std::vector<size_t> ranking(const std::vector<SupplierCell>& cells);

// The distribution of one row: the quantities of `cells` redone for the offer's quantity
// `cant`; the total of the row's quantities (tcant).
rt::Decimal distribute(const rt::Decimal& cant, std::vector<SupplierCell>& cells);

// The offer's quantity as the grid shows it: a whole number, half away from zero.
rt::Decimal whole_quantity(const rt::Decimal& quantity);

// The price in lei of a supplier's price in a currency of that rate (0 when the currency is
// unknown), kept at the price column's decimals.
rt::Decimal price_in_lei(const rt::Decimal& price, const std::optional<rt::Decimal>& rate,
                         int decimals);

// The price a save writes into an offer line that stores `stored` while the grid shows
// `shown` with `decimals` decimals: nullopt when the grid shows the stored price at those
// decimals (a price the user did not touch is never rounded by fewer decimals shown).
std::optional<rt::Decimal> price_to_write(const rt::Decimal& stored, const rt::Decimal& shown,
                                          int decimals);

// The decimals of the price columns after a double click on a price header: 5, 2, 3, 0, 1, 2...
int next_decimals(int decimals, int width = 12);

}  // namespace flows::fccompar

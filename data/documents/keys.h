// Compound keys of documents, document lines, order lines and stock rows, built from
// fixed-width fields. Numbers are right-aligned in their positions with leading spaces and
// their stated decimals (rounded half away from zero); texts take their field's width,
// padded with spaces. A value that does not fit its positions is refused with an error that
// names the key, the component and the value: it is never cut, since a cut number would be
// another document's or another stock row's key.
//
//   document key  kind (2, or 3 in line tables) + form (2) + number (7)          11 chars
//   line key      document key + line number (4)                                  15 chars
//   order key     client order (7) + supplier order (7) + status (1) + article (8)  23
//   stock key     article (8) + place type (2) + place (5) + unit price (14.4, or 18.8 on
//                 the wide-price profile) [+ sale price (14.4)] [+ lot (lot width)]
//
// The readers (eftk, efk, efck) take a key apart again; chk replaces one component of a
// stock key and keeps the rest, a trailing lot included.
#pragma once

#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/value/decimal.h"
#include "runtime/value/value.h"

namespace data {

// The document key; `kind_width` is 3 for the three-letter kinds of line tables.
rt::Result<std::string> doc_key(std::string_view fetr, std::string_view fldo,
                                const rt::Decimal& nrdo, int kind_width = 2);
rt::Result<std::string> line_key(std::string_view fetr, std::string_view fldo,
                                 const rt::Decimal& nrdo, const rt::Decimal& no,
                                 int kind_width = 2);
rt::Result<std::string> order_key(const rt::Decimal& nrdo, const rt::Decimal& nrcf,
                                  std::string_view status, const rt::Decimal& artnr);

// Which stock key the firm uses.
struct StockKeyLayout {
  bool bravon = false;     // unit price in 18 positions with 8 decimals
  bool with_prvp = false;  // the sale price follows the unit price (variant "ia")
  bool islot = false;      // the lot ends the key
  int lotwi = 8;           // lot width

  int prun_width() const { return bravon ? 18 : 14; }
  int prun_decimals() const { return bravon ? 8 : 4; }
  int prvp_at() const { return 15 + prun_width(); }  // 0-based offset of the sale price
  size_t length() const;
};

struct StockKeyParts {
  rt::Decimal artnr;
  std::string tl;  // place type: "  ", "s ", "f ", "c "
  rt::Decimal lp;
  rt::Decimal prun;
  rt::Decimal prvp;  // used only when the layout has it
  std::string lot;   // used only when the layout has it
};

rt::Result<std::string> stock_key(const StockKeyLayout& layout, const StockKeyParts& parts);

// eftk: "t" kind, "d" form (texts of 2), "n" number (numeric). Unknown component: an error.
rt::Result<rt::Value> eftk(std::string_view e, std::string_view key);
// efk: "a" article, "l" place, "p" unit price, "v" sale price (numbers), "t" place type
// (text of 2), "lt" the last lotwi characters (whatever the key holds there).
rt::Result<rt::Value> efk(std::string_view e, std::string_view key, const StockKeyLayout& layout);
// efck: "nc" client order, "nf" supplier order, "a" article (numbers), "s" status (text 1).
rt::Result<rt::Value> efck(std::string_view e, std::string_view key);
// chk: the stock key with component a ("a", "t", "l", "p", "v") replaced by `value`.
rt::Result<std::string> chk(std::string_view key, std::string_view a, const rt::Value& value,
                            const StockKeyLayout& layout);

}  // namespace data

// The stock card's movements of one key and their running balance.
//
// - read_key_range: the lines of the lines alias within one key of its stock-key order (whose
//   beginning is the key at every grouping level), each with its document's date, note,
//   flags, user and destination from the headers (found by the document key) and its partner
//   text through the headers' relations, in date order; lines of the same
//   date keep the order of the index, which is the order they were recorded in. The key range stays
//   on the alias.
// - group_movements: the lines summed per date, kind and form (mode 2), per kind and form
//   (mode 3) or per kind (mode 4): the quantities summed, the prices turned into values (price
//   times quantity, rounded to 2 decimals), the lines and the distinct destinations of their
//   documents counted.
// - walk_card: from the initial stock, the balance after every row (an entry adds, an exit
//   subtracts, any other kind leaves it: card_kinds()), the entries, the exits and the final
//   stock. The balance is kept in the row, never written back to the lines.
// - card_header: the title of the movements page with the net movement in brackets.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/date.h"
#include "runtime/value/decimal.h"
#include "runtime/value/value.h"

namespace stock {

struct CardMovement {
  rt::Date data;     // the document's date
  std::string fetr;  // kind, as stored (a removed line in capitals)
  std::string fldo;  // document form
  long long nrdo = 0;
  rt::Decimal cant;  // quantity
  rt::Decimal prun;  // management price; in a grouped row its value
  rt::Decimal prva;  // sale price; in a grouped row its value
  rt::Decimal prvp;  // the sale price of the stock row (variants "ia"); grouped: its value
  std::string lot;
  int32_t recno = 0;  // the line's record (0 for a grouped row)
  int lines = 1;      // lines summed into the row
  rt::Decimal sold;   // the balance after the row
  // Of the line's document (blank in a grouped row): its note, validated and printed flags
  // and its user; of the line: its place name (the server's lines view has it) and its key.
  std::string nota, docuser, lopa;
  std::string dela_la;  // the partner or place the goods came from or went to (delala)
  long long dest = 0;   // the document's destination code
  int partners = 0;     // in a grouped row: the distinct destinations of its documents
  bool vali = false, listat = false;
  long long artnr = 0, lp = 0;
  std::string tl;
};

struct CardTotals {
  rt::Decimal stocini, tintrat, tiesit, stocfinal;
};

// `tag` is the lines' stock-key order, set when the alias has another.
rt::Result<std::vector<CardMovement>> read_key_range(rt::Session& session, std::string_view alias,
                                                     std::string_view tag, const rt::Value& key);

// clearnull: in the current row of the articles cursor a null article number, place number,
// management price or sale price becomes 0, a null place type or lot blanks, so that the key
// of a row without stock row selects nothing instead of failing.
rt::Status clear_null_keys(rt::WorkArea& row);

std::vector<CardMovement> group_movements(std::span<const CardMovement> rows, int mode);

CardTotals walk_card(std::vector<CardMovement>& rows, rt::Decimal initial);

// "( +3 )", "( -2 )", "( 0 )": entries minus exits, a plus only when positive.
std::string card_net(const CardTotals& t);

struct CardTitle {
  std::string codart;  // empty when the firm has no codes or the row has none
  std::string dema, cath;
  std::string place;  // the place name, or in articles mode 3 the "#" count
};
std::string card_header(const CardTitle& title, const CardTotals& t);

// A quantity or value as the card shows it: its digits without trailing zeros.
std::string card_number(const rt::Decimal& d);

}  // namespace stock

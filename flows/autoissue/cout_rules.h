// The rules that describe a candidate lot from its place and stock:
// - the place-name rules over the trimmed place name: lpvalid (with lppalet: a letter first and
//   characters 3 to 5 forming a number above 0; without it: always), lpdrbsz (holds "darabsz"
//   in any case), raft (first 2 characters), mag (the first), nivel (the third as a digit, 0
//   when it is none) and hnivel (nivel above 2);
// - repl_fazax: the phase codes (invalid "444", piece-picking "331", high level "123", low
//   level "212") and the whole-unit flags: tpalet and tcutie when the stock is a whole number
//   of pallets or boxes (tele), xpl and xct the stock in whole pallets and boxes; with
//   tpalet_hnivel a lot of warehouse "a" is a whole pallet only on a high level;
// - pallet_size: with surubdb the number after the first "/" of the lot (rounded), else, or
//   when that gives 0, the article's;
// - cantf: the class of a quantity against pallet and box (0 a pallet or more, 1 a large part
//   of a pallet, 2 boxes, 3 pieces).
#pragma once

#include <string>
#include <string_view>

#include "flows/autoissue/cout_row.h"
#include "runtime/value/decimal.h"

namespace flows {

struct PlaceRules {
  bool lppalet = false;       // place names are rack addresses
  bool surubdb = false;       // the pallet size may follow the lot after "/"
  bool tpalet_hnivel = true;  // in warehouse "a" only a high level holds whole pallets
};

bool LPVALID(std::string_view name, bool lppalet);
bool LPDRBSZ(std::string_view name);
std::string RAFT(std::string_view name);
std::string MAG(std::string_view name);
int NIVEL(std::string_view name);
bool HNIVEL(std::string_view name);
bool TELE(const rt::Decimal& s, const rt::Decimal& n);

rt::Decimal pallet_size(std::string_view lot, const rt::Decimal& palet, bool surubdb);

// The place attributes of `row` from the place name (lopa of its place, untrimmed).
void place_attributes(CoutRow& row, std::string_view name, const PlaceRules& rules);
// The phase codes and whole-unit fields of `row`.
void REPL_FAZAX(CoutRow& row, const PlaceRules& rules);

inline constexpr int kClassPallet = 0, kClassLarge = 1, kClassBoxes = 2, kClassPieces = 3;
int CANTF(const rt::Decimal& q, const rt::Decimal& p, const rt::Decimal& b);

}  // namespace flows

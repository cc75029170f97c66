// The functions the stock card's report layouts call on a row of the listing cursor: the
// quantity entered (CIN), the quantity issued (COUT), the balance before the row (STIP) and
// the text of the row's kind (FELTR).
//
// STIP undoes the row's own move from its stored balance `sold`: less what it entered, plus
// what it issued. A row the card's balance does not move (a price change "rp", a removed line,
// a return that is entered and issued at once) gives `sold` itself.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/value/decimal.h"

namespace stock {

rt::Decimal cin(std::string_view kind, const rt::Decimal& cant);
rt::Decimal cout(std::string_view kind, const rt::Decimal& cant);
rt::Decimal stip(std::string_view kind, const rt::Decimal& cant, const rt::Decimal& sold);
// `detr` gives the name of a kind from the kinds table, for the kinds without a text of their
// own.
std::string feltr(std::string_view kind, const std::function<std::string(std::string_view)>& detr);

}  // namespace stock

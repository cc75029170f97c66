// flows::PgtrdLine: the line variables of the currency line pages that the engine's line
// (trans::Line) does not carry: the lei price, the article's descriptive columns and its
// group's margins. Read and set with the engine's line by the price chains.
#pragma once

#include <string>

#include "flows/pgtrd_page.h"
#include "runtime/value/decimal.h"

namespace flows {

struct PgtrdLine {
  rt::Decimal pretl;     // price in lei (4 decimals), the "PretLei:" boxes
  std::string cath;      // characteristics
  std::string dema1;     // alternative name
  rt::Decimal cutie;     // box size
  rt::Decimal grup;      // group code
  rt::Decimal stoc;      // stock shown
  std::string den;       // the group's name (grdic)
  rt::Decimal ada_grup;  // the group's margins (grdic)
  rt::Decimal ada_gr1;
};

// A number property of a DBFIELDS object; 0 for a missing object, column, null or text.
rt::Decimal field_number(const DbFields* object, std::string_view column);
// The rate: dcurs of the page's fisdoc object.
rt::Decimal page_rate(LinePage& page);

}  // namespace flows

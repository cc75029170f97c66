// RD_IIF: takes apart a conditional column expression "iif(condition, value if true, value
// if false)", as the structure catalogue reads column declarations of two alternative tables.
//
// eok: the text, lower-cased, begins with "iif(", holds exactly two commas and ends with ")".
// When it does, `cond` runs from after "iif(" to the first comma, `cif` between the two
// commas, `cnot` from the second comma to the next ")"; otherwise they stay empty. The parts
// keep their letter case and blanks.
#pragma once

#include <string>
#include <string_view>

namespace lib {

class RD_IIF {
 public:
  explicit RD_IIF(std::string_view text);
  // Whether the text is such a conditional; also sets `ok`.
  bool eok(std::string_view text);

  bool ok = false;
  std::string e;  // the text, when it was a conditional
  std::string cond, cif, cnot;
};

}  // namespace lib

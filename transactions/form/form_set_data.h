// Two loading steps of the document window's form set that need no window.
//
// - setdatas(target): the plan of switching the form set to the data environment `target`:
//   the member forms that keep a private data environment other than the target have their
//   controls unbound first; when the target is 1, every grid without a record source gets its
//   table lookup source (`grsource`) or, when it has none, its query text; the form set then
//   records the number as its `cdsid`.
// - ainkeys: the key table "inkey values" of the program root, read once into the rows the
//   lookup forms' `key` turns a key code into a character with: per row its first three
//   fields, as text without blanks (the character, the lower-case key code, the upper-case
//   one); further fields are not read, nor deleted rows. A program root without the table
//   gives no rows (key then answers empty); a damaged table is an error naming its file.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace trans {

struct SetdatasGrid {
  std::string name;
  std::string recordsource;  // empty: none
  std::string grsource;      // the table lookup's source
  std::string query;         // the grid's query text
};

struct SetdatasMember {
  std::string name;
  int datasession = 0;  // 0: the form set's own; n: the form's private one
  std::vector<SetdatasGrid> grids;
};

struct SetdatasPlan {
  std::vector<std::string> unbind;                           // member forms, in order
  std::vector<std::pair<std::string, std::string>> sources;  // grid -> its new record source
  int cdsid = 0;
};

SetdatasPlan setdatas(const std::vector<SetdatasMember>& members, int target);

struct InkeyRow {
  std::string character;
  std::string lower_code;
  std::string upper_code;
};

inline constexpr const char* kInkeyTable = "inkey values.dbf";

// The rows of the key table in `program_root`; `session` opens it for the reading only.
rt::Result<std::vector<InkeyRow>> load_ainkeys(rt::Session& session,
                                               const std::string& program_root);

}  // namespace trans

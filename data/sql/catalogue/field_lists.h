// The field lists a catalogue table gives the code that builds queries and cursors over it:
// its memo fields, and the other fields with the select expressions that read them (its
// logical fields: clogicals, creaview.h).
//
// The lists keep the catalogue's field order and the field names as the catalogue parsed
// them (upper case); joined, they are comma texts without a trailing comma.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/sql/catalogue/vz_actstru.h"

namespace sql {

// cmflds: the memo fields.
std::vector<std::string> cmflds(const VZ_ACTSTRU& table);

// cnmflds: every field that is not a memo (`names`) and how a query reads each (`exprs`).
// With the option `/char_nocrlf`, on the MySQL server a character field is read as
// replace(<field>,'\r\n','') so that its line breaks are left out; without it, or off the
// server, each field is read by its name.
struct NonMemoFields {
  std::vector<std::string> names;  // nmflds
  std::vector<std::string> exprs;  // nmflds1
};
NonMemoFields cnmflds(const VZ_ACTSTRU& table, std::string_view options = {});

// The names joined by commas.
std::string joined(const std::vector<std::string>& names);

}  // namespace sql

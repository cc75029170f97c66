// sql::FieldDesc: one wanted column of a table, as the statements that create or alter a
// table read it: its name, local type letter, width and decimals, and the server-side
// details (explicit server type, default, nullability, auto-increment, primary key, case
// sensitivity). `descr` is the ready local definition ("cod C(5)") used by the local engine.
#pragma once

#include <optional>
#include <string>

namespace sql {

struct FieldDesc {
  std::string name;
  char ftype = 'C';  // local type letter
  int fwidth = 0;
  int fdecim = 0;
  std::string sftype = {};            // explicit server type; empty: from the type letter
  std::optional<std::string> dvalue;  // default as server text ("'x'", "0"); none: no default
  bool null = false;                  // nullable
  bool autoinc = false;
  bool pkey = false;       // part of the primary key
  bool casesens = false;   // case-sensitive text
  std::string descr = {};  // local definition
};

}  // namespace sql

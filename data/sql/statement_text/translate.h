// TRANSLATE: the dictionary from a local field type letter to the server's column type,
// used when column definitions are written for a server. Only the name "mysql" fills it;
// any other server name gives an empty dictionary, so every look-up fails.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace sql {

class TRANSLATE {
 public:
  explicit TRANSLATE(std::string_view server = "mysql");

  // tx: the server type of a type letter (any case), or empty text when the letter is not
  // in the dictionary; `found` says which.
  std::string tx(std::string_view key);

  std::map<std::string, std::string> db;  // letter (upper case) -> server type
  bool found = false;
};

}  // namespace sql

// The rows a pass-through statement brings back, as the cursor module will hold them: a
// column list in the platform's terms (type letter, width, decimals, nullable) and rows of
// rt::Value in column order. Text is in the connection's code page; C columns are padded
// with blanks to their width, as a field of that width reads.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "runtime/value/value.h"

namespace rt::odbc {

struct Column {
  std::string name;  // as the server names it (alias of the select list)
  Type type = Type::Character;
  int width = 0;     // field width: characters for C, digits with sign and point for N
  int decimals = 0;  // N only
  bool nullable = true;
};

struct ResultSet {
  std::vector<Column> columns;
  std::vector<std::vector<Value>> rows;
  // The server's own UTF-8 text of the C and M cells that the code page cannot hold exactly
  // (comma-below s and t read as the cedilla letters), by (row, column): what the row holds
  // on the server, for comparing with it when the row is written back.
  std::map<std::pair<size_t, size_t>, std::string> server_text = {};
};

}  // namespace rt::odbc

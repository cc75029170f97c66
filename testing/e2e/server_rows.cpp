// server_rows: the project's own reader of a server table for the end-to-end scenarios. Prints
// every row of `<table>` in the order of `<column>` (a plain column name, or several separated
// by commas) as one JSON object a line, each column by its lower-case name: texts with trailing
// blanks cut, numbers as their exact decimal text, dates as yyyy-mm-dd (an empty one as empty
// text), NULL as null. The connection string (with DATABASE=) is read from the environment
// variable TARVEL_E2E_SERVER, so that its password never shows on a command line.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "data/sql/connection/server_query.h"
#include "data/sql/statement_text/names.h"
#include "runtime/odbc/connection.h"
#include "runtime/value/codepage.h"
#include "runtime/value/settings.h"

namespace {

bool plain_list(const std::string& names) {
  std::stringstream in(names);
  std::string name;
  bool any = false;
  while (std::getline(in, name, ',')) {
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (!sql::is_plain_name(name)) return false;
    any = true;
  }
  return any;
}

}  // namespace

int main(int argc, char** argv) {
  const char* cs = std::getenv("TARVEL_E2E_SERVER");
  if (argc != 3 || cs == nullptr) {
    std::fprintf(stderr, "usage: TARVEL_E2E_SERVER=<connection> server_rows <table> <order>\n");
    return 2;
  }
  const std::string table = argv[1], order = argv[2];
  if (!sql::is_plain_name(table) || !plain_list(order)) {
    std::fprintf(stderr, "server_rows: not a table and column names\n");
    return 2;
  }
  auto c = rt::odbc::Connection::open(cs);
  if (!c) {
    std::fprintf(stderr, "server_rows: %s\n", c.error().message.c_str());
    return 1;
  }
  auto r = sql::server_query(**c, "select * from " + table + " order by " + order);
  if (!r) {
    std::fprintf(stderr, "server_rows: %s\n", r.error().message.c_str());
    return 1;
  }
  rt::Settings settings;
  settings.date_order = rt::DateOrder::Ymd;
  settings.mark = '-';
  for (const auto& cells : r->rows) {
    nlohmann::json row;
    for (size_t i = 0; i < cells.size() && i < r->columns.size(); ++i) {
      std::string name = r->columns[i].name;
      for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      const rt::Value& val = cells[i];
      const bool dated = val.type() == rt::Type::Date || val.type() == rt::Type::DateTime;
      if (val.is_null()) {
        row[name] = nullptr;
      } else if (val.type() == rt::Type::Logical) {
        row[name] = val.logical();
      } else if (dated && val.empty()) {
        row[name] = "";
      } else {
        std::string s = val.is_text() ? val.text() : val.display(settings);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        size_t b = 0;
        if (!val.is_text())
          while (b < s.size() && s[b] == ' ') ++b;
        row[name] = rt::cp::to_utf8(s.substr(b), (*c)->code_page());
      }
    }
    std::puts(row.dump().c_str());
  }
  return 0;
}

// table_rows: the project's own reader of a table for the end-to-end scenarios. Prints every
// record of a DBF table as one JSON object a line, in record order: "_recno", "_deleted" and
// each field by its lower-case name, texts converted from the table's code page to UTF-8 and
// trailing blanks cut, numbers as their exact decimal text, dates as yyyy-mm-dd (an empty one
// as empty text), logicals as true/false. The table is opened shared and read only.
#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdio>
#include <string>

#include "runtime/session/session.h"
#include "runtime/value/codepage.h"
#include "runtime/value/settings.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: table_rows <table.dbf>\n");
    return 2;
  }
  rt::Session session;
  rt::UseOptions o;
  o.mode = rt::dbf::OpenMode::Shared;
  auto area = session.use(argv[1], o);
  if (!area) {
    std::fprintf(stderr, "table_rows: %s\n", area.error().message.c_str());
    return 1;
  }
  rt::WorkArea& a = **area;
  rt::Settings settings;
  settings.date_order = rt::DateOrder::Ymd;
  settings.mark = '-';
  const size_t n = a.fcount();
  for (uint32_t r = 1; r <= a.reccount(); ++r) {
    if (auto st = a.go(static_cast<int32_t>(r)); !st) return 1;
    nlohmann::json row;
    row["_recno"] = r;
    row["_deleted"] = a.deleted();
    for (size_t i = 0; i < n; ++i) {
      std::string name = a.field(i);
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      auto v = a.value(i);
      if (!v) {
        row[name] = nullptr;
        continue;
      }
      const rt::Value& val = *v;
      const bool dated = val.type() == rt::Type::Date || val.type() == rt::Type::DateTime;
      if (val.is_null() || (dated && val.empty())) {
        row[name] = nullptr;
      } else if (val.type() == rt::Type::Logical) {
        row[name] = val.logical();
      } else if ((val.type() == rt::Type::Date && val.date().is_empty()) ||
                 (val.type() == rt::Type::DateTime && val.datetime().is_empty())) {
        row[name] = "";  // an empty date, as the outside reader's None
      } else {
        std::string s = val.is_text() ? val.text() : val.display(settings);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        size_t b = 0;
        if (!val.is_text()) while (b < s.size() && s[b] == ' ') ++b;
        row[name] = rt::cp::to_utf8(s.substr(b), rt::CodePage::Cp1250);
      }
    }
    std::puts(row.dump().c_str());
  }
  return 0;
}

// local_rows: adds one row to a local table of a firm, as the program's own writing does (its
// index tags kept up to date), for the scenarios whose firm needs rows the demonstration firm
// has not got and no window of the program writes. Each value is given as name=value and
// taken by its field's type: text as it is, numbers exactly, T or F for logical fields.
#include <cstdio>
#include <string>

#include "runtime/session/session.h"
#include "runtime/value/ascii.h"
#include "runtime/value/decimal.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: local_rows <table.dbf> name=value...\n");
    return 2;
  }
  rt::Session session;
  rt::UseOptions o;
  o.alias = "target";
  auto area = session.use(argv[1], o);
  if (!area) {
    std::fprintf(stderr, "local_rows: %s\n", area.error().message.c_str());
    return 1;
  }
  rt::NameValues values;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const size_t eq = arg.find('=');
    if (eq == std::string::npos) {
      std::fprintf(stderr, "local_rows: %s is not name=value\n", argv[i]);
      return 2;
    }
    const std::string name = rt::ascii_lower(arg.substr(0, eq)), text = arg.substr(eq + 1);
    auto index = (*area)->field_index(name);
    if (!index) {
      std::fprintf(stderr, "local_rows: no field %s\n", name.c_str());
      return 2;
    }
    const char type = (*area)->afields().at(*index).type;
    if (type == 'C' || type == 'M') {
      values.push_back({name, rt::Value::character(text)});
    } else if (type == 'L') {
      values.push_back({name, rt::Value::logical(text == "T")});
    } else {
      auto number = rt::Decimal::parse(text);
      if (!number) {
        std::fprintf(stderr, "local_rows: %s is not a number\n", text.c_str());
        return 2;
      }
      values.push_back({name, rt::Value::numeric(*number)});
    }
  }
  if (auto st = session.insert_into("target", values); !st) {
    std::fprintf(stderr, "local_rows: %s\n", st.error().message.c_str());
    return 1;
  }
  session.close_all();
  return 0;
}

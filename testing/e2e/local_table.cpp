// local_table: makes one firm table of the data model as a local table in a data folder, as the
// structure update makes it once the firm's switch for the table is on (the switches the
// scenarios turn on: the extra bar codes). For the scenarios that turn a switch on in the firm's
// settings.
#include "data/sql/data_model/local_table.h"

#include <cstdio>
#include <string>

#include "data/sql/data_model/table_groups.h"
#include "runtime/value/ascii.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: local_table <data folder/> <table name>\n");
    return 2;
  }
  const std::string folder = argv[1];
  sql::Profile profile;
  profile.codbarsdb = true;
  for (const auto* group : sql::table_groups()) {
    for (const sql::TableDef& t : *group) {
      if (!rt::ascii_iequal(t.name, argv[2])) continue;
      rt::Session session;
      const rt::Status made = sql::create_local_table(
          session, t, profile, [](std::string_view) { return std::string(); }, folder);
      if (!made) {
        std::fprintf(stderr, "local_table: %s\n", made.error().message.c_str());
        return 1;
      }
      return 0;
    }
  }
  std::fprintf(stderr, "local_table: no table %s in the data model\n", argv[2]);
  return 1;
}

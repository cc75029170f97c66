// dbf_fuzz: tables without a memo file, damaged every way, through rt::dbf::Table (see
// table_checks.h for what each input goes through). Seeds: the fixtures' tables without memos
// and tables of every field type made here, at the platform's level and the older one.
#include "fuzz/driver.h"
#include "fuzz/seed_tables.h"
#include "fuzz/seeds.h"
#include "fuzz/table_checks.h"

namespace {

fuzz::Target make(const std::filesystem::path& scratch) {
  fuzz::Target t;
  t.name = "dbf";
  for (const auto& dbf : fuzz::fixture_files({".dbf"})) {
    if (fuzz::companion(dbf, ".fpt")) continue;
    if (auto in = fuzz::table_input(dbf, {})) t.seeds.push_back(std::move(*in));
  }
  struct Made {
    const char* name;
    std::vector<rt::dbf::FieldSpec> fields;
    int rows;
    bool older;
  } made[] = {{"every.dbf", fuzz::every_type_fields(false), 7, false},
              {"empty.dbf", fuzz::every_type_fields(false), 0, false},
              {"older.dbf", fuzz::older_level_fields(false), 5, true},
              {"one.dbf", {{"C", 'C', 1}}, 1, false}};
  for (const Made& m : made) {
    const auto path = scratch / m.name;
    if (fuzz::make_table(path.string(), m.fields, m.rows, m.older))
      if (auto in = fuzz::table_input(path, {})) t.seeds.push_back(std::move(*in));
  }
  t.run = fuzz::exercise_table;
  return t;
}

}  // namespace

int main(int argc, char** argv) { return fuzz::run_main(argc, argv, make); }

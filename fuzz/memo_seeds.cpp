/*
 * Collects tables paired with their memo files, first from the fixtures and then from four tables
 * built in the scratch folder, each read back through `table_input` as one seed.
 */
#include "fuzz/memo_seeds.h"

#include "fuzz/seed_tables.h"
#include "fuzz/seeds.h"

namespace fuzz {

std::vector<Input> memo_table_seeds(const std::filesystem::path& scratch) {
  std::vector<Input> seeds;
  for (const auto& dbf : fixture_files({".dbf"})) {
    // A table without a memo file has nothing to offer here.
    if (!companion(dbf, ".fpt")) continue;
    if (auto in = table_input(dbf, {".fpt"})) seeds.push_back(std::move(*in));
  }
  struct Made {
    const char* name;
    std::vector<rt::dbf::FieldSpec> fields;
    int rows;
    bool older;
    uint32_t block;
  } made[] = {{"memos64.dbf", every_type_fields(true), 9, false, 64},
              {"memos512.dbf", every_type_fields(true), 4, false, 512},
              {"older.dbf", older_level_fields(true), 6, true, 512},
              {"one.dbf", {{"M", 'M'}}, 2, false, 32}};
  for (const Made& m : made) {
    const auto path = scratch / m.name;
    // A table that cannot be made or read back is left out without stopping the others.
    if (make_table(path.string(), m.fields, m.rows, m.older, m.block))
      if (auto in = table_input(path, {".fpt"})) seeds.push_back(std::move(*in));
  }
  return seeds;
}

}  // namespace fuzz

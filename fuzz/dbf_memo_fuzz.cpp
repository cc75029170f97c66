// dbf_memo_fuzz: tables with their memo file, either of the two damaged, through
// rt::dbf::Table (table_checks.h): memo pointers past the file, memo lengths past the end,
// block sizes of 0, tables whose memo flag and memo file disagree.
#include "fuzz/driver.h"
#include "fuzz/memo_seeds.h"
#include "fuzz/table_checks.h"

int main(int argc, char** argv) {
  return fuzz::run_main(argc, argv, [](const std::filesystem::path& scratch) {
    fuzz::Target t;
    t.name = "dbf_memo";
    t.seeds = fuzz::memo_table_seeds(scratch);
    t.run = fuzz::exercise_table;
    return t;
  });
}

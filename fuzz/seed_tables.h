// Tables the fuzz programs make as seeds of their own with rt::dbf, so that every field type,
// the null flags, auto-increment, varchar lengths, memos of several sizes and the older
// levels are among the seeds whatever the fixture folders hold; and the loading of a table
// with its memo and index files into one Input under fixed names (t.dbf, t.fpt, t.cdx).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/input.h"
#include "runtime/dbf/structure.h"
#include "runtime/value/value.h"

namespace fuzz {

// Every field type but the memos (or with M, G and W when `memos`), at the platform's level.
std::vector<rt::dbf::FieldSpec> every_type_fields(bool memos);
// C, N, D, L (and M when `memos`): what the older levels hold.
std::vector<rt::dbf::FieldSpec> older_level_fields(bool memos);

// Creates `path` with `fields` and `rows` rows of varied values (blanks, nulls where the
// field allows them, one deleted row, memos from empty to several blocks). False on failure,
// with the reason on stderr.
bool make_table(const std::string& path, const std::vector<rt::dbf::FieldSpec>& fields, int rows,
                bool older_level = false, uint32_t memo_block_size = 64);

// The table `dbf` with the files beside it of the given extensions (those that exist), as
// t.dbf, t.fpt, t.cdx. A table larger than `max_records` records is cut to that many (its
// count set to match), so big fixtures stay quick to run. nullopt when the table cannot be read.
std::optional<Input> table_input(const std::filesystem::path& dbf,
                                 const std::vector<std::string>& extensions,
                                 uint32_t max_records = 100);

}  // namespace fuzz

// What the table fuzz programs (dbf, dbf_memo, memo) do with one table and check of it:
//   1. a read-only open reads every record (up to a cap) and decodes every field, memos
//      included, and shows each value; the files must be byte for byte as they were after it,
//      and every error on the way must name one of the input's files;
//   2. a shared open appends a record copied from the first one, rewrites the first record
//      and marks it deleted and recalled (errors allowed, never a crash);
//   3. an exclusive open packs the table and its memo file, and a last read-only pass reads
//      what that left.
// Phases 2 and 3 write, so they come after the read-only check.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/input.h"
#include "runtime/base/error.h"

namespace fuzz {

// nullopt when `e` names one of the input's files (any case), else the broken promise.
std::optional<std::string> unnamed(const rt::Error& e, const Input& in, std::string_view what);

std::optional<std::string> exercise_table(const Input& in, const std::filesystem::path& dir);

}  // namespace fuzz

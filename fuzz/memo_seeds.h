// The seeds of the programs that read memo files (dbf_memo, memo): the fixtures' tables with
// their .fpt, and tables with memos of every kind made here, with memo blocks of 64 and 512
// bytes, at the platform's level and the older one.
#pragma once

#include <filesystem>
#include <vector>

#include "fuzz/input.h"

namespace fuzz {

std::vector<Input> memo_table_seeds(const std::filesystem::path& scratch);

}  // namespace fuzz

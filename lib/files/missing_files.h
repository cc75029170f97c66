// lib::write_if_missing: a file the program supplies (a report layout, say) written where the
// installation has none; a file already there, the firm's own, is left as it is.
#pragma once

#include <filesystem>
#include <string_view>

#include "runtime/base/error.h"

namespace lib {

// Writes `text` into `path` unless the file exists; "Nu se poate scrie fisierul <path>" when
// it cannot be written.
rt::Status write_if_missing(const std::filesystem::path& path, std::string_view text);

}  // namespace lib

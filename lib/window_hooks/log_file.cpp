/*
 * Measures a log file and uses that length to ask the caller's editor for a cursor at its end.
 */
#include "lib/window_hooks/log_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

namespace lib {

int64_t filesize(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return -1;
  const auto n = std::filesystem::file_size(file, ec);
  // The file can vanish between the two calls; the error code then leads to -1 instead of an
  // exception.
  if (ec) return -1;
  return static_cast<int64_t>(n);
}

rt::Status modilog(const TextEditor& editor, const std::filesystem::path& file,
                   std::string options) {
  if (!editor)
    return rt::Error(rt::err::kFunctionArgument,
                     fmt::format("modilog: nu este un editor pentru {}", file.string()));
  const int64_t end = std::max<int64_t>(filesize(file), 0);
  editor(EditRequest{file, end, end, std::move(options)});
  return {};
}

}  // namespace lib

#include "lib/files/missing_files.h"

#include <fstream>
#include <string>

namespace lib {

rt::Status write_if_missing(const std::filesystem::path& path, std::string_view text) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return {};
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out)
    return rt::Error(rt::err::kFileAccessDenied, "Nu se poate scrie fisierul " + path.string());
  return {};
}

}  // namespace lib

/*
 * Builds the text of a form's query file and keeps the file on disk equal to it. The existing file
 * is read and compared first, and it is written only on a difference. A file that cannot be read
 * counts as different, so the write decides whether there is an error.
 */
#include "ui/grid/query/grid_query_file.h"

#include <fmt/format.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "runtime/value/ascii.h"

namespace grid {
namespace {

// Line feed first, the reverse of the usual order; the comparison is byte for byte, so changing it
// would rewrite every existing file once.
constexpr std::string_view kLineEnd = "\n\r";

// The file's bytes, nullopt when it cannot be read as a file.
std::optional<std::string> read_all(const std::filesystem::path& path) {
  // With an error code the check returns false on failure instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return s.str();
}

bool write_all(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes the buffer, so a full disk may show only here; the state is therefore read
  // after it.
  out.close();
  return !out.fail();
}

}  // namespace

std::string query_file_name(std::string_view form) { return rt::ascii_lower(form) + ".qpr"; }

std::string query_file_text(std::string_view statement, std::string_view form,
                            std::string_view graphics) {
  const std::string lines[] = {
      fmt::format("_screen.MouseIcon = \"{}counter.ani\"", graphics),
      "_screen.MousePointer = 99",
      fmt::format(" {} into cursor _{} readwr", statement, rt::ascii_lower(form)),
      "_screen.MouseIcon = \"\"",
      "_screen.MousePointer = 0",
  };
  std::string out;
  for (size_t i = 0; i < std::size(lines); ++i) {
    if (i > 0) out += kLineEnd;
    out += lines[i];
  }
  return out;
}

rt::Result<bool> write_query_file(const std::filesystem::path& folder, std::string_view form,
                                  std::string_view statement, lib::Messages& messages,
                                  std::string_view graphics) {
  // Made absolute so that the error box names the full path even for a relative folder.
  const std::filesystem::path path = std::filesystem::absolute(folder / query_file_name(form));
  const std::string text = query_file_text(statement, form, graphics);
  if (const auto old = read_all(path); old && *old == text) return false;
  if (write_all(path, text)) return true;
  messages.msgbox("IESIRE DIN PROGRAM",
                  {"Eroare de sistem la crearea fisierului ", "    " + path.string(),
                   "Pentru a putea continua, verificati atributele fisierului",
                   "  sau puteti sa-l stergeti, programul il creaza din nou"});
  return rt::Error(rt::err::kFileAccessDenied,
                   fmt::format("The query file {} cannot be written", path.string()));
}

}  // namespace grid

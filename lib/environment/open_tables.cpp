#include "lib/environment/open_tables.h"

#include <fmt/format.h>

#include <fstream>
#include <string>

#include "runtime/value/ascii.h"

namespace lib {
namespace {

namespace fs = std::filesystem;

bool same_file(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  // A file named in another case (the firm's folders come from Windows) is the same file.
  return rt::ascii_iequal(a.lexically_normal().string(), b.lexically_normal().string());
}

rt::Status write_listing(const SessionLookup& sessions, const OpenTablesOutput& out, int number,
                         std::string_view stem, bool counts) {
  rt::Session* s = sessions ? sessions(number) : nullptr;
  if (s == nullptr)
    return rt::Error(rt::err::kFunctionArgument,
                     fmt::format("Data session {} does not exist", number));
  std::string text;
  for (const auto& [n, alias] : s->aused()) {
    rt::WorkArea* a = s->area(n);
    if (a == nullptr) continue;
    text += alias + "\t" + (a->is_cursor() ? std::string() : a->dbf());
    if (counts) text += "\t" + std::to_string(a->reccount());
    text += "\n";
  }
  const fs::path file = out.folder / fmt::format("{}{}.txt", stem, number);
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  f << text;
  f.close();
  if (!f)
    return rt::Error(rt::err::kInvalidPath,
                     fmt::format("The listing {} could not be written", file.string()));
  if (out.edit) out.edit(file);
  return rt::Status::ok();
}

}  // namespace

int usedx(const SessionLookup& sessions, std::string_view folder, std::string_view file) {
  if (!sessions) return 0;
  fs::path wanted = fs::path(std::string(folder)) / std::string(file);
  if (!wanted.has_extension()) wanted += ".dbf";
  for (int n = 1; n <= 500; ++n) {
    rt::Session* s = sessions(n);
    if (s == nullptr) continue;
    for (const auto& [area, alias] : s->aused()) {
      rt::WorkArea* a = s->area(area);
      if (a != nullptr && !a->is_cursor() && same_file(a->dbf(), wanted)) return n;
    }
  }
  return 0;
}

rt::Status wdbf(const SessionLookup& sessions, const OpenTablesOutput& out, int number) {
  return write_listing(sessions, out, number, "wdbf", false);
}

rt::Status wdbf1(const SessionLookup& sessions, const OpenTablesOutput& out, int number) {
  return write_listing(sessions, out, number, "wdbf1", true);
}

}  // namespace lib

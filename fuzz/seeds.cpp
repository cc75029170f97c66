/*
 * Finds fixture files and reads them into memory under a chosen name. fixture_files walks the
 * source tree for testdata folders, passes each to collect, adds the shared folder and returns one
 * sorted list; companion looks beside a given file for one with the same stem. Names are compared
 * without regard to ASCII case, and a folder that cannot be opened counts as empty.
 */
#include "fuzz/seeds.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

namespace fuzz {

namespace fs = std::filesystem;

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool ends_with_any(const fs::path& p, std::initializer_list<std::string_view> suffixes) {
  const std::string name = lower(p.filename().string());
  for (std::string_view s : suffixes) {
    const std::string suffix = lower(s);
    if (name.size() >= suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      return true;
  }
  return false;
}

// Adds to out and keeps what is there. The error_code overloads make a missing root yield no files
// where the plain ones would throw.
void collect(const fs::path& root, std::initializer_list<std::string_view> suffixes,
             std::vector<fs::path>& out) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec) && ends_with_any(it->path(), suffixes)) out.push_back(it->path());
  }
}

}  // namespace

fs::path source_dir() { return TARVEL_SOURCE_DIR; }

fs::path shared_testdata() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("TARVEL_SHARED_TESTDATA"); env && *env) return env;
  return source_dir() / ".." / "shared" / "testdata";
}

std::vector<fs::path> fixture_files(std::initializer_list<std::string_view> suffixes) {
  std::vector<fs::path> out;
  std::error_code ec;
  // The source tree's testdata folders, leaving out build folders and the repository itself.
  for (fs::recursive_directory_iterator it(source_dir(), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Applies to the top level alone; a folder named build deeper down is still searched.
    if (it.depth() == 0 && (name.rfind("build", 0) == 0 || name.starts_with("."))) {
      it.disable_recursion_pending();
      continue;
    }
    if (name == "testdata" && it->is_directory(ec)) {
      collect(it->path(), suffixes, out);
      // collect has already walked this folder to the bottom, so going in again would find nested
      // testdata folders twice.
      it.disable_recursion_pending();
    }
  }
  collect(shared_testdata(), suffixes, out);
  // Directory order is unspecified, so sorting makes the list repeatable; unique also needs equal
  // paths side by side.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// The extension includes its dot: CUST.DBF with .fpt finds cust.FPT. The path needs a folder part,
// since an empty parent cannot be opened and gives nullopt.
std::optional<fs::path> companion(const fs::path& file, std::string_view ext) {
  const std::string stem = lower(file.stem().string());
  const std::string want = lower(ext);
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(file.parent_path(), ec)) {
    if (lower(e.path().stem().string()) == stem && lower(e.path().extension().string()) == want)
      return e.path();
  }
  return std::nullopt;
}

std::optional<File> load(const fs::path& file, std::string name) {
  auto bytes = read_file(file);
  if (!bytes) return std::nullopt;
  return File{std::move(name), std::move(*bytes)};
}

}  // namespace fuzz

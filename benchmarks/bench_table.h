// The big table the scan benchmarks share: a million records with a code C0..C9 in the first
// column and a quantity N(12,3) in the second, built once per program in a temporary folder
// that is removed at exit. Each program adds its own columns after those two.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/dbf/table.h"

namespace bench {

inline constexpr uint32_t kRecords = 1'000'000;
inline constexpr uint32_t kBlock = 4096;

// The program's temporary folder, made on first use under a name starting with `prefix`.
// The removal is registered once the folder's path is constructed, so that it runs before
// the path is destroyed.
inline const std::filesystem::path& folder(const char* prefix) {
  static const std::filesystem::path dir = [prefix] {
    std::string tmpl = (std::filesystem::temp_directory_path() / prefix).string() + ".XXXXXX";
    if (!::mkdtemp(tmpl.data())) std::abort();
    return std::filesystem::path(tmpl);
  }();
  [[maybe_unused]] static const int removal = std::atexit([] { std::filesystem::remove_all(dir); });
  return dir;
}

// Creates `path` with CODE C(10), QTY N(12,3) and then `more` columns, and appends kRecords
// records: code "C" + i % 10, qty (i % 1000) + 0.25, the other columns set by
// `fill(table, record, i)`.
template <class Fill>
void build_table(const std::string& path, std::vector<rt::dbf::FieldSpec> more, Fill fill) {
  std::vector<rt::dbf::FieldSpec> fields = {{"CODE", 'C', 10}, {"QTY", 'N', 12, 3}};
  fields.insert(fields.end(), more.begin(), more.end());
  auto t = rt::dbf::Table::create(path, fields);
  rt::dbf::Table& tb = **t;
  for (uint32_t i = 0; i < kRecords; ++i) {
    rt::dbf::Record r = tb.blank();
    tb.set(r, 0, rt::Value::character("C" + std::to_string(i % 10))).check();
    tb.set(r, 1, rt::Value::numeric(rt::Decimal::from_units(i % 1000 * 1000 + 250, 3))).check();
    fill(tb, r, i);
    tb.append(r).check();
  }
}

// A second process holding `path` open shared (not writing) while the object lives, when
// `on`: the figures with another station on the table.
class Holder {
 public:
  Holder(const std::string& path, bool on) {
    if (!on) return;
    int ready[2];
    if (::pipe(ready) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      auto t = rt::dbf::Table::open(path, rt::dbf::OpenMode::Shared);
      const char c = t ? 'r' : 'x';
      if (::write(ready[1], &c, 1) != 1) _exit(1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    if (::read(ready[0], &c, 1) != 1 || c != 'r') std::abort();
    ::close(ready[0]);
  }
  ~Holder() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

 private:
  pid_t pid_ = 0;
};

}  // namespace bench

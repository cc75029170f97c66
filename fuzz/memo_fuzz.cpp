// memo_fuzz: a memo file alone damaged beside a sound table. Each input goes through the
// table's reads of its memo fields (table_checks.h), then through rt::dbf::MemoFile directly:
// a read-only open and reads at the blocks the file's size and header suggest and at the
// extremes; every error must name the memo file, and the file must be as it was.
#include <algorithm>

#include "fuzz/driver.h"
#include "fuzz/memo_seeds.h"
#include "fuzz/table_checks.h"
#include "runtime/dbf/memo_file.h"

namespace {

std::optional<std::string> run(const fuzz::Input& in, const std::filesystem::path& dir) {
  const std::string path = (dir / "t.fpt").string();
  {
    auto memo = rt::dbf::MemoFile::open(path, false, true);
    if (!memo) {
      if (auto b = fuzz::unnamed(memo.error(), in, "opening the memo file")) return b;
    } else {
      const fuzz::File* f = in.find(".fpt");
      const uint32_t size = f ? static_cast<uint32_t>(f->bytes.size()) : 0;
      const uint32_t block = std::max<uint32_t>((*memo)->block_size(), 1);
      std::vector<uint32_t> blocks = {
          0, 1, 2, 3, 7, 8, 9, 16, 0x7FFFFFFF, 0xFFFFFFFF, size / block, size / block + 1};
      for (uint32_t b = 512 / block; b < size / block && blocks.size() < 80; b += 1 + b / 8)
        blocks.push_back(b);
      for (uint32_t b : blocks) {
        uint32_t type = 0;
        auto r = (*memo)->read(b, &type);
        if (!r)
          if (auto broken = fuzz::unnamed(r.error(), in, "reading memo block " + std::to_string(b)))
            return broken;
      }
    }
  }
  if (auto f = fuzz::changed_file(in, dir)) return *f + " changed by a read-only memo open";
  return fuzz::exercise_table(in, dir);
}

}  // namespace

int main(int argc, char** argv) {
  return fuzz::run_main(argc, argv, [](const std::filesystem::path& scratch) {
    fuzz::Target t;
    t.name = "memo";
    t.seeds = fuzz::memo_table_seeds(scratch);
    t.mutable_suffixes = {".fpt"};
    t.run = run;
    return t;
  });
}

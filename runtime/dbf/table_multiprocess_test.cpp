// Several processes append to and update one shared table at once: afterwards every record
// is there once, the header count matches, every memo is intact and no update was lost; a
// reader running beside them never sees a half-written record.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>

#include "runtime/dbf/table.h"
#include "testing/temp_dir.h"

namespace rt::dbf {
namespace {

constexpr int kWorkers = 4;
constexpr int kAppends = 2000;
constexpr int kIncrements = 250;
constexpr size_t kTagWidth = 120;

enum Col : size_t { kWorker, kSeq, kTag, kCount, kNote };

std::string memo_for(int worker, int seq, int version) {
  // Lengths vary across one and several 64-byte blocks, so rewrites both fit and move.
  const std::string unit = "w" + std::to_string(worker) + "s" + std::to_string(seq) + "v" +
                           std::to_string(version) + ";";
  std::string s;
  for (int i = 0; i < 1 + (seq + version * 7) % 20; ++i) s += unit;
  return s;
}

// Each failure in a child is reported on stderr and makes its exit code non-zero.
int fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  return 1;
}

int writer(const std::string& path, int worker) {
  Settings s;
  s.lock_retry_ms = 10000;
  auto t = Table::open(path, OpenMode::Shared, s);
  if (!t) return fail(t.error().message);
  Table& tb = **t;
  std::vector<uint32_t> mine;
  for (int seq = 0; seq < kAppends; ++seq) {
    Record r = tb.blank();
    tb.set(r, kWorker, Value::numeric(worker)).check();
    tb.set(r, kSeq, Value::numeric(seq)).check();
    tb.set(r, kTag, Value::character(std::string(kTagWidth, char('a' + seq % 26)))).check();
    tb.set(r, kCount, Value::numeric(0)).check();
    tb.set(r, kNote, Value::memo(memo_for(worker, seq, 0))).check();
    if (auto st = tb.append(r); !st) return fail(st.error().message);
    mine.push_back(r.recno);
    if (seq % 8 == 0) {
      // A counter on record 1 that every process increments under its record lock.
      if (auto st = tb.lock_record(1); !st) return fail(st.error().message);
      Record c;
      tb.read(1, c).check();
      const Decimal n = tb.value(c, kCount)->number();
      tb.set(c, kCount, Value::numeric(n + 1)).check();
      if (auto st = tb.write(c); !st) return fail(st.error().message);
      tb.unlock_record(1);
    }
    if (seq % 4 == 3) {
      // Rewrite an earlier record of ours whole: a new tag letter and a new memo.
      const int old_seq = seq - 3;
      Record u;
      tb.read(mine[old_seq], u).check();
      tb.set(u, kTag, Value::character(std::string(kTagWidth, char('A' + old_seq % 26)))).check();
      tb.set(u, kNote, Value::memo(memo_for(worker, old_seq, 1))).check();
      if (auto st = tb.write(u); !st) return fail(st.error().message);
    }
  }
  return 0;
}

int reader(const std::string& path, int rounds) {
  auto t = Table::open(path, OpenMode::Shared);
  if (!t) return fail(t.error().message);
  Table& tb = **t;
  std::string block;
  for (int i = 0; i < rounds; ++i) {
    if (auto c = tb.refresh_count(); !c) return fail(c.error().message);
    const uint32_t count = tb.record_count();
    auto n = tb.read_block(1, count, block);
    if (!n) return fail(n.error().message);
    const size_t rs = tb.structure().record_size;
    for (uint32_t k = 0; k < *n; ++k) {
      const std::string_view rec(block.data() + k * rs, rs);
      const std::string tag = tb.value(rec, kTag)->text();
      if (tag.find_first_not_of(tag[0]) != std::string::npos)
        return fail("torn record " + std::to_string(k + 1) + ": " + tag);
    }
  }
  return 0;
}

class MultiProcessTest : public tst::TempDirTest {};

TEST_F(MultiProcessTest, ConcurrentAppendsAndUpdatesLoseNothing) {
  const std::string path = file("shared.dbf");
  {
    auto t = Table::create(path, {{"WORKER", 'N', 2},
                                  {"SEQ", 'N', 6},
                                  {"TAG", 'C', int(kTagWidth)},
                                  {"COUNT", 'N', 8},
                                  {"NOTE", 'M'}});
    ASSERT_TRUE(t) << t.error().message;
    Record r = (*t)->blank();
    (*t)->set(r, kWorker, Value::numeric(99)).check();
    (*t)->set(r, kSeq, Value::numeric(0)).check();
    (*t)->set(r, kTag, Value::character(std::string(kTagWidth, 'z'))).check();
    (*t)->set(r, kCount, Value::numeric(0)).check();
    ASSERT_TRUE((*t)->append(r));
  }
  std::fflush(nullptr);
  std::vector<pid_t> pids;
  for (int w = 0; w <= kWorkers; ++w) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(w < kWorkers ? writer(path, w) : reader(path, 40));
    pids.push_back(pid);
  }
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child " << pid;
  }

  auto t = Table::open(path, OpenMode::Exclusive);
  ASSERT_TRUE(t) << t.error().message;
  Table& tb = **t;
  EXPECT_FALSE(tb.repaired());
  const uint32_t expected = 1 + kWorkers * kAppends;
  ASSERT_EQ(tb.record_count(), expected);
  EXPECT_EQ(std::filesystem::file_size(path),
            tb.structure().header_size + size_t(expected) * tb.structure().record_size + 1);
  Record first;
  ASSERT_TRUE(tb.read(1, first));
  EXPECT_EQ(tb.value(first, kCount)->number(), Decimal(kWorkers * ((kAppends + 7) / 8)));
  std::set<std::pair<int, int>> seen;
  int bad = 0;
  for (uint32_t r = 2; r <= expected; ++r) {
    Record rec;
    ASSERT_TRUE(tb.read(r, rec));
    const int w = tb.value(rec, kWorker)->as_int();
    const int seq = tb.value(rec, kSeq)->as_int();
    EXPECT_TRUE(seen.emplace(w, seq).second) << "record " << r << " twice";
    // Records rewritten are those at seq % 4 == 0 while seq <= kAppends - 4.
    const bool rewritten = seq % 4 == 0 && seq + 3 < kAppends;
    const std::string tag = tb.value(rec, kTag)->text();
    const char letter = char((rewritten ? 'A' : 'a') + seq % 26);
    auto memo = tb.value(rec, kNote);
    ASSERT_TRUE(memo) << memo.error().message;
    if ((tag != std::string(kTagWidth, letter) ||
         memo->text() != memo_for(w, seq, rewritten ? 1 : 0)) &&
        ++bad < 5)
      ADD_FAILURE() << "record " << r << " (worker " << w << ", seq " << seq << ") tag " << tag
                    << " memo " << memo->text();
  }
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(seen.size(), size_t(kWorkers) * kAppends);
}

}  // namespace
}  // namespace rt::dbf

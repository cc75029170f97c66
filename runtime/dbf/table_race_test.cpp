// Races between processes that the lock layout must close: a memo read while the memo is
// rewritten in place, records read in blocks and by number while they are rewritten, a create while
// another process opens the table, and the hand-back of record locks when the file lock is
// released. Each test runs a child against the parent for a bounded time and fails when the child
// ever sees what it must not.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/dbf/table.h"
#include "testing/temp_dir.h"

namespace rt::dbf {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kRunFor = std::chrono::milliseconds(700);

int fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  return 1;
}

template <class F>
pid_t spawn(F body) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) _exit(body());
  return pid;
}

// Exit code of the child, -1 when it did not end normally.
int wait_for(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

class RaceTest : public tst::TempDirTest {};

// A memo large enough that copying it takes many page copies, so an unguarded read in the
// middle of a rewrite sees a mix of the two versions.
TEST_F(RaceTest, MemoReadNeverSeesAHalfRewrittenMemo) {
  constexpr size_t kSize = 1 << 20;
  const std::string path = file("memo.dbf");
  {
    auto t = Table::create(path, {{"ID", 'N', 4}, {"NOTE", 'M'}});
    ASSERT_TRUE(t) << t.error().message;
    Record r = (*t)->blank();
    ASSERT_TRUE((*t)->set(r, 1, Value::memo(std::string(kSize, 'a'))));
    ASSERT_TRUE((*t)->append(r));
  }
  const pid_t writer = spawn([&] {
    auto t = Table::open(path, OpenMode::Shared);
    if (!t) return fail(t.error().message);
    Table& tb = **t;
    if (auto s = tb.lock_record(1); !s) return fail(s.error().message);
    Record r;
    tb.read(1, r).check();
    const auto end = Clock::now() + kRunFor;
    for (int i = 0; Clock::now() < end; ++i) {
      if (auto s = tb.set(r, 1, Value::memo(std::string(kSize, i % 2 ? 'a' : 'b'))); !s)
        return fail(s.error().message);
    }
    Record after;
    tb.read(1, after).check();
    // Every rewrite fitted in place: the record was never written and still points there.
    return after.bytes == r.bytes ? 0 : fail("the memo moved instead of being rewritten");
  });
  const pid_t reader = spawn([&] {
    auto t = Table::open(path, OpenMode::Shared);
    if (!t) return fail(t.error().message);
    Table& tb = **t;
    Record r;
    tb.read(1, r).check();
    const auto end = Clock::now() + kRunFor;
    while (Clock::now() < end) {
      auto v = tb.value(r, 1);
      if (!v) return fail(v.error().message);
      const std::string& s = v->text();
      if (s.size() != kSize || s.find_first_not_of(s[0]) != std::string::npos)
        return fail("a half-rewritten memo was read");
    }
    return 0;
  });
  EXPECT_EQ(wait_for(writer), 0);
  EXPECT_EQ(wait_for(reader), 0);
}

// Records wider than a page, rewritten whole by another process: a scan's block reads and a
// walk's reads by number (one guard over each) never see a record half old, half new.
TEST_F(RaceTest, BlockReadsNeverSeeAHalfRewrittenRecord) {
  constexpr int kRecords = 16;
  constexpr int kBodies = 5;  // 5 x 250 + 1 + 4 bytes: records cross page boundaries
  const std::string path = file("wide.dbf");
  std::vector<FieldSpec> fields = {{"ID", 'N', 4}};
  for (int i = 0; i < kBodies; ++i) fields.push_back({"B" + std::to_string(i), 'C', 250});
  {
    auto t = Table::create(path, fields);
    ASSERT_TRUE(t) << t.error().message;
    for (int i = 0; i < kRecords; ++i) {
      Record r = (*t)->blank();
      for (int b = 1; b <= kBodies; ++b)
        ASSERT_TRUE((*t)->set(r, size_t(b), Value::character(std::string(250, 'a'))));
      ASSERT_TRUE((*t)->append(r));
    }
  }
  const pid_t writer = spawn([&] {
    auto t = Table::open(path, OpenMode::Shared);
    if (!t) return fail(t.error().message);
    Table& tb = **t;
    const auto end = Clock::now() + kRunFor;
    for (int i = 0; Clock::now() < end; ++i) {
      Record r;
      const uint32_t recno = uint32_t(1 + i % kRecords);
      if (auto s = tb.read(recno, r); !s) return fail(s.error().message);
      const std::string body(250, char('a' + i % 26));
      for (int b = 1; b <= kBodies; ++b) tb.set(r, size_t(b), Value::character(body)).check();
      if (auto s = tb.write(r); !s) return fail(s.error().message);
    }
    return 0;
  });
  const pid_t reader = spawn([&] {
    auto t = Table::open(path, OpenMode::Shared);
    if (!t) return fail(t.error().message);
    const Table& tb = **t;
    const size_t size = tb.structure().record_size;
    const size_t body = tb.field(1).offset;
    const auto whole = [&](std::string_view rec) {
      const std::string_view b = rec.substr(body, size_t(kBodies) * 250);
      return b.find_first_not_of(b[0]) == std::string_view::npos;
    };
    std::vector<uint32_t> apart;
    for (int r = kRecords; r >= 1; r -= 3) apart.push_back(uint32_t(r));
    std::string buf;
    const auto end = Clock::now() + kRunFor;
    while (Clock::now() < end) {
      auto n = tb.read_block(1, kRecords, buf);
      if (!n) return fail(n.error().message);
      for (uint32_t k = 0; k < *n; ++k)
        if (!whole(std::string_view(buf).substr(k * size, size)))
          return fail("a block read saw record " + std::to_string(k + 1) + " half rewritten");
      if (auto s = tb.read_records(apart, buf); !s) return fail(s.error().message);
      for (size_t k = 0; k < apart.size(); ++k)
        if (!whole(std::string_view(buf).substr(k * size, size)))
          return fail("a read by number saw record " + std::to_string(apart[k]) +
                      " half rewritten");
    }
    return 0;
  });
  EXPECT_EQ(wait_for(writer), 0);
  EXPECT_EQ(wait_for(reader), 0);
}

std::string first_field_name(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string head(64, '\0');
  in.read(head.data(), 64);
  return std::string(head.c_str() + 32);
}

// A create that is refused leaves the table as it was; one that succeeds had the file to
// itself. A child keeps opening the table shared meanwhile.
TEST_F(RaceTest, CreateNeverOverwritesATableOpenedMeanwhile) {
  const std::string path = file("made.dbf");
  const std::vector<FieldSpec> old_fields = {{"OLD", 'C', 8}};
  ASSERT_TRUE(Table::create(path, old_fields));
  const pid_t opener = spawn([&] {
    const auto end = Clock::now() + kRunFor;
    while (Clock::now() < end) {
      auto t = Table::open(path, OpenMode::Shared);
      if (t) ::usleep(200);
    }
    return 0;
  });
  const auto end = Clock::now() + kRunFor;
  int refused = 0, made = 0;
  while (Clock::now() < end) {
    auto t = Table::create(path, {{"NEW", 'N', 5}});
    if (!t) {
      ASSERT_EQ(t.error().number, err::kFileAccessDenied) << t.error().message;
      ASSERT_EQ(first_field_name(path), "OLD") << "a refused create changed the table";
      ++refused;
      continue;
    }
    ++made;
    t->reset();
    while (Clock::now() < end + std::chrono::seconds(5) && !Table::create(path, old_fields)) {
    }
    ASSERT_EQ(first_field_name(path), "OLD");
  }
  EXPECT_EQ(wait_for(opener), 0);
  EXPECT_GT(refused + made, 0);
}

// The caller holds record 5 throughout while locking and releasing the whole file; a child
// trying for record 5 all along must never get it.
TEST_F(RaceTest, ReleasingTheFileLockKeepsRecordLocksHeld) {
  const std::string path = file("locks.dbf");
  {
    auto t = Table::create(path, {{"N", 'N', 4}});
    ASSERT_TRUE(t) << t.error().message;
    for (int i = 0; i < 10; ++i) {
      Record r = (*t)->blank();
      ASSERT_TRUE((*t)->append(r));
    }
  }
  Settings quick;
  quick.lock_retry_ms = 0;
  auto t = Table::open(path, OpenMode::Shared, quick);
  ASSERT_TRUE(t) << t.error().message;
  Table& tb = **t;
  ASSERT_TRUE(tb.lock_record(5));
  ASSERT_TRUE(tb.lock_file());
  ASSERT_TRUE(tb.lock_record(7));  // taken under the file lock
  tb.unlock_file();
  const pid_t prober = spawn([&] {
    auto other = Table::open(path, OpenMode::Shared, quick);
    if (!other) return fail(other.error().message);
    const auto end = Clock::now() + kRunFor;
    while (Clock::now() < end) {
      if ((*other)->lock_record(5)) return fail("record 5 was taken while its holder kept it");
      if ((*other)->lock_record(7)) return fail("record 7 was taken while its holder kept it");
    }
    return 0;
  });
  const auto end = Clock::now() + kRunFor;
  while (Clock::now() < end) {
    if (tb.lock_file()) tb.unlock_file();
  }
  EXPECT_EQ(wait_for(prober), 0);
  EXPECT_TRUE(tb.holds_record_lock(5));
  EXPECT_TRUE(tb.holds_record_lock(7));
}

}  // namespace
}  // namespace rt::dbf

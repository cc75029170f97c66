// A statement's reads under one read lock of the table's indexes (the order's walk hold), while
// another process writes the table: the records are read without their read guards then, so
// these hold the lock rules to what the guards promised, and to what the hold adds.
// - Racing: a writer rewrites records in place (keys moved, bodies rewritten whole), opened
//   with its indexes or without its structural index; every walk under a hold sees every record
//   once, whole (its body is its key over and over), in key order; the writer is not kept out
//   by walks that follow one another at once: it gets its turns between them, however slowly
//   the machine runs.
// - In step: a write another process makes while a hold is held waits for it; the stretch reads
//   the table as it was when it began, and the next hold sees the write.
#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "runtime/cdx/indexed_table.h"
#include "runtime/session/test_bodied_records.h"
#include "runtime/session/test_tables.h"
#include "testing/temp_dir.h"

namespace rt {
namespace {

using test::whole_bodied;

constexpr int kRecords = 300;

class HeldReadMultiProcessTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    path_ = file("held.dbf");
    std::mt19937 rng(5);
    ASSERT_TRUE(test::make_bodied_indexed(path_, kRecords, rng));
  }
  // The table in key order in a session of the test's.
  WorkArea* in_key_order() {
    session_.emplace();
    UseOptions o;
    o.order = "key";
    auto a = session_->use(path_, o);
    EXPECT_TRUE(a) << a.error().message;
    return a ? *a : nullptr;
  }
  // A writer of `writes` records rewritten in place (see test::fork_rewriter()).
  pid_t rewriter(bool structural, int writes, int progress = -1) {
    return test::fork_rewriter(path_, kRecords, writes, structural ? 11 : 13, structural, progress);
  }

  std::optional<Session> session_;
  std::string path_;
};

TEST_F(HeldReadMultiProcessTest, EveryWalkUnderAHoldSeesEveryRecordOnceWholeInKeyOrder) {
  for (const bool structural : {true, false}) {
    SCOPED_TRACE(structural ? "writer with its indexes" : "writer without its structural index");
    WorkArea* a = in_key_order();
    ASSERT_NE(a, nullptr);
    int progress[2];
    ASSERT_EQ(::pipe(progress), 0);
    const pid_t writer = rewriter(structural, 3000, progress[1]);
    ASSERT_GT(writer, 0);
    ::close(progress[1]);
    ASSERT_EQ(::fcntl(progress[0], F_SETFL, O_NONBLOCK), 0);
    // Walks follow one another at once until the writer is through. A writer waiting for the
    // lock goes first at the next hold, so it writes between walks; counted in walks, not in
    // time, so that a slow machine does not fail it.
    int walks = 0, walks_without_write = 0, status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(writer, &status, WNOHANG)) == 0 || walks < 3) {
      auto hold = a->current_order()->hold_for_walk();
      ASSERT_NE(hold, nullptr);
      // Read under the hold: between two holds the writer finds no other gap than the lock's.
      char bytes[512];
      bool wrote = false;
      while (::read(progress[0], bytes, sizeof bytes) > 0) wrote = true;
      walks_without_write = wrote ? 0 : walks_without_write + 1;
      ASSERT_LT(walks_without_write, 500) << "the writer got no turn in 500 walks";
      std::string last, key;
      std::set<uint32_t> seen;
      for (Status st = a->go_top(); !a->eof(); st = a->skip()) {
        ASSERT_TRUE(st) << st.error().message;
        ASSERT_TRUE(whole_bodied(*a, key))
            << "record " << a->recno() << " is torn (key " << key << ")";
        // A writer without the index leaves the tag's keys as they were (the order is the tag's).
        if (structural) {
          ASSERT_LE(last, key) << "key " << key << " of record " << a->recno() << " after " << last;
        }
        ASSERT_TRUE(seen.insert(a->recno()).second) << "record " << a->recno() << " seen twice";
        last = key;
      }
      EXPECT_EQ(seen.size(), size_t(kRecords)) << "walk " << walks;
      ++walks;
      if (done != 0) break;
    }
    ::close(progress[0]);
    if (done == 0) {
      ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
}

TEST_F(HeldReadMultiProcessTest, AWriteWaitsForTheHeldStretchAndTheNextHoldSeesIt) {
  WorkArea* a = in_key_order();
  ASSERT_NE(a, nullptr);
  auto keys = [&] {
    std::vector<std::string> out;
    for (Status st = a->go_top(); st && !a->eof(); st = a->skip())
      out.push_back(test::text_of(*a, "key"));
    return out;
  };
  const std::vector<std::string> before = keys();
  ASSERT_EQ(before.size(), size_t(kRecords));
  std::vector<std::string> during;
  {
    auto hold = a->current_order()->hold_for_walk();
    ASSERT_NE(hold, nullptr);
    ASSERT_TRUE(a->go_top());
    ASSERT_TRUE(a->skip());
    const pid_t writer = rewriter(true, 5);
    ASSERT_GT(writer, 0);
    // Generous: the writer has opened the table and asks for the lock by then.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int status = 0;
    EXPECT_EQ(::waitpid(writer, &status, WNOHANG), 0) << "the write did not wait";
    during = keys();
    hold.reset();
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(during, before);
  const std::vector<std::string> after = keys();
  ASSERT_EQ(after.size(), size_t(kRecords));
  EXPECT_NE(after, before);
  std::multiset<std::string> stored;
  auto t = dbf::Table::open(path_, dbf::OpenMode::ReadOnly);
  ASSERT_TRUE(t);
  for (uint32_t r = 1; r <= (*t)->record_count(); ++r) {
    dbf::Record rec;
    ASSERT_TRUE((*t)->read(r, rec));
    std::string k = (*t)->value(rec, 0)->text();
    stored.insert(k);
  }
  EXPECT_EQ(std::multiset<std::string>(after.begin(), after.end()), stored);
}

}  // namespace
}  // namespace rt

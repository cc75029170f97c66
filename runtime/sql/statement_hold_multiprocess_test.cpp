// A statement whose lookups read under one hold of the table's indexes, while another process
// rewrites records of the table: the hold lets go when the writer waits, so the writer gets
// turns while the statement runs (not only between statements), and every row the statement
// gives is whole and found by the key it was looked up by.
#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "runtime/cdx/indexed_table.h"
#include "runtime/expr/test_resolver.h"
#include "runtime/session/test_bodied_records.h"
#include "runtime/sql/session_source.h"
#include "testing/temp_dir.h"

namespace rt::sql {
namespace {

using test::body_of;
using test::fill_bodied;

constexpr int kRecords = 300;

std::string random_key(std::mt19937& rng) { return fmt::format("K{:07}", rng() % 10'000'000); }

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class StatementHoldMultiProcessTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    path_ = file("held.dbf");
    ASSERT_TRUE(dbf::Table::create(path_, test::bodied_fields()));
    auto t = cdx::open_indexed(path_, dbf::OpenMode::Exclusive);
    ASSERT_TRUE(t) << t.error().message;
    cdx::TagSpec spec;
    spec.expression = "key";
    spec.tag = "key";
    ASSERT_TRUE(t->indexes->index_on(spec));
    std::mt19937 rng(7);
    for (int i = 0; i < kRecords; ++i) {
      dbf::Record rec = t->table->blank();
      ASSERT_TRUE(fill_bodied(*t->table, rec, random_key(rng)));
      ASSERT_TRUE(t->table->append(rec));
    }
  }
  // Forks a writer that rewrites `writes` records in place with new keys, a byte written to
  // `progress` after each; its pid.
  pid_t rewriter(int writes, int progress) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    int code = 0;
    try {
      Settings s;
      s.lock_retry_ms = 30000;
      auto t = cdx::open_indexed(path_, dbf::OpenMode::Shared, s);
      if (!t) ::_exit(1);
      std::mt19937 rng(17);
      for (int n = 0; n < writes && code == 0; ++n) {
        dbf::Record rec;
        Status st = t->table->read(1 + rng() % kRecords, rec);
        if (st) st = fill_bodied(*t->table, rec, random_key(rng));
        if (st) st = t->table->write(rec);
        if (!st) code = 1;
        if (code == 0 && ::write(progress, "w", 1) != 1) code = 3;
      }
    } catch (...) {
      code = 2;
    }
    ::_exit(code);
  }

  std::string path_;
};

TEST_F(StatementHoldMultiProcessTest, AWaitingWriterGetsTurnsWhileALongStatementRuns) {
  int progress[2];
  ASSERT_EQ(::pipe(progress), 0);
  const pid_t writer = rewriter(2000, progress[1]);
  ASSERT_GT(writer, 0);
  ::close(progress[1]);
  ASSERT_EQ(::fcntl(progress[0], F_SETFL, O_NONBLOCK), 0);

  test::MapResolver vars;
  Session session;
  session.set_outer(&vars);
  UseOptions o;
  o.alias = "held";
  ASSERT_TRUE(session.use(path_, o));
  // Called for every row: counts the writes made since the statement's first row. One write
  // may already be under way when the first lookup takes the hold; a second one can only have
  // been made while the statement let the hold go.
  int during = -1;
  auto drain = [&] {
    char bytes[512];
    ssize_t n = 0, got = 0;
    while ((n = ::read(progress[0], bytes, sizeof bytes)) > 0) got += n;
    return static_cast<int>(got);
  };
  vars.functions["writes_seen"] = [&](const ExternalCall&) -> Result<Value> {
    const int got = drain();
    during = during < 0 ? 0 : during + got;
    return Value::integer(during);
  };

  // Statements follow one another until one has seen the writer write while it ran, or the
  // writer is through: counted in writes and statements, never in time.
  bool overlapped = false;
  int statements = 0, status = 0;
  pid_t done = 0;
  while (!overlapped && (done = ::waitpid(writer, &status, WNOHANG)) == 0) {
    during = -1;
    auto r = execute(session,
                     "select a.key, a.body1, a.body8, b.key, b.body1, b.body8, writes_seen(a.key) "
                     "from held a join held b on b.key = a.key");
    ASSERT_TRUE(r) << r.error().message;
    for (const auto& row : r->rows) {
      const std::string key = trimmed(row[0].text());
      ASSERT_EQ(trimmed(row[3].text()), key) << "a lookup by " << key << " gave another key";
      for (size_t c : {1, 2})
        ASSERT_EQ(row[c].text(), body_of(key)) << "a torn record of key " << key;
      for (size_t c : {4, 5})
        ASSERT_EQ(row[c].text(), body_of(key)) << "a torn record found by key " << key;
    }
    overlapped = during >= 2;
    ++statements;
  }
  ::close(progress[0]);
  if (done == 0) {
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(overlapped) << "the writer wrote only between the " << statements << " statements";
}

}  // namespace
}  // namespace rt::sql

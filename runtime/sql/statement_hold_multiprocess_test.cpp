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

constexpr int kRecords = 300;

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class StatementHoldMultiProcessTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    path_ = file("held.dbf");
    std::mt19937 rng(7);
    ASSERT_TRUE(test::make_bodied_indexed(path_, kRecords, rng));
  }

  std::string path_;
};

TEST_F(StatementHoldMultiProcessTest, AWaitingWriterGetsTurnsWhileALongStatementRuns) {
  int progress[2];
  ASSERT_EQ(::pipe(progress), 0);
  const pid_t writer = test::fork_rewriter(path_, kRecords, 2000, 17, true, progress[1]);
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

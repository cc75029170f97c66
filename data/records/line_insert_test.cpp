#include "data/records/line_insert.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "testing/temp_dir.h"

namespace data {
namespace {

using rt::Decimal;
using rt::Value;

class LineInsertTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    path_ = dir().string() + "/tran.dbf";
    rt::Session s;
    auto a = s.create_table(path_,
                            {{"fetr", 'C', 2}, {"fldo", 'C', 2}, {"nrdo", 'N', 7}, {"no", 'N', 4}});
    ASSERT_TRUE(a);
    rt::cdx::TagSpec tag;
    tag.expression = "fetr+fldo+STR(nrdo,7)+STR(no,4)";
    tag.tag = "ffn";
    ASSERT_TRUE((*a)->index_on(tag));
  }

  static rt::NameValues doc(int nrdo) {
    return {{"fetr", Value::character("va")},
            {"fldo", Value::character("FA")},
            {"nrdo", Value::numeric(nrdo)}};
  }

  rt::WorkArea* open(rt::Session& s) {
    rt::UseOptions o;
    o.mode = rt::dbf::OpenMode::Shared;
    auto a = s.use(path_, o);
    EXPECT_TRUE(a) << a.error().message;
    return a ? *a : nullptr;
  }

  void line(rt::WorkArea& w, int nrdo, int no) {
    ASSERT_TRUE(w.append_blank());
    rt::NameValues v = doc(nrdo);
    v.emplace_back("no", Value::numeric(no));
    ASSERT_TRUE(w.replace(v));
  }

  std::string path_;
};

TEST_F(LineInsertTest, NextNumberOfTheDocument) {
  struct Row {
    std::vector<int> existing;  // line numbers of document 1234
    int expected;
    int wanted = 0;  // the number asked for
  };
  // A number asked for is given when the document does not have it, whatever the gap; the
  // next number when it does.
  const Row rows[] = {{{}, 1},        {{1, 2, 5}, 6},    {{3}, 4},      {{}, 7, 7},
                      {{1, 2}, 4, 4}, {{1, 2, 5}, 6, 2}, {{1, 5}, 3, 3}};
  for (const Row& r : rows) {
    rt::Session s;
    rt::WorkArea* w = open(s);
    ASSERT_TRUE(w);
    line(*w, 1233, 40);  // neighbours on both sides do not count
    line(*w, 1235, 90);
    for (int no : r.existing) line(*w, 1234, no);
    ASSERT_TRUE(w->set_order("ffn"));
    ASSERT_TRUE(s.create_cursor("other", "x N(1)"));
    auto got = ifmu(s, "tran", "vaFA   1234", "ffn", doc(1234), std::chrono::seconds(10), r.wanted);
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_EQ(*got, r.expected) << r.wanted;
    auto highest = highest_line(s, "tran", "vaFA   1234", "ffn");
    ASSERT_TRUE(highest);
    EXPECT_EQ(*highest, std::max(r.expected, r.existing.empty() ? 0 : r.existing.back()));
    EXPECT_EQ(s.alias(), "OTHER");              // the selected area is put back
    EXPECT_EQ(s.area("tran")->order(), "FFN");  // and the order
    s.close_all();
    std::filesystem::remove(path_);
    std::filesystem::remove(dir() / "tran.cdx");
    SetUp();
  }
}

// The document key is the beginning of the line key: it is found whatever the session's
// exact comparison, so a session with it on does not number every line 1.
TEST_F(LineInsertTest, TheNumberFollowsWithExactComparisonOn) {
  rt::Session s;
  rt::WorkArea* w = open(s);
  ASSERT_TRUE(w);
  line(*w, 1234, 1);
  line(*w, 1234, 2);
  s.settings().exact = true;
  auto got = ifmu(s, "tran", "vaFA   1234", "ffn", doc(1234));
  ASSERT_TRUE(got) << got.error().message;
  EXPECT_EQ(*got, 3);
  EXPECT_TRUE(s.settings().exact);
}

// A line the table refuses (a number too wide for its field, a field it lacks) is refused
// before anything is appended: the document gets no blank line.
TEST_F(LineInsertTest, ARefusedLineLeavesNoBlankRecord) {
  rt::Session s;
  rt::WorkArea* w = open(s);
  ASSERT_TRUE(w);
  line(*w, 1234, 9999);
  rt::NameValues unknown = doc(1234);
  unknown.emplace_back("pret", Value::numeric(5));
  struct Row {
    const char* what;
    rt::NameValues values;
    const char* named;
  };
  const Row rows[] = {
      {"line number 10000 in N(4)", doc(1234), "NO"},
      {"document number in N(7)", doc(12345678), "NRDO"},
      {"a field the table lacks", unknown, "PRET"},
  };
  for (const Row& r : rows) {
    auto got = ifmu(s, "tran", "vaFA   1234", "ffn", r.values);
    ASSERT_FALSE(got) << r.what;
    EXPECT_NE(got.error().message.find(r.named), std::string::npos) << got.error().message;
    EXPECT_EQ(w->table().record_count(), 1u) << r.what;
  }
}

// The locks the caller held before (a row it edits, the file lock) are still held after the
// line was added; a file lock that ifmu took itself is let go.
TEST_F(LineInsertTest, TheCallersLocksStayHeld) {
  for (const bool caller_flock : {false, true}) {
    rt::Session s;
    rt::WorkArea* w = open(s);
    ASSERT_TRUE(w);
    line(*w, 1234, 1);
    ASSERT_TRUE(w->rlock(1).value());
    if (caller_flock) {
      ASSERT_TRUE(w->flock().value());
    }
    auto got = ifmu(s, "tran", "vaFA   1234", "ffn", doc(1234));
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_EQ(*got, 2);
    EXPECT_TRUE(w->table().holds_record_lock(1)) << caller_flock;
    EXPECT_EQ(w->table().holds_file_lock(), caller_flock);
    s.close_all();
    std::filesystem::remove(path_);
    std::filesystem::remove(dir() / "tran.cdx");
    SetUp();
  }
}

// Two processes add lines to one document at the same time: every line gets its own number.
TEST_F(LineInsertTest, TwoProcessesGetDifferentNumbers) {
  constexpr int kEach = 25;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    char go = 0;
    (void)!read(ready[0], &go, 1);
    rt::Session s;
    rt::WorkArea* w = open(s);
    bool ok = w != nullptr;
    for (int i = 0; ok && i < kEach; ++i)
      ok = ifmu(s, "tran", "vaFA   1234", "ffn", doc(1234)).is_ok();
    _exit(ok ? 0 : 1);
  }
  rt::Session s;
  rt::WorkArea* w = open(s);
  ASSERT_TRUE(w);
  (void)!write(ready[1], "g", 1);
  for (int i = 0; i < kEach; ++i) {
    auto got = ifmu(s, "tran", "vaFA   1234", "ffn", doc(1234));
    ASSERT_TRUE(got) << got.error().message;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  close(ready[0]);
  close(ready[1]);

  std::set<int> numbers;
  ASSERT_TRUE(w->set_order(""));
  ASSERT_TRUE(w->go_top());
  while (!w->eof()) {
    numbers.insert(static_cast<int>(w->value("no").value().number().to_int64()));
    ASSERT_TRUE(w->skip());
  }
  EXPECT_EQ(numbers.size(), 2u * kEach);
  EXPECT_EQ(*numbers.begin(), 1);
  EXPECT_EQ(*numbers.rbegin(), 2 * kEach);
}

}  // namespace
}  // namespace data

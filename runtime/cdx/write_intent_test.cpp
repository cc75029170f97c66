#include "runtime/cdx/write_intent.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "runtime/cdx/indexed_table.h"
#include "runtime/cdx/order.h"
#include "runtime/cdx/page_file.h"
#include "runtime/cdx/test_tags.h"
#include "testing/temp_dir.h"

namespace rt::cdx {
namespace {

const std::vector<dbf::FieldSpec> kFields = {{"name", 'C', 8}, {"qty", 'N', 5}};
const std::vector<TagSpec> kTags = {
    {"name", "name", {}, {}, false, false, false},
    {"str(qty,5)", "qty", {}, "qty > 0", false, false, false},
    {"upper(name)", "live", {}, "NOT DELETED()", false, false, false},
};

// Kills its own process at one step of a record write, as a power cut or a killed station.
class KillAt : public dbf::RecordHook {
 public:
  enum class When { BeforeRecord, BeforeKeys };
  explicit KillAt(When w) : when_(w) {}
  Status check(const dbf::Table&, uint32_t, std::optional<std::string_view>,
               std::string_view) override {
    if (when_ == When::BeforeRecord) raise(SIGKILL);
    return Status::ok();
  }
  Status apply(const dbf::Table&, uint32_t, std::optional<std::string_view>,
               std::string_view) override {
    if (when_ == When::BeforeKeys) raise(SIGKILL);
    return Status::ok();
  }
  Status rebuilt(const dbf::Table&) override { return Status::ok(); }

 private:
  When when_;
};

void expect_tags_hold_the_records(IndexedTable& t) {
  EXPECT_EQ(test::tag_mismatches(t), std::vector<std::string>{});
}

class WriteIntentTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    for (const char* leftover : {"t.cdx", "t.itn"}) std::filesystem::remove(file(leftover));
    {
      auto t = dbf::Table::create(file("t.dbf"), kFields);
      ASSERT_TRUE(t) << t.error().message;
    }
    auto it = open_indexed(file("t.dbf"), dbf::OpenMode::Shared);
    ASSERT_TRUE(it) << it.error().message;
    for (const TagSpec& tag : kTags) ASSERT_TRUE(it->indexes->index_on(tag));
    const std::pair<const char*, int> rows[] = {{"ana", 3}, {"bob", 0}, {"cristi", 7}};
    for (const auto& [name, qty] : rows) {
      dbf::Record rec = it->table->blank();
      it->table->set(rec, 0, Value::character(name)).check();
      it->table->set(rec, 1, Value::numeric(Decimal(qty))).check();
      it->table->append(rec).check();
    }
    it->table->set_deleted(2, true).check();
  }

  // Runs `write` in a child process on the table opened as a station does (`structural`
  // false: without its structural index), with the kill at `when`; the child must die by the
  // kill.
  void killed_during(KillAt::When when, const std::function<void(dbf::Table&)>& write,
                     bool structural = true) {
    const pid_t pid = fork();
    if (pid == 0) {
      auto table = dbf::Table::open(file("t.dbf"), dbf::OpenMode::Shared);
      if (!table) std::_Exit(2);
      auto killer = std::make_shared<KillAt>(when);
      // Keys move in the indexes' apply: a kill before it is a hook ahead of the indexes; a
      // kill after their check (the intent written) is a hook behind them.
      if (when == KillAt::When::BeforeKeys) (*table)->attach(killer);
      auto ix = TableIndexes::open(**table, {}, nullptr, structural);
      if (!ix) std::_Exit(3);
      if (when == KillAt::When::BeforeRecord) (*table)->attach(killer);
      write(**table);
      std::_Exit(4);
    }
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(st)) << "the writer ended by itself: " << WEXITSTATUS(st);
  }
};

void put(dbf::Table& t, uint32_t recno, const char* name, int qty) {
  dbf::Record rec;
  t.read(recno, rec).check();
  t.set(rec, 0, Value::character(name)).check();
  t.set(rec, 1, Value::numeric(Decimal(qty))).check();
  t.write(rec).check();
}

TEST_F(WriteIntentTest, AWriterKilledBetweenItsRecordAndItsKeysIsRepairedByTheNextOpener) {
  struct Case {
    const char* what;
    KillAt::When when;
    std::function<void(dbf::Table&)> write;
    uint32_t records_after;
  };
  const Case cases[] = {
      {"append after the record", KillAt::When::BeforeKeys,
       [](dbf::Table& t) {
         dbf::Record rec = t.blank();
         t.set(rec, 0, Value::character("dan")).check();
         t.set(rec, 1, Value::numeric(Decimal(2))).check();
         t.append(rec).check();
       },
       4},
      {"append before the record", KillAt::When::BeforeRecord,
       [](dbf::Table& t) {
         dbf::Record rec = t.blank();
         t.set(rec, 0, Value::character("dan")).check();
         t.append(rec).check();
       },
       3},
      {"key change after the record", KillAt::When::BeforeKeys,
       [](dbf::Table& t) { put(t, 1, "zoe", 9); }, 3},
      {"key change before the record", KillAt::When::BeforeRecord,
       [](dbf::Table& t) { put(t, 3, "zoe", 0); }, 3},
      {"delete after the record", KillAt::When::BeforeKeys,
       [](dbf::Table& t) { t.set_deleted(1, true).check(); }, 3},
      {"recall after the record", KillAt::When::BeforeKeys,
       [](dbf::Table& t) { t.set_deleted(2, false).check(); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ASSERT_NO_FATAL_FAILURE(killed_during(c.when, c.write));
    {
      WriteIntent left(file("t.dbf"), false);
      auto p = left.pending();
      ASSERT_TRUE(p);
      ASSERT_TRUE(p->has_value()) << "the kill left no intent";
      EXPECT_EQ((*p)->tags, (std::vector<std::string>{"NAME", "QTY", "LIVE"}));
    }
    auto t = open_indexed(file("t.dbf"), dbf::OpenMode::Shared);
    ASSERT_TRUE(t) << t.error().message;
    EXPECT_EQ(t->table->record_count(), c.records_after);
    expect_tags_hold_the_records(*t);
    WriteIntent after(file("t.dbf"), false);
    EXPECT_FALSE(after.pending()->has_value());
  }
}

int g_pages_left = 0;

// A writer killed after each page write of appends that split leaves: the next opener's repair
// finds a split stopped half-way and rebuilds the tag, so the appends after it keep every tag
// in order.
TEST_F(WriteIntentTest, AWriterKilledInTheMiddleOfAPageSplitLeavesTagsTheNextAppendsKeepInOrder) {
  {
    auto t = open_indexed(file("t.dbf"), dbf::OpenMode::Shared);
    ASSERT_TRUE(t) << t.error().message;
    for (int i = 0; i < 300; ++i) {
      dbf::Record rec = t->table->blank();
      t->table->set(rec, 0, Value::character(fmt::format("n{:05}", (i * 37) % 1000))).check();
      t->table->set(rec, 1, Value::numeric(Decimal(1 + i % 9))).check();
      t->table->append(rec).check();
    }
  }
  const std::string base = file("base");
  std::filesystem::create_directories(base);
  for (const char* f : {"t.dbf", "t.cdx"})
    std::filesystem::copy_file(file(f), base + "/" + f,
                               std::filesystem::copy_options::overwrite_existing);
  // Keys before all the others: they fill the first leaves and split them soon.
  auto append = [](dbf::Table& t, int from, int n) {
    for (int i = from; i < from + n; ++i) {
      dbf::Record rec = t.blank();
      t.set(rec, 0, Value::character(fmt::format("m{:05}", (i * 53) % 1000))).check();
      t.set(rec, 1, Value::numeric(Decimal(1 + i % 7))).check();
      t.append(rec).check();
    }
  };
  bool stopped = true;
  for (int n = 1; stopped && !HasFailure(); ++n) {
    SCOPED_TRACE(testing::Message() << "killed after page write " << n);
    for (const char* f : {"t.dbf", "t.cdx"})
      std::filesystem::copy_file(base + "/" + f, file(f),
                                 std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(file("t.itn"));
    const pid_t pid = fork();
    if (pid == 0) {
      auto it = open_indexed(file("t.dbf"), dbf::OpenMode::Shared);
      if (!it) std::_Exit(2);
      g_pages_left = n;
      PageFile::set_fault_hook([] {
        if (--g_pages_left == 0) raise(SIGKILL);
      });
      append(*it->table, 0, 120);
      std::_Exit(0);
    }
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    stopped = WIFSIGNALED(st);
    auto t = open_indexed(file("t.dbf"), dbf::OpenMode::Shared);
    ASSERT_TRUE(t) << t.error().message;
    append(*t->table, 100, 120);
    expect_tags_hold_the_records(*t);
  }
}

TEST_F(WriteIntentTest, AReadOnlyOpenRefusesTagsItCannotRepairAndNamesTheTable) {
  ASSERT_NO_FATAL_FAILURE(killed_during(KillAt::When::BeforeKeys, [](dbf::Table& t) {
    dbf::Record rec = t.blank();
    t.set(rec, 0, Value::character("dan")).check();
    t.append(rec).check();
  }));
  auto ro = open_indexed(file("t.dbf"), dbf::OpenMode::ReadOnly);
  ASSERT_FALSE(ro);
  EXPECT_EQ(ro.error().number, err::kWriteInterrupted);
  EXPECT_NE(ro.error().message.find("t.dbf"), std::string::npos) << ro.error().message;
  // Refusing touched nothing: a station that may write repairs it.
  auto t = open_indexed(file("t.dbf"), dbf::OpenMode::Shared);
  ASSERT_TRUE(t) << t.error().message;
  expect_tags_hold_the_records(*t);
}

TEST_F(WriteIntentTest, AStationOpenBeforeTheKillRepairsAtItsNextUseOfTheTags) {
  auto t = open_indexed(file("t.dbf"), dbf::OpenMode::Shared);
  ASSERT_TRUE(t) << t.error().message;
  ASSERT_NO_FATAL_FAILURE(
      killed_during(KillAt::When::BeforeKeys, [](dbf::Table& w) { put(w, 3, "alin", 4); }));
  expect_tags_hold_the_records(*t);
  // And its own next write goes on from the repaired tags.
  put(*t->table, 1, "bianca", 5);
  expect_tags_hold_the_records(*t);
}

// A station that opened the table while no side file existed still finds the one a writer
// makes afterwards and then leaves behind, at its next use of the tags.
TEST_F(WriteIntentTest, AStationOpenBeforeTheSideFileExistedFindsTheOneLeftLater) {
  ASSERT_TRUE(std::filesystem::remove(file("t.itn")));
  auto t = open_indexed(file("t.dbf"), dbf::OpenMode::Shared);
  ASSERT_TRUE(t) << t.error().message;
  expect_tags_hold_the_records(*t);
  ASSERT_NO_FATAL_FAILURE(
      killed_during(KillAt::When::BeforeKeys, [](dbf::Table& w) { put(w, 3, "alin", 4); }));
  ASSERT_TRUE(std::filesystem::exists(file("t.itn")));
  expect_tags_hold_the_records(*t);
  put(*t->table, 1, "bianca", 5);
  expect_tags_hold_the_records(*t);
}

// A station that found no side file takes it as still missing only while the index files'
// counters stand: whichever writer makes the file raises them first, so the station, having
// used its tags many times while there was none, still repairs what a writer killed right after
// making it left, at its next seek.
TEST_F(WriteIntentTest, AStationThatFoundNoSideFileRepairsTheWriteOfOneKilledAfterMakingIt) {
  const struct {
    const char* name;
    bool structural;  // the writer's open
    bool append;
    const char* key;   // the written record's name, which a seek must find
    uint32_t recno;    // where it lands
    const char* gone;  // a name the tags must no longer hold ("" none)
  } cases[] = {
      {"rewrite with the tags", true, false, "alin", 3, "cristi"},
      {"append with the tags", true, true, "dan", 4, ""},
      {"rewrite without the structural index", false, false, "alin", 3, "cristi"},
      {"append without the structural index", false, true, "dan", 4, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ASSERT_TRUE(std::filesystem::remove(file("t.itn")));
    auto t = open_indexed(file("t.dbf"), dbf::OpenMode::Shared);
    ASSERT_TRUE(t) << t.error().message;
    Order order(t->indexes, "name");
    for (int i = 0; i < 5; ++i) {
      auto hit = order.seek(Value::character("cristi"));
      ASSERT_TRUE(hit && hit->found);
    }
    ASSERT_FALSE(std::filesystem::exists(file("t.itn")));
    ASSERT_NO_FATAL_FAILURE(killed_during(
        KillAt::When::BeforeKeys,
        [&](dbf::Table& w) {
          if (!c.append) return put(w, 3, c.key, 4);
          dbf::Record rec = w.blank();
          w.set(rec, 0, Value::character(c.key)).check();
          w.set(rec, 1, Value::numeric(Decimal(2))).check();
          w.append(rec).check();
        },
        c.structural));
    ASSERT_TRUE(std::filesystem::exists(file("t.itn")));
    auto hit = order.seek(Value::character(c.key));
    ASSERT_TRUE(hit) << hit.error().message;
    EXPECT_TRUE(hit->found);
    EXPECT_EQ(hit->recno, c.recno);
    if (*c.gone) {
      auto old = order.seek(Value::character(c.gone));
      ASSERT_TRUE(old);
      EXPECT_FALSE(old->found);
    }
    expect_tags_hold_the_records(*t);
  }
}

TEST_F(WriteIntentTest, ATornOrClearedIntentIsNone) {
  WriteIntent w(file("t.dbf"), true);
  ASSERT_TRUE(w.begin(7, std::string("old"), "new", {"A", "B"}));
  auto p = w.pending();
  ASSERT_TRUE(p && *p);
  EXPECT_EQ((*p)->recno, 7u);
  EXPECT_EQ((*p)->old_record, std::optional<std::string>("old"));
  EXPECT_EQ((*p)->new_record, "new");
  ASSERT_TRUE(w.end());
  EXPECT_FALSE(w.pending()->has_value());
  ASSERT_TRUE(w.begin(8, std::nullopt, "new", {}));
  // A write of the intent cut short: the body no longer matches its check sum.
  const std::string path = WriteIntent::path_for(file("t.dbf"));
  ASSERT_EQ(::truncate(path.c_str(), 15), 0);
  WriteIntent r(file("t.dbf"), false);
  EXPECT_FALSE(r.pending()->has_value());
}

}  // namespace
}  // namespace rt::cdx

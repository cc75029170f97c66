// A work area walking a tag (GO TOP / SKIP) while another process writes the table: the walk
// reads its records in batches, so these hold it to what a walk of single reads promised.
// - Racing: a writer rewrites records in place (keys moved, bodies rewritten whole), appends
//   and deletes for a while; every record the walker sees is whole (its body is its key over
//   and over), keys never go backwards, and the rows nobody touches are seen once per walk.
// - In step: the walker stops inside a batch; another process changes the record ahead and
//   deletes the one after (no key moved), then appends a key just ahead; the next SKIPs see
//   each change; appends beside a change to a record, or with a key inside the stretch the
//   walk has read (behind it too), are seen as well; under SET KEY the same holds inside the
//   range, and a key moved out of it is no longer walked.
// - At the ends: GO TOP and GO BOTTOM, each right after a move to the same end, see the
//   appends, deletions and moved keys another process made there between them.
// - Under way: another process stops in the middle of an append, its record counted in the
//   table but not yet in the index; a SKIP then still sees a record rewritten just before,
//   and when only appends came before it, the SKIP goes on without waiting for the append.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "runtime/cdx/indexed_table.h"
#include "runtime/session/test_bodied_records.h"
#include "runtime/session/test_tables.h"
#include "testing/temp_dir.h"

namespace rt {
namespace {

using Clock = std::chrono::steady_clock;
using test::run_child;

using test::body_of;
using test::fill_bodied;
using test::whole_bodied;

constexpr int kStable = 200;  // keys S000..S199: never written while the walks run
constexpr int kMoving = 600;  // keys K..., W...: rewritten, appended, deleted

std::string moving_key(std::mt19937& rng) {
  char k[9];
  std::snprintf(k, sizeof k, "%c%07u", rng() % 2 ? 'K' : 'W', unsigned(rng() % 10'000'000));
  return k;
}

Status append_key(dbf::Table& t, const std::string& key) {
  dbf::Record added = t.blank();
  if (Status s = fill_bodied(t, added, key); !s) return s;
  return t.append(added);
}

// The record's first body rewritten with its first character `mark`, its key kept.
Status mark_body(dbf::Table& t, uint32_t recno, const std::string& key, char mark) {
  dbf::Record rec;
  if (Status s = t.read(recno, rec); !s) return s;
  std::string changed = body_of(key);
  changed[0] = mark;
  if (Status s = t.set(rec, 1, Value::character(changed)); !s) return s;
  return t.write(rec);
}

int fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  return 1;
}

// A hook attached before the indexes: once armed, on the next append it stops, with the
// record and the count written and the index still locked and not yet told, and says so
// through `reached`; it goes on when `go` says so or after `limit_ms`.
class StopInAppend : public dbf::RecordHook {
 public:
  StopInAppend(int reached, int go, int limit_ms) : reached_(reached), go_(go), limit_(limit_ms) {}
  Status check(const dbf::Table&, uint32_t, std::optional<std::string_view>,
               std::string_view) override {
    return Status::ok();
  }
  Status apply(const dbf::Table&, uint32_t, std::optional<std::string_view> old_record,
               std::string_view) override {
    if (old_record || !armed_) return Status::ok();
    armed_ = false;
    const char c = 'r';
    if (::write(reached_, &c, 1) != 1) return Error(err::kLockFailed, "cannot signal");
    pollfd p{go_, POLLIN, 0};
    ::poll(&p, 1, limit_);
    return Status::ok();
  }
  Status rebuilt(const dbf::Table&) override { return Status::ok(); }
  void arm() { armed_ = true; }

 private:
  int reached_, go_, limit_;
  bool armed_ = false;
};

class OrderedWalkMultiProcessTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    const std::vector<dbf::FieldSpec> fields = test::bodied_fields();
    auto t = cdx::open_indexed(make(fields), dbf::OpenMode::Exclusive);
    ASSERT_TRUE(t) << t.error().message;
    cdx::TagSpec spec;
    spec.expression = "key";
    spec.tag = "key";
    ASSERT_TRUE(t->indexes->index_on(spec));
    std::mt19937 rng(7);
    for (int i = 0; i < kStable + kMoving; ++i) {
      char k[9];
      std::snprintf(k, sizeof k, "S%03d", i);
      const std::string key = i < kStable ? std::string(k) : moving_key(rng);
      dbf::Record rec = t->table->blank();
      ASSERT_TRUE(fill_bodied(*t->table, rec, key));
      ASSERT_TRUE(t->table->append(rec));
    }
  }
  std::string make(const std::vector<dbf::FieldSpec>& fields) {
    path_ = file("walk.dbf");
    auto t = dbf::Table::create(path_, fields);
    EXPECT_TRUE(t) << t.error().message;
    return path_;
  }
  // The walk on from the area's record (key `last`) to the end, each record whole and its key
  // after the one before: how many keys it met that begin with Z; -1 (the failure told)
  // when a step fails or a record is torn or out of order.
  static int z_keys_to_the_end(WorkArea& w, std::string last) {
    std::string key;
    int z = 0;
    for (Status st = w.skip(); !w.eof(); st = w.skip()) {
      if (!st) {
        ADD_FAILURE() << st.error().message;
        return -1;
      }
      if (!whole_bodied(w, key) || !(last < key)) {
        ADD_FAILURE() << "record " << w.recno() << " (key " << key << ") is torn or after " << last;
        return -1;
      }
      z += key[0] == 'Z';
      last = key;
    }
    return z;
  }
  // The table open in key order under SET DELETED ON in a new session of the test's; null
  // (with the failure told) when it cannot be had.
  WorkArea* in_key_order() {
    Settings settings;
    settings.deleted = true;
    session_.emplace(settings);
    UseOptions o;
    o.order = "key";
    auto a = session_->use(path_, o);
    EXPECT_TRUE(a) << a.error().message;
    return a ? *a : nullptr;
  }
  // As in_key_order(), on S011.
  WorkArea* on_s011() {
    WorkArea* a = in_key_order();
    if (a == nullptr) return nullptr;
    WorkArea& w = *a;
    EXPECT_TRUE(w.seek(Value::character("S010")));
    EXPECT_TRUE(w.skip());
    if (test::text_of(w, "key") != "S011") {
      ADD_FAILURE() << "the walk does not start on S011";
      return nullptr;
    }
    return &w;
  }
  // Runs `change` on the table in another process, which opens it with its index or
  // without; the child's exit code (0 when the change was made).
  int in_child(const std::function<Status(dbf::Table&)>& change, bool indexed = true) const {
    return run_child([&] {
      Settings ws;
      ws.lock_retry_ms = 10000;
      auto t = cdx::open_indexed(path_, dbf::OpenMode::Shared, ws, nullptr, indexed);
      if (!t) return fail(t.error().message);
      Status st = change(*t->table);
      return st ? 0 : fail(st.error().message);
    });
  }
  std::optional<Session> session_;
  std::string path_;
};

TEST_F(OrderedWalkMultiProcessTest, WalkSeesWholeRecordsInKeyOrderWhileAnotherProcessWrites) {
  constexpr auto kRunFor = std::chrono::milliseconds(1500);
  std::fflush(nullptr);
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    int code = 0;
    try {
      Settings s;
      s.lock_retry_ms = 30000;
      auto t = cdx::open_indexed(path_, dbf::OpenMode::Shared, s);
      if (!t) _exit(fail(t.error().message));
      std::mt19937 rng(11);
      const auto end = Clock::now() + kRunFor;
      while (code == 0 && Clock::now() < end) {
        const uint32_t count = t->table->record_count();
        const uint32_t r = kStable + 1 + rng() % (count - kStable);
        dbf::Record rec;
        if (Status st = t->table->read(r, rec); !st) code = fail(st.error().message);
        Status st = Status::ok();
        switch (rng() % 8) {
          case 0:
            rec = t->table->blank();
            if (st = fill_bodied(*t->table, rec, moving_key(rng)); st) st = t->table->append(rec);
            break;
          case 1:
            st = t->table->set_deleted(r, !rec.deleted());
            break;
          default:  // rewritten in place, mostly with a new key
            if (st = fill_bodied(*t->table, rec, moving_key(rng)); st) st = t->table->write(rec);
        }
        if (!st) code = fail(st.error().message);
      }
    } catch (const std::exception& e) {
      code = fail(e.what());
    }
    _exit(code);
  }

  WorkArea* a = in_key_order();
  ASSERT_NE(a, nullptr);
  WorkArea& w = *a;
  int walks = 0;
  const auto end = Clock::now() + kRunFor;
  while (Clock::now() < end || walks < 3) {
    std::string last, key;
    std::set<std::string> stable;
    size_t rows = 0;
    for (Status st = w.go_top(); !w.eof(); st = w.skip()) {
      ASSERT_TRUE(st) << st.error().message;
      ASSERT_TRUE(whole_bodied(w, key)) << "record " << w.recno() << " is torn (key " << key << ")";
      ASSERT_FALSE(w.deleted()) << "record " << w.recno() << " is deleted";
      ASSERT_LE(last, key) << "key " << key << " of record " << w.recno() << " came after " << last;
      if (key[0] == 'S') {
        EXPECT_TRUE(stable.insert(key).second) << key << " seen twice";
      }
      last = key;
      ASSERT_LT(++rows, 100'000u);
    }
    EXPECT_EQ(stable.size(), size_t(kStable)) << "walk " << walks;
    ++walks;
  }
  int status = 0;
  ASSERT_EQ(::waitpid(writer, &status, 0), writer);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(OrderedWalkMultiProcessTest, SkipSeesWhatAnotherProcessChangedAheadSinceTheLastStep) {
  WorkArea* a = in_key_order();
  ASSERT_NE(a, nullptr);
  WorkArea& w = *a;
  // Onto S011 with a SKIP, which reads a batch reaching well past S014.
  ASSERT_TRUE(w.seek(Value::character("S010")));
  ASSERT_TRUE(w.skip());
  ASSERT_EQ(test::text_of(w, "key"), "S011");
  const int32_t s012 = w.recno() + 1;  // the stable rows were appended in key order
  // Writes that move no key: S012's body changes, S013 is deleted.
  ASSERT_EQ(in_child([&](dbf::Table& tb) {
              if (Status st = mark_body(tb, uint32_t(s012), "S012", '*'); !st) return st;
              return tb.set_deleted(uint32_t(s012 + 1), true);
            }),
            0);
  ASSERT_TRUE(w.skip());
  EXPECT_EQ(test::text_of(w, "key"), "S012");
  EXPECT_EQ(test::text_of(w, "body1").substr(0, 5), "*012S");
  ASSERT_TRUE(w.skip());
  EXPECT_EQ(test::text_of(w, "key"), "S014");
  // A key appended just ahead.
  ASSERT_EQ(in_child([](dbf::Table& tb) { return append_key(tb, "S014A"); }), 0);
  ASSERT_TRUE(w.skip());
  EXPECT_EQ(test::text_of(w, "key"), "S014A");
  ASSERT_TRUE(w.skip());
  EXPECT_EQ(test::text_of(w, "key"), "S015");
  ASSERT_TRUE(w.skip(-2));
  EXPECT_EQ(test::text_of(w, "key"), "S014");
}

TEST_F(OrderedWalkMultiProcessTest, SkipSeesAppendsInsideItsStretchAndChangesMadeBesideAppends) {
  WorkArea* on = on_s011();
  ASSERT_NE(on, nullptr);
  WorkArea& w = *on;
  const int32_t s012 = w.recno() + 1;
  const auto append = append_key;
  // Two appends far past the stretch, and S012's body rewritten between them: the table grew
  // by fewer records than were written.
  ASSERT_EQ(in_child([&](dbf::Table& tb) {
              if (Status st = append(tb, "Z0000001"); !st) return st;
              if (Status st = mark_body(tb, uint32_t(s012), "S012", '*'); !st) return st;
              return append(tb, "Z0000002");
            }),
            0);
  ASSERT_TRUE(w.skip());
  EXPECT_EQ(test::text_of(w, "key"), "S012");
  EXPECT_EQ(test::text_of(w, "body1").substr(0, 5), "*012S");
  // Only appends, one far off and one just behind the pointer, which the walk passed after
  // its last read of the tree.
  ASSERT_TRUE(w.skip());
  ASSERT_EQ(test::text_of(w, "key"), "S013");
  ASSERT_EQ(in_child([&](dbf::Table& tb) {
              if (Status st = append(tb, "Z0000003"); !st) return st;
              return append(tb, "S012A");
            }),
            0);
  ASSERT_TRUE(w.skip(-1));
  EXPECT_EQ(test::text_of(w, "key"), "S012A");
  ASSERT_TRUE(w.skip());
  EXPECT_EQ(test::text_of(w, "key"), "S013");
  // Only appends, all outside the stretch: the walk goes on as before and still ends with them.
  ASSERT_EQ(in_child([&](dbf::Table& tb) { return append(tb, "Z0000004"); }), 0);
  ASSERT_TRUE(w.skip());
  EXPECT_EQ(test::text_of(w, "key"), "S014");
  EXPECT_EQ(z_keys_to_the_end(w, "S014"), 4);
}

TEST_F(OrderedWalkMultiProcessTest, KeyRangeWalkSeesWhatAnotherProcessChangedAhead) {
  WorkArea* a = in_key_order();
  ASSERT_NE(a, nullptr);
  WorkArea& w = *a;
  ASSERT_TRUE(w.set_key_range(Value::character("S010"), Value::character("S015")));
  ASSERT_TRUE(w.go_top());
  ASSERT_EQ(test::text_of(w, "key"), "S010");
  ASSERT_TRUE(w.skip());
  ASSERT_EQ(test::text_of(w, "key"), "S011");
  const int32_t s012 = w.recno() + 1;
  ASSERT_EQ(in_child([&](dbf::Table& tb) {
              dbf::Record rec;
              Status st = tb.read(uint32_t(s012), rec);
              if (st) st = fill_bodied(tb, rec, "X0000012");  // out of the range
              if (st) st = tb.write(rec);
              return st ? append_key(tb, "S013A") : st;
            }),
            0);
  std::vector<std::string> seen;
  for (Status st = w.skip(); !w.eof(); st = w.skip()) {
    ASSERT_TRUE(st) << st.error().message;
    std::string key;
    ASSERT_TRUE(whole_bodied(w, key)) << "record " << w.recno() << " is torn";
    seen.push_back(key);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"S013", "S013A", "S014", "S015"}));
}

// A seek takes the key of the record it lands on from the index entry it read with it: a key
// another process moved since is not taken for the record's.
TEST_F(OrderedWalkMultiProcessTest, SeekAndKeyRangeSeeAKeyAnotherProcessMovedSinceTheLastSeek) {
  WorkArea* a = in_key_order();
  ASSERT_NE(a, nullptr);
  WorkArea& w = *a;
  auto hit = w.seek(Value::character("S012"));
  ASSERT_TRUE(hit && *hit);
  const int32_t s012 = w.recno();
  ASSERT_EQ(in_child([&](dbf::Table& t) {
              dbf::Record rec;
              Status st = t.read(uint32_t(s012), rec);
              if (st) st = fill_bodied(t, rec, "S0155");  // after S015, before S016
              return st ? t.write(rec) : st;
            }),
            0);
  hit = w.seek(Value::character("S012"));
  ASSERT_TRUE(hit);
  EXPECT_FALSE(*hit);
  EXPECT_TRUE(w.eof());
  ASSERT_TRUE(w.set_key_range(Value::character("S012"), Value::character("S016")));
  std::vector<std::string> seen;
  for (Status st = w.go_top(); !w.eof(); st = w.skip()) {
    ASSERT_TRUE(st) << st.error().message;
    std::string key;
    ASSERT_TRUE(whole_bodied(w, key)) << "record " << w.recno() << " is torn";
    seen.push_back(key);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"S013", "S014", "S015", "S0155", "S016"}));
  hit = w.seek(Value::character("S0155"));
  ASSERT_TRUE(hit && *hit);
  EXPECT_EQ(w.recno(), s012);
  hit = w.seek(Value::character("S017"));  // outside the range: found, but not shown
  ASSERT_TRUE(hit);
  EXPECT_FALSE(*hit);
}

TEST_F(OrderedWalkMultiProcessTest, GoTopAndGoBottomSeeWhatAnotherProcessWroteAtEitherEnd) {
  WorkArea* a = in_key_order();
  ASSERT_NE(a, nullptr);
  WorkArea& w = *a;
  const auto append = [&](const std::string& key) {
    return in_child([&](dbf::Table& tb) { return append_key(tb, key); });
  };
  const auto key_at = [&](bool top) {
    Status st = top ? w.go_top() : w.go_bottom();
    std::string key;
    if (!st) return "error: " + st.error().message;
    if (!whole_bodied(w, key)) return "torn record " + std::to_string(w.recno());
    return key;
  };
  const std::string first = key_at(true);
  const std::string last = key_at(false);
  ASSERT_LT(first, last);
  // Each move to an end right after a move to the same end, another process having written
  // at that end between them: appends only (keys past every key read), a deletion, a key
  // moved away from the end.
  ASSERT_EQ(append("Z0000001"), 0);
  EXPECT_EQ(key_at(false), "Z0000001");
  const int32_t z = w.recno();
  EXPECT_EQ(key_at(true), first);
  ASSERT_EQ(append("A0000001"), 0);
  EXPECT_EQ(key_at(true), "A0000001");
  const int32_t front = w.recno();
  EXPECT_EQ(key_at(false), "Z0000001");
  ASSERT_EQ(in_child([&](dbf::Table& tb) { return tb.set_deleted(uint32_t(z), true); }), 0);
  EXPECT_EQ(key_at(false), last);
  EXPECT_EQ(key_at(true), "A0000001");
  ASSERT_EQ(in_child([&](dbf::Table& tb) {
              dbf::Record rec;
              if (Status st = tb.read(uint32_t(front), rec); !st) return st;
              if (Status st = fill_bodied(tb, rec, "S100A"); !st) return st;
              return tb.write(rec);
            }),
            0);
  EXPECT_EQ(key_at(true), first);
  // With nothing written in between, the ends are where they were.
  EXPECT_EQ(key_at(true), first);
  EXPECT_EQ(key_at(false), last);
  EXPECT_EQ(key_at(false), last);
}

// A stretch read from the bottom right after GO BOTTOM (a grid going to its last row) grows
// the batch GO BOTTOM read and takes its records in runs: another process's writes between the
// two, in the batch or beyond it, are seen as a walk of single SKIPs sees them.
TEST_F(OrderedWalkMultiProcessTest, AStretchFromTheBottomAfterGoBottomSeesWritesMadeBetween) {
  Settings settings;
  settings.deleted = true;
  UseOptions o;
  o.order = "key";
  // The first `n` records up from the bottom as single SKIPs meet them, in a session of its own.
  const auto stepped = [&](size_t n) {
    Session s(settings);
    std::vector<int32_t> out;
    auto a = s.use(path_, o);
    EXPECT_TRUE(a) << a.error().message;
    if (!a) return out;
    WorkArea& w = **a;
    EXPECT_TRUE(w.go_bottom());
    while (!w.eof() && !w.bof() && out.size() < n) {
      out.push_back(w.recno());
      EXPECT_TRUE(w.skip(-1));
    }
    return out;
  };
  const auto key_of = [&](int32_t recno) {
    Session s;
    auto a = s.use(path_);
    std::string key;
    if (a && (*a)->go(recno)) key = test::text_of(**a, "key");
    return key;
  };
  const auto rekey = [&](int32_t recno, const std::string& key) {
    return [recno, key](dbf::Table& tb) {
      dbf::Record rec;
      if (Status st = tb.read(uint32_t(recno), rec); !st) return st;
      if (Status st = fill_bodied(tb, rec, key); !st) return st;
      return tb.write(rec);
    };
  };
  struct Change {
    const char* what;
    std::function<std::function<Status(dbf::Table&)>(const std::vector<int32_t>&)> make;
  };
  const std::vector<Change> changes = {
      {"a record beyond the batch deleted",
       [](const std::vector<int32_t>& l) {
         const int32_t r = l[25];
         return [r](dbf::Table& tb) { return tb.set_deleted(uint32_t(r), true); };
       }},
      {"a record beyond the batch moved to the bottom",
       [&](const std::vector<int32_t>& l) { return rekey(l[30], "Z0000000"); }},
      {"a record of the batch moved to the top",
       [&](const std::vector<int32_t>& l) { return rekey(l[5], "A0000000"); }},
      {"an append with a key inside the stretch beyond the batch",
       [&](const std::vector<int32_t>& l) {
         const std::string key = key_of(l[20]);
         return std::function<Status(dbf::Table&)>(
             [key](dbf::Table& tb) { return append_key(tb, key); });
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    const std::vector<int32_t> before = stepped(40);
    ASSERT_EQ(before.size(), 40u);
    Session s(settings);
    auto a = s.use(path_, o);
    ASSERT_TRUE(a) << a.error().message;
    WorkArea& w = **a;
    ASSERT_TRUE(w.go_bottom());
    ASSERT_EQ(in_child(c.make(before)), 0);
    std::vector<std::string> images;
    auto got = w.visible_records(0, -1, 40, &images);
    ASSERT_TRUE(got) << got.error().message;
    const std::vector<int32_t> now = stepped(40);
    EXPECT_NE(now, before);
    EXPECT_EQ(*got, now);
    for (size_t k = 0; k < got->size(); ++k) {
      dbf::Record disk;
      ASSERT_TRUE(w.table().read(uint32_t((*got)[k]), disk));
      ASSERT_EQ(images[k], disk.bytes) << "record " << (*got)[k];
    }
  }
}

// While another process makes the changes `before` and then stops inside an append of
// `stopped_key` for up to `limit_ms`, runs `then`. Returns whether the append was still under
// way when `then` had run.
bool while_append_under_way(const std::string& path,
                            const std::function<Status(dbf::Table&)>& before,
                            const std::string& stopped_key, int limit_ms,
                            const std::function<void()>& then) {
  int reached[2], go[2], done[2];
  if (::pipe(reached) != 0 || ::pipe(go) != 0 || ::pipe(done) != 0) return false;
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    Settings ws;
    ws.lock_retry_ms = 10000;
    auto t = dbf::Table::open(path, dbf::OpenMode::Shared, ws);
    if (!t) _exit(fail(t.error().message));
    auto stop = std::make_shared<StopInAppend>(reached[1], go[0], limit_ms);
    (*t)->attach(stop);
    auto ix = cdx::TableIndexes::open(**t, ws);
    if (!ix) _exit(fail(ix.error().message));
    Status st = before(**t);
    stop->arm();
    dbf::Record added = (*t)->blank();
    if (st) st = fill_bodied(**t, added, stopped_key);
    if (st) st = (*t)->append(added);
    const char c = 'd';
    if (::write(done[1], &c, 1) != 1) _exit(1);
    _exit(st ? 0 : fail(st.error().message));
  }
  char c = 0;
  const bool stopped = ::read(reached[0], &c, 1) == 1;
  if (stopped) then();
  pollfd p{done[0], POLLIN, 0};
  const bool under_way = stopped && ::poll(&p, 1, 0) == 0;
  if (::write(go[1], "g", 1) != 1) return false;
  int status = 0;
  ::waitpid(child, &status, 0);
  for (int fd : {reached[0], reached[1], go[0], go[1], done[0], done[1]}) ::close(fd);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return under_way;
}

TEST_F(OrderedWalkMultiProcessTest, SkipSeesARewriteMadeJustBeforeAnAppendStillUnderWay) {
  WorkArea* on = on_s011();
  ASSERT_NE(on, nullptr);
  WorkArea& w = *on;
  const auto s012 = uint32_t(w.recno() + 1);
  // The rewrite is counted and the table grew by one record: as many as if both were appends.
  std::string body;
  while_append_under_way(
      path_, [&](dbf::Table& tb) { return mark_body(tb, s012, "S012", '*'); }, "Z0000001", 300,
      [&] {
        ASSERT_TRUE(w.skip());
        body = test::text_of(w, "body1");
      });
  EXPECT_EQ(body.substr(0, 5), "*012S");
  EXPECT_EQ(test::text_of(w, "key"), "S012");
}

TEST_F(OrderedWalkMultiProcessTest, SkipDoesNotWaitForAnAppendUnderWayAfterOtherAppends) {
  WorkArea* on = on_s011();
  ASSERT_NE(on, nullptr);
  WorkArea& w = *on;
  std::vector<std::string> seen;
  const bool under_way = while_append_under_way(
      path_, [](dbf::Table& tb) { return append_key(tb, "Z0000001"); }, "Z0000002", 20'000,
      [&] {
        for (int i = 0; i < 3; ++i) {
          ASSERT_TRUE(w.skip());
          seen.push_back(test::text_of(w, "key"));
        }
      });
  EXPECT_TRUE(under_way) << "the SKIPs waited for the append to end";
  EXPECT_EQ(seen, (std::vector<std::string>{"S012", "S013", "S014"}));
  // Both appends are walked once the second is done.
  EXPECT_EQ(z_keys_to_the_end(w, "S014"), 2);
}

// A process that has the table open without its index still counts its writes in the index:
// a walk elsewhere sees them, and a counted rewrite beside such an append cannot pass for a
// second append (the table grew by one, the counter moved by two).
TEST_F(OrderedWalkMultiProcessTest, SkipSeesWritesOfAProcessThatHasTheTableOpenWithoutItsIndex) {
  enum class Step { RewriteIndexed, RewriteWithout, AppendWithout, DeleteWithout };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    char mark;             // S012's body begins with it after the rewrite
    const char* lands_on;  // the key the SKIP from S011 lands on
  };
  const Case cases[] = {
      {"a rewrite with the index, then an append without it",
       {Step::RewriteIndexed, Step::AppendWithout},
       '1',
       "S012"},
      {"an append without the index, then a rewrite with it",
       {Step::AppendWithout, Step::RewriteIndexed},
       '2',
       "S012"},
      {"a rewrite without the index", {Step::RewriteWithout}, '3', "S012"},
      {"a delete without the index", {Step::DeleteWithout}, 0, "S013"},
  };
  int appended = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkArea* on = on_s011();
    ASSERT_NE(on, nullptr);
    WorkArea& w = *on;
    const auto s012 = uint32_t(w.recno() + 1);
    for (Step step : c.steps) {
      const bool indexed = step == Step::RewriteIndexed;
      const std::string z = fmt::format("Z{:07}", ++appended);
      ASSERT_EQ(in_child(
                    [&](dbf::Table& tb) {
                      if (step == Step::AppendWithout) return append_key(tb, z);
                      if (step == Step::DeleteWithout) return tb.set_deleted(s012, true);
                      return mark_body(tb, s012, "S012", c.mark);
                    },
                    indexed),
                0);
    }
    ASSERT_TRUE(w.skip());
    EXPECT_EQ(test::text_of(w, "key"), c.lands_on);
    if (c.mark) {
      EXPECT_EQ(test::text_of(w, "body1")[0], c.mark);
    }
  }
}

}  // namespace
}  // namespace rt

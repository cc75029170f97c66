/*
 * Exercises the compound indexes of a table against real files: tags are built, the table is
 * written, and the index order is compared with what the records themselves say. The random-write
 * tests share a model: rows are read back in record order, each tag's expected order is computed
 * from them in plain C++, and Order must give the same list forwards and backwards. The SEEK tests
 * start from a fixed six-record table whose expected record numbers are worked out by hand. Other
 * tests fork writers, change index files on disk or take away write access, then check both the
 * error and that nothing was written. Where a test reopens a table exclusively or alters its
 * files, it first assigns an empty IndexedTable, which closes the earlier open.
 */
#include "runtime/cdx/table_indexes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <random>

#include "runtime/cdx/indexed_table.h"
#include "runtime/cdx/order.h"
#include "runtime/cdx/test_pages.h"
#include "testing/shared_testdata.h"
#include "testing/temp_dir.h"

namespace rt::cdx {
namespace {

namespace fs = std::filesystem;

// The defaults cover an ascending tag of the structural file. A candidate tag has to pass the
// condition and direction before it, as in spec("qty", "qtyc", "", false, true). UNIQUE has no
// parameter here, so a test that needs it sets the field on the result.
TagSpec spec(std::string expr, std::string tag, std::string cond = "", bool descending = false,
             bool candidate = false, std::string of = "") {
  TagSpec t;
  t.expression = std::move(expr);
  t.tag = std::move(tag);
  t.condition = std::move(cond);
  t.descending = descending;
  t.candidate = candidate;
  t.of_file = std::move(of);
  return t;
}

// Record numbers start at 1, so 0 from top() or next() marks the end of the order, and an empty
// tag gives an empty list at once.
std::vector<uint32_t> walk(Order& o) {
  std::vector<uint32_t> out;
  for (auto r = o.top(); r.value() != 0; r = o.next()) out.push_back(*r);
  return out;
}

// Collects from the last key to the first and then reverses, so the result can be compared
// directly with walk(). A difference means that stepping backwards does not retrace the forward
// path.
std::vector<uint32_t> walk_back(Order& o) {
  std::vector<uint32_t> out;
  for (auto r = o.bottom(); r.value() != 0; r = o.prev()) out.push_back(*r);
  std::reverse(out.begin(), out.end());
  return out;
}

TEST(TableIndexes, PeerTablesOpenListTheirTagsWalkInKeyOrderAndSeekEveryKey) {
  TST_NEED_SHARED("peer-dbf/sampledb");
  struct PeerTag {
    const char* table;
    const char* tag;
    const char* key;
  };
  const PeerTag rows[] = {
      {"calls.dbf", "CALL_ID", "call_id"},          {"calls.dbf", "CONTACT_ID", "contact_id"},
      {"contacts.dbf", "CONTACT_ID", "contact_id"}, {"contacts.dbf", "TYPE_ID", "contact_type_id"},
      {"setup.dbf", "KEY_NAME", "key_name"},        {"types.dbf", "TYPE_ID", "contact_type_id"},
  };
  // Each row opens the table anew and read-only, so nothing here can alter the shared test data.
  for (const PeerTag& row : rows) {
    SCOPED_TRACE(std::string(row.table) + " " + row.tag);
    const fs::path path = tst::shared_testdata() / "peer-dbf" / "sampledb" / row.table;
    auto t = open_indexed(path.string(), dbf::OpenMode::ReadOnly);
    ASSERT_TRUE(t) << t.error().message;
    auto tags = t->indexes->tags();
    ASSERT_TRUE(tags);
    auto it = std::find_if(tags->begin(), tags->end(),
                           [&](const TagDescription& d) { return d.name == row.tag; });
    ASSERT_NE(it, tags->end());
    EXPECT_EQ(it->key, row.key);
    EXPECT_TRUE(it->structural);

    Order order(t->indexes, row.tag);
    const auto recnos = walk(order);
    // These tags must hold every record once: a missing or extra entry shows here before the order
    // is looked at.
    ASSERT_EQ(recnos.size(), t->table->record_count());
    EXPECT_EQ(walk_back(order), recnos);
    // The walk is in the order of the key's values, and SEEK of each record's key value
    // finds a record with that value.
    const auto field_at = t->table->field_index(std::string(row.key).substr(0, 10));
    // The field is looked up by at most ten characters of the key, the length a field name has in
    // the table: contact_type_id is sought as contact_ty, while contact_id is exactly ten long and
    // stays whole.
    ASSERT_TRUE(field_at);
    const size_t field = *field_at;
    std::optional<Value> previous;
    // The record numbers were collected before this loop, so the seeks inside it can move the
    // order without disturbing the walk being checked.
    for (uint32_t recno : recnos) {
      dbf::Record rec;
      ASSERT_TRUE(t->table->read(recno, rec));
      const Value v = t->table->value(rec, field).value();
      if (previous) {
        // Only neighbours are compared, which is enough for the whole list, and equal values pass
        // because several records may share a key.
        if (v.is_text())
          EXPECT_LE(previous->text(), v.text());
        else
          EXPECT_LE(previous->as_int(), v.as_int());
      }
      previous = v;
      auto found = order.seek(v);
      ASSERT_TRUE(found) << found.error().message;
      EXPECT_TRUE(found->found);
      dbf::Record hit;
      ASSERT_TRUE(t->table->read(found->recno, hit));
      // The values are compared, not the record numbers: with a repeated key the seek may land on
      // another record than the one the value came from.
      EXPECT_TRUE(t->table->value(hit, field)->identical(v));
    }
  }
}

// A table with a column of each key type, and a model of what each tag must hold.
struct Row {
  std::string name;
  Decimal amount;
  int32_t qty = 0;
  Date day;
  bool flag = false;
  DateTime stamp;
  bool deleted = false;
};

// The positions in this list, 0 for name up to 5 for stamp, are the field numbers that
// read_rows(), store() and random_writes() use. A column added or moved here has to be moved there
// too.
const std::vector<dbf::FieldSpec> kFields = {
    {"name", 'C', 8}, {"amount", 'N', 10, 2}, {"qty", 'I'},
    {"day", 'D'},     {"flag", 'L'},          {"stamp", 'T'},
};

// Reads by record number and never through a tag, so the result is independent of the indexes it
// is used to judge. Deleted records are included with their mark, and the count is refreshed first
// so that records appended through another open are seen.
std::map<uint32_t, Row> read_rows(dbf::Table& t) {
  std::map<uint32_t, Row> rows;
  const uint32_t n = t.refresh_count().value();
  for (uint32_t r = 1; r <= n; ++r) {
    dbf::Record rec;
    t.read(r, rec).check();
    Row row;
    row.name = t.value(rec, 0)->text();
    row.amount = t.value(rec, 1)->number();
    row.qty = t.value(rec, 2)->as_int();
    row.day = t.value(rec, 3)->date();
    row.flag = t.value(rec, 4)->logical();
    row.stamp = t.value(rec, 5)->datetime();
    row.deleted = rec.deleted();
    rows[r] = row;
  }
  return rows;
}

std::string upper(std::string s) {
  // The cast matters because toupper() is undefined for negative values, which a plain char can
  // hold.
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

struct ModelTag {
  TagSpec spec;
  // <0, 0, >0 as row a's key sorts before, with or after row b's (ascending).
  std::function<int(const Row&, const Row&)> compare;
  // Stands for the tag's FOR condition; a tag without one takes every row.
  std::function<bool(const Row&)> in = [](const Row&) { return true; };
};

template <class T>
int cmp(const T& a, const T& b) {
  // Uses nothing but the less-than operator, so one template serves text, decimals, dates and
  // flags; for a flag, false sorts before true.
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Each entry pairs a tag with the same ordering written in C++. The descending tag swaps its
// operands instead of reversing the finished list, so rows with equal amounts still come in
// ascending record order. The live tag adds 100 because qty runs from -100 to 99: STR then gets 0
// to 199, right-aligned, and text order equals number order, which minus signs would break.
std::vector<ModelTag> model_tags() {
  std::vector<ModelTag> tags = {
      {spec("name", "name"), [](const Row& a, const Row& b) { return cmp(a.name, b.name); }},
      {spec("UPPER(name)+DTOS(day)", "uname"),
       [](const Row& a, const Row& b) {
         // The two parts are joined before comparing, as the key expression does. Rows named ana
         // and Ana tie on the first part here and are decided by the day, although the plain name
         // tag keeps them apart.
         return cmp(upper(a.name) + a.day.dtos(), upper(b.name) + b.day.dtos());
       }},
      {spec("amount", "amount"),
       [](const Row& a, const Row& b) { return cmp(a.amount, b.amount); }},
      {spec("qty", "qty"), [](const Row& a, const Row& b) { return cmp(a.qty, b.qty); }},
      {spec("day", "day"), [](const Row& a, const Row& b) { return cmp(a.day, b.day); }},
      {spec("stamp", "stamp"), [](const Row& a, const Row& b) { return cmp(a.stamp, b.stamp); }},
      {spec("flag", "flag"), [](const Row& a, const Row& b) { return cmp(a.flag, b.flag); }},
      {spec("amount", "amtdesc", "", true),
       [](const Row& a, const Row& b) { return cmp(b.amount, a.amount); }},
      {spec("name", "flagged", "flag"),
       [](const Row& a, const Row& b) { return cmp(a.name, b.name); },
       [](const Row& r) { return r.flag; }},
      {spec("STR(qty+100,11)", "live", "!DELETED()"),
       [](const Row& a, const Row& b) { return cmp(a.qty, b.qty); },
       [](const Row& r) { return !r.deleted; }},
  };
  return tags;
}

std::vector<uint32_t> expected_order(const std::map<uint32_t, Row>& rows, const ModelTag& tag) {
  std::vector<uint32_t> out;
  // The map is walked in ascending record number, and rows outside the FOR condition are dropped
  // before sorting.
  for (const auto& [recno, row] : rows)
    if (tag.in(row)) out.push_back(recno);
  // The sort has to be stable: rows with equal keys keep their record order, which is the order
  // the index must give them too. With a plain sort the expected list could differ from a correct
  // index on ties.
  std::stable_sort(out.begin(), out.end(),
                   [&](uint32_t a, uint32_t b) { return tag.compare(rows.at(a), rows.at(b)) < 0; });
  return out;
}

Row random_row(std::mt19937& rng) {
  static const char* const names[] = {"ana", "Ana", "BOB", "bogdan", "", "Cristi", "dan", "ZOE"};
  Row r;
  // The names differ in case and include an empty one, and with only eight of them duplicates are
  // frequent, so ties are tested all the time.
  r.name = names[rng() % 8];
  // Gives -1000000 to 999999 hundredths, that is -10000.00 to 9999.99, at most nine characters and
  // so within the ten of the amount field. The cast to int comes before the subtraction because
  // the generator is unsigned and would wrap.
  r.amount = Decimal::from_units(Decimal::Int(int(rng() % 2000000) - 1000000), 2);
  r.qty = int32_t(rng() % 200) - 100;
  // About one date in five is empty. The day stops at 28, which exists in every month, so
  // from_ymd() gets a valid date and its result can be dereferenced unchecked.
  r.day = rng() % 5 == 0
              ? Date()
              : *Date::from_ymd(2020 + int(rng() % 8), 1 + int(rng() % 12), 1 + int(rng() % 28));
  r.flag = rng() % 2;
  r.stamp = rng() % 5 == 0 ? DateTime()
                           : *DateTime::from_parts(2026, 1, 1 + int(rng() % 3), int(rng() % 24),
                                                   int(rng() % 60), 0);
  return r;
}

void store(dbf::Table& t, dbf::Record& rec, const Row& row) {
  t.set(rec, 0, Value::character(row.name)).check();
  t.set(rec, 1, Value::numeric(row.amount)).check();
  t.set(rec, 2, Value::integer(row.qty)).check();
  t.set(rec, 3, Value::date(row.day)).check();
  t.set(rec, 4, Value::logical(row.flag)).check();
  t.set(rec, 5, Value::datetime(row.stamp)).check();
}

// Appends, field changes and delete marks, as one writer does them.
void random_writes(dbf::Table& t, std::mt19937& rng, int count) {
  for (int i = 0; i < count; ++i) {
    // Taken anew on each pass, so records appended earlier in this run can be picked for a change
    // or a delete mark.
    const uint32_t n = t.record_count();
    // Of the ten outcomes, 0 to 3 append, 4 to 7 change fields and 8 or 9 flip the delete mark. An
    // empty table always appends, since the other branches take a remainder by n and would divide
    // by zero.
    const unsigned what = rng() % 10;
    if (n == 0 || what < 4) {
      dbf::Record rec = t.blank();
      store(t, rec, random_row(rng));
      t.append(rec).check();
    } else if (what < 8) {
      dbf::Record rec;
      t.read(1 + rng() % n, rec).check();
      // A full row is drawn even though few of its values are used. The draws below are
      // independent, so a pass may also set nothing and write the record back as it was, a write
      // in which no key moves.
      const Row row = random_row(rng);
      // Change one or two fields only, so that some tags keep their key.
      if (rng() % 2) t.set(rec, 0, Value::character(row.name)).check();
      if (rng() % 2) t.set(rec, 1, Value::numeric(row.amount)).check();
      if (rng() % 3 == 0) t.set(rec, 2, Value::integer(row.qty)).check();
      if (rng() % 3 == 0) t.set(rec, 3, Value::date(row.day)).check();
      if (rng() % 3 == 0) t.set(rec, 4, Value::logical(row.flag)).check();
      if (rng() % 3 == 0) t.set(rec, 5, Value::datetime(row.stamp)).check();
      t.write(rec).check();
    } else {
      const uint32_t r = 1 + rng() % n;
      dbf::Record rec;
      t.read(r, rec).check();
      // No field changes here, yet the record has to leave or enter the live tag, whose FOR
      // condition looks at the delete mark.
      t.set_deleted(r, !rec.deleted()).check();
    }
  }
}

void expect_tags_match(IndexedTable& t, const std::vector<ModelTag>& tags) {
  // The rows are read once and then compared with one tag after another, so nobody may write the
  // table during this call. The tests with child processes call it only after the children have
  // ended.
  const auto rows = read_rows(*t.table);
  for (const ModelTag& tag : tags) {
    SCOPED_TRACE(tag.spec.tag);
    Order order(t.indexes, tag.spec.tag);
    const auto want = expected_order(rows, tag);
    ASSERT_EQ(walk(order), want);
    ASSERT_EQ(walk_back(order), want);
  }
}

class TableIndexesTest : public tst::TempDirTest {
 protected:
  // The rows go in while no index exists, so index_on() builds each tag from a filled table and
  // only later writes go through the upkeep of existing tags. The checks are EXPECT rather than
  // ASSERT because ASSERT returns without a value and cannot be used in a function that returns
  // one.
  IndexedTable make_table(const std::vector<ModelTag>& tags, int rows, uint32_t seed) {
    {
      auto t = dbf::Table::create(file("t.dbf"), kFields);
      EXPECT_TRUE(t) << t.error().message;
      std::mt19937 rng(seed);
      for (int i = 0; i < rows; ++i) {
        dbf::Record rec = (*t)->blank();
        store(**t, rec, random_row(rng));
        (*t)->append(rec).check();
      }
    }
    // The table made above has been closed at the end of its block, so this open reads it from
    // disk.
    auto t = open_indexed(file("t.dbf"), dbf::OpenMode::Shared);
    EXPECT_TRUE(t) << t.error().message;
    for (const ModelTag& tag : tags) {
      Status s = t->indexes->index_on(tag.spec);
      EXPECT_TRUE(s) << s.error().message;
    }
    return std::move(*t);
  }
};

TEST_F(TableIndexesTest, TagsOfEveryKeyTypeFollowTheirValuesThroughRandomWrites) {
  const auto tags = model_tags();
  IndexedTable t = make_table(tags, 300, 1);
  expect_tags_match(t, tags);
  std::mt19937 rng(2);
  // Checking after each batch of 150 writes, 1800 in all, narrows a failure down to the batch that
  // caused it.
  for (int batch = 0; batch < 12; ++batch) {
    random_writes(*t.table, rng, 150);
    expect_tags_match(t, tags);
  }
  // What is on disk reads back the same in a fresh open.
  t = IndexedTable{};
  // The first open was closed just before, so these orders come from the files and not from pages
  // it still had in memory.
  auto again = open_indexed(file("t.dbf"), dbf::OpenMode::Shared);
  ASSERT_TRUE(again) << again.error().message;
  expect_tags_match(*again, tags);
}

// A reader that holds the writers off keeps the blocks of records it reads again; once it
// holds them off anew, a record another opening rewrote meanwhile reads as that one wrote it,
// and with nothing written between the reads come out as before.
TEST_F(TableIndexesTest, ARecordRewrittenBetweenTwoHoldsReadsAsWritten) {
  IndexedTable reader = make_table(model_tags(), 300, 3);
  auto writer = open_indexed(file("t.dbf"), dbf::OpenMode::Shared);
  ASSERT_TRUE(writer) << writer.error().message;
  // Record 6 is the one rewritten, with an untouched neighbour on either side in the same read.
  // The records come back end to end, so with a record size of size bytes record 5 starts at 0 and
  // record 6 at size.
  const std::vector<uint32_t> rows = {5, 6, 7};
  const size_t size = reader.table->structure().record_size;
  const auto read_held = [&](std::string& out) {
    // The Section ends when the lambda returns. That is needed, because the writer takes the
    // exclusive lock of the same files for its write and could not get it while this one is held.
    TableIndexes::Section held(*reader.indexes, false);
    ASSERT_TRUE(held.status()) << held.status().error().message;
    ASSERT_TRUE(reader.table->read_records(rows, out));
    ASSERT_TRUE(reader.table->read_records(rows, out));  // from the kept block
  };
  std::string first, again;
  read_held(first);
  read_held(again);
  EXPECT_EQ(again, first);
  for (int round = 0; round < 2; ++round) {
    dbf::Record rec;
    ASSERT_TRUE(writer->table->read(6, rec));
    // Byte 0 of a record is its delete mark, so the first field starts at byte 1. The letter
    // differs per round, so each round has something new to see and a block kept from the round
    // before would show.
    rec.bytes[1] = static_cast<char>(round == 0 ? 'Q' : 'R');  // the name's first letter
    ASSERT_TRUE(writer->table->write(rec));
    read_held(again);
    EXPECT_EQ(again.substr(size, size), rec.bytes) << round;
    EXPECT_EQ(again.substr(0, size), first.substr(0, size)) << round;
  }
}

TEST_F(TableIndexesTest, TwoProcessesWritingKeepEveryTagRight) {
  const auto tags = model_tags();
  // The returned table is dropped at the end of this statement, so it is closed before the forks
  // and the children inherit no descriptor or lock of it.
  make_table(tags, 100, 3);
  std::vector<pid_t> children;
  // Different seeds make the two writers do different work on the same records.
  for (uint32_t seed : {11u, 12u}) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int code = 0;
      // The child reports through its exit code: 0 for success, 2 when the table did not open, 3
      // for an exception. The parent cannot see a failed expectation made in a child.
      try {
        Settings s;
        // Both writers and the reader compete for the same locks, so a writer has to wait for its
        // turn; a short limit would turn normal contention into a failure.
        s.lock_retry_ms = 30000;
        auto t = open_indexed(file("t.dbf"), dbf::OpenMode::Shared, s);
        if (!t) _exit(2);
        std::mt19937 rng(seed);
        random_writes(*t->table, rng, 400);
      } catch (const std::exception&) {
        code = 3;
      }
      // Leaves without returning into the test framework, which would otherwise go on in the child
      // and clean up the folder the other processes are using.
      _exit(code);
    }
    children.push_back(pid);
  }
  // Meanwhile this process reads: every walk ends without an error, whatever the writers do.
  {
    auto reader = open_indexed(file("t.dbf"), dbf::OpenMode::Shared);
    ASSERT_TRUE(reader) << reader.error().message;
    Order name(reader->indexes, "name");
    Order amount(reader->indexes, "amtdesc");
    int walks = 0;
    for (; walks < 200; ++walks) {
      for (Order* o : {&name, &amount}) {
        size_t steps = 0;
        // The limit only catches a walk that goes round in circles: the table has 100 records and
        // the children append at most 800 more, so an honest walk stays far below it.
        for (auto r = o->top(); r.value() != 0; r = o->next()) ASSERT_LT(++steps, 100000u);
      }
      int status = 0;
      // WNOHANG makes this a poll, so reading goes on until the first child has ended or 200
      // rounds are done.
      if (waitpid(-1, &status, WNOHANG) > 0) {
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // The first entry is erased whichever child ended, because from here on only the number of
        // children left is used.
        children.erase(children.begin());  // one is done; wait for the other below
        break;
      }
    }
    EXPECT_GT(walks, 0);
  }
  for (size_t left = children.size(); left > 0; --left) {
    int status = 0;
    ASSERT_GT(waitpid(-1, &status, 0), 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  auto t = open_indexed(file("t.dbf"), dbf::OpenMode::Shared);
  ASSERT_TRUE(t) << t.error().message;
  // Proves that the children really wrote. Four passes in ten append, so 800 passes add about 320
  // records to the first 100.
  EXPECT_GT(t->table->record_count(), 300u);
  expect_tags_match(*t, tags);
}

TEST_F(TableIndexesTest, TwoProcessesAppendingTheSameKeysGetEachKeyOnce) {
  IndexedTable t = make_table({}, 0, 1);
  // The candidate tag makes qty unique across the table, so for each number only one of the two
  // children can succeed.
  ASSERT_TRUE(t.indexes->index_on(spec("qty", "qty", "", false, true)));
  t = IndexedTable{};
  std::vector<pid_t> children;
  for (int child = 0; child < 2; ++child) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Settings s;
      s.lock_retry_ms = 30000;
      auto mine = open_indexed(file("t.dbf"), dbf::OpenMode::Shared, s);
      if (!mine) _exit(2);
      for (int q = 1; q <= 1000; ++q) {
        dbf::Record rec = mine->table->blank();
        mine->table->set(rec, 2, Value::integer(q)).check();
        const Status st = mine->table->append(rec);
        // Losing the race for a number is an expected result and the loop goes on with the next;
        // any other error ends the child.
        if (!st && st.error().number != err::kUniquenessViolated) _exit(3);
      }
      _exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  auto again = open_indexed(file("t.dbf"), dbf::OpenMode::Shared);
  ASSERT_TRUE(again);
  // Of 2000 attempts half must be refused. More records would mean that a duplicate got through
  // between another process's check and its write, fewer that a key was refused without being
  // there.
  EXPECT_EQ(again->table->record_count(), 1000u);
  Order o(again->indexes, "qty");
  std::vector<int32_t> keys;
  for (uint32_t r : walk(o)) {
    dbf::Record rec;
    again->table->read(r, rec).check();
    keys.push_back(again->table->value(rec, 2)->as_int());
  }
  // The walk has to give exactly 1 to 1000. Comparing the whole list finds a missing, repeated or
  // misplaced key in one step.
  std::vector<int32_t> want(1000);
  std::iota(want.begin(), want.end(), 1);
  EXPECT_EQ(keys, want);
}

// A fixed table for SEEK: name C(8), qty I, flag L; record 6 is deleted.
class SeekTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    auto t = dbf::Table::create(file("s.dbf"), {{"name", 'C', 8}, {"qty", 'I'}, {"flag", 'L'}});
    ASSERT_TRUE(t);
    // The rows become records 1 to 6. ANA at 1 and 5 gives a tie, BOGDAN comes before BOB by
    // record but after it by key, and the false flags keep 3 and 5 out of the flagged tag.
    const std::tuple<const char*, int, bool> rows[] = {
        {"ANA", 10, true},    {"BOGDAN", 20, true}, {"BOB", 30, false},
        {"CRISTI", 40, true}, {"ANA", 50, false},   {"DAN", 60, true},
    };
    for (const auto& [name, qty, flag] : rows) {
      dbf::Record rec = (*t)->blank();
      (*t)->set(rec, 0, Value::character(name)).check();
      (*t)->set(rec, 1, Value::integer(qty)).check();
      (*t)->set(rec, 2, Value::logical(flag)).check();
      (*t)->append(rec).check();
    }
    (*t)->set_deleted(6, true).check();
    t->reset();
    auto it = open_indexed(file("s.dbf"), dbf::OpenMode::Shared);
    ASSERT_TRUE(it);
    table_ = std::move(*it);
    // The same field is indexed ascending, descending and under a condition. The order of creation
    // matters, since the listing test picks these tags by position.
    ASSERT_TRUE(table_.indexes->index_on(spec("name", "name")));
    ASSERT_TRUE(table_.indexes->index_on(spec("name", "named", "", true)));
    ASSERT_TRUE(table_.indexes->index_on(spec("qty", "qty")));
    ASSERT_TRUE(table_.indexes->index_on(spec("name", "flagged", "flag")));
  }
  IndexedTable table_;
};

TEST_F(SeekTest, SeekFollowsExactNearDeletedAndTheTagsOrder) {
  struct Case {
    const char* tag;
    Value value;
    bool exact, near, deleted, reversed;
    // found with a record is a hit, no hit with a record is where SET NEAR stops, and no hit with
    // 0 means past the end.
    bool found;
    uint32_t recno;
  };
  const Value b = Value::character("B");
  // With EXACT off, B matches as a prefix: the ascending tag gives BOB (3), the descending one
  // BOGDAN (2). With EXACT on it misses, and NEAR then stops at the next key, BOB. Reversed, ANA
  // gives 5, the end from which the walk now comes. DAN is deleted, so skipping deleted records
  // gives 0 even with NEAR, as no key follows. For qty, 41 with NEAR stops at 50, record 5. BOB
  // misses in flagged because its flag is false.
  const Case cases[] = {
      {"name", b, false, false, false, false, true, 3},
      {"name", b, true, false, false, false, false, 0},
      {"name", b, true, true, false, false, false, 3},
      {"name", Value::character("BOB"), true, false, false, false, true, 3},
      {"name", Value::character("ANA"), false, false, false, false, true, 1},
      {"name", Value::character("ANA"), false, false, false, true, true, 5},
      {"name", Value::character("DAN"), false, false, false, false, true, 6},
      {"name", Value::character("DAN"), false, false, true, false, false, 0},
      {"name", Value::character("DAN"), false, true, true, false, false, 0},
      {"name", Value::character("CZ"), false, true, false, false, false, 6},
      {"name", Value::character("Z"), false, true, false, false, false, 0},
      {"name", Value::character("BOGDANXXXX"), false, false, false, false, false, 0},
      {"named", b, false, false, false, false, true, 2},
      {"named", Value::character("ANA"), false, false, false, false, true, 1},
      {"qty", Value::integer(40), false, false, false, false, true, 4},
      {"qty", Value::numeric(Decimal(20)), false, false, false, false, true, 2},
      {"qty", Value::integer(41), false, true, false, false, false, 5},
      {"flagged", Value::character("BOB"), false, false, false, false, false, 0},
      {"flagged", Value::character("BOGDAN"), false, false, false, false, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.tag << " exact " << c.exact << " near " << c.near << " deleted " << c.deleted
                 << " reversed " << c.reversed << " row " << (&c - cases));
    Settings s;
    s.exact = c.exact;
    s.near = c.near;
    // The settings are replaced and a new Order is made for each row, so no pointer, direction or
    // filter carries over from the case before.
    table_.indexes->set_settings(s);
    Order o(table_.indexes, c.tag);
    o.set_skip_deleted(c.deleted);
    o.set_reversed(c.reversed);
    auto r = o.seek(c.value);
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(r->found, c.found);
    EXPECT_EQ(r->recno, c.recno);
  }
}

TEST_F(SeekTest, WalksSkipDeletedReverseAndKeymatchDoesNotMove) {
  Order o(table_.indexes, "name");
  EXPECT_EQ(walk(o), (std::vector<uint32_t>{1, 5, 3, 2, 4, 6}));
  o.set_skip_deleted(true);
  EXPECT_EQ(walk(o), (std::vector<uint32_t>{1, 5, 3, 2, 4}));
  o.set_reversed(true);
  // Reversing is an exact mirror of the walk, so of the two ANA records 5 now comes before 1.
  EXPECT_EQ(walk(o), (std::vector<uint32_t>{4, 2, 3, 5, 1}));
  o.set_reversed(false);
  Order named(table_.indexes, "named");
  // A descending tag is not the mirror of the ascending one: the keys run backwards, but the two
  // ANA records stay in record order, 1 before 5.
  EXPECT_EQ(walk(named), (std::vector<uint32_t>{6, 4, 2, 3, 1, 5}));
  Order flagged(table_.indexes, "flagged");
  EXPECT_EQ(walk(flagged), (std::vector<uint32_t>{1, 2, 4, 6}));
  // Record 3 exists in the table but its flag is false, so the tag has no entry to stand on.
  EXPECT_FALSE(flagged.go_record(3).value());
  ASSERT_TRUE(flagged.go_record(2).value());
  EXPECT_EQ(flagged.next().value(), 4u);

  ASSERT_TRUE(o.go_record(3).value());
  EXPECT_TRUE(o.keymatch(Value::character("CRISTI")).value());
  EXPECT_FALSE(o.keymatch(Value::character("X")).value());
  // Deleted records are still skipped here, so had keymatch() moved to CRISTI, the next record
  // would be 0 and not BOGDAN's 2.
  EXPECT_EQ(o.next().value(), 2u) << "keymatch left the pointer on BOB";
  EXPECT_EQ(o.seek(Value::integer(1)).error().number, err::kDataTypeMismatch);
  // Making an Order for an unknown tag reports nothing by itself; the error comes with the first
  // move.
  Order none(table_.indexes, "nosuch");
  EXPECT_EQ(none.top().error().number, err::kTagNotFound);
}

TEST_F(SeekTest, ACandidateTagRefusesADuplicateAndWritesNothing) {
  ASSERT_TRUE(table_.indexes->index_on(spec("qty", "qtyc", "", false, true)));
  dbf::Table& t = *table_.table;
  dbf::Record rec = t.blank();
  t.set(rec, 0, Value::character("NEW")).check();
  // The quantity 30 already belongs to record 3, so the append must fail on this tag although the
  // name is new.
  t.set(rec, 1, Value::integer(30)).check();
  Status s = t.append(rec);
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().number, err::kUniquenessViolated);
  EXPECT_NE(s.error().message.find("QTYC"), std::string::npos) << s.error().message;
  EXPECT_EQ(t.refresh_count().value(), 6u);
  dbf::Record two;
  t.read(2, two).check();
  // Record 2 would change from 20 to 10, which is record 1's key. A change has to be refused just
  // as an append is.
  t.set(two, 1, Value::integer(10)).check();
  EXPECT_EQ(t.write(two).error().number, err::kUniquenessViolated);
  // Read into a separate record, because two still holds the refused value and would say nothing
  // about the disk.
  dbf::Record on_disk;
  t.read(2, on_disk).check();
  EXPECT_EQ(t.value(on_disk, 1)->as_int(), 20);
  // A write that keeps its own key passes, and a new key is taken.
  t.set(two, 1, Value::integer(20)).check();
  // The quantity is back at 20, which the tag already holds for this same record. A record's own
  // entry must not count as a duplicate, or no other field of it could be changed.
  t.set(two, 0, Value::character("BOGDAN2")).check();
  EXPECT_TRUE(t.write(two));
  t.set(rec, 1, Value::integer(70)).check();
  EXPECT_TRUE(t.append(rec));
  Order o(table_.indexes, "qtyc");
  EXPECT_EQ(walk(o), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7}));
  // Building a candidate tag over duplicate keys fails and adds no tag.
  EXPECT_EQ(table_.indexes->index_on(spec("name", "namec", "", false, true)).error().number,
            err::kUniquenessViolated);
  // Four tags from the setup and qtyc make five; the failed namec must have left nothing behind.
  EXPECT_EQ(table_.indexes->tags()->size(), 5u);
}

TEST_F(SeekTest, TagsAreListedDeletedAndTheStructuralFileGoesWithTheLast) {
  auto tags = table_.indexes->tags();
  ASSERT_TRUE(tags);
  ASSERT_EQ(tags->size(), 4u);
  EXPECT_EQ((*tags)[0].name, "NAME");
  EXPECT_EQ((*tags)[1].name, "NAMED");
  EXPECT_TRUE((*tags)[1].descending);
  EXPECT_EQ((*tags)[3].condition, "flag");
  // This bit of the table header marks that a structural index exists. It has to follow the file,
  // as the check after the last tag is deleted shows, or the next open would look for a file that
  // is gone.
  EXPECT_TRUE(table_.table->structure().table_flags & 0x01);
  ASSERT_TRUE(table_.indexes->delete_tag("named"));
  EXPECT_EQ(table_.indexes->delete_tag("named").error().number, err::kTagNotFound);
  EXPECT_EQ(table_.indexes->tags()->size(), 3u);
  // Another file beside the table, opened with it.
  ASSERT_TRUE(table_.indexes->index_on(spec("qty", "q2", "", false, false, "extra")));
  // The bare name extra was given the .cdx extension and the table's folder.
  EXPECT_TRUE(fs::exists(file("extra.cdx")));
  EXPECT_FALSE(table_.indexes->tags()->back().structural);
  ASSERT_TRUE(table_.indexes->delete_all_tags());
  EXPECT_FALSE(fs::exists(file("s.cdx")));
  EXPECT_FALSE(table_.table->structure().table_flags & 0x01);
  // Deleting all tags concerns only the structural file, so the tag in the extra file is the one
  // left.
  EXPECT_EQ(table_.indexes->tags()->size(), 1u);
  table_ = IndexedTable{};
  auto again = open_indexed(file("s.dbf"), dbf::OpenMode::Shared);
  ASSERT_TRUE(again) << again.error().message;
  // A new open finds neither the header mark nor a structural file and succeeds with no tags; the
  // extra file is not opened by itself.
  EXPECT_TRUE(again->indexes->tags()->empty());
  // The other file opens beside the table on request, and its tag works.
  ASSERT_TRUE(again->indexes->open_file(file("extra.cdx")));
  ASSERT_EQ(again->indexes->tags()->size(), 1u);
  Order q2(again->indexes, "q2");
  EXPECT_EQ(walk(q2), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
}

TEST_F(SeekTest, AUniqueTagKeepsTheFirstRecordOfEachKey) {
  ASSERT_TRUE(table_.indexes->index_on([] {
    TagSpec t = spec("name", "uname");
    t.unique = true;
    return t;
  }()));
  Order o(table_.indexes, "uname");
  // Record 5 repeats ANA and is left out of the tag.
  EXPECT_EQ(walk(o), (std::vector<uint32_t>{1, 3, 2, 4, 6}));
  dbf::Table& t = *table_.table;
  dbf::Record rec = t.blank();
  t.set(rec, 0, Value::character("BOB")).check();
  // Unlike a candidate tag, a unique one does not refuse the record: BOB is stored as record 7 and
  // only stays out of the tag, while EVE becomes record 8 and gets an entry after DAN.
  ASSERT_TRUE(t.append(rec));
  t.set(rec, 0, Value::character("EVE")).check();
  ASSERT_TRUE(t.append(rec));
  EXPECT_EQ(walk(o), (std::vector<uint32_t>{1, 3, 2, 4, 6, 8}));
}

TEST_F(SeekTest, KeysOfTrimmedTextAndPackedTablesStayInOrder) {
  // TRIM(name) is empty on a blank record; the tag takes the longest key of the table.
  ASSERT_TRUE(table_.indexes->index_on(spec("TRIM(name)", "trimmed")));
  Order trimmed(table_.indexes, "trimmed");
  EXPECT_EQ(walk(trimmed), (std::vector<uint32_t>{1, 5, 3, 2, 4, 6}));
  // Otherwise the blank record fixes the width: one byte here, so BOGDAN and BOB tie on "B".
  ASSERT_TRUE(table_.indexes->index_on(spec("TRIM(name)+'!'", "cut")));
  Order cut(table_.indexes, "cut");
  // With one byte of key, BOB and BOGDAN are equal and fall back to record order, 2 before 3,
  // where the full name tag has 3 before 2.
  EXPECT_EQ(walk(cut), (std::vector<uint32_t>{1, 5, 2, 3, 4, 6}));
  // PACK renumbers the records; the tags are rebuilt with the table.
  table_ = IndexedTable{};
  auto t = open_indexed(file("s.dbf"), dbf::OpenMode::Exclusive);
  ASSERT_TRUE(t) << t.error().message;
  ASSERT_TRUE(t->table->pack());
  // The deleted record was the last one, so the others keep their numbers and the expected walks
  // only lose the 6.
  EXPECT_EQ(t->table->record_count(), 5u);
  Order name(t->indexes, "name");
  EXPECT_EQ(walk(name), (std::vector<uint32_t>{1, 5, 3, 2, 4}));
  Order qty(t->indexes, "qty");
  EXPECT_EQ(walk(qty), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(t->table->structure().table_flags & 0x01);
}

// Whether any open of `path` (this process's included) holds a lock on it now.
bool locked_by_an_open(const std::string& path) {
  // The probe needs a descriptor of its own. Open-file-description locks belong to the open and
  // not to the process, so a lock held through another descriptor of this same process shows up as
  // a conflict.
  const int fd = ::open(path.c_str(), O_RDWR);
  if (fd < 0) return false;
  // Zeroed because a start and length of 0 cover the whole file, and because these lock commands
  // require the process field to be 0.
  struct flock fl = {};
  // Asking for a write lock finds shared and exclusive holders alike, since a write lock conflicts
  // with both.
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  const bool ok = ::fcntl(fd, F_OFD_GETLK, &fl) == 0;
  ::close(fd);
  // The query takes no lock. It sets the type to F_UNLCK when the lock could be had and otherwise
  // describes the holder. A file that cannot be opened or queried counts as not locked.
  return ok && fl.l_type != F_UNLCK;
}

TEST_F(SeekTest, AnExclusiveOpenFollowsItsOwnWritesWithoutLockingItsFiles) {
  table_ = IndexedTable{};
  auto t = open_indexed(file("s.dbf"), dbf::OpenMode::Exclusive);
  ASSERT_TRUE(t) << t.error().message;
  const auto rename = [&](uint32_t recno, const char* name) {
    dbf::Record rec;
    ASSERT_TRUE(t->table->read(recno, rec));
    ASSERT_TRUE(t->table->set(rec, 0, Value::character(name)));
    ASSERT_TRUE(t->table->write(rec));
  };
  Order name(t->indexes, "name");
  Order qty(t->indexes, "qty");
  {
    // A walk holds the files: writes inside it and seeks after them see each other.
    TableIndexes::Section walk_section(*t->indexes, false);
    ASSERT_TRUE(walk_section.status()) << walk_section.status().error().message;
    EXPECT_FALSE(locked_by_an_open(file("s.cdx"))) << "an exclusive open locked its index";
    // The write happens inside a Section asked for as shared, which an exclusive open allows.
    rename(1, "ZOE");
    auto z = name.seek(Value::character("ZOE"));
    ASSERT_TRUE(z) << z.error().message;
    EXPECT_TRUE(z->found);
    EXPECT_EQ(z->recno, 1u);
    auto a = name.seek(Value::character("ANA"));
    ASSERT_TRUE(a) << a.error().message;
    // Record 1 has just become ZOE, so its old ANA entry must be gone and the seek finds the other
    // ANA.
    EXPECT_EQ(a->recno, 5u);
  }
  dbf::Record rec = t->table->blank();
  ASSERT_TRUE(t->table->set(rec, 0, Value::character("AL")));
  ASSERT_TRUE(t->table->set(rec, 1, Value::integer(5)));
  ASSERT_TRUE(t->table->append(rec));
  rename(3, "CAROL");
  // AL was appended as record 7 and record 3 changed from BOB to CAROL, giving AL, ANA, BOGDAN,
  // CAROL, CRISTI, DAN, ZOE.
  EXPECT_EQ(walk(name), (std::vector<uint32_t>{7, 5, 2, 3, 4, 6, 1}));
  EXPECT_EQ(walk(qty), (std::vector<uint32_t>{7, 1, 2, 3, 4, 5, 6}));
  auto c = name.seek(Value::character("CAROL"));
  ASSERT_TRUE(c) << c.error().message;
  EXPECT_EQ(c->recno, 3u);
  EXPECT_FALSE(locked_by_an_open(file("s.cdx")));
  // What it wrote is in the files for the next open.
  *t = IndexedTable{};
  auto again = open_indexed(file("s.dbf"), dbf::OpenMode::Shared);
  ASSERT_TRUE(again) << again.error().message;
  Order shared_name(again->indexes, "name");
  EXPECT_EQ(walk(shared_name), (std::vector<uint32_t>{7, 5, 2, 3, 4, 6, 1}));
}

TEST_F(SeekTest, DroppingAKeyFieldRebuildsTheOtherTagsAndNamesTheLostOne) {
  table_ = IndexedTable{};
  auto t = open_indexed(file("s.dbf"), dbf::OpenMode::Exclusive);
  ASSERT_TRUE(t) << t.error().message;
  const Status s = t->table->drop_column("qty");
  // The column is dropped all the same; the failed status tells the caller which tag was lost with
  // it.
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().message.find("QTY"), std::string::npos) << s.error().message;
  auto tags = t->indexes->tags();
  ASSERT_TRUE(tags);
  EXPECT_EQ(tags->size(), 3u);
  Order name(t->indexes, "name");
  EXPECT_EQ(walk(name), (std::vector<uint32_t>{1, 5, 3, 2, 4, 6}));
  // The flag field moves when the four bytes of qty before it go, from offset 13 to 9 in the
  // record. The condition has to be evaluated at the new place, so a walk that is still right
  // shows that the tag was fitted to the new layout.
  Order flagged(t->indexes, "flagged");
  EXPECT_EQ(walk(flagged), (std::vector<uint32_t>{1, 2, 4, 6}));
}

TEST_F(SeekTest, AReadOnlyIndexServesSeeksAndRefusesWrites) {
  table_ = IndexedTable{};
  fs::permissions(file("s.cdx"),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // A privileged user can write in spite of the permissions, and the refusal tested below would
  // then not occur.
  if (access(file("s.cdx").c_str(), W_OK) == 0)
    GTEST_SKIP() << "running as a user who writes anything";
  auto t = open_indexed(file("s.dbf"), dbf::OpenMode::Shared);
  ASSERT_TRUE(t) << t.error().message;
  Order o(t->indexes, "name");
  EXPECT_EQ(o.seek(Value::character("CRISTI"))->recno, 4u);
  dbf::Record rec = t->table->blank();
  const Status s = t->table->append(rec);
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().number, err::kFileIsReadOnly);
  // The append must fail before the table is touched, since the table file itself is still
  // writable and a record without keys would be left.
  EXPECT_EQ(t->table->refresh_count().value(), 6u);
}

TEST_F(SeekTest, AMissingStructuralIndexIsReported) {
  table_ = IndexedTable{};
  fs::remove(file("s.cdx"));
  auto t = open_indexed(file("s.dbf"), dbf::OpenMode::Shared);
  ASSERT_FALSE(t);
  EXPECT_EQ(t.error().number, err::kStructuralCdxMissing);
  EXPECT_NE(t.error().message.find("s.dbf"), std::string::npos) << t.error().message;
  // Opening without the structural index is the way to reach the data when the index is lost.
  EXPECT_TRUE(open_indexed(file("s.dbf"), dbf::OpenMode::Shared, {}, nullptr, false));
}

TEST_F(SeekTest, ADamagedOrForeignIndexIsReportedAndReindexRepairsIt) {
  TST_NEED_SHARED("peer-dbf/sampledb");
  // Scramble the NAME tag's root leaf: its keys now point past the table.
  const auto tags = table_.indexes->tags().value();
  table_ = IndexedTable{};
  {
    auto cf = CompoundFile::open(file("s.cdx"), false);
    ASSERT_TRUE(cf);
    // The root's offset is taken from the file itself, so the damage hits the first tag's tree and
    // leaves the directory readable.
    const uint32_t root = (*cf)->tags()[0].header.root;
    std::fstream f(file("s.cdx"), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(root + 24);
    const char junk[] = {'\x7F', '\x7F', '\x7F', '\x7F', '\x7F', '\x7F'};
    f.write(junk, sizeof junk);
  }
  auto t = open_indexed(file("s.dbf"), dbf::OpenMode::Shared);
  // The open succeeds because it reads the tags' definitions and not their trees; the damage shows
  // only when the order is walked.
  ASSERT_TRUE(t) << t.error().message;
  Order o(t->indexes, "name");
  std::optional<Error> failure;
  // Stops at the first error or at the end of the order. A walk that ends normally leaves failure
  // empty, and the assertion after the loop then fails.
  for (auto r = o.top(); failure == std::nullopt; r = o.next()) {
    if (!r)
      failure = r.error();
    else if (*r == 0)
      break;
  }
  ASSERT_TRUE(failure);
  // Either error is right: it depends on whether the page cannot be decoded or decodes to records
  // the table does not have.
  EXPECT_TRUE(failure->number == err::kTableDamaged || failure->number == err::kIndexDoesNotMatch);
  EXPECT_NE(failure->message.find("s."), std::string::npos) << failure->message;
  ASSERT_TRUE(t->indexes->reindex());
  // The same Order is used again after the rebuild, so it also shows that an order made earlier
  // finds the new tree.
  EXPECT_EQ(walk(o), (std::vector<uint32_t>{1, 5, 3, 2, 4, 6}));
  EXPECT_EQ(t->indexes->tags()->size(), tags.size());

  // An index made for another table: its key names a field this table lacks.
  *t = IndexedTable{};
  fs::copy_file(tst::shared_testdata() / "peer-dbf" / "sampledb" / "types.CDX", file("s.cdx"),
                fs::copy_options::overwrite_existing);
  // The copy takes over the permissions of the shared original, which may be read-only. Write
  // access is added so that the test is about the foreign key and not about access.
  fs::permissions(file("s.cdx"), fs::perms::owner_write, fs::perm_options::add);
  auto foreign = open_indexed(file("s.dbf"), dbf::OpenMode::Shared);
  // This mismatch is found at the open itself, because the key expression names contact_type_id, a
  // field s.dbf does not have.
  ASSERT_FALSE(foreign);
  EXPECT_EQ(foreign.error().number, err::kIndexDoesNotMatch);
  EXPECT_NE(foreign.error().message.find("s.dbf"), std::string::npos) << foreign.error().message;
}

// The change counter of an index file (the directory header's).
uint32_t counter_of(const std::string& cdx) {
  const std::string bytes = test::read_all(cdx);
  uint32_t v = 0;
  // Bytes 8 to 11 hold the number with the lowest byte first, so the loop starts at the highest:
  // bytes 2, 1, 0, 0 give 258. The cast keeps a byte above 127 from turning negative.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes.at(8 + size_t(i)));
  return v;
}

TEST_F(SeekTest, AWriteWithoutTheIndexIsCountedInItOrRefused) {
  const auto scribble = [](const std::string&, const std::string& cdx) {
    // Opening for both reading and writing keeps the rest of the file, whereas opening for output
    // alone would empty it.
    std::fstream f(cdx, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(12);  // the directory's key length
    f.write("\0\0", 2);
  };
  const auto dead_writer = [](const std::string& dbf, const std::string&) {
    auto t = dbf::Table::open(dbf, dbf::OpenMode::ReadOnly);
    ASSERT_TRUE(t);
    dbf::Record rec;
    ASSERT_TRUE((*t)->read(3, rec));
    // The intent is begun and never cleared, which is the state a writer leaves when it dies
    // between announcing a record and finishing its keys.
    ASSERT_TRUE(WriteIntent(dbf, true).begin(3, rec.bytes, rec.bytes, {"NAME"}));
  };
  struct Case {
    const char* what;
    dbf::OpenMode mode;
    std::function<void(const std::string& dbf, const std::string& cdx)> prepare;
    int refused;  // the error number, 0 when the append is written
    int counted;  // by how much the index's counter moves
  };
  const Case cases[] = {
      {"shared, a sound index: counted", dbf::OpenMode::Shared, {}, 0, 1},
      {"shared, the index's header scribbled", dbf::OpenMode::Shared, scribble, err::kTableDamaged,
       0},
      {"shared, a dead writer's intent left", dbf::OpenMode::Shared, dead_writer,
       err::kWriteInterrupted, 0},
      {"exclusive, the index's header scribbled: nobody else reads it", dbf::OpenMode::Exclusive,
       scribble, 0, 0},
  };
  table_ = IndexedTable{};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case works on copies in its own folder, because the preparations damage the files or
    // leave a side file that would affect the next case.
    const fs::path folder = dir() / std::to_string(&c - cases);
    fs::create_directory(folder);
    const std::string dbf = (folder / "s.dbf").string(), cdx = (folder / "s.cdx").string();
    fs::copy_file(file("s.dbf"), dbf);
    fs::copy_file(file("s.cdx"), cdx);
    if (c.prepare) c.prepare(dbf, cdx);
    // Taken after the preparation, so a later difference can only come from the append.
    const std::string table_before = test::read_all(dbf), index_before = test::read_all(cdx);
    const uint32_t counter_before = counter_of(cdx);
    {
      auto t = open_indexed(dbf, c.mode, {}, nullptr, false);
      ASSERT_TRUE(t) << t.error().message;
      dbf::Record rec = t->table->blank();
      ASSERT_TRUE(t->table->set(rec, 0, Value::character("EMIL")));
      const Status s = t->table->append(rec);
      if (c.refused) {
        ASSERT_FALSE(s) << "the append was written";
        EXPECT_EQ(s.error().number, c.refused) << s.error().message;
        EXPECT_NE(s.error().message.find("s.dbf"), std::string::npos) << s.error().message;
        EXPECT_EQ(t->table->refresh_count().value(), 6u);
      } else {
        ASSERT_TRUE(s) << s.error().message;
        EXPECT_EQ(t->table->refresh_count().value(), 7u);
      }
    }
    if (c.refused) {
      EXPECT_TRUE(test::read_all(dbf) == table_before) << "the table was written";
      EXPECT_TRUE(test::read_all(cdx) == index_before) << "the index was written";
    }
    // One record moves the counter by exactly 1. It stays where it was for a refused append and
    // for the exclusive open, which has no other readers to tell.
    EXPECT_EQ(counter_of(cdx), counter_before + uint32_t(c.counted));
    // A dead writer's intent stays for an open with the tags to repair.
    EXPECT_EQ(WriteIntent(dbf, false).pending()->has_value(), c.refused == err::kWriteInterrupted);
  }
}

// The descriptor this process has open on `path`, -1 when there is none.
int descriptor_of(const std::string& path) {
  // The links under /proc show resolved paths, so the wanted path has to be resolved too before
  // they can be compared.
  const fs::path want = fs::canonical(path);
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    // A descriptor may be closed while the folder is being listed; with the error code such an
    // entry is passed over instead of throwing.
    const fs::path target = fs::read_symlink(e.path(), ec);
    if (!ec && target == want) return std::stoi(e.path().filename().string());
  }
  return -1;
}

TEST_F(SeekTest, AReindexThatCannotLockItsFilesTouchesNothing) {
  ASSERT_TRUE(table_.indexes->index_on(spec("qty", "extra", "", false, false, "more")));
  const std::string more = file("more.cdx");
  const std::string before_s = test::read_all(file("s.cdx")), before_m = test::read_all(more);
  // The second file's descriptor made read-only under the index: its exclusive lock fails
  // after the structural file's lock was taken.
  const int fd = descriptor_of(more);
  ASSERT_GE(fd, 0);
  const int ro = ::open(more.c_str(), O_RDONLY);
  ASSERT_GE(ro, 0);
  // The index keeps using the same descriptor number, which now refers to a read-only open of the
  // file. A write lock needs a writable descriptor, so the lock fails without the index knowing
  // beforehand.
  ASSERT_EQ(::dup2(ro, fd), fd);
  ::close(ro);
  const Status s = table_.indexes->reindex();
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().number, err::kLockFailed) << s.error().message;
  EXPECT_NE(s.error().message.find("s."), std::string::npos) << s.error().message;
  // The structural file was already locked at this point and could have been rebuilt. It must not
  // be, or a failed reindex would leave some files rebuilt and others not.
  EXPECT_TRUE(test::read_all(file("s.cdx")) == before_s) << "the structural file was written";
  EXPECT_TRUE(test::read_all(more) == before_m) << "the second file was written";
  table_ = IndexedTable{};
  // A fresh open and walk show that the failed attempt left the index usable.
  auto again = open_indexed(file("s.dbf"), dbf::OpenMode::Shared);
  ASSERT_TRUE(again) << again.error().message;
  Order name(again->indexes, "name");
  EXPECT_EQ(walk(name), (std::vector<uint32_t>{1, 5, 3, 2, 4, 6}));
}

TEST_F(SeekTest, AReindexThatCannotHoldItsFilesForWritingTouchesNothing) {
  struct Case {
    const char* what;
    dbf::OpenMode mode;
    bool in_reader_section;  // called while a walk's shared lock is held
    int refused;
  };
  const Case cases[] = {
      {"the table open read-only", dbf::OpenMode::ReadOnly, false, err::kFileIsReadOnly},
      {"inside a reader's section", dbf::OpenMode::Shared, true, err::kLockFailed},
      {"inside a reader's section of an exclusive open", dbf::OpenMode::Exclusive, true,
       err::kLockFailed},
  };
  table_ = IndexedTable{};
  const std::string before = test::read_all(file("s.cdx"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto t = open_indexed(file("s.dbf"), c.mode);
    ASSERT_TRUE(t) << t.error().message;
    Status s = Status::ok();
    {
      // Optional, so that only the cases that ask for it hold a reader's Section. It ends with
      // this block, before the walk below.
      std::optional<TableIndexes::Section> reading;
      if (c.in_reader_section) reading.emplace(*t->indexes, false);
      // Inside a shared Section the reindex cannot raise the lock to exclusive, since the
      // outermost Section decides its kind. This holds for an exclusive open too, although that
      // one may write single records there.
      s = t->indexes->reindex();
    }
    ASSERT_FALSE(s) << "the reindex went on";
    EXPECT_EQ(s.error().number, c.refused) << s.error().message;
    EXPECT_NE(s.error().message.find("s.dbf"), std::string::npos) << s.error().message;
    // The bytes are compared, not only the walk, because a completed rebuild would give the same
    // order and go unnoticed.
    EXPECT_TRUE(test::read_all(file("s.cdx")) == before) << "the index was written";
    Order name(t->indexes, "name");
    EXPECT_EQ(walk(name), (std::vector<uint32_t>{1, 5, 3, 2, 4, 6}));
  }
}

}  // namespace
}  // namespace rt::cdx

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "runtime/cdx/indexed_table.h"
#include "runtime/cdx/order.h"
#include "runtime/cdx/test_tags.h"
#include "testing/temp_dir.h"

namespace rt::cdx {
namespace {

namespace fs = std::filesystem;

struct Row {
  int host, group;
  std::string key, mark;
  bool deleted;
};

// Lines of candidate lots: few lines, groups and keys, so that compound keys tie often.
std::vector<Row> rows(uint32_t seed, int n) {
  std::mt19937 rng(seed);
  auto pick = [&rng](int k) { return static_cast<int>(rng() % static_cast<unsigned>(k)); };
  const char* marks[] = {"", "", "0001", "2003", "1"};
  std::vector<Row> out;
  for (int i = 0; i < n; ++i)
    out.push_back(
        {1 + pick(7), 1 + pick(12), fmt::format("K{}", pick(9)), marks[pick(5)], pick(10) == 0});
  return out;
}

const std::vector<dbf::FieldSpec> kFields = {
    {"hostrn", 'N', 5, 0}, {"g_c", 'N', 3, 0}, {"stkey", 'C', 6, 0}, {"operat", 'C', 4, 0}};

void store(dbf::Table& t, dbf::Record& rec, const Row& r) {
  t.set(rec, 0, Value::numeric(Decimal(r.host))).check();
  t.set(rec, 1, Value::numeric(Decimal(r.group))).check();
  t.set(rec, 2, Value::character(r.key)).check();
  t.set(rec, 3, Value::character(r.mark)).check();
}

IndexedTable make(const std::string& path, const std::vector<Row>& data) {
  {
    auto t = dbf::Table::create(path, kFields);
    EXPECT_TRUE(t) << t.error().message;
    for (const Row& r : data) {
      dbf::Record rec = (*t)->blank();
      store(**t, rec, r);
      (*t)->append(rec).check();
      if (r.deleted) (*t)->set_deleted((*t)->record_count(), true).check();
    }
  }
  auto t = open_indexed(path, dbf::OpenMode::Shared);
  EXPECT_TRUE(t) << t.error().message;
  return std::move(*t);
}

TagSpec tag(const char* expression, const char* name, bool descending = false,
            bool unique = false) {
  TagSpec t;
  t.expression = expression;
  t.tag = name;
  t.descending = descending;
  t.unique = unique;
  return t;
}

// The tags of the candidate lots, and a plain one, a descending one and a UNIQUE one; the key
// each gives for a row.
struct GivenTag {
  TagSpec spec;
  std::function<std::string(const Row&)> key;
};

std::vector<GivenTag> given_tags() {
  auto line = [](const Row& r) { return fmt::format("{:>5}", r.host); };
  return {
      {tag("str(hostrn,5)+stkey", "pky"), [=](const Row& r) { return line(r) + r.key; }},
      {tag("str(hostrn,5)+str(g_c,3)", "gcd", true),
       [=](const Row& r) { return line(r) + fmt::format("{:>3}", r.group); }},
      {tag("str(hostrn,5)+iif(empty(operat),\"9999\",operat)", "k1operat"),
       [=](const Row& r) { return line(r) + (r.mark.empty() ? "9999" : r.mark); }},
      {tag("str(hostrn,5)+str(g_c,5)", "k1gc"),
       [=](const Row& r) { return line(r) + fmt::format("{:>5}", r.group); }},
      {tag("stkey", "stkey"), [](const Row& r) { return r.key; }},
      {tag("stkey+operat", "keyd", true),
       [](const Row& r) { return fmt::format("{:<6}{}", r.key, r.mark); }},
      {tag("stkey", "first", false, true), [](const Row& r) { return r.key; }},
  };
}

std::vector<KeyRecord> keys_of(const GivenTag& t, const std::vector<Row>& data) {
  std::vector<KeyRecord> out;
  for (size_t i = 0; i < data.size(); ++i)
    out.push_back({t.key(data[i]), static_cast<uint32_t>(i + 1)});
  // Given in no particular order.
  std::shuffle(out.begin(), out.end(), std::mt19937(7));
  return out;
}

std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint32_t> walk(IndexedTable& t, const std::string& tag, bool back) {
  Order o(t.indexes, tag);
  std::vector<uint32_t> out;
  for (auto r = back ? o.bottom() : o.top(); r.value() != 0; r = back ? o.prev() : o.next())
    out.push_back(*r);
  return out;
}

class GivenKeysTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    fs::create_directory(dir() / "expr");
    fs::create_directory(dir() / "given");
  }
  std::string expr_path() const { return file("expr/t.dbf"); }
  std::string given_path() const { return file("given/t.dbf"); }
};

TEST_F(GivenKeysTest, ATagFromGivenKeysIsTheTagItsExpressionBuildsAndStaysSoThroughWrites) {
  const std::vector<Row> data = rows(11, 400);
  IndexedTable by_expr = make(expr_path(), data);
  IndexedTable given = make(given_path(), data);
  for (const GivenTag& t : given_tags()) {
    ASSERT_TRUE(by_expr.indexes->index_on(t.spec));
    const Status s = given.indexes->index_on_keys(t.spec, keys_of(t, data));
    ASSERT_TRUE(s) << t.spec.tag << ": " << s.error().message;
  }
  EXPECT_EQ(bytes_of(file("given/t.cdx")), bytes_of(file("expr/t.cdx")));
  auto tags = given.indexes->tags();
  ASSERT_TRUE(tags);
  ASSERT_EQ(tags->size(), given_tags().size());
  EXPECT_EQ((*tags)[1].key, "str(hostrn,5)+str(g_c,3)");
  EXPECT_TRUE((*tags)[1].descending);
  EXPECT_TRUE(test::tag_mismatches(given).empty());

  // Seeks and walks on both, by the same keys, with equal keys tied by record number.
  for (const GivenTag& t : given_tags()) {
    SCOPED_TRACE(t.spec.tag);
    EXPECT_EQ(walk(given, t.spec.tag, false), walk(by_expr, t.spec.tag, false));
    EXPECT_EQ(walk(given, t.spec.tag, true), walk(by_expr, t.spec.tag, true));
    for (const Row& r : {data.front(), data[200], data.back(), Row{3, 99, "K0", "", false}}) {
      Order a(given.indexes, t.spec.tag), b(by_expr.indexes, t.spec.tag);
      auto ha = a.seek(Value::character(t.key(r)));
      auto hb = b.seek(Value::character(t.key(r)));
      ASSERT_TRUE(ha && hb);
      EXPECT_EQ(ha->found, hb->found);
      EXPECT_EQ(ha->recno, hb->recno);
    }
  }
  const std::vector<uint32_t> gcd = walk(given, "gcd", false);
  const Row& top = data[gcd.front() - 1];
  for (const Row& r : data) EXPECT_LE(r.host * 1000 + r.group, top.host * 1000 + top.group);

  // The same writes through the table on both keep the tags equal: a key changed, a record
  // appended, one deleted.
  for (IndexedTable* t : {&by_expr, &given}) {
    dbf::Record rec;
    ASSERT_TRUE(t->table->read(5, rec));
    store(*t->table, rec, {9, 1, "K9", "2003", false});
    ASSERT_TRUE(t->table->write(rec));
    rec = t->table->blank();
    store(*t->table, rec, {1, 12, "K0", "", false});
    ASSERT_TRUE(t->table->append(rec));
    ASSERT_TRUE(t->table->set_deleted(7, true));
  }
  EXPECT_TRUE(test::tag_mismatches(given).empty());
  for (const GivenTag& t : given_tags())
    EXPECT_EQ(walk(given, t.spec.tag, false), walk(by_expr, t.spec.tag, false)) << t.spec.tag;
  // Record 5 moved to line 9, the only one; the appended record is among line 1's.
  const std::vector<uint32_t> k1gc = walk(given, "k1gc", false);
  EXPECT_EQ(k1gc.back(), 5u);
  EXPECT_NE(std::find(k1gc.begin(), k1gc.end(), 401u), k1gc.end());
  // And a fresh open reads the same tags.
  given = IndexedTable{};
  auto again = open_indexed(given_path(), dbf::OpenMode::Shared);
  ASSERT_TRUE(again) << again.error().message;
  EXPECT_TRUE(test::tag_mismatches(*again).empty());
}

TEST_F(GivenKeysTest, KeysThatDoNotFitTheTableAreRefusedAndWriteNothing) {
  const std::vector<Row> data = rows(3, 300);
  const GivenTag pky = given_tags().front();
  auto changed = [&](auto change) {
    std::vector<KeyRecord> k = keys_of(pky, data);
    change(k);
    return k;
  };
  auto at_record = [](std::vector<KeyRecord>& k, uint32_t r) -> KeyRecord& {
    return *std::find_if(k.begin(), k.end(), [r](const KeyRecord& e) { return e.record == r; });
  };
  struct Case {
    const char* what;
    TagSpec spec;
    std::vector<KeyRecord> keys;
    int error;
  };
  TagSpec with_for = pky.spec;
  with_for.condition = "g_c > 2";
  TagSpec bad_name = pky.spec;
  bad_name.tag = "1pky";
  const Case cases[] = {
      {"a key short", pky.spec, changed([](auto& k) { k.pop_back(); }), err::kIndexDoesNotMatch},
      {"a record twice", pky.spec, changed([](auto& k) { k.back().record = k.front().record; }),
       err::kIndexDoesNotMatch},
      {"record 0", pky.spec, changed([](auto& k) { k.back().record = 0; }),
       err::kIndexDoesNotMatch},
      {"past the end", pky.spec, changed([](auto& k) { k.back().record = 301; }),
       err::kIndexDoesNotMatch},
      {"the first record's key", pky.spec,
       changed([&](auto& k) { at_record(k, 1).key = "    0K1"; }), err::kIndexDoesNotMatch},
      {"the last record's key", pky.spec, changed([&](auto& k) { at_record(k, 300).key += "X"; }),
       err::kIndexDoesNotMatch},
      {"a FOR condition", with_for, keys_of(pky, data), err::kFunctionArgument},
      {"a numeric key", tag("g_c", "gc"), changed([](auto& k) {
         for (KeyRecord& e : k) e.key = "1";
       }),
       err::kFunctionArgument},
      {"a bad tag name", bad_name, keys_of(pky, data), err::kSyntax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(given_path());
    fs::remove(file("given/t.cdx"));
    IndexedTable t = make(given_path(), data);
    const Status s = t.indexes->index_on_keys(c.spec, c.keys);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().number, c.error) << s.error().message;
    EXPECT_FALSE(fs::exists(file("given/t.cdx")));
    auto tags = t.indexes->tags();
    ASSERT_TRUE(tags);
    EXPECT_TRUE(tags->empty());
  }
  // A tag beside others in a file that exists keeps them as they were.
  IndexedTable t = make(given_path(), data);
  ASSERT_TRUE(t.indexes->index_on(tag("stkey", "stkey")));
  EXPECT_FALSE(t.indexes->index_on_keys(pky.spec, changed([](auto& k) { k.pop_back(); })));
  auto tags = t.indexes->tags();
  ASSERT_TRUE(tags);
  ASSERT_EQ(tags->size(), 1u);
  EXPECT_TRUE(test::tag_mismatches(t).empty());
}

}  // namespace
}  // namespace rt::cdx

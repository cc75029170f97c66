// Walks and seeks over a tag whose pages were damaged: each gives err::kTableDamaged naming
// the file and the tag, never a walk without end, and leaves the file as it was; REINDEX
// repairs the tag.
#include "runtime/cdx/order.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "runtime/cdx/indexed_table.h"
#include "runtime/cdx/test_pages.h"
#include "testing/temp_dir.h"

namespace rt::cdx {
namespace {

namespace fs = std::filesystem;
using test::Layout;
using test::set_count;

constexpr uint32_t kRecords = 400;

// d.dbf: NAME C(8) holding K0001..K0400 in record order, every record deleted, with the tag
// NAME on it: enough keys for several leaves under one interior root.
void make_table(const std::string& path) {
  auto t = dbf::Table::create(path, {{"name", 'C', 8}});
  ASSERT_TRUE(t);
  for (uint32_t r = 1; r <= kRecords; ++r) {
    dbf::Record rec = (*t)->blank();
    (*t)->set(rec, 0, Value::character(fmt::format("K{:04}", r))).check();
    rec.bytes[0] = '*';
    (*t)->append(rec).check();
  }
  t->reset();
  auto it = open_indexed(path, dbf::OpenMode::Exclusive);
  ASSERT_TRUE(it) << it.error().message;
  TagSpec by_name;
  by_name.expression = "name";
  by_name.tag = "name";
  ASSERT_TRUE(it->indexes->index_on(by_name));
}

// Walks from one end to the other, at most twice the records; the error it stops at, if any.
std::optional<Error> walk_error(Order& o, bool forward) {
  auto r = forward ? o.top() : o.bottom();
  for (uint32_t steps = 0; steps < 2 * kRecords; ++steps) {
    if (!r) return r.error();
    if (*r == 0) return std::nullopt;
    r = forward ? o.next() : o.prev();
  }
  ADD_FAILURE() << "the walk did not end";
  return std::nullopt;
}

void expect_damaged(const std::optional<Error>& e, const std::string& what) {
  ASSERT_TRUE(e) << what << ": no error";
  EXPECT_EQ(e->number, err::kTableDamaged) << what << ": " << e->message;
  EXPECT_NE(e->message.find("d.cdx"), std::string::npos) << what << ": " << e->message;
  EXPECT_NE(e->message.find("NAME"), std::string::npos) << what << ": " << e->message;
}

class DamagedOrderTest : public tst::TempDirTest {};

TEST_F(DamagedOrderTest, LoopingOrOverfullPagesStopEveryWalkAndReindexRepairsThem) {
  struct Case {
    const char* what;
    std::function<void(const std::string& cdx, const Layout&)> damage;
  };
  const Case cases[] = {
      {"a leaf linked to itself both ways",
       [](const std::string& cdx, const Layout& l) {
         test::edit_node(cdx, l.leaves[1], 8, [&](Node& n) { n.left = n.right = l.leaves[1]; });
       }},
      {"two leaves linked in a loop both ways",
       [](const std::string& cdx, const Layout& l) {
         test::edit_node(cdx, l.leaves[1], 8, [&](Node& n) { n.right = l.leaves[0]; });
         test::edit_node(cdx, l.leaves[0], 8, [&](Node& n) { n.left = l.leaves[1]; });
       }},
      {"a leaf linked back to the first leaf",
       [](const std::string& cdx, const Layout& l) {
         test::edit_node(cdx, l.leaves.back(), 8, [&](Node& n) { n.right = l.leaves[0]; });
         test::edit_node(cdx, l.leaves[0], 8, [&](Node& n) { n.left = l.leaves.back(); });
       }},
      {"empty leaves linked in a loop both ways",
       [](const std::string& cdx, const Layout& l) {
         set_count(cdx, l.leaves[1], 0);
         set_count(cdx, l.leaves[2], 0);
         test::edit_node(cdx, l.leaves[2], 8, [&](Node& n) { n.right = l.leaves[1]; });
         test::edit_node(cdx, l.leaves[1], 8, [&](Node& n) { n.left = l.leaves[2]; });
       }},
      {"an interior page pointing to itself",
       [](const std::string& cdx, const Layout& l) {
         test::edit_node(cdx, l.root, 8, [&](Node& n) {
           for (Entry& e : n.entries) e.child = l.root;
         });
       }},
      {"a leaf claiming more keys than its page holds",
       [](const std::string& cdx, const Layout& l) {
         for (uint32_t leaf : l.leaves) set_count(cdx, leaf, 0x7FFF);
       }},
      {"an interior page claiming more keys than its page holds",
       [](const std::string& cdx, const Layout& l) { set_count(cdx, l.root, 200); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = dir() / std::to_string(&c - cases);
    fs::create_directory(folder);
    const std::string dbf = (folder / "d.dbf").string();
    const std::string cdx = (folder / "d.cdx").string();
    make_table(dbf);
    const Layout l = test::layout_of(cdx, "name");
    ASSERT_GE(l.leaves.size(), 3u);
    ASSERT_EQ(std::find(l.leaves.begin(), l.leaves.end(), l.root), l.leaves.end());
    c.damage(cdx, l);
    const std::string damaged = test::read_all(cdx);

    auto t = open_indexed(dbf, dbf::OpenMode::Shared);
    ASSERT_TRUE(t) << t.error().message;
    {
      Order o(t->indexes, "name");
      expect_damaged(walk_error(o, true), "forward");
      expect_damaged(walk_error(o, false), "backward");
      // Every record is deleted: skipping them walks the whole tag inside one move.
      o.set_skip_deleted(true);
      expect_damaged(o.top().error(), "top, deleted skipped");
      expect_damaged(o.bottom().error(), "bottom, deleted skipped");
      expect_damaged(o.seek(Value::character("K")).error(), "seek, deleted skipped");
    }
    EXPECT_TRUE(test::read_all(cdx) == damaged) << "the index file was changed";

    ASSERT_TRUE(t->indexes->reindex());
    Order o(t->indexes, "name");
    std::vector<uint32_t> forward, backward;
    for (auto r = o.top(); r.value() != 0; r = o.next()) forward.push_back(*r);
    for (auto r = o.bottom(); r.value() != 0; r = o.prev()) backward.insert(backward.begin(), *r);
    ASSERT_EQ(forward.size(), kRecords);
    for (uint32_t i = 0; i < kRecords; ++i) ASSERT_EQ(forward[i], i + 1);
    EXPECT_EQ(backward, forward);
    EXPECT_EQ(o.seek(Value::character("K0250"))->recno, 250u);
    o.set_skip_deleted(true);
    EXPECT_EQ(o.top().value(), 0u);
    EXPECT_EQ(o.bottom().value(), 0u);
  }
}

}  // namespace
}  // namespace rt::cdx

namespace rt::cdx {
namespace {

class OrderFractionTest : public tst::TempDirTest {};

// Where a record stands in the walk's order without a walk: the estimate from its place in
// each page on the way down, for a tree built whole and for one grown by inserts, either way
// of walking.
TEST_F(OrderFractionTest, ARecordsShareOfTheOrderIsEstimatedFromThePagesOnItsWay) {
  constexpr uint32_t kKeys = 3000;
  struct Case {
    const char* what;
    bool index_first;  // the tag made before the records (grown by inserts), else after
    bool reversed;
  };
  const Case cases[] = {
      {"built whole", false, false},
      {"grown by inserts", true, false},
      {"walked backwards", false, true},
  };
  for (const Case& c : cases) {
    const std::string path = file(fmt::format("f{}.dbf", &c - cases));
    {
      auto t = dbf::Table::create(path, {{"name", 'C', 8}});
      ASSERT_TRUE(t);
    }
    auto it = open_indexed(path, dbf::OpenMode::Exclusive);
    ASSERT_TRUE(it) << it.error().message;
    TagSpec by_name;
    by_name.expression = "name";
    by_name.tag = "name";
    if (c.index_first) {
      ASSERT_TRUE(it->indexes->index_on(by_name));
    }
    // Record r has the key of rank (r * 7) % kKeys, so record and key orders differ.
    for (uint32_t r = 1; r <= kKeys; ++r) {
      dbf::Record rec = it->table->blank();
      it->table->set(rec, 0, Value::character(fmt::format("K{:05}", (r * 7) % kKeys))).check();
      it->table->append(rec).check();
    }
    if (!c.index_first) {
      ASSERT_TRUE(it->indexes->index_on(by_name));
    }
    Order o(it->indexes, "name");
    o.set_reversed(c.reversed);
    for (uint32_t r = 1; r <= kKeys; r += 97) {
      dbf::Record rec;
      ASSERT_TRUE(it->table->read(r, rec));
      auto f = o.fraction(rec.bytes, r);
      ASSERT_TRUE(f) << f.error().message;
      ASSERT_TRUE(*f) << c.what;
      double rank = static_cast<double>((r * 7) % kKeys) / kKeys;
      if (c.reversed) rank = 1.0 - rank;
      EXPECT_NEAR(**f, rank, 0.1) << c.what << ", record " << r;
    }
  }
}

}  // namespace
}  // namespace rt::cdx

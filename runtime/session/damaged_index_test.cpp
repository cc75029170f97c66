// A work area ordered by a tag whose pages were damaged: GO TOP / BOTTOM, SKIP, SEEK and
// COUNT end with the damaged-index error naming the file and the tag, with SET DELETED on as
// well, the index file stays as it was, and building the tag again repairs the order.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "runtime/cdx/test_pages.h"
#include "runtime/session/session.h"
#include "runtime/session/test_tables.h"
#include "testing/temp_dir.h"

namespace rt {
namespace {

using test::txt;

constexpr int kRows = 300;

cdx::TagSpec name_tag() {
  cdx::TagSpec by_name;
  by_name.expression = "name";
  by_name.tag = "name";
  return by_name;
}

// The error a walk ends at: from one end to the other, at most twice the rows.
std::optional<Error> walk_error(WorkArea& a, bool forward) {
  Status s = forward ? a.go_top() : a.go_bottom();
  for (int steps = 0; steps < 2 * kRows; ++steps) {
    if (!s) return s.error();
    if (a.eof() || a.bof()) return std::nullopt;
    s = a.skip(forward ? 1 : -1);
  }
  ADD_FAILURE() << "the walk did not end";
  return std::nullopt;
}

void expect_damaged(const std::optional<Error>& e, const std::string& what) {
  ASSERT_TRUE(e) << what << ": no error";
  EXPECT_EQ(e->number, err::kTableDamaged) << what << ": " << e->message;
  EXPECT_NE(e->message.find("stock.cdx"), std::string::npos) << what << ": " << e->message;
  EXPECT_NE(e->message.find("tag NAME"), std::string::npos) << what << ": " << e->message;
}

class DamagedIndexTest : public tst::TempDirTest {};

TEST_F(DamagedIndexTest, NavigationOverALoopingOrOverfullTagStopsWithAnErrorAndReindexRepairsIt) {
  struct Case {
    const char* what;
    std::function<void(const std::string& cdx, const cdx::test::Layout&)> damage;
  };
  // Keys are NAME C(10).
  const Case cases[] = {
      {"a leaf linked to itself both ways",
       [](const std::string& cdx, const cdx::test::Layout& l) {
         cdx::test::edit_node(cdx, l.leaves[1], 10,
                              [&](cdx::Node& n) { n.left = n.right = l.leaves[1]; });
       }},
      {"two leaves linked in a loop both ways",
       [](const std::string& cdx, const cdx::test::Layout& l) {
         cdx::test::edit_node(cdx, l.leaves[1], 10, [&](cdx::Node& n) { n.right = l.leaves[0]; });
         cdx::test::edit_node(cdx, l.leaves[0], 10, [&](cdx::Node& n) { n.left = l.leaves[1]; });
       }},
      {"an interior page pointing to itself",
       [](const std::string& cdx, const cdx::test::Layout& l) {
         cdx::test::edit_node(cdx, l.root, 10, [&](cdx::Node& n) {
           for (cdx::Entry& e : n.entries) e.child = l.root;
         });
       }},
      {"leaves claiming more keys than their page holds",
       [](const std::string& cdx, const cdx::test::Layout& l) {
         for (uint32_t leaf : l.leaves) cdx::test::set_count(cdx, leaf, 0x7FFF);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path folder = dir() / std::to_string(&c - cases);
    std::filesystem::create_directory(folder);
    const std::string dbf = (folder / "stock.dbf").string();
    const std::string cdx = (folder / "stock.cdx").string();
    // Every row is deleted, so that SET DELETED ON skips through the whole tag in one move.
    std::vector<test::StockRow> rows;
    for (int i = 1; i <= kRows; ++i) rows.push_back({i, fmt::format("n{:04}", i), i, true});
    test::make_stock(dbf, rows);
    {
      Session s;
      UseOptions o;
      o.mode = dbf::OpenMode::Exclusive;
      auto a = s.use(dbf, o);
      ASSERT_TRUE(a) << a.error().message;
      ASSERT_TRUE((*a)->index_on(name_tag()));
    }
    const cdx::test::Layout l = cdx::test::layout_of(cdx, "name");
    ASSERT_GE(l.leaves.size(), 3u);
    c.damage(cdx, l);
    const std::string damaged = cdx::test::read_all(cdx);

    for (const bool deleted : {false, true}) {
      SCOPED_TRACE(deleted ? "SET DELETED ON" : "SET DELETED OFF");
      Session s;
      s.settings().deleted = deleted;
      auto a = s.use(dbf);
      ASSERT_TRUE(a) << a.error().message;
      WorkArea& area = **a;
      ASSERT_TRUE(area.set_order("name"));
      expect_damaged(walk_error(area, true), "forward");
      expect_damaged(walk_error(area, false), "backward");
      if (deleted) {
        // Past the deleted rows from the first key on (without them SEEK finds its row).
        auto hit = area.seek(txt("n"));
        expect_damaged(hit ? std::nullopt : std::optional<Error>(hit.error()), "seek");
      }
      auto n = area.count();
      expect_damaged(n ? std::nullopt : std::optional<Error>(n.error()), "count");
    }
    EXPECT_TRUE(cdx::test::read_all(cdx) == damaged) << "the index file was changed";

    // The tag built again, as REINDEX builds it, walks every row in key order.
    {
      Session s;
      UseOptions o;
      o.mode = dbf::OpenMode::Exclusive;
      auto a = s.use(dbf, o);
      ASSERT_TRUE(a) << a.error().message;
      ASSERT_TRUE((*a)->index_on(name_tag()));
    }
    Session s;
    auto a = s.use(dbf);
    ASSERT_TRUE(a);
    WorkArea& area = **a;
    ASSERT_TRUE(area.set_order("name"));
    std::vector<int> rows_in_order;
    for (int i = 1; i <= kRows; ++i) rows_in_order.push_back(i);
    auto shown = area.visible_records();
    ASSERT_TRUE(shown) << shown.error().message;
    EXPECT_EQ(*shown, std::vector<int32_t>(rows_in_order.begin(), rows_in_order.end()));
    std::vector<int> backward;
    ASSERT_TRUE(area.go_bottom());
    while (!area.bof()) {
      backward.insert(backward.begin(), area.recno());
      ASSERT_TRUE(area.skip(-1));
    }
    EXPECT_EQ(backward, rows_in_order);
    ASSERT_TRUE(area.seek(txt("n0123")).value());
    EXPECT_EQ(area.recno(), 123);
    s.settings().deleted = true;
    ASSERT_TRUE(area.go_top());
    EXPECT_TRUE(area.eof());
    EXPECT_EQ(area.count().value(), 0u);
  }
}

}  // namespace
}  // namespace rt

/*
 * Checks colldebug and cdbg on small nested collections by comparing the items copies with the
 * entries added. The first test covers plain copies, an empty collection and rings; the second
 * covers the key column and when an old copy is kept or rebuilt. The collections are held by
 * shared_ptr because they are stored in one another as object values.
 */
#include "lib/diagnostics/coll_debug.h"

#include <gtest/gtest.h>

#include <memory>

namespace lib {
namespace {

rt::Value T(const char* s) { return rt::Value::character(s); }

TEST(CollDebugTest, CopiesItemsIntoSubCollectionsAndEndsOnARing) {
  auto outer = std::make_shared<Collection>();
  auto inner = std::make_shared<Collection>();
  auto empty = std::make_shared<Collection>();
  ASSERT_TRUE(inner->add(T("x"), "kx"));
  ASSERT_TRUE(inner->add(rt::Value::object(outer)));  // a ring back to the outer list
  ASSERT_TRUE(outer->add(T("a"), "ka"));
  ASSERT_TRUE(outer->add(rt::Value::object(inner), "sub"));
  ASSERT_TRUE(outer->add(rt::Value::object(empty)));
  ASSERT_TRUE(outer->add(rt::Value::object(outer)));  // the list holding itself

  colldebug(*outer);
  ASSERT_TRUE(outer->items);
  EXPECT_EQ(outer->items->rows(), 4u);
  EXPECT_FALSE(outer->items->two_dimensional());
  EXPECT_EQ(outer->items->at(1).text(), "a");
  EXPECT_EQ(outer->items->at(2).object(), inner);
  ASSERT_TRUE(inner->items);
  EXPECT_EQ(inner->items->at(1).text(), "x");
  EXPECT_FALSE(empty->items) << "an empty collection is left alone";
  EXPECT_EQ(outer->count(), 4) << "the items themselves do not change";

  // colldebug always rebuilds: an item added since shows.
  ASSERT_TRUE(inner->add(T("y")));
  colldebug(*outer);
  // The rows are x, the reference to outer and y; the rebuild reached inner through outer.
  EXPECT_EQ(inner->items->rows(), 3u);

  // The ring holds its collections alive (shared references); emptying them lets them go.
  for (Collection* c : {outer.get(), inner.get()}) {
    // The copies hold references of their own, so both they and the entries must go before the
    // ring is broken.
    c->items.reset();
    ASSERT_TRUE(c->remove(-1));
  }
}

TEST(CollDebugTest, CdbgAddsKeysAndKeepsAnExistingCopyUnlessAll) {
  auto outer = std::make_shared<Collection>();
  auto inner = std::make_shared<Collection>();
  ASSERT_TRUE(inner->add(T("x"), "kx"));
  ASSERT_TRUE(outer->add(T("a"), "ka"));
  ASSERT_TRUE(outer->add(T("b")));
  ASSERT_TRUE(outer->add(rt::Value::object(inner)));

  cdbg(*outer);
  ASSERT_TRUE(outer->items);
  EXPECT_EQ(outer->items->rows(), 3u);
  EXPECT_EQ(outer->items->cols(), 2u);
  EXPECT_EQ(outer->items->at(1, 1).text(), "a");
  EXPECT_EQ(outer->items->at(1, 2).text(), "ka");
  EXPECT_EQ(outer->items->at(2, 2).text(), "") << "an item without key has an empty key";
  ASSERT_TRUE(inner->items);
  EXPECT_EQ(inner->items->at(1, 2).text(), "kx");

  ASSERT_TRUE(outer->add(T("c"), "kc"));
  ASSERT_TRUE(inner->add(T("y")));
  // Both collections already have a copy, so the new c and y stay out of them until the call with
  // all set.
  cdbg(*outer);
  EXPECT_EQ(outer->items->rows(), 3u) << "an existing copy stays";
  EXPECT_EQ(inner->items->rows(), 1u);
  cdbg(*outer, true);
  EXPECT_EQ(outer->items->rows(), 4u);
  EXPECT_EQ(outer->items->at(4, 2).text(), "kc");
  EXPECT_EQ(inner->items->rows(), 2u);
}

}  // namespace
}  // namespace lib

#include "runtime/cdx/node_cache.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace rt::cdx {
namespace {

Node node_for(uint32_t offset, uint32_t version) {
  Node n;
  n.left = offset;
  n.right = version;
  return n;
}

// Puts, takes and erases in a random order, over offsets that crowd the same slots, always
// agree with a plain map; a node held keeps its address until it is taken or erased.
TEST(NodeCacheTest, AgreesWithAMapOverRandomPutsAndErases) {
  std::mt19937 rng(7);
  NodeCache cache;
  std::map<uint32_t, uint32_t> want;  // offset -> version
  std::map<uint32_t, const Node*> where;
  for (int step = 0; step < 20000; ++step) {
    const uint32_t offset = (rng() % 700 + 2) * kPageSize;
    const uint32_t version = static_cast<uint32_t>(step);
    switch (rng() % 4) {
      case 0:
      case 1: {
        const Node& held = cache.put(offset, node_for(offset, version));
        if (where.count(offset)) {
          ASSERT_EQ(where[offset], &held) << "a node put again moved";
        }
        where[offset] = &held;
        want[offset] = version;
        break;
      }
      case 2: {
        const Node got = cache.take(offset);
        if (want.count(offset)) {
          ASSERT_EQ(got.right, want[offset]);
        } else {
          ASSERT_EQ(got.left, kNoPage);
        }
        want.erase(offset);
        where.erase(offset);
        break;
      }
      default:
        cache.erase(offset);
        want.erase(offset);
        where.erase(offset);
    }
    ASSERT_EQ(cache.size(), want.size());
    if (step % 97 == 0) {
      for (uint32_t o = 2 * kPageSize; o < 702 * kPageSize; o += kPageSize) {
        const Node* n = cache.find(o);
        if (!want.count(o)) {
          ASSERT_EQ(n, nullptr) << o;
          continue;
        }
        ASSERT_NE(n, nullptr) << o;
        ASSERT_EQ(n->right, want[o]);
        ASSERT_EQ(n, where[o]);
      }
    }
  }
  cache.clear();
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(cache.find(2 * kPageSize), nullptr);
}

}  // namespace
}  // namespace rt::cdx

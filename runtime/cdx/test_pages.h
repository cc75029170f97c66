// Helpers for tests that damage a compound index on purpose: where a tag's pages lie, and
// edits of one page in place, as a scribbled or half-copied file has them.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/cdx/compound_file.h"

namespace rt::cdx::test {

inline std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A tag's root page and its leaves from left to right.
struct Layout {
  uint32_t root = 0;
  std::vector<uint32_t> leaves;
};

// Character keys; `tag` in any case.
inline Layout layout_of(const std::string& cdx, const std::string& tag) {
  Layout l;
  auto cf = CompoundFile::open(cdx, false);
  EXPECT_TRUE(cf);
  if (!cf) return l;
  const int i = (*cf)->find(tag);
  EXPECT_GE(i, 0) << tag;
  if (i < 0) return l;
  BTree& tree = (*cf)->tree(size_t(i));
  l.root = tree.root();
  for (auto p = tree.first(); p && !p->at_end(); p = tree.next(*p))
    if (l.leaves.empty() || l.leaves.back() != p->leaf) l.leaves.push_back(p->leaf);
  return l;
}

// Rewrites the page at `offset` of a tag with character keys of `key_length` bytes after
// `change` edits it, decoded.
inline void edit_node(const std::string& cdx, uint32_t offset, uint16_t key_length,
                      const std::function<void(Node&)>& change) {
  std::fstream f(cdx, std::ios::in | std::ios::out | std::ios::binary);
  Page page;
  f.seekg(offset);
  f.read(reinterpret_cast<char*>(page.data()), kPageSize);
  const KeyShape shape{key_length, ' '};
  auto node = decode_node(page, shape, cdx, offset);
  ASSERT_TRUE(node) << node.error().message;
  change(*node);
  ASSERT_TRUE(encode_node(*node, shape, page));
  f.seekp(offset);
  f.write(reinterpret_cast<const char*>(page.data()), kPageSize);
}

// Writes a node's key count, bypassing its encoding.
inline void set_count(const std::string& cdx, uint32_t offset, uint16_t count) {
  std::fstream f(cdx, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(offset + 2);
  const char bytes[2] = {char(count & 0xFF), char(count >> 8)};
  f.write(bytes, 2);
}

}  // namespace rt::cdx::test

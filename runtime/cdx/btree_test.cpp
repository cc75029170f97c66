#include "runtime/cdx/btree.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>

#include "runtime/cdx/compound_file.h"
#include "runtime/cdx/test_pages.h"
#include "testing/shared_testdata.h"
#include "testing/temp_dir.h"

namespace rt::cdx {
namespace {

std::vector<Entry> walk_forward(BTree& t) {
  std::vector<Entry> out;
  for (auto p = t.first(); !p.value().at_end(); p = t.next(*p)) out.push_back(t.at(*p).value());
  return out;
}

std::vector<Entry> walk_backward(BTree& t) {
  std::vector<Entry> out;
  for (auto p = t.last(); !p.value().at_end(); p = t.prev(*p)) out.push_back(t.at(*p).value());
  std::reverse(out.begin(), out.end());
  return out;
}

// The reference order: what the tree must hold, sorted by its own comparison.
struct Reference {
  bool descending;
  bool operator()(const KeyRecord& a, const KeyRecord& b) const {
    if (a.key != b.key) return descending ? a.key > b.key : a.key < b.key;
    return a.record < b.record;
  }
};

void expect_same(BTree& t, const std::set<KeyRecord, Reference>& ref) {
  const auto fwd = walk_forward(t);
  ASSERT_EQ(fwd.size(), ref.size());
  size_t i = 0;
  for (const KeyRecord& kr : ref) {
    ASSERT_EQ(fwd[i].key, kr.key) << "at " << i;
    ASSERT_EQ(fwd[i].record, kr.record) << "at " << i;
    ++i;
  }
  const auto back = walk_backward(t);
  ASSERT_EQ(back.size(), fwd.size());
  for (size_t k = 0; k < fwd.size(); ++k) ASSERT_EQ(back[k].record, fwd[k].record);
}

std::string random_key(std::mt19937& rng, uint16_t length, char pad) {
  // Few distinct leading bytes and variable trailing padding exercise both compressions.
  std::string k(length, pad);
  const size_t used = rng() % (length + 1);
  for (size_t i = 0; i < used; ++i) k[i] = char('A' + rng() % 3);
  return k;
}

class BTreeTest : public tst::TempDirTest {};

TEST_F(BTreeTest, RandomInsertsAndErasesKeepTheOrderOnDisk) {
  struct Case {
    uint16_t key_length;
    char pad;
    bool descending;
    int operations;
  };
  const Case cases[] = {
      {4, '\0', false, 6000},  {12, ' ', false, 6000}, {12, ' ', true, 6000},
      {100, ' ', false, 3000}, {240, ' ', true, 1500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "key " << c.key_length << " desc " << c.descending);
    const std::string path = file("r.cdx");
    auto cf = CompoundFile::create(path);
    ASSERT_TRUE(cf);
    TagHeader h;
    h.key_length = c.key_length;
    h.key_expression = "k";
    h.descending = c.descending;
    (*cf)->set_pad("K", c.pad);
    ASSERT_TRUE((*cf)->add_tag("k", h));
    std::mt19937 rng(c.key_length);
    std::set<KeyRecord, Reference> ref(Reference{c.descending});
    std::vector<KeyRecord> present;
    for (int op = 0; op < c.operations; ++op) {
      BTree& t = (*cf)->tree(0);
      if (present.empty() || rng() % 3 != 0) {
        KeyRecord kr{random_key(rng, c.key_length, c.pad), uint32_t(rng() % 100000 + 1)};
        ASSERT_TRUE(t.insert(kr.key, kr.record));
        if (ref.insert(kr).second) present.push_back(kr);
      } else {
        const size_t i = rng() % present.size();
        auto gone = t.erase(present[i].key, present[i].record);
        ASSERT_TRUE(gone && *gone);
        ref.erase(present[i]);
        present[i] = present.back();
        present.pop_back();
      }
      if (op % 1000 == 999) expect_same(t, ref);
    }
    expect_same((*cf)->tree(0), ref);
    EXPECT_FALSE((*cf)->tree(0).erase("nothing here", 1).value());
    // The same tree read back by a fresh reader from the file.
    auto again = CompoundFile::open(path, false);
    ASSERT_TRUE(again);
    (*again)->set_pad("K", c.pad);
    expect_same((*again)->tree(0), ref);
    // Erasing everything leaves an empty, usable tree.
    for (const KeyRecord& kr : present) ASSERT_TRUE((*cf)->tree(0).erase(kr.key, kr.record));
    EXPECT_TRUE((*cf)->tree(0).first()->at_end());
    ASSERT_TRUE((*cf)->tree(0).insert(std::string(c.key_length, 'Z'), 3));
    EXPECT_EQ(walk_forward((*cf)->tree(0)).size(), 1u);
  }
}

TEST_F(BTreeTest, BulkBuildGivesTheSortedEntriesAndSeeksThem) {
  for (const bool descending : {false, true}) {
    auto cf = CompoundFile::create(file("b.cdx"));
    ASSERT_TRUE(cf);
    TagHeader h;
    h.key_length = 10;
    h.key_expression = "k";
    h.descending = descending;
    ASSERT_TRUE((*cf)->add_tag("k", h));
    std::mt19937 rng(7);
    std::set<KeyRecord, Reference> ref(Reference{descending});
    for (uint32_t r = 1; r <= 20000; ++r) ref.insert({random_key(rng, 10, ' '), r});
    BTree& t = (*cf)->tree(0);
    ASSERT_TRUE(t.build(std::vector<KeyRecord>(ref.begin(), ref.end())));
    expect_same(t, ref);
    // Partial keys find the first key that begins with them, in tree order.
    for (const std::string prefix : {"A", "AB", "CCC", "B"}) {
      auto p = t.lower_bound(prefix, 0, true);
      ASSERT_TRUE(p && !p->at_end());
      const auto it = std::find_if(ref.begin(), ref.end(), [&](const KeyRecord& kr) {
        return kr.key.compare(0, prefix.size(), prefix) == 0;
      });
      ASSERT_NE(it, ref.end());
      EXPECT_EQ(t.at(*p)->record, it->record) << prefix;
    }
    // A scan from a prefix's first key hands on the keys in tree order across the leaves,
    // as the steps give them, and stops where it is told to.
    // (the keys are made of A, B and C: none begins with Z)
    for (const std::string prefix : {"A", "CC", "Z"}) {
      auto p = t.lower_bound(prefix, 0, true);
      ASSERT_TRUE(p);
      std::vector<uint32_t> scanned, stepped;
      ASSERT_TRUE(t.scan(*p, [&](const Entry& e) {
        if (std::string_view(e.key).substr(0, prefix.size()) != prefix) return false;
        scanned.push_back(e.record);
        return true;
      }));
      for (auto q = *p; !q.at_end(); q = t.next(q).value()) {
        const Entry e = t.at(q).value();
        if (std::string_view(e.key).substr(0, prefix.size()) != prefix) break;
        stepped.push_back(e.record);
      }
      EXPECT_EQ(scanned, stepped) << prefix;
      if (prefix == "Z")
        EXPECT_TRUE(scanned.empty());
      else
        EXPECT_GT(scanned.size(), 1000u) << prefix;  // over many leaves
    }
    // Inserting into a built tree keeps working.
    ASSERT_TRUE(t.insert("AAAAAAAAAA", 99999));
    ref.insert({"AAAAAAAAAA", 99999});
    expect_same(t, ref);
  }
}

// A tag of `count` ten-byte keys K000001... built into full leaves: several leaves under one
// interior root.
void build_tag(const std::string& path, uint32_t count) {
  auto cf = CompoundFile::create(path);
  ASSERT_TRUE(cf);
  TagHeader h;
  h.key_length = 10;
  h.key_expression = "k";
  ASSERT_TRUE((*cf)->add_tag("k", h));
  std::vector<KeyRecord> sorted;
  for (uint32_t r = 1; r <= count; ++r) sorted.push_back({fmt::format("K{:06}   ", r), r});
  ASSERT_TRUE((*cf)->tree(0).build(sorted));
}

// The entries of each leaf, from left to right.
std::vector<std::vector<Entry>> leaf_entries(BTree& t) {
  std::vector<std::vector<Entry>> out;
  uint32_t leaf = 0;
  for (auto p = t.first(); !p.value().at_end(); p = t.next(*p)) {
    if (out.empty() || p->leaf != leaf) out.emplace_back();
    leaf = p->leaf;
    out.back().push_back(t.at(*p).value());
  }
  return out;
}

TEST_F(BTreeTest, ANeighbourPageFoundDamagedStopsAnInsertOrEraseBeforeAnyWrite) {
  struct Case {
    const char* what;
    bool erase;  // the second leaf emptied (its neighbours relinked), else the first one split
    // The damage, given the tag's layout.
    std::function<void(const std::string& cdx, const test::Layout&)> damage;
  };
  const auto count = [](uint32_t page, uint16_t n) {
    return [=](const std::string& cdx, const test::Layout& l) {
      test::set_count(cdx, l.leaves[page], n);
    };
  };
  const auto link = [](uint32_t page, bool right, std::function<uint32_t(const test::Layout&)> to) {
    return [=](const std::string& cdx, const test::Layout& l) {
      test::edit_node(cdx, l.leaves[page], 10,
                      [&](Node& n) { (right ? n.right : n.left) = to(l); });
    };
  };
  const Case cases[] = {
      {"split: the right neighbour claims more keys than its page holds", false, count(1, 0x7FFF)},
      {"split: the link to the right neighbour is not a page", false,
       link(0, true, [](const test::Layout&) { return 12345u; })},
      {"split: the right neighbour links back to another leaf", false,
       link(1, false, [](const test::Layout& l) { return l.leaves[2]; })},
      {"split: the right neighbour is the interior root", false,
       link(0, true, [](const test::Layout& l) { return l.root; })},
      {"erase: the right neighbour claims more keys than its page holds", true, count(2, 0x7FFF)},
      {"erase: the right neighbour links back to another leaf", true,
       link(2, false, [](const test::Layout& l) { return l.leaves[0]; })},
      {"erase: the left neighbour links on to another leaf", true,
       link(0, true, [](const test::Layout& l) { return l.leaves[2]; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = file(fmt::format("n{}.cdx", &c - cases));
    build_tag(path, 400);
    test::Layout layout = test::layout_of(path, "k");
    ASSERT_GE(layout.leaves.size(), 4u);
    ASSERT_NE(layout.root, layout.leaves[0]);
    std::vector<Entry> second;
    {
      auto cf = CompoundFile::open(path, false);
      ASSERT_TRUE(cf);
      second = leaf_entries((*cf)->tree(0))[1];
    }
    if (c.erase) {
      // All but the last entry go while the tree is sound.
      auto sound = CompoundFile::open(path, true);
      ASSERT_TRUE(sound);
      for (size_t i = 0; i + 1 < second.size(); ++i)
        ASSERT_TRUE((*sound)->tree(0).erase(second[i].key, second[i].record).value());
    }
    c.damage(path, layout);
    const std::string before = test::read_all(path);
    auto cf = CompoundFile::open(path, true);
    ASSERT_TRUE(cf);
    BTree& t = (*cf)->tree(0);
    Status s = Status::ok();
    if (c.erase)
      s = t.erase(second.back().key, second.back().record).status();
    else
      s = t.insert("A         ", 9999);
    EXPECT_FALSE(s) << "the damage went unreported";
    if (!s) {
      EXPECT_EQ(s.error().number, err::kTableDamaged) << s.error().message;
    }
    const std::string after = test::read_all(path);
    size_t differ = 0;
    for (size_t i = 0; i < std::min(before.size(), after.size()); ++i)
      differ += before[i] != after[i];
    EXPECT_EQ(differ, 0u) << "bytes of the file written before the damage was reported";
    EXPECT_EQ(after.size(), before.size());
  }
}

TEST(Node, LeavesRoundTripThroughTheirPackedForm) {
  struct Case {
    const char* what;
    KeyShape shape;
    std::vector<Entry> entries;
  };
  const Case cases[] = {
      {"empty", {10, ' '}, {}},
      {"all blank", {10, ' '}, {{std::string(10, ' '), 1, 0}, {std::string(10, ' '), 2, 0}}},
      {"same keys", {6, ' '}, {{"ABCDEF", 5, 0}, {"ABCDEF", 6, 0}, {"ABCDEF", 7, 0}}},
      {"binary zeros",
       {8, '\0'},
       {{std::string("\x80\0\0\0\0\0\0\0", 8), 1, 0},
        {std::string("\xBF\xF0\0\0\0\0\0\x01", 8), 70000, 0}}},
      {"prefix then longer", {5, ' '}, {{"AB   ", 3, 0}, {"ABC  ", 1, 0}, {"ABCDE", 2, 0}}},
      {"big records", {4, '\0'}, {{std::string("\x80\0\0\x01", 4), 0x7FFFFFFF, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node n;
    n.attributes = node_attr::kLeaf;
    n.right = 4096;
    n.entries = c.entries;
    Page page;
    ASSERT_TRUE(encode_node(n, c.shape, page));
    auto back = decode_node(page, c.shape, "x.cdx", 512);
    ASSERT_TRUE(back) << back.error().message;
    EXPECT_EQ(back->right, 4096u);
    EXPECT_EQ(back->left, kNoPage);
    ASSERT_EQ(back->entries.size(), c.entries.size());
    for (size_t i = 0; i < c.entries.size(); ++i) {
      EXPECT_EQ(back->entries[i].key, c.entries[i].key);
      EXPECT_EQ(back->entries[i].record, c.entries[i].record);
    }
  }
}

TEST(Node, PeerLeavesEncodeToTheSameBytes) {
  TST_NEED_SHARED("peer-dbf/sampledb");
  // Leaf pages written by the other programs, re-encoded by us, byte for byte.
  struct Case {
    const char* file;
    uint32_t offset;
    KeyShape shape;
  };
  const Case cases[] = {
      {"calls.CDX", 0x400, {10, ' '}},  {"calls.CDX", 0xa00, {4, '\0'}},
      {"calls.CDX", 0x1600, {4, '\0'}}, {"contacts.CDX", 0x1600, {4, '\0'}},
      {"setup.CDX", 0xa00, {50, ' '}},  {"types.CDX", 0x400, {10, ' '}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.file << " @" << c.offset);
    std::ifstream in(tst::shared_testdata() / "peer-dbf" / "sampledb" / c.file, std::ios::binary);
    Page original;
    in.seekg(c.offset);
    in.read(reinterpret_cast<char*>(original.data()), kPageSize);
    auto node = decode_node(original, c.shape, c.file, c.offset);
    ASSERT_TRUE(node);
    Page ours;
    ASSERT_TRUE(encode_node(*node, c.shape, ours));
    // The other programs leave stale bytes in a leaf's free space; compare what is used.
    const size_t entry_bytes = 24 + node->entries.size() * original[23];
    const size_t keys_from = entry_bytes + (original[12] | original[13] << 8);
    EXPECT_TRUE(std::equal(original.begin(), original.begin() + long(entry_bytes), ours.begin()));
    EXPECT_TRUE(std::equal(original.begin() + long(keys_from), original.end(),
                           ours.begin() + long(keys_from)));
  }
}

TEST(Node, LeafLayoutsWhoseFieldsFillTheWholeEntryAreDamaged) {
  // A real leaf always spends bits on both key counts; eight bytes of record number alone
  // (or record and duplicate counts alone) cannot be decoded.
  for (const int dup_bits : {0, 8}) {
    Page page{};
    page[0] = node_attr::kLeaf;
    page[2] = 1;  // one entry
    page[20] = uint8_t(64 - dup_bits);
    page[21] = uint8_t(dup_bits);
    page[22] = 0;
    page[23] = 8;
    auto node = decode_node(page, {4, '\0'}, "x.cdx", 512);
    ASSERT_FALSE(node) << dup_bits;
    EXPECT_EQ(node.error().number, err::kTableDamaged);
  }
}

TEST(KeyBytes, HoldsKeysOfAnyLengthThroughCopiesMovesAndReuse) {
  // Lengths on both sides of what the object holds itself: every pair goes from inline to
  // heap storage, back, or stays, by copy and by move, into a fresh object and a used one.
  const size_t lengths[] = {0, 1, KeyBytes::kInline, KeyBytes::kInline + 1, 100, 240};
  const auto text = [](size_t n, char first) {
    std::string s(n, ' ');
    for (size_t i = 0; i < n; ++i) s[i] = char(first + i % 26);
    return s;
  };
  for (size_t from : lengths) {
    for (size_t to : lengths) {
      SCOPED_TRACE(::testing::Message() << from << " bytes, then " << to);
      const std::string was = text(from, 'a'), want = text(to, 'A');
      KeyBytes copied(was);
      const KeyBytes source(want);
      copied = source;
      EXPECT_EQ(copied, want);
      EXPECT_EQ(source, want);
      KeyBytes moved(was);
      moved = KeyBytes(want);
      EXPECT_EQ(moved, want);
      KeyBytes viewed(was);
      viewed = std::string_view(want);
      EXPECT_EQ(viewed, want);
      KeyBytes built(std::move(moved));
      EXPECT_EQ(built, want);
      // Entries shifted inside a page's vector (an insert at its front) keep their keys.
      std::vector<Entry> page{{was, 1, 0}, {want, 2, 0}};
      page.insert(page.begin(), Entry{want, 3, 0});
      EXPECT_EQ(page[0].key, want);
      EXPECT_EQ(page[1].key, was);
      EXPECT_EQ(page[2].key, want);
    }
  }
}

}  // namespace
}  // namespace rt::cdx

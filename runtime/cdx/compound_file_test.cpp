#include "runtime/cdx/compound_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "testing/shared_testdata.h"
#include "testing/temp_dir.h"

namespace rt::cdx {
namespace {

std::filesystem::path peer(const std::string& name) {
  return tst::shared_testdata() / "peer-dbf" / "sampledb" / name;
}

// Record count from a DBF header (bytes 4..7), to check a tag covers the table.
uint32_t dbf_records(const std::filesystem::path& dbf) {
  std::ifstream in(dbf, std::ios::binary);
  uint8_t h[8] = {};
  in.read(reinterpret_cast<char*>(h), 8);
  return h[4] | h[5] << 8 | h[6] << 16 | uint32_t(h[7]) << 24;
}

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<Entry> walk(BTree& t) {
  std::vector<Entry> out;
  auto p = t.first();
  for (; p.value().leaf != 0; p = t.next(*p)) out.push_back(t.at(*p).value());
  return out;
}

struct PeerTag {
  const char* file;
  const char* table;
  const char* tag;
  const char* key;
  uint16_t key_length;
  bool candidate;
  char pad;
};

TEST(CompoundFile, PeerFilesListTheirTagsAndWalkInKeyOrder) {
  TST_NEED_SHARED("peer-dbf/sampledb");
  const PeerTag rows[] = {
      {"calls.CDX", "calls.dbf", "CALL_ID", "call_id", 4, true, '\0'},
      {"calls.CDX", "calls.dbf", "CONTACT_ID", "contact_id", 4, false, '\0'},
      {"contacts.CDX", "contacts.dbf", "CONTACT_ID", "contact_id", 4, true, '\0'},
      {"contacts.CDX", "contacts.dbf", "TYPE_ID", "contact_type_id", 4, false, '\0'},
      {"setup.CDX", "setup.dbf", "KEY_NAME", "key_name", 50, true, ' '},
      {"types.CDX", "types.dbf", "TYPE_ID", "contact_type_id", 4, true, '\0'},
  };
  for (const PeerTag& row : rows) {
    SCOPED_TRACE(std::string(row.file) + " " + row.tag);
    auto cf = CompoundFile::open(peer(row.file).string(), false);
    ASSERT_TRUE(cf) << cf.error().message;
    const int i = (*cf)->find(row.tag);
    ASSERT_GE(i, 0);
    const TagInfo& info = (*cf)->tags()[size_t(i)];
    EXPECT_EQ(info.header.key_expression, row.key);
    EXPECT_EQ(info.header.for_expression, "");
    EXPECT_EQ(info.header.key_length, row.key_length);
    EXPECT_EQ(info.header.candidate(), row.candidate);
    EXPECT_FALSE(info.header.descending);
    (*cf)->set_pad(row.tag, row.pad);
    BTree& tree = (*cf)->tree(size_t(i));
    const auto entries = walk(tree);
    EXPECT_EQ(entries.size(), dbf_records(peer(row.table)));
    std::set<uint32_t> records;
    for (size_t k = 0; k < entries.size(); ++k) {
      records.insert(entries[k].record);
      EXPECT_EQ(entries[k].key.size(), row.key_length);
      if (k > 0) {
        EXPECT_LT(tree.compare(entries[k - 1].key, entries[k - 1].record, entries[k].key,
                               entries[k].record),
                  0);
      }
      auto found = tree.lower_bound(entries[k].key, 0);
      ASSERT_TRUE(found && !found->at_end());
      EXPECT_EQ(tree.at(*found)->key, entries[k].key);
    }
    EXPECT_EQ(records.size(), entries.size()) << "every record once";
  }
}

TEST(CompoundFile, PeerTagKeysDecodeToTheirValues) {
  TST_NEED_SHARED("peer-dbf/sampledb");
  auto cf = CompoundFile::open(peer("setup.CDX").string(), false);
  ASSERT_TRUE(cf);
  BTree& tree = (*cf)->tree(0);
  const auto entries = walk(tree);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, std::string("CALLS").append(45, ' '));
  EXPECT_EQ(entries[2].key, std::string("CONTACT_TYPES").append(37, ' '));

  auto calls = CompoundFile::open(peer("calls.CDX").string(), false);
  ASSERT_TRUE(calls);
  (*calls)->set_pad("CALL_ID", '\0');
  const auto ids = walk((*calls)->tree(size_t((*calls)->find("CALL_ID"))));
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(ids[0].key, std::string("\x80\x00\x00\x01", 4));
}

TEST(CompoundFile, TagsAreAddedListedAndRemovedAcrossReopen) {
  tst::TempDir dir;
  const std::string path = dir.file("t.cdx");
  {
    auto cf = CompoundFile::create(path);
    ASSERT_TRUE(cf) << cf.error().message;
    TagHeader h;
    h.key_length = 8;
    h.key_expression = "UPPER(name)";
    h.for_expression = "!DELETED()";
    ASSERT_TRUE((*cf)->add_tag("name", h));
    h.key_expression = "code";
    h.for_expression.clear();
    h.descending = true;
    h.options |= option::kCandidate;
    ASSERT_TRUE((*cf)->add_tag("code", h));
    ASSERT_TRUE((*cf)->add_tag("gone", h));
    ASSERT_TRUE((*cf)->remove_tag("GONE"));
    EXPECT_EQ((*cf)->remove_tag("nosuch").error().number, err::kTagNotFound);
  }
  auto cf = CompoundFile::open(path, true);
  ASSERT_TRUE(cf) << cf.error().message;
  ASSERT_EQ((*cf)->tags().size(), 2u);
  EXPECT_EQ((*cf)->tags()[0].name, "NAME");
  EXPECT_EQ((*cf)->tags()[0].header.key_expression, "UPPER(name)");
  EXPECT_EQ((*cf)->tags()[0].header.for_expression, "!DELETED()");
  EXPECT_EQ((*cf)->tags()[1].name, "CODE");
  EXPECT_TRUE((*cf)->tags()[1].header.descending);
  EXPECT_TRUE((*cf)->tags()[1].header.candidate());
  EXPECT_EQ((*cf)->find("code"), 1);
}

TEST(CompoundFile, AnotherWriterIsSeenThroughTheChangeCounter) {
  tst::TempDir dir;
  const std::string path = dir.file("t.cdx");
  auto writer = CompoundFile::create(path);
  ASSERT_TRUE(writer);
  auto reader = CompoundFile::open(path, false);
  ASSERT_TRUE(reader);
  EXPECT_FALSE((*reader)->refresh().value());
  TagHeader h;
  h.key_length = 4;
  h.key_expression = "x";
  ASSERT_TRUE((*writer)->add_tag("x", h));
  ASSERT_TRUE((*writer)->tree(0).insert("abcd", 7));
  ASSERT_TRUE((*writer)->touch());
  EXPECT_TRUE((*reader)->refresh().value());
  ASSERT_EQ((*reader)->tags().size(), 1u);
  const auto entries = walk((*reader)->tree(0));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].record, 7u);
}

TEST(CompoundFile, DamagedFilesAreReportedNotRead) {
  TST_NEED_SHARED("peer-dbf/sampledb");
  tst::TempDir dir;
  const std::string good = peer("contacts.CDX").string();
  // The file: its header and tag list page at 0 and 0x400, the headers of its tags at 0x600,
  // 0xc00 and 0x1200, their root leaves at 0xa00, 0x1000 and 0x1600.
  struct Damage {
    const char* what;
    size_t offset;
    std::vector<uint8_t> bytes;
    size_t cut_to = 0;  // else the file is cut short there
  };
  const Damage rows[] = {
      {"directory key length", 12, {0, 0}},
      {"directory root unaligned", 0, {0x01, 0x04, 0, 0}},
      {"tag header offset", 0x400 + 24, {0xFF, 0xFF, 0xFF}},
      {"tag root beyond the file", 0x600, {0, 0, 0, 0x7F}},
      {"tag root 0", 0x600, {0, 0, 0, 0}},
      {"tag root -1", 0x600, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"tag root inside the file's header", 0x600, {0, 0x02, 0, 0}},
      {"tag key length 0", 0x600 + 12, {0, 0}},
      {"tag key length 241", 0x600 + 12, {241, 0}},
      {"tag list page linked to itself", 0x400 + 8, {0, 0x04, 0, 0}},
      {"tag list page linked to the file's header", 0x400 + 8, {0, 0, 0, 0}},
      {"leaf key counts", 0xa00 + 18, {0xFF, 0xFF, 0x01, 0x07, 0x07, 0x02}},
      {"leaf key count", 0xa00 + 2, {0xFF, 0x7F}},
      {"leaf linked to itself", 0xa00 + 8, {0, 0x0a, 0, 0}},
      {"leaf linked to page 0", 0xa00 + 8, {0, 0, 0, 0}},
      {"leaf linked to an unaligned page", 0xa00 + 8, {0x01, 0x0c, 0, 0}},
      {"leaf linked past the file's end", 0xa00 + 8, {0, 0, 0, 0x10}},
      {"leaf linked to a tag header", 0xa00 + 8, {0, 0x0c, 0, 0}},
      {"leaf record field of no bits", 0xa00 + 20, {0}},
      {"leaf record mask wider than its field", 0xa00 + 14, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"leaf duplicate field of nine bits", 0xa00 + 21, {9}},
      {"leaf trailing field of no bits", 0xa00 + 22, {0}},
      {"leaf trailing mask wider than its field", 0xa00 + 19, {0xFF}},
      {"leaf fields wider than the entry", 0xa00 + 20, {0x20, 0x07, 0x07, 0x03}},
      {"file shorter than its header", 0, {}, 700},
      {"file shorter than a tag header", 0, {}, 0x700},
      {"file ending inside a root leaf", 0, {}, 0xb00},
  };
  for (const Damage& d : rows) {
    SCOPED_TRACE(d.what);
    const std::string path = dir.file("bad.cdx");
    std::filesystem::copy_file(good, path, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    {
      std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(long(d.offset));
      f.write(reinterpret_cast<const char*>(d.bytes.data()), long(d.bytes.size()));
    }
    if (d.cut_to) std::filesystem::resize_file(path, d.cut_to);
    const std::string before = read_all(path);
    struct Unchanged {
      const std::string& path;
      const std::string& before;
      ~Unchanged() { EXPECT_TRUE(read_all(path) == before) << "the file was changed"; }
    } unchanged{path, before};
    auto cf = CompoundFile::open(path, true);
    if (!cf) {
      EXPECT_EQ(cf.error().number, err::kTableDamaged);
      EXPECT_NE(cf.error().message.find("bad.cdx"), std::string::npos) << cf.error().message;
      continue;
    }
    bool failed = false;
    for (size_t i = 0; i < (*cf)->tags().size() && !failed; ++i) {
      BTree& t = (*cf)->tree(i);
      auto p = t.first();
      for (int guard = 0; p && !p->at_end() && guard < 100; ++guard) p = t.next(*p);
      if (!p) {
        failed = true;
        EXPECT_EQ(p.error().number, err::kTableDamaged);
        EXPECT_NE(p.error().message.find("bad.cdx"), std::string::npos) << p.error().message;
        const std::string tag = "tag " + (*cf)->tags()[i].name;
        EXPECT_NE(p.error().message.find(tag), std::string::npos) << p.error().message;
      }
    }
    EXPECT_TRUE(failed);
  }
}

}  // namespace
}  // namespace rt::cdx

/*
 * These tests run the conversion on files in a temporary folder and judge it by what is on disk
 * afterwards. make_lines builds the source tables through a session of its own, while the
 * fixture's session runs to2x and reopens the results. Snapshots taken before and after a call
 * show whether files were renamed with their bytes intact, rewritten, or put back. The cases cover
 * a full conversion, a missing table, a copy that fails halfway, and a run over several tables
 * that stops early.
 */
#include "shell/back_end/table_conversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "runtime/os/file_ops.h"
#include "runtime/session/test_tables.h"
#include "testing/shared_testdata.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// A file that cannot be read yields a marker text instead of an error, so a comparison fails with
// a readable value and the test goes on.
std::string bytes_of(const std::string& path) {
  auto r = rt::os::read_whole(path);
  return r ? *r : std::string("<missing>");
}

// Every file of the folder with its size and a hash of its bytes.
std::map<std::string, std::pair<size_t, size_t>> snapshot(const fs::path& dir) {
  std::map<std::string, std::pair<size_t, size_t>> out;
  // Subfolders are listed too, so a work folder left behind would show up as an extra entry.
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string b = bytes_of(e.path().string());
    out[e.path().filename().string()] = {b.size(), std::hash<std::string>{}(b)};
  }
  return out;
}

// name.dbf: NR C(6) with the tag "nr", QTY N(8,2), DAY D, OK L, and NOTE M when `memo`;
// three rows, the second deleted.
void make_lines(const std::string& path, bool memo) {
  // This session ends with the function, so the table is no longer held by it when the conversion
  // needs exclusive use. An ASSERT that fails in here leaves only this helper, not the test that
  // called it.
  rt::Session s;
  std::vector<rt::dbf::FieldSpec> f = {
      {"nr", 'C', 6, 0}, {"qty", 'N', 8, 2}, {"day", 'D', 8, 0}, {"ok", 'L', 1, 0}};
  if (memo) f.push_back({"note", 'M', 4, 0});
  auto a = s.create_table(path, f);
  ASSERT_TRUE(a) << a.error().message;
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE((*a)->append_blank());
    rt::NameValues v = {{"nr", rt::test::txt("A" + std::to_string(i))},
                        {"qty", rt::test::num(i * 10)},
                        {"ok", rt::Value::logical(i != 2)}};
    if (memo) v.push_back({"note", rt::Value::memo("note " + std::to_string(i) + "\r\nline 2")});
    ASSERT_TRUE((*a)->replace(v));
  }
  // The deleted record sits in the middle, so a copy that dropped it would change both the row
  // count and what record 2 holds.
  ASSERT_TRUE((*a)->go(2));
  ASSERT_TRUE((*a)->delete_records());
  rt::cdx::TagSpec t;
  t.expression = "nr";
  t.tag = "nr";
  ASSERT_TRUE((*a)->index_on(t));
}

class TableConversionTest : public tst::TempDirTest {
 protected:
  std::string dirs() const { return dir().string(); }
  rt::Session s;
};

TEST_F(TableConversionTest, CopiesToTheOlderLevelAndKeepsTheOriginalAsBackup) {
  make_lines(file("tran.dbf"), true);
  // Taken before the stale backup is written, so it holds just the three files of tran, which the
  // new backup must match byte for byte.
  const auto before = snapshot(dir());
  // An earlier conversion's backup, its index among them: it must not stay beside the new one.
  ASSERT_TRUE(rt::os::write_whole(file("tran_.dbf"), "old"));
  ASSERT_TRUE(rt::os::write_whole(file("tran_.cdx"), "old"));

  auto r = to2x(s, dirs(), "tran");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(*r, 3u);

  const auto after = snapshot(dir());
  for (const std::string ext : {".dbf", ".cdx", ".fpt"})
    EXPECT_EQ(after.at("tran_" + ext), before.at("tran" + ext)) << ext;
  EXPECT_EQ(after.count("tran.cdx"), 0u);
  // Five files are the backup's .dbf, .cdx and .fpt plus the new tran.dbf and tran.fpt; the stale
  // "old" files went with the work folder.
  EXPECT_EQ(after.size(), 5u) << "no work folder or stale file left";
  EXPECT_EQ(static_cast<unsigned char>(bytes_of(file("tran.dbf"))[0]), 0xF5);

  auto conv = s.use(file("tran.dbf"), rt::test::as("conv"));
  ASSERT_TRUE(conv) << conv.error().message;
  EXPECT_EQ((*conv)->reccount(), 3u);
  ASSERT_TRUE((*conv)->go(2));
  EXPECT_TRUE((*conv)->deleted());
  ASSERT_TRUE((*conv)->go(3));
  EXPECT_EQ(rt::test::text_of(**conv, "nr"), "A3");
  EXPECT_EQ(rt::test::text_of(**conv, "qty"), "30");
  EXPECT_EQ((*conv)->value("note")->text(), "note 3\r\nline 2");
  auto orig = s.use(file("tran_.dbf"), rt::test::as("orig"));
  ASSERT_TRUE(orig) << orig.error().message;
  const auto fields = (*conv)->afields(), kept = (*orig)->afields();
  ASSERT_EQ(fields.size(), kept.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(fields[i].name, kept[i].name);
    EXPECT_EQ(fields[i].type, kept[i].type);
    // The older level's memo pointers are 10 digits.
    EXPECT_EQ(fields[i].width, kept[i].type == 'M' ? 10 : kept[i].width);
    EXPECT_EQ(fields[i].decimals, kept[i].decimals);
  }
  // The backup's index must still work under its new name: the tag is found and the seek reaches a
  // row.
  ASSERT_TRUE((*orig)->set_order("nr"));
  auto hit = (*orig)->seek(rt::test::txt("A3"));
  ASSERT_TRUE(hit);
  EXPECT_TRUE(*hit);
}

TEST_F(TableConversionTest, AMissingTableStopsBeforeAnyFileIsTouched) {
  // The backup stands without its table, so to2x finds no originals and returns before it makes a
  // work folder or moves this file.
  ASSERT_TRUE(rt::os::write_whole(file("tran_.dbf"), "earlier backup"));
  auto r = to2x(s, dirs(), "tran");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().number, rt::err::kFileNotFound);
  EXPECT_NE(r.error().message.find("tran.dbf"), std::string::npos) << r.error().message;
  EXPECT_EQ(bytes_of(file("tran_.dbf")), "earlier backup");
}

TEST_F(TableConversionTest, AFailedCopyPutsEveryFileBack) {
  TST_NEED_SHARED("peer-dbf/sampledb");
  // A real table of the platform's own level, with types the older level cannot hold (I, T),
  // its index and memo file named in capitals.
  const fs::path peer = tst::shared_testdata() / "peer-dbf" / "sampledb";
  for (const char* f : {"contacts.dbf", "contacts.CDX", "contacts.FPT"})
    fs::copy_file(peer / f, dir() / f);
  ASSERT_TRUE(rt::os::write_whole(file("contacts_.dbf"), "earlier backup"));
  ASSERT_TRUE(rt::os::write_whole(file("contacts_.FPT"), "earlier memo"));
  const auto before = snapshot(dir());

  auto r = to2x(s, dirs(), "contacts");
  ASSERT_FALSE(r);
  for (const char* part : {"contacts.dbf", "CONTACT_ID"})
    EXPECT_NE(r.error().message.find(part), std::string::npos) << r.error().message;
  // The earlier backup comes back because Moves is declared after Stash in to2x and so is
  // destroyed first: the files leave the work folder before that folder is removed.
  EXPECT_EQ(snapshot(dir()), before);
  EXPECT_TRUE(s.aused().empty());
}

TEST_F(TableConversionTest, ConvertsTheTablesInOrderAndStopsAtAMissingOne) {
  const std::vector<std::string> names = {"ftran", "tran", "ctran", "ctrana", "tr", "vizite"};
  for (const std::string& n : names)
    if (n != "tr") make_lines(file(n + ".dbf"), n != "ctran");
  // Left open on purpose: to2x_all has to close it, although vizite comes after the missing tr and
  // is never converted.
  ASSERT_TRUE(s.use(file("vizite.dbf"), rt::test::as("vizite")));

  rt::Status st = to2x_all(s, dirs());
  ASSERT_FALSE(st);
  EXPECT_NE(st.error().message.find("tr.dbf"), std::string::npos) << st.error().message;
  EXPECT_TRUE(s.aused().empty());
  for (const std::string n : {"ftran", "tran", "ctran", "ctrana"}) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(fs::exists(file(n + "_.dbf")));
    // ctran was made without a memo field, so its copy has no .fpt and starts with a different
    // first byte than the others.
    EXPECT_EQ(fs::exists(file(n + ".fpt")), n != "ctran");
    EXPECT_EQ(static_cast<unsigned char>(bytes_of(file(n + ".dbf"))[0]),
              n == "ctran" ? 0x03 : 0xF5);
  }
  EXPECT_FALSE(fs::exists(file("vizite_.dbf")));
}

}  // namespace
}  // namespace shell

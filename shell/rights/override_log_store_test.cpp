/*
 * Runs rdmemo, tomemo and clmemo against a real table on disk that holds three documents. The
 * fixture opens it in session s beside a second, selected area. Results are checked twice: through
 * the returned flag or error, and through on_disk, which reads the memo again in another session.
 * Most tests end with expect_environment_kept, which compares the session with the state SetUp
 * left.
 */
#include "shell/rights/override_log_store.h"

#include <gtest/gtest.h>

#include <cctype>

#include "runtime/session/test_tables.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

// The note ends in CR LF, so a block after it starts a line, and clearing the blocks must give
// back exactly this text.
const std::string kNote = "livrat partial\r\n";
// The cell 5%2C5 is the escaped form of "5,5", so reading it also tests the decoding.
const std::string kLog =
    "info\\\r\n~vtfac~,~118.50~\r\ninfo/\r\n"
    "Admic_poz\\\r\n~ART1~,~sub minim~\r\n~vtfac~,~118.50~\r\nAdmic_poz/\r\n"
    "AdGlobal\\\r\n~global~,~5%2C5~\r\nAdGlobal/\r\n";

// A document header table fisdoc (NRDOC C(8), NOTAI M) with the tag "nrdoc", open shared as
// "fisdoc" beside a second area "other" that is selected, fisdoc's pointer on record 2.
class OverrideLogStoreTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    {
      // This session shadows the member s and ends with the inner block, before the fixture's own
      // session opens the table.
      rt::Session s;
      auto a = s.create_table(file("fisdoc.dbf"), {{"nrdoc", 'C', 8, 0}, {"notai", 'M', 4, 0}});
      ASSERT_TRUE(a) << a.error().message;
      // No document is called RE1, so that key can match only as a prefix of RE12.
      for (const auto& [nr, memo] : std::vector<std::pair<std::string, std::string>>{
               {"RE12", kNote + kLog}, {"RE2", ""}, {"RE3", kNote}}) {
        ASSERT_TRUE((*a)->append_blank());
        ASSERT_TRUE(
            (*a)->replace({{"nrdoc", rt::test::txt(nr)}, {"notai", rt::Value::memo(memo)}}));
      }
      rt::cdx::TagSpec t;
      t.expression = "nrdoc";
      t.tag = "nrdoc";
      ASSERT_TRUE((*a)->index_on(t));
    }
    rt::test::make_stock(file("other.dbf"), {{1, "a", 1}});
    ASSERT_TRUE(s.use(file("fisdoc.dbf"), rt::test::as("fisdoc")));
    // No order and record 2 (RE2, which no test looks up) differ from what a seek leaves behind,
    // so a state that is not put back shows.
    ASSERT_TRUE(s.area("fisdoc")->set_order(""));
    ASSERT_TRUE(s.area("fisdoc")->go(2));
    ASSERT_TRUE(s.use(file("other.dbf"), rt::test::as("other")));
  }

  DocumentMemo doc(const std::string& key) const {
    return {"fisdoc", "notai", "nrdoc", rt::test::txt(key)};
  }

  // The memo of a document as a fresh session reads it from disk.
  std::string on_disk(const std::string& key) {
    // A change still waiting in the buffer of s would not be seen from here, which makes this a
    // test of the commit.
    rt::Session fresh;
    auto a = fresh.use(file("fisdoc.dbf"), rt::test::as("f"));
    EXPECT_TRUE(a);
    EXPECT_TRUE((*a)->set_order("nrdoc"));
    auto hit = (*a)->seek(rt::test::txt(key));
    EXPECT_TRUE(hit && *hit) << key;
    return (*a)->value("notai")->text();
  }

  void expect_environment_kept() {
    EXPECT_EQ(s.alias(), "OTHER");
    EXPECT_EQ(s.area("fisdoc")->order(), "");
    EXPECT_EQ(s.area("fisdoc")->recno(), 2);
    EXPECT_FALSE(s.settings().exact);
  }

  rt::Session s;
};

TEST_F(OverrideLogStoreTest, ReadsEveryBlockOfTheDocumentAndKeepsTheEnvironment) {
  OverrideLog log;
  auto r = rdmemo(s, log, doc("RE12"));
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  EXPECT_EQ(log.blocks().size(), 3u);
  EXPECT_EQ(log.info(), "118.50");
  EXPECT_EQ(log.cell("Admic_poz", "ART1"), "sub minim");
  EXPECT_EQ(log.cell("AdGlobal", "global"), "5,5");
  // Reading marks no override, so tomemo would not write back a log that was only read.
  EXPECT_FALSE(log.savedpass);
  expect_environment_kept();
}

TEST_F(OverrideLogStoreTest, AKeyThatOnlyPrefixesAnotherDocumentFindsNothing) {
  // With SET EXACT OFF a plain SEEK of "RE1" would land on RE12 and read or overwrite the
  // log of the wrong document.
  OverrideLog log;
  // This cell sets updated and savedpass, so tomemo gets past its first condition and its false
  // comes from the seek.
  log.addcell("Discount", "ART9", "15");
  for (const std::string key : {"RE1", "RE9"}) {
    SCOPED_TRACE(key);
    auto r = rdmemo(s, log, doc(key));
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_FALSE(*r);
    // The two blocks are info and Discount; the failed reads added none.
    EXPECT_EQ(log.blocks().size(), 2u);
    auto w = tomemo(s, log, doc(key));
    ASSERT_TRUE(w) << w.error().message;
    EXPECT_FALSE(*w);
    expect_environment_kept();
  }
  EXPECT_EQ(on_disk("RE12"), kNote + kLog);
}

TEST_F(OverrideLogStoreTest, WritesOnlyAnOverrideAndCommitsItUnderAnyBuffering) {
  for (rt::Buffering mode :
       {rt::Buffering::None, rt::Buffering::OptimisticTable, rt::Buffering::PessimisticRow}) {
    SCOPED_TRACE(static_cast<int>(mode));
    ASSERT_TRUE(s.area("fisdoc")->set_buffering(mode));
    OverrideLog log;
    // The total sets updated but not savedpass, so the first tomemo must leave the memo alone.
    log.uinfo_total(*rt::Decimal::parse("40.5"));
    auto w = tomemo(s, log, doc("RE3"));
    ASSERT_TRUE(w) << w.error().message;
    EXPECT_FALSE(*w) << "only the total changed";
    EXPECT_EQ(on_disk("RE3"), kNote);

    // With a real override both flags are set, and the total remembered above is written along
    // with it.
    log.addcell("Scadenta", "tplata", "60 zile");
    w = tomemo(s, log, doc("RE3"));
    ASSERT_TRUE(w) << w.error().message;
    EXPECT_TRUE(*w);
    EXPECT_FALSE(s.area("fisdoc")->has_changes());
    expect_environment_kept();

    OverrideLog back;
    ASSERT_TRUE(rdmemo(s, back, doc("RE3")));
    EXPECT_EQ(back.info(), "40.50");
    EXPECT_EQ(back.cell("Scadenta", "tplata"), "60 zile");
    EXPECT_TRUE(on_disk("RE3").starts_with(kNote));

    // Clearing takes the memo back to kNote, so each buffering mode starts from the same text.
    auto c = clmemo(s, back, doc("RE3"));
    ASSERT_TRUE(c) << c.error().message;
    EXPECT_TRUE(*c);
    EXPECT_EQ(on_disk("RE3"), kNote);
    c = clmemo(s, back, doc("RE3"));
    ASSERT_TRUE(c);
    EXPECT_FALSE(*c) << "nothing left to remove";
    ASSERT_TRUE(s.area("fisdoc")->set_buffering(rt::Buffering::None));
  }
}

TEST_F(OverrideLogStoreTest, ClearingRemovesOnlyTheLogsBlocks) {
  OverrideLog log;
  ASSERT_TRUE(rdmemo(s, log, doc("RE12")));
  // A new log has the block info without rows. Clearing goes by the block's name, so the info text
  // in the memo goes and Admic_poz stays.
  OverrideLog only_info;
  auto c = clmemo(s, only_info, doc("RE12"));
  ASSERT_TRUE(c) << c.error().message;
  const std::string rest = on_disk("RE12");
  EXPECT_EQ(rest.find("info\\"), std::string::npos);
  EXPECT_NE(rest.find("Admic_poz\\"), std::string::npos);
  ASSERT_TRUE(clmemo(s, log, doc("RE12")));
  EXPECT_EQ(on_disk("RE12"), kNote);
  expect_environment_kept();
}

TEST_F(OverrideLogStoreTest, NamesWhatIsMissing) {
  OverrideLog log;
  struct Row {
    DocumentMemo d;
    int error;
  };
  // Each row has one wrong name and is otherwise valid, so find_header gets past its earlier
  // checks and fails at the intended one.
  const Row rows[] = {
      {{"nosuch", "notai", "nrdoc", rt::test::txt("RE12")}, rt::err::kAliasNotFound},
      {{"fisdoc", "nosuch", "nrdoc", rt::test::txt("RE12")}, rt::err::kFieldNotFound},
      {{"fisdoc", "notai", "nosuch", rt::test::txt("RE12")}, rt::err::kTagNotFound}};
  for (const Row& r : rows) {
    auto res = rdmemo(s, log, r.d);
    ASSERT_FALSE(res) << r.d.table << r.d.field << r.d.index;
    EXPECT_EQ(res.error().number, r.error) << res.error().message;
    std::string m = res.error().message;
    // Lowering the message lets the search succeed in whatever case the name is reported.
    for (char& ch : m) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_NE(m.find("nosuch"), std::string::npos) << m;
    expect_environment_kept();
  }
}

}  // namespace
}  // namespace shell

/*
 * Tests the log in memory, without a table: how operations map to block names, when the memo text
 * is changed, and that texts survive the way into the memo and back.
 */
#include "shell/rights/override_log.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

// Operations without a block of their own get their name in lower case with punctuation and blanks
// dropped: TRPB1V/2 becomes trpb1v2, while TRPB1V/1 and TRPB1V/3 share Admic_poz.
TEST(OverrideLog, BlockNames) {
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"lisfv_tplata", "Scadenta"}, {"frmfact.TBDISC.VALID", "Discount"},
      {"ADGLOBAL", "AdGlobal"},     {"detok_ag", "AdGlobal"},
      {"TRPB1V/1", "Admic_poz"},    {"TRPB1V/3", "Admic_poz"},
      {"TRPB1V/2", "trpb1v2"},      {"Op. \"X\"/y", "opxy"},
  };
  for (const auto& [op, block] : rows) EXPECT_EQ(OverrideLog::nm(op), block) << op;
}

// The total 1234.567 is kept as 1234.57, but without an override write_memo must return its
// argument unchanged.
TEST(OverrideLog, OnlyTheTotalChangedIsNotWritten) {
  OverrideLog log;
  log.uinfo_total(*rt::Decimal::parse("1234.567"));
  EXPECT_TRUE(log.updated);
  EXPECT_FALSE(log.savedpass);
  EXPECT_EQ(log.info(), "1234.57");
  EXPECT_EQ(log.write_memo("other text"), "other text");
  EXPECT_TRUE(log.notempty());
}

TEST(OverrideLog, HostileTextsRoundTripThroughTheMemo) {
  // The texts imitate cell borders, block marks and escapes. "%7E" comes back as itself only
  // because its "%" is escaped too, giving %257E.
  const std::vector<std::string> hostile = {
      "~",    ",",   "a~,~b", "line\r\nbreak", "Admic_poz/\r\n", "info\\\r\nx",
      "100%", "%7E", "",      "lone\rcr",      "lone\nlf"};
  OverrideLog log;
  log.uinfo_total(*rt::Decimal::parse("10"));
  for (size_t i = 0; i < hostile.size(); ++i) {
    // The index keeps the row names distinct and gives the empty text a name, "8".
    log.addcell("Admic_poz", hostile[i] + std::to_string(i), hostile[i]);
  }
  log.addcell("AdGlobal", "global", "5");
  const std::string memo = log.write_memo("Nota clientului\r\n");
  ASSERT_TRUE(memo.starts_with("Nota clientului\r\n"));

  OverrideLog back;
  back.read_memo(memo);
  // A fourth block or a missing one would mean that a mark inside a typed text was taken for a
  // real one.
  ASSERT_EQ(back.blocks().size(), 3u);
  EXPECT_EQ(back.info(), "10.00");
  for (size_t i = 0; i < hostile.size(); ++i)
    EXPECT_EQ(back.cell("Admic_poz", hostile[i] + std::to_string(i)), hostile[i]) << i;
  EXPECT_EQ(back.cell("AdGlobal", "global"), "5");
  EXPECT_EQ(back.clear_memo(memo), "Nota clientului\r\n");
}

TEST(OverrideLog, SecondOverrideOfAnArticleReplacesTheFirst) {
  OverrideLog log;
  log.addcell("Admic_poz", "ART1", "3");
  log.addcell("Admic_poz", "ART1", "7");
  ASSERT_EQ(log.block("Admic_poz")->rows.size(), 1u);
  EXPECT_EQ(log.cell("Admic_poz", "ART1"), "7");
  EXPECT_EQ(OverrideLog::block_text(*log.block("Admic_poz")),
            "Admic_poz\\\r\n~ART1~,~7~\r\nAdmic_poz/\r\n");
}

TEST(OverrideLog, ReadsBlocksOfAnOlderMemoAndSkipsOneWithoutEnd) {
  // The first line has a begin mark that does not start the line, and Scadenta has no end mark;
  // neither may become a block.
  const std::string memo =
      "free text info\\ in the middle\r\n"
      "info\\\r\n~vtfac~,~250.00~\r\ninfo/\r\n"
      "Admic_poz\\\r\n~ART1~,~marja 2~\r\n~ART2~,~marja 1~\r\nAdmic_poz/\r\n"
      "AdGlobal\\\r\n~glob~,~4~\r\nAdGlobal/\r\n"
      "Scadenta\\\r\n~x~,~never closed~\r\n";
  OverrideLog log;
  log.read_memo(memo);
  ASSERT_EQ(log.blocks().size(), 3u);
  EXPECT_EQ(log.info(), "250.00");
  EXPECT_EQ(log.cell("Admic_poz", "ART2"), "marja 1");
  EXPECT_EQ(log.cell("AdGlobal", "glob"), "4");
  EXPECT_EQ(log.block("Scadenta"), nullptr);

  // Rewriting replaces each block where it stands.
  log.addcell("AdGlobal", "glob", "6");
  // The changed AdGlobal cell set both flags, without which write_memo would return the old text.
  const std::string again = log.write_memo(memo);
  EXPECT_NE(again.find("AdGlobal\\\r\n~glob~,~6~\r\nAdGlobal/\r\n"), std::string::npos);
  EXPECT_EQ(again.find("~glob~,~4~"), std::string::npos);
  EXPECT_TRUE(again.starts_with("free text info\\ in the middle\r\n"));
}

TEST(OverrideLog, TranslateShowsHeadingsOverARule) {
  OverrideLog log;
  log.addcell("AdGlobal", "glob", "4");  // 4 + 1 + 8 = 13
  // The info block has no rows and so gives no text, which is why the memo starts with AdGlobal.
  const std::string memo = log.append_to("");
  EXPECT_EQ(log.translate(memo), "AdGlobal\r\n-------------\r\n~glob~,~4~\r\n");
}

}  // namespace
}  // namespace shell

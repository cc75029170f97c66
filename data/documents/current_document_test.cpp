/*
 * Checks the document key, the receipt note number, the lookups, the captured text and the
 * receipt-line texts on local tables, with no server. LocalCurrentDocument makes a fisdoc table
 * with three documents and an index on their key, and ReceiptLine makes a receipt line and the
 * article it points to. The tables are files in a temporary directory, opened in a session that
 * belongs to the test. Several tests read the record number afterwards, so the order in which
 * SetUp inserts rows is part of what they rely on.
 */
#include "data/documents/current_document.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace data {
namespace {

using rt::Value;

TEST(CurrentDocument, KeyAndReceiptNoteNumber) {
  // The key is two characters of type, two of fldo and the number right-aligned in seven: 1234
  // gets three blanks before it. A longer type such as tso is cut to ts.
  EXPECT_EQ((CurrentDocument{"va", "FA", 1234}.tmk()), "vaFA   1234");
  EXPECT_EQ((CurrentDocument{"tso", "AV", 7}.tmk()), "tsAV      7");
  struct Case {
    const char* ft;
    const char* fd;
    int nd;
    int64_t nir;
  };
  // In these cases the type gives the hundreds of millions (ts 1, ti 2, re 3), FA adds 10000000
  // and the document number is added last. So ti, FA, 9999999 gives 200000000 + 10000000 + 9999999
  // = 219999999.
  const Case cases[] = {{"ts", "AV", 15, 100000015},
                        {"tso", "FA", 15, 110000015},
                        {"ti", "FA", 9999999, 219999999},
                        {"re", "FA", 1, 310000001},
                        {"ti", "AV", 0, 200000000}};
  for (const auto& c : cases) EXPECT_EQ(nirnr(c.ft, c.fd, c.nd), c.nir) << c.ft << c.fd;
}

class LocalCurrentDocument : public tst::TempDirTest {
 protected:
  void SetUp() override {
    auto a = s_.create_table(dir().string() + "/fisdoc.dbf",
                             {{"fetr", 'C', 2}, {"fldo", 'C', 2}, {"nrdo", 'N', 7}});
    ASSERT_TRUE(a);
    // Records 1, 2 and 3 hold the numbers 5, 12 and 40; the recno checks below depend on this
    // order.
    for (int n : {5, 12, 40})
      ASSERT_TRUE(s_.insert_into("fisdoc", {{"fetr", Value::character("va")},
                                            {"fldo", Value::character("FA")},
                                            {"nrdo", Value::numeric(n)}}));
    rt::cdx::TagSpec tag;
    // This expression must build the same text as tmk(), including the width of seven, or a seek
    // by that key would miss rows that exist.
    tag.expression = "fetr+fldo+STR(nrdo,7)";
    tag.tag = "ffn";
    ASSERT_TRUE((*a)->index_on(tag));
    area_ = *a;
  }
  rt::Session s_;
  rt::WorkArea* area_ = nullptr;
};

TEST_F(LocalCurrentDocument, SeeksTheSessionsKeyInTheSelectedTable) {
  ASSERT_TRUE(area_->set_order("ffn"));
  // Without an environment the lookup is local: it seeks in the selected table, so a name that
  // belongs to no table does no harm.
  auto found = s_tmk(s_, nullptr, {"va", "FA", 12}, "ignored");
  ASSERT_TRUE(found) << found.error().message;
  EXPECT_TRUE(*found);
  EXPECT_EQ(area_->value("nrdo")->number().to_string(0), "12");
  auto missing = s_tmk(s_, nullptr, {"va", "FA", 13});
  ASSERT_TRUE(missing);
  EXPECT_FALSE(*missing);
}

TEST_F(LocalCurrentDocument, ANumberTheKeyCannotHoldIsRefusedInsteadOfFindingAnotherDocument) {
  // 1234567 is what remains of 12345678 when it is cut to seven digits, so a shortened key would
  // find this row.
  ASSERT_TRUE(s_.insert_into("fisdoc", {{"fetr", Value::character("va")},
                                        {"fldo", Value::character("FA")},
                                        {"nrdo", Value::numeric(1234567)}}));
  ASSERT_TRUE(area_->set_order("ffn"));
  auto found = s_tmk(s_, nullptr, {"va", "FA", 12345678});
  ASSERT_FALSE(found);
  EXPECT_NE(found.error().message.find("12345678"), std::string::npos);
  // Starts on the first key, number 5, so that a refused stmk which moved the record pointer would
  // show.
  ASSERT_TRUE(area_->go_top());
  EXPECT_FALSE(stmk(s_, false, {"va", "FA", 12345678}));
  EXPECT_EQ(area_->value("nrdo")->number().to_string(0), "5");
  // Seven digits are the most the key can hold, and they must still be found.
  auto kept = s_tmk(s_, nullptr, {"va", "FA", 1234567});
  ASSERT_TRUE(kept);
  EXPECT_TRUE(*kept);
}

TEST_F(LocalCurrentDocument, PositioningFollowsTheOrderAndIgnoresTopLocally) {
  ASSERT_TRUE(area_->set_order("ffn"));
  // Locally the option does not send the pointer to the top: the seek lands on record 3, which
  // holds 40.
  ASSERT_TRUE(stmk(s_, false, {"va", "FA", 40}, "/top"));
  EXPECT_EQ(area_->recno(), 3);
  // With no order set there is no key to seek by, and the call moves from record 3 to the first
  // record.
  ASSERT_TRUE(area_->set_order(""));
  ASSERT_TRUE(stmk(s_, false, {"va", "FA", 40}));
  EXPECT_EQ(area_->recno(), 1);
}

TEST_F(LocalCurrentDocument, TheServerBackEndGoesToTheTopOrSeeksOnlyUnderFfn) {
  ASSERT_TRUE(area_->set_order("ffn"));
  ASSERT_TRUE(area_->go(2));
  // The new cursor becomes the selected area, so the alias check below proves that stmk selected
  // fisdoc by the name in brackets.
  ASSERT_TRUE(s_.create_cursor("other", "x N(1)"));
  ASSERT_TRUE(stmk(s_, true, {"va", "FA", 40}, "[fisdoc]/top"));
  EXPECT_EQ(s_.alias(), "FISDOC");
  EXPECT_EQ(area_->recno(), 1);
  ASSERT_TRUE(stmk(s_, true, {"va", "FA", 40}));
  EXPECT_EQ(area_->recno(), 3);
  // With the order off and no option given, the server variant must leave the pointer on record 2.
  ASSERT_TRUE(area_->set_order(""));
  ASSERT_TRUE(area_->go(2));
  ASSERT_TRUE(stmk(s_, true, {"va", "FA", 40}));
  EXPECT_EQ(area_->recno(), 2);
}

TEST_F(LocalCurrentDocument, ALocalCommandRunsWithoutItsLineEnds) {
  lib::ScriptedMessages messages;
  CommandRunner r{s_, messages};
  // The command is spread over three lines; it can only change record 1 from 5 to 99 if the line
  // ends are taken out before it runs.
  EXPECT_TRUE(docm(r, "update fisdoc\r\n set nrdo = 99\r\n where nrdo = 5", {}, "Actualizare"));
  ASSERT_TRUE(area_->go(1));
  EXPECT_EQ(area_->value("nrdo")->number().to_string(0), "99");
}

TEST_F(LocalCurrentDocument, CapturedTextComesBackExactlyAndAgainFromTheLastFile) {
  ASSERT_TRUE(area_->set_order("ffn"));
  const int selected = s_.selected();
  Stto stto;
  const std::string file = dir().string() + "/cm.txt";
  ASSERT_TRUE(stto.start(s_, file));
  stto.write("select *\n");
  stto.write("  from fisdoc");
  auto text = stto.finish(s_);
  ASSERT_TRUE(text) << text.error().message;
  EXPECT_EQ(*text, "select *\n  from fisdoc");
  EXPECT_EQ(s_.selected(), selected);
  // The text also stays in the txt field of the stto_tmp cursor, which remains open until close.
  EXPECT_EQ(s_.area("stto_tmp")->value("txt")->text(), *text);
  // A second finish with no new start reads the last file again and must give the same text.
  auto again = stto.finish(s_);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *text);
  stto.close(s_);
  EXPECT_FALSE(s_.used("stto_tmp"));
}

// Receipt 7 has one line, for article 300, and the article row supplies the name, the second name
// and the unit. The lookups under test must follow that chain from mtran to mfma.
class ReceiptLine : public tst::TempDirTest {
 protected:
  void SetUp() override {
    auto t = s_.create_table(
        dir().string() + "/mtran.dbf",
        {{"nrdo", 'N', 7}, {"artnr", 'N', 8}, {"cant", 'N', 12, 3}, {"prun", 'N', 14, 4}});
    ASSERT_TRUE(t);
    ASSERT_TRUE(s_.insert_into("mtran", {{"nrdo", Value::numeric(7)},
                                         {"artnr", Value::numeric(300)},
                                         {"cant", Value::numeric(*rt::Decimal::parse("2.5"))},
                                         {"prun", Value::numeric(*rt::Decimal::parse("1.25"))}}));
    rt::cdx::TagSpec manrd;
    manrd.expression = "nrdo";
    manrd.tag = "manrd";
    ASSERT_TRUE((*t)->index_on(manrd));
    auto m = s_.create_table(
        dir().string() + "/mfma.dbf",
        {{"artnr", 'N', 8}, {"dema", 'C', 20}, {"cath", 'C', 10}, {"unma", 'C', 5}});
    ASSERT_TRUE(m);
    ASSERT_TRUE(s_.insert_into("mfma", {{"artnr", Value::numeric(300)},
                                        {"dema", Value::character("Ciment")},
                                        {"cath", Value::character("CEM II")},
                                        {"unma", Value::character("kg")}}));
    rt::cdx::TagSpec artnr;
    artnr.expression = "artnr";
    artnr.tag = "artnr";
    ASSERT_TRUE((*m)->index_on(artnr));
  }
  rt::Session s_;
};

TEST_F(ReceiptLine, APrimaryReceiptsLineAndArticleMakeTheInfoText) {
  auto info = retinfo(s_, "RP", 7);
  ASSERT_TRUE(info) << info.error().message;
  // The padded names are trimmed, the quantity 2.5 is written with three decimals and the price
  // 1.25 with four, as many as their fields have.
  EXPECT_EQ(*info, "> [Ciment CEM II]\t2.500\tkg\t/1.2500 lei");
  EXPECT_EQ(fianr(s_, "RP", 7)->number().to_string(0), "300");
  EXPECT_EQ(*fiunma(s_, "RP", 7), "kg");
}

TEST_F(ReceiptLine, AnotherFormOrAMissingLineGivesTheEmptyValue) {
  EXPECT_EQ(*retinfo(s_, "FA", 7), "");
  EXPECT_EQ(*fidema(s_, "FA", 7), "");
  EXPECT_EQ(fianr(s_, "FA", 7)->number().to_string(0), "0");
  EXPECT_EQ(ficant(s_, "RP", 8)->number().to_string(0), "0");
  EXPECT_EQ(*fiunma(s_, "RP", 8), "");
}

}  // namespace
}  // namespace data

/*
 * Tests the procedures on two table files in a temporary folder, and the expression and index
 * checks without them. The fixture leaves art selected, since several procedures act on the
 * selected area. Tests of opening and closing also compare the selected area before and after.
 */
#include "data/records/selection_procs.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/temp_dir.h"

namespace data {
namespace {

using rt::Value;

class SelectionProcs : public tst::TempDirTest {
 protected:
  // In art the record number and artnr are equal, 1 to 5, so a filter on artnr picks known
  // records. grp stays empty; it serves as a relation target and as a second area to select.
  void SetUp() override {
    auto a = session_.create_table(file("art.dbf"),
                                   {{"artnr", 'N', 8}, {"lot", 'C', 8}, {"nrdo", 'N', 7}});
    ASSERT_TRUE(a);
    for (int i = 1; i <= 5; ++i) {
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE((*a)->replace({{"artnr", Value::numeric(i)}}));
    }
    auto b = session_.create_table(file("grp.dbf"), {{"artnr", 'N', 8}});
    ASSERT_TRUE(b);
    ASSERT_TRUE(session_.select("art"));
  }
  rt::WorkArea& art() { return *session_.area("art"); }
  rt::Session session_;
};

TEST_F(SelectionProcs, InvertFlipsTheMarksOfTheFilteredRowsOnly) {
  ASSERT_TRUE(art().go(2));
  ASSERT_TRUE(art().delete_records());
  ASSERT_TRUE(art().set_filter("artnr <= 3"));
  ASSERT_TRUE(art().go(3));
  ASSERT_TRUE(invert(session_));
  EXPECT_EQ(art().recno(), 3);
  ASSERT_TRUE(art().set_filter(""));
  std::string marks;
  for (int r = 1; r <= 5; ++r) {
    ASSERT_TRUE(art().go(r));
    marks += art().deleted() ? '*' : '.';
  }
  // Records 1 and 3 gain a mark and record 2 loses the one it had; 4 and 5 lie outside the filter
  // and keep theirs unset.
  EXPECT_EQ(marks, "*.*..");
}

TEST_F(SelectionProcs, ClrlckLeavesTheCurrentRecord) {
  ASSERT_TRUE(art().go(3));
  ASSERT_TRUE(clrlck(session_));
  EXPECT_EQ(art().recno(), 2);
  ASSERT_TRUE(art().go(1));
  ASSERT_TRUE(clrlck(session_));
  // Both ways end on 2: back from 3, and forward from 1, where no step back is possible.
  EXPECT_EQ(art().recno(), 2);
}

TEST_F(SelectionProcs, RelationsAreAddedOnceAndCounted) {
  EXPECT_TRUE(norelated(session_, "grp"));
  ASSERT_TRUE(setrela(session_, "artnr", "grp"));
  // Another expression and another letter case, but the same target, so this call adds nothing.
  ASSERT_TRUE(setrela(session_, "artnr+1", "GRP"));
  EXPECT_FALSE(norelated(session_, "GRP"));
  EXPECT_EQ(targetsnr(session_, "art"), 1);
  EXPECT_EQ(art().relations()[0].expression, "artnr");
}

TEST_F(SelectionProcs, FieldsOfOpenAndClosedTables) {
  EXPECT_TRUE(havefield(session_, "art", "LOT"));
  EXPECT_FALSE(havefield(session_, "art", "dema"));
  EXPECT_EQ(*fldlst(session_, "art", "lot"), "artnr,nrdo");
  EXPECT_EQ(*fldlst(session_, "art", "artnr,LOT,nrdo"), "");
  // With everything closed, hasfield has to open art from the folder itself; the checks below show
  // that it closes it again.
  session_.close_all();
  const int selected = session_.selected();
  auto has = hasfield(session_, dir().string() + "/", "art", "nrdo");
  ASSERT_TRUE(has) << has.error().message;
  EXPECT_TRUE(*has);
  EXPECT_FALSE(session_.used("art"));
  EXPECT_EQ(session_.selected(), selected);
  // A table file that does not exist gives an error rather than the answer false.
  EXPECT_FALSE(hasfield(session_, dir().string() + "/", "lipsa", "x").is_ok());
}

TEST_F(SelectionProcs, CclAndDbfKeepTheSelectedArea) {
  ASSERT_TRUE(session_.select("grp"));
  EXPECT_EQ(dbf_(session_, "art"), "art.dbf");
  EXPECT_TRUE(ccl(session_, "art"));
  EXPECT_FALSE(ccl(session_, "art"));
  EXPECT_EQ(session_.alias(), "GRP");
}

TEST(AddAli, QualifiesTheFieldsAnExpressionUses) {
  const std::vector<std::string> tran = {"fetr", "fldo", "nrdo", "nr", "artnr", "lot", "lp", "tl"};
  // NR also ends ARTNR, but it does not stand there as a name of its own, so ARTNR is still
  // qualified.
  EXPECT_EQ(addali("str(artnr,8)+lot", tran, "tran"), "STR(TRAN.ARTNR,8)+TRAN.LOT");
  EXPECT_EQ(addali("fetr+fldo+str(nrdo,7)", tran, "tran"), "TRAN.FETR+TRAN.FLDO+STR(TRAN.NRDO,7)");
  // NR is used on its own and inside NRDO: left alone.
  EXPECT_EQ(addali("str(nrdo,7)+str(nr,3)", tran, "tran"), "STR(TRAN.NRDO,7)+STR(NR,3)");
  EXPECT_EQ(addali("tl+str(lp,5)", tran, "tran"), "TRAN.TL+STR(TRAN.LP,5)");
  // NRDO already has a qualifier, so the expression is only upper-cased.
  EXPECT_EQ(addali("fisdoc.nrdo", tran, "tran"), "FISDOC.NRDO");
}

TEST(Vfidx, TheIndexMustBeAtLeastAsNewAsTheLines) {
  tst::TempDir d;
  const std::string f = d.path().string() + "/";
  EXPECT_FALSE(vfidx(f, f));
  std::ofstream(f + "tran.dbf") << "x";
  EXPECT_FALSE(vfidx(f, f));
  std::ofstream(f + "fisai.cdx") << "x";
  EXPECT_TRUE(vfidx(f, f));
  // Moves the data file five seconds past the index, which makes the index out of date without
  // waiting.
  std::filesystem::last_write_time(
      f + "tran.dbf", std::filesystem::last_write_time(f + "fisai.cdx") + std::chrono::seconds(5));
  EXPECT_FALSE(vfidx(f, f));
}

}  // namespace
}  // namespace data

/*
 * Checks the captions, styles and choices against real table files in two temporary folders, one
 * for data and one for the firm. Each test writes its files before constructing ReindexChoice,
 * because the rows are counted only in the constructor.
 */
#include "data/sql/local_maintenance/reindex_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/dbf/table.h"
#include "testing/temp_dir.h"

namespace sql {
namespace {

class ReindexChoiceTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir() / "data");
    std::filesystem::create_directories(dir() / "firm");
  }
  std::string dpath() const { return (dir() / "data").string() + "/"; }
  std::string ppath() const { return (dir() / "firm").string() + "/"; }
  // Only the number of records matters to the boxes, so one short column and blank records are
  // enough.
  void table(const std::string& path, int rows) {
    auto t = rt::dbf::Table::create(path, {{"A", 'C', 4, 0}});
    ASSERT_TRUE(t) << t.error().message;
    for (int i = 0; i < rows; ++i) {
      rt::dbf::Record r = (*t)->blank();
      ASSERT_TRUE((*t)->append(r));
    }
  }
  const ReindexBox& box(const ReindexChoice& c, const std::string& table) {
    for (const ReindexBox& b : c.boxes())
      if (b.table == table) return b;
    // An unknown name marks the test as failed but still returns a valid reference, so the
    // remaining checks can run.
    ADD_FAILURE() << table;
    return c.boxes().front();
  }
};

TEST_F(ReindexChoiceTest, PresentTablesShowTheirRowsAndMissingOnesAreGreyAndNeverChosen) {
  table(dpath() + "stoc.dbf", 2);
  table(dpath() + "valuta.dbf", 0);
  table(ppath() + "fetr.dbf", 1);
  table(ppath() + "tran.dbf", 3);  // the lines belong to the data folder: missing there
  table(dpath() + "doc.dbf", 5);   // doc belongs to the firm folder
  // The file exists but does not open as a table, so it must look the same as a missing one.
  std::ofstream(dpath() + "cli.dbf") << "no table";

  const ReindexChoice c(dpath(), ppath());
  ASSERT_EQ(c.boxes().size(), 44u);
  struct Case {
    const char* table;
    const char* caption;
    bool bold, grey, chosen;
  };
  // valuta separates empty from missing: zero rows is plain text but still chosen. tran and doc
  // exist only in the wrong folder and must count as missing.
  for (const Case& k : {Case{"stoc", "stoc [2]", true, false, true},
                        Case{"valuta", "valuta [0]", false, false, true},
                        Case{"fetr", "FETR [1]", true, false, true},
                        Case{"tran", "tran ( nu exista )", false, true, false},
                        Case{"doc", "DOC ( nu exista )", false, true, false},
                        Case{"cli", "cli ( nu exista )", false, true, false},
                        Case{"surub", "surub ( nu exista )", false, true, false}}) {
    SCOPED_TRACE(k.table);
    const ReindexBox& b = box(c, k.table);
    EXPECT_EQ(b.caption, k.caption);
    EXPECT_EQ(b.bold, k.bold);
    EXPECT_EQ(b.grey, k.grey);
    EXPECT_EQ(b.chosen, k.chosen);
  }
  EXPECT_TRUE(c.all());
  // The two names differ only by the underscore, yet their captions "FETR" and "fetr_" send them
  // to different folders.
  EXPECT_EQ(box(c, "fetr").folder, 'p');
  EXPECT_EQ(box(c, "fetr_").folder, 'd');
}

TEST_F(ReindexChoiceTest, UntickingAllThenOneBoxChoosesThatTableOnly) {
  table(dpath() + "stoc.dbf", 1);
  table(dpath() + "tran.dbf", 1);
  ReindexChoice c(dpath(), ppath());
  c.set_all(false);
  EXPECT_TRUE(c.set("tran", true));
  EXPECT_FALSE(c.set("surub", true));  // missing: stays off
  EXPECT_EQ(c.choice("tran"), 1);
  EXPECT_EQ(c.choice("stoc"), 0);
  // A missing table is still known to the window, so it answers 0, while an unknown name answers
  // nothing.
  EXPECT_EQ(c.choice("surub"), 0);
  EXPECT_EQ(c.choice("nosuch"), std::nullopt);
  // Ticking everything again must bring back stoc but still pass over surub, which has no file.
  c.set_all(true);
  EXPECT_EQ(c.choice("stoc"), 1);
  EXPECT_EQ(c.choice("surub"), 0);
}

}  // namespace
}  // namespace sql

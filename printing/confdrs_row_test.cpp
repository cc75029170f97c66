// The print configuration rows the printing windows read and write.
#include "printing/confdrs_row.h"

#include <gtest/gtest.h>

#include "printing/test_print_config.h"
#include "testing/temp_dir.h"

namespace printing {
namespace {

// Opens the configuration table in a temporary folder for each test. Members are destroyed in
// reverse order, so session goes before dir.
class ConfdrsRowTest : public ::testing::Test {
 protected:
  void SetUp() override { test::open_confdrs(session, dir.path().string()); }
  tst::TempDir dir;
  rt::Session session;
};

TEST_F(ConfdrsRowTest, RowsAreFoundByTrimmedFormAndType) {
  test::add_confdrs(session, test::confdrs_row("FA", " ", "lisfv", "win", 2));
  test::add_confdrs(session, test::confdrs_row("FA", "b", "lisfvb", "LPT2"));
  test::add_confdrs(session, test::confdrs_row("BO", "", "lisbod", "LPT1"));
  // A null rfile means that no row may be found. " FA" with " b" must reach the row "FA"/"b",
  // because both sides are trimmed, while "fa" must miss, because case counts.
  struct Case {
    const char *form, *tipd, *rfile;
  } cases[] = {{"FA", "", "lisfv"},
               {" FA", " b", "lisfvb"},
               {"BO", " ", "lisbod"},
               {"fa", "", nullptr},
               {"AV", "", nullptr}};
  for (const Case& c : cases) {
    auto r = read_confdrs(session, "confdrs", c.form, c.tipd);
    ASSERT_TRUE(r) << r.error().message;
    if (!c.rfile) {
      EXPECT_FALSE(r->has_value()) << c.form;
      continue;
    }
    ASSERT_TRUE(r->has_value()) << c.form << c.tipd;
    EXPECT_EQ((*r)->rfile, c.rfile);
  }
  // Two rows share the form "FA", so the 2 copies confirm that the blank type picked the first of
  // them and not the "b" row.
  EXPECT_EQ((*read_confdrs(session, "confdrs", "FA", ""))->nrex, 2);
}

TEST_F(ConfdrsRowTest, WritingReplacesTheRowOfItsFormAndTypeOnly) {
  test::add_confdrs(session, test::confdrs_row("FA", "", "lisfv", "win"));
  test::add_confdrs(session, test::confdrs_row("AV", "", "lisav", "win"));
  // It has the same form and type as the first row, so the write must land there and the count
  // below stays at 2.
  ConfdrsRow changed = test::confdrs_row("FA", "", "lisfv5", "LPT1", 3);
  changed.mxpoz = 12;
  changed.duplex = true;
  ASSERT_TRUE(write_confdrs(session, "confdrs", changed));
  EXPECT_EQ(session.area("confdrs")->reccount(), 2u);
  auto fa = *read_confdrs(session, "confdrs", "FA", "");
  EXPECT_EQ(fa->rfile, "lisfv5");
  EXPECT_EQ(fa->port, "LPT1");
  EXPECT_EQ(fa->nrex, 3);
  EXPECT_EQ(fa->mxpoz, 12);
  EXPECT_TRUE(fa->duplex);
  EXPECT_EQ((*read_confdrs(session, "confdrs", "AV", ""))->rfile, "lisav");
}

TEST_F(ConfdrsRowTest, ADeletedRowIsNotTheFormsRow) {
  test::add_confdrs(session, test::confdrs_row("CH", "", "lisch_old", "win"));
  rt::WorkArea* a = session.area("confdrs");
  ASSERT_TRUE(a->go(1));
  ASSERT_TRUE(a->delete_records());
  // The deleted row still takes up record 1, so the write that follows has to append: 1 + 1 gives
  // the count of 2.
  EXPECT_FALSE(read_confdrs(session, "confdrs", "CH", "")->has_value());
  ASSERT_TRUE(write_confdrs(session, "confdrs", test::confdrs_row("CH", "", "lisch", "win")));
  EXPECT_EQ(a->reccount(), 2u);
  EXPECT_EQ((*read_confdrs(session, "confdrs", "CH", ""))->rfile, "lisch");
}

TEST(ConfdrsRow, AClosedConfigurationIsAnError) {
  // No area is open in this session, so both calls must fail instead of reporting a row that is
  // merely absent.
  rt::Session session;
  EXPECT_FALSE(read_confdrs(session, "confdrs", "FA", ""));
  EXPECT_FALSE(write_confdrs(session, "confdrs", ConfdrsRow{}));
}

}  // namespace
}  // namespace printing

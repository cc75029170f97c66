// The print configuration rows the printing windows read and write.
#include "printing/config/print_config_row.h"

#include <gtest/gtest.h>

#include "printing/config/test_print_config_rows.h"
#include "testing/temp_dir.h"

namespace printing {
namespace {

// The folder is declared before the session, and members are destroyed in reverse order, so the
// session goes while its folder still exists.
class PrintConfigRowTest : public ::testing::Test {
 protected:
  // Each test starts with an empty `confdrs`, open under that alias, and adds the rows it needs.
  void SetUp() override { dialog_test::open_config(session, dir.path().string()); }
  tst::TempDir dir;
  rt::Session session;
};

TEST_F(PrintConfigRowTest, RowsAreFoundByTrimmedFormAndType) {
  // Stored with a blank type and looked up below with an empty one: the two count as the same key.
  dialog_test::add_config_row(session, dialog_test::config_row("FA", " ", "lisfv", "win", 2));
  dialog_test::add_config_row(session, dialog_test::config_row("FA", "b", "lisfvb", "LPT2"));
  dialog_test::add_config_row(session, dialog_test::config_row("BO", "", "lisbod", "LPT1"));
  // A null `rfile` means no row is expected. Surrounding blanks are ignored but case is not: " FA"
  // with " b" finds "lisfvb", while "fa" finds nothing.
  struct Case {
    const char *form, *tipd, *rfile;
  } cases[] = {{"FA", "", "lisfv"},
               {" FA", " b", "lisfvb"},
               {"BO", " ", "lisbod"},
               {"fa", "", nullptr},
               {"AV", "", nullptr}};
  for (const Case& c : cases) {
    auto r = read_print_config_row(session, "confdrs", c.form, c.tipd);
    ASSERT_TRUE(r) << r.error().message;
    if (!c.rfile) {
      // A missing row is a successful result holding an empty optional, not an error.
      EXPECT_FALSE(r->has_value()) << c.form;
      continue;
    }
    ASSERT_TRUE(r->has_value()) << c.form << c.tipd;
    EXPECT_EQ((*r)->rfile, c.rfile);
  }
  EXPECT_EQ((*read_print_config_row(session, "confdrs", "FA", ""))->nrex, 2);
}

TEST_F(PrintConfigRowTest, WritingReplacesTheRowOfItsFormAndTypeOnly) {
  dialog_test::add_config_row(session, dialog_test::config_row("FA", "", "lisfv", "win"));
  dialog_test::add_config_row(session, dialog_test::config_row("AV", "", "lisav", "win"));
  // Same form and type as the first row, so it is replaced in place and the count stays at 2.
  PrintConfigRow changed = dialog_test::config_row("FA", "", "lisfv5", "LPT1", 3);
  changed.mxpoz = 12;
  changed.duplex = true;
  ASSERT_TRUE(write_print_config_row(session, "confdrs", changed));
  EXPECT_EQ(session.area("confdrs")->reccount(), 2u);
  auto fa = *read_print_config_row(session, "confdrs", "FA", "");
  EXPECT_EQ(fa->rfile, "lisfv5");
  EXPECT_EQ(fa->port, "LPT1");
  EXPECT_EQ(fa->nrex, 3);
  EXPECT_EQ(fa->mxpoz, 12);
  EXPECT_TRUE(fa->duplex);
  EXPECT_EQ((*read_print_config_row(session, "confdrs", "AV", ""))->rfile, "lisav");
}

TEST_F(PrintConfigRowTest, ADeletedRowIsNotTheFormsRow) {
  dialog_test::add_config_row(session, dialog_test::config_row("CH", "", "lisch_old", "win"));
  rt::WorkArea* a = session.area("confdrs");
  ASSERT_TRUE(a->go(1));
  ASSERT_TRUE(a->delete_records());
  EXPECT_FALSE(read_print_config_row(session, "confdrs", "CH", "")->has_value());
  ASSERT_TRUE(write_print_config_row(session, "confdrs",
                                     dialog_test::config_row("CH", "", "lisch", "win")));
  // The deleted record still counts and is not reused: the write adds a second one.
  EXPECT_EQ(a->reccount(), 2u);
  EXPECT_EQ((*read_print_config_row(session, "confdrs", "CH", ""))->rfile, "lisch");
}

TEST(PrintConfigRow, AClosedConfigurationIsAnError) {
  rt::Session session;
  // With no work area under the alias, both calls return an error, unlike a row that is merely
  // missing.
  EXPECT_FALSE(read_print_config_row(session, "confdrs", "FA", ""));
  EXPECT_FALSE(write_print_config_row(session, "confdrs", PrintConfigRow{}));
}

}  // namespace
}  // namespace printing

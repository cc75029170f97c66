// The receipt form's print configuration row.
#include "printing/dialogs/lischcfg.h"

#include <gtest/gtest.h>

#include "printing/config/test_print_config_rows.h"
#include "testing/temp_dir.h"

namespace printing {
namespace {

// Gives each test an empty configuration in its own folder. The session is declared after the
// folder, so it is destroyed first, while its files still exist.
class LischcfgTest : public ::testing::Test {
 protected:
  void SetUp() override { dialog_test::open_config(session, dir.path().string()); }
  tst::TempDir dir;
  rt::Session session;
};

TEST_F(LischcfgTest, EditsTheReceiptFormRowOnly) {
  // The FA row is a bystander: it must keep its port when the CH row is saved.
  dialog_test::add_config_row(session, dialog_test::config_row("FA", "", "lisfv", "win"));
  dialog_test::add_config_row(session, dialog_test::config_row("CH", "", "lisch", "LPT1"));
  Lischcfg cfg(session);
  ASSERT_TRUE(cfg.load());
  EXPECT_EQ(cfg.row.rfile, "lisch");
  cfg.row.port = "LPT2";
  cfg.row.nrex = 2;
  ASSERT_TRUE(cfg.save());
  auto ch = *read_print_config_row(session, "confdrs", "CH", "");
  EXPECT_EQ(ch->port, "LPT2");
  EXPECT_EQ(ch->nrex, 2);
  EXPECT_EQ((*read_print_config_row(session, "confdrs", "FA", ""))->port, "win");
  // Still two rows, so saving replaced the CH row and did not append another.
  EXPECT_EQ(session.area("confdrs")->reccount(), 2u);
}

TEST_F(LischcfgTest, WithoutARowANewOneIsMadeOnSaving) {
  Lischcfg cfg(session);
  // A missing row is no failure: load() succeeds with the form and the port "win" filled in.
  ASSERT_TRUE(cfg.load());
  EXPECT_EQ(cfg.row.fldo, "CH");
  EXPECT_EQ(cfg.row.port, "win");
  EXPECT_EQ(session.area("confdrs")->reccount(), 0u);  // loading writes nothing
  cfg.row.rfile = "lisch";
  ASSERT_TRUE(cfg.save());
  EXPECT_EQ((*read_print_config_row(session, "confdrs", "CH", ""))->rfile, "lisch");
}

}  // namespace
}  // namespace printing

// The invoice print configuration: the guarded boxes and what it writes on closing.
#include "printing/config/lfvcfg.h"

#include <gtest/gtest.h>

#include <fstream>

#include "printing/config/test_lfvcfg.h"

namespace printing {
namespace {

using rt::Value;

// "Parola incorecta.." shown until a key is pressed.
const std::string kRefused = std::string("Parola incorecta..") + std::string(lib::kPressAKey);

// The fixture refuses passwords until a test sets password_given.
class LfvcfgTest : public dialog_test::LfvcfgFixture {};

TEST_F(LfvcfgTest, ARefusedPasswordKeepsTheClientInformationSwitch) {
  Lfvcfg cfg(services());
  ASSERT_TRUE(cfg.load("FA", ""));
  // The click asks for true but must return the old value, false, and the configuration must not
  // run.
  EXPECT_FALSE(cfg.icli_click(true));
  EXPECT_FALSE(cfg.lfv_icli());
  EXPECT_EQ(infocli.runs, 0);
  // Exactly one question is expected, under the operation name of this box and not that of the
  // markup box.
  ASSERT_EQ(asked, std::vector<std::string>{"lfv_icliv"});
  EXPECT_EQ(shown.texts("ww"), std::vector<std::string>{kRefused});
}

TEST_F(LfvcfgTest, AGivenPasswordSetsTheSwitchAndOpensTheClientFields) {
  password_given = true;
  Lfvcfg cfg(services());
  ASSERT_TRUE(cfg.load("FA", ""));
  EXPECT_TRUE(cfg.icli_click(true));
  EXPECT_EQ(infocli.runs, 1);
  // Switching off is guarded in the same way as switching on and also runs the configuration,
  // which brings the count to 2.
  EXPECT_FALSE(cfg.icli_click(false));
  EXPECT_EQ(infocli.runs, 2);
  EXPECT_TRUE(shown.texts("ww").empty());
}

TEST_F(LfvcfgTest, TheMarkupDialogOpensWithTheSwitchAsBeforeTheClick) {
  Lfvcfg cfg(services());
  ASSERT_TRUE(cfg.load("FA", ""));
  EXPECT_FALSE(cfg.rad_click());  // refused: back as it was
  EXPECT_TRUE(restrad.seen.empty());
  ASSERT_EQ(asked, std::vector<std::string>{"lfvcfg"});
  password_given = true;
  // The test dialog flips the switch and records in seen what it found on opening. The first run
  // finds false and leaves true; the second finds true and leaves false, so seen ends as {false,
  // true}.
  EXPECT_TRUE(cfg.rad_click());
  EXPECT_EQ(restrad.seen, std::vector<bool>{false});
  EXPECT_FALSE(cfg.rad_click());
  EXPECT_EQ(restrad.seen, (std::vector<bool>{false, true}));
  // Of the three clicks only the first was refused, so one message is expected.
  EXPECT_EQ(shown.texts("ww"), std::vector<std::string>{kRefused});
}

TEST_F(LfvcfgTest, ClosingWritesTheRowAndBothOptionFiles) {
  password_given = true;
  {
    // The inner block destroys this object before the checks, which then rest on the files and the
    // table alone.
    Lfvcfg cfg(services());
    ASSERT_TRUE(cfg.load("FA", ""));
    EXPECT_EQ(cfg.row.rfile, "lisfv");
    EXPECT_EQ(cfg.row.nrex, 2);
    cfg.row.rfile = "lisfv5";
    cfg.row.port = "LPT2";
    cfg.set_lfv_preg(true);
    cfg.icli_click(true);
    // The dialog turns rad_rad from false to true here; the file is checked for it below.
    cfg.rad_click();
    cfg.set_rad_cnota(true);
    ASSERT_TRUE(cfg.close());
  }
  ASSERT_TRUE(std::filesystem::exists(firm / "wlfv.mem"));
  ASSERT_TRUE(std::filesystem::exists(data / "wrad.mem"));
  const auto lfv = file_vars(firm / "wlfv.mem");
  EXPECT_TRUE(option_flag(lfv, "lfv_preg"));
  EXPECT_TRUE(option_flag(lfv, "lfv_icli"));
  EXPECT_EQ(option_var(lfv, "rad_rad"), nullptr);  // each prefix in its own file
  const auto rad = file_vars(data / "wrad.mem");
  EXPECT_TRUE(option_flag(rad, "rad_rad"));
  EXPECT_TRUE(option_flag(rad, "rad_cnota"));
  // Nothing in this test sets rad_glob, yet it is in the file, because close() saves the whole
  // group and not just the changed switches.
  ASSERT_NE(option_var(rad, "rad_glob"), nullptr);
  EXPECT_EQ(option_var(lfv, "lfv_glob"), nullptr);

  auto row = *read_print_config_row(session, "confdrs", "FA", "");
  EXPECT_EQ(row->rfile, "lisfv5");
  EXPECT_EQ(row->port, "LPT2");
  // The changed row keeps its form and type, so it replaces the existing record and the count
  // stays at 1.
  EXPECT_EQ(session.area("confdrs")->reccount(), 1u);

  Lfvcfg again(services());  // the next opening reads what was written
  ASSERT_TRUE(again.load("FA", ""));
  EXPECT_TRUE(again.lfv_preg());
  EXPECT_TRUE(again.lfv_icli());
  EXPECT_TRUE(again.rad_rad());
  EXPECT_EQ(again.row.port, "LPT2");
}

TEST_F(LfvcfgTest, OptionsItDoesNotShowAreWrittenBackAsTheyWere) {
  // Neither variable is among the starting values of load(), so they can reach the rewritten file
  // only by being restored into the group and saved with it.
  std::vector<rt::mem::Variable> kept{{"lfv_rfile", Value::character("lfvx")},
                                      {"lfv_pdelegat", Value::logical(true)}};
  ASSERT_TRUE(shell::rwmem(kept, "lfv", 1, firm.string()));
  // load() starts rad_glob at 0, so this value also shows that the one in the file wins over the
  // starting value.
  std::vector<rt::mem::Variable> rad{{"rad_glob", Value::numeric(rt::Decimal::from_units(125, 1))}};
  ASSERT_TRUE(shell::rwmem(rad, "rad", 1, data.string()));
  Lfvcfg cfg(services());
  ASSERT_TRUE(cfg.load("FA", ""));
  ASSERT_TRUE(cfg.close());
  const auto lfv = file_vars(firm / "wlfv.mem");
  ASSERT_NE(option_var(lfv, "lfv_rfile"), nullptr);
  EXPECT_EQ(option_var(lfv, "lfv_rfile")->text(), "lfvx");
  EXPECT_TRUE(option_flag(lfv, "lfv_pdelegat"));
  const auto back = file_vars(data / "wrad.mem");
  ASSERT_NE(option_var(back, "rad_glob"), nullptr);
  EXPECT_EQ(option_var(back, "rad_glob")->number(), rt::Decimal::from_units(125, 1));
}

TEST_F(LfvcfgTest, AFormWithoutARowGetsOneOnClosing) {
  Lfvcfg cfg(services());
  // The table has a row for "FA" with a blank type but none for "b", so load() hands out an empty
  // row carrying just that form and type.
  ASSERT_TRUE(cfg.load("FA", "b"));
  EXPECT_EQ(cfg.row.fldo, "FA");
  EXPECT_EQ(cfg.row.rfile, "");
  cfg.row.rfile = "lisfvb";
  ASSERT_TRUE(cfg.close());
  EXPECT_EQ((*read_print_config_row(session, "confdrs", "FA", "b"))->rfile, "lisfvb");
  // The row with the blank type must be untouched, which shows that closing appended a row and did
  // not overwrite its neighbour.
  EXPECT_EQ((*read_print_config_row(session, "confdrs", "FA", ""))->rfile, "lisfv");
}

TEST_F(LfvcfgTest, ADamagedOptionFileIsNamedAndLoadsNothing) {
  {
    std::ofstream f(firm / "wlfv.mem", std::ios::binary);
    // The file exists but cannot be parsed, which must fail, unlike a file that is simply absent.
    f << "not a memory file";
  }
  Lfvcfg cfg(services());
  auto st = cfg.load("FA", "");
  ASSERT_FALSE(st);
  EXPECT_NE(st.error().message.find("wlfv.mem"), std::string::npos) << st.error().message;
}

}  // namespace
}  // namespace printing

/*
 * Checks the flags and the companion settings against real files in a temporary folder. The flag
 * tests compare the defaults of three profiles, then save, reload and reset, and read a file whose
 * names differ from the current ones. The companion tests cover the built-in queries, a file that
 * overrides one value, and which files a save creates. Reloading is tested by building a second
 * object on the same folder, so the values can come from nowhere but the disk.
 */
#include "shell/settings/feature_flags.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lib/messages/scripted_messages.h"
#include "lib/settings/settings_store.h"
#include "shell/settings/companion_settings.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// Supplies a temporary folder that stands in for the firm configuration folder.
class VziniTest : public tst::TempDirTest {};

// The logical flags of a new firm: none, fastener-trade only, wide-price only.
TEST_F(VziniTest, NewFirmFlagsUnderEachProfile) {
  // One expected value for each profile, in the order in which the three firms are built below.
  struct Row {
    const char* flag;
    bool plain, surub, bravon;
  };
  const Row rows[] = {{"lppalet", false, true, false},      {"surubdb", false, true, false},
                      {"avdflow", false, false, false},     {"cdof2faav", false, false, false},
                      {"cout_redu1", true, false, true},    {"pgdflow_cliall", false, false, false},
                      {"pgdflow_furall", true, true, true}, {"disc_cascada", false, true, false},
                      {"save_pass", false, true, false},    {"ccautomat", true, false, true},
                      {"use_cstoc", true, false, true},     {"bravon", false, false, true},
                      {"trandd_new", false, false, true},   {"codbarsdb", false, false, true},
                      {"prvfix", false, true, false},       {"codart", false, false, false},
                      {"datacreat", false, true, true},     {"tranuser", false, false, true},
                      {"schpretaut", false, false, true},   {"ed_nocutie", false, false, false},
                      {"ed_nolot", false, true, false},     {"furextended", false, true, false},
                      {"mag1", false, true, false},         {"mobilscan", false, false, false},
                      {"usefdms", false, true, false},      {"nrdoauto", false, true, false},
                      {"m1_vlocp", false, false, false},    {"m4_vlocp", false, false, false},
                      {"islot", false, false, false}};
  FirmProfile surub;
  surub.surubdb = true;
  FirmProfile wide;
  wide.bravon = true;
  // The three objects can share one folder because nothing is saved in this test, so no firm reads
  // another's flags.
  Vzini plain_firm(FirmProfile{}, dir().string());
  Vzini surub_firm(surub, dir().string());
  Vzini wide_firm(wide, dir().string());
  for (const Row& r : rows) {
    EXPECT_EQ(plain_firm.flag(r.flag), r.plain) << r.flag;
    EXPECT_EQ(surub_firm.flag(r.flag), r.surub) << r.flag;
    EXPECT_EQ(wide_firm.flag(r.flag), r.bravon) << r.flag;
  }
  EXPECT_EQ(plain_firm.value("traut_pret").text(), "tr");
  EXPECT_EQ(surub_firm.value("traut_pret").text(), "");
  EXPECT_EQ(plain_firm.value("ujcmd_zile").as_int(), 15);
  EXPECT_EQ(plain_firm.value("balpatx").as_int(), 0);
  EXPECT_EQ(plain_firm.value("lotwi").as_int(), 8);
  EXPECT_FALSE(plain_firm.osettings().loaded());
}

TEST_F(VziniTest, SaveWritesTheKeptFlagsOnlyAndReadsThemBack) {
  // islot and codart differ from an empty profile on purpose: if they reached the file, the reload
  // below would show it.
  FirmProfile p;
  p.islot = true;
  p.codart = true;
  {
    Vzini v(p, dir().string());
    // Both values differ from their defaults (false and 15), so a reload that ignored the file
    // could not pass.
    v.props().set("mobilscan", rt::Value::logical(true));
    v.props().set("ujcmd_zile", rt::Value::integer(30));
    lib::ScriptedMessages shown;
    v.osettings().quiet = true;
    ASSERT_TRUE(v.osettings().save(shown));
    EXPECT_TRUE(shown.shown().empty());
  }
  rt::Result<lib::SettingsRead> r = lib::read_settings_file(file("vzpeci.xml"));
  ASSERT_TRUE(r);
  std::vector<std::string> names;
  for (const lib::Setting& s : r->settings) names.push_back(s.name);
  // Comparing whole vectors checks the order as well as the content, and proves that islot, lotwi,
  // codart and schpretaut are absent.
  EXPECT_EQ(names, Vzini::kept_names());
  EXPECT_EQ(names.size(), 29u);
  // Counted from 0, so this is the 22nd kept name. Inserting a name before it in kept_names()
  // shifts the index and breaks this line.
  EXPECT_EQ(r->settings[21].name, "furextended");
  EXPECT_EQ(r->settings[21].value.type(), rt::Type::Logical);

  // Built from an empty profile, so islot must be false here although the object that saved had it
  // true.
  Vzini again(FirmProfile{}, dir().string());
  EXPECT_TRUE(again.flag("mobilscan"));
  EXPECT_EQ(again.value("ujcmd_zile").as_int(), 30);
  EXPECT_FALSE(again.props().get("mobilscan_").logical());  // the default, for the window
  EXPECT_FALSE(again.flag("islot"));                        // never from the file

  // After the reset both the file and the values read from it must be gone: 30 goes back to 15.
  again.implicit();
  EXPECT_FALSE(fs::exists(file("vzpeci.xml")));
  EXPECT_FALSE(again.flag("mobilscan"));
  EXPECT_EQ(again.value("ujcmd_zile").as_int(), 15);
}

TEST_F(VziniTest, OlderFileLacksAFlagAndHoldsAnOldOne) {
  // The file holds one name that is not a flag and one that is, and lacks the rest. The known one
  // is taken, ccautomat keeps its default of true, and the unknown one must not become a property.
  ASSERT_TRUE(lib::write_settings_file(file("vzpeci.xml"), {{"gone", rt::Value::logical(true)},
                                                           {"avdflow", rt::Value::logical(true)}}));
  Vzini v(FirmProfile{}, dir().string());
  EXPECT_TRUE(v.flag("avdflow"));
  EXPECT_TRUE(v.flag("ccautomat"));
  EXPECT_FALSE(v.props().has("gone"));
}

class BvTest : public tst::TempDirTest {};

TEST_F(BvTest, BuiltinQueriesWithoutFiles) {
  // The two objects differ in the server switch alone, which changes the query set of pgftr_cc
  // from "vzdos traut" to "issqs_traut".
  Bv local("/vz", dir().string(), false);
  Bv server("/vz", dir().string(), true);
  ASSERT_NE(local.child("pgftr_cc"), nullptr);
  EXPECT_EQ(local.child("pgftr_cc")->cod(), 15);
  EXPECT_EQ(local.child("pgftr_cc")->set(), "vzdos traut");
  EXPECT_EQ(server.child("pgftr_cc")->set(), "issqs_traut");
  EXPECT_EQ(local.child("pgftr_cc")->dbf(), "traut");
  EXPECT_EQ(local.child("pgftr_fc")->set(), "surub calendar diverse");
  EXPECT_EQ(local.exepath(), "/vz/Q/");
  EXPECT_FALSE(local.reachable());
}

TEST_F(BvTest, FileValuesWinAndDefaultsAreTheBuiltinQuery) {
  // The file gives cod and nothing else, so set and dbf have to stay at the built-in query.
  ASSERT_TRUE(lib::write_settings_file(file("bv_pgftr_fc.xml"), {{"cod", rt::Value::integer(900)}}));
  Bv bv("/vz", dir().string(), false);
  BvChild& fc = *bv.child("pgftr_fc");
  EXPECT_EQ(fc.cod(), 900);
  EXPECT_EQ(fc.set(), "surub calendar diverse");
  EXPECT_EQ(fc.dbf(), "valuptc1");
  // Restoring defaults must give the built-in 813, neither the file's 900 nor the 0 of an added
  // child.
  fc.osettings().todefault();
  EXPECT_EQ(fc.cod(), 813);
  EXPECT_EQ(fc.dbf(), "valuptc1");

  BvChild& added = bv.add_child("Q_Vanzari");
  EXPECT_EQ(added.cod(), 0);
  // Comparing addresses shows that a name differing in case finds the existing child instead of
  // adding a second one.
  EXPECT_EQ(&bv.add_child("q_vanzari"), &added);
}

TEST_F(BvTest, SavingOneChildWritesItsFileAndTheProgramsOnly) {
  Bv bv("/vz", dir().string(), false);
  bv.child("pgftr_cf")->props().set("cod", rt::Value::integer(77));
  lib::ScriptedMessages shown;
  ASSERT_TRUE(bv.save("pgftr_cf", shown));
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(dir())) files.push_back(e.path().filename());
  // Directory iteration has no fixed order, so the names are sorted before the comparison.
  std::sort(files.begin(), files.end());
  // An exact list: the other built-in children must not leave files behind.
  EXPECT_EQ(files, (std::vector<std::string>{"bv_pgftr_cf.xml", "bv_settings.xml"}));
  Bv again("/vz", dir().string(), false);
  EXPECT_EQ(again.child("pgftr_cf")->cod(), 77);
}

}  // namespace
}  // namespace shell

/*
 * Checks how option files are named and placed, and how saving and restoring by prefix treats the
 * caller's variables. Each test that touches the disk works in a temporary folder of its own and
 * relies on the default windowed mode of rwmem, so the files it meets begin with w. The restores
 * run over variables that already exist, which shows what is replaced and what is kept.
 */
#include "shell/settings/option_memory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/helpers/properties.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using rt::mem::Variable;

// Names compare without regard to case. The pointer goes into the vector and is valid only until
// that vector changes; a missing name gives nullptr.
const Variable* find(const std::vector<Variable>& vars, std::string_view name) {
  for (const Variable& v : vars)
    if (lower_name(v.name) == lower_name(name)) return &v;
  return nullptr;
}

TEST(OptionMemory, FileNames) {
  // A prefix of mixed case comes out in lower case, as Lfv gives wlfv.mem; trini, u, fext and rtn
  // get no w even in windowed mode.
  const std::vector<std::tuple<std::string, bool, std::string>> rows = {
      {"cprun", true, "wcprun.mem"}, {"cprun", false, "cprun.mem"}, {"liste", true, "wliste.mem"},
      {"trini", true, "trini.mem"},  {"u", true, "u.mem"},          {"fext", true, "fext.mem"},
      {"rtn", true, "rtn.mem"},      {"Lfv", true, "wlfv.mem"},
  };
  for (const auto& [prefix, windowed, expected] : rows)
    EXPECT_EQ(option_file_name(prefix, windowed), expected) << prefix;
  OptionFolders f{"/firm", "/data", "/user", "/slot"};
  EXPECT_EQ(option_path(*option_file("rad"), f, true), "/data/wrad.mem");
  EXPECT_EQ(option_path(*option_file("trini"), f, true), "/user/trini.mem");
  EXPECT_EQ(option_path(*option_file("bst"), f, true), "/slot/wbst.mem");
  EXPECT_FALSE(option_file("nosuch"));
}

TEST(OptionMemory, SaveAndRestoreThePrefixOnly) {
  tst::TempDir dir;
  std::vector<Variable> vars = {{"cprun_pret", rt::Value::numeric(*rt::Decimal::parse("12.50"))},
                                {"cprun_txt", rt::Value::character("a~b,c")},
                                {"cprun_ok", rt::Value::logical(true)},
                                {"other", rt::Value::integer(1)}};
  ASSERT_TRUE(rwmem(vars, "cprun", 1, dir.path().string()));
  EXPECT_TRUE(fs::exists(dir.path() / "wcprun.mem"));

  std::vector<Variable> later = {{"cprun_pret", rt::Value::integer(0)},
                                 {"other", rt::Value::integer(7)}};
  ASSERT_TRUE(rwmem(later, "cprun", 0, dir.path().string()));
  // Two variables before and three in the file, with cprun_pret in both: 2 + 3 - 1 = 4. The
  // variable other lacks the prefix, was not saved and so stays 7.
  EXPECT_EQ(later.size(), 4u);
  EXPECT_EQ(find(later, "cprun_pret")->value().number().to_string(), "12.50");
  EXPECT_EQ(find(later, "cprun_txt")->value().text(), "a~b,c");
  EXPECT_TRUE(find(later, "cprun_ok")->value().logical());
  EXPECT_EQ(find(later, "other")->value().as_int(), 7);
}

TEST(OptionMemory, MissingFileRestoresNothingDamagedOneSaysWhich) {
  tst::TempDir dir;
  std::vector<Variable> vars = {{"liste_cod", rt::Value::integer(3)}};
  ASSERT_TRUE(rwmem(vars, "liste", 0, dir.path().string()));
  ASSERT_EQ(vars.size(), 1u);
  EXPECT_EQ(vars[0].value().as_int(), 3);

  std::ofstream(dir.file("wliste.mem"), std::ios::binary) << "garbage";
  rt::Status s = rwmem(vars, "liste", 0, dir.path().string());
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().message.find("wliste.mem"), std::string::npos);
  EXPECT_EQ(vars[0].value().as_int(), 3);
}

}  // namespace
}  // namespace shell

/*
 * Runs the resource table refresh and the work table builder against real tables in a temporary
 * folder. The fixture lays out a root with templates and editions and a slot folder with saved
 * variables, and the tests then read the results back through separate sessions. That keeps the
 * checks from disturbing the work areas of the session under test.
 */
#include "data/shell_procs/slot_resources.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "lib/messages/scripted_messages.h"
#include "runtime/mem/mem_file.h"
#include "testing/temp_dir.h"

namespace data {
namespace {

using rt::Value;

class SlotResourcesTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    root_ = dir().string() + "/";
    std::filesystem::create_directories(root_ + "slot");
    // The option " lt10" has a leading blank and digits, so the template is found only if both are
    // dropped.
    where_ = {root_ + "slot/", root_, "ia", " lt10"};
    // One row that must be replaced and one that must survive.
    rows(root_ + "wnulluse.dbf", {{"WINDBROW", "gol"}, {"POZ", "x"}});
    // ALTUL must not be copied; the lower-case id must be, since the match ignores case.
    rows(root_ + "vzu_ialt.dbf", {{"WINDBROW", "ia1"}, {"ALTUL", "nu"}, {"windbrow", "ia2"}});
    // A template without the option; its text would show up in the result if the wrong one were
    // chosen.
    rows(root_ + "vzu_ia.dbf", {{"WINDBROW", "fara optiune"}});
    auto e = s_.create_table(root_ + "editii.dbf", {{"ifnr", 'N', 5}});
    ASSERT_TRUE(e);
    // Two editions, so that taking the last record can be told from taking the first.
    for (int n : {3, 5}) {
      ASSERT_TRUE((*e)->append_blank());
      ASSERT_TRUE((*e)->replace({{"ifnr", Value::numeric(n)}}));
    }
    s_.close_all();
    // VZU_ALT is there to show that other vzu_ variables outlive the refresh.
    ASSERT_TRUE(
        rt::mem::save(where_.folder + "wvzu.mem",
                      {{"VZU_IFNR", Value::numeric(5)}, {"VZU_ALT", Value::character("pastrat")}}));
  }

  void rows(const std::string& path, std::vector<std::pair<std::string, std::string>> r) {
    auto a = s_.create_table(path, {{"id", 'C', 10}, {"data", 'C', 20}});
    ASSERT_TRUE(a);
    for (const auto& [id, data] : r) {
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE((*a)->replace({{"id", Value::character(id)}, {"data", Value::character(data)}}));
    }
    // Closing releases the file, so that the code under test can open or copy it on its own.
    s_.close_all();
  }

  std::vector<std::string> table_rows(const std::string& path) {
    // A session of its own leaves the selected area of s_ as it was.
    rt::Session s;
    auto a = s.use(path);
    EXPECT_TRUE(a);
    std::vector<std::string> out;
    if (!a) return out;
    EXPECT_TRUE((*a)->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      out.push_back(lib_trim((*a)->value("id")->text()) + "=" +
                    lib_trim((*a)->value("data")->text()));
      return true;
    }));
    return out;
  }
  // Character fields come back filled with blanks up to their width, so the trailing ones are cut
  // before comparing.
  static std::string lib_trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }

  std::string root_;
  SlotResources where_;
  rt::Session s_;
};

TEST_F(SlotResourcesTest, AFirstCallOnlyNamesTheTable) {
  lib::ScriptedMessages m;
  std::string vzu;
  ASSERT_TRUE(vzuser(s_, m, where_, vzu));
  EXPECT_EQ(vzu, "wvzuser");
  // Naming the table must not create it.
  EXPECT_FALSE(std::filesystem::exists(where_.folder + "wvzuser.dbf"));
  EXPECT_TRUE(m.shown().empty());
}

TEST_F(SlotResourcesTest, EveryCallRebuildsTheTableFromTheTemplates) {
  EXPECT_EQ(rusf("ia", " lt10"), "vzu_ialt");
  EXPECT_EQ(rusf(" ia ", ""), "vzu_ia");
  std::string vzu = "wvzuser";
  // The second pass starts from a table that the first one built and then altered, and must give
  // the same rows.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    lib::ScriptedMessages m;
    const int selected = s_.selected();
    ASSERT_TRUE(vzuser(s_, m, where_, vzu));
    // The surviving base row comes first, followed by the template's rows in their own order with
    // the case of the id kept.
    EXPECT_EQ(table_rows(where_.folder + "wvzuser.dbf"),
              (std::vector<std::string>{"POZ=x", "WINDBROW=ia1", "windbrow=ia2"}));
    EXPECT_EQ(m.texts("ww"), std::vector<std::string>{"S-au initializat ferestrele " +
                                                      std::string(lib::kPressAKey)});
    EXPECT_EQ(s_.selected(), selected);
    auto mem = rt::mem::restore(where_.folder + "wvzu.mem");
    ASSERT_TRUE(mem);
    // Two variables, not three: the old VZU_IFNR is replaced rather than joined by a second one,
    // and the new one stands last.
    ASSERT_EQ(mem->size(), 2u);
    EXPECT_EQ((*mem)[0].name, "VZU_ALT");
    EXPECT_EQ((*mem)[1].value().number(), rt::Decimal(5));
    // The user's layouts of the first pass are reset by the second.
    rt::Session s;
    auto a = s.use(where_.folder + "wvzuser.dbf");
    ASSERT_TRUE(a);
    // This blank row stands for a change made by the user; the comparison in the next pass fails
    // if it is still there.
    ASSERT_TRUE((*a)->append_blank());
  }
}

TEST_F(SlotResourcesTest, MkFchTakesItsFieldsFromTheTemplates) {
  // The template has artnr as well, but that column must come from sttr and so stand after PRVA.
  ASSERT_TRUE(
      s_.create_table(root_ + "stfm.dbf",
                      {{"artnr", 'N', 8}, {"dema", 'C', 40}, {"cath", 'C', 20}, {"unma", 'C', 5}}));
  ASSERT_TRUE(s_.create_table(root_ + "sttr.dbf",
                              {{"artnr", 'N', 8}, {"cant", 'N', 11, 3}, {"prva", 'N', 14, 4}}));
  s_.close_all();
  ASSERT_TRUE(mk_fch(s_, root_, where_.folder));
  rt::Session s;
  auto f = s.use(where_.folder + "_fch.dbf");
  ASSERT_TRUE(f);
  std::string names;
  for (const rt::FieldInfo& fi : (*f)->afields())
    names += fi.name + " " + fi.type + std::to_string(fi.width) + "." +
             std::to_string(fi.decimals) + ";";
  EXPECT_EQ(names, "DEMA C40.0;CATH C20.0;UNMA C5.0;CANT N11.3;PRVA N14.4;ARTNR N8.0;N_CR N3.0;");
  rt::UseOptions o;
  o.alias = "st";
  // Area 0 keeps the _fch table open in its own area while the structure table is opened beside
  // it.
  o.in = 0;
  // Six template fields and N_CR make seven rows.
  EXPECT_EQ((*s.use(where_.folder + "_st_fch.dbf", o))->reccount(), 7u);
  // A template without a field is an error naming it.
  s.close_all();
  ASSERT_TRUE(s_.create_table(root_ + "sttr.dbf", {{"artnr", 'N', 8}}));
  s_.close_all();
  const rt::Status bad = mk_fch(s_, root_, where_.folder);
  ASSERT_FALSE(bad);
  // Both cant and prva are missing; cant is looked for first and is the one named, in lower case.
  EXPECT_NE(bad.error().message.find("cant"), std::string::npos);
}

}  // namespace
}  // namespace data

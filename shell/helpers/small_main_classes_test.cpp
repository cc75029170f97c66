/*
 * Tests the template texts, the select commands, the table names and the field lists of the small
 * helpers. Most checks compare strings, but wws is followed through to the screen callback and the
 * log file on disk, and one generated select command is executed in a session to show that it is
 * valid and copies the variables.
 */
#include "shell/helpers/small_main_classes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "lib/messages/scripted_messages.h"
#include "runtime/expr/test_resolver.h"
#include "runtime/sql/session_source.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

// Reads in binary mode so that the CR LF ends of the log lines can be compared exactly.
std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Wws, TemplatesPutTheTextsTabsAndLineEnds) {
  struct Case {
    const char* templ;
    const char* out;
  } cases[] = {{"1t2", "a\tb"},   {"1tt2", "a\t\tb"}, {"2", "b"},
               {"1c2", "a\r\nb"}, {"[1]-x", "[a]-x"}, {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(wws_text(c.templ, "a", "b"), c.out) << c.templ;
}

// Three calls share one options object. The second, with "/q", adds to the file while the screen
// list stays at one line; the third names a log in a folder that does not exist and must still
// reach the screen.
TEST(Wws, TheLogLineGoesToTheScreenAndTheLogFileOrOnlyToTheFileWithQ) {
  tst::TempDir d;
  lib::ScriptedMessages messages;
  std::vector<std::string> screen;
  WwsOptions o;
  o.logfile = d.file("wws.log");
  o.screen_line = [&](const std::string& l) { screen.push_back(l); };
  wws(messages, "Export", "stoc.csv", o);
  EXPECT_EQ(messages.status_line(), "Export\tstoc.csv");
  o.log_template = "1 2/q";
  wws(messages, "Export", "fisdoc.csv", o);
  EXPECT_EQ(screen, (std::vector<std::string>{"stoc.csv"}));
  EXPECT_EQ(read(o.logfile), "stoc.csv\r\nExport fisdoc.csv\r\n");

  o.log_template = "2";
  o.logfile = d.file("missing/folder/wws.log");
  wws(messages, "x", "still shown", o);
  EXPECT_EQ(screen.back(), "still shown");
}

TEST(Mvs2Obj, NamesGoTenACommandAndTheCommandsRun) {
  std::string list;
  // Produces "v1,v2,...,v23": 23 names fill two commands of 10 and leave 3 for the third.
  for (int i = 1; i <= 23; ++i) list += (i > 1 ? "," : "") + std::string("v") + std::to_string(i);
  auto o = Mvs2Obj::create(list);
  ASSERT_TRUE(o) << o.error().message;
  EXPECT_EQ(o->wnr(), 23);
  ASSERT_EQ(o->n(), 3);
  EXPECT_EQ(o->mlst_i(1), "v1,v2,v3,v4,v5,v6,v7,v8,v9,v10");
  EXPECT_EQ(o->mlst_i(3), "v21,v22,v23");

  // Only v21 to v23 get values, because only command 3 is run. v22 is a number among texts, so the
  // check on it also shows that the type survives the copy.
  rt::test::MapResolver vars;
  for (int i = 21; i <= 23; ++i) vars.vars["v" + std::to_string(i)] = rt::Value::character("x");
  vars.vars["v22"] = rt::Value::numeric(rt::Decimal(7));
  rt::Session s;
  s.set_outer(&vars);
  // The command selects from _mdb, whose single row makes the result one row; its own field l
  // plays no part.
  ASSERT_TRUE(s.create_cursor("_mdb", "l L"));
  ASSERT_TRUE(s.insert_into("_mdb", {{"l", rt::Value::logical(true)}}));
  auto r = rt::sql::execute(s, o->cmd(3));
  ASSERT_TRUE(r) << r.error().message << "\n" << o->cmd(3);
  rt::WorkArea* mvs = s.area("_mvs");
  ASSERT_TRUE(mvs);
  ASSERT_EQ(mvs->fcount(), 3u);
  EXPECT_EQ(mvs->field(1), "V22");
  EXPECT_EQ(mvs->value("v22")->number(), rt::Decimal(7));

  // The entry between the commas is refused as a whole, and the error names it without its leading
  // blank.
  auto bad = Mvs2Obj::create("a, b; drop, c");
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().message.find("b; drop"), std::string::npos);
}

TEST(Gali, SecondAliasesGiveTheirTableInCapitals) {
  // The aliases come in mixed case, and "stoc" shows one that stands for itself and is only put in
  // capitals.
  const std::pair<const char*, const char*> cases[] = {
      {"fmdc", "FISMAT"}, {"FMA", "FISMAT"}, {"dcli", "CLI"}, {"Clid", "CLI"},
      {"dfur", "FUR"},    {"furd", "FUR"},   {"stoc", "STOC"}};
  for (const auto& [alias, table] : cases) EXPECT_EQ(gali(alias), table) << alias;
}

TEST(Trflds2, FieldsWithAVariableInCatalogueOrderPerMode) {
  // ID is the auto-increment field and is left out although has accepts it, while NOTA is left out
  // because has refuses it. The other four keep their order in each known mode.
  std::vector<rt::dbf::FieldSpec> fields = {{"ID", 'I', 4, 0, false, false, true},
                                            {"FETR", 'C', 2},
                                            {"CANT", 'N', 12, 3},
                                            {"NOTA", 'C', 20},
                                            {"BIFAT", 'L', 1},
                                            {"NO", 'I', 4}};
  auto has = [](std::string_view n) { return n != "nota"; };
  struct Case {
    const char* mode;
    const char* out;
  } cases[] = {
      {"?m.", "?m.fetr, ?m.cant, ?m.bifat, ?m.no"},
      {"flds", "fetr, cant, bifat, no"},
      {"valu", "m_fetr, m_cant, m_bifat, m_no"},
      {"para", "m_fetr char(2), m_cant decimal(12,3), m_bifat tinyint, m_no int"},
      {"other", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(trflds2(c.mode, fields, has), c.out) << c.mode;
}

}  // namespace
}  // namespace shell

/*
 * Tests the import with a shell script standing in for the companion program. fixture() prepares a
 * table, install_writing() makes the program leave it under a given name, and install() gives the
 * program any other behaviour. The checks look at the opened table, the messages shown and the
 * arguments the program received. Where the script touches the file `ran`, the absence of that
 * file proves the program was not started.
 */
#include "flows/import_source.h"

#include <gtest/gtest.h>

#include "flows/test_companion.h"
#include "lib/values/text_helpers.h"

namespace flows {
namespace {

namespace fs = std::filesystem;

class ImportSourceTest : public test::CompanionFixture {
 protected:
  void SetUp() override {
    CompanionFixture::SetUp();
    shell::BvChild& c = bv->add_child("pgftr_fc");
    c.props().set("cod", rt::Value::numeric(12));
    // The spaces and quotes must reach the program inside one argument, and the mixed-case table
    // name below must come out as relrez.
    c.props().set("set", rt::Value::character("set \"FC\""));
    c.props().set("dbf", rt::Value::character("RelRez"));
    child = &c;
  }
  ImportSource source() {
    // The settings stand in the order session folder, user, host, catalogue folder; the alias
    // keeps its default, traut.
    return ImportSource(session, shown, *bv, autoitx, wait,
                        {session_folder(), "ion pop", "tarvelw", relvodir()});
  }
  // The result's article numbers of the rows not marked deleted, in record order.
  std::vector<std::string> kept(rt::WorkArea& w) {
    // Records are read by number, from 1, straight from the table, so the deletion marks are seen
    // whatever the session's setting for deleted rows. The table must have `artnr`.
    std::vector<std::string> out;
    auto count = w.table().refresh_count();
    for (uint32_t r = 1; count && r <= *count; ++r) {
      rt::dbf::Record rec;
      if (!w.table().read(r, rec) || rec.deleted()) continue;
      auto v = w.table().value(rec, *w.table().field_index("artnr"));
      out.push_back(v->is_null() ? "null" : v->number().to_string());
    }
    return out;
  }
  bool said_missing(const std::string& path) {
    // The box joins the three parts of the message with line breaks, hence those around the path.
    for (const auto& s : shown.shown())
      if (s.kind == "msgbox" && s.title == kEroareBrelvo &&
          s.text == "Fisierul \n" + path + "\n nu exista..")
        return true;
    return false;
  }
  shell::BvChild* child = nullptr;
};

TEST_F(ImportSourceTest, TheResultKeepsOnlyRowsWithAnArticleAndStandsOnTheFirst) {
  // 0 and null are the two forms of a missing article; both rows must end up marked deleted.
  fixture({{"SURUB", "M8", "5", 1001},
           {"PIULITA", "M8", "3", 0},
           {"SAIBA", "", "2", std::nullopt},
           {"CUI", "3X", "0", 1004}});
  install_writing("relrez");
  ImportSource is = source();
  rt::WorkArea* w = is.run(*child);
  ASSERT_NE(w, nullptr) << (shown.shown().empty() ? "" : shown.shown().back().text);
  // The alias is reported in capitals although the file name is in lower case.
  EXPECT_EQ(w->alias(), "RELREZ");
  EXPECT_EQ(kept(*w), (std::vector<std::string>{"1001", "1004"}));
  EXPECT_EQ(w->recno(), 1);
  EXPECT_TRUE(shown.shown().empty());
  // The program's own folder comes between the session folder and the user, and the result name is
  // not among the arguments.
  EXPECT_EQ(args(), (std::vector<std::string>{"run", "12", "tarvelw", session_folder() + "/",
                                              (dir() / "Brelvo Q").string() + "/", "ion pop",
                                              "set \"FC\""}));
  EXPECT_TRUE(fs::exists(is.result_path("relrez")));
  EXPECT_EQ(is.result_path("relrez"), session_folder() + "/relrez.dbf");
}

TEST_F(ImportSourceTest, AFailedRunOrAMissingResultLoadsNothingAndSaysWhichFile) {
  struct Case {
    const char* what;
    std::string script;  // empty: no program installed
    bool gone;           // the earlier run's result is no longer there
  };
  // `$4` is the fourth argument, the session folder with its closing slash, so the file name
  // follows at once.
  const std::string cp_fixture = "cp '" + file("fixture.dbf") + "' \"$4relrez.dbf\"";
  // The killed program leaves a good table that is still refused, because the run failed. `gone`
  // is false where the script itself wrote a file.
  const std::vector<Case> cases = {
      {"the program writes nothing", "exit 0", true},
      {"the program is killed after writing", cp_fixture + "; kill -9 $$", false},
      {"the program cannot start", "", true},
      {"the result is no table", "echo nu > \"$4relrez.dbf\"", false},
  };
  fixture({{"SURUB", "M8", "5", 1001}});
  for (const Case& c : cases) {
    shown.clear();
    // Removes the program of the previous case, so that the case with an empty script has nothing
    // to start.
    fs::remove(dir() / "Brelvo Q" / "bv.exe");
    if (!c.script.empty()) install(c.script);
    // A valid table of an earlier run waits under the result's name; if run() did not delete it
    // first, its presence would show in the cases that write nothing.
    fs::copy_file(file("fixture.dbf"), session_folder() + "/relrez.dbf",
                  fs::copy_options::overwrite_existing);
    ImportSource is = source();
    EXPECT_EQ(is.run(*child), nullptr) << c.what;
    EXPECT_TRUE(said_missing(session_folder() + "/relrez.dbf")) << c.what;
    EXPECT_FALSE(session.used("relrez")) << c.what;
    EXPECT_EQ(!fs::exists(session_folder() + "/relrez.dbf"), c.gone) << c.what;
  }
}

TEST_F(ImportSourceTest, AResultWithoutArticlesFailsTheCheck) {
  fixture({{"SURUB", "M8", "5", 1001}}, "artnr");
  install_writing("relrez");
  ImportSource is = source();
  // The table itself opens, but a button's query insists on `artnr`, so the result is refused with
  // the missing-file message.
  EXPECT_EQ(is.run(*child), nullptr);
  EXPECT_TRUE(said_missing(session_folder() + "/relrez.dbf"));
}

TEST_F(ImportSourceTest, AResultNameThatIsNoPlainFileNameRunsNothing) {
  install("touch '" + file("ran") + "'");
  ImportSource is = source();
  // These fail on a slash, a backslash, a wildcard, being empty or starting with a dot.
  for (const char* name : {"../relrez", "a/b", "a\\b", "*", "", "..", ".cfg"}) {
    shown.clear();
    EXPECT_EQ(is.run(12, "", name), nullptr) << name;
    EXPECT_EQ(shown.texts("msgbox").size(), 1u) << name;
  }
  EXPECT_FALSE(fs::exists(file("ran")));
}

// The catalogue of the text-style kinds, with one query.
void catalogue(const std::string& folder, const char* name, const char* into) {
  // A session of its own writes the catalogue and closes it, so the tested session opens a
  // finished file.
  rt::Session s;
  ASSERT_TRUE(s.create_table(
      folder + "/qrys.dbf",
      {{"cod", 'C', 3, 0}, {"name", 'C', 20, 0}, {"into", 'C', 12, 0}, {"queryset", 'C', 10, 0}}));
  ASSERT_TRUE(s.insert_into("qrys", {{"cod", rt::Value::character("042")},
                                     {"name", rt::Value::character(name)},
                                     {"into", rt::Value::character(into)},
                                     {"queryset", rt::Value::character("scanner")}}));
  s.close_all();
}

TEST_F(ImportSourceTest, AKindsConfiguredQueryFillsTraut) {
  fixture({{"SURUB", "M8", "5", 1001}, {"PIULITA", "M8", "3", 0}, {"CUI", "", "1", 1003}});
  install_writing("scanrez");
  catalogue(relvodir(), "TSMRET_", "ScanRez");
  // An earlier traut is replaced.
  ASSERT_TRUE(trans::ctraut(session, session_folder()));
  ASSERT_TRUE(session.insert_into("traut", {{"cant", rt::Value::numeric(1)}}));
  ImportSource is = source();
  // Three rows less the one with article 0 leave 2. The catalogue has the program's name in
  // capitals, so this also shows that the look-up ignores case.
  EXPECT_EQ(is.text_kind("tsmret_"), 2);
  ASSERT_TRUE(session.used("traut"));
  // The rows arrived as scanrez.dbf, but the alias must stand on traut's own file.
  EXPECT_EQ(session.area("traut")->dbf(), session_folder() + "/traut.dbf");
  EXPECT_TRUE(session.area("traut")->field_index("comanda").has_value());
  // The text code `042` reaches the program as the number 42.
  EXPECT_EQ(args()[1], "42");
  EXPECT_EQ(args()[6], "scanner");

  // A query without a result name writes traut itself.
  fs::remove(relvodir() + "/qrys.dbf");
  catalogue(relvodir(), "TSMRET_", "");
  // The program now writes the very table still open from the first half, which works because
  // fill_traut() closes it before the run.
  install_writing("traut");
  EXPECT_EQ(is.text_kind("tsmret_"), 2);
}

TEST_F(ImportSourceTest, AKindWithoutItsQueryGetsTheConfigurationMessages) {
  install("touch '" + file("ran") + "'");
  ImportSource is = source();
  // With no catalogue at all the first message appears; a catalogue that lacks this program gives
  // the second.
  EXPECT_EQ(is.text_kind("tsmret_"), -1);
  EXPECT_EQ(shown.texts("ww").back().substr(0, trans::kEroareConfigurare1.size()),
            trans::kEroareConfigurare1);
  catalogue(relvodir(), "ALTUL_", "x");
  EXPECT_EQ(is.text_kind("tsmret_"), -1);
  EXPECT_EQ(shown.texts("ww").back().substr(0, trans::kEroareConfigurare2.size()),
            trans::kEroareConfigurare2);
  // Checked before the last step, which does start the program and creates the file.
  EXPECT_FALSE(fs::exists(file("ran")));
  // A query whose run leaves nothing stops the kind.
  fs::remove(relvodir() + "/qrys.dbf");
  catalogue(relvodir(), "TSMRET_", "x");
  // The look-up succeeds this time, but the program only touches `ran`, so x.dbf is not there to
  // open.
  EXPECT_EQ(is.text_kind("tsmret_"), -1);
  EXPECT_TRUE(said_missing(session_folder() + "/x.dbf"));
}

}  // namespace
}  // namespace flows

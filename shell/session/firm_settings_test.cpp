/*
 * Tests the settings reader at two levels. The rules on plain strings are checked with tables of
 * inputs and expected results, with no files involved. The reader itself runs on a small station
 * tree of real tables in a temporary folder, each time with a fresh App and Session, and the
 * checks look at the variables, the flags and the tables left behind.
 */
#include "shell/session/firm_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "testing/temp_dir.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using rt::Decimal;
using rt::Value;

TEST(FirmSettings, LotSwitchAndWidth) {
  struct Row {
    const char* cspeci;
    bool on;
    int width;
  };
  // "lt10abc" shows that the number ends at the first letter, "xlt5" that "lt" must stand at the
  // start, and "lt0" that lots can be on while the width falls back to 8.
  const Row rows[] = {{"lt12", true, 12}, {"lt", true, 8},    {"lt10abc", true, 10},
                      {"", false, 8},     {"xlt5", false, 8}, {"lt0", true, 8}};
  for (const Row& r : rows) {
    EXPECT_EQ(lots_on(r.cspeci), r.on) << r.cspeci;
    EXPECT_EQ(lot_width(r.cspeci), r.width) << r.cspeci;
  }
}

TEST(FirmSettings, ReportFolder) {
  struct Row {
    const char* rpath;
    bool issqs;
    bool cash_sale;
    const char* expected;
  };
  // The rows cover both separators, each of which must come back in the result, and the cash-sale
  // program, which gets no ".W".
  const Row rows[] = {
      {"C:\\R\\", false, false, "C:\\R.W\\"},
      {"C:\\R\\", true, false, "C:\\R.W\\_ISSQS\\"},
      {"/srv/r/", false, false, "/srv/r.W/"},
      {"C:\\R\\", false, true, "C:\\R\\"},
      {"C:\\R.W\\_issqs\\", true, true, "C:\\R.W\\_issqs\\"},  // a second run adds nothing
  };
  for (const Row& r : rows) {
    EXPECT_EQ(report_folder(r.rpath, r.issqs, r.cash_sale), r.expected) << r.rpath;
  }
}

TEST(FirmSettings, ProfilesTiedToOneFirm) {
  struct Row {
    const char* nrinfisc;
    const char* pvar;
    const char* codfref;
    bool bravon;
    bool surubdb;
  };
  // "i " passes because trailing blanks are trimmed, while "ig" matches neither profile. The last
  // two rows have the right variant but an empty reference code or another firm's fiscal code, and
  // both switches stay off.
  const Row rows[] = {
      {"RO1234567", "ia", "1234567", true, false},  {"RO1234567", "i ", "1234567", false, true},
      {"RO1234567", "ig", "1234567", false, false}, {"RO1234567", "ia", "", false, false},
      {"RO7654321", "ia", "1234567", false, false},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(bravon_default(r.nrinfisc, r.pvar, r.codfref), r.bravon) << r.pvar << r.codfref;
    EXPECT_EQ(surubdb_default(r.nrinfisc, r.pvar, r.codfref), r.surubdb) << r.pvar << r.codfref;
  }
}

// A station tree: <root>/firma (firm folder), <root>/_stru (templates), <root>/date (data),
// <root>/statie/firma/0 (the session-slot folder) with the station copy one level up.
class ReaderTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    for (const char* d : {"firma", "_stru", "date", "statie/firma/0"}) {
      fs::create_directories(dir() / d);
    }
    // Ends in a slash, so the paths below are made by plain concatenation.
    root_ = dir().string() + "/";
  }

  void settings_table(const std::string& path, const std::string& cspeci,
                      const std::string& rpath = "") {
    rt::Session s;
    auto a = s.create_table(path, fields());
    ASSERT_TRUE(a) << a.error().message;
    ASSERT_TRUE((*a)->append_blank());
    // `stpath` is stored without a trailing separator and `ppath` with one, so the reader has to
    // cope with both forms.
    ASSERT_TRUE((*a)->replace({{"stpath", Value::character(root_ + "_stru")},
                               {"ppath", Value::character(root_ + "firma/")},
                               {"cspeci", Value::character(cspeci)},
                               {"rpath", Value::character(rpath)},
                               {"genpw", Value::character("abc")},
                               {"nrinfisc", Value::character("RO1234567")},
                               {"pvar", Value::character("ia")},
                               {"nrdoauto", Value::logical(true)},
                               {"extra", Value::character("x")},
                               {"notintmpl", Value::character("y")}}));
  }

  // Serves both the settings tables and the template. `notintmpl` must stay last, because build()
  // removes the last entry to make the template.
  static std::vector<rt::dbf::FieldSpec> fields() {
    return {{"stpath", 'C', 60}, {"ppath", 'C', 60},    {"cspeci", 'C', 10}, {"rpath", 'C', 60},
            {"genpw", 'C', 8},   {"nrinfisc", 'C', 13}, {"pvar", 'C', 2},    {"nrdoauto", 'L'},
            {"extra", 'C', 5},   {"notintmpl", 'C', 5}};
  }

  void build(const std::string& station_cspeci, const std::string& firm_cspeci) {
    // The station copy gets an empty `rpath`, so a report folder under "rap" in a result can only
    // have come from the firm's table.
    settings_table(root_ + "statie/firma/vzini.dbf", station_cspeci);
    settings_table(root_ + "firma/vzini.dbf", firm_cspeci, root_ + "rap/");
    rt::Session s;
    std::vector<rt::dbf::FieldSpec> tmpl = fields();
    tmpl.pop_back();  // the template does not list notintmpl
    ASSERT_TRUE(s.create_table(root_ + "_stru/stgi.dbf", tmpl));
    // The `codart` column here is what turns the article-code switch on when the SQL back end is
    // off.
    ASSERT_TRUE(
        s.create_table(root_ + "date/fismat.dbf", {{"artnr", 'N', 8}, {"codart", 'C', 20}}));
    // The `lot` column starts at 8, so a width of 12 makes the reader alter it. The other two
    // templates of the lot width are left out, which must not be an error.
    ASSERT_TRUE(s.create_table(root_ + "_stru/stst.dbf", {{"artnr", 'N', 8}, {"lot", 'C', 8}}));
  }

  ReaderOptions options() const {
    ReaderOptions o;
    // `folder` stays empty, so the reader takes the parent, statie/firma/, and finds the station
    // copy there.
    o.current_folder = root_ + "statie/firma/0/";
    o.codfref = "1234567";
    return o;
  }

  std::string root_;
};

// Covers a whole run without the SQL back end. A field reaches a variable only if the template
// lists it and the variable is declared: `genpw` meets both conditions, `extra` and `notintmpl`
// fail one each.
TEST_F(ReaderTest, FillsDeclaredVariablesAndDerivesTheRest) {
  build("lt12", "lt12");
  App app;
  app.declare("genpw", Value::character(""));
  app.declare("nrdoauto", Value::logical(false));
  app.declare("notintmpl", Value::character(""));
  app.declare("nrinfisc", Value::character(""));
  // Needed for the article-code check, which looks for fismat.dbf in this folder.
  app.set("dpath", Value::character(root_ + "date"));
  rt::Session session;
  ASSERT_TRUE(vzini(app, session, options()));

  EXPECT_EQ(app.get("genpw").text(), "abc");  // trimmed
  EXPECT_TRUE(app.get("nrdoauto").logical());
  EXPECT_FALSE(app.has("extra"));              // no declared variable: not copied
  EXPECT_EQ(app.get("notintmpl").text(), "");  // not in the template: not copied
  EXPECT_EQ(app.folder(data::FolderRole::stpath), root_ + "_stru/");
  EXPECT_EQ(app.folder(data::FolderRole::rpath), root_ + "rap.W/");
  EXPECT_TRUE(app.get("islot").logical());
  EXPECT_EQ(app.get("lotwi").number(), Decimal(12));
  EXPECT_TRUE(app.get("leunou").logical());
  EXPECT_TRUE(app.get("ecodart").logical());
  EXPECT_EQ(app.get("stnegexc").text(), ".F.");
  ASSERT_NE(app.vzini(), nullptr);
  EXPECT_EQ(app.vzini()->value("lotwi").number(), Decimal(12));
  EXPECT_TRUE(session.aused().empty());  // every table it opened is closed
  // The template is opened again from disk to see the altered column; `lot` is its second field,
  // index 1.
  auto stst = session.use(root_ + "_stru/stst.dbf");
  ASSERT_TRUE(stst);
  EXPECT_EQ((*stst)->afields()[1].width, 12);  // the template follows the lot width
}

TEST_F(ReaderTest, TheSqlBackEndExtendsTheReportFolderOnce) {
  build("", "");
  App app;
  app.set("issqs", Value::logical(true));
  rt::Session session;
  ASSERT_TRUE(vzini(app, session, options()));
  // Both steps show here: "rap/" first becomes "rap.W/", then gets the subfolder, with ".W" added
  // just once.
  EXPECT_EQ(app.folder(data::FolderRole::rpath), root_ + "rap.W/_ISSQS/");
  EXPECT_EQ(app.get("rsubdir").text(), "_issqs");
  // No `dpath` is set in this test, so the switch comes from the SQL back end alone.
  EXPECT_TRUE(app.get("ecodart").logical());
  EXPECT_FALSE(app.get("islot").logical());
  EXPECT_EQ(app.get("lotwi").number(), Decimal(8));
}

// build() is not called, so the reader stops at its first table, the station copy, before any
// flags are made.
TEST_F(ReaderTest, AMissingSettingsTableIsNamedAndMakesNoFlags) {
  App app;
  rt::Session session;
  auto st = vzini(app, session, options());
  ASSERT_FALSE(st.is_ok());
  EXPECT_NE(st.error().message.find("statie/firma/vzini.dbf"), std::string::npos)
      << st.error().message;
  EXPECT_EQ(app.vzini(), nullptr);
}

// bravon() gives the firm default until the flags exist, then the flags' value, even false.
TEST_F(ReaderTest, BravonFollowsTheFlagsOnceMade) {
  build("", "");
  App app;
  app.declare("nrinfisc", Value::character(""));
  app.set("nrinfisc", Value::character("RO1234567"));
  app.set("pvar", Value::character("ia"));
  // There are no flags yet, so this answer comes from `nrinfisc` and `pvar`, while the two
  // switches without such a default are off.
  EXPECT_TRUE(bravon(app, "1234567"));
  EXPECT_FALSE(codbarsdb(app));
  EXPECT_FALSE(prvfix(app));
  rt::Session session;
  ASSERT_TRUE(vzini(app, session, options()));
  ASSERT_NE(app.vzini(), nullptr);
  EXPECT_TRUE(bravon(app, "1234567"));
  // The variables still satisfy the firm default, so a false answer now can only come from the
  // flag.
  app.vzini()->props().set("bravon", Value::logical(false));
  EXPECT_FALSE(bravon(app, "1234567"));
  // The variant is "ia" and this switch wants exactly "i".
  EXPECT_FALSE(surubdb(app, "1234567"));
  app.vzini()->props().set("codbarsdb", Value::character("T"));  // not logical: off
  EXPECT_FALSE(codbarsdb(app));
}

TEST(FirmSettings, TransactionOnlyProgramAtTheFirstOrSecondLevel) {
  struct Row {
    std::vector<const char*> chain;
    bool expected;
  };
  const Row rows[] = {{{"rovesk"}, true},
                      {{"rovesk", "tw", "vzini"}, true},
                      {{"main", "rovesk", "vzini"}, true},
                      {{"main", "tw", "rovesk"}, false},  // deeper down does not count
                      {{"rovesk2", "trovesk"}, false},    // the name itself, not a part of it
                      {{}, false}};
  for (const Row& r : rows) {
    lib::CallChain chain;
    // Each frame puts its name on the chain for as long as it lives, so the vector keeps the whole
    // chain standing during the check.
    std::vector<std::unique_ptr<lib::CallChain::Frame>> frames;
    for (const char* name : r.chain)
      frames.push_back(std::make_unique<lib::CallChain::Frame>(chain, name));
    EXPECT_EQ(transaction_only_program(chain), r.expected) << chain.callstack();
    while (!frames.empty()) frames.pop_back();  // innermost first, as the chain unwinds
  }
}

TEST_F(ReaderTest, TheReaderMakesTheUserTransactionOnlyUnderRovesk) {
  build("", "");
  for (const char* outer : {"rovesk", "main"}) {
    App app;
    // Given a value beforehand, so the run under "main" shows that the reader leaves the user type
    // alone.
    app.set("usertype", Value::character("normal"));
    lib::CallChain chain;
    lib::CallChain::Frame first(chain, outer);
    // Puts `outer` one level above the innermost routine, still within the two levels that count.
    lib::CallChain::Frame second(chain, "tw");
    ReaderOptions o = options();
    o.call_chain = &chain;
    rt::Session session;
    ASSERT_TRUE(vzini(app, session, o));
    EXPECT_EQ(app.get("usertype").text(), std::string(outer) == "rovesk" ? "tranonly" : "normal")
        << outer;
  }
}

}  // namespace
}  // namespace shell

/*
 * Redenominates a small test firm in a temporary folder and compares the tables, folders, layouts
 * and messages left on disk with fixed expected texts. A test first lets make_firm build the old
 * firm under root(), changes files or settings for its case, calls denomina through run() or its
 * own DenominaEnv, then reads the tables back with rows(). A refusal is a good Result whose done
 * is false, while an error during building is a failed Result, and the tests keep the two apart.
 * Tables changed before a run are opened in a block that ends first, unless the test is about a
 * table being held. The last two tests call divide_prices and gprogtg directly, without a firm.
 */
#include "nomenclatures/redenomination/denomina.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>

#include "lib/messages/scripted_messages.h"
#include "nomenclatures/redenomination/test_redenomination_firm.h"
#include "runtime/expr/expression.h"
#include "testing/temp_dir.h"

namespace nom {
namespace {

using namespace testfirm;

// Fixture shared by the tests of whole runs. The session and the message recorder live as long as
// the test, so several runs in one test add their messages to the same list. No firm is made here:
// each test calls make_firm itself.
class DenominaTest : public tst::TempDirTest {
 protected:
  // Ends with a separator because the tests, like DenominaEnv, join paths by plain concatenation.
  std::string root() const { return dir().string() + "/"; }

  // The settings of a session working in FIRMA123 on local tables. own_slot is empty, so no slot
  // folder is named as this session's own, and status keeps its null default, so a run takes no
  // network mark unless the test sets one.
  DenominaEnv env() {
    DenominaEnv e{session_,   messages_, root(),        root() + "FIRMA123/",
                  "FIRMA123", false,     "wvzuser.dbf", {}};
    return e;
  }

  // With the default of 2 decimals a sale price of 16789 becomes 1.68; the stock key price is
  // expected at 4 decimals whatever is passed here.
  rt::Result<DenominaResult> run(int zdnm = 2) {
    DenominaEnv e = env();
    return denomina(e, zdnm);
  }

  // Every row of a table as the texts of `expr`.
  std::vector<std::string> rows(const std::string& path, const std::string& expr) {
    // A session of its own reads the file from disk, so neither the work areas nor the current row
    // of session_ can influence the result.
    rt::Session s;
    rt::UseOptions o;
    o.in = 0;
    // Without an index the rows come in record order, which the expected lists and the [0] and [1]
    // lookups in the tests rely on.
    o.no_index = true;
    auto a = s.use(path, o);
    EXPECT_TRUE(a) << path;
    std::vector<std::string> out;
    // A table that cannot be opened has already failed the test above; the empty list lets the
    // caller's comparison run and fail as well.
    if (!a) return out;
    (void)(*a)->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      auto v = rt::evaluate(expr, s, s.settings());
      EXPECT_TRUE(v) << expr << ": " << v.error().message;
      // A failed expression still adds an entry, so the positions of the other rows in the list do
      // not shift.
      out.push_back(v ? v->text() : "?");
      return true;
    });
    return out;
  }

  // Searches for a part of the text in what was shown through "ww", which carries both refusals
  // and the status line of the copy. A part is enough because several messages have a folder or
  // session name filled in.
  bool said(std::string_view text) const {
    for (const auto& t : messages_.texts("ww"))
      if (t.find(text) != std::string::npos) return true;
    return false;
  }

  // What a refused run must leave: no new folder, soc and the old firm as they were.
  void nothing_written() {
    // Both names matter: the first would be a new firm put in place, the second a half-built
    // folder left behind.
    EXPECT_FALSE(fs::exists(root() + "_FIRMA12"));
    EXPECT_FALSE(fs::exists(root() + "_FIRMA12.new"));
    EXPECT_EQ(rows(root() + "FIRMA123/vzini.dbf", "trim(firma)"),
              std::vector<std::string>{"Alfa SRL"});
    // One refusal case removes the report folder itself, and then there is no layout to compare.
    if (!fs::exists(root() + "_REPO.W/lfv.rlx")) return;
    const auto layout = output::ReportLayout::load(root() + "_REPO.W/lfv.rlx");
    ASSERT_TRUE(layout);
    // This is the picture before adjustment; an adjusted layout has "999,999.99" here.
    EXPECT_EQ(layout->bands()[0].objects[0].picture, "99,999,999");
  }

  rt::Session session_;
  lib::ScriptedMessages messages_;
};

// Follows one full run in variant "im" from the firm rows through the configuration, the data
// tables and the layouts. For the main tables and layouts it also reads the old firm's copy, so
// that a change made in the wrong folder shows up.
TEST_F(DenominaTest, TheNewFirmIsMadeBesideTheOldOneWithItsPricesDivided) {
  make_firm(root());
  auto r = run();
  ASSERT_TRUE(r) << r.error().message;
  ASSERT_TRUE(r->done);
  EXPECT_FALSE(r->gclient);
  const std::string p = root() + "_FIRMA12/";
  const std::string d = p + "date/";
  // soc: the new row copies the old one, whose name is now in lower case after a ".".
  EXPECT_EQ(rows(root() + "soc.dbf", "trim(firma)+'|'+trim(spdir)+'|'+pvar"),
            (std::vector<std::string>{".alfa srl|FIRMA123|im", "Alfa SRL|_FIRMA12|im"}));
  EXPECT_EQ(rows(root() + "FIRMA123/vzini.dbf", "trim(firma)"),
            std::vector<std::string>{".alfa srl"});
  // The new vzini has the name in upper case, unlike soc, which keeps its mixed case. Of the last
  // two paths mpath has the "_" name and mdpath has not.
  EXPECT_EQ(rows(p + "vzini.dbf",
                 "trim(firma)+'|'+trim(ppath)+'|'+trim(dpath)+'|'+trim(apath)+'|'+trim(rpath)+'|'"
                 "+trim(stpath)+'|'+trim(mpath)+'|'+trim(mdpath)"),
            std::vector<std::string>{"ALFA SRL|" + p + "|" + d + "|" + p + "arhi/|" + root() +
                                     "_REPO/|" + root() +
                                     "_STRU/|/conta/_SOCIET1/|"
                                     "/conta/SOCIET1/date/"});
  // The text after the second bar is in fixed columns: three characters of hi, three of mxpoz and
  // ten of port. A blank port therefore still gives ten spaces.
  EXPECT_EQ(rows(p + "confdrs.dbf", "fldo+'|'+trim(rfile)+'|'+str(hi,3)+str(mxpoz,3)+port"),
            (std::vector<std::string>{"FA|lfv|  0  0          ", "BO|lisbod| 64 99LPT1      "}));
  const auto keys = rows(p + "gprog.dbf", "trim(expr)");
  ASSERT_EQ(keys.size(), 10u);
  // The price in the key goes to 4 decimals, where the old firm's macro has 3 (checked below).
  // Divided prices such as 1.2345 and 1.2349 differ only in the fourth decimal and would otherwise
  // not stay apart reliably.
  EXPECT_EQ(keys[0], "str(artnr,8)+tl+str(lp,5)+str(prun,14,4)");
  EXPECT_EQ(keys[1], "str(m.artnr,8)+m.tl+str(m.lp,5)+str(m.prun,14,4)");
  EXPECT_EQ(keys[3], "fetr+fldo+str(nrdo,7)");
  for (const char* f : {"config.dbf", "doc.dbf", "fetr.dbf", "tr2c.dbf", "salv.lst"})
    EXPECT_TRUE(fs::exists(p + f)) << f;
  EXPECT_TRUE(fs::is_directory(p + "arhi"));
  // In this test bonast is expected only for variant "ac"; see PricesByVariant.
  EXPECT_FALSE(fs::exists(p + "bonast"));
  // Sale prices only without a currency, at zdnm decimals.
  EXPECT_EQ(
      rows(d + "fismat.dbf", "str(prva,14,4)+str(prv1,14,4)"),
      (std::vector<std::string>{"        1.2300        2.0000", "    50000.0000        3.0000",
                                "        1.0000        7.5000"}));
  // The stock key's price at 4 decimals: two old prices stay two keys.
  for (const char* t : {"kstoc.dbf", "stoc.dbf"})
    EXPECT_EQ(rows(d + t, "str(prun,14,4)"),
              (std::vector<std::string>{"        1.2345", "        1.2349"}))
        << t;
  // Two roundings in one row: prun 12345 gives 1.2345 at 4 decimals, while prva 16789 gives 1.6789
  // and then 1.68 at the 2 decimals asked for.
  EXPECT_EQ(rows(d + "tran.dbf", "str(prun,14,4)+str(prva,14,4)"),
            std::vector<std::string>{"        1.2345        1.6800"});
  // The last digit is not a fifth decimal: the rate is 1.2345 in ten characters, followed by roun,
  // which is 0.
  EXPECT_EQ(rows(d + "valuta.dbf", "str(curs,10,4)+str(roun,1)"),
            std::vector<std::string>{"    1.23450"});
  EXPECT_EQ(rows(d + "cli.dbf", "trim(denu)"), std::vector<std::string>{"Client"});
  // The structure update ran over the new folders: tran has the new field, the number is kept.
  EXPECT_EQ(rows(d + "tran.dbf", "type('newf')"), std::vector<std::string>{"C"});
  EXPECT_TRUE(fs::exists(d + "vzu.mem"));
  EXPECT_TRUE(fs::exists(p + "vzu.mem"));
  // The old firm keeps its amounts.
  EXPECT_EQ(rows(root() + "FIRMA123/date/tran.dbf", "str(prun,14,4)"),
            std::vector<std::string>{"    12345.0000"});
  EXPECT_EQ(rows(root() + "FIRMA123/gprog.dbf", "trim(expr)")[0],
            "str(artnr,8)+tl+str(lp,5)+str(prun,14,3)");
  EXPECT_EQ(rows(root() + "FIRMA123/confdrs.dbf", "fldo").size(), 2u);
  // The new report folder's layouts are adjusted, the old ones are not.
  for (const char* l : {"lfv", "lav"}) {
    auto nl = output::ReportLayout::load(root() + "_REPO.W/" + l + ".rlx");
    ASSERT_TRUE(nl);
    const auto& o = nl->bands()[0].objects;
    // Both pictures are ten characters wide, so the field gains its two decimals without growing
    // on the paper.
    EXPECT_EQ(o[0].picture, "999,999.99");
    EXPECT_EQ(o[0].expr, "roun(prva*cant,2)");
    EXPECT_EQ(o[1].picture, "");
    // Shows the last two decimals only when they say something: for 1.2300 the text ends in "00"
    // and its first 12 characters, ending in 1.23, are printed, while 1.2345 is printed whole. The
    // picture is empty because the expression already yields text.
    EXPECT_EQ(o[1].expr,
              R"(iif(right(str(prvar,14,4),2)="00",left(str(prvar,14,4),12),str(prvar,14,4)))");
    EXPECT_EQ(o[2].expr, "roun(svtva2,3)");
    EXPECT_EQ(o[2].picture, "99,999,999.999");
    EXPECT_EQ(o[3].expr, "roun(cant,1)");  // too narrow to be a money field
    auto ol = output::ReportLayout::load(root() + "REPO.W/" + l + ".rlx");
    ASSERT_TRUE(ol);
    EXPECT_EQ(ol->bands()[0].objects[0].picture, "99,999,999");
  }
  EXPECT_FALSE(fs::exists(root() + "_FIRMA12.new"));
  // The status line names the table under its final folder, although the copy is built in the
  // ".new" one.
  EXPECT_TRUE(said(p + "date/tran"));
}

// Goes through the variants whose stock tables or folders differ from "im". The expected prices
// fix which field is divided in which table and at how many decimals.
TEST_F(DenominaTest, PricesByVariant) {
  // Variant "ia" keeps the sale price in the stock key (prvp): divided at 4 decimals; "ic"
  // keeps a sale price in the stock (prva): divided at zdnm.
  struct Case {
    // The two expressions choose the price fields that exist in the variant's tables; stoc is
    // compared with the second row of both stock tables, tran with the first row of the lines.
    const char* variant;
    const char* stoc_expr;
    const char* stoc;
    const char* tran_expr;
    const char* tran;
    bool bonast;
  };
  const Case cases[] = {
      {"ac", "str(prun,14,4)", "        1.2349", "str(prun,14,4)+str(prva,14,4)",
       "        1.2345        1.6800", true},
      {"ia", "str(prun,14,4)+str(prvp,14,4)", "        1.2349        1.2349",
       "str(prun,14,4)+str(prva,14,4)+str(prvp,14,4)", "        1.2345        1.6800        1.2349",
       false},
      {"ic", "str(prun,14,4)+str(prva,14,4)", "        1.2349        1.5000",
       "str(prun,14,4)+str(prva,14,4)", "        1.2345        1.6800", false},
  };
  for (const Case& c : cases) {
    // Each variant needs an empty root, since a _FIRMA12 left by the previous one would turn this
    // into a repeated run.
    fs::remove_all(dir());
    fs::create_directories(dir());
    make_firm(root(), {c.variant, {}});
    auto r = run();
    ASSERT_TRUE(r && r->done) << c.variant << (r ? "" : r.error().message);
    const std::string d = root() + "_FIRMA12/date/";
    for (const char* t : {"stoc.dbf", "kstoc.dbf"}) {
      // The stock at cut-off keeps its sale price in variant "ic".
      const bool ic_kstoc = std::string(t) == "kstoc.dbf" && std::string(c.variant) == "ic";
      const auto got = rows(d + t, c.stoc_expr);
      if (ic_kstoc) {
        // Only prun is divided here: 12349 became 1.2349, but the sale price stays at 15000, where
        // stoc of the same firm has 1.5000.
        EXPECT_EQ(got.at(1), "        1.2349    15000.0000");
        continue;
      }
      ASSERT_EQ(got.size(), 2u);
      EXPECT_EQ(got[1], c.stoc) << c.variant << " " << t;
    }
    EXPECT_EQ(rows(d + "tran.dbf", c.tran_expr)[0], c.tran) << c.variant;
    EXPECT_EQ(fs::exists(root() + "_FIRMA12/bonast"), c.bonast) << c.variant;
  }
}

// With 4 decimals 12345 and 16789 come through whole as 1.2345 and 1.6789, so the rounding seen
// with 2 decimals comes from zdnm and not from a fixed width.
TEST_F(DenominaTest, FourDecimalsAskedForTheSalePrices) {
  make_firm(root());
  auto r = run(4);
  ASSERT_TRUE(r && r->done);
  EXPECT_EQ(rows(root() + "_FIRMA12/date/fismat.dbf", "str(prva,14,4)")[0], "        1.2345");
  EXPECT_EQ(rows(root() + "_FIRMA12/date/tran.dbf", "str(prva,14,4)")[0], "        1.6789");
}

TEST_F(DenominaTest, ASecondRunMakesTheNewFirmAgainFromTheCurrentOne) {
  make_firm(root());
  ASSERT_TRUE(run());
  {
    // The old firm goes on working after the first run. The table opens on its first row, so this
    // changes the price that rows()[0] reads below, and the block closes the table before the
    // second run.
    rt::Session s;
    auto a = s.use(root() + "FIRMA123/date/fismat.dbf");
    ASSERT_TRUE(a);
    ASSERT_TRUE((*a)->replace({{"prva", d("40000")}}));
  }
  std::ofstream(root() + "_FIRMA12/stray.txt") << "x";
  auto r = run();
  ASSERT_TRUE(r && r->done);
  // The second run finds both rows and adds none, and the old name does not get a second "." in
  // front.
  EXPECT_EQ(rows(root() + "soc.dbf", "trim(firma)+'|'+trim(spdir)"),
            (std::vector<std::string>{".alfa srl|FIRMA123", "Alfa SRL|_FIRMA12"}));
  EXPECT_EQ(rows(root() + "FIRMA123/vzini.dbf", "trim(firma)"),
            std::vector<std::string>{".alfa srl"});
  // By now the old firm's vzini says ".alfa srl", yet the new one must again carry the name
  // without the dot and in upper case.
  EXPECT_EQ(rows(root() + "_FIRMA12/vzini.dbf", "trim(firma)"),
            std::vector<std::string>{"ALFA SRL"});
  EXPECT_EQ(rows(root() + "_FIRMA12/date/fismat.dbf", "str(prva,14,4)")[0], "        4.0000");
  // The folder is the new one, not the old one with files added.
  EXPECT_FALSE(fs::exists(root() + "_FIRMA12/stray.txt"));
  EXPECT_FALSE(fs::exists(root() + "_FIRMA12.old"));
  // Layouts adjusted twice are those adjusted once.
  auto l = output::ReportLayout::load(root() + "_REPO.W/lfv.rlx");
  ASSERT_TRUE(l);
  EXPECT_EQ(l->bands()[0].objects[0].picture, "999,999.99");
}

// With the data outside the firm folder there are two folders to put in place. The second pass of
// the loop finds both already there, so it also covers the exchange of an existing data folder,
// with no ".new" or ".old" left.
TEST_F(DenominaTest, ADataFolderBesideTheFirmFolderGetsItsOwnNewFolder) {
  const std::string data = root() + "DATE/FIRMA123/";
  make_firm(root(), {"im", data});
  for (int run_no = 1; run_no <= 2; ++run_no) {
    auto r = run();
    ASSERT_TRUE(r && r->done) << run_no << (r ? "" : r.error().message);
    const std::string nd = root() + "DATE/_FIRMA12/";
    EXPECT_EQ(rows(nd + "tran.dbf", "str(prun,14,4)")[0], "        1.2345") << run_no;
    EXPECT_EQ(rows(root() + "_FIRMA12/vzini.dbf", "trim(dpath)")[0], nd);
    EXPECT_FALSE(fs::exists(root() + "DATE/_FIRMA12.new"));
    EXPECT_FALSE(fs::exists(root() + "DATE/_FIRMA12.old"));
    EXPECT_EQ(rows(data + "tran.dbf", "str(prun,14,4)")[0], "    12345.0000");
  }
}

TEST_F(DenominaTest, ARunStoppedHalfwayIsFinishedByTheNext) {
  make_firm(root());
  // A run killed while building left its folder; one killed after the folders went in place
  // left the new row in soc without the old firm's new name.
  fs::create_directories(root() + "_FIRMA12.new/date");
  std::ofstream(root() + "_FIRMA12.new/date/tran.dbf") << "half";
  {
    rt::Session s;
    auto a = s.use(root() + "soc.dbf");
    ASSERT_TRUE(a);
    ASSERT_TRUE((*a)->append_blank());
    // The row is taken for this firm's own unfinished run because its name matches; the same
    // folder name under "Beta SRL" is refused in RefusalsWriteNothing.
    ASSERT_TRUE((*a)->replace({{"firma", c("Alfa SRL")}, {"spdir", c("_FIRMA12")}}));
  }
  auto r = run();
  ASSERT_TRUE(r && r->done) << (r ? "" : r.error().message);
  EXPECT_EQ(rows(root() + "soc.dbf", "trim(firma)+'|'+trim(spdir)"),
            (std::vector<std::string>{".alfa srl|FIRMA123", "Alfa SRL|_FIRMA12"}));
  // The table planted above held only "half", so a proper price here proves that the leftover
  // folder was cleared and not built upon.
  EXPECT_EQ(rows(root() + "_FIRMA12/date/tran.dbf", "str(prun,14,4)")[0], "        1.2345");
  EXPECT_FALSE(fs::exists(root() + "_FIRMA12.new"));
}

TEST_F(DenominaTest, AFailureWhileBuildingLeavesNoNewFirm) {
  make_firm(root());
  // A damaged article table stops the division.
  std::ofstream(root() + "FIRMA123/date/fismat.dbf", std::ios::trunc) << "not a table";
  // The table passes the checks and fails only once building has begun, so an error comes back and
  // not a refusal with done false.
  auto r = run();
  EXPECT_FALSE(r);
  nothing_written();
  EXPECT_EQ(rows(root() + "soc.dbf", "trim(firma)").size(), 1u);
}

TEST_F(DenominaTest, RefusalsWriteNothing) {
  // One reason to refuse: prepare spoils a fresh firm or its settings just before the run, and
  // message is a text that must have been shown. For messages with a folder name filled in, only
  // the end of the name and the words after it are given.
  struct Case {
    const char* name;
    std::function<void(const std::string& root, DenominaEnv& env)> prepare;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"the SQL back end", [](const std::string&, DenominaEnv& e) { e.issqs = true; },
       std::string(kDenominaLocalOnly)},
      {"a colliding eight-character name",
       [](const std::string& r, DenominaEnv&) {
         rt::Session s;
         auto a = s.use(r + "soc.dbf");
         ASSERT_TRUE(a);
         ASSERT_TRUE((*a)->append_blank());
         // The folder name fits but the firm does not, as when two long folder names give the same
         // eight characters.
         ASSERT_TRUE((*a)->replace({{"firma", c("Beta SRL")}, {"spdir", c("_FIRMA12")}}));
       },
       std::string(kEroareInterna2)},
      {"the firm missing from soc",
       [](const std::string& r, DenominaEnv&) {
         rt::Session s;
         auto a = s.use(r + "soc.dbf");
         ASSERT_TRUE(a);
         ASSERT_TRUE((*a)->replace({{"spdir", c("ALTA")}}));
       },
       std::string(kEroareInterna1)},
      {"the firm twice in soc",
       [](const std::string& r, DenominaEnv&) {
         rt::Session s;
         auto a = s.use(r + "soc.dbf");
         ASSERT_TRUE(a);
         ASSERT_TRUE((*a)->append_blank());
         ASSERT_TRUE((*a)->replace({{"firma", c("Alfa SRL")}, {"spdir", c("FIRMA123")}}));
       },
       std::string(kEroareInterna1)},
      {"two rows naming the new folder",
       [](const std::string& r, DenominaEnv&) {
         rt::Session s;
         auto a = s.use(r + "soc.dbf");
         ASSERT_TRUE(a);
         for (int i = 0; i < 2; ++i) {
           // One such row would be accepted as the trace of an earlier run; with two it is not
           // clear which one belongs to the new firm.
           ASSERT_TRUE((*a)->append_blank());
           ASSERT_TRUE((*a)->replace({{"firma", c("Alfa SRL")}, {"spdir", c("_FIRMA12")}}));
         }
       },
       std::string(kEroareInterna2)},
      {"no _REPO layouts",
       [](const std::string& r, DenominaEnv&) { fs::remove_all(r + "_REPO.W"); },
       "_REPO.W/ nu exista"},
      {"no _STRU templates",
       [](const std::string& r, DenominaEnv&) { fs::remove(r + "_STRU/stfm.dbf"); },
       "_STRU/ nu exista"},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir());
    fs::create_directories(dir());
    make_firm(root());
    // Several cases expect the same text, so a message kept from the previous case would let
    // said() succeed wrongly.
    messages_.clear();
    DenominaEnv e = env();
    c.prepare(root(), e);
    auto r = denomina(e, 2);
    // A refusal is not an error: the Result is good and only done says that nothing was made.
    ASSERT_TRUE(r) << c.name << ": " << r.error().message;
    EXPECT_FALSE(r->done) << c.name;
    EXPECT_TRUE(said(c.message)) << c.name;
    nothing_written();
  }
}

TEST_F(DenominaTest, AnotherSessionOnTheFirmStopsTheRun) {
  make_firm(root());
  const std::string slot = root() + ".statia2/FIRMA123/3/";
  fs::create_directories(slot);
  make(slot + "wvzuser.dbf", {{"id", 'C', 8}});
  {
    // The exclusive open stands for a living session. The file by itself means nothing, as the
    // second half of the test shows: the same table still exists there but is no longer held, and
    // the run goes through.
    auto held = rt::dbf::Table::open(slot + "wvzuser.dbf", rt::dbf::OpenMode::Exclusive);
    ASSERT_TRUE(held);
    auto r = run();
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->done);
    EXPECT_TRUE(said("statia2/3"));
    nothing_written();
  }
  // A slot whose session ended holds nothing; this session's own slot is passed over.
  const std::string own = root() + ".statia1/FIRMA123/0/";
  fs::create_directories(own);
  make(own + "wvzuser.dbf", {{"id", 'C', 8}});
  auto mine = rt::dbf::Table::open(own + "wvzuser.dbf", rt::dbf::OpenMode::Exclusive);
  ASSERT_TRUE(mine);
  DenominaEnv e = env();
  // This table is held too, so without own_slot the run would count its own session as another one
  // and refuse.
  e.own_slot = own;
  auto r = denomina(e, 2);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->done);
}

TEST_F(DenominaTest, TheDataFolderIsMarkedWhileItIsCopied) {
  make_firm(root());
  const std::string dp = root() + "FIRMA123/date/";
  // Another station holds the folder; the user gives up the wait: nothing is built.
  rt::Session other_session;
  lib::ScriptedMessages other_messages;
  data::NetworkStatus other(other_session, other_messages, {"PC2#ion", 1});
  ASSERT_TRUE(other.write(dp, "RESTAURARE"));
  data::NetworkStatus mine(session_, messages_, {"PC1#ana", 0});
  // The key and the answer are put in the script before the run, because denomina uses them up
  // while it waits for the other station's mark.
  messages_.press(lib::kKeyEnd);
  messages_.answer(lib::kNuda_Nu);
  DenominaEnv e = env();
  e.status = &mine;
  auto r = denomina(e, 2);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->done);
  nothing_written();
  // No new row in soc either: the wait comes before anything is built.
  EXPECT_EQ(rows(root() + "soc.dbf", "trim(firma)").size(), 1u);
  // Once it is free the run takes the mark and gives it back.
  ASSERT_TRUE(other.write(dp, ""));
  r = denomina(e, 2);
  ASSERT_TRUE(r && r->done);
  // An empty stare is the mark given back; the row itself stays and names the station that wrote
  // last.
  EXPECT_EQ(rows(dp + "status.dbf", "trim(statie)+'|'+trim(stare)"),
            std::vector<std::string>{"PC1#ana|"});
}

TEST_F(DenominaTest, ADataFolderOnAnotherFileSystemMakesOnlyTheFirm) {
  struct stat a {
  }, b{};
  const char* other = "/dev/shm";
  // The test needs two different devices. It is skipped where /dev/shm is missing or lies on the
  // same device as the test folder, since the run would then make the data folder as well.
  if (::stat(dir().c_str(), &a) != 0 || ::stat(other, &b) != 0 || a.st_dev == b.st_dev)
    GTEST_SKIP() << "no second file system";
  // Used only for its unique name, so that parallel runs do not share a folder under /dev/shm.
  tst::TempDir guard;
  const std::string data = std::string(other) + "/" + guard.path().filename().string() + "/";
  fs::create_directories(data);
  make_firm(root(), {"im", data});
  auto r = run();
  // Removed before the first assertion, because a failed ASSERT leaves the test at once and the
  // folder lies outside the directories that are cleaned up on their own.
  fs::remove_all(data);
  ASSERT_TRUE(r && r->done);
  EXPECT_TRUE(r->gclient);
  const std::string p = root() + "_FIRMA12/";
  EXPECT_TRUE(fs::exists(p + "vzini.dbf"));
  EXPECT_TRUE(fs::exists(p + "confdrs.dbf"));
  EXPECT_FALSE(fs::exists(p + "date"));
  EXPECT_FALSE(fs::exists(p + "arhi"));
  EXPECT_EQ(rows(root() + "soc.dbf", "trim(spdir)").size(), 2u);
  auto l = output::ReportLayout::load(root() + "_REPO.W/lfv.rlx");
  ASSERT_TRUE(l);
  // The layouts stay unadjusted in this case, although the firm row, the folder and its
  // configuration are made.
  EXPECT_EQ(l->bands()[0].objects[0].picture, "99,999,999");
}

// Checks the division on single values at the edges: prun at 4 decimals, prva at 2. For example
// -12350 divided is -1.235, which stays -1.2350 in prun and becomes -1.24 in prva, and
// 9999999999.9999 carries over to 1000000.0000.
TEST(DividePrices, EveryRowDividedExactlyInItsField) {
  struct Row {
    const char* prun;  // nullptr: null
    const char* prva;
    const char* new_prun;
    const char* new_prva;
  };
  const Row rows[] = {
      {"12345", "16789", "1.2345", "1.68"},
      {"-12350", "-12350", "-1.2350", "-1.24"},
      {"0.4999", "49.9999", "0.0000", "0.00"},  // rounds to zero, without a sign
      {"-0.5", "-50", "-0.0001", "-0.01"},      // half away from zero
      {"9999999999.9999", "99999999.99", "1000000.0000", "10000.00"},
      {nullptr, "5", "", "0.00"},                                 // a null price stays null
      {"1", "123456789012345.6789", "0.0001", "12345678901.23"},  // past 64 bits
  };
  tst::TempDir t;
  const std::string folder = t.path().string() + "/";
  {
    rt::Session s;
    // The widths are just enough for the largest values above: 9999999999.9999 fills all 15
    // characters of prun and 123456789012345.6789 all 20 of prva. Only prun accepts null.
    auto a =
        s.create_table(folder + "tran.dbf", {{"prun", 'N', 15, 4, true}, {"prva", 'N', 20, 4}});
    ASSERT_TRUE(a);
    for (const Row& r : rows) {
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE((*a)->replace(
          {{"prun", r.prun ? d(r.prun) : Value::null(rt::Type::Numeric)}, {"prva", d(r.prva)}}));
    }
  }
  lib::ScriptedMessages messages;
  // The folder holds nothing but tran, so the call must also succeed where fismat, kstoc and stoc
  // are missing.
  ASSERT_TRUE(divide_prices(messages, folder, "im", 2));
  rt::Session s;
  auto a = s.use(folder + "tran.dbf");
  ASSERT_TRUE(a);
  for (const Row& r : rows) {
    auto prun = (*a)->value("prun");
    auto prva = (*a)->value("prva");
    ASSERT_TRUE(prun && prva);
    // A null price has an empty expected text, which is no number, so it is tested for null and
    // never parsed.
    if (r.prun)
      EXPECT_EQ(prun->number(), *rt::Decimal::parse(r.new_prun)) << r.prun;
    else
      EXPECT_TRUE(prun->is_null());
    EXPECT_EQ(prva->number(), *rt::Decimal::parse(r.new_prva)) << r.prva;
    // The rows were appended in the order of the array, so moving one record on keeps table and
    // array in step.
    ASSERT_TRUE((*a)->skip(1));
  }
}

// The two macros differ in their dirt: " &k " has blanks around one ampersand, "&&tk" has two
// ampersands, and both must come out as bare names.
TEST(Gprogtg, MacrosWithoutAmpersandAndLotPart) {
  tst::TempDir t;
  make(t.file("gprog.dbf"), {{"makro", 'C', 10}, {"expr", 'C', 120}},
       {{{"makro", c(" &k ")}, {"expr", c(" str(artnr,8)+tl ")}},
        {{"makro", c("&&tk")}, {"expr", c("fetr")}}});
  rt::Session s;
  auto m = gprogtg(s, t.file("gprog.dbf"));
  ASSERT_TRUE(m);
  std::map<std::string, std::string> got(m->begin(), m->end());
  EXPECT_EQ(got["k"], "str(artnr,8)+tl");  // no lot part added
  EXPECT_EQ(got["tk"], "fetr");
  // This name is not in the table written above, so it can only come from the derived keys that
  // gprogtg adds.
  EXPECT_TRUE(got.count("tk_pl"));  // the payment-document keys the indexes use
}

}  // namespace
}  // namespace nom

/*
 * Checks which tables, orders, relations and flags TableSets leaves behind, by running it over a
 * firm tree made in a temporary folder and reading the session back. The fixture holds the
 * session, openers, messages and switches that a TableSets works on, so a test changes sw_ first,
 * then takes sets(), opens a starting set and moves between kinds with chetr(old, new). Two tests
 * compare a rendering of the sets with golden files, while the others look at single areas. The
 * tests of the stock card also depend on the process's current folder, because sttr writes its
 * index there.
 */
#include "data/table_opening/table_sets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "data/sql/data_model/local_table.h"
#include "data/sql/data_model/test_profiles.h"
#include "data/table_opening/table_sets_fixture.h"
#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace data {
namespace {

namespace fs = std::filesystem;

// A firm tree whose data and firm folders hold every table of the data model with its tags,
// the root's document-type codes codcv, and two documents.
class TableSetsTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    // The trailing slash lets tests append "date/..." or "slot" directly to root_.
    root_ = dir().string() + "/";
    make_local_firm(root_, profile_);
    folders_.set(FolderRole::dpath, root_ + "date");
    folders_.set(FolderRole::ppath, root_ + "firma");
    folders_.set(FolderRole::vzroot, root_);
    folders_.set(FolderRole::mdpath, root_ + "mdate");
    // The variables are filled in after this call, so the session has to reach them through the
    // pointer. vars_ is declared before session_ and is therefore destroyed after it.
    session_.set_outer(&vars_);
    vars_.vars["ccod"] = rt::Value::numeric(7);
    vars_.vars["fucod"] = rt::Value::numeric(9);
    // Tests override single switches after this point, so it only sets the starting values for the
    // plain profile.
    sw_ = switches_for(profile_);
  }

  TableSets sets() { return TableSets(session_, openers_, messages_, sw_); }

  std::string root_;
  sql::Profile profile_;
  FolderRoles folders_;
  lib::ScriptedMessages messages_;
  rt::test::MapResolver vars_;
  rt::Session session_;
  // Built from session_, folders_ and messages_, so it must stay declared below all three.
  TableOpeners openers_{session_, folders_, messages_};
  TableSetSwitches sw_;
};

// The whole rendering is compared, so an intended change to any opened set also needs the golden
// file changed.
TEST_F(TableSetsTest, TheOpenedSetOfEveryKindMatchesTheGoldenTable) {
  const std::string golden = kind_set_table(session_, openers_, messages_, sw_);
  expect_golden(golden, "table_sets_local.golden");
}

// Uses TEST and its own session because the fixture's SetUp would already have built a firm from
// the default profile.
TEST(TableSetsSwitches, TheOpenedSetsOfAFirmWithEverySwitchMatchTheGoldenTable) {
  // Own places with suppliers (variant "as"), client and supplier product codes, fasteners,
  // extra bar codes, buffer warehouses, extended supplier data.
  tst::TempDir d;
  const std::string root = d.path().string() + "/";
  sql::Profile p;
  p.variant = "as";
  p.surubdb = p.codbarsdb = true;
  p.lotwi = 10;
  make_local_firm(root, p);
  FolderRoles folders;
  folders.set(FolderRole::dpath, root + "date");
  folders.set(FolderRole::ppath, root + "firma");
  folders.set(FolderRole::vzroot, root);
  rt::Session session;
  rt::test::MapResolver vars;
  session.set_outer(&vars);
  vars.vars["ccod"] = rt::Value::numeric(7);
  vars.vars["fucod"] = rt::Value::numeric(9);
  lib::ScriptedMessages messages;
  TableOpeners openers(session, folders, messages);
  TableSetSwitches sw = switches_for(p);
  // Set after switches_for, whose result would otherwise overwrite these flags.
  sw.ebkod = sw.surubdb = sw.codbarsdb = sw.hastampon = sw.furextended = sw.faserv = true;
  expect_golden(kind_set_table(session, openers, messages, sw), "table_sets_switches.golden");
}

// The alias tran stays the same throughout while the file under it goes from ctran to tran and
// back, which is why the checks read the file name from dbf() and not the alias.
TEST_F(TableSetsTest, SwitchingFromClientOrdersToSalesPutsTheOrdinaryLinesBack) {
  TableSets t = sets();
  ASSERT_TRUE(t.etr());
  // Kept for the end of the test: three changes of kind must leave this same area selected.
  const int selected = session_.selected();
  ASSERT_TRUE(t.chetr("", "cc"));
  EXPECT_TRUE(t.ectran_flag());
  EXPECT_EQ(fs::path(session_.area("tran")->dbf()).stem().string(), "ctran");
  ASSERT_TRUE(t.chetr("cc", "va"));
  EXPECT_FALSE(t.ectran_flag());
  rt::WorkArea* tran = session_.area("tran");
  EXPECT_EQ(fs::path(tran->dbf()).stem().string(), "tran");
  EXPECT_EQ(tran->order(), "FFN");
  // The relations are compared as one exact string, so a missing, extra or reordered relation
  // fails.
  EXPECT_EQ(relations(tran),
            "fetr+fldo+str(nrdo,7)>fisdoc;artnr>fma;lp>lopa;lp>dfur;lp>dcli;"
            "tl+str(lp,5)>lpk");
  // Leaving the client orders must also close this helper alias, not only swap tran.
  EXPECT_FALSE(session_.used("ctrana"));
  ASSERT_TRUE(t.chetr("va", "cc"));
  EXPECT_EQ(fs::path(session_.area("tran")->dbf()).stem().string(), "ctran");
  EXPECT_EQ(session_.selected(), selected);
  EXPECT_EQ(messages_.texts("ww").back(), "Asteptati va rog..(chetr)");
  EXPECT_EQ(messages_.status_line(), "");
}

// An unknown kind such as "zz" still returns success. Comparing the list of used areas before and
// after shows that nothing was opened or closed.
TEST_F(TableSetsTest, AKindOutsideTheTableOnlyClearsTheOrderFlagAndTheBalances) {
  TableSets t = sets();
  ASSERT_TRUE(t.etr());
  ASSERT_TRUE(t.ocde("cc", 1));
  const auto before = session_.aused();
  ASSERT_TRUE(t.ocde("zz", 1));
  EXPECT_FALSE(t.ectran_flag());
  EXPECT_EQ(session_.aused(), before);
  EXPECT_TRUE(t.balance().t_sold.is_zero());
}

TEST_F(TableSetsTest, ABalanceCheckingFirmGetsItsBalanceTableMade) {
  sw_.vfclsd = 2;
  // The table and its companion files go first, so that finding clsd.dbf later proves chetr made
  // it. fs::remove merely returns false for a file that does not exist.
  fs::remove(root_ + "date/clsd.dbf");
  fs::remove(root_ + "date/clsd.cdx");
  fs::remove(root_ + "date/clsd.fpt");
  TableSets t = sets();
  ASSERT_TRUE(t.etr());
  ASSERT_TRUE(t.chetr("", "va"));
  ASSERT_TRUE(fs::exists(root_ + "date/clsd.dbf"));
  rt::WorkArea* clsd = session_.area("clsd");
  ASSERT_NE(clsd, nullptr);
  EXPECT_EQ(clsd->order(), "CODI");
  EXPECT_NE(relations(session_.area("cli")).find("codi>clsd"), std::string::npos);
  // Moving on to "ts" must close the balance table again, so it does not linger after the kind
  // that needed it.
  ASSERT_TRUE(t.chetr("va", "ts"));
  EXPECT_FALSE(session_.used("clsd"));
}

// Each row isolates one condition. With "va", faserv and lotwi 10 together empty the list, but
// lotwi 8 gives "stoc" again, and so does pvar "ik" with lotwi 10. With "cc" the variant works the
// other way: "ik" empties a list that is otherwise "stoc".
TEST_F(TableSetsTest, TheArticleSkipListFollowsTheKindAndTheVariant) {
  struct Case {
    std::string pvar;
    std::string kind;
    bool faserv;
    int lotwi;
    std::string skip;
  };
  for (const Case& c : {Case{"", "va", false, 8, "stoc"}, Case{"", "tr", false, 8, ""},
                        Case{"", "vr", false, 8, ""}, Case{"", "cc", false, 8, "stoc"},
                        Case{"ik", "cc", false, 8, ""}, Case{"", "va", true, 10, ""},
                        Case{"ik", "va", true, 10, "stoc"}, Case{"", "va", true, 8, "stoc"}}) {
    SCOPED_TRACE(c.pvar + " " + c.kind);
    // All cases share session_, so the previous case's areas must be closed before the next set is
    // opened.
    session_.close_all();
    sw_.pvar = c.pvar;
    sw_.faserv = c.faserv;
    sw_.lotwi = c.lotwi;
    TableSets t = sets();
    ASSERT_TRUE(t.etr());
    ASSERT_TRUE(t.chetr("", c.kind));
    EXPECT_EQ(session_.area("fmdc")->skip_list(), c.skip);
  }
}

TEST_F(TableSetsTest, EmnZeroAndOneLeaveTheArticlesToOneAliasAndBack) {
  TableSets t = sets();
  ASSERT_TRUE(t.emn());
  // emn0 closes fma and returns an area number. emn1 takes that number, and fma must come back in
  // exactly that area, with the selection still on FMDC.
  auto wa = t.emn0();
  ASSERT_TRUE(wa);
  EXPECT_FALSE(session_.used("fma"));
  EXPECT_EQ(session_.alias(), "FMDC");
  ASSERT_TRUE(t.emn1(*wa));
  EXPECT_EQ(session_.area("fma")->number(), *wa);
  EXPECT_EQ(session_.alias(), "FMDC");
  // A relation into fma cannot work while the alias is closed, so this checks that it stands once
  // emn1 has reopened it.
  EXPECT_NE(relations(session_.area("stoc")).find("artnr>fma"), std::string::npos);
}

TEST_F(TableSetsTest, TheStockCardReusesAFreshIndexOnlyWhenTheUserSaysSo) {
  sw_.pvar = "ik";
  const std::string here = rt::os::current_folder();
  // sttr puts fisai.cdx in the current folder, so the test moves to slot and remembers where it
  // was.
  ASSERT_TRUE(rt::os::change_folder(root_ + "slot"));
  {
    TableSets t = sets();
    const rt::Status made = t.sttr();  // no index yet: built without asking
    ASSERT_TRUE(made) << made.error().message;
    EXPECT_TRUE(messages_.texts("nuda").empty());
    EXPECT_EQ(session_.area("tran")->order(), "FISAI");
  }
  ASSERT_TRUE(fs::exists(root_ + "slot/fisai.cdx"));
  // An unchanged write time after the second run is the proof that the index was reused and not
  // built again.
  const auto stamp = fs::last_write_time(root_ + "slot/fisai.cdx");
  session_.close_all();
  // The answer is queued before the call that asks the question, since the scripted messages
  // cannot wait for a user.
  messages_.answer(lib::kNuda_Da);
  {
    TableSets t = sets();
    ASSERT_TRUE(t.sttr());
  }
  EXPECT_EQ(
      messages_.texts("nuda"),
      std::vector<std::string>{"Fisierele index par a fi valide. Continuati fara reindexare ?"});
  EXPECT_EQ(fs::last_write_time(root_ + "slot/fisai.cdx"), stamp);
  EXPECT_EQ(session_.area("tran")->order(), "FISAI");
  EXPECT_NE(relations(session_.area("stoc")).find(">tran"), std::string::npos);
  // The current folder belongs to the whole process, so it is put back for the tests that follow.
  ASSERT_TRUE(rt::os::change_folder(here));
}

// All three lines have article 100, so only the header date can separate them. Documents 1, 2 and
// 3 are dated 20, 5 and 12 March, which gives the order 2, 3, 1 although the lines were added as
// 1, 2, 3.
TEST_F(TableSetsTest, TheStockCardsLineIndexOrdersEqualStockKeysByTheirHeadersDate) {
  // The key that leads from a line to its header. For document 2 it starts with "va" and "FA" and
  // ends with six blanks and a 2.
  sw_.tk = "left(fetr,2)+fldo+str(nrdo,7)";
  {
    // A session of its own, ended with this block, so that these tables are closed before sttr
    // opens them through session_.
    rt::Session s;
    auto h = s.use(root_ + "date/fisdoc.dbf");
    ASSERT_TRUE(h);
    for (const auto& [nrdo, day] : std::vector<std::pair<int, int>>{{1, 20}, {2, 5}, {3, 12}}) {
      ASSERT_TRUE((*h)->append_blank());
      ASSERT_TRUE((*h)->replace({{"fetr", rt::Value::character("va")},
                                 {"fldo", rt::Value::character("FA")},
                                 {"nrdo", rt::Value::numeric(nrdo)},
                                 {"data", rt::Value::date(*rt::Date::from_ymd(2026, 3, day))}}));
    }
    auto t = s.use(root_ + "date/tran.dbf");
    ASSERT_TRUE(t);
    for (int nrdo : {1, 2, 3}) {
      ASSERT_TRUE((*t)->append_blank());
      ASSERT_TRUE((*t)->replace({{"fetr", rt::Value::character("va")},
                                 {"fldo", rt::Value::character("FA")},
                                 {"nrdo", rt::Value::numeric(nrdo)},
                                 {"artnr", rt::Value::numeric(100)},
                                 {"lp", rt::Value::numeric(1)}}));
    }
  }
  const std::string here = rt::os::current_folder();
  ASSERT_TRUE(rt::os::change_folder(root_ + "slot"));
  TableSets t = sets();
  const rt::Status made = t.sttr();
  // The folder is restored before the result is asserted, so a failed sttr does not leave the
  // process in slot.
  ASSERT_TRUE(rt::os::change_folder(here));
  ASSERT_TRUE(made) << made.error().message;
  rt::WorkArea* tran = session_.area("tran");
  std::vector<int> order;
  ASSERT_TRUE(tran->go_top());
  while (!tran->eof()) {
    order.push_back(static_cast<int>(tran->value("nrdo")->number().to_int64()));
    ASSERT_TRUE(tran->skip(1));
  }
  EXPECT_EQ(order, (std::vector<int>{2, 3, 1}));
}

TEST_F(TableSetsTest, WithTheLineTableMapChetrPutsTheKindsTableUnderTran) {
  // The index file is copied along with the table, because tranfa must have the tag FFN that is
  // checked at the end.
  for (const char* ext : {".dbf", ".cdx"})
    fs::copy_file(root_ + "date/tran" + ext, root_ + "date/tranfa" + ext);
  TRX trx(session_, messages_);
  rt::Array rows(1, 3);
  ASSERT_TRUE(rows.set(1, 1, rt::Value::character("va")));
  ASSERT_TRUE(rows.set(1, 2, rt::Value::character("FA")));
  ASSERT_TRUE(rows.set(1, 3, rt::Value::character("tranfa")));
  trx.init(rows);
  trx.attach(openers_);
  sw_.istrx = true;
  TableSets t = sets();
  t.set_trx(&trx);
  // The map has no entry for ts with AV, so etr opens plain tran.
  trx.set_fetr("ts");
  trx.set_fldo("AV");
  ASSERT_TRUE(t.etr());
  EXPECT_EQ(fs::path(session_.area("tran")->dbf()).stem().string(), "tran");
  // The map looks up its own current kind and form, so they must be set before chetr. They give
  // the key "vaFA", which leads to tranfa.
  trx.set_fetr("va");
  trx.set_fldo("FA");
  ASSERT_TRUE(t.chetr("ts", "va"));
  rt::WorkArea* tran = session_.area("tran");
  EXPECT_EQ(fs::path(tran->dbf()).stem().string(), "tranfa");
  EXPECT_EQ(tran->order(), "FFN");
}

// Outer blanks are dropped and only the inner one becomes an underscore.
TEST(LineViewName, BlanksBecomeUnderscores) {
  EXPECT_EQ(line_view_name("  Factura fiscala "), "Factura_fiscala");
  EXPECT_EQ(line_view_name(""), "");
}

}  // namespace
}  // namespace data

/*
 * Calls the host program's procedures by name through a registry and checks the document state,
 * the filters and what reached the screen or the services. The fixture gives every test its own
 * small firm, a context and recording fakes. A test first sets the document kind with kind(),
 * because routing depends on it, and then makes its calls. Where a pick is split into steps, kbri
 * comes before kbre, which takes the client row that kbri made current.
 */
#include "ui/transactions/lookups/comtranz_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "testing/temp_dir.h"
#include "transactions/line_writer/test_firm.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/lookups/lookup_form.h"

namespace ui {
namespace {

using rt::Value;

// Accepts every browse as if the user had confirmed it and keeps the title, so a test can tell
// which list was asked for.
class Screen : public trans::PickerScreen {
 public:
  bool browse(std::string_view title, std::string_view) override {
    titles.emplace_back(title);
    return true;
  }
  void refresh(std::string_view routine) override { refreshed.emplace_back(routine); }
  std::string codf() const override { return codf_; }
  void set_codf(std::string_view c) override { codf_ = std::string(c); }
  std::vector<std::string> titles, refreshed;
  std::string codf_;
};

// Logs the hooks in call order in one list, so a test can check both which ones ran and that no
// other did. The card methods only answer true, as the interface demands a body for them.
class Services : public ComtranzServices {
 public:
  bool cliuj(std::string_view, bool, grid::Frmg*) override { return true; }
  bool furuj(std::string_view, bool, grid::Frmg*) override { return true; }
  bool qmatnou(int, bool, std::string_view) override { return true; }
  void bronw() override { calls.push_back("bronw"); }
  void qmfmechng() override { calls.push_back("qmfmechng"); }
  void bind_meter_dialog() override { calls.push_back("meter"); }
  void bind_article_keys() override { calls.push_back("keys"); }
  void focus_article() override { calls.push_back("focus"); }
  bool dealbv(grid::HostCall& c) override {
    calls.push_back("dealbv");
    // Refuses text, so a test can tell this answer from the true that the host gives without
    // services.
    return c.value.is_text() ? false : true;
  }
  std::vector<std::string> calls;
};

class ComtranzHostTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    const std::string folder = dir().string() + "/";
    trans::test::make_tables(folder);
    const sql::Profile p = trans::test::local_profile();
    ASSERT_TRUE(sql::create_local_table(session, sql::test::table("cli"), p,
                                        sql::test::macros_for(p), folder));
    // Starts the openings below from empty work areas, whatever making the tables left open.
    session.close_all();
    trans::test::open_tables(session, folder);
    rt::UseOptions o = rt::UseOptions::again_in_free_area("cli", rt::dbf::OpenMode::Shared);
    ASSERT_TRUE(session.use(folder + sql::local_file_name(sql::test::table("cli")), o));
    // The order matters: BETA is record 2 and has code 2, which the balance test relies on when it
    // goes to that record.
    for (auto [name, codi] : {std::pair{"ALFA", 1}, {"BETA", 2}}) {
      ASSERT_TRUE(
          session.insert_into("cli", {{"denu", Value::character(name)},
                                      {"codi", Value::numeric(codi)},
                                      {"codf", Value::character("RO" + std::to_string(codi))}}));
    }
    // ART10 has no stock and ART20 has 4, one article on each side of the zero-stock filter.
    for (auto [artnr, qty] : {std::pair{10, 0}, {20, 4}}) {
      ASSERT_TRUE(
          session.insert_into("fmdc", {{"artnr", Value::numeric(artnr)},
                                       {"dema", Value::character("ART" + std::to_string(artnr))},
                                       {"prva", Value::numeric(5)}}));
      ASSERT_TRUE(session.insert_into(
          "stoc", {{"artnr", Value::numeric(artnr)}, {"stoc", Value::numeric(qty)}}));
    }
    ASSERT_TRUE(session.select("fisdoc"));
    context.services = &services;
    context.messages = &messages;
    register_comtranz_host(hosts, context);
  }
  void kind(const char* ft) {
    // Routing reads the kind from the document and the flags from the state, so fetr and setfex
    // are always given the same kind here.
    state.doc.fetr = ft;
    state.setfex(ft);
  }
  bool call(const char* proc, const char* name, int mode = 0) {
    grid::HostCall c;
    c.name = name;
    c.mode = mode;
    // The module is registered in lower case and called in upper case, so each call also shows
    // that its case does not matter. An empty result means that no such procedure was found, which
    // fails the test and counts as false.
    auto r = hosts.call("COMTRANZ", proc, c);
    EXPECT_TRUE(r.has_value()) << proc;
    return r.value_or(false);
  }

  rt::Session session;
  trans::State state;
  Screen screen;
  Services services;
  lib::ScriptedMessages messages;
  grid::HostRegistry hosts;
  ComtranzHostContext context{session, state, screen};
};

TEST_F(ComtranzHostTest, ASaleClientIsPositionedTakenAndShownThroughTheCallbacks) {
  kind("va");
  state.doc.bene = "be";
  // The typed "be" finds BETA although the case differs, and the client table stays selected for
  // the closing step.
  ASSERT_TRUE(call("kbri", "ctbkCli.Tb1", 1));
  EXPECT_EQ(rt::ascii_lower(session.alias()), "cli");
  ASSERT_TRUE(call("kbre", "frmgkclx"));
  EXPECT_EQ(state.doc.bene, "BETA");
  EXPECT_EQ(state.doc.ccod, rt::Decimal(2));
  EXPECT_EQ(screen.codf_, "RO2");
  ASSERT_TRUE(call("kbrs", "frmgkclx"));
  // One entry after all three calls: the whole sequence refreshes the screen once.
  EXPECT_EQ(screen.refreshed, std::vector<std::string>{"bksoabl2"});
}

TEST_F(ComtranzHostTest, AHandOverTakesTheClientAsItsDestination) {
  kind("to");
  // This flag is one of the facts that routing reads, so it has to be set before the first call.
  state.doc.tsc1 = true;
  state.doc.lopae = "ALF";
  ASSERT_TRUE(call("kbri", "txtLopae5"));
  // The client found for "ALF" goes to lopae and dest here, while the sale above put its client
  // into bene and ccod.
  ASSERT_TRUE(call("kbre", "frmgkcl"));
  EXPECT_EQ(state.doc.lopae, "ALFA");
  EXPECT_EQ(state.doc.dest, rt::Decimal(1));
}

TEST_F(ComtranzHostTest, TheArticleBoxOfAnIssueHidesZeroStocksOnlyWhileAsked) {
  struct Case {
    const char* kind;
    bool bkstz;
    const char* filter;
  };
  for (const Case& k :
       std::vector<Case>{{"va", true, "stoc.stoc <> 0"}, {"va", false, ""}, {"re", true, ""}}) {
    kind(k.kind);
    context.search.bkstz = k.bkstz;
    // Clears what the previous case left, so an empty filter afterwards belongs to this case.
    ASSERT_TRUE(session.area("fmdc")->set_filter(""));
    state.line.dema = "ART";
    ASSERT_TRUE(call("kbri", "txtDema91"));
    EXPECT_EQ(rt::ascii_lower(session.alias()), "fmdc");
    EXPECT_EQ(session.area("fmdc")->filter(), k.filter) << k.kind << k.bkstz;
  }
  // The last case left bkstz true, so the false below comes from this call.
  ASSERT_TRUE(call("chbkstz", ""));
  EXPECT_FALSE(context.search.bkstz);
}

TEST_F(ComtranzHostTest, AContainersArticleBoxLeavesAQueryLookupUnfiltered) {
  ui::test::app();
  ui::FormEnv env;
  env.messages = &messages;
  grid::FrmgK lk(env, session, hosts, "frmgkde");
  lk.query().set_folder(dir());
  // Mode 3 in rstype alone makes this form a query lookup.
  lk.set_rstype(3);
  kind("va");
  context.search.bkstz = true;
  struct Case {
    const char* box;
    const char* filter;
  };
  // Both boxes are called with the same query lookup. The container's box gets no filter because
  // its row asks for a table, while the plain box is filtered whatever the form shows.
  for (const Case& k : std::vector<Case>{{"ctbkDema.Tb1", ""}, {"txtDema91", "stoc.stoc <> 0"}}) {
    ASSERT_TRUE(session.area("fmdc")->set_filter(""));
    grid::HostCall c;
    c.name = k.box;
    c.form = &lk;
    ASSERT_TRUE(hosts.call(kComtranz, "kbri", c).value_or(false));
    EXPECT_EQ(session.area("fmdc")->filter(), k.filter) << k.box;
  }
}

TEST_F(ComtranzHostTest, TheTextStyleArticlePickRunsWholeByTheModeItIsCalledWith) {
  kind("va");
  // The article is given by number, and the pick fills in the name and the price 5 from its row.
  state.line.artnr = 20;
  ASSERT_TRUE(call("ksoabl", "", 3));
  EXPECT_EQ(screen.titles, std::vector<std::string>{"Cautare articol.."});
  EXPECT_EQ(lib::trimmed(state.line.dema), "ART20");
  EXPECT_EQ(state.line.pftva, rt::Decimal(5));
  EXPECT_EQ(rt::ascii_lower(session.alias()), "fisdoc");  // the caller's area again
}

TEST_F(ComtranzHostTest, EveryPickerIsReachableByItsOwnName) {
  for (std::string_view name : trans::picker_names()) {
    EXPECT_TRUE(hosts.has(kComtranz, name)) << name;
  }
  // Pins the size of the list: a picker added or removed needs this number changed as well.
  EXPECT_EQ(trans::picker_names().size(), 19u);
}

TEST_F(ComtranzHostTest, UnknownNamesPassAndFailuresAreShown) {
  kind("va");
  EXPECT_TRUE(call("kbri", "txtNimic"));
  EXPECT_TRUE(call("kbre", "frmgkxyz"));
  // With the client table closed the positioning step has nothing to work on, so this known box
  // name fails where the unknown ones passed.
  ASSERT_TRUE(session.close("cli"));
  EXPECT_FALSE(call("kbri", "txtClient"));
  // Exactly one message also shows that the two unknown names passed silently.
  ASSERT_EQ(messages.shown().size(), 1u);
}

TEST_F(ComtranzHostTest, FieldHooksReachTheWindowThroughTheServices) {
  kind("va");
  context.cspeci = "zov";
  EXPECT_TRUE(call("cantwh", ""));
  // On an automatic kind both fields refuse entry, and neither hook binds anything: the list at
  // the end has "meter" and "keys" once each, from the calls that were let in.
  state.flags.fetraut = true;
  EXPECT_FALSE(call("cantwh", ""));
  EXPECT_FALSE(call("demawh", ""));
  state.flags.fetraut = false;
  EXPECT_TRUE(call("demawh", ""));
  // Both calls answer true with Tab as the last key, yet only one of the two modes moves the
  // focus, so "focus" is logged once.
  context.lastkey = trans::kKeyTab;
  EXPECT_TRUE(call("notav", ""));
  EXPECT_TRUE(call("notav", "", 1));
  EXPECT_TRUE(call("bronw", ""));
  EXPECT_TRUE(call("qmfmechng", ""));
  grid::HostCall refused;
  refused.value = rt::Value::character("x");
  // The fallback is the opposite of the expected answer, so a missing procedure would fail here
  // too.
  EXPECT_FALSE(hosts.call(kComtranz, "dealbv", refused).value_or(true));
  EXPECT_EQ(services.calls,
            (std::vector<std::string>{"meter", "keys", "focus", "bronw", "qmfmechng", "dealbv"}));
}

// Notes how the form stands at the moment of the refresh. The host puts the form back before it
// returns, so the hold and the paint lock can be seen only from inside this call.
class Balances : public trans::ClientBalances {
 public:
  rt::Result<rt::Value> clsdrefr(std::string_view m, const rt::Decimal& cc) override {
    // With record 2 current, DetSold gives "detsold 2 held locked"; without a form the last two
    // words are missing.
    calls.push_back(std::string(m) + " " + cc.to_string() + (form && form->noclose ? " held" : "") +
                    (form && !form->updatesEnabled() ? " locked" : ""));
    return rt::Value::logical(true);
  }
  int mode() const override { return 0; }
  void set_mode(int) override {}
  std::optional<trans::ClientBalance> row(const rt::Decimal&) override { return std::nullopt; }
  grid::Frmg* form = nullptr;
  std::vector<std::string> calls;
};

TEST_F(ComtranzHostTest, TheClientLookupsBalanceHeadersRefreshWhileTheLookupStaysOpen) {
  ui::test::app();
  ui::FormEnv env;
  env.messages = &messages;
  grid::FrmgK lk(env, session, hosts, "frmgkcl");
  lk.grsource = "cli";
  Balances b;
  b.form = &lk;
  context.balances = &b;
  // The row's client is 2 from here on. The two calls for a row pass it, while "all" passes 0.
  ASSERT_TRUE(session.area("cli")->go(2));
  for (const char* proc : {"VSoldcv", "DetSoldcv", "NeTsferatcv"}) {
    grid::HostCall c;
    c.form = &lk;
    ASSERT_TRUE(hosts.call(kComtranz, proc, c).value_or(false)) << proc;
  }
  EXPECT_EQ(b.calls, (std::vector<std::string>{"all 0 held locked", "detsold 2 held locked",
                                               "nt1 2 held locked"}));
  // The form was neither held nor locked before the clicks, so it must be so again after them.
  EXPECT_FALSE(lk.noclose);
  EXPECT_TRUE(lk.updatesEnabled());
}

}  // namespace
}  // namespace ui

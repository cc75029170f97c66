/*
 * Runs the card environment against a test server: a first opening that creates views, a second
 * that finds them, the balances of one article, and the whole driver. The fixture builds a local
 * firm and its container, writes the firm's rows to the server, and gives the session its
 * variables. The tests then follow the window's own sequence: env(), booted set, side 1, an
 * article number, side 2. Changes to parameters_ between those calls decide which rows the next
 * query brings.
 */
#include <gtest/gtest.h>

#include "data/sql/data_model/server_ddl.h"
#include "data/sql/data_model/table_fields.h"
#include "data/sql/data_model/table_groups.h"
#include "data/sql/views/firm_views.h"
#include "data/table_opening/table_sets_fixture.h"
#include "data/table_opening/view_openers.h"
#include "lib/messages/scripted_messages.h"
#include "lists/fixture/list_firm.h"
#include "stockreports/card_environment/card_driver.h"
#include "stockreports/card_environment/card_server_environment.h"
#include "stockreports/card_movements/card_walk.h"

namespace stock {
namespace {

sql::Profile server_profile() { return sql::test::server_profile(); }

// Binds the server profile, so that the function takes a table name alone and can serve as the tag
// callback of view_openers_.
std::vector<rt::cdx::TagSpec> model_tags(std::string_view table) {
  return sql::test::model_tags(table, server_profile());
}

// The list firm on the test server with the catalogue's views of its data tables in the
// firm's container, the firm-folder tables local, and headers for article 100's lines.
class MariaDbCardEnvironment : public tst::TempDirTest {
 protected:
  void SetUp() override {
    root_ = dir().string() + "/";
    data::make_local_firm(root_, server_profile());
    const sql::MacroLookup macros = sql::test::macros_for(server_profile());
    for (const sql::TableDef* t : sql::test::all_tables()) {
      // Leaves out tables that are local only, lie outside folder 'd' or are absent from this
      // profile; the others get a view in the container.
      if (t->local_only || t->folder != 'd' || !sql::present(*t, server_profile())) continue;
      auto vt = sql::view_table(*t, server_profile(), macros);
      ASSERT_TRUE(vt) << t->name << ": " << vt.error().message;
      auto made = views_.create_view(*vt);
      ASSERT_TRUE(made) << t->name << ": " << made.error().message;
    }
    lists::test::write_server(lists::test::ListFirm::standard(), firm_);
    // Three documents, one of each kind. They are the 3 fisdoc rows expected for article 100, and
    // their dates come back in the balances test.
    firm_.header("re", "NR", 1, "2026-01-05");
    firm_.header("vr", "BC", 1, "2026-01-08");
    firm_.header("tr", "TR", 1, "2026-01-09");
    folders_.set(data::FolderRole::dpath, root_ + "date");
    folders_.set(data::FolderRole::ppath, root_ + "firma");
    folders_.set(data::FolderRole::vzroot, root_);
    openers_.set_views(&view_openers_);
    // Names the session does not hold itself are looked up in vars_, so the view variables set
    // below have to be there before env() opens a view.
    session_.set_outer(&vars_);
    vars_.vars["dcualldata"] = rt::Value::logical(false);
    // The key variables the catalogue's views of the current key read.
    for (const char* n : {"codi", "artnr", "lp", "prun", "nrdo"})
      vars_.vars[n] = rt::Value::numeric(0);
    for (const char* n : {"tl", "lot", "fetr", "fldo"}) vars_.vars[n] = rt::Value::character("");
    vars_.vars["data"] = rt::Value::date(rt::Date());
    const data::TableSetSwitches t = data::switches_for(server_profile());
    sw_.issqs = true;
    sw_.tk = t.tk;
    sw_.tnk = t.tnk;
    sw_.k = t.k;
    sw_.nk = t.nk;
    sw_.k1 = t.k1;
  }

  // Each call gives a new environment over the same session and container file. parameters_ is
  // read while the environment lives, so a test can change booted or artnr after env() and the
  // next rqry sees it.
  std::unique_ptr<CardServerEnvironment> environment() {
    return std::make_unique<CardServerEnvironment>(session_, openers_, view_openers_, messages_,
                                                   sw_, vztru_, firm_.connection(), file("vz.dbc"),
                                                   parameters_);
  }

  // The alias must be open: the area pointer is used without a check.
  size_t rows(std::string_view alias) { return session_.area(alias)->reccount(); }

  std::string root_;
  // Members are built in the order they are declared. sqs_ takes its connection string from firm_,
  // views_ takes session_ and sqs_, and view_openers_ takes views_, so each has to stay below what
  // it borrows.
  sql::test::ServerFirm firm_{server_profile(), false, false};
  sql::Vztru vztru_ = *sql::Vztru::create(
      {.profile = server_profile(), .macros = sql::test::macros_for(server_profile())});
  sql::Handles handles_;
  lib::ScriptedMessages messages_;
  rt::test::MapResolver vars_;
  rt::Session session_;
  sql::SQS sqs_{handles_, messages_, {firm_.db().connection_string(), firm_.db().name()}, true};
  sql::FirmViews views_{session_, sqs_, file("vz.dbc")};
  data::ViewOpeners view_openers_{
      session_, views_,
      data::ViewCatalogue{[](std::string_view t) -> std::optional<bool> {
                            const sql::TableDef* def = sql::find_any_table(t);
                            // An unknown table gives nullopt, which keeps it apart from a known
                            // table that is not small.
                            if (!def) return std::nullopt;
                            return def->small;
                          },
                          model_tags}};
  data::FolderRoles folders_;
  data::TableOpeners openers_{session_, folders_, messages_};
  CardSwitches sw_;
  CardViewParameters parameters_;
};

TEST_F(MariaDbCardEnvironment, TheViewsAreMadeAtTheFirstOpeningAndTheSidesFillOnRequery) {
  {
    auto e = environment();
    const rt::Status s = e->env();
    ASSERT_TRUE(s) << s.error().message;
    // The list follows the order in which env() came to the items, so a change in the catalogue's
    // order shows up here too.
    EXPECT_EQ(e->created(), (std::vector<std::string>{"FUR02", "CLI02", "FISDOC02", "TRAN02",
                                                      "KSTOC02", "STOC02", "FISMAT02"}));
    // The articles side is empty until the window has started, the movements side is that of
    // article 0; the small tables come whole.
    EXPECT_EQ(rows("fmdc"), 0u);
    EXPECT_EQ(rows("stoc"), 0u);
    EXPECT_EQ(rows("tran"), 0u);
    EXPECT_EQ(rows("lpk"), 6u);
    EXPECT_EQ(rows("grdic"), 3u);
    const auto open = data::describe(session_);
    EXPECT_EQ(open.at("fmdc"), "fmdc = view of fismat order dc rel " + sw_.k1 +
                                   ">stoc;grup>grdic;" + sw_.k1 + ">stnoskip skip stoc");
    EXPECT_NE(open.at("tran").find("rel " + sw_.tk + ">fisdoc;left(fetr,2)>fetr"),
              std::string::npos)
        << open.at("tran");

    // The same views that gave no rows above now fill, because booted is among the parameters they
    // are queried with.
    parameters_.booted = true;
    auto side1 = e->rqry(1);
    ASSERT_TRUE(side1) << side1.error().message;
    EXPECT_EQ(side1->fmdc_rows, 10u);
    EXPECT_EQ(rows("stoc"), 11u);
    EXPECT_GE(side1->seconds, 0);

    // Choosing article 100 and querying side 2 again replaces the empty result of article 0 with
    // its 4 lines.
    parameters_.artnr = 100;
    ASSERT_TRUE(e->rqry(2));
    EXPECT_EQ(rows("tran"), 4u);
    EXPECT_EQ(rows("fisdoc"), 3u);
    // The second aliases of a side are not re-queried by themselves.
    EXPECT_EQ(rows("stnoskip"), 0u);
    openers_.cld();
  }
  // The first environment is gone but its views remain in the container, so chkdbc reports nothing
  // new and created() stays empty.
  auto again = environment();
  ASSERT_TRUE(again->env());
  EXPECT_TRUE(again->created().empty());
}

// The article's lines of the server, re-queried for it, give the card the movements and the
// balances the same firm gives on local tables (the window's test over the local list firm):
// from the 10 carried in, a receipt of 4 and two kinds that leave the balance.
TEST_F(MariaDbCardEnvironment, TheArticlesLinesOfTheServerGiveTheSameBalances) {
  auto e = environment();
  ASSERT_TRUE(e->env());
  parameters_.booted = true;
  ASSERT_TRUE(e->rqry(1));
  parameters_.artnr = 100;
  ASSERT_TRUE(e->rqry(2));
  // The key starts with the article number right-aligned in eight characters. The range gives
  // three of the article's 4 lines.
  auto rows = read_key_range(session_, "tran", sw_.nk, rt::Value::character("     100      1"));
  ASSERT_TRUE(rows) << rows.error().message;
  std::vector<CardMovement> walked = *rows;
  // walk_card writes the balances into the copied rows: 10 + 4 = 14 after the first line, and the
  // 2 and 3 that follow leave it at 14.
  walk_card(walked, 10);
  std::vector<std::string> shown;
  for (const CardMovement& m : walked)
    shown.push_back(m.fetr + " " + card_number(m.cant) + " " + card_number(m.sold) + " " +
                    m.data.dtos());
  EXPECT_EQ(shown,
            (std::vector<std::string>{"re 4 14 20260105", "vr 2 14 20260108", "tr 3 14 20260109"}));
  openers_.cld();
}

TEST_F(MariaDbCardEnvironment, TheDriverOpensTheWindowOverTheViewsAndTheWindowRequeriesThem) {
  // The launch callback needs the driver, but the driver is constructed from the host that holds
  // the callback. The pointer closes that circle and has to be set before fisamagw() starts the
  // launch.
  CardDriver* running = nullptr;
  size_t articles = 0;
  std::string group_at_start;
  CardHost host;
  host.launch = [&](CardState& st) -> rt::Status {
    // Read before anything is queried, to show that the group's name is already in the state when
    // the window starts.
    group_at_start = st.den;
    st.views.booted = true;
    auto r = running->environment()->rqry(1);
    if (!r) return r.error();
    articles = r->fmdc_rows;
    return rt::Status::ok();
  };
  CardDriver driver(session_, openers_, messages_, sw_, host,
                    {.views = &view_openers_,
                     .vztru = &vztru_,
                     .connection = &firm_.connection(),
                     .dbc_path = file("vz.dbc")});
  running = &driver;
  auto opened = driver.fisamagw();
  ASSERT_TRUE(opened) << opened.error().message;
  EXPECT_TRUE(*opened);
  EXPECT_EQ(articles, 10u);
  EXPECT_EQ(group_at_start, "LEMN");
  EXPECT_EQ(driver.state().grup, 1);
  // The documents view has no rows before an article is chosen: no period.
  EXPECT_TRUE(driver.state().dat1.is_empty());
  // The environment exists during the launch and is gone once fisamagw() returns, with no work
  // area left in use. That is why the callback above fetches it through the driver.
  EXPECT_EQ(driver.environment(), nullptr);
  EXPECT_TRUE(session_.aused().empty());
}

}  // namespace
}  // namespace stock

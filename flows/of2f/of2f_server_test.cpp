// of2f_ on the SQL back end: a supplier offer in currency written from proposed lines, its
// lines and its header extension on the server, the offer the key document of its chain; the
// proposed lines of the form OC over the server's articles and groups.
#include <gtest/gtest.h>

#include "data/sql/commands/sqcmd.h"
#include "data/sql/connection/handles.h"
#include "data/sql/routines/test_server_firm.h"
#include "data/table_opening/table_openers.h"
#include "flows/of2f/of2f.h"
#include "flows/server_chain.h"
#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"
#include "transactions/engine/engine.h"

namespace flows::of2f {
namespace {

using rt::Value;

// The text goes straight from parse to a dereference, so it must be a valid number literal.
rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// The engine, the runner and the objects made from the server link are optionals because they can
// be built only in SetUp, once the firm is known to be installed. The engine and the runner are
// declared last and so destroyed first, before the status and the link whose addresses they were
// given.
class MariaDbOf2f : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
    auto v = sql::Vztru::create({.profile = profile, .macros = sql::test::macros_for(profile)});
    // The streamed text is evaluated only when the assertion fails, so error() is not asked of a
    // good result.
    ASSERT_TRUE(v) << v.error().message;
    vztru.emplace(std::move(v).value());
    // This must follow the emplace of vztru: dereferencing the empty optional would be undefined.
    link.emplace(trans::ServerLink{env, sqs, *vztru});
    dp = temp.path().string() + "/";
    // A failed ASSERT inside a helper returns from the helper only; the wrapper makes SetUp stop
    // as well.
    ASSERT_NO_FATAL_FAILURE(trans::test::make_local_kinds(session, dp));
    trans::test::kind_row(session, "fc", "OF", " ", 1, 999);
    status.emplace(session, messages, data::StationId{"PC1#ana", 0});
    trans::EngineSettings es;
    es.writer.dpath = dp;
    ASSERT_TRUE(status->ini(dp));
    es.header.docuser = "ana";
    // A fixed day, the same as the document's date in the recording test, keeps the result
    // independent of the clock.
    es.header.today = [] { return *rt::Date::from_dtos("20270105"); };
    engine.emplace(session, messages, state, &*status, es);
    engine->set_server(&*link);
    // The runner works on the engine's own line writer, header writer, numbering and totals, so
    // the engine has to be built first and outlive it.
    runner.emplace(session, messages, state, engine->lines(), engine->headers(),
                   engine->numbering(), &engine->totals(), &*status,
                   trans::AutoDocSettings{.dpath = dp, .server = true});
    // An empty sql_mode switches strict mode off, so the inserts here may name only some of a
    // table's columns and the rest take their implicit defaults.
    firm.exec("set sql_mode = ''");
    // No grup is given, so the article takes the column's default and finds no row in grdic. The
    // OC test relies on that for its null prices.
    firm.exec("insert into fismat (artnr, dema, cath, prva, tva) values (10, 'BERE', '', 6, 19)");
    // The currencies as the session holds them.
    auto cur = session.create_cursor("valuta", {{"vta", 'C', 3, 0}, {"curs", 'N', 10, 4}});
    ASSERT_TRUE(cur) << cur.error().message;
    ASSERT_TRUE(session.insert_into(
        "valuta", {{"vta", Value::character("EUR")}, {"curs", Value::numeric(dec("4.9770"))}}));
    // run_currency upper-cases the combo's text and seeks it through the tag valuta, so the key
    // has to be the upper-cased code too.
    rt::cdx::TagSpec t;
    t.expression = "uppe(vta)";
    t.tag = "valuta";
    ASSERT_TRUE(session.area("valuta")->index_on(t));
    // The proposed lines as the header page's import leaves them.
    auto traut = session.create_table(dp + "traut.dbf",
                                      {{"artnr", 'N', 8, 0},
                                       {"cantit", 'N', 10, 3},
                                       {"pftva", 'N', 9, 5},
                                       {"palet", 'N', 6, 0},
                                       {"cpalet", 'N', 6, 1}},
                                      "traut");
    ASSERT_TRUE(traut) << traut.error().message;
  }
  // Each call appends one record, so the order of the calls gives the record numbers that a test
  // uses to mark a row deleted. The pallet columns are left out of the insert.
  void proposed(int artnr, const char* cantit, const char* pftva) {
    ASSERT_TRUE(session.insert_into("traut", {{"artnr", Value::numeric(artnr)},
                                              {"cantit", Value::numeric(dec(cantit))},
                                              {"pftva", Value::numeric(dec(pftva))}}));
  }

  // Members are initialised in the order they are declared: firm needs profile, sqs needs handles,
  // messages and firm, and env and cmd need session. Moving one of them above what it uses would
  // hand over an object not yet built.
  sql::Profile profile = sql::test::server_profile();
  sql::test::ServerFirm firm{profile};
  tst::TempDir temp;
  std::string dp;
  sql::Handles handles;
  lib::ScriptedMessages messages;
  rt::Session session;
  trans::State state;
  sql::SQS sqs{handles, messages, {firm.db().connection_string(), firm.db().name()}, true};
  sql::CommandEnv env{session, messages};
  sql::SqcmdEnv cmd{session, messages, &sqs};
  std::optional<sql::Vztru> vztru;
  std::optional<trans::ServerLink> link;
  std::optional<data::NetworkStatus> status;
  std::optional<trans::Engine> engine;
  std::optional<trans::AutoDocRunner> runner;
};

TEST_F(MariaDbOf2f, ANewOfferGetsItsLinesInCurrencyOneFdfcRowAndKeysItsOwnChain) {
  proposed(10, "5", "2.00924");
  proposed(10, "0", "1.5");  // set to 0 in the window: still a line
  proposed(10, "7", "9");
  // Record 3 is the row of 7 pieces at 9. The line writing must pass over it, so neither number
  // may show up among the lines read back.
  ASSERT_TRUE(session.area("traut")->delete_records(rt::Scope::record(3)));
  state.doc = trans::Document{};
  state.doc.fetr = "fc";
  state.doc.fldo = "OF";
  state.doc.data = *rt::Date::from_dtos("20270105");
  state.doc.surs = 3;
  state.setfex("fc");
  // The document takes its number here, before the run; nr is then read from state.doc and used to
  // find its rows on the server.
  ASSERT_TRUE(engine->numbering().inrmx());
  auto n = engine->numbering().inrdo();
  ASSERT_TRUE(n && *n);
  const int nr = static_cast<int>(state.doc.nrdo.round(0).to_int64());

  ServerChain chain(firm.connection());
  FlowFrameSettings fs;
  fs.server = true;
  FlowFrame frame(chain, fs, messages);
  Of2fServices s{session, messages};
  // The key object of page 2 in this new frame holds no chain yet, which is the condition for the
  // offer to become its own key document.
  s.frame = &frame;
  s.combo = [] { return std::optional<std::string>("EUR"); };
  s.link = &*link;
  s.status = &*status;
  s.dpath = dp;
  s.folder = dp;
  s.fc_header = [] { return FcHeader{"franco", "CE"}; };
  Of2f program(s);
  // One call makes the whole recording; the queries below look in turn at the lines, the header
  // extension and the link that it left on the server.
  const trans::AutoResult r = runner->uaction(program);
  ASSERT_TRUE(r.ok) << r.message << ::testing::PrintToString(messages.texts("ww"))
                    << ::testing::PrintToString(messages.texts("msgbox"));
  // The casts to char make the comparison cover the decimals as well: 2.00924 has to arrive with
  // all five, and the quantity with three. Ordering by No checks that lines were numbered in the
  // order of traut.
  EXPECT_EQ(firm.rows(fmt::format("select artnr, cast(cant as char), cast(pret as char) from "
                                  "ftran where fldo = 'OF' and nrdo = {} order by No",
                                  nr)),
            (std::vector<std::vector<std::string>>{{"10", "5.000", "2.00924"},
                                                   {"10", "0.000", "1.50000"}}));
  EXPECT_EQ(firm.one(fmt::format("select count(*) from fdfc where nrdo = {}", nr)), "1");
  // The link read from the offer's own row names the same form and number, so the offer points at
  // itself.
  EXPECT_EQ(
      firm.one(fmt::format(
          "select concat(ft, '/', fd, '/', nd) from fisdoc where fldo = 'OF' and nrdo = {}", nr)),
      fmt::format("fc/OF/{}", nr));
}

// Calls sel directly, without the engine or the runner, so only the proposal is tested. The two
// articles cover a group that exists and one that does not.
TEST_F(MariaDbOf2f, OcProposesPricesFromTheServersArticlesAndGroupsAndNullsForAMissingGroup) {
  firm.exec(
      "insert into fismat (artnr, dema, cath, prva, tva, grup) values (20, 'APA', '0.5 L', 3, 19, "
      "7)");
  firm.exec("insert into grdic (cod, den, ada_grup) values (7, 'BAUTURI', 25)");
  // The articles and their groups as the document window holds them on the server: cursors of
  // the server's rows.
  for (auto [statement, alias] :
       {std::pair{"select * from fismat", "[fma]"}, {"select * from grdic", "[grdic]"}}) {
    // The alias goes in with brackets, while the cursor is found in the session as plain fma or
    // grdic, which the check after the loop confirms.
    ASSERT_TRUE(sql::sqcmd(cmd, statement, alias).command->ok())
        << statement << ::testing::PrintToString(messages.texts("msgbox"));
  }
  ASSERT_TRUE(session.area("fma") && session.area("grdic"));
  // The query's result table in the data folder.
  auto oq = session.create_table(
      dp + "oqprop.dbf",
      {{"artnr", 'N', 8, 0}, {"comanda", 'N', 12, 3}, {"xpalet", 'N', 6, 1}, {"palet", 'N', 6, 0}},
      "oqprop");
  // The table is filled here and closed again below, because sel opens it by its path under the
  // alias oq.
  ASSERT_TRUE(oq) << oq.error().message;
  for (auto [artnr, qty] : {std::pair{10, "5"}, {20, "0"}})
    ASSERT_TRUE(session.insert_into(
        "oqprop", {{"artnr", Value::numeric(artnr)}, {"comanda", Value::numeric(dec(qty))}}));
  ASSERT_TRUE(session.close("oqprop"));
  // SetUp left its own traut open in the same folder; it is closed so that sel can build the table
  // anew.
  ASSERT_TRUE(session.close("traut"));

  // Only the kind and the form are filled in: the form OC is what makes sel work out prices, and
  // no document number is needed for that.
  state.doc = trans::Document{};
  state.doc.fetr = "fc";
  state.doc.fldo = "OC";
  data::FolderRoles roles;
  roles.set(data::FolderRole::dpath, dp);
  data::TableOpeners openers(session, roles, messages);
  Of2fServices s{session, messages};
  s.combo = [] { return std::optional<std::string>("EUR"); };
  s.openers = &openers;
  s.link = &*link;
  s.folder = dp;
  Of2f program(s);
  const rt::Status st = program.sel(state, dp + "oqprop.dbf");
  ASSERT_TRUE(st.is_ok()) << st.error().message;
  EXPECT_FALSE(session.used("oq")) << "the result table is closed again";

  rt::WorkArea* t = session.area("traut");
  ASSERT_NE(t, nullptr);
  // Rows marked deleted are counted too: APA, with its quantity of 0, is one of the two.
  ASSERT_EQ(t->reccount(), 2u);
  // A missing column and a null value both read as "null" here. That the price columns do exist is
  // shown by the numbers expected in the APA row.
  auto text = [&](const char* f) {
    auto v = t->value(f);
    return !v || v->is_null() ? std::string("null") : v->number().to_string();
  };
  // By name: APA (its group's margin of 25 %), then BERE, whose group 0 is not on the server.
  ASSERT_TRUE(t->go(1));
  // The name is made of the article's dema and cath, joined by a blank; trimming removes the
  // padding of the field.
  EXPECT_EQ(lib::trimmed(t->value("denumire")->text()), "APA 0.5 L");
  EXPECT_EQ(text("pftva"), "0.45208");   // 3 x 0.75 = 2.25 lei / 4.977
  EXPECT_EQ(text("pretlei"), "2.2500");  // taken back from the rounded price in currency
  // The margin is worked out again from the price in lei: 100 x (1 - 2.25 / 3) = 25.000. The price
  // itself came back as 0.45208 x 4.977 = 2.25000216, rounded to 2.2500.
  EXPECT_EQ(text("adaos"), "25.000");
  EXPECT_TRUE(t->deleted()) << "a quantity of 0";
  ASSERT_TRUE(t->go(2));
  EXPECT_EQ(lib::trimmed(t->value("denumire")->text()), "BERE");
  EXPECT_EQ(text("pftva"), "null");
  EXPECT_EQ(text("pretlei"), "null");
  EXPECT_EQ(text("adaos"), "null");
  // The sale price belongs to the article and not to its group, so it stays when the prices
  // derived through the group are null.
  EXPECT_EQ(text("prva"), "6.0000");
  EXPECT_EQ(text("cantit"), "5.000");
  EXPECT_FALSE(t->deleted());
}

}  // namespace
}  // namespace flows::of2f

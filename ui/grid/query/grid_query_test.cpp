#include "ui/grid/query/grid_query.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "lib/messages/scripted_messages.h"
#include "runtime/expr/test_resolver.h"
#include "runtime/session/session.h"
#include "runtime/session/test_tables.h"
#include "runtime/value/ascii.h"
#include "testing/temp_dir.h"
#include "ui/grid/query/grid_query_file.h"
#include "ui/grid/query/grid_query_index.h"

namespace grid {
namespace {

using rt::test::num;
using rt::test::txt;

constexpr std::string_view kMk = "m.gest+m.artnr+STR(m.pret,14,4)";

// Document lines, their headers, the articles and a currency table that nothing joins.
class GridQueryTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    session.set_outer(&vars);
    table("tran",
          {{"fetr", 'C', 3, 0},
           {"fldo", 'C', 2, 0},
           {"nrdo", 'N', 7, 0},
           {"artnr", 'C', 6, 0},
           {"cant", 'N', 8, 2}},
          {{txt("va"), txt("01"), num(1), txt("A1"), num(2)},
           {txt("va"), txt("01"), num(1), txt("B2"), num(5)},
           {txt("va"), txt("01"), num(2), txt("A1"), num(7)},
           {txt("re"), txt("01"), num(1), txt("B2"), num(9)}});
    table("fisdoc",
          {{"fetr", 'C', 3, 0}, {"fldo", 'C', 2, 0}, {"nrdo", 'N', 7, 0}, {"surs", 'C', 5, 0}},
          {{txt("va"), txt("01"), num(1), txt("F1")},
           {txt("va"), txt("01"), num(2), txt("F2")},
           {txt("re"), txt("01"), num(1), txt("F1")}});
    table("fismat", {{"artnr", 'C', 6, 0}, {"denu", 'C', 10, 0}},
          {{txt("A1"), txt("apa")}, {txt("B2"), txt("bere")}});
    table("valuta", {{"cod", 'C', 3, 0}}, {{txt("EUR")}, {txt("USD")}, {txt("RON")}});
    table("fur", {{"codi", 'C', 5, 0}, {"denu", 'C', 10, 0}},
          {{txt("F1"), txt("Furn unu")}, {txt("F2"), txt("Furn doi")}});
  }

  void table(const std::string& name, const std::vector<rt::dbf::FieldSpec>& fields,
             const std::vector<std::vector<rt::Value>>& rows) {
    auto a = session.create_table(file(name + ".dbf"), fields, name);
    ASSERT_TRUE(a) << a.error().message;
    for (const auto& row : rows) {
      rt::NameValues nv;
      for (size_t i = 0; i < row.size(); ++i) nv.emplace_back(fields[i].name, row[i]);
      ASSERT_TRUE(session.insert_into(name, nv));
    }
  }

  // The values of one field of the cursor, trimmed, in record order.
  std::vector<std::string> column(std::string_view cursor, std::string_view field) {
    std::vector<std::string> out;
    rt::WorkArea* c = session.area(cursor);
    if (c == nullptr) return {"<no cursor>"};
    for (uint32_t r = 1; r <= c->reccount(); ++r) {
      EXPECT_TRUE(c->go(r));
      std::string v = c->value(field)->display(session.settings());
      while (!v.empty() && v.back() == ' ') v.pop_back();
      while (!v.empty() && v.front() == ' ') v.erase(v.begin());
      out.push_back(v);
    }
    return out;
  }

  std::string query_file(std::string_view form) {
    std::ifstream in(dir() / query_file_name(form), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  rt::test::MapResolver vars;
  rt::Session session;
  lib::ScriptedMessages messages;
};

TEST_F(GridQueryTest, GeneratedStatementRunsOnTheLocalEngineIntoTheWritableCursor) {
  SqlParts p;
  // valuta has no join: were it left in, every line would come three times.
  const std::vector<SqlColumn> a = {{"tran", "cant", "cant"},
                                    {"fisdoc", "surs", "SURS"},
                                    {"valuta", "cod", "VALUTA"},
                                    {"fismat", "denu", "DENUMIRE"},
                                    {"<>", "recn()", "ncrt"}};
  EXPECT_EQ(mksqls(p, a, "tran", messages, kMk), std::vector<std::string>{"valuta"});
  p.cwhere = "and tr.cant>" + bind(p, "cant", num(3)) + " ";
  p.cordeby = "orde by 1 ";
  GridQuery q("frmgtest", dir());
  LocalRunner runner(session);
  auto r = q.fill(runner, p, "", messages);
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  EXPECT_EQ(q.cursor(), "_frmgtest");
  EXPECT_EQ(column("_frmgtest", "cant"), (std::vector<std::string>{"5.00", "7.00", "9.00"}));
  EXPECT_EQ(column("_frmgtest", "surs"), (std::vector<std::string>{"F1", "F2", "F1"}));
  EXPECT_EQ(column("_frmgtest", "denu"), (std::vector<std::string>{"bere", "apa", "bere"}));
  // The cursor takes edits.
  rt::WorkArea* c = session.area("_frmgtest");
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(c->go(1));
  EXPECT_TRUE(c->replace({{"cant", num(6)}}));
  EXPECT_EQ(column("_frmgtest", "cant").front(), "6.00");
  // The value typed stays out of the text; the file holds the statement with its name.
  EXPECT_NE(query_file("frmgtest").find("tr.cant>?qp_cant "), std::string::npos);
}

TEST_F(GridQueryTest, ParametersComeBeforeTheVariablesOnlyWhileTheStatementRuns) {
  vars.vars["mincant"] = num(4);
  vars.vars["qp_artnr"] = txt("B2");  // hidden by the parameter of that name
  SqlParts p;
  mksqls(p, {{"tran", "cant", "cant"}}, "", messages, kMk);
  p.cwhere = "and tr.cant>?mincant and tr.artnr=" + bind(p, "artnr", txt("A1")) + " ";
  LocalRunner runner(session);
  ASSERT_TRUE(runner.run(statement(p), "_q", p.params));
  EXPECT_EQ(column("_q", "cant"), (std::vector<std::string>{"7.00"}));
  EXPECT_EQ(session.outer(), &vars);
  // Without the parameters the names are the variables again.
  ASSERT_TRUE(runner.run(statement(p), "_q", {}));
  EXPECT_EQ(column("_q", "cant"), (std::vector<std::string>{"5.00", "9.00"}));
  vars.vars.erase("qp_artnr");
  const rt::Status s = runner.run(statement(p), "_q", {});
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().message.find("qp_artnr"), std::string::npos) << s.error().message;
  EXPECT_EQ(session.outer(), &vars);
}

TEST_F(GridQueryTest, ExplicitJoinsAndTheDataFolderRunOnTheLocalEngine) {
  ASSERT_TRUE(session.close("fur"));
  // The data folder holds the table; the path expression names it without its extension.
  std::filesystem::create_directory(dir() / "date");
  std::filesystem::copy_file(dir() / "fur.dbf", dir() / "date" / "fur.dbf");
  vars.vars["dpath"] = txt((dir() / "date").string() + "/");
  SqlParts p;
  p.wher_join = true;
  mksqls(p, {{"Fur", "denu", "FURNIZOR"}, {"fisdoc", "nrdo", "NR"}}, "", messages, kMk);
  ASSERT_EQ(p.cfrom, "from fisdoc fd left join (m.dpath+'fur') fu on fu.codi=fd.surs ");
  p.cordeby = "orde by 2, 1 ";
  GridQuery q("frmgfur", dir());
  LocalRunner runner(session);
  auto r = q.fill(runner, p, "", messages);
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(column("_frmgfur", "denu"),
            (std::vector<std::string>{"Furn unu", "Furn unu", "Furn doi"}));
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(GridQueryTest, StatementRunsAgainOnlyAfterAChange) {
  SqlParts p;
  mksqls(p, {{"tran", "cant", "cant"}, {"fismat", "denu", "DEN"}}, "", messages, kMk);
  p.cwhere = "and tr.cant>" + bind(p, "min", num(3)) + " ";
  GridQuery q("frmgk", dir());
  LocalRunner runner(session);
  const auto file = dir() / "frmgk.qpr";
  auto fill = [&](std::string_view status = "") {
    auto r = q.fill(runner, p, status, messages);
    EXPECT_TRUE(r) << r.error().message;
    return r && *r;
  };
  auto rewritten = [&] {
    // Whether the file was written since the last look, which puts its time an hour back.
    const auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    const bool changed = std::filesystem::last_write_time(file) > stamp + std::chrono::minutes(30);
    std::filesystem::last_write_time(file, stamp);
    return changed;
  };

  EXPECT_TRUE(fill());
  EXPECT_EQ(q.cache.runs(), 1);
  EXPECT_TRUE(rewritten());
  EXPECT_TRUE(q.state.doqpr_ok);

  // A second activation without moving: nothing written, nothing run.
  EXPECT_FALSE(fill());
  EXPECT_EQ(q.cache.runs(), 1);
  EXPECT_FALSE(rewritten());

  // The grid moved: the rows are read again from the same file.
  q.state.moved();
  q.state.ciexpr = "artnr";
  EXPECT_TRUE(fill());
  EXPECT_EQ(q.cache.runs(), 2);
  EXPECT_FALSE(rewritten());
  EXPECT_EQ(q.state.ciexpr, "");

  // Another value typed: the same text, so the file stays; the statement runs with it.
  p.params["qp_min"] = num(6);
  EXPECT_TRUE(fill());
  EXPECT_EQ(q.cache.runs(), 3);
  EXPECT_FALSE(rewritten());
  EXPECT_EQ(column("_frmgk", "cant"), (std::vector<std::string>{"7.00", "9.00"}));

  // A changed condition rewrites the file and runs.
  p.cwhere += "and nm.denu='apa' ";
  EXPECT_TRUE(fill());
  EXPECT_EQ(q.cache.runs(), 4);
  EXPECT_TRUE(rewritten());
  EXPECT_EQ(column("_frmgk", "cant"), (std::vector<std::string>{"7.00"}));

  // The cursor was closed (the form went back to its table): it is made again.
  ASSERT_TRUE(session.close("_frmgk"));
  EXPECT_TRUE(fill());
  EXPECT_EQ(q.cache.runs(), 5);

  // Asked for: it runs whatever the bookkeeping says.
  EXPECT_TRUE(*q.fill(runner, p, "", messages, true, true));
  EXPECT_EQ(q.cache.runs(), 6);
}

TEST_F(GridQueryTest, LookupTextBoxRunsTheQueryOnceUntilItResetsTheCount) {
  SqlParts p;
  mksqls(p, {{"fismat", "denu", "DEN"}}, "", messages, kMk);
  GridQuery q("frmgkart", dir());
  LocalRunner runner(session);
  ASSERT_TRUE(*q.fill(runner, p, "k/artnr", messages));
  EXPECT_EQ(q.state.nrdorstype, 1);
  q.state.moved();
  p.cwhere = "and nm.artnr='A1' ";
  // Neither a move nor a new statement runs it while the count stands.
  EXPECT_FALSE(*q.fill(runner, p, "k/artnr", messages));
  EXPECT_EQ(q.cache.runs(), 1);
  EXPECT_EQ(column("_frmgkart", "denu"), (std::vector<std::string>{"apa", "bere"}));
  q.state.reset_lookup_count();
  EXPECT_TRUE(*q.fill(runner, p, "k/artnr", messages));
  EXPECT_EQ(q.state.nrdorstype, 1);
  EXPECT_EQ(column("_frmgkart", "denu"), (std::vector<std::string>{"apa"}));
  // Outside a lookup nothing is counted.
  q.state.reset_lookup_count();
  q.state.moved();
  EXPECT_TRUE(*q.fill(runner, p, "", messages));
  EXPECT_EQ(q.state.nrdorstype, 0);
}

TEST_F(GridQueryTest, FailedRunLeavesTheBookkeepingAndRunsAgainNextTime) {
  SqlParts p;
  mksqls(p, {{"fismat", "nosuch", "X"}}, "", messages, kMk);
  GridQuery q("frmgbad", dir());
  LocalRunner runner(session);
  q.state.ciexpr = "artnr";
  auto r = q.fill(runner, p, "k/", messages);
  ASSERT_FALSE(r);
  EXPECT_FALSE(q.state.doqpr_ok);
  EXPECT_EQ(q.state.nrdorstype, 0);
  EXPECT_EQ(q.state.ciexpr, "artnr");
  EXPECT_EQ(q.cache.runs(), 0);
  EXPECT_FALSE(session.used("_frmgbad"));
  // Mended, it runs at once although the query text was seen before.
  p.cflds = "select nm.denu ";
  r = q.fill(runner, p, "", messages);
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
}

TEST_F(GridQueryTest, UnwritableQueryFileStopsTheFillBeforeItRuns) {
  SqlParts p;
  mksqls(p, {{"fismat", "denu", "DEN"}}, "", messages, kMk);
  std::filesystem::create_directory(dir() / "frmgro.qpr");
  GridQuery q("FrmGro", dir());
  LocalRunner runner(session);
  auto r = q.fill(runner, p, "", messages);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().number, rt::err::kFileAccessDenied);
  EXPECT_EQ(messages.texts("msgbox").size(), 1u);
  EXPECT_EQ(q.cache.runs(), 0);
  EXPECT_FALSE(q.state.doqpr_ok);
  // The short statement of mode 4 needs no file.
  r = q.fill(runner, p, "", messages, false);
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(session.used("_frmgro"));
}

TEST(ShortStatementTest, ModeFourOnlyBelowTwoHundredFiftySixCharacters) {
  SqlParts p;
  p.cflds = "select cl.cod ";
  p.cfrom = "from cli cl ";
  EXPECT_EQ(mode4_qpr(p, "FrmgK"), "select cl.cod from cli cl  into cursor _frmgk readwr");
  // The statement and " into cursor _frmgk" at 255 characters fit; at 256 they do not.
  const size_t fixed = statement(p).size() + std::string(" into cursor _frmgk").size();
  p.cwhere = std::string(255 - fixed, ' ');
  EXPECT_TRUE(fits_mode4(p, "frmgk"));
  p.cwhere += ' ';
  EXPECT_FALSE(fits_mode4(p, "frmgk"));
}

TEST_F(GridQueryTest, CieGivesTheControllingTagsKeyExpression) {
  rt::WorkArea* m = session.area("fismat");
  ASSERT_NE(m, nullptr);
  rt::cdx::TagSpec tag;
  tag.expression = "upper(denu)";
  tag.tag = "denu";
  ASSERT_TRUE(m->index_on(tag));
  ASSERT_TRUE(session.select("tran"));
  auto k = cie(session, "fismat");
  ASSERT_TRUE(k) << k.error().message;
  EXPECT_EQ(rt::ascii_lower(*k), "upper(denu)");
  EXPECT_EQ(session.alias(), "TRAN");
  ASSERT_TRUE(m->set_order(""));
  EXPECT_EQ(*cie(session, "FISMAT"), "");
  auto none = cie(session, "nusunt");
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().number, rt::err::kAliasNotFound);
}

}  // namespace
}  // namespace grid

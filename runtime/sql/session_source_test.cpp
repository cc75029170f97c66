#include "runtime/sql/session_source.h"

#include <gtest/gtest.h>

#include "runtime/expr/test_resolver.h"
#include "runtime/session/test_tables.h"
#include "runtime/value/array.h"
#include "testing/temp_dir.h"

namespace rt::sql {
namespace {

using test::as;
using test::num;
using test::txt;

class SqlOnSession : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::make_stock(file("stock.dbf"),
                     {{1, "apa", 5}, {2, "bere", 7}, {3, "cafea", 0, true}, {4, "bere", 2}});
    session.set_outer(&vars);
    auto a = session.use(file("stock.dbf"), as("stock"));
    ASSERT_TRUE(a) << a.error().message;
    stock = *a;
    cdx::TagSpec tag;
    tag.expression = "name";
    tag.tag = "name";
    ASSERT_TRUE(stock->index_on(tag));
    ASSERT_TRUE(stock->set_order(""));
    ASSERT_TRUE(stock->go(2));
  }

  std::vector<std::string> column(const QueryResult& r, size_t c) {
    std::vector<std::string> out;
    for (const auto& row : r.rows) out.push_back(row[c].display(session.settings()));
    return out;
  }

  test::MapResolver vars;
  Session session;
  WorkArea* stock = nullptr;
};

TEST_F(SqlOnSession, SelectsFromAnOpenAreaWithoutMovingIt) {
  auto r = execute(session, "sele name, sum(qty) from stock grou by name orde by name");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(column(*r, 0), (std::vector<std::string>{"apa       ", "bere      ", "cafea     "}));
  EXPECT_EQ(column(*r, 1), (std::vector<std::string>{"5.00", "9.00", "0.00"}));
  EXPECT_EQ(stock->recno(), 2);
  EXPECT_EQ(stock->order(), "");
  EXPECT_EQ(session.alias(), "STOCK");

  session.settings().deleted = true;
  auto shown = execute(session, "sele cnt(*) from stock");
  ASSERT_TRUE(shown) << shown.error().message;
  EXPECT_EQ(column(*shown, 0), std::vector<std::string>{"3"});
}

TEST_F(SqlOnSession, JoinsThroughTheNameTagAndFillsACursor) {
  ASSERT_TRUE(session.create_cursor("pick", {{"name", 'C', 10, 0}, {"want", 'N', 6, 1}}));
  ASSERT_TRUE(session.insert_into("pick", {{"name", txt("bere")}, {"want", num(3)}}));
  ASSERT_TRUE(session.select("stock"));
  auto r = execute(session,
                   "sele s.id, s.name, p.want, s.qty - p.want as rest from pick p "
                   "join stock s on s.name = p.name orde by 1 into cursor res");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(r->tally, 2);
  WorkArea* res = session.area("res");
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(session.alias(), "RES");
  const auto fields = res->afields();
  ASSERT_EQ(fields.size(), 4u);
  EXPECT_EQ(fields[1].type, 'C');
  EXPECT_EQ(fields[1].width, 10);
  EXPECT_EQ(fields[3].type, 'N');
  EXPECT_EQ(fields[3].decimals, 2);
  EXPECT_EQ(res->reccount(), 2u);
  EXPECT_EQ(res->value("rest")->display(session.settings()), "4.00");
}

// A text range over the name tag gives the rows the comparison rule admits, as a scan would.
TEST_F(SqlOnSession, TextRangesOverATagKeepTheRowsTheRuleAdmits) {
  struct Case {
    bool ansi;
    const char* where;
    std::vector<std::string> ids;
  };
  const Case cases[] = {
      {false, "name <= 'bere'", {"1", "2", "4"}},
      {false, "name > 'bere'", {"3"}},
      {false, "name betw 'b' and 'b'", {"2", "4"}},
      {true, "name <= 'bere'", {"1", "2", "4"}},
      {true, "name > 'b'", {"2", "3", "4"}},
  };
  for (const Case& c : cases) {
    session.settings().ansi = c.ansi;
    auto r = execute(session, std::string("sele id from stock wher ") + c.where + " orde by 1");
    ASSERT_TRUE(r) << c.where << ": " << r.error().message;
    EXPECT_EQ(column(*r, 0), c.ids) << c.where << " ansi " << c.ansi;
  }
}

TEST_F(SqlOnSession, ParametersComeFromVariables) {
  vars.vars["who"] = txt("bere");
  vars.vars["lim"] = num(3);
  auto r = execute(session, "sele id from stock wher name = ?who and qty > m.lim into array ids");
  ASSERT_TRUE(r) << r.error().message;
  Array* ids = vars.array("ids");
  ASSERT_NE(ids, nullptr);
  ASSERT_EQ(ids->rows(), 1u);
  EXPECT_EQ(ids->at(1, 1).display(session.settings()), "2");

  auto none = execute(session, "sele id from stock wher name = 'zzz' into array empty");
  ASSERT_TRUE(none) << none.error().message;
  EXPECT_EQ(vars.array("empty"), nullptr);

  auto missing = execute(session, "sele id from stock wher name = ?nobody");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().number, err::kVariableNotFound);
}

TEST_F(SqlOnSession, ApplicationFunctionsAreCalledByName) {
  vars.functions["rudoc"] = [](const ExternalCall& c) -> Result<Value> {
    return Value::character("doc-" + c.args[0].display(c.settings));
  };
  auto r = execute(session, "sele rudoc(id) as d from stock wher id < 3 orde by 1");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(column(*r, 0), (std::vector<std::string>{"doc-1", "doc-2"}));
  EXPECT_EQ(r->columns[0].type, ColumnType::of('C', 5));
  auto missing = execute(session, "sele nosuch(id) from stock");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().number, err::kFunctionNotFound);
  EXPECT_NE(missing.error().message.find("NOSUCH"), std::string::npos) << missing.error().message;
}

TEST_F(SqlOnSession, WritesGoThroughTheArea) {
  auto up = execute(session, "update stock set qty = qty + 1 wher name = 'bere'");
  ASSERT_TRUE(up) << up.error().message;
  EXPECT_EQ(up->tally, 2);
  auto del = execute(session, "delete from stock wher id = 1");
  ASSERT_TRUE(del) << del.error().message;
  auto ins = execute(session, "insert into stock (id, name, qty) values (9, 'nou', 1.5)");
  ASSERT_TRUE(ins) << ins.error().message;
  EXPECT_EQ(stock->recno(), 5);

  Session other;
  auto again = other.use(file("stock.dbf"), as("s2"));
  ASSERT_TRUE(again) << again.error().message;
  auto rows = execute(other, "sele id, qty, deleted() from s2 orde by id");
  ASSERT_TRUE(rows) << rows.error().message;
  EXPECT_EQ(column(*rows, 1), (std::vector<std::string>{"5.00", "8.00", "0.00", "3.00", "1.50"}));
  EXPECT_EQ(column(*rows, 2), (std::vector<std::string>{".T.", ".F.", ".T.", ".F.", ".F."}));
  other.settings().deleted = true;
  auto live = execute(other, "sele id from s2 orde by id");
  ASSERT_TRUE(live);
  EXPECT_EQ(column(*live, 0), (std::vector<std::string>{"2", "4", "9"}));
}

TEST_F(SqlOnSession, TablesByPathAndUnknownNames) {
  vars.vars["dir"] = txt(dir().string() + "/");
  auto r =
      execute(session, "sele cnt(*) as n from (m.dir + 'stock.dbf') st into table (m.dir + 'out')");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(column(*r, 0), std::vector<std::string>{"4"});
  EXPECT_TRUE(std::filesystem::exists(file("out.dbf")));
  // A table named by its path without the extension is its .dbf file.
  Session other;
  other.set_outer(&vars);
  auto bare = execute(other, "sele cnt(*) as n from (m.dir + 'stock') st");
  ASSERT_TRUE(bare) << bare.error().message;
  EXPECT_EQ(column(*bare, 0), std::vector<std::string>{"4"});

  auto bad = execute(session, "sele * from nosuchtable");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().number, err::kAliasNotFound);
  EXPECT_NE(bad.error().message.find("nosuchtable"), std::string::npos);

  // A name longer than the file system takes is no table either, not a thrown error.
  auto long_name = execute(session, "sele * from " + std::string(300, 'x'));
  ASSERT_FALSE(long_name);
  EXPECT_EQ(long_name.error().number, err::kAliasNotFound);
}

}  // namespace
}  // namespace rt::sql

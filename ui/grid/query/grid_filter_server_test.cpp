// The quick filter's conditions run on the test server: the same rows as on the local engine
// (grid_filter_test.cpp), from the same table of cases.
#include <gtest/gtest.h>

#include "runtime/expr/test_resolver.h"
#include "runtime/odbc/connection.h"
#include "runtime/session/session.h"
#include "testing/mariadb.h"
#include "ui/grid/query/grid_filter.h"
#include "ui/grid/query/grid_filter_cases.h"
#include "ui/grid/query/grid_query_runner.h"

namespace grid {
namespace {

using namespace filter_cases;

// Google Test builds a new fixture for each test, so the UPDATE in one test does not change the
// rows the other expects.
class MariaDbGridFilter : public ::testing::Test {
 protected:
  void SetUp() override {
    tst::OdbcLink link(db_.connection_string());
    link.exec(
        "CREATE TABLE art (nr INT, denu CHAR(20), cant DECIMAL(8,2), data DATE, activ "
        "TINYINT(1))");
    for (const Row& r : rows()) {
      std::string denu;
      // Doubles single quotes, because the text is pasted into a quoted SQL literal: o'a would go
      // in as o''a.
      for (const char* p = r.denu; *p; ++p)
        denu += *p == '\'' ? std::string("''") : std::string(1, *p);
      // The empty date is written as the zero date, the value the server conditions for empty
      // dates compare with.
      const std::string date =
          r.y == 0 ? "0000-00-00" : fmt::format("{:04d}-{:02d}-{:02d}", r.y, r.m, r.d);
      // The cents are padded to two digits: 1250 gives 12.50 and 500 gives 5.00. Without the
      // padding, 5 cents would be sent as .5.
      link.exec(fmt::format("INSERT INTO art VALUES ({}, '{}', {}.{:02d}, '{}', {})", r.nr, denu,
                            r.cant_cents / 100, r.cant_cents % 100, date, r.activ ? 1 : 0));
    }
    auto c = rt::odbc::Connection::open(db_.connection_string());
    ASSERT_TRUE(c) << c.error().message;
    conn_ = std::move(c).value();
    session_.set_outer(&vars_);
  }

  // Runs the condition through the server runner and reads the result back from the cursor `_flt`.
  // The constant .t. gives the leading " and " something to attach to, and the sort makes the
  // result comparable with `kept`.
  std::vector<int> server_rows(const std::string& condition, const SqlParts& parts) {
    ServerRunner runner(session_, *conn_);
    const std::string st = "sele art.nr from art wher .t." + condition + "orde by art.nr";
    auto ran = runner.run(st, "_flt", parts.params);
    EXPECT_TRUE(ran) << ran.error().message << "\n" << runner.server_text();
    // No row has the number -1, so the caller's comparison fails too, and the cursor of a failed
    // run is not read.
    if (!ran) return {-1};
    std::vector<int> out;
    rt::WorkArea* c = session_.area("_flt");
    // Records are numbered from 1, so the last one is reccount() itself.
    for (uint32_t r = 1; r <= c->reccount(); ++r) {
      EXPECT_TRUE(c->go(r));
      out.push_back(c->value("nr")->as_int());
    }
    return out;
  }

  // Members are destroyed in reverse order: the connection goes before its database, and the
  // session before the resolver it was given a pointer to.
  tst::ScratchDatabase db_;
  std::unique_ptr<rt::odbc::Connection> conn_;
  rt::test::MapResolver vars_;
  rt::Session session_;
};

TEST_F(MariaDbGridFilter, EveryOperatorKeepsTheLocalRowsOnTheServer) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.field + " " + c.op + " " + c.value.display(session_.settings()));
    SqlParts parts;
    // The text is checked before the rows, so a failure shows whether the condition changed or the
    // server reads the same condition differently.
    auto cond = filter_condition("art." + c.field, c.op, c.value, FilterTarget::Server, parts);
    ASSERT_TRUE(cond) << cond.error().message;
    EXPECT_EQ(*cond, c.server);
    EXPECT_EQ(server_rows(*cond, parts), c.kept);
  }
}

// A typed value with quotes, backslashes and wildcards reaches the server as its characters.
TEST_F(MariaDbGridFilter, TypedCharactersStayCharactersOnTheServer) {
  tst::OdbcLink link(db_.connection_string());
  // After the C++ and SQL escapes, row 6 holds o'a\b!_%c: a quote, a backslash, the escape
  // character of LIKE and both its wildcards.
  link.exec("UPDATE art SET denu='o''a\\\\b!_%c' WHERE nr=6");
  struct Probe {
    std::string op, value;
    std::vector<int> kept;
  };
  // The first probe ends in "!", which has to count as a character even though a wildcard follows
  // it in the pattern for "=". The probes with an empty list check that near misses such as "o'b"
  // find nothing.
  const std::vector<Probe> probes = {
      {"=", "o'a\\b!", {6}},     {"$", "\\b!_", {6}}, {"%%", "A\\B!_%", {6}},
      {"%%", "a_c", {}},         {"_%", "o'", {6}},   {"%_", "%C", {6}},
      {"==", "o'a\\b!_%c", {6}}, {"=", "o'b", {}},    {"%_", "!", {}},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.op + " " + p.value);
    SqlParts parts;
    auto q = filter_condition("art.denu", p.op, txt(p.value), FilterTarget::Server, parts);
    ASSERT_TRUE(q);
    EXPECT_EQ(server_rows(*q, parts), p.kept) << *q;
  }
}

}  // namespace
}  // namespace grid

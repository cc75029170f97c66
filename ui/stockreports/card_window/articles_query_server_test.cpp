#include <gtest/gtest.h>

#include "runtime/odbc/statement.h"
#include "stockreports/card_window/articles_query.h"
#include "ui/grid/query/grid_query_runner.h"
#include "ui/stockreports/card_window/articles_query_cases.h"

namespace stockui {
namespace {

// The server in its default ONLY_FULL_GROUP_BY mode runs the grouped statement and gives the
// rows of local tables.
TEST(MariaDbArticlesQuery, EachLevelGivesTheRowsOfLocalTables) {
  sql::test::ServerFirm firm(sql::test::server_profile(), false, false);
  lists::test::write_server(test::articles_firm(), firm);
  // The mode on the connection the statement runs on.
  auto mode = rt::odbc::Statement::prepare(
      firm.connection(), "SET SESSION sql_mode = CONCAT(@@sql_mode, ',ONLY_FULL_GROUP_BY')");
  ASSERT_TRUE(mode);
  ASSERT_TRUE((*mode)->execute());
  rt::Session session;
  grid::ServerRunner runner(session, firm.connection());
  test::expect_articles_cases(
      [&](const stock::ArticlesQueryOptions& o, const stock::ArticlesSelection& s) {
        const std::string sql = stock::articles_sql(o);
        rt::Status st = runner.run(sql, "_pgfg1", stock::articles_params(o, s));
        EXPECT_TRUE(st) << (st ? "" : st.error().message) << "\n" << runner.server_text();
        return test::rows_of(session, "_pgfg1");
      },
      true);
}

}  // namespace
}  // namespace stockui

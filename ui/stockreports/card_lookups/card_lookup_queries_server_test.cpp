/*
 * Runs the names and groups lookups against a MariaDB server holding the standard list firm. Each
 * check builds statement parts from a context, fills a cursor through the server runner and
 * compares one column of it, read back as text, with the expected rows.
 */
#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "lists/fixture/list_firm.h"
#include "testing/temp_dir.h"
#include "ui/grid/query/grid_query.h"
#include "ui/stockreports/card_lookups/card_lookup_queries.h"
#include "ui/stockreports/card_lookups/card_lookup_test_support.h"

namespace stockui {
namespace {

using test::column;
using test::Texts;

class MariaDbCardLookups : public tst::TempDirTest {
 protected:
  MariaDbCardLookups() : firm_(sql::test::server_profile(), false, false) {
    lists::test::write_server(lists::test::ListFirm::standard(), firm_);
  }

  // The counter gives each run its own cursor, "_look1", "_look2" and so on, so earlier results
  // stay readable within a test. A failed fill is reported with its statement, but the alias is
  // still returned.
  std::string run(CardLookup lookup, const CardLookupContext& c) {
    const std::string name = "look" + std::to_string(++runs_);
    grid::GridQuery q(name, dir());
    grid::ServerRunner runner(session_, firm_.connection());
    const grid::SqlParts parts = card_lookup_parts(lookup, c);
    auto r = q.fill(runner, parts, "", messages_);
    EXPECT_TRUE(r) << (r ? "" : r.error().message) << "\n" << grid::statement(parts);
    return "_" + name;
  }

  sql::test::ServerFirm firm_;
  rt::Session session_;
  lib::ScriptedMessages messages_;
  int runs_ = 0;
};

TEST_F(MariaDbCardLookups, BeforeAGroupIsChosenTheNamesListEveryGroupsArticles) {
  // The card starts with the first group's code and its group filter off.
  const std::string all = run(CardLookup::kNames, {.issqs = true, .group_on = false, .grup = 1});
  EXPECT_EQ(column(session_, all, "dema").size(), 10u);
  const std::string iron = run(CardLookup::kNames, {.issqs = true, .group_on = true, .grup = 2});
  // The order is by name, then by characteristics as text, so M10X40 comes before M8X20.
  EXPECT_EQ(column(session_, iron, "cath"), (Texts{"50MM", "M10X40", "M8X20"}));
  // A typed group text (code 0) keeps no group.
  const std::string typed = run(CardLookup::kNames, {.issqs = true, .group_on = true, .grup = 0});
  EXPECT_EQ(column(session_, typed, "dema").size(), 10u);
}

// The plain list must return zeros for the counts, while the extended one counts distinct articles
// even though the stock join repeats them.
TEST_F(MariaDbCardLookups, TheGroupsListIsPlainOrCountedOnTheServer) {
  const std::string plain = run(CardLookup::kGroups, {.issqs = true});
  EXPECT_EQ(column(session_, plain, "count"), (Texts{"0", "0", "0"}));
  const std::string counted = run(CardLookup::kGroups, {.issqs = true, .extended = true});
  EXPECT_EQ(column(session_, counted, "den"), (Texts{"FIER", "LEMN", "VOPSELE"}));
  EXPECT_EQ(column(session_, counted, "count"), (Texts{"3", "1", "5"}));
}

}  // namespace
}  // namespace stockui

#include <gtest/gtest.h>

#include "stockreports/card_movements/card_document.h"
#include "ui/grid/query/grid_query_runner.h"
#include "ui/stockreports/card_window/articles_query_cases.h"

namespace stockui {
namespace {

// The lines of the document a movements row names, from the server with their header: every
// line of the document whatever its article, in their order, the sale under its client's name;
// the transfer's outgoing and incoming lines are one document (one kind "tr" on the server).
TEST(MariaDbCardDocument, TheRowsDocumentComesWithAllItsLinesAndItsTitle) {
  sql::test::ServerFirm firm(sql::test::server_profile(), false, false);
  lists::test::write_server(lists::test::ListFirm::standard(), firm);
  firm.exec("insert into cli (codi, denu) values (7, 'CLIENT SIGMA')");
  firm.header("va", "FA", 1, "2026-01-06", 7);
  firm.header("tr", "TR", 1, "2026-01-09");
  rt::Session session;
  grid::ServerRunner runner(session, firm.connection());
  struct Case {
    const char *fetr, *fldo, *title;
    std::vector<std::string> lines;  // artnr|cant|title column
  };
  const Case cases[] = {
      {"va", "FA", "denu", {"101|1.000|CLIENT SIGMA"}},
      {"tr", "TR", "la", {"100|3.000|", "100|3.000|"}},
  };
  for (const Case& c : cases) {
    stock::CardMovement row;
    row.fetr = c.fetr;
    row.fldo = c.fldo;
    row.nrdo = 1;
    const auto doc = stock::card_document_of(row, 0);
    ASSERT_TRUE(doc);
    auto sql = stock::card_document_sql(c.title);
    ASSERT_TRUE(sql);
    rt::Status st = runner.run(*sql, "shdoc", stock::card_document_params(*doc));
    ASSERT_TRUE(st) << st.error().message << "\n" << runner.server_text();
    rt::WorkArea* a = session.area("shdoc");
    ASSERT_NE(a, nullptr);
    std::vector<std::string> got;
    for (uint32_t r = 1; r <= a->reccount(); ++r) {
      ASSERT_TRUE(a->go(r));
      got.push_back(test::cell(*a, "artnr") + "|" + test::cell(*a, "cant") + "|" +
                    test::cell(*a, c.title));
    }
    EXPECT_EQ(got, c.lines) << c.fetr;
  }
}

}  // namespace
}  // namespace stockui

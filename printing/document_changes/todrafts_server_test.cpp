// The drafts copy of a header on the SQL back end: the table made once with its own key and
// one index, the header copied with its link flag, a second copy refused.
#include <gtest/gtest.h>

#include "printing/document_changes/test_print_server.h"
#include "printing/document_changes/todrafts.h"

namespace printing {
namespace {

class MariaDbTodrafts : public test::PrintServer {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::PrintServer::SetUp());
    document("va", "FA", 7, 1);
    document("va", "fa", 7, 1);  // the same number in preparation
    firm.exec("update fisdoc set nota = 'CIORNA', supl = 12.5 where fldo = binary 'FA'");
    open_document("va", "FA", 7);
  }
};

TEST_F(MariaDbTodrafts, TheHeaderIsCopiedOnceAndASecondCopyIsRefused) {
  auto first = todrafts(env);
  ASSERT_TRUE(first) << first.error().message;
  EXPECT_TRUE(*first) << ::testing::PrintToString(messages.texts("ww"));
  EXPECT_EQ(messages.texts("ww").back().substr(0, 2), "OK");
  EXPECT_EQ(firm.one("select concat_ws('|', fetr, binary fldo, nrdo, nota, supl, trlink) "
                     "from fddf"),
            "va|FA|7|CIORNA|12.50|1");
  // The headers' columns, then the link flag and the key.
  const auto cols = firm.rows(
      "select column_name from information_schema.columns where table_schema = database() "
      "and table_name = 'fddf' order by ordinal_position desc limit 2");
  ASSERT_EQ(cols.size(), 2u);
  EXPECT_EQ(cols[0][0], "id");
  EXPECT_EQ(cols[1][0], "trlink");
  EXPECT_EQ(firm.one("select group_concat(distinct index_name order by index_name) from "
                     "information_schema.statistics where table_schema = database() and "
                     "table_name = 'fddf'"),
            "ffn,PRIMARY");

  messages.clear();
  ServerDrafts drafts(env);
  EXPECT_FALSE(drafts.todrafts(state)) << "through the receipts' dialog";
  EXPECT_EQ(messages.texts("ww").back().substr(0, 24), "Documentul deja exista..");
  messages.clear();
  auto second = todrafts(env);
  ASSERT_TRUE(second) << second.error().message;
  EXPECT_FALSE(*second);
  EXPECT_EQ(messages.texts("ww").back().substr(0, 24), "Documentul deja exista..");
  EXPECT_EQ(firm.one("select count(*) from fddf"), "1");

  // The document in preparation of the same number is another document.
  open_document("va", "fa", 7);
  auto other = todrafts(env);
  ASSERT_TRUE(other) << other.error().message;
  EXPECT_TRUE(*other);
  EXPECT_EQ(firm.one("select count(*) from fddf"), "2");
}

TEST_F(MariaDbTodrafts, ADraftsTableOfAnotherShapeCopiesNothing) {
  // A table of that name left by something else: it is used as it is, and the copy fails.
  firm.exec("create table fddf (x int)");
  auto r = todrafts(env);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().message.find("fddf"), std::string::npos) << r.error().message;
  EXPECT_EQ(firm.one("select count(*) from fddf"), "0");
  // The receipts' dialog shows the failure and copies nothing.
  ServerDrafts drafts(env);
  EXPECT_FALSE(drafts.todrafts(state));
  EXPECT_EQ(messages.texts("ww").back().rfind(r.error().message, 0), 0u);
}

TEST_F(MariaDbTodrafts, ADraftsTableThatCannotBeMadeIsReported) {
  env.header_alias = "fisdoc_lipsa";  // no such headers table to take the columns from
  auto r = todrafts(env);
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_FALSE(*r);
  ASSERT_FALSE(messages.texts("ww").empty());
  EXPECT_EQ(messages.texts("ww").back().substr(0, 45),
            "Nu se poate initializa tabela FDDF pe server!");
  EXPECT_EQ(firm.one("select count(*) from information_schema.tables where table_schema = "
                     "database() and table_name = 'fddf'"),
            "0");
}

}  // namespace
}  // namespace printing

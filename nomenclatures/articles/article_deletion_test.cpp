// The article-in-use test on local tables, through the local engine; nm_ster does nothing there.
#include "nomenclatures/articles/article_deletion.h"

#include <gtest/gtest.h>

#include "data/sql/connection/handles.h"
#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/line_writer/test_firm.h"

namespace nom {
namespace {

class NoView : public ArticleDocumentsView {
 public:
  void show(std::string_view, std::string_view) override { ++shown; }
  int shown = 0;
};

class ArticleDeletionLocal : public tst::TempDirTest {
 protected:
  void SetUp() override {
    const std::string dp = file("");
    ASSERT_NO_FATAL_FAILURE(trans::test::make_tables(dp));
    ASSERT_NO_FATAL_FAILURE(trans::test::open_tables(session_, dp));
    trans::test::add_article(session_, 10);
    trans::test::add_article(session_, 20);
    trans::test::add_article(session_, 30);
    ASSERT_TRUE(session_.insert_into("tran", {{"fetr", rt::Value::character("va")},
                                              {"artnr", rt::Value::numeric(10)},
                                              {"cant", rt::Value::numeric(1)}}));
    ASSERT_TRUE(session_.insert_into(
        "stoc", {{"artnr", rt::Value::numeric(20)}, {"stoc", rt::Value::numeric(3)}}));
    ASSERT_TRUE(session_.insert_into(
        "stoc", {{"artnr", rt::Value::numeric(30)}, {"stoc", rt::Value::numeric(0)}}));
  }
  sql::Handles handles_;
  lib::ScriptedMessages messages_;
  sql::SQS sqs_{handles_, messages_, {"", ""}, false, sql::ServerKind::Native};
  rt::Session session_;
  sql::SqcmdEnv env_{session_, messages_, &sqs_};
};

TEST_F(ArticleDeletionLocal, InUseByALineOrAStockQuantity) {
  for (auto [artnr, used] : {std::pair{10, true}, {20, true}, {30, false}, {40, false}}) {
    SCOPED_TRACE(artnr);
    auto r = article_in_use(env_, artnr);
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(*r, used);
  }
}

TEST_F(ArticleDeletionLocal, OnLocalTablesNothingIsListedCheckedOrDeleted) {
  NoView view;
  ArticleDeletionEnv env{env_, messages_, view, false};
  EXPECT_FALSE(nm_ster(env, "tran", 30, false, {}, "ARTICOL", ""));
  EXPECT_FALSE(nm_ster(env, "tran", 30, true, {}, "ARTICOL", ""));
  EXPECT_EQ(view.shown, 0);
  EXPECT_TRUE(messages_.shown().empty());
  EXPECT_EQ(session_.area("fmdc")->reccount(), 3u);
}

}  // namespace
}  // namespace nom

// An article's documents and the deletion of a passive article on a firm of the test server.
#include <gtest/gtest.h>

#include <map>

#include "data/sql/connection/handles.h"
#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "nomenclatures/articles/article_deletion.h"
#include "nomenclatures/articles/test_server_rows.h"

namespace nom {
namespace {

class View : public ArticleDocumentsView {
 public:
  void show(std::string_view alias, std::string_view title) override {
    ++shown;
    this->title = title;
    rows.clear();
    rt::WorkArea* a = session->area(alias);
    if (!a) return;
    for ((void)a->go_top(); !a->eof(); (void)a->skip(1)) {
      auto get = [&](std::string_view f) { return *a->value(f); };
      std::string ext = get("ext").text();
      while (!ext.empty() && ext.back() == ' ') ext.pop_back();
      rows.push_back(get("fetr").text().substr(0, 2) + get("fldo").text() +
                     std::to_string(get("nrdo").as_int()) + " " +
                     get("pret").number().to_string(2) + " " + ext);
    }
  }
  rt::Session* session = nullptr;
  int shown = 0;
  std::string title;
  std::vector<std::string> rows;
};

class ArticleDeletion : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(firm_.installed().ok()) << firm_.installed().log;
    view_.session = &session_;
    row("fismat", {{"artnr", "100"}, {"dema", "'DIBLU'"}, {"cath", "'8MM'"}});
  }
  // A row of a table with the columns given and every other mandatory column blank.
  void row(const std::string& table, const std::map<std::string, std::string>& given) {
    test::server_row(firm_, table, given);
  }
  void stock_row(int lp, const std::string& qty) {
    row("stoc", {{"artnr", "100"}, {"tl", "'s'"}, {"lp", std::to_string(lp)}, {"stoc", qty}});
  }
  bool ster(bool justbrow, std::string_view hali = {}) {
    ArticleDeletionEnv env{sql_, messages_, view_, true};
    return nm_ster(env, "tran", 100, justbrow, hali, "DIBLU  ", "8MM ");
  }
  std::string one(const std::string& sql) { return firm_.one(sql); }

  sql::test::ServerFirm firm_;
  sql::Handles handles_;
  lib::ScriptedMessages messages_;
  sql::SQS sqs_{handles_, messages_, {firm_.db().connection_string(), firm_.db().name()}};
  rt::Session session_;
  sql::SqcmdEnv sql_{session_, messages_, &sqs_};
  View view_;
};

TEST_F(ArticleDeletion, APassiveArticleGoesWithItsEmptyStockRowsAndLeavesTheHostGrid) {
  stock_row(1, "0");
  stock_row(2, "0");
  row("fismat", {{"artnr", "101"}, {"dema", "'ALTUL'"}});
  auto grid = session_.create_cursor("hostgrid", "artnr N(8), dema C(50)");
  ASSERT_TRUE(grid);
  for (int a : {100, 101, 100})
    ASSERT_TRUE(session_.insert_into("hostgrid", {{"artnr", rt::Value::numeric(a)}}));
  EXPECT_TRUE(ster(false, "hostgrid"));
  EXPECT_EQ(messages_.texts("nuda"),
            (std::vector<std::string>{"Stergeti articolul pasiv [DIBLU 8MM] ?"}));
  EXPECT_EQ(one("select count(*) from fismat where artnr = 100"), "0");
  EXPECT_EQ(one("select count(*) from stoc where artnr = 100"), "0");
  EXPECT_EQ(one("select count(*) from fismat"), "1");
  int live = 0;
  rt::WorkArea* g = session_.area("hostgrid");
  for ((void)g->go_top(); !g->eof(); (void)g->skip(1)) live += g->deleted() ? 0 : 1;
  EXPECT_EQ(live, 1);
}

TEST_F(ArticleDeletion, NoMeansNothingIsDeleted) {
  messages_.answer(lib::kNuda_Nu);
  EXPECT_FALSE(ster(false));
  EXPECT_EQ(one("select count(*) from fismat where artnr = 100"), "1");
}

TEST_F(ArticleDeletion, WithoutLinesTheListSaysSoAndStockKeepsTheArticle) {
  EXPECT_FALSE(ster(true));
  EXPECT_EQ(messages_.texts("ww"), (std::vector<std::string>{std::string(kNuExistaDocumente) +
                                                             std::string(lib::kPressAKey)}));
  EXPECT_EQ(view_.shown, 0);
  messages_.clear();
  for (int lp : {1, 2, 3}) stock_row(lp, "2");
  stock_row(4, "0");
  EXPECT_FALSE(ster(false));
  EXPECT_EQ(messages_.texts("ww"), (std::vector<std::string>{"Exista 3 pozitii in stoc"}));
  EXPECT_TRUE(messages_.texts("nuda").empty());
  EXPECT_EQ(one("select count(*) from fismat where artnr = 100"), "1");
}

TEST_F(ArticleDeletion, AnArticleWithLinesIsListedAndNeverDeleted) {
  row("cli", {{"codi", "7"}, {"denu", "'CLIENT SRL'"}});
  firm_.header("cc", "CC", 4, "2026-12-04", 0, "s");
  firm_.order_line("ctran", "cc", "CC", 4, 1);
  firm_.header("cc", "CC", 5, "2026-12-05", 7, "c");
  firm_.order_line("ctran", "cc", "CC", 5, 2);
  firm_.header("fc", "FC", 6, "2026-12-06");
  firm_.order_line("ftran", "fc", "FC", 6, 1);
  row("tran_rx", {{"fetr", "'rx'"},
                  {"fldo", "'RX'"},
                  {"nrdo", "9"},
                  {"artnr", "100"},
                  {"cant", "1"},
                  {"pret", "2.5"},
                  {"no", "1"}});
  for (bool justbrow : {true, false}) {
    SCOPED_TRACE(justbrow);
    EXPECT_EQ(ster(justbrow), justbrow);
    EXPECT_EQ(view_.rows, (std::vector<std::string>{"rxRX9 2.50 ", "ccCC4 0.00 PENTRU STOC",
                                                    "ccCC5 0.00 CLIENT SRL", "fcFC6 0.00 "}));
    EXPECT_EQ(view_.title, "DIBLU 8MM");
  }
  EXPECT_TRUE(messages_.texts("nuda").empty());
  EXPECT_EQ(one("select count(*) from fismat where artnr = 100"), "1");
}

TEST_F(ArticleDeletion, ADeleteMadeToFailLeavesArticleStockAndHostGridAsTheyWere) {
  stock_row(1, "0");
  firm_.exec(
      "create trigger stoc_refuse before delete on stoc for each row signal sqlstate '45000' "
      "set message_text = 'refused'");
  auto grid = session_.create_cursor("hostgrid", "artnr N(8)");
  ASSERT_TRUE(grid);
  ASSERT_TRUE(session_.insert_into("hostgrid", {{"artnr", rt::Value::numeric(100)}}));
  EXPECT_FALSE(ster(false, "hostgrid"));
  firm_.exec("drop trigger stoc_refuse");
  EXPECT_EQ(one("select count(*) from fismat where artnr = 100"), "1");
  EXPECT_EQ(one("select count(*) from stoc where artnr = 100"), "1");
  rt::WorkArea* g = session_.area("hostgrid");
  ASSERT_TRUE(g->go_top());
  EXPECT_FALSE(g->deleted());
}

TEST_F(ArticleDeletion, InUseByAnyLineOrAStockQuantity) {
  struct Case {
    const char* what;
    std::function<void()> make;
    bool in_use;
  };
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"empty stock", [&] { stock_row(1, "0"); }, false},
      {"stock", [&] { firm_.exec("update stoc set stoc = -1"); }, true},
      {"back to 0", [&] { firm_.exec("update stoc set stoc = 0"); }, false},
      {"ftran", [&] { firm_.order_line("ftran", "fc", "FC", 6, 1); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    auto used = article_in_use(sql_, 100);
    ASSERT_TRUE(used) << used.error().message;
    EXPECT_EQ(*used, c.in_use);
  }
  firm_.exec("delete from ftran");
  row("tran_rx", {{"fetr", "'rx'"},
                  {"fldo", "'RX'"},
                  {"nrdo", "9"},
                  {"artnr", "100"},
                  {"cant", "1"},
                  {"no", "1"}});
  EXPECT_TRUE(*article_in_use(sql_, 100));
  EXPECT_FALSE(*article_in_use(sql_, 101));
  // A document line keeps the article in use even when its stock is back to 0.
  firm_.exec("delete from tran_rx");
  firm_.header("va", "FA", 1, "2026-12-01", 7, "c");
  firm_.line(sql::test::Line{});
  firm_.exec("update stoc set stoc = 0");
  EXPECT_TRUE(*article_in_use(sql_, 100));
}

}  // namespace
}  // namespace nom

// The engine's line save asking the quick article definition for the stock row of an issue
// without one.
#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "nomenclatures/articles/article_service.h"
#include "nomenclatures/articles/test_articles.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"
#include "transactions/engine/engine.h"

namespace nom {
namespace {

using namespace nom::test;

// Members are built in declaration order, and status_ takes references to session_ and messages_,
// so it has to stay below both.
class ArticleEngine : public ::testing::Test {
 protected:
  // The order matters: the tables must exist before they are opened, the article and the document
  // kind need open tables, and record_ can be made blank only once the fields of fmdc can be read.
  void SetUp() override {
    session_.settings().lock_retry_ms = 100;
    dp_ = dir_.path().string() + "/";
    ASSERT_NO_FATAL_FAILURE(trans::test::make_document_tables(dp_));
    ASSERT_NO_FATAL_FAILURE(trans::test::open_document_tables(session_, dp_));
    trans::test::add_article(session_, 10, "DIBLU");
    trans::test::kind_row(session_, "va", "FA", " ", 1, 999);
    ASSERT_TRUE(status_.ini(dp_));
    record_ = ArticleRecord::blank(session_.area("fmdc")->afields());
  }
  // The callback copies the article settings but reaches the session, messages, forms and record
  // through `this`, so an engine made from these settings must not outlive the fixture.
  trans::EngineSettings settings() {
    trans::EngineSettings e;
    e.writer.dpath = dp_;
    e.writer.lock_wait = std::chrono::milliseconds(100);
    e.stock.layout = trans::test::lot_layout(trans::test::document_profile());
    ArticleSettings a;
    a.faserv = true;
    a.pvar = "i";
    a.islot = true;
    a.dpath = dp_;
    e.qmatnou = [this, a](trans::State& s, int mode) {
      ArticleEnv env{session_, messages_, forms_, &status_};
      env.settings = a;
      // A service is made for each question, over the fixture's record and the engine's own line;
      // a price the service changes is therefore the price the engine goes on with.
      ArticleService service(env, record_, s.line, s.doc.fetr);
      return service.qmatnou(mode);
    };
    return e;
  }
  // Starts from a fresh document and line, so two sales in one test do not mix. The name goes into
  // record_ before the save, because the save is what asks the callback, and the callback reads it
  // there.
  bool sell(trans::Engine& e, const char* dema) {
    state_.doc = trans::Document{};
    state_.doc.fetr = "va";
    state_.doc.fldo = "FA";
    state_.doc.data = *rt::Date::from_dtos("20270104");
    state_.doc.dest = state_.doc.ccod = 7;
    state_.setfex("va");
    EXPECT_TRUE(e.numbering().inrmx());
    auto n = e.numbering().inrdo();
    EXPECT_TRUE(n && *n);
    state_.line = trans::Line{};
    state_.line.artnr = 10;
    state_.line.cant = 2;
    state_.line.prun = *rt::Decimal::parse("4.25");
    state_.line.lp = 1;
    record_.set("dema", chr(dema));
    return e.lines().save().written;
  }

  tst::TempDir dir_;
  std::string dp_;
  rt::Session session_;
  lib::ScriptedMessages messages_;
  trans::State state_;
  data::NetworkStatus status_{session_, messages_, data::StationId{"PC1#ana", 0}};
  ScriptedForms forms_;
  ArticleRecord record_;
};

// Both sales carry article 10, stored as DIBLU. With ALTCEVA no article has both that name and
// that number, so make_stock_row refuses and neither table gets a row. With DIBLU the row starts
// at stock 0 and the sale of 2 leaves -2. The price 4.25 typed on the line is set to 0 before the
// row is made, and no form opens on this path.
TEST_F(ArticleEngine, ASaleWithServiceInvoicingGetsItsStockRowAndAnUnknownNameIsRefused) {
  trans::Engine e(session_, messages_, state_, &status_, settings());
  EXPECT_FALSE(sell(e, "ALTCEVA"));
  EXPECT_TRUE(trans::test::rows(session_, "stoc").empty());
  EXPECT_TRUE(trans::test::rows(session_, "tran").empty());
  ASSERT_TRUE(sell(e, "DIBLU"));
  const auto stock = trans::test::rows(session_, "stoc");
  ASSERT_EQ(stock.size(), 1u);
  auto row = stock[0];
  EXPECT_EQ(row["artnr"].number(), 10);
  // Variant "i" with service invoicing: the row's cost is 0; the sale then took out 2.
  EXPECT_EQ(row["prun"].number(), 0);
  EXPECT_EQ(row["stoc"].number(), -2);
  EXPECT_EQ(trans::test::rows(session_, "tran").size(), 1u);
  EXPECT_EQ(forms_.stock_openings, 0);
}

}  // namespace
}  // namespace nom

/*
 * Runs the shared name card checks on local tables: SetUp writes the firm into the test's
 * temporary folder, and the source function opens those files in the session each check brings.
 */
#include "stockreports/name_cards/name_cards.h"

#include <gtest/gtest.h>

#include <deque>

#include "data/sql/connection/sqs.h"
#include "stockreports/name_cards/name_cards_checks.h"
#include "testing/temp_dir.h"

namespace stock {
namespace {

class LocalNameCards : public tst::TempDirTest {
 protected:
  void SetUp() override {
    folder_ = dir().string();
    rt::Session s;
    test::write_local(test::name_cards_firm(), folder_, s);
    // The writing session lets go of its files before a check's own session opens them again in
    // shared mode.
    s.close_all();
    be_.source = [this](rt::Session& s, lib::Messages& m) {
      for (const char* t : test::kTables) {
        rt::UseOptions o;
        o.alias = t;
        o.in = 0;
        o.mode = rt::dbf::OpenMode::Shared;
        // EXPECT rather than ASSERT, whose bare return does not compile in a lambda returning a
        // value.
        EXPECT_TRUE(s.use(folder_ + "/" + sql::local_file_name(sql::test::table(t)), o)) << t;
      }
      envs_.push_back({s, m, &sqs_});
      return BalanceSource{envs_.back(), false, {}};
    };
  }
  std::string folder_;
  lib::ScriptedMessages messages_;
  sql::Handles handles_;
  sql::SQS sqs_{handles_, messages_, {"", ""}, false, sql::ServerKind::Native};
  std::deque<sql::SqcmdEnv> envs_;
  test::NameCardsBackEnd be_;
};

TEST_F(LocalNameCards, OneCardPerNameWithItsRunningQuantity) { test::check_name_cards(be_); }
TEST_F(LocalNameCards, PlaceAndGroupCollectAgain) { test::check_name_cards_filters(be_); }
TEST_F(LocalNameCards, TheCursorFlagsThePrintedRows) { test::check_name_cards_cursor(be_); }

}  // namespace
}  // namespace stock

/*
 * Runs the shared name card checks against a test server: SetUp writes the firm there, and each
 * check asks be_ for a source bound to its own session.
 */
#include <gtest/gtest.h>

#include <deque>

#include "data/sql/connection/sqs.h"
#include "stockreports/name_cards/name_cards_checks.h"

namespace stock {
namespace {

class MariaDbNameCards : public ::testing::Test {
 protected:
  void SetUp() override {
    test::write_server(test::name_cards_firm(), db_);
    be_.source = [this](rt::Session& s, lib::Messages& m) {
      envs_.push_back({s, m, &sqs_});
      return BalanceSource{envs_.back(), true, {}};
    };
  }
  sql::test::ServerFirm db_{sql::test::server_profile(""), false, false};
  lib::ScriptedMessages messages_;
  sql::Handles handles_;
  // Built from handles_, messages_ and db_, so it must stay declared after them.
  sql::SQS sqs_{handles_, messages_, {db_.db().connection_string(), db_.db().name()}, true};
  // push_back on a deque leaves references to earlier elements valid.
  std::deque<sql::SqcmdEnv> envs_;
  test::NameCardsBackEnd be_;
};

TEST_F(MariaDbNameCards, OneCardPerNameWithItsRunningQuantity) { test::check_name_cards(be_); }
TEST_F(MariaDbNameCards, PlaceAndGroupCollectAgain) { test::check_name_cards_filters(be_); }
TEST_F(MariaDbNameCards, TheCursorFlagsThePrintedRows) { test::check_name_cards_cursor(be_); }

}  // namespace
}  // namespace stock

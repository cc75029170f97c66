/*
 * Runs the highest-number query and the taken test against a database server instead of local
 * tables. The fixture hands NumberRanges an SQL environment, so selmx and enrdo1 ask the server
 * about rows that the tests first put into fisdoc through firm_.
 */
#include <gtest/gtest.h>

#include "data/kind_rules/number_ranges.h"
#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/expr/test_resolver.h"

namespace data {
namespace {

using rt::Decimal;

class MariaDbNumberRanges : public ::testing::Test {
 protected:
  void SetUp() override { session_.set_outer(&vars_); }

  sql::test::ServerFirm firm_;
  sql::Handles handles_;
  lib::ScriptedMessages messages_;
  sql::SQS sqs_{handles_, messages_, {firm_.db().connection_string(), firm_.db().name()}};
  rt::test::MapResolver vars_;
  rt::Session session_;
  sql::SqcmdEnv env_{session_, messages_, &sqs_};
  FolderRoles folders_;
  TableOpeners openers_{session_, folders_, messages_};
  DocumentNumbers doc_;
  // Holds references to the members above, so it is declared after them; &env_ is what selects the
  // server path.
  NumberRanges r_{session_, messages_, openers_, doc_, &env_};
};

TEST_F(MariaDbNumberRanges, TheServerGivesTheHighestNumberLeavingOutNumbersOfTypeI) {
  auto none = selmx(r_, "", "AV", Decimal(1));
  ASSERT_TRUE(none) << none.error().message;
  EXPECT_EQ(*none, Decimal(0)) << "the first number proposed is 1";
  firm_.header("va", "FA", 120);
  firm_.header("va", "FA", 9000);
  // The updates pick their row by nrdo alone, so a number must be unique in the table when its
  // update runs.
  firm_.exec("update fisdoc set tipd = 'i' where nrdo = 9000");
  firm_.header("va", "FA", 600);
  firm_.exec("update fisdoc set tipd = 'B' where nrdo = 600");
  firm_.header("vr", "FA", 130);
  firm_.header("va", "fa", 800);
  firm_.header("tr", "AV", 41);
  firm_.header("tr", "BF", 7);
  firm_.header("va", "FA", 121);
  firm_.exec("update fisdoc set flpl = 'CH', nrpl = 70 where nrdo = 121");
  struct Row {
    const char* ft;
    const char* fd;
    int ini;
    int expected;
  };
  // Without a kind, FA gives 130 from the vr row and leaves out the 600 of range type B; with kind
  // va the 600 counts, but 9000 does not. CH is a payment form, so its 70 comes from nrpl of
  // invoice 121. BO has no rows and gives 5 - 1 = 4.
  const Row rows[] = {
      {"", "FA", 1, 130}, {"va", "FA", 1, 600}, {"va", "fa", 1, 800}, {"", "AV", 1, 41},
      {"", "BF", 1, 7},   {"", "CH", 1, 70},    {"", "BO", 5, 4},     {"re", "NI", 1, 0},
  };
  for (const Row& r : rows) {
    auto got = selmx(r_, r.ft, r.fd, Decimal(r.ini));
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_EQ(got->to_string(0), std::to_string(r.expected)) << r.ft << r.fd;
  }
  EXPECT_TRUE(messages_.texts("msgbox").empty());
}

TEST_F(MariaDbNumberRanges, ATakenNumberIsToldByTheServerProcedure) {
  firm_.header("va", "FA", 8);
  firm_.header("va", "BO", 1);
  firm_.exec("update fisdoc set flpl = 'BO', nrpl = 9 where nrdo = 1");
  struct Row {
    const char* fetr;
    const char* fldo;
    int nrdo;
    bool taken;
  };
  // BO 9 is taken as the payment number of header BO 1. The same 9 is free for FA, and FA 8 is
  // free for kind re.
  const Row rows[] = {
      {"va", "FA", 8, true},
      {"va", "BO", 9, true},
      {"va", "FA", 9, false},
      {"re", "FA", 8, false},
  };
  for (const Row& r : rows) {
    auto got = enrdo1(r_, r.fetr, r.fldo, Decimal(r.nrdo));
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_EQ(*got, r.taken) << r.fetr << r.fldo << r.nrdo;
  }
}

}  // namespace
}  // namespace data

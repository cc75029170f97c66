// Order settlement on the SQL back end: the open reservations in one statement, one ctrana
// row per settled proposal (added to when it exists), and a line's rows deleted with it.
#include <gtest/gtest.h>

#include "data/sql/connection/handles.h"
#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "transactions/engine/settlement.h"

namespace trans {
namespace {

class LowerLast : public SettlementPick {
 public:
  bool pick(std::vector<Proposal>& rows) override {
    offered = rows;
    if (!rows.empty()) rows.back().se_achita = 1;
    return true;
  }
  std::vector<Proposal> offered;
};

class MariaDbSettlement : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
    auto v = sql::Vztru::create({.profile = profile, .macros = sql::test::macros_for(profile)});
    ASSERT_TRUE(v) << v.error().message;
    vztru.emplace(std::move(v).value());
    link.emplace(ServerLink{env, sqs, *vztru});
    SettlementSettings ss;
    ss.use_cstoc = true;
    settlement.emplace(session, messages, ss, &pick);
    settlement->set_server(&*link);
    // Client orders 1 (5 December, 4 held) and 2 (1 December, 3 held) of article 100.
    firm.header("cc", "CD", 1, "2026-12-05", 7);
    firm.header("cc", "CD", 2, "2026-12-01", 7);
    firm.exec(
        "insert into cstoc (artnr, nrdo, nrcf, status, stoc) values (100, 1, 0, ' ', 4), "
        "(100, 2, 0, ' ', 3), (100, 3, 0, ' ', 9), (200, 1, 0, ' ', 5)");
  }

  sql::Profile profile = sql::test::server_profile();
  sql::test::ServerFirm firm{profile};
  sql::Handles handles;
  lib::ScriptedMessages messages;
  rt::Session session;
  sql::SQS sqs{handles, messages, {firm.db().connection_string(), firm.db().name()}, true};
  sql::CommandEnv env{session, messages};
  std::optional<sql::Vztru> vztru;
  std::optional<ServerLink> link;
  LowerLast pick;
  std::optional<Settlement> settlement;
};

TEST_F(MariaDbSettlement, TheOldestOrdersAreSettledAndTheLinesRowsGoWithIt) {
  auto proposed = settlement->ach_s(100, 6, ' ');
  ASSERT_TRUE(proposed) << proposed.error().message;
  ASSERT_EQ(proposed->size(), 2u);  // order 3 has no header: it is not offered
  EXPECT_EQ((*proposed)[0].nrda, rt::Decimal(2));
  EXPECT_EQ((*proposed)[0].se_achita, rt::Decimal(3));
  EXPECT_EQ((*proposed)[1].nrda, rt::Decimal(1));
  EXPECT_EQ((*proposed)[1].se_achita, rt::Decimal(3));

  auto done = settlement->ach_v(*proposed, ' ', 'o', 50, "cf", "CD", 50, 1);
  ASSERT_TRUE(done && *done);
  EXPECT_EQ(pick.offered.size(), 2u);
  EXPECT_EQ(firm.rows("select nrda, cast(cant as char) from ctrana order by nrda"),
            (std::vector<std::vector<std::string>>{{"1", "1.000"}, {"2", "3.000"}}));
  auto cstoc = [&] {
    return firm.one(
        "select group_concat(concat(nrdo, '/', nrcf, if(status = ' ', '_', status), "
        "cast(stoc as char)) order by nrdo, nrcf, status) from cstoc "
        "where artnr = 100 and stoc <> 0");
  };
  EXPECT_EQ(cstoc(), "1/0_3.000,1/50o1.000,2/50o3.000,3/0_9.000");
  // More of the same order adds to its row.
  done = settlement->ach_v({(*proposed)[1]}, ' ', 'o', 50, "cf", "CD", 50, 1);
  ASSERT_TRUE(done && *done);
  EXPECT_EQ(firm.rows("select nrda, cast(cant as char) from ctrana order by nrda"),
            (std::vector<std::vector<std::string>>{{"1", "2.000"}, {"2", "3.000"}}));
  // Order 2 has nothing left to settle: the whole call is refused and moves nothing.
  done = settlement->ach_v(*proposed, ' ', 'o', 50, "cf", "CD", 50, 1);
  ASSERT_TRUE(done);
  EXPECT_FALSE(*done);
  EXPECT_EQ(firm.rows("select nrda, cast(cant as char) from ctrana order by nrda"),
            (std::vector<std::vector<std::string>>{{"1", "2.000"}, {"2", "3.000"}}));
  EXPECT_EQ(cstoc(), "1/0_2.000,1/50o2.000,2/50o3.000,3/0_9.000");
  // Another line's row stays when this line's settlement is taken back.
  firm.exec(
      "insert into ctrana (fetr, fldo, nrdo, nrda, nrcf, no, artnr, cant) values "
      "('cf', 'CD', 50, 1, 50, 2, 100, 1)");
  auto back = settlement->ach_("cf", "CD", 50, 1);
  ASSERT_TRUE(back && *back);
  EXPECT_EQ(firm.one("select count(*) from ctrana"), "1");
  EXPECT_EQ(firm.one("select no from ctrana"), "2");
  EXPECT_EQ(cstoc(), "1/0_4.000,2/0_3.000,3/0_9.000");

  // A line's settlement step does nothing on the server.
  State state;
  state.doc.fetr = "cf";
  state.doc.fldo = "CD";
  state.doc.nrdo = 51;
  state.line.fetr = "cf";
  state.line.artnr = 100;
  state.line.cant = 1;
  auto ran = settlement->run(state);
  ASSERT_TRUE(ran && *ran);
  EXPECT_EQ(firm.one("select count(*) from ctrana"), "1");
}

}  // namespace
}  // namespace trans

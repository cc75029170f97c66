// A sale made from a receipt draft on the test server: the draft picked on page 4, its lines
// proposed in traut, of2_ writing the sale, the receipt released by its other documents and
// made the key of the sale's chain.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "flows/autoissue/of2.h"
#include "flows/autoissue/test_cout_lots.h"
#include "flows/creaproc.h"
#include "flows/drafts/dflowpg4.h"
#include "flows/drafts/drafts.h"
#include "flows/server_chain.h"
#include "flows/test_flow_host.h"
#include "flows/test_server_engine.h"

namespace flows::drafts {
namespace {

using Rows = std::vector<std::vector<std::string>>;

class Confirm : public Of2Details {
 public:
  void show(Of2&) override {}
  bool check(Of2&) override {
    ++checks;
    return true;
  }
  int checks = 0;
};

class MariaDbDraftSale : public flows::test::ServerEngineTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(start({.kinds = {{"va", "FA"}}}));
    firm.exec(
        "insert into fismat (artnr, dema, cath, prva, tva) values (100, 'Surub', 'S-10', 12.5, "
        "19), (200, 'Piulita', '', 3.25, 9)");
    firm.exec("insert into lpk (lopa, lp, tl) values ('Depozit central', 1, '')");
    // The receipt, its lines (the server's triggers take them into stock), and a hand-over
    // in preparation that was linked to it before.
    firm.header("re", "FA", 5, "2027-01-02");
    firm.header("to", "av", 11, "2027-01-03");
    firm.exec("update fisdoc set ft = 're', fd = 'FA', nd = 5 where nrdo = 11");
    for (auto [no, artnr, cant, prva, prun] :
         {std::tuple{1, 100, "4", "10.10", "8.5"}, {2, 200, "2.5", "2.00", "1.75"}})
      firm.exec(fmt::format(
          "insert into tran (fetr, fldo, nrdo, no, artnr, tl, lp, prun, prva, sold, tva, lot, "
          "cant) values ('re', 'FA', 5, {}, {}, '', 1, {}, {}, 0, 19, '', {})",
          no, artnr, prun, prva, cant));
    firm.exec("create table fddf as select * from fisdoc where 1 = 0");
    firm.exec(
        "alter table fddf add `trlink` tinyint(1) not null default 0, add `id` int not null "
        "auto_increment primary key");
    firm.exec("insert into fddf select f.*, 1, null from fisdoc f where binary f.fetr = 're'");
    sql::SqcmdEnv senv{session, messages, &sqs};
    ASSERT_TRUE(creaproc(senv, "addfsd20"));
  }
  void cout_lots() {
    flows::test::write_cout(session, dp + "cout.dbf",
                            {{100, "4", 1, "8.5"}, {200, "2.5", 2, "1.75"}});
  }
  std::string link_of(const char* fldo, int nrdo) {
    return firm.one(fmt::format(
        "select concat(ft, '/', fd, '/', nd) from fisdoc where binary fldo = '{}' and nrdo = {}",
        fldo, nrdo));
  }
};

TEST_F(MariaDbDraftSale, ASaleFromAReceiptDraftTakesTheReceiptAsItsChainKey) {
  const int sale = new_document("va", "FA");

  ServerChain chain(firm.connection());
  FlowFrameSettings fs;
  fs.server = true;
  FlowFrame frame(chain, fs, messages);
  flows::test::RecordingHost host;
  const Entering e{"va", "FA", {}};
  auto rows = draft_rows(firm.connection(), e);
  ASSERT_TRUE(rows) << rows.error().message;
  ASSERT_EQ(rows->size(), 1u);
  Source01 source;
  auto picked =
      kbre(KbreInput{frame, host, session.settings(), false,
                     [&](const Link& d) { return sel(session, sqs, messages, dp, "reva_", d); }},
           rows->front(), e, source);
  ASSERT_TRUE(picked) << picked.error().message;
  ASSERT_EQ(*picked, PickOutcome::Propose);
  ASSERT_NE(session.area("traut"), nullptr);
  ASSERT_EQ(session.area("traut")->reccount(), 2u);

  cout_lots();
  Confirm confirm;
  Of2Services s{session, messages};
  s.frame = &frame;
  s.details = &confirm;
  s.server = true;
  s.link = &*link;
  s.status = &*status;
  s.dpath = dp;
  s.folder = dp;
  Of2 program(s);
  const trans::AutoResult r = runner->uaction(program);
  ASSERT_TRUE(r.ok) << r.message << ::testing::PrintToString(messages.texts("ww"));
  EXPECT_EQ(confirm.checks, 1);
  // The sale's lines at the articles' current prices, out of the receipt's stock.
  EXPECT_EQ(firm.rows(fmt::format("select artnr, cast(cant as char), cast(prva as char), "
                                  "cast(prun as char) from tran where binary fetr = 'va' and "
                                  "nrdo = {} order by no",
                                  sale)),
            (Rows{{"100", "4.000", "12.5000", "8.5000"}, {"200", "2.500", "3.2500", "1.7500"}}));
  EXPECT_EQ(link_of("FA", sale), "re/FA/5");
  EXPECT_EQ(firm.one("select concat(ft, '/', fd, '/', nd) from fisdoc where binary fetr = 're'"),
            "re/FA/5");
  EXPECT_EQ(link_of("av", 11), "//0") << "the receipt's other document lets go of it";
  // Sold, the draft now stands at the sale's level.
  rows = draft_rows(firm.connection(), e);
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->front().level, 4);
}

}  // namespace
}  // namespace flows::drafts

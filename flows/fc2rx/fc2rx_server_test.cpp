// The external receipt made from a supplier order, on a firm of the test server: the order
// chosen as the flow page chooses it, the proposed lines edited as the window edits them, the
// receipt written through the engine's protocol.
#include <gtest/gtest.h>

#include "flows/fc2rx/test_fc2rx_firm.h"
#include "lib/values/text_helpers.h"

namespace flows {
namespace {

using Rows = test::Rows;

// The firm already has external receipts 51 and 52, so the one written by these tests gets number
// 53.
class MariaDbFc2rx : public test::Fc2rxFirm {};

// Follows order 4 through a whole cycle: read, edit, write, read again.
TEST_F(MariaDbFc2rx, TheUntakenOrderLinesAreProposedAndWrittenLinkedToThem) {
  auto g = generator();
  ASSERT_TRUE(g->SEL("fc", "CD", 4));
  rt::WorkArea* w = g->work_table();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->recno(), 3) << "the table stands on the first untaken row";
  EXPECT_EQ(w->value("ncrt")->number(), rt::Decimal(3));
  // The column is 100 characters wide; the eleventh character is padding and shows that nothing
  // follows the name.
  EXPECT_EQ(w->value("denumire")->text().substr(0, 11), "Piulita M8 ");
  // The query returns this column empty and CA_RX fills only ncrt, so the text comes from the
  // base: the quantity 3 set to the width of N(10,3).
  EXPECT_EQ(w->value("cantit")->text(), "     3.000");
  EXPECT_EQ(w->value("snrdo")->number(), rt::Decimal(4));
  EXPECT_EQ(w->value("prvnm")->number(), *rt::Decimal::parse("0.5"));
  EXPECT_EQ(table(*g), (Rows{{"101", "51", "grey"},
                             {"101", "52", "grey"},
                             {"102", "-", "live"},
                             {"103", "-", "live"},
                             {"104", "-", "live"}}))
      << "a line taken, even partly, by several receipt lines gives a grey row for each";

  // The order line names article 99, which fismat does not have.
  ASSERT_TRUE(go_rn(*w, 103));
  for (const char* f : {"dema", "codart", "denumire"})
    EXPECT_EQ(lib::trimmed(w->value(f)->text()), "") << f;
  EXPECT_EQ(w->value("tva")->number(), rt::Decimal(0)) << "no VAT rate for a gone article";
  EXPECT_TRUE(w->value("artnr")->is_null());

  // The window's edits: row 104 gets another quantity and price.
  ASSERT_TRUE(go_rn(*w, 104));
  // Overwrites the order's quantity 2 and price 0.5 in the work table only; the order on the
  // server is not touched.
  ASSERT_TRUE(w->replace({{"cant", rt::Value::numeric(*rt::Decimal::parse("1.5"))},
                          {"pret", rt::Value::numeric(*rt::Decimal::parse("0.75"))}}));
  // A value these lines cannot add up to, so the later check proves that the run computed the
  // total anew.
  station_.state.doc.vtftva = 77;
  const trans::AutoResult r = run(*g);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(lines(), (Rows{{"20", "3.000", "2.5000000", "102"},
                           {"0", "1.000", "7.0000000", "103"},
                           {"30", "1.500", "0.7500000", "104"}}))
      << "edited values reach the line, unedited ones are the order's; a gone article is "
         "written without one";
  // The page keeps the price of the last line written, which is row 104.
  EXPECT_EQ(page_.object("tran").get("pret").number(), *rt::Decimal::parse("0.75"))
      << "the price went through the line page's price field";
  EXPECT_EQ(costs(), (Rows{{"10.50", "20.00", "3.25", "1.00", "34.75"}}));
  // 7.5 + 7 + 1.125 gives 15.625, held with two decimals as 15.63.
  EXPECT_EQ(station_.state.doc.vtftva, *rt::Decimal::parse("15.63")) << "3 x 2.5 + 7 + 1.5 x 0.75";
  EXPECT_EQ(firm_.one("select count(*) from fisdoc where fetr = 'rx' and nrdo = 53"), "1");
  // What the supplier-order lookup counts as delivered: the order lines a receipt line names.
  EXPECT_EQ(firm_.one("select count(distinct t.No) from ftran t join tran_rx x on x.trno = t.No "
                      "where t.fetr = 'fc' and t.fldo = 'CD' and t.nrdo = 4"),
            "4");

  // The second read finds the lines just written: 102 to 104 are now taken once each and 101 still
  // twice, so there are five rows and none is free.
  ASSERT_TRUE(g->SEL("fc", "CD", 4));
  for (const auto& row : table(*g)) EXPECT_EQ(row[2], "grey") << "row " << row[0];
  EXPECT_EQ(table(*g).size(), 5u);
}

// With no live row no line is written, but the closing step still runs, so both the cost row and
// the totals are expected.
TEST_F(MariaDbFc2rx, AnOrderWhoseLinesAreAllTakenWritesNothingAndStillTotals) {
  // Empty text stands for a field not filled in; it is not a number, so it must reach the table as
  // null and not as 0.
  costs_->set("txvam", rt::Value::character(""));
  auto g = generator();
  ASSERT_TRUE(g->SEL("fc", "CD", 5));
  EXPECT_EQ(g->work_table()->recno(), 1) << "no untaken row: the first row";
  EXPECT_EQ(table(*g), (Rows{{"201", "52", "grey"}, {"202", "52", "grey"}}));
  station_.state.doc.vtftva = 77;
  const trans::AutoResult r = run(*g);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(station_.state.doc.vtftva, rt::Decimal(0)) << "the totals were recomputed";
  EXPECT_TRUE(g->ok);
  EXPECT_EQ(costs(), (Rows{{"null", "20.00", "3.25", "1.00", "34.75"}}))
      << "a cost the page left empty is none";
}

TEST_F(MariaDbFc2rx, RowsDeletedByHandAreLeftForASecondRunThatRewritesTheOneCostRow) {
  auto g = generator();
  ASSERT_TRUE(g->SEL("fc", "CD", 4));
  rt::WorkArea* w = g->work_table();
  // A row deleted by hand looks to the run like a taken one and is skipped, but nothing about it
  // is stored on the server.
  for (int rn : {102, 103}) {
    ASSERT_TRUE(go_rn(*w, rn));
    ASSERT_TRUE(w->delete_records());
  }
  ASSERT_TRUE(run(*g).ok);
  EXPECT_EQ(lines(), (Rows{{"30", "2.000", "0.5000000", "104"}}));

  // Reading again drops the marks set by hand: 102 and 103 are live once more, while 104 now names
  // receipt 53.
  ASSERT_TRUE(g->SEL("fc", "CD", 4));
  EXPECT_EQ(table(*g), (Rows{{"101", "51", "grey"},
                             {"101", "52", "grey"},
                             {"102", "-", "live"},
                             {"103", "-", "live"},
                             {"104", "53", "grey"}}));
  // Fetched again after SEL, so the test does not rely on the earlier pointer still being the
  // current table.
  w = g->work_table();
  ASSERT_TRUE(go_rn(*w, 103));
  ASSERT_TRUE(w->delete_records());
  set_costs("1", "2", "3", "4", "10");
  ASSERT_FALSE(station_.state.doc.first);
  const trans::AutoResult r = run(*g);
  ASSERT_TRUE(r.ok) << r.message;
  // Sorted by the server's line number, so the second run's line comes after the first run's
  // although its order line is lower.
  EXPECT_EQ(lines(),
            (Rows{{"30", "2.000", "0.5000000", "104"}, {"20", "3.000", "2.5000000", "102"}}));
  EXPECT_EQ(costs(), (Rows{{"1.00", "2.00", "3.00", "4.00", "10.00"}}))
      << "one cost row per receipt, with the new amounts";
}

TEST_F(MariaDbFc2rx, AnOfferPickedOnThePageProposesItsOwnLines) {
  auto g = generator();
  ASSERT_TRUE(g->SEL("fc", "OF", 4));
  EXPECT_EQ(table(*g), (Rows{{"301", "-", "live"}}));
  ASSERT_TRUE(run(*g).ok);
  EXPECT_EQ(lines(), (Rows{{"20", "8.000", "2.2500000", "301"}}));
}

TEST_F(MariaDbFc2rx, ALineTheServerRefusesFailsTheRunAndLeavesNothingOfIt) {
  firm_.exec(
      "create trigger test_refuse before insert on tran_rx for each row "
      "if new.artnr = 30 then signal sqlstate '45000' set message_text = 'refuzat'; end if");
  auto g = generator();
  ASSERT_TRUE(g->SEL("fc", "CD", 4));
  trans::AutoDocContext ctx(session_, messages_, station_.state, station_.writer);
  // Called without action, URM does no take-back: the two written lines stay and are removed by
  // hand below, before the order is read again for the full run.
  const UrmResult direct = g->URM(ctx);
  EXPECT_EQ(direct.written, 2);
  EXPECT_EQ(direct.refused, 1);
  EXPECT_FALSE(direct.ok());
  EXPECT_TRUE(costs().empty()) << "no cost row for a refused run";
  const auto shown = messages_.texts("msgbox");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("refuzat"), std::string::npos) << "the server's reason is shown";
  firm_.exec("delete from tran_rx where nrdo = " + station_.state.doc.nrdo.to_string());

  ASSERT_TRUE(g->SEL("fc", "CD", 4));
  // This time the run goes through the engine, so the lines, the new header and the station's mark
  // must all be gone afterwards.
  const trans::AutoResult r = run(*g);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(lines().empty()) << "the lines the run wrote are taken back";
  EXPECT_TRUE(costs().empty());
  EXPECT_EQ(firm_.one("select count(*) from fisdoc where fetr = 'rx' and nrdo = 53"), "0");
  // A failed read yields "?", so it cannot pass for a released mark.
  EXPECT_EQ(status_.read(dpath_) ? status_.last().stare : "?", "");
}

// SEL stops before the base is called, which is why no work table exists either.
TEST_F(MariaDbFc2rx, WithoutTheServerTheOrderIsNotReadAndTheUserIsTold) {
  auto g = generator(/*server=*/false);
  EXPECT_FALSE(g->SEL("fc", "CD", 4));
  EXPECT_EQ(messages_.texts("msgbox"), (std::vector<std::string>{std::string(kFc2rxServer)}));
  EXPECT_EQ(g->work_table(), nullptr);
}

TEST_F(MariaDbFc2rx, TheProgramReachesTheGeneratorThatPgtrdHoldsByName) {
  PgtrdSettings settings;
  add_fc2rx(
      settings, [this] { return services(); }, rx());
  PGTRD pgtrd(session_, station_.state, std::move(settings));
  trans::AutoDocRegistry programs;
  add_fc2rx_entry(programs, pgtrd);
  // The assignment by program name comes first; the generator is then looked up through fc2rx().
  pgtrd.FETRQRY_ASSIGN("fc2rx_");
  auto* g = dynamic_cast<FETRQRY*>(pgtrd.fc2rx());
  ASSERT_NE(g, nullptr);
  // As flow page 6 does: the order chosen in its box (level 2), then its lines read.
  flow_.nr[2] = 4;
  flow_.setkey(2);
  ASSERT_TRUE(g->SEL("fc", "CD", 4));
  auto program = programs.make("fc2rx_");
  ASSERT_TRUE(program);
  trans::AutoDocContext ctx(session_, messages_, station_.state, station_.writer);
  // The order was read through g, yet the window opened through the program shows it: both reach
  // the same generator.
  ASSERT_TRUE((*program)->action("detalii", ctx).ok);
  ASSERT_EQ(windows_.shown.size(), 1u);
  EXPECT_EQ(windows_.shown[0].caption, "DETALII | fc-CD-4");
  EXPECT_EQ(windows_.shown[0].form_class, "cdetrx");
  const trans::AutoResult r = run(**program);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(lines().size(), 3u);
  // AND binds tighter than OR in SQL, so the last two conditions pick just the new receipt.
  // Sorting by kind puts the order first, and its own link fields must name itself.
  EXPECT_EQ(
      firm_.rows("select fetr, fldo, cast(nrdo as char), concat(ft, fd, nd) from fisdoc "
                 "where (fetr = 'fc' and fldo = 'CD' and nrdo = 4) or fetr = 'rx' and nrdo = " +
                 station_.state.doc.nrdo.to_string() + " order by fetr"),
      (Rows{{"fc", "CD", "4", "fcCD4"}, {"rx", "FE", "53", "fcCD4"}}))
      << "the order heads the chain the receipt joins";
}

}  // namespace
}  // namespace flows

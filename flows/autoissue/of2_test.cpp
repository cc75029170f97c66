/*
 * Runs the of2_ program on local tables, from a source document's lines to the lines of the
 * document being made. sel() gathers the source into the work table traut; uaction() of the
 * runner, or a direct call of URM() or action(), then writes from it. A client order takes its
 * lines from traut itself, an invoice from the candidate lots in cout, which point back to their
 * requested line. So the order is: source lines, start of the target document, sel(), cout where
 * lots are needed, then the run. Results are read back from the tables as text rows.
 */
#include "flows/autoissue/of2.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "data/sql/data_model/local_table.h"
#include "flows/autoissue/cout_build.h"
#include "flows/autoissue/test_cout_lots.h"
#include "flows/test_flow_host.h"
#include "flows/traut_programs/test_traut_firm.h"

namespace flows {
namespace {

using test::dec;

// Takes the place of the details window: it counts the calls, keeps the stock list as text and
// lets a test decide through `answer` whether the checks pass.
class Details : public Of2Details {
 public:
  void show(Of2&) override { ++shows; }
  // Each row becomes one string with fixed decimals, quantity and stock 3, price and margin 2,
  // average cost 4, so a whole list can be compared at once.
  void stock_list(const std::vector<Of2StockRow>& rows) override {
    for (const Of2StockRow& r : rows)
      listed.push_back(fmt::format("{} {} {} {} {} {}", r.denumire, r.cant.to_string(3),
                                   r.pftva.to_string(2), r.stoc.to_string(3), r.prun.to_string(4),
                                   r.adaos.to_string(2)));
  }
  std::vector<std::string> listed;
  bool check(Of2&) override {
    ++checks;
    return answer;
  }
  int shows = 0, checks = 0;
  bool answer = true;
};

class Of2Test : public ::testing::Test {
 protected:
  // make() has to come first: the lines below use the firm's folder and the runner is built from
  // parts of its engine.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(f.firm.make());
    const sql::Profile p = trans::test::document_profile();
    {
      // The table is created through a session of its own that ends with this block, so that
      // creation leaves nothing open when the test session opens ctran shared below.
      rt::Session s;
      ASSERT_TRUE(sql::create_local_table(s, sql::test::table("ctran"), p, sql::test::macros_for(p),
                                          f.firm.dpath));
    }
    rt::UseOptions o;
    o.alias = "ctran";
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Shared;
    ASSERT_TRUE(s().use(trans::test::table_path(f.firm.dpath, "ctran"), o));
    for (auto [k, fd] : {std::pair{"cc", "OF"}, {"va", "BO"}})
      trans::test::kind_row(s(), k, fd, " ", 1, 999);
    runner = std::make_unique<trans::AutoDocRunner>(
        s(), f.firm.messages, f.firm.state, f.firm.engine->lines(), f.firm.engine->headers(),
        f.firm.engine->numbering(), &f.firm.engine->totals(), &f.firm.status,
        trans::AutoDocSettings{.dpath = f.firm.dpath});
  }

  rt::Session& s() { return f.s(); }

  // `settings` is copied here, so a test must change it before calling this. The prices_with_vat,
  // discount and doccurent callbacks read the fixture when they are called, so those can still
  // change afterwards. Server mode is not set, which leaves the program on local tables.
  Of2Services services() {
    Of2Services sv{s(), f.firm.messages};
    sv.settings = settings;
    sv.frame = &frame;
    sv.details = &details;
    sv.status = &f.firm.status;
    sv.dpath = f.firm.dpath;
    sv.folder = f.firm.dpath;
    sv.current_price = [](const Of2Article&) { return dec("9"); };
    sv.prices_with_vat = [this] { return with_vat; };
    sv.discount = [this] { return discount; };
    sv.doccurent = [this] { return doccurent; };
    return sv;
  }

  // A line of the order lines table (offers and client orders).
  void order_line(const char* fldo, int nrdo, int no, int artnr, const char* cant, const char* prva,
                  int tva = 19, const char* redu = "0") {
    // Only the line is written. A test that needs the source to head a chain adds its header with
    // offer_header() as well.
    ASSERT_TRUE(s().insert_into("ctran", {{"fetr", rt::Value::character("cc")},
                                          {"fldo", rt::Value::character(fldo)},
                                          {"nrdo", rt::Value::numeric(nrdo)},
                                          {"no", rt::Value::numeric(no)},
                                          {"artnr", rt::Value::numeric(artnr)},
                                          {"cant", rt::Value::numeric(dec(cant))},
                                          {"prva", rt::Value::numeric(dec(prva))},
                                          {"tva", rt::Value::numeric(tva)},
                                          {"redu", rt::Value::numeric(dec(redu))}}));
  }

  // The source's header in fisdoc, so that it heads a chain.
  void offer_header(int nrdo, const char* day) {
    ASSERT_TRUE(s().insert_into("fisdoc", {{"fetr", rt::Value::character("cc")},
                                           {"fldo", rt::Value::character("OF")},
                                           {"nrdo", rt::Value::numeric(nrdo)},
                                           {"dest", rt::Value::numeric(7)},
                                           {"data", rt::Value::date(*rt::Date::from_dtos(day))}}));
  }

  // The pick of the offer on page 1, as the flow frame makes it: its chain read.
  void pick_offer(int nrdo) {
    // Call it after the target document is started, because entering() reads the state of that
    // document. The old chain is cleared first; when fill1() finds none for the offer, its number
    // is put at level 1 and fill2(1) starts the chain there, so offer 5 becomes level 1 of a new
    // one.
    Dflow& d = frame.key(1);
    d.del();
    auto found = d.fill1(TrautFirmKey("cc", "OF", nrdo), entering());
    ASSERT_TRUE(found) << found.error().message;
    if (!*found) {
      d.nr[1] = nrdo;
      d.fill2(1);
    }
  }
  static std::string TrautFirmKey(const char* ft, const char* fd, int nd) {
    return Link{ft, fd, nd}.key();
  }
  // Describes the document in preparation, its kind and its present link, with the link's number
  // given as 0.
  Entering entering() const {
    return {f.firm.state.doc.fetr,
            f.firm.state.doc.fldo,
            {f.firm.state.doc.ft, f.firm.state.doc.fd, 0}};
  }

  // traut's rows: "artnr cant pvofer pftva no [cantit]".
  std::vector<std::string> traut_rows() {
    // cantit is a text field and is left untrimmed, so the expected strings show its right-aligned
    // width of ten, as in "     5.000"; the article's name is appended after it.
    std::vector<std::string> out;
    for (auto& r : trans::test::rows(s(), "traut"))
      out.push_back(fmt::format("{} {} {} {} {} [{}] {}", r["artnr"].number().to_string(),
                                r["cant"].number().to_string(3), r["pvofer"].number().to_string(2),
                                r["pftva"].number().to_string(2), r["no"].number().to_string(),
                                r["cantit"].text(), lib::trimmed(r["denumire"].text())));
    return out;
  }

  // The live lines of a kind: "no artnr cant prva lp prun [lot]".
  std::vector<std::string> lines_of(const char* fetr) {
    // The number formats are part of the expectation: quantity 3 decimals, price 4, cost 2. A line
    // written without a lot shows cost 0.00 and empty brackets.
    std::vector<std::string> out;
    for (auto& r : f.lines(fetr))
      out.push_back(fmt::format("{} {} {} {} {} {} [{}]", r["no"].number().to_string(),
                                r["artnr"].number().to_string(), r["cant"].number().to_string(3),
                                r["prva"].number().to_string(4), r["lp"].number().to_string(),
                                r["prun"].number().to_string(2), lib::trimmed(r["lot"].text())));
    return out;
  }

  // The candidate lots: (artnr, cant, hostrn, prun, lot).
  using Lot = test::CoutLot;
  // The file goes into the firm's folder, the same one services() gives as `folder`. The third
  // value of a lot is the number of its requested line.
  void cout(const std::vector<Lot>& lots) {
    test::write_cout(s(), f.firm.dpath + "cout.dbf", lots);
  }

  test::TrautFirm f;
  std::unique_ptr<trans::AutoDocRunner> runner;
  // The chain works on the firm's session and the frame on the chain, so the three must stay
  // declared in this order. The frame reports to messages of its own, apart from those the program
  // writes to.
  LocalChain chain{f.firm.session};
  lib::ScriptedMessages frame_messages;
  FlowFrame frame{chain, FlowFrameSettings{}, frame_messages};
  Details details;
  Of2Settings settings;
  bool with_vat = false, doccurent = false;
  rt::Decimal discount;
};

// Article 20 comes first because its first line does, and its quantities 1 and 4 make 5. The price
// is that of its first line, 3, not 3.5. The row of offer 6 must not add to article 10.
TEST_F(Of2Test, SelGivesOneRowPerArticleInSourceOrderWithTheQuantitiesSummed) {
  order_line("OF", 5, 1, 20, "1", "3");
  order_line("OF", 5, 2, 10, "2", "5");
  order_line("OF", 5, 3, 20, "4", "3.5");
  order_line("OF", 6, 1, 10, "7", "1");  // another offer
  f.start("cc", "CD", 7);
  Of2 p(services());
  ASSERT_TRUE(p.sel(f.firm.state, Link{"cc", "OF", 5}.key()));
  EXPECT_EQ(traut_rows(), (std::vector<std::string>{"20 5.000 3.00 3.00 1 [     5.000] APA",
                                                    "10 2.000 5.00 5.00 2 [     2.000] BERE"}));
}

// The pick of an offer in box 1 of page 1 hands it to of2_: traut holds its lines and the
// proposed-lines page shows them.
TEST_F(Of2Test, ThePickOfAnOfferOnTheFlowPageProposesItsLines) {
  offer_header(5, "20270103");
  order_line("OF", 5, 1, 10, "2", "5");
  order_line("OF", 5, 2, 10, "1", "5");
  f.start("cc", "CD", 7);
  // The handler gets a function instead of finished services, so the services are built from the
  // fixture when it asks for them. It must be set on page 1 before kbrex() is called for that
  // page.
  Of2Pick pick([this] { return services(); }, f.firm.state);
  frame.set_handler(1, &pick);
  test::RecordingHost host;
  PickRow offer;
  offer.fetr = "cc";
  offer.fldo = "OF";
  offer.nrdo = 5;
  offer.data = *rt::Date::from_dtos("20270103");
  offer.dest = 7;
  auto r = frame.kbrex(1, 1, offer, entering(), host, s().settings());
  ASSERT_TRUE(r) << r.error().message;
  // Propose means the lines are only shown: traut is filled, 2 and 1 summed to 3, and no runner is
  // involved at this stage.
  EXPECT_EQ(*r, PickOutcome::Propose);
  EXPECT_EQ(host.trand, 2);
  EXPECT_EQ(host.program, "of2_");
  EXPECT_EQ(traut_rows(), (std::vector<std::string>{"10 3.000 5.00 5.00 1 [     3.000] BERE"}));
}

// pftva by traut_pret, and by the source's age against ujcmd_zile when it is neither "tr"
// nor "nm"; the current price is 9.
TEST_F(Of2Test, ThePriceRule) {
  // The source price is 5. With an empty rule 14 days still give 5 and 15 days give 9; "tr" keeps
  // 5 even at 40 days and "nm" takes 9 even at 0. An unknown rule such as "xx" goes by age like
  // the empty one.
  struct Case {
    const char* rule;
    int days;
    const char* pftva;
  } cases[] = {{"", 14, "5.00"},  {"", 15, "9.00"},   {"tr", 40, "5.00"},
               {"nm", 0, "9.00"}, {"xx", 15, "9.00"}, {"xx", 3, "5.00"}};
  order_line("OF", 5, 1, 10, "1", "5");
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} {}", c.rule, c.days));
    // Must precede services(), which copies the settings.
    settings.traut_pret = c.rule;
    f.start("cc", "CD", 7);
    // The source's age is set straight into level 1 of the chain, counted back from the new
    // document's date; hence after f.start(), which gives that date, and before sel(), which
    // computes pftva.
    Dflow& d = frame.key(1);
    d.xlevel = 1;
    d.dt[1] = f.firm.state.doc.data.plus_days(-c.days);
    Of2 p(services());
    ASSERT_TRUE(p.sel(f.firm.state, Link{"cc", "OF", 5}.key()));
    EXPECT_EQ(
        traut_rows(),
        (std::vector<std::string>{fmt::format("10 1.000 5.00 {} 1 [     1.000] BERE", c.pftva)}));
  }
}

TEST_F(Of2Test, AnOfferMadeIntoAClientOrderKeepsTheSourceNumbersWithoutLotsAndIsLinked) {
  offer_header(5, "20270103");
  order_line("OF", 5, 3, 10, "2", "5");
  order_line("OF", 5, 4, 20, "1", "3");
  order_line("OF", 5, 6, 10, "1", "5");
  f.start("cc", "CD", 7);
  // Without this the chain would be empty and there would be nothing to link the order to.
  ASSERT_NO_FATAL_FAILURE(pick_offer(5));
  Of2 p(services());
  ASSERT_TRUE(p.sel(f.firm.state, Link{"cc", "OF", 5}.key()));
  const trans::AutoResult r = runner->uaction(p);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(lines_of("cc"), (std::vector<std::string>{"3 10 3.000 5.0000 0 0.00 []",
                                                      "4 20 1.000 3.0000 0 0.00 []"}));
  // An order takes no lots, so neither the split window nor its checks may be called.
  EXPECT_EQ(details.shows + details.checks, 0);
  // The number is read from the state after the run, as the new header is looked up by it.
  const int nrdo = static_cast<int>(f.firm.state.doc.nrdo.to_int64());
  auto order = f.header("cc", "CD", nrdo);
  auto offer = f.header("cc", "OF", 5);
  ASSERT_TRUE(order && offer);
  // Both headers must carry the same key, the offer's own: the offer heads the chain, and the
  // order becomes its second level.
  EXPECT_EQ(order->link, Link("cc", "OF", 5).key());
  EXPECT_EQ(offer->link, Link("cc", "OF", 5).key());
  EXPECT_EQ(f.firm.state.doc.ft, "cc");
  EXPECT_EQ(f.firm.state.doc.fd, "OF");
  EXPECT_EQ(frame.key(1).xlevel, 2);
}

// "detalii" of a client order: each requested line with its article's stock, average cost and
// margin; the split window is not opened.
TEST_F(Of2Test, DetailsOfAClientOrderListTheStockAverageCostAndMargin) {
  // Two receipts of article 10 at different costs, 4 at 2 and 6 at 3, so that the average differs
  // from both. The second line is filled by hand because it needs its own cost.
  f.firm.start("re", "NI", "20270102", 0);
  f.firm.line(10, "4");  // at 2
  f.firm.state.line = trans::Line{};
  f.firm.state.line.artnr = 10;
  f.firm.state.line.cant = dec("6");
  f.firm.state.line.prun = dec("3");
  f.firm.state.line.tva = 19;
  f.firm.state.line.lp = 2;
  ASSERT_TRUE(f.firm.engine->lines().save().written);
  order_line("OF", 5, 1, 10, "2", "5");
  order_line("OF", 5, 2, 20, "1", "3");
  f.start("cc", "CD", 7);
  Of2 p(services());
  ASSERT_TRUE(p.sel(f.firm.state, Link{"cc", "OF", 5}.key()));
  // action() is called directly with a context, without the runner, since showing details writes
  // nothing.
  trans::AutoDocContext ctx(s(), f.firm.messages, f.firm.state, f.firm.engine->lines());
  EXPECT_TRUE(p.action("detalii", ctx).ok);
  EXPECT_EQ(details.shows, 0);
  // (4 x 2 + 6 x 3) / 10 = 2.6; (5 - 2.6) / 2.6 = 92.31 %; APA has no stock.
  EXPECT_EQ(details.listed, (std::vector<std::string>{"BERE 2.000 5.00 10.000 2.6000 92.31",
                                                      "APA 1.000 3.00 0.000 0.0000 0.00"}));
}

TEST_F(Of2Test, AUsedSourceIsRefusedUnlessTheGridAddsToTheDocumentShown) {
  offer_header(5, "20270103");
  order_line("OF", 5, 1, 10, "2", "5");
  f.start("cc", "CD", 7);
  ASSERT_NO_FATAL_FAILURE(pick_offer(5));
  // Set by hand to the level a chain has once an order was made from the offer; the run must then
  // refuse.
  frame.key(1).xlevel = 2;  // an order was made from it already
  Of2 p(services());
  ASSERT_TRUE(p.sel(f.firm.state, Link{"cc", "OF", 5}.key()));
  EXPECT_FALSE(runner->uaction(p).ok);
  EXPECT_TRUE(f.shown(Dflow::kUsedSource));
  // The refusal has to come before anything is written: neither a line nor a header of the new
  // order may exist.
  EXPECT_TRUE(lines_of("cc").empty());
  EXPECT_FALSE(f.header("cc", "CD", static_cast<int>(f.firm.state.doc.nrdo.to_int64())));
  // With the grid adding to the document shown, the same used source passes the addfsd1 step,
  // though the chain is still at level 2.
  doccurent = true;
  trans::AutoDocContext ctx(s(), f.firm.messages, f.firm.state, f.firm.engine->lines());
  Of2 q(services());
  EXPECT_TRUE(q.action("addfsd1", ctx).ok);
}

TEST_F(Of2Test, AnInvoiceWritesOneLinePerLotThatHasAQuantityInWritingOrder) {
  f.receipt({10, 20}, "10");
  order_line("OF", 5, 1, 10, "3", "5");
  order_line("OF", 5, 2, 20, "1", "3");
  f.start("va", "FA", 7);
  Of2 p(services());
  ASSERT_TRUE(p.sel(f.firm.state, Link{"cc", "OF", 5}.key()));
  // Deletes the request for article 20 after sel(), so its lot below points at a line that is
  // gone.
  ASSERT_TRUE(s().area("traut")->delete_records(rt::Scope::record(2)));
  // Of the five lots only the first and the last are written, 2 and 1 of article 10, numbered 1
  // and 2 in the order they stand here. The same article is not merged, because each lot needs its
  // own stock movement: 10 - 3 leaves 7, and article 20 keeps its 10.
  cout({{10, "2", 1},
        {10, "0", 1},   // no quantity
        {20, "1", 2},   // its requested line was deleted
        {10, "1", -1},  // detached from its line
        {10, "1", 1}});
  const trans::AutoResult r = runner->uaction(p);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(details.checks, 1);
  EXPECT_EQ(lines_of("va"), (std::vector<std::string>{"1 10 2.000 5.0000 1 2.00 []",
                                                      "2 10 1.000 5.0000 1 2.00 []"}));
  EXPECT_EQ(f.firm.stock(10), dec("7"));
  EXPECT_EQ(f.firm.stock(20), dec("10"));
  // The run closes the lot table when it is done.
  EXPECT_FALSE(s().used("cout"));
}

// The candidate lots as the build makes them are what the writer reads.
TEST_F(Of2Test, AnInvoiceWritesTheSplitOfTheBuiltCandidateLots) {
  f.receipt({10, 20}, "10");
  order_line("OF", 5, 1, 10, "3", "5");
  order_line("OF", 5, 2, 20, "12", "3");
  f.start("va", "FA", 7);
  Of2 p(services());
  ASSERT_TRUE(p.sel(f.firm.state, Link{"cc", "OF", 5}.key()));
  LocalStock stock(s());
  // This local hides the fixture's `settings`; it steers the allocation of lots, not the program.
  AllocationSettings settings;
  PhaseAllocator allocator(settings, false);
  CoutServices cs{s(), f.firm.messages};
  cs.status = &f.firm.status;
  cs.dpath = cs.folder = f.firm.dpath;
  cs.stock = &stock;
  cs.allocator = &allocator;
  cs.layout = trans::test::lot_layout();
  Cout c(cs);
  // Must follow sel(), as the lots are built for the requests in traut, and precede the run, which
  // reads them.
  ASSERT_TRUE(c.MKCOUT(true));
  // Article 20 has 10 in stock against a request of 12, so the build reports 2 missing. The
  // shortage does not cut the line: 12 are written and the stock ends at -2.
  ASSERT_EQ(c.allocation().shortages.size(), 1u);
  EXPECT_EQ(c.allocation().shortages[0].quantity, dec("2"));
  const trans::AutoResult r = runner->uaction(p);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(lines_of("va"), (std::vector<std::string>{"1 10 3.000 5.0000 1 2.00 []",
                                                      "2 20 12.000 3.0000 1 2.00 []"}));
  EXPECT_EQ(f.firm.stock(10), dec("7"));
  EXPECT_EQ(f.firm.stock(20), dec("-2"));
}

TEST_F(Of2Test, FailedChecksWriteNothing) {
  f.receipt({10}, "10");
  order_line("OF", 5, 1, 10, "3", "5");
  f.start("va", "FA", 7);
  Of2 p(services());
  ASSERT_TRUE(p.sel(f.firm.state, Link{"cc", "OF", 5}.key()));
  cout({{10, "3", 1}});
  // The lot of 3 is covered by a stock of 10, so the failed check is the only reason for the run
  // to stop.
  details.answer = false;
  EXPECT_FALSE(runner->uaction(p).ok);
  EXPECT_TRUE(f.shown(kExistaErori));
  EXPECT_TRUE(lines_of("va").empty());
}

TEST_F(Of2Test, ALotTheStockStepRefusesIsReportedAndTheOthersAreWritten) {
  f.receipt({10}, "10");
  order_line("OF", 5, 1, 10, "3", "5");
  order_line("OF", 5, 2, 99, "1", "5");  // an article the nomenclature does not have
  f.start("va", "FA", 7);
  Of2 p(services());
  ASSERT_TRUE(p.sel(f.firm.state, Link{"cc", "OF", 5}.key()));
  // The lot that fails stands between two good ones, to show that the writer goes on after it; the
  // written lines are numbered 1 and 2 without a gap.
  cout({{10, "1", 1}, {99, "1", 2}, {10, "2", 1}});
  trans::AutoDocContext ctx(s(), f.firm.messages, f.firm.state, f.firm.engine->lines());
  // URM() is called without the runner, so the two good lines stay in the table and the result
  // carries both counts and the message.
  const Of2Posted posted = p.URM(ctx);
  EXPECT_EQ(posted.written, 2);
  EXPECT_EQ(posted.refused, 1);
  EXPECT_FALSE(posted.message.empty());
  EXPECT_EQ(lines_of("va"), (std::vector<std::string>{"1 10 1.000 5.0000 1 2.00 []",
                                                      "2 10 2.000 5.0000 1 2.00 []"}));
}

// Through the engine the refusal is the answer: the run is taken back whole.
TEST_F(Of2Test, ARefusedLotMakesTheAnswerAFailureThatNamesIt) {
  f.receipt({10}, "10");
  order_line("OF", 5, 1, 10, "3", "5");
  order_line("OF", 5, 2, 99, "1", "5");
  f.start("va", "FA", 7);
  Of2 p(services());
  ASSERT_TRUE(p.sel(f.firm.state, Link{"cc", "OF", 5}.key()));
  // The good lot comes first, so a line has been written by the time article 99 is refused. The
  // empty line list and the stock of 10 at the end show that it was undone.
  cout({{10, "1", 1}, {99, "1", 2}});
  const trans::AutoResult r = runner->uaction(p);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.message.starts_with("1 pozitii nu s-au adaugat")) << r.message;
  EXPECT_TRUE(lines_of("va").empty());
  EXPECT_EQ(f.firm.stock(10), dec("10"));
}

// The written price: the requested line's pftva 100, VAT 19.
TEST_F(Of2Test, ThePriceOfTheLotLines) {
  // redu1 counts only when its switch is on, and is taken off first: 100 less 10 % is 90, and with
  // VAT 90 x 1.19 = 107.1. The document discount works on BO alone, 100 less 10 % giving 90, while
  // FA stays at 119 in spite of it.
  struct Case {
    const char* fldo;
    bool with_vat, redu1_on;
    const char* redu1;
    const char* discount;
    const char* prva;
  } cases[] = {
      {"FA", false, false, "10", "0", "100.0000"},
      {"FA", false, true, "10", "0", "90.0000"},  // redu1 before VAT
      {"FA", true, true, "10", "0", "107.1000"},  // 90 with VAT at 4 decimals
      {"BO", true, false, "0", "0", "119.0000"},
      {"BO", true, false, "0", "3.3", "115.0700"},  // 114.073 at 2 decimals
      {"FA", true, false, "0", "3.3", "119.0000"},  // the document discount is BO's only
      {"BO", false, false, "0", "10", "90.0000"},
  };
  // Enough stock for all the cases, each of which writes one piece into a new document.
  f.receipt({10}, "100");
  order_line("OF", 5, 1, 10, "1", "100");
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} vat {} redu1 {} {} d {}", c.fldo, c.with_vat, c.redu1_on, c.redu1,
                             c.discount));
    f.start("va", c.fldo, 7);
    settings.cout_redu1 = c.redu1_on;
    with_vat = c.with_vat;
    discount = dec(c.discount);
    Of2 p(services());
    ASSERT_TRUE(p.sel(f.firm.state, Link{"cc", "OF", 5}.key()));
    // replace() acts on the current record, so the one requested line is made current first; redu1
    // is set after sel() because sel() builds the row.
    ASSERT_TRUE(s().area("traut")->go(1));
    ASSERT_TRUE(s().area("traut")->replace({{"redu1", rt::Value::numeric(dec(c.redu1))}}));
    cout({{10, "1", 1}});
    trans::AutoDocContext ctx(s(), f.firm.messages, f.firm.state, f.firm.engine->lines());
    ASSERT_EQ(p.URM(ctx).written, 1);
    const auto lines = f.lines("va");
    ASSERT_FALSE(lines.empty());
    // Lines of earlier cases are still in the table; the last one is that of the current case.
    EXPECT_EQ(lines.back().at("prva").number().to_string(4), c.prva);
  }
}

TEST_F(Of2Test, AnEmptyWorkTableWritesNothingAndFreesTheMark) {
  f.start("va", "FA", 7);
  Of2 p(services());
  // Offer 9 has no lines, so traut is left without rows.
  ASSERT_TRUE(p.sel(f.firm.state, Link{"cc", "OF", 9}.key()));
  // The mark is set by hand, as a run in progress would have it, so that the blank state read at
  // the end proves URM() cleared it.
  ASSERT_TRUE(f.firm.status.write(f.firm.dpath, trans::kAdaugareDocumentNou));
  trans::AutoDocContext ctx(s(), f.firm.messages, f.firm.state, f.firm.engine->lines());
  const Of2Posted posted = p.URM(ctx);
  EXPECT_EQ(posted.written, 0);
  // Having nothing to write is reported in a message but is not a failure; the context stays ok.
  EXPECT_TRUE(ctx.ok);
  EXPECT_TRUE(f.shown(trans::kNuExistaDate));
  ASSERT_TRUE(f.firm.status.read(f.firm.dpath));
  EXPECT_EQ(lib::trimmed(f.firm.status.last().stare), "");
}

// A failure that stops the writer half way (here the document's price rule) leaves the data
// folder's network status free all the same.
TEST_F(Of2Test, AnErrorThatStopsTheWriterFreesTheMark) {
  f.receipt({10}, "10");
  order_line("OF", 5, 1, 10, "3", "5");
  f.start("va", "FA", 7);
  Of2Services sv = services();
  // Replaced before the services are handed to the program. The callback is asked while the lots
  // are being written, which puts the error in the middle of the run.
  sv.prices_with_vat = []() -> bool { throw std::runtime_error("pretul nu se poate citi"); };
  Of2 p(sv);
  ASSERT_TRUE(p.sel(f.firm.state, Link{"cc", "OF", 5}.key()));
  cout({{10, "3", 1}});
  ASSERT_TRUE(f.firm.status.write(f.firm.dpath, trans::kAdaugareDocumentNou));
  trans::AutoDocContext ctx(s(), f.firm.messages, f.firm.state, f.firm.engine->lines());
  // The exception must reach the caller unchanged; freeing the mark may not swallow it.
  EXPECT_THROW(p.URM(ctx), std::runtime_error);
  EXPECT_TRUE(lines_of("va").empty());
  // The status is read again from the folder before last() is looked at, so the check sees what
  // was stored there.
  ASSERT_TRUE(f.firm.status.read(f.firm.dpath));
  EXPECT_EQ(lib::trimmed(f.firm.status.last().stare), "");
}

// The margin is measured against the cost: (12 - 10) / 10 is 20 %, and (10 - 3) / 3 is 233.33 %. A
// cost of 0 gives 0 instead of a division by zero, and a price below cost gives a negative margin,
// 8 against 10 being -20 %.
TEST(Of2Padaos, MarginInPercent) {
  struct Case {
    const char* pv;
    const char* pu;
    const char* margin;
  } cases[] = {
      {"12", "10", "20.00"}, {"10", "3", "233.33"}, {"5", "0", "0.00"}, {"8", "10", "-20.00"}};
  for (const Case& c : cases)
    EXPECT_EQ(Of2::PADAOS(dec(c.pv), dec(c.pu)).to_string(2), c.margin) << c.pv << " " << c.pu;
}

}  // namespace
}  // namespace flows

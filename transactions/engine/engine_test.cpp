// The engine put together on local tables: a document's lines with their header, totals and
// last number; orders settled by a supplier order and a receipt; deletion taking it all back.
#include "transactions/engine/engine.h"

#include <gtest/gtest.h>

#include <map>

#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"

namespace trans {
namespace {

using rt::Value;

// The parse result is dereferenced unchecked, so pass only literals that parse. Prices such as
// "3.335" go through text to stay exact decimals, which a binary double could not hold.
rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// The recipes module of a test: counts its calls, gives each consumption its own number.
class CountingRecipes : public Recipes {
 public:
  // The counter goes up before the number is formed, so the first call gives 101 and the second
  // 102. A refused call is counted too and uses up its number. Refusal comes back as the value
  // false, not as an error result, so the caller meets the "not allowed" path and not the failure
  // path.
  rt::Result<bool> actmags(State&, Consumption& c, bool) override {
    ++consumed;
    c.ogm = true;
    c.gmb_cr = true;
    c.manrd = 100 + consumed;
    return refuse ? false : true;
  }
  // Number and flag are kept in one string, "101+" with ogm set and "101-" without, so a single
  // vector comparison checks which consumptions were cancelled, in what order and with which flag.
  rt::Result<bool> clmags(const rt::Decimal& manrd, bool ogm) override {
    cancelled.push_back(manrd.to_string(0) + (ogm ? "+" : "-"));
    return true;
  }
  rt::Status chamnrdd(const rt::Date&, const std::string&) override { return rt::Status::ok(); }
  bool online() const override { return false; }
  int consumed = 0;
  bool refuse = false;
  std::vector<std::string> cancelled;
};

// Fixture with one session on tables in a temporary directory. The helpers fill the shared state
// and then call the engine, so the order of calls in a test matters: start() or reopen() selects
// the document before line() or a removal works on it.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.settings().lock_retry_ms = 100;
    dpath = dir.path().string() + "/";
    ASSERT_NO_FATAL_FAILURE(test::make_document_tables(dpath));
    const sql::Profile p = test::document_profile();
    for (const char* t : {"cstoc", "ctrana"}) {
      ASSERT_TRUE(
          sql::create_local_table(session, sql::test::table(t), p, sql::test::macros_for(p), dpath))
          << t;
    }
    // The tables are closed after creation and opened again below, cstoc and ctrana in shared
    // mode, so the tests work on tables opened the ordinary way and not on whatever creation left
    // open.
    session.close_all();
    ASSERT_NO_FATAL_FAILURE(test::open_document_tables(session, dpath));
    for (const char* t : {"cstoc", "ctrana"}) {
      rt::UseOptions o;
      o.alias = t;
      o.in = 0;
      o.mode = rt::dbf::OpenMode::Shared;
      ASSERT_TRUE(session.use(test::table_path(dpath, t), o)) << t;
    }
    for (int a : {10, 20}) test::add_article(session, a);
    // Each kind is registered with the fldo that the tests pass to start() and reopen(); a test
    // using a new pair needs its row here first.
    for (auto [k, f] :
         {std::pair{"va", "FA"}, {"cc", "CD"}, {"cf", "CD"}, {"re", "NI"}, {"vr", "BC"}})
      test::kind_row(session, k, f, " ", 1, 999);
    ASSERT_TRUE(status.ini(dpath));
  }
  // Common engine settings. Without an argument the recipes pointer stays null, which is how the
  // tests that don't concern recipes run. The lock wait is cut to 100 ms, so a lock that can't be
  // had shows up quickly.
  EngineSettings settings(Recipes* recipes = nullptr) {
    EngineSettings e;
    e.writer.dpath = dpath;
    e.writer.lock_wait = std::chrono::milliseconds(100);
    e.stock.layout = test::lot_layout(test::document_profile());
    e.settlement.use_cstoc = true;
    e.recipes = recipes;
    // Rebuilds the consumption from a number alone and ignores the state. It must follow the same
    // rule as CountingRecipes::actmags, 100 plus a count from 1 with ogm set, or the cancellations
    // checked in the recipe test would carry other numbers than the consumptions made.
    e.consumption = [](const State&, int no) {
      Consumption c;
      c.manrd = 100 + no;
      c.ogm = true;
      return c;
    };
    return e;
  }
  // A new document of kind `fetr`, numbered by the engine.
  void start(Engine& e, const char* fetr, const char* fldo, const char* day = "20270104",
             int dest = 7) {
    // A fresh Document drops everything left from the previous one, such as the "BO" in flpl, so a
    // test that needs such a field sets it after start().
    state.doc = Document{};
    state.doc.fetr = fetr;
    state.doc.fldo = fldo;
    state.doc.data = *rt::Date::from_dtos(day);
    state.doc.dest = state.doc.ccod = dest;
    state.setfex(fetr);
    // inrmx() runs before inrdo(), which gives the document its number. The last check covers two
    // outcomes: an error result and a plain false. A fatal assertion leaves only this helper,
    // which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(e.numbering().inrmx());
    auto n = e.numbering().inrdo();
    ASSERT_TRUE(n && *n);
  }
  // Saves a line that must be accepted; tests expecting a refusal fill state.line themselves. The
  // price defaults to 0, enough for orders and receipts, where only quantities are compared. VAT
  // is fixed at 19, which the expected totals depend on.
  void line(Engine& e, int artnr, const char* cant, const char* prva = "0") {
    state.line = Line{};
    state.line.artnr = artnr;
    state.line.cant = dec(cant);
    state.line.prva = dec(prva);
    state.line.prun = 2;
    state.line.tva = 19;
    state.line.lp = 1;
    const LineResult r = e.lines().save();
    ASSERT_TRUE(r.written) << r.message;
  }
  std::vector<std::map<std::string, Value>> live(const char* alias) {
    std::vector<std::map<std::string, Value>> out;
    // rows() returns deleted records as well, marked in "*deleted", so they are filtered here. The
    // result is a copy: call live() again after a save or removal to see its effect.
    for (auto& r : test::rows(session, alias)) {
      if (!r["*deleted"].logical()) out.push_back(r);
    }
    return out;
  }
  std::string trmx(Engine& e, const char* kind) {
    auto rs = e.numbering().rows(kind);
    // A function that returns a value can't use ASSERT, so the test goes on after a failure here.
    // The same condition is therefore repeated before the first row is read, and a failed lookup
    // yields an empty string.
    EXPECT_TRUE(rs && !rs->empty());
    return rs && !rs->empty() ? (*rs)[0].trmx.to_string(0) : "";
  }
  // The live cstoc quantities: "client order/supplier order/state/article" -> quantity.
  std::map<std::string, std::string> held() {
    std::map<std::string, std::string> out;
    for (auto& r : live("cstoc")) {
      // A quantity that was moved on entirely drops out of the map, whether or not its row still
      // exists. The expected maps then list only what is still held.
      if (r["stoc"].number().is_zero()) continue;
      std::string st = r["status"].text();
      // An empty status becomes one blank, so an unsettled reservation has a fixed key: client
      // order 1, no supplier order, article 10 is "1/0/ /10".
      if (st.empty()) st = " ";
      out[r["nrdo"].number().to_string() + "/" + r["nrcf"].number().to_string() + "/" + st + "/" +
          r["artnr"].number().to_string()] = r["stoc"].number().to_string(3);
    }
    return out;
  }
  std::map<std::string, rt::Decimal> stock() {
    return test::stock_of(session, "stoc", test::lot_layout(test::document_profile())).qty;
  }
  // The document (kind, number) in entry again, for its removal.
  void reopen(const char* fetr, const char* fldo, int nrdo) {
    // The number is given and first is false, so this stands for a document already saved. No
    // numbering call is made, and the last number stays as it was.
    state.doc = Document{};
    state.doc.fetr = fetr;
    state.doc.fldo = fldo;
    state.doc.nrdo = nrdo;
    state.doc.first = false;
    state.setfex(fetr);
  }

  // Members are destroyed in reverse order, so the session goes before the directory its tables
  // lie in. For the same reason status, built from session and messages, has to stay declared
  // after both.
  tst::TempDir dir;
  std::string dpath;
  rt::Session session;
  lib::ScriptedMessages messages;
  State state;
  data::NetworkStatus status{session, messages, data::StationId{"PC1#ana", 0}};
};

TEST_F(EngineTest, ADocumentsLinesWriteOneHeaderWithExactTotalsAndAdvanceTheLastNumber) {
  Engine e(session, messages, state, &status, settings());
  ASSERT_NO_FATAL_FAILURE(start(e, "va", "FA"));
  state.doc.flpl = "BO";  // paid on the spot: the header holds the amount paid
  EXPECT_EQ(state.doc.nrdo, rt::Decimal(1));
  // Each line's value and VAT rounded to the cent before the sum: 10.01 + 1.90, 0.13 + 0.02,
  // 20.00 + 3.80 (unrounded the sum would be 35.85).
  ASSERT_NO_FATAL_FAILURE(line(e, 10, "3", "3.335"));
  // Two of the values end on half a cent, 3 x 3.335 = 10.005 and 1 x 0.125, and are expected to
  // round up to 10.01 and 0.13. With 20.00 the lines come to 11.91, 0.15 and 23.80, together
  // 35.86.
  ASSERT_NO_FATAL_FAILURE(line(e, 20, "1", "0.125"));
  ASSERT_NO_FATAL_FAILURE(line(e, 10, "2", "10"));
  auto headers = live("fisdoc");
  // Three saved lines must share one header. This is an ASSERT because the checks below index the
  // first element.
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0]["nrdo"].number(), rt::Decimal(1));
  EXPECT_EQ(headers[0]["supl"].number().to_string(2), "35.86");
  EXPECT_EQ(state.doc.vtfac.to_string(2), "35.86");
  EXPECT_EQ(live("tran").size(), 3u);
  EXPECT_EQ(trmx(e, "va"), "1");
  // The next document gets the next number.
  ASSERT_NO_FATAL_FAILURE(start(e, "va", "FA"));
  // The number is taken in start(), before the second document has any line.
  EXPECT_EQ(state.doc.nrdo, rt::Decimal(2));
}

TEST_F(EngineTest, AnIssueWithoutStockAsksTheQuickArticleDefinitionForItsStockRow) {
  EngineSettings st = settings();
  std::vector<int> asked;
  bool answer = false;
  // The callback captures asked and answer by reference, so changing answer later changes the
  // reply of an engine already built. Both are declared before the engine and outlive it.
  st.qmatnou = [&](State&, int a) {
    asked.push_back(a);
    return answer;
  };
  Engine e(session, messages, state, &status, st);
  ASSERT_NO_FATAL_FAILURE(start(e, "va", "FA"));
  // Filled by hand because line() would fail the test on a refused save.
  state.line = Line{};
  state.line.artnr = 10;
  state.line.cant = 1;
  state.line.lp = 1;
  const LineResult refused = e.lines().save();
  EXPECT_FALSE(refused.written);
  EXPECT_EQ(refused.message, "Nu s-a inregistrat tranzactia.");
  EXPECT_TRUE(live("tran").empty());
  answer = true;
  ASSERT_NO_FATAL_FAILURE(line(e, 10, "1"));
  // One question for each of the two saves, and each time the callback is handed 0, not the
  // article number 10. The second answer, true, is enough for the line to be written although the
  // callback itself adds no stock.
  EXPECT_EQ(asked, (std::vector<int>{0, 0}));
  EXPECT_EQ(live("tran").size(), 1u);
}

TEST_F(EngineTest, OrdersSettledThenDeletedBringStockAndReservationsBack) {
  Engine e(session, messages, state, &status, settings());
  const auto stock_before = stock();
  // Client orders 1 (5 January, 4) and 2 (3 January, 3) of article 10.
  ASSERT_NO_FATAL_FAILURE(start(e, "cc", "CD", "20270105"));
  ASSERT_NO_FATAL_FAILURE(line(e, 10, "4"));
  // The later number gets the earlier date on purpose. Settling by date gives order 2 its 3 and
  // order 1 the other 3 of 6; settling by number would give order 1 all 4 and order 2 only 2, and
  // the map below would differ.
  ASSERT_NO_FATAL_FAILURE(start(e, "cc", "CD", "20270103"));
  ASSERT_NO_FATAL_FAILURE(line(e, 10, "3"));
  EXPECT_EQ(held(),
            (std::map<std::string, std::string>{{"1/0/ /10", "4.000"}, {"2/0/ /10", "3.000"}}));
  // Supplier order 1 of 6 settles the older order whole, then 3 of order 1.
  ASSERT_NO_FATAL_FAILURE(start(e, "cf", "CD"));
  ASSERT_NO_FATAL_FAILURE(line(e, 10, "6"));
  EXPECT_EQ(held(), (std::map<std::string, std::string>{
                        {"1/0/ /10", "1.000"}, {"2/1/o/10", "3.000"}, {"1/1/o/10", "3.000"}}));
  // A receipt of 4 moves the oldest ordered quantities to received.
  ASSERT_NO_FATAL_FAILURE(start(e, "re", "NI"));
  ASSERT_NO_FATAL_FAILURE(line(e, 10, "4"));
  // The 4 received take all 3 of order 2, then 1 of the 3 ordered for order 1, leaving 2 there in
  // state "o". The 1 never ordered from the supplier stays untouched.
  EXPECT_EQ(held(), (std::map<std::string, std::string>{{"1/0/ /10", "1.000"},
                                                        {"2/1/r/10", "3.000"},
                                                        {"1/1/o/10", "2.000"},
                                                        {"1/1/r/10", "1.000"}}));
  // Shows that the stock really moved, so the comparison after the deletions isn't met by a stock
  // that never changed.
  EXPECT_NE(stock(), stock_before);
  EXPECT_EQ(live("fisdoc").size(), 4u);

  // The receipt, then the supplier order, then the client orders deleted.
  for (auto [k, f, n] :
       {std::tuple{"re", "NI", 1}, {"cf", "CD", 1}, {"cc", "CD", 1}, {"cc", "CD", 2}}) {
    // Removal works on the document in state, so reopen() comes first. The documents go in reverse
    // order of entry, because each one changed reservations left by those before it: the receipt
    // turned "o" into "r", the supplier order turned blank into "o".
    reopen(k, f, n);
    auto r = e.removal().remove();
    ASSERT_TRUE(r) << k << ": " << r.error().message;
    ASSERT_TRUE(*r) << k;
    if (std::string(k) == "re") {
      EXPECT_EQ(held(), (std::map<std::string, std::string>{
                            {"1/0/ /10", "1.000"}, {"2/1/o/10", "3.000"}, {"1/1/o/10", "3.000"}}));
    }
    if (std::string(k) == "cf") {
      EXPECT_EQ(held(),
                (std::map<std::string, std::string>{{"1/0/ /10", "4.000"}, {"2/0/ /10", "3.000"}}));
    }
  }
  EXPECT_TRUE(held().empty());
  for (auto& [key, q] : stock()) {
    // A lot that didn't exist before may remain as a row, but only with quantity zero.
    auto it = stock_before.find(key);
    EXPECT_EQ(q, it == stock_before.end() ? rt::Decimal(0) : it->second) << key;
  }
  EXPECT_TRUE(live("fisdoc").empty());
  EXPECT_TRUE(live("tran").empty());
  // Uses rows() and not live(), so deleted records are checked as well. The comparison is
  // case-sensitive: a row still carrying "cf" or "re" in lower case, as the documents were
  // entered, fails.
  for (auto& r : test::rows(session, "ctrana")) {
    const std::string k = lib::trimmed(r["fetr"].text());
    EXPECT_TRUE(k == "CF" || k == "RE") << k;  // every settlement row taken back
  }
}

TEST_F(EngineTest, ARecipeKindConsumesAsItsLinesAreSavedAndCancelsAsTheyAreDeleted) {
  CountingRecipes recipes;
  Engine e(session, messages, state, &status, settings(&recipes));
  ASSERT_NO_FATAL_FAILURE(start(e, "vr", "BC"));
  ASSERT_NO_FATAL_FAILURE(line(e, 10, "2", "5"));
  ASSERT_NO_FATAL_FAILURE(line(e, 20, "1", "5"));
  EXPECT_EQ(recipes.consumed, 2);
  // A refused consumption refuses the first line of the next document: no header stands.
  recipes.refuse = true;
  // This document gets a number but its only line is refused, so the counts below stay at the two
  // lines and one header of the first document.
  ASSERT_NO_FATAL_FAILURE(start(e, "vr", "BC"));
  state.line = Line{};
  state.line.artnr = 10;
  state.line.cant = 1;
  state.line.lp = 1;
  EXPECT_FALSE(e.lines().save().written);
  EXPECT_EQ(live("tran").size(), 2u);
  EXPECT_EQ(live("fisdoc").size(), 1u);
  recipes.refuse = false;

  reopen("vr", "BC", 1);
  auto r = e.removal().remove();
  ASSERT_TRUE(r && *r);
  // Both lines of the first document are cancelled, in the order they were saved, with ogm set.
  EXPECT_EQ(recipes.cancelled, (std::vector<std::string>{"101+", "102+"}));
  EXPECT_TRUE(live("fisdoc").empty());
  // Other kinds never reach the recipes.
  const int consumed = recipes.consumed;
  ASSERT_NO_FATAL_FAILURE(start(e, "va", "FA"));
  ASSERT_NO_FATAL_FAILURE(line(e, 10, "1", "5"));
  EXPECT_EQ(recipes.consumed, consumed);
}

}  // namespace
}  // namespace trans

namespace trans {
namespace {

// Variant "ia": the stock key holds the sale price, and a receipt revalues the article's stock.
class EngineRevaluationTest : public ::testing::Test {
 protected:
  // The tables, the engine's stock layout and the Spa1 layout must all come from this one profile;
  // a layout from another profile would not match the stock key of the tables.
  static sql::Profile ia_profile() {
    sql::Profile p = test::local_profile("ia");
    p.datacreat = true;
    return p;
  }
  void SetUp() override {
    session.settings().lock_retry_ms = 100;
    dpath = dir.path().string() + "/";
    ASSERT_NO_FATAL_FAILURE(test::make_document_tables(dpath, ia_profile()));
    ASSERT_NO_FATAL_FAILURE(test::open_document_tables(session, dpath));
    test::add_article(session, 10);
    test::kind_row(session, "ts", "bt");
    test::kind_row(session, "re", "NI", " ", 1, 999);
    ASSERT_TRUE(status.ini(dpath));
    // Article 10 at place 1 at the sale prices 5 and 6.
    for (const char* prvp : {"5", "6"}) {
      // The rows differ only in prvp, so they stand as two lots of 3 each.
      ASSERT_TRUE(session.insert_into("stoc", {{"artnr", Value::numeric(10)},
                                               {"tl", Value::character("  ")},
                                               {"lp", Value::numeric(1)},
                                               {"prun", Value::numeric(2)},
                                               {"prvp", Value::numeric(dec(prvp))},
                                               {"stoc", Value::numeric(3)}}));
    }
    spa1_settings.stock.layout = test::lot_layout(ia_profile());
    spa1_settings.stock.pvar = "ia";
    spa1_settings.writer.dpath = dpath;
    spa1_settings.writer.lock_wait = std::chrono::milliseconds(100);
  }
  std::map<std::string, std::string> stock() {
    std::map<std::string, std::string> out;
    for (auto& r : test::rows(session, "stoc")) {
      if (r["*deleted"].logical() || r["stoc"].number().is_zero()) continue;
      // Keys read place@price, so the starting stock is "1@5" and "1@6" with "3.000" each. Lots
      // emptied by a revaluation are skipped above, which lets the maps before and after be
      // compared directly.
      out[r["lp"].number().to_string() + "@" + r["prvp"].number().to_string(0)] =
          r["stoc"].number().to_string(3);
    }
    return out;
  }

  tst::TempDir dir;
  std::string dpath;
  rt::Session session;
  lib::ScriptedMessages messages;
  State state;
  data::NetworkStatus status{session, messages, data::StationId{"PC1#ana", 0}};
  Spa1Settings spa1_settings;
};

TEST_F(EngineRevaluationTest, AReceiptRevaluesTheStockAndItsDeletionBringsItBack) {
  // The engine gets a plain pointer to this object through its settings, so it is declared first
  // and is destroyed after the engine.
  Spa1 spa1(session, messages, &status, spa1_settings);
  EngineSettings es;
  es.writer.dpath = dpath;
  es.writer.lock_wait = std::chrono::milliseconds(100);
  es.stock.layout = test::lot_layout(ia_profile());
  es.stock.pvar = "ia";
  es.spa1 = &spa1;
  Engine e(session, messages, state, &status, es);
  const auto before = stock();
  state.doc = Document{};
  state.doc.fetr = "re";
  state.doc.fldo = "NI";
  state.doc.data = *rt::Date::from_dtos("20270104");
  state.doc.surs = 3;
  state.setfex("re");
  ASSERT_TRUE(e.numbering().inrmx());
  ASSERT_TRUE(e.numbering().inrdo().value());
  state.line = Line{};
  state.line.artnr = 10;
  state.line.cant = 2;
  state.line.prun = 2;
  // The price differs from both stocked prices, so both lots have to move: 3 + 3 + 2 received = 8
  // at price 8.
  state.line.prvp = 8;
  state.line.lp = 1;
  const LineResult r = e.lines().save();
  ASSERT_TRUE(r.written) << r.message;
  // The stock at 5 and 6 moved to the receipt's price 8, with the 2 received.
  EXPECT_EQ(stock(), (std::map<std::string, std::string>{{"1@8", "8.000"}}));

  // Brings the receipt back as a saved document: number 1, the first given in these fresh tables,
  // and first set to false.
  state.doc = Document{};
  state.doc.fetr = "re";
  state.doc.fldo = "NI";
  state.doc.nrdo = 1;
  state.doc.first = false;
  state.setfex("re");
  auto removed = e.removal().remove();
  ASSERT_TRUE(removed) << removed.error().message;
  ASSERT_TRUE(*removed) << ::testing::PrintToString(messages.texts("ww"));
  // The deletion must do more than take off the 2 received: the other 6 have to return to their
  // old prices, 3 at 5 and 3 at 6.
  EXPECT_EQ(stock(), before);
}

}  // namespace
}  // namespace trans

/*
 * Checks RecipeSteps in two ways: hooked into a real LineWriter over tables in a temporary
 * directory, and called directly for corrections and deletions. FakeRecipes stands in for the
 * recipes module and logs its calls as text, so the tests compare both the order of calls and
 * their arguments. The same steps object serves the whole of a test, which is why the log is
 * cleared between parts.
 */
#include "transactions/engine/recipe_steps.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/line_writer/test_firm.h"

namespace trans {
namespace {

// Records the calls, with the stock of article 10 seen at each actmags.
class FakeRecipes : public Recipes {
 public:
  // Logs the article and quantity found in the line at the moment of the call, which is how a test
  // sees that the old values were put back for a forced call. With consume off it refuses even a
  // forced call, after logging it.
  rt::Result<bool> actmags(State& s, Consumption& c, bool force) override {
    calls.push_back(fmt::format("actmags {} {}{}", s.line.artnr.to_string(),
                                s.line.cant.to_string(), force ? " force" : ""));
    if (!consume) return false;
    c.ogm = true;
    c.gmb_cr = true;
    // A number brought in by the caller is kept, as in a correction; only a zero one draws the
    // next number, 41 at first.
    if (c.manrd.is_zero()) c.manrd = ++last;
    return true;
  }
  rt::Result<bool> clmags(const rt::Decimal& n, bool om) override {
    calls.push_back(fmt::format("clmags {} {}", n.to_string(), om ? 1 : 0));
    return true;
  }
  rt::Status chamnrdd(const rt::Date& d, const std::string& fky) override {
    calls.push_back("chamnrdd " + d.dtos() + " " + fky);
    return rt::Status::ok();
  }
  bool online() const override { return on; }
  std::vector<std::string> calls;
  bool consume = true;
  bool on = true;
  int last = 40;
};

class RecipeStepsTest : public tst::TempDirTest {
 protected:
  // The order matters: the tables must exist and be open before the article is added, and the
  // writer takes the stock object made just before it. Article 10 is the only one added, so 99
  // serves as the unknown article.
  void SetUp() override {
    test::make_tables(dir().string());
    test::open_tables(session, dir().string());
    test::add_article(session, 10);
    StockSettings st;
    st.layout = test::lot_layout();
    stock.emplace(session, messages, state, st);
    WriterSettings ws;
    ws.dpath = dir().string() + "/";
    writer.emplace(session, messages, state, *stock, nullptr, ws);
    writer->set_hooks(&steps);
  }
  // Document and line are rebuilt from defaults, so nothing from an earlier save leaks into the
  // next case.
  LineResult save(const char* ft, int artnr) {
    state.doc = Document{};
    state.doc.fetr = ft;
    state.doc.fldo = "AA";
    state.doc.nrdo = 1;
    state.doc.first = false;
    state.doc.data = *rt::Date::from_dtos("20270104");
    state.setfex(ft);
    state.line = Line{};
    state.line.artnr = artnr;
    state.line.cant = 2;
    state.line.prun = 1;
    state.line.lp = 1;
    return writer->save();
  }
  // Counts the rows of tran not marked deleted, so a line that was written and then removed does
  // not count.
  size_t live_lines() {
    size_t n = 0;
    for (auto& r : test::rows(session, "tran")) n += r["*deleted"].logical() ? 0 : 1;
    return n;
  }

  // Members are destroyed in reverse order, so the writer goes before the stock, steps, state and
  // session it was given.
  rt::Session session;
  lib::ScriptedMessages messages;
  State state;
  FakeRecipes recipes;
  RecipeSteps steps{recipes};
  std::optional<Stock> stock;
  std::optional<LineWriter> writer;
};

TEST_F(RecipeStepsTest, ARecipeLineConsumesBeforeItsStockAndARefusalCancelsOrWritesNothing) {
  struct Case {
    const char* kind;
    int artnr;
    bool consume;
    bool written;
    std::vector<std::string> calls;
  } cases[] = {
      {"rer", 10, true, true, {"actmags 10 2"}},
      {"rer", 10, false, false, {"actmags 10 2"}},                // no consumption: nothing moves
      {"rer", 99, true, false, {"actmags 99 2", "clmags 41 1"}},  // the stock step refuses
      {"re", 10, true, true, {}},                                 // not a recipe kind
  };
  for (const auto& c : cases) {
    recipes.calls.clear();
    recipes.consume = c.consume;
    // Restarting at 40 makes the number 41 in the third case independent of the cases before it.
    recipes.last = 40;
    const size_t before = live_lines();
    LineResult r = save(c.kind, c.artnr);
    EXPECT_EQ(r.written, c.written) << c.kind << " " << c.artnr << ": " << r.message;
    EXPECT_EQ(live_lines(), before + (c.written ? 1 : 0)) << c.kind;
    EXPECT_EQ(recipes.calls, c.calls) << c.kind << " " << c.artnr;
  }
  EXPECT_EQ(test::stock_of(session, "stoc", test::lot_layout()).qty.size(), 1u);  // the re line
}

TEST_F(RecipeStepsTest, ACorrectionConsumesAgainUnderItsNumberAndRedatesTheConsumptions) {
  state.doc.fetr = "vr";
  state.doc.fldo = "AA";
  state.doc.nrdo = 3;
  state.doc.data = *rt::Date::from_dtos("20270105");
  state.line.artnr = 10;
  state.line.cant = 5;
  Consumption old{7, true, true};
  // Lower than the old number 7, so the correction has to raise it.
  rt::Decimal rpmx = 4;
  auto r = steps.correct(state, old, 10, 2, *rt::Date::from_dtos("20270104"), rpmx);
  ASSERT_TRUE(r && *r);
  EXPECT_EQ(recipes.calls, (std::vector<std::string>{"clmags 7 1", "actmags 10 5",
                                                     "chamnrdd 20270105 vrAA      3"}));
  EXPECT_EQ(rpmx, rt::Decimal(7));
  EXPECT_EQ(steps.consumption().manrd, rt::Decimal(8));  // online: rpmx + 1

  // Unchanged article, quantity and date: nothing to do.
  recipes.calls.clear();
  r = steps.correct(state, old, 10, 5, state.doc.data, rpmx);
  ASSERT_TRUE(r && *r);
  EXPECT_TRUE(recipes.calls.empty());

  // A new consumption refused: the old one comes back and the correction is refused.
  recipes.calls.clear();
  // The forced call is refused as well here, yet correct() still answers false and not an error,
  // since it looks only for an error from that call.
  recipes.consume = false;
  r = steps.correct(state, old, 10, 2, state.doc.data, rpmx);
  ASSERT_TRUE(r);
  EXPECT_FALSE(*r);
  EXPECT_EQ(recipes.calls,
            (std::vector<std::string>{"clmags 7 1", "actmags 10 5", "actmags 10 2 force"}));
}

TEST_F(RecipeStepsTest, ADeletedRecipeLineCancelsItsConsumption) {
  // The assertion covers only the call's success; the log below shows that "tr" cancelled and "va"
  // did nothing.
  ASSERT_TRUE(steps.removed("tr", Consumption{9, true, true}));
  ASSERT_TRUE(steps.removed("va", Consumption{9, true, true}));
  EXPECT_EQ(recipes.calls, (std::vector<std::string>{"clmags 9 1"}));
}

}  // namespace
}  // namespace trans

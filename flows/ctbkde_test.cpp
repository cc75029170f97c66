/*
 * Drives Ctbkde with fakes in place of the form and the quick article definition. The fake host
 * writes each call into one list, so the tests can compare the order of the steps as well as their
 * presence. The real trans::p2s runs on the fixture's state, which is how a price set by the fake
 * reaches the price check.
 */
#include "flows/ctbkde.h"

#include <gtest/gtest.h>

#include <vector>

#include "lib/messages/scripted_messages.h"

namespace flows {
namespace {

class Host : public CtbkdeHost {
 public:
  bool lookup_has_rows() override { return rows; }
  // When a test points line at the state's line, this also sets a sale price of 12, standing in
  // for the article's data that p2s then reads.
  void setmemv(const std::string& kind) override {
    calls.push_back("setmemv " + kind);
    if (line != nullptr) line->prva = 12;
  }
  void prvchk(const rt::Decimal& pftva) override { calls.push_back("prvchk " + pftva.to_string()); }
  void refresh_quantity() override { calls.push_back("cant"); }
  void scobj() override { calls.push_back("scobj"); }
  void refresh_line_page() override { calls.push_back("refresh"); }
  bool demawh() override {
    calls.push_back("demawh");
    return enterable;
  }
  bool rows = true;
  bool enterable = true;
  trans::Line* line = nullptr;
  std::vector<std::string> calls;
};

class Articles : public QuickArticle {
 public:
  bool qmatnou(int mode) override {
    modes.push_back(mode);
    return true;
  }
  std::vector<int> modes;
};

class CtbkdeTest : public ::testing::Test {
 protected:
  // The box keeps references to the fixture's members, so calls made through any box land in the
  // same lists; tests clear them between rounds.
  Ctbkde make(CtbkdeSettings s) { return Ctbkde(host, articles, messages, state, std::move(s)); }
  Host host;
  Articles articles;
  lib::ScriptedMessages messages;
  trans::State state;
};

TEST_F(CtbkdeTest, InsOpensTheQuickArticleFormOnlyForLevelsOneToThree) {
  struct Case {
    std::optional<int> level;
    bool form;
  };
  // Level 3 is the last that gets the form and 4 the first refused; a user without a known level
  // is treated like the permitted ones.
  const std::vector<Case> cases = {{1, true},  {2, true},  {3, true},
                                   {4, false}, {5, false}, {std::nullopt, true}};
  for (const Case& c : cases) {
    const std::string what = c.level ? std::to_string(*c.level) : "unknown";
    articles.modes.clear();
    host.calls.clear();
    messages.clear();
    Ctbkde box = make({"frmgtrva", false, c.level});
    EXPECT_TRUE(box.KeyPress(kKeyIns, 0)) << what;
    if (c.form) {
      EXPECT_EQ(articles.modes, std::vector<int>{1}) << what;
      EXPECT_EQ(host.calls, std::vector<std::string>{"refresh"}) << what;
      EXPECT_TRUE(messages.shown().empty()) << what;
    } else {
      EXPECT_TRUE(articles.modes.empty()) << what;
      EXPECT_TRUE(host.calls.empty()) << what;
      ASSERT_EQ(messages.shown().size(), 1u) << what;
      EXPECT_EQ(messages.shown()[0].kind, "ww");
      EXPECT_EQ(messages.shown()[0].text.substr(0, kNivel123.size()), kNivel123);
      // KeyPress passes -1 to ww, which the scripted messages record as 0 seconds.
      EXPECT_EQ(messages.shown()[0].seconds, 0) << "until a key is pressed";
    }
  }
}

TEST_F(CtbkdeTest, OtherKeysAndInsWithAModifierAreLeftToTheBase) {
  Ctbkde box = make({"frmgtrva", false, 1});
  // The values 1, 2 and 4 stand for Shift, Ctrl and Alt; a nonzero shift makes KeyPress return
  // false before the level is looked at.
  EXPECT_FALSE(box.KeyPress(kKeyIns, 1));
  EXPECT_FALSE(box.KeyPress(kKeyIns, 2));
  EXPECT_FALSE(box.KeyPress(kKeyIns, 4));
  EXPECT_FALSE(box.KeyPress(13, 0));
  EXPECT_TRUE(articles.modes.empty());
}

TEST_F(CtbkdeTest, AReturnedArticleFillsThePricedLineAndThenMovesTheCursor) {
  host.line = &state.line;
  Ctbkde box = make({"frmgtrva", false, 1});
  EXPECT_EQ(box.kind(), "va");
  box.kbre();
  // The 12 in the price check shows the chain: setmemv sets prva, p2s copies it to pftva, and
  // prvchk receives it.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"setmemv va", "prvchk 12", "cant", "scobj"}));
  EXPECT_EQ(state.line.pftva, 12) << "p2s took the sale price";

  host.calls.clear();
  // With no rows in the lookup the price steps are skipped, but the field order step still runs.
  host.rows = false;
  box.kbre();
  EXPECT_EQ(host.calls, std::vector<std::string>{"scobj"});
}

TEST_F(CtbkdeTest, TheCurrencyPagesOnlyFillTheLine) {
  // The second grid name is in capitals: kind() lowers the name before it cuts the prefix, so
  // "FRMGTRRX" gives "rx".
  const std::vector<std::pair<const char*, const char*>> cases = {{"frmgtrfc", "setmemv fc"},
                                                                  {"FRMGTRRX", "setmemv rx"}};
  for (const auto& [grid, call] : cases) {
    host.calls.clear();
    Ctbkde box = make({grid, true, 1});
    box.kbre();
    EXPECT_EQ(host.calls, std::vector<std::string>{call}) << grid;
  }
  // The currency branch returns before the lookup is asked, so an empty lookup changes nothing
  // here.
  host.rows = false;
  host.calls.clear();
  make({"frmgtrfc", true, 1}).kbre();
  EXPECT_EQ(host.calls, std::vector<std::string>{"setmemv fc"});
}

TEST_F(CtbkdeTest, TheEntryCheckIsTheEngines) {
  Ctbkde box = make({"frmgtrva", false, 1});
  host.enterable = false;
  EXPECT_FALSE(box.When());
  host.enterable = true;
  EXPECT_TRUE(box.When());
  EXPECT_EQ(host.calls, (std::vector<std::string>{"demawh", "demawh"}));
}

}  // namespace
}  // namespace flows

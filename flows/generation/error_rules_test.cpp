/*
 * Checks error rules both directly on ErrorRules and through a generator whose rules the test
 * supplies. The fixture builds one small table whose cant values make each rule's matching rows
 * known in advance: zero finds rows 2 and 5, negative finds row 3, positive finds rows 1 and 4.
 * Message boxes go to a scripted object that supplies the answers and records what was shown.
 * Tests that filter, step or ask for boxes first call IERRORS and then ERR_REFR, because ticks and
 * steps act only on rules that already have rows.
 */
#include "flows/generation/error_rules.h"

#include <gtest/gtest.h>

#include "flows/generation/fetrqry.h"
#include "flows/generation/test_variables.h"
#include "lib/messages/scripted_messages.h"

namespace flows {
namespace {

rt::Value num(const char* n) { return rt::Value::numeric(*rt::Decimal::parse(n)); }

// A generator over a local work table whose rules are the test's.
class RuleGenerator : public FETRQRY {
 public:
  // Both switches are turned on so that the rules and their boxes take part; single tests turn one
  // off to see the effect.
  RuleGenerator(GenerationServices s, std::vector<std::tuple<std::string, char, RuleCheck>> rules)
      : FETRQRY(std::move(s), "fake"), rules_(std::move(rules)) {
    use_errs = true;
    use_edbx = true;
  }
  // DETALIIOK calls this on each run. Adding a key again replaces its rule, so repeated calls do
  // not double the rules.
  void IERRORS() override {
    FETRQRY::IERRORS();
    // The text is built from the key, which is why the expected boxes read "zero descr" and "neg
    // descr".
    for (auto& [key, type, check] : rules_) errors.add(key, type, key + " descr", check, true);
  }

 protected:
  // SEL dereferences the adapter, so it must not be called on this generator; the fixture creates
  // the work table instead.
  std::unique_ptr<GenerationAdapter> make_adapter() override { return nullptr; }

 private:
  std::vector<std::tuple<std::string, char, RuleCheck>> rules_;
};

// cant of rows 1..6: 5, 0, -2, 7, 0, 0; row 6 is marked deleted.
class ErrorRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto w = session_.create_cursor("traut", "artnr N(8), cant N(10,3), tcant_ N(10,3)");
    ASSERT_TRUE(w);
    const char* cants[] = {"5", "0", "-2", "7", "0", "0"};
    int artnr = 1;
    for (const char* c : cants) {
      ASSERT_TRUE(session_.insert_into(
          "traut",
          {{"artnr", rt::Value::numeric(artnr++)}, {"cant", num(c)}, {"tcant_", num("5")}}));
    }
    ASSERT_TRUE((*w)->go(6));
    // Row 6 holds 0, so it would match the zero rule if deleted rows were not passed over.
    ASSERT_TRUE((*w)->delete_records());
  }
  // The predicate is captured by value, so the check stays usable after this call returns.
  static RuleCheck cant(std::function<bool(const rt::Decimal&)> f) {
    return {{"cant"}, [f](RuleRow v) { return f(v[0].number()); }};
  }
  static RuleCheck never() {
    return {{"artnr"}, [](RuleRow) { return false; }};
  }
  RuleGenerator generator(std::vector<std::tuple<std::string, char, RuleCheck>> rules) {
    return RuleGenerator({session_, messages_, vars_}, std::move(rules));
  }
  // Walks the table under its current filter and leaves it at the end, so a test that needs the
  // current row must position it again.
  std::vector<int32_t> visible() {
    std::vector<int32_t> out;
    rt::WorkArea* w = session_.area("traut");
    for (auto r = w->go_top(); !w->eof(); r = w->skip()) out.push_back(w->recno());
    return out;
  }

  rt::Session session_;
  lib::ScriptedMessages messages_;
  test::MapVariables vars_;
};

const auto zero = [](const rt::Decimal& d) { return d.is_zero(); };
const auto negative = [](const rt::Decimal& d) { return d.sign() < 0; };
const auto positive = [](const rt::Decimal& d) { return d.sign() > 0; };

TEST_F(ErrorRulesTest, RefreshFindsTheLiveRowsOfEachRuleBufferedChangesIncluded) {
  rt::WorkArea* w = session_.area("traut");
  ASSERT_TRUE(w->set_buffering(rt::Buffering::OptimisticTable));
  ASSERT_TRUE(w->go(4));
  // Row 4 held 7, so it joins the zero rule only if the refresh reads the buffered value.
  ASSERT_TRUE(w->replace({{"cant", num("0")}}));  // not yet written
  ErrorRules rules;
  rules.add("zero", 'e', "", cant(zero));
  rules.add("neg", 'e', "", cant(negative));
  rules.add("none", 'e', "", never());
  ASSERT_TRUE(rules.refresh(*w));
  EXPECT_EQ(rules.find("zero")->aq, (std::vector<int32_t>{2, 4, 5}))
      << "row 4's buffered 0 counts; row 6 is deleted";
  EXPECT_EQ(rules.find("zero")->cn, 3);
  EXPECT_EQ(rules.find("neg")->aq, (std::vector<int32_t>{3}));
  EXPECT_EQ(rules.find("none")->cn, 0);
  EXPECT_EQ(rules.find("none")->flt, "");
  EXPECT_EQ(w->recno(), 4) << "the row stays";
}

TEST_F(ErrorRulesTest, AMissingFieldIsAnErrorNamingTheRule) {
  ErrorRules rules;
  // The check would accept every row, but the unknown field stops the refresh before any row is
  // read.
  rules.add("x", 'e', "", {{"nosuch"}, [](RuleRow) { return true; }});
  auto st = rules.refresh(*session_.area("traut"));
  ASSERT_FALSE(st.is_ok());
  EXPECT_NE(st.error().message.find("x"), std::string::npos);
}

TEST_F(ErrorRulesTest, DetaliiokFollowsTheRulesInTheOrderTheyWereAdded) {
  // Row 6 being deleted, zero reports 2 rows and neg reports 1. A refusal adds a closing "ww"
  // message after the boxes, whether a blocking rule or the answer Nu caused it.
  struct Case {
    const char* name;
    std::vector<std::tuple<std::string, char, RuleCheck>> rules;
    std::vector<int> answers;  // nuda: 2 Da, 1 Nu
    bool ok;
    std::vector<std::string> boxes;  // kind: text
  } cases[] = {
      {"two blocking rules: only the first one's message",
       {{"zero", 'e', cant(zero)}, {"neg", 'e', cant(negative)}},
       {},
       false,
       {"msgbox:Exista 2 pozitii\nzero descr.",
        "ww:Exista erori, nu se genereaza documente.. Apasati o tasta..."}},
      {"a warning answered Da, then a blocking rule: refused",
       {{"neg", 'w', cant(negative)}, {"zero", 'e', cant(zero)}},
       {2},
       false,
       {"nuda:Exista 1 pozitii\nneg descr. Continuati?", "msgbox:Exista 2 pozitii\nzero descr.",
        "ww:Exista erori, nu se genereaza documente.. Apasati o tasta..."}},
      {"a warning answered Nu: refused",
       {{"neg", 'w', cant(negative)}},
       {1},
       false,
       {"nuda:Exista 1 pozitii\nneg descr. Continuati?",
        "ww:Exista erori, nu se genereaza documente.. Apasati o tasta..."}},
      {"a rule without rows neither shows nor blocks",
       {{"none", 'e', never()}, {"neg", 'w', cant(negative)}},
       {2},
       true,
       {"nuda:Exista 1 pozitii\nneg descr. Continuati?"}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes what the previous case showed, so that each list of boxes is compared alone.
    messages_.clear();
    for (int a : c.answers) messages_.answer(a);
    // Only the rules are moved out; ok and boxes of the case are still read below.
    RuleGenerator g = generator(std::move(c.rules));
    EXPECT_EQ(g.DETALIIOK(), c.ok);
    std::vector<std::string> shown;
    for (const auto& s : messages_.shown()) shown.push_back(s.kind + ":" + s.text);
    EXPECT_EQ(shown, c.boxes);
    for (const auto& s : messages_.shown()) {
      if (s.kind != "ww") {
        EXPECT_EQ(s.title, "Atentie!");
      }
    }
  }
}

TEST_F(ErrorRulesTest, WithoutRulesInUseDetaliiokPassesSilently) {
  RuleGenerator g = generator({{"zero", 'e', cant(zero)}});
  // With this off, DETALIIOK returns before it builds or runs the rules, so the two zero rows do
  // not block.
  g.use_errs = false;
  EXPECT_TRUE(g.DETALIIOK());
  EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(ErrorRulesTest, TickedFilterBoxesShowTheUnionAndUntickingAllShowsEveryRow) {
  RuleGenerator g = generator(
      {{"zero", 'e', cant(zero)}, {"neg", 'w', cant(negative)}, {"pos", 'w', cant(positive)}});
  g.IERRORS();
  ASSERT_TRUE(g.ERR_REFR());
  ASSERT_TRUE(g.FILT("zero", true));
  EXPECT_EQ(visible(), (std::vector<int32_t>{2, 5}));
  ASSERT_TRUE(g.FILT("neg", true));
  EXPECT_EQ(visible(), (std::vector<int32_t>{2, 3, 5}));
  // The parts follow the order in which the rules were added, not the order of ticking.
  EXPECT_EQ(g.EDBX_FLT(), "INLIST(RECNO(),2,5) or INLIST(RECNO(),3)");
  ASSERT_TRUE(g.FILT("zero", false));
  EXPECT_EQ(visible(), (std::vector<int32_t>{3}));
  ASSERT_TRUE(g.FILT("neg", false));
  EXPECT_EQ(g.EDBX_FLT(), "");
  // An empty filter shows all six rows, the deleted one included: deletion keeps a row out of the
  // rules' results, not out of this walk.
  EXPECT_EQ(visible(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
}

TEST_F(ErrorRulesTest, NextCyclesThroughTheRuleRowsAndStartsAgainAfterTheLast) {
  RuleGenerator g = generator({{"zero", 'e', cant(zero)}, {"none", 'e', never()}});
  g.IERRORS();
  ASSERT_TRUE(g.ERR_REFR());
  rt::WorkArea* w = session_.area("traut");
  std::vector<int32_t> seen;
  // Three steps over two rows, so the last one has to wrap.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(g.NEXT("zero"));
    seen.push_back(w->recno());
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{2, 5, 2}));
  ASSERT_TRUE(g.NEXT("none"));
  EXPECT_EQ(w->recno(), 2) << "a rule without rows does not move";
}

}  // namespace
}  // namespace flows

namespace flows {
namespace {

TEST_F(ErrorRulesTest, TheMessageBoxesAreThoseOfTheRulesWithRowsInOrder) {
  RuleGenerator g =
      generator({{"zero", 'w', cant(zero)}, {"none", 'e', never()}, {"neg", 'e', cant(negative)}});
  g.IERRORS();
  ASSERT_TRUE(g.ERR_REFR());
  // Leaves the table filtered to rows 2 and 5, so the count of six below proves that EDBX_REFR
  // removed the filter.
  ASSERT_TRUE(g.FILT("zero", true));
  const std::vector<EdbxBox> boxes = g.EDBX_REFR();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, "zero=2");
  EXPECT_EQ(boxes[0].text, "zero descr");
  EXPECT_FALSE(boxes[0].error);
  EXPECT_EQ(boxes[1].title, "neg=1");
  EXPECT_TRUE(boxes[1].error);
  EXPECT_EQ(visible().size(), 6u) << "the boxes start without a filter";
  // The rules are still refreshed in this case; only the list of boxes stays empty.
  g.use_edbx = false;
  EXPECT_TRUE(g.EDBX_REFR().empty());
}

}  // namespace
}  // namespace flows

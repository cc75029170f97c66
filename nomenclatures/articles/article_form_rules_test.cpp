// The rules of the quick article forms, and the article-code check on local tables.
#include "nomenclatures/articles/article_form_rules.h"

#include <gtest/gtest.h>

#include "nomenclatures/articles/test_articles.h"

namespace nom {
namespace {

using namespace nom::test;

// The blank before 9 and 5 in the expected text is not part of the separator: each rate is
// right-aligned in two places, so 9 prints as " 9" straight after the comma.
TEST(ArticleFormRules, TheVatRatesAllowedAndTheRefusal) {
  const VatRates3 r{19, 9, 5};
  for (auto [tva, ok] :
       {std::pair{0, true}, {19, true}, {9, true}, {5, true}, {7, false}, {24, false}}) {
    SCOPED_TRACE(tva);
    EXPECT_EQ(vat_allowed(tva, r), ok);
  }
  EXPECT_EQ(vat_refusal(r), "Valori admise: 19, 9, 5 sau 0");
}

// The cut to six characters comes before the trimming: "BUCATI-X" loses its last two characters,
// while "KG" loses the blanks that were inside the first six. An empty unit leaves just the
// suffix.
TEST(ArticleFormRules, TheBoxCaptionTakesTheUnitsFirstSixCharacters) {
  EXPECT_EQ(box_caption("BUCATI-X  "), "BUCATI/cutie");
  EXPECT_EQ(box_caption("KG        "), "KG/cutie");
  EXPECT_EQ(box_caption(""), "/cutie");
}

// Each step works on the text the previous one left, so the order of the calls is part of the
// test. The edited name survives both rules: it does not begin with "SURUB", which stops caractv,
// and it is not empty, which stops demav.
TEST(ArticleFormRules, TheAlternativeNameFollowsNameAndCharacteristicsUntilEdited) {
  ArticleRecord a;
  a.set("dema", chr("SURUB  "));
  a.set("cath", chr("M8 "));
  a.set("dema1", chr(""));
  demav(a);
  EXPECT_EQ(a.text("dema1"), "SURUB");
  caractv(a);
  EXPECT_EQ(a.text("dema1"), "SURUB M8");
  a.set("cath", chr("M10"));
  caractv(a);
  EXPECT_EQ(a.text("dema1"), "SURUB M10");
  // Edited to something else: left alone.
  a.set("dema1", chr("HOLZSCHRAUBE"));
  a.set("cath", chr("M12"));
  caractv(a);
  demav(a);
  EXPECT_EQ(a.text("dema1"), "HOLZSCHRAUBE");
  // The label of qmatfm1: a double click takes name and characteristics, a right click empties.
  dema1_from_name(a);
  EXPECT_EQ(a.text("dema1"), "SURUB M12");
  dema1_clear(a);
  EXPECT_EQ(a.text("dema1"), "");
}

// The level 3 case would have its removal succeed, yet the form stays open and `asked` stays 0:
// the level is tested before the removal is ever called.
TEST(ArticleFormRules, CaptionButtonsAndTheLevelOfADeletion) {
  EXPECT_EQ(article_form_caption(true), "DEFINIRE ARTICOL - MODIFICARE");
  EXPECT_EQ(article_form_caption(false), "DEFINIRE ARTICOL - ADAUGARE");
  EXPECT_TRUE(documents_enabled(true, true));
  EXPECT_FALSE(documents_enabled(true, false));
  EXPECT_FALSE(documents_enabled(false, true));
  struct Case {
    int level;
    bool removed, closes;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {1, true, true, {}},
      {2, false, false, {"Operatia nu s-a efectuat"}},
      {3, true, false, {"Operatie interzisa pt nivelul 3. " + std::string(lib::kPressAKey)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // New messages for each case, so the texts compared belong to that case alone.
    lib::ScriptedMessages m;
    int asked = 0;
    EXPECT_EQ(stergere(m, c.level,
                       [&] {
                         ++asked;
                         return c.removed;
                       }),
              c.closes);
    EXPECT_EQ(asked, c.level <= 2 ? 1 : 0);
    EXPECT_EQ(m.texts("ww"), c.shown);
  }
}

class ArticleCodes : public LocalArticles {
 protected:
  // Set in the constructor, which the test framework runs before SetUp, so the setting already
  // holds when the tables are set up.
  ArticleCodes() { profile_.ecodart = true; }
};

// A refused code puts the remembered one back, which is why "X" is expected after the answer Nu.
// Typing the remembered code again asks nothing, although "123" is in use, because the comparison
// with it comes before any search.
TEST_F(ArticleCodes, ALocalCodeIsComparedWholeAndAnUnchangedOneAsksNothing) {
  add_article(1, "CUIE");
  // The code is written to the record fma stands on, so this has to follow add_article.
  ASSERT_TRUE(session_.area("fma")->replace({{"codart", chr("123")}}));
  ArticleService service(env(), record_, line_, "re");
  struct Case {
    const char* remembered;
    const char* typed;
    int answer;  // 0: no question expected
    bool stays;
    const char* after;
  };
  const Case cases[] = {
      {"", "12", 0, true, "12"},                // "12" is no stored code: "123" does not count
      {"123", "123", 0, true, "123"},           // re-typed unchanged
      {"", "", 0, true, ""},                    // empty
      {"X", "123", lib::kNuda_Nu, false, "X"},  // a code in use, refused
      {"X", "123", lib::kNuda_Da, true, "123"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.remembered) + "->" + c.typed);
    // Drops the previous case's question, since the texts are compared as a whole list.
    messages_.clear();
    if (c.answer) messages_.answer(c.answer);
    record_.set("codart", chr(c.typed));
    EXPECT_EQ(service.codart_check(c.remembered), c.stays);
    EXPECT_EQ(record_.text("codart"), c.after);
    EXPECT_EQ(messages_.texts("nuda"),
              c.answer ? std::vector<std::string>{"Acest cod exista, continuati?"}
                       : std::vector<std::string>{});
  }
}

// Turning the box on sets both place codes to 0 first, and that 0 is what makes the service take
// the first storage place. Turning it off leaves 15 blanks in the place name, not an empty text.
TEST_F(ArticleCodes, TheProbablePlaceBoxTurnedOnTakesTheFirstPlaceAndOffClearsIt) {
  ArticleService service(env(), record_, line_, "re");
  service.lpprobv(true);
  EXPECT_TRUE(service.place_enabled());
  EXPECT_EQ(line_.lp, 1);
  EXPECT_EQ(record_.number("fmlp"), 1);
  EXPECT_EQ(trimmed(chr(line_.lopa)), "MAGAZIN A");
  service.lpprobv(false);
  EXPECT_FALSE(service.place_enabled());
  EXPECT_EQ(line_.lp, 0);
  EXPECT_EQ(record_.number("fmlp"), 0);
  EXPECT_EQ(line_.lopa, std::string(15, ' '));
}

}  // namespace
}  // namespace nom

// The quick article definition on local tables.
#include "nomenclatures/articles/article_service.h"

#include <gtest/gtest.h>

#include "nomenclatures/articles/test_articles.h"

namespace nom {
namespace {

using namespace nom::test;

// Adds nothing to LocalArticles. A script queued with forms_.then plays the user: it gets the
// service while a form is open, and the key it returns says how the form was left.
class ArticleServiceTest : public LocalArticles {};

// With no article to count from, numbering starts at 1. The script types no code, so the number
// itself is stored as the code.
TEST_F(ArticleServiceTest, TheFirstArticleOfAnEmptyTableIsNumberOneAndItsCodeIsTheNumber) {
  ArticleService service(env(), record_, line_, "re");
  forms_.then([](ArticleService& s) {
    return typed_and_saved(s, {{"dema", chr("CUIE")}, {"cath", chr("50MM")}}, lib::kKeyEsc);
  });
  EXPECT_TRUE(service.qmatnou(1));
  ASSERT_EQ(articles(), (std::vector<std::vector<std::string>>{{"1", "CUIE", "50MM"}}));
  // Only the first eight characters are compared, since the code is the number right-aligned in
  // eight: seven blanks and the 1.
  EXPECT_EQ(field_of(1, "codart").text().substr(0, 8), "       1");
  EXPECT_EQ(record_.number("artnr"), 1);
  EXPECT_EQ(ww().front(), "Articolul s-a inregistrat cu codul 1" + std::string(lib::kPressAKey));
  // The mark is gone once the article is in.
  ASSERT_TRUE(status_.read(dp_));
  EXPECT_EQ(status_.last().stare, "");
}

// The new number is one above the highest, so article 41 leads to 42 and then 43. The second case
// counts on the first having been saved.
TEST_F(ArticleServiceTest, AnEmptyCodeBecomesTheNumberInEightAndATypedCodeIsKept) {
  add_article(41, "ALTUL");
  struct Case {
    const char* typed;
    int artnr;
    std::string stored;
  };
  // 42 has two digits and is stored behind six blanks, eight characters in all, while "AB-7" gets
  // no padding.
  for (const Case& c : {Case{"", 42, "      42"}, Case{"AB-7", 43, "AB-7"}}) {
    SCOPED_TRACE(c.typed);
    ArticleService service(env(), record_, line_, "re");
    forms_.then([&](ArticleService& s) {
      // The typed code is also part of the name, which makes the two names differ and keeps the
      // duplicate question out of this test.
      return typed_and_saved(
          s, {{"dema", chr(std::string("ART ") + c.typed)}, {"codart", chr(c.typed)}},
          lib::kKeyEsc);
    });
    ASSERT_TRUE(service.qmatnou(1));
    EXPECT_EQ(trimmed(field_of(c.artnr, "codart")), c.stored);
  }
}

// An empty name is a name like another: the first save meets an empty table and asks nothing, the
// second finds an equal article and asks.
TEST_F(ArticleServiceTest, AnEmptyNameIsSavedAndTheSecondMeetsTheDuplicateQuestion) {
  ArticleService service(env(), record_, line_, "re");
  bool open_after_no = false;
  forms_.then([&](ArticleService& s) {
    typed_and_saved(s, {});
    EXPECT_EQ(article_count(), 1u);
    EXPECT_TRUE(messages_.texts("nuda").empty());
    // The second empty article: "Nu" saves nothing and the form stays open.
    messages_.answer(lib::kNuda_Nu);
    s.qmfmpbv(1);
    // closing() tells whether the service wants the form shut; false here means the user can go on
    // typing after the "Nu".
    open_after_no = !s.closing();
    EXPECT_EQ(article_count(), 1u);
    // "Da" saves it.
    messages_.answer(lib::kNuda_Da);
    s.qmfmpbv(1);
    return lib::kKeyEsc;
  });
  EXPECT_TRUE(service.qmatnou(1));
  EXPECT_TRUE(open_after_no);
  // The three blanks before the question mark are the separators around an empty name and an empty
  // second part. The text appears twice because both later saves ask, whatever the answer before.
  EXPECT_EQ(messages_.texts("nuda"), (std::vector<std::string>{"Doriti sa dublati articolul   ?",
                                                               "Doriti sa dublati articolul   ?"}));
  // The refused save used up no number, so the article saved after it is 2 and not 3.
  EXPECT_EQ(articles(), (std::vector<std::vector<std::string>>{{"1", "", ""}, {"2", "", ""}}));
}

// The filter hides article 1 from the cursor, yet the check must still find it. The lower-case
// typing shows too that the comparison ignores case.
TEST_F(ArticleServiceTest, TheDuplicateCheckIgnoresAFilterOnTheArticleCursor) {
  add_article(1, "CUIE", "50MM");
  ASSERT_TRUE(session_.area("fmdc")->set_filter("artnr>100"));
  ArticleService service(env(), record_, line_, "re");
  forms_.then([&](ArticleService& s) {
    messages_.answer(lib::kNuda_Nu);
    return typed_and_saved(s, {{"dema", chr("cuie")}, {"cath", chr("50mm")}}, lib::kKeyEsc);
  });
  // The only save was answered with "Nu" and the form left with Esc, so no article came out of the
  // call.
  EXPECT_FALSE(service.qmatnou(1));
  EXPECT_EQ(messages_.texts("nuda"),
            (std::vector<std::string>{"Doriti sa dublati articolul cuie 50mm ?"}));
  EXPECT_EQ(article_count(), 1u);
  // The filter belongs to whoever set it and must still stand after the check.
  EXPECT_EQ(session_.area("fmdc")->filter(), "artnr>100");
}

// Article 7 is the highest, so the two saved here become 8 and 9. The form stays open between
// them, and each save leaves a record from which the next article can start.
TEST_F(ArticleServiceTest, TwoArticlesInOneOpeningTheCallerGetsTheSecondStartedFromTheFirst) {
  add_article(7, "VECHI", "", "KG");
  record_.set("dema", chr("SURUB"));
  record_.set("prva", number_value("12.50"));
  record_.set("grup", num(5));
  record_.set("tva", num(19));
  ArticleService service(env(), record_, line_, "re");
  std::string second_codart = "?", second_codbar = "?";
  forms_.then([&](ArticleService& s) {
    // The scripts that work the form by hand call rdwh(1) and then qmfmstp() before they read or
    // set a field, because the starting values checked below are in place only after both.
    s.rdwh(1);
    s.qmfmstp();
    // A new article starts from the caller's, without its prices and codes, with the unit of
    // the highest-numbered article and its group's name.
    EXPECT_EQ(s.article().number("prva"), 0);
    EXPECT_EQ(s.article().text("unma"), "KG");
    EXPECT_EQ(trimmed(chr(s.den())), "VOPSELE");
    s.article().set("cath", chr("M6"));
    s.article().set("codart", chr("C-1"));
    s.article().set("codbar", chr("5940000000017"));
    s.qmfmpbv(1);
    // Read after the save and before the next typing, to catch what the form keeps. Codes left
    // over from article 8 would be given to article 9 as well.
    second_codart = s.article().text("codart");
    second_codbar = s.article().text("codbar");
    // Only this part changes; SURUB M8 differs from SURUB M6, so the second save meets no
    // duplicate question.
    s.article().set("cath", chr("M8"));
    s.qmfmpbv(1);
    return lib::kKeyEsc;
  });
  ASSERT_TRUE(service.qmatnou(1));
  EXPECT_EQ(second_codart, "");
  EXPECT_EQ(second_codbar, "");
  // The caller's record ends on the last article saved, 9, and not on the first.
  EXPECT_EQ(record_.number("artnr"), 9);
  EXPECT_EQ(record_.text("cath"), "M8");
  EXPECT_EQ(trimmed(field_of(8, "codart")), "C-1");
  // trimmed leaves the leading blanks, so this compares the whole code: seven blanks and the 9,
  // built from the number because the first article's "C-1" was cleared.
  EXPECT_EQ(trimmed(field_of(9, "codart")), "       9");
  EXPECT_EQ(trimmed(field_of(9, "codbar")), "");
  // Values that are neither prices nor codes carry over from the caller through both saves.
  EXPECT_EQ(field_of(9, "tva").number(), 19);
  EXPECT_EQ(trimmed(field_of(9, "dema")), "SURUB");
  // fmdc stands on the article the caller received.
  EXPECT_EQ(session_.area("fmdc")->value("artnr")->number(), 9);
}

// Both callers keep the bar code they bring. The scanner's price is dropped to 0 and its unit
// comes from article 3, while the receipt generator keeps its own 9.9 and L.
TEST_F(ArticleServiceTest, ScannerAndReceiptGeneratorCallsKeepWhatTheyBringAndCloseAfterASave) {
  add_article(3, "VECHI", "", "KG");
  struct Case {
    ArticleCaller caller;
    std::string codbar, prva, unma;
  };
  for (const Case& c : {Case{ArticleCaller::Scanner, "5941234567890", "0", "KG"},
                        Case{ArticleCaller::ReceiptGenerator, "5941234567890", "9.9", "L"}}) {
    SCOPED_TRACE(c.prva);
    // The messages of the former case would otherwise count in the check at the end that this one
    // showed none.
    messages_.clear();
    // The record is filled again for each case because the run before has worked on it. The price
    // in the name gives NOU0 and NOU9.9, so the second is no duplicate of the first.
    record_.set("dema", chr("NOU" + c.prva));
    record_.set("codbar", chr("5941234567890"));
    record_.set("prva", number_value("9.9"));
    record_.set("unma", chr("L"));
    ArticleService service(env(), record_, line_, "re", c.caller);
    // The counter runs on across the cases, so only the difference belongs to this one.
    int openings = forms_.article_openings;
    forms_.then([&](ArticleService& s) {
      s.rdwh(1);
      s.qmfmstp();
      EXPECT_EQ(s.article().text("codbar"), c.codbar);
      EXPECT_EQ(s.article().number("prva"), *rt::Decimal::parse(c.prva));
      EXPECT_EQ(s.article().text("unma"), c.unma);
      s.qmfmpbv(1);
      // For these callers one save closes the form. The script then returns 0 and not Esc, so the
      // single opening counted below is due to the save alone.
      EXPECT_TRUE(s.closing());
      return 0;
    });
    ASSERT_TRUE(service.qmatnou(1));
    EXPECT_EQ(forms_.article_openings - openings, 1);
    EXPECT_TRUE(ww().empty());
  }
}

// Leaving the form without a decision brings it back; a key of 0 with closing() still false is
// such a leave.
TEST_F(ArticleServiceTest, TheArticleFormOpensAgainAfterAnyCloseButRenuntaEscOrAClosingSave) {
  ArticleService service(env(), record_, line_, "re");
  forms_.then([](ArticleService&) { return 0; });  // closed by the window's own button
  // Button 2 closes the form without a save, which ends the loop and makes the result false.
  forms_.then([](ArticleService& s) {
    s.qmfmpbv(2);
    return 0;
  });
  // This third script must stay unused: a third opening would run it and raise the count above 2.
  forms_.then([](ArticleService&) { return 0; });
  EXPECT_FALSE(service.qmatnou(1));
  EXPECT_EQ(forms_.article_openings, 2);
  // The form of article codes is shown once.
  ArticleSettings codes;
  codes.ecodart = true;
  ArticleService with_codes(env(codes), record_, line_, "re");
  // Drops the script left over from the first service, so that the next opening starts with the
  // ones queued here.
  forms_.scripts.clear();
  forms_.then([](ArticleService&) { return 0; });
  // Queued to give a second opening something to run; the count of 3, two from before and one now,
  // proves that it did not come.
  forms_.then([](ArticleService&) { return 0; });
  EXPECT_FALSE(with_codes.qmatnou(1));
  EXPECT_EQ(forms_.article_openings, 3);
  EXPECT_TRUE(forms_.last_codes);
}

// The hidden fields are put straight into the table, and only the price is typed. A save that
// wrote blanks or zeros for what the form does not show would lose them.
TEST_F(ArticleServiceTest, AChangeWritesBackTheFieldsTheFormDoesNotShow) {
  add_article(5, "DIBLU", "8MM");
  ASSERT_TRUE(session_.area("fma")->replace({{"acci", number_value("2.5")},
                                             {"umsec", chr("CUTIE")},
                                             {"umcoef", number_value("12.5")},
                                             {"cvamal", chr("73181500")}}));
  current(5);
  ArticleService service(env(), record_, line_, "re");
  forms_.then([](ArticleService& s) {
    return typed_and_saved(s, {{"prva", number_value("3.1")}});
  });
  // The second argument asks for a change of an existing article and not for a new one.
  ASSERT_TRUE(service.qmatnou(1, true, "tmp_lines"));
  // A change ends with its save, unlike a new article, after which the form stays open for the
  // next.
  EXPECT_EQ(forms_.article_openings, 1);
  EXPECT_EQ(field_of(5, "prva").number(), *rt::Decimal::parse("3.1"));
  EXPECT_EQ(field_of(5, "acci").number(), *rt::Decimal::parse("2.5"));
  EXPECT_EQ(trimmed(field_of(5, "umsec")), "CUTIE");
  EXPECT_EQ(field_of(5, "umcoef").number(), *rt::Decimal::parse("12.5"));
  EXPECT_EQ(trimmed(field_of(5, "cvamal")), "73181500");
  EXPECT_EQ(trimmed(field_of(5, "dema")), "DIBLU");
  // The count is still 1 because the save rewrote row 5 and added none.
  EXPECT_EQ(article_count(), 1u);
}

// The deletion falls between the form's reading of the article and its save, so the save itself
// has to notice it.
TEST_F(ArticleServiceTest, AChangeOfAnArticleDeletedMeanwhileWritesNothing) {
  add_article(5, "DIBLU", "8MM");
  current(5);
  ArticleService service(env(), record_, line_, "re");
  forms_.then([&](ArticleService& s) {
    s.rdwh(1);
    s.qmfmstp();
    // A session of its own acts as the other station, with its own cursors on the same tables.
    rt::Session other;
    open(other, dp_);
    EXPECT_TRUE(other.area("fma")->seek(num(5)).value());
    EXPECT_TRUE(other.area("fma")->delete_records());
    s.article().set("prva", number_value("3"));
    s.qmfmpbv(1);
    return 0;
  });
  EXPECT_FALSE(service.qmatnou(1, true));
  // The whole list is compared, so this is the one message shown and no word of success goes with
  // it.
  EXPECT_EQ(ww(), (std::vector<std::string>{std::string(kEroareInregistrare) +
                                            std::string(lib::kPressAKey)}));
  // A fresh session reads what is stored and not what the service's own cursors hold. The deleted
  // row can still be found, marked as deleted, and its price is still 0 and not the typed 3.
  rt::Session reader;
  open(reader, dp_);
  ASSERT_TRUE(reader.area("fma")->seek(num(5)).value());
  EXPECT_TRUE(reader.area("fma")->deleted());
  EXPECT_EQ(reader.area("fma")->value("prva")->number(), 0);
}

// The two stations change different fields, the price there and the second part of the name here,
// and the save is refused all the same. The stored price stays 7.77 and nothing typed is lost.
TEST_F(ArticleServiceTest, AChangeMadeMeanwhileElsewhereIsRefusedAndTheTypedValuesStay) {
  add_article(5, "DIBLU", "8MM");
  current(5);
  ArticleService service(env(), record_, line_, "re");
  bool open_after = false;
  forms_.then([&](ArticleService& s) {
    s.rdwh(1);
    s.qmfmstp();
    // Another station changes the sale price after this form read the article.
    rt::Session other;
    open(other, dp_);
    EXPECT_TRUE(other.area("fma")->seek(num(5)).value());
    EXPECT_TRUE(other.area("fma")->replace({{"prva", number_value("7.77")}}));
    s.article().set("cath", chr("10MM"));
    s.qmfmpbv(1);
    // The form must stay open after the refusal, with the typed values still in it; the script
    // then leaves by Esc.
    open_after = !s.closing();
    return lib::kKeyEsc;
  });
  EXPECT_FALSE(service.qmatnou(1, true));
  EXPECT_TRUE(open_after);
  ASSERT_EQ(messages_.texts("msgbox").size(), 1u);
  EXPECT_NE(messages_.texts("msgbox")[0].find("1585"), std::string::npos)
      << messages_.texts("msgbox")[0];
  // The caller's record keeps the typed 10MM, while the table checked below still has 8MM.
  EXPECT_EQ(record_.text("cath"), "10MM");
  EXPECT_EQ(field_of(5, "prva").number(), *rt::Decimal::parse("7.77"));
  EXPECT_EQ(trimmed(field_of(5, "cath")), "8MM");
}

// A save needs the folder's mark before it takes a number. While another station holds it the save
// waits, and the user may give up.
TEST_F(ArticleServiceTest, ANumberIsDrawnOnlyUnderTheMarkAndGivingUpWritesNothing) {
  // Another station holds the folder; the user presses End and answers "Nu".
  rt::Session other;
  lib::ScriptedMessages other_messages;
  data::NetworkStatus holder(other, other_messages, {"ALTA#ana", 0});
  ASSERT_TRUE(holder.write(dp_, "CREARE DOCUMENT"));
  // The key and the answer are queued before the call, because the wait that uses them happens
  // inside the save.
  messages_.press(lib::kKeyEnd);
  messages_.answer(lib::kNuda_Nu);
  ArticleService service(env(), record_, line_, "re");
  bool open_after = false;
  forms_.then([&](ArticleService& s) {
    typed_and_saved(s, {{"dema", chr("CUIE")}});
    open_after = !s.closing();
    return lib::kKeyEsc;
  });
  EXPECT_FALSE(service.qmatnou(1));
  EXPECT_TRUE(open_after);
  EXPECT_EQ(article_count(), 0u);
  EXPECT_EQ(ww().back(), kNuSauInregistrat);
  // Giving up must leave the mark of the other station as it was, since that station is still at
  // work.
  ASSERT_TRUE(holder.read(dp_));
  EXPECT_EQ(holder.last().stare, "CREARE DOCUMENT");
}

// The mark is already set when the insert fails, so the failure path has to clear it too; left in
// place, it would keep other stations waiting.
TEST_F(ArticleServiceTest, AFailedInsertReleasesTheMarkAndSaysNothingWasSaved) {
  ArticleService service(env(), record_, line_, "re");
  bool open_after = false;
  forms_.then([&](ArticleService& s) {
    // A value the table cannot hold: the insert is refused.
    typed_and_saved(s, {{"dema", chr("CUIE")}, {"tva", chr("XX")}});
    open_after = !s.closing();
    return lib::kKeyEsc;
  });
  EXPECT_FALSE(service.qmatnou(1));
  EXPECT_TRUE(open_after);
  EXPECT_EQ(article_count(), 0u);
  EXPECT_EQ(ww().back(), kNuSauInregistrat);
  // Every message is searched, so that a success text shown before the failure would be caught as
  // well.
  for (const std::string& t : ww())
    EXPECT_EQ(t.find("s-a inregistrat cu codul"), std::string::npos);
  // The status is read anew, so that last() gives what the folder holds now.
  ASSERT_TRUE(status_.read(dp_));
  EXPECT_EQ(status_.last().stare, "");
}

// The line enters with place 4, and the form blanks it because the record has no probable place.
// Kinds "re" and "ti", and the cases with faserv on, end with 4 again; "va" without faserv ends
// with 0, even under "ig", where no form opens.
TEST_F(ArticleServiceTest, TheLineKeepsOrGetsBackItsPlaceByKindAndVariant) {
  struct Case {
    const char* fetr;
    const char* pvar;
    bool faserv;
    int lp_after;
  };
  const Case cases[] = {
      {"re", "", false, 4}, {"ti", "", false, 4},   {"va", "", true, 4},    {"vr", "", true, 4},
      {"va", "", false, 0}, {"re", "ib", false, 4}, {"re", "ig", false, 4}, {"va", "ig", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fetr) + "/" + c.pvar + (c.faserv ? "/faserv" : ""));
    // The line and the record are shared by the cases and changed by the service, so each case
    // sets them again.
    line_.lp = 4;
    line_.lopa = "LOC 4";
    record_.set("fmlp", num(0));
    ArticleSettings st;
    st.pvar = c.pvar;
    st.faserv = c.faserv;
    // The "ib" and "ig" cases open no form and leave their script behind; it is dropped here
    // before the next case.
    forms_.scripts.clear();
    const int openings = forms_.article_openings;
    forms_.then([](ArticleService& s) {
      // This is the step that clears the place, so a 4 after the call has been put back and was
      // not merely left alone.
      s.rdwh(1);
      return lib::kKeyEsc;
    });
    ArticleService service(env(st), record_, line_, c.fetr);
    EXPECT_FALSE(service.qmatnou(1));
    EXPECT_EQ(line_.lp, c.lp_after);
    EXPECT_EQ(forms_.article_openings - openings,
              std::string(c.pvar) == "ib" || std::string(c.pvar) == "ig" ? 0 : 1);
  }
}

// Mode 1 is the article form, mode 0 the stock form. They differ when no probable place is given:
// the first leaves it blank, the second takes place 1 and writes it to the line and the record.
TEST_F(ArticleServiceTest, PlaceDefaultsOfTheArticleAndStockForms) {
  struct Case {
    int mode, fmlp, line_lp;
    bool lpprob_after;
    int lp, fmlp_after;
    std::string lopa;
  };
  const Case cases[] = {
      {1, 3, 9, true, 3, 3, "DEPOZIT B"},   // a known probable place
      {1, 8, 9, true, 0, 8, ""},            // an unknown one: blank
      {1, 0, 9, false, 0, 0, ""},           // none: the field is off
      {0, 0, 0, false, 1, 1, "MAGAZIN A"},  // the stock form takes the first place by code
      {0, 3, 0, false, 3, 3, "DEPOZIT B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 100 + c.fmlp);
    record_.set("fmlp", num(c.fmlp));
    // The 9 of the article cases is a place left from before; it must give way to 3 or 0 in every
    // one of them.
    line_.lp = c.line_lp;
    ArticleService service(env(), record_, line_, "re");
    service.rdwh(c.mode);
    // The switch of the place field is compared for the article form alone; in the stock rows of
    // the table its value is only a filler.
    if (c.mode == 1) {
      EXPECT_EQ(service.lpprob(), c.lpprob_after);
      EXPECT_EQ(service.place_enabled(), c.lpprob_after);
    }
    EXPECT_EQ(line_.lp, c.lp);
    EXPECT_EQ(record_.number("fmlp"), c.fmlp_after);
    EXPECT_EQ(trimmed(chr(line_.lopa)), c.lopa);
  }
}

// Helpers for the stock form: line_of prepares the article that the line points to, stock_rows
// reads back what was created.
class StockRowTest : public ArticleServiceTest {
 protected:
  // The number goes to the line and the name to the record, so a test can make the two disagree.
  void line_of(int artnr, const char* dema, const char* cath) {
    line_.artnr = artnr;
    line_.tl = "s ";
    line_.lp = 1;
    line_.prun = *rt::Decimal::parse("4.25");
    record_.set("dema", chr(dema));
    record_.set("cath", chr(cath));
  }
  // Each row becomes one text of number, kind, place, cost and quantity, as in "5/s
  // /1/4.25/0.000". The walk moves the cursor of the stock table and leaves it at the end.
  std::vector<std::string> stock_rows() {
    std::vector<std::string> out;
    rt::WorkArea* a = session_.area("stoc");
    for ((void)a->go_top(); !a->eof(); (void)a->skip(1)) {
      out.push_back(
          std::to_string(a->value("artnr")->number().to_int64()) + "/" + a->value("tl")->text() +
          "/" + std::to_string(a->value("lp")->number().to_int64()) + "/" +
          a->value("prun")->number().to_string(2) + "/" + a->value("stoc")->number().to_string(3));
    }
    return out;
  }
};

// The record has the name in lower case and the table in capitals, and the article is still found.
// The row takes its cost from the line and starts with quantity 0.
TEST_F(StockRowTest, TheStockFormMakesTheRowOfTheLinesArticle) {
  add_article(5, "DIBLU", "8MM");
  line_of(5, "diblu", "8mm");
  ArticleService service(env(), record_, line_, "va");
  forms_.then([](ArticleService& s) {
    s.rdwh(0);
    s.qmstpbv(1);
    EXPECT_TRUE(s.closing());
    return 0;
  });
  EXPECT_TRUE(service.qmatnou(0));
  EXPECT_EQ(stock_rows(), (std::vector<std::string>{"5/s /1/4.25/0.000"}));
}

// Button 2 of the stock form closes it with no row made, and the call returns false.
TEST_F(StockRowTest, RenuntaCreatesNothing) {
  add_article(5, "DIBLU", "8MM");
  line_of(5, "DIBLU", "8MM");
  ArticleService service(env(), record_, line_, "va");
  forms_.then([](ArticleService& s) {
    s.qmstpbv(2);
    return 0;
  });
  EXPECT_FALSE(service.qmatnou(0));
  EXPECT_TRUE(stock_rows().empty());
}

// "ig" makes no row with or without faserv. With faserv on, "i" and the empty variant make one
// without asking, so the form count stays 0 through all cases.
TEST_F(StockRowTest, ByVariantAndServiceInvoicing) {
  add_article(5, "DIBLU", "8MM");
  struct Case {
    const char* pvar;
    bool faserv;
    bool made;
    std::string row;
  };
  const Case cases[] = {
      {"ig", true, false, ""},
      {"ig", false, false, ""},
      {"i", true, true, "5/s /1/0.00/0.000"},  // service invoicing in "i": cost 0, no form
      {"", true, true, "5/s /1/4.25/0.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pvar) + (c.faserv ? "/faserv" : ""));
    // Rows pile up over the cases, so each is measured against the count before it.
    const size_t before = stock_rows().size();
    // Filled again so that each case starts at cost 4.25; the 0.00 of the "i" case then comes from
    // the service and not from the input.
    line_of(5, "DIBLU", "8MM");
    ArticleSettings st;
    st.pvar = c.pvar;
    st.faserv = c.faserv;
    ArticleService service(env(st), record_, line_, "va");
    EXPECT_EQ(service.qmatnou(0), c.made);
    EXPECT_EQ(forms_.stock_openings, 0);
    const std::vector<std::string> rows = stock_rows();
    ASSERT_EQ(rows.size(), before + (c.made ? 1 : 0));
    if (c.made) {
      EXPECT_EQ(rows.back(), c.row);
    }
  }
}

// Number and name must belong to the same article: 5 with "CUI" and 9 with "DIBLU" each have one
// half right and are refused. Number 6 must pass although 5 has the same name, so the check may
// not stop at the first name found.
TEST_F(StockRowTest, AnArticleNotInTheNomenclatureOrOneOfTheSameNameWithAnotherNumberIsRefused) {
  add_article(5, "DIBLU", "8MM");
  add_article(6, "DIBLU", "8MM");  // a duplicate saved after the question
  struct Case {
    int artnr;
    const char* dema;
    bool made;
  };
  for (const Case& c : {Case{5, "CUI", false}, Case{9, "DIBLU", false}, Case{6, "DIBLU", true},
                        Case{5, "DIBLU", true}}) {
    SCOPED_TRACE(std::to_string(c.artnr) + c.dema);
    messages_.clear();
    const size_t before = stock_rows().size();
    line_of(c.artnr, c.dema, "8MM");
    ArticleSettings st;
    // With faserv on the row is made without a form, so no script is needed.
    st.faserv = true;
    ArticleService service(env(st), record_, line_, "va");
    EXPECT_EQ(service.qmatnou(0), c.made);
    EXPECT_EQ(stock_rows().size(), before + (c.made ? 1 : 0));
    if (!c.made) {
      EXPECT_EQ(ww(), (std::vector<std::string>{std::string(kMaterialInexistent) +
                                                std::string(lib::kPressAKey)}));
    }
  }
}

// No script is queued, since modes other than 0 and 1 must end before a form is opened.
TEST_F(ArticleServiceTest, AnyOtherModeDoesNothing) {
  ArticleService service(env(), record_, line_, "re");
  EXPECT_FALSE(service.qmatnou(2));
  EXPECT_EQ(forms_.article_openings + forms_.stock_openings, 0);
}

// Each hook is called twice: Before finds the row from the partly typed text, Chosen copies it. So
// "vop" gives group 5 with its full name.
TEST_F(ArticleServiceTest, TheLookupHooksTakeTheChosenRow) {
  ArticleService service(env(), record_, line_, "re");
  service.set_den("vop");
  service.grksoabl(LookupMode::Before);
  service.grksoabl(LookupMode::Chosen);
  EXPECT_EQ(record_.number("grup"), 5);
  EXPECT_EQ(trimmed(chr(service.den())), "VOPSELE");
  line_.lopa = "mag";
  service.lksoabl(LookupMode::Before);
  service.lksoabl(LookupMode::Chosen);
  // The chosen place goes to both the line and the record, which have to agree.
  EXPECT_EQ(line_.lp, 1);
  EXPECT_EQ(record_.number("fmlp"), 1);
  ASSERT_TRUE(session_.insert_into("unma", {{"unma", chr("KG")}}));
  ASSERT_TRUE(session_.insert_into("unma", {{"unma", chr("M")}}));
  record_.set("unma", chr("l"));  // missing: the next unit in order
  service.umksoabl(LookupMode::Before);
  service.umksoabl(LookupMode::Chosen);
  EXPECT_EQ(record_.text("unma"), "M");
}

// The groups present are 2 and 5, so the new one is 6; the gap at 3 and 4 is not filled.
TEST_F(ArticleServiceTest, BrinsAddsAGroupNumberedAfterTheGreatest) {
  ArticleService service(env(), record_, line_, "re");
  // The group table is made the current one before the call, as brins is given only the name of
  // the field.
  ASSERT_TRUE(session_.select("grdic"));
  ASSERT_TRUE(service.brins("cod"));
  std::vector<long long> codes;
  rt::WorkArea* g = session_.area("grdic");
  for ((void)g->go_top(); !g->eof(); (void)g->skip(1))
    codes.push_back(g->value("cod")->number().to_int64());
  EXPECT_EQ(codes, (std::vector<long long>{2, 5, 6}));
}

}  // namespace
}  // namespace nom

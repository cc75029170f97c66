// The cells of a scanner document's requested line on local tables: read-only unless the scan
// matched no article; a picked article takes the scanned code as a further bar code and the line
// takes the article, only when the clerk agrees and the code was stored.
#include "flows/autoissue/of2_scan_cell.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "testing/temp_dir.h"

namespace flows {
namespace {

// Dereferences the parse result unchecked, so it is meant for literals that are valid numbers.
rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// Each test gets its own folder with three local tables: traut with two requested lines, fma with
// two articles, and codbars empty. The callbacks handed to the cell leave their trace in `views`
// and `requeries`, so a test can check what the page was told and in which order.
class Of2ScanCellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string dp = temp.path().string() + "/";
    auto t = session.create_table(dp + "traut.dbf",
                                  {{"no", 'N', 4, 0},
                                   {"denumire", 'C', 100, 0},
                                   {"dema", 'C', 50, 0},
                                   {"cath", 'C', 50, 0},
                                   {"artnr", 'N', 8, 0},
                                   {"tva", 'N', 2, 0},
                                   {"prvnm", 'N', 13, 4},
                                   {"prvr", 'N', 13, 4},
                                   {"pftva", 'N', 13, 4},
                                   {"new", 'L', 1, 0},
                                   {"codbar", 'C', 17, 0}},
                                  "traut");
    ASSERT_TRUE(t);
    // Line 1: a scanned code that matched no article (deleted until it is matched); line 2 a
    // known article.
    line(1, "<5941234> necunoscut", true, true);
    // No artnr is given, so this line shows 0 in its number fields; tests use it as the row that
    // must stay as it is.
    line(2, "BERE B1", false, false);
    auto f = session.create_table(dp + "fma.dbf",
                                  {{"artnr", 'N', 8, 0},
                                   {"dema", 'C', 50, 0},
                                   {"cath", 'C', 50, 0},
                                   {"prva", 'N', 15, 4},
                                   {"tva", 'N', 2, 0},
                                   {"codbar", 'C', 17, 0}},
                                  "fma");
    ASSERT_TRUE(f);
    // The services name fma as a table with the tag artnr, so the index has to exist before a pick
    // can store a code.
    rt::cdx::TagSpec by_artnr;
    by_artnr.expression = "artnr";
    by_artnr.tag = "artnr";
    ASSERT_TRUE((*f)->index_on(by_artnr));
    // Neither article gets a codbar, so main_code() starts as "" for both; article 10 is there to
    // show that storing a code for 20 touches no other row.
    for (int artnr : {10, 20})
      ASSERT_TRUE(
          session.insert_into("fma", {{"artnr", rt::Value::numeric(artnr)},
                                      {"dema", rt::Value::character(artnr == 10 ? "BERE" : "APA")},
                                      {"cath", rt::Value::character(artnr == 10 ? "B1" : "A1")},
                                      {"prva", rt::Value::numeric(dec(artnr == 10 ? "6" : "2.5"))},
                                      {"tva", rt::Value::numeric(artnr == 10 ? 19 : 9)}}));
    ASSERT_TRUE(session.create_table(dp + "codbars.dbf",
                                     {{"artnr", 'N', 8, 0}, {"codbar", 'C', 17, 0}}, "codbars"));
  }
  void line(int no, const char* denumire, bool is_new, bool deleted) {
    ASSERT_TRUE(session.insert_into("traut", {{"no", rt::Value::numeric(no)},
                                              {"denumire", rt::Value::character(denumire)},
                                              {"new", rt::Value::logical(is_new)}}));
    if (deleted) {
      ASSERT_TRUE(session.area("traut")->delete_records());
    }
  }
  // `server` stays null, which selects the local tables. The callbacks capture the fixture, so the
  // returned services must not outlive the test.
  Of2ScanCellServices services() {
    Of2ScanCellServices s{session, messages};
    s.use01views = [this](bool on) { views.push_back(on); };
    s.requery_articles = [this] { ++requeries; };
    return s;
  }
  // The empty last field means no main bar code yet, so the question built from this article comes
  // without MULTIPLU.
  static Of2ScanArticle apa() { return {dec("20"), dec("2.5"), dec("9"), "APA", "A1", ""}; }
  // traut's row of line `no`: "deleted denumire artnr tva prvnm prvr pftva".
  std::string row(int no) {
    // Walks by record number so that a deleted line is still found and shown with "* ". The walk
    // moves traut's record pointer, so a cell used afterwards has to find its line by `no` itself.
    rt::WorkArea& w = *session.area("traut");
    for (int32_t r = 1; r <= static_cast<int32_t>(w.reccount()); ++r) {
      EXPECT_TRUE(w.go(r));
      if (w.value("no")->number() != rt::Decimal(no)) continue;
      auto n = [&](const char* f) { return w.value(f)->number().to_string(); };
      return (w.deleted() ? "* " : "  ") + lib::trimmed(w.value("denumire")->text()) + " " +
             n("artnr") + " " + n("tva") + " " + n("prvnm") + " " + n("prvr") + " " + n("pftva");
    }
    return "none";
  }
  // Dereferences the work area, so it may be called only while codbars is open. The 17-character
  // field comes back padded, hence the trim.
  std::vector<std::string> codbars() {
    std::vector<std::string> out;
    rt::WorkArea& w = *session.area("codbars");
    for (int32_t r = 1; r <= static_cast<int32_t>(w.reccount()); ++r) {
      EXPECT_TRUE(w.go(r));
      out.push_back(w.value("artnr")->number().to_string() + " " +
                    lib::trimmed(w.value("codbar")->text()));
    }
    return out;
  }
  // "none" means the article is missing, "" that it is there without a bar code; the two must not
  // be confused in a test.
  std::string main_code(int artnr) {
    rt::WorkArea& w = *session.area("fma");
    for (int32_t r = 1; r <= static_cast<int32_t>(w.reccount()); ++r) {
      EXPECT_TRUE(w.go(r));
      if (w.value("artnr")->number() == rt::Decimal(artnr))
        return lib::trimmed(w.value("codbar")->text());
    }
    return "none";
  }

  tst::TempDir temp;
  rt::Session session;
  lib::ScriptedMessages messages;
  std::vector<bool> views;
  int requeries = 0;
};

TEST_F(Of2ScanCellTest, OnlyALineWhoseScanMatchedNoArticleCanBeEdited) {
  // Another work area is selected before the first call, so the comparison of area numbers below
  // passes only if editable() itself switches to traut.
  Of2ScanCell cell(services());
  (void)session.select(0);
  EXPECT_TRUE(cell.editable(1));
  EXPECT_EQ(session.area("traut")->number(), session.selected()) << "the cell selects its table";
  EXPECT_FALSE(cell.editable(2));
  EXPECT_FALSE(cell.editable(9)) << "no such line";
}

TEST(Of2ScanCellText, TheScannedCodeAndTheQuestion) {
  // The code is trimmed inside the brackets, "< 12 >" giving "12"; a missing bracket, an unclosed
  // one or an empty pair all give "", which means there is nothing to ask or store.
  struct Case {
    const char* denumire;
    const char* code;
  } cases[] = {{"<5941234> necunoscut", "5941234"},
               {"art < 12 > x", "12"},
               {"fara cod", ""},
               {"<neinchis", ""},
               {"<>", ""}};
  for (const Case& c : cases)
    EXPECT_EQ(Of2ScanCell::scanned_code(c.denumire), c.code) << c.denumire;
  // The blanks after "APA " and after the line's text are there on purpose: both are trimmed
  // before joining, so the question has single spaces.
  Of2ScanArticle a{dec("20"), dec("2.5"), dec("9"), "APA ", "A1", ""};
  EXPECT_EQ(Of2ScanCell::question("<5941234> necunoscut ", a),
            "Adaugati codul de bare <5941234> necunoscut pt. [APA A1] ?");
  // Any main code switches the wording to MULTIPLU; it need not be the scanned one, here 111
  // against 5941234.
  a.codbar = "111";
  EXPECT_EQ(Of2ScanCell::question("<5941234> necunoscut", a),
            "Adaugati codul de bare MULTIPLU <5941234> necunoscut pt. [APA A1] ?");
}

TEST_F(Of2ScanCellTest, APickTheClerkAcceptsStoresTheCodeAndTheLineTakesTheArticle) {
  Of2ScanCell cell(services());
  // Answers are queued ahead, since pick() asks its question before it returns; 2 accepts and 1
  // refuses.
  messages.answer(2);
  EXPECT_TRUE(cell.pick(1, [] { return std::optional<Of2ScanArticle>(apa()); }));
  EXPECT_EQ(
      messages.texts("nuda"),
      (std::vector<std::string>{"Adaugati codul de bare <5941234> necunoscut pt. [APA A1] ?"}));
  EXPECT_EQ(codbars(), (std::vector<std::string>{"20 5941234"}));
  EXPECT_EQ(main_code(20), "5941234");
  EXPECT_EQ(main_code(10), "");
  // The leading blanks show the line is no longer deleted. Its text becomes name and catalogue
  // code, "APA" and "A1", and the article's 2.5 lands in all three price fields, printed with
  // their 4 decimals.
  EXPECT_EQ(row(1), "  APA A1 20 9 2.5000 2.5000 2.5000");
  EXPECT_EQ(row(2), "  BERE B1 0 0 0.0000 0.0000 0.0000");
  const auto shown = messages.shown();
  ASSERT_FALSE(shown.empty());
  // The seconds in the text vary from run to run, so only its start and end are compared; the 0.6
  // below is how long the message stays up, not the time taken.
  EXPECT_TRUE(shown.back().text.starts_with("1 pozitii actualizate in ")) << shown.back().text;
  EXPECT_TRUE(shown.back().text.ends_with(" sec"));
  EXPECT_EQ(shown.back().seconds, 0.6);
  EXPECT_EQ(views, (std::vector<bool>{false, true})) << "full stock while the lookup is open";
  EXPECT_EQ(requeries, 1);
}

TEST_F(Of2ScanCellTest, NothingChangesUnlessTheCodeIsStored) {
  // The order of the cases matters: the second closes codbars and nothing opens it again. The two
  // after it can run without the table because neither gets as far as storing.
  struct Case {
    const char* name;
    int answer;       // 0: no question expected
    bool no_codbars;  // the bar-code table is not open
    int line;
    bool picked;        // the lookup gives an article
    const char* shown;  // the last status-line text
  } cases[] = {
      {"the clerk says no", 1, false, 1, true, ""},
      {"the table is not open", 2, true, 1, true, "nu s-a actualizat.. Apasati o tasta..."},
      {"a line without a scanned code", 0, false, 2, true, ""},
      {"the lookup closed without a pick", 0, false, 1, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    views.clear();
    // An answer is queued only where a question is expected, so that none is left over for the
    // next case.
    if (c.answer) messages.answer(c.answer);
    if (c.no_codbars) (void)session.close("codbars");
    const std::string before = row(c.line);
    Of2ScanCell cell(services());
    EXPECT_FALSE(cell.pick(
        c.line, [&] { return c.picked ? std::optional<Of2ScanArticle>(apa()) : std::nullopt; }));
    EXPECT_EQ(messages.texts("nuda").size(), c.answer ? 1u : 0u);
    EXPECT_EQ(row(c.line), before);
    // In the case with codbars closed the clerk did agree, yet the article's main code stays
    // empty: it is not changed when the bar-code row cannot be written.
    EXPECT_EQ(main_code(20), "");
    // From the second case on the table is closed and codbars() would dereference a null area.
    if (session.area("codbars")) {
      EXPECT_TRUE(codbars().empty());
    }
    const auto ww = messages.texts("ww");
    EXPECT_EQ(ww.empty() ? "" : ww.back(), c.shown);
    // The views are switched back on whichever way the pick ends, also when the lookup gives no
    // article.
    EXPECT_EQ(views, (std::vector<bool>{false, true}));
    EXPECT_EQ(requeries, 0);
  }
}

}  // namespace
}  // namespace flows

// The quick article definition on a firm of the test server.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

#include "data/sql/connection/handles.h"
#include "data/sql/routines/test_server_firm.h"
#include "nomenclatures/articles/article_service.h"
#include "nomenclatures/articles/test_articles.h"
#include "nomenclatures/articles/test_server_station.h"

namespace nom {
namespace {

using namespace nom::test;
using namespace std::chrono_literals;

// Used by the station processes only: the pause gives the other process time to release the mark,
// and the 0 reports no key pressed.
class PollingMessages : public lib::ScriptedMessages {
 public:
  int inkey(std::optional<double>) override {
    std::this_thread::sleep_for(1ms);
    return 0;
  }
};

// Members are built in declaration order and destroyed in reverse: firm_ needs profile_, dp_ needs
// temp_, and me_ takes references or values from all of them, so it has to stay last.
class ServerArticles : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(firm_.installed().ok()) << firm_.installed().log; }
  std::string one(const std::string& sql) { return firm_.one(sql); }
  // An article with every other mandatory column blank.
  void article(int artnr, const std::string& dema, const std::string& cath = "") {
    std::string cols = "artnr, dema, cath",
                vals = std::to_string(artnr) + ", '" + dema + "', '" + cath + "'";
    // The server's own catalogue tells which other columns refuse null and have no default, so the
    // insert keeps working when such a column is added to fismat. The texts are pasted into the
    // statement as they are, so callers pass names without apostrophes.
    for (const auto& c : firm_.rows(
             "select lower(column_name), data_type from information_schema.columns where "
             "table_schema = database() and table_name = 'fismat' and is_nullable = 'NO' and "
             "column_default is null and lower(column_name) not in ('artnr', 'dema', 'cath')")) {
      cols += ", " + c[0];
      // The conditional covers both types: decimal and int columns get 0, other types an empty
      // text.
      vals += c[1] == "decimal" || c[1] == "int" ? ", 0" : ", ''";
    }
    firm_.exec("insert into fismat (" + cols + ") values (" + vals + ")");
  }
  ArticleEnv env(ArticleSettings settings = {}) { return me_.env(dp_, std::move(settings)); }
  std::vector<std::string> ww() { return messages_.texts("ww"); }

  sql::Profile profile_ = sql::test::server_profile();
  sql::test::ServerFirm firm_{profile_};
  tst::TempDir temp_;
  std::string dp_ = temp_.path().string() + "/";
  lib::ScriptedMessages messages_;
  Station me_{firm_, profile_, dp_, "STATIA#ion", messages_};
};

TEST_F(ServerArticles, TheFirstArticleIsOneAndAnEmptyCodeIsTheNumberInEight) {
  ArticleService service(env(), me_.record, me_.line, "re");
  // Both articles are saved in one opening of the form. The second sets no cath and is still
  // expected with 50MM, because the record keeps the values of the article before it. The
  // apostrophe in the first name must reach the table unchanged.
  me_.forms.then([](ArticleService& s) {
    typed_and_saved(s, {{"dema", chr("O'NEIL")}, {"cath", chr("50MM")}});
    typed_and_saved(s, {{"dema", chr("DOI")}, {"codart", chr("X-2")}});
    return lib::kKeyEsc;
  });
  ASSERT_TRUE(service.qmatnou(1));
  // The empty code of article 1 becomes its number right-aligned in eight places, seven spaces and
  // a 1, while the typed X-2 is kept.
  EXPECT_EQ(firm_.rows("select artnr, dema, cath, codart from fismat order by artnr"),
            (std::vector<std::vector<std::string>>{{"1", "O'NEIL", "50MM", "       1"},
                                                   {"2", "DOI", "50MM", "X-2"}}));
  EXPECT_EQ(me_.record.number("artnr"), 2);
  EXPECT_EQ(ww().front(), "Articolul s-a inregistrat cu codul 1" + std::string(lib::kPressAKey));
}

TEST_F(ServerArticles, AnEmptyNameIsSavedAndTheSecondMeetsTheBoundDuplicateQuestion) {
  ArticleService service(env(), me_.record, me_.line, "re");
  me_.forms.then([&](ArticleService& s) {
    typed_and_saved(s, {});
    // The answer is queued before the save because the question is asked inside qmfmpbv. "Nu"
    // leaves one row and the form open; "Da" then lets the same blank name in as a second row.
    messages_.answer(lib::kNuda_Nu);
    s.qmfmpbv(1);
    EXPECT_FALSE(s.closing());
    EXPECT_EQ(one("select count(*) from fismat"), "1");
    messages_.answer(lib::kNuda_Da);
    s.qmfmpbv(1);
    return lib::kKeyEsc;
  });
  ASSERT_TRUE(service.qmatnou(1));
  // Three saves give two questions: the first one met an empty table and had nothing to match.
  EXPECT_EQ(messages_.texts("nuda").size(), 2u);
  EXPECT_EQ(one("select count(*) from fismat where dema = '' and cath = ''"), "2");
}

TEST_F(ServerArticles, AChangeWritesBackTheUnshownFieldsAndIsRefusedWhenTheRowChanged) {
  article(5, "DIBLU", "8MM");
  // These columns get values that are not blank, so a change that wrote blanks over fields the
  // form does not show would be seen below.
  firm_.exec(
      "update fismat set acci = 2.5, umsec = 'CUTIE', umcoef = 12.5, cvamal = '73181500' "
      "where artnr = 5");
  me_.record.set("artnr", num(5));
  {
    ArticleService service(env(), me_.record, me_.line, "re");
    me_.forms.then([](ArticleService& s) {
      return typed_and_saved(s, {{"prva", number_value("3.1")}});
    });
    ASSERT_TRUE(service.qmatnou(1, true));
  }
  // Only prva was typed; 3.1 comes back as 3.1000 in the column's four decimals, and the other
  // values are as they were set.
  EXPECT_EQ(firm_.rows("select prva, acci, umsec, umcoef, cvamal, dema from fismat"),
            (std::vector<std::vector<std::string>>{
                {"3.1000", "2.5", "CUTIE", "12.5000", "73181500", "DIBLU"}}));
  // Another station changes the price after the form read the article: the change is refused.
  ArticleService service(env(), me_.record, me_.line, "re");
  bool open_after = false;
  me_.forms.then([&](ArticleService& s) {
    s.rdwh(1);
    s.qmfmstp();
    // The order matters: rdwh and qmfmstp have already run, so the service holds the old price
    // when the row changes. The station types only cath, yet a different price in the row is
    // enough to refuse the whole change.
    firm_.exec("update fismat set prva = 7.77 where artnr = 5");
    s.article().set("cath", chr("10MM"));
    s.qmfmpbv(1);
    open_after = !s.closing();
    return lib::kKeyEsc;
  });
  EXPECT_FALSE(service.qmatnou(1, true));
  EXPECT_TRUE(open_after);
  ASSERT_EQ(messages_.texts("msgbox").size(), 1u);
  EXPECT_NE(messages_.texts("msgbox")[0].find("1585"), std::string::npos);
  // The refused save leaves the typed 10MM in the record for another try, while the row keeps 8MM
  // and the other station's 7.77.
  EXPECT_EQ(me_.record.text("cath"), "10MM");
  EXPECT_EQ(firm_.rows("select prva, cath from fismat"),
            (std::vector<std::vector<std::string>>{{"7.7700", "8MM"}}));
}

TEST_F(ServerArticles, AChangeOfAnArticleDeletedMeanwhileWritesNothingAndCloses) {
  article(5, "DIBLU", "8MM");
  me_.record.set("artnr", num(5));
  ArticleService service(env(), me_.record, me_.line, "re");
  bool closed = false;
  me_.forms.then([&](ArticleService& s) {
    s.rdwh(1);
    s.qmfmstp();
    // The row disappears after the form has read it. Unlike a changed row, which keeps the form
    // open, a missing one ends the form, so the callback returns 0 instead of Esc.
    firm_.exec("delete from fismat where artnr = 5");
    s.qmfmpbv(1);
    closed = s.closing();
    return 0;
  });
  EXPECT_FALSE(service.qmatnou(1, true));
  EXPECT_TRUE(closed);
  EXPECT_EQ(ww(), (std::vector<std::string>{std::string(kEroareInregistrare) +
                                            std::string(lib::kPressAKey)}));
  EXPECT_EQ(one("select count(*) from fismat"), "0");
}

TEST_F(ServerArticles, TheStockRowIsMadeOnlyForTheLinesOwnArticle) {
  article(5, "DIBLU", "8MM");
  // Two articles share name and characteristics, so the name alone cannot choose between them; the
  // line's number has to.
  article(6, "DIBLU", "8MM");
  struct Case {
    const char* pvar;
    int artnr;
    const char* dema;
    bool made;
  };
  // Each case runs on the same record and line with a fresh service. The last one also shows that
  // letter case does not matter: diblu finds DIBLU.
  const Case cases[] = {
      {"ig", 5, "DIBLU", false},
      {"i", 7, "DIBLU", false},  // another number of the same name
      {"i", 5, "CUI", false},    // not in the nomenclature
      {"i", 6, "diblu", true},   // service invoicing in "i": cost 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.artnr) + c.dema);
    me_.line.artnr = c.artnr;
    me_.line.tl = "s ";
    me_.line.lp = 1;
    me_.line.prun = *rt::Decimal::parse("4.25");
    me_.record.set("dema", chr(c.dema));
    me_.record.set("cath", chr("8MM"));
    ArticleSettings st;
    st.pvar = c.pvar;
    st.faserv = true;
    ArticleService service(env(st), me_.record, me_.line, "va");
    EXPECT_EQ(service.qmatnou(0), c.made);
  }
  // The one row made belongs to article 6. The line's price was 4.25, but the cost stored is
  // 0.0000, and tl "s " reads back as "s".
  EXPECT_EQ(firm_.rows("select artnr, tl, lp, prun, stoc from stoc"),
            (std::vector<std::vector<std::string>>{{"6", "s", "1", "0.0000", "0.000"}}));
  EXPECT_TRUE(messages_.texts("msgbox").empty()) << messages_.texts("msgbox")[0];
  // Three cases are refused but only two give the message: variant "ig" returns false without a
  // text.
  EXPECT_EQ(ww(), (std::vector<std::string>(
                      2, std::string(kMaterialInexistent) + std::string(lib::kPressAKey))));
}

TEST_F(ServerArticles, AFailingServerInsertReportsFailure) {
  article(5, "DIBLU", "8MM");
  // The article itself is found, so the service gets as far as the insert, and that is what fails.
  // The table is renamed back before the count.
  firm_.exec("rename table stoc to stoc_away");
  me_.line.artnr = 5;
  me_.record.set("dema", chr("DIBLU"));
  me_.record.set("cath", chr("8MM"));
  ArticleSettings st;
  st.faserv = true;
  ArticleService service(env(st), me_.record, me_.line, "va");
  EXPECT_FALSE(service.qmatnou(0));
  EXPECT_EQ(messages_.texts("msgbox").size(), 1u);
  firm_.exec("rename table stoc_away to stoc");
  EXPECT_EQ(one("select count(*) from stoc"), "0");
  // A new article whose insert fails: nothing saved, the form stays, the mark is gone.
  firm_.exec("rename table fismat to fismat_away");
  ArticleService articles(env(), me_.record, me_.line, "re");
  bool open_after = false;
  me_.forms.then([&](ArticleService& s) {
    typed_and_saved(s, {{"dema", chr("NOU")}});
    open_after = !s.closing();
    return lib::kKeyEsc;
  });
  EXPECT_FALSE(articles.qmatnou(1));
  firm_.exec("rename table fismat_away to fismat");
  EXPECT_TRUE(open_after);
  // This message is compared without the key prompt that ends the other ww texts checked here.
  EXPECT_EQ(ww().back(), kNuSauInregistrat);
  EXPECT_EQ(one("select count(*) from fismat"), "1");
  // The status is read again from the data folder; an empty stare shows that the failed insert
  // still gave up the mark.
  ASSERT_TRUE(me_.status.read(dp_));
  EXPECT_EQ(me_.status.last().stare, "");
}

TEST_F(ServerArticles, TwoProcessesSavingAtOnceNeverShareANumber) {
  constexpr int kEach = 15;
  std::vector<pid_t> children;
  for (int station = 0; station < 2; ++station) {
    const pid_t pid = fork();
    if (pid == 0) {
      int failed = 0;
      {
        PollingMessages m;
        // Each child works through its own Station, under the name STATIA0#ion or STATIA1#ion, and
        // leaves the inherited me_ alone.
        Station st(firm_, profile_, dp_, "STATIA" + std::to_string(station) + "#ion", m);
        ArticleService service(st.env(dp_), st.record, st.line, "re");
        st.forms.then([&](ArticleService& svc) {
          svc.rdwh(1);
          svc.qmfmstp();
          for (int i = 0; i < kEach; ++i) {
            svc.article().set("dema", chr("S" + std::to_string(station) + "-" + std::to_string(i)));
            svc.qmfmpbv(1);
          }
          return lib::kKeyEsc;
        });
        if (!service.qmatnou(1)) failed = 1;
        if (m.texts("msgbox").size()) failed = 2;
      }
      // Skips the destructors of the fixture copied by the fork, which belong to the parent; the
      // child's own station was closed at the end of the inner block.
      _exit(failed);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  // Count, distinct count and greatest number are all 2 * 15 = 30, so the numbers run from 1 to 30
  // with no repeat and no gap.
  EXPECT_EQ(one("select count(*) from fismat"), std::to_string(2 * kEach));
  EXPECT_EQ(one("select count(distinct artnr) from fismat"), std::to_string(2 * kEach));
  EXPECT_EQ(one("select max(artnr) from fismat"), std::to_string(2 * kEach));
}

}  // namespace
}  // namespace nom

namespace nom {
namespace {

TEST_F(ServerArticles, AnArticleCodeInUseAsksWithTheFirstArticleFound) {
  article(5, "DIBLU", "8MM");
  firm_.exec("update fismat set codart = 'D-8' where artnr = 5");
  ArticleService service(env(), me_.record, me_.line, "re");
  // The trailing space does not hide the match: "D-8 " still finds the stored D-8. After "Nu" the
  // record holds the remembered OLD again.
  me_.record.set("codart", chr("D-8 "));
  messages_.answer(lib::kNuda_Nu);
  EXPECT_FALSE(service.codart_check("OLD"));
  EXPECT_EQ(me_.record.text("codart"), "OLD");
  EXPECT_EQ(messages_.texts("nuda"),
            (std::vector<std::string>{"Echivalent cu [DIBLU 8MM], continuati?"}));
  // A code no article has, and a prefix of one, ask nothing.
  messages_.clear();
  // "D-" begins the stored D-8 but is not equal to it, so a comparison that stopped at the shorter
  // text would wrongly ask here.
  for (const char* code : {"D-9", "D-"}) {
    me_.record.set("codart", chr(code));
    EXPECT_TRUE(service.codart_check("OLD"));
  }
  EXPECT_TRUE(messages_.texts("nuda").empty());
}

}  // namespace
}  // namespace nom

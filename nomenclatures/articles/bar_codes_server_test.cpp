// The extra bar codes on a firm of the test server: the check, the triggers that keep them in
// step with the articles, the list's save from two stations and the compaction.
#include <gtest/gtest.h>

#include "nomenclatures/articles/bar_code_list.h"
#include "nomenclatures/articles/bar_code_triggers.h"
#include "nomenclatures/articles/bar_codes.h"
#include "nomenclatures/articles/test_server_rows.h"
#include "nomenclatures/articles/test_server_station.h"

namespace nom {
namespace {

using namespace nom::test;
using Rows = std::vector<std::vector<std::string>>;

// The ending of messages shown until a key, those sent with -1 seconds. Timed messages are
// expected without it.
const std::string kKey(lib::kPressAKey);

sql::Profile with_codes() {
  sql::Profile p = sql::test::server_profile();
  p.codbarsdb = true;
  return p;
}

// Member order matters here: firm_ is built from profile_, dp_ from temp_, and me_ from all of
// these and messages_, so me_ has to come last.
class ServerBarCodes : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so a firm that was not installed is
  // reported once, with its log.
  void SetUp() override { ASSERT_TRUE(firm_.installed().ok()) << firm_.installed().log; }
  // The values go into the statement as SQL literals. The code is wrapped in quotes here, so it
  // must not contain a quote itself.
  void article(int artnr, const std::string& codbar) {
    server_row(
        firm_, "fismat",
        {{"artnr", std::to_string(artnr)}, {"dema", "'ART'"}, {"codbar", "'" + codbar + "'"}});
  }
  // codbars, as "artnr code" by number and code.
  std::vector<std::string> stored() {
    // An empty code leaves the separating blank at the end: article 1 with no code reads "1 ".
    std::vector<std::string> out;
    for (const auto& r : firm_.rows("select artnr, codbar from codbars order by artnr, codbar"))
      out.push_back(r[0] + " " + r[1]);
    return out;
  }
  // The triggers made as the article form makes them on its first activation.
  void triggers(Station& st) {
    // The service lives only for this call, while the triggers it makes stay on the server and act
    // on the later statements of the test.
    ArticleSettings s;
    s.codbarsdb = true;
    ArticleService service(st.env(dp_, s), st.record, st.line, "re");
    service.rdwh(1);
  }
  // The object keeps a pointer to the station's server, so the station must outlive it.
  BarCodes codes(Station& st) { return BarCodes({st.session, st.messages, &*st.server}); }

  sql::Profile profile_ = with_codes();
  sql::test::ServerFirm firm_{profile_};
  tst::TempDir temp_;
  std::string dp_ = temp_.path().string() + "/";
  lib::ScriptedMessages messages_;
  Station me_{firm_, profile_, dp_, "STATIA#ion", messages_};
};

TEST_F(ServerBarCodes, CbcheckLooksAtTheExtraCodesThenAtTheMainCodes) {
  // The triggers are not created in this test, so `codbars` holds only 555 and 5550. The refusals
  // of 111 therefore prove the lookup in `fismat`.
  article(1, "111");
  article(2, "222");
  firm_.exec("insert into codbars (artnr, codbar) values (2, '555'), (2, '5550')");
  // Code, asking article, expected answer and expected message. 55 must pass although 555 and 5550
  // begin with it, and 555 passes for article 2, its own holder.
  const std::vector<CheckCase> cases = {
      {"999", 0, true, ""},
      {"555", 1, false, "Codul deja exista la articolul 2" + kKey},
      {"555   ", 0, false, "Codul deja exista la articolul 2" + kKey},
      {"111", 2, false, "Codul deja exista la articolul 1" + kKey},
      {"111", 0, false, "Codul deja exista la articolul 1" + kKey},
      {"555", 2, true, ""},
      {"111", 1, true, ""},
      {"", 0, true, ""},
      {"   ", 0, true, ""},
      {"55", 0, true, ""},
      {"1' or '1'='1", 0, true, ""},  // bound, never part of the statement
  };
  BarCodes b = codes(me_);
  expect_checks(messages_, cases,
                [&](const char* code, long long anr) { return b.cbcheck(code, anr); });
  // A failed lookup would have opened a message box, so an empty list shows that the server took
  // each statement, the one with quotes included.
  EXPECT_TRUE(messages_.texts("msgbox").empty());
}

TEST_F(ServerBarCodes, TheTriggersAreMadeOnceAndFollowEveryChangeOfAnArticle) {
  triggers(me_);
  EXPECT_EQ(messages_.texts("ww"),
            (std::vector<std::string>{"trigger NMINS created", "trigger NMDEL created",
                                      "trigger NMUPD created"}));
  // Drops the three creation messages, so that the next expectation sees only what the second
  // activation shows.
  messages_.clear();
  triggers(me_);
  EXPECT_TRUE(messages_.shown().empty()) << "a second creation sends nothing";

  article(1, "");
  EXPECT_EQ(stored(), (std::vector<std::string>{"1 "})) << "an empty main code is filed";
  // The steps build on one another, and `after` is the whole table. While the main code is the
  // only one, a new one replaces it (A to B). Once C stands beside B, the new main code D is added
  // and B stays. The new number 7 takes all three codes along, an emptied main code removes them
  // all, and number 0 removes the last one.
  struct Step {
    const char* change;
    std::vector<std::string> after;
  } steps[] = {
      {"update fismat set codbar = 'A' where artnr = 1", {"1 A"}},
      {"update fismat set dema = 'ALTUL' where artnr = 1", {"1 A"}},
      {"update fismat set codbar = 'B' where artnr = 1", {"1 B"}},
      {"insert into codbars values (1, 'C')", {"1 B", "1 C"}},
      {"update fismat set codbar = 'D' where artnr = 1", {"1 B", "1 C", "1 D"}},
      {"update fismat set artnr = 7 where artnr = 1", {"7 B", "7 C", "7 D"}},
      {"update fismat set codbar = '' where artnr = 7", {}},
      {"update fismat set codbar = 'E' where artnr = 7", {"7 E"}},
      {"update fismat set artnr = 0 where artnr = 7", {}},
      {"update fismat set artnr = 8, codbar = 'F' where artnr = 0", {"8 F"}},
      {"delete from fismat where artnr = 8", {}},
  };
  for (const Step& s : steps) {
    firm_.exec(s.change);
    EXPECT_EQ(stored(), s.after) << s.change;
  }
}

TEST_F(ServerBarCodes, TheListSavesOnTheServerAndTheMainCodeFollowsItsRemoval) {
  triggers(me_);
  article(5, "AAA");
  // The list works from the record in memory, so number and main code are set here to match the
  // row just inserted.
  me_.record.set("artnr", num(5));
  me_.record.set("codbar", chr("AAA"));
  BarCodes b = codes(me_);
  BarCodeList list(b, me_.record);
  list.dorefresh();
  ASSERT_EQ(list.nrcb(), 1) << "the main code is listed on the server";
  // The main code AAA is listed already, so Ins gives an empty row instead of proposing it.
  list.on_ins();
  EXPECT_EQ(list.rows()[1].codbar, std::string(17, ' '));
  // Row 1 stays empty on purpose and BBB goes into row 2. The save must pass over the empty row
  // and report one added code, not two.
  list.on_ins();
  ASSERT_TRUE(list.t_valid(2, "BBB"));
  messages_.clear();
  list.dosalv();
  EXPECT_EQ(messages_.texts("ww"),
            (std::vector<std::string>{"Asteptati..", "1 coduri adaugate pt cod articol [5]",
                                      "Asteptati.."}));
  EXPECT_EQ(stored(), (std::vector<std::string>{"5 AAA", "5 BBB"}));
  // Marking the main code's row and saving deletes it from `codbars` and makes the remaining code,
  // BBB, the main code in the record.
  list.position_on_main();
  list.toggle_mark(list.current());
  list.dosalv();
  EXPECT_EQ(stored(), (std::vector<std::string>{"5 BBB"}));
  EXPECT_EQ(trimmed(me_.record.get("codbar")), "BBB");
  // Written with the article, the new main code keeps the list as it is.
  firm_.exec("update fismat set codbar = 'BBB' where artnr = 5");
  // `nmupd` finds BBB already filed for article 5, so no second row appears.
  EXPECT_EQ(stored(), (std::vector<std::string>{"5 BBB"}));
}

TEST_F(ServerBarCodes, TwoStationsGivingOneCodeToTwoArticlesTheSecondSaveIsRefused) {
  triggers(me_);
  article(5, "AAA");
  article(6, "666");
  lib::ScriptedMessages other_messages;
  // The second station has its own session, record and messages on the same firm and folder, so
  // only the database is shared.
  Station other{firm_, profile_, dp_, "STATIA#doi", other_messages};
  me_.record.set("artnr", num(5));
  other.record.set("artnr", num(6));
  BarCodes mine = codes(me_), theirs = codes(other);
  BarCodeList a(mine, me_.record), b(theirs, other.record);
  a.dorefresh();
  b.dorefresh();
  a.on_ins();
  b.on_ins();
  // Both typed while the code was free.
  ASSERT_TRUE(a.t_valid(1, "XYZ"));
  // Passes because the first station has typed XYZ but not saved it.
  ASSERT_TRUE(b.t_valid(1, "XYZ"));
  a.dosalv();
  // The save checks the code again at the time of writing. By now article 5 holds XYZ, so the row
  // is refused and article 6 keeps only 666.
  b.dosalv();
  EXPECT_EQ(stored(), (std::vector<std::string>{"5 AAA", "5 XYZ", "6 666"}));
  EXPECT_EQ(other_messages.texts("ww"),
            (std::vector<std::string>{"Asteptati..", "Codul deja exista la articolul 5" + kKey,
                                      "Asteptati.."}));
  EXPECT_EQ(b.rows().size(), 1u) << "the refused row is gone with the rebuild";
  EXPECT_EQ(b.nrcb(), 1);
}

TEST_F(ServerBarCodes, CompactionIsForAdministratorsAndRemovesOnlyCodesOfVanishedArticles) {
  triggers(me_);
  article(5, "AAA");
  // With the AAA filed by the trigger this makes five rows. Only article 5 exists, so the two
  // codes of 9 and the one of 0 are the three to go.
  firm_.exec("insert into codbars values (5, 'CCC'), (9, '999'), (9, '998'), (0, 'ZZZ')");
  messages_.clear();
  BarCodes b = codes(me_);
  // Each of the two calls fails one condition: level 3 is outside 1 to 2, and then the table is
  // switched off.
  EXPECT_EQ(b.compact(3, true), 0);
  EXPECT_EQ(b.compact(2, false), 0);
  EXPECT_TRUE(messages_.shown().empty()) << "refused without a word";
  messages_.answer(lib::kNuda_Nu);
  EXPECT_EQ(b.compact(1, true), 0);
  // Answering no leaves all five rows in place.
  EXPECT_EQ(stored().size(), 5u);
  messages_.answer(lib::kNuda_Da);
  EXPECT_EQ(b.compact(2, true), 3);
  // Two questions for four calls: the first two calls ended before asking.
  EXPECT_EQ(messages_.texts("nuda"), (std::vector<std::string>{"Compactati tabela [codbars]?",
                                                               "Compactati tabela [codbars]?"}));
  EXPECT_EQ(messages_.texts("ww"),
            (std::vector<std::string>{"3 pozitii sterse din [codbars]" + kKey}));
  EXPECT_EQ(stored(), (std::vector<std::string>{"5 AAA", "5 CCC"}));
}

}  // namespace
}  // namespace nom

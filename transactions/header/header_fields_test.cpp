// The header boxes' rules: the date check through scripted answers, the partner a pick chose,
// the client's fields, the marks of a stored document and the information box.
#include "transactions/header/header_fields.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"

namespace trans {
namespace {

// Dereferences the parse result without a check, so each date given here must be a valid
// eight-digit one.
rt::Date day(const char* s) { return *rt::Date::from_dtos(s); }

// The cases share a closing date of 20261201 and a today of 20261215, so each outcome depends on
// the row's dates, the first mark, the answer and the password.
TEST(HeaderFields, DateCheckCases) {
  struct Case {
    const char* what;
    bool first;
    const char *previous, *date;
    bool today_only;
    int answer;     // 2 "Da", 1 "Nu", 0 no question expected
    bool password;  // the operation password given
    const char* question;
    bool accepted;
    const char* after;
  } cases[] = {
      {"new after the close", true, "20261215", "20261220", false, 0, false, "", true, "20261220"},
      {"new in the closed period, refused", true, "20261215", "20261130", false, 1, true,
       "Se modifica perioada inchisa! Continuati?", false, "20261215"},
      {"new on the closing day, no password", true, "20261215", "20261201", false, 2, false,
       "Se modifica perioada inchisa! Continuati?", false, "20261215"},
      {"new in the closed period, allowed", true, "20261215", "20261130", false, 2, true,
       "Se modifica perioada inchisa! Continuati?", true, "20261130"},
      {"today only, another day", true, "20261215", "20261214", true, 1, true,
       "Data invalida! Continuati?", false, "20261215"},
      {"today only, allowed", true, "20261215", "20261214", true, 2, true,
       "Data invalida! Continuati?", true, "20261214"},
      {"saved, moved into the closed period", false, "20261210", "20261125", false, 1, true,
       "Se modifica perioada inchisa! Continuati?", false, "20261210"},
      {"saved, already closed, moved within it", false, "20261120", "20261125", false, 0, false, "",
       true, "20261125"},
      {"saved, not today: the today rule is for new ones", false, "20261210", "20261211", true, 0,
       false, "", true, "20261211"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    State state;
    state.doc.first = c.first;
    // The edited date goes into the document before the call, as datav expects, and the earlier
    // one is passed separately.
    state.doc.data = day(c.date);
    lib::ScriptedMessages messages;
    // Answer 0 scripts nothing, and the row then expects that no question was put at all.
    if (c.answer) messages.answer(c.answer);
    int asked = 0;
    DateRules rules{day("20261201"), c.today_only, day("20261215"),
                    [&](std::string_view, std::string_view) {
                      // Counts the password requests, so that a refusal by answer can be told from
                      // a refusal by password.
                      ++asked;
                      return c.password;
                    }};
    EXPECT_EQ(datav(state, messages, rules, day(c.previous)), c.accepted);
    // Checks the date as well as the result: a refused 20261130 must be back at 20261215, while an
    // allowed one must stay.
    EXPECT_EQ(state.doc.data, day(c.after));
    const auto questions = messages.texts("nuda");
    if (c.answer) {
      ASSERT_EQ(questions.size(), 1u);
      EXPECT_EQ(questions[0], c.question);
      // The password may be requested once after "Da" and not at all after "Nu".
      EXPECT_EQ(asked, c.answer == 2 ? 1 : 0);
    } else {
      EXPECT_TRUE(questions.empty());
    }
  }
}

// Runs tscv for both kinds with a client and with a place, then tsfv with a supplier and with an
// external place.
TEST(HeaderFields, TheChosenPartnerGoesIntoTheDestinationOrSource) {
  // The location code 31 differs from the client code 7, so swapping dest and ccod in tscv would
  // show up.
  const Partner dealer{"DEALER SRL", 31, 7, "B"};
  const Partner place{"DEPOZIT 2", 2, 0, ""};
  struct Case {
    const char* fetr;
    bool to_client;
    Partner chosen;
    const char* td;
    int ccod;
    const char* tred;
  } cases[] = {{"ts", true, dealer, "c ", 7, "B"},
               {"ts", false, place, "  ", 0, ""},
               {"to", true, dealer, "c ", 7, "B"},
               {"to", false, place, "  ", 0, ""}};
  for (const Case& c : cases) {
    State s;
    s.doc.fetr = c.fetr;
    // Both flags get the row's choice, so either kind finds its own flag set.
    s.doc.tsc1 = s.doc.tsc2 = c.to_client;
    // A leftover class proves that tred is overwritten: the dealer rows must end with "B" and the
    // place rows with an empty string.
    s.doc.tred = "Z";
    tscv(s, c.chosen);
    EXPECT_EQ(s.doc.td, c.td) << c.fetr << c.to_client;
    EXPECT_EQ(s.doc.dest, c.chosen.code);
    EXPECT_EQ(s.doc.ccod, rt::Decimal(c.ccod));
    EXPECT_EQ(s.doc.tred, c.tred);
    // The name lands in lopae for a hand-over and in lopad for a transfer.
    EXPECT_EQ(std::string(c.fetr) == "to" ? s.doc.lopae : s.doc.lopad, c.chosen.name);
  }
  State s;
  s.doc.fetr = "ti";
  s.doc.tsf = true;
  tsfv(s, Partner{"FURNIZOR", 12, 0, ""});
  EXPECT_EQ(s.doc.td, "f ");
  EXPECT_EQ(s.doc.surs, rt::Decimal(12));
  EXPECT_EQ(s.doc.lopae, "FURNIZOR");
  // The same State is used again, so the "f " of the supplier pick must be replaced by blanks, not
  // merely left unset.
  s.doc.tsf = false;
  tsfv(s, Partner{"LOC EXTERN", 4, 0, ""});
  EXPECT_EQ(s.doc.td, "  ");
}

// Fills the header from one client under several forms and discount rules, blanks it again, and
// ends with a client that has neither a term nor a balance.
TEST(HeaderFields, ClientFieldsIntoTheHeader) {
  ClientFields c;
  c.codi = 44;
  c.den = "CLIENT SA";
  c.gpret = "1";
  c.tred = "A";
  c.tplata = 30;
  c.acod = 3;
  c.disc = *rt::Decimal::parse("2.5");
  c.stva = 1;
  c.contract = "CTR 9";
  c.blocat = true;
  c.balance = ClientFields::Balance{100, 200, 50, 150};
  struct Case {
    const char* fldo;
    bool dsc_i;
    const char* dplp;
    const char* disc;
    const char* disci;
  } cases[] = {{"FA", false, "20270203", "2.5", "0"},
               {"FA", true, "20270203", "0", "2.5"},
               {"AV", false, "", "2.5", "0"},
               {"AB", false, "20260101", "2.5", "0"}};  // the form AB keeps its due date
  for (const Case& k : cases) {
    State s;
    s.doc.fldo = k.fldo;
    s.doc.data = day("20270104");
    // An old due date is put in first, so the rows tell three outcomes apart: FA replaces it with
    // 20270104 plus 30 days, AV clears it and AB keeps it.
    s.doc.dplp = day("20260101");
    // Any value above 1 makes rdclflds copy the balances, which the t_sold check below relies on.
    s.doc.vfclsd = 2;
    rdclflds(s, 1, c, ClientRules{k.dsc_i, true});
    // An empty string in the row stands for an empty date and must not reach day().
    EXPECT_EQ(s.doc.dplp, k.dplp[0] ? day(k.dplp) : rt::Date{}) << k.fldo;
    EXPECT_EQ(s.doc.disc, *rt::Decimal::parse(k.disc)) << k.fldo << k.dsc_i;
    EXPECT_EQ(s.doc.disci, *rt::Decimal::parse(k.disci)) << k.fldo << k.dsc_i;
    EXPECT_EQ(s.doc.ccod, rt::Decimal(44));
    EXPECT_EQ(s.doc.dest, rt::Decimal(44));
    EXPECT_EQ(s.doc.bene, "CLIENT SA");
    EXPECT_EQ(s.doc.nota, "CTR 9");
    EXPECT_TRUE(s.doc.cli_blocat);
    EXPECT_EQ(s.doc.t_sold, rt::Decimal(150));
    // The same filled client is passed with mode 0, which shows that blanking ignores its values.
    rdclflds(s, 0, c, {});
    EXPECT_EQ(s.doc.ccod, rt::Decimal(0));
    EXPECT_EQ(s.doc.bene, "");
    EXPECT_FALSE(s.doc.cli_blocat);
  }
  State s;
  s.doc.fldo = "FA";
  s.doc.data = day("20270104");
  // The document date is set, so the negative term alone must leave the due date empty.
  c.tplata = -1;  // no term
  c.balance.reset();
  s.doc.vfclsd = 3;
  // A leftover balance of 9 shows that a missing row writes zero instead of keeping the old
  // figure.
  s.doc.t_sold = 9;
  rdclflds(s, 1, c, {});
  EXPECT_TRUE(s.doc.dplp.is_empty());
  EXPECT_EQ(s.doc.t_sold, rt::Decimal(0));  // no balance row: blank
}

TEST(HeaderFields, MarksOfAStoredDocumentAndTheBlockedClient) {
  // The code "s " sets ptstoc for cc but nothing for va, while "c " sets both tsc flags whatever
  // the kind.
  for (auto [fetr, td, ptstoc, tsf, tsc] :
       {std::tuple{"cc", "s ", true, false, false}, std::tuple{"va", "s ", false, false, false},
        std::tuple{"ti", "f ", false, true, false}, std::tuple{"ts", "c ", false, false, true}}) {
    State s;
    s.doc.fetr = fetr;
    s.doc.td = td;
    scatm(s);
    EXPECT_EQ(s.doc.ptstoc, ptstoc) << fetr << td;
    EXPECT_EQ(s.doc.tsf, tsf) << fetr << td;
    EXPECT_EQ(s.doc.tsc1, tsc) << fetr << td;
    EXPECT_EQ(s.doc.tsc2, tsc) << fetr << td;
  }
  for (auto [fetr, flag, enabled] : {std::tuple{"va", true, false}, std::tuple{"to", true, false},
                                     std::tuple{"re", true, true}, std::tuple{"va", false, true}}) {
    State s;
    s.doc.fetr = fetr;
    // Starts at the opposite of the expected value, so the check also fails if the callback is not
    // called.
    bool on = !enabled;
    EXPECT_EQ(cliblocat(s, flag, [&](bool e) { on = e; }), flag);
    EXPECT_EQ(on, enabled) << fetr << flag;
  }
}

// The fourth row meets every condition of the draft exception and is the one transfer under
// correction left enabled. The fifth is not on the server and the sixth has lines, so both stay
// disabled despite the "!!" note.
TEST(HeaderFields, TransferDestinationDuringACorrection) {
  struct Case {
    const char* fetr;
    bool kor, server, has_lines;
    const char* nota;
    bool disabled;
  } cases[] = {{"ts", true, false, true, "", true},    {"ts", false, false, true, "", false},
               {"va", true, false, true, "", false},   {"ts", true, true, false, "!!", false},
               {"ts", true, false, false, "!!", true}, {"tr", true, true, true, "!!", true}};
  for (const Case& c : cases) {
    State s;
    s.doc.fetr = c.fetr;
    s.doc.kor = c.kor;
    s.doc.nota = c.nota;
    EXPECT_EQ(operal(s, c.server, c.has_lines), c.disabled)
        << c.fetr << c.kor << c.server << c.has_lines << c.nota;
  }
}

// The steps build on one State: an empty box first, then the discounts, then a green tax that
// hides them.
TEST(HeaderFields, InformationBox) {
  State s;
  EXPECT_EQ(leftinfo(s, false), "");
  s.doc.disc = *rt::Decimal::parse("2.500");
  // The two discounts differ, so the output shows which of them dsc_i selected.
  s.doc.disci = 4;
  EXPECT_EQ(leftinfo(s, false), "Disc:2.5%");
  EXPECT_EQ(leftinfo(s, true), "Disc:4%");
  // 1.5 becomes "1.50" with two decimals and is padded with three spaces to seven positions.
  s.line.tverde = *rt::Decimal::parse("1.5");
  EXPECT_EQ(leftinfo(s, false), "CVerde:   1.50");
}

}  // namespace
}  // namespace trans

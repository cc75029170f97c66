/*
 * Covers the program passwords from the bare check up to the table on disk: what each check
 * accepts, the rehash of plain values, the password change through Chpw, the entry boxes and the
 * lock loop. The table tests share a fixture that builds a settings table in a temporary folder
 * and reads it back after each change. The steps of the password change and the actions on the
 * boxes build on one another, so their order matters.
 */
#include "shell/rights/firm_passwords.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "lib/messages/scripted_messages.h"
#include "shell/rights/program_passwords.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

using rt::Value;

TEST(FirmPasswords, WhereEachPasswordIsAccepted) {
  // The members are set in the order genpw, clspw, browpw: ADMIN is the administrator password,
  // LOCK the screen-lock one and RESET the window-reset one.
  const FirmPasswords set{data::upwhash("ADMIN"), data::upwhash("LOCK"), data::upwhash("RESET")};
  const FirmPasswords no_admin{"", data::upwhash("LOCK"), data::upwhash("RESET")};
  const FirmPasswords none{"", "", ""};
  struct Case {
    FirmCheck check;
    const FirmPasswords* pw;
    const char* typed;
    bool want;
  };
  const Case cases[] = {
      {FirmCheck::Start, &set, "LOCK", true},
      {FirmCheck::Start, &set, "ADMIN", true},
      {FirmCheck::Start, &set, "RESET", false},
      {FirmCheck::Start, &set, "", false},
      {FirmCheck::ScreenLock, &set, "lock", false},   // case kept
      {FirmCheck::ScreenLock, &no_admin, "", false},  // an empty genpw stands for nothing
      {FirmCheck::ScreenLock, &none, "", true},       // no screen-lock password: not asked
      {FirmCheck::WindowReset, &set, "RESET", true},
      {FirmCheck::WindowReset, &set, "ADMIN", true},
      {FirmCheck::WindowReset, &set, "LOCK", false},
      {FirmCheck::WindowReset, &no_admin, "", false},
      {FirmCheck::OtherProgramOperation, &set, "ADMIN", true},
      {FirmCheck::OtherProgramOperation, &set, "LOCK", false},
      {FirmCheck::OtherProgramOperation, &none, "", false},  // an empty genpw lets nothing through
      {FirmCheck::OtherProgramOperation, &none, "x", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(firm_password_ok(c.check, *c.pw, c.typed), c.want)
        << static_cast<int>(c.check) << " [" << c.typed << "]";
  }
  EXPECT_TRUE(window_reset_asks(set));
  EXPECT_FALSE(window_reset_asks(none));
  lib::ScriptedMessages m;
  // With an empty genpw even an empty answer is refused, and the message below must appear exactly
  // once.
  EXPECT_FALSE(passw_a_other(m, none, ""));
  EXPECT_EQ(m.texts("ww"),
            std::vector<std::string>{"Parola incorecta.." + std::string(lib::kPressAKey)});
}

class ProgramPasswordsTest : public tst::TempDirTest {
 protected:
  // Writes a table with one record through a session of its own, which has ended before the test
  // reads the file. width sizes the three password fields: 128 takes a hash, 8 only a short plain
  // value.
  void make(int width, const FirmPasswords& pw) {
    rt::Session s;
    auto a = s.create_table(file("vzini.dbf"), {{"firma", 'C', 30},
                                                {"genpw", 'C', width},
                                                {"clspw", 'C', width},
                                                {"browpw", 'C', width},
                                                {"pwp", 'L', 0},
                                                {"uss", 'L', 0}});
    ASSERT_TRUE(a);
    ASSERT_TRUE((*a)->append_blank());
    ASSERT_TRUE((*a)->replace({{"firma", Value::character("SC TEST SRL")},
                               {"genpw", Value::character(pw.genpw)},
                               {"clspw", Value::character(pw.clspw)},
                               {"browpw", Value::character(pw.browpw)}}));
  }
  // The raw content of the table file, to show that a refused store changed no byte of it.
  std::string bytes() {
    std::ifstream in(file("vzini.dbf"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  rt::Session session;
};

TEST_F(ProgramPasswordsTest, AnOlderPlainPasswordIsAcceptedOnceAndStoredAgainHashed) {
  // Both passwords are stored plain here, and the window-reset one is not set.
  make(128, {"ADM", "LOCK", ""});
  auto pw = read_firm_passwords(session, file("vzini.dbf"));
  ASSERT_TRUE(pw);
  // LOCK matches the plain clspw, so this call hashes that field and no other.
  EXPECT_TRUE(accept_firm_password(session, file("vzini.dbf"), FirmCheck::Start, *pw, "LOCK"));
  auto after = read_firm_passwords(session, file("vzini.dbf"));
  ASSERT_TRUE(after);
  EXPECT_TRUE(data::is_hashed(after->clspw));
  // The caller's copy was updated together with the table.
  EXPECT_EQ(after->clspw, pw->clspw);
  EXPECT_EQ(after->genpw, "ADM");  // not the one typed: left for its own first use
  // This time LOCK is checked against the hash; LOC below shows that the beginning of the password
  // is not enough.
  EXPECT_TRUE(
      accept_firm_password(session, file("vzini.dbf"), FirmCheck::ScreenLock, *after, "LOCK"));
  EXPECT_FALSE(
      accept_firm_password(session, file("vzini.dbf"), FirmCheck::ScreenLock, *after, "LOC"));
  // The area the helpers open for themselves must be closed again after all these calls.
  EXPECT_FALSE(session.used("vzini_pw"));
}

TEST_F(ProgramPasswordsTest, ANarrowFieldKeepsThePlainValueAndRefusesAHash) {
  make(8, {"ADM", "LOCK", ""});
  const std::string before = bytes();
  auto pw = read_firm_passwords(session, file("vzini.dbf"));
  ASSERT_TRUE(pw);
  // ADM is accepted through genpw although its hash does not fit into 8 characters: the store is
  // refused, the answer stands and the file keeps the plain value.
  EXPECT_TRUE(accept_firm_password(session, file("vzini.dbf"), FirmCheck::Start, *pw, "ADM"));
  EXPECT_EQ(bytes(), before);
  Chpw w(*pw, false, false);
  // oldv() turns adm into ADM, which matches the plain value and opens row 3; newv() then puts the
  // hash of NOU in memory only.
  w.oldv(3, "adm");
  w.newv(3, "nou");
  auto st = w.continua(session, file("vzini.dbf"));
  ASSERT_FALSE(st);
  // The error names the field that is too narrow but must not show the new password.
  EXPECT_NE(st.error().message.find("genpw"), std::string::npos);
  EXPECT_EQ(st.error().message.find("NOU"), std::string::npos);
  EXPECT_EQ(bytes(), before);
}

TEST_F(ProgramPasswordsTest, ThePasswordChangeUnlocksRowsAndWritesOnlyOnContinua) {
  make(128, {data::upwhash("ADMIN"), data::upwhash("LOCK"), data::upwhash("RESET")});
  auto pw = read_firm_passwords(session, file("vzini.dbf"));
  ASSERT_TRUE(pw);
  Chpw w(*pw, false, false);
  EXPECT_FALSE(w.pwp_enabled());
  EXPECT_FALSE(w.set_pwp(true));  // only after the screen-lock or administrator password
  w.set_uss(true);                // without any password
  struct Step {
    int row;
    const char* typed;
    bool new1, new2, new3, pwp;
  };
  // Each step starts from the state the earlier ones left. ADMIN opens row 2 and the switch,
  // although row 2's own password is LOCK; RESET closes row 2 again, being neither its password
  // nor the administrator's. LOCK and RESET on row 1 close and open that row without touching the
  // switch.
  const Step steps[] = {
      {1, "admin", true, false, false, false},  // typed small, checked in capitals
      {2, "ADMIN", true, true, false, true},   {3, "ADMIN", true, true, true, true},
      {3, "GRESIT", true, true, false, false},  // wrong after right: row 3 and the switch close
      {2, "RESET", true, false, false, false}, {1, "LOCK", false, false, false, false},
      {1, "RESET", true, false, false, false},
  };
  for (const Step& s : steps) {
    w.oldv(s.row, s.typed);
    EXPECT_EQ(w.new_enabled(1), s.new1) << s.row << s.typed;
    EXPECT_EQ(w.new_enabled(2), s.new2) << s.row << s.typed;
    EXPECT_EQ(w.new_enabled(3), s.new3) << s.row << s.typed;
    EXPECT_EQ(w.pwp_enabled(), s.pwp) << s.row << s.typed;
  }
  // A right old password is copied into the new text of its row, here from the last step.
  EXPECT_EQ(w.new_text(1), "RESET");
  // The blanks around the text do not count and it is put in capitals, so NOU1 is what matches
  // afterwards.
  w.newv(1, " nou1 ");
  w.newv(2, "x");  // closed: no change
  EXPECT_TRUE(data::upwok("NOU1", w.stored().browpw));
  EXPECT_EQ(w.stored().clspw, pw->clspw);
  // Renunta: the table stays as it was, the session keeps the new form.
  auto again = read_firm_passwords(session, file("vzini.dbf"));
  // A fresh read still gives the old browpw, since newv() changed only the forms held by w.
  ASSERT_TRUE(again);
  EXPECT_EQ(again->browpw, pw->browpw);
  // Continua writes the forms and the switches.
  w.oldv(3, "ADMIN");
  // The last steps left the switch closed; the right password on row 3 has just enabled it again.
  ASSERT_TRUE(w.set_pwp(true));
  w.oldv(3, "ADMIN");
  w.newv(3, "");  // an empty new text: no longer asked
  ASSERT_TRUE(w.continua(session, file("vzini.dbf")));
  auto stored = read_firm_passwords(session, file("vzini.dbf"));
  ASSERT_TRUE(stored);
  EXPECT_TRUE(data::upwok("NOU1", stored->browpw));
  // The empty new text for row 3 comes back from the table as an empty genpw.
  EXPECT_EQ(stored->genpw, "");
  // The switches are read directly, as read_firm_passwords() returns only the passwords. uss was
  // set at the start with no password given. firma shows that the rest of the record was kept;
  // substr() cuts off the padding of its 30-character field.
  rt::Session s;
  auto a = s.use(file("vzini.dbf"));
  ASSERT_TRUE(a);
  ASSERT_TRUE((*a)->go_top());
  EXPECT_TRUE((*a)->value("pwp")->logical());
  EXPECT_TRUE((*a)->value("uss")->logical());
  EXPECT_EQ(std::string((*a)->value("firma")->text()).substr(0, 11), "SC TEST SRL");
}

TEST(Passwfs, TheEightBoxesKeepWhatTheyWereLeftWith) {
  // One action on the boxes: n counts only for 'e' and c only for 't'.
  struct Action {
    char op;  // 'e' enter box n, 't' type c, 'l' leave
    int n;
    char c;
  };
  struct Case {
    std::vector<Action> actions;
    const char* want;
  };
  // In the first case box 2 gets B but is entered again and left untouched, which blanks it, so A
  // remains. In the second, the empty box 2 keeps a blank between X and Y. In the last, box 1 is
  // left empty yet opens box 8, and the trim drops the seven blanks before Z.
  const Case cases[] = {
      {{{'e', 1, 0},
        {'t', 0, 'a'},
        {'l', 0, 0},
        {'e', 2, 0},
        {'t', 0, 'b'},
        {'l', 0, 0},
        {'e', 2, 0},
        {'l', 0, 0}},
       "A"},
      {{{'e', 1, 0},
        {'t', 0, 'x'},
        {'l', 0, 0},
        {'e', 2, 0},
        {'l', 0, 0},
        {'e', 3, 0},
        {'t', 0, 'y'},
        {'l', 0, 0}},
       "X Y"},
      {{{'e', 2, 0}, {'t', 0, 'q'}, {'l', 0, 0}}, ""},  // box 2 before box 1: not entered
      {{{'e', 1, 0}, {'l', 0, 0}, {'e', 8, 0}, {'t', 0, 'z'}, {'l', 0, 0}}, "Z"},
  };
  for (const Case& c : cases) {
    PasswfsBoxes b;
    for (const Action& a : c.actions) {
      if (a.op == 'e') (void)b.enter(a.n);
      if (a.op == 't') b.type(a.c);
      if (a.op == 'l') b.leave();
    }
    EXPECT_EQ(b.ok(), c.want);
    EXPECT_FALSE(b.can_enter(2));  // Ok ended the round
  }
  PasswfsBoxes b;
  ASSERT_TRUE(b.enter(1));
  b.type('k');
  EXPECT_EQ(b.shows(1), "K");
  b.leave();
  EXPECT_EQ(b.shows(1), "#");
}

TEST(ScreenLock, HoldsUntilTheRightPassword) {
  const FirmPasswords pw{data::upwhash("ADMIN"), data::upwhash("LOCK"), ""};
  // Only ADMIN fits: clspw is set, so the empty answer fails, and the screen lock does not look at
  // browpw.
  std::vector<std::string> answers = {"", "x", "RESET", "ADMIN"};
  size_t asked = 0;
  std::vector<std::chrono::milliseconds> waits;
  FailureDelay d([&](std::chrono::milliseconds w) { waits.push_back(w); });
  // at() throws on a fifth question, so a lock that failed to open would end the test instead of
  // looping on.
  scrsaver(
      pw, [&] { return answers.at(asked++); }, d);
  EXPECT_EQ(asked, 4u);
  // Three wrong answers brought two waits, so one of them passed without any.
  EXPECT_EQ(waits.size(), 2u);
}

}  // namespace
}  // namespace shell

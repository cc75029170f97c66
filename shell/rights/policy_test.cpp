#include "shell/rights/policy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/passwords/password_hash.h"
#include "lib/messages/scripted_messages.h"
#include "shell/rights/share_password.h"
#include "shell/users/query_rights.h"
#include "shell/users/users_table.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

using rt::Value;
namespace fs = std::filesystem;

struct User {
  const char* name;
  const char* pw;  // typed form; "" for none
  int level;
};

// The users table, policy and policym of a small installation, made by the test.
class PolicyTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    // One root and one administrator have no password, so the tests can show that an empty or
    // blank answer does not match them. The order matters too: the first level-1 row gives
    // protuser and the share.
    make_users({{"root", "R00t", 1},
                {"rootgol", "", 1},
                {"admin", "Adm", 2},
                {"admgol", "", 2},
                {"u3", "trei", 3},
                {"u5", "cinci", 5}});
    // Levels 1 and 2 can be overridden by a password, 4 is a plain level comparison, and 0 refuses
    // even a root, just as an unlisted operation does.
    make_policy({{"TRPB1V/1", 2}, {"sterg", 1}, {"lista", 4}, {"nimeni", 0}, {"adglobal", 2}});
  }

  void make_users(const std::vector<User>& users) {
    // The session is local, so it is gone before a Policy opens the same table through the
    // fixture's session.
    rt::Session s;
    ASSERT_TRUE(create_users_table(s, dir().string()));
    auto a = s.use(file("users.dbf"));
    ASSERT_TRUE(a);
    for (const User& u : users) {
      // replace() writes into the current row, so each user needs a blank row appended first.
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE((*a)->replace({{"name", Value::character(u.name)},
                                 {"pw", Value::character(data::upwhash(u.pw))},
                                 {"level", Value::numeric(rt::Decimal(u.level))}}));
    }
  }

  void make_policy(const std::vector<std::pair<const char*, int>>& rows) {
    rt::Session s;
    auto a = s.create_table(
        file("policy.dbf"),
        {{"prog", 'C', 45}, {"host", 'C', 30}, {"level", 'N', 1}, {"expl", 'C', 60}});
    ASSERT_TRUE(a);
    for (const auto& [prog, level] : rows) {
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE((*a)->replace(
          {{"prog", Value::character(prog)}, {"level", Value::numeric(rt::Decimal(level))}}));
    }
  }

  // Builds the rights object the way the start-up does, then attaches the scripted window and the
  // recording sleep. The Policy keeps a reference to messages and a plain pointer to window, so it
  // must not outlive the fixture.
  std::unique_ptr<Policy> make(std::string uname = "u3", int ulevel = 3) {
    PolicyStart st;
    st.upath = dir().string();
    st.ypath = dir().string();
    st.uname = std::move(uname);
    st.ulevel = ulevel;
    auto p = Policy::make(session, messages, st);
    // ASSERT_TRUE cannot be used in a function that returns a value; the null pointer lets the
    // caller's own ASSERT_TRUE(p) end the test.
    EXPECT_TRUE(p) << p.error().message;
    if (!p) return nullptr;
    std::unique_ptr<Policy> out = std::move(*p);
    out->set_passw_window(&window);
    // Delays are noted instead of slept, so wrong passwords cost the tests no time and the lengths
    // can be compared.
    out->set_sleep([this](std::chrono::milliseconds d) { waits.push_back(d); });
    return out;
  }

  // Gives the queued answers in order, one for each opening; with an empty queue it answers as
  // Escape does. asked and accepted grow with each opening until a test clears them.
  struct Window : PasswWindow {
    std::vector<std::string> answers;
    std::vector<PasswRequest> asked;
    std::vector<bool> accepted;
    std::string passw(const PasswRequest& r,
                      const std::function<bool(std::string_view)>& accepts) override {
      asked.push_back(r);
      std::string a = answers.empty() ? "" : answers.front();
      if (!answers.empty()) answers.erase(answers.begin());
      // Asked while pw() is still running, because pwok() accepts nothing once the check is over.
      accepted.push_back(accepts(a));
      return a;
    }
  };

  rt::Session session;
  lib::ScriptedMessages messages;
  Window window;
  std::vector<std::chrono::milliseconds> waits;
};

// An operation check with nothing to remember: the fields save, pfor and type keep their defaults,
// and tests of overrides set them themselves.
PwCall op(int ulevel, std::string prog) {
  PwCall c;
  c.ulevel = ulevel;
  c.prog = std::move(prog);
  c.m1 = "Titlu";
  c.m2 = "detaliu";
  return c;
}

// A smaller number means more rights. A user whose level is at or below the operation's passes at
// once; otherwise levels 1 and 2 open the window, and other levels refuse with a line that names
// the level needed. User level 0 counts as no user and passes nowhere by level.
TEST_F(PolicyTest, LevelsAgainstOperationLevels) {
  auto p = make();
  ASSERT_TRUE(p);
  struct Case {
    int ulevel;
    const char* prog;
    const char* typed;  // nullptr: no window expected
    bool want;
    const char* message;  // the status-line text, or ""
  };
  const Case cases[] = {
      {1, "sterg", nullptr, true, ""},
      {2, "sterg", "Adm", false, ""},  // level 1: an administrator's password is not enough
      {2, "sterg", "R00t", true, ""},
      {3, "sterg", "R00t", true, ""},
      {2, "TRPB1V/1", nullptr, true, ""},
      {3, "trpb1v/1", "Adm", true, ""},  // any case of the name
      {6, "TRPB1V/1", "R00t", true, ""},
      {3, "TRPB1V/1", "trei", false, ""},  // a user's own password is no override
      {3, "TRPB1V/1", "", false, ""},      // Escape: an empty password
      {3, "TRPB1V/1", "   ", false, ""},   // the roots and admins without password grant nothing
      {4, "lista", nullptr, true, ""},
      {3, "lista", nullptr, true, ""},
      {5, "lista", nullptr, false, "operatia necesita nivel de utilizator 4"},
      {1, "nimeni", nullptr, false, "operatia necesita nivel de utilizator 0"},
      {1, "necunoscut", nullptr, false, "operatia necesita nivel de utilizator 0"},
      {0, "lista", nullptr, false, "operatia necesita nivel de utilizator 4"},  // no user
      {0, "TRPB1V/1", "", false, ""},
  };
  for (const Case& c : cases) {
    // Window and messages belong to the fixture and are shared by the cases, so what one case left
    // must not be counted in the next.
    window.asked.clear();
    window.answers.clear();
    messages.clear();
    // An empty typed text still expects the window, left with Escape; a null pointer queues
    // nothing and expects no window.
    if (c.typed != nullptr) window.answers.push_back(c.typed);
    EXPECT_EQ(p->pw(op(c.ulevel, c.prog)), c.want) << c.ulevel << " " << c.prog;
    // Checked apart from the result, since a refusal by level and a refusal after a wrong password
    // both return false.
    EXPECT_EQ(window.asked.size(), c.typed != nullptr ? 1u : 0u) << c.ulevel << " " << c.prog;
    const auto ww = messages.texts("ww");
    if (*c.message != 0) {
      // Must stop here when the count is wrong, because the next line reads the first element.
      ASSERT_EQ(ww.size(), 1u) << c.prog;
      EXPECT_EQ(ww[0], std::string(c.message) + std::string(lib::kPressAKey));
    } else {
      EXPECT_TRUE(ww.empty()) << c.prog;
    }
  }
}

TEST_F(PolicyTest, ThePasswordWindowIsToldWhoMayAnswer) {
  auto p = make();
  ASSERT_TRUE(p);
  // The first answer fails a level-1 check and the second passes a level-2 one, so both the level
  // handed over and the verdict can be compared for each opening.
  window.answers = {"x", "R00t"};
  EXPECT_FALSE(p->pw(op(3, "sterg")));
  EXPECT_TRUE(p->pw(op(3, "TRPB1V/1")));
  ASSERT_EQ(window.asked.size(), 2u);
  EXPECT_EQ(window.asked[0].level, 1);
  EXPECT_EQ(window.asked[1].level, 2);
  EXPECT_EQ(window.asked[1].title, "Titlu");
  EXPECT_EQ(window.accepted, (std::vector<bool>{false, true}));
  EXPECT_EQ(passw_who(1), "(root)");
  EXPECT_EQ(passw_who(2), "(root/admin)");
  EXPECT_EQ(passw_who(0), "");
  // pwok outside an operation check accepts nothing.
  EXPECT_FALSE(p->pwok("R00t"));
  // Unlike pwok(), isroot() and isadmin() do not depend on a running check, so the same text is
  // accepted here.
  EXPECT_TRUE(p->isroot("R00t"));
  EXPECT_FALSE(p->isroot("Adm"));
  // Blanks around the typed password are ignored, yet a text that is empty matches nobody,
  // although admgol and rootgol have no password.
  EXPECT_TRUE(p->isadmin(" Adm "));
  EXPECT_FALSE(p->isadmin(""));
  EXPECT_FALSE(p->isroot(""));
}

TEST_F(PolicyTest, WrongOperationPasswordsInARowAreSlowedDown) {
  auto p = make();
  ASSERT_TRUE(p);
  // The first wrong answer in a row is free: a waits nothing, b 1000 ms, c 2000 ms. After R00t the
  // count is back at zero, so d is free again and two waits remain.
  window.answers = {"a", "b", "c", "", "R00t", "d"};
  for (int i = 0; i < 6; ++i) (void)p->pw(op(3, "sterg"));
  using ms = std::chrono::milliseconds;
  // Escape costs nothing; a right answer starts the count again.
  EXPECT_EQ(waits, (std::vector<ms>{ms(1000), ms(2000)}));
}

TEST_F(PolicyTest, ARememberedOverrideHoldsWithinItsLimit) {
  auto p = make();
  ASSERT_TRUE(p);
  OverrideLog log;
  rt::Decimal total(1000);
  // The document's total is read through the reference at each check, so changing the variable
  // later changes what pw() sees, while the log keeps the total it was given.
  p->set_document({&log, true, [&] { return total; }});
  // Notes 1000 as the total the override is later measured against; with 10 percent allowed, the
  // document may grow to 1100.
  log.uinfo_total(total);
  // The margin travels in m2, which is both the window's detail and the value remembered; type and
  // pfor tell under which entry of the log it is kept.
  auto margin = [&](const char* m) {
    PwCall c = op(3, "TRPB1V/1");
    c.m2 = m;
    c.save = true;
    c.pfor = "ART1";
    c.type = std::string(kPoz);
    return c;
  };
  window.answers = {"Adm"};
  EXPECT_TRUE(p->pw(margin("5.0")));
  ASSERT_EQ(window.asked.size(), 1u);
  EXPECT_TRUE(window.asked[0].remember);
  // The remembered type ends the row's key and the document line is the column.
  EXPECT_EQ(log.cell("Admic_poz", "ART1"), "5.0");
  struct Step {
    const char* margin;
    int total;
    bool window;
  };
  // A margin holds when it is not below the remembered 5.0 and the total is not above 1100, the
  // limit itself included. The third step also shows that a reused override is not written back:
  // had 7.5 replaced 5.0, 5.04 would be refused.
  const Step steps[] = {{"5.0", 1000, false},
                        {"7.5", 1099, false},
                        {"5.04", 1100, false},
                        {"4.9", 1000, true},
                        {"5.0", 1200, true}};
  for (const Step& s : steps) {
    window.asked.clear();
    // A step that passes without the window leaves this answer in the queue, so it is set anew in
    // each round.
    window.answers = {""};  // the window, when it opens, is left with Escape
    total = rt::Decimal(s.total);
    messages.clear();
    EXPECT_EQ(p->pw(margin(s.margin)), !s.window) << s.margin << " " << s.total;
    EXPECT_EQ(window.asked.size(), s.window ? 1u : 0u) << s.margin << " " << s.total;
    if (!s.window) {
      EXPECT_EQ(messages.texts("ww"), std::vector<std::string>{"Parola salvata OK"});
    }
  }
  // Beyond the document's limit the reason is shown.
  messages.clear();
  // A margin of 6 is above the remembered 5.0, so it is the total alone, 1200 against 1100, that
  // makes the override fail; the window then opens and is left.
  total = rt::Decimal(1200);
  window.answers = {""};
  EXPECT_FALSE(p->pw(margin("6")));
  EXPECT_EQ(messages.texts("ww"),
            std::vector<std::string>{
                "Parola ok dar valoarea document s-a modificat peste limita admisa.." +
                std::string(lib::kPressAKey)});
  // Without the firm's switch nothing is remembered or reused.
  OverrideLog other;
  // A fresh log, so that no entry of the first document can answer. The calls still ask to save,
  // and it is the document's switch that prevents it: the second identical call opens the window
  // again.
  p->set_document({&other, false, [&] { return total; }});
  window.answers = {"Adm", ""};
  window.asked.clear();
  EXPECT_TRUE(p->pw(margin("5.0")));
  EXPECT_FALSE(window.asked.back().remember);
  EXPECT_FALSE(p->pw(margin("5.0")));
  EXPECT_EQ(window.asked.size(), 2u);
  EXPECT_FALSE(other.cell("Admic_poz", "ART1"));
}

// The class decides which way a value may move and which total is compared. A value out of bounds
// is refused without text; a total beyond 110 percent of the remembered one gives the limit
// message.
TEST(PwOpOk, RememberedValuesByClass) {
  struct Case {
    const char* cls;
    const char* value;
    const char* remembered;
    const char* op1;
    const char* rtotal;
    int total;
    bool want;
    const char* message;
  };
  // micsorare_prva compares the document's total: 110 against 100 passes, 111 does not. AdGlobal
  // takes its total from op1 instead, so 109 passes while the document total is 0. Discount may
  // not rise above the remembered value, but 5.000 under 5.0004 is fine. DepSold allows 10 percent
  // on the value itself: 1100 for 1000. DepSold_x is refused without text, so it is treated as a
  // known class, unlike Scadenta. A remembered total of 38 nines is refused although 100 is far
  // below it.
  const Case cases[] = {
      {"micsorare_prva", "10.0001", "10", "", "100", 110, true, ""},
      {"micsorare_prva", "9.9999", "10", "", "100", 100, false, ""},
      {"micsorare_prva", "10", "10", "", "100", 111, false,
       "Parola ok dar valoarea document s-a modificat peste limita admisa.."},
      {"AdGlobal", "12.3", "12.25", "109", "100", 0, true, ""},
      {"AdGlobal", "12.2", "12.25", "100", "100", 0, false, ""},
      {"AdGlobal", "13", "12", "111", "100", 0, false,
       "Parola ok dar valoarea document s-a modificat peste limita admisa.."},
      {"Discount", "5.000", "5.0004", "100", "100", 0, true, ""},
      {"Discount", "5.001", "5", "100", "100", 0, false, ""},
      {"DepSold", "1100", "1000", "", "", 0, true, ""},
      {"DepSold_x", "1101", "1000", "", "", 0, false, ""},
      {"Admic_poz", "abc", "5", "", "100", 100, false, ""},  // not a number: refused, no throw
      {"Admic_poz", "5", "1e999999", "", "100", 100, false, ""},
      {"Admic_poz", "5", "5", "", "99999999999999999999999999999999999999", 100, false,
       "Parola ok dar valoarea document s-a modificat peste limita admisa.."},
      {"Scadenta", "1", "1", "", "", 0, false, "Scadenta nedefinit in policy.pwopok"},
  };
  for (const Case& c : cases) {
    // New for each case, so the text of one refusal cannot be taken for the next case's.
    std::string msg;
    EXPECT_EQ(pwopok(c.cls, c.value, c.remembered, c.op1, c.rtotal, rt::Decimal(c.total), &msg),
              c.want)
        << c.cls << " " << c.value;
    EXPECT_EQ(msg, c.message) << c.cls << " " << c.value;
  }
}

// Answers from memory: ips serves both views, an empty code means that no number came, and seen
// keeps the last triple in the order station, account, address.
struct FakeServer : SessionServer {
  std::vector<std::string> ips = {"10.1.2.3"};
  std::optional<long long> code = 12;
  std::vector<std::string> seen;
  rt::Result<std::vector<std::string>> myip() override { return ips; }
  rt::Result<std::optional<long long>> chk_session(std::string_view s, std::string_view a,
                                                   std::string_view ip) override {
    seen = {std::string(s), std::string(a), std::string(ip)};
    return code;
  }
  rt::Result<std::vector<std::string>> ipk() override { return ips; }
};

TEST_F(PolicyTest, SessionCode) {
  EXPECT_EQ(session_code(12, 3), 12003);
  EXPECT_EQ(session_code(9999, 999), 9999999);
  EXPECT_EQ(session_code(10000, 3), 0);  // a station code of five digits cannot be read back
  // A slot of four digits would run into the station: 12 * 1000 + 1000 = 13000, which reads as
  // station 13, slot 0.
  EXPECT_EQ(session_code(12, 1000), 0);
  EXPECT_EQ(session_code(-1, 3), 0);
  PolicyStart st;
  st.upath = dir().string();
  st.ypath = dir().string();
  st.uname = "u3";
  st.slot = 3;
  auto p = Policy::make(session, messages, st);
  ASSERT_TRUE(p);
  // Without a server there is no station code, and the result is 0 even though the slot is 3.
  EXPECT_EQ((*p)->get_sessioncod(nullptr), 0);  // the DBF back end
  FakeServer server;
  EXPECT_EQ((*p)->get_sessioncod(&server), 12003);
  EXPECT_EQ((*p)->myip(), "10.1.2.3");
  // The address comes from myip(), so it has to be asked for before chk_session(). Station and
  // account are empty because this session was not started in station-account mode.
  EXPECT_EQ(server.seen, (std::vector<std::string>{"", "", "10.1.2.3"}));
  server.ips = {"a", "b"};  // not exactly one row: the address stays as it was
  server.code = std::nullopt;
  // With no number from the server the station part is 0, which leaves the slot alone: 0 * 1000 +
  // 3 = 3.
  EXPECT_EQ((*p)->get_sessioncod(&server), 3);
  (*p)->fillipk(&server);
  ASSERT_TRUE((*p)->ipk());
  EXPECT_EQ((*p)->ipk()->at("   1"), "a");
  EXPECT_EQ((*p)->ipk()->at("   2"), "b");
}

TEST_F(PolicyTest, SettingsAndListsAreReadAtConstruction) {
  // policym is made when missing, with hfieldslevel 3.
  {
    auto p = make();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->hfieldslevel(), 3);
    EXPECT_TRUE(fs::exists(file("policym.dbf")));
    EXPECT_TRUE(fs::exists(file("angajati.dbf")));
    // Both level-1 users are listed, the one without password included; it is the password check
    // that leaves it out.
    EXPECT_EQ(p->proot().size(), 2u);
    EXPECT_EQ(p->protuser(), "root");
    EXPECT_EQ(p->unames().size(), 6u);
    EXPECT_EQ(p->proglevel("LISTA"), 4);
    EXPECT_EQ(p->proglevel("absent"), 0);
    EXPECT_FALSE(p->ftk());
    EXPECT_TRUE(p->ftkok("va"));  // without usersft every kind is allowed
  }
  // A first row of another name before hfieldslevel.
  {
    rt::Session s;
    // Replaces the table that the first Policy made, now with two rows. Taking the first row
    // blindly would give 9; the row is found by its name in any letter case, and the blank before
    // the 4 is ignored.
    auto a = s.create_table(file("policym.dbf"),
                            {{"mvar", 'V', 15}, {"value", 'V', 10}, {"expl", 'C', 50}});
    ASSERT_TRUE(a);
    ASSERT_TRUE((*a)->append_blank());
    ASSERT_TRUE(
        (*a)->replace({{"mvar", Value::character("altceva")}, {"value", Value::character("9")}}));
    ASSERT_TRUE((*a)->append_blank());
    ASSERT_TRUE((*a)->replace(
        {{"mvar", Value::character("HFIELDSLEVEL")}, {"value", Value::character(" 4")}}));
  }
  {
    auto p = make();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->hfieldslevel(), 4);
  }
  // A value that is no number keeps the default.
  {
    rt::Session s;
    auto a = s.use(file("policym.dbf"));
    ASSERT_TRUE(a);
    // Row 2 is the hfieldslevel row written above; only its value changes.
    ASSERT_TRUE((*a)->go(2));
    ASSERT_TRUE((*a)->replace({{"value", Value::character("x")}}));
  }
  EXPECT_EQ(make()->hfieldslevel(), 3);
}

TEST_F(PolicyTest, KindsAllowedAndTheEmployeeComeFromTheirTables) {
  {
    rt::Session s;
    auto a = s.create_table(file("usersft.dbf"), {{"name", 'C', 10},
                                                  {"cdetr", 'C', 3},
                                                  {"cdotr", 'C', 2},
                                                  {"ulevel", 'N', 1},
                                                  {"level", 'N', 1},
                                                  {"ok", 'L', 0}});
    ASSERT_TRUE(a);
    struct R {
      const char* name;
      const char* cdetr;
      const char* cdotr;
      bool ok;
    };
    // u3x is there because its name begins with u3: names must match in full, or u3 would gain the
    // kind co. u5 has a row but no allowed one, which is a different case from having no table.
    for (const R& r :
         {R{"u3", "va", "FA", true}, R{"u3", "va", "AV", false}, R{"u3", "tsi", "TR", true},
          R{"u3", "re", "NR", false}, R{"u3x", "co", "BC", true}, R{"u5", "re", "NR", false}}) {
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE((*a)->replace({{"name", Value::character(r.name)},
                                 {"cdetr", Value::character(r.cdetr)},
                                 {"cdotr", Value::character(r.cdotr)},
                                 {"ok", Value::logical(r.ok)}}));
    }
    auto e = s.create_table(file("angajati.dbf"), {{"uname", 'C', 10},
                                                   {"name", 'C', 30},
                                                   {"cnp", 'C', 13},
                                                   {"ci", 'C', 25},
                                                   {"data", 'D', 0},
                                                   {"pasiv", 'L', 0}});
    ASSERT_TRUE(e);
    // Both employees carry the same user name and the inactive one comes first, so the test fails
    // if the first match is taken without looking at pasiv.
    for (const auto& [n, pas] : {std::pair{"Ion Vechi", true}, std::pair{"Ion Nou", false}}) {
      ASSERT_TRUE((*e)->append_blank());
      ASSERT_TRUE((*e)->replace({{"uname", Value::character("u3")},
                                 {"name", Value::character(n)},
                                 {"cnp", Value::character(pas ? "1" : "1800101123456")},
                                 {"pasiv", Value::logical(pas)}}));
    }
  }
  auto p = make();
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->ftk());
  EXPECT_EQ(*p->ftk(), (std::vector<std::string>{"va", "tsi"}));
  // The kind is padded to three characters before the form is added, so va becomes "va FA" with a
  // blank and tsi becomes "tsiTR" without one.
  EXPECT_EQ(*p->ftfdk(), (std::vector<std::string>{"va FA", "tsiTR"}));
  // Commas at both ends let a search for ",va," find a whole key and never a part of a longer one.
  EXPECT_EQ(Policy::delimited(*p->ftk()), ",va,tsi,");
  EXPECT_TRUE(p->ftkok("va"));
  EXPECT_FALSE(p->ftkok("co"));
  EXPECT_TRUE(p->ftfdkok("va", "FA"));
  // The kind va is usable through its FA row, yet that does not open its other forms.
  EXPECT_FALSE(p->ftfdkok("va", "AV"));
  EXPECT_EQ(p->aname(), "Ion Nou");
  EXPECT_EQ(p->acnp(), "1800101123456");
  // A user with rows but none allowed may use no kind.
  auto q = make("u5", 5);
  ASSERT_TRUE(q);
  // The list is absent here as it is without usersft, so it cannot tell the two cases apart;
  // ftkok() can, and it refuses here where it allowed everything before.
  EXPECT_FALSE(q->ftk());
  EXPECT_FALSE(q->ftkok("re"));
}

TEST_F(PolicyTest, TheDocumentTakesTheUserAndTheQueriesComeFromTheRights) {
  auto p = make();
  ASSERT_TRUE(p);
  auto f =
      session.create_table(file("fisdoc.dbf"), {{"nrdo", 'N', 7}, {"docuser", 'C', 10}}, "fisdoc");
  ASSERT_TRUE(f);
  ASSERT_TRUE((*f)->append_blank());
  ASSERT_TRUE((*f)->replace({{"docuser", Value::character("alt")}}));
  // Moves to a free work area, so that fisdoc is not the current one and setdocuser() has to go
  // there and come back.
  ASSERT_TRUE(session.select(0));
  const int selected = session.selected();
  ASSERT_TRUE(p->setdocuser(session));  // mode 0: only an empty docuser
  // The field is ten characters wide and padded with blanks, so only its beginning is compared.
  EXPECT_EQ(std::string((*f)->value("docuser")->text()).substr(0, 3), "alt");
  ASSERT_TRUE(p->setdocuser(session, 1));
  EXPECT_EQ(std::string((*f)->value("docuser")->text()).substr(0, 2), "u3");
  EXPECT_EQ(session.selected(), selected);

  EXPECT_FALSE(p->qrys());
  p->iqrys(session, "");  // no query folder: nothing done
  EXPECT_FALSE(p->qrys());
  ASSERT_TRUE(
      usersqry_sync(session, messages, dir().string(), dir().string(), {{7, 0}, {12, 4}}, false));
  p->iqrys(session, dir().string());
  ASSERT_TRUE(p->qrys());
  EXPECT_EQ(*p->qrys(), (std::vector<std::string>{"007", "012"}));
}

// Answers each prompt with the same Windows password and keeps the prompts, so a test can see how
// often and for which account it was asked.
struct AccountBox : AccountPasswordBox {
  std::vector<std::string> prompts;
  std::optional<std::string> ask(std::string_view, std::string_view prompt) override {
    prompts.push_back(std::string(prompt));
    return std::string("WinPw");
  }
};

TEST_F(PolicyTest, TheFirstRootGivesTheProtectedShare) {
  const lib::SettingsKey key = lib::SettingsKey::of({9});
  {
    rt::Session s;
    auto a = s.use(file("users.dbf"));
    ASSERT_TRUE(a);
    ASSERT_TRUE((*a)->go(1));
    ASSERT_TRUE((*a)->replace({{"protpath", Value::character("\\\\SRV")}}));
    ASSERT_TRUE(store_share_password(s, dir().string(), key, "root", "Sh@re1"));
    // A share password for the second root as well, so that protpw() shows which root's is used.
    ASSERT_TRUE(store_share_password(s, dir().string(), key, "rootgol", "x"));
  }
  EXPECT_EQ(share_password(session, dir().string(), key, "root").value(), "Sh@re1");
  // A name without a stored password is no error: the result succeeds and is empty. A key that
  // does not fit, at the end of this test, is an error instead.
  EXPECT_EQ(share_password(session, dir().string(), key, "nimeni").value(), "");
  PolicyStart st;
  st.upath = dir().string();
  st.ypath = dir().string();
  st.uname = "u3";
  st.protected_mode = true;
  auto p = Policy::make(session, messages, st, nullptr, &key);
  ASSERT_TRUE(p);
  EXPECT_TRUE((*p)->dateprot());
  EXPECT_EQ((*p)->protpath(), "\\\\SRV");
  EXPECT_EQ((*p)->protuser(), "root");
  EXPECT_EQ((*p)->protpw(), "Sh@re1");
  EXPECT_EQ((*p)->protected_data().share(), "\\\\SRV\\DCU_NET$");
  // The table never holds it in the clear; another key cannot read it.
  std::ifstream in(file("protshare.dbf"), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(bytes.find("Sh@re1"), std::string::npos);
  EXPECT_FALSE(share_password(session, dir().string(), lib::SettingsKey::of({8}), "root"));
}

TEST_F(PolicyTest, StationAccountModeKeepsTheAccountOfTheStation) {
  AccountBox box;
  const lib::SettingsKey key = lib::SettingsKey::of({1, 2, 3});
  PolicyStart st;
  st.upath = dir().string();
  st.ypath = dir().string();
  st.uname = "u3";
  st.station_account = true;
  st.account = "ana ";
  st.station = " casa1";
  // The question comes up inside make(), so the answer has to be queued before it.
  messages.answer(lib::kYes);  // build the accounts database
  auto p = Policy::make(session, messages, st, &box, &key);
  ASSERT_TRUE(p) << p.error().message;
  EXPECT_TRUE((*p)->dateprot1());
  // The blanks around account and station in the start values are gone, and the prompt below uses
  // the trimmed names too.
  EXPECT_EQ((*p)->u_account(), "ana");
  EXPECT_EQ((*p)->u_station(), "casa1");
  EXPECT_EQ((*p)->u_pw(), "WinPw");
  EXPECT_EQ(box.prompts, std::vector<std::string>{"casa1\\ana"});
  // The accounts database was opened through this session during construction and must not stay
  // open in it.
  EXPECT_FALSE(session.used("stations"));
  // Without a station the mode is off and nothing is asked.
  st.station = "";
  auto q = Policy::make(session, messages, st, &box, &key);
  ASSERT_TRUE(q);
  EXPECT_FALSE((*q)->dateprot1());
  EXPECT_EQ(box.prompts.size(), 1u);
}

TEST(OdbcIni, DataSourcesAreReadFromTheIniFiles) {
  tst::TempDir d;
  {
    // The streams live in this block so that their contents are written out before the files are
    // read.
    std::ofstream u(d.file("user.ini"));
    u << "; user sources\n[firma]\nDriver = MariaDB Unicode\n SERVER=10.0.0.5 \nDATABASE=f1\n"
         "\n[ODBC Data Sources]\nfirma = MariaDB\n";
    std::ofstream s(d.file("system.ini"));
    // Windows line ends, a comment and a line without an equals sign: the last two must leave no
    // entry in alta.
    s << "[firma]\nSERVER=ignored\n[alta]\r\nServer=host2\r\n# comment\r\nbad line\r\n";
  }
  const OdbcSources src =
      read_odbc_ini({d.file("user.ini"), d.file("missing.ini"), d.file("system.ini")});
  // firma, alta and the list section, which is kept like any other section.
  ASSERT_EQ(src.size(), 3u);
  // The user's file was read first, so its firma stands whole: the system file neither changes
  // SERVER nor adds to it. Blanks around names and values are cut.
  EXPECT_EQ(src.at("firma"),
            (std::vector<std::pair<std::string, std::string>>{
                {"Driver", "MariaDB Unicode"}, {"SERVER", "10.0.0.5"}, {"DATABASE", "f1"}}));
  EXPECT_EQ(src.at("alta"),
            (std::vector<std::pair<std::string, std::string>>{{"Server", "host2"}}));
  EXPECT_TRUE(src.count("ODBC Data Sources"));
}

TEST_F(PolicyTest, TheToolbarsHostComesFromTheNamedDataSource) {
  {
    std::ofstream f(file("odbc.ini"));
    f << "[Firma]\nServer = 10.0.0.5\n[alta]\nDATABASE=x\n";
  }
  auto p = make();
  ASSERT_TRUE(p);
  // Naming the file keeps the test away from the data sources of the machine it runs on.
  p->odbck_fill({file("odbc.ini")});
  EXPECT_EQ(p->odbck().size(), 2u);
  // Neither the source's name nor the value's name depends on letter case: firma finds Firma, and
  // Server is taken for SERVER.
  EXPECT_EQ(p->odbc_server("DSN=firma;UID=ion;PWD=x"), "10.0.0.5");
  EXPECT_EQ(p->odbc_server("uid=ion; dsn = FIRMA "), "10.0.0.5");
  EXPECT_EQ(p->odbc_server("DSN=alta"), "");
  // A SERVER in the connection string itself is not used; the answer comes from a named source or
  // is empty.
  EXPECT_EQ(p->odbc_server("DRIVER={x};SERVER=y"), "");
  // A second fill with no files would leave the list empty if it were carried out.
  p->odbck_fill({});  // once per session
  EXPECT_EQ(p->odbck().size(), 2u);
  EXPECT_EQ(passw_title("Adaos mic", " 4.5 "), "Adaos mic (4.5)");
  EXPECT_EQ(passw_title("Adaos mic", ""), "Adaos mic");
}

// passw_a of the data layer reaches this rights object in the main program.
TEST_F(PolicyTest, OperationPasswordsOfTheMainProgramAreTheRightsObjectsChecks) {
  auto p = make();
  ASSERT_TRUE(p);
  OverrideLog log;
  rt::Decimal total(1000);
  p->set_document({&log, true, [&] { return total; }});
  log.uinfo_total(total);
  data::OperationPasswords o;
  o.ulevel = 3;
  // The lambda refers to p, which is declared earlier and so lives longer than o.
  o.plcy_pw = [&](const PwCall& c) { return p->pw(c); };
  struct Case {
    const char* host;
    const char* typed;  // nullptr: no window expected
    bool want;
  };
  const Case cases[] = {
      {"sterg", "R00t", true},      // right: a root's password
      {"sterg", "Adm", false},      // wrong for a level-1 operation
      {"TRPB1V/1", "r00t", false},  // letter case counts
      {"lista", nullptr, true},     // level 4: free for level 3
  };
  for (const Case& c : cases) {
    window.asked.clear();
    // One answer is queued even where no window is expected; the count of openings shows whether
    // it was used.
    window.answers = {c.typed ? c.typed : ""};
    EXPECT_EQ(data::passw_a(o, c.host, "Titlu"), c.want) << c.host;
    EXPECT_EQ(window.asked.size(), c.typed ? 1u : 0u) << c.host;
  }
  o.ulevel = 5;
  messages.clear();
  EXPECT_FALSE(data::passw_a(o, "lista"));  // level not enough
  EXPECT_EQ(messages.texts("ww"),
            std::vector<std::string>{"operatia necesita nivel de utilizator 4" +
                                     std::string(lib::kPressAKey)});
  // A remembered override holds for the same line without a window.
  o.ulevel = 3;
  window.asked.clear();
  window.answers = {"Adm"};
  EXPECT_TRUE(data::passw_a(o, "TRPB1V/1", "Marja", "5.0", true, "ART1", kPoz));
  window.answers = {""};
  messages.clear();
  // Passes although the queued answer is Escape, so the right comes from the log; one opening in
  // all means that the window was not even shown.
  EXPECT_TRUE(data::passw_a(o, "TRPB1V/1", "Marja", "5.0", true, "ART1", kPoz));
  EXPECT_EQ(window.asked.size(), 1u);
  EXPECT_EQ(messages.texts("ww"), std::vector<std::string>{"Parola salvata OK"});
  // A margin of 4.0 is below the remembered 5.0, so the window opens after all and takes the
  // Escape left in the queue.
  EXPECT_FALSE(data::passw_a(o, "TRPB1V/1", "Marja", "4.0", true, "ART1", kPoz));
}

}  // namespace
}  // namespace shell

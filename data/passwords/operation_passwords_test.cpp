/*
 * Runs passwa and passw_a against a settings table in the test's folder, with a scripted prompt
 * and recorded messages. A test usually writes genpw with settings(), then calls check(), which
 * answers the prompt with a fixed text and counts how often it was asked. The helpers that write
 * and read the table use sessions of their own, so the result is judged by what reached the file.
 */
#include "data/passwords/operation_passwords.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/passwords/password_hash.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/value/blanks.h"
#include "testing/temp_dir.h"

namespace data {
namespace {

using rt::Value;

class OperationPasswordsTest : public tst::TempDirTest {
 protected:
  // A settings table whose genpw field has `width` and holds `stored`.
  void settings(const std::string& stored, int width = kStoredFormWidth) {
    rt::Session s;
    auto a = s.create_table(file("vzini.dbf"), {{"genpw", 'C', width}, {"nrdoauto", 'L'}});
    ASSERT_TRUE(a);
    ASSERT_TRUE((*a)->append_blank());
    ASSERT_TRUE((*a)->replace({{"genpw", Value::character(stored)}}));
  }
  // The field's trailing blanks are trimmed so that the text compares directly; the fallback text
  // equals no value the tests expect.
  std::string stored() {
    rt::Session s;
    auto a = s.use(file("vzini.dbf"));
    if (!a || !(*a)->go_top()) return "<unreadable>";
    return std::string(rt::trim_blanks((*a)->value("genpw")->text()));
  }
  // Takes the whole file, header included, so that a write elsewhere than in genpw would show too.
  std::string bytes() {
    std::ifstream in(file("vzini.dbf"), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The count starts again at each call, so asked_ afterwards tells whether this one call
  // prompted. The prompt refers to `typed`, so it must not be used after check() returns; a test
  // that needs a prompt later sets its own.
  bool check(const std::string& typed) {
    asked_ = 0;
    g_.passw = [&] {
      ++asked_;
      return typed;
    };
    return passwa(g_);
  }

  rt::Session session_;
  lib::ScriptedMessages m_;
  // Holds references to session_ and m_, so it must stay declared after them.
  GeneralPassword g_{session_, m_, file("vzini.dbf"), {}};
  int asked_ = 0;
};

TEST_F(OperationPasswordsTest, TheGeneralPasswordIsComparedAsItsStoredForm) {
  settings(upwhash("Sef2026"));
  struct Row {
    const char* typed;
    bool allowed;
  };
  const Row rows[] = {
      {"Sef2026", true},  {"  Sef2026 ", true},  // blanks at either end do not count
      {"sef2026", false},                        // letter case does
      {"", false},                               // Esc
      {"Sef", false},
  };
  for (const Row& r : rows) {
    // Drops the messages of the previous row, so that the texts below belong to this attempt.
    m_.clear();
    EXPECT_EQ(check(r.typed), r.allowed) << r.typed;
    EXPECT_EQ(asked_, 1);
    const auto ww = m_.texts("ww");
    if (r.allowed) {
      EXPECT_TRUE(ww.empty()) << r.typed;
    } else {
      EXPECT_EQ(ww, std::vector<std::string>{"Parola incorecta.." + std::string(lib::kPressAKey)});
    }
    for (const auto& s : m_.shown()) EXPECT_EQ(s.text.find("Sef"), std::string::npos);
  }
}

TEST_F(OperationPasswordsTest, AFirmWithoutAGeneralPasswordIsNotAsked) {
  // The blank field trims to nothing and passwa returns before the prompt, so the typed text plays
  // no part.
  settings("        ");
  EXPECT_TRUE(check("anything"));
  EXPECT_EQ(asked_, 0);
  EXPECT_TRUE(m_.shown().empty());
}

TEST_F(OperationPasswordsTest, APlainValueIsAcceptedOnceAndStoredAgainHashed) {
  // Seven characters and no hash prefix make this an older plain value. The wrong case gives No
  // and leaves the table alone; the exact text gives YesPlain, which triggers rehash. The third
  // check matches the hash with Yes, so nothing is written; a second write would show, since a
  // fresh salt changes the text.
  settings("Vechi12");
  EXPECT_FALSE(check("vechi12"));
  EXPECT_EQ(stored(), "Vechi12") << "a refused answer changes nothing";
  EXPECT_TRUE(check("Vechi12"));
  const std::string now = stored();
  EXPECT_TRUE(is_hashed(now)) << now;
  EXPECT_EQ(now.find("Vechi12"), std::string::npos);
  EXPECT_TRUE(check("Vechi12"));
  EXPECT_EQ(stored(), now) << "a stored form is not written again";
  EXPECT_FALSE(check("Vechi1"));
}

TEST_F(OperationPasswordsTest, ANarrowOldFieldKeepsItsPlainValue) {
  // At 8 characters the field is narrower than the 128 a stored form needs, so rehash returns
  // before writing, and the operation is still allowed.
  settings("Vechi12", 8);
  const std::string before = bytes();
  EXPECT_TRUE(check("Vechi12"));
  EXPECT_EQ(bytes(), before);
}

TEST_F(OperationPasswordsTest, AMissingSettingsTableRefusesNamingIt) {
  // No settings() call comes first, so the table does not exist; the read fails before the prompt.
  EXPECT_FALSE(check("x"));
  EXPECT_EQ(asked_, 0);
  ASSERT_EQ(m_.texts("ww").size(), 1u);
  EXPECT_NE(m_.texts("ww")[0].find("vzini"), std::string::npos) << m_.texts("ww")[0];
}

TEST_F(OperationPasswordsTest, TheMainProgramAsksTheRightsObjectAndOthersTheGeneralPassword) {
  settings(upwhash("Sef2026"));
  std::vector<PwCall> calls;
  OperationPasswords o;
  o.ulevel = 4;
  // Allows only "sterg" and keeps a copy of each call, so both the decision and the arguments
  // passed on can be checked.
  o.plcy_pw = [&](const PwCall& c) {
    calls.push_back(c);
    return c.prog == "sterg";
  };
  o.general = &g_;
  EXPECT_TRUE(passw_a(o, "sterg", "Stergere document", "12.5", true, "ART1", "poz", "1000"));
  ASSERT_EQ(calls.size(), 1u);
  const PwCall& c = calls[0];
  EXPECT_EQ(c.ulevel, 4);
  EXPECT_EQ(c.m1, "Stergere document");
  EXPECT_EQ(c.m2, "12.5");
  EXPECT_TRUE(c.save);
  EXPECT_EQ(c.pfor, "ART1");
  EXPECT_EQ(c.type, "poz");
  EXPECT_EQ(c.op1, "1000");
  EXPECT_FALSE(passw_a(o, "altceva"));
  EXPECT_EQ(calls.back().m1, "") << "missing values are passed on as empty texts";
  EXPECT_EQ(asked_, 0);

  o.main_program = false;
  // check() has not run in this test, so the prompt is still unset and would count as an empty,
  // refused answer.
  g_.passw = [&] {
    ++asked_;
    return std::string("Sef2026");
  };
  // The same operation was refused by the rights object above; passwa does not look at the
  // operation's name, only at the password.
  EXPECT_TRUE(passw_a(o, "altceva"));
  EXPECT_EQ(asked_, 1);
  EXPECT_EQ(calls.size(), 2u) << "outside the main program the rights object is not asked";

  // Defaults to the main program with no rights object set, which refuses.
  OperationPasswords none;
  EXPECT_FALSE(passw_a(none, "sterg"));
}

}  // namespace
}  // namespace data

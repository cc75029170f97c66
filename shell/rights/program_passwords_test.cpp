#include "shell/rights/program_passwords.h"

#include <gtest/gtest.h>

#include "data/passwords/password_hash.h"
#include "runtime/value/blanks.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

using rt::Value;

class PasswordChangeTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    rt::Session s;
    auto a = s.create_table(vzini(), {{"firma", 'C', 30},
                                      {"genpw", 'C', 128},
                                      {"clspw", 'C', 128},
                                      {"browpw", 'C', 128},
                                      {"pwp", 'L', 0},
                                      {"uss", 'L', 0},
                                      {"nrzec", 'N', 2}});
    ASSERT_TRUE(a);
    ASSERT_TRUE((*a)->append_blank());
    ASSERT_TRUE((*a)->replace({{"firma", Value::character("SC TEST SRL")},
                               {"genpw", Value::character(data::upwhash("ADMIN"))},
                               {"clspw", Value::character(data::upwhash("LOCK"))},
                               {"browpw", Value::character(data::upwhash("RESET"))},
                               {"pwp", Value::logical(true)},
                               {"nrzec", Value::numeric(rt::Decimal(2))}}));
  }
  std::string vzini() const { return file("vzini.dbf"); }

  // Another station writes the record while the window is open.
  void elsewhere(const rt::NameValues& values) {
    rt::Session s;
    rt::UseOptions o;
    o.mode = rt::dbf::OpenMode::Shared;
    auto a = s.use(vzini(), o);
    ASSERT_TRUE(a);
    ASSERT_TRUE((*a)->go_top());
    ASSERT_TRUE((*a)->replace(values));
  }
  Value field(const char* name) {
    rt::Session s;
    auto a = s.use(vzini());
    EXPECT_TRUE(a);
    EXPECT_TRUE((*a)->go_top());
    return *(*a)->value(name);
  }

  rt::Session session;
};

// Continua writes what the window changed and nothing else: a password or a switch that
// another station set meanwhile, and every other setting of the firm, stay as the table holds
// them.
TEST_F(PasswordChangeTest, ContinuaWritesOnlyWhatTheWindowChanged) {
  struct Case {
    const char* name;
    int row;          // the row whose password is changed, 0 for none
    bool switch_uss;  // "Screen saver" switched
    bool switch_pwp;  // "Parola la pornire" switched (after the administrator password)
  };
  const Case cases[] = {
      {"nothing", 0, false, false},          {"window reset", 1, false, false},
      {"screen lock", 2, false, false},      {"administrator and start switch", 3, false, true},
      {"screen saver only", 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    auto pw = read_firm_passwords(session, vzini());
    ASSERT_TRUE(pw);
    Chpw w(*pw, true, false);
    // Meanwhile another station changes every password, both switches and a setting.
    elsewhere({{"genpw", Value::character(data::upwhash("G2"))},
               {"clspw", Value::character(data::upwhash("L2"))},
               {"browpw", Value::character(data::upwhash("B2"))},
               {"pwp", Value::logical(false)},
               {"uss", Value::logical(true)},
               {"nrzec", Value::numeric(rt::Decimal(4))}});
    if (c.switch_pwp) {
      w.oldv(3, "ADMIN");
      ASSERT_TRUE(w.set_pwp(false));
    }
    if (c.row != 0) {
      w.oldv(c.row, c.row == 1 ? "reset" : c.row == 2 ? "lock" : "admin");
      ASSERT_TRUE(w.new_enabled(c.row));
      w.newv(c.row, "nou");
    }
    if (c.switch_uss) w.set_uss(true);
    ASSERT_TRUE(w.continua(session, vzini()));
    const char* kept[] = {"B2", "L2", "G2"};
    const char* fields[] = {"browpw", "clspw", "genpw"};
    for (int r = 1; r <= 3; ++r) {
      const std::string stored(rt::trim_blanks(field(fields[r - 1]).text()));
      EXPECT_TRUE(data::upwok(r == c.row ? "NOU" : kept[r - 1], stored)) << fields[r - 1];
    }
    EXPECT_FALSE(field("pwp").logical());  // switched to what the other station has, or kept
    EXPECT_TRUE(field("uss").logical());
    EXPECT_EQ(field("nrzec").number(), rt::Decimal(4));
    EXPECT_EQ(std::string(rt::trim_blanks(field("firma").text())), "SC TEST SRL");
  }
}

// The new boxes never start with a stored form: they show what the user typed, or nothing.
TEST_F(PasswordChangeTest, NoStoredFormReachesABox) {
  auto pw = read_firm_passwords(session, vzini());
  ASSERT_TRUE(pw);
  Chpw w(*pw, false, false);
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(w.new_text(r), "") << r;
  w.oldv(2, "gresit");
  EXPECT_EQ(w.new_text(2), "");
  w.oldv(2, "lock");
  EXPECT_EQ(w.new_text(2), "LOCK");
}

// Leaving a new box that still holds the row's own password is no change: Continua leaves the
// field as the table holds it, even when another station changed it meanwhile.
TEST_F(PasswordChangeTest, PassingThroughANewBoxWithTheSamePasswordWritesNothing) {
  auto pw = read_firm_passwords(session, vzini());
  ASSERT_TRUE(pw);
  Chpw w(*pw, false, false);
  elsewhere({{"browpw", Value::character(data::upwhash("B2"))}});
  w.oldv(1, "reset");
  w.newv(1, w.new_text(1));
  EXPECT_EQ(w.stored().browpw, pw->browpw);
  ASSERT_TRUE(w.continua(session, vzini()));
  EXPECT_TRUE(data::upwok("B2", std::string(rt::trim_blanks(field("browpw").text()))));
  // The administrator's password passed into row 1 does make it row 1's password.
  w.oldv(1, "admin");
  w.newv(1, w.new_text(1));
  ASSERT_TRUE(w.continua(session, vzini()));
  EXPECT_TRUE(data::upwok("ADMIN", std::string(rt::trim_blanks(field("browpw").text()))));
}

}  // namespace
}  // namespace shell

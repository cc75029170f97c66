/*
 * Checks how functions, procedures and triggers are named, marked and installed on a MariaDB
 * server. The first two tests work on strings alone; the others build a scratch firm database and
 * compare the install reports with what the server holds. A firm normally installs its routines in
 * its constructor, which throws on failure; one built with install set to false starts without
 * routines, so the test drives the installation. Changed switches go into a copy that is passed to
 * a further install_routines call.
 */
#include "data/sql/routines/storeproc.h"

#include <gtest/gtest.h>

#include "data/sql/routines/test_server_firm.h"

namespace sql {
namespace {

// The kind follows from the definition: `returns` in either letter case makes a function, a
// parameter list without it a procedure, and a timing clause after the name a trigger.
TEST(StoredName, KindAndNameComeFromTheDefinition) {
  struct Row {
    const char* target;
    StoredKind kind;
    const char* name;
  };
  const Row rows[] = {
      {"`fttip`(ft char(3)) returns int(1) deterministic no sql", StoredKind::Function, "fttip"},
      {"`islo`(c char(20)) RETURNS boolean", StoredKind::Function, "islo"},
      {"`enrdo`(mfetr char(2)) reads sql data", StoredKind::Procedure, "enrdo"},
      {"`trkmpkt`()", StoredKind::Procedure, "trkmpkt"},
      {"`trins` after insert on `tran`", StoredKind::Trigger, "trins"},
  };
  for (const Row& r : rows) {
    auto n = stored_name(r.target);
    ASSERT_TRUE(n) << r.target;
    EXPECT_EQ(n->kind, r.kind) << r.target;
    EXPECT_EQ(n->name, r.name) << r.target;
  }
  EXPECT_FALSE(stored_name("`a;drop`() returns int"));
}

TEST(CreationText, CarriesTheMarkOfItsOwnText) {
  const std::string a =
      creation_text(StoredKind::Function, "`f`() returns int no sql", "return 1;");
  const std::string b =
      creation_text(StoredKind::Function, "`f`() returns int no sql", "return 2;");
  EXPECT_EQ(a.rfind("CREATE FUNCTION `f`() returns int no sql BEGIN /* body ", 0), 0u) << a;
  EXPECT_NE(a.substr(0, a.find("*/")), b.substr(0, b.find("*/")));
}

TEST(MariaDbStoreproc, EveryObjectIsCreatedOnceAndNothingIsSentForCurrentObjects) {
  test::ServerFirm firm;
  const size_t all = server_routines().size() + server_triggers().size();
  ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
  EXPECT_EQ(firm.installed().created, static_cast<int>(all));
  EXPECT_EQ(firm.one("select count(*) from information_schema.routines where routine_schema "
                     "= database()"),
            std::to_string(server_routines().size()));
  EXPECT_EQ(firm.one("select count(*) from information_schema.triggers where trigger_schema "
                     "= database()"),
            std::to_string(server_triggers().size()));

  // Unchanged switches give the same texts, so the second run has to count every object as
  // current.
  const auto again = install_routines(firm.connection(), firm.switches());
  EXPECT_TRUE(again.ok());
  EXPECT_EQ(again.current, static_cast<int>(all));
  EXPECT_EQ(again.created + again.replaced, 0);
  EXPECT_NE(again.log.find("   [cf]\tfttip(ft char(3)) returns int(1) deterministic no sql "
                           "[current].\r\n"),
            std::string::npos)
      << again.log;
}

TEST(MariaDbStoreproc, ASwitchChangeReplacesTheObjectsThatDependOnIt) {
  test::ServerFirm firm;
  ASSERT_TRUE(firm.installed().ok());
  RoutineSwitches sw = firm.switches();
  sw.islot = true;
  sw.surubdb = true;
  const auto changed = install_routines(firm.connection(), sw);
  ASSERT_TRUE(changed.ok()) << changed.log;
  // Stock moves (trins, trupd, trdel, triins, triupd, tridel, tr_ins, fdupd), the stock at a
  // date and the storage-place check.
  EXPECT_EQ(changed.replaced, 10) << changed.log;
  EXPECT_NE(firm.one("select action_statement from information_schema.triggers where "
                     "trigger_schema = database() and trigger_name = 'trins'")
                .find("new.`lot`"),
            std::string::npos);
  EXPECT_EQ(firm.one("select lpvalid('xx123')"), "0");

  // An object made by hand under the same name is replaced, not kept.
  firm.exec("drop function fttip");
  // Name and parameters equal the installed ones and just the body differs, so a test for
  // existence alone would keep this function. Its constant 7 has to give way to the regular answer
  // -1 for 'va'.
  firm.exec("create function fttip(ft char(3)) returns int(1) deterministic return 7");
  const auto repaired = install_routines(firm.connection(), sw);
  EXPECT_EQ(repaired.replaced, 1) << repaired.log;
  EXPECT_EQ(firm.one("select fttip('va')"), "-1");
}

TEST(MariaDbStoreproc, AVariantChangeReplacesTheStockRoutinesOnce) {
  // The `ia` profile gives the tables the prvp column that the later trigger text names. The
  // constructor leaves the installation out so that the first one can use a different variant.
  test::ServerFirm firm(test::server_profile("ia"), false, false);
  RoutineSwitches sw = firm.switches();
  sw.pvar = "";
  ASSERT_TRUE(install_routines(firm.connection(), sw).ok());
  sw.pvar = "ia";
  const auto changed = install_routines(firm.connection(), sw);
  ASSERT_TRUE(changed.ok()) << changed.log;
  EXPECT_GT(changed.replaced, 0) << changed.log;
  EXPECT_NE(firm.one("select action_statement from information_schema.triggers where "
                     "trigger_schema = database() and trigger_name = 'trins'")
                .find("new.`prvp`"),
            std::string::npos);
  const auto again = install_routines(firm.connection(), sw);
  EXPECT_EQ(again.replaced + again.created, 0) << again.log;
}

// A stale trigger whose new text the server refuses stays as it was: lines still move stock.
TEST(MariaDbStoreproc, ARefusedReplacementKeepsThePreviousObject) {
  test::ServerFirm firm;
  ASSERT_TRUE(firm.installed().ok());
  RoutineSwitches sw = firm.switches();
  sw.pvar = "ia";  // the tables have no prvp: the stock triggers of that text are refused
  const auto refused = install_routines(firm.connection(), sw);
  ASSERT_FALSE(refused.ok());
  // The flag makes the test fail when no failure mentions trins; the expectation inside the loop
  // would then not run at all.
  bool trins_named = false;
  for (const auto& e : refused.failures) {
    if (e.message.find("trins") != std::string::npos) {
      trins_named = true;
      EXPECT_NE(e.message.find("the previous trins is kept"), std::string::npos) << e.message;
    }
  }
  EXPECT_TRUE(trins_named) << refused.log;
  EXPECT_EQ(firm.one("select count(*) from information_schema.triggers where trigger_schema "
                     "= database()"),
            std::to_string(server_triggers().size()));
  // The surviving trigger is proved by its effect: a `va` line of 2 takes the stock to -2.000, and
  // deleting the line brings it back to 0.000.
  firm.line({.no = 1, .cant = "2"});
  EXPECT_EQ(firm.stock(100, 1), "-2.000");
  firm.exec("delete from tran");
  EXPECT_EQ(firm.stock(100, 1), "0.000");
}

TEST(MariaDbStoreproc, ARefusedCreationIsAFailureWithTheServersText) {
  test::ServerFirm firm(test::server_profile(), false, false);
  std::string log;
  auto r =
      storeproc(firm.connection(), "`broken`() returns int no sql", "return nosuch syntax;", log);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().message.find("broken"), std::string::npos) << r.error().message;
  EXPECT_EQ(log.rfind("   [cf\tbroken() returns int no sql] ->", 0), 0u) << log;
  // The last four characters are `-`, `<`, CR and LF. With a shorter log the unsigned subtraction
  // would wrap and substr would throw.
  EXPECT_EQ(log.substr(log.size() - 4), "-<\r\n");
  EXPECT_EQ(firm.one("select count(*) from information_schema.routines where routine_schema "
                     "= database()"),
            "0");
}

// A trigger body that reads a count into a variable was seen reported as run while no trigger
// was made: success is told only for an object that is there.
TEST(MariaDbStoreproc, SuccessIsToldOnlyForAnObjectThatIsThere) {
  test::ServerFirm firm(test::server_profile(), false, false);
  std::string log;
  auto r =
      storeproc(firm.connection(), "`nested` after delete on `tran`",
                "declare n int default 0; select count(*) into n from fisdoc; set n = 2;", log);
  const bool there = firm.one(
                         "select count(*) from information_schema.triggers where "
                         "trigger_schema = database() and trigger_name = 'nested'") == "1";
  // Either outcome passes, whatever the server makes of this body; what fails is a result that
  // disagrees with information_schema.
  EXPECT_EQ(r.is_ok(), there) << log;
}

TEST(MariaDbStoreproc, RoutinesDeclareWhatTheyDoWithData) {
  test::ServerFirm firm;
  const auto rows = firm.rows(
      "select routine_name, sql_data_access, is_deterministic from information_schema.routines "
      "where routine_schema = database()");
  ASSERT_EQ(rows.size(), server_routines().size());
  for (const auto& r : rows) {
    const std::string& name = r[0];
    if (name == "enrdo") {
      EXPECT_EQ(r[1], "READS SQL DATA") << name;
    } else if (name == "addfsd2" || name == "trkmpkt" || name == "chk_session" ||
               name == "anuldoc1" || name == "calstocx") {
      EXPECT_EQ(r[1], "MODIFIES SQL DATA") << name;
      EXPECT_EQ(r[2], "NO") << name;
    } else {
      // Routines not named above must touch no table and be deterministic, so a new one that reads
      // or writes data needs its name in the lists.
      EXPECT_EQ(r[1], "NO SQL") << name;
      EXPECT_EQ(r[2], "YES") << name;
    }
  }
}

}  // namespace
}  // namespace sql

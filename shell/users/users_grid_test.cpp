/*
 * Runs the users grid against a real users.dbf in a temporary folder, built anew for every test.
 * The tests open the grid for a chosen editor, change cells or deletion marks in the cursor
 * `brusers_`, and then look at what reached the table. shown() and row_of() read the cursor while
 * stored() reads the table, so the two can be compared at any point. The closing question is
 * answered in advance through the scripted messages.
 */
#include "shell/users/users_grid.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/passwords/password_hash.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/value/blanks.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

using rt::Value;

class UsersGridTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    auto t = session.create_table(file("users.dbf"), users_fields());
    ASSERT_TRUE(t);
    const struct {
      const char* name;
      int level;
      bool deleted;
    } rows[] = {{"ROOT", 1, false}, {"ROOT2", 1, false}, {"ADM", 2, false},
                {"ADM2", 2, false}, {"U3", 3, false},    {"U5", 5, true}};
    for (const auto& r : rows) {
      ASSERT_TRUE((*t)->append_blank());
      ASSERT_TRUE((*t)->replace({{"name", Value::character(r.name)},
                                 {"pw", Value::character(data::upwhash(r.name))},
                                 {"level", Value::numeric(rt::Decimal(r.level))}}));
      if (r.deleted) {
        // Marks the row just appended, which is the current one. Only U5 starts out marked, and
        // the "*" in the expected lists comes from here.
        ASSERT_TRUE((*t)->delete_records());
      }
    }
    // The table is opened again in Shared mode because a later test changes the same file from a
    // second session while this area stays open.
    session.close_all();
    rt::UseOptions o;
    o.mode = rt::dbf::OpenMode::Shared;
    auto a = session.use(file("users.dbf"), o);
    ASSERT_TRUE(a);
    users = *a;
  }

  // The level is what the editor claims and need not agree with his row in the table; the last
  // case of the first test depends on that.
  UserAdmin admin(const char* name, int level) {
    return UserAdmin(app, session, messages, *users, Editor{name, level});
  }

  // The cursor's rows: name (with a "*" for a marked row) and the password column.
  std::vector<std::string> shown() {
    std::vector<std::string> out;
    rt::WorkArea* c = session.area(kUsersGridAlias);
    EXPECT_TRUE(c);
    if (!c) return out;
    for (uint32_t r = 1; r <= c->reccount(); ++r) {
      // Moves the cursor's record pointer, so a test that goes on to read or mark a row has to
      // position it again.
      EXPECT_TRUE(c->go(static_cast<int32_t>(r)));
      std::string n(rt::trim_blanks(c->value("name")->text()));
      EXPECT_TRUE(rt::trim_blanks(c->value("pw")->text()).empty()) << n;
      out.push_back(n + (c->deleted() ? "*" : ""));
    }
    return out;
  }

  // Gives the record number in the cursor, not in the table: for ADM the row of U3 is 2 in the
  // cursor but 5 in the table. The pointer is left on the row found.
  int32_t row_of(const char* name) {
    rt::WorkArea* c = session.area(kUsersGridAlias);
    for (uint32_t r = 1; c && r <= c->reccount(); ++r) {
      (void)c->go(static_cast<int32_t>(r));
      if (rt::trim_blanks(c->value("name")->text()) == name) return static_cast<int32_t>(r);
    }
    ADD_FAILURE() << name;
    return 0;
  }

  // Reads the whole table afresh on each call, so changes made by the grid or by another session
  // are seen. Marked rows are found as well, with their mark in `deleted`.
  UserRow stored(const char* name) {
    auto rows = read_users(*users);
    EXPECT_TRUE(rows);
    for (const UserRow& r : *rows) {
      if (r.name == name) return r;
    }
    ADD_FAILURE() << name;
    return {};
  }

  App app;
  rt::Session session;
  lib::ScriptedMessages messages;
  rt::WorkArea* users = nullptr;
};

TEST_F(UsersGridTest, WhoSeesWhichRowsAndNoPasswordIsShown) {
  struct Case {
    const char* editor;
    int level;
    std::vector<std::string> rows;
  };
  // ADM gets neither the root rows nor ADM2: on his own level an editor reaches just his own row.
  const Case cases[] = {
      {"ROOT", 1, {"ROOT", "ROOT2", "ADM", "ADM2", "U3", "U5*"}},
      {"ADM", 2, {"ADM", "U3", "U5*"}},
      {"U3", 3, {"U3", "U5*"}},
      // A user whose own row is marked for deletion no longer counts as one.
      {"U5", 5, {}},
      {"NOBODY", 0, {}},
      // An editor whose row says less than he claims is held to the table.
      {"U3", 1, {"U3", "U5*"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.editor) + " " + std::to_string(c.level));
    UserAdmin a = admin(c.editor, c.level);
    auto grid = UsersGrid::open(a);
    ASSERT_TRUE(grid) << grid.error().message;
    EXPECT_EQ(shown(), c.rows);
    // Closing as server asks no question, so no answer has to be queued, and the alias is free for
    // the next case.
    ASSERT_TRUE(grid->close(true));
    EXPECT_FALSE(session.used(kUsersGridAlias));
  }
}

TEST_F(UsersGridTest, CellsReachTheTableThroughTheRootOnlyRules) {
  UserAdmin r = admin("ROOT", 1);
  auto grid = UsersGrid::open(r);
  ASSERT_TRUE(grid);
  ASSERT_TRUE(grid->write(row_of("U3"), "pw", "secret"));
  EXPECT_TRUE(data::upwok("secret", stored("U3").pw));
  // stored() trims this field at the right only, so the equality shows that the write itself
  // dropped the leading blank.
  ASSERT_TRUE(grid->write(row_of("U3"), "ugrup", " vanzari "));
  EXPECT_EQ(stored("U3").ugrup, "vanzari");
  ASSERT_TRUE(grid->write(row_of("U3"), "level", "4"));
  EXPECT_EQ(stored("U3").level, 4);
  // Levels run from 1 to 6; 9 is refused and the 4 written before has to survive.
  EXPECT_FALSE(grid->write(row_of("U3"), "level", "9"));
  EXPECT_EQ(stored("U3").level, 4);
  EXPECT_FALSE(grid->write(99, "ugrup", "x"));
  // The cursor shows the table's values, and never the password.
  rt::WorkArea* c = session.area(kUsersGridAlias);
  ASSERT_TRUE(c->go(row_of("U3")));
  EXPECT_EQ(c->value("level")->number(), rt::Decimal(4));
  // shown() also checks the password column of every row, including U3, whose password was changed
  // above.
  EXPECT_EQ(shown().size(), 6u);
  ASSERT_TRUE(grid->close(true));

  UserAdmin adm = admin("ADM", 2);
  auto other = UsersGrid::open(adm);
  ASSERT_TRUE(other);
  // By now this is the stored form of "secret". ADM sees the row of U3, yet seeing a row gives no
  // right to write its cells.
  const std::string before = stored("U3").pw;
  EXPECT_FALSE(other->write(row_of("U3"), "pw", "x"));
  EXPECT_FALSE(other->write(row_of("U3"), "ppdir", "F9"));
  EXPECT_EQ(stored("U3").pw, before);
  EXPECT_EQ(stored("U3").ppdir, "");
  ASSERT_TRUE(other->close(true));
}

TEST_F(UsersGridTest, MarksReachTheTableOnClosingEachRowCheckedAgain) {
  UserAdmin a = admin("ADM", 2);
  auto grid = UsersGrid::open(a);
  ASSERT_TRUE(grid);
  rt::WorkArea* c = session.area(kUsersGridAlias);
  ASSERT_TRUE(c->go(row_of("U3")));
  // The mark is made in the cursor alone; the table learns of it at close().
  ASSERT_TRUE(c->delete_records());
  ASSERT_TRUE(c->go(row_of("ADM")));
  ASSERT_TRUE(c->delete_records());
  ASSERT_TRUE(c->go(row_of("U5")));
  ASSERT_TRUE(c->recall());
  // Meanwhile another station makes U3 a root user: the administrator's mark may not reach it.
  {
    rt::Session other;
    rt::UseOptions o;
    o.mode = rt::dbf::OpenMode::Shared;
    auto t = other.use(file("users.dbf"), o);
    ASSERT_TRUE(t);
    // Here the table's own record number is needed, since this area lies over users.dbf and not
    // over the cursor.
    ASSERT_TRUE((*t)->go(stored("U3").recno));
    ASSERT_TRUE((*t)->replace({{"level", Value::numeric(rt::Decimal(1))}}));
    ASSERT_TRUE((*t)->flush());
  }
  // Queued before close(), because the question is asked during that call.
  messages.answer(lib::kYes);
  const rt::Status st = grid->close(false);
  // One refused row makes the whole close answer with an error, although the marks of the other
  // rows are still written and the question is still asked. The count is 1: ADM is marked, U3 was
  // refused and U5 was taken back.
  EXPECT_FALSE(st);
  EXPECT_NE(st.error().message.find("users.dbf"), std::string::npos) << st.error().message;
  EXPECT_FALSE(stored("U3").deleted);
  EXPECT_TRUE(stored("ADM").deleted);
  EXPECT_FALSE(stored("U5").deleted);
  // The question counts the rows marked in the table.
  EXPECT_EQ(messages.shown().back().title, "1 pozitii marcate la stergere");
}

TEST_F(UsersGridTest, ClosingWithMarksAndNoTakesEveryMarkBack) {
  UserAdmin a = admin("ROOT", 1);
  auto grid = UsersGrid::open(a);
  ASSERT_TRUE(grid);
  rt::WorkArea* c = session.area(kUsersGridAlias);
  ASSERT_TRUE(c->go(row_of("ROOT2")));
  ASSERT_TRUE(c->delete_records());
  messages.answer(lib::kNo);
  ASSERT_TRUE(grid->close(false));
  // ROOT2 was marked in the grid and U5 in SetUp. Answering No takes back both, not just the mark
  // made in this grid.
  EXPECT_EQ(messages.shown().back().title, "2 pozitii marcate la stergere");
  EXPECT_FALSE(stored("ROOT2").deleted);
  EXPECT_FALSE(stored("U5").deleted);
}

}  // namespace
}  // namespace shell

/*
 * Runs brusers from opening to closing on a users.dbf built in a temporary folder, and checks what
 * the grid shows, what it lets be typed and what reaches the table. brusers does not return while
 * its modal window is open, so each test passes its checks to run_as, which has them called on the
 * open window and then closes it. Results are read back through stored, which opens the table in a
 * session of its own and so sees the file rather than the grid's cells.
 */
#include "ui/shell/users_grid_window.h"

#include <gtest/gtest.h>

#include <QDialog>

#include "data/passwords/password_hash.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/value/blanks.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using rt::Value;

class UsersGridWindowTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::app();
    auto t = session.create_table(file("users.dbf"), shell::users_fields());
    ASSERT_TRUE(t);
    const struct {
      const char* name;
      int level;
    } rows[] = {{"ROOT", 1}, {"ADM", 2}, {"U3", 3}, {"U5", 5}};
    // Each user's password is his own name, stored hashed, so every row has a password that the
    // grid must not show. ROOT is appended first, which is the row order seen before a header is
    // clicked.
    for (const auto& r : rows) {
      ASSERT_TRUE((*t)->append_blank());
      ASSERT_TRUE((*t)->replace({{"name", Value::character(r.name)},
                                 {"pw", Value::character(data::upwhash(r.name))},
                                 {"level", Value::numeric(rt::Decimal(r.level))},
                                 {"protpath", Value::character("\\\\srv\\share")}}));
    }
    session.close_all();
  }

  // Works while the grid still holds the table in `session`, because it opens the file through a
  // second session. Rows marked for deletion are found too, with `deleted` set. An unknown name
  // adds a failure and gives an empty row.
  shell::UserRow stored(const char* name) {
    rt::Session s;
    auto t = s.use(file("users.dbf"));
    EXPECT_TRUE(t);
    if (!t) return {};
    auto rows = shell::read_users(**t);
    for (const shell::UserRow& r : *rows) {
      if (r.name == name) return r;
    }
    ADD_FAILURE() << name;
    return {};
  }

  // Opens the grid as `user`, runs `act` on the open window, closes it.
  void run_as(const char* user, int level, const std::function<void(UsersGridWindow&)>& act) {
    // The level goes both into the session variables of `app` and into the form environment, so
    // that the two agree on who is editing.
    app.set("uname", Value::character(user));
    app.set("ulevel", Value::numeric(rt::Decimal(level)));
    FormEnv env;
    env.messages = &messages;
    env.user_level = level;
    bool seen = false;
    // Must be set before brusers is called, since that call comes back after the window has
    // closed.
    test::when_modal_opens([&](QWidget& w) {
      auto* win = dynamic_cast<UsersGridWindow*>(&w);
      ASSERT_NE(win, nullptr);
      seen = true;
      act(*win);
      // Without this the modal loop inside brusers would go on and the test would hang.
      static_cast<QDialog*>(win)->reject();
    });
    // The empty paths mean no help pane and no kept layout; `server` false keeps the deletion
    // question on closing, which the marks test needs.
    EXPECT_TRUE(brusers(env, app, session, hosts, {dir().string(), {}, {}, false}));
    // Catches a window that did not open: the checks in `act` would then be skipped without a
    // failure.
    EXPECT_TRUE(seen);
    EXPECT_FALSE(session.used(shell::kUsersGridAlias));
    EXPECT_FALSE(session.used("users"));
  }

  // Character fields come padded with blanks to their width, so they are trimmed before comparing
  // with a plain name.
  static std::string cell(grid::GridModel& m, int row, int column) {
    return std::string(rt::trim_blanks(m.value(row, column).text()));
  }

  shell::App app;
  rt::Session session;
  lib::ScriptedMessages messages;
  grid::HostRegistry hosts;
};

TEST_F(UsersGridWindowTest, AnAdministratorSeesNoRootRowAndEditsNothing) {
  run_as("ADM", 2, [&](UsersGridWindow& w) {
    EXPECT_EQ(w.tba().text().toStdString(), kUsersGridTitle);
    grid::GridModel& m = *w.model();
    ASSERT_EQ(m.columns(), 7);
    // Four users are stored and the ROOT row is left out, which leaves three.
    ASSERT_EQ(m.rowCount(), 3);
    for (int r = 0; r < m.rowCount(); ++r) EXPECT_NE(cell(m, r, 0), "ROOT");
    // Columns count from 0 in the order Nume, parola, nivel, grup, gest_favorit, protpath, font,
    // so 1 and 5 are the two protected ones.
    EXPECT_TRUE(m.column(1).masked);
    EXPECT_TRUE(m.column(5).masked);
    for (int c = 0; c < m.columns(); ++c) {
      EXPECT_FALSE(m.flags(m.index(0, c)) & Qt::ItemIsEditable) << c;
    }
  });
  // The hidden row is still in the table with its level unchanged.
  EXPECT_EQ(stored("ROOT").level, 1);
}

TEST_F(UsersGridWindowTest, RootTypesAPasswordThatIsStoredHashedAndNeverShown) {
  run_as("ROOT", 1, [&](UsersGridWindow& w) {
    grid::GridModel& m = *w.model();
    ASSERT_EQ(m.rowCount(), 4);
    // Nume, nivel and grup order the grid by a header click; the other columns do not.
    EXPECT_EQ(cell(m, 0, 0), "ROOT");
    // Column 4 is gest_favorit, which gives no order: ROOT stays first, as appended. The click on
    // column 0 then sorts by name into ADM, ROOT, U3, U5.
    w.hclickm(4);
    EXPECT_EQ(cell(m, 0, 0), "ROOT");
    w.hclickm(0);
    EXPECT_EQ(cell(m, 0, 0), "ADM");
    EXPECT_EQ(cell(m, 3, 0), "U5");
    EXPECT_EQ(m.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(), "nivel");
    EXPECT_TRUE(m.column(1).masked);
    // Revealed, the password column still holds nothing of a stored password.
    w.set_ulevel(1);
    EXPECT_FALSE(m.column(1).masked);
    // The sort has moved the rows, so U3 is looked up by name instead of by a fixed index.
    int u3 = -1;
    for (int r = 0; r < m.rowCount(); ++r) {
      EXPECT_EQ(cell(m, r, 1), "") << r;
      if (cell(m, r, 0) == "U3") u3 = r;
    }
    ASSERT_GE(u3, 0);
    EXPECT_EQ(cell(m, u3, 5), "\\\\srv\\share");
    w.grd1().setCurrentIndex(m.index(u3, 1));
    // The typed password is accepted, yet the cell reads empty again straight after.
    EXPECT_TRUE(m.set_value(u3, 1, Value::character("nou7")));
    EXPECT_EQ(cell(m, u3, 1), "");
    // A level out of range is refused and told; a good one is written.
    w.grd1().setCurrentIndex(m.index(u3, 2));
    // Both 8 and the fractional 4.5 are refused, and the table read at this point still holds
    // level 3.
    EXPECT_FALSE(m.set_value(u3, 2, Value::numeric(rt::Decimal(8))));
    EXPECT_FALSE(m.set_value(u3, 2, Value::numeric(*rt::Decimal::parse("4.5"))));
    EXPECT_EQ(stored("U3").level, 3);
    EXPECT_FALSE(messages.texts("ww").empty());
    EXPECT_TRUE(m.set_value(u3, 2, Value::numeric(rt::Decimal(4))));
    w.grd1().setCurrentIndex(m.index(u3, 3));
    EXPECT_TRUE(m.set_value(u3, 3, Value::character("depozit")));
  });
  const shell::UserRow u3 = stored("U3");
  // The stored text matches the typed password through the hash check and is not the password
  // itself.
  EXPECT_TRUE(data::upwok("nou7", u3.pw));
  EXPECT_NE(u3.pw, "nou7");
  EXPECT_EQ(u3.level, 4);
  EXPECT_EQ(u3.ugrup, "depozit");
}

TEST_F(UsersGridWindowTest, MarksMadeInTheGridAreAskedAboutOnClosing) {
  struct Case {
    int answer;
    bool kept;
  };
  // The No case has to come first: it leaves U3 and U5 unmarked, so the Yes case starts from the
  // same table. In the other order the marks kept by Yes would still be there for the second pass.
  for (const Case c : {Case{lib::kNo, false}, Case{lib::kYes, true}}) {
    SCOPED_TRACE(c.answer);
    // Set beforehand because the question is asked inside brusers, while the window closes.
    messages.answer(c.answer);
    run_as("ROOT", 1, [&](UsersGridWindow& w) {
      grid::GridModel& m = *w.model();
      for (int r = 0; r < m.rowCount(); ++r) {
        const std::string n = cell(m, r, 0);
        if (n != "U3" && n != "U5") continue;
        w.grd1().setCurrentIndex(m.index(r, 0));
        w.ctrlt();
      }
    });
    // The title starts with the number of marked rows, here U3 and U5.
    EXPECT_EQ(messages.shown().back().title, "2 pozitii marcate la stergere");
    EXPECT_EQ(stored("U3").deleted, c.kept);
    EXPECT_EQ(stored("U5").deleted, c.kept);
    EXPECT_FALSE(stored("ADM").deleted);
  }
}

}  // namespace
}  // namespace ui

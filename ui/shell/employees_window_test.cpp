/*
 * Runs angajati from start to end on tables in a temporary folder. Because the window is modal,
 * each test first registers a callback that works in the window and closes it, then calls
 * angajati, which returns after the closing. The results are then read through a fresh session, so
 * they show what reached the disk and not what the window held.
 */
#include "ui/shell/employees_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "lib/messages/scripted_messages.h"
#include "runtime/value/date.h"
#include "shell/users/employees.h"
#include "shell/users/users_table.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using rt::Value;

class EmployeesWindowTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::app();
    rt::Session s;
    ASSERT_TRUE(shell::create_users_table(s, dir().string()));
    ASSERT_TRUE(shell::create_angajati(s, dir().string()));
    auto u = s.use(file("users.dbf"));
    ASSERT_TRUE(u);
    // Added out of alphabetical order, so that the drop-down's first item, ana, proves the
    // sorting.
    for (const char* n : {"ion", "ana"}) {
      ASSERT_TRUE((*u)->append_blank());
      ASSERT_TRUE((*u)->replace({{"name", Value::character(n)}}));
    }
    // The users table is still open in this session; area 0 puts the employees table beside it.
    rt::UseOptions in_free;
    in_free.in = 0;
    auto a = s.use(file("angajati.dbf"), in_free);
    ASSERT_TRUE(a);
    // Two rows of ana: the older passive, the newer active.
    for (auto [n, pasiv] : {std::pair{"Ana Vechi", true}, {"Ana Nou", false}}) {
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE((*a)->replace({{"uname", Value::character("ana")},
                                 {"name", Value::character(n)},
                                 {"pasiv", Value::logical(pasiv)}}));
    }
    env.messages = &messages;
    env.user_level = 2;
  }
  // uname/name/pasiv of each row on disk, marked rows included.
  std::vector<std::string> rows() {
    rt::Session s;
    auto a = s.use(file("angajati.dbf"));
    std::vector<std::string> out;
    (void)(*a)->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      std::string n = (*a)->value("name")->text();
      // For a name of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
      // whole text is erased. This is how a new row becomes "/activ".
      n.erase(n.find_last_not_of(' ') + 1);
      out.push_back(n + ((*a)->value("pasiv")->logical() ? "/pasiv" : "/activ"));
      return true;
    });
    return out;
  }

  rt::Session session;
  lib::ScriptedMessages messages;
  FormEnv env;
  grid::HostRegistry hosts;
};

TEST_F(EmployeesWindowTest, MakingARowActiveAgainMakesTheOtherRowsOfThatUserPassive) {
  bool seen = false;
  test::when_modal_opens([&](QWidget& w) {
    auto* win = dynamic_cast<EmployeesWindow*>(&w);
    ASSERT_NE(win, nullptr);
    seen = true;
    EXPECT_EQ(win->tba().text().toStdString(), kEmployeesTitle);
    EXPECT_TRUE(win->tba().font().italic());  // opened exclusively
    grid::GridModel& m = *win->model();
    ASSERT_EQ(m.rowCount(), 2);
    // Row 0 is the passive "Ana Vechi" and must be grey; row 1 is active and must not be.
    EXPECT_EQ(m.index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(120, 120, 120));
    EXPECT_NE(m.index(1, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(120, 120, 120));
    ASSERT_TRUE(m.move_to(0));
    // Column 5 is pasiv, the sixth column the window defines. Clearing it makes "Ana Vechi" active
    // and should turn "Ana Nou" passive.
    EXPECT_TRUE(m.set_value(0, 5, Value::logical(false)));
    win->add_button().click();
    EXPECT_EQ(m.rowCount(), 3);
    // The new row's user name is chosen from the users.
    auto* names = win->grd1().findChild<QComboBox*>("uname_list");
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->count(), 2);
    EXPECT_EQ(names->itemText(0).toStdString(), "ana");
    EXPECT_EQ(win->grd1().currentIndex().row(), 2);
    // Closes while the editor of the new row is still open; the row itself must be kept.
    static_cast<QDialog*>(win)->reject();
  });
  ASSERT_TRUE(angajati(env, session, hosts, dir().string()));
  EXPECT_TRUE(seen);
  // The two rows of ana have changed places, and the added row is there with no name and not
  // passive.
  EXPECT_EQ(rows(), (std::vector<std::string>{"Ana Vechi/activ", "Ana Nou/pasiv", "/activ"}));
  rt::Session s;
  auto a = s.use(file("angajati.dbf"));
  ASSERT_TRUE((*a)->go(3));
  EXPECT_EQ((*a)->value("data")->date(), rt::Date::today());
  EXPECT_FALSE(session.used("angajati"));
}

TEST_F(EmployeesWindowTest, MarkedRowsArePackedOnlyWhenTheTableWasHadAloneAndTheAnswerIsYes) {
  struct Case {
    bool held_elsewhere;
    int answer;
    size_t rows_after;
  };
  // The order matters, as all cases share one table. The first two must leave both rows, and the
  // third, which packs, comes last because it leaves one.
  for (const Case c :
       {Case{true, lib::kNuda_Da, 2}, Case{false, lib::kNuda_Nu, 2}, Case{false, lib::kNuda_Da, 1}}) {
    SCOPED_TRACE(c.held_elsewhere);
    // A second session holding the table shared makes the exclusive open fail, so angajati falls
    // back to shared.
    rt::Session other;
    if (c.held_elsewhere) {
      rt::UseOptions shared;
      shared.mode = rt::dbf::OpenMode::Shared;
      ASSERT_TRUE(other.use(file("angajati.dbf"), shared));
    }
    messages.clear();
    // An answer is queued just where the question is expected; with the table held elsewhere
    // nothing may be asked, and the case's answer goes unused.
    if (!c.held_elsewhere) messages.answer(c.answer);
    test::when_modal_opens([&](QWidget& w) {
      auto& win = dynamic_cast<EmployeesWindow&>(w);
      EXPECT_EQ(win.tba().font().italic(), !c.held_elsewhere);
      ASSERT_TRUE(win.model()->move_to(0));
      // Marks the row that move_to made current, hence the 1 in the expected question.
      win.ctrlt();
      static_cast<QDialog&>(win).reject();
    });
    ASSERT_TRUE(angajati(env, session, hosts, dir().string()));
    if (c.held_elsewhere) {
      EXPECT_TRUE(messages.texts("nuda").empty());
    } else {
      EXPECT_EQ(messages.texts("nuda"),
                std::vector<std::string>{"Se vor sterge 1 pozitii, confirmati?"});
    }
    // The other session lets go of the table before rows() opens it anew.
    other.close_all();
    EXPECT_EQ(rows().size(), c.rows_after);
    if (c.rows_after == 2) {  // the mark stays for the next time
      rt::Session s;
      auto a = s.use(file("angajati.dbf"));
      ASSERT_TRUE((*a)->go(1));
      EXPECT_TRUE((*a)->deleted());
      // Takes the mark off again, so that the next case also starts with two unmarked rows.
      ASSERT_TRUE((*a)->recall());
    }
  }
}

}  // namespace
}  // namespace ui

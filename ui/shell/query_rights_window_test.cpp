/*
 * Runs the query rights window against real tables in a temporary folder. The fixture builds
 * users, a query catalogue and the rights table, and leaves `qrys` open and selected, as
 * `stergere` requires of its caller. A test that expects the window first registers a callback for
 * the next modal window, then calls `stergere`, which returns once that callback has pressed
 * "cmd_ok". Grids and buttons are therefore checked inside the callback, while written rights and
 * layouts are read back through separate sessions.
 */
#include "ui/shell/query_rights_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <set>

#include "lib/messages/scripted_messages.h"
#include "runtime/value/blanks.h"
#include "shell/users/query_rights.h"
#include "shell/users/users_table.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using rt::Value;

// Users root (1), adm (2) and sef (6); queries 1 (level 0), 2 (level 3) and 3 (level 5,
// hidden), with their default rights.
class QueryRightsWindowTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::app();
    {
      // The users are written through a session that ends with this block, so `users` is not open
      // in the fixture's own session when `stergere` comes to open it.
      rt::Session s;
      ASSERT_TRUE(shell::create_users_table(s, dir().string()));
      auto u = s.use(file("users.dbf"));
      ASSERT_TRUE(u);
      for (auto [n, l] : {std::pair{"root", 1}, {"adm", 2}, {"sef", 6}}) {
        ASSERT_TRUE((*u)->append_blank());
        ASSERT_TRUE((*u)->replace(
            {{"name", Value::character(n)}, {"level", Value::numeric(rt::Decimal(l))}}));
      }
    }
    // This table stays open in the fixture's session for the whole test. The rows below fill five
    // of the nine fields; `name`, `into`, `dist` and `union` stay blank. `ulevel` is one digit
    // wide, so a test level must lie between 0 and 9.
    auto q = session.create_table(file("qrys.dbf"), {{"cod", 'N', 3},
                                                     {"name", 'C', 10},
                                                     {"class", 'C', 20},
                                                     {"titl", 'C', 30},
                                                     {"into", 'C', 10},
                                                     {"hide", 'L', 0},
                                                     {"ulevel", 'N', 1},
                                                     {"dist", 'C', 10},
                                                     {"union", 'C', 10}});
    ASSERT_TRUE(q);
    struct Q {
      int cod, level;
      bool hide;
      const char *cls, *titl;
    };
    for (const Q& r : {Q{1, 0, false, "Vanzari", "Lunar"}, Q{2, 3, false, "Stocuri", "Zilnic"},
                       Q{3, 5, true, "Vechi", "Ascuns"}}) {
      ASSERT_TRUE((*q)->append_blank());
      ASSERT_TRUE((*q)->replace({{"cod", Value::numeric(rt::Decimal(r.cod))},
                                 {"class", Value::character(r.cls)},
                                 {"titl", Value::character(r.titl)},
                                 {"hide", Value::logical(r.hide)},
                                 {"ulevel", Value::numeric(rt::Decimal(r.level))}}));
    }
    // The pairs repeat the code and level of the catalogue rows above and must change with them:
    // the second test expects "cmd_implicit_toate" to bring back exactly the rights written here.
    ASSERT_TRUE(shell::usersqry_sync(session, messages, dir().string(), dir().string(),
                                     {{1, 0}, {2, 3}, {3, 5}}, false));
    // The catalogue must be the current work area before `stergere` runs, because the first test
    // checks that this same area is selected again afterwards.
    ASSERT_TRUE(session.select("qrys"));
  }
  // Both folders are the temporary one, there is no level check, and the empty last member means
  // that no layouts are kept. A test changes the member it needs in its own copy.
  QueryRightsSetup setup() const { return {dir().string(), dir().string(), false, {}, {}}; }
  FormEnv env(int level) {
    FormEnv e;
    e.messages = &messages;
    e.user_level = level;
    return e;
  }
  // Gives the column's display text in row order, without the padding of fixed-width fields, so a
  // comparison checks the order of the rows as well as their content.
  static std::vector<std::string> column(grid::Pgfg& g, int col) {
    std::vector<std::string> out;
    for (int r = 0; r < g.model()->rowCount(); ++r) {
      out.push_back(g.model()->index(r, col).data().toString().trimmed().toStdString());
    }
    return out;
  }
  // user/cod -> ok, from the disk.
  std::map<std::string, bool> oks() {
    // A fresh session reads the table as it stands in the file, so a call made while the window is
    // open shows what a button has already written, not what the grid displays.
    rt::Session s;
    auto a = s.use(file("usersqry.dbf"));
    std::map<std::string, bool> out;
    (void)(*a)->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      // The name is stored padded to the field's width; trimmed, it gives keys such as "sef/1",
      // which the tests look up.
      out[std::string(rt::trim_blanks((*a)->value("name")->text())) + "/" +
          std::to_string((*a)->value("cod")->as_int())] = (*a)->value("ok")->logical();
      return true;
    });
    return out;
  }

  rt::Session session;
  lib::ScriptedMessages messages;
};

TEST_F(QueryRightsWindowTest, TheUsersFollowTheQueryAndHiddenQueriesShowOnlyWithAratatot) {
  // Set inside the callback and checked after `stergere`, so the test fails if no window of the
  // expected class came up.
  bool seen = false;
  test::when_modal_opens([&](QWidget& w) {
    auto* win = dynamic_cast<QueryRightsWindow*>(&w);
    ASSERT_NE(win, nullptr);
    seen = true;
    EXPECT_EQ(win->windowTitle().toStdString(), kQueryRightsCaption);
    grid::Pgfg& q = win->queries();
    grid::Pgfg& u = win->users();
    EXPECT_EQ(column(q, 0), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(u.tba().text().toStdString(), "Vanzari Lunar");
    // The users were appended as root, adm, sef; the alphabetical order shows that the grid
    // follows the order `name`. Row 2 is therefore sef in the checks below.
    EXPECT_EQ(column(u, 0), (std::vector<std::string>{"adm", "root", "sef"}));
    // sef (level 6) may not run a query of level 0 by default, and is grey.
    EXPECT_EQ(u.model()->value(2, 2).logical(), false);
    EXPECT_EQ(u.model()->index(2, 0).data(Qt::ForegroundRole).value<QColor>(),
              QColor(122, 122, 122));
    // Moving the current row is all it takes for the lower grid to follow. Row 1 is query 2 (level
    // 3), for which sef's default right is true, where query 1 gave false.
    q.grd1().setCurrentIndex(q.model()->index(1, 0));
    EXPECT_EQ(u.tba().text().toStdString(), "Stocuri Zilnic");
    EXPECT_EQ(u.model()->value(2, 2).logical(), true);
    // Must come before row 2 is selected: until hidden queries are shown the grid has two rows,
    // and query 3 has none.
    win->arata_tot().click();
    EXPECT_EQ(column(q, 0), (std::vector<std::string>{"1", "2", "3"}));
    q.grd1().setCurrentIndex(q.model()->index(2, 0));
    // The window closes with query 3 current, and that code is what `stergere` gives back below.
    win->button("cmd_ok").click();
  });
  QueryRightsSetup s = setup();
  s.userdir = dir().string();
  auto q_cod = stergere(env(1), session, s);
  ASSERT_TRUE(q_cod) << q_cod.error().message;
  EXPECT_TRUE(seen);
  EXPECT_EQ(*q_cod, 3);
  // Both grids kept their layouts in the user's folder.
  {
    rt::Session layouts;
    auto g = layouts.use(file("grdconfig.dbf"));
    ASSERT_TRUE(g) << g.error().message;
    // A set, because the check is about which grids saved a layout, not about how many rows each
    // one wrote.
    std::set<std::string> frames;
    (void)(*g)->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      frames.insert(std::string(rt::trim_blanks((*g)->value("form")->text())));
      return true;
    });
    EXPECT_EQ(frames, (std::set<std::string>{"stergere_q", "stergere_u"}));
  }
  // What `stergere` opened is closed again, while the caller's catalogue stays open and current.
  EXPECT_FALSE(session.used("usersqry"));
  EXPECT_TRUE(session.used("qrys"));
  EXPECT_EQ(session.current()->alias(), "QRYS");
}

TEST_F(QueryRightsWindowTest, TheBulkButtonsAreRootsOnlyAndTouchTheCurrentQueryOrAfterYesAll) {
  // Taken before any window opens, as the reference for both runs below.
  const auto defaults = oks();
  // Someone other than root: every bulk button disabled, the rights read only.
  test::when_modal_opens([&](QWidget& w) {
    auto& win = dynamic_cast<QueryRightsWindow&>(w);
    for (const char* b : {"cmd_implicit", "cmd_implicit_toate", "cmd_sterge_tot", "cmd_pune_tot"}) {
      EXPECT_FALSE(win.button(b).isEnabled()) << b;
      // Qt ignores click() on a disabled button. The comparison with `defaults` and the empty
      // question list after the run confirm that nothing was written or asked.
      win.button(b).click();
    }
    grid::GridModel& u = *win.users().model();
    EXPECT_FALSE(u.flags(u.index(0, 2)) & Qt::ItemIsUserCheckable);
    win.button("cmd_ok").click();
  });
  ASSERT_TRUE(stergere(env(2), session, setup()));
  EXPECT_EQ(oks(), defaults);
  EXPECT_TRUE(messages.texts("nuda").empty());

  test::when_modal_opens([&](QWidget& w) {
    auto& win = dynamic_cast<QueryRightsWindow&>(w);
    grid::GridModel& u = *win.users().model();
    EXPECT_TRUE(u.flags(u.index(0, 2)) & Qt::ItemIsUserCheckable);
    win.button("cmd_sterge_tot").click();  // query 1 only
    EXPECT_EQ(column(win.users(), 0).size(), 3u);
    auto now = oks();
    for (const char* user : {"adm", "root", "sef"}) {
      // Query 1 is refused for all three users, while the rights for query 2 must equal their
      // defaults, which shows that the button kept to the current query.
      EXPECT_FALSE(now.at(std::string(user) + "/1")) << user;
      EXPECT_EQ(now.at(std::string(user) + "/2"), defaults.at(std::string(user) + "/2"));
    }
    win.button("cmd_pune_tot").click();
    // sef/1 is false by default, so true here can come only from "cmd_pune_tot". It then serves as
    // the mark that a No leaves alone and a Yes resets.
    EXPECT_TRUE(oks().at("sef/1"));
    // The answer is queued before the click, because the question is asked and answered while
    // click() runs.
    messages.answer(lib::kNuda_Nu);
    win.button("cmd_implicit_toate").click();  // No: nothing changes
    EXPECT_TRUE(oks().at("sef/1"));
    messages.answer(lib::kNuda_Da);
    win.button("cmd_implicit_toate").click();
    EXPECT_EQ(oks(), defaults);
    win.button("cmd_ok").click();
  });
  ASSERT_TRUE(stergere(env(1), session, setup()));
  // Two questions in all: one answered No, one answered Yes. The other bulk buttons and the run as
  // a user of level 2 asked none.
  EXPECT_EQ(messages.texts("nuda"), (std::vector<std::string>{std::string(kImplicitAllQuestion),
                                                              std::string(kImplicitAllQuestion)}));
}

TEST_F(QueryRightsWindowTest, ARefusedOperationLevelOpensNothing) {
  QueryRightsSetup s = setup();
  s.policy = [] { return false; };
  auto q_cod = stergere(env(1), session, s);
  // A refusal is a successful result holding 0, not an error. No callback is registered, since no
  // window is expected.
  ASSERT_TRUE(q_cod);
  EXPECT_EQ(*q_cod, 0);
  EXPECT_FALSE(session.used("usersqry"));
}

}  // namespace
}  // namespace ui

/*
 * Drives a pick window with simulated clicks and keys over a small table in a temporary folder.
 * Tests that use pick() open it through br_fgw, which does not return until the window has closed,
 * so their actions are queued beforehand and must lead to a close. The others work on the window
 * directly and read its state. Two stub runners take the place of the database server by filling
 * the query cursor with known rows.
 */
#include "ui/grid/windows/pick_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QPushButton>

#include "lib/messages/scripted_messages.h"
#include "ui/grid/grid_widget/test_grid.h"

namespace grid {
namespace {

// Makes the query cursor with `rows` rows and counts the statements it ran.
class CountingRunner : public StatementRunner {
 public:
  explicit CountingRunner(rt::Session& s) : session_(s) {}
  rt::Status run(std::string_view, std::string_view cursor, const SqlParams&) override {
    ++runs;
    // A second run replaces the cursor instead of adding to it, so the count stays at `rows`.
    if (session_.used(cursor)) (void)session_.close(cursor);
    auto c = session_.create_cursor(cursor, "id N(7), denu C(20)");
    if (!c) return c.status();
    for (int i = 1; i <= rows; ++i) {
      rt::Status s = session_.insert_into(
          cursor, {{"id", rt::Value::numeric(i)}, {"denu", rt::Value::character("r")}});
      if (!s) return s;
    }
    return {};
  }
  bool has(std::string_view cursor) const override { return session_.used(cursor); }
  int runs = 0;
  int rows = 4;

 private:
  rt::Session& session_;
};

// A pick window that tells what its hooks were given.
class Pick : public Frmgw1 {
 public:
  using Frmgw1::Frmgw1;
  std::vector<int> rclicks;
  bool refuse_marks = false;
  void t_rclick(int column) override { rclicks.push_back(column); }
  bool deletif(int) override { return !refuse_marks; }
};

class PickWindowTest : public tst::TempDirTest {
 protected:
  // The application object comes first because widgets cannot be made without one; the table is
  // checked before `*a` is read.
  void SetUp() override {
    ui::test::app();
    session.settings().multilocks = true;
    path = file("art.dbf");
    test::make_articles(path, 12);
    auto a = session.use(path);
    ASSERT_TRUE(a) << a.error().message;
    area = *a;
    env.messages = &msgs;
    env.user_level = 2;
  }
  // The grid shows the table itself, with `id` as column 0 (60 wide) and `denu` as column 1; the
  // column numbers in the tests rest on this order. The query folder is the temporary one, so the
  // index file made by a header click lands there.
  std::unique_ptr<Pick> window() {
    auto w = std::make_unique<Pick>(env, session, hosts, "frmpick");
    w->resize(500, 360);
    w->query().set_folder(dir());
    w->grsource = "art";
    w->fillarray("", "id", "Id", 60);
    w->fillarray("", "denu", "Denumire", 140);
    return w;
  }
  // Shows the window through br_fgw and runs `act` on it once it is up.
  bool pick(Pick& w, std::function<void(Pick&)> act) {
    // The action must be queued before br_fgw starts its modal loop, since that call returns only
    // after the window has closed. `act` is copied into the closure, while `w` is held by
    // reference and outlives the call.
    ui::test::when_modal_opens([&w, act](QWidget&) {
      EXPECT_TRUE(QTest::qWaitForWindowActive(&w, 2000));
      act(w);
    });
    return br_fgw(w, "Alegeti un articol");
  }

  std::string path;
  rt::Session session;
  rt::WorkArea* area = nullptr;
  lib::ScriptedMessages msgs;
  ui::FormEnv env;
  HostRegistry hosts;
};

// x 20 lies inside the first column, which is 60 wide, and y 5 near the top of the first row.
void right_click(Pick& w) {
  QTest::mouseClick(w.grd1().viewport(), Qt::RightButton, {}, QPoint(20, 5));
}

TEST_F(PickWindowTest, BrFgwGivesTrueOnlyWhenTheUserChose) {
  struct Case {
    const char* name;
    std::function<void(Pick&)> before;  // settings before the window opens
    std::function<void(Pick&)> act;
    bool brok;
  };
  // A null `before` means no settings. `ok` starts false in a new window, so the false rows show
  // that cancelling leaves it alone.
  const std::vector<Case> cases = {
      {"Ok", nullptr, [](Pick& w) { w.cmg21().button(1)->click(); }, true},
      {"Renunta", nullptr, [](Pick& w) { w.cmg21().button(2)->click(); }, false},
      {"Esc", nullptr, [](Pick& w) { QTest::keyClick(&w.grd1(), Qt::Key_Escape); }, false},
      {"close button", nullptr, [](Pick& w) { w.button("cmdclose")->click(); }, false},
      {"right click", nullptr, right_click, true},
      {"Enter in a grid of whole rows",
       [](Pick& w) { w.grd1().setSelectionBehavior(QAbstractItemView::SelectRows); },
       [](Pick& w) { QTest::keyClick(&w.grd1(), Qt::Key_Return); }, true},
      {"Enter with close_on_enter", [](Pick& w) { w.close_on_enter = true; },
       [](Pick& w) { QTest::keyClick(&w.grd1(), Qt::Key_Return); }, true},
      {"Enter in a grid of cells", nullptr,
       [](Pick& w) {
         // Enter does nothing here, as the grid does not select whole rows and close_on_enter is
         // off, so the action must press "Renunta" itself or the modal loop would not end.
         QTest::keyClick(&w.grd1(), Qt::Key_Return);
         EXPECT_TRUE(w.isVisible());
         w.cmg21().button(2)->click();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = window();
    if (c.before) c.before(*w);
    EXPECT_EQ(pick(*w, c.act), c.brok);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->ok, c.brok);
    EXPECT_EQ(w->tba().text().toStdString(), "Alegeti un articol");
  }
}

TEST_F(PickWindowTest, WithNocloseOkAndRenuntaRunTheirCommandsAndTheWindowStays) {
  struct Case {
    const char* name;
    bool okcmd, renuntacmd;
    int button;  // pressed first
    bool stays;  // after it
    int ran;     // commands run
  };
  // Only "Renunta" without a command closes under `noclose`: ok_click() returns early whether or
  // not `okcmd` is set, while renunta_click() falls through to cmdclose().
  const std::vector<Case> cases = {
      {"Ok without a command", false, false, 1, true, 0},
      {"Ok with a command", true, false, 1, true, 1},
      {"Renunta with a command", false, true, 2, true, 1},
      {"Renunta without a command", false, false, 2, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = window();
    w->noclose = true;
    int ran = 0;
    if (c.okcmd) w->okcmd = [&] { ++ran; };
    if (c.renuntacmd) w->renuntacmd = [&] { ++ran; };
    bool stayed = false;
    const bool brok = pick(*w, [&](Pick& p) {
      p.cmg21().button(c.button)->click();
      // Read inside the action, since the window has closed in every case once pick() returns.
      stayed = p.isVisible();
      if (stayed) QTest::keyClick(&p.grd1(), Qt::Key_Escape);  // Esc still closes
    });
    EXPECT_EQ(stayed, c.stays);
    EXPECT_EQ(ran, c.ran);
    // No row gives true: with `noclose` set, "Ok" does not reach the line that sets `ok`.
    EXPECT_FALSE(brok);
    EXPECT_FALSE(w->ok);
  }
}

TEST_F(PickWindowTest, ARightClickWithNocloseOnRclickGoesToTheHookAndTheWindowStays) {
  auto w = window();
  w->noclose_on_rclick = true;
  bool stayed = false;
  const bool brok = pick(*w, [&](Pick& p) {
    // The current cell is in column 1 but the click lands over column 0; the hook is given the
    // current cell's column, hence the expected {1}.
    p.grd1().setCurrentIndex(p.model()->index(2, 1));
    right_click(p);
    stayed = p.isVisible();
    p.cmg21().button(2)->click();
  });
  EXPECT_TRUE(stayed);
  EXPECT_EQ(w->rclicks, (std::vector<int>{1}));
  EXPECT_FALSE(brok);
}

TEST_F(PickWindowTest, AnotherWindowBecomingActiveClosesItWithNoChoice) {
  auto w = window();
  w->close_on_deactivate = true;
  QWidget other;
  other.resize(100, 100);
  const bool brok = pick(*w, [&](Pick&) {
    // The action closes nothing itself; waiting here lets the deactivation reach event(), which
    // calls cmdclose() and leaves `ok` false.
    other.show();
    other.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&other, 2000));
  });
  EXPECT_FALSE(brok);
  EXPECT_FALSE(w->isVisible());
}

TEST_F(PickWindowTest, ADeletionMarkClickSetsWchEvenWhenTheMarkIsRefused) {
  auto w = window();
  w->nomousedelete = true;
  w->refuse_marks = true;
  ASSERT_TRUE(ui::test::show_active(*w));
  EXPECT_FALSE(w->wch);
  QHeaderView* rows = w->grd1().verticalHeader();
  // Header sections count from 0 and records from 1: section 1 is the second row, so record 2 is
  // the one read below.
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                    QPoint(3, rows->sectionViewportPosition(1) + rows->sectionSize(1) / 2));
  EXPECT_TRUE(w->wch);
  ASSERT_TRUE(area->go(2));
  EXPECT_FALSE(area->deleted());
  EXPECT_EQ(msgs.texts("ww").back(), "Stergere interzisa pt acest rand");
  // An edit in a cell sets it too; clearing the change flag leaves it set.
  auto fresh = window();
  ASSERT_TRUE(ui::test::show_active(*fresh));
  // set_ich(true) stands for the edit; `wch` has no path back to false through set_ich().
  fresh->set_ich(true);
  fresh->set_ich(false);
  EXPECT_TRUE(fresh->wch);
}

TEST_F(PickWindowTest, TheWaitDisplayHidesTheGridAndComesBack) {
  auto w = window();
  ASSERT_TRUE(ui::test::show_active(*w));
  w->showait();
  EXPECT_TRUE(w->img1().isVisible());
  EXPECT_FALSE(w->grd1().isVisible());
  // The leading space is added by showait() and is not part of kWaitText.
  EXPECT_EQ(msgs.status_line(), " Asteptati..");
  // With no override set overrideCursor() is null, so the arrow shape is compared and the check
  // fails without a crash.
  EXPECT_EQ(
      QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor,
      Qt::WaitCursor);
  // The picture stands in the middle, under the label's place.
  EXPECT_NEAR(w->img1().geometry().center().x(), w->width() / 2, 1);
  EXPECT_FALSE(w->lbl1().isVisible());
  w->showait(0);
  EXPECT_FALSE(w->img1().isVisible());
  EXPECT_TRUE(w->grd1().isVisible());
  EXPECT_EQ(msgs.status_line(), "");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PickWindowTest, TheQueryRunsOnceAtTheFirstActivationAndTheCounterShowsItsRows) {
  CountingRunner runner(session);
  auto w = window();
  w->runner = &runner;
  // Source type 3 makes the window read a query cursor, and count_rows() takes the counter from
  // it: 4 rows inserted, reccount() 4, `tbsrcc` shows 4.
  w->set_rstype(3);
  int seen_rows = 0;
  const bool brok = pick(*w, [&](Pick& p) {
    seen_rows = p.model() ? p.model()->rowCount() : -1;
    p.cmg21().button(1)->click();
  });
  EXPECT_TRUE(brok);
  EXPECT_EQ(runner.runs, 1);  // showing the window did not run it again
  EXPECT_EQ(seen_rows, 4);
  EXPECT_EQ(w->recc(), 4);
  EXPECT_EQ(w->tbsrcc().text().trimmed().toStdString(), "4");
  // The caller reads the chosen row from the window's cursor.
  EXPECT_TRUE(session.used("_frmpick"));
}

TEST_F(PickWindowTest, HeaderClicksAlwaysRunTheQuickOrder) {
  auto w = window();
  ASSERT_TRUE(ui::test::show_active(*w));
  QHeaderView* h = w->grd1().horizontalHeader();
  const QPoint at(h->sectionViewportPosition(1) + 10, 5);
  // Three clicks on one header walk the cycle: ascending, descending, then no order.
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(area->order(), "DENU");
  EXPECT_EQ(w->arrow(1), HeaderArrow::Up);
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(area->order(), "DENU_D");
  EXPECT_EQ(w->arrow(1), HeaderArrow::Down);
  EXPECT_TRUE(h->isSortIndicatorShown());
  EXPECT_EQ(h->sortIndicatorSection(), 1);
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(area->order(), "");
  EXPECT_EQ(w->arrow(1), HeaderArrow::None);
  EXPECT_FALSE(h->isSortIndicatorShown());
  EXPECT_TRUE(std::filesystem::exists(dir() / "frmpick_qord.cdx"));
}

// Makes the query cursor of runs of equal keys: a a b b b c, each row numbered 0.
class RunsRunner : public StatementRunner {
 public:
  explicit RunsRunner(rt::Session& s) : session_(s) {}
  rt::Status run(std::string_view, std::string_view cursor, const SqlParams&) override {
    if (session_.used(cursor)) (void)session_.close(cursor);
    auto c = session_.create_cursor(cursor, "k C(2), nr N(4)");
    if (!c) return c.status();
    for (const char* k : {"a", "a", "b", "b", "b", "c"}) {
      rt::Status s = session_.insert_into(
          cursor, {{"k", rt::Value::character(k)}, {"nr", rt::Value::numeric(0)}});
      if (!s) return s;
    }
    return {};
  }
  bool has(std::string_view cursor) const override { return session_.used(cursor); }

 private:
  rt::Session& session_;
};

// Which rows of the window's grid show in bold.
std::vector<bool> bold_rows(const Pick& w) {
  std::vector<bool> out;
  GridModel* m = w.model();
  // Without a model the empty result differs from the six expected flags, so the comparison fails
  // instead of crashing.
  if (m == nullptr) return out;
  for (int r = 0; r < m->rowCount(); ++r)
    out.push_back(m->index(r, 0).data(Qt::FontRole).value<QFont>().bold());
  return out;
}

TEST_F(PickWindowTest, RowNumbersBoldTheFirstRowOfEachRunAfterTheButtonOrEachFill) {
  // The keys a a b b b c start runs at rows 0, 2 and 5.
  const std::vector<bool> firsts = {true, false, true, false, false, true};
  const std::vector<bool> none(6, false);
  struct Case {
    const char* name;
    bool query;    // the grid shows the query cursor (numbered at each fill)
    bool enabled;  // nrg_enabled
    std::vector<bool> before, after;  // bold rows at activation, after the button
  };
  // In the query case numbering has already happened at the fill, so pressing the button changes
  // nothing; switched off, the button is hidden and not pressed.
  const std::vector<Case> cases = {
      {"alias grid, the button numbers", false, true, none, firsts},
      {"query grid, the fill numbers", true, true, firsts, firsts},
      {"switched off", false, false, none, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunsRunner runner(session);
    if (session.used("grp")) {
      ASSERT_TRUE(session.close("grp").is_ok());
    }
    ASSERT_TRUE(runner.run("", "grp", {}).is_ok());
    auto w = std::make_unique<Pick>(env, session, hosts, "frmpick");
    w->resize(500, 360);
    w->query().set_folder(dir());
    w->grsource = "grp";
    w->fillarray("", "k", "Cod", 60);
    w->fillarray("", "nr", "Nr", 60);
    lib::NRG n;
    n.fld = "k";
    // The numbering works on the cursor the grid shows: the window's own, named `_` plus the
    // window's name, or the alias `grp`.
    n.ali = c.query ? "_frmpick" : "grp";
    w->nrg.emplace(std::move(n));
    // Both members are set before opening because m2a() decides from them whether the button
    // shows.
    w->nrg_enabled = c.enabled;
    if (c.query) {
      w->runner = &runner;
      w->set_rstype(3);
    }
    std::vector<bool> before, after, refreshed;
    bool shown = false;
    pick(*w, [&](Pick& p) {
      before = bold_rows(p);
      shown = p.cmdnrg().isVisible();
      if (shown) p.cmdnrg().click();
      after = bold_rows(p);
      // A refresh rebuilds the columns: they come back numbered, not left plain.
      if (c.query) {
        p.dorefresh();
        refreshed = bold_rows(p);
      }
      p.cmg21().button(2)->click();
    });
    EXPECT_EQ(shown, c.enabled);
    EXPECT_EQ(before, c.before);
    EXPECT_EQ(after, c.after);
    if (c.query) {
      EXPECT_EQ(refreshed, c.after);
    }
  }
}

// The window is made but not shown, so the anchors checked here were recorded by then.
TEST_F(PickWindowTest, TheFormMapsTheAnchoringOfItsControlsWhenItIsMade) {
  auto w = window();
  const std::string grid = MapObj::path_of(&w->grd1());
  EXPECT_EQ(w->mapobj().saved("anchor", grid), QVariant(0));
  EXPECT_GT(w->mapobj().count("anchor"), 1u);
}

}  // namespace
}  // namespace grid

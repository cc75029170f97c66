// The lookup grid form's header filter, ordering, refresh control, wait display and insert
// mode, and the lookup box's placement, focus colours, path and mode chooser.
#include "ui/grid/lookups/lookup_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>
#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "runtime/value/ascii.h"
#include "ui/base/forms/frms.h"
#include "ui/grid/grid_widget/test_grid.h"
#include "ui/grid/lookups/ctbk_helpform.h"
#include "ui/grid/lookups/lookup_box.h"
#include "ui/grid/lookups/lookup_place.h"

namespace grid {
namespace {

// The fixture sets up a host form with a lookup box and the lookup form it opens, over a local
// table of 200 articles. The lookup starts as a table lookup; open_query turns it into a query
// lookup.
class LookupFormTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ui::test::app();
    session.settings().multilocks = true;
    path = file("art.dbf");
    test::make_articles(path, 200);
    auto a = session.use(path);
    ASSERT_TRUE(a) << a.error().message;
    area = *a;
    // The "denu" tag exists, but the order is set back to none, so tests start in record order and
    // see an order when the form sets one.
    rt::cdx::TagSpec tag;
    tag.expression = "denu";
    tag.tag = "denu";
    ASSERT_TRUE(area->index_on(tag));
    ASSERT_TRUE(area->set_order(""));
    env.messages = &msgs;
    env.user_level = 2;
    hosts.add("hostm", "kbri", [this](HostCall&) {
      ++kbri_calls;
      return true;
    });
    hosts.add("comtranz", "kbre", [this](HostCall&) {
      ++kbre_calls;
      return true;
    });
    // The host is added before the lookup and is thus the set's first form, which the test of the
    // shared lookup's host form relies on.
    set = std::make_unique<ui::Frms>(env);
    host = &set->add(std::make_unique<ui::Frm>(env));
    host->setObjectName("form1");
    host->set_kind(ui::Frm::Kind::Modeless);
    host->resize(400, 200);
    box = new Tbk(host);
    box->setObjectName("txtdenu");
    box->kform = "frmgkart";
    box->hostproc = "hostm";
    box->setGeometry(10, 10, 150, 24);
    auto lk = std::make_unique<FrmgK>(env, session, hosts, "frmgkart");
    lk->resize(300, 250);
    // qord_file() is built from the query's folder, so the quick-order file lands in the test's
    // temporary directory.
    lk->query().set_folder(dir());
    lk->grsource = "art";
    lk->fillarray("", "id", "Id", 60);
    lk->fillarray("", "denu", "Denumire", 140);
    lk->keres_ = 2;
    lookup = &set->add(std::move(lk));
    ASSERT_TRUE(ui::test::show_active(*host));
  }
  // The forms are destroyed here, while the session, messages and hosts they were given still
  // exist.
  void TearDown() override { set.reset(); }

  // -1 stands for a value that cannot be read, which no article's id matches.
  int current_id(rt::WorkArea* w) {
    auto v = w->value("id");
    return v ? static_cast<int>(v->number().to_int64()) : -1;
  }
  // Ask for this area again after each refill instead of keeping the pointer, since a new run of
  // the query may put another area behind the model.
  rt::WorkArea* shown() { return lookup->model() ? lookup->model()->area() : nullptr; }
  // Opens the lookup as a query lookup, on the grid's row `row` and column `column`.
  void open_query(int row, int column) {
    // The type has to be set before the box opens the lookup, because h1_dblclick does nothing for
    // a local lookup below type 3.
    lookup->set_rstype(3);
    box->right_click();
    ASSERT_TRUE(ui::test::show_active(*lookup));
    ASSERT_GT(lookup->model()->rowCount(), row);
    // The grid's current cell and the work area's pointer are set separately: the filter concerns
    // the cell, the kept code is read from the record.
    lookup->grd1().setCurrentIndex(lookup->model()->index(row, column));
    ASSERT_TRUE(lookup->model()->move_to(row));
  }

  std::string path;
  rt::Session session;
  rt::WorkArea* area = nullptr;
  lib::ScriptedMessages msgs;
  ui::FormEnv env;
  HostRegistry hosts;
  int kbri_calls = 0;
  int kbre_calls = 0;
  std::unique_ptr<ui::Frms> set;
  ui::Frm* host = nullptr;
  Tbk* box = nullptr;
  FrmgK* lookup = nullptr;
};

// A header double click (or Shift+Space) in a query lookup toggles the column's quick filter
// and runs the query again, the grid on the first row of the fresh result; the lookup stays
// open and hands nothing back.
TEST_F(LookupFormTest, AHeaderDoubleClickRunsTheQueryAgainWithoutClosing) {
  open_query(4, 1);
  rt::WorkArea* before = shown();
  // The top record's number is noted and the pointer put back on row 4. The two must differ, or
  // the check after the double click could not tell a move to the first row from no move.
  const int32_t first = before->recno();
  ASSERT_TRUE(before->go_top());
  const int32_t top = before->recno();
  ASSERT_TRUE(before->go(first));
  ASSERT_NE(first, top);
  msgs.clear();
  // The column has no filter yet, so `code` is left unevaluated and the fresh result opens on its
  // first row.
  lookup->h1_dblclick(1, "id");
  EXPECT_EQ(shown()->recno(), top);
  EXPECT_TRUE(lookup->isVisible());
  // The one row of that name is left; Shift+Space on it takes the filter off again.
  ASSERT_EQ(lookup->model()->rowCount(), 1);
  lookup->grd1().setCurrentIndex(lookup->model()->index(0, 1));
  ASSERT_TRUE(lookup->model()->move_to(0));
  // Messages are cleared so that the "ww" text checked below can only come from the run that the
  // key press starts.
  msgs.clear();
  QTest::keyClick(&lookup->grd1(), Qt::Key_Space, Qt::ShiftModifier);
  EXPECT_EQ(lookup->model()->rowCount(), 200);
  EXPECT_EQ(shown()->recno(), top);
  EXPECT_FALSE(msgs.texts("ww").empty());
  EXPECT_TRUE(lookup->isVisible());
  EXPECT_EQ(kbre_calls, 0);
  // Typed into the title box it is a blank of the search.
  QTest::keyClick(&lookup->grd1(), Qt::Key_A);
  ASSERT_TRUE(lookup->keresmode());
  lookup->tba().setFocus();
  QTest::keyClick(&lookup->tba(), Qt::Key_Space, Qt::ShiftModifier);
  EXPECT_EQ(lookup->tba().text().toStdString(), "a ");
}

// The header filter of a query lookup narrows the rows to the current cell's value, for a
// text, a number and a computed column (that one through HAVING); a second double click
// brings every row back, on the row of the code the user stood on.
TEST_F(LookupFormTest, AHeaderDoubleClickNarrowsAQueryLookupAndASecondOneBringsAllBack) {
  // These two follow the columns of SetUp, so "cant" is column 2 and the computed "dublu" column
  // 3.
  lookup->fillarray("", "cant", "Cant", 60);
  lookup->fillarray("<>", "cant*2", "dublu", 60);
  struct Case {
    const char* what;
    int column;
    int rows;  // of the 200 articles (quantity i % 100), matching article 5's cell
  };
  // Article 5 has a name of its own, so one row matches. Its quantity is 5, shared with article
  // 105 (105 % 100), so two rows match; doubled, both give 10 and again two rows match.
  const Case cases[] = {{"a text column", 1, 1}, {"a number column", 2, 2}, {"computed", 3, 2}};
  for (const Case& c : cases) {
    open_query(4, c.column);
    // The cell is copied before the filter runs, because row 4 may not exist in the narrowed
    // result.
    const rt::Value cell = lookup->model()->value(4, c.column);
    lookup->h1_dblclick(c.column, "id");
    EXPECT_EQ(lookup->model()->rowCount(), c.rows) << c.what << "\n" << lookup->query_statement();
    for (int r = 0; r < lookup->model()->rowCount(); ++r) {
      EXPECT_TRUE(lookup->model()->value(r, c.column).identical(cell)) << c.what << " row " << r;
    }
    EXPECT_EQ(lookup->query_statement().find("art5"), std::string::npos) << "the value is bound";
    // Where two rows match, the last one is not the first row of the result, so coming back to it
    // proves that the code was located and not merely the top taken.
    const int last = lookup->model()->rowCount() - 1;
    lookup->grd1().setCurrentIndex(lookup->model()->index(last, c.column));
    ASSERT_TRUE(lookup->model()->move_to(last));
    const int kept = current_id(shown());
    lookup->h1_dblclick(c.column, "id");
    EXPECT_EQ(lookup->model()->rowCount(), 200) << c.what;
    EXPECT_EQ(current_id(shown()), kept) << c.what;
    EXPECT_TRUE(lookup->columns()[static_cast<size_t>(c.column)].flt_op.empty()) << c.what;
    // The filter is off again by now, so the next case opens on all 200 rows.
    lookup->cmdclose();
  }
}

// The filter lives as long as the form: a refresh and the next opening fill the lookup with
// it again, its header still showing it.
TEST_F(LookupFormTest, TheHeaderFilterSurvivesARefreshAndTheNextOpening) {
  lookup->fillarray("", "cant", "Cant", 60);
  open_query(4, 2);
  lookup->h1_dblclick(2);
  ASSERT_EQ(lookup->model()->rowCount(), 2);
  // A filtered column's header has a second line, so the line break serves as the sign that the
  // filter shows.
  const std::string header = lookup->model()->column(2).header;
  ASSERT_NE(header.find('\n'), std::string::npos);
  // The rows, the column's operator and the header are checked together, since a refill could keep
  // the filter in the statement and lose it from the display, or the other way round.
  const auto still_filtered = [&](const char* after) {
    EXPECT_EQ(lookup->model()->rowCount(), 2) << after;
    EXPECT_EQ(lookup->columns()[2].flt_op, "=") << after;
    EXPECT_EQ(lookup->model()->column(2).header, header) << after;
  };
  lookup->refresh_click();
  still_filtered("a refresh");
  lookup->cmdclose();
  box->right_click();
  ASSERT_TRUE(ui::test::show_active(*lookup));
  still_filtered("the next opening");
  lookup->grd1().setCurrentIndex(lookup->model()->index(0, 2));
  // No code is passed, so the full result comes back without a search for a kept row.
  lookup->h1_dblclick(2);
  EXPECT_EQ(lookup->model()->rowCount(), 200);
  EXPECT_EQ(lookup->model()->column(2).header.find('\n'), std::string::npos);
}

// The two refusals differ: a table lookup returns without a word because its type is below 3,
// while a column in notoggle_list gets a message.
TEST_F(LookupFormTest, TheHeaderFilterIsRefusedWhereItDoesNotApply) {
  struct Case {
    const char* what;
    bool query;
    std::string notoggle;
    bool told;
  };
  const Case cases[] = {{"a table lookup", false, "", false},
                        {"a column in notoggle_list", true, ",Denumire,", true}};
  // The table lookup has to run first: open_query sets type 3 and nothing here sets it back.
  for (const Case& c : cases) {
    lookup->notoggle_list = c.notoggle;
    if (c.query) {
      open_query(4, 1);
    } else {
      box->right_click();
      lookup->grd1().setCurrentIndex(lookup->model()->index(4, 1));
    }
    const int rows = lookup->model()->rowCount();
    msgs.clear();
    lookup->h1_dblclick(1);
    EXPECT_EQ(lookup->model()->rowCount(), rows) << c.what;
    EXPECT_TRUE(lookup->columns()[1].flt_op.empty()) << c.what;
    // The text is compared from its start, so anything the message display adds after it does not
    // matter.
    EXPECT_EQ(
        !msgs.texts("ww").empty() &&
            msgs.texts("ww").back().rfind("Nu se aplica filtru rapid la aceasta coloana", 0) == 0,
        c.told)
        << c.what;
    lookup->cmdclose();
  }
}

// Header clicks cycle ascending, descending and none through tags the form builds in its
// quick-order file; the row stays the one the user stood on.
TEST_F(LookupFormTest, HeaderClicksOrderThroughTheQuickOrderFile) {
  // Both settings are made before the box opens the lookup. Without hclick_quickorder, or with the
  // column not marked `hclick`, the click would go to the base form's handler.
  lookup->hclick_list = ",id,";
  lookup->hclick_quickorder = true;
  box->right_click();
  // A table lookup shows `area` itself, so the test can move the pointer there and read the
  // resulting order from it.
  ASSERT_TRUE(area->go(37));
  ASSERT_TRUE(lookup->columns()[0].hclick);
  struct Step {
    const char* order;
    HeaderArrow arrow;
  };
  // Three clicks make the full cycle: the tag "ID" upwards, a second tag "ID_D" downwards, then no
  // order and no arrow. Record 37 must stay current at each step.
  const Step steps[] = {
      {"ID", HeaderArrow::Up}, {"ID_D", HeaderArrow::Down}, {"", HeaderArrow::None}};
  for (const Step& s : steps) {
    lookup->hclickm(0);
    EXPECT_TRUE(rt::ascii_iequal(area->order(), s.order)) << s.order << " " << area->order();
    EXPECT_EQ(lookup->arrow(0), s.arrow) << s.order;
    EXPECT_EQ(current_id(area), 37) << s.order;
  }
  EXPECT_TRUE(std::filesystem::exists(lookup->qord_file()));
}

// The refusal comes before the buffering is changed or a tag built, so the first attempt must
// leave no "cant" tag behind.
TEST_F(LookupFormTest, IndeonRefusesATableBufferedSourceWithUnsavedChanges) {
  const auto idx = std::filesystem::path(dir()) / "extra.cdx";
  ASSERT_TRUE(area->set_buffering(rt::Buffering::OptimisticTable));
  ASSERT_TRUE(area->go(3));
  ASSERT_TRUE(area->replace({{"cant", rt::Value::numeric(9)}}));
  EXPECT_FALSE(lookup->indeon("art", "cant", "cant", idx));
  EXPECT_EQ(msgs.texts("ww").back(), "Nu se creaza index cu modificari neoperate.");
  EXPECT_FALSE(QuickOrder::tagex(*area, "cant"));
  // Once the change is written, the same area can be indexed. The last check shows that table
  // buffering is back after indeon switched to row buffering for the build.
  ASSERT_TRUE(area->tableupdate(1));
  EXPECT_TRUE(lookup->indeon("art", "cant", "cantd", idx, "desc"));
  EXPECT_TRUE(QuickOrder::tagex(*area, "cantd"));
  EXPECT_EQ(area->buffering(), rt::Buffering::OptimisticTable);
}

// `ciexpr` decides: empty at first, so "denu" is accepted; then it holds "denu" and refuses "id";
// with `forced` the new order replaces it.
TEST_F(LookupFormTest, IndexOrdersTheQueryCursorOnlyWhileItHasNoOrderUnlessForced) {
  open_query(0, 0);
  rt::cdx::TagSpec by_name{"denu", "denu", {}, {}, false, false, false};
  EXPECT_TRUE(lookup->index(by_name, false));
  EXPECT_TRUE(rt::ascii_iequal(lookup->query().state.ciexpr, "denu"));
  rt::cdx::TagSpec by_id{"id", "id", {}, {}, false, false, false};
  EXPECT_FALSE(lookup->index(by_id, false));
  EXPECT_TRUE(rt::ascii_iequal(lookup->query().state.ciexpr, "denu"));
  EXPECT_TRUE(lookup->index(by_id, true));
  EXPECT_TRUE(rt::ascii_iequal(lookup->query().state.ciexpr, "id"));
}

// The refresh button's right click switches norefresh: its picture, the host container's
// label and the refresh timer follow.
TEST_F(LookupFormTest, TheRefreshButtonsRightClickStopsAndStartsTheRefresh) {
  // The plain `box` has no container, so a Ctbk is needed here: set_norefresh colours the label of
  // the container that holds the host box.
  Ctbk* c = new Ctbk(host);
  c->setObjectName("ctbkCli");
  c->tb1->kform = "frmgkart";
  c->tb1->hostproc = "hostm";
  c->setGeometry(10, 90, 200, 24);
  // The time is in seconds, and set_norefresh multiplies it by 1000, hence the interval of 2000
  // below. At 0 the timer would be left alone.
  lookup->refreshtime = 2;
  c->tb1->right_click();
  QToolButton* b = lookup->button("CmdRefresh");
  ASSERT_FALSE(lookup->norefresh);
  lookup->refresh_rclick();
  EXPECT_TRUE(lookup->norefresh);
  EXPECT_EQ(b->property("picture").toString(), "norefresh");
  EXPECT_TRUE(c->lbl1->autoFillBackground());
  EXPECT_FALSE(lookup->timer()->isActive());
  lookup->refresh_rclick();
  EXPECT_FALSE(lookup->norefresh);
  EXPECT_EQ(b->property("picture").toString(), "refresh");
  EXPECT_FALSE(c->lbl1->autoFillBackground());
  EXPECT_TRUE(lookup->timer()->isActive());
  EXPECT_EQ(lookup->timer()->interval(), 2000);
  // A closed lookup does not refresh behind the window.
  lookup->cmdclose();
  // After the close norefresh is still off, yet the timer must stay stopped, because set_norefresh
  // starts it only for a visible form.
  c->set_mode(1);
  EXPECT_FALSE(lookup->norefresh);
  EXPECT_FALSE(lookup->timer()->isActive());
}

// On local tables the refresh button reads the rows again and comes back to the record.
TEST_F(LookupFormTest, TheRefreshButtonReadsTheRowsAgainOnTheSameRecord) {
  // Row 10 is away from the top, so a refresh that merely went to the first row would fail the
  // check on the record number.
  open_query(10, 0);
  rt::WorkArea* cursor = shown();
  const int32_t at = cursor->recno();
  // The row is added to the source table, not to the query's cursor, so the lookup can count 201
  // rows only after the query has run again.
  ASSERT_TRUE(area->append_blank());
  ASSERT_TRUE(area->replace({{"id", rt::Value::numeric(201)}}));
  lookup->button("CmdRefresh")->click();
  EXPECT_EQ(lookup->model()->rowCount(), 201);
  EXPECT_EQ(shown()->recno(), at);
  EXPECT_TRUE(lookup->grd1().hasFocus());
}

// The wait display has to undo all it did: picture, label, grid and mouse pointer. Ending it also
// switches plain_activate on, which is why the test turns it off first.
TEST_F(LookupFormTest, TheWaitDisplayHidesTheGridUntilItEnds) {
  lookup->show();
  lookup->showait();
  EXPECT_TRUE(lookup->waiting());
  EXPECT_FALSE(lookup->img1().isHidden());
  EXPECT_EQ(lookup->lbl_wait().isHidden(), lookup->rdwh());
  EXPECT_TRUE(lookup->grd1().isHidden());
  EXPECT_EQ(lookup->cursor().shape(), Qt::WaitCursor);
  EXPECT_EQ(msgs.texts("ww").back(), "asteptati..");
  lookup->plain_activate = false;
  lookup->showait(0);
  EXPECT_TRUE(lookup->img1().isHidden());
  EXPECT_TRUE(lookup->lbl_wait().isHidden());
  EXPECT_FALSE(lookup->grd1().isHidden());
  EXPECT_TRUE(lookup->plain_activate);
  EXPECT_EQ(lookup->cursor().shape(), Qt::ArrowCursor);
  // noshowait: nothing at all.
  lookup->noshowait = true;
  lookup->showait();
  EXPECT_FALSE(lookup->waiting());
  EXPECT_FALSE(lookup->grd1().isHidden());
}

// Typing in mode 3 switches insert mode on; losing activation puts the former mode back, and
// while it is off the title box overwrites.
TEST_F(LookupFormTest, ModeThreeTypingSwitchesInsertModeOnUntilTheFormLosesActivation) {
  lookup->keres_ = 3;
  lookup->insmode = false;
  // The box's text is the start of the search: the typed 2 is added to "art1" and gives "art12"
  // instead of replacing it.
  box->setText("art1");
  box->right_click();
  ASSERT_TRUE(ui::test::show_active(*lookup));
  lookup->grd1().setFocus();
  QTest::keyClick(&lookup->grd1(), Qt::Key_2);
  EXPECT_TRUE(lookup->insmode);
  EXPECT_EQ(lookup->tba().text().toStdString(), "art12");
  // With insert mode off, the B typed at position 0 takes the place of the "a", so "art12" becomes
  // "brt12" and keeps its length.
  lookup->insmode = false;
  lookup->tba().setCursorPosition(0);
  QTest::keyClick(&lookup->tba(), Qt::Key_B);
  EXPECT_EQ(lookup->tba().text().toStdString(), "brt12");
  // Insert mode is switched on by hand again, so that lost_activation has something to put back to
  // the former "off".
  lookup->insmode = true;
  lookup->lost_activation();
  EXPECT_FALSE(lookup->insmode);
}

// The title bar names the list by its title at every opening, also after the user typed a
// search into the title box.
TEST_F(LookupFormTest, TheTitleBarNamesTheListNotTheSearchTyped) {
  lookup->tba().setText("ARTICOLE");
  box->right_click();
  ASSERT_TRUE(ui::test::show_active(*lookup));
  EXPECT_EQ(lookup->windowTitle().toStdString(), "ARTICOLE");
  lookup->grd1().setFocus();
  // The typed letter replaces "ARTICOLE" in the title box, so the next opening cannot take the
  // list's title from whatever stands there.
  QTest::keyClick(&lookup->grd1(), Qt::Key_A);
  ASSERT_TRUE(lookup->keresmode());
  ASSERT_EQ(lookup->tba().text().toStdString(), "a");
  lookup->hide();
  box->right_click();
  ASSERT_TRUE(ui::test::show_active(*lookup));
  EXPECT_EQ(lookup->windowTitle().toStdString(), "ARTICOLE");
}

// A lookup hidden by its program (not closed by the user) closes once and hands back once.
TEST_F(LookupFormTest, ALookupHiddenFromOutsideClosesOnce) {
  int kbrs_calls = 0;
  hosts.add("comtranz", "kbrs", [&](HostCall&) {
    ++kbrs_calls;
    return true;
  });
  box->setText("art1");
  box->right_click();
  ASSERT_TRUE(ui::test::show_active(*lookup));
  lookup->hide();
  // Pending events are run before counting, so that a second close still waiting in the queue
  // would show up as a second call.
  QApplication::processEvents();
  EXPECT_TRUE(lookup->isHidden());
  EXPECT_EQ(kbrs_calls, 1);
  EXPECT_TRUE(lookup->status.empty());
}

// Qt keeps the pages of a tab widget inside an internal stacked widget. That widget must not
// appear in the path, which goes from "pgftr" straight to "Page2"; kbri_name() keeps just the
// container and its box.
TEST_F(LookupFormTest, TheBoxInAPageFrameIsKnownByItsPath) {
  auto* pgf = new QTabWidget(host);
  pgf->setObjectName("pgftr");
  pgf->addTab(new QWidget, "1");
  auto* page2 = new QWidget;
  page2->setObjectName("Page2");
  pgf->addTab(page2, "2");
  pgf->setGeometry(0, 40, 380, 150);
  Ctbk* c = new Ctbk(page2);
  c->setObjectName("ctbkCli");
  c->tb1->kform = "frmgkart";
  c->tb1->hostproc = "hostm";
  c->setGeometry(5, 5, 200, 24);
  // The second page is made current so that the box on it is shown when it is clicked.
  pgf->setCurrentIndex(1);
  QApplication::processEvents();
  c->tb1->right_click();
  EXPECT_EQ(lookup->hostobj, "pgftr.Page2.ctbkCli.Tb1");
  EXPECT_EQ(c->tb1->kbri_name(), "ctbkCli.Tb1");
}

// A box with its own host form leaves the shared lookup bound to it; the next box without
// one binds it to the designed host form again, or to its form set's first form.
TEST_F(LookupFormTest, ABoxWithoutAHostFormBindsTheSharedLookupBackToItsDesignedForm) {
  auto* other = new Tbk(host);
  other->setObjectName("txtcod");
  other->kform = "frmgkart";
  other->hostproc = "hostm";
  other->hostform = "frmcard";
  other->right_click();
  EXPECT_EQ(lookup->hostform, "frmcard");
  lookup->cmdclose();
  box->right_click();
  EXPECT_EQ(lookup->hostform, "form1");
  lookup->cmdclose();
  // After the renaming no form is called "form1" any more, so the binding falls to the set's first
  // form under its new name.
  host->setObjectName("frmmain");
  box->right_click();
  EXPECT_EQ(lookup->hostform, "frmmain");
}

// The focus colour is the box's own background with 30 added to each part: 240 + 30 stops at 255,
// 100 becomes 130 and 10 becomes 40. Losing the focus must bring back the exact colour and not
// subtract 30, which would give 225 for red.
TEST_F(LookupFormTest, TheBoxTakesItsFocusColours) {
  auto* b = new Tbk(host);
  b->setGeometry(10, 150, 100, 24);
  QPalette p = b->palette();
  p.setColor(QPalette::Base, QColor(240, 100, 10));
  b->setPalette(p);
  b->show();
  b->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(b->hasFocus());
  EXPECT_EQ(b->palette().color(QPalette::Base), QColor(255, 130, 40));
  box->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(b->palette().color(QPalette::Base), QColor(240, 100, 10));
}

// The chooser must open with the focus on the current mode's button, here 1, and the button
// clicked must become the container's mode and give its label the matching colour.
TEST_F(LookupFormTest, TheModeChooserSetsTheContainersMode) {
  Ctbk* c = new Ctbk(host);
  c->setGeometry(10, 90, 200, 24);
  c->set_mode(1);
  EXPECT_EQ(c->lbl1->palette().color(QPalette::WindowText), CtbkHelpform::mode_color(1));
  bool focused = false;
  // The chooser is modal and holds up sendEvent until it closes, so what is to happen inside it
  // has to be registered before the event is sent.
  ui::test::when_modal_opens([&](QWidget& w) {
    auto& chooser = static_cast<CtbkHelpform&>(w);
    focused = chooser.cmd(1).hasFocus();
    chooser.cmd(3).click();
  });
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2),
                          c->lbl1->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(c->lbl1, &click);
  EXPECT_TRUE(focused);
  EXPECT_EQ(c->mode(), 3);
  EXPECT_FALSE(c->helpform().isVisible());
  EXPECT_EQ(c->lbl1->palette().color(QPalette::WindowText), CtbkHelpform::mode_color(3));
}

// Editing (mode 0) gives the title box its editing colour and leaves the highlight alone
// with highlightfix.
TEST_F(LookupFormTest, EditingColoursTheTitleBoxAndHighlightfixKeepsTheHighlight) {
  lookup->highlightfix = true;
  box->right_click();
  ASSERT_TRUE(ui::test::show_active(*lookup));
  // The selection behaviour is noted before Ctrl+Enter switches to mode 0, since highlightfix
  // promises that it stays the same.
  const auto behaviour = lookup->grd1().selectionBehavior();
  QTest::keyClick(&lookup->grd1(), Qt::Key_Return, Qt::ControlModifier);
  ASSERT_EQ(lookup->keres(), 0);
  // The colour is read from the disabled group of the palette, not from the active one.
  EXPECT_EQ(lookup->tba().palette().color(QPalette::Disabled, QPalette::Base),
            QColor(102, 151, 181));
  EXPECT_EQ(lookup->grd1().selectionBehavior(), behaviour);
}

// The base case works out as x = 100 + 20 + 200/2 - 300/2 = 70, the box's middle over the
// lookup's, and y = 50 + 30 + 24 + 25 = 129, just below the box with `hth` added.
TEST(LookupPlace, TheLookupOpensCentredUnderItsBoxWithinTheScreen) {
  struct Case {
    const char* what;
    LookupPlaceInput in;
    QRect want;
    // An empty value means the host form keeps its height; a number is the height it has to be
    // given.
    std::optional<int> host_height;
  };
  auto base = [] {
    LookupPlaceInput in;
    in.screen = QRect(0, 0, 1000, 800);
    in.host = QRect(100, 50, 500, 400);
    in.box = QPoint(20, 30);
    in.box_size = QSize(200, 24);
    in.lookup = QSize(300, 250);
    in.hth = 25;
    return in;
  };
  Case cases[] = {
      {"centred under the box", base(), QRect(70, 129, 300, 250), {}},
      {"moved left to end at the screen's edge", base(), QRect(700, 129, 300, 250), {}},
      {"never left of 0", base(), QRect(0, 129, 300, 250), {}},
      {"full width", base(), QRect(0, 129, 300, 250), {}},
      {"full height", base(), QRect(70, 129, 300, 666), {}},
      {"in a grid: below the host form", base(), QRect(70, 499, 300, 250), {}},
      {"in a grid of a desktop form reaching low", base(), QRect(70, 649, 300, 250), 550},
  };
  // The changes go by index, so each must match its place in the list. With the box at 800 the
  // centred x would be 850 and the right edge 1150; on a screen 1000 wide it becomes 1000 - 300 =
  // 700.
  cases[1].in.box = QPoint(800, 30);
  // Here the centred x is -200 + 20 + 100 - 150 = -230, which is raised to 0.
  cases[2].in.host = QRect(-200, 50, 500, 400);
  cases[3].in.fullwidth = true;
  // Full height changes the height alone: from 129 down, 666 ends at 795, five short of the
  // screen's 800.
  cases[4].in.fullheight = true;
  // For a box in a grid the lookup clears the whole host form, whose lower edge is at 450, instead
  // of the box.
  cases[5].in.in_grid = true;
  cases[6].in.in_grid = true;
  cases[6].in.host_floats = true;
  // This host would reach down to 750. It is cut to a height of 550, ending at 600, and the
  // lookup's top at 649 lies below that new edge.
  cases[6].in.host = QRect(100, 50, 500, 700);
  for (const Case& c : cases) {
    const LookupPlace at = lookup_place(c.in);
    EXPECT_EQ(at.lookup, c.want) << c.what;
    EXPECT_EQ(at.host_height, c.host_height) << c.what;
  }
}

// The kind is 2 for a normal title bar, 1 for a tool window's and 0 for none, whether the window
// is frameless or the form is embedded in another widget.
TEST(LookupBoxHth, TheCaptionKindOfTheHostForm) {
  ui::test::app();
  struct Case {
    const char* what;
    Qt::WindowFlags flags;
    bool child;
    int kind;
  };
  const Case cases[] = {
      {"a window with a title bar", Qt::Window, false, 2},
      {"a tool window", Qt::Tool, false, 1},
      {"a window without a title bar", Qt::Window | Qt::FramelessWindowHint, false, 0},
      {"a form inside the main window", Qt::Widget, true, 0}};
  // `main` is declared outside the loop so that it outlives the child placed in it.
  QWidget main;
  for (const Case& c : cases) {
    QWidget w(c.child ? &main : nullptr, c.flags);
    EXPECT_EQ(Tbk::caption_kind(w), c.kind) << c.what;
  }
}

TEST_F(LookupFormTest, ABoxInAGridIsKnownByTheGridAndItsColumn) {
  auto* g = new Grid(host);
  g->setGeometry(0, 40, 300, 150);
  // The cell's parent is the grid's viewport and not the grid itself, so in_grid() has to find the
  // grid one level further up.
  auto* cell = new Tbk(g->viewport());
  cell->setObjectName("Text1");
  EXPECT_TRUE(cell->in_grid());
  EXPECT_FALSE(box->in_grid());
  EXPECT_EQ(cell->host_path(), "grd1.column1.Text1");
}

// A table column drops its alias and orders on the field. A computed "<>" column orders on its
// expression with the caption as tag. A "<[" column orders on its caption, because its sum is
// already a column of the result.
TEST(LookupOrderKey, ByTheKindOfColumn) {
  struct Case {
    ColumnRow declared;
    std::string tag, expression;
  };
  const Case cases[] = {
      {{"art", "art.denu", "Denumire", 100, false, {}, {}}, "DENU", "denu"},
      {{"<>", "cant*pret", "Valoare", 80, false, {}, {}}, "VALOARE", "cant*pret"},
      {{"<[", "sum(st.stoc)", "stoctotal", 80, false, {}, {}}, "STOCTOTAL", "stoctotal"},
      {{"<[", "sum(st.stoc)", "stocdisponibil", 80, false, {}, {}}, "STOCDISPON", "stocdisponibil"},
  };
  for (const Case& c : cases) {
    const QuickOrderKey k = lookup_order_key(c.declared);
    EXPECT_EQ(k.tag, c.tag) << c.declared.caption;
    EXPECT_EQ(k.expression, c.expression) << c.declared.caption;
  }
}

// Each part is limited by itself: 240 + 30 and 255 + 30 stop at 255, 225 + 30 reaches 255 exactly,
// and 10 + 30 gives a plain 40.
TEST(LookupBoxColours, AnOffsetColourStaysWithinItsRange) {
  EXPECT_EQ(Tbk::add_offset(QColor(240, 100, 0), 30), QColor(255, 130, 30));
  EXPECT_EQ(Tbk::add_offset(QColor(10, 255, 225), 30), QColor(40, 255, 255));
}

}  // namespace
}  // namespace grid

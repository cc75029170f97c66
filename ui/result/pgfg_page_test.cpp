/*
 * Drives the page and the frame it is bound to by sending key, focus and mouse events straight to
 * the widgets of a form that is never shown. SetUp builds a table of three articles, a frame with
 * two columns over it and then the page. The tests read the outcome back from the widgets, from
 * the session's work area and from the scripted messages.
 */
#include "ui/result/pgfg_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>

#include "lib/messages/scripted_messages.h"
#include "runtime/dbf/table.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/page_frame_grid/pgfg_edit.h"

namespace ui {
namespace {

using rt::Value;

// A frame that counts the runs of its Ins and on_cins handlers; its Ins appends an article.
class CountingPgfg : public grid::Pgfg {
 public:
  CountingPgfg(rt::Session& session, lib::Messages* messages, std::string name, QWidget* parent)
      : grid::Pgfg(session, messages, std::move(name), parent), session_(session) {}
  // Adds a row through the session, so a test can tell from the row count that the frame re-read
  // its rows after the handler ran.
  void on_ins() override {
    ++ins;
    ASSERT_TRUE(session_.insert_into("tran", {{"artnr", Value::character("cui")}}));
  }
  void on_cins() override { ++cins; }
  int ins = 0, cins = 0;

 private:
  rt::Session& session_;
};

class PgfgPageTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    tst::TempDirTest::SetUp();
    ui::test::app();
    auto t = rt::dbf::Table::create(file("tran.dbf"), {{"artnr", 'C', 10, 0}, {"cant", 'N', 8, 2}});
    ASSERT_TRUE(t) << t.error().message;
    // Releases the table just created before the session opens the same file.
    t->reset();
    ASSERT_TRUE(session.use(file("tran.dbf")));
    for (const char* a : {"surub", "piulita", "saiba"})
      ASSERT_TRUE(session.insert_into("tran", {{"artnr", Value::character(a)}}));
    form = std::make_unique<QWidget>();
    form->resize(640, 400);
    // The form owns the frame and the frame owns the page, so the raw pointers g and page are not
    // deleted here.
    g = new CountingPgfg(session, &msgs, "pg1", form.get());
    g->setGeometry(0, 0, 600, 300);
    // The source and the columns are set before init(); the model is checked after activate().
    g->grsource = "tran";
    g->fillarray("", "artnr", "artnr", 80);
    g->fillarray("", "cant", "cant", 60);
    g->init();
    page = new PgfgPage(*g);
    g->activate();
    ASSERT_NE(g->model(), nullptr);
  }

  void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, k, mods);
    QApplication::sendEvent(&g->grd1(), &e);
  }
  void focus(QWidget& w, bool in, Qt::FocusReason reason = Qt::OtherFocusReason) {
    QFocusEvent e(in ? QEvent::FocusIn : QEvent::FocusOut, reason);
    QApplication::sendEvent(&w, &e);
  }
  // Reads the mark from the work area, so it first moves the record pointer to the row and leaves
  // it there.
  bool deleted(int row) {
    EXPECT_TRUE(g->model()->move_to(row));
    return session.area("tran")->deleted();
  }

  // The session and the messages are declared before the form so that they are destroyed after it:
  // the frame under the form was given both.
  rt::Session session;
  lib::ScriptedMessages msgs;
  std::unique_ptr<QWidget> form;
  CountingPgfg* g = nullptr;
  PgfgPage* page = nullptr;
};

TEST_F(PgfgPageTest, TheDeletionMarkIsClickedOnlyWithoutNomousedelete) {
  struct Case {
    bool nomousedelete;
    bool marked_after;
    size_t messages;
  };
  // The refused case comes first, while row 1 is still unmarked; the second case leaves the mark
  // on.
  for (const Case c : {Case{true, false, 1}, Case{false, true, 0}}) {
    SCOPED_TRACE(c.nomousedelete);
    msgs.clear();
    g->nomousedelete = c.nomousedelete;
    Q_EMIT g->grd1().verticalHeader()->sectionClicked(1);
    EXPECT_EQ(deleted(1), c.marked_after);
    ASSERT_EQ(msgs.texts("ww").size(), c.messages);
    if (c.messages > 0) {
      EXPECT_EQ(msgs.texts("ww")[0], grid::kMarkOnlyWithCtrlT);
    }
  }
}

TEST_F(PgfgPageTest, TheTitleBoxShowsTheGridTipOnlyWhileTheGridHasTheFocus) {
  g->grd1().setToolTip("Articole Comandate");
  const QColor selected(10, 200, 10);
  g->selcolor = selected;
  // The focus arrives twice to show that the tip is not appended to the title a second time.
  for (int i = 0; i < 2; ++i) focus(g->grd1(), true);
  EXPECT_EQ(g->tba().text(), "--- (articole comandate)");
  EXPECT_EQ(g->tba().palette().color(QPalette::Disabled, QPalette::Base), selected);
  focus(g->grd1(), false);
  EXPECT_EQ(g->tba().text(), "---");
  EXPECT_EQ(g->tba().palette().color(QPalette::Disabled, QPalette::Base), g->notselcolor);
  // An empty tip adds no brackets to the title, yet the box still takes the selected colour.
  g->grd1().setToolTip("");
  focus(g->grd1(), true);
  EXPECT_EQ(g->tba().text(), "---");
  EXPECT_EQ(g->tba().palette().color(QPalette::Disabled, QPalette::Base), selected);
}

TEST_F(PgfgPageTest, AMoveRecordsTheColumnLeftAndForgetsTheQueryPosition) {
  g->grd1().setCurrentIndex(g->model()->index(0, 1));
  g->glastcol_seltext = "old";
  g->set_doqpr_ok(true);
  g->grd1().setCurrentIndex(g->model()->index(0, 0));
  // The recorded column counts from 1, so leaving model column 1 gives 2.
  EXPECT_EQ(g->glastcol_activecolumn, 2);
  EXPECT_EQ(g->glastcol_seltext, "old");  // no cell editor was open: the text stays
  EXPECT_FALSE(g->doqpr_ok());

  g->grd1().nobr = true;  // a move to another row is refused, one along the row is not
  g->set_doqpr_ok(true);
  g->grd1().setCurrentIndex(g->model()->index(2, 0));
  EXPECT_EQ(g->grd1().currentIndex().row(), 0);
  // The refused move leaves the flag set; the allowed one along the row clears it.
  EXPECT_TRUE(g->doqpr_ok());
  g->grd1().setCurrentIndex(g->model()->index(0, 1));
  EXPECT_EQ(g->grd1().currentIndex().column(), 1);
  EXPECT_EQ(g->glastcol_activecolumn, 1);
  EXPECT_FALSE(g->doqpr_ok());
}

TEST_F(PgfgPageTest, OnlyAGridOfCellsWithColumnsRecordsTheColumnLeft) {
  grid::Pgfg bare(session, &msgs, "pg3");  // no columns declared
  bare.grsource = "tran";
  bare.init();
  // Seven is no column of either frame, so a recorded column would overwrite it and show. This
  // frame has no columns, and the other one selects whole rows.
  bare.glastcol_activecolumn = 7;
  g->grd1().setSelectionBehavior(QAbstractItemView::SelectRows);
  g->glastcol_activecolumn = 7;
  for (grid::Pgfg* f : {&bare, static_cast<grid::Pgfg*>(g)}) {
    SCOPED_TRACE(f->name());
    f->set_doqpr_ok(true);
    EXPECT_TRUE(f->before_row_col_change(1, true));
    EXPECT_EQ(f->glastcol_activecolumn, 7);
    EXPECT_FALSE(f->doqpr_ok());  // the move is allowed all the same
  }
}

TEST_F(PgfgPageTest, KeysRunTheFrameHandlersOnce) {
  key(Qt::Key_Return, Qt::ShiftModifier);
  key(Qt::Key_Insert, Qt::ShiftModifier | Qt::ControlModifier);
  // One run for each of the two key combinations; a handler bound twice would give 4.
  EXPECT_EQ(g->cins, 2);
  key(Qt::Key_Insert);
  EXPECT_EQ(g->ins, 0);  // the frame's onins is off
  g->onins = true;
  g->grd1().setToolTip("linii");
  key(Qt::Key_Insert);
  EXPECT_EQ(g->ins, 1);
  EXPECT_EQ(g->cins, 2);
  EXPECT_EQ(g->tba().text(), "--- (linii)");  // the grid's entry ran again
  EXPECT_EQ(g->model()->rowCount(), 4);       // the page shows the row on_ins added
}

TEST_F(PgfgPageTest, TheSearchButtonsSearchTheColumnLastLeftOncePerClick) {
  std::vector<std::string> asked;
  // Stands in for the dialog: it notes the caption and the text offered for the search, and
  // returns 1 so that the search goes on.
  g->ctrlg_dialog = [&](Ctrlg& c) {
    asked.push_back(c.cautain + "|" + c.expr);
    return 1;
  };
  g->grd1().setCurrentIndex(g->model()->index(0, 1));
  ASSERT_TRUE(g->model()->move_to(0));
  // The current cell is in "cant", but the search goes by the column last left, here set to 1 for
  // "artnr".
  g->glastcol_activecolumn = 1;
  g->glastcol_seltext = "s";
  g->cmd_search().click();
  EXPECT_EQ(asked, std::vector<std::string>{"Artnr:|s"});
  // Records 1 (surub) and 3 (saiba) begin with "s". The search starts after record 1, skips
  // piulita and stops at 3; the next one finds nothing further down and wraps round to 1.
  EXPECT_EQ(session.area("tran")->recno(), 3) << "from the row after the matching current one";
  g->cmd_search_again().click();
  EXPECT_EQ(session.area("tran")->recno(), 1) << "again, from the top";
  EXPECT_EQ(asked.size(), 1u) << "searching again opens no dialog";
}

TEST_F(PgfgPageTest, LeavingTb1SetsTheAdapterTimerOnTheServerAfterAChange) {
  struct Case {
    bool issqs, ich;
    int interval;
  };
  for (const Case c : {Case{true, true, 7000}, Case{true, false, 50}, Case{false, true, 50}}) {
    SCOPED_TRACE(testing::Message() << c.issqs << c.ich);
    QTimer timer;
    // An interval of 50 marks a timer that was not touched. Just the first case, on the server and
    // with a change, turns the 7 typed into 7000 ms; each of the others lacks one of the two
    // conditions.
    timer.setInterval(50);
    page->ca_timer = &timer;
    page->ich = [&] { return c.ich; };
    g->issqs = c.issqs;
    g->tb1().setText("7");
    focus(g->tb1(), false);
    EXPECT_EQ(timer.interval(), c.interval);
    // The timer ends with this pass of the loop, so the page must let go of it first.
    page->ca_timer = nullptr;
  }
}

TEST_F(PgfgPageTest, Tb1DoubleClickFlipsProgressiveFetching) {
  QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&g->tb1(), &e);
  EXPECT_FALSE(page->pfetch);
  // The second event shows that the double click toggles the flag and does not merely switch it
  // off.
  QApplication::sendEvent(&g->tb1(), &e);
  EXPECT_TRUE(page->pfetch);
}

TEST_F(PgfgPageTest, RefreshRereadsTheRowsAndShowsTheGridAgain) {
  // The row goes in through the session and not through the frame, so the refresh has to bring the
  // count from three to four.
  ASSERT_TRUE(session.insert_into("tran", {{"artnr", Value::character("cui")}}));
  // click() does nothing on a disabled button.
  g->cmd_refresh().setEnabled(true);
  g->cmd_refresh().click();
  EXPECT_EQ(g->model()->rowCount(), 4);
  EXPECT_FALSE(g->grd1().isHidden());
  ASSERT_FALSE(msgs.texts("ww").empty());
  EXPECT_NE(msgs.texts("ww")[0].find("Asteptati.."), std::string::npos);
}

TEST_F(PgfgPageTest, OnAFormTheGridsFocusSwitchesKeyPreviewAndTheFormsIchCounts) {
  Frm frm(FormEnv{});
  auto* f = new grid::Pgfg(session, &msgs, "pg2", &frm);
  f->grsource = "tran";
  f->fillarray("", "artnr", "artnr", 80);
  f->init();
  // No callback is set on this page, so form_ich() finds the flag through the frame's window,
  // which is the Frm.
  auto* p = new PgfgPage(*f);
  focus(f->grd1(), true);
  EXPECT_TRUE(frm.key_preview());
  focus(f->grd1(), false);
  EXPECT_FALSE(frm.key_preview());
  QTimer timer;
  timer.setInterval(50);
  p->ca_timer = &timer;
  f->issqs = true;
  f->tb1().setText("3");
  focus(f->tb1(), false);
  EXPECT_EQ(timer.interval(), 50);  // no change by the user
  frm.set_ich(true);
  // The text is still "3"; the form's flag alone makes the difference between 50 and 3000 ms.
  focus(f->tb1(), false);
  EXPECT_EQ(timer.interval(), 3000);
}

}  // namespace
}  // namespace ui

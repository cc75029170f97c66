/*
 * Runs the browse windows over a real table file and checks what the option text does to them.
 * Wbr1 is tested for columns, colours, input and refused options, Wbr5 for keeping and marking
 * buffered edits, and Wbrow for inverting a logical mark column. The tests act on a window while
 * it is modal, then compare the grid, the record buffer and the file on disk, which can differ
 * until the buffer is committed or reverted.
 */
#include "ui/grid/windows/browse_window.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "lib/collections/list_procs.h"
#include "lib/messages/scripted_messages.h"
#include "ui/grid/grid_widget/test_grid.h"

namespace grid {
namespace {

// The area art stays open for the whole test, so a test that leaves buffered changes in it reverts
// them before the next case or the end.
class BrowseWindowTest : public tst::TempDirTest {
 protected:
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
  template <class W>
  std::unique_ptr<W> browse(std::string_view options, std::string alias = "art") {
    auto w = std::make_unique<W>(env, session, hosts, std::move(alias));
    w->resize(500, 360);
    w->query().set_folder(dir());
    // The result is not checked here, because some tests pass options that must be refused and
    // look at init_status() afterwards.
    w->init(options);
    return w;
  }
  // Shows the window and runs `act` on it once it is up; gives `ok`.
  template <class W>
  bool show(W& w, std::function<void(W&)> act) {
    // Registered before show_modal(), which blocks until the window closes. act must click a
    // closing button itself: button 1 makes show_modal() return true and button 2 false.
    ui::test::when_modal_opens([&w, act](QWidget&) {
      EXPECT_TRUE(QTest::qWaitForWindowActive(&w, 2000));
      act(w);
    });
    return w.show_modal();
  }

  std::string path;
  rt::Session session;
  rt::WorkArea* area = nullptr;
  lib::ScriptedMessages msgs;
  ui::FormEnv env;
  HostRegistry hosts;
};

std::string captions(const Frmg& w) {
  std::string out;
  for (const ColumnInfo& c : w.columns()) out += (out.empty() ? "" : ",") + c.caption;
  return out;
}

TEST_F(BrowseWindowTest, TheOptionTextDeclaresTheColumnsAndTheirColours) {
  struct Case {
    const char* options;
    const char* columns;
    const char* writable;  // the editable captions
  };
  // Round brackets list the columns to show, square brackets those to leave out, and an empty text
  // shows all five. Angle brackets name the editable ones. Stray commas at the ends of a list do
  // no harm, and fld_list sets the column order.
  const Case cases[] = {
      {"(denu,pretgest)|<,pretgest,>", "denu,pretgest", "pretgest"},
      {"[id,blocat]", "denu,cant,pretgest", ""},
      {"", "id,denu,cant,blocat,pretgest", ""},
      {"fld_list=',cant,denu,'|<denu>|.hlght_list='cant'", "cant,denu", "denu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    auto w = browse<Wbr1>(c.options);
    ASSERT_TRUE(w->init_status());
    EXPECT_EQ(w->name(), "wbr_art");
    // Proves that the callback ran; otherwise its checks could be skipped without a failure.
    bool shown = false;
    EXPECT_TRUE(show<Wbr1>(*w, [&](Wbr1& b) {
      shown = true;
      EXPECT_EQ(captions(b), c.columns);
      EXPECT_EQ(b.tba().text().toStdString(), "ART");
      EXPECT_EQ(b.recc(), 12);
      std::string writable;
      for (int i = 0; i < b.model()->columns(); ++i) {
        const bool edit = b.model()->flags(b.model()->index(0, i)) & Qt::ItemIsEditable;
        if (edit) writable += (writable.empty() ? "" : ",") + b.columns()[i].caption;
        const QColor back = b.cell_backcolor(0, i);
        const std::string cap = b.columns()[i].caption;
        // An editable column is tested first, then a highlighted one, and a column in neither list
        // must have no colour of its own.
        if (lib::isin(cap, b.p.valid_list)) {
          // valid_color: the grid's back colour lightened by 10.
          const QColor g = b.grd1().palette().color(QPalette::Base);
          EXPECT_EQ(back, QColor(std::min(255, g.red() + 10), std::min(255, g.green() + 10),
                                 std::min(255, g.blue() + 10)))
              << cap;
        } else if (lib::isin(cap, b.p.hlght_list)) {
          EXPECT_EQ(back, QColor(242, 242, 242)) << cap;
        } else {
          EXPECT_FALSE(back.isValid()) << cap;
        }
      }
      EXPECT_EQ(writable, c.writable);
      b.cmg21().button(1)->click();
    }));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(w->ok);
  }
}

TEST_F(BrowseWindowTest, OptionsReachTheGridColoursInputCaseInsertKeyAndPlace) {
  auto w = browse<Wbr1>(
      "(id,denu,cant)|<denu>|.dfc='iif(cant>5,255,0)'|.upper_list='denu'|.shrink=.t.|"
      ".mpoz=.t.|.mrow=100|.mcol=300");
  ASSERT_TRUE(w->init_status());
  EXPECT_TRUE(show<Wbr1>(*w, [&](Wbr1& b) {
    GridModel& m = *b.model();
    // Row 6 has the quantity 6, row 5 the quantity 5.
    EXPECT_EQ(m.data(m.index(5, 0), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    // The condition is cant>5, so quantity 5 gets colour 0, which is black, while quantity 6 gets
    // 255, which is pure red because red is the lowest byte.
    EXPECT_EQ(m.data(m.index(4, 2), Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0));

    QStyleOptionViewItem option;
    // Column 1 is denu, which upper_list names, so ab1 becomes AB1; column 2 is cant and keeps the
    // letters as typed.
    for (int column : {1, 2}) {
      std::unique_ptr<QWidget> editor(
          b.grd1().itemDelegate()->createEditor(b.grd1().viewport(), option, m.index(0, column)));
      auto* edit = qobject_cast<QLineEdit*>(editor.get());
      ASSERT_NE(edit, nullptr);
      edit->clear();
      QTest::keyClicks(edit, "ab1");
      EXPECT_EQ(edit->text().toStdString(), column == 1 ? "AB1" : "ab1");
    }

    const QRect screen = b.screen()->geometry();
    // The expected place is worked out from the window's size as shown, since the requested row
    // and column alone don't settle it.
    const lib::WindowPlace at =
        lib::dompoz(100, 300, b.width(), b.height(), screen.width(), screen.height());
    EXPECT_EQ(b.pos(), QPoint(at.left, at.top));

    // Another area selected meanwhile does not get the row.
    auto other = session.create_cursor("other", "x N(3)");
    ASSERT_TRUE(other);
    b.grd1().setFocus();
    QTest::keyClick(&b.grd1(), Qt::Key_Insert);
    EXPECT_EQ((*other)->reccount(), 0u);
    EXPECT_FALSE((*other)->has_changes());
    EXPECT_TRUE(area->has_changes());  // a blank row appended in the row buffer
    // Drops the appended row, and the result 1 confirms that a single row was waiting in the
    // buffer.
    EXPECT_EQ(area->tablerevert(true), 1);
    b.cmg21().button(1)->click();
  }));
}

TEST_F(BrowseWindowTest, WithoutAnAliasTheSelectedAreaShowsAndATitleReplacesTheAlias) {
  // The window is given an empty alias, so the area has to be selected before it is made.
  ASSERT_TRUE(session.select("art"));
  auto w = browse<Wbr1>("(denu)|.title='Articole'", "");
  EXPECT_EQ(w->alias(), "art");
  EXPECT_EQ(w->name(), "wbr_art");
  EXPECT_FALSE(show<Wbr1>(*w, [](Wbr1& b) {
    EXPECT_EQ(b.tba().text().toStdString(), "Articole");
    b.cmg21().button(2)->click();
  }));
}

TEST_F(BrowseWindowTest, ARefusedOptionTextIsToldAndNothingShows) {
  for (const char* options : {".noclose=.t.", ".title=alltrim(denu)", "(denu"}) {
    SCOPED_TRACE(options);
    // Cleared for each case, so that exactly one message box can be expected.
    msgs.clear();
    auto w = browse<Wbr1>(options);
    EXPECT_FALSE(w->init_status());
    ASSERT_EQ(msgs.texts("msgbox").size(), 1u);
    EXPECT_NE(msgs.texts("msgbox")[0].find(options), std::string::npos);
    // Called directly and not through show(), since no window opens in which a callback could run.
    EXPECT_FALSE(w->show_modal());
    EXPECT_FALSE(w->isVisible());
  }
  msgs.clear();
  auto w = browse<Wbr1>("", "nuexista");
  EXPECT_FALSE(w->init_status());
  EXPECT_EQ(msgs.texts("msgbox").size(), 1u);
}

// Under optimistic table buffering the window keeps the user's edits in the buffer, paints
// the rows that hold them, and leaves committing to the caller: a row another user changed
// meanwhile is not overwritten by the caller's commit.
TEST_F(BrowseWindowTest, Wbr5KeepsEditsPaintsTheirRowsAndNeverOverwritesAnotherUsersChange) {
  auto w = browse<Wbr5>("(denu,cant)|<,cant,>");
  ASSERT_TRUE(w->init_status());
  const QColor marked(252, 252, 252);
  EXPECT_TRUE(show<Wbr5>(*w, [&](Wbr5& b) {
    GridModel& m = *b.model();
    // The test never sets the buffering itself, so this shows that the window switched the area to
    // it.
    ASSERT_EQ(area->buffering(), rt::Buffering::OptimisticTable);
    ASSERT_TRUE(b.cc);
    EXPECT_EQ(b.cc->entries().size(), 0u);
    b.grd1().setCurrentIndex(m.index(1, 1));
    ASSERT_TRUE(m.set_value(1, 1, rt::Value::numeric(77)));
    EXPECT_NE(b.cell_backcolor(1, 0), marked);  // painted once the row is left
    // Moving to another row is what brings the list of changed rows up to date.
    b.grd1().setCurrentIndex(m.index(4, 1));
    ASSERT_EQ(b.cc->entries().size(), 1u);
    // Entries are keyed by record number, so grid row 1 appears as 2.
    EXPECT_EQ(b.cc->entries()[0].key, "2");
    EXPECT_EQ(b.cell_backcolor(1, 0), marked);
    EXPECT_EQ(b.cell_backcolor(1, 1), marked);
    EXPECT_NE(b.cell_backcolor(4, 1), marked);
    EXPECT_EQ(test::disk_text(path, 2, 2), "2.00");  // kept in the buffer

    EXPECT_EQ(area->tablerevert(true), 1);
    // The revert happened behind the window's back, so the current row is moved once more for the
    // list and the paint to follow.
    b.grd1().setCurrentIndex(m.index(6, 1));
    EXPECT_EQ(b.cc->entries().size(), 0u);
    EXPECT_NE(b.cell_backcolor(1, 0), marked);

    ASSERT_TRUE(m.set_value(6, 1, rt::Value::numeric(55)));
    // Row 6 is left before the window closes, so that its record 7 is in the list the caller reads
    // afterwards.
    b.grd1().setCurrentIndex(m.index(0, 1));
    b.cmg21().button(1)->click();
  }));
  // The list can still be read after the window has closed, so the caller knows which records wait
  // for a commit.
  ASSERT_EQ(w->cc->entries().size(), 1u);
  EXPECT_EQ(w->cc->entries()[0].key, "7");

  // Another user changes the same record before the caller commits.
  rt::Session other;
  other.settings().multilocks = true;
  auto o = other.use(path);
  ASSERT_TRUE(o) << o.error().message;
  ASSERT_TRUE((*o)->go(7));
  ASSERT_TRUE((*o)->replace({{"cant", rt::Value::numeric(9)}}));
  // Record 7 was read with quantity 7 and now holds 9 on disk, so the optimistic check refuses the
  // buffered 55. Either an error or a false result counts as refused.
  auto done = area->tableupdate(1);
  EXPECT_FALSE(done && *done);
  EXPECT_EQ(test::disk_text(path, 7, 2), "9.00");
  // The refused edit is still in the buffer, and the caller has to decide what becomes of it.
  EXPECT_TRUE(area->has_changes());
  EXPECT_EQ(area->tablerevert(true), 1);
}

TEST_F(BrowseWindowTest, Wbr5KeepsCountingChangedRowsWhenTheyAreNotPainted) {
  struct Case {
    const char* options;
    const char* told;  // on the status line, empty: nothing
  };
  // In the first case painting is switched off, and in the second the colour text is not one that
  // is allowed. Neither may stop the counting of changed rows.
  const Case cases[] = {
      {"(denu,cant)|<cant>|.row_hlght=.f.", ""},
      {"(denu,cant)|<cant>|.row_hlghtcolor='denu'",
       "Culoare nepermisa pentru randurile modificate: denu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    msgs.clear();
    auto w = browse<Wbr5>(c.options);
    ASSERT_TRUE(w->init_status());
    show<Wbr5>(*w, [&](Wbr5& b) {
      GridModel& m = *b.model();
      b.grd1().setCurrentIndex(m.index(2, 1));
      ASSERT_TRUE(m.set_value(2, 1, rt::Value::numeric(1)));
      b.grd1().setCurrentIndex(m.index(3, 1));
      ASSERT_TRUE(b.cc);
      EXPECT_EQ(b.cc->entries().size(), 1u);
      EXPECT_NE(b.cell_backcolor(2, 0), QColor(252, 252, 252));
      b.cmg21().button(2)->click();
    });
    int found = 0;
    // An empty text would match the start of any message, so such a case counts nothing.
    for (const std::string& t : msgs.texts("ww")) found += *c.told && t.find(c.told) == 0;
    EXPECT_EQ(found, *c.told ? 1 : 0);
    // The area is shared by both cases, so the edit of record 3 is dropped before the next window
    // opens.
    EXPECT_EQ(area->tablerevert(true), 1);
  }
}

rt::UseOptions beside(const char* alias) {
  rt::UseOptions o;
  o.alias = alias;
  o.in = 0;
  return o;
}

// sel.dbf: ID N(3), WR L; rows 1..5 with WR on rows 2 and 5.
void make_marks(const std::string& path) {
  auto t = rt::dbf::Table::create(path, {{"id", 'N', 3, 0}, {"wr", 'L', 1, 0}});
  ASSERT_TRUE(t) << t.error().message;
  for (int i = 1; i <= 5; ++i) {
    rt::dbf::Record rec = (*t)->blank();
    ASSERT_TRUE((*t)->set(rec, 0, rt::Value::numeric(i)));
    ASSERT_TRUE((*t)->set(rec, 1, rt::Value::logical(i == 2 || i == 5)));
    ASSERT_TRUE((*t)->append(rec));
  }
}

// Reads the file and not the area, so a mark still waiting in a buffer doesn't show. Freshly made
// marks give .x..x.
std::string marks(const std::string& path) {
  std::string out;
  for (uint32_t r = 1; r <= 5; ++r) out += test::disk_text(path, r, 1) == ".T." ? "x" : ".";
  return out;
}

TEST_F(BrowseWindowTest, WbrowInvertsTheMarksOfTheFilteredRowsOnAHeaderDoubleClick) {
  struct Case {
    const char* name;
    bool inv_warning;
    int answer;  // to "inversati?", 0: not asked
    const char* after;
  };
  // Inverting .x..x sets rows 1 and 4 and clears 2 and 5. Row 3 lies outside the filter and keeps
  // its dot, which gives x..x. as the result.
  const Case cases[] = {
      {"asked, yes", true, lib::kNuda_Da, "x..x."},  // row 3 is filtered out
      {"asked, no", true, lib::kNuda_Nu, ".x..x"},
      {"not asked", false, 0, "x..x."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets a file of its own: selyw.dbf, selnw.dbf and sely.dbf.
    const std::string sel = file(std::string("sel") + (c.answer == lib::kNuda_Nu ? "n" : "y") +
                                 (c.inv_warning ? "w" : "") + ".dbf");
    make_marks(sel);
    auto a = session.use(sel, beside("sel"));
    ASSERT_TRUE(a) << a.error().message;
    ASSERT_TRUE((*a)->set_filter("id<>3"));
    msgs.clear();
    // The answer is queued before the window runs, and only where the question is expected.
    if (c.answer) msgs.answer(c.answer);
    auto w = std::make_unique<Wbrow>(env, session, hosts, "sel");
    w->query().set_folder(dir());
    ASSERT_TRUE(w->init(c.inv_warning ? "(id,wr)|<wr>" : "(id,wr)|<wr>|.inv_warning=.f."));
    EXPECT_EQ(w->p.title, "SEL");
    show<Wbrow>(*w, [&](Wbrow& b) {
      ASSERT_EQ(b.mark_column(), 1);
      EXPECT_EQ(b.grd1().toolTip().toStdString(), "[wr][dublu click pe antet] : INVERSARE");
      b.h1_dblclick(0);  // not the mark column: nothing
      EXPECT_EQ(marks(sel), ".x..x");
      // The filter hides record 3, so the grid rows 0 to 3 stand for records 1, 2, 4 and 5.
      b.grd1().setCurrentIndex(b.model()->index(2, 1));  // the row of record 4
      ASSERT_EQ((*a)->recno(), 4);
      b.h1_dblclick(1);
      // Inverting touches other records too, so the position from before the double click must be
      // back afterwards.
      EXPECT_EQ((*a)->recno(), 4);
      b.cmg21().button(1)->click();
    });
    (void)(*a)->tableupdate(1);
    // Compared after the buffer has been committed, because marks() sees the file alone.
    EXPECT_EQ(marks(sel), c.after);
    EXPECT_EQ(msgs.texts("nuda").size(), c.answer ? 1u : 0u);
    // The window goes before its alias is closed, and the alias must be free because the next case
    // opens its own file as sel.
    w.reset();
    ASSERT_TRUE(session.close("sel"));
  }
}

TEST_F(BrowseWindowTest, WbrowHasNoMarkColumnWhenWrIsNotEditableOrOrdersTheGrid) {
  const std::string sel = file("sel.dbf");
  make_marks(sel);
  ASSERT_TRUE(session.use(sel, beside("sel")));
  // In the first text no column is editable and in the second only id is, so wr can't serve as a
  // mark column in either.
  for (const char* options : {"(id,wr)", "(wr)|<id>"}) {
    SCOPED_TRACE(options);
    auto w = std::make_unique<Wbrow>(env, session, hosts, "sel");
    ASSERT_TRUE(w->init(options));
    EXPECT_EQ(w->mark_column(), -1);
  }
  auto w = std::make_unique<Wbrow>(env, session, hosts, "sel");
  ASSERT_TRUE(w->init("(id,wr)|<wr>"));
  // Here wr is editable, but a click on its header now orders the grid, and that rules it out as
  // the mark column.
  w->hclick_list = ",wr,";
  EXPECT_EQ(w->mark_column(), -1);
}

}  // namespace
}  // namespace grid

/*
 * Runs browse windows over a table of 40 articles and a help table, both made in a temporary
 * folder, and checks the pane's layout, quick ordering, the editing refresh and the two br_fgw
 * calls. SetUp leaves the article table selected, and window() prepares a window without showing
 * it, so a test can still set fields before show_active triggers the set-up. Answers to questions
 * are scripted in msgs. Several checks look at the shared work area after the window is gone,
 * since its destructor has to put that area back.
 */
#include "ui/grid/windows/help_pane_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <map>

#include "lib/messages/scripted_messages.h"
#include "runtime/value/ascii.h"
#include "ui/grid/grid_widget/test_grid.h"

namespace grid {
namespace {

using test::disk_text;

// Names are lowered both when set and when read, so their case does not matter; a name that was
// not set gives a default value, not an error.
struct Vars : data::CommitVars {
  std::map<std::string, rt::Value> values;
  rt::Value get(std::string_view name) const override {
    auto it = values.find(rt::ascii_lower(name));
    return it == values.end() ? rt::Value() : it->second;
  }
  void set(std::string_view name, rt::Value v) override {
    values[rt::ascii_lower(name)] = std::move(v);
  }
};

// A browse window that tells what its editing-mode hook saw.
class Browse : public Frmgw {
 public:
  using Frmgw::Frmgw;
  std::vector<size_t> seen;   // cc's size at each dverif
  std::vector<QColor> backs;  // the colour of the first row at each dverif
  // Runs in the middle of the refresh, before the question, and so catches marks and colours that
  // are gone again when the click returns.
  void dverif() override {
    seen.push_back(cc().size());
    backs.push_back(model()->data(model()->index(0, 0), Qt::BackgroundRole).value<QColor>());
  }
};

class HelpPaneWindowTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ui::test::app();
    session.settings().multilocks = true;
    path = file("art.dbf");
    test::make_articles(path, 40);
    auto a = session.use(path);
    ASSERT_TRUE(a) << a.error().message;
    area = *a;
    // The tag that must survive when the quick-order tags are dropped; it is read back in
    // capitals, as ID.
    rt::cdx::TagSpec id;
    id.expression = "id";
    id.tag = "id";
    ASSERT_TRUE(area->index_on(id));
    env.messages = &msgs;
    env.user_level = 2;
    vzhelp = file("vzhelp.dbf");
    auto t = rt::dbf::Table::create(
        vzhelp, {{"class", 'C', 10, 0}, {"topic", 'C', 30, 0}, {"details", 'M', 4, 0}});
    ASSERT_TRUE(t) << t.error().message;
    t->reset();
    rt::UseOptions free_area;
    // Opened in an area of its own, so that the article table stays open beside it.
    free_area.in = 0;
    ASSERT_TRUE(session.use(vzhelp, free_area));
    // 3000 characters wrap into far more lines than fit, so the pane's height comes from the
    // quarter limit and not from the text.
    ASSERT_TRUE(
        session.insert_into("vzhelp", {{"class", rt::Value::character("vzwin")},
                                       {"topic", rt::Value::character("articole")},
                                       {"details", rt::Value::character(std::string(3000, 'a'))}}));
    // Closed again, so that the window has to read the help table through its path.
    ASSERT_TRUE(session.close("vzhelp"));
    ASSERT_TRUE(session.select("art"));
  }
  std::unique_ptr<Browse> window(std::string topic = {}) {
    auto w = std::make_unique<Browse>(env, session, hosts, "frmbr");
    w->resize(500, 400);
    // The quick-order file is made in the query's folder, which is where the order test looks for
    // frmbr_qord.cdx.
    w->query().set_folder(dir());
    w->grsource = "art";
    w->vzhelp_path = vzhelp;
    w->help_topic = std::move(topic);
    w->fillarray("", "id", "Id", 60);
    w->fillarray("", "denu", "Denumire", 140);
    w->fillarray("", "cant", "cant", 70, true);
    return w;
  }

  std::string path, vzhelp;
  rt::Session session;
  rt::WorkArea* area = nullptr;
  lib::ScriptedMessages msgs;
  ui::FormEnv env;
  HostRegistry hosts;
};

TEST_F(HelpPaneWindowTest, TheHelpBoxShowsOnlyForATopicWithAText) {
  // The empty topic is refused before the help table is read, the second one only after its text
  // was not found.
  for (const char* topic : {"", "altceva", "articole"}) {
    SCOPED_TRACE(topic);
    auto w = window(topic);
    ASSERT_TRUE(ui::test::show_active(*w));
    // The grid ends at the drag bar, the hidden pane at the bottom.
    EXPECT_EQ(w->grd1().y() + w->grd1().height(), w->shpsep().y());
    // With no total band, a pane of height 0 starts exactly at the window's bottom edge.
    EXPECT_EQ(w->edb1().y(), w->height());
    const bool has = std::string(topic) == "articole";
    EXPECT_EQ(w->help_available, has);
    EXPECT_EQ(w->button("Chk_help")->isVisible(), has);
    EXPECT_FALSE(w->help_visible());
    EXPECT_FALSE(w->edb1().isVisible());
    EXPECT_FALSE(session.used("vzhelp_txt"));
  }
}

TEST_F(HelpPaneWindowTest, TheHelpPaneOpensAtMostAQuarterOfTheGridAndTheBarMovesBetweenMargins) {
  auto w = window("articole");
  ASSERT_TRUE(ui::test::show_active(*w));
  Grid& g = w->grd1();
  // Taken before the click, because the open pane shortens the grid.
  const int grid_height = g.height();
  EXPECT_EQ(w->help_height, grid_height / 4);  // a long text: the quarter limits it
  w->button("Chk_help")->click();
  ASSERT_TRUE(w->help_visible());
  EXPECT_TRUE(w->edb1().isVisible());
  EXPECT_TRUE(w->shpsep().isEnabled());
  EXPECT_EQ(w->edb1().height(), w->help_height);
  EXPECT_EQ(w->edb1().toPlainText().size(), 3000);
  EXPECT_EQ(g.y() + g.height(), w->shpsep().y());
  EXPECT_EQ(w->shpsep().y() + w->shpsep().height(), w->edb1().y());
  EXPECT_EQ(w->edb1().y() + w->edb1().height(), w->height());

  struct Drop {
    int top;
    bool moves;
  };
  const int pane_bottom = w->edb1().y() + w->edb1().height();
  // 59 and 29 are one pixel past the margins and leave the bar alone, 60 and 30 just fit. The
  // order counts: the last drop leaves the bar at pane_bottom - 30, where the mouse drag starts.
  for (const Drop& d : {Drop{g.y() + 59, false}, Drop{pane_bottom - 29, false},
                        Drop{g.y() + 60, true}, Drop{pane_bottom - 30, true}}) {
    SCOPED_TRACE(d.top);
    const int bar = w->shpsep().y();
    w->drop_bar(d.top);
    EXPECT_EQ(w->shpsep().y(), d.moves ? d.top : bar);
    EXPECT_EQ(w->help_height, w->edb1().height());
    EXPECT_EQ(w->edb1().y() + w->edb1().height(), pane_bottom);
  }
  // A drag with the mouse drops the bar where the pointer lets it go.
  QWidget& bar = w->shpsep();
  QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(30, 2));
  // Released at -48 in the bar's own coordinates; less the 2 where it was grabbed, the bar goes up
  // by exactly 50.
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(30, 2 - 50));
  EXPECT_EQ(w->shpsep().y(), pane_bottom - 30 - 50);

  // A double click on the pane hides it and unticks the box.
  QTest::mouseDClick(w->edb1().viewport(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_FALSE(w->help_visible());
  EXPECT_FALSE(w->edb1().isVisible());
  EXPECT_FALSE(w->button("Chk_help")->isChecked());
  EXPECT_FALSE(w->shpsep().isEnabled());
  // Maximised, the pane takes 40 % of the grid.
  w->set_maximized(true);
  // The hidden pane takes nothing from the grid here; below a grid height of 200 the floor of 80
  // takes over.
  EXPECT_EQ(w->help_height, std::max(80, static_cast<int>(g.height() * 0.4)));
}

TEST_F(HelpPaneWindowTest, ANewWindowStartsWithoutQuickOrderTagsAndItsEndRestoresTheOrder) {
  // Set before the window exists, so this is the order its set-up finds and its destructor must
  // bring back.
  ASSERT_TRUE(area->set_order("id"));
  {
    auto w = window();
    w->hclick_quickorder = true;
    // Holds the header text in lower case between commas, not the field name denu.
    w->hclick_list = ",denumire,";
    ASSERT_TRUE(ui::test::show_active(*w));
    EXPECT_EQ(w->od, "ID");
    EXPECT_EQ(area->buffering(), rt::Buffering::OptimisticRow);
    QHeaderView* h = w->grd1().horizontalHeader();
    // Nine pixels into the section, clear of the border where a press would start resizing the
    // column.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(1) + 9, 5));
    EXPECT_EQ(area->order(), "DENU");
    EXPECT_EQ(w->arrow(1), HeaderArrow::Up);
    EXPECT_EQ(w->model()->index(0, 1).data().toString().toStdString(), test::article_name(10));
    // A column outside the header-click list is not ordered.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(2) + 9, 5));
    EXPECT_EQ(area->order(), "DENU");
  }
  EXPECT_EQ(area->order(), "ID");
  EXPECT_EQ(area->buffering(), rt::Buffering::None);
  // The end of a window leaves its file on disk; only the next set-up removes it.
  EXPECT_TRUE(std::filesystem::exists(dir() / "frmbr_qord.cdx"));
  // Opened again, the window drops the old file and its tags.
  auto again = window();
  ASSERT_TRUE(ui::test::show_active(*again));
  EXPECT_EQ(area->tags(), (std::vector<std::string>{"ID"}));
  EXPECT_FALSE(std::filesystem::exists(dir() / "frmbr_qord.cdx"));
}

TEST_F(HelpPaneWindowTest, TheEditingRefreshAsksAboutTheChangedRowsAndRevertsOnNu) {
  Vars vars;
  data::Commits commits(session, msgs, vars, true);
  // No comes first and must leave the file as it was, so that the second pass starts from the same
  // values.
  for (int answer : {lib::kNo, lib::kYes}) {
    SCOPED_TRACE(answer);
    msgs.clear();
    auto w = window();
    w->issqs = true;
    w->commits = &commits;
    ASSERT_TRUE(ui::test::show_active(*w));
    // The source is a server view: it keeps its table buffering.
    area->set_source({2, "select * from art"});
    // Done after showing, since the set-up switches to row buffering, while here three changed
    // rows have to wait together.
    ASSERT_TRUE(area->set_buffering(rt::Buffering::OptimisticTable));
    w->set_issqs5(true);
    EXPECT_TRUE(w->button("CmdRefresh")->isEnabled());
    for (int32_t r : {1, 3, 5}) {
      ASSERT_TRUE(area->go(r));
      ASSERT_TRUE(area->replace({{"cant", rt::Value::numeric(77)}}));
    }
    // Scripted before the click, which asks its question and finishes the refresh before it
    // returns.
    msgs.answer(answer);
    w->button("CmdRefresh")->click();
    EXPECT_EQ(w->seen, (std::vector<size_t>{3}));
    // The first row shows record 1, one of the three changed, so it is already painted when the
    // hook runs.
    EXPECT_EQ(w->backs, (std::vector<QColor>{QColor(252, 252, 252)}));
    EXPECT_EQ(msgs.texts("msgbox1"),
              (std::vector<std::string>{"S-au facut 3 modificari, confirmati?"}));
    EXPECT_FALSE(area->has_changes());
    EXPECT_TRUE(w->cc().empty());
    const std::string want = answer == lib::kYes ? "77.00" : "1.00";
    // Read from the file and not from the buffer: No leaves 1.00 and 3.00, Yes writes 77.00 to
    // both.
    EXPECT_EQ(disk_text(path, 1, 2), want);
    EXPECT_EQ(disk_text(path, 3, 2), answer == lib::kYes ? "77.00" : "3.00");
    EXPECT_EQ(area->recno(), 5);  // back on the row it stood on
    EXPECT_FALSE(w->model()->data(w->model()->index(0, 0), Qt::BackgroundRole).isValid());
    // The window goes first, because its destructor still changes the area's buffering.
    w.reset();
    area->set_source({});
    ASSERT_TRUE(area->set_buffering(rt::Buffering::None));
  }
}

TEST_F(HelpPaneWindowTest, TheEditingModeNeedsTheServer) {
  auto w = window();
  ASSERT_TRUE(ui::test::show_active(*w));
  Vars vars;
  data::Commits commits(session, msgs, vars, true);
  // The commits are there but issqs is not set, so that flag alone makes set_issqs5 refuse.
  w->commits = &commits;
  w->set_issqs5(true);
  EXPECT_FALSE(w->issqs5());
  EXPECT_FALSE(w->button("CmdRefresh")->isEnabled());
}

TEST_F(HelpPaneWindowTest, BrFgwGivesFalseWhenTheWindowIsClosedWithoutAChoice) {
  auto w = window();
  // Registered beforehand, because br_fgw does not return until the window closes; the checks run
  // while it is open.
  ui::test::when_modal_opens([&](QWidget&) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get(), 2000));
    // Set up before it showed, the window still keeps the grid above the drag bar.
    EXPECT_EQ(w->grd1().y() + w->grd1().height(), w->shpsep().y());
    // Escape closes the window without writing through brok, which keeps its initial false.
    QTest::keyClick(&w->grd1(), Qt::Key_Escape);
  });
  const int selected = session.selected();
  EXPECT_FALSE(br_fgw(*w, "Articole"));
  EXPECT_EQ(w->tba().text().toStdString(), "Articole");
  EXPECT_EQ(session.selected(), selected);
}

}  // namespace
}  // namespace grid

namespace grid {
namespace {

TEST_F(HelpPaneWindowTest, BrFgwModelessSetsTheWindowUpAndLeavesItHiddenWhenAsked) {
  for (bool invisible : {true, false}) {
    SCOPED_TRACE(invisible);
    auto w = window();
    Frmgw& shown = br_fgw_modeless(*w, "Lista", invisible);
    EXPECT_EQ(&shown, w.get());
    // The set-up has run even for the window that stays hidden, since the activation is sent
    // directly and does not wait for a showing.
    EXPECT_TRUE(w->rdwh());
    EXPECT_TRUE(w->norefresh);
    EXPECT_EQ(w->model()->columns(), 3);
    EXPECT_EQ(w->isVisible(), !invisible);
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(w->tba().text().toStdString(), "Lista");
  }
}

}  // namespace
}  // namespace grid

/*
 * Checks the ordering, positions and page keys of the page-frame grid against a real 30-record
 * article table in a temporary folder. The first fixture has no grid: it drives PgfgOrder and the
 * free functions on a work area and can have a second process change the table meanwhile. The
 * second builds a whole Pgfg on a form and reaches the same ordering through header clicks. Steps
 * within a test depend on each other, since the click cycle, the current record and the last
 * searched text carry over.
 */
#include "ui/grid/page_frame_grid/pgfg_order.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QHeaderView>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "lib/messages/scripted_messages.h"
#include "runtime/value/blanks.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/grid_widget/grid_model.h"
#include "ui/grid/grid_widget/grid_view.h"
#include "ui/grid/grid_widget/test_grid.h"
#include "ui/grid/page_frame_grid/pgfg.h"
#include "ui/grid/page_frame_grid/pgfg_text_box.h"

namespace grid {
namespace {

using rt::Value;

ColumnRow col(std::string alias, std::string source, std::string caption) {
  ColumnRow r;
  r.alias = std::move(alias);
  r.source = std::move(source);
  r.caption = std::move(caption);
  return r;
}

class PgfgOrderTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    session.settings().multilocks = true;
    test::make_articles(file("art.dbf"), 30);
    rt::UseOptions o;
    // Shared mode lets other_process_writes open the same file while this area still holds it.
    o.mode = rt::dbf::OpenMode::Shared;
    auto a = session.use(file("art.dbf"), o);
    ASSERT_TRUE(a) << a.error().message;
    area = *a;
    // This tag serves the test of a column that needs no build; clearing the order afterwards
    // makes each test start in record order.
    rt::cdx::TagSpec id;
    id.expression = "id";
    id.tag = "id";
    ASSERT_TRUE(area->index_on(id));
    ASSERT_TRUE(area->set_order(""));
  }
  // Counts builds by their announcement, a "ww" message whose text equals kIndexing. A reused tag
  // posts none, so the count stays put.
  int indexings() const {
    int n = 0;
    for (const std::string& t : msgs.texts("ww")) n += t == kIndexing;
    return n;
  }
  std::string denu() {
    auto v = area->value("denu");
    return v ? std::string(rt::trim_blanks(v->text())) : "<error>";
  }
  std::string first_name() {
    EXPECT_TRUE(area->go_top());
    return denu();
  }
  // Another process writes the field of the record and ends.
  void other_process_writes(uint32_t recno, const std::string& field, Value v) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int code = 0;
      {
        // The child opens a session of its own, and the inner block ends it before _Exit, which
        // runs no destructors.
        rt::Session s;
        rt::UseOptions o;
        o.mode = rt::dbf::OpenMode::Shared;
        auto a = s.use(file("art.dbf"), o);
        if (!a || !(*a)->go(static_cast<int32_t>(recno)) || !(*a)->replace({{field, v}})) code = 2;
      }
      // _Exit leaves at once, so the child neither destroys the fixture it inherited from fork nor
      // goes on running the remaining tests.
      std::_Exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  rt::Session session;
  rt::WorkArea* area = nullptr;
  lib::ScriptedMessages msgs;
  std::filesystem::path qord() const { return QuickOrder::file_for(dir(), "pgf1"); }
};

// Tags are built on demand: click 1 builds DENU, click 2 builds DENU_D, click 3 only drops the
// order and click 4 finds DENU ready, so the build count runs 1, 2, 2, 2.
TEST_F(PgfgOrderTest, ThreeClicksOrderAscendingDescendingAndNoneAndTheFourthReusesTheTag) {
  PgfgOrder o(qord(), &msgs);
  const QuickOrderKey key = pgfg_order_key(col("", "denu", "Denumire"), false, {}, {});
  ASSERT_TRUE(area->go(7));
  struct Step {
    HeaderArrow arrow;
    std::string order;
    int indexings;  // tags built so far
    std::string picture;
  };
  const std::vector<Step> steps = {{HeaderArrow::Up, "DENU", 1, "up9.jpg"},
                                   {HeaderArrow::Down, "DENU_D", 2, "down9.jpg"},
                                   {HeaderArrow::None, "", 2, ""},
                                   {HeaderArrow::Up, "DENU", 2, "up9.jpg"}};
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("click " + std::to_string(i + 1));
    const QuickOrderResult r = o.quickorder(*area, key);
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(r.arrow, steps[i].arrow);
    EXPECT_EQ(area->order(), steps[i].order);
    EXPECT_EQ(indexings(), steps[i].indexings);
    EXPECT_EQ(header_picture(r.arrow, "/g").filename().string(), steps[i].picture);
    EXPECT_EQ(area->recno(), 7) << "the row stays current";
  }
  EXPECT_TRUE(std::filesystem::exists(qord()));
  EXPECT_EQ(qord().filename(), "pgf1_qord.cdx");
  // The fourth click left DENU in force, so the top record is the lowest name, article 10, and not
  // record 1.
  EXPECT_EQ(first_name(), test::article_name(10)) << "ascending by name";
}

// The table already has an id tag, so the click uses it instead of building one: the cycle has two
// states, and neither an indexing message nor the separate index file appears.
TEST_F(PgfgOrderTest, AColumnWithItsOwnTagCyclesAscendingAndNone) {
  PgfgOrder o(qord(), &msgs);
  const QuickOrderKey key = pgfg_order_key(col("", "id", "Cod"), false, {}, {});
  for (const auto& [arrow, order] : std::vector<std::pair<HeaderArrow, std::string>>{
           {HeaderArrow::Up, "ID"}, {HeaderArrow::None, ""}, {HeaderArrow::Up, "ID"}}) {
    const QuickOrderResult r = o.quickorder(*area, key);
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(r.arrow, arrow);
    EXPECT_EQ(area->order(), order);
  }
  EXPECT_EQ(indexings(), 0);
  EXPECT_FALSE(std::filesystem::exists(qord()));
}

TEST_F(PgfgOrderTest, TheServerKeyIsTheColumnsFieldAndExpression) {
  const ColumnRow declared = col("", "denu", "Denumire");
  // With the flag on, the passed field replaces the column's own source: the tag is its upper-case
  // form, and an empty expression falls back to the field.
  const QuickOrderKey plain = pgfg_order_key(declared, true, "artnr", "");
  EXPECT_EQ(plain.tag, "ARTNR");
  EXPECT_EQ(plain.expression, "artnr");
  const QuickOrderKey both = pgfg_order_key(declared, true, "denu", "UPPER(denu+artnr)");
  EXPECT_EQ(both.tag, "DENU");
  EXPECT_EQ(both.expression, "UPPER(denu+artnr)");
  // A column with alias "<>" has an expression for a source, so the tag comes from the caption:
  // Dublu gives DUBLU.
  const QuickOrderKey computed = pgfg_order_key(col("<>", "cant*2", "Dublu"), false, {}, {});
  EXPECT_EQ(computed.tag, "DUBLU");
  EXPECT_EQ(computed.expression, "cant*2");
}

// The click settles the buffered rows before the tag is built: record 3 is written, while record 5
// raises a conflict box and keeps the other process's value.
TEST_F(PgfgOrderTest, AClickWithPendingChangesCommitsThemButNeverOverAnotherStationsValues) {
  ASSERT_TRUE(area->set_buffering(rt::Buffering::OptimisticTable));
  ASSERT_TRUE(area->go(3));
  ASSERT_TRUE(area->replace({{"cant", Value::numeric(rt::Decimal(71))}}));
  ASSERT_TRUE(area->go(5));
  ASSERT_TRUE(area->replace({{"cant", Value::numeric(rt::Decimal(72))}}));
  // Must come after the local replace, so that the buffered edit of record 5 started from a value
  // the disk no longer has.
  other_process_writes(5, "cant", Value::numeric(rt::Decimal(99)));

  PgfgOrder o(qord(), &msgs);
  const QuickOrderResult r =
      o.quickorder(*area, pgfg_order_key(col("", "denu", "Denumire"), false, {}, {}));
  EXPECT_EQ(r.arrow, HeaderArrow::Up);
  EXPECT_EQ(area->order(), "DENU");
  EXPECT_FALSE(area->has_changes());
  EXPECT_EQ(test::disk_text(file("art.dbf"), 3, 2), "71.00") << "the row nobody else touched";
  EXPECT_EQ(test::disk_text(file("art.dbf"), 5, 2), "99.00") << "the other station's value";
  ASSERT_EQ(msgs.texts("msgbox").size(), 1u);
  EXPECT_EQ(msgs.shown()[0].title, "Conflict la: CANT");
  EXPECT_EQ(area->recno(), 5);
  EXPECT_EQ(area->buffering(), rt::Buffering::OptimisticTable);
}

// The conflict is judged on the whole row: the local edit is to cant and the foreign one to denu,
// yet the row is refused, so cant stays 5.00 instead of becoming 72.00.
TEST_F(PgfgOrderTest, UnderRowBufferingTheChangedRowIsCheckedBeforeTheTagIsBuilt) {
  ASSERT_TRUE(area->set_buffering(rt::Buffering::OptimisticRow));
  ASSERT_TRUE(area->go(5));
  ASSERT_TRUE(area->replace({{"cant", Value::numeric(rt::Decimal(72))}}));
  other_process_writes(5, "denu", Value::character("altul"));
  PgfgOrder o(qord(), &msgs);
  const QuickOrderResult r =
      o.quickorder(*area, pgfg_order_key(col("", "cant", "Cant"), false, {}, {}));
  EXPECT_EQ(r.arrow, HeaderArrow::Up);
  EXPECT_EQ(area->order(), "CANT");
  EXPECT_FALSE(area->has_changes());
  EXPECT_EQ(test::disk_text(file("art.dbf"), 5, 1), "altul");
  EXPECT_EQ(test::disk_text(file("art.dbf"), 5, 2), "5.00");
  ASSERT_EQ(msgs.texts("msgbox").size(), 1u);
  EXPECT_EQ(msgs.shown()[0].title, "Conflict la: DENU");
  EXPECT_EQ(area->recno(), 5);
}

// Unlike quickorder, this call does not settle the changes: it returns false, explains on the
// status line and leaves both the order and the buffered edit alone.
TEST_F(PgfgOrderTest, AnUnforcedBuildWithChangesIsRefusedAndTheOrderStays) {
  ASSERT_TRUE(area->set_buffering(rt::Buffering::OptimisticTable));
  ASSERT_TRUE(area->go(3));
  ASSERT_TRUE(area->replace({{"cant", Value::numeric(rt::Decimal(71))}}));
  PgfgOrder o(qord(), &msgs);
  EXPECT_FALSE(o.indeon(*area, "denu", "DENU", false, false));
  EXPECT_EQ(msgs.status_line(), kNoIndexWithChanges);
  EXPECT_EQ(area->order(), "");
  EXPECT_TRUE(area->has_changes());
}

// poz_save turns the position into a number and poz_go returns to it, correcting the number in
// place when the cursor has become shorter: saved 5, with 3 rows left, becomes 3.
TEST_F(PgfgOrderTest, APositionIsKeptAcrossARequeryThatShrankTheCursor) {
  auto c = session.create_cursor("cpoz", "nr N(3)");
  ASSERT_TRUE(c) << c.error().message;
  rt::WorkArea& cur = **c;
  int rn = poz_save(cur);
  EXPECT_EQ(rn, 0) << "an empty cursor";
  poz_go(cur, rn);
  EXPECT_TRUE(cur.eof());
  for (int i = 1; i <= 5; ++i) {
    ASSERT_TRUE(cur.append_blank());
    ASSERT_TRUE(cur.replace({{"nr", Value::numeric(rt::Decimal(i))}}));
  }
  ASSERT_TRUE(cur.go(5));
  rn = poz_save(cur);
  EXPECT_EQ(rn, 5);
  ASSERT_TRUE(cur.zap());
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(cur.append_blank());
  ASSERT_TRUE(cur.go(1));
  poz_go(cur, rn);
  EXPECT_EQ(rn, 3);
  EXPECT_EQ(cur.recno(), 3) << "the new last row";
  ASSERT_TRUE(cur.go_bottom());
  // Skipping from the last row goes past the end, where the saved position is 1 and not 4.
  ASSERT_TRUE(cur.skip(1));
  EXPECT_EQ(poz_save(cur), 1) << "at the end";
}

// The key is the tag's expression, which is why lower-case id comes back although order() reports
// this tag as ID; without an order it is empty.
TEST_F(PgfgOrderTest, CieGivesTheKeyOfTheCurrentOrder) {
  EXPECT_EQ(cie(*area), "");
  ASSERT_TRUE(area->set_order("id"));
  EXPECT_EQ(cie(*area), "id");
}

TEST_F(PgfgOrderTest, ColumnOrderIsSavedAndGivenBackAndFollowsTheFields) {
  ui::test::app();
  GridModel m(*area);
  const std::vector<std::string> sources = {"art.denu", "art.cant", "art.id"};
  for (const std::string& s : sources) m.add_column(s, s);
  Grid g;
  g.set_grid_model(&m);
  QHeaderView* h = g.horizontalHeader();
  // Moves logical column 2, art.id, to the front; logical numbers keep following sources while
  // visual ones change.
  h->moveSection(2, 0);  // id, denu, cant
  const ColumnOrder ao = saveorder(g, sources);
  const ColumnOrder expected = {{1, "art.id"}, {2, "art.denu"}, {3, "art.cant"}};
  EXPECT_EQ(ao, expected);

  // Part of a source name in either case is enough: ART.CA picks art.cant, and position 1 is
  // visual index 0.
  EXPECT_TRUE(corder(g, sources, "ART.CA", 1));
  EXPECT_EQ(h->visualIndex(1), 0);
  EXPECT_FALSE(corder(g, sources, "pret", 1));
  savedorder(g, sources, ao);
  EXPECT_EQ(saveorder(g, sources), expected);

  // art: id, denu, cant, blocat, pretgest: the first three find their columns, blocat none.
  EXPECT_FALSE(dborder(g, sources, area));
  // The false result concerns the field without a column; the columns that were found stand in
  // field order, logical 2, 0, 1.
  EXPECT_EQ(h->visualIndex(2), 0);
  EXPECT_EQ(h->visualIndex(0), 1);
  EXPECT_EQ(h->visualIndex(1), 2);
  EXPECT_FALSE(dborder(g, sources, nullptr));
  g.set_grid_model(nullptr);
}

}  // namespace
}  // namespace grid

namespace grid {
namespace {

// A page-frame grid over the article table: Denumire (ordered by header clicks) and Cant.
class PgfgGridOrderTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ui::test::app();
    test::make_articles(file("art.dbf"), 30);
    ASSERT_TRUE(session.use(file("art.dbf")));
    form = std::make_unique<QWidget>();
    form->resize(640, 400);
    g = new Pgfg(session, &msgs, "pgf1", form.get());
    g->setGeometry(0, 0, 600, 300);
    g->query().set_folder(dir());
    g->graphics = dir() / "graphics";
    g->grsource = "art";
    // Holds captions in lower case with a comma on each side; Denumire answers header clicks and
    // Cant does not.
    g->hclick_list = ",denumire,";
    g->fillarray("", "denu", "Denumire", 120);
    g->fillarray("", "cant", "Cant", 60);
    g->init();
    g->activate();
    ASSERT_NE(g->model(), nullptr);
    ASSERT_EQ(g->model()->columns(), 2);
    area = session.area("art");
    ASSERT_NE(area, nullptr);
  }
  std::string shown(int row, int column) {
    auto v = g->model()->value(row, column);
    return v.is_text() ? std::string(rt::trim_blanks(v.text())) : "<none>";
  }
  void click_header(int column) { Q_EMIT g->grd1().horizontalHeader()->sectionClicked(column); }
  // Gives 0 at the end of the table, a number no record has, so it cannot be taken for a found
  // row.
  int current_recno() { return area->eof() ? 0 : area->recno(); }

  // Members are destroyed from the last to the first, so form, with the grid as its child, goes
  // before the messages and the session the grid uses.
  rt::Session session;
  lib::ScriptedMessages msgs;
  std::unique_ptr<QWidget> form;
  Pgfg* g = nullptr;
  rt::WorkArea* area = nullptr;
};

// The third step clicks the unlisted column in mid-cycle: order, picture and rows must stay, and
// the fourth click goes on from descending to none.
TEST_F(PgfgGridOrderTest, HeaderClicksOfAListedColumnCycleItsOrderAndPicture) {
  struct Step {
    int column;
    std::string order;
    std::string picture;  // of the first column
    std::string first_row;
  };
  const std::vector<Step> steps = {
      {0, "DENU", "up9.jpg", test::article_name(10)},
      {0, "DENU_D", "down9.jpg", test::article_name(29)},
      {1, "DENU_D", "down9.jpg", test::article_name(29)},  // Cant is not in hclick_list
      {0, "", "", test::article_name(1)}};
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("click " + std::to_string(i + 1));
    click_header(steps[i].column);
    EXPECT_EQ(area->order(), steps[i].order);
    EXPECT_EQ(g->header_picture(0).filename().string(), steps[i].picture);
    if (!steps[i].picture.empty()) {
      EXPECT_EQ(g->header_picture(0).parent_path(), g->graphics);
    }
    EXPECT_EQ(g->header_picture(1), std::filesystem::path());
    EXPECT_EQ(shown(0, 0), steps[i].first_row);
  }
  EXPECT_TRUE(std::filesystem::exists(dir() / "pgf1_qord.cdx"));
}

TEST_F(PgfgGridOrderTest, CtrlFAsksCtrlGAndTheButtonsSearchAgainForTheFoundText) {
  std::vector<std::string> asked;
  int answer = 1;
  // Answers in place of the search dialog: it notes the title and the offered text, enters art2
  // and returns 1 to search or 2 to cancel.
  g->ctrlg_dialog = [&](ui::Ctrlg& c) {
    asked.push_back(c.cautain + "|" + c.expr);
    c.expr = "art2";
    return answer;
  };
  g->column(0).header = "DENUMIRE ARTICOL";  // an upper-case header: a read-only column
  g->grd1().setCurrentIndex(g->model()->index(0, 0));
  QTest::keyClick(&g->grd1(), Qt::Key_F, Qt::ControlModifier);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "Denumire Articol:|");
  EXPECT_TRUE(g->plain_activate);
  EXPECT_EQ(current_recno(), 2);
  EXPECT_EQ(g->grd1().currentIndex().row(), 1);

  // Searching goes on below the current row: among the 30 records art2 is found at 2, 12 and 22,
  // and after 22 it wraps round to 2.
  QTest::keyClick(&g->grd1(), Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(current_recno(), 12);
  g->cmd_search_again().click();
  EXPECT_EQ(current_recno(), 22);
  QTest::keyClick(&g->grd1(), Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(current_recno(), 2) << "from the top again";
  EXPECT_EQ(asked.size(), 1u) << "searching again opens no dialog";

  answer = 2;
  g->cmd_search().click();
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1], "Denumire Articol:|art2");
  EXPECT_EQ(current_recno(), 2) << "a cancelled dialog searches nothing";

  g->glastcol_seltext.clear();
  msgs.clear();
  QTest::keyClick(&g->grd1(), Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(current_recno(), 2) << "with nothing selected nothing is searched";
  EXPECT_TRUE(msgs.texts("ww").empty());
}

// With the flag, save also hides the grid and stops the form repainting, so such a save needs a
// matching go to make the form usable again.
TEST_F(PgfgGridOrderTest, APositionSavedWithTheFlagBlocksTheGridUntilItGoesBack) {
  ASSERT_TRUE(area->go(6));
  g->poz_mode("save", true);
  EXPECT_EQ(g->rn, 6);
  EXPECT_TRUE(g->grd1().nobrc);
  EXPECT_TRUE(g->grd1().isHidden());
  EXPECT_FALSE(form->updatesEnabled()) << "the form stops repainting";
  ASSERT_TRUE(area->go(1));
  g->poz_mode("go", true);
  EXPECT_EQ(current_recno(), 6);
  EXPECT_FALSE(g->grd1().nobrc);
  EXPECT_FALSE(g->grd1().isHidden());
  EXPECT_TRUE(form->updatesEnabled());
  g->poz_mode("block");
  EXPECT_TRUE(g->grd1().nobrc);
  g->poz_mode("free");
  EXPECT_FALSE(g->grd1().nobrc);
}

TEST_F(PgfgGridOrderTest, ThePageKeysAreConsumedAndRunTheirHooks) {
  int showall = 0, reset = 0;
  g->on_showallhfields_key = [&] { ++showall; };
  g->on_layout_reset_key = [&] { ++reset; };
  const auto cs = Qt::ControlModifier | Qt::ShiftModifier;
  EXPECT_TRUE(g->t_keypress(0, Qt::Key_I, cs));
  EXPECT_TRUE(g->t_keypress(0, Qt::Key_F10, cs));
  EXPECT_FALSE(g->t_keypress(0, Qt::Key_I, Qt::ControlModifier));
  EXPECT_EQ(showall, 1);
  EXPECT_EQ(reset, 1);
}

}  // namespace
}  // namespace grid

namespace grid {
namespace {

// Records each request before answering with grant, so refused requests are counted too.
class GrantingRights : public ui::Rights {
 public:
  bool passw_a(std::string_view operation, std::string_view message) override {
    asked.push_back(std::string(operation) + "|" + std::string(message));
    return grant;
  }
  bool grant = false;
  std::vector<std::string> asked;
};

// Only switching on consults the rights: refused, granted, then off makes two requests for three
// toggles.
TEST(PgfgPageKeys, ShowallhfieldsGoesOffFreelyAndOnOnlyWithThePassword) {
  GrantingRights rights;
  bool on = false;
  toggle_showallhfields(on, &rights);
  EXPECT_FALSE(on) << "refused";
  rights.grant = true;
  toggle_showallhfields(on, &rights);
  EXPECT_TRUE(on);
  ASSERT_EQ(rights.asked.size(), 2u);
  EXPECT_EQ(rights.asked[1], "showallhfields|DblClick va afisa tot");
  rights.grant = false;
  toggle_showallhfields(on, &rights);
  EXPECT_FALSE(on) << "switching off asks nothing";
  EXPECT_EQ(rights.asked.size(), 2u);
  toggle_showallhfields(on, nullptr);
  EXPECT_FALSE(on);
}

// With no hook set the key toggles the flag itself; two presses make one request, since switching
// off needs none.
TEST_F(PgfgGridOrderTest, WithoutAHookCtrlShiftITogglesShowallhfieldsOnTheFrame) {
  GrantingRights rights;
  rights.grant = true;
  g->rights = &rights;
  const auto cs = Qt::ControlModifier | Qt::ShiftModifier;
  EXPECT_TRUE(g->t_keypress(0, Qt::Key_I, cs));
  EXPECT_TRUE(g->showallhfields);
  EXPECT_TRUE(g->t_keypress(0, Qt::Key_I, cs));
  EXPECT_FALSE(g->showallhfields);
  EXPECT_EQ(rights.asked.size(), 1u);
  // The grid outlives the local rights object, so its pointer must be cleared before the test
  // returns.
  g->rights = nullptr;
}

}  // namespace
}  // namespace grid

// The page-frame grid's per-user layout on real files: a partial saved layout applied, the
// save of the present layout, the reset, and a computed column of a query kind saved and
// matched under its cursor name.
#include "ui/grid/page_frame_grid/pgfg_layout.h"

#include <gtest/gtest.h>

#include <QHeaderView>

#include "lib/messages/scripted_messages.h"
#include "runtime/dbf/table.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/layout/grid_layout_table.h"
#include "ui/grid/page_frame_grid/pgfg.h"

namespace grid {
namespace {

using rt::Value;

// Gives each test a session with the three-record table fismat open and a user folder that holds
// no layout table yet. The tests compare whole layouts as text, through shown() for the grid and
// saved() for the file.
class PgfgLayoutTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    tst::TempDirTest::SetUp();
    // Qt needs the application object before the first widget, and the form is built further down.
    ui::test::app();
    std::filesystem::create_directories(dir() / "user");
    auto t = rt::dbf::Table::create(
        file("fismat.dbf"),
        {{"artnr", 'C', 6, 0}, {"denu", 'C', 20, 0}, {"pret", 'N', 10, 2}, {"pretv", 'N', 10, 2}});
    ASSERT_TRUE(t) << t.error().message;
    // Lets go of the created table before the session opens the same file.
    t->reset();
    rt::UseOptions in_free;
    in_free.in = 0;
    ASSERT_TRUE(session.use(file("fismat.dbf"), in_free));
    for (int i = 1; i <= 3; ++i)
      ASSERT_TRUE(session.insert_into("fismat", {{"artnr", Value::character(std::to_string(i))},
                                                 {"denu", Value::character("art")},
                                                 {"pret", Value::numeric(i)},
                                                 {"pretv", Value::numeric(i * 2)}}));
    form_ = std::make_unique<QWidget>();
    form_->resize(640, 400);
  }

  std::string userdir() const { return (dir() / "user").string(); }

  // The grid "pgart" of the window "mag1" over fismat, its columns declared, not yet active.
  std::unique_ptr<Pgfg> grid(int kind = 1) {
    auto g = std::make_unique<Pgfg>(session, &msgs, "pgart", form_.get());
    g->setGeometry(0, 0, 600, 300);
    g->query().set_folder(dir());
    g->grsource = "fismat";
    g->userdir = userdir();
    g->scxf = "mag1";
    g->fillarray("", "artnr", "artnr", 50);
    g->fillarray("", "denu", "denu", 100);
    g->fillarray("", "pret", "pret", 60);
    g->fillarray("", "pretv", "pretv", 61);
    // The computed column is the fifth, so the tests reach it as logical column 4.
    if (kind == 3) g->fillarray("<[N(10,2)]>", "pret*3", "triplu", 62);
    g->init();
    if (kind != 1) {
      g->set_rstype(kind);
      g->norefresh = false;
    }
    return g;
  }

  // The columns as shown, left to right: caption:width.
  static std::string shown(Pgfg& g) {
    std::string out;
    QHeaderView* h = g.grd1().horizontalHeader();
    for (int v = 0; v < static_cast<int>(g.columns().size()); ++v) {
      // v runs over screen positions and logicalIndex gives the column standing there, so a moved
      // column appears at its new place although columns() keeps its order.
      const int i = h->logicalIndex(v);
      if (!out.empty()) out += " ";
      out += g.columns()[i].caption + ":" + std::to_string(g.grd1().columnWidth(i));
    }
    return out;
  }

  // Rows are listed as read_layout returns them, not by position, which is why pret can come first
  // with @2.
  std::string saved() {
    auto r = read_layout(session, userdir());
    EXPECT_TRUE(r) << r.error().message;
    std::string out;
    for (const SavedColumn& s : *r) {
      if (!out.empty()) out += " ";
      out += s.scxf + "/" + s.form + "/" + s.field + ":" + std::to_string(s.width) + "@" +
             std::to_string(s.corder);
    }
    return out;
  }

  // Members are destroyed in reverse order, so the form goes before the messages and the session
  // its grids refer to.
  rt::Session session;
  lib::ScriptedMessages msgs;
  std::unique_ptr<QWidget> form_;
};

TEST_F(PgfgLayoutTest, APartialSavedLayoutShowsItsColumnsFirstThenTheOthersAsDeclared) {
  // Each entry is column number, field, width and position. "gone" matches no declared column and
  // drops out, while artnr and pretv, which have no row, follow with their declared widths 50 and
  // 61.
  ASSERT_TRUE(save_layout(session, userdir(), "mag1", "pgart",
                          {{3, "pret", 80, 1}, {2, "denu", 140, 2}, {9, "gone", 30, 3}}));
  // Another window whose name only begins with this one's, and another grid of this window.
  ASSERT_TRUE(save_layout(session, userdir(), "mag10", "pgart", {{1, "artnr", 10, 1}}));
  // The widths 10 and 11 serve as markers: if a foreign row were matched, artnr would not show 50.
  ASSERT_TRUE(save_layout(session, userdir(), "mag1", "pgalt", {{1, "artnr", 11, 1}}));
  auto g = grid();
  g->activate();
  EXPECT_EQ(shown(*g), "pret:80 denu:140 artnr:50 pretv:61");
  // The model's first column is now pret, with two decimals, so the columns themselves were
  // reordered and not just the header.
  EXPECT_EQ(g->model()->index(0, 0).data().toString().trimmed().toStdString(), "1.00");

  // With grd_fixorder only the widths are taken.
  auto fixed = grid();
  fixed->grd_fixorder = true;
  fixed->activate();
  EXPECT_EQ(shown(*fixed), "artnr:50 denu:140 pret:80 pretv:61");
}

TEST_F(PgfgLayoutTest, TheLayoutIsSavedPerColumnAndComesBackAtTheNextOpening) {
  ASSERT_TRUE(save_layout(session, userdir(), "mag1", "pgart", {{3, "pret", 80, 1}}));
  {
    auto g = grid();
    g->activate();
    // The user widens artnr and moves pretv to the left.
    g->grd1().setColumnWidth(1, 75);
    // moveSection counts screen positions from 0. With pret saved first the columns stand as pret,
    // artnr, denu, pretv, so 1 above is artnr and 3 here is pretv.
    g->grd1().horizontalHeader()->moveSection(3, 0);
    EXPECT_EQ(shown(*g), "pretv:61 pret:80 artnr:75 denu:100");
    ASSERT_TRUE(g->saveconfig());
  }
  // pretv, which begins with the saved pret, has a row of its own.
  EXPECT_EQ(saved(),
            "mag1/pgart/pret:80@2 mag1/pgart/artnr:75@3 mag1/pgart/denu:100@4 "
            "mag1/pgart/pretv:61@1");
  auto again = grid();
  again->activate();
  EXPECT_EQ(shown(*again), "pretv:61 pret:80 artnr:75 denu:100");

  // Without a window name or with nosaveconfig nothing is written.
  const std::string before = saved();
  again->scxf.clear();
  EXPECT_FALSE(again->saveconfig());
  again->scxf = "mag1";
  again->nosaveconfig = true;
  // Gives a write something to show: column 0 is now pretv, and saving its width 33 would make the
  // stored text differ from before.
  again->grd1().setColumnWidth(0, 33);
  EXPECT_FALSE(again->saveconfig());
  EXPECT_EQ(saved(), before);
}

TEST_F(PgfgLayoutTest, AResetDeletesOnlyThisGridsRowsAndTheGridWritesNothingAfterIt) {
  ASSERT_TRUE(save_layout(session, userdir(), "mag1", "pgart", {{3, "pret", 80, 1}}));
  ASSERT_TRUE(save_layout(session, userdir(), "mag10", "pgart", {{1, "artnr", 10, 1}}));
  auto g = grid();
  g->activate();
  // The answer is queued ahead, because deleconfig asks its question inside the call.
  msgs.answer(lib::kNo);
  g->deleconfig("mag1", "pgart");
  EXPECT_FALSE(g->nosaveconfig);
  EXPECT_EQ(saved(), "mag1/pgart/pret:80@1 mag10/pgart/artnr:10@1");
  EXPECT_EQ(msgs.shown().back().title, kDeleconfigTitle);

  // Held by another session of the user: told, nothing deleted.
  {
    // The second session keeps the table open until this block ends. Its destruction releases the
    // file, so the reset after the block can succeed.
    rt::Session other;
    ASSERT_TRUE(other.use(userdir() + "/grdconfig.dbf"));
    msgs.answer(lib::kYes);
    g->deleconfig("mag1", "pgart");
    EXPECT_FALSE(g->nosaveconfig);
    EXPECT_NE(msgs.texts("ww").back().find("Probabil utilizatorul mai are o sesiune activa"),
              std::string::npos);
    EXPECT_EQ(saved(), "mag1/pgart/pret:80@1 mag10/pgart/artnr:10@1");
  }

  msgs.answer(lib::kYes);
  g->deleconfig("mag1", "pgart");
  EXPECT_TRUE(g->nosaveconfig);
  EXPECT_EQ(msgs.texts("msgbox").back(), "Operatia va avea efect\n dupa repornirea programului");
  EXPECT_EQ(saved(), "mag10/pgart/artnr:10@1");
  // Without the flag this call would write back the rows just deleted.
  EXPECT_FALSE(g->saveconfig());
  EXPECT_EQ(saved(), "mag10/pgart/artnr:10@1");
  // The row left in the table belongs to mag10, so the new grid of mag1 shows its declared order
  // and widths.
  auto fresh = grid();
  fresh->activate();
  EXPECT_EQ(shown(*fresh), "artnr:50 denu:100 pret:60 pretv:61");
}

TEST_F(PgfgLayoutTest, AComputedColumnOfAQueryKindIsSavedAndMatchedUnderItsCursorName) {
  {
    auto g = grid(3);
    g->activate();
    ASSERT_NE(g->model(), nullptr) << (msgs.texts("ww").empty() ? "" : msgs.texts("ww").back());
    // The source is the cursor name, an underscore and the grid's name, followed by the caption,
    // and not the expression pret*3. This dotted name is stored whole, as configmode is not 1
    // here.
    EXPECT_EQ(g->columns().at(4).source, "_pgart.triplu");
    g->grd1().setColumnWidth(4, 90);
    g->grd1().horizontalHeader()->moveSection(4, 0);
    ASSERT_TRUE(g->saveconfig());
  }
  EXPECT_NE(saved().find("mag1/pgart/_pgart.triplu:90@1"), std::string::npos) << saved();
  auto again = grid(3);
  again->activate();
  EXPECT_EQ(shown(*again), "triplu:90 artnr:50 denu:100 pret:60 pretv:61");
}

TEST_F(PgfgLayoutTest, WithConfigmodeOneAFieldSavedWithoutItsAliasMatchesAnAliasedRow) {
  ASSERT_TRUE(save_layout(session, userdir(), "mag1", "pgart", {{2, "denu", 140, 1}}));
  // Built by hand because the helper declares its columns without an alias. Here they have the
  // alias fismat, while the stored row says only denu.
  Pgfg g(session, &msgs, "pgart", form_.get());
  g.grsource = "fismat";
  g.userdir = userdir();
  g.scxf = "mag1";
  g.configmode = 1;
  g.fillarray("fismat", "artnr", "artnr", 50);
  g.fillarray("fismat", "denu", "denu", 100);
  g.init();
  g.activate();
  EXPECT_EQ(shown(g), "denu:140 artnr:50");
  ASSERT_TRUE(g.saveconfig());
  // denu still has a single row, so the save found the old one under the name without alias
  // instead of adding a second.
  EXPECT_EQ(saved(), "mag1/pgart/denu:140@1 mag1/pgart/artnr:50@2");
}

}  // namespace
}  // namespace grid

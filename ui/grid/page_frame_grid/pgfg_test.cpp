/*
 * Checks the page-frame grid against real tables in a temporary folder, both in its alias kind,
 * which shows an open table directly, and in its query kinds, which build a select and run it into
 * a cursor named after the grid. The fixture fills two small tables and sets up one grid on them.
 * A test then adds columns or filters, sets the kind, calls activate() or dorstype(), and reads
 * back the model, the headers, the .qpr file and the statements run. Tests that need another size,
 * name or hook build a further grid on the same form and session.
 */
#include "ui/grid/page_frame_grid/pgfg.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QTest>
#include <fstream>
#include <sstream>

#include "lib/messages/scripted_messages.h"
#include "runtime/dbf/table.h"
#include "runtime/value/ascii.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/test_app.h"

namespace grid {
namespace {

using rt::Value;

// Counts the statements it passes on to the local engine.
class CountingRunner : public StatementRunner {
 public:
  // The local engine gets the same session as the grid, so a cursor it makes is one the grid can
  // find by alias.
  explicit CountingRunner(rt::Session& s) : local_(s) {}
  // The statement is noted before it runs, so a run that fails is counted too. Tests use the count
  // to tell a real run from one the grid spared itself.
  rt::Status run(std::string_view statement, std::string_view cursor,
                 const SqlParams& params) override {
    statements.emplace_back(statement);
    return local_.run(statement, cursor, params);
  }
  bool has(std::string_view cursor) const override { return local_.has(cursor); }
  std::vector<std::string> statements;

 private:
  LocalRunner local_;
};

class PgfgTest : public tst::TempDirTest {
 protected:
  // The base class goes first because the tables need its folder, and the application object must
  // exist before the first QWidget is made.
  void SetUp() override {
    tst::TempDirTest::SetUp();
    ui::test::app();
    make("tran.dbf", {{"artnr", 'C', 10, 0},
                      {"cant", 'N', 8, 2},
                      {"fetr", 'C', 2, 0},
                      {"fldo", 'C', 3, 0},
                      {"nrdo", 'N', 8, 0},
                      {"dtdo", 'D', 8, 0},
                      {"blocat", 'L', 1, 0}});
    make("fisdoc.dbf",
         {{"fetr", 'C', 2, 0}, {"fldo", 'C', 3, 0}, {"nrdo", 'N', 8, 0}, {"dest", 'C', 6, 0}});
    // The two document numbers differ only in their eighth digit: 12345678 owns surub, 12345679
    // owns piulita and saiba. A join key that lost that digit would give lines the wrong dest.
    line("surub  ", 2, 12345678);
    line("piulita", 5, 12345679);
    line("saiba", 7, 12345679);
    doc(12345678, "ALFA");
    doc(12345679, "BETA");
    form_ = std::make_unique<QWidget>();
    formp = form_.get();
    formp->resize(640, 400);
    // The form is the grid's parent and deletes it, so g is only a plain pointer for the tests.
    g = new Pgfg(session, &msgs, "pg1", formp);
    g->setGeometry(0, 0, 600, 300);
    // The folder is the one query_file() reads, and the runner is the one that counts. Both are
    // set before a test can build a query.
    g->query().set_folder(dir());
    g->runner = &runner;
    g->grsource = "tran";
    // Tests rely on these positions and widths: artnr is column 0 and 80 wide, cant is column 1
    // and 60 wide. Columns a test adds itself start at 2.
    g->fillarray("", "artnr", "artnr", 80);
    g->fillarray("", "cant", "cant", 60);
    g->init();
  }
  // A failed ASSERT leaves only this helper, not SetUp, so the steps after it still run and may
  // report further errors.
  void make(const std::string& name, std::vector<rt::dbf::FieldSpec> fields) {
    auto t = rt::dbf::Table::create(file(name), fields);
    ASSERT_TRUE(t) << t.error().message;
    // Lets go of the newly created table before the session opens the same file.
    t->reset();
    rt::UseOptions in_free;
    // Work area 0 asks for a free one, so opening the second table does not close the first.
    in_free.in = 0;
    ASSERT_TRUE(session.use(file(name), in_free));
  }
  // The quantity also sets the date and the flag, so it must be a valid day of March: 2 gives
  // 2026-03-02 and .F., 5 gives 2026-03-05 and .T.
  void line(const char* artnr, int cant, int nrdo) {
    auto st =
        session.insert_into("tran", {{"artnr", Value::character(artnr)},
                                     {"cant", Value::numeric(cant)},
                                     {"fetr", Value::character("IN")},
                                     {"fldo", Value::character("FAC")},
                                     {"nrdo", Value::numeric(nrdo)},
                                     {"dtdo", Value::date(*rt::Date::from_ymd(2026, 3, cant))},
                                     {"blocat", Value::logical(cant > 4)}});
    ASSERT_TRUE(st) << st.error().message;
  }
  // The fetr and fldo values are the same as in line(), which leaves nrdo alone to tell the
  // documents apart.
  void doc(int nrdo, const char* dest) {
    ASSERT_TRUE(session.insert_into("fisdoc", {{"fetr", Value::character("IN")},
                                               {"fldo", Value::character("FAC")},
                                               {"nrdo", Value::numeric(nrdo)},
                                               {"dest", Value::character(dest)}}));
  }
  // Row and column count from 0. The text is what the grid displays, so a ten-character field
  // holding "piulita" compares equal without its padding.
  std::string cell(int row, int col) {
    return g->model()->index(row, col).data().toString().toStdString();
  }
  std::string header(int col) {
    return g->model()->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
  }
  // Binary mode keeps the line ends as written. A file that does not exist gives an empty string,
  // not an error.
  std::string query_file() {
    std::ifstream in(dir() / "pg1.qpr", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Members are destroyed in reverse order, so form_ and the grid it owns go before the messages
  // and the session the grid was built with.
  rt::Session session;
  lib::ScriptedMessages msgs;
  std::unique_ptr<QWidget> form_;
  QWidget* formp = nullptr;
  Pgfg* g = nullptr;
  CountingRunner runner{session};
};

TEST_F(PgfgTest, AnAliasGridShowsItsDeclaredColumnsOnTheFirstActivation) {
  EXPECT_EQ(g->lbl1().text().toStdString(), "SCREEN NAME");
  g->activate();
  EXPECT_EQ(g->lbl1().text().toStdString(), "Asteptati..");
  ASSERT_NE(g->model(), nullptr);
  ASSERT_EQ(g->model()->columns(), 2);
  EXPECT_EQ(header(0), "ARTNR");
  EXPECT_EQ(g->model()->rowCount(), 3);
  EXPECT_EQ(cell(1, 0), "piulita");
  EXPECT_EQ(g->grd1().columnWidth(1), 60);
  // kolumn1 answers a position counted from 1 and ignores case and outer blanks: " Cant " is
  // column 1 and gives 2. An undeclared name gives 0.
  EXPECT_EQ(g->kolumn1(" Cant "), 2);
  EXPECT_EQ(g->kolumn1("pret"), 0);
  EXPECT_EQ(g->fieldalias(1), "tran");
  EXPECT_EQ(g->a.sources(), std::vector<std::string>{"tran"});
  // The alias kind reads the open table directly, so the runner must not have been called.
  EXPECT_TRUE(runner.statements.empty());
  EXPECT_FALSE(g->refreshicon());
}

TEST_F(PgfgTest, TheGeneratedQueryRunsIntoTheCursorAndIsCachedByItsText) {
  g->set_rstype(3);
  ASSERT_TRUE(g->dorstype()) << (msgs.texts("ww").empty() ? "" : msgs.texts("ww").back());
  ASSERT_NE(g->model(), nullptr);
  EXPECT_EQ(g->model()->alias(), "_PG1");
  // The run also turns grsource and the column sources from the table to the cursor, which is why
  // a return to the alias kind is checked further down.
  EXPECT_EQ(g->grsource, "_pg1");
  EXPECT_EQ(g->columns().at(0).source, "_pg1.artnr");
  EXPECT_EQ(g->model()->rowCount(), 3);
  EXPECT_NE(query_file().find(" select tr.artnr, tr.cant from tran tr  into cursor _pg1 readwr"),
            std::string::npos)
      << query_file();
  ASSERT_EQ(runner.statements.size(), 1u);
  EXPECT_TRUE(g->doqpr_ok());

  // Unchanged: neither the file nor the run again.
  std::filesystem::remove(dir() / "pg1.qpr");
  // With the file deleted, its continued absence shows that nothing wrote it again, and the count
  // of 1 shows that nothing ran again.
  g->activate();  // norefresh is on: no rebuild
  EXPECT_EQ(runner.statements.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(dir() / "pg1.qpr"));
  ASSERT_TRUE(g->dorstype());
  EXPECT_EQ(runner.statements.size(), 1u);

  // Back to the alias and again to the query: generated, written and run again.
  g->set_rstype(1);
  // Leaving the query kind drops the generated field list and closes the cursor, so the cached
  // text cannot stand in for a run later.
  EXPECT_TRUE(g->sql.cflds.empty());
  EXPECT_FALSE(session.used("_pg1"));
  EXPECT_EQ(g->model()->alias(), "TRAN");
  g->set_rstype(3);
  // The file is back as soon as the kind is set; the second run is counted after dorstype().
  EXPECT_TRUE(std::filesystem::exists(dir() / "pg1.qpr"));
  ASSERT_TRUE(g->dorstype());
  EXPECT_EQ(runner.statements.size(), 2u);
  EXPECT_EQ(g->model()->rowCount(), 3);
}

// The expected dest is chosen by the article in the row, so the test does not depend on the order
// in which the join returns the lines.
TEST_F(PgfgTest, DocumentsOfEightDigitNumbersJoinOnlyTheirOwnLines) {
  g->fillarray("fisdoc", "dest", "dest", 60);
  g->set_rstype(3);
  ASSERT_TRUE(g->dorstype()) << (msgs.texts("ww").empty() ? "" : msgs.texts("ww").back());
  ASSERT_EQ(g->model()->rowCount(), 3);
  for (int r = 0; r < 3; ++r)
    EXPECT_EQ(cell(r, 2), cell(r, 0) == "surub" ? "ALFA" : "BETA") << cell(r, 0);
}

TEST_F(PgfgTest, AStatementOfTwoHundredFiftySixCharactersRunsFromTheQueryFile) {
  // Fills g->sql before the kind is set, so that the length of the statement without a where
  // clause can be measured.
  g->mksqls();
  // The 10 taken off below is "where " with 6 characters plus "1=1 " with 4. A base of 56
  // characters would get 190 blanks: 56 + 10 + 190 = 256.
  const std::string base = statement(g->sql) + " into cursor _pg1";
  // cwhere "where " + blanks + "1=1 " makes the whole text exactly 256 characters.
  g->sql.cwhere = "where " + std::string(256 - base.size() - 10, ' ') + "1=1 ";
  g->set_rstype(4);
  ASSERT_TRUE(g->dorstype());
  EXPECT_EQ((statement(g->sql) + " into cursor _pg1").size(), 256u);
  // Kind 4 was asked for, but at this length the grid falls back to kind 3 and qpr holds the name
  // of the query file instead of the statement.
  EXPECT_EQ(g->grid_type(), 3);
  EXPECT_EQ(g->qpr, "pg1");
  EXPECT_TRUE(std::filesystem::exists(dir() / "pg1.qpr"));

  // The fallback does not stick: with a short where clause the next dorstype() is back at kind 4
  // without another set_rstype(), and qpr holds the statement itself.
  g->sql.cwhere = "where 1=1 ";
  ASSERT_TRUE(g->dorstype());
  EXPECT_EQ(g->grid_type(), 4);
  EXPECT_EQ(g->qpr, statement(g->sql) + " into cursor _pg1 readwr");
}

TEST_F(PgfgTest, ANarrowFrameHasNoSearchButtonsAndMaximizeRestoresTheGeometry) {
  Pgfg narrow(session, &msgs, "pg2", formp);
  narrow.setGeometry(10, 20, 200, 150);
  narrow.init();
  // At 200 pixels wide there is no room made for the search buttons and the title starts at 0; the
  // 600 pixel grid of the fixture has them to the left of its title.
  EXPECT_FALSE(narrow.findicon());
  EXPECT_EQ(narrow.tba().x(), 0);
  EXPECT_TRUE(g->findicon());
  EXPECT_GT(g->tba().x(), 0);

  const QRect before = narrow.geometry();
  narrow.set_maximized(true);
  // Maximized leaves 2 pixels free each way, so the 640 by 400 form gives 638 by 398.
  EXPECT_EQ(narrow.geometry(), QRect(0, 0, formp->width() - 2, formp->height() - 2));
  narrow.set_maximized(false);
  EXPECT_EQ(narrow.geometry(), before);
}

TEST_F(PgfgTest, QuickFiltersGiveBoundConditionsInColumnOrderAndKeepTheHeaderHeight) {
  g->set_rstype(3);
  ASSERT_TRUE(g->dorstype());
  EXPECT_TRUE(g->flt_flds().empty());
  const int base = g->header_height();
  // flt_toggle takes its value from the current cell, so the cell is set first. The columns are
  // toggled in reverse, 1 then 0, to show that the text follows the column order and not the order
  // of the clicks.
  g->grd1().setCurrentIndex(g->model()->index(0, 1));
  g->flt_toggle(1);  // cant = 2
  g->grd1().setCurrentIndex(g->model()->index(0, 0));
  g->flt_toggle(0);  // artnr "surub" (stored with trailing blanks)
  EXPECT_EQ(g->header_height(), base * 3 / 2);
  EXPECT_EQ(header(0), "ARTNR ==\nsurub");
  const std::string text = g->flt_flds();
  const size_t first = text.find("tr.artnr"), second = text.find(" and tr.cant");
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  EXPECT_LT(first, second);
  EXPECT_EQ(text.find("surub"), std::string::npos) << "the value is bound, not written";
  bool trimmed = false;
  // The bound value must have lost the trailing blanks that the article was inserted with.
  for (const auto& [name, v] : g->sql.params)
    if (v.is_text() && v.text() == "surub") trimmed = true;
  EXPECT_TRUE(trimmed);

  // The conditions select the rows when the host puts them into its where clause.
  g->sql.cwhere = "where .t. " + text;
  ASSERT_TRUE(g->dorstype());
  EXPECT_EQ(g->model()->rowCount(), 1);

  // Toggling the same column again clears its filter, which also shows that the filters outlived
  // the rebuild above.
  g->flt_toggle(0);  // cleared: one filter left keeps the raised height
  EXPECT_EQ(header(0), "ARTNR");
  EXPECT_EQ(g->header_height(), base * 3 / 2);
  g->flt_clearall();
  EXPECT_EQ(g->header_height(), base);
  EXPECT_TRUE(g->flt_flds().empty());
}

// Each case is built once in the alias kind, to compare the literal text, and once in the query
// kind, to count the rows kept. Toggled cases take row 0, the surub line, with its 2, 2026-03-02
// and .F., and so keep one row.
TEST_F(PgfgTest, FilterTextsPerFieldTypeAndOperator) {
  g->fillarray("", "dtdo", "data", 70);
  g->fillarray("", "blocat", "blocat", 30);
  struct Case {
    int column;
    const char* op;  // empty: toggled from the cell
    Value value;
    const char* alias_text;  // the condition in the alias kind
    int rows;                // the rows the query keeps with it
  };
  // Each pattern fits one article: "iul" lies inside piulita, "SA" begins saiba if case is
  // ignored, and "ub" ends surub. The last case keeps the quantities 5 and 7, so two rows. A null
  // alias_text skips the comparison of the literal text.
  const Case cases[] = {
      {0, "", {}, " and rtrim(artnr)=='surub' ", 1},
      {1, "", {}, " and cant=2.00 ", 1},
      {2, "", {}, " and tran.dtdo={^2026-03-02} ", 1},
      {3, "", {}, " and tran.blocat=.F. ", 1},
      {0, "%%", Value::character("iul"), nullptr, 1},
      {0, "_%", Value::character("SA"), nullptr, 1},
      {0, "%_", Value::character("ub"), nullptr, 1},
      {1, ">=", Value::numeric(5), " and cant>=5 ", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + " " + c.op);
    // The alias kind: literals of the expression language.
    g->set_rstype(1);
    g->activate();
    g->flt_clearall();
    g->grd1().setCurrentIndex(g->model()->index(0, c.column));
    if (*c.op) {
      g->column(c.column).flt_op = c.op;
      g->column(c.column).flt_val = c.value;
    } else {
      g->flt_toggle(c.column);
    }
    if (c.alias_text) {
      EXPECT_EQ(g->flt_flds(), c.alias_text);
    }
    // Operator and value are held here across the kind switch and the first run, then set again,
    // so both kinds build the same condition.
    const std::string op = g->column(c.column).flt_op;
    const Value value = g->column(c.column).flt_val;
    // The query kind: bound values, and the rows they keep.
    g->set_rstype(3);
    // Values and conditions of the previous case must go before the first run, or they would
    // narrow the rows this case starts from.
    g->sql.params.clear();
    g->sql.cwhere.clear();
    ASSERT_TRUE(g->dorstype()) << (msgs.texts("ww").empty() ? "" : msgs.texts("ww").back())
                               << msgs.texts("msgbox").size();
    g->column(c.column).flt_op = op;
    g->column(c.column).flt_val = value;
    const std::string text = g->flt_flds();
    EXPECT_TRUE(text.starts_with(" and ")) << text;
    if (value.is_text()) {
      EXPECT_EQ(text.find(value.text()), std::string::npos) << "bound, not written: " << text;
    }
    g->sql.cwhere = "where .t. " + text;
    ASSERT_TRUE(g->dorstype()) << text;
    EXPECT_EQ(g->model()->rowCount(), c.rows) << text;
    g->flt_clearall();
  }
}

// The fixture never opens valuta. The column is still shown, but the toggle leaves its operator
// empty and adds no condition.
TEST_F(PgfgTest, AColumnOnATableThatIsNotOpenCannotBeFiltered) {
  g->fillarray("valuta", "curs", "curs", 50);
  g->activate();
  ASSERT_EQ(g->model()->columns(), 3);
  g->grd1().setCurrentIndex(g->model()->index(0, 2));
  g->flt_toggle(2);
  EXPECT_TRUE(g->column(2).flt_op.empty());
  EXPECT_TRUE(g->flt_flds().empty());
}

TEST_F(PgfgTest, AComputedColumnCannotBeFiltered) {
  g->fillarray("<>", "tr.cant*2", "dublu", 50);
  g->set_rstype(3);
  ASSERT_TRUE(g->dorstype()) << (msgs.texts("ww").empty() ? "" : msgs.texts("ww").back());
  g->grd1().setCurrentIndex(g->model()->index(0, 2));
  g->flt_toggle(2);
  EXPECT_TRUE(g->flt_flds().empty());
  EXPECT_EQ(cell(0, 2), "4.00");
}

TEST_F(PgfgTest, FullHeightReachesTheFormsBottomAndOneColumnLosesItsHeaderOnInitx) {
  Pgfg one(session, &msgs, "pg4", formp);
  one.setGeometry(5, 40, 300, 50);
  one.fullheight = true;
  one.grsource = "tran";
  one.fillarray("", "artnr", "artnr", 80);
  one.init();
  // The height of 50 set above is replaced at init(): from y = 40 on a 400 pixel form the grid
  // becomes 360 high.
  EXPECT_EQ(one.y() + one.height(), formp->height());
  one.activate();
  EXPECT_FALSE(one.grd1().horizontalHeader()->isHidden());  // built after the first layout
  one.initx();
  EXPECT_TRUE(one.grd1().horizontalHeader()->isHidden());
  EXPECT_EQ(one.grd1().horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// Sizing to the content, and the anchors the page's controls keep.
TEST_F(PgfgTest, SetheightFitsTheRowsDoshrinkTheColumnsAndAnchorsAreKeptAndPutBack) {
  g->activate();
  // One row is 1.2 times the font height, rounded to the nearest pixel, worked out here from the
  // grid's actual font so that the test holds on other displays.
  const int row = static_cast<int>(1.2 * QFontMetrics(g->grd1().font()).height() + 0.5);
  EXPECT_EQ(g->ar("tran"), 3);
  EXPECT_EQ(g->ar("nosuch"), 10);
  g->setheight(true);
  // Three records give five rows of height below the title bar. The true argument lets the grid
  // shrink from its 300 pixels.
  EXPECT_EQ(g->height(), g->tba().height() + 5 * row);
  g->resize(g->width(), 250);
  g->setheight();  // not forced: it never gets lower
  EXPECT_EQ(g->height(), 250);
  g->move(0, 300);
  g->setheight();
  EXPECT_EQ(g->height(), formp->height() - 300) << "never past the form's bottom";

  g->doshrink();
  // The title's width is estimated from its length plus two characters. The grid takes the larger
  // of that and the columns, 80 + 60 + 25 = 165.
  const int title = static_cast<int>((g->tba().text().size() + 2) *
                                     QFontMetrics(g->tba().font()).averageCharWidth() * 1.3) +
                    5;
  EXPECT_EQ(g->width(), std::max(80 + 60 + 25, title));

  EXPECT_EQ(ui::Frm::anchor(&g->grd1()), 15);
  EXPECT_EQ(ui::Frm::anchor(&g->shp1()), 11);
  // The anchors must be saved before they are cleared, because "load" puts back what "save"
  // recorded.
  g->anchors("save");
  g->anchors("clear");
  EXPECT_EQ(ui::Frm::anchor(&g->grd1()), 0);
  g->anchors("load");
  EXPECT_EQ(ui::Frm::anchor(&g->grd1()), 15);
  EXPECT_EQ(ui::Frm::anchor(&g->shp1()), 11);
}

// With addobjectpoz a rebuilt query comes back on the row it stood on.
TEST_F(PgfgTest, ThePositionObjectBringsARebuiltQueryBackToItsRow) {
  for (const bool with : {false, true}) {
    SCOPED_TRACE(with ? "with the position object" : "without");
    Pgfg p(session, &msgs, "pg5", formp);
    p.query().set_folder(dir());
    p.runner = &runner;
    p.grsource = "tran";
    p.addobjectpoz = with;
    // Runs after addobjectpoz is set and before init(), which is when poz is looked at.
    p.page1_init();
    p.fillarray("", "artnr", "artnr", 80);
    p.init();
    EXPECT_EQ(p.poz != nullptr, with);
    p.set_rstype(3);
    ASSERT_TRUE(p.dorstype());
    rt::WorkArea* cursor = session.area("_pg5");
    ASSERT_NE(cursor, nullptr);
    ASSERT_TRUE(cursor->go(3));
    // All three quantities are above 0, so the statement changes and must run again while the rows
    // stay the same. Record 3 therefore still exists to return to.
    p.sql.cwhere = "where tr.cant > 0";
    const size_t runs = runner.statements.size();
    ASSERT_TRUE(p.dorstype()) << (msgs.texts("ww").empty() ? "" : msgs.texts("ww").back());
    EXPECT_EQ(runner.statements.size(), runs + 1) << "the changed statement runs again";
    // The cursor was built anew, so the earlier pointer is not used again and the area is looked
    // up by name.
    cursor = session.area("_pg5");
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->recno(), with ? 3 : 1);
    // Both passes use the name pg5; the second must not find the cursor of the first.
    ASSERT_TRUE(session.close("_pg5"));
  }
}

// The tag is made after init(), so flt_init() is called again to pick it up. Names are compared in
// lower case because only their letters matter here, not their case.
TEST_F(PgfgTest, TheIndexFilterTakesTheCurrentOrderOfItsTable) {
  ASSERT_NE(g->flt, nullptr);
  EXPECT_EQ(g->flt->db, "tran");
  rt::WorkArea* area = session.area("tran");
  rt::cdx::TagSpec tag;
  tag.expression = "artnr+str(cant,8,2)";
  tag.tag = "ac";
  ASSERT_TRUE(area->index_on(tag));
  g->flt_init();
  EXPECT_EQ(rt::ascii_lower(g->flt->dtag), "ac");
  EXPECT_EQ(g->flt->xtag, g->flt->dtag);
  EXPECT_EQ(rt::ascii_lower(g->flt->dkey), "artnr+str(cant,8,2)");
  EXPECT_EQ(g->flt->ifnm, "tran_flt");
}

// The style "I" asks for italic and does not mention bold, so the bold set beforehand must survive
// along with the new size.
TEST_F(PgfgTest, TheUsersFontSwitchesBoldAndItalicOnOnly) {
  QFont bold = g->grd1().font();
  bold.setBold(true);
  g->grd1().setFont(bold);
  g->userfont = true;
  g->initx();  // no font known: as designed
  EXPECT_TRUE(g->grd1().font().bold());
  g->usfont = shell::SessionFont{"DejaVu Sans", 11, "I"};
  g->initx();
  EXPECT_EQ(g->grd1().font().pointSize(), 11);
  EXPECT_TRUE(g->grd1().font().italic());
  EXPECT_TRUE(g->grd1().font().bold());
}

TEST_F(PgfgTest, AKindSwitchRecordsTheKeysOfTheDeclaredAliasOrNamesOneWithout) {
  // The key has to be there before the switch, since set_rstype() is what copies it to grspkey.
  g->tk = "left(fetr,2)+fldo+str(nrdo,7)";
  g->set_rstype(3);
  EXPECT_TRUE(g->hibrid);
  EXPECT_EQ(g->grspkey, g->tk);
  EXPECT_EQ(g->grsptag, "ffn");

  Pgfg other(session, &msgs, "pg5", formp);
  other.query().set_folder(dir());
  other.grsource = "fisdoc1";
  other.fillarray("", "dest", "dest", 50);
  other.init();
  other.set_rstype(3);
  EXPECT_TRUE(other.grspkey.empty());
  ASSERT_FALSE(msgs.texts("ww").empty());
  bool told = false;
  // Other notices may have been given before, so the whole list is searched for the one that names
  // the source.
  for (const std::string& t : msgs.texts("ww"))
    if (t.starts_with("grspkey,grsptag not defined for FISDOC1")) told = true;
  EXPECT_TRUE(told);
}

// A host's grid that records its Ins and double-click hooks.
class HostGrid : public Pgfg {
 public:
  using Pgfg::Pgfg;
  // Hooks are noted in the order they run, so one comparison checks both which were called and
  // when.
  std::vector<std::string> calls;
  void on_ins() override { calls.push_back("on_ins"); }
  void dbclick(int column) override { calls.push_back("dbclick " + std::to_string(column)); }
};

TEST_F(PgfgTest, InsRunsTheHostsOnInsOnlyWhenAskedAndADoubleClickItsDbclick) {
  HostGrid h(session, &msgs, "pg3", formp);
  h.setGeometry(0, 0, 400, 200);
  h.grsource = "tran";
  h.fillarray("", "artnr", "artnr", 80);
  h.fillarray("", "cant", "cant", 60);
  h.init();
  h.activate();
  // With onins off the key must not reach the host; the same key is sent again below with it on.
  QTest::keyClick(&h.grd1(), Qt::Key_Insert);
  EXPECT_TRUE(h.calls.empty());
  h.onins = true;
  QTest::keyClick(&h.grd1(), Qt::Key_Insert);
  // The signal is emitted directly, without mouse events, and the hook receives the column counted
  // from 0.
  Q_EMIT h.grd1().doubleClicked(h.model()->index(0, 1));
  EXPECT_EQ(h.calls, (std::vector<std::string>{"on_ins", "dbclick 1"}));
}

}  // namespace
}  // namespace grid

// The lines grid of the document window on a local firm: its columns from the kind's
// transaction object, the kind's lines (or the current document's), the quantity edited
// through the line writer, the header marks with their levels, the columns the server hides,
// the settlements on the quantity, and the configuration with its refresh.
#include "ui/transactions/lines/lines_grid.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "data/documents/destination_cursors.h"
#include "testing/temp_dir.h"
#include "transactions/engine/test_entry_firm.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using rt::Value;

// The columns a transaction object declares for a sale (a subset of its rows, in its form).
grid::ColumnArray sale_columns() {
  // The tests rely on these rows: their count is the column count of the model, and `artnr`, `no`
  // and `masa` are the ones the server setting hides, in this order.
  grid::ColumnArray a;
  auto add = [&](std::string alias, std::string source, std::string caption, int width,
                 bool wr = false, std::string valid = {}) {
    a.fillarray(
        {std::move(alias), std::move(source), std::move(caption), width, wr, std::move(valid), {}},
        "", "");
  };
  add("fisdoc", "data", "Data", 88);
  add("", "fetr", "fetr", 25);
  add("", "fldo", "Doc", 25);
  add("", "nrdo", "NrDoc", 65);
  add("fmdc", "dema", "Denumire articol", 150);
  add("", "cant", "Cantitate", 70, true);
  add("", "prva", "PretVa", 75);
  add("fisdoc", "vali", "Validat", 30, true, ".");
  add("fisdoc", "listat", "Listat", 30, true, ".");
  add("", "artnr", "artnr", 30);
  add("", "no", "no", 30);
  add("fmdc", "masa", "masa", 30);
  return a;
}

class FakeWachit : public Wachit {
 public:
  std::vector<std::string> calls;
  void wachit(std::string_view mode, Frmgt& grid) override {
    // Notes the mode and the name of the grid in one text, so that a test can compare both at
    // once, as in "record frmgtrre".
    calls.push_back(std::string(mode) + " " + grid.name());
  }
};

class LinesGridTest : public ::testing::Test {
 protected:
  // Leaves three documents behind. The receipt brings in 50 of each article before the sales take
  // some out. The sale `first` has one line, 3 of article 10; `second` has two, 2 of article 10
  // and 4 of article 20, and is still the document in entry when a test begins.
  void SetUp() override {
    ui::test::app();
    ASSERT_NO_FATAL_FAILURE(firm.make());
    env.messages = &firm.messages;
    env.user_level = 1;
    // Two sales and a receipt: the sales grid shows the lines of the sales only.
    ASSERT_NO_FATAL_FAILURE(firm.start("re", "NI"));
    ASSERT_NO_FATAL_FAILURE(firm.line(10, "50"));
    ASSERT_NO_FATAL_FAILURE(firm.line(20, "50"));
    ASSERT_NO_FATAL_FAILURE(firm.start("va", "FA"));
    ASSERT_NO_FATAL_FAILURE(firm.line(10, "3"));
    // The number has to be read before the next start, which puts another document into the state.
    first = firm.state.doc.nrdo;
    ASSERT_NO_FATAL_FAILURE(firm.start("va", "FA"));
    ASSERT_NO_FATAL_FAILURE(firm.line(10, "2"));
    ASSERT_NO_FATAL_FAILURE(firm.line(20, "4"));
    second = firm.state.doc.nrdo;
    // Works on the firm's live state, so which document's lines it accepts depends on the document
    // started last.
    edit = std::make_unique<trans::LinesGridEdit>(firm.session, firm.state, firm.engine->lines());
    edit->messages = &firm.messages;
  }
  // Builds a grid on the firm's tables, for sales when no kind is given. Its services record what
  // reaches them in the fixture, where the tests look for it. The grid gets `env` by value, so a
  // test must set the user's level before calling this.
  std::unique_ptr<Frmgt> grid(FrmgtSettings s = {},
                              const grid::ColumnArray& columns = sale_columns()) {
    if (s.kind.empty()) s.kind = "va";
    s.query_folder = firm.dir.path();
    FrmgtServices sv;
    sv.edit = edit.get();
    sv.marks = &marks;
    sv.proglevel = [this](std::string_view op) {
      // Looks first and indexes afterwards, because indexing a map adds a missing entry; an
      // operation that is not listed gives level 0.
      return levels.count(std::string(op)) ? levels[std::string(op)] : 0;
    };
    sv.wachit = &wachit;
    sv.dema1 = [this](const rt::Decimal& artnr, const rt::Value& v) {
      dema1_calls.push_back(artnr.to_string() + " " + v.text());
      // Stands for an article that cannot be written: any name containing REFUZ is refused, after
      // the call has been noted.
      return v.text().find("REFUZ") == std::string::npos;
    };
    sv.config = [this](Frmgt& g) {
      ++configured;
      // Changes the settings inside the grid and not the test's copy, as the configuration screen
      // may.
      g.settings().frmgt_dat1 = "02.01.2027";
    };
    auto g = std::make_unique<Frmgt>(env, firm.session, hosts, columns, s, sv);
    g->resize(900, 400);
    g->query().set_folder(firm.dir.path());
    return g;
  }
  // The text a cell shows, without the blanks at either end, since character fields come padded to
  // their width. The caption is found whatever its case: a column shown as "NRDOC" answers to
  // "NrDoc".
  std::string cell(Frmgt& g, int row, const char* caption) {
    const int c = g.kolumn1(caption) - 1;
    EXPECT_GE(c, 0) << caption;
    std::string s = g.model()->index(row, c).data().toString().toStdString();
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    return s;
  }
  // The row of the grid showing (document, line); -1 when none.
  int row_of(Frmgt& g, const rt::Decimal& nrdo, int no) {
    // Compares the displayed texts, so the row is found wherever the grid's order puts it. The
    // document number is needed too, as line numbers start again in each document.
    for (int r = 0; r < g.model()->rowCount(); ++r) {
      if (cell(g, r, "NrDoc") == nrdo.to_string() && cell(g, r, "no") == std::to_string(no))
        return r;
    }
    return -1;
  }
  // Reads the quantity from the lines table and not from the grid, so a test can tell a written
  // change from one that is only shown. -1 means that the line is missing.
  rt::Decimal cant_of(const rt::Decimal& nrdo, int no) {
    for (auto& r : firm.live("tran"))
      if (r["fetr"].text().starts_with("va") && r["nrdo"].number() == nrdo &&
          r["no"].number() == rt::Decimal(no))
        return r["cant"].number();
    return rt::Decimal(-1);
  }
  // Reads the mark from the header table. A missing header also gives false, so false alone does
  // not prove that the header is there.
  bool header_mark(const rt::Decimal& nrdo, const char* field) {
    for (auto& r : firm.live("fisdoc"))
      if (r["fetr"].text().starts_with("va") && r["nrdo"].number() == nrdo)
        return r[field].logical();
    return false;
  }

  // The firm comes first because the line change and the marks refer to its session and messages;
  // as members go in reverse order, it also outlives them.
  trans::test::EntryFirm firm;
  FormEnv env;
  grid::HostRegistry hosts;
  rt::Decimal first, second;
  std::unique_ptr<trans::LinesGridEdit> edit;
  trans::HeaderMarks header_marks{firm.session};
  trans::LinesGridMarks marks{firm.messages, header_marks};
  std::map<std::string, int> levels;
  FakeWachit wachit;
  int configured = 0;
  std::vector<std::string> dema1_calls;
};

TEST_F(LinesGridTest, TheKindsLinesShowInTheColumnsOfItsTransactionObject) {
  auto g = grid();
  EXPECT_EQ(g->name(), "frmgtrva");
  ASSERT_TRUE(g->dorstype());
  ASSERT_TRUE(ui::test::show_active(*g));
  ASSERT_NE(g->model(), nullptr);
  // One line of the first sale and two of the second; the receipt's two lines must not be among
  // them.
  EXPECT_EQ(g->model()->rowCount(), 3) << g->query_statement();
  EXPECT_EQ(g->model()->columnCount(), 12);
  const int r = row_of(*g, second, 2);
  ASSERT_GE(r, 0);
  EXPECT_EQ(cell(*g, r, "Denumire articol"), "APA");
  EXPECT_EQ(cell(*g, r, "cantitate"), "4.000");
  EXPECT_EQ(cell(*g, r, "DATA"), "04.01.2027");
  EXPECT_EQ(cell(*g, r, "DOC"), "FA");
  // Writable columns show their captions in lower case, the others in upper case.
  EXPECT_EQ(g->model()
                ->headerData(g->kolumn1("cantitate") - 1, Qt::Horizontal, Qt::DisplayRole)
                .toString()
                .toStdString(),
            "cantitate");
  // Locally nothing is hidden.
  EXPECT_TRUE(g->hidden_columns().empty());
  for (int c = 0; c < g->model()->columnCount(); ++c) EXPECT_FALSE(g->grd1().isColumnHidden(c));
}

// A transfer's destination column shows each line's own place, the name the query joined to the
// line's header through the transfer destinations, not the name of one row of the places.
TEST_F(LinesGridTest, EachTransferLineNamesItsOwnDestination) {
  // Two places with different names, so that a name taken from the wrong place can be seen.
  auto lopa =
      firm.session.create_table(firm.dpath + "lopa.dbf", {{"lp", 'N', 5}, {"lopa", 'C', 25}});
  ASSERT_TRUE(lopa) << lopa.error().message;
  for (auto [lp, name] : {std::pair{3, "MAGAZIN TREI"}, {4, "MAGAZIN PATRU"}}) {
    ASSERT_TRUE((*lopa)->append_blank());
    ASSERT_TRUE((*lopa)->replace({{"lp", Value::numeric(lp)}, {"lopa", Value::character(name)}}));
  }
  // One transfer to each place. Both carry the same article and quantity, so nothing but the
  // destination tells their lines apart.
  for (int place : {3, 4}) {
    ASSERT_NO_FATAL_FAILURE(firm.start("ts", "BT", "20270104", place));
    ASSERT_NO_FATAL_FAILURE(firm.line(10, "1"));
  }
  // Made after the places and the transfers exist, so that the cursors can take both in.
  ASSERT_TRUE(data::make_destination_cursors(firm.session));
  grid::ColumnArray columns = sale_columns();
  // The expression takes the name from `clid` when `td` is 'c' and from `lopad` otherwise. These
  // transfers go to places, so the names come from the second branch.
  columns.fillarray(
      {"<xdest.la>", "iif(fisdoc.td='c',clid.denu,lopad.lopa)", "La", 100, false, {}, {}}, "", "");
  FrmgtSettings s;
  s.kind = "ts";
  auto g = grid(s, columns);
  ASSERT_TRUE(g->dorstype());
  ASSERT_TRUE(ui::test::show_active(*g));
  ASSERT_NE(g->model(), nullptr);
  // A set of document and name, so that the order of the rows does not matter. One place's name
  // repeated on every line would give the right documents but the wrong pairs.
  std::set<std::pair<std::string, std::string>> shown;
  for (int r = 0; r < g->model()->rowCount(); ++r)
    shown.insert({cell(*g, r, "NrDoc"), cell(*g, r, "La")});
  EXPECT_EQ(shown, (std::set<std::pair<std::string, std::string>>{{"1", "MAGAZIN TREI"},
                                                                  {"2", "MAGAZIN PATRU"}}))
      << g->query_statement();
}

TEST_F(LinesGridTest, TheCurrentDocumentModeKeepsToTheLinesOfTheDocumentShown) {
  auto g = grid();
  // Set before the first query, so the grid opens on the one line of this sale without having
  // shown the others.
  g->set_doccurent(true, {"va", "FA", first});
  ASSERT_TRUE(g->dorstype());
  ASSERT_TRUE(ui::test::show_active(*g));
  ASSERT_EQ(g->model()->rowCount(), 1);
  EXPECT_EQ(cell(*g, 0, "NrDoc"), first.to_string());
  // Leaving the mode does not by itself bring the other lines back here; the refresh that follows
  // does.
  g->set_doccurent(false);
  ASSERT_TRUE(g->refresh());
  EXPECT_EQ(g->model()->rowCount(), 3);
}

TEST_F(LinesGridTest, AHiddenGridShowsOnlyForTheCurrentDocumentAndTakesItsTitle) {
  FrmgtSettings s;
  s.frmgt_hide = true;
  s.title = "Vanzari";
  auto g = grid(s);
  EXPECT_EQ(g->tba().text().toStdString(), "Vanzari");
  // The window is visible before the mode is set, so the hiding below is the work of set_doccurent
  // and not the state the grid began in.
  ASSERT_TRUE(ui::test::show_active(*g));
  g->set_doccurent(false);
  EXPECT_FALSE(g->isVisible());
  g->set_doccurent(true, {"va", "FA", first});
  EXPECT_TRUE(g->isVisible());
  // The grid has not queried yet; this first refresh must already keep to the one line of the
  // document.
  ASSERT_TRUE(g->refresh());
  EXPECT_EQ(g->model()->rowCount(), 1);
}

TEST_F(LinesGridTest, AQuantityTypedIsALineChangeWithItsStockAndARefusalKeepsTheCell) {
  auto g = grid();
  ASSERT_TRUE(g->dorstype());
  ASSERT_TRUE(ui::test::show_active(*g));
  const int cant = g->kolumn1("cantitate") - 1;
  // Measured before the edit, so the test checks the movement and does not depend on what the
  // receipt and the sales left.
  const rt::Decimal stock_before = firm.stock(20);

  // A line of the document in entry.
  int r = row_of(*g, second, 2);
  ASSERT_GE(r, 0);
  // The change is made to the line of the current row, so the row is made current before the value
  // is set.
  g->grd1().setCurrentIndex(g->model()->index(r, cant));
  // From 4 to 6 the stock must fall by 2: a fall of 6 would mean that the old quantity was not
  // given back, a fall of 4 that the change was booked twice.
  EXPECT_TRUE(g->model()->setData(g->model()->index(r, cant), "6", Qt::EditRole));
  EXPECT_EQ(cant_of(second, 2), rt::Decimal(6));
  EXPECT_EQ(firm.stock(20), stock_before - rt::Decimal(2)) << "two more sold, once";
  EXPECT_EQ(cell(*g, r, "cantitate"), "6.000");

  // A line of another document: refused, said, and the cell keeps its value.
  r = row_of(*g, first, 1);
  ASSERT_GE(r, 0);
  g->grd1().setCurrentIndex(g->model()->index(r, cant));
  // The first sale is no longer the document in entry, so the engine refuses its line. The table
  // and the cell must both still hold 3.
  EXPECT_FALSE(g->model()->setData(g->model()->index(r, cant), "9", Qt::EditRole));
  EXPECT_EQ(cant_of(first, 1), rt::Decimal(3));
  EXPECT_EQ(cell(*g, r, "cantitate"), "3.000");
  const auto said = firm.messages.texts("ww");
  ASSERT_FALSE(said.empty());
  EXPECT_NE(said.back().find(trans::kOperatiaNu), std::string::npos) << said.back();
}

TEST_F(LinesGridTest, ATickWritesTheHeaderMarkWithinTheUsersLevel) {
  // The user's level must not be above the operation's: with 2, level 3 is refused and level 2 may
  // write. An operation at 0 still lets level 1 through but refuses level 2.
  levels["sch_vali"] = 2;
  levels["sch_listat"] = 0;
  // The cases share one firm and a written mark stays. The refusal of each mark therefore comes
  // before the case that writes it; the other way round the header would already be ticked.
  const struct {
    int ulevel;
    const char* caption;
    const char* field;
    bool written;
  } cases[] = {{3, "validat", "vali", false},
               {2, "validat", "vali", true},
               {2, "listat", "listat", false},
               {1, "listat", "listat", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + " by level " + std::to_string(c.ulevel));
    // Must come before the grid is built, since the grid takes a copy of the environment.
    env.user_level = c.ulevel;
    auto g = grid();
    ASSERT_TRUE(g->dorstype());
    ASSERT_TRUE(ui::test::show_active(*g));
    const int col = g->kolumn1(c.caption) - 1;
    ASSERT_GE(col, 0);
    const int r = row_of(*g, first, 1);
    ASSERT_GE(r, 0);
    g->grd1().setCurrentIndex(g->model()->index(r, col));
    g->model()->set_value(r, col, Value::logical(true));
    EXPECT_EQ(header_mark(first, c.field), c.written);
    // The second sale is never ticked, so its marks stay clear through all the cases.
    EXPECT_FALSE(header_mark(second, c.field));
    // The model's own value is checked as well: a refused tick has to disappear from the cell, not
    // only stay out of the table.
    EXPECT_EQ(g->model()->value(r, col).logical(), c.written) << "the tick stands or goes back";
  }
}

TEST_F(LinesGridTest, TheServerKeepsItsKeyAndLogisticsColumnsOutOfSight) {
  FrmgtSettings s;
  s.issqs = true;  // no server services here: the statement still runs locally
  auto g = grid(s);
  ASSERT_TRUE(g->dorstype());
  ASSERT_TRUE(ui::test::show_active(*g));
  // Listed in the order of the column array. The hiding follows the `issqs` setting, so it shows
  // without a server.
  EXPECT_EQ(g->hidden_columns(), (std::vector<std::string>{"artnr", "no", "masa"}));
  for (const char* caption : {"ARTNR", "NO", "MASA"})
    EXPECT_TRUE(g->grd1().isColumnHidden(g->kolumn1(caption) - 1)) << caption;
  for (const char* caption : {"DATA", "cantitate", "NRDOC", "DENUMIRE ARTICOL"})
    EXPECT_FALSE(g->grd1().isColumnHidden(g->kolumn1(caption) - 1)) << caption;
  // Still in the grid's statement.
  EXPECT_NE(g->query_statement().find("tr.artnr"), std::string::npos) << g->query_statement();
}

TEST_F(LinesGridTest, TheQuantityOfAReceiptOnTheServerOpensTheSettlements) {
  // The first case meets all three conditions and each of the others misses exactly one: the back
  // end, `use_cstoc` or the kind.
  const struct {
    const char* kind;
    bool issqs, cstoc, opens;
  } cases[] = {{"re", true, true, true},
               {"re", false, true, false},
               {"re", true, false, false},
               {"va", true, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // The recorder belongs to the fixture, so calls of the case before would be counted again.
    wachit.calls.clear();
    FrmgtSettings s;
    s.kind = c.kind;
    s.issqs = c.issqs;
    s.use_cstoc = c.cstoc;
    auto g = grid(s);
    ASSERT_TRUE(g->dorstype());
    ASSERT_TRUE(ui::test::show_active(*g));
    // The double click needs a row 0 to land on; on an empty grid the cases that expect no call
    // would pass for nothing.
    ASSERT_GT(g->model()->rowCount(), 0);
    const int cant = g->kolumn1("cantitate") - 1;
    const int name = g->kolumn1("DENUMIRE ARTICOL") - 1;
    // Takes the column counted from 0, like the model.
    EXPECT_EQ(g->statusbartext(cant), c.opens ? "Dublu click: achitari" : "");
    EXPECT_EQ(g->statusbartext(name), "");
    // visualRect answers in the coordinates of the viewport, so the click has to go to the
    // viewport and not to the table.
    const QRect cell = g->grd1().visualRect(g->model()->index(0, cant));
    QTest::mouseDClick(g->grd1().viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(wachit.calls, c.opens
                                ? std::vector<std::string>{"record frmgtr" + std::string(c.kind)}
                                : std::vector<std::string>{});
  }
}

// Events of some types a widget receives.
class Seen : public QObject {
 public:
  // Watches the widget as an event filter; returning false lets every event go on to the widget,
  // so counting changes nothing.
  Seen(QWidget& w, QEvent::Type type) : type_(type) { w.installEventFilter(this); }
  int count = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == type_) ++count;
    return false;
  }

 private:
  QEvent::Type type_;
};

TEST_F(LinesGridTest, LeavingTheWindowAndComingBackRedrawsTheRowsOnlyWhereTheColoursDiffer) {
  // The grid inside a window whose box has the focus, as in the document window.
  QDialog window;
  window.resize(820, 420);
  auto* box = new QLineEdit(&window);
  box->setGeometry(10, 10, 200, 24);
  auto g = grid();
  ASSERT_TRUE(g->dorstype());
  // Qt::Widget makes the grid a part of the dialog and not a window of its own. It is now the
  // dialog's child while `g` still owns it; `g` is declared later, so it is destroyed first and
  // leaves the dialog by itself.
  g->setParent(&window, Qt::Widget);
  g->setGeometry(10, 40, 800, 360);
  ASSERT_TRUE(ui::test::show_active(window));
  box->setFocus();
  QWidget* rows = g->grd1().viewport();
  QWidget* captions = g->grd1().horizontalHeader()->viewport();
  // A widget inside the rows, as a cell's editor is.
  QWidget inside(rows);
  inside.show();
  // Lets the first drawing finish before the counters are put on, or it would be counted as a
  // redraw.
  QApplication::processEvents();
  Seen rows_drawn(*rows, QEvent::Paint), captions_drawn(*captions, QEvent::Paint),
      inside_told(inside, QEvent::WindowActivate);
  // Opens another dialog over the window, closes it and makes the window active again. A failed
  // ASSERT leaves only this lambda, which is why the calls are wrapped in ASSERT_NO_FATAL_FAILURE.
  auto away_and_back = [&] {
    QDialog other;
    other.resize(100, 100);
    ASSERT_TRUE(ui::test::show_active(other));
    QApplication::processEvents();
    other.hide();
    ASSERT_TRUE(ui::test::show_active(window));
    QApplication::processEvents();
  };
  ASSERT_NO_FATAL_FAILURE(away_and_back());
  EXPECT_TRUE(box->hasFocus());
  // The active and inactive colours are the same here, so neither change of window needs a redraw.
  EXPECT_EQ(rows_drawn.count, 0);
  EXPECT_EQ(captions_drawn.count, 0);
  // Saving the redraw must not cost the widgets inside the rows their event: this one still hears
  // that the window is active again.
  EXPECT_EQ(inside_told.count, 1);

  // A selection drawn in another colour while the window is not active shows it.
  QPalette p = g->grd1().palette();
  p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(200, 200, 200));
  g->grd1().setPalette(p);
  QApplication::processEvents();
  // The new palette causes a redraw of its own, so that is processed and the counter set back
  // before the measurement.
  rows_drawn.count = 0;
  ASSERT_NO_FATAL_FAILURE(away_and_back());
  // One redraw on leaving, in the inactive colour, and one on coming back.
  EXPECT_GE(rows_drawn.count, 2);
  // This counter was not set back: one event from the first round and one from this.
  EXPECT_EQ(inside_told.count, 2);
  // Takes the grid out of the dialog, so that `g` is again its only owner.
  g->setParent(nullptr);
}

TEST_F(LinesGridTest, TheConfigurationShowsTheDateOnItsButtonAndRefreshes) {
  auto g = grid();
  // The settings hold no date yet.
  EXPECT_EQ(g->button("CmdConfig")->statusTip().toStdString(), "~");
  ASSERT_TRUE(g->dorstype());
  ASSERT_TRUE(ui::test::show_active(*g));
  ASSERT_EQ(g->model()->rowCount(), 3);
  // A line saved meanwhile shows after the configuration's refresh.
  ASSERT_NO_FATAL_FAILURE(firm.line(10, "1"));
  // One click has to do it all in turn: the hook sets the date, the button takes it over and the
  // refresh brings in the line added above, 3 + 1 = 4.
  QTest::mouseClick(g->button("CmdConfig"), Qt::LeftButton);
  EXPECT_EQ(configured, 1);
  EXPECT_EQ(g->button("CmdConfig")->statusTip().toStdString(), ">02.01.2027");
  EXPECT_EQ(g->model()->rowCount(), 4);
}

TEST_F(LinesGridTest, TheAlternativeNameGoesToTheArticleOfTheRowAndARefusalKeepsTheCell) {
  grid::ColumnArray columns = sale_columns();
  columns.fillarray({"fmdc", "dema1", "den_alternativa", 100, true, ".", {}}, "", "");
  auto g = grid({}, columns);
  ASSERT_TRUE(g->dorstype());
  ASSERT_TRUE(ui::test::show_active(*g));
  // Found by its caption, as the column was added behind those of sale_columns.
  const int col = g->kolumn1("den_alternativa") - 1;
  ASSERT_GE(col, 0);
  const int r = row_of(*g, second, 2);  // article 20
  ASSERT_GE(r, 0);
  g->grd1().setCurrentIndex(g->model()->index(r, col));
  EXPECT_TRUE(g->model()->setData(g->model()->index(r, col), "APA PLATA", Qt::EditRole));
  // Follows an accepted value on purpose: after the refusal the cell has to show "APA PLATA", not
  // the text it had when the grid opened.
  EXPECT_FALSE(g->model()->setData(g->model()->index(r, col), "REFUZ", Qt::EditRole));
  // The refused name reached the hook too; it is the hook's answer that refuses it, not a check
  // before it.
  ASSERT_EQ(dema1_calls.size(), 2u);
  // Article number, a blank and the name make 12 characters; the rest is cut off because the value
  // may come padded.
  EXPECT_EQ(dema1_calls[0].substr(0, 12), "20 APA PLATA");
  EXPECT_EQ(cell(*g, r, "den_alternativa"), "APA PLATA");
}

// Drawn by a child of this program under Xvfb, so that the real platform draws the grid; the
// child writes the picture into the build folder and this test checks it is no blank image.
TEST_F(LinesGridTest, ScreenshotUnderXvfbShowsTheLinesOfTheKind) {
  namespace fs = std::filesystem;
  // The variable tells the two runs apart. Without it the test starts this program again under
  // Xvfb and checks the picture; with it the program is that child and draws the grid into the
  // named file.
  const char* target = getenv("TARVEL_SHOT");
  if (target == nullptr) {
    if (system("command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "Xvfb is not installed";
    }
    const fs::path shot = tst::build_dir() / "tarvelw_lines_grid.png";
    // A picture left by an earlier run would otherwise pass when the child writes none.
    fs::remove(shot);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // The filter spells out this test's name and must change with it, or the child runs no test
    // and writes no picture. The child's output is thrown away, so a failure shows here only as a
    // non-zero result.
    const std::string cmd =
        "TARVEL_SHOT='" + shot.string() +
        "' QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1280x720x24' '" + self +
        "' --gtest_filter=LinesGridTest.ScreenshotUnderXvfbShowsTheLinesOfTheKind >/dev/null 2>&1";
    ASSERT_EQ(system(cmd.c_str()), 0) << cmd;
    QImage image(QString::fromStdString(shot.string()));
    ASSERT_FALSE(image.isNull()) << shot;
    EXPECT_GE(image.width(), 800);
    // Counts the colours of every third pixel in both directions. A screen without the grid has
    // hardly more than one; text, lines and captions give more than eight.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
      for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 8u) << "a blank image";
    return;
  }
  auto g = grid();
  g->tba().setText("TRANZACTII [va]");
  ASSERT_TRUE(g->dorstype());
  // The whole screen is saved, so the grid goes to its corner and, at 1100 by 420, fits inside the
  // 1280 by 720 screen the parent asked for.
  g->move(0, 0);
  g->resize(1100, 420);
  ASSERT_TRUE(ui::test::show_active(*g));
  // Being active does not mean that the rows are already on the screen; the wait gives the display
  // time to draw them.
  QTest::qWait(500);
  // Window 0 stands for the whole screen, so the picture shows what the platform drew and not a
  // drawing the widget makes for the test.
  const QPixmap screen = g->screen()->grabWindow(0);
  ASSERT_TRUE(screen.save(QString::fromLocal8Bit(target)));
}

}  // namespace
}  // namespace ui

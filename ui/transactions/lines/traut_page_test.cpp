// The automatic lines page on a local firm: the work table's grid with its colours, "Adauga"
// recording the proposed lines through the engine's automatic-program call (a program of the
// test filling them from traut), the flow note, "Detalii", "Renunta" and the closing of the
// work tables.
#include "ui/transactions/lines/traut_page.h"

#include <gtest/gtest.h>

#include <QTest>

#include "transactions/engine/test_entry_firm.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using rt::Value;

// A program that writes one line per live traut row: the article and the quantity proposed.
class TrautProgram : public trans::AutoDocProgram {
 public:
  // The runner calls this once per step name. Only "urm" writes lines; the other steps are noted
  // in `calls` and answered with a default result, which lets the run go on.
  trans::AutoResult action(std::string_view a, trans::AutoDocContext& ctx) override {
    calls.emplace_back(a);
    if (a == "urm") {
      rt::WorkArea* t = ctx.session().area("traut");
      // Records count from 1, and a missing traut makes the loop end at once, so nothing is
      // written and the result is still the default one.
      for (uint32_t r = 1; t && r <= t->reccount(); ++r) {
        // A record marked deleted stays in the table until it is packed, so it has to be passed
        // over by hand.
        if (!t->go(r) || t->deleted()) continue;
        // A fresh Line for each row keeps values of the previous one from carrying over into the
        // next save.
        ctx.state().line = trans::Line{};
        ctx.state().line.artnr = t->value("artnr")->number();
        ctx.state().line.cant = t->value("cant")->number();
        ctx.state().line.prva = t->value("pftva")->number();
        ctx.state().line.prun = 2;
        ctx.state().line.lp = 1;
        trans::LineResult w = ctx.save();
        // The first refused line stops the loop and hands its message back; the lines after it are
        // not tried.
        if (!w.written) return {false, w.message, false};
      }
    }
    return {};
  }
  std::vector<std::string> calls;
};

// Stands in for the page frame: it counts the page's calls and lets a test choose the answers
// through `detaliiadd` and `note`. Only record() does real work, running the test program through
// the firm's engine, so the tests can look at the lines that end up in tran.
class Host : public TrautPageHost {
 public:
  explicit Host(trans::test::EntryFirm& f) : firm(f) {}
  trans::AutoResult record() override {
    ++recorded;
    // Built anew for each call, so what lasts from one recording to the next is in the firm and in
    // `program`.
    trans::AutoDocRunner r(firm.session, firm.messages, firm.state, firm.engine->lines(),
                           firm.engine->headers(), firm.engine->numbering(), &firm.engine->totals(),
                           &firm.status, trans::AutoDocSettings{.dpath = firm.dpath});
    return r.uaction(program);
  }
  bool details() override {
    ++detailed;
    return detaliiadd;
  }
  std::string flow_note() override { return note; }
  void to_default_page() override { ++default_page; }
  void clear_mkcout() override { mkcout = false; }

  trans::test::EntryFirm& firm;
  TrautProgram program;
  int recorded = 0, detailed = 0, default_page = 0;
  bool detaliiadd = false, mkcout = true;
  std::string note = "CD 12";
};

class TrautPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::app();
    ASSERT_NO_FATAL_FAILURE(firm.make());
    host = std::make_unique<Host>(firm);
  }
  // Creates an empty traut. `tcant` decides whether the tcant_ column exists, which switches the
  // colour rule for changed quantities on or off. The quantity is held twice: cantit is the text
  // the list shows, cant the number.
  void make_traut(bool tcant) {
    std::vector<rt::dbf::FieldSpec> f = {{"denumire", 'C', 40, 0},
                                         {"pftva", 'N', 13, 4},
                                         {"cantit", 'C', 10, 0},
                                         {"cant", 'N', 10, 3},
                                         {"artnr", 'N', 8, 0}};
    if (tcant) f.push_back({"tcant_", 'N', 10, 3});
    auto w = firm.session.create_table(firm.dir.path().string() + "/traut.dbf", f, "traut");
    ASSERT_TRUE(w) << w.error().message;
  }
  // Adds one row from a quantity given as text. cantit is right-aligned in its 10 characters, so
  // "2.000" gets five leading blanks. `cant` must be a valid number of at most 10 characters, as
  // the padding is an unsigned subtraction and the parse result is used unchecked.
  void row(const char* name, int artnr, const char* cant, int tcant = 0) {
    rt::NameValues v = {
        {"denumire", Value::character(name)},
        {"pftva", Value::numeric(5)},
        {"cantit", Value::character(std::string(10 - std::strlen(cant), ' ') + cant)},
        {"cant", Value::numeric(*rt::Decimal::parse(cant))},
        {"artnr", Value::numeric(artnr)}};
    // Without the tcant_ column the `tcant` argument is ignored.
    if (firm.session.area("traut")->table().field_index("tcant_"))
      v.emplace_back("tcant_", Value::numeric(tcant));
    ASSERT_TRUE(firm.session.insert_into("traut", v));
  }
  std::unique_ptr<TrautPage> page() {
    auto p = std::make_unique<TrautPage>(firm.session, &firm.messages, firm.state, *host);
    p->resize(600, 400);
    return p;
  }
  // Needs an activated page, because there is no grid before that. The colour is read through the
  // model's foreground role, not from painted pixels.
  QColor colour(TrautPage& p, int row, int column) {
    return p.pgfgtaut()->model()->index(row, column).data(Qt::ForegroundRole).value<QColor>();
  }

  trans::test::EntryFirm firm;
  // Declared after the firm it refers to, so it is destroyed first.
  std::unique_ptr<Host> host;
};

TEST_F(TrautPageTest, TheListShowsTheWorkTableWithGreyAndRedRows) {
  ASSERT_NO_FATAL_FAILURE(make_traut(true));
  // One row for each rule: 2 against 2 is plain black, 0 is grey across the row, -1 is red across
  // the row, and 3 against 5 turns only the quantity column red.
  row("BERE", 10, "2.000", 2);
  row("APA", 20, "0.000", 0);
  row("VIN", 10, "-1.000", -1);
  row("SUC", 20, "3.000", 5);  // changed in the detail window
  auto p = page();
  // Set before activate(), when there is no title box yet, so the later check shows that the new
  // grid takes over the kept text.
  p->set_title("AUTOMAT");
  p->show();
  p->activate();
  ASSERT_NE(p->pgfgtaut(), nullptr);
  grid::GridModel* m = p->pgfgtaut()->model();
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->columnCount(), 3);
  ASSERT_EQ(m->rowCount(), 4);
  std::vector<std::string> headers;
  for (int c = 0; c < 3; ++c)
    headers.push_back(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
  EXPECT_EQ(headers, (std::vector<std::string>{"DENUMIRE", "PFTVA", "CANTIT"}));
  EXPECT_EQ(p->pgfgtaut()->tba().text().toStdString(), "AUTOMAT");
  const QColor grey(128, 128, 128), red(255, 0, 0), black(0, 0, 0);
  const struct {
    int row, column;
    QColor colour;
  } cases[] = {{0, 0, black}, {0, 2, black}, {1, 0, grey},  {1, 2, grey},
               {2, 0, red},   {2, 2, red},   {3, 0, black}, {3, 2, red}};
  for (const auto& c : cases)
    EXPECT_EQ(colour(*p, c.row, c.column), c.colour) << c.row << "," << c.column;
}

TEST_F(TrautPageTest, AdaugaWithoutLiveRowsSaysSoAndRecordsNothing) {
  ASSERT_NO_FATAL_FAILURE(make_traut(false));
  row("BERE", 10, "2.000");
  ASSERT_TRUE(firm.session.area("traut")->go(1));
  // The record is still in the table but marked deleted, so the count of live rows is 0 and the
  // page stops before it calls the host.
  ASSERT_TRUE(firm.session.area("traut")->delete_records());
  ASSERT_NO_FATAL_FAILURE(firm.start("va", "FA"));
  auto p = page();
  p->activate();
  EXPECT_FALSE(p->adauga());
  EXPECT_EQ(host->recorded, 0);
  EXPECT_EQ(host->default_page, 0);
  const auto said = firm.messages.texts("ww");
  ASSERT_FALSE(said.empty());
  EXPECT_NE(said.back().find("Nu exista date.."), std::string::npos);
  EXPECT_TRUE(firm.live("tran").empty());
}

TEST_F(TrautPageTest, AdaugaRecordsTheProposedLinesAddsTheFlowNoteAndGoesBack) {
  // With a flow note "CD 12" the document's "livrare" becomes "livrare CD 12"; with an empty one
  // it stays "livrare", without a trailing blank.
  const struct {
    const char* kind;
    const char* form;
    const char* flow;
    const char* note;
  } cases[] = {{"va", "FA", "CD 12", "livrare CD 12"}, {"re", "NI", "", "livrare"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Both cases share one session and folder, so the first case's traut is closed and its file
    // removed before it is created again.
    if (firm.session.used("traut")) {
      ASSERT_TRUE(firm.session.close("traut"));
    }
    std::filesystem::remove(firm.dir.path() / "traut.dbf");
    ASSERT_NO_FATAL_FAILURE(make_traut(false));
    row("BERE", 10, "2.000");
    row("APA", 20, "3.000");
    ASSERT_NO_FATAL_FAILURE(firm.start(c.kind, c.form));
    firm.state.doc.nota = "livrare";
    host->default_page = 0;
    host->note = c.flow;
    // Lines of the first document are still in tran during the second case, so the test compares
    // growth: two rows add two lines.
    const size_t lines_before = firm.live("tran").size();
    auto p = page();
    p->activate();
    QTest::mouseClick(&p->cmd_adauga(), Qt::LeftButton);
    EXPECT_EQ(firm.live("tran").size(), lines_before + 2);
    EXPECT_EQ(firm.state.doc.nota, c.note);
    EXPECT_EQ(host->default_page, 1);
  }
  // The host outlives both cases, so the names add up: three steps for each recording, in the
  // order the runner calls them.
  EXPECT_EQ(host->program.calls,
            (std::vector<std::string>{"addfsd1", "addfsd2", "urm", "addfsd1", "addfsd2", "urm"}));
}

// The refusal travels from save() through the program and the runner to adauga(), which returns
// before it touches the note. The host's flow note is "CD 12" here, so a note added by mistake
// would show up next to "x".
TEST_F(TrautPageTest, ARefusingProgramLeavesThePageAndTheNoteAsTheyWere) {
  ASSERT_NO_FATAL_FAILURE(make_traut(false));
  row("NIMIC", 99, "2.000");  // no such article: the line is refused
  ASSERT_NO_FATAL_FAILURE(firm.start("re", "NI"));
  firm.state.doc.nota = "x";
  auto p = page();
  p->activate();
  EXPECT_FALSE(p->adauga());
  EXPECT_EQ(firm.state.doc.nota, "x");
  EXPECT_EQ(host->default_page, 0);
}

TEST_F(TrautPageTest, DetaliiRecordsAtOnceOnlyWhenTheDetailWindowConfirmed) {
  ASSERT_NO_FATAL_FAILURE(make_traut(false));
  row("BERE", 10, "2.000");
  ASSERT_NO_FATAL_FAILURE(firm.start("va", "FA"));
  auto p = page();
  // Shown so that the grid is laid out and visualRect() further down gives a real cell to click.
  p->show();
  p->activate();
  QTest::mouseClick(&p->cmd_detalii(), Qt::LeftButton);
  EXPECT_EQ(host->detailed, 1);
  EXPECT_EQ(host->recorded, 0);
  // A right click in the list is "Detalii" too; now the detail window confirmed.
  host->detaliiadd = true;
  // The click goes to the viewport, which is the widget the page's filter watches for mouse
  // presses.
  grid::Grid& g = p->pgfgtaut()->grd1();
  QTest::mouseClick(g.viewport(), Qt::RightButton, {},
                    g.visualRect(g.model()->index(0, 0)).center());
  EXPECT_EQ(host->detailed, 2);
  EXPECT_EQ(host->recorded, 1);
  // The first click recorded nothing, so the single line comes from the second one and the one
  // live row.
  EXPECT_EQ(firm.live("tran").size(), 1u);
}

TEST_F(TrautPageTest, RenuntaClearsTheLongNoteAndGoesBackWithoutRecording) {
  ASSERT_NO_FATAL_FAILURE(make_traut(false));
  row("BERE", 10, "2.000");
  ASSERT_NO_FATAL_FAILURE(firm.start("va", "FA"));
  firm.state.doc.notam = "lunga";
  firm.state.doc.txt2 = "text";
  // Set to show that only notam and txt2 are cleared while the short note stays.
  firm.state.doc.nota = "ramane";
  auto p = page();
  p->activate();
  QTest::mouseClick(&p->cmd_renunta(), Qt::LeftButton);
  EXPECT_EQ(firm.state.doc.notam, "");
  EXPECT_EQ(firm.state.doc.txt2, "");
  EXPECT_EQ(firm.state.doc.nota, "ramane");
  EXPECT_EQ(host->default_page, 1);
  EXPECT_EQ(host->recorded, 0);
  EXPECT_TRUE(firm.live("tran").empty());
}

TEST_F(TrautPageTest, ClosingTheWorkTablesPacksTrautAndEmptiesCout) {
  ASSERT_NO_FATAL_FAILURE(make_traut(false));
  row("BERE", 10, "2.000");
  row("APA", 20, "3.000");
  ASSERT_TRUE(firm.session.area("traut")->go(1));
  // Marks the first of the two records, so packing has one to remove and one to keep.
  ASSERT_TRUE(firm.session.area("traut")->delete_records());
  auto c = firm.session.create_table(firm.dir.path().string() + "/cout.dbf",
                                     {{"artnr", 'N', 8, 0}, {"cant", 'N', 10, 3}}, "cout");
  ASSERT_TRUE(c);
  ASSERT_TRUE(firm.session.insert_into("cout", {{"artnr", Value::numeric(10)}}));
  auto p = page();
  p->activate();
  // Called with the grid still up, to cover dropping it before its table is closed.
  p->trautclose();
  EXPECT_FALSE(firm.session.used("traut"));
  EXPECT_FALSE(firm.session.used("cout"));
  EXPECT_FALSE(host->mkcout);
  EXPECT_EQ(p->pgfgtaut(), nullptr);
  // A second session opens the files from disk, so the counts show what was stored: traut went
  // from 2 records to 1, cout from 1 to 0.
  rt::Session again;
  ASSERT_TRUE(again.use(firm.dir.path().string() + "/traut.dbf"));
  EXPECT_EQ(again.area("traut")->reccount(), 1u);
  ASSERT_TRUE(again.use(firm.dir.path().string() + "/cout.dbf"));
  EXPECT_EQ(again.area("cout")->reccount(), 0u);
}

TEST_F(TrautPageTest, TheTotalLineStandsUnderTheList) {
  ASSERT_NO_FATAL_FAILURE(make_traut(false));
  auto p = page();
  p->activate();
  p->set_total(trans::wtrana_total("04.01.2027", rt::Decimal(125)));
  EXPECT_EQ(p->total_line().text().toStdString(),
            trans::wtrana_total("04.01.2027", rt::Decimal(125)));
  EXPECT_EQ(p->total_line().text().size(), 43);
  p->set_total(trans::wtrana_cleartotal());
  // Trimmed first, so a line made only of blanks counts as cleared.
  EXPECT_EQ(p->total_line().text().trimmed().toStdString(), "");
}

}  // namespace
}  // namespace ui

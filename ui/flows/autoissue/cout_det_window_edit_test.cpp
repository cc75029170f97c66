// The issue detail window's cells typed into and clicked, over a real split: the requested
// lines and lots of the detail firm, the editing rules reached through the grid.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "flows/autoissue/cout_det_edit.h"
#include "flows/autoissue/test_cout_det_firm.h"
#include "lib/values/text_helpers.h"
#include "ui/base/forms/test_app.h"
#include "ui/flows/autoissue/cout_det_window.h"

namespace ui {
namespace {

using flows::test::dec;
using flows::test::DetailFirm;

class NoRights : public Rights {
 public:
  // Refuses whatever is asked of it, so no right granted here can open a column. The grants in
  // these tests come from d_.passwords.answers instead.
  bool passw_a(std::string_view, std::string_view) override { return false; }
};

// The members are public because the typed cases are free lambdas that receive the fixture by
// reference and call its helpers from outside the class. Each test gets a new split, so an edit in
// one cannot reach another.
class CoutDetCellsTest : public ::testing::Test {
 public:
  void SetUp() override {
    ui::test::app();
    // A fatal assertion inside make() only returns from make(), so this wrapper is what ends SetUp
    // there. It has to come before the loop below, which reads the rows of cout that make() has
    // prepared.
    ASSERT_NO_FATAL_FAILURE(d_.make(flows::test::kStock, flows::test::kLines));
    env_.messages = &d_.f.messages;
    env_.rights = &rights_;
    // The lots' stock and the articles as the window's look-ups hold them; the group of
    // article 10 wants 50%.
    for (const flows::CoutRow& c : d_.cout->rows())
      lookup_.stocks[c.stkey] = {c.stoc, c.prun, "20270101", c.lot};
    for (int a : {10, 20}) {
      flows::CoutDetArticle art;
      art.dema = "Articol " + std::to_string(a);
      art.prva = a == 10 ? dec("5") : dec("6");
      art.grupa = "Grup";
      art.ada_grup = a == 10 ? dec("50") : dec("0");
      lookup_.articles[std::to_string(a)] = art;
    }
    // The article's total is the sum of its lots: L1 holds 10, L2 holds 5 and L3 holds 8, which
    // makes 23. A quantity can therefore fit the article and still exceed a single lot.
    lookup_.tstoc["10"] = dec("23");
    lookup_.tstoc["20"] = dec("10");
    // The group's minimum is held twice, here for the editing rules and in lookup_ for what the
    // window shows. Change both together, or the cell flags and the rules would work from
    // different minimums.
    d_.facts.groups["10"] = dec("50");
  }

  // The window keeps plain pointers to rows_, lookup_ and d_.facts, so the returned window must be
  // destroyed before the fixture, as a local of the test body is. Both `facts` and `resplit` have
  // to be set, since the cells are read-only without either of them.
  std::unique_ptr<CoutDetWindow> open(flows::CoutDetSettings s = {}) {
    CoutDetWindowSetup setup;
    setup.rows = &rows_;
    setup.lookup = &lookup_;
    setup.settings = s;
    setup.fldo = "FA";
    setup.nrdo = "0000007";
    setup.bene = "Client SRL";
    setup.page_title = "Iesire automata";
    setup.facts = &d_.facts;
    setup.passwords = d_.passwords.o;
    setup.resplit = [this](int32_t hrn) { return d_.view->resplit(hrn); };
    setup.modified = [this] { ++modified_; };
    auto w = std::make_unique<CoutDetWindow>(env_, d_.f.session, hosts_, std::move(setup));
    w->resize(1400, 400);
    EXPECT_TRUE(ui::test::show_active(*w));
    w->grd1().setFocus();
    return w;
  }

  // The grid row of a line's lot (by its lot text), or of the line collapsed (lot empty).
  static int row(CoutDetWindow& w, int32_t line, const std::string& lot = {}) {
    // `line` is the line's record number, not its position in lines(). With no lot given only a
    // collapsed line matches, so asking that way for an expanded line fails the test and gives -1.
    // Grid rows move when a line is collapsed or expanded, so look the row up again after such an
    // edit.
    const flows::CoutDetModel& m = w.model();
    for (size_t i = 0; i < m.grid().size(); ++i) {
      const flows::CoutDetGridRow& r = m.grid()[i];
      if (m.lines()[static_cast<size_t>(r.line)].recno != line) continue;
      if (lot.empty()
              ? r.collapsed()
              : !r.collapsed() && lib::trimmed(m.lots()[static_cast<size_t>(r.lot)].row.lot) == lot)
        return static_cast<int>(i);
    }
    ADD_FAILURE() << "no row for line " << line << " lot " << lot;
    return -1;
  }
  static QModelIndex at(CoutDetWindow& w, int row, const char* column) {
    return w.table().index(row, w.model().column(column));
  }
  // The editor commits its cell through the event queue, and the rule runs after it.
  static void settle() {
    // Several passes are made because handling one event can queue another: the editor's commit,
    // then the rule, then perhaps the refused cell's editor opening again.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  // Types into a cell as a user does: the first key opens its editor, the rest go there,
  // Return closes it; then the rule runs.
  static void type(CoutDetWindow& w, int row, const char* column, const std::string& text) {
    w.grd1().setCurrentIndex(at(w, row, column));
    w.grd1().setFocus();
    QTest::keyClick(&w.grd1(), text[0]);
    QWidget* editor = QApplication::focusWidget();
    // The editor is recognised by having taken the focus from the grid. On failure the assertion
    // leaves only this helper, not the calling test, so the checks after the call still run.
    ASSERT_NE(editor, &w.grd1()) << column << " opened no editor";
    for (size_t i = 1; i < text.size(); ++i) QTest::keyClick(editor, text[i]);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
  }
  // A check box cell clicked.
  static void click(CoutDetWindow& w, int row, const char* column) {
    const QModelIndex i = at(w, row, column);
    // visualRect depends on the current scroll position, so the cell is scrolled into view before
    // its rectangle is read. The click lands 10 pixels from the left edge, on the box, because the
    // middle of a wide cell would miss it.
    w.grd1().scrollTo(i);
    const QRect r = w.grd1().visualRect(i);
    const QPoint box(r.left() + 10, r.center().y());
    QTest::mouseClick(w.grd1().viewport(), Qt::LeftButton, {}, box);
    settle();
  }
  bool editable(CoutDetWindow& w, int row, const char* column) {
    return w.table().flags(at(w, row, column)) & Qt::ItemIsEditable;
  }
  bool checkable(CoutDetWindow& w, int row, const char* column) {
    return w.table().flags(at(w, row, column)) & Qt::ItemIsUserCheckable;
  }
  std::string header(CoutDetWindow& w, const char* column) {
    return w.table()
        .headerData(w.model().column(column), Qt::Horizontal, Qt::DisplayRole)
        .toString()
        .toStdString();
  }
  rt::Decimal lot_value(int32_t line, const std::string& lot, const char* field) {
    // Reading a lot moves the record pointer of the cout area. A logical field comes back as 1 or
    // 0 so that flags and quantities compare alike, and a missing field gives -1, which matches
    // none of the values expected here.
    rt::WorkArea* c = d_.f.session.area("cout");
    EXPECT_TRUE(c->go(d_.lot_recno(line, lot)));
    auto v = c->value(field);
    if (!v) return rt::Decimal(-1);
    if (v->type() == rt::Type::Logical) return rt::Decimal(v->logical() ? 1 : 0);
    return v->number();
  }

  DetailFirm d_;
  // Built from the session inside d_, so d_ must stay declared before it: members are constructed
  // in order of declaration and destroyed in reverse.
  flows::CoutDetTableRows rows_{d_.f.session, "traut", "cout"};
  flows::CoutDetMemoryLookup lookup_;
  NoRights rights_;
  FormEnv env_;
  grid::HostRegistry hosts_;
  int modified_ = 0;
};

TEST_F(CoutDetCellsTest, ThePvokBoxIsEnterableOnlyWhileTheMarginIsTooLow) {
  flows::CoutDetSettings s;
  s.user_level = 2;  // an administrator: the price column is open
  auto w = open(s);
  // Article 10 at 4 over lots costing 2, 2.5 and 3: margins 100, 60 and 33.33, the group's
  // minimum 50.
  type(*w, row(*w, 1, "L1"), "pftva", "4");
  EXPECT_FALSE(checkable(*w, row(*w, 1, "L1"), "pvok")) << "100%";
  EXPECT_FALSE(checkable(*w, row(*w, 1, "L2"), "pvok")) << "60%";
  // The margin is measured on cost: (4 - 3) / 3 is 33.33%, below the 50 of the group, while L2
  // gives (4 - 2.5) / 2.5, or 60%.
  EXPECT_TRUE(checkable(*w, row(*w, 1, "L3"), "pvok")) << "33.33% under 50%";

  // Refused: "Parola incorecta..", the box stays clear.
  click(*w, row(*w, 1, "L3"), "pvok");
  EXPECT_EQ(d_.waited(), DetailFirm::until_key(flows::kParolaIncorecta));
  EXPECT_EQ(lot_value(1, "L3", "pvok"), rt::Decimal(0));
  ASSERT_EQ(d_.passwords.keys(), std::vector<std::string>{"TRPB1V/1"});
  EXPECT_EQ(d_.passwords.calls[0].type, "pozd");
  // Granted: ticked.
  d_.passwords.answers = {true};
  click(*w, row(*w, 1, "L3"), "pvok");
  EXPECT_EQ(lot_value(1, "L3", "pvok"), rt::Decimal(1));
  // Clicking a box that may not be entered asks nothing and changes nothing.
  click(*w, row(*w, 1, "L1"), "pvok");
  EXPECT_EQ(lot_value(1, "L1", "pvok"), rt::Decimal(0));
  // Two calls in all, the refused one and the granted one. The click on L1 added none, so the
  // cell's flag stops it before a password is asked.
  EXPECT_EQ(d_.passwords.calls.size(), 2u);

  // A price of 6 puts every lot's margin at or above 100%: no box may be entered, and the
  // acceptance is gone.
  type(*w, row(*w, 1, "L1"), "pftva", "6");
  EXPECT_EQ(d_.line_value(1, "pftva"), dec("6"));
  for (const char* lot : {"L1", "L2", "L3"})
    EXPECT_FALSE(checkable(*w, row(*w, 1, lot), "pvok")) << lot;
  // At 6 even the dearest lot reaches (6 - 3) / 3, or 100%, so the tick given at the lower price
  // no longer has a reason and is cleared.
  EXPECT_EQ(lot_value(1, "L3", "pvok"), rt::Decimal(0));
}

TEST_F(CoutDetCellsTest, ARefusedCngrdonlyLeavesThePriceColumnClosed) {
  auto w = open();  // a user: the price column starts closed
  const int r = row(*w, 1, "L1");
  EXPECT_EQ(header(*w, "pftva"), "PFTVA");
  EXPECT_FALSE(editable(*w, r, "pftva"));

  w->grd1().setCurrentIndex(at(*w, r, "pftva"));
  QTest::keyClick(&w->grd1(), Qt::Key_Return, Qt::ShiftModifier);
  ASSERT_EQ(d_.passwords.keys(), std::vector<std::string>{"cngrdonly"});
  EXPECT_EQ(d_.passwords.calls[0].m1, "Camp modificabil");
  EXPECT_EQ(header(*w, "pftva"), "PFTVA");
  EXPECT_FALSE(editable(*w, r, "pftva"));
  // Typing there opens no editor: the price stays.
  QTest::keyClick(&w->grd1(), '9');
  settle();
  EXPECT_EQ(QApplication::focusWidget(), &w->grd1());
  EXPECT_EQ(d_.line_value(1, "pftva"), dec("4"));
  // The header click is refused the same way.
  w->hclickm(w->model().column("pftva") + 1);
  EXPECT_EQ(header(*w, "pftva"), "PFTVA");

  // Granted: open; the typed price is taken and the column closes again for a user.
  d_.passwords.answers = {true};
  w->hclickm(w->model().column("pftva") + 1);
  EXPECT_EQ(header(*w, "pftva"), "pftva");
  ASSERT_TRUE(editable(*w, r, "pftva"));
  type(*w, r, "pftva", "7");
  EXPECT_EQ(d_.line_value(1, "pftva"), dec("7"));
  EXPECT_EQ(header(*w, "pftva"), "PFTVA");
  EXPECT_FALSE(editable(*w, r, "pftva"));
}

TEST_F(CoutDetCellsTest, APriceSteppedWithTheSpinnerKeepsTheColumnOpen) {
  auto w = open();  // a user
  d_.passwords.answers = {true};
  w->hclickm(w->model().column("pftva") + 1);
  ASSERT_EQ(header(*w, "pftva"), "pftva");
  const int r = row(*w, 1, "L1");
  w->grd1().setCurrentIndex(at(*w, r, "pftva"));
  w->grd1().setFocus();
  // F2 opens the editor with the present price in it, so the steps start from 4. Typing a first
  // key, as type() does, would replace that price.
  QTest::keyClick(&w->grd1(), Qt::Key_F2);
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, &w->grd1()) << "the price cell opened no editor";
  QTest::keyClick(editor, Qt::Key_Up);
  QTest::keyClick(editor, Qt::Key_Up);
  QTest::keyClick(editor, Qt::Key_Return);
  settle();
  EXPECT_EQ(d_.line_value(1, "pftva"), dec("4.02")) << "two steps of 0.01";
  EXPECT_EQ(header(*w, "pftva"), "pftva") << "stepped: the column stays open";
  EXPECT_EQ(lot_value(1, "L1", "adaos"), dec("101")) << "(4.02 - 2) / 2";
}

TEST_F(CoutDetCellsTest, DockedInAnotherWindowItsKeysAreStillItsOwn) {
  QWidget host;
  auto* layout = new QVBoxLayout(&host);
  // Declared after `host` so that it is destroyed first and leaves its parent. In the other order
  // the host would delete its child and the unique_ptr would delete it again.
  auto w = open();
  w->setWindowFlags(Qt::Widget);
  layout->addWidget(w.get());
  host.resize(1400, 500);
  ASSERT_TRUE(ui::test::show_active(host));
  // Changing the window flags hides a widget, so it has to be shown explicitly once it sits in the
  // host.
  w->show();
  w->grd1().setFocus();
  w->grd1().setCurrentIndex(at(*w, row(*w, 1, "L3"), "stoc"));
  QTest::keyClick(&w->grd1(), Qt::Key_Space);
  settle();
  EXPECT_EQ(lot_value(1, "L3", "forced"), rt::Decimal(1)) << "Space forced the lot";
  w->grd1().setCurrentIndex(at(*w, row(*w, 1, "L3"), "tcant"));
  QTest::keyClick(&w->grd1(), Qt::Key_Space);
  // The editor and the model each hold this flag, and the key has to change both, or the rules and
  // the drawn grid would disagree.
  EXPECT_FALSE(w->editor()->tstoc_invariant());
  EXPECT_FALSE(w->model().tstoc_invariant);
}

// Typed values, accepted and refused, with the rule of every edit checked after each.
struct TypedCase {
  const char* name;
  std::function<void(CoutDetCellsTest&, CoutDetWindow&)> run;
};

const std::vector<TypedCase>& typed_cases() {
  // A function-local static is built on first use, so the list is ready whenever the suite's
  // instantiation asks for its size, and references into it stay valid.
  static const std::vector<TypedCase> cases = {
      {"a request typed is split again over the lots",
       [](CoutDetCellsTest& t, CoutDetWindow& w) {
         t.type(w, t.row(w, 1, "L1"), "tcant", "9");
         EXPECT_EQ(t.d_.line_value(1, "cant"), dec("9"));
         rt::Decimal sum;
         for (const flows::CoutRow& c : t.d_.lots(1)) sum += c.cant;
         EXPECT_EQ(sum, dec("9"));
         // L1 holds 10, so it covers the whole request of 9 and the later lots fall to 0.
         EXPECT_EQ(t.d_.split(1), (std::vector<std::string>{"L1 9", "L2 0", "L3 0"}));
         EXPECT_NE(w.tba().text().indexOf(" (*)"), -1);
         EXPECT_EQ(t.modified_, 1);
       }},
      {"a request below the forced lots: refused, the old one back, the cell edits again",
       [](CoutDetCellsTest& t, CoutDetWindow& w) {
         t.click(w, t.row(w, 1, "L2"), "forced");
         t.type(w, t.row(w, 1, "L2"), "cant", "5");
         // L2 is forced at its full 5, and the remaining 12 - 5 = 7 goes to L1. A request of 3 is
         // then less than the forced 5 alone, so no split could meet it.
         ASSERT_EQ(t.d_.split(1), (std::vector<std::string>{"L1 7", "L2 5f", "L3 0"}));
         t.type(w, t.row(w, 1, "L1"), "tcant", "3");
         EXPECT_EQ(t.d_.waited(), DetailFirm::until_key(flows::kCantitatePreaMica));
         EXPECT_EQ(t.d_.line_value(1, "cant"), dec("12"));
         EXPECT_EQ(t.d_.split(1), (std::vector<std::string>{"L1 7", "L2 5f", "L3 0"}));
         EXPECT_TRUE(w.grd1().editing()) << "the focus stays in the cell";
         EXPECT_EQ(w.grd1().currentIndex().column(), w.model().column("tcant"));
         // Closes the editor that the refusal opened again, so the case does not end with an edit
         // still pending.
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
       }},
      {"a forced lot above its stock: refused, the old quantity back",
       [](CoutDetCellsTest& t, CoutDetWindow& w) {
         t.click(w, t.row(w, 1, "L2"), "forced");
         t.type(w, t.row(w, 1, "L2"), "cant", "7");  // L2 holds 5
         EXPECT_EQ(t.d_.waited(), DetailFirm::until_key(flows::kCantitatePreaMare));
         // The quantity put back is the 2 that L2 had from the split when it was forced, and the
         // lot stays forced.
         EXPECT_EQ(t.d_.split(1), (std::vector<std::string>{"L1 10", "L2 2f", "L3 0"}));
       }},
      {"a quantity typed on a lot that is not forced is replaced by the split",
       [](CoutDetCellsTest& t, CoutDetWindow& w) {
         t.type(w, t.row(w, 1, "L3"), "cant", "4");
         // Lots that are not forced are filled in order from the request of 12: 10 from L1, then 2
         // from L2, which leaves nothing for L3, so the typed 4 is lost.
         EXPECT_EQ(t.d_.split(1), (std::vector<std::string>{"L1 10", "L2 2", "L3 0"}));
       }},
      {"requests following the lots: the lot's quantity moves the request",
       [](CoutDetCellsTest& t, CoutDetWindow& w) {
         w.hclickm(w.model().column("tcant") + 1);
         ASSERT_FALSE(w.editor()->tstoc_invariant());
         ASSERT_FALSE(w.model().tstoc_invariant);
         t.click(w, t.row(w, 1, "L3"), "forced");
         t.type(w, t.row(w, 1, "L3"), "cant", "3");
         // The other lots keep their 12 and the forced lot adds 3, so the request rises to 15.
         EXPECT_EQ(t.d_.line_value(1, "cant"), dec("15"));
         // 21 in all is within the article's 23, but 9 is above the lot's 8: refused.
         t.type(w, t.row(w, 1, "L3"), "cant", "9");
         EXPECT_EQ(t.d_.waited(), DetailFirm::until_key(flows::kCantitatePreaMare));
         EXPECT_EQ(t.d_.line_value(1, "cant"), dec("15"));
       }},
      {"Ctrl+Enter and the det box hide and show a line's lots",
       [](CoutDetCellsTest& t, CoutDetWindow& w) {
         w.grd1().setCurrentIndex(t.at(w, t.row(w, 1, "L2"), "stoc"));
         QTest::keyClick(&w.grd1(), Qt::Key_Return, Qt::ControlModifier);
         t.settle();
         EXPECT_TRUE(t.rows_.lines()[0].det);
         const int collapsed = t.row(w, 1);
         ASSERT_GE(collapsed, 0);
         t.click(w, collapsed, "det");
         EXPECT_FALSE(t.rows_.lines()[0].det);
         EXPECT_GE(t.row(w, 1, "L3"), 0) << "the lots shown again";
       }},
      {"a double click on the article's price asks PV_DCLICK while the price is closed",
       [](CoutDetCellsTest& t, CoutDetWindow& w) {
         const QModelIndex pvnom = t.at(w, t.row(w, 1, "L1"), "pvnom");
         w.grd1().scrollTo(pvnom);
         const QPoint c = w.grd1().visualRect(pvnom).center();
         QTest::mouseClick(w.grd1().viewport(), Qt::LeftButton, {}, c);
         QTest::mouseDClick(w.grd1().viewport(), Qt::LeftButton, {}, c);
         t.settle();
         EXPECT_EQ(t.d_.passwords.keys(), std::vector<std::string>{"PV_DCLICK"});
         EXPECT_EQ(t.d_.line_value(1, "pftva"), dec("4")) << "refused: the price stays";
         t.d_.passwords.answers = {true};
         // The 500 ms wait keeps this click from being paired with the double click before it.
         QTest::mouseClick(w.grd1().viewport(), Qt::LeftButton, {}, c, 500);
         QTest::mouseDClick(w.grd1().viewport(), Qt::LeftButton, {}, c);
         t.settle();
         EXPECT_EQ(t.d_.line_value(1, "pftva"), dec("5"));
         EXPECT_EQ(t.lot_value(1, "L1", "adaos"), dec("150")) << "(5 - 2) / 2";
       }},
      {"Ctrl+T marks a line deleted and its value leaves the totals, again recalls it",
       [](CoutDetCellsTest& t, CoutDetWindow& w) {
         EXPECT_EQ(w.total_label().text(), "107.10") << "4 x 12 and 6 x 7, with 19% VAT";
         w.grd1().setCurrentIndex(t.at(w, t.row(w, 1, "L2"), "stoc"));
         QTest::keyClick(&w.grd1(), Qt::Key_T, Qt::ControlModifier);
         rt::WorkArea* traut = t.d_.f.session.area("traut");
         ASSERT_TRUE(traut->go(1));
         EXPECT_TRUE(traut->deleted());
         EXPECT_EQ(w.total_label().text(), "49.98");
         QTest::keyClick(&w.grd1(), Qt::Key_T, Qt::ControlModifier);
         ASSERT_TRUE(traut->go(1));
         EXPECT_FALSE(traut->deleted());
         EXPECT_EQ(w.total_label().text(), "107.10");
       }},
      {"a discount above 100 is refused, one within is kept",
       [](CoutDetCellsTest& t, CoutDetWindow& w) {
         t.type(w, t.row(w, 2, "M1"), "redu", "150");
         EXPECT_EQ(t.d_.waited(), DetailFirm::until_key(flows::kReducereIncorecta));
         EXPECT_EQ(t.d_.line_value(2, "redu"), dec("0"));
         t.type(w, t.row(w, 2, "M1"), "redu", "12.5");
         EXPECT_EQ(t.d_.line_value(2, "redu"), dec("12.5"));
       }},
  };
  return cases;
}

class CoutDetTypedCells : public CoutDetCellsTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(CoutDetTypedCells, KeepTheirRules) {
  const TypedCase& c = typed_cases()[GetParam()];
  SCOPED_TRACE(c.name);
  flows::CoutDetSettings s;
  s.redutran = true;
  auto w = open(s);
  c.run(*this, *w);
  // Checked after refused edits as well as accepted ones, since putting an old value back must
  // also leave lines and lots in agreement. editor() is not null here because open() supplies the
  // facts and the re-split.
  EXPECT_EQ(w->editor()->invariant_fault(), std::nullopt);
}

// The parameter is an index into the list, so a case added there runs without a change here. Test
// names show only the number, and the trace in the test body gives the case's text when it fails.
INSTANTIATE_TEST_SUITE_P(Cases, CoutDetTypedCells,
                         ::testing::Range(size_t{0}, typed_cases().size()));

}  // namespace
}  // namespace ui

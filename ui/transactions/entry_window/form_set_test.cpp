// The document-entry window offscreen on a local fixture firm: a sale typed through it, its
// correction and deletion, the page of each kind and the boxes bound to the state.
#include "ui/transactions/entry_window/form_set.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "lib/values/text_helpers.h"
#include "runtime/dbf/table.h"
#include "transactions/engine/test_entry_firm.h"
#include "ui/base/forms/test_app.h"

namespace ui_tr {
namespace {

// Gives each test its own firm, rules and window. The window calls the rules, and the rules work
// on firm.state and firm.session, so a test can type into a box and then check the state or the
// tables. The vectors made and grids and the counter setenabled record the hook calls.
class ComtranzTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::app();
    ASSERT_NO_FATAL_FAILURE(firm.make());
    env.messages = &firm.messages;
    env.context = &outer;
    env.user_level = 2;
    trans::EntryFormParts p;
    // Records each kind asked for and refuses "zz", which gives the tests a kind whose load fails.
    p.mktrobject = [this](const std::string& k) -> rt::Result<bool> {
      made.push_back(k);
      return k != "zz";
    };
    rules =
        std::make_unique<trans::EntryForm>(firm.session, firm.messages, firm.state, *firm.engine,
                                           trans::EntryFormSettings{}, std::move(p));
    ComtranzParts parts;
    // No date rules are set in these parts, so datav accepts any date.
    parts.makefrmgtr = [this](const std::string& name) { grids.push_back(name); };
    parts.setenabled = [this] { ++setenabled; };
    set = std::make_unique<Comtranz>(env, *rules, std::move(parts));
    // The window must be active, because many tests depend on keyboard focus.
    ASSERT_TRUE(ui::test::show_active(set->form1()));
  }
  // The window goes first: its destructor calls leave_document on the rules, which in turn hold
  // references into firm.
  void TearDown() override {
    set.reset();
    rules.reset();
  }
  Pgtrand& lines() { return set->form1().pgtrand1(); }
  // Types into a box as a user does and leaves it (its valid runs).
  bool type(ui::Tb& box, const char* text) {
    box.setFocus();
    // Selecting everything makes the typed text replace the old value, so "5" typed over 3 gives 5
    // and not a mix of both.
    box.selectAll();
    QTest::keyClicks(&box, text);
    return box.commit();
  }
  // The kind typed into its box and the box left, as a user starts a document.
  void start_kind(const char* kind) {
    // A failed ASSERT returns from this helper only, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop the test as well.
    ASSERT_TRUE(type(set->form1().detr(), kind)) << kind;
    ASSERT_EQ(lib::trimmed(firm.state.doc.fetr), kind);
  }
  // The article lookup closing on article `artnr` (its closing routine takes the row).
  void pick_article(int artnr) {
    // Does by hand what the lookup would: it finds the article's row, lets setmemv take the row
    // into the state's line, then redraws the boxes, which don't follow the state by themselves.
    rt::WorkArea* a = firm.session.area("fmdc");
    ASSERT_TRUE(a);
    // Starts from the top, since an earlier pick may have left the area on another row.
    ASSERT_TRUE(a->go_top());
    while (!a->eof() && a->value("artnr")->number() != rt::Decimal(artnr)) ASSERT_TRUE(a->skip(1));
    ASSERT_FALSE(a->eof());
    // Price 4 and VAT 19 are the base of the totals the tests expect: a quantity of 3 gives 12.00
    // + 2.28 = 14.28.
    ASSERT_TRUE(a->replace({{"prva", rt::Value::numeric(4)}, {"tva", rt::Value::numeric(19)}}));
    ASSERT_TRUE(rules->setmemv(firm.state.doc.fetr));
    lines().refresh_boxes();
  }
  // Form `form` of kind `kind` added as one that fills its lines automatically, and the
  // window made again with `form_taken` told of each form taken.
  void reopen_with_automatic_form(const char* kind, const char* form,
                                  std::function<void()> form_taken) {
    // The row has to be in the table before a test starts the kind, as that is when the forms are
    // looked up. The "aut" column is what makes this form automatic.
    ASSERT_TRUE(firm.session.insert_into("fetr", {{"cdetr", rt::Value::character(kind)},
                                                  {"cdotr", rt::Value::character(form)},
                                                  {"tipd", rt::Value::character(" ")},
                                                  {"nr1", rt::Value::numeric(1)},
                                                  {"nr2", rt::Value::numeric(999)},
                                                  {"aut", rt::Value::logical(true)}}));
    // Destroyed before the new window is made. A plain assignment would build the new one first
    // and then run the old destructor's leave_document on the rules they share.
    set.reset();
    // These parts carry form_taken alone, so grids and setenabled stop recording from here on.
    ComtranzParts parts;
    parts.form_taken = std::move(form_taken);
    set = std::make_unique<Comtranz>(env, *rules, std::move(parts));
    ASSERT_TRUE(ui::test::show_active(set->form1()));
  }
  // Counts deleted rows too, because a deleted row still occupies its record number. With a
  // deleted first row and a live match in the second, the result is 2. Numbers start at 1, so 0
  // means not found.
  int32_t recno_of_kind(const char* kind) {
    int32_t recno = 0;
    for (auto& r : trans::test::rows(firm.session, "tran")) {
      ++recno;
      if (lib::trimmed(r["fetr"].text()) == kind && !r["*deleted"].logical()) return recno;
    }
    return 0;
  }
  // A real click on the add button, not a call to the rules, so the focus change and the window's
  // own handling of the recorded line are tested too.
  void press_adauga() { QTest::mouseClick(lines().cmg31()->button(1), Qt::LeftButton); }

  // Declared first and so destroyed last, after the rules and the window that refer to it.
  trans::test::EntryFirm firm;
  // The context behind the state's own; tests put into it the names that the flow objects would
  // otherwise supply.
  ui::Variables outer;
  ui::FormEnv env;
  std::unique_ptr<trans::EntryForm> rules;
  std::unique_ptr<Comtranz> set;
  std::vector<std::string> made, grids;
  int setenabled = 0;
};

TEST_F(ComtranzTest, ASaleTypedThroughTheWindowIsSavedCorrectedAndDeletedWithItsStock) {
  // Typing the kind alone does the rest: the numbering picks form "FA" and number 1, the kind's
  // object is made once, and the grid and line page follow.
  ASSERT_TRUE(type(set->form1().detr(), "va"));
  // Set directly in the state, because no header page is plugged into this window.
  firm.state.doc.dest = firm.state.doc.ccod = 7;  // the client the header pick chose
  EXPECT_EQ(lib::trimmed(firm.state.doc.fetr), "va");
  EXPECT_EQ(lib::trimmed(firm.state.doc.fldo), "FA");
  EXPECT_EQ(firm.state.doc.nrdo, rt::Decimal(1));
  EXPECT_EQ(set->form1().nrdo().text().trimmed(), "1");
  EXPECT_EQ(made, (std::vector<std::string>{"va"}));
  EXPECT_EQ(grids, (std::vector<std::string>{"frmgtrva"}));
  EXPECT_EQ(set->frmgtr(), "frmgtrva");
  EXPECT_EQ(lines().activepage(), 1);

  ASSERT_NO_FATAL_FAILURE(pick_article(10));
  ui::Tb* cant = lines().box(1, "cant");
  ASSERT_TRUE(cant);
  EXPECT_EQ(lines().box(1, "dema")->text().trimmed(), "BERE");
  cant->setFocus();
  cant->selectAll();
  QTest::keyClicks(cant, "3");
  press_adauga();  // the quantity still being typed goes in first

  auto saved = firm.live("tran");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0]["cant"].number(), rt::Decimal(3));
  EXPECT_EQ(saved[0]["artnr"].number(), rt::Decimal(10));
  // The article starts with no stock, so selling 3 leaves -3.
  EXPECT_EQ(firm.stock(10), rt::Decimal(-3));
  EXPECT_TRUE(firm.differences().empty());
  ASSERT_EQ(firm.live("fisdoc").size(), 1u);
  EXPECT_EQ(firm.live("fisdoc")[0]["dest"].number(), rt::Decimal(7));
  // 3 x 4 = 12.00, 19 percent of it is 2.28, and together they make 14.28.
  EXPECT_EQ(set->form1().total("vtftva").text().trimmed(), "12.00");
  EXPECT_EQ(set->form1().total("vttva").text().trimmed(), "2.28");
  EXPECT_EQ(set->form1().total("v_fac").text().trimmed(), "14.28");
  // the line boxes are clear for the next line; the focus waits on "Listare"
  EXPECT_EQ(firm.state.line.cant, rt::Decimal(0));
  EXPECT_EQ(QApplication::focusWidget(), lines().cmg31()->button(2));
  EXPECT_FALSE(firm.state.doc.first);

  // correction: the saved line back in the boxes, the quantity typed again
  const int32_t recno = recno_of_kind("va");
  ASSERT_TRUE(rules->corecteaza(recno));
  // corecteaza fills the state only; kor_assign is the call that redraws the line boxes with the
  // saved quantity.
  set->kor_assign(true);
  EXPECT_EQ(cant->text().trimmed().toDouble(), 3.0);
  EXPECT_FALSE(lines().sql_box()->isEnabled());  // no manual lots while correcting
  ASSERT_TRUE(type(*cant, "5"));
  press_adauga();
  // Still one row: the correction replaces the line instead of adding a second.
  EXPECT_EQ(firm.live("tran").size(), 1u);
  EXPECT_EQ(firm.live("tran")[0]["cant"].number(), rt::Decimal(5));
  // The old 3 come back before the new 5 go out. A correction that only added its movement would
  // leave -8.
  EXPECT_EQ(firm.stock(10), rt::Decimal(-5));
  EXPECT_EQ(set->form1().total("vtftva").text().trimmed(), "20.00");
  EXPECT_TRUE(firm.differences().empty());

  // deletion: the stock comes back once, the totals go to zero
  ASSERT_TRUE(rules->sterge(recno).written);
  // The deletion went straight to the rules, so the window has to be told to redraw its totals.
  set->ReadShow();
  EXPECT_TRUE(firm.live("tran").empty());
  EXPECT_EQ(firm.stock(10), rt::Decimal(0));
  EXPECT_TRUE(firm.differences().empty());
}

// One typed line of kind "ts" is saved as two rows, "tso" and "tsi", and must move the 3 pieces
// exactly once: -3 at place 1 and +3 at place 2.
TEST_F(ComtranzTest, ATransferTypedThroughTheWindowMovesStockBetweenItsPlacesOnce) {
  ASSERT_NO_FATAL_FAILURE(start_kind("ts"));
  EXPECT_EQ(lines().activepage(), 1);
  firm.state.doc.dest = 2;  // the receiving place the header pick chose
  ASSERT_NO_FATAL_FAILURE(pick_article(10));
  // The place the goods leave; doc.dest above is the place that receives them.
  firm.state.line.lp = 1;
  ASSERT_TRUE(type(*lines().box(1, "cant"), "3"));
  press_adauga();
  std::map<std::string, int> kinds;
  // Counts rows by kind, so a line written twice would show as 2.
  for (auto& r : firm.live("tran")) ++kinds[lib::trimmed(r["fetr"].text())];
  EXPECT_EQ(kinds, (std::map<std::string, int>{{"tsi", 1}, {"tso", 1}}));
  std::map<std::string, std::string> by_place;
  // Quantities are compared as text with three decimals, so a failure prints both maps in readable
  // form.
  for (auto& r : firm.live("stoc"))
    by_place[r["lp"].number().to_string(0)] = r["stoc"].number().to_string(3);
  EXPECT_EQ(by_place, (std::map<std::string, std::string>{{"1", "-3.000"}, {"2", "3.000"}}));
  EXPECT_TRUE(firm.differences().empty());
}

TEST_F(ComtranzTest, TheNumberBoxOpensASavedDocumentOrStartsANewOne) {
  ASSERT_NO_FATAL_FAILURE(start_kind("va"));
  firm.state.doc.dest = firm.state.doc.ccod = 7;  // the client the header pick chose
  ASSERT_NO_FATAL_FAILURE(pick_article(10));
  ASSERT_TRUE(type(*lines().box(1, "cant"), "3"));
  press_adauga();
  ASSERT_EQ(firm.live("tran").size(), 1u);
  ASSERT_EQ(set->form1().total("vtftva").text().trimmed(), "12.00");

  // a number without a header: a new document, its totals its own
  ASSERT_TRUE(type(set->form1().nrdo(), "2"));
  EXPECT_TRUE(firm.state.doc.first);
  EXPECT_EQ(set->form1().total("vtftva").text().trimmed(), "0.00");
  // the saved number: its header and totals are read back
  firm.state.doc.dest = 0;
  ASSERT_TRUE(type(set->form1().nrdo(), "1"));
  EXPECT_FALSE(firm.state.doc.first);
  EXPECT_EQ(firm.state.doc.dest, rt::Decimal(7));
  EXPECT_EQ(set->form1().total("vtftva").text().trimmed(), "12.00");
  EXPECT_EQ(set->form1().total("v_fac").text().trimmed(), "14.28");
}

// A form of the kind that fills its lines automatically shows the automatic lines page and names
// its program; the kind's other form brings the line page back; each form taken is told once.
TEST_F(ComtranzTest, AnAutomaticFormTurnsTheLinesPageAndItsProgramAndAnotherFormTurnsThemBack) {
  // Counts the runs of the hook, first from the kind box and then from the form box.
  int taken = 0;
  ASSERT_NO_FATAL_FAILURE(reopen_with_automatic_form("re", "IM", [&taken] { ++taken; }));
  ASSERT_NO_FATAL_FAILURE(start_kind("re"));
  // the kind starts on its first form, which is told as taken
  EXPECT_EQ(lib::trimmed(firm.state.doc.fldo), "NI");
  EXPECT_EQ(lines().activepage(), 1);
  // This first call comes from detrv; the form box has not been touched yet.
  EXPECT_EQ(taken, 1);
  struct Step {
    const char* form;
    int page;
    const char* program;
  };
  int steps = 1;
  // Each form differs from the one before, so dotrv never takes its early return, and the order
  // IM, NI, IM crosses the automatic flag in both directions.
  for (const Step& st : {Step{"IM", 2, "reimp_"}, Step{"NI", 1, ""}, Step{"IM", 2, "reimp_"}}) {
    ASSERT_TRUE(type(set->form1().dotr(), st.form)) << st.form;
    ++steps;
    EXPECT_EQ(lines().activepage(), st.page) << st.form;
    // The program name is non-empty on the automatic form and is cleared again on the manual one.
    EXPECT_EQ(rules->fetrqry(), st.program) << st.form;
    EXPECT_EQ(taken, steps) << st.form;
  }
  // the form left unchanged starts nothing again
  ASSERT_TRUE(type(set->form1().dotr(), "IM"));
  EXPECT_EQ(taken, steps);
}

// A kind whose first form fills its lines automatically starts on that form: the form is told
// as taken (its selection step runs) with the automatic lines page shown, and leaving the form
// box unchanged tells nothing again.
TEST_F(ComtranzTest, AKindStartedOnAnAutomaticFirstFormTellsTheFormTaken) {
  // The hook keeps a reference to this local, while the window lives until TearDown; the window's
  // destructor does not call form_taken.
  std::vector<std::string> taken;
  ASSERT_NO_FATAL_FAILURE(reopen_with_automatic_form("ti", "IL", [this, &taken] {
    // Reads the state inside the hook, so the expected "ti/IL aut" shows that kind, form and
    // automatic flag are all in place before the hook is called.
    taken.push_back(lib::trimmed(firm.state.doc.fetr) + "/" + lib::trimmed(firm.state.doc.fldo) +
                    (firm.state.flags.fetraut ? " aut" : ""));
  }));
  ASSERT_NO_FATAL_FAILURE(start_kind("ti"));
  EXPECT_EQ(taken, (std::vector<std::string>{"ti/IL aut"}));
  EXPECT_EQ(lines().activepage(), 2);
  ASSERT_TRUE(type(set->form1().dotr(), "IL"));
  // One entry still: leaving the box with the same form adds none.
  EXPECT_EQ(taken.size(), 1u);
}

TEST_F(ComtranzTest, AKindWhoseObjectCannotBeMadeIsSaidAndKeepsThePages) {
  // Calls load directly, without the numbering that detrv runs first, so the refusal can come only
  // from making the object.
  EXPECT_FALSE(set->load("zz"));
  ASSERT_FALSE(firm.messages.shown().empty());
  EXPECT_EQ(firm.messages.shown().back().title, "Tranzactia initiala: zz");
  EXPECT_EQ(firm.messages.shown().back().text, "Eroare la initializarea tranzactiei");
  // load returned before frmgtr_assign, so no lines grid was asked for.
  EXPECT_TRUE(grids.empty());
}

TEST_F(ComtranzTest, EachKindShowsItsLinePageWithItsBoxesBoundWithoutACopy) {
  // These names belong to the flow objects and not to the state, so the outer context must hold
  // them before the boxes of pages 3 and 5 are shown and typed into.
  outer.set("tran.pret", rt::Value::numeric(*rt::Decimal::parse("0.0000")));
  outer.set("pretl", rt::Value::numeric(*rt::Decimal::parse("0.0000")));
  outer.set("tran.tlivr", rt::Value::date(rt::Date()));
  outer.set("tran.descr", rt::Value::character(""));
  for (const char* name : {"pgtrd.rx.p1000", "pgtrd.rx.adaos", "pgtrd.rx.prva", "pgtrd.rx.adaov"})
    outer.set(name, rt::Value::numeric(0));
  outer.set("pgtrd.rx.p1", rt::Value::logical(false));
  outer.set("pgtrd.rx.p2", rt::Value::logical(false));
  struct Case {
    const char* kind;
    int page;
    const char* box;
  };
  // Three kinds on three different pages, each with one box that must exist there under its source
  // name.
  for (const Case& c :
       {Case{"fc", 3, "tran.pret"}, Case{"rx", 5, "pgtrd.rx.p1000"}, Case{"va", 1, "pftva"}}) {
    ASSERT_NO_FATAL_FAILURE(start_kind(c.kind));
    EXPECT_EQ(lines().activepage(), c.page) << c.kind;
    ASSERT_TRUE(lines().box(c.page, c.box)) << c.kind;
  }
  // page 3's currency price writes the object's property itself
  ASSERT_NO_FATAL_FAILURE(start_kind("fc"));
  ASSERT_TRUE(type(*lines().box(3, "tran.pret"), "2.5"));
  // Read from the outer context itself: the typed value has reached the owner of the name, not a
  // copy kept by the window.
  EXPECT_EQ(outer.get("tran.pret").number(), *rt::Decimal::parse("2.5"));
  // page 5's price check boxes are the flow object's
  ASSERT_NO_FATAL_FAILURE(start_kind("rx"));
  ASSERT_TRUE(lines().check(5, "pgtrd.rx.p1"));
  // One click turns the false set above into true.
  QTest::mouseClick(lines().check(5, "pgtrd.rx.p1"), Qt::LeftButton);
  EXPECT_TRUE(outer.get("pgtrd.rx.p1").logical());
  // a line value typed on page 1 is the state's
  ASSERT_NO_FATAL_FAILURE(start_kind("va"));
  ASSERT_TRUE(type(*lines().box(1, "redu"), "7"));
  EXPECT_EQ(firm.state.line.redu, rt::Decimal(7));
  // The other direction: a value set in the state appears in the box after a refresh.
  firm.state.line.redu = 3;
  lines().refresh_boxes();
  EXPECT_EQ(lines().box(1, "redu")->text().trimmed().toDouble(), 3.0);
}

TEST_F(ComtranzTest, TheSqlSwitchHasItsTooltipAndServesIssuesOnly) {
  EXPECT_EQ(lines().sql_box()->toolTip().toStdString(),
            "Date cumulate (SQL), sau detaliate la cautare articol");
  // The switch is on for the issue kinds "va" and "ts" and off for the receipt "re"; with "re" in
  // the middle, it has to go off and come on again.
  for (auto [kind, enabled] : {std::pair{"va", true}, {"re", false}, {"ts", true}}) {
    ASSERT_NO_FATAL_FAILURE(start_kind(kind));
    EXPECT_EQ(lines().sql_box()->isEnabled(), enabled) << kind;
  }
  ASSERT_NO_FATAL_FAILURE(start_kind("va"));
  QTest::mouseClick(lines().sql_box(), Qt::LeftButton);
  // Both are checked: the switch itself, and that the rules then act on it.
  EXPECT_TRUE(rules->sql);
  EXPECT_TRUE(rules->dout_in_use());
}

TEST_F(ComtranzTest, PriceFieldsOpenTheirCalculatorOnRightClickOrCtrlEnter) {
  std::vector<std::string> opened;
  // Takes the place of the calculator: it logs page and source, changes the price in the state and
  // returns the name of the box that gets the focus next.
  lines().open_line_dialog = [&](std::string_view source, int page,
                                 ui::Tb&) -> std::optional<std::string> {
    opened.push_back(std::to_string(page) + " " + std::string(source));
    // the calculator changed the price and sends the focus on to the quantity
    firm.state.line.prun = 7;
    return std::string("cant");
  };
  ASSERT_NO_FATAL_FAILURE(start_kind("va"));
  ui::Tb* prun = lines().box(1, "prun");
  ASSERT_TRUE(prun);
  // Built by hand with both local and global positions, as a context menu event needs them.
  QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(2, 2), prun->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(prun, &right);
  EXPECT_EQ(opened.size(), 1u);
  // The dialog changed only the state, so a 7 in the box shows that the window redraws after the
  // dialog closes.
  EXPECT_EQ(prun->text().trimmed().toDouble(), 7.0);
  EXPECT_TRUE(lines().box(1, "cant")->hasFocus());
  QKeyEvent ctrl_enter(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
  QApplication::sendEvent(prun, &ctrl_enter);
  EXPECT_EQ(opened.size(), 2u);
  // Enter alone keeps its plain meaning, and a box that is no price field opens nothing
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // This key and the next must add nothing to the list; the comparison at the end of the test,
  // with its three entries, is what checks that.
  QApplication::sendEvent(prun, &enter);
  QKeyEvent cant_ctrl_enter(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
  QApplication::sendEvent(lines().box(1, "cant"), &cant_ctrl_enter);
  // the entry price of the newer layout is one too
  rules->settings().trandd_new = true;
  set->frmgtr_assign();
  ASSERT_TRUE(lines().box(4, "prin"));
  QContextMenuEvent prin_right(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(2, 2));
  QApplication::sendEvent(lines().box(4, "prin"), &prin_right);
  EXPECT_EQ(opened, (std::vector<std::string>{"1 prun", "1 prun", "4 prin"}));
}

TEST_F(ComtranzTest, EscInALineBoxGoesBackToTheArticleName) {
  ASSERT_NO_FATAL_FAILURE(start_kind("va"));
  // Lets focus changes still queued by the kind's start run out, so that they can't move the focus
  // after the test has set it.
  QApplication::processEvents();
  ui::Tb* cant = lines().box(1, "cant");
  ui::Tb* dema = lines().box(1, "dema");
  ASSERT_TRUE(cant && dema);
  cant->setFocus();
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(cant, &esc);
  // Accepted in the box, so the key does not travel on to the form, where Esc closes the window.
  EXPECT_TRUE(esc.isAccepted());
  EXPECT_FALSE(set->form1().released());  // the window stays
  EXPECT_TRUE(dema->hasFocus());
}

TEST_F(ComtranzTest, LettersInTheQuantityAreRefusedAReturnsNegativeQuantityIsTaken) {
  ASSERT_NO_FATAL_FAILURE(start_kind("re"));
  QApplication::processEvents();
  ui::Tb* cant = lines().box(1, "cant");
  ASSERT_TRUE(cant);
  // Drops messages from the kind's start, leaving just those that the typed quantity causes.
  firm.messages.clear();
  cant->setFocus();
  cant->selectAll();
  QTest::keyClicks(cant, "abc");
  // Tab is what leaves the box and so runs the number check; the letters alone trigger nothing.
  QTest::keyClick(cant, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(firm.messages.texts("ww"), (std::vector<std::string>{std::string(ui::kNumarInvalid) +
                                                                 std::string(lib::kPressAKey)}));
  // The refusal holds the focus in the box, and the state keeps its 0.
  EXPECT_TRUE(cant->hasFocus());
  EXPECT_EQ(firm.state.line.cant, rt::Decimal(0));
  // a receipt's negative quantity is a return to the supplier
  firm.messages.clear();
  // The same box is tried again straight after the refusal, which shows that it can still be left
  // with a valid number.
  cant->selectAll();
  QTest::keyClicks(cant, "-5");
  QTest::keyClick(cant, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_TRUE(firm.messages.texts("ww").empty());
  // The focus has moved on, so -5 passed the check that stopped the letters.
  EXPECT_FALSE(cant->hasFocus());
  EXPECT_EQ(firm.state.line.cant, rt::Decimal(-5));
}

TEST_F(ComtranzTest, EscWithALineTypedAndNotAddedAsksAndNoKeepsTheWindowAndTheLine) {
  ASSERT_NO_FATAL_FAILURE(start_kind("va"));
  firm.state.doc.dest = firm.state.doc.ccod = 7;
  QApplication::processEvents();
  ui::Tb* dema = lines().box(1, "dema");
  ui::Tb* cant = lines().box(1, "cant");
  ASSERT_TRUE(dema && cant);
  // Sends a real key press and then runs the event loop, so that closing work posted for later is
  // done before the checks.
  const auto esc_in = [](QWidget* w) {
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Escape);
    QApplication::processEvents();
  };
  // Nothing typed: Esc closes at once.
  {
    // A second window over the same rules. It lives in its own block, so its destructor has left
    // the document before the main window is used again.
    Comtranz other(env, *rules, {});
    ASSERT_TRUE(ui::test::show_active(other.form1()));
    firm.messages.clear();
    esc_in(&other.form1().detr());
    EXPECT_TRUE(firm.messages.texts("nuda").empty());
    EXPECT_TRUE(other.form1().released());
  }
  // The second window had taken the activation, and keys and focus need the main window active
  // again.
  ASSERT_TRUE(ui::test::show_active(set->form1()));
  dema->setFocus();
  QTest::keyClicks(dema, "BERE");
  firm.messages.clear();
  // The answer is queued before the key press, since the question is asked and answered within it.
  firm.messages.answer(lib::kNuda_Nu);
  // Sent from the article name box, because Esc in another line box only goes back to this one.
  esc_in(dema);
  EXPECT_EQ(firm.messages.texts("nuda"),
            (std::vector<std::string>{std::string(trans::kLiniaNeadaugata)}));
  EXPECT_FALSE(set->form1().released());
  // Answering No keeps the typed text as well as the window.
  EXPECT_EQ(dema->text().trimmed(), "BERE");
  // a line added leaves nothing typed behind
  ASSERT_NO_FATAL_FAILURE(pick_article(10));
  ASSERT_TRUE(type(*cant, "2"));
  press_adauga();
  ASSERT_EQ(firm.live("tran").size(), 1u);
  firm.messages.clear();
  esc_in(dema);
  // After the line is added, line_typed is false, so the window closes without a question.
  EXPECT_TRUE(firm.messages.texts("nuda").empty());
  EXPECT_TRUE(set->form1().released());
  // The header stays, because it has a saved line; leaving takes away only headers that never got
  // one.
  EXPECT_EQ(firm.live("fisdoc").size(), 1u);
}

TEST_F(ComtranzTest, YesToTheQuestionClosesTheWindowWithoutTheLine) {
  ASSERT_NO_FATAL_FAILURE(start_kind("re"));
  QApplication::processEvents();
  ui::Tb* cant = lines().box(1, "cant");
  ASSERT_TRUE(cant);
  ASSERT_TRUE(type(*cant, "4"));
  firm.messages.clear();
  firm.messages.answer(lib::kNuda_Da);
  // Sent to the form and not to the quantity box, where Esc would only move the focus to the
  // article name.
  QTest::keyClick(&set->form1(), Qt::Key_Escape);
  EXPECT_EQ(firm.messages.texts("nuda").size(), 1u);
  EXPECT_TRUE(set->form1().released());
  // Neither the line nor a header without lines is left in the tables.
  EXPECT_TRUE(firm.live("tran").empty());
  EXPECT_TRUE(firm.live("fisdoc").empty());
}

TEST_F(ComtranzTest, TheKeyTableIsReadOnceAndTheHeaderSidesHooksRun) {
  std::vector<trans::InkeyRow> ainkeys;
  {
    // Created in its own block, so the table is closed before load reads the file.
    auto t = rt::dbf::Table::create(firm.dir.path().string() + "/inkey values.dbf",
                                    {{"CHR", 'C', 3}, {"LCOD", 'C', 5}, {"UCOD", 'C', 5}});
    ASSERT_TRUE(t);
    rt::dbf::Record r = (*t)->blank();
    ASSERT_TRUE((*t)->set(r, 0, rt::Value::character("a")));
    // 97 and 65 are the character codes of "a" and "A".
    ASSERT_TRUE((*t)->set(r, 1, rt::Value::character("97")));
    ASSERT_TRUE((*t)->set(r, 2, rt::Value::character("65")));
    ASSERT_TRUE((*t)->append(r));
  }
  std::vector<std::string> calls;
  ComtranzParts parts;
  parts.program_root = firm.dir.path().string();
  parts.ainkeys = &ainkeys;
  parts.header_activate = [&] { calls.push_back("activate"); };
  parts.set_nrbonuri = [&](bool on) { calls.push_back(on ? "nrbonuri on" : "nrbonuri off"); };
  parts.setdatas_members = [] {
    return std::vector<trans::SetdatasMember>{{"frmgkcl", 2, {}},
                                              {"form1", 0, {{"grd1", "", "lopa", ""}}}};
  };
  trans::SetdatasPlan applied;
  parts.apply_setdatas = [&](const trans::SetdatasPlan& p) { applied = p; };
  Comtranz other(env, *rules, std::move(parts));
  // Set by hand, as load does not run the numbering, and frmgtr_assign takes the kind from the
  // state rather than from load's argument.
  firm.state.doc.fetr = "va";
  ASSERT_TRUE(other.load("va"));
  ASSERT_EQ(ainkeys.size(), 1u);
  EXPECT_EQ(ainkeys[0].lower_code, "97");
  // Marks the row in memory, so a second read of the file would show by bringing back "97".
  ainkeys[0].lower_code = "kept";
  ASSERT_TRUE(other.load("va"));
  EXPECT_EQ(ainkeys[0].lower_code, "kept");  // not read again

  other.kor_assign(true);
  EXPECT_TRUE(firm.state.doc.kor);
  other.fldo_assign("FA");
  EXPECT_EQ(firm.state.doc.fldo, "FA");
  // kor_assign ran first, so its hook comes first in the list.
  EXPECT_EQ(calls.front(), "activate");
  ASSERT_EQ(calls.size(), 2u);
  // A prefix test: rfind from position 0 gives 0 only if the text starts with "nrbonuri". On or
  // off depends on the totals and is left open.
  EXPECT_EQ(calls[1].rfind("nrbonuri", 0), 0u);

  // Going to 3 lists frmgkcl for unbinding; going back to 1 gives grd1 its source lopa. cdsid
  // follows each time.
  other.setdatas(3);
  EXPECT_EQ(other.cdsid(), 3);
  EXPECT_EQ(applied.unbind, (std::vector<std::string>{"frmgkcl"}));
  other.setdatas(1);
  EXPECT_EQ(other.cdsid(), 1);
  EXPECT_EQ(applied.sources, (std::vector<std::pair<std::string, std::string>>{{"grd1", "lopa"}}));
}

TEST_F(ComtranzTest, ThePwButtonShowsWhileTheOverrideLogHoldsAnOverride) {
  // Declared before the rules and the window that use it, so it is destroyed after them.
  shell::OverrideLog log;
  trans::EntryFormParts p;
  p.meminfos = &log;
  trans::EntryForm with_log(firm.session, firm.messages, firm.state, *firm.engine, {},
                            std::move(p));
  Comtranz other(env, with_log, {});
  other.ReadShow();
  // isHidden rather than isVisible: this window is never shown, and a child of an unshown window
  // is not visible whatever its own flag says.
  EXPECT_TRUE(other.form1().pw().isHidden());
  log.addcell(shell::OverrideLog::nm("TRPB1V/1"), "Adaos prea mic", "1.50");
  // Adding to the log doesn't notify the window; the button changes when ReadShow asks the rules
  // again.
  other.ReadShow();
  EXPECT_FALSE(other.form1().pw().isHidden());
}

TEST_F(ComtranzTest, AFlaggedPriceDrawsTheMarginRedWhenNegativeLightCyanOtherwise) {
  rules->settings().prvfix = true;
  ASSERT_NO_FATAL_FAILURE(start_kind("va"));
  ui::Tb* margin = lines().box(1, "adaos");
  ASSERT_TRUE(margin);
  // Taken before any price is flagged, to compare with at the end.
  const QColor plain = margin->palette().color(QPalette::Base);
  rules->prvr(rt::Decimal(10), "", rt::Decimal(0), "", rt::Decimal(0));
  firm.state.line.prun = 12;
  // While the price is flagged, the sign of the margin decides the colour: -1 gives red here, and
  // 2 gives light cyan below.
  firm.state.line.adaos = -1;
  rules->prvchk(rt::Decimal(9));
  lines().refresh_boxes();
  EXPECT_EQ(margin->palette().color(QPalette::Base), QColor(255, 0, 0));
  firm.state.line.prun = 8;
  firm.state.line.adaos = 2;
  rules->prvchk(rt::Decimal(9));
  lines().refresh_boxes();
  EXPECT_EQ(margin->palette().color(QPalette::Base), QColor(224, 255, 255));
  // With 10 given to prvr, a check against 9 flags the price and one against 11 doesn't, so the
  // box gets its first colour back.
  rules->prvchk(rt::Decimal(11));
  lines().refresh_boxes();
  EXPECT_EQ(margin->palette().color(QPalette::Base), plain);
}

TEST_F(ComtranzTest, TrandSwitchesTheLinePageAndFirstTheFlowFramesStates) {
  ASSERT_NO_FATAL_FAILURE(start_kind("va"));
  EXPECT_EQ(rules->trandd(), 1);
  // Page 2 holds the automatic lines, and showing it switches manual entry off; going back to the
  // kind's own page switches it on.
  set->set_trand(2);
  EXPECT_EQ(lines().activepage(), 2);
  EXPECT_FALSE(rules->manual_enabled());
  set->set_trand(rules->trandd());
  EXPECT_EQ(lines().activepage(), 1);
  EXPECT_TRUE(rules->manual_enabled());
  // Starting the kind has already run the hook, so the test compares with the count at this point
  // and not with zero.
  const int before = setenabled;
  set->set_first(false);
  EXPECT_FALSE(firm.state.doc.first);
  EXPECT_EQ(setenabled, before + 1);
}

// The flow pages' object of a test: the routines of pages 3 and 5 it was asked to run.
class CountingPgtrd : public trans::LinePageCalls {
 public:
  void Pg3Init() override { calls.push_back("pg3init"); }
  void Pg3Activate() override { calls.push_back("pg3activate"); }
  void Pg5Init() override { calls.push_back("pg5init"); }
  void Pg5Activate() override { calls.push_back("pg5activate"); }
  // Keeps the page number in the entry, so a test can tell which page was asked for.
  void PGXRDWH(int page) override { calls.push_back("pgxrdwh " + std::to_string(page)); }
  std::vector<std::string> calls;
};

TEST_F(ComtranzTest, Pages3And5RunTheFlowPagesRoutinesWhenMadeAndShown) {
  // Outlives the rules and the window declared after it, which hold a pointer to it.
  CountingPgtrd pgtrd;
  trans::EntryFormParts p;
  p.pgtrd = &pgtrd;
  trans::EntryForm with_pages(firm.session, firm.messages, firm.state, *firm.engine, {},
                              std::move(p));
  Comtranz other(env, with_pages, {});
  // Both init routines run once while the window is being built, before it is shown and before a
  // kind is chosen.
  EXPECT_EQ(pgtrd.calls, (std::vector<std::string>{"pg3init", "pg5init"}));
  pgtrd.calls.clear();
  ASSERT_TRUE(ui::test::show_active(other.form1()));
  // The kind is set in the state and laid out directly, which keeps the numbering out of the
  // recorded calls.
  firm.state.doc.fetr = "rx";
  other.frmgtr_assign();
  EXPECT_EQ(other.form1().pgtrand1().activepage(), 5);
  // Looks for single entries, because showing page 5 runs more than one routine and their order is
  // not part of the test.
  EXPECT_NE(std::find(pgtrd.calls.begin(), pgtrd.calls.end(), "pg5activate"), pgtrd.calls.end());
  EXPECT_NE(std::find(pgtrd.calls.begin(), pgtrd.calls.end(), "pgxrdwh 5"), pgtrd.calls.end());
  pgtrd.calls.clear();
  firm.state.doc.fetr = "fc";
  other.frmgtr_assign();
  // An exact match this time: changing the kind builds the pages again but does not repeat the
  // init routines.
  EXPECT_EQ(pgtrd.calls, (std::vector<std::string>{"pg3activate"}));
}

TEST_F(ComtranzTest, ClosingTheWindowWritesTheOverrideLogIntoTheDocumentsHeader) {
  shell::OverrideLog log;
  trans::LocalHeaderMemo memo(firm.session);
  trans::EntryFormParts p;
  p.meminfos = &log;
  p.memo = &memo;
  trans::EntryForm with_log(firm.session, firm.messages, firm.state, *firm.engine, {},
                            std::move(p));
  trans::Document doc;
  {
    Comtranz other(env, with_log, {});
    ASSERT_TRUE(ui::test::show_active(other.form1()));
    ASSERT_TRUE(type(other.form1().detr(), "va"));
    firm.state.doc.dest = firm.state.doc.ccod = 7;  // the client the header pick chose
    ASSERT_NO_FATAL_FAILURE(pick_article(10));
    // Saves the line and its header first, as the log needs a stored header to be written into.
    ASSERT_TRUE(with_log.adauga().written);
    // Copied while the window is open, so the memo can be read for this document whatever leaving
    // does to the state.
    doc = firm.state.doc;
    // Added after the line was saved, so only the window's destructor at the end of this block can
    // have written it.
    log.addcell(shell::OverrideLog::nm("TRPB1V/1"), "Adaos prea mic", "1.50");
  }
  auto stored = memo.read(doc);
  // Two checks: the read itself succeeded, and it found a stored text.
  ASSERT_TRUE(stored && *stored);
  EXPECT_NE((*stored)->find("Adaos prea mic"), std::string::npos) << **stored;
}

TEST(Mkshgw, NamesTheHeaderPagesFieldGroup) {
  EXPECT_EQ(mkshgw("va"), "wtrva");
  // The trailing blank is dropped, so a padded caption names the same group as a plain one.
  EXPECT_EQ(mkshgw("tso "), "wtrtso");
}

}  // namespace
}  // namespace ui_tr

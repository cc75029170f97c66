/*
 * Drives live windows with simulated keys, clicks and activations, then checks the variables, the
 * logged messages and the state of the window. The fixture holds the variable store and the
 * scripted messages, and forms reach both through pointers in their FormEnv. Values go in through
 * vars, boxes read them on activation or refresh_controls(), and typed text goes back when a box
 * is left. A scripted answer or a handler for a modal dialog has to be in place before the action
 * that opens the question.
 */
#include "ui/base/forms/frm.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QDialog>
#include <QKeyEvent>

#include "lib/messages/scripted_messages.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/frms.h"
#include "ui/base/forms/tb.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using rt::Value;

// Records the hooks in the order they run. Its readwh() does not call the base one, so no display
// hook runs for this form, and preview_key() claims F5 alone, leaving other keys to the focused
// control.
class CountingForm : public Frm {
 public:
  using Frm::Frm;
  std::vector<std::string> calls;
  // Starts as true, the opposite of what is expected, so the later check for false also proves
  // that readwh() ran and stored what it saw.
  bool rdwh_inside_readwh = true;
  std::vector<int> keys_seen;

 protected:
  void m2a() override { calls.push_back("m2a"); }
  void readwh() override {
    calls.push_back("readwh");
    rdwh_inside_readwh = rdwh();
  }
  bool preview_key(QKeyEvent& e) override {
    keys_seen.push_back(e.key());
    return e.key() == Qt::Key_F5;
  }
};

// Holds what the forms point to. A form created in a test body is destroyed before these members,
// so the pointers in its FormEnv stay valid for its whole life.
class FormTest : public ::testing::Test {
 protected:
  // Qt needs its application object before any widget is constructed, hence here and not in the
  // tests.
  void SetUp() override { test::app(); }
  // Passing nullopt gives a window with no known user level. Rights stay null unless a test sets
  // them, and without them protected boxes cannot be revealed.
  FormEnv env(std::optional<int> user = 2) {
    FormEnv e;
    e.context = &vars;
    e.messages = &msgs;
    e.user_level = user;
    return e;
  }
  Variables vars;
  lib::ScriptedMessages msgs;
};

TEST_F(FormTest, ActivationRunsM2aEveryTimeAndReadwhOnceBeforeRdwh) {
  CountingForm f(env());
  f.resize(300, 200);
  ASSERT_TRUE(test::show_active(f));
  EXPECT_EQ(f.calls, (std::vector<std::string>{"m2a", "readwh"}));
  EXPECT_FALSE(f.rdwh_inside_readwh);
  EXPECT_TRUE(f.rdwh());

  // A second window takes the activation away, so showing f again counts as a new activation: m2a
  // is added once more, readwh is not.
  QDialog other;
  ASSERT_TRUE(test::show_active(other));
  ASSERT_TRUE(test::show_active(f));
  EXPECT_EQ(f.calls, (std::vector<std::string>{"m2a", "readwh", "m2a"}));
}

TEST_F(FormTest, SizeLimitsComeFromTheSizeAtFirstShow) {
  Frm f(env());
  f.resize(400, 300);
  f.show();
  // With the defaults min_proc 20 and max_proc 75 the limits are 20% below and 75% above the first
  // size: 400 gives 320 and 700, 300 gives 240 and 525.
  EXPECT_EQ(f.minimumSize(), QSize(320, 240));
  EXPECT_EQ(f.maximumSize(), QSize(700, 525));

  Frm free(env());
  free.no_dimlimit = true;
  free.resize(400, 300);
  free.show();
  EXPECT_EQ(free.minimumSize(), QSize(0, 0));
}

TEST_F(FormTest, EscReleasesTheWindowAndKeyPreviewSeesKeysFirst) {
  CountingForm f(env());
  vars.set("nume", Value::character("abc"));
  auto* tb = child<Tb>(&f);
  tb->set_control_source("m.nume");
  f.set_key_preview(true);
  ASSERT_TRUE(test::show_active(f));
  tb->setFocus();
  QTest::keyClick(tb, Qt::Key_F5);
  QTest::keyClick(tb, Qt::Key_A);
  // Both keys were sent to the box, yet the form recorded them, F5 included, which shows that the
  // preview comes before the control.
  EXPECT_EQ(f.keys_seen, (std::vector<int>{Qt::Key_F5, Qt::Key_A}));
  EXPECT_EQ(tb->text().toStdString(), "a");  // F5 was taken by the form, A reached the box
  QTest::keyClick(tb, Qt::Key_Escape);
  EXPECT_TRUE(f.released());
  EXPECT_FALSE(f.isVisible());
}

// Stands in for a grid with unsaved rows. A refused commit leaves rows as it was, so the form
// still has pending changes, while revert() empties it unconditionally.
class FakeChanges : public BufferedChanges {
 public:
  int rows = 0;
  bool commit_ok = true;
  std::vector<std::string> calls;
  int pending() const override { return rows; }
  bool commit() override {
    calls.push_back("commit");
    if (commit_ok) rows = 0;
    return commit_ok;
  }
  void revert() override {
    calls.push_back("revert");
    rows = 0;
  }
};

TEST_F(FormTest, EscWithPendingChangesAsksFirst) {
  struct Case {
    const char* what;
    int answer;
    bool commit_ok;
    std::vector<std::string> calls;
    bool released;
  } cases[] = {
      {"Da commits and closes", lib::kNuda_Da, true, {"commit"}, true},
      {"Nu drops the changes and closes", lib::kNuda_Nu, true, {"revert"}, true},
      {"a failed commit keeps the window", lib::kNuda_Da, false, {"commit"}, false},
  };
  for (const auto& c : cases) {
    // The log is shared by the rounds; without clearing it, texts("nuda") would also return the
    // questions of earlier cases.
    msgs.clear();
    Frm f(env());
    FakeChanges changes;
    changes.rows = 3;
    changes.commit_ok = c.commit_ok;
    f.add_buffered(&changes);
    ASSERT_TRUE(test::show_active(f));
    // The answer is queued before the key because the question is asked and answered while
    // keyClick() runs.
    msgs.answer(c.answer);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(msgs.texts("nuda"),
              (std::vector<std::string>{"S-au facut 3 modificari, confirmati?"}))
        << c.what;
    EXPECT_EQ(changes.calls, c.calls) << c.what;
    EXPECT_EQ(f.released(), c.released) << c.what;
  }
}

TEST_F(FormTest, ValidRefusalKeepsTheFocusAndWhenRefusalSkipsTheControl) {
  vars.set("cant", Value::numeric(1));
  vars.set("pret", Value::numeric(2));
  vars.set("nota", Value::character("          "));
  Frm f(env());
  auto* cant = child<Tb>(&f);
  auto* pret = child<Tb>(&f);
  auto* nota = child<Tb>(&f);
  cant->set_control_source("m.cant");
  pret->set_control_source("m.pret");
  nota->set_control_source("m.nota");
  int valid_runs = 0;
  // Accepts up to 10 and reads the variable, not the box, so it works only because the typed value
  // is written before valid runs: 20 is refused, 7 passes.
  cant->valid = [&] {
    ++valid_runs;
    return vars.get("cant").number() <= 10;
  };
  pret->when = [] { return false; };
  ASSERT_TRUE(test::show_active(f));
  cant->setFocus();
  QTest::keyClicks(cant, "20");
  EXPECT_TRUE(f.ich());
  QTest::keyClick(cant, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_TRUE(cant->hasFocus());
  EXPECT_EQ(vars.get("cant").number(), 20);  // written before valid asked
  // One run for one attempt to leave: handing the focus back to cant must not ask valid again.
  EXPECT_EQ(valid_runs, 1);

  cant->selectAll();
  QTest::keyClicks(cant, "7");
  QTest::keyClick(cant, Qt::Key_Return);
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_TRUE(nota->hasFocus());  // pret refused to be entered
  EXPECT_TRUE(cant->lastenter());
  EXPECT_FALSE(f.ich());
  EXPECT_EQ(vars.get("cant").number(), 7);
  // The refused 20 did not restart the visit: the remembered value is still the 1 found when cant
  // was first entered, not the 20 written in between.
  EXPECT_EQ(cant->value_.number(), 1);  // the value at focus
}

TEST_F(FormTest, TypedTextGoesBackAsTheSourcesType) {
  vars.set("nrdo", Value::character("0000000"));
  vars.set("data", Value::date(rt::Date()));
  Frm f(env());
  auto* nr = child<Tb>(&f);
  auto* dt = child<Tb>(&f);
  nr->set_control_source("nrdo");
  dt->set_control_source("data");
  ASSERT_TRUE(test::show_active(f));
  nr->setFocus();
  QTest::keyClicks(nr, "123");
  QTest::keyClick(nr, Qt::Key_Tab);
  EXPECT_EQ(vars.get("nrdo").text(), "123    ");  // the variable's width kept
  QTest::keyClicks(dt, "31.12.2026");
  QTest::keyClick(dt, Qt::Key_Tab);
  EXPECT_EQ(vars.get("data").date(), *rt::Date::from_ymd(2026, 12, 31));
  dt->setFocus();
  dt->selectAll();
  // Day 45 and month 13 exist in no calendar, so the text cannot become a date and leaving the box
  // is refused.
  QTest::keyClicks(dt, "45.13.2026");
  QTest::keyClick(dt, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_TRUE(dt->hasFocus());  // no date: the box keeps the focus
}

// A box shows a longer value of its source whole after a shorter one: the part of a name the
// user typed, then the whole name a lookup took into the same variable.
TEST_F(FormTest, ALongerValueOfTheSourceShowsWholeAfterAShorterOne) {
  // An empty character value imposes no width: the six typed letters come back whole and unpadded,
  // unlike a seven-character variable, which pads "123" with four blanks.
  vars.set("bene", Value::character(""));
  Frm f(env());
  auto* name = child<Tb>(&f);
  // A second box gives Tab somewhere to go; name has to lose the focus for its text to be written.
  child<Tb>(&f);
  name->set_control_source("bene");
  ASSERT_TRUE(test::show_active(f));
  name->setFocus();
  QTest::keyClicks(name, "CLIENT");
  QTest::keyClick(name, Qt::Key_Tab);
  ASSERT_EQ(vars.get("bene").text(), "CLIENT");
  // Fourteen characters after six: a length limit left over from CLIENT would cut the display to
  // "Client".
  vars.set("bene", Value::character("Client Unu SRL"));
  f.refresh_controls();
  EXPECT_EQ(name->text().toStdString(), "Client Unu SRL");
}

TEST_F(FormTest, ATextThatIsNoValueOfTheBoxIsRefusedWithAMessageAndStaysTyped) {
  struct Case {
    Value source;
    const char* typed;
    const char* message;
  };
  // Covers each source type with text it cannot hold. "12x" shows that a number followed by other
  // characters is refused as a whole, not read as 12.
  const Case cases[] = {
      {Value::numeric(0), "abc", kNumarInvalid},
      {Value::numeric(rt::Decimal::parse("1.5").value()), "12x", kNumarInvalid},
      {Value::integer(3), "doi", kNumarInvalid},
      {Value::date(rt::Date()), "45.13.2026", kDataInvalida},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    msgs.clear();
    vars.set("x", c.source);
    Frm f(env());
    auto* box = child<Tb>(&f);
    auto* next = child<Tb>(&f);
    box->set_control_source("m.x");
    next->set_control_source("m.x");
    ASSERT_TRUE(test::show_active(f));
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, c.typed);
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(msgs.texts("ww"),
              (std::vector<std::string>{std::string(c.message) + std::string(lib::kPressAKey)}));
    EXPECT_TRUE(box->hasFocus());
    // The refused text must leave the variable untouched, in type as well as in value.
    EXPECT_TRUE(vars.get("x").identical(c.source));
    // the typed text stays, selected, for the user to mend; nor does the window's activation
    // after a question take it
    EXPECT_EQ(box->text().toStdString(), c.typed);
    EXPECT_EQ(box->selectedText().toStdString(), c.typed);
    // Activating another window and coming back makes f refresh its controls, the step that would
    // overwrite the typed text if the box did not protect it.
    QDialog other;
    ASSERT_TRUE(test::show_active(other));
    other.hide();
    ASSERT_TRUE(test::show_active(f));
    EXPECT_EQ(box->text().toStdString(), c.typed);
  }
}

TEST_F(FormTest, EscAsksTheWindowFirstAndNoKeepsItWithTheFocusWhereItWas) {
  vars.set("dema", Value::character("          "));
  for (bool leave : {false, true}) {
    SCOPED_TRACE(leave);
    Frm f(env());
    auto* first = child<Tb>(&f);
    // The box under test is the second one, so a focus that fell back to the first control would
    // be noticed.
    auto* dema = child<Tb>(&f);
    first->set_control_source("m.dema");
    dema->set_control_source("m.dema");
    int asked = 0;
    f.may_leave = [&] {
      ++asked;
      return leave;
    };
    ASSERT_TRUE(test::show_active(f));
    dema->setFocus();
    QTest::keyClicks(dema, "BERE");
    QTest::keyClick(dema, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(f.released(), leave);
    if (!leave) {
      EXPECT_TRUE(dema->hasFocus());
      EXPECT_EQ(dema->text().toStdString(), "BERE");
    }
  }
}

TEST_F(FormTest, DismissedCalendarLeavesAnEmptyDateEmptyAChosenDateIsTaken) {
  vars.set("data", Value::date(rt::Date()));
  Frm f(env());
  auto* dt = child<Tb>(&f);
  dt->set_control_source("m.data");
  ASSERT_TRUE(test::show_active(f));
  // Set before show_calendar(), because the dialog is modal and must be dismissed from within
  // while that call is still running.
  test::when_modal_opens([](QWidget& cal) { static_cast<QDialog&>(cal).reject(); });
  dt->show_calendar();
  EXPECT_TRUE(vars.get("data").date().is_empty());
  EXPECT_EQ(dt->text().toStdString(), "");

  test::when_modal_opens([](QWidget& w) {
    auto* cal = w.findChild<QCalendarWidget*>();
    cal->setSelectedDate(QDate(2026, 3, 15));
    // Selecting a date is not yet choosing it; activated is the signal QCalendarWidget sends when
    // the user confirms a date.
    Q_EMIT cal->activated(QDate(2026, 3, 15));
  });
  dt->show_calendar();
  EXPECT_EQ(vars.get("data").date(), *rt::Date::from_ymd(2026, 3, 15));
}

class GrantingRights : public Rights {
 public:
  bool grant = true;
  int asked = 0;
  bool passw_a(std::string_view, std::string_view) override {
    ++asked;
    return grant;
  }
};

TEST_F(FormTest, ProtectedBoxesMaskedWithoutLevelAndRevealedByPassword) {
  vars.set("prun", Value::numeric(12));
  vars.set("cant", Value::numeric(3));
  GrantingRights rights;
  FormEnv e = env(std::nullopt);
  // Set before the form is built, since Frm takes its FormEnv by value and would not see a later
  // change to e.
  e.rights = &rights;
  Frm f(e);
  // The list names prun without the "m." its control source carries, and the two still match; cant
  // is not listed and stays readable.
  f.set_hfieldlist(",pretgest,prun,");
  auto* prun = child<Tb>(&f);
  auto* cant = child<Tb>(&f);
  prun->set_control_source("m.prun");
  cant->set_control_source("m.cant");
  ASSERT_TRUE(test::show_active(f));
  EXPECT_EQ(prun->password_char(), '#');
  EXPECT_TRUE(prun->isReadOnly());
  EXPECT_EQ(cant->password_char(), '\0');

  QTest::mouseDClick(prun, Qt::LeftButton);
  EXPECT_EQ(rights.asked, 1);
  EXPECT_EQ(f.ulevel(), 3);
  EXPECT_EQ(prun->password_char(), '\0');
  EXPECT_FALSE(prun->isReadOnly());
}

TEST_F(FormTest, FormSetTellsEveryFormBeforeItGoes) {
  // Static because a member function of a local class cannot use an automatic variable of the
  // enclosing function; cleared next so that a repeated run starts empty.
  static std::vector<std::string> closed;
  closed.clear();
  class Closing : public Frm {
   public:
    Closing(FormEnv e, std::string n) : Frm(e), name(std::move(n)) {}
    std::string name;

   protected:
    void formset_closing() override { closed.push_back(name); }
  };
  class Screen : public Frms {
   public:
    using Frms::Frms;
    int displays = 0;
    void refresh_display() override { ++displays; }
  };
  {
    // The inner block ends the life of s, so closed can be checked after the destructor has told
    // both forms, including lookup, which was never shown.
    Screen s(env());
    s.add(std::make_unique<Closing>(env(), "form1"));
    s.add(std::make_unique<Closing>(env(), "lookup"));
    ASSERT_TRUE(test::show_active(*s.form1()));
    EXPECT_EQ(s.displays, 1);  // form1's readwh runs the display hook
    s.showgets();
    EXPECT_EQ(s.displays, 2);
  }
  EXPECT_EQ(closed, (std::vector<std::string>{"form1", "lookup"}));
}

// Paint events a widget receives.
class Paints : public QObject {
 public:
  // Counts paint events by filtering them and returns false for each, so the widget still paints
  // itself normally.
  explicit Paints(QWidget& w) { w.installEventFilter(this); }
  int count = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++count;
    return false;
  }
};

TEST_F(FormTest, ARefreshRedrawsOnlyTheBoxesWhoseValueChanged) {
  vars.set("nume", Value::character("Surub M6  "));
  vars.set("cant", Value::numeric(3));
  vars.set("nota", Value::character("abc"));
  Frm f(env());
  f.no_dimlimit = true;
  f.resize(400, 200);
  auto* nume = child<Tb>(&f);
  auto* cant = child<Tb>(&f);
  auto* nota = child<Tb>(&f);
  nume->set_control_source("m.nume");
  cant->set_control_source("m.cant");
  nota->set_control_source("m.nota");
  // The rows are 24 high and start 30 apart, so they do not overlap and repainting one box gives
  // no reason to repaint its neighbour.
  for (auto [box, y] : {std::pair{nume, 10}, {cant, 40}, {nota, 70}})
    box->setGeometry(10, y, 200, 24);
  ASSERT_TRUE(test::show_active(f));
  // Lets the paints of the first showing finish before the counters are installed; otherwise they
  // would be counted as redraws.
  f.refresh_controls();
  QApplication::processEvents();
  Paints nume_paints(*nume), cant_paints(*cant);

  vars.set("cant", Value::numeric(4));
  f.refresh_controls();
  QApplication::processEvents();
  EXPECT_EQ(nume_paints.count, 0);
  EXPECT_EQ(cant_paints.count, 1);
  EXPECT_EQ(cant->text().trimmed().toStdString(), "4");
  EXPECT_EQ(cant->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

  // A value of another type or width shows as before: the width and the alignment follow it.
  vars.set("nume", Value::character("Surub"));
  vars.set("cant", Value::character("trei"));
  f.refresh_controls();
  EXPECT_EQ(nume->text().toStdString(), "Surub");
  EXPECT_EQ(nume->maxLength(), 5);
  EXPECT_EQ(cant->text().toStdString(), "trei");
  EXPECT_EQ(cant->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

  // The box with the focus, and a box the user edited, get their text set again: the cursor
  // goes to the end and the edit is gone, as before.
  nota->setFocus();
  nota->setCursorPosition(0);
  nume->setText("Surub");
  // Must follow setText(), which clears the modified flag. The text equals the source, so only
  // this flag tells the refresh that the box was edited.
  nume->setModified(true);
  f.refresh_controls();
  EXPECT_EQ(nota->cursorPosition(), 3);
  EXPECT_FALSE(nume->isModified());
}

TEST_F(FormTest, AnchorsFollowTheWindowAndCanBeSavedClearedLoaded) {
  Frm f(env());
  f.no_dimlimit = true;
  f.resize(400, 300);
  auto* tb = child<Tb>(&f);
  f.show();
  tb->setObjectName("tb1");
  tb->setGeometry(10, 20, 100, 24);
  // Held on both sides, the box keeps its margins: the window grows by 100, and its width goes
  // from 100 to 200.
  Frm::set_anchor(tb, kAnchorLeft | kAnchorRight);
  f.resize(500, 300);
  EXPECT_EQ(tb->geometry(), QRect(10, 20, 200, 24));
  f.anchors("save");
  f.anchors("clear");
  f.resize(600, 300);
  EXPECT_EQ(tb->geometry(), QRect(10, 20, 200, 24));
  f.anchors("load");
  EXPECT_EQ(f.anchors_array(), (std::vector<std::pair<std::string, int>>{{"tb1", 10}}));
  // Growth is counted from the width at loading: 600 to 650 adds 50 to 200. The 100 gained while
  // the anchors were cleared is not made up.
  f.resize(650, 300);
  EXPECT_EQ(tb->geometry(), QRect(10, 20, 250, 24));
}

}  // namespace
}  // namespace ui

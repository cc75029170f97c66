/*
 * Drives the text box of a grid cell against an article table on disk, first alone and then bound
 * to the cells of a grid. The first fixture stands on record 4 of a shared, optimistically
 * row-buffered table; a test edits the buffer, may let a forked process write the same record,
 * runs the check and compares the buffer with the disk. Answers to questions are queued in the
 * scripted messages before the call that asks them, and what was shown is read back afterwards.
 * The grid fixture reuses that table, session and host registry, so values set through the grid's
 * model meet the same callbacks and row check.
 */
#include "ui/grid/page_frame_grid/pgfg_text_box.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "lib/messages/scripted_messages.h"
#include "runtime/value/blanks.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/grid_widget/test_grid.h"
#include "ui/grid/page_frame_grid/pgfg.h"

namespace grid {
namespace {

using rt::Value;

Value num(int n) { return Value::numeric(rt::Decimal(n)); }

class PgfgTextBoxTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::make_articles(file("art.dbf"), 10);
    rt::UseOptions o;
    // Shared, because other_process_writes opens the same file while this session still has it
    // open.
    o.mode = rt::dbf::OpenMode::Shared;
    auto a = session.use(file("art.dbf"), o);
    ASSERT_TRUE(a) << a.error().message;
    area = *a;
    ASSERT_TRUE(area->set_buffering(rt::Buffering::OptimisticRow));
    // Record 4 holds the quantity 4, the value the tests expect back after a revert.
    ASSERT_TRUE(area->go(4));
    box.hostproc = "comtranz";
    box.column = 2;
    box.control_source = "art.cant";
  }

  // Another process writes the field of the record and ends.
  void other_process_writes(uint32_t recno, const std::string& field, Value v) {
    // The child works with a session of its own and never touches the inherited one; the parent
    // waits, so the write is finished when the helper returns.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int code = 0;
      {
        rt::Session s;
        rt::UseOptions o;
        o.mode = rt::dbf::OpenMode::Shared;
        auto a = s.use(file("art.dbf"), o);
        if (!a || !(*a)->go(static_cast<int32_t>(recno)) || !(*a)->replace({{field, v}})) code = 2;
      }
      // _Exit runs no destructors or exit handlers, so the inherited copies of the fixture and of
      // the test framework are left alone. The block above has ended by now, which closes the
      // child's own session first.
      std::_Exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A failing ASSERT returns only from this helper: the test is marked failed but its next lines
    // still run.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  std::string cant_now() {
    auto v = area->value("cant");
    return v ? v->number().to_string() : "<error>";
  }

  rt::Session session;
  rt::WorkArea* area = nullptr;
  lib::ScriptedMessages msgs;
  HostRegistry hosts;
  // Refers to session, msgs and hosts, so it must stay declared after them.
  PgfgTextBox box{session, &msgs, &hosts};
  CellAround around;
};

TEST_F(PgfgTextBoxTest, AValidCallbackIsCalledByTheNameItsSettingGives) {
  std::vector<std::string> called;
  for (const char* name : {"cantv", "verifica"}) {
    // The lambda outlives the loop pass, so it takes name by value; called is shared by reference
    // and lives to the end of the test.
    hosts.add("comtranz", name, [&called, name](HostCall& c) {
      called.push_back(std::string(name) + ":" + c.control_source + ":" + std::to_string(c.column) +
                       ":" + c.value.number().to_string());
      return c.value.number() < rt::Decimal(100);
    });
  }
  struct Case {
    std::string proc_valid;
    int offered;
    bool accepted;
    std::string call;  // what the host saw; empty: not called
  };
  // "v" is added to the field of art.cant and gives cantv, also with blanks around it; 500 is
  // refused because both procedures accept only values below 100.
  const std::vector<Case> cases = {
      {"v", 5, true, "cantv:art.cant:2:5"},
      {" v ", 500, false, "cantv:art.cant:2:500"},
      {"verifica", 7, true, "verifica:art.cant:2:7"},
      {"lipsa", 7, true, ""},         // a procedure the module lacks accepts
      {"<cant > 10>", 7, false, ""},  // an expression: row 4 holds 4
      {"<cant < 10>", 7, true, ""},   // ... and gets no cell
      {"<nu_exista(>", 7, true, ""},  // an expression that fails accepts
      {"", 7, true, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE("proc_valid '" + c.proc_valid + "'");
    called.clear();
    box.proc_valid = c.proc_valid;
    Value v = num(c.offered);
    // Starts true so that the check below proves valid clears it, also when no callback runs.
    bool tblupdate = true;
    // The row has no changes, so the row check that goes with a callback asks nothing and no
    // answer needs to be queued.
    EXPECT_EQ(box.valid(around, v, tblupdate), c.accepted);
    EXPECT_FALSE(tblupdate);
    EXPECT_EQ(called.empty() ? std::string() : called.front(), c.call);
  }
  box.proc_valid = "v";
  EXPECT_EQ(box.cprocv(), "cantv");
  box.proc_valid = "<cant > 10>";
  EXPECT_EQ(box.cprocv(), "cant > 10");
}

TEST_F(PgfgTextBoxTest, WhenCallbacksAndTheContainersOwnDecideEntry) {
  bool allow = false;
  hosts.add("comtranz", "cantwh", [&allow](HostCall& c) {
    EXPECT_EQ(c.value.number(), rt::Decimal(4));
    return allow;
  });
  // Two characters are added to the field name as well: cant and wh give cantwh.
  box.proc_when = "wh";
  EXPECT_FALSE(box.when(around, num(4)));
  allow = true;
  EXPECT_TRUE(box.when(around, num(4)));

  box.proc_when = ".";
  EXPECT_TRUE(box.when(around, num(4))) << "a container without t_when lets the cell be entered";
  // Refuses column 2, the one the box edits.
  around.t_when = [](HostCall& c) { return c.column != 2; };
  EXPECT_FALSE(box.when(around, num(4)));
  // t_when is still set and would refuse; with no callback named it is not consulted.
  box.proc_when = "";
  EXPECT_TRUE(box.when(around, num(4)));
}

TEST_F(PgfgTextBoxTest, AValidCallbackRunsWithNocloseOnAndItsCommitRequestComesBack) {
  bool noclose = false;
  bool seen = false;
  around.noclose = &noclose;
  around.t_valid = [&](HostCall& c) {
    // Reads the flag during the call, the only time it is on: it is false before valid and again
    // after it.
    seen = noclose;
    c.value = num(9);
    c.tblupdate = true;
    return true;
  };
  box.proc_valid = ".";
  // Goes in as 3 and comes back as 9, because the callback's change to c.value is handed to the
  // caller.
  Value v = num(3);
  bool tblupdate = false;
  ASSERT_TRUE(box.valid(around, v, tblupdate));
  EXPECT_TRUE(seen);
  EXPECT_FALSE(noclose) << "noclose is given back its value";
  EXPECT_TRUE(tblupdate);
  EXPECT_EQ(v.number(), rt::Decimal(9));
}

TEST_F(PgfgTextBoxTest, LeavingAChangedRowAsksAndNoRevertsIt) {
  EXPECT_TRUE(box.rchanges(around, true));
  EXPECT_TRUE(msgs.shown().empty()) << "an unchanged row is not questioned";

  ASSERT_TRUE(area->replace({{"cant", num(77)}, {"denu", Value::character("nou")}}));
  msgs.answer(lib::kNuda_Nu);
  EXPECT_FALSE(box.rchanges(around, true));
  ASSERT_EQ(msgs.shown().size(), 1u);
  EXPECT_EQ(msgs.shown()[0].kind, "nuda");
  EXPECT_EQ(msgs.shown()[0].text, kSaveChanges);
  // The fields follow the order of the table, denu before cant, and not the order given to
  // replace.
  EXPECT_EQ(msgs.shown()[0].title, "2 SCHIMBARI: DENU,CANT");
  EXPECT_EQ(cant_now(), "4.00");
  EXPECT_FALSE(area->has_changes());
}

TEST_F(PgfgTextBoxTest, YesCommitsTheRowOnlyWhenForced) {
  ASSERT_TRUE(area->replace({{"cant", num(77)}}));
  msgs.answer(lib::kNuda_Da);
  // The check answers true without writing: the buffer keeps 77 while the disk still holds 4.
  EXPECT_TRUE(box.rchanges(around, false));
  EXPECT_TRUE(area->has_changes()) << "unforced, the row buffer commits when the row is left";
  EXPECT_EQ(test::disk_text(file("art.dbf"), 4, 2), "4.00");

  // The row is still changed after the unforced check, so the second one asks again and needs its
  // own answer.
  msgs.answer(lib::kNuda_Da);
  EXPECT_TRUE(box.rchanges(around, true));
  EXPECT_FALSE(area->has_changes());
  EXPECT_EQ(test::disk_text(file("art.dbf"), 4, 2), "77.00");
}

TEST_F(PgfgTextBoxTest, DarchangesSavesWithoutAskingAndNorchangesRefusesUntouched) {
  around.darchanges = true;
  ASSERT_TRUE(area->replace({{"cant", num(55)}}));
  EXPECT_TRUE(box.rchanges(around, true));
  EXPECT_TRUE(msgs.shown().empty());
  EXPECT_EQ(test::disk_text(file("art.dbf"), 4, 2), "55.00");

  // darchanges is still on, so this also shows that norchanges is looked at first: 56 stays in the
  // buffer, neither saved nor reverted.
  box.norchanges = true;
  ASSERT_TRUE(area->replace({{"cant", num(56)}}));
  EXPECT_FALSE(box.rchanges(around, true));
  EXPECT_TRUE(msgs.shown().empty());
  EXPECT_TRUE(area->has_changes()) << "norchanges neither commits nor reverts";
  EXPECT_EQ(cant_now(), "56.00");
}

TEST_F(PgfgTextBoxTest, ARowAnotherProcessChangedRevertsWithTheConflictMessage) {
  // Checked with the question answered and with darchanges (which never asks).
  for (const bool dar : {false, true}) {
    SCOPED_TRACE(dar ? "darchanges" : "asked");
    msgs.clear();
    around.darchanges = dar;
    ASSERT_TRUE(area->go(4));
    ASSERT_TRUE(area->replace({{"cant", num(90)}}));
    // The second pass needs a new text: the first one left "altul" as the value read, and writing
    // it again would make no conflict.
    other_process_writes(4, "denu", Value::character(dar ? "altul2" : "altul"));
    EXPECT_FALSE(box.rchanges(around, true));
    const auto boxes = msgs.texts("msgbox");
    ASSERT_EQ(boxes.size(), 1u);
    // The local edit is in cant and the foreign one in denu; a difference in any field refuses the
    // whole row, even when the two edits do not overlap.
    EXPECT_EQ(msgs.shown().back().title, "Conflict la: DENU");
    EXPECT_EQ(boxes[0], kConflictLines[0] + "\n" + kConflictLines[1] + "\n" + kConflictLines[2]);
    EXPECT_EQ(msgs.texts("nuda").size(), dar ? 0u : 1u);
    EXPECT_FALSE(area->has_changes());
    EXPECT_EQ(cant_now(), "4.00") << "the local edit is reverted";
    auto denu = area->value("denu");
    ASSERT_TRUE(denu);
    EXPECT_EQ(rt::trim_blanks(denu->text()), dar ? "altul2" : "altul");
    EXPECT_EQ(test::disk_text(file("art.dbf"), 4, 2), "4.00");
  }
}

// Three values tell the sources apart: 12 is the local edit, 13 the other process's write and 14
// the value offered to valid. The check drops 12 for 13, yet valid returns true because the
// callback's answer decides, not the check's.
TEST_F(PgfgTextBoxTest, AValidWithACallbackChecksTheRowFirstAndStillAnswersItself) {
  hosts.add("comtranz", "cantv", [](HostCall&) { return true; });
  box.proc_valid = "v";
  ASSERT_TRUE(area->replace({{"cant", num(12)}}));
  other_process_writes(4, "cant", num(13));
  Value v = num(14);
  bool tblupdate = false;
  msgs.answer(lib::kNuda_Da);
  EXPECT_TRUE(box.valid(around, v, tblupdate));
  EXPECT_EQ(msgs.shown().back().title, "Conflict la: CANT");
  EXPECT_EQ(cant_now(), "13.00");
  EXPECT_EQ(test::disk_text(file("art.dbf"), 4, 2), "13.00");

  // Without a callback, a column move leaves the row alone; a row move checks it.
  msgs.clear();
  box.proc_valid = "";
  ASSERT_TRUE(area->replace({{"cant", num(15)}}));
  around.rowcolchange = 2;
  EXPECT_TRUE(box.valid(around, v, tblupdate));
  EXPECT_TRUE(msgs.shown().empty());
  around.rowcolchange = 1;
  msgs.answer(lib::kNuda_Nu);
  // The answer No reverts 15 to 13, but the cell may still be left.
  EXPECT_TRUE(box.valid(around, v, tblupdate));
  EXPECT_EQ(msgs.texts("nuda").size(), 1u);
  EXPECT_EQ(cant_now(), "13.00");
}

TEST_F(PgfgTextBoxTest, AnAppendedRowIsNotQuestioned) {
  ASSERT_TRUE(area->append_blank());
  ASSERT_TRUE(area->replace({{"cant", num(1)}}));
  // Unforced, so the appended row is not committed either and its changes remain in the buffer.
  EXPECT_TRUE(box.rchanges(around, false));
  EXPECT_TRUE(msgs.shown().empty());
  EXPECT_TRUE(area->has_changes());
}

TEST_F(PgfgTextBoxTest, NolostfocusSwallowsOneLossOfFocus) {
  box.nolostfocus = true;
  EXPECT_FALSE(box.lost_focus());
  EXPECT_TRUE(box.lost_focus());
  // saveoldvalue is on by default, so value_ is filled along with bctrltvalue.
  box.got_focus(num(8));
  EXPECT_EQ(box.value_.number(), rt::Decimal(8));
  EXPECT_EQ(box.bctrltvalue.number(), rt::Decimal(8));
}

}  // namespace
}  // namespace grid

namespace grid {
namespace {

// A page-frame grid over the article table, its Cant cells checked by the host's cantv.
class PgfgCellTest : public PgfgTextBoxTest {
 protected:
  void SetUp() override {
    PgfgTextBoxTest::SetUp();
    // Qt needs the application object before the first widget is built.
    ui::test::app();
    form = std::make_unique<QWidget>();
    g = new Pgfg(session, &msgs, "pgf1", form.get());
    g->query().set_folder(dir());
    g->grsource = "art";
    g->hostproc = "comtranz";
    g->hosts = &hosts;
    g->fillarray("", "denu", "Denumire", 120, true);
    // Second column declared, so it is column 1 of the model. "v" and "wh" lead to the host's
    // cantv and cantwh registered below.
    g->fillarray("", "cant", "Cant", 60, true, "v", "wh");
    g->init();
    g->activate();
    ASSERT_NE(g->model(), nullptr);
    // Making the cells writable is the editing's; here the columns are opened directly.
    for (int c = 0; c < g->model()->columns(); ++c) g->model()->column(c).writable = true;
    // Model rows count from 0, so row 3 is record 4, the one the base fixture and
    // other_process_writes use.
    ASSERT_TRUE(g->model()->move_to(3));  // a cell is left on its own row
    // Logs each value offered, adding the old one only when the box holds a numeric value from an
    // earlier entry.
    hosts.add("comtranz", "cantv", [this](HostCall& c) {
      seen.push_back(c.control_source + "=" + c.value.number().to_string() +
                     (c.old_value.is_null() || c.old_value.type() != rt::Type::Numeric
                          ? std::string()
                          : " was " + c.old_value.number().to_string()));
      return c.value.number() >= rt::Decimal(0);
    });
    hosts.add("comtranz", "cantwh", [](HostCall& c) { return c.value.number() != rt::Decimal(7); });
  }
  // Belongs to the derived fixture, so it is destroyed before the session, messages and hosts of
  // the base that the grid uses.
  std::unique_ptr<QWidget> form;
  Pgfg* g = nullptr;
  std::vector<std::string> seen;
};

TEST_F(PgfgCellTest, AnEditedCellGoesThroughItsColumnsCallbacksByName) {
  GridModel& m = *g->model();
  ASSERT_TRUE(m.when) << "the grid's cells are bound to their boxes";
  EXPECT_TRUE(m.when(3, 1));
  EXPECT_FALSE(m.when(6, 1)) << "cantwh refuses the row whose quantity is 7";
  EXPECT_TRUE(m.when(6, 0)) << "Denumire declares no when";

  EXPECT_TRUE(m.when(3, 1));  // entering the cell keeps the value it had
  // cantv logs the -1 and then refuses it; the old value stays 4, so the next entry reads "was
  // 4.00" too.
  EXPECT_FALSE(m.set_value(3, 1, num(-1)));
  EXPECT_TRUE(m.set_value(3, 1, num(40)));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "cant=-1 was 4.00");
  EXPECT_EQ(seen[1], "cant=40 was 4.00");
  ASSERT_TRUE(area->go(4));
  EXPECT_EQ(cant_now(), "40.00");
  EXPECT_TRUE(m.set_value(3, 0, Value::character("fara verificare")));
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(PgfgCellTest, ACellLeftInARowAnotherProcessChangedRevertsTheRow) {
  GridModel& m = *g->model();
  // Denumire has no valid callback, so this edit just waits in the row buffer and becomes the
  // change that the later check finds.
  ASSERT_TRUE(m.set_value(3, 0, Value::character("local")));
  other_process_writes(4, "denu", Value::character("de departe"));
  msgs.answer(lib::kNuda_Da);
  // The check runs before cantv and reverts "local"; cantv then accepts 41, hence true in spite of
  // the conflict.
  EXPECT_TRUE(m.set_value(3, 1, num(41)));
  EXPECT_EQ(msgs.shown().back().title, "Conflict la: DENU");
  ASSERT_TRUE(area->go(4));
  auto denu = area->value("denu");
  ASSERT_TRUE(denu);
  EXPECT_EQ(rt::trim_blanks(denu->text()), "de departe") << "the other process's value stays";
  EXPECT_EQ(test::disk_text(file("art.dbf"), 4, 1), "de departe");
}

}  // namespace
}  // namespace grid

namespace grid {
namespace {

// A row changed in a column without callbacks and then left for another row: the row check
// runs before the row buffer commits on the move.
TEST_F(PgfgCellTest, LeavingForAnotherRowARowAnotherProcessChangedRevertsIt) {
  GridModel& m = *g->model();
  g->grd1().setCurrentIndex(m.index(3, 0));
  ASSERT_TRUE(m.set_value(3, 0, Value::character("local")));
  other_process_writes(4, "denu", Value::character("de departe"));
  msgs.answer(lib::kNuda_Da);
  // Same column, other row: a row change, which calls for the check even though Denumire has no
  // callback.
  g->grd1().setCurrentIndex(m.index(5, 0));
  // Must be an ASSERT, since back() on an empty list is undefined.
  ASSERT_FALSE(msgs.shown().empty());
  EXPECT_EQ(msgs.shown().back().title, "Conflict la: DENU");
  EXPECT_EQ(test::disk_text(file("art.dbf"), 4, 1), "de departe");
}

}  // namespace
}  // namespace grid

/*
 * Drives whole grid forms over small DBF tables and checks what the user and the disk get: cell
 * texts, headers, the record pointer, the messages shown and the stored fields. The usual path is
 * to open the table, take an unshown form, set its options and columns, and only then show it,
 * because the columns are built when the form is shown. Work area, scripted messages and host
 * registry are shared between a test and its forms, so a pointer moved or an answer queued by the
 * test is what the form meets next. Model rows count from 0 and records from 1: in record order,
 * row 3 is record 4.
 */
#include "ui/grid/grid_form/frmg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>

#include "lib/messages/scripted_messages.h"
#include "ui/grid/grid_widget/test_grid.h"

namespace grid {
namespace {

using test::article_name;
using test::disk_text;

// A grid form whose own callbacks say that they ran.
class ArtForm : public Frmg {
 public:
  using Frmg::Frmg;
  // Kept in call order, so a test can compare the whole sequence and notice a callback that ran
  // twice or not at all.
  std::vector<std::string> calls;
  // Returning true lets the edited value be stored. ck_valid, for check boxes, has no result and
  // therefore cannot refuse one.
  bool t_valid(HostCall& c) override {
    calls.push_back("t_valid " + c.control_source);
    return true;
  }
  void ck_valid(HostCall& c) override { calls.push_back("ck_valid " + c.control_source); }
};

// The forms are locals of the tests and go before these members. path stays at hand so that a test
// can read the file itself, past the work area and its buffer.
class FrmgTest : public tst::TempDirTest {
 protected:
  void open(int rows) {
    ui::test::app();
    path = file("art.dbf");
    // The expected values below lean on the generated rows: record n holds n in cant and
    // article_name(n) in denu, so record 4 shows "4.00".
    test::make_articles(path, rows);
    auto a = session.use(path);
    ASSERT_TRUE(a) << a.error().message;
    area = *a;
    env.messages = &msgs;
    env.user_level = 2;
  }
  // The form comes back unshown and without columns. Options such as loop_list or the user level
  // have to be in place before show_active, when the columns take their look from them.
  std::unique_ptr<ArtForm> form() {
    auto f = std::make_unique<ArtForm>(env, session, hosts, "frmart");
    f->resize(600, 400);
    f->grsource = "art";
    return f;
  }
  // Reads the display role, so masks and the code page conversion are included; the result is
  // UTF-8.
  std::string shown(Frmg& f, int row, int col) {
    return f.model()->index(row, col).data().toString().toStdString();
  }
  // Gives the header as displayed, in UTF-8, whereas column(col).header holds the bytes of the
  // code page.
  std::string header(Frmg& f, int col) {
    return f.model()->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
  }
  int header_points(Frmg& f, int col) { return f.model()->column(col).header_points; }

  std::string path;
  rt::Session session;
  rt::WorkArea* area = nullptr;
  lib::ScriptedMessages msgs;
  ui::FormEnv env;
  HostRegistry hosts;
};

TEST_F(FrmgTest, AHundredThousandRowsOpenEditThroughTheValidCheckScrollAndSortByATag) {
  open(100000);
  rt::cdx::TagSpec tag;
  tag.expression = "denu";
  tag.tag = "denu";
  ASSERT_TRUE(area->index_on(tag));
  // Clears the order and goes back to the first record, so the form opens in record order and row
  // 3 below is record 4.
  ASSERT_TRUE(area->set_order(""));
  ASSERT_TRUE(area->go_top());
  std::vector<std::string> checked;
  // The name is built from the field and the suffix given to fillarray: cant with "v" becomes
  // cantv.
  hosts.add("comtranz", "cantv", [&](HostCall& c) {
    checked.push_back(c.value.number().to_string());
    return c.value.number() > rt::Decimal(0);  // a quantity of 0 is refused
  });
  auto f = form();
  // The captions stand between commas and are compared without regard to case, so "denumire" here
  // matches the column "Denumire".
  f->hclick_list = ",denumire,";
  f->hclick_quickorder = true;
  f->fillarray("", "id", "Id", 60);
  f->fillarray("", "denu", "Denumire", 140);
  f->fillarray("", "cant", "cant", 70, true, "v");
  ASSERT_TRUE(ui::test::show_active(*f));
  Grid& g = f->grd1();
  ASSERT_EQ(f->model()->columns(), 3);
  EXPECT_EQ(f->model()->rowCount(), 100000);
  // A model that read every row on opening would count 100000 here. The bound rises to 2000 and
  // then 4000 as the test scrolls and sorts.
  EXPECT_LT(f->model()->reads(), 1000u);  // what the screen shows, not the table
  // A read-only column shows its caption in capitals, a writable one in small letters, so "Id"
  // becomes "ID".
  EXPECT_EQ(header(*f, 0), "ID");
  EXPECT_EQ(header(*f, 2), "cant");

  // Edit "cant" of the fourth row (quantity 4): 0 is refused and the record keeps its 4,
  // 5 is taken.
  auto type_in = [&](const char* text) {
    g.setCurrentIndex(f->model()->index(3, 2));
    QTest::keyClick(&g, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    // If F2 had opened no editor the focus would still be on the grid, and the keys below would go
    // to the grid instead of a cell.
    ASSERT_NE(editor, &g);
    // Selects the old text so that the typed one replaces it; otherwise "5" would be added to the
    // "4.00" already there.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets queued events run before the caller looks at the record and the screen.
    QApplication::processEvents();
  };
  g.setFocus();
  type_in("0");
  EXPECT_EQ(area->recno(), 4);
  EXPECT_EQ(disk_text(path, 4, 2), "4.00");
  EXPECT_EQ(shown(*f, 3, 2), "4.00");
  type_in("5");
  EXPECT_EQ(disk_text(path, 4, 2), "5.00");
  EXPECT_EQ(shown(*f, 3, 2), "5.00");
  // The callback sees the value with the field's two decimals, not the typed text, and runs once
  // per edit.
  EXPECT_EQ(checked, (std::vector<std::string>{"0.00", "5.00"}));

  g.scrollToBottom();
  QApplication::processEvents();
  // Two pixels above the lower edge still lies inside the viewport; rowAt would give -1 where
  // there is no row.
  const int last = g.rowAt(g.viewport()->height() - 2);
  EXPECT_GT(last, 99900);
  EXPECT_EQ(shown(*f, last, 1), article_name(last + 1));
  EXPECT_LT(f->model()->reads(), 2000u);

  // A click on the header of a header-click column orders the rows by its tag.
  const int x = g.horizontalHeader()->sectionViewportPosition(1) + 10;
  QTest::mouseClick(g.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
  EXPECT_EQ(area->order(), "DENU");
  g.scrollToTop();
  // The names carry the record number's digits reversed and padded to six: 20 gives "art020000"
  // and 200 gives "art002000". So 100000 gives "art000001" and 10000 gives "art000010", the two
  // lowest in the order of the tag.
  EXPECT_EQ(shown(*f, 0, 1), article_name(100000));
  EXPECT_EQ(shown(*f, 1, 1), article_name(10000));
  EXPECT_LT(f->model()->reads(), 4000u);

  // Esc closes by the close rules: hidden, not destroyed.
  QTest::keyClick(&g, Qt::Key_Escape);
  EXPECT_FALSE(f->isVisible());
  EXPECT_FALSE(f->released());
}

TEST_F(FrmgTest, ARefusedValueKeepsTheRecordsValue) {
  open(5);
  // Registered in capitals, though the column leads to cantv: host and procedure names are matched
  // without regard to case.
  hosts.add("COMTRANZ", "CANTV", [](HostCall&) { return false; });
  auto f = form();
  f->fillarray("", "cant", "cant", 70, true, "v");
  ASSERT_TRUE(ui::test::show_active(*f));
  // Goes to the model directly, without an editor, to show that the refusal sits in setData
  // itself. Row 2 is record 3, which keeps its 3.00.
  EXPECT_FALSE(f->model()->setData(f->model()->index(2, 0), "9", Qt::EditRole));
  EXPECT_EQ(disk_text(path, 3, 2), "3.00");
  EXPECT_EQ(shown(*f, 2, 0), "3.00");
}

TEST_F(FrmgTest, TheCloseRules) {
  open(3);
  // Without a message nothing is asked, and releaseonclose decides between hiding and releasing.
  // With a message, "Nu" leaves the window open; "Da" runs the action and releases the form even
  // without releaseonclose, and with no action set it just hides the form.
  struct Case {
    const char* close_message;
    bool releaseonclose;
    bool with_action;
    std::optional<int> answer;
    bool visible, released, action_ran;
  } cases[] = {
      {"", false, false, std::nullopt, false, false, false},
      {"", true, false, std::nullopt, false, true, false},
      {"Iesiti", false, true, lib::kNuda_Nu, true, false, false},  // "Nu" keeps it open
      {"Iesiti", false, true, lib::kNuda_Da, false, true, true},
      {"Iesiti", false, false, lib::kNuda_Da, false, false, false},
  };
  for (const Case& c : cases) {
    // The message log is shared by the passes; the questions of an earlier case would otherwise be
    // counted again.
    msgs.clear();
    auto f = form();
    f->fillarray("", "id", "Id", 60);
    f->close_message = c.close_message;
    f->releaseonclose = c.releaseonclose;
    bool ran = false;
    if (c.with_action) f->close_action = [&] { ran = true; };
    ASSERT_TRUE(ui::test::show_active(*f));
    if (c.answer) msgs.answer(*c.answer);
    QTest::keyClick(&f->grd1(), Qt::Key_Escape);
    EXPECT_EQ(f->isVisible(), c.visible) << c.close_message << c.releaseonclose;
    EXPECT_EQ(f->released(), c.released) << c.close_message << c.releaseonclose;
    EXPECT_EQ(ran, c.action_ran) << c.close_message;
    if (*c.close_message) {
      // The form adds " Procedati?" to the close message before asking.
      EXPECT_EQ(msgs.texts("nuda"), (std::vector<std::string>{"Iesiti Procedati?"}));
    } else {
      EXPECT_TRUE(msgs.texts("nuda").empty());
    }
  }
}

TEST_F(FrmgTest, ARightClickOnTheGridClosesUnlessTold) {
  open(3);
  // The window stays visible exactly when noclose_on_rclick is set, so the flag itself is the
  // expected value.
  for (bool noclose : {false, true}) {
    auto f = form();
    f->fillarray("", "id", "Id", 60);
    f->noclose_on_rclick = noclose;
    ASSERT_TRUE(ui::test::show_active(*f));
    QTest::mouseClick(f->grd1().viewport(), Qt::RightButton, {}, QPoint(20, 5));
    EXPECT_EQ(f->isVisible(), noclose);
  }
}

TEST_F(FrmgTest, DeletingOnExitAsksWithNuAsTheDefault) {
  open(6);
  // Under table buffering the deletion marks wait in the buffer, so the form can still commit them
  // or take them back.
  ASSERT_TRUE(area->set_buffering(rt::Buffering::OptimisticTable));
  for (int32_t r : {2, 4, 5}) {
    ASSERT_TRUE(area->go(r));
    ASSERT_TRUE(area->delete_records());
  }
  auto f = form();
  // Set directly, with no server services: delonexit asks its question only when issqs is on.
  f->issqs = true;
  f->fillarray("", "id", "Id", 60);
  ASSERT_TRUE(ui::test::show_active(*f));
  // Record 3 is not among the marked ones, so finding the pointer there afterwards shows that
  // delonexit put it back.
  ASSERT_TRUE(area->go(3));
  f->delonexit("nosuch");  // an alias that is not open: nothing
  EXPECT_TRUE(msgs.shown().empty());
  f->delonexit("art");  // no answer scripted: the default button
  // Must hold before the lines below take size() - 2, an unsigned value that would wrap around
  // with fewer than two messages.
  ASSERT_EQ(msgs.shown().size() >= 2, true);
  // The question is the last message but one; the status line about the three marks taken back
  // follows it.
  EXPECT_EQ(msgs.shown()[msgs.shown().size() - 2].kind, "msgbox1");
  EXPECT_EQ(msgs.shown()[msgs.shown().size() - 2].title, "ART 3 pozitii marcate");
  EXPECT_EQ(msgs.shown()[msgs.shown().size() - 2].text, "Confirmati stergerea?");
  EXPECT_EQ(msgs.texts("ww").back(), "3 pozitii reluate Apasati o tasta...");
  EXPECT_EQ(area->recno(), 3);  // back where it started
  // Makes deleted records visible to the count. With the setting on they would be skipped, and the
  // 0 below would prove nothing.
  session.settings().deleted = false;
  rt::Scope marked = rt::Scope::all();
  marked.for_cond = "DELETED()";
  EXPECT_EQ(*area->count(marked), 0u);

  // With "Da" the marks are committed.
  ASSERT_TRUE(area->go(2));
  ASSERT_TRUE(area->delete_records());
  msgs.answer(lib::kYes);
  f->delonexit("art");
  // Opens the file a second time, so the mark is read from disk and not from the buffer of the
  // work area.
  auto t = rt::dbf::Table::open(path, rt::dbf::OpenMode::ReadOnly);
  rt::dbf::Record rec;
  ASSERT_TRUE((*t)->read(2, rec));
  EXPECT_TRUE(rec.deleted());

  // No marked rows: nothing is asked.
  msgs.clear();
  // Record 2 is still marked on disk, but that mark is already committed and brings no new
  // question.
  f->delonexit("art");
  EXPECT_TRUE(msgs.shown().empty());

  // On the local back end nothing is asked.
  msgs.clear();
  f->issqs = false;
  f->delonexit("art");
  EXPECT_TRUE(msgs.shown().empty());
}

TEST_F(FrmgTest, ColumnDeclarationsBecomeColumnsWithTheirLookAndCallbacks) {
  open(10);
  std::vector<std::string> host;
  hosts.add("comtranz", "cantv", [&](HostCall& c) {
    host.push_back("cantv " + c.control_source);
    return true;
  });
  hosts.add("comtranz", "cantwh", [&](HostCall& c) {
    host.push_back("cantwh " + c.control_source);
    return c.value.number() > rt::Decimal(4);
  });
  hosts.add("comtranz", "blocatv", [&](HostCall&) {
    host.push_back("blocatv");
    return false;  // a check box's valid never refuses
  });
  auto f = form();
  // Gives the alias to columns declared with an empty one, already at the declaration: a[0].alias
  // is "art" before the form is shown.
  f->grsource_ = "art";
  // "Ascuns" stays in the declaration list but gets no column, hence 7 entries in a and 6 columns
  // in the model.
  f->loop_list = ",ascuns,";
  f->hclick_list = ",Id,";
  // The last two arguments choose the callbacks: "v" and "wh" lead to the host procedures cantv
  // and cantwh, while "." further down leads to the form's own t_valid or ck_valid.
  f->fillarray("", "cant", "cant", 45, true, "v", "wh");
  f->fillarray("", "id", "Id", 50);
  f->fillarray("art", "denu", "denumire", 100, true, ".");
  f->fillarray("", "blocat", "blocat", 30, true, "v");
  f->fillarray("art", "blocat", "blocat2", 30, true, ".");
  // The alias "<>" marks an expression instead of a field. It is evaluated on the record of each
  // row, so row 3 shows "4" for recno().
  f->fillarray("<>", "recno()", "ncrt", 30);
  f->fillarray("", "pretgest", "Ascuns", 40);
  EXPECT_EQ(f->a[0].alias, "art");
  ASSERT_TRUE(ui::test::show_active(*f));
  GridModel& m = *f->model();
  ASSERT_EQ(m.columns(), 6);  // the caption in loop_list is declared but not shown
  EXPECT_EQ(f->a.size(), 7u);

  // Header size follows writability: a writable column stands one point above a read-only one.
  // Column 1, read-only, gives the base for the comparison.
  struct Look {
    const char* header;
    bool writable;
    bool logical;
    int points_above_readonly;
  } looks[] = {{"cant", true, false, 1},  {"ID", false, false, 0},    {"denumire", true, false, 1},
               {"blocat", true, true, 1}, {"blocat2", true, true, 1}, {"NCRT", false, false, 0}};
  const int readonly_points = header_points(*f, 1);
  EXPECT_EQ(readonly_points, f->grd1().font().pointSize() - f->hfontsize_offset);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(header(*f, i), looks[i].header) << i;
    EXPECT_EQ(m.column(i).writable, looks[i].writable) << i;
    EXPECT_EQ(m.is_logical(i), looks[i].logical) << i;
    EXPECT_EQ(header_points(*f, i) - readonly_points, looks[i].points_above_readonly) << i;
  }
  // Being in hclick_list turns the header blue; the comparison with the caption "Id" decides, not
  // the field.
  EXPECT_EQ(m.column(1).header_color, QColor(0, 0, 255));  // a header-click column
  EXPECT_EQ(m.column(0).header_color, QColor(93, 93, 93));
  EXPECT_EQ(shown(*f, 3, 5), "4");

  // clearwr gives every column the read-only look; setwr brings the writable ones back.
  f->clearwr();
  EXPECT_EQ(header(*f, 0), "CANT");
  EXPECT_FALSE(m.column(0).writable);
  EXPECT_EQ(header_points(*f, 0), readonly_points);
  f->setwr();
  EXPECT_EQ(header(*f, 0), "cant");
  EXPECT_TRUE(m.column(0).writable);

  // Callbacks: "v" / "wh" name the host procedures of the field, "." the form's own.
  EXPECT_FALSE(f->cell_when(0));  // row 1 shows 1 of cant, not above 4
  // Row 6 is record 7 with 7 in cant, which is above 4, so cantwh now lets the user in.
  f->grd1().setCurrentIndex(m.index(6, 0));
  EXPECT_TRUE(f->cell_when(0));
  EXPECT_TRUE(m.setData(m.index(6, 0), "12", Qt::EditRole));
  EXPECT_TRUE(m.setData(m.index(6, 2), "nou", Qt::EditRole));
  // blocatv returns false here, yet setData succeeds. Both check box columns write the same field
  // blocat, so the later Checked is what the disk shows as ".T.".
  EXPECT_TRUE(m.setData(m.index(6, 3), Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_TRUE(m.setData(m.index(6, 4), Qt::Checked, Qt::CheckStateRole));
  // The two cantwh entries come from the two cell_when calls; storing a value through setData runs
  // the valid procedure only.
  EXPECT_EQ(host, (std::vector<std::string>{"cantwh art.cant", "cantwh art.cant", "cantv art.cant",
                                            "blocatv"}));
  EXPECT_EQ(f->calls, (std::vector<std::string>{"t_valid art.denu", "ck_valid art.blocat"}));
  EXPECT_EQ(disk_text(path, 7, 2), "12.00");
  EXPECT_EQ(disk_text(path, 7, 1), "nou");
  EXPECT_EQ(disk_text(path, 7, 3), ".T.");

  // Counts from 1 over the columns shown, ignoring case and outer blanks. 0 means that no shown
  // column has the caption, whether it is hidden by loop_list or unknown.
  EXPECT_EQ(f->kolumn1(" DENUMIRE "), 3);
  EXPECT_EQ(f->kolumn1("Blocat2"), 5);
  EXPECT_EQ(f->kolumn1("ascuns"), 0);
  EXPECT_EQ(f->kolumn1("pret"), 0);
}

TEST_F(FrmgTest, ACellMakesItsColumnReadOnlyOrWritableExceptForAdministrators) {
  open(3);
  // At level 5 setrdonly takes the column away from the user, at level 2 it changes nothing.
  // clrdonly leaves both with a writable column.
  for (int level : {5, 2}) {
    env.user_level = level;
    auto f = form();
    f->fillarray("", "cant", "Cant", 60, true);
    ASSERT_TRUE(ui::test::show_active(*f));
    const int cells = f->grd1().font().pointSize();
    f->setrdonly(0);
    EXPECT_EQ(f->model()->column(0).writable, level == 2) << level;
    EXPECT_EQ(f->model()->column(0).header, level == 2 ? "cant" : "CANT");
    // Against the cell font a writable header is 2 points smaller and a read-only one 3. With
    // cells of 10 points that makes 8 and 7.
    EXPECT_EQ(header_points(*f, 0), level == 2 ? cells - 2 : cells - 3);
    f->clrdonly(0);
    EXPECT_TRUE(f->model()->column(0).writable);
    EXPECT_EQ(f->model()->column(0).header, "cant");
    EXPECT_EQ(header_points(*f, 0), cells - 2);
  }
}

TEST_F(FrmgTest, CaptionsChangeCaseByTheFirmsCodePage) {
  open(3);
  auto f = form();
  f->fillarray("", "denu", "Denumire \xFE", 100);   // t with cedilla, lower case
  f->fillarray("", "cant", "Cant \xDE", 60, true);  // its capital
  ASSERT_TRUE(ui::test::show_active(*f));
  // The header is kept in the bytes of the code page, where the letter is one byte and its capital
  // another; plain ASCII upper-casing would leave \xFE as it was.
  EXPECT_EQ(f->model()->column(0).header, "DENUMIRE \xDE");
  EXPECT_EQ(f->model()->column(1).header, "cant \xFE");
  EXPECT_EQ(header(*f, 0), "DENUMIRE \u0162");  // shown through the code page
  EXPECT_EQ(f->kolumn1("denumire \xDE"), 1);
}

TEST_F(FrmgTest, TheWindowsOtherControlsReachTheSameHostProcedures) {
  open(3);
  Frmg* seen = nullptr;
  hosts.add("nomenc", "tvav", [&](HostCall& c) {
    seen = c.form;
    return true;
  });
  auto f = form();
  // The test put no host_call into its own env, so finding one here means that the form installed
  // it.
  ASSERT_TRUE(f->env().host_call);
  // Declared after f, so it is destroyed first and leaves its parent's child list; the form would
  // otherwise delete an object on the stack.
  QWidget box(f.get());
  f->env().host_call("NOMENC", "TVAV", &box);
  // The call names the window the control stands in, not the control itself.
  EXPECT_EQ(seen, f.get());
}

TEST_F(FrmgTest, AHeaderClickRunsTheHostProcedureOfItsCaptionOnlyWhenListed) {
  open(3);
  std::vector<int> clicked;
  hosts.add("nomenc", "denucv", [&](HostCall& c) {
    clicked.push_back(c.column);
    return true;
  });
  hosts.add("nomenc", "idcv", [&](HostCall& c) {
    // The added 100 would tell a call for Id apart from one for Denu, should the unlisted column
    // ever run its procedure.
    clicked.push_back(100 + c.column);
    return true;
  });
  auto f = form();
  f->hostproc = "NOMENC";
  f->hclick_list = ",denu,";
  f->fillarray("", "id", "id", 50);
  f->fillarray("", "denu", "Denu", 100);
  ASSERT_TRUE(ui::test::show_active(*f));
  f->hclickm(0);
  f->hclickm(1);
  // Id has a registered procedure too, but its caption is not in hclick_list, so the click on
  // column 0 leaves no entry.
  EXPECT_EQ(clicked, (std::vector<int>{1}));
}

TEST_F(FrmgTest, ProtectedColumnsAreMaskedUnlessTheUserLevelIsKnownAndLowEnough) {
  open(3);
  // Levels up to 3 see the protected column and 4 is the first that does not. An unknown level is
  // treated as not entitled.
  struct Case {
    std::optional<int> level;
    bool masked;
  } cases[] = {{std::nullopt, true}, {0, false}, {3, false}, {4, true}};
  for (const Case& c : cases) {
    env.user_level = c.level;
    auto f = form();
    f->fillarray("", "denu", "denu", 100);
    f->fillarray("", "pretgest", "PretGest", 60);
    ASSERT_TRUE(ui::test::show_active(*f));
    EXPECT_EQ(shown(*f, 1, 0), article_name(2));
    // The two bytes \xC3\x98 are one character in UTF-8, so the mask is three characters long
    // whatever the value behind it.
    EXPECT_EQ(shown(*f, 1, 1), c.masked ? "\xC3\x98\xC3\x98\xC3\x98" : "0.20")
        << (c.level ? std::to_string(*c.level) : "unknown");
    EXPECT_EQ(f->model()->column(1).masked, c.masked);
  }
}

TEST_F(FrmgTest, DoubleClickOnAProtectedColumnAsksToHideItAgain) {
  open(3);
  env.user_level = 2;
  auto f = form();
  f->fillarray("", "pretgest", "pretgest", 60);
  ASSERT_TRUE(ui::test::show_active(*f));
  EXPECT_FALSE(f->model()->column(0).masked);
  // The answer has to be queued before the double click, because dbclick asks and goes on within
  // the same call.
  msgs.answer(lib::kNuda_Da);
  f->dbclick(0);
  EXPECT_EQ(msgs.texts("nuda"),
            (std::vector<std::string>{"Doriti sa ascundeti campurile protejate?"}));
  EXPECT_TRUE(f->model()->column(0).masked);
  // Hiding is done by raising the form's level to 4, the first one that is masked; env.user_level
  // stays 2.
  EXPECT_EQ(f->ulevel(), 4);
  // An entitled user who hid the column sees password characters in every cell.
  EXPECT_EQ(shown(*f, 0, 0), "\xC3\x98\xC3\x98\xC3\x98\xC3\x98");
  EXPECT_EQ(shown(*f, 1, 0), "\xC3\x98\xC3\x98\xC3\x98\xC3\x98");
  // Lowering the level shows the values again at once, without building the columns anew.
  f->set_ulevel(2);
  EXPECT_EQ(shown(*f, 1, 0), "0.20");
}

TEST_F(FrmgTest, AUserNotEntitledSeesOnlyTheCurrentRowAfterThePassword) {
  open(3);
  env.user_level = 4;
  auto f = form();
  f->fillarray("", "denu", "denu", 100, true);
  f->fillarray("", "pretgest", "prun", 60, true);
  ASSERT_TRUE(ui::test::show_active(*f));
  const std::string mask = "\xC3\x98\xC3\x98\xC3\x98";
  const int current = f->grd1().currentIndex().row();
  // The current row is treated differently from the rest, so the test needs one row of each kind
  // wherever the form happened to open.
  const int other = current == 0 ? 1 : 0;
  EXPECT_EQ(shown(*f, other, 1), mask);
  // Before the password the current row is already drawn differently from the three-character
  // mask, but the cell cannot be edited.
  EXPECT_NE(shown(*f, current, 1), mask);
  EXPECT_FALSE(f->model()->flags(f->model()->index(current, 1)).testFlag(Qt::ItemIsEditable));
  f->set_ulevel(3);  // the operation password was given
  EXPECT_EQ(shown(*f, other, 1), mask);
  EXPECT_FALSE(shown(*f, current, 1).empty());
  // No mask character may be left anywhere in the text: after the password the current row shows
  // its real value.
  EXPECT_EQ(shown(*f, current, 1).find("\xC3\x98"), std::string::npos);
  EXPECT_TRUE(f->model()->flags(f->model()->index(current, 1)).testFlag(Qt::ItemIsEditable));
  // Its own level again changes nothing.
  f->set_ulevel(3);
  EXPECT_EQ(shown(*f, other, 1), mask);
}

TEST_F(FrmgTest, KolumnFindsADeclaredCaptionUnlessItIsNeverBuilt) {
  open(3);
  auto f = form();
  f->loop_list = ",ascuns,";
  f->fillarray("", "denu", "Denu", 100);
  f->fillarray("", "cant", "Stoc", 60);
  f->fillarray("", "cant", "Ascuns", 60);
  ASSERT_TRUE(ui::test::show_active(*f));
  // The caption is searched, not the field: "Stoc" shows cant. "Ascuns" shows the same field but
  // is never built, so it gives 0.
  EXPECT_EQ(f->kolumn("stoc"), 2);
  EXPECT_EQ(f->kolumn("ascuns"), 0);
  EXPECT_EQ(f->kolumn("lipsa"), 0);
  // fieldname and fieldalias count from 0, unlike kolumn, which gave 2 for this same column. An
  // index outside the list gives an empty string.
  EXPECT_EQ(f->fieldname(1), "cant");
  EXPECT_EQ(f->fieldalias(1), "art");  // declared without an alias
  EXPECT_EQ(f->fieldname(7), "");
  EXPECT_EQ(f->fieldalias(-1), "");
}

TEST_F(FrmgTest, KeysReachTheFormsHooks) {
  open(3);
  // Separate counters show which hook a key reached; one shared counter could not tell a wrong
  // hook from the right one.
  struct KeyForm : ArtForm {
    using ArtForm::ArtForm;
    int ins = 0, cins = 0;
    void on_ins() override { ++ins; }
    void on_cins() override { ++cins; }
  };
  KeyForm f(env, session, hosts, "frmkeys");
  f.resize(600, 300);
  f.grsource = "art";
  f.fillarray("", "id", "Id", 60);
  ASSERT_TRUE(ui::test::show_active(f));
  QTest::keyClick(&f.grd1(), Qt::Key_Insert);
  // Shift with Enter leads to on_cins just as Ctrl+Shift+Insert does, hence the count of 2.
  QTest::keyClick(&f.grd1(), Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClick(&f.grd1(), Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(f.ins, 1);
  EXPECT_EQ(f.cins, 2);
  // Switches the Insert key off, so the next press leaves ins at 1.
  f.onins = 0;
  QTest::keyClick(&f.grd1(), Qt::Key_Insert);
  EXPECT_EQ(f.ins, 1);
  QTest::keyClick(&f.grd1(), Qt::Key_Backslash, Qt::ControlModifier);  // no numbering: nothing
  EXPECT_TRUE(f.isVisible());
}

TEST_F(FrmgTest, TheSearchButtonsNeedMoreThanTwoHundredPixels) {
  open(3);
  // The two sides of the limit: 200 pixels is still too narrow, 201 is enough.
  for (int width : {200, 201}) {
    auto f = form();
    f->resize(width, 200);
    f->fillarray("", "id", "Id", 60);
    ASSERT_TRUE(ui::test::show_active(*f));
    EXPECT_EQ(f->button("CmdSearch")->isEnabled(), width > 200);
    EXPECT_EQ(f->button("CmdSearchAgain")->isEnabled(), width > 200);
  }
}

TEST_F(FrmgTest, CtrlAndTheRightButtonOnAHeaderLockTheColumnsUpToIt) {
  open(3);
  auto f = form();
  f->fillarray("", "id", "Id", 60);
  f->fillarray("", "denu", "Denu", 80);
  f->fillarray("", "cant", "Cant", 60);
  ASSERT_TRUE(ui::test::show_active(*f));
  QHeaderView* h = f->grd1().horizontalHeader();
  const QPoint third(h->sectionViewportPosition(2) + 10, 5);
  // A press alone is sent, without a release, so the lock has to follow from the press.
  QTest::mousePress(h->viewport(), Qt::RightButton, Qt::ControlModifier, third);
  // lockcolumns is a number of columns, not an index: the header of column 2 locks columns 0, 1
  // and 2.
  EXPECT_EQ(f->grd1().lockcolumns(), 3);
  auto* locked = f->grd1().findChild<QTableView*>("locked");
  ASSERT_NE(locked, nullptr);
  EXPECT_EQ(locked->width(), 60 + 80 + 60);  // the three columns stay in place
  // The same header pressed again unlocks everything and removes the view that held the locked
  // columns.
  QTest::mousePress(h->viewport(), Qt::RightButton, Qt::ControlModifier, third);
  EXPECT_EQ(f->grd1().lockcolumns(), 0);
  EXPECT_EQ(f->grd1().findChild<QTableView*>("locked"), nullptr);
  QTest::mousePress(h->viewport(), Qt::RightButton, {}, third);
  EXPECT_EQ(f->grd1().lockcolumns(), 0);
}

}  // namespace
}  // namespace grid

namespace grid {
namespace {

TEST_F(FrmgTest, AMovedColumnOfAServerLookupGridAsksAtClosingOrStopsTheLayoutSaving) {
  open(3);
  // A moved column leads to a question on closing only on the server and without nosaveifreorder.
  // With nosaveifreorder the layout is silently not saved; on the local back end closing asks
  // nothing.
  struct Case {
    bool nosaveifreorder;
    bool issqs;
    bool asks;
  } cases[] = {{false, true, true}, {true, true, false}, {false, false, false}};
  for (const Case& c : cases) {
    msgs.clear();
    auto f = form();
    f->members = MemberClasses::Grini;
    f->issqs = c.issqs;
    f->nosaveifreorder = c.nosaveifreorder;
    bool to_menu = false;
    f->main_menu = [&] { to_menu = true; };
    f->fillarray("", "id", "Id", 60);
    f->fillarray("", "denu", "Denu", 80);
    ASSERT_TRUE(ui::test::show_active(*f));
    f->grd1().horizontalHeader()->moveSection(0, 1);
    // Checked before closing, since the move itself turns the saving off.
    EXPECT_EQ(f->nosaveconfig, c.nosaveifreorder);
    msgs.answer(lib::kNuda_Da);
    f->cmdclose();
    if (c.asks) {
      EXPECT_EQ(msgs.texts("nuda"),
                (std::vector<std::string>{std::string(kReorderedMessage) + " Procedati?"}));
      // "Da" leads back to the main menu through the callback and releases the form, so the window
      // must not be used any more after this.
      EXPECT_TRUE(to_menu);
      EXPECT_TRUE(f->released());
    } else {
      EXPECT_TRUE(msgs.texts("nuda").empty());
      EXPECT_FALSE(to_menu);
    }
  }
}

TEST_F(FrmgTest, RootAndAdministratorsOpenWithoutTooltipsAndTheCloseButtonTogglesThem) {
  open(3);
  // Levels 1 and 2 start without tooltips. A user whose level is unknown gets them, like any level
  // above 2.
  struct Case {
    std::optional<int> level;
    bool tips;
  } cases[] = {{1, false}, {2, false}, {3, true}, {std::nullopt, true}};
  for (const Case& c : cases) {
    env.user_level = c.level;
    auto f = form();
    f->fillarray("", "id", "Id", 60);
    ASSERT_TRUE(ui::test::show_active(*f));
    EXPECT_EQ(f->showtips, c.tips);
    EXPECT_EQ(f->button("CmdRefresh")->toolTip().isEmpty(), !c.tips);
    QToolButton* close = f->button("cmdclose");
    // Emits the signal directly instead of sending a mouse click. It toggles the tooltips both
    // ways, so each case ends in the opposite state from the one it began with.
    Q_EMIT close->customContextMenuRequested(QPoint(2, 2));
    EXPECT_EQ(f->showtips, !c.tips);
    EXPECT_EQ(f->button("CmdRefresh")->toolTip().toStdString(), c.tips ? "" : "Actualizare ecran");
    EXPECT_TRUE(f->isVisible());
  }
}

TEST_F(FrmgTest, TheSaveButtonAndCtrlWFollowSaveicon) {
  open(3);
  struct SaveForm : ArtForm {
    using ArtForm::ArtForm;
    int saves = 0;
  };
  auto f = form();
  f->fillarray("", "id", "Id", 60);
  ASSERT_TRUE(ui::test::show_active(*f));
  EXPECT_FALSE(f->button("CmdSave")->isEnabled());
  f->issqs = true;
  // Under table buffering the replaced name waits in memory, so the disk shows the old text until
  // a save goes through.
  ASSERT_TRUE(area->set_buffering(rt::Buffering::OptimisticTable));
  ASSERT_TRUE(area->go(2));
  ASSERT_TRUE(area->replace({{"denu", rt::Value::character("salvat")}}));
  QTest::keyClick(&f->grd1(), Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(disk_text(path, 2, 1), article_name(2));  // no save button: nothing
  // Enables the button and the key together; the Ctrl+W that did nothing before now writes the
  // buffered record.
  f->set_icon("saveicon", true);
  EXPECT_TRUE(f->button("CmdSave")->isEnabled());
  QTest::keyClick(&f->grd1(), Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(disk_text(path, 2, 1), "salvat");
}

TEST_F(FrmgTest, TypingInACellReachesTheFormOnlyForTheGridWindowsMembers) {
  open(3);
  struct TypingForm : ArtForm {
    using ArtForm::ArtForm;
    std::vector<std::string> seen;
    void t_interactivechange(int column) override {
      seen.push_back("change " + std::to_string(column));
    }
    void t_keypress(int column, int key, Qt::KeyboardModifiers) override {
      // Takes down the typed digit alone, because the editor also passes on keys such as the
      // closing Escape.
      if (key == Qt::Key_7) seen.push_back("key " + std::to_string(column));
    }
  };
  for (MemberClasses members : {MemberClasses::Grini1, MemberClasses::Grini}) {
    TypingForm f(env, session, hosts, "frmtype");
    f.resize(500, 300);
    f.grsource = "art";
    f.members = members;
    f.fillarray("", "id", "Id", 60);
    f.fillarray("", "cant", "cant", 60, true);
    ASSERT_TRUE(ui::test::show_active(f));
    f.grd1().setCurrentIndex(f.model()->index(0, 1));
    QTest::keyClick(&f.grd1(), Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, &f.grd1());
    QTest::keyClicks(editor, "7");
    EXPECT_TRUE(f.ich());  // the window knows the user changed the cell
    if (members == MemberClasses::Grini1) {
      // The key is reported before the change it makes in the editor, both with the column's index
      // counted from 0.
      EXPECT_EQ(f.seen, (std::vector<std::string>{"key 1", "change 1"}));
    } else {
      EXPECT_TRUE(f.seen.empty());
    }
    // Leaves the editor without storing the 7, so the next pass starts from the unchanged record.
    QTest::keyClick(editor, Qt::Key_Escape);
  }
}

}  // namespace
}  // namespace grid

namespace grid {
namespace {

TEST_F(FrmgTest, BufferingReachesTheDataAliasesInAliasModeOnly) {
  open(3);
  auto f = form();
  f->fillarray("", "id", "Id", 60);
  // An expression column names no work area, so set_buffering has just art to reach.
  f->fillarray("<>", "recno()", "nr", 30);
  ASSERT_TRUE(ui::test::show_active(*f));
  EXPECT_EQ(area->buffering(), rt::Buffering::None);  // the columns' set-up sets 1
  f->set_buffering(3);
  EXPECT_EQ(area->buffering(), rt::Buffering::OptimisticRow);
  EXPECT_EQ(f->buffering(), 3);
  // A number that is no mode is ignored, and the earlier 3 stays.
  f->set_buffering(9);  // no such mode
  EXPECT_EQ(f->buffering(), 3);
  EXPECT_EQ(f->ar("art"), 3);
  // 10 is the answer for an alias that is not open, which keeps it apart from the buffering modes.
  EXPECT_EQ(f->ar("nosuch"), 10);
}

TEST_F(FrmgTest, AMouseDeletionThatDeletifRefusesLeavesTheMarkAndSaysWhy) {
  open(4);
  struct GuardedForm : ArtForm {
    using ArtForm::ArtForm;
    // Refuses row 1, record 2. The form asks this only while nomousedelete is set; with the flag
    // off the same click marks the row all the same.
    bool deletif(int row) override { return row != 1; }
  };
  for (bool nomouse : {true, false}) {
    msgs.clear();
    GuardedForm f(env, session, hosts, "frmdel");
    f.resize(400, 300);
    f.grsource = "art";
    f.nomousedelete = nomouse;
    f.fillarray("", "id", "Id", 60);
    ASSERT_TRUE(ui::test::show_active(f));
    QHeaderView* marks = f.grd1().verticalHeader();
    // Clicks into the mark column at half the height of row 1, so the hit does not depend on the
    // row height.
    QTest::mouseClick(marks->viewport(), Qt::LeftButton, {},
                      QPoint(3, marks->sectionViewportPosition(1) + marks->sectionSize(1) / 2));
    ASSERT_TRUE(area->go(2));
    EXPECT_EQ(area->deleted(), !nomouse);
    if (nomouse) {
      EXPECT_EQ(msgs.texts("ww"), (std::vector<std::string>{"Stergere interzisa pt acest rand"}));
    }
    if (area->deleted()) {
      // Both passes work on the same table, so a mark left standing would carry over.
      ASSERT_TRUE(area->recall());
    }
  }
}

TEST_F(FrmgTest, WithHcEveryColumnShowsTheFieldNamedByItsCaption) {
  open(3);
  auto f = form();
  f->ac_cs = "hc";
  // Neither "alta" nor "ceva" exists. With "hc" the declared alias and source are set aside, and
  // the form's alias with the caption gives art.denu, even for a column declared as an expression.
  f->fillarray("alta", "ceva", "denu", 100);
  f->fillarray("<>", "1+1", "cant", 60);
  ASSERT_TRUE(ui::test::show_active(*f));
  EXPECT_EQ(f->columns()[0].source, "art.denu");
  EXPECT_EQ(f->columns()[0].alias, "art");
  EXPECT_EQ(f->columns()[1].source, "art.cant");
  EXPECT_EQ(shown(*f, 1, 0), article_name(2));
  EXPECT_EQ(shown(*f, 1, 1), "2.00");
}

TEST_F(FrmgTest, MaximisingKeepsThePlaceAndSizeToGoBackTo) {
  open(3);
  QWidget main;
  main.resize(900, 700);
  auto f = std::make_unique<ArtForm>(env, session, hosts, "frmmax", &main);
  f->setGeometry(20, 30, 300, 200);
  f->grsource = "art";
  f->fillarray("", "id", "Id", 60);
  f->set_maximized(true);
  // The form takes the whole size of its parent, 900 by 700, and has to remember its own rectangle
  // for the way back.
  EXPECT_EQ(f->size(), QSize(900, 700));
  f->set_maximized(false);
  EXPECT_EQ(f->geometry(), QRect(20, 30, 300, 200));
}

}  // namespace
}  // namespace grid

namespace grid {
namespace {

TEST_F(FrmgTest, AHiddenWindowShowsAgainOnItsRowAndColumn) {
  open(20);
  auto f = form();
  f->fillarray("", "id", "Id", 60);
  f->fillarray("", "denu", "Denu", 80);
  f->fillarray("", "cant", "Cant", 60);
  ASSERT_TRUE(ui::test::show_active(*f));
  f->grd1().setCurrentIndex(f->model()->index(12, 0));
  f->grd1().setCurrentIndex(f->model()->index(12, 2));
  // Esc hides the form without releasing it, so the same object is shown again below with its row
  // and column still known. Row 12 is record 13.
  QTest::keyClick(&f->grd1(), Qt::Key_Escape);
  ASSERT_FALSE(f->isVisible());
  ASSERT_TRUE(ui::test::show_active(*f));
  EXPECT_EQ(f->grd1().currentIndex().row(), 12);
  EXPECT_EQ(f->grd1().currentIndex().column(), 2);
  EXPECT_EQ(area->recno(), 13);
}

TEST_F(FrmgTest, AnotherActivationKeepsTheCurrentCell) {
  open(5);
  auto f = form();
  f->fillarray("", "id", "Id", 60);
  f->fillarray("", "denu", "Denu", 80);
  f->fillarray("", "cant", "Cant", 60);
  ASSERT_TRUE(ui::test::show_active(*f));
  f->grd1().setCurrentIndex(f->model()->index(3, 0));
  f->grd1().setCurrentIndex(f->model()->index(3, 2));
  QEvent off(QEvent::WindowDeactivate), on(QEvent::WindowActivate);
  // The events are sent to the form by hand, so the test does not depend on how the window system
  // hands out the focus.
  QApplication::sendEvent(f.get(), &off);  // a question box takes the focus, then goes
  QApplication::sendEvent(f.get(), &on);
  EXPECT_EQ(f->grd1().currentIndex(), f->model()->index(3, 2));
}

// A grid form placed inside another window is activated with that window. When the window
// comes back after a list or a message over it closed, the focus stays on the window's box
// that had it; it goes to the grid when it was in the grid form or nowhere.
TEST_F(FrmgTest, AGridFormInsideAWindowLeavesTheWindowsFocusWhereItWas) {
  open(5);
  QDialog window;
  window.resize(600, 500);
  auto* box = new QLineEdit(&window);
  box->setGeometry(10, 10, 100, 24);
  auto f = std::make_unique<ArtForm>(env, session, hosts, "frmart", &window);
  // Makes the form a plain child of the dialog. With window flags of its own it would be a
  // separate window and would get the activation itself.
  f->setWindowFlags(Qt::Widget);
  f->setGeometry(0, 50, 600, 400);
  f->grsource = "art";
  f->fillarray("", "id", "Id", 60);
  f->fillarray("", "denu", "Denu", 80);
  ASSERT_TRUE(ui::test::show_active(window));
  ASSERT_TRUE(f->isVisible());
  ASSERT_FALSE(f->isWindow());
  struct Case {
    QWidget* before;  // the window's focus when it loses the activation
    QWidget* after;
  };
  // One case with the focus outside the grid form and one with it inside; in both it must come
  // back where it was.
  for (const Case& c : {Case{box, box}, Case{&f->grd1(), &f->grd1()}}) {
    c.before->setFocus();
    ASSERT_TRUE(c.before->hasFocus());
    QEvent off(QEvent::WindowDeactivate), on(QEvent::WindowActivate);
    // Sent to the surrounding window and not to the form, which has to notice the activation
    // through its parent.
    QApplication::sendEvent(&window, &off);
    QApplication::sendEvent(&window, &on);
    EXPECT_EQ(QApplication::focusWidget(), c.after) << c.before->metaObject()->className();
  }
}

TEST_F(FrmgTest, AnAliasClosedUnderTheOpenWindowLeavesAnEmptyGridThatScrollsSortsEditsAndCloses) {
  open(300);
  rt::cdx::TagSpec tag;
  tag.expression = "denu";
  tag.tag = "denu";
  ASSERT_TRUE(area->index_on(tag));
  ASSERT_TRUE(area->set_order(""));
  // Remembered so that the table can be opened again in the very same work area, the case in which
  // a stale reference is hardest to notice.
  const int number = area->number();
  int checks = 0;
  hosts.add("comtranz", "cantv", [&](HostCall&) {
    ++checks;
    return true;
  });
  // The first pass leaves the alias closed; the second opens the same file again under the same
  // alias and area number. The old model must count as cut off in both and must not start reading
  // the new table.
  for (const bool reopened : {false, true}) {
    SCOPED_TRACE(reopened ? "opened again" : "closed");
    // The closed pass leaves no table behind, so the second one needs it back before its form can
    // be shown.
    if (!session.used("art")) {
      rt::UseOptions o;
      o.in = number;
      ASSERT_TRUE(session.use(path, o));
    }
    auto f = form();
    f->hclick_list = ",denumire,";
    f->hclick_quickorder = true;
    f->fillarray("", "id", "Id", 60);
    f->fillarray("", "denu", "Denumire", 140);
    f->fillarray("", "cant", "cant", 70, true, "v");
    ASSERT_TRUE(ui::test::show_active(*f));
    Grid& g = f->grd1();
    ASSERT_EQ(f->model()->rowCount(), 300);
    g.setFocus();
    g.setCurrentIndex(f->model()->index(3, 2));

    ASSERT_TRUE(session.close("art"));
    if (reopened) {
      rt::UseOptions o;
      o.in = number;
      ASSERT_TRUE(session.use(path, o));
    }
    // Before the view has heard of it: an edit, a scroll, a paint.
    QTest::keyClick(&g, Qt::Key_F2);
    // With the table gone F2 may open no editor; the keys then go to the grid, which has to bear
    // them as well.
    QWidget* editor = QApplication::focusWidget() ? QApplication::focusWidget() : &g;
    QTest::keyClicks(editor, "9");
    QTest::keyClick(editor, Qt::Key_Return);
    g.scrollToBottom();
    (void)g.grab();
    QApplication::processEvents();
    EXPECT_EQ(f->model()->rowCount(), 0);
    EXPECT_EQ(g.model()->rowCount(), 0);
    EXPECT_TRUE(f->model()->detached());

    // Scrolling, sorting, searching, editing, marking and saving find nothing to work on.
    QTest::keyClick(&g, Qt::Key_PageDown);
    QTest::keyClick(&g, Qt::Key_End, Qt::ControlModifier);
    g.scrollToTop();
    const int x = g.horizontalHeader()->sectionViewportPosition(1) + 10;
    QTest::mouseClick(g.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    EXPECT_FALSE(f->order_by("denu"));
    f->ctrlg(1, false, "art");
    f->ctrlt();
    f->cmdsave();
    EXPECT_FALSE(f->model()->setData(f->model()->index(0, 2), "9", Qt::EditRole));
    QTest::mouseClick(g.verticalHeader()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    (void)g.grab();
    // Neither the typed 9 nor the setData call got as far as the valid procedure, and record 4
    // still holds its 4.00.
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(disk_text(path, 4, 2), "4.00");
    if (reopened) {
      // The table opened again is untouched: no order, no mark.
      rt::WorkArea* now = session.area("art");
      ASSERT_NE(now, nullptr);
      EXPECT_EQ(now->order(), "");
      ASSERT_TRUE(now->go(1));
      EXPECT_FALSE(now->deleted());
    }

    // Closed by the close rules; shown and activated again, the grid binds to what the alias
    // names now.
    QTest::keyClick(&g, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    ASSERT_TRUE(ui::test::show_active(*f));
    // The form was closed and shown again; this activation makes it look the alias up anew, which
    // gives a fresh model when the table is open.
    QEvent off(QEvent::WindowDeactivate), on(QEvent::WindowActivate);
    QApplication::sendEvent(f.get(), &off);
    QApplication::sendEvent(f.get(), &on);
    if (reopened) {
      ASSERT_NE(f->model(), nullptr);
      EXPECT_FALSE(f->model()->detached());
      EXPECT_EQ(f->model()->rowCount(), 300);
      EXPECT_EQ(shown(*f, 3, 1), article_name(4));
    } else {
      // Either no model or an empty one is right while the alias names nothing.
      EXPECT_TRUE(f->model() == nullptr || f->model()->rowCount() == 0);
    }
    QTest::keyClick(&g, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
  }
}

TEST_F(FrmgTest, NobrKeepsTheRowAndNobrcKeepsTheCell) {
  open(5);
  auto f = form();
  f->fillarray("", "id", "Id", 60);
  f->fillarray("", "denu", "Denu", 80);
  ASSERT_TRUE(ui::test::show_active(*f));
  Grid& g = f->grd1();
  g.setCurrentIndex(f->model()->index(1, 0));
  // nobr holds the row: row 3 is refused, while another column of row 1 is still accepted.
  g.nobr = true;
  g.setCurrentIndex(f->model()->index(3, 0));
  EXPECT_EQ(g.currentIndex(), f->model()->index(1, 0));
  g.setCurrentIndex(f->model()->index(1, 1));  // another column of the same row may be taken
  EXPECT_EQ(g.currentIndex(), f->model()->index(1, 1));
  g.nobr = false;
  // nobrc holds the cell itself, so even a move to column 0 of the same row is refused.
  g.nobrc = true;
  g.setCurrentIndex(f->model()->index(1, 0));
  EXPECT_EQ(g.currentIndex(), f->model()->index(1, 1));
  // The record pointer stayed with the grid: row 1 is record 2, and the refused move to row 3 did
  // not carry it along.
  EXPECT_EQ(area->recno(), 2);
}

}  // namespace
}  // namespace grid

namespace grid {
namespace {

TEST_F(FrmgTest, CtrlGSearchesAgainInTheColumnOfTheLastSearch) {
  open(300);
  struct SearchForm : ArtForm {
    using ArtForm::ArtForm;
    std::string typed;
    // Stands in for the question to the user, so the search takes whatever the test last put into
    // typed.
    std::string search_text(int) override { return typed; }
  };
  SearchForm f(env, session, hosts, "frmsearch");
  f.resize(500, 300);
  f.grsource = "art";
  f.fillarray("", "id", "Id", 60);
  f.fillarray("", "denu", "Denu", 100);
  ASSERT_TRUE(ui::test::show_active(f));
  Grid& g = f.grd1();
  g.setCurrentIndex(f.model()->index(0, 1));
  f.typed = "02000";  // in the names of records 20, 200, 201, ...
  QTest::keyClick(&g, Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(area->recno(), 20);  // "art020000"
  EXPECT_EQ(g.currentIndex().row(), 19);
  EXPECT_EQ(g.currentIndex().column(), 1);
  g.setCurrentIndex(f.model()->index(19, 0));  // searching again keeps the searched column
  // The search goes on after record 20. The next name holding "02000" is that of record 200, so
  // the current row becomes 199, and the column goes back to 1 although column 0 was current.
  QTest::keyClick(&g, Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(area->recno(), 200);  // "art002000"
  EXPECT_EQ(g.currentIndex().row(), 199);
  EXPECT_EQ(g.currentIndex().column(), 1);
  f.typed = "nimic";
  QTest::keyClick(&g, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  // A search without a match leaves the record pointer where it was and just says so.
  EXPECT_EQ(area->recno(), 200);
  EXPECT_EQ(msgs.texts("ww").back(), "Expresie negasita..");
}

}  // namespace
}  // namespace grid

namespace grid {
namespace {

TEST_F(FrmgTest, TheFrameFillsTheMainWindowAndLeavesTheTotalBandFree) {
  open(3);
  QWidget main;
  main.resize(800, 600);
  // Declared after main, so it is destroyed first; a parent that went first would delete a child
  // living on the stack.
  ArtForm f(env, session, hosts, "frmframe", &main);
  f.setGeometry(50, 100, 300, 200);
  f.grsource = "art";
  f.fullwidth = true;
  f.fullheight = true;
  f.fillarray("", "id", "Id", 60);
  f.fillarray("", "denu", "Denu", 60);
  main.show();
  f.show();
  // fullwidth moves the form to x 0 and leaves 8 of the 800 pixels free. fullheight keeps y at 100
  // and leaves 4 at the bottom: 600 - 100 - 4 = 496.
  EXPECT_EQ(f.geometry(), QRect(0, 100, 792, 496));
  const int grid_height = f.grd1().height();
  EXPECT_EQ(f.grd1().y(), f.tba().height() + 3);
  // The band's height must be known before the band is switched on, because the grid gives up
  // exactly these 30 pixels and gets them back afterwards.
  f.total_band_height = 30;
  f.set_total_band(true);
  EXPECT_EQ(f.grd1().height(), grid_height - 30);
  f.set_total_band(false);
  EXPECT_EQ(f.grd1().height(), grid_height);
  EXPECT_TRUE(f.grd1().horizontalHeader()->isVisibleTo(&f));
}

TEST_F(FrmgTest, AGridOfOneColumnShowsNoHeader) {
  open(3);
  auto f = form();
  f->fillarray("", "denu", "Denu", 100);
  ASSERT_TRUE(ui::test::show_active(*f));
  EXPECT_FALSE(f->grd1().horizontalHeader()->isVisible());
  // The horizontal scroll bar goes together with the header when there is just one column.
  EXPECT_EQ(f->grd1().horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

}  // namespace
}  // namespace grid

namespace grid {
namespace {

TEST_F(FrmgTest, AMovedAndWidenedColumnComesBackFirstForTheSameUser) {
  open(3);
  // userdir and scxf choose the saved layout, so all forms declared here share one until a test
  // changes either. The columns are always declared in the order Id, Denu, Cant.
  auto declare = [&](Frmg& f) {
    f.userdir = dir().string();
    f.scxf = "meniu";
    f.fillarray("", "id", "Id", 40);
    f.fillarray("", "denu", "Denu", 100);
    f.fillarray("", "cant", "Cant", 60);
  };
  {
    auto f = form();
    declare(*f);
    ASSERT_TRUE(ui::test::show_active(*f));
    f->grd1().horizontalHeader()->moveSection(2, 0);
    // Still column 2 after the move, because widths go by the column's own index: this widens
    // Cant, now shown first.
    f->grd1().setColumnWidth(2, 90);
  }  // closing writes the layout
  auto f = form();
  declare(*f);
  ASSERT_TRUE(ui::test::show_active(*f));
  ASSERT_EQ(f->columns().size(), 3u);
  EXPECT_EQ(f->columns()[0].caption, "Cant");
  // In the new form the saved order has become the column order itself, so Cant is column 0 and
  // its width of 90 is found there.
  EXPECT_EQ(f->grd1().columnWidth(0), 90);
  EXPECT_EQ(f->columns()[1].caption, "Id");
  EXPECT_EQ(f->columns()[2].caption, "Denu");
  // Another screen does not see it.
  auto other = form();
  declare(*other);
  other->scxf = "alt";
  // This form is there just to look; without the flag it would write a layout for the screen "alt"
  // when it goes.
  other->nosaveconfig = true;
  ASSERT_TRUE(ui::test::show_active(*other));
  EXPECT_EQ(other->columns()[0].caption, "Id");

  // The reset, refused and then confirmed: the layout goes and closing writes nothing.
  msgs.answer(lib::kNo);
  f->deleconfig();
  EXPECT_FALSE(f->nosaveconfig);
  msgs.answer(lib::kYes);
  f->deleconfig();
  EXPECT_TRUE(f->nosaveconfig);
  EXPECT_EQ(msgs.texts("msgbox").back(), "Operatia va avea efect\n dupa repornirea programului");
  // Destroys the form, which would normally write its layout. The reset set nosaveconfig, so the
  // deleted layout does not come back and fresh shows the declared order.
  f.reset();
  auto fresh = form();
  declare(*fresh);
  fresh->nosaveconfig = true;
  ASSERT_TRUE(ui::test::show_active(*fresh));
  EXPECT_EQ(fresh->columns()[0].caption, "Id");
}

}  // namespace
}  // namespace grid

namespace grid {
namespace {

TEST_F(FrmgTest, ThePositionComesBackOnTheSameRecordAlsoAtTheFirstAndLastRows) {
  open(4);
  auto f = form();
  f->fillarray("", "denu", "denu", 100);
  ASSERT_TRUE(ui::test::show_active(*f));
  struct Case {
    int32_t at;
    int32_t expected;
  } cases[] = {{1, 1}, {2, 2}, {4, 4}};
  for (const Case& c : cases) {
    ASSERT_TRUE(area->go(c.at));
    f->poz("save");
    EXPECT_EQ(f->rn, c.expected);
    // Moves to some other record first, so that coming back is a real move: to 3 when the saved
    // record is 1, otherwise to 1.
    ASSERT_TRUE(area->go(c.at == 1 ? 3 : 1));
    f->poz("go");
    EXPECT_EQ(area->recno(), c.expected) << c.at;
  }
  // Past the end: the last record.
  ASSERT_TRUE(area->go_eof());
  f->poz("save");
  EXPECT_EQ(f->rn, 4);
  // Rows went: the last that is left.
  f->rn = 9;
  f->poz("go");
  // poz also corrects rn itself: 9 is beyond the 4 records, so both rn and the pointer end on 4.
  EXPECT_EQ(f->rn, 4);
  EXPECT_EQ(area->recno(), 4);
}

}  // namespace
}  // namespace grid

namespace grid {
namespace {

TEST_F(FrmgTest, ATimerRefreshWaitsUntilTheEditedRowIsLeft) {
  open(3);
  auto f = form();
  f->issqs = true;
  f->refreshtime = 30;
  f->fillarray("", "denu", "denu", 100, true);
  ASSERT_TRUE(ui::test::show_active(*f));
  // Row buffering keeps the edit of row 0 uncommitted. It is set after the form is shown, since
  // setting up the columns puts the buffering back to 1.
  f->set_buffering(3);
  f->grd1().setCurrentIndex(f->model()->index(0, 0));
  ASSERT_TRUE(f->model()->set_value(0, 0, rt::Value::character("schimbat")));
  ASSERT_TRUE(area->has_changes());
  // Called directly instead of waiting for the timer. With an uncommitted change on the row the
  // refresh is only noted, because reading the rows again could lose what the user typed.
  f->refresh_tick();
  EXPECT_TRUE(f->refresh_waiting());
  // Nothing was committed or dropped by the tick.
  EXPECT_TRUE(area->has_changes());
  EXPECT_EQ(shown(*f, 0, 0), "schimbat");
  f->grd1().setCurrentIndex(f->model()->index(1, 0));
  // The waiting refresh runs from the event loop after the row is left, so it is still pending
  // until the events are processed.
  QCoreApplication::processEvents();
  EXPECT_FALSE(f->refresh_waiting());
  EXPECT_EQ(shown(*f, 0, 0), "schimbat");
  // A tick on a row not being edited refreshes at once.
  f->refresh_tick();
  EXPECT_FALSE(f->refresh_waiting());
}

}  // namespace
}  // namespace grid

namespace grid {
namespace {

TEST_F(FrmgTest, AnEmptySourceKeepsNoPosition) {
  open(0);
  auto f = form();
  f->fillarray("", "denu", "denu", 100);
  ASSERT_TRUE(ui::test::show_active(*f));
  // A leftover position: on an empty table the save must replace it with 0, and going back must
  // then leave the pointer at the end of the file.
  f->rn = 5;
  f->poz("save");
  EXPECT_EQ(f->rn, 0);
  f->poz("go");
  EXPECT_EQ(f->rn, 0);
  EXPECT_TRUE(area->eof());
}

}  // namespace
}  // namespace grid

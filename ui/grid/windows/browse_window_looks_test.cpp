// The browse windows' fonts, row numbering and spinners.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "lib/messages/scripted_messages.h"
#include "ui/grid/grid_widget/test_grid.h"
#include "ui/grid/windows/browse_window.h"

namespace grid {
namespace {

using rt::Value;

// The windows under test run over the local cursor grp. A test gets its window from browse() and
// hands it to show(), which runs the checks while the modal window is open. The window is
// destroyed in the test body, before the session and messages it works with.
class BrowseLooksTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ui::test::app();
    env.messages = &msgs;
    env.user_level = 2;
    // grp: the keys a, a, b, a, c; nr still 0.
    ASSERT_TRUE(session.create_cursor("grp", "k C(1), nr N(3), val N(8,2), den C(5)"));
    // Each row gets val 2.5, so the spinner test can expect the same starting value whichever row
    // it edits.
    for (const char* k : {"a", "a", "b", "a", "c"})
      ASSERT_TRUE(session.insert_into(
          "grp",
          {{"k", Value::character(k)}, {"val", Value::numeric(*rt::Decimal::parse("2.5"))}}));
  }
  // The checks here are EXPECT and not ASSERT, because a gtest ASSERT can't be used in a function
  // that returns a value.
  std::unique_ptr<Wbr1> browse(std::string_view options) {
    auto w = std::make_unique<Wbr1>(env, session, hosts, "grp");
    w->resize(500, 360);
    w->query().set_folder(dir());
    EXPECT_TRUE(w->init(options)) << options;
    return w;
  }
  // The callback is registered first because show_modal() doesn't return until the window closes.
  // A failed ASSERT inside act leaves act alone, so button 2 is still clicked and the test doesn't
  // hang. For the same reason act must not close the window itself.
  void show(Wbr1& w, std::function<void(Wbr1&)> act) {
    ui::test::when_modal_opens([&w, act](QWidget&) {
      EXPECT_TRUE(QTest::qWaitForWindowActive(&w, 2000));
      act(w);
      w.cmg21().button(2)->click();
    });
    w.show_modal();
  }
  // Joins nr of records 1 to reccount() into one text, so character i belongs to grid row i as
  // long as the numbers have one digit. It moves grp's record pointer to the last record.
  std::string numbers() {
    rt::WorkArea* a = session.area("grp");
    std::string out;
    for (uint32_t r = 1; r <= a->reccount(); ++r) {
      EXPECT_TRUE(a->go(static_cast<int32_t>(r)));
      out += a->value("nr")->number().to_string();
    }
    return out;
  }

  rt::Session session;
  lib::ScriptedMessages msgs;
  ui::FormEnv env;
  HostRegistry hosts;
};

// Asks the model for the font role, so the result doesn't depend on a cell having been painted.
QFont font(Wbr1& w, int row, int column) {
  return w.model()->data(w.model()->index(row, column), Qt::FontRole).value<QFont>();
}

TEST_F(BrowseLooksTest, DfbAndDfiMakeEveryColumnBoldAndItalicWhereTheyHold) {
  auto w = browse("(k,val,den)|.dfb='k=\"b\"'|.dfi='recno()>3'");
  show(*w, [](Wbr1& b) {
    // Model rows count from 0 and records from 1: k="b" holds for record 3, which is row 2, and
    // recno()>3 for records 4 and 5, which are rows 3 and 4.
    for (int column = 0; column < 3; ++column) {
      SCOPED_TRACE(column);
      for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(font(b, row, column).bold(), row == 2) << row;
        EXPECT_EQ(font(b, row, column).italic(), row >= 3) << row;
      }
    }
  });
}

// The first row of each run is numbered 1; with nrg_readwh the set-up numbers the rows (bold
// first rows), with nrg_dbc naming the member those rows are painted darker.
TEST_F(BrowseLooksTest, RowNumberingAtSetUpAndTheDarkerFirstRows) {
  struct Case {
    const char* options;
    bool enabled;
    const char* numbers;
    bool painted;
  };
  // The keys a, a, b, a, c give 1, 2, 1, 1, 1: the later a starts a new run because b lies
  // between. Without nrg_readwh, or with numbering disabled, nr keeps its 0, while painting
  // depends on nrg_dbc naming nrg in either letter case.
  const Case cases[] = {
      {"(k,nr)|.nrg_readwh=.t.|.nrg_dbc='nrg'", true, "12111", true},
      {"(k,nr)|.nrg_readwh=.t.", true, "12111", false},
      {"(k,nr)|.nrg_dbc='NRG'", true, "00000", true},
      {"(k,nr)|.nrg_readwh=.t.|.nrg_dbc='alt'", true, "12111", false},
      {"(k,nr)|.nrg_readwh=.t.|.nrg_dbc='nrg'", false, "00000", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // The cursor is shared by the cases, so numbers left by an earlier one would spoil a case that
    // expects 00000.
    ASSERT_TRUE(session.area("grp")->replace_expr({{"nr", "0"}}, rt::Scope::all()));
    auto w = browse(c.options);
    lib::NRG n;
    n.fld = "k";
    n.ali = "grp";
    // The numbering data is given after init() and before the window is shown, so the set-up
    // checked here is the one that runs on showing.
    w->nrg.emplace(std::move(n));
    w->nrg_enabled = c.enabled;
    std::vector<QColor> backs, again;
    std::vector<bool> bold;
    QColor own;
    show(*w, [&](Wbr1& b) {
      // The grid's own base colour is kept for the comparisons made after the window has closed.
      own = b.grd1().palette().color(QPalette::Base);
      for (int row = 0; row < 5; ++row) {
        backs.push_back(
            b.model()->data(b.model()->index(row, 1), Qt::BackgroundRole).value<QColor>());
        bold.push_back(font(b, row, 0).bold());
      }
      // Numbering again by the button keeps the painted rows.
      if (std::string(c.numbers) == "00000") return;
      b.cmdnrg().click();
      for (int row = 0; row < 5; ++row)
        again.push_back(
            b.model()->data(b.model()->index(row, 1), Qt::BackgroundRole).value<QColor>());
    });
    if (!again.empty()) {
      EXPECT_EQ(again, backs);
    }
    EXPECT_EQ(numbers(), c.numbers);
    const bool numbered = std::string(c.numbers) != "00000";
    // Makes sure the comparison of the two paintings above was really made in the numbered cases,
    // since an empty list skips it.
    EXPECT_EQ(again.size(), numbered ? 5u : 0u);
    for (int row = 0; row < 5; ++row) {
      SCOPED_TRACE(row);
      // With 00000 no row counts as a first one, so a painted case then expects the plain base
      // colour in all five rows.
      const bool first = c.numbers[row] == '1';
      EXPECT_EQ(bold[static_cast<size_t>(row)], numbered && first);
      if (!c.painted) {
        EXPECT_FALSE(backs[static_cast<size_t>(row)].isValid());
        continue;
      }
      // Each channel loses 15 and stops at 0, so 255 becomes 240 and 10 becomes 0.
      const QColor darker(std::max(0, own.red() - 15), std::max(0, own.green() - 15),
                          std::max(0, own.blue() - 15));
      EXPECT_EQ(backs[static_cast<size_t>(row)], first ? darker : own);
    }
  }
}

// A number column of spn_list edits with a spinner whose steps follow its field; the step
// writes the cell through the column's check like a typed value. A text column gets none.
TEST_F(BrowseLooksTest, SpinnerColumnsEditNumbersInStepsOfTheirField) {
  // spinner() goes by grid column, not by place in spn_list: den is column 0, val 1 and nr 2,
  // although the list names val first.
  auto w = browse("(den,val,nr)|<val,den,nr>|.spn_list='val,den'");
  show(*w, [](Wbr1& b) {
    EXPECT_EQ(b.spinner(0), nullptr);  // den: a text
    EXPECT_EQ(b.spinner(2), nullptr);  // nr: not in the list
    const ui::Spn* pattern = b.spinner(1);
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->steps().step, rt::Decimal(1));
    // Of the width 8, the point and two decimals take three places, which leaves five digits;
    // 10000 is the smallest number with five. The two decimals also give the minimum of 0.01.
    EXPECT_EQ(pattern->steps().maximum, rt::Decimal(10000));  // N(8,2): five digits
    EXPECT_EQ(pattern->steps().minimum, *rt::Decimal::parse("0.01"));
    EXPECT_EQ(pattern->statusTip().toStdString(), "SHIFT+SUS(JOS): spinner on/off");

    GridModel& m = *b.model();
    QStyleOptionViewItem option;
    QAbstractItemDelegate* cells = b.grd1().itemDelegate();
    // The delegate is called directly, without the view opening an editor, so the test owns the
    // widget and carries the value in and out itself with setEditorData and setModelData.
    std::unique_ptr<QWidget> editor(
        cells->createEditor(b.grd1().viewport(), option, m.index(1, 1)));
    auto* spn = dynamic_cast<ui::Spn*>(editor.get());
    ASSERT_NE(spn, nullptr);
    cells->setEditorData(spn, m.index(1, 1));
    EXPECT_EQ(spn->value(), *rt::Decimal::parse("2.5"));
    // Two steps of 1 take 2.5 to 4.5.
    spn->stepBy(2);
    cells->setModelData(spn, &m, m.index(1, 1));
    EXPECT_EQ(m.value(1, 1).number(), *rt::Decimal::parse("4.5"));

    // Column 0 is den, which spn_list names, yet as a text it gets the plain line edit.
    std::unique_ptr<QWidget> text(cells->createEditor(b.grd1().viewport(), option, m.index(1, 0)));
    EXPECT_NE(qobject_cast<QLineEdit*>(text.get()), nullptr);

    // In the cell, SHIFT+DOWN switches the spinner off and SHIFT+UP on again.
    const QModelIndex at = m.index(2, 1);
    b.grd1().setFocus();
    b.grd1().setCurrentIndex(at);
    // This time the view opens the editor itself, so indexWidget() finds it at the cell.
    static_cast<QAbstractItemView&>(b.grd1()).edit(at);
    ASSERT_NE(dynamic_cast<ui::Spn*>(b.grd1().indexWidget(at)), nullptr);
    QTest::keyClick(b.grd1().indexWidget(at), Qt::Key_Down, Qt::ShiftModifier);
    // The editor is exchanged while events are processed. The widget is therefore asked for anew
    // after each key and no earlier pointer to it is kept.
    QApplication::processEvents();
    ASSERT_NE(qobject_cast<QLineEdit*>(b.grd1().indexWidget(at)), nullptr);
    QTest::keyClick(b.grd1().indexWidget(at), Qt::Key_Up, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_NE(dynamic_cast<ui::Spn*>(b.grd1().indexWidget(at)), nullptr);
    // Row 2 was not stepped, so switching the spinner off and on must have left its value alone.
    EXPECT_EQ(m.value(2, 1).number(), *rt::Decimal::parse("2.5"));
  });
}

}  // namespace
}  // namespace grid

#include "ui/grid/windows/clip_paste_window.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <memory>

#include "lib/messages/scripted_messages.h"
#include "ui/grid/grid_widget/test_grid.h"

namespace grid {
namespace {

using rt::Value;

class ClipPasteWindowTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ui::test::app();
    session.settings().multilocks = true;
    env.messages = &msgs;
    env.user_level = 2;
  }
  // <name>.dbf, open as tinta: ARTNR N(8), PRET N(12,4), DENU C(10); `n` rows numbered
  // from 1 with the price 9.
  rt::WorkArea* make_target(const std::string& name, int n) {
    path = file(name + ".dbf");
    {
      auto t = rt::dbf::Table::create(
          path, {{"artnr", 'N', 8, 0}, {"pret", 'N', 12, 4}, {"denu", 'C', 10, 0}});
      EXPECT_TRUE(t) << t.error().message;
      for (int i = 1; t && i <= n; ++i) {
        rt::dbf::Record rec = (*t)->blank();
        EXPECT_TRUE((*t)->set(rec, 0, Value::numeric(i)));
        EXPECT_TRUE((*t)->set(rec, 1, Value::numeric(9)));
        EXPECT_TRUE((*t)->append(rec));
      }
    }
    rt::UseOptions o;
    o.alias = "tinta";
    o.in = 0;
    auto a = session.use(path, o);
    EXPECT_TRUE(a) << a.error().message;
    return a ? *a : nullptr;
  }
  // The disk's rows as "artnr/pret;...", numbers without trailing zeros.
  std::string rows() {
    const auto number = [&](uint32_t r, size_t f) {
      std::string s = test::disk_text(path, r, f);
      if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
      }
      return s;
    };
    auto t = rt::dbf::Table::open(path, rt::dbf::OpenMode::ReadOnly);
    const uint32_t n = t ? (*t)->record_count() : 0;
    std::string out;
    for (uint32_t r = 1; r <= n; ++r)
      out += (out.empty() ? "" : ";") + number(r, 0) + "/" + number(r, 1);
    return out;
  }
  // The paste window over the clipboard `text` read with a computed column, its cursor made;
  // null (the failure told) when the cursor cannot be made. The board stays in board_.
  FgwClp* with_computed_column(const char* text) {
    lib::ClpBoard::Options o;
    o.iscc = true;
    board_ = std::make_unique<lib::ClpBoard>(msgs, text, o);
    const rt::Status made = board_->mkcursor(session);
    EXPECT_TRUE(made) << made.error().message;
    if (!made) return nullptr;
    window_ = std::make_unique<FgwClp>(env, session, hosts, *board_);
    return window_.get();
  }
  // Runs `act` on the paste window once it is up.
  static void on_window(std::function<void(FgwClp&)> act) {
    ui::test::when_modal_opens([act](QWidget& w) {
      auto* f = dynamic_cast<FgwClp*>(&w);
      ASSERT_NE(f, nullptr);
      act(*f);
    });
  }

  std::string path;
  rt::Session session;
  lib::ScriptedMessages msgs;
  ui::FormEnv env;
  HostRegistry hosts;
  std::unique_ptr<lib::ClpBoard> board_;
  std::unique_ptr<FgwClp> window_;
};

QColor back(FgwClp& w, int column) {
  return w.model()->data(w.model()->index(0, column), Qt::BackgroundRole).value<QColor>();
}

// A typed header names the target's fields: the rows land as numbers, a sign and a decimal
// comma included; the columns unmarked by a header double click are not copied.
TEST_F(ClipPasteWindowTest, TypedRowsLandAsNumbersInTheMarkedColumnsOfATable) {
  const std::string text = "[artnr N(8,0)]\t[pret N(12,4)]\r\n12\t-3\r\n13\t1,5\r\n";
  struct Case {
    const char* name;
    int unmark;  // the column whose header is double-clicked, -1: none
    bool confirm;
    const char* after;
  };
  const Case cases[] = {
      {"both columns", -1, true, "12/-3;13/1.5"},
      {"price unmarked", 1, true, "12/0;13/0"},
      {"cancelled", -1, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(make_target(std::string("t") + std::to_string(&c - cases), 0));
    on_window([&](FgwClp& w) {
      EXPECT_EQ(w.tba().text().toStdString(), "CLIPBOARD");
      EXPECT_EQ(w.recc(), 2);
      ASSERT_EQ(w.model()->columns(), 2);
      EXPECT_EQ(w.columns()[0].caption, "artnr");
      EXPECT_EQ(w.inscolumns(), "artnr,pret");
      const QColor marked = back(w, 0);
      EXPECT_TRUE(marked.isValid());
      EXPECT_EQ(back(w, 1), marked);
      EXPECT_EQ(w.grd1().horizontalHeader()->toolTip().toStdString(),
                "dublu click: marcheaza coloana");
      EXPECT_FALSE(w.ctbc().isVisible());
      if (c.unmark >= 0) {
        w.h1_dblclick(c.unmark);
        EXPECT_EQ(w.inscolumns(), "artnr");
        EXPECT_FALSE(back(w, c.unmark).isValid());
      }
      w.cmg21().button(c.confirm ? 1 : 2)->click();
    });
    auto r = clip_paste_rows(env, session, hosts, text, "tinta");
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(*r, c.confirm);
    EXPECT_EQ(rows(), c.after);
    EXPECT_FALSE(session.used(lib::ClpBoard::kCursor));
    ASSERT_TRUE(session.close("tinta"));
  }
}

TEST_F(ClipPasteWindowTest, ABadHeaderIsToldAndNothingIsShownOrChanged) {
  ASSERT_TRUE(make_target("tinta", 1));
  // A window that should not open is closed by a guard that lives only as long as the test.
  bool shown = false;
  QTimer guard;
  guard.setInterval(50);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    if (QWidget* m = QApplication::activeModalWidget()) {
      shown = true;
      m->close();
    }
  });
  guard.start();
  for (const char* header : {"[artnr N(8,0)]\t[pret X(12,4)]", "[artnr N(8,0)]\t[artnr N(9,0)]",
                             "[artnr N(8,0)]\t[pr;et N(12,4)]"}) {
    SCOPED_TRACE(header);
    msgs.clear();
    auto r = clip_paste_rows(env, session, hosts, std::string(header) + "\r\n1\t2\r\n", "tinta");
    ASSERT_FALSE(r);
    const auto told = msgs.texts("ww");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind("Antet invalid in clipboard: [", 0), 0u) << told[0];
    EXPECT_EQ(rows(), "1/9");
    EXPECT_FALSE(session.used(lib::ClpBoard::kCursor));
  }
  EXPECT_FALSE(shown);
}

// A column of a grid form takes the pasted values from its current row down, each through
// the column's cell check as if typed: rows without a number are not shown nor pasted, a
// refused value leaves its row alone, and pasting stops at the last row of the table.
TEST_F(ClipPasteWindowTest, AColumnPasteRunsTheCellCheckFromTheCurrentRowDown) {
  rt::WorkArea* t = make_target("tinta", 4);
  ASSERT_TRUE(t);
  std::vector<std::string> offered;
  hosts.add("comtranz", "pretv", [&](HostCall& c) {
    offered.push_back(c.value.number().to_string());
    return c.value.number() < rt::Decimal(6);
  });
  Frmg form(env, session, hosts, "frm_tinta");
  form.grsource = "tinta";
  form.fillarray("tinta", "artnr", "artnr", 60);
  form.fillarray("tinta", "pret", "pret", 80, true, "pretv");
  ASSERT_TRUE(ui::test::show_active(form));
  ASSERT_TRUE(form.model());
  ASSERT_TRUE(t->go(2));
  form.grd1().sync_to_pointer();

  on_window([&](FgwClp& w) {
    EXPECT_EQ(w.tba().text().toStdString(), "[?] Umpleti [PRET] cu:");
    EXPECT_EQ(w.recc(), 4);                // "abc" is not shown
    EXPECT_TRUE(w.grd1().isRowHidden(1));  // its row
    EXPECT_FALSE(w.grd1().isRowHidden(2));
    w.cmg21().button(1)->click();
  });
  auto r = clip_paste_column(env, session, form, 1, "5\r\nabc\r\n-2,5\r\n7\r\n1\r\n", {});
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  // Rows 2..4 get 5, -2.5 and 7 (refused); the 1 finds no row left.
  EXPECT_EQ(offered, (std::vector<std::string>{"5", "-2.5", "7"}));
  (void)t->tableupdate(1);
  EXPECT_EQ(rows(), "1/9;2/5;3/-2.5;4/9");
  EXPECT_TRUE(form.ich());

  on_window([](FgwClp& w) { w.cmg21().button(2)->click(); });
  msgs.clear();
  r = clip_paste_column(env, session, form, 1, "1\r\n", {});
  ASSERT_TRUE(r);
  EXPECT_FALSE(*r);
  EXPECT_EQ(msgs.texts("ww"), (std::vector<std::string>{"Nu s-au inserat date"}));
  form.close();
}

// The cell's text without its trailing blanks.
std::string cell(FgwClp& w, int row, int column) {
  std::string t = w.model()->value(row, column).text();
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

// The computed column follows its source column, operation and coefficient; a division by
// zero leaves it empty with a message and no error window.
TEST_F(ClipPasteWindowTest, TheCoefficientBoxComputesTheColumnAgain) {
  FgwClp* window = with_computed_column("2500\t30\r\n100\t4\r\n");
  ASSERT_NE(window, nullptr);
  FgwClp& w = *window;
  on_window([&](FgwClp& f) {
    GridModel& m = *f.model();
    ASSERT_EQ(m.columns(), 3);
    EXPECT_TRUE(f.ctbc().isVisible());
    EXPECT_EQ(f.ctbc_lbl1().text().toStdString(), "/ ");
    EXPECT_EQ(m.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString().toUpper(),
              QString("F1/1000"));
    EXPECT_EQ(cell(f, 0, 2), "      2.50");
    EXPECT_EQ(f.clp().inscolumn(), 3);
    EXPECT_TRUE(back(f, 2).isValid());
    EXPECT_FALSE(back(f, 0).isValid());

    f.grd1().setCurrentIndex(m.index(0, 1));  // the second column becomes the source
    EXPECT_EQ(f.clp().calcolumn(), 2);
    EXPECT_EQ(cell(f, 0, 2), "      0.03");

    f.ctbc_tb1().setText("10");
    f.coef_valid();
    EXPECT_EQ(cell(f, 1, 2), "      0.40");

    QTest::mouseClick(&f.ctbc_lbl1(), Qt::RightButton);
    EXPECT_EQ(f.ctbc_lbl1().text().toStdString(), "* ");
    EXPECT_EQ(cell(f, 1, 2), "     40.00");

    msgs.clear();
    QTest::mouseClick(&f.ctbc_lbl1(), Qt::RightButton);  // +
    QTest::mouseClick(&f.ctbc_lbl1(), Qt::RightButton);  // -
    QTest::mouseClick(&f.ctbc_lbl1(), Qt::RightButton);  // / again
    f.ctbc_tb1().setText("0");
    f.coef_valid();
    EXPECT_EQ(cell(f, 0, 2), "");
    EXPECT_EQ(msgs.texts("ww").size(), 1u);
    EXPECT_TRUE(msgs.texts("msgbox").empty());

    f.ctbc_tb1().setText("doi");
    f.coef_valid();
    EXPECT_EQ(f.ctbc_tb1().text().toStdString(), "0");
    f.cmg21().button(1)->click();
  });
  EXPECT_TRUE(w.brow());
}

// A single column with its computed one makes the narrowest chooser: the coefficient box and
// the buttons side by side, a click at the middle of "Ok" confirming.
TEST_F(ClipPasteWindowTest, TheCoefficientBoxCoversNoButtonOfANarrowChooser) {
  FgwClp* window = with_computed_column("200\r\n");
  ASSERT_NE(window, nullptr);
  FgwClp& w = *window;
  on_window([&](FgwClp& f) {
    QTest::qWait(20);
    ASSERT_TRUE(f.ctbc().isVisible());
    const QRect box(f.ctbc().mapTo(&f, QPoint(0, 0)), f.ctbc().size());
    const QRect buttons(f.cmg21().mapTo(&f, QPoint(0, 0)), f.cmg21().size());
    QPushButton* ok = f.cmg21().button(1);
    const QRect okr(ok->mapTo(&f, QPoint(0, 0)), ok->size());
    EXPECT_FALSE(box.intersects(buttons))
        << "box " << box.x() << "+" << box.width() << ", buttons at " << buttons.x();
    EXPECT_FALSE(box.intersects(okr));
    EXPECT_FALSE(box.intersects(f.tbsrcc().geometry())) << "nor the record counter";
    EXPECT_LE(buttons.right(), f.width() - 1) << "the buttons inside the window";
    EXPECT_EQ(f.childAt(okr.center()), ok) << "a click there lands on Ok";
    QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
  });
  EXPECT_TRUE(w.brow()) << "confirmed by the click";
}

// With a target table the columns named as its fields are marked, a computed column too.
TEST_F(ClipPasteWindowTest, ARowInsertWithAComputedColumnMarksTheTablesFields) {
  ASSERT_TRUE(session.create_cursor("dest", "f1 C(10), f2 C(10)"));
  FgwClp* window = with_computed_column("2500\tx\r\n");
  ASSERT_NE(window, nullptr);
  FgwClp& w = *window;
  w.insto = "dest";
  on_window([](FgwClp& f) {
    EXPECT_EQ(f.inscolumns(), "f1,f2");
    EXPECT_TRUE(back(f, 0).isValid());
    EXPECT_FALSE(back(f, 2).isValid());
    f.cmg21().button(1)->click();
  });
  ASSERT_TRUE(w.brow());
  ASSERT_TRUE(board_->dbins(session, "dest", w.inscolumns()));
  rt::WorkArea* d = session.area("dest");
  ASSERT_EQ(d->reccount(), 1u);
  ASSERT_TRUE(d->go(1));
  EXPECT_EQ(d->value("f1")->text().substr(0, 4), "2500");
  EXPECT_EQ(d->value("f2")->text().substr(0, 1), "x");
}

TEST_F(ClipPasteWindowTest, TheClipboardIsReadInTheFirmsCodePage) {
  QGuiApplication::clipboard()->setText(QString::fromUtf8("ţară\t1,5\r\n"));
  EXPECT_EQ(clipboard_text(), std::string("\xfe") + "ar\xe3\t1,5\r\n");
}

}  // namespace
}  // namespace grid

/*
 * Opens the detail window through a generator's DTBROW over a traut cursor filled by the tests,
 * and checks what the user sees and can change there. The fixture owns the session, messages and
 * variables; each test hands them to a generator, registers a handler for the modal window, then
 * calls DTBROW, which returns once the handler has clicked a button. Gen checks the plain window
 * and ReceiptGen the receipt one, for which the tests close traut and create it again with other
 * columns. Captions are turned into model columns with kolumn1, which counts from 1.
 */
#include "ui/flows/detail_window.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "flows/generation/test_variables.h"
#include "lib/messages/scripted_messages.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

// Takes text so that a fraction such as 0.25 is stored exactly as written. The parse is
// dereferenced unchecked: pass only valid number literals.
rt::Value num(const char* n) { return rt::Value::numeric(*rt::Decimal::parse(n)); }

// A generator over the test's work table with one rule with a box: a quantity of 0.
class Gen : public flows::FETRQRY {
 public:
  explicit Gen(flows::GenerationServices s) : FETRQRY(std::move(s), "gen") {
    use_errs = true;
    use_edbx = true;
    dtform_class = "cdetrx";
    ft01 = "fc";
    fd01 = "CD";
    nd01 = 8;
  }
  // The base class adds its rules first, then comes this one. v[0] is the value of cant, the first
  // name in the rule's field list; of the fixture's rows only the third, with cant 0, answers
  // true.
  void IERRORS() override {
    FETRQRY::IERRORS();
    errors.add("zero", 'e', "Cantitate 0",
               {{"cant"}, [](flows::RuleRow v) { return v[0].number().is_zero(); }}, true);
  }

 protected:
  std::unique_ptr<flows::GenerationAdapter> make_adapter() override { return nullptr; }
};

class DetailWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::app();
    env_.messages = &messages_;
    env_.user_level = 2;
    auto w = session_.create_cursor(
        "traut",
        "artnr N(8), denumire C(20), cant N(10,3), tcant_ N(10,3), pret N(12,2), pftva N(12,2), "
        "cantit C(10), valuta C(3)");
    ASSERT_TRUE(w);
    // Articles 10, 11 and 12. The first has cant equal to tcant_, the second is deleted below, the
    // third has cant 0 against 4, so it breaks the rule zero and also differs from tcant_.
    const char* rows[][3] = {{"1.5", "1.5", "2"}, {"2", "3", "2"}, {"0", "4", "2"}};
    int artnr = 10;
    for (auto& r : rows) {
      ASSERT_TRUE(session_.insert_into("traut", {{"artnr", rt::Value::numeric(artnr++)},
                                                 {"cant", num(r[0])},
                                                 {"tcant_", num(r[1])},
                                                 {"pret", num(r[2])},
                                                 {"pftva", num("2")}}));
    }
    ASSERT_TRUE((*w)->go(2));
    ASSERT_TRUE((*w)->delete_records());
  }
  // kolumn1 counts from 1 and gives 0 for a caption without a column, hence the minus 1. The model
  // may answer with a brush or a colour; both come back as a QColor, so that tests compare plain
  // RGB values.
  QColor fore(const grid::GridModel& m, int row, const char* caption, DetailWindow& w) {
    const int col = w.kolumn1(caption) - 1;
    const QVariant v = m.data(m.index(row, col), Qt::ForegroundRole);
    return v.canConvert<QBrush>() ? v.value<QBrush>().color() : v.value<QColor>();
  }

  // The generator's detail window shown by DTBROW (after `prepare` on the generator), `check`
  // run on it while it is open, then closed with Ok; false when it did not open.
  template <class G>
  bool shown(const std::function<void(DetailWindow&)>& check,
             const std::function<void(G&)>& prepare = {}) {
    DetailWindowsQt windows(env_, session_, hosts_);
    flows::GenerationServices s{session_, messages_, vars_};
    s.windows = &windows;
    G g(s);
    // The last chance to set the generator's fields, such as ft01 or nd01, before DTBROW builds
    // the window from them.
    if (prepare) prepare(g);
    bool ran = false;
    ui::test::when_modal_opens([&](QWidget& top) {
      auto* w = dynamic_cast<DetailWindow*>(&top);
      ASSERT_NE(w, nullptr);
      // An ASSERT that fails inside check returns from check only: the click on Ok below still
      // happens, and DTBROW can return.
      check(*w);
      ran = true;
      QTest::mouseClick(w->cmg21().button(1), Qt::LeftButton);
    });
    g.DTBROW();
    return ran;
  }

  rt::Session session_;
  lib::ScriptedMessages messages_;
  flows::test::MapVariables vars_;
  FormEnv env_;
  grid::HostRegistry hosts_;
};

// Written out instead of going through shown(), which closes with Ok: this test leaves with
// Renunta and then looks at the headers and at the record that was edited.
TEST_F(DetailWindowTest, TheWindowShowsTheWorkTableAsTheFamilyBuildsItAndKeepsTheEdits) {
  DetailWindowsQt windows(env_, session_, hosts_);
  flows::GenerationServices s{session_, messages_, vars_};
  s.windows = &windows;
  Gen g(s);
  std::vector<std::string> headers;
  bool checked = false;
  ui::test::when_modal_opens([&](QWidget& top) {
    auto* w = dynamic_cast<DetailWindow*>(&top);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), "DETALII | fc-CD-8");
    grid::GridModel* m = w->model();
    ASSERT_NE(m, nullptr);
    for (int c = 0; c < m->columnCount(); ++c) {
      headers.push_back(
          m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toLower().toStdString());
      const bool editable = headers.back() == "cant" || headers.back() == "pret";
      EXPECT_EQ(m->column(c).writable, editable) << headers.back();
    }
    ASSERT_EQ(m->rowCount(), 3) << "the deleted row stays visible";
    EXPECT_EQ(fore(*m, 1, "artnr", *w), QColor(122, 122, 122)) << "deleted: grey";
    EXPECT_EQ(fore(*m, 0, "artnr", *w), QColor(0, 0, 0));
    EXPECT_EQ(fore(*m, 2, "tcant_", *w), QColor(222, 111, 0)) << "cant differs from tcant_";
    EXPECT_EQ(fore(*m, 0, "tcant_", *w), QColor(0, 0, 0));
    EXPECT_EQ(w->recc(), 3);
    const int cant_col = w->kolumn1("cant") - 1;
    ASSERT_NE(w->spinner(cant_col), nullptr);
    EXPECT_EQ(w->spinner(cant_col)->steps().minimum, *rt::Decimal::parse("0.001"));
    EXPECT_EQ(w->spinner(w->kolumn1("pret") - 1), nullptr);
    EXPECT_NE(w->currency_combo(w->kolumn1("valuta") - 1), nullptr);

    ASSERT_EQ(w->boxes().size(), 1u);
    EXPECT_EQ(w->boxes()[0].title->text().toStdString(), "zero=1");
    // The box filters on the first click and shows all rows again on the second. Only the row with
    // cant 0 breaks the rule, so 3 rows become 1, then 3.
    QTest::mouseClick(w->boxes()[0].filter, Qt::LeftButton);
    EXPECT_EQ(m->rowCount(), 1) << "the rule's rows only";
    QTest::mouseClick(w->boxes()[0].filter, Qt::LeftButton);
    EXPECT_EQ(m->rowCount(), 3);
    checked = true;

    const int cant = w->kolumn1("cant") - 1;
    w->grd1().setCurrentIndex(m->index(0, cant));
    // The edit goes through the model into record 1 of traut, not into a copy held by the window;
    // that is why it is still there after Renunta.
    EXPECT_TRUE(m->setData(m->index(0, cant), "7", Qt::EditRole));
    QTest::mouseClick(w->cmg21().button(2), Qt::LeftButton);  // Renunta
  });
  g.DTBROW();
  EXPECT_TRUE(checked);
  EXPECT_EQ(headers, (std::vector<std::string>{"artnr", "denumire", "cant", "tcant_", "pret",
                                               "pftva", "valuta"}));
  rt::WorkArea* w = session_.area("traut");
  ASSERT_TRUE(w->go(1));
  EXPECT_EQ(w->value("cant")->number(), rt::Decimal(7)) << "Renunta keeps the edit";
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

// The receipt window's generator: the rules `new` and `ecb` over the ticks of the same names.
class ReceiptGen : public flows::FETRQRY {
 public:
  explicit ReceiptGen(flows::GenerationServices s) : FETRQRY(std::move(s), "rx2re") {
    use_errs = true;
    use_edbx = true;
    dtform_class = "cdetre";
  }
  // Each name serves as the rule's name, its text and the one logical field it reads, so v[0] is
  // the tick itself.
  void IERRORS() override {
    FETRQRY::IERRORS();
    for (const char* k : {"new", "ecb"}) {
      errors.add(k, 'w', k, {{k}, [](flows::RuleRow v) { return v[0].logical(); }});
    }
  }

 protected:
  std::unique_ptr<flows::GenerationAdapter> make_adapter() override { return nullptr; }
};

TEST_F(DetailWindowTest, TheReceiptWindowDrawsItsRulesAndKeepsCantFromALevelFourUser) {
  // The generator finds its table by the name traut, so the fixture's cursor must go before one
  // with the receipt's columns can take the name.
  ASSERT_TRUE(session_.close("traut"));
  ASSERT_TRUE(session_.create_cursor(
      "traut", "artnr N(8), denumire C(20), cant N(10,3), new L, ecb L, nr N(3), mcodbar C(13)"));
  // All three lines are of article 5. The first carries the tick new and the second ecb, so each
  // rule's colour can be seen alone; nr 1 makes a line bold as an article's first, nr 2 does not.
  struct Row {
    bool neu, ecb;
    int nr;
  } rows[] = {{true, false, 1}, {false, true, 2}, {false, false, 1}};
  for (const Row& r : rows) {
    ASSERT_TRUE(session_.insert_into("traut", {{"artnr", rt::Value::numeric(5)},
                                               {"cant", num("1")},
                                               {"new", rt::Value::logical(r.neu)},
                                               {"ecb", rt::Value::logical(r.ecb)},
                                               {"nr", rt::Value::numeric(r.nr)}}));
  }
  env_.user_level = 4;
  EXPECT_TRUE(shown<ReceiptGen>([&](DetailWindow& window) {
    DetailWindow* w = &window;
    grid::GridModel* m = w->model();
    auto writable = [&](const char* c) { return m->column(w->kolumn1(c) - 1).writable; };
    EXPECT_FALSE(writable("cant"));
    EXPECT_TRUE(writable("new"));
    EXPECT_TRUE(writable("ecb"));
    EXPECT_EQ(w->kolumn1("nr"), 0) << "nr gets no column";
    const QColor blue(0, 44, 144), orange(222, 111, 0), black(0, 0, 0);
    EXPECT_EQ(fore(*m, 0, "denumire", *w), blue) << "the rule new";
    EXPECT_EQ(fore(*m, 0, "artnr", *w), black) << "artnr keeps its colour";
    EXPECT_EQ(fore(*m, 1, "mcodbar", *w), orange) << "the rule ecb";
    EXPECT_EQ(fore(*m, 1, "denumire", *w), black);
    auto font = [&](int row, const char* c) {
      return m->data(m->index(row, w->kolumn1(c) - 1), Qt::FontRole).value<QFont>();
    };
    EXPECT_TRUE(font(0, "denumire").bold()) << "an article's first row";
    EXPECT_FALSE(font(1, "denumire").bold());
    EXPECT_TRUE(font(1, "denumire").italic()) << "its barcode must be added";
    EXPECT_FALSE(font(0, "denumire").italic());
  }));
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

// The cell editor the grid has open (a direct child of its viewport), or nullptr.
QLineEdit* cell_editor(DetailWindow& w) {
  // Found by type among the viewport's own children, so an editor nested in another cell control
  // is not taken. Look it up again after each edit, as an earlier pointer may belong to a closed
  // editor.
  return w.grd1().viewport()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

TEST_F(DetailWindowTest, TheColumnsShowAndTakeOnlyWhatTheirMasksHold) {
  EXPECT_TRUE(shown<Gen>([&](DetailWindow& window) {
    DetailWindow* w = &window;
    grid::GridModel* m = w->model();
    auto col = [&](const char* c) { return w->kolumn1(c) - 1; };
    auto shown = [&](int row, const char* c) {
      // Untrimmed: the picture's leading blanks would push the number out of its cell.
      return m->data(m->index(row, col(c)), Qt::DisplayRole).toString().toStdString();
    };
    // cant and tcant_ use one decimal, pret and pftva none; the read-only columns too.
    struct Mask {
      const char* column;
      const char* mask;
    } masks[] = {{"cant", "999999.9"},
                 {"tcant_", "999999.9"},
                 {"pret", "999999999"},
                 {"pftva", "999999999"},
                 {"artnr", ""}};
    // The whole digits come from the field's width, less the point and its decimals: N(10,3) gives
    // 10 - 1 - 3 = 6 nines, N(12,2) gives 9. The decimals come from the values: 1.5 needs one, so
    // cant gets 999999.9, while the prices of 2 need none.
    for (const Mask& k : masks) {
      EXPECT_EQ(m->column(col(k.column)).input_mask, k.mask) << k.column;
    }
    EXPECT_EQ(shown(0, "cant"), "1.5");
    EXPECT_EQ(shown(2, "tcant_"), "4.0") << "a whole value shows the decimal its column uses";
    EXPECT_EQ(shown(0, "pret"), "2");
    EXPECT_EQ(w->grd1().verticalHeader()->isVisibleTo(w), true) << "its deletion mark column";
    EXPECT_FALSE(w->button("CmdRefresh")->isVisibleTo(w));
    EXPECT_EQ(w->listname, "");

    // A whole price: the letter and the point refused as they are typed.
    const QModelIndex pret = m->index(0, col("pret"));
    w->grd1().setCurrentIndex(pret);
    // Called through the base class to reach QAbstractItemView's public edit with one argument,
    // whatever overloads the grid declares.
    static_cast<QAbstractItemView&>(w->grd1()).edit(pret);
    QLineEdit* edit = cell_editor(*w);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text().toStdString(), "2") << "the editor starts at the number";
    edit->selectAll();
    QTest::keyClicks(edit, "3a.5");
    EXPECT_EQ(edit->text().toStdString(), "35");
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::qWait(20);  // the grid commits the cell on its next turn
    EXPECT_EQ(m->value(0, col("pret")).number(), rt::Decimal(35));

    // The quantity's spinner switched off: its text cell takes one decimal.
    const QModelIndex cant = m->index(0, col("cant"));
    w->grd1().setCurrentIndex(cant);
    static_cast<QAbstractItemView&>(w->grd1()).edit(cant);
    auto* spn = w->grd1().viewport()->findChild<Spn*>("spn1");
    ASSERT_NE(spn, nullptr);
    // Shift+Down switches the spinner off and the cell goes on as a text cell, opened only at a
    // later turn of the event loop, hence the wait before looking for it.
    QTest::keyClick(spn, Qt::Key_Down, Qt::ShiftModifier);
    QTest::qWait(20);
    edit = cell_editor(*w);
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    // The mask 999999.9 has room for one decimal, so the 5 is refused when typed rather than
    // rounded: 2.7, not 2.8.
    QTest::keyClicks(edit, "2.75");
    EXPECT_EQ(edit->text().toStdString(), "2.7");
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::qWait(20);  // the grid commits the cell on its next turn
    EXPECT_EQ(m->value(0, col("cant")).number(), *rt::Decimal::parse("2.7"));
  }));
}

// cant starts at 1.5 under a mask of one decimal. One step of 0.01 makes 1.51, and the mask must
// grow to two decimals, or the cell would not show the value its record holds.
TEST_F(DetailWindowTest, ASpinnerSteppingPastTheMasksDecimalsWidensTheMask) {
  EXPECT_TRUE(shown<Gen>([&](DetailWindow& w) {
    grid::GridModel* m = w.model();
    const int cant = w.kolumn1("cant") - 1;
    ASSERT_EQ(m->column(cant).input_mask, "999999.9");
    const QModelIndex cell = m->index(0, cant);
    w.grd1().setCurrentIndex(cell);
    static_cast<QAbstractItemView&>(w.grd1()).edit(cell);
    auto* spn = w.grd1().viewport()->findChild<Spn*>("spn1");
    ASSERT_NE(spn, nullptr);
    spn->stepBy(1);  // by 0.01
    QTest::keyClick(spn, Qt::Key_Return);
    QTest::qWait(20);
    EXPECT_EQ(m->value(0, cant).number(), *rt::Decimal::parse("1.51"));
    EXPECT_EQ(m->column(cant).input_mask, "999999.99");
    EXPECT_EQ(m->data(cell, Qt::DisplayRole).toString().toStdString(), "1.51")
        << "not rounded to the mask it had";
  }));
}

TEST_F(DetailWindowTest, TheReceiptWindowsChrome) {
  ASSERT_TRUE(session_.close("traut"));
  ASSERT_TRUE(session_.create_cursor(
      "traut", "artnr N(8), denumire C(20), cant N(10,3), new L, ecb L, nr N(3), mcant N(11,3)"));
  // Quantities are whole and mcant is 0.25 on each line, so the masks below have 0 and 2 decimals.
  // mcant N(11,3) leaves 11 - 1 - 3 = 7 whole digits: 9999999.99.
  for (const char* q : {"1", "2", "4"}) {
    ASSERT_TRUE(session_.insert_into("traut", {{"artnr", rt::Value::numeric(5)},
                                               {"cant", num(q)},
                                               {"mcant", num("0.25")},
                                               {"nr", rt::Value::numeric(1)}}));
  }
  env_.user_level = 1;
  // These three fields make the list name below: rx, FE and 15 joined, then an underscore and the
  // date as year, month and day.
  auto source = [](ReceiptGen& g) {
    g.ft01 = "rx";
    g.fd01 = "FE";
    g.nd01 = 15;
  };
  EXPECT_TRUE(shown<ReceiptGen>(
      [&](DetailWindow& window) {
        DetailWindow* w = &window;
        EXPECT_EQ(w->help_topic, "Rec automata din rec.ext");
        EXPECT_TRUE(w->button("CmdRefresh")->isVisibleTo(w));
        EXPECT_TRUE(w->button("CmdRefresh")->isEnabled());
        EXPECT_TRUE(w->button("CmdSave")->isVisibleTo(w));
        EXPECT_FALSE(w->grd1().verticalHeader()->isVisibleTo(w)) << "no deletion mark column";
        EXPECT_FALSE(w->cmdnrg().isVisibleTo(w));
        EXPECT_EQ(w->cmg21().geometry().x() + w->cmg21().width(),
                  w->width() - DetailWindow::kButtonsRight);
        const rt::Date today = rt::Date::today();
        EXPECT_EQ(w->listname,
                  fmt::format("rxFE15_{:04}{:02}{:02}", today.year(), today.month(), today.day()));
        grid::GridModel* m = w->model();
        auto col = [&](const char* c) { return w->kolumn1(c) - 1; };
        EXPECT_TRUE(m->column(col("cant")).writable) << "level 1 edits the quantity";
        EXPECT_EQ(m->column(col("cant")).input_mask, "999999")
            << "kept from cant when created, given at the first activation";
        EXPECT_EQ(m->column(col("mcant")).input_mask, "9999999.99");

        // The current row on the highlighted back, following the cursor.
        auto back = [&](int row) {
          // A row that is not the current one has no background of its own, which gives an invalid
          // colour here.
          return m->data(m->index(row, col("artnr")), Qt::BackgroundRole).value<QColor>();
        };
        EXPECT_EQ(w->grd1().currentIndex().row(), 0);
        EXPECT_EQ(back(0), DetailWindow::highlight_colour());
        EXPECT_FALSE(back(1).isValid());
        w->grd1().setCurrentIndex(m->index(2, col("artnr")));
        EXPECT_EQ(back(2), DetailWindow::highlight_colour());
        EXPECT_FALSE(back(0).isValid());
      },
      std::function<void(ReceiptGen&)>(source)));
}

}  // namespace
}  // namespace ui

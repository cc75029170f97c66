/*
 * Drives the detail window through its real modal loop. Each test hands open a lambda; open builds
 * a program from two source lines, shows the window, runs the lambda while it is up and then
 * closes it. Edits go in through the grid model, mouse or keyboard, and most results are read back
 * from the work table traut by record number. Grid rows count from 0 and records from 1, so a
 * value typed on grid row 1 is looked for in record 2.
 */
#include "ui/flows/of2f/cdet1_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include "flows/of2f/test_of2f_firm.h"
#include "lib/values/text_helpers.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using flows::of2f::test::dec;

class Cdet1WindowTest : public flows::of2f::test::Of2fFirm {
 protected:
  void SetUp() override {
    Of2fFirm::SetUp();
    // Qt needs its application object before a widget is built, so this comes before a test opens
    // a window.
    ui::test::app();
    env_.messages = &firm.messages;
    env_.user_level = 1;  // the margins and sale prices shown and editable
  }
  // The window of the form's proposal, `act` run on it once it shows, then closed.
  void open(const char* fldo, const std::function<void(Cdet1Window&)>& act) {
    start(fldo);
    flows::of2f::Of2f p = program("EUR");
    const rt::Status st =
        p.sel(firm.state, source({{"10", "1234", "0", "100"}, {"20", "7", "2.46", "0"}}));
    // A fatal assertion leaves this helper alone; the calling test goes on after it without its
    // lambda having run.
    ASSERT_TRUE(st.is_ok()) << st.error().message;
    Cdet1WindowsQt windows(env_, firm.session, hosts_);
    // The lambda copies the pointer, not the text, so fldo has to outlive the windows object; the
    // callers pass string literals.
    windows.form = [fldo] { return std::string(fldo); };
    bool shown = false;
    // The hook has to be in place before show, which does not return until the window closes. The
    // flag shown is tested afterwards, so a window that does not open fails the test instead of
    // skipping the lambda silently.
    ui::test::when_modal_opens([&](QWidget& top) {
      auto* w = dynamic_cast<Cdet1Window*>(&top);
      ASSERT_NE(w, nullptr);
      shown = true;
      act(*w);
      // A failed ASSERT inside act returns from act alone, so this click is still reached and show
      // can return.
      w->ok_click();
    });
    windows.show(p, p.details_title(firm.state));
    EXPECT_TRUE(shown);
  }
  // A value typed into the cell of `caption` on grid row `row`, committed as the grid does.
  static void type(Cdet1Window& w, int row, const char* caption, const char* value) {
    grid::GridModel* m = w.model();
    const int col = w.column_of(caption);
    ASSERT_GE(col, 0) << caption;
    // The cell is made current before its value is set, as it is when a user types into it.
    w.grd1().setCurrentIndex(m->index(row, col));
    ASSERT_TRUE(m->set_value(row, col, rt::Value::numeric(dec(value))))
        << caption << ": " << m->last_error();
  }
  // Reads the stored value, not the displayed one, so rounding to the field's decimals shows in
  // the result. It takes a record number, not a grid row, and leaves the work table standing on
  // that record.
  rt::Decimal cell(int32_t recno, const char* field) {
    rt::WorkArea* t = firm.session.area("traut");
    EXPECT_TRUE(t->go(recno));
    return t->value(field)->number();
  }
  FormEnv env_;
  grid::HostRegistry hosts_;
};

TEST_F(Cdet1WindowTest, TheGfldColumnsAreLockedAndThePaletHeaderSwitchesTheQuantityMode) {
  open("OC", [&](Cdet1Window& w) {
    EXPECT_EQ(w.windowTitle().toStdString(),
              "DETALII OC-" + firm.state.doc.nrdo.to_string(0) + " Furnizor Unu SA");
    // The last column of gfld is cpalet, the ninth: the first nine stay at the left.
    EXPECT_EQ(w.column_of("cpalet"), 8);
    EXPECT_EQ(w.grd1().lockcolumns(), 9);
    EXPECT_GT(w.column_of("palet"), 8);
    // Both numbers are looked up once, before the header changes between cpalet and CPALET, so the
    // later checks do not depend on the caption of the moment.
    const int palet = w.column_of("palet"), cpalet = w.column_of("cpalet");
    ASSERT_GE(palet, 0);
    EXPECT_EQ(w.header_tip(palet), std::string(kPaletTip));
    grid::GridModel* m = w.model();
    auto header = [&] { return m->headerData(cpalet, Qt::Horizontal, Qt::DisplayRole).toString(); };
    // The window opens with the free mode off: lower-case header, cpalet writable, palet with a
    // back colour. The first double click reverses these and the second restores them.
    EXPECT_FALSE(w.cant_free());
    EXPECT_EQ(header(), "cpalet");
    EXPECT_TRUE(m->column(cpalet).writable);
    EXPECT_FALSE(m->column(palet).dynamic_backcolor.empty());  // lightened: pallet mode
    // The double click on the header of palet, as the user gives it.
    QHeaderView* h = w.grd1().horizontalHeader();
    // The middle of the palet section in viewport coordinates, because a header view gets its
    // mouse events through its viewport.
    const QPoint at(h->sectionViewportPosition(palet) + h->sectionSize(palet) / 2, h->height() / 2);
    QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(w.cant_free());
    EXPECT_EQ(header(), "CPALET");
    EXPECT_FALSE(m->column(cpalet).writable);
    EXPECT_TRUE(m->column(palet).dynamic_backcolor.empty());
    QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(w.cant_free());
    EXPECT_EQ(header(), "cpalet");
    // A double click on another header changes nothing.
    const int cantit = w.column_of("cantit");
    QTest::mouseDClick(h->viewport(), Qt::LeftButton, {},
                       QPoint(h->sectionViewportPosition(cantit) + 3, h->height() / 2));
    EXPECT_FALSE(w.cant_free());
  });
}

TEST_F(Cdet1WindowTest, ATypedQuantityFollowsThePalletsOrStaysFree) {
  // Rows by name: APA (20, no pallet size) first, BERE (10, pallet 100) second.
  open("OF", [&](Cdet1Window& w) {
    // 1234 / 100 = 12.34 pallets, kept as 12.3 at one decimal; the quantity is then set back to
    // 12.3 * 100 = 1230.
    type(w, 1, "cantit", "1234");
    EXPECT_EQ(cell(2, "cantit"), dec("1230"));
    EXPECT_EQ(cell(2, "cpalet"), dec("12.3"));
    // The quantity comes from the pallets as typed, 4.56 * 100 = 456, and not from the rounded 4.6
    // that is stored, which would give 460.
    type(w, 1, "cpalet", "4.56");
    EXPECT_EQ(cell(2, "cantit"), dec("456"));
    EXPECT_EQ(cell(2, "cpalet"), dec("4.6"));
    // Without a pallet size the typed quantity stays and so do the pallets.
    type(w, 0, "cantit", "9");
    EXPECT_EQ(cell(1, "cantit"), dec("9"));
    EXPECT_EQ(cell(1, "cpalet"), dec("2.5"));
    // In the free mode the quantity stays as typed, but the pallets still follow it: 1234 / 100 =
    // 12.34, stored as 12.3 in place of the earlier 4.6.
    w.set_cant_free(true);
    type(w, 1, "cantit", "1234");
    EXPECT_EQ(cell(2, "cantit"), dec("1234"));
    EXPECT_EQ(cell(2, "cpalet"), dec("12.3"));
  });
}

TEST_F(Cdet1WindowTest, OcPricesFollowATypedMarginAndACurrencyChangeKeepsTheLeiPrice) {
  open("OC", [&](Cdet1Window& w) {
    // The two prices imply a rate of about 4.977 lei for one EUR: 11.25 / 4.977 = 2.2604.
    type(w, 1, "adaos", "10");  // 12.50 less 10% = 11.25 lei = 2.26040 EUR
    EXPECT_EQ(cell(2, "pretlei"), dec("11.2500"));
    EXPECT_EQ(cell(2, "pftva"), dec("2.26040"));
    EXPECT_EQ(cell(2, "adaos"), dec("10.000"));
    // valutav is given the currency alone, so the row it works on has to be made current first.
    w.grd1().setCurrentIndex(w.model()->index(1, w.column_of("valuta")));
    w.valutav("USD");  // 11.25 / 4.3 = 2.61628
    EXPECT_EQ(cell(2, "pftva"), dec("2.61628"));
    EXPECT_EQ(cell(2, "pretlei"), dec("11.2500"));
  });
}

TEST_F(Cdet1WindowTest, TheSpinnersStartAtATenthAndTheSalePriceAtTwoHundredths) {
  // The width of a field counts its decimal point. N(9,5) leaves 9 - 5 - 1 = 3 integer digits, so
  // its largest step is 10^2 = 100 and its smallest 10^-5 = 0.00001; N(15,4) leaves 10, hence
  // 10^9.
  struct Case {
    const char* caption;
    const char* step;
    const char* largest;
    const char* smallest;
  };
  // The largest step is 10^(integer digits - 1) of the field, the smallest 10^(-decimals).
  const Case cases[] = {
      {"pftva", "0.1", "100", "0.00001"},      // N(9,5)
      {"cantit", "0.1", "10000000", "0.001"},  // as comanda, N(12,3)
      {"cpalet", "0.1", "1000", "0.1"},        // as xpalet, N(6,1)
      {"pretlei", "0.1", "10000000", "0.0001"}, {"adaos", "0.1", "1000", "0.001"},
      {"prva", "0.02", "1000000000", "0.0001"},  // as the articles' prva, N(15,4)
  };
  open("OC", [&](Cdet1Window& w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.caption);
      const Spn* spn = w.spinner(w.column_of(c.caption));
      ASSERT_NE(spn, nullptr);
      EXPECT_EQ(spn->steps().step, dec(c.step));
      EXPECT_EQ(spn->steps().maximum, dec(c.largest));
      EXPECT_EQ(spn->steps().minimum, dec(c.smallest));
    }
    EXPECT_EQ(w.spinner(w.column_of("denumire")), nullptr);
    // A cell's spinner takes its column's steps.
    grid::GridModel* m = w.model();
    const QModelIndex cell = m->index(0, w.column_of("prva"));
    w.grd1().setCurrentIndex(cell);
    // The cast selects the public one-argument edit of QAbstractItemView. The editor it opens is a
    // child of the viewport, which is why the search below starts there.
    static_cast<QAbstractItemView&>(w.grd1()).edit(cell);
    auto* editor = w.grd1().viewport()->findChild<Spn*>("spn1");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->steps().step, dec("0.02"));
  });
}

TEST_F(Cdet1WindowTest, EachEditableColumnIsReachableByItsCaptionAfterK) {
  struct Case {
    const char* fldo;
    std::vector<const char*> reached, not_reached;
  };
  const Case cases[] = {
      {"OC",
       {"pftva", "cantit", "cpalet", "valuta", "pretlei", "prva", "adaos"},
       {"denumire", "palet", "nmprva", "ada_grup"}},
      {"OF", {"pftva", "cantit", "cpalet"}, {"valuta", "denumire", "palet", "xpalet"}},
  };
  // Both passes use the same fixture, so start and program have to work again after the first
  // window has closed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fldo);
    open(c.fldo, [&](Cdet1Window& w) {
      for (const char* caption : c.reached) {
        // The prefix works in either case. A column that cannot be reached gives -1, as denumire
        // does, and valuta on the OF form though it is reached on OC.
        EXPECT_EQ(w.kcolumn(std::string("k") + caption), w.column_of(caption)) << caption;
        EXPECT_GE(w.kcolumn(std::string("K") + caption), 0) << caption;
      }
      for (const char* caption : c.not_reached)
        EXPECT_EQ(w.kcolumn(std::string("k") + caption), -1) << caption;
    });
  }
}

TEST_F(Cdet1WindowTest, ACurrencyChosenInTheCellsComboRunsValutavOfOf2f) {
  open("OC", [&](Cdet1Window& w) {
    const int col = w.column_of("valuta");
    ASSERT_GE(col, 0);
    ASSERT_NE(w.currency_combo(col), nullptr);
    // The combo names its host and the registry holds the procedure under that same name; the two
    // have to agree for a choice to reach valutav.
    EXPECT_EQ(w.currency_combo(col)->hostproc, "of2f_");
    EXPECT_TRUE(hosts_.has("of2f_", "valutav"));
    type(w, 1, "adaos", "10");  // 11.25 lei = 2.26040 EUR
    ASSERT_EQ(cell(2, "pftva"), dec("2.26040"));
    // The cell edited with its combo as the user does: "usd" typed, Enter.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QModelIndex at = w.model()->index(1, col);
    w.grd1().setCurrentIndex(at);
    static_cast<QAbstractItemView&>(w.grd1()).edit(at);
    auto* cmb = w.grd1().viewport()->findChild<grid::CmbValuta*>("cmb1");
    ASSERT_NE(cmb, nullptr);
    // Selecting the old text first makes the typed letters replace it instead of being added to
    // it.
    cmb->lineEdit()->selectAll();
    QTest::keyClicks(cmb->lineEdit(), "usd");
    QTest::keyClick(cmb->lineEdit(), Qt::Key_Return);
    rt::WorkArea* t = firm.session.area("traut");
    ASSERT_TRUE(t->go(2));
    // The text is trimmed before the comparison; the lower-case "usd" that was typed is stored as
    // "USD".
    EXPECT_EQ(lib::trimmed(t->value("valuta")->text()), "USD");
    EXPECT_EQ(cell(2, "pftva"), dec("2.61628"));  // 11.25 / 4.3
    EXPECT_EQ(cell(2, "pretlei"), dec("11.2500"));
  });
}

}  // namespace
}  // namespace ui

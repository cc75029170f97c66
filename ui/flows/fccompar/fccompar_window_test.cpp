#include "ui/flows/fccompar/fccompar_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "flows/fccompar/test_comparison_chain.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/grid_widget/cmb_valuta.h"
#include "ui/grid/windows/clip_paste_window.h"

namespace ui {
namespace {

class FccomparWindowTest : public flows::fccompar::test::ComparisonChain {
 protected:
  void SetUp() override {
    ComparisonChain::SetUp();
    ui::test::app();
    env_.messages = &messages_;
    env_.user_level = 2;
  }
  // Shows the comparison of the fixture's chain and runs `check` on its window, which is left
  // with "Ok" (true) or "Renunta"; whether the window was confirmed.
  bool with_window(flows::fccompar::Comparison& c, bool ok,
                   const std::function<void(FccomparWindow&)>& check) {
    FccomparWindowQt windows(env_, session_, hosts_);
    windows.ppath = ppath_;
    windows.pdf_path = pdf_path_;
    bool checked = false;
    ui::test::when_modal_opens([&](QWidget& top) {
      auto* w = dynamic_cast<FccomparWindow*>(&top);
      ASSERT_NE(w, nullptr);
      struct Leave {
        FccomparWindow* w;
        bool ok;
        ~Leave() { QTest::mouseClick(w->cmg21().button(ok ? 1 : 2), Qt::LeftButton); }
      } leave{w, ok};
      check(*w);
      checked = true;
    });
    const bool confirmed = windows.show(c);
    EXPECT_TRUE(checked);
    return confirmed;
  }
  // The text a cell shows, without blanks around it.
  static std::string shown(FccomparWindow& w, int row, std::string_view field) {
    grid::GridModel* m = w.model();
    const int col = w.column_of(field);
    EXPECT_GE(col, 0) << field;
    return lib::trimmed(m->data(m->index(row, col), Qt::DisplayRole).toString().toStdString());
  }
  // The back colour of a cell.
  static QColor background(grid::GridModel* m, int row, int col) {
    const QVariant v = m->data(m->index(row, col), Qt::BackgroundRole);
    return v.canConvert<QBrush>() ? v.value<QBrush>().color() : v.value<QColor>();
  }
  FormEnv env_;
  grid::HostRegistry hosts_;
  std::string ppath_, pdf_path_;
};

TEST_F(FccomparWindowTest, TheGroupsLookAndOkConfirms) {
  flows::fccompar::Comparison c(session_, messages_, nullptr, dir_.path().string() + "/");
  ASSERT_TRUE(load(c));
  c.set_price(1, 1, *rt::Decimal::parse("0.1"));  // 0.43 lei: Doi is cheaper on both rows
  ASSERT_TRUE(c.save());                          // Doi gets an order, Unu none
  c.toggle_mark(0, 1);
  // Whatever is found, the window is left with "Ok".
  const bool confirmed = with_window(c, true, [&](FccomparWindow& win) {
    FccomparWindow* w = &win;
    EXPECT_EQ(w->windowTitle().toStdString(), "COMPARARE OFERTE");
    grid::GridModel* m = w->model();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(w->grd1().lockcolumns(), 6);
    const int unu = w->column_of("furni_c"), doi = w->column_of("furn2_c");
    ASSERT_GE(unu, 0);
    ASSERT_GE(doi, 0);
    auto italic = [&](int col) {
      return m->data(m->index(0, col), Qt::FontRole).value<QFont>().italic();
    };
    EXPECT_TRUE(italic(unu)) << "a supplier without an order";
    EXPECT_FALSE(italic(doi));
    auto back = [&](int row, int col) { return background(m, row, col); };
    EXPECT_EQ(back(0, doi), QColor(248, 248, 248)) << "the marked cell";
    EXPECT_NE(back(1, doi), QColor(248, 248, 248));
    // Unmarked quantity cells are lighter than the grid, by 20 in each component (at most 255).
    const struct {
      QColor grid, quantity;
    } lighter[] = {{QColor(200, 190, 100), QColor(220, 210, 120)},
                   {QColor(250, 236, 0), QColor(255, 255, 20)}};
    for (const auto& k : lighter) {
      QPalette pal = w->grd1().palette();
      pal.setColor(QPalette::Base, k.grid);
      w->grd1().setPalette(pal);
      w->set_decimals(c.decimals());  // the drawing rules again
      m = w->model();
      EXPECT_EQ(back(1, doi), k.quantity) << k.grid.name().toStdString();
      EXPECT_EQ(back(1, unu), k.quantity) << k.grid.name().toStdString();
      EXPECT_EQ(back(0, doi), QColor(248, 248, 248)) << "the marked cell";
    }
    EXPECT_EQ(w->header_tip(doi), "fcCD      1");
  });
  EXPECT_TRUE(confirmed);
  EXPECT_FALSE(session_.used(FccomparWindow::kCursor)) << "the grid cursor is closed";
}

TEST_F(FccomparWindowTest, APriceHeaderDoubleClickCyclesTheDecimalsKeepingTheRow) {
  flows::fccompar::Comparison c(session_, messages_, nullptr, dir_.path().string() + "/");
  ASSERT_TRUE(load(c));
  with_window(c, false, [&](FccomparWindow& w) {
    grid::GridModel* m = w.model();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(shown(w, 0, "furni_p"), "1.50000");
    // A price typed and not saved is read again as stored after the change.
    ASSERT_TRUE(m->set_value(0, w.column_of("furni_p"), rt::Value::numeric(rt::Decimal(3))));
    ASSERT_TRUE(session_.area(FccomparWindow::kCursor)->go(2));
    w.grd1().sync_to_pointer();
    QHeaderView* h = w.grd1().horizontalHeader();
    const int col = w.column_of("furni_p");
    struct Step {
      int decimals;
      const char *price, *lei, *piulita_lei;
    };
    // 1.5 EUR at 4.977 = 7.4655 lei; Piulita 0.2 EUR = 0.9954 lei.
    for (const Step& st : {Step{2, "1.50", "7.47", "1.00"}, Step{3, "1.500", "7.466", "0.995"},
                           Step{0, "2", "10", "0"}, Step{1, "1.5", "7.5", "1.0"}}) {
      QTest::mouseDClick(h->viewport(), Qt::LeftButton, {},
                         QPoint(h->sectionViewportPosition(col) + 5, h->height() / 2));
      EXPECT_EQ(c.decimals(), st.decimals);
      EXPECT_EQ(shown(w, 0, "furni_p"), st.price) << st.decimals;
      EXPECT_EQ(shown(w, 0, "FURNI_L"), st.lei) << st.decimals;
      EXPECT_EQ(shown(w, 1, "FURNI_L"), st.piulita_lei) << st.decimals;
      EXPECT_EQ(session_.area(FccomparWindow::kCursor)->recno(), 2) << "the row kept";
    }
    // A double click on another header changes nothing.
    QTest::mouseDClick(
        h->viewport(), Qt::LeftButton, {},
        QPoint(h->sectionViewportPosition(w.column_of("furni_c")) + 5, h->height() / 2));
    EXPECT_EQ(c.decimals(), 1);
  });
}

TEST_F(FccomparWindowTest, ARightClickOnAPriceCellPastesTheClipboardDownTheColumn) {
  flows::fccompar::Comparison c(session_, messages_, nullptr, dir_.path().string() + "/");
  ASSERT_TRUE(load(c));
  // Three lines for the two rows: the paste stops at the last row.
  QGuiApplication::clipboard()->setText("1.25\r\n0.1\r\n9\r\n");
  std::string title;
  with_window(c, true, [&](FccomparWindow& w) {
    const int col = w.column_of("furn2_p");
    ui::test::when_modal_opens([&](QWidget& top) {
      auto* clp = dynamic_cast<grid::FgwClp*>(&top);
      ASSERT_NE(clp, nullptr);
      title = clp->tba().text().toStdString();
      // Offered first: the computed column of the values / 1000; the clerk takes the
      // clipboard's own.
      EXPECT_EQ(clp->clp().captions(), (std::vector<std::string>{"f1", "F1/1000"}));
      EXPECT_EQ(clp->clp().inscolumn(), 2);
      ASSERT_TRUE(clp->set_inscolumn(1));
      clp->cmg21().button(1)->click();
    });
    ASSERT_TRUE(session_.area(FccomparWindow::kCursor)->go(1));
    w.grd1().sync_to_pointer();
    w.grd1().setCurrentIndex(w.model()->index(0, col));
    QTest::mouseClick(w.grd1().viewport(), Qt::RightButton);
    QTest::qWait(50);
    EXPECT_EQ(shown(w, 0, "furn2_p"), "1.25000");
    EXPECT_EQ(shown(w, 1, "furn2_p"), "0.10000");
    // Each value went through the cell check: the prices in lei and the quantities follow.
    EXPECT_EQ(shown(w, 0, "FURN2_L"), "5.37500");  // 1.25 USD at 4.3
    EXPECT_EQ(shown(w, 1, "FURN2_L"), "0.43000");
    EXPECT_EQ(shown(w, 1, "furn2_c"), "3");
  });
  EXPECT_EQ(title, "[?] Umpleti [FURN2_P] cu:");
  ASSERT_EQ(c.rows().size(), 2u);
  EXPECT_EQ(c.rows()[0].cells[1].price.to_string(2), "1.25");
  EXPECT_EQ(c.rows()[1].cells[1].price.to_string(2), "0.10");
  EXPECT_EQ(c.rows()[1].cells[1].quantity.to_string(0), "3");
}

TEST_F(FccomparWindowTest, TheBoxCountIsBlankAtZeroAndTheArticleColumnsDarker) {
  ASSERT_TRUE(session_.area("fma")->go(1));
  ASSERT_TRUE(session_.area("fma")->replace({{"cutie", rt::Value::numeric(rt::Decimal(12))}}));
  flows::fccompar::Comparison c(session_, messages_, nullptr, dir_.path().string() + "/");
  ASSERT_TRUE(load(c));
  with_window(c, false, [&](FccomparWindow& w) {
    grid::GridModel* m = w.model();
    int cutie = -1;
    for (int i = 0; i < m->columns(); ++i)
      if (m->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString().toLower() == "cutie")
        cutie = i;
    ASSERT_GE(cutie, 0);
    auto text = [&](int row) {
      return lib::trimmed(m->data(m->index(row, cutie), Qt::DisplayRole).toString().toStdString());
    };
    EXPECT_EQ(text(0), "12");
    EXPECT_EQ(text(1), "") << "0 shows nothing";
    auto back = [&](int col) { return background(m, 0, col); };
    EXPECT_EQ(back(cutie), QColor(224, 224, 224));
    EXPECT_EQ(back(w.column_of("dema")), QColor(224, 224, 224));
    EXPECT_EQ(back(w.column_of("unma")), QColor(224, 224, 224));
    EXPECT_NE(back(w.column_of("cant")), QColor(224, 224, 224));
  });
}

TEST_F(FccomparWindowTest, TheXlsBoxExportsTheGridOnOkAndARightClickKeepsIt) {
  namespace fs = std::filesystem;
  ppath_ = dir_.path().string() + "/";
  pdf_path_ = (dir_.path() / "pdf").string();  // no separator at the end
  fs::create_directories(pdf_path_);
  // The tables' files are named in lower case on disk, and so is the sheet.
  const fs::path file = dir_.path() / "pdf" / "cm1.xls";
  flows::fccompar::Comparison c(session_, messages_, nullptr, dir_.path().string() + "/");
  ASSERT_TRUE(load(c));
  struct Case {
    const char* what;
    bool tick, keep, ok, written;
  };
  // The file of an earlier case is removed before each: only the case's own answer counts.
  for (const Case& k : {Case{"left unticked", false, false, true, false},
                        Case{"ticked, then Renunta", true, false, false, false},
                        Case{"ticked, Ok", true, false, true, true},
                        Case{"ticked and kept by a right click", true, true, true, true},
                        Case{"opened ticked from the settings file", false, false, true, true}}) {
    fs::remove(file);
    with_window(c, k.ok, [&](FccomparWindow& w) {
      EXPECT_EQ(w.chkxls().toolTip().toStdString(),
                "export in Excel (memoreaza cu click dreapta )");
      if (k.tick) QTest::mouseClick(&w.chkxls(), Qt::LeftButton);
      if (k.keep) {
        QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(2, 2),
                                w.chkxls().mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(&w.chkxls(), &right);
        EXPECT_TRUE(fs::exists(dir_.path() / "ps_br_fc_comp.xml")) << k.what;
      }
      EXPECT_TRUE(w.chkxls().isChecked() || !k.written) << k.what;
    });
    EXPECT_EQ(fs::exists(file), k.written) << k.what;
  }
  EXPECT_GT(fs::file_size(file), 0u);
}

TEST_F(FccomparWindowTest, TheRefreshButtonSavesOnItsFirstPressAndSwitchesTheView) {
  flows::fccompar::Comparison c(session_, messages_, nullptr, dir_.path().string() + "/");
  ASSERT_TRUE(load(c));
  // Surub goes to Doi (6.88 lei against 7.4655), Piulita to Unu (0.9954 lei against 1.29).
  const bool confirmed = with_window(c, false, [&](FccomparWindow& w) {
    QToolButton* r = w.button("CmdRefresh");
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->isVisibleTo(&w));
    EXPECT_EQ(r->toolTip().toStdString(), "Schimbare ecran");
    EXPECT_TRUE(lines("CD").empty());
    QTest::mouseClick(r, Qt::LeftButton);
    EXPECT_TRUE(w.saved_once());
    EXPECT_TRUE(w.lview());
    EXPECT_TRUE(w.maximized()) << "the wide view";
    const std::vector<std::string> saved = lines("CD");
    EXPECT_EQ(saved, (std::vector<std::string>{"1 2 3 0.20", "2 1 10 1.60"}));
    // The second press saves no more: an edit stays in the grid only.
    c.toggle_mark(0, 1);
    c.set_quantity(0, 1, rt::Decimal(4));
    QTest::mouseClick(r, Qt::LeftButton);
    EXPECT_FALSE(w.lview());
    EXPECT_FALSE(w.maximized()) << "the normal view again";
    EXPECT_EQ(lines("CD"), saved);
  });
  EXPECT_FALSE(confirmed);
  // Left with "Renunta": what the press saved stays.
  EXPECT_EQ(lines("CD"), (std::vector<std::string>{"1 2 3 0.20", "2 1 10 1.60"}));
}

// Where a cell's text starts, in pixels from the cell's left edge, as the view shows it (the
// locked columns' pane over it included): the first column of dark pixels inside the cell's
// borders; -1 when the cell shows nothing.
int ink_from_left(QTableView& view, const QModelIndex& at) {
  view.scrollTo(at);
  const QRect shown = view.visualRect(at).adjusted(2, 2, -2, -2);
  const QRect cell(view.viewport()->mapTo(&view, shown.topLeft()), shown.size());
  const QImage shot = view.grab().toImage();
  for (int x = cell.left(); x <= std::min(cell.right(), shot.width() - 1); ++x) {
    for (int y = cell.top(); y <= std::min(cell.bottom(), shot.height() - 1); ++y) {
      if (QColor(shot.pixel(x, y)).lightness() < 80) return x - cell.left();
    }
  }
  return -1;
}

TEST_F(FccomparWindowTest, TheWideViewSplitsTheGridAndAlignsEveryColumnLeft) {
  flows::fccompar::Comparison c(session_, messages_, nullptr, dir_.path().string() + "/");
  ASSERT_TRUE(load(c));
  with_window(c, false, [&](FccomparWindow& w) {
    QToolButton* r = w.button("CmdRefresh");
    ASSERT_NE(r, nullptr);
    const int cant = w.column_of("cant");
    const QModelIndex number = w.model()->index(0, cant);
    QTest::qWait(20);
    const int narrow_ink = ink_from_left(*w.grd1().findChild<QTableView*>("locked"), number);
    ASSERT_GE(narrow_ink, 0);
    EXPECT_GT(narrow_ink, w.grd1().columnWidth(cant) / 2) << "a number at the right";
    EXPECT_EQ(w.left_pane(), nullptr);

    QTest::mouseClick(r, Qt::LeftButton);
    QTest::qWait(20);
    ASSERT_TRUE(w.maximized());
    QTableView* left = w.left_pane();
    ASSERT_NE(left, nullptr) << "the wide view splits the grid";
    EXPECT_TRUE(left->isVisible());
    EXPECT_EQ(left->width(), FccomparWindow::kLeftPane);
    EXPECT_EQ(left->model(), w.grd1().model()) << "the same rows";
    EXPECT_GE(w.grd1().x(), left->geometry().right()) << "side by side";
    EXPECT_EQ(w.grd1().geometry().right(), w.width() - 1);
    // The grid's locked columns (the offer line's six) are a pane of their own over it.
    auto* locked = w.grd1().findChild<QTableView*>("locked");
    ASSERT_NE(locked, nullptr);
    for (QTableView* view : {locked, left}) {
      const int ink = ink_from_left(*view, view->model()->index(0, cant));
      EXPECT_GE(ink, 0) << "the number shown";
      EXPECT_LT(ink, 6) << "the number at the left";
    }

    // A row chosen in the pane is the grid's current row, and an edit there goes through the
    // cell check into the comparison as one typed into the grid.
    const int price = w.column_of("furn2_p");
    const QModelIndex at = left->model()->index(1, price);
    left->setCurrentIndex(at);
    EXPECT_EQ(w.grd1().currentIndex().row(), 1);
    EXPECT_EQ(session_.area(FccomparWindow::kCursor)->recno(), 2);
    static_cast<QAbstractItemView*>(left)->edit(at);
    auto* edit = left->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, "0.1");
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::qWait(20);
    EXPECT_EQ(c.rows()[1].cells[1].price.to_string(2), "0.10");
    EXPECT_EQ(shown(w, 1, "FURN2_L"), "0.43000") << "0.1 USD at 4.3";
    // And the grid's own edit shows in the pane: the same record.
    w.grd1().setCurrentIndex(w.model()->index(0, price));
    EXPECT_EQ(left->currentIndex().row(), 0);

    QTest::mouseClick(r, Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_FALSE(w.maximized());
    EXPECT_EQ(w.left_pane(), nullptr) << "the split is gone";
    EXPECT_EQ(w.grd1().x(), 0);
    EXPECT_EQ(w.grd1().width(), w.width());
    EXPECT_GT(ink_from_left(*locked, number), w.grd1().columnWidth(cant) / 2)
        << "the number at the right again";
    EXPECT_GT(ink_from_left(w.grd1(), number), w.grd1().columnWidth(cant) / 2);
  });
}

TEST_F(FccomparWindowTest, ACurrencyCellIsChosenFromTheListAndMovesThePriceInLei) {
  flows::fccompar::Comparison c(session_, messages_, nullptr, dir_.path().string() + "/");
  ASSERT_TRUE(load(c));
  with_window(c, false, [&](FccomparWindow& w) {
    const int col = w.column_of("furni_v");
    ASSERT_NE(w.currency_combo(col), nullptr);
    EXPECT_EQ(w.currency_combo(w.column_of("furni_p")), nullptr);
    const QModelIndex at = w.model()->index(0, col);
    w.grd1().setCurrentIndex(at);
    static_cast<QAbstractItemView&>(w.grd1()).edit(at);
    auto* cmb = dynamic_cast<grid::CmbValuta*>(w.grd1().indexWidget(at));
    if (cmb == nullptr) cmb = w.grd1().viewport()->findChild<grid::CmbValuta*>("cmb1");
    ASSERT_NE(cmb, nullptr) << "the cell is edited with the currency list";
    EXPECT_EQ(cmb->value().text(), "EUR");
    cmb->set_value(rt::Value::character("USD"));
    w.grd1().itemDelegateForColumn(col)->setModelData(cmb, w.model(), at);
    QTest::qWait(20);
    // 1.5 USD at 4.3: 6.45 lei, below Doi's 6.88: Surub goes to Unu.
    EXPECT_EQ(shown(w, 0, "FURNI_L"), "6.45000");
    EXPECT_EQ(shown(w, 0, "furni_c"), "10");
    EXPECT_EQ(c.rows()[0].cells[0].currency, "USD");
  });
}

TEST_F(FccomparWindowTest, AColumnOfNoDocumentTellsHowToLockTheColumnsUpToIt) {
  flows::fccompar::Comparison c(session_, messages_, nullptr, dir_.path().string() + "/");
  ASSERT_TRUE(load(c));
  with_window(c, false, [&](FccomparWindow& w) {
    const std::string lock = "ctrl+click dreapta sau ctrl+dreapta: blocare coloana";
    for (const char* f : {"dema", "cant", "tcant", "FURNI_L"})
      EXPECT_EQ(w.header_tip(w.column_of(f)), lock) << f;
    EXPECT_EQ(w.header_tip(w.column_of("furni_p")), "fcOF      1") << "the offer's key";
    QHeaderView* h = w.grd1().horizontalHeader();
    const int col = w.column_of("furni_p");
    const QPoint at(h->sectionViewportPosition(col) + 5, h->height() / 2);
    EXPECT_EQ(w.grd1().lockcolumns(), 6);
    QTest::mouseClick(h->viewport(), Qt::RightButton, Qt::ControlModifier, at);
    EXPECT_EQ(w.grd1().lockcolumns(), col + 1);
    QTest::mouseClick(h->viewport(), Qt::RightButton, Qt::ControlModifier, at);
    EXPECT_EQ(w.grd1().lockcolumns(), 0);
  });
}

}  // namespace
}  // namespace ui

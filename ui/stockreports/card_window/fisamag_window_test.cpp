#include "ui/stockreports/card_window/fisamag_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTest>
#include <QTimer>

#include "lib/messages/scripted_messages.h"
#include "stockreports/card_window/fisamag_settings.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/stockreports/card_lookups/card_lookup_test_support.h"
#include "ui/stockreports/card_window/articles_conf_dialog.h"
#include "ui/stockreports/card_window/articles_query_cases.h"
#include "ui/stockreports/card_window/movements_conf_dialog.h"

namespace stockui {
namespace {

// The list firm on local tables, open as the stock card opens them; the window offscreen.
class FisamagWindowTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    tst::TempDirTest::SetUp();
    ui::test::app();
    test::open_articles_firm(session_, dir().string());
    rt::UseOptions o;
    o.alias = "fma";
    o.in = 0;
    o.order = "artnr";
    o.again = true;
    ASSERT_TRUE(session_.use(trans::test::table_path(dir().string(), "fismat"), o));
  }

  std::unique_ptr<FisamagWindow> open() {
    FisamagWindowArgs a;
    a.env.messages = &messages_;
    a.env.user_level = 1;
    a.session = &session_;
    a.codart = false;
    a.query_folder = dir();
    a.print.rpath = dir().string() + "/";
    a.report = report_;
    auto w = std::make_unique<FisamagWindow>(std::move(a));
    w->show();
    QApplication::processEvents();
    QApplication::processEvents();
    return w;
  }

  std::vector<std::string> names() { return test::rows_of(session_, "_pgfg1"); }

  rt::Session session_;
  lib::ScriptedMessages messages_;
  output::ReportRun report_;  // the windows opened get it as their report runner
};

TEST_F(FisamagWindowTest, OpensOnTheStockRowsAndCtrlEnterStepsTheLevels) {
  auto w = open();
  EXPECT_EQ(w->windowTitle().toStdString(), "FISA MAGAZIE");
  EXPECT_EQ(w->state().pg1mode, 0);
  ASSERT_NE(w->articles().grid_model(), nullptr);
  const size_t detail = w->articles().grid_model()->rowCount();
  EXPECT_GT(detail, 10u);
  w->articles().setFocus();
  for (int mode : {1, 2, 3, 0}) {
    QTest::keyClick(&w->articles(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(w->state().pg1mode, mode);
  }
  EXPECT_EQ(static_cast<size_t>(w->articles().grid_model()->rowCount()), detail);
}

TEST_F(FisamagWindowTest, CtrlEnterFromTheNamesLevelKeepsTheSelectedArticle) {
  auto w = open();
  w->state().set_pg1mode(3);
  ASSERT_TRUE(w->find_name("BOLT", "B"));
  w->frefresh(false);
  EXPECT_EQ(w->state().artnr, 111);
  w->articles().setFocus();
  QTest::keyClick(&w->articles(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(w->state().pg1mode, 0);
  EXPECT_EQ(w->state().artnr, 111);
  EXPECT_EQ(w->current_row().dema, "BOLT");
  EXPECT_EQ(w->current_row().cath, "B");
}

TEST_F(FisamagWindowTest, ARightClickOnATickDoesNothingWhileAFilterIsOn) {
  auto w = open();
  auto* tick = static_cast<ui::Ctbk1&>(w->box(stock::CardField::kGrupa)).chk1;
  auto right_click = [&] {
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), tick->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(tick, &e);
  };
  right_click();
  EXPECT_EQ(w->state().flt_mode, 2);
  right_click();
  EXPECT_EQ(w->state().flt_mode, 1);
  tick->setChecked(true);
  EXPECT_TRUE(w->state().ntg);
  right_click();
  EXPECT_EQ(w->state().flt_mode, 1);
}

TEST_F(FisamagWindowTest, ACodeTypedInLowerCaseIsTakenInUpperCase) {
  auto w = open();
  grid::Tbk* code = w->box(stock::CardField::kCodart).tb1;
  code->setFocus();
  QTest::keyClicks(code, "ab1");
  QApplication::processEvents();
  EXPECT_EQ(code->text().toStdString(), "AB1");
}

// The name box holds the name's whole width: after a short name was picked, a longer text
// typed over it is not cut to the short one's length.
TEST_F(FisamagWindowTest, ALongerNameTypedOverAShortOneIsKeptWhole) {
  auto w = open();
  grid::Ctbk& box = w->box(stock::CardField::kDema);
  box.set_mode(2);
  box.tb1->setText("CUI");
  box.tb1->right_click();
  QApplication::processEvents();
  (void)session_.select("_frmgkdc");
  w->lookup(stock::CardField::kDema).cmdclose();
  QApplication::processEvents();
  ASSERT_EQ(w->state().dema, "CUI");
  box.tb1->setFocus();
  box.tb1->selectAll();
  QTest::keyClicks(box.tb1, "SCANDURA BRAD");
  EXPECT_EQ(box.tb1->text().trimmed().toStdString(), "SCANDURA BRAD");
}

TEST_F(FisamagWindowTest, PickingTheNameAlreadySelectedDoesNotRebuild) {
  auto w = open();
  w->state().pick_name("BOLT", "A", 110, "");
  w->state().lookup_closed(stock::CardField::kDema);
  static_cast<ui::Ctbk1&>(w->box(stock::CardField::kDema)).chk1->setChecked(true);
  const int runs = w->articles_runs();
  CardLookupForm& names = w->lookup(stock::CardField::kDema);
  w->box(stock::CardField::kDema).tb1->right_click();
  QApplication::processEvents();
  ASSERT_TRUE(ui::test::show_active(names));
  ASSERT_NE(names.model(), nullptr);
  rt::WorkArea* list = session_.area("_frmgkdc");
  ASSERT_NE(list, nullptr);
  bool found = false;
  for (uint32_t r = 1; r <= list->reccount() && !found; ++r) {
    ASSERT_TRUE(list->go(r));
    found = test::cell(*list, "dema") == "BOLT" && test::cell(*list, "cath") == "A";
  }
  ASSERT_TRUE(found);
  (void)session_.select("_frmgkdc");
  names.cmdclose();
  QApplication::processEvents();
  EXPECT_EQ(w->articles_runs(), runs);
  EXPECT_EQ(w->current_row().dema, "BOLT");
  EXPECT_FALSE(w->state().torefresh);
}

TEST_F(FisamagWindowTest, ClosingAndReopeningRestoresTheColumnLayout) {
  const std::string userdir = dir().string() + "/";
  auto open_in = [&] {
    FisamagWindowArgs a;
    a.env.messages = &messages_;
    a.session = &session_;
    a.codart = false;
    a.query_folder = dir();
    a.userdir = userdir;
    auto w = std::make_unique<FisamagWindow>(std::move(a));
    w->show();
    QApplication::processEvents();
    return w;
  };
  {
    auto w = open_in();
    w->articles().setColumnWidth(0, 321);
    w->articles().horizontalHeader()->moveSection(2, 0);  // PretGest first
    w->close();
  }
  auto w = open_in();
  EXPECT_EQ(w->articles().columnWidth(0), 321);
  EXPECT_EQ(w->articles().horizontalHeader()->visualIndex(2), 0);
}

// The lookups keep their column layout too: a width set in the names list comes back with
// the list of the next card; without a user folder nothing is kept.
TEST_F(FisamagWindowTest, ClosingKeepsTheLookupsLayoutForTheNextCard) {
  auto open_in = [&](const std::string& userdir) {
    FisamagWindowArgs a;
    a.env.messages = &messages_;
    a.session = &session_;
    a.codart = false;
    a.query_folder = dir();
    a.userdir = userdir;
    auto w = std::make_unique<FisamagWindow>(std::move(a));
    w->show();
    QApplication::processEvents();
    return w;
  };
  auto names_width = [&](FisamagWindow& w) {
    w.box(stock::CardField::kDema).tb1->setText("");
    w.box(stock::CardField::kDema).tb1->right_click();
    QApplication::processEvents();
    const int width = w.lookup(stock::CardField::kDema).grd1().columnWidth(0);
    w.lookup(stock::CardField::kDema).hide();
    return width;
  };
  const std::string userdir = dir().string() + "/";
  for (const std::string& folder : {std::string(), userdir}) {
    {
      auto w = open_in(folder);
      (void)names_width(*w);
      w->lookup(stock::CardField::kDema).grd1().setColumnWidth(0, 173);
      w->close();
    }
    auto w = open_in(folder);
    if (folder.empty()) {
      EXPECT_NE(names_width(*w), 173) << "no user folder: nothing kept";
    } else {
      EXPECT_EQ(names_width(*w), 173);
    }
    w->close();
  }
}

TEST_F(FisamagWindowTest, TheArticleStandsOncePerArticleInTheDetail) {
  auto w = open();
  rt::WorkArea* c = session_.area("_pgfg1");
  ASSERT_NE(c, nullptr);
  std::vector<std::string> marks;
  for (uint32_t r = 1; r <= c->reccount(); ++r) {
    ASSERT_TRUE(c->go(r));
    if (test::cell(*c, "artnr") == "110") marks.push_back(test::cell(*c, "rep"));
  }
  EXPECT_EQ(marks, (std::vector<std::string>{"0", "1"}));
}

TEST_F(FisamagWindowTest, TheGroupedListIsIndexedOnceByNameAndFoundThere) {
  auto w = open();
  w->state().set_pg1mode(2);
  auto indexings = [&] {
    int n = 0;
    for (const auto& m : messages_.shown()) n += m.text == "Indexare... (1)";
    return n;
  };
  EXPECT_TRUE(w->pgf1_index(stock::CardField::kDema, false));
  EXPECT_TRUE(w->pgf1_index(stock::CardField::kDema, false));
  EXPECT_EQ(indexings(), 1);
  ASSERT_TRUE(w->find_name("bolt", "b"));
  EXPECT_EQ(w->current_row().cath, "B");
  EXPECT_FALSE(w->find_name("NIMIC", ""));
  // The detail is never reordered.
  w->state().set_pg1mode(0);
  EXPECT_FALSE(w->pgf1_index(stock::CardField::kCodart, true));
}

// The row of the articles grid on article `artnr` at place `lp`, made current by the user.
void pick_row(FisamagWindow& w, rt::Session& session, int artnr, int lp) {
  rt::WorkArea* c = session.area("_pgfg1");
  ASSERT_NE(c, nullptr);
  for (uint32_t r = 1; r <= c->reccount(); ++r) {
    ASSERT_TRUE(c->go(static_cast<int32_t>(r)));
    if (test::cell(*c, "artnr") == std::to_string(artnr) &&
        test::cell(*c, "lp") == std::to_string(lp)) {
      const int row = w.articles().grid_model()->locate(c->recno());
      w.articles().setCurrentIndex(w.articles().model()->index(row, 0));
      QApplication::processEvents();
      return;
    }
  }
  FAIL() << "no row of " << artnr;
}

std::vector<std::string> shown_movements(const FisamagWindow& w) {
  std::vector<std::string> out;
  for (const stock::CardMovement& m : w.movements_model().rows())
    out.push_back(m.fetr + " " + stock::card_number(m.cant) + " " + stock::card_number(m.sold));
  return out;
}

void key(QWidget* to, Qt::Key k, Qt::KeyboardModifiers mods) {
  QTest::keyClick(to, k, mods);
  QApplication::processEvents();
}

// Article 100 in the central store: 10 carried in, a receipt of 4, a customer return and a
// transfer out of the kinds that leave the card's balance as it is.
TEST_F(FisamagWindowTest, TheMovementsPageWalksTheRowsMovementsFromItsInitialStock) {
  auto w = open();
  pick_row(*w, session_, 100, 1);
  EXPECT_TRUE(w->movements_model().rows().empty());  // the page is off
  QTest::mouseClick(w->findChild<QToolButton*>("CmdOnoff"), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_TRUE(messages_.texts("warn").empty());
  EXPECT_EQ(shown_movements(*w), (std::vector<std::string>{"re 4 14", "vr 2 14", "tro 3 14"}));
  EXPECT_EQ(stock::card_number(w->totals().stocini), "10");
  EXPECT_EQ(stock::card_number(w->totals().tintrat), "4");
  EXPECT_EQ(stock::card_number(w->totals().stocfinal), "14");
  EXPECT_EQ(w->movements_title().toStdString(), "SURUB M8X20 / depozit central  ( +4 )");
  // Another row: the page follows it.
  pick_row(*w, session_, 101, 1);
  EXPECT_EQ(shown_movements(*w), (std::vector<std::string>{"va 1 4", "co 1 3", "VA 1 3"}));
  EXPECT_EQ(w->movements_title().toStdString(), "SURUB M10X40 / depozit central  ( -2 )");
}

TEST_F(FisamagWindowTest, TheMovementModeKeysStepAndThePriceCaptionsFollow) {
  auto w = open();
  pick_row(*w, session_, 101, 1);
  w->show_movements_page(true);
  QTableView& grid = w->movements();
  grid.setFocus();
  auto* box = w->findChild<QPushButton*>("Chkpg2mode");
  auto caption = [&](int c) {
    return w->movements_model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  };
  auto bold = [&](int c) {
    return w->movements_model().headerData(c, Qt::Horizontal, Qt::FontRole).value<QFont>().bold();
  };
  key(&grid, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(box->text(), "0");
  key(&grid, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(box->text(), "4");
  // One row per kind, the removed sale apart from the live one.
  EXPECT_EQ(shown_movements(*w), (std::vector<std::string>{"VA 1 5", "co 1 4", "va 1 3"}));
  key(&grid, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(box->text(), "0");
  QTest::mouseClick(box, Qt::LeftButton);
  QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_EQ(box->text(), "2");
  EXPECT_EQ(caption(MovementsModel::kPretGest), "VALGEST");
  EXPECT_TRUE(bold(MovementsModel::kPretVa));
  key(&grid, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(box->text(), "1");
  EXPECT_EQ(caption(MovementsModel::kPretGest), "PRETGEST");
  EXPECT_EQ(caption(MovementsModel::kPretVa), "PRETVA");
  EXPECT_FALSE(bold(MovementsModel::kPretGest));
}

// "Salvare" then the close box: the file holds the dialog's mode, the card keeps its own.
TEST_F(FisamagWindowTest, TheModeDialogSavesWithoutChangingTheCard) {
  stock::FisamagState card;
  card.pg1mode = 2;
  card.pg2mode = 1;
  MovementsConfDialog dialog(card, "ana", dir().string(), messages_);
  EXPECT_EQ(dialog.windowTitle().toStdString(), "CONFIGURARE FISA MAGAZIE  (ana)");
  EXPECT_TRUE(dialog.option(1)->isChecked());
  QTest::mouseClick(dialog.option(4), Qt::LeftButton);
  EXPECT_FALSE(dialog.option(1)->isChecked());
  EXPECT_EQ(dialog.number(4)->palette().color(QPalette::Disabled, QPalette::ButtonText),
            QColor(255, 0, 0));
  EXPECT_EQ(dialog.number(1)->palette().color(QPalette::Disabled, QPalette::ButtonText),
            QColor(0, 0, 0));
  dialog.findChild<QPushButton*>("salvare")->click();
  dialog.reject();
  EXPECT_EQ(dialog.conf().handed(), std::nullopt);
  EXPECT_EQ(card.pg2mode, 1);
  std::map<std::string, int> saved;
  for (const auto& [name, value] : stock::read_fisamag_settings(dir().string()))
    if (value.is_number()) saved[name] = static_cast<int>(value.number().to_int64());
  EXPECT_EQ(saved["pg2mode"], 4);
  EXPECT_EQ(saved["pg1mode"], 2);
}

// The articles dialog on a card in mode 2 with the whole nomenclature: option 2 ticked, its
// number blue; "fara stocuri nule" makes the numbers bold; the name row's tick steps the
// filtering mode 2, 1; "Salvare" then the close box writes the file and hands nothing over.
TEST_F(FisamagWindowTest, TheArticlesDialogShowsItsCopyAndSavesWithoutChangingTheCard) {
  stock::FisamagState card;
  card.pg1mode = 2;
  card.fullnm = true;
  ArticlesConfDialog dialog(card, "ana", dir().string(), messages_);
  EXPECT_EQ(dialog.objectName().toStdString(), "fisamag_conf");
  EXPECT_EQ(dialog.windowTitle().toStdString(), "CONFIGURARE FISA MAGAZIE  (ana)");
  auto number_colour = [&](int n) {
    return dialog.number(n)->palette().color(QPalette::Disabled, QPalette::ButtonText);
  };
  EXPECT_TRUE(dialog.option(2)->isChecked());
  EXPECT_EQ(number_colour(2), QColor(0, 0, 255));
  EXPECT_EQ(number_colour(0), QColor(0, 0, 0));
  QTest::mouseClick(dialog.findChild<QCheckBox*>("chkFullnm"), Qt::LeftButton);
  EXPECT_EQ(number_colour(2), QColor(255, 0, 0)) << "without the whole nomenclature: red";
  EXPECT_FALSE(dialog.number(2)->font().bold());
  QTest::mouseClick(dialog.findChild<QCheckBox*>("chkNstz"), Qt::LeftButton);
  EXPECT_TRUE(dialog.number(0)->font().bold());
  auto* flt = dialog.findChild<QLineEdit*>("txtFltMode");
  EXPECT_EQ(flt->text().toStdString(), "[1]: index filtrat");
  for (const char* shown : {"[2]: index+set_key", "[1]: index filtrat"}) {
    QTest::mouseClick(dialog.findChild<QCheckBox*>("chkDema"), Qt::RightButton);
    EXPECT_EQ(flt->text().toStdString(), shown);
  }
  // The code's mark: "%" in its mode 2; a click steps it to 3, then 0, where it shows "»".
  auto* code = dialog.findChild<QLabel*>("lblCodart");
  EXPECT_EQ(code->text().toStdString(), "%");
  QTest::mouseClick(code, Qt::LeftButton);
  QTest::mouseClick(code, Qt::LeftButton);
  EXPECT_EQ(code->text(), QString::fromUtf8("\u00bb"));
  QTest::mouseClick(code, Qt::LeftButton);
  EXPECT_EQ(dialog.conf().values().codartmode, 0) << "a click leaves mode 0 only doubled";
  dialog.findChild<QPushButton*>("salvare")->click();
  dialog.reject();
  dialog.conf().hand_over(card);
  EXPECT_FALSE(dialog.conf().handed());
  EXPECT_TRUE(card.fullnm);
  EXPECT_FALSE(card.nstz);
  std::map<std::string, rt::Value> saved;
  for (const auto& [name, value] : stock::read_fisamag_settings(dir().string()))
    saved[name] = value;
  EXPECT_FALSE(saved["fullnm"].logical());
  EXPECT_TRUE(saved["nstz"].logical());
  EXPECT_EQ(saved["pg1mode"].number().to_int64(), 2);
  EXPECT_EQ(saved["codartmode"].number().to_int64(), 0);
}

// A click on the articles mode box opens the dialog; option 3, the name's search mode stepped
// and "Ok" switch the card to one row per name, its name box in the new search mode.
TEST_F(FisamagWindowTest, TheArticlesModeBoxOpensTheDialogAndOkSwitchesTheCard) {
  auto w = open();
  const int detail = w->articles().grid_model()->rowCount();
  ASSERT_EQ(w->state().demamode, 1);
  bool opened = false;
  ui::test::when_window_opens("fisamag_conf", [&](QWidget& m) {
    auto* d = dynamic_cast<ArticlesConfDialog*>(&m);
    ASSERT_NE(d, nullptr);
    opened = true;
    EXPECT_TRUE(d->option(0)->isChecked());
    QTest::mouseClick(d->option(3), Qt::LeftButton);
    QTest::mouseClick(d->findChild<QLabel*>("lblDema"), Qt::LeftButton);
    d->findChild<QPushButton*>("ok")->click();
  });
  QTest::mouseClick(w->findChild<QPushButton*>("Chkpg1mode"), Qt::LeftButton);
  ASSERT_TRUE(opened);
  EXPECT_EQ(w->state().pg1mode, 3);
  EXPECT_EQ(w->state().demamode, 2);
  EXPECT_EQ(w->box(stock::CardField::kDema).mode(), 2);
  EXPECT_EQ(w->findChild<QPushButton*>("Chkpg1mode")->text().toStdString(), "3");
  EXPECT_LT(w->articles().grid_model()->rowCount(), detail) << "one row per name";
}

// The column of the stock row's sale price is shown for the variants "ia" only.
TEST_F(FisamagWindowTest, TheStockRowsSalePriceColumnIsForTheIaVariantsOnly) {
  for (const auto& [pvar, shown] : {std::pair{"", false}, {"a", false}, {"ia", true}}) {
    FisamagWindowArgs a;
    a.env.messages = &messages_;
    a.session = &session_;
    a.codart = false;
    a.query_folder = dir();
    a.switches.pvar = pvar;
    FisamagWindow w(std::move(a));
    EXPECT_EQ(!w.movements().isColumnHidden(MovementsModel::kPretVp), shown) << pvar;
  }
}

// The search mode of a selection box decides how its text filters the lookup a right click
// opens: 1 anywhere in the text (the words in order), 2 at its beginning, 3 at its end, 0
// every row (the list stands on the first that begins with the text); an empty box lists
// every row in any mode. The names are searched in the name followed by the characteristics.
TEST_F(FisamagWindowTest, TheSearchModeOfABoxFiltersItsLookup) {
  using F = stock::CardField;
  struct Case {
    F field;
    int mode;
    const char* text;
    const char* cursor;
    const char* column;
    std::vector<std::string> listed;
    const char* stands = "";  // the row the list stands on, in the exact mode
  };
  const std::vector<std::string> all_names = {"BOLT",     "BOLT",    "CUI",   "DIBLU",
                                              "LACURI",   "LAC_MAT", "PLACA", "PLACA",
                                              "SCANDURA", "SURUB",   "SURUB", "VOPSEA"};
  const std::vector<std::string> cath_of_all = {
      "A", "B", "50MM", "", "", "", "2*3", "2X3", "BRAD", "M10X40", "M8X20", "ALBA 50%"};
  const Case cases[] = {
      {F::kDema, 1, "ac", "_frmgkdc", "dema", {"LACURI", "LAC_MAT", "PLACA", "PLACA"}},
      {F::kDema, 2, "lac", "_frmgkdc", "dema", {"LACURI", "LAC_MAT"}},
      {F::kDema, 3, "uri", "_frmgkdc", "dema", {"LACURI"}},
      {F::kDema, 1, "sur m8", "_frmgkdc", "cath", {"M8X20"}},
      {F::kDema, 3, "x40", "_frmgkdc", "cath", {"M10X40"}},
      {F::kDema, 0, "lac", "_frmgkdc", "dema", all_names, "LACURI"},
      {F::kDema, 0, "surub", "_frmgkdc", "cath", cath_of_all, "M10X40"},
      {F::kDema, 2, "", "_frmgkdc", "dema", all_names},
      {F::kGrupa, 2, "v", "_frmgkgp", "den", {"VOPSELE"}},
      {F::kGrupa, 3, "er", "_frmgkgp", "den", {"FIER"}},
      {F::kGrupa, 0, "v", "_frmgkgp", "den", {"FIER", "LEMN", "VOPSELE"}, "VOPSELE"},
      {F::kLopa, 1, "50%", "_frmgklp", "lopa", {"MAGAZIN 50%"}},
  };
  for (const Case& c : cases) {
    auto w = open();
    grid::Ctbk& box = w->box(c.field);
    box.set_mode(c.mode);
    box.tb1->setText(QString::fromLatin1(c.text));
    box.tb1->right_click();
    QApplication::processEvents();
    if (*c.stands != 0) {
      rt::WorkArea* list = session_.area(c.cursor);
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(test::cell(*list, c.column), c.stands) << c.cursor << " '" << c.text << "'";
      // The grid shows the row the list stands on.
      CardLookupForm& lk = w->lookup(c.field);
      ASSERT_NE(lk.model(), nullptr);
      EXPECT_EQ(lk.grd1().currentIndex().row(), lk.model()->locate(list->recno()));
    }
    EXPECT_EQ(test::column(session_, c.cursor, c.column), c.listed)
        << c.cursor << " mode " << c.mode << " '" << c.text << "'";
    w->lookup(c.field).hide();
  }
}

// The bar dropped at `y` (in the splitter) by the mouse: pressed on the bar, moved, released.
void drop_bar(QSplitter& splitter, int y) {
  QSplitterHandle* bar = splitter.handle(1);
  const QPoint at(5, bar->height() / 2);
  const QPoint from = bar->mapToGlobal(at);
  const QPoint to = splitter.mapToGlobal(QPoint(5, y + bar->height() / 2));
  auto send = [&](QEvent::Type t, QPoint global, Qt::MouseButton b, Qt::MouseButtons bs) {
    QMouseEvent e(t, QPointF(bar->mapFromGlobal(global)), QPointF(global), b, bs, Qt::NoModifier);
    QApplication::sendEvent(bar, &e);
  };
  send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  QApplication::processEvents();
}

// The bar moves to a drop at least 60 pixels below the top of the articles half and 40 above
// the bottom of the movements half; a drop nearer either edge leaves the halves as they were.
TEST_F(FisamagWindowTest, TheSplitterMovesOnlyToADropClearOfBothEdges) {
  auto w = open();
  QSplitter& s = w->splitter();
  EXPECT_EQ(s.handle(1)->objectName().toStdString(), "shpsep");
  const int h = s.height();
  const int bar = s.handleWidth();
  // The movements half hidden at start: the bar at 85 % of the window.
  EXPECT_NEAR(s.sizes()[0] + s.y(), w->height() * 85 / 100, 2);
  struct Case {
    int y;
    int top;  // the articles half after the drop; -1: as it was
  };
  for (const Case& c : {Case{200, 200}, Case{59, -1}, Case{60, 60}, Case{300, 300},
                        Case{h - 39, -1}, Case{h - 40, h - 40}}) {
    const int before = s.sizes()[0];
    drop_bar(s, c.y);
    EXPECT_EQ(s.sizes()[0], c.top < 0 ? before : c.top) << "dropped at " << c.y;
    EXPECT_EQ(s.sizes()[0] + s.sizes()[1] + bar, h);
  }
}

// A click on the gripper offers the shares, 50/50 preselected; the one chosen puts the bar at
// that share of the window's height.
TEST_F(FisamagWindowTest, TheGrippersListPutsTheBarAtTheChosenShare) {
  auto w = open();
  ASSERT_NE(w->gripper(), nullptr);
  std::vector<std::string> offered;
  std::string preselected;
  auto pick = [&](const char* share) {
    QTimer::singleShot(10, [&, share] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      offered.clear();
      for (QAction* a : menu->actions()) offered.push_back(a->text().toStdString());
      preselected = menu->activeAction() ? menu->activeAction()->text().toStdString() : "";
      for (QAction* a : menu->actions())
        if (a->text() == share) menu->setActiveAction(a);
      QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::mouseClick(w->gripper(), Qt::LeftButton);
    QApplication::processEvents();
  };
  pick("25/75");
  EXPECT_EQ(offered, (std::vector<std::string>{"15/85", "25/75", "50/50", "75/25", "85/15"}));
  EXPECT_EQ(preselected, "50/50");
  QSplitter& s = w->splitter();
  EXPECT_NEAR(s.sizes()[0] + s.y(), w->height() * 25 / 100, 2);
  pick("75/25");
  EXPECT_NEAR(s.sizes()[0] + s.y(), w->height() * 75 / 100, 2);
}

// The right click on the gripper previews "fisad" over the rows the movements page shows,
// each with its balance; with the page off it does nothing.
TEST_F(FisamagWindowTest, TheGrippersRightClickPreviewsTheDraftOfTheShownMovements) {
  std::vector<output::ListRequest> runs;
  std::vector<std::string> listed;
  report_ = [&](const output::ListRequest& r) {
    runs.push_back(r);
    listed.clear();
    rt::WorkArea* c = session_.area(r.alias);
    if (c == nullptr) return rt::Status::ok();
    for (rt::Status at = c->go_top(); at && !c->eof(); at = c->skip()) {
      std::string fetr = c->value("fetr")->text();
      while (!fetr.empty() && fetr.back() == ' ') fetr.pop_back();
      listed.push_back(fetr + " " + stock::card_number(c->value("cant")->number()) + " " +
                       stock::card_number(c->value("sold")->number()));
    }
    return rt::Status::ok();
  };
  auto w = open();
  pick_row(*w, session_, 100, 1);
  auto right_click = [&] {
    QWidget* g = w->gripper();
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), g->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(g, &e);
    QApplication::processEvents();
  };
  right_click();
  EXPECT_TRUE(runs.empty());  // the page is off
  w->show_movements_page(true);
  const int selected = session_.selected();
  right_click();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].repof, "fisad");
  EXPECT_EQ(runs[0].pdest, "prev");
  EXPECT_EQ(runs[0].rpath, dir().string() + "/");
  EXPECT_EQ(listed, shown_movements(*w));
  EXPECT_EQ(listed, (std::vector<std::string>{"re 4 14", "vr 2 14", "tro 3 14"}));
  EXPECT_EQ(session_.selected(), selected);
  EXPECT_TRUE(messages_.texts("warn").empty());
}

TEST_F(FisamagWindowTest, TheCardOpensMaximised) {
  auto w = open();
  EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
}

}  // namespace
}  // namespace stockui

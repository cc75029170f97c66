/*
 * Checks what the movements model returns for hand-made rows, without building a view. Each test
 * loads rows with set_rows() and asks for single cells by role, often loading the same row again
 * under another mode to show that the mode alone changes the result. ui::test::app() is called
 * first in each test.
 */
#include "ui/stockreports/card_window/movements_model.h"

#include <gtest/gtest.h>

#include <QBrush>
#include <QFont>

#include "ui/base/forms/test_app.h"

namespace stockui {
namespace {

// Sets just the kind, a quantity of 1 and the balance. The quantity stays positive, so a sienna
// quantity cell in a test can come only from the negative balance.
stock::CardMovement row(const char* kind, int sold) {
  stock::CardMovement m;
  m.fetr = kind;
  m.cant = 1;
  m.sold = sold;
  return m;
}

TEST(MovementsModel, TheRowsColoursFollowTheBalanceAndTheKind) {
  ui::test::app();
  MovementsModel model;
  // The kinds cover the cases in turn: a negative balance, a removed line, two bold kinds, and
  // "to", which starts with t but is not bold. Its balance of 0 also pins the limit, since zero
  // must not count as negative.
  model.set_rows({row("va", -2), row("VA", 3), row("re", 4), row("tsi", 5), row("to", 0)}, 1);
  auto colour = [&](int r, int c) {
    return model.data(model.index(r, c), Qt::ForegroundRole).value<QBrush>().color();
  };
  // An invalid variant converts to a default QFont, which is not bold, so rows without a font of
  // their own read as false here.
  auto bold = [&](int r) {
    return model.data(model.index(r, MovementsModel::kData), Qt::FontRole).value<QFont>().bold();
  };
  // The date column stands for the cells that the balance must not colour: in row 0 it stays black
  // while quantity and balance change, and in row 1 it is grey like the rest.
  const struct {
    int row;
    QColor cant, sold, date;
    bool bold;
  } cases[] = {
      {0, QColor(160, 82, 45), QColor(255, 0, 0), QColor(0, 0, 0), false},  // below zero
      {1, QColor(111, 111, 111), QColor(111, 111, 111), QColor(111, 111, 111), false},  // removed
      {2, QColor(0, 0, 0), QColor(0, 0, 0), QColor(0, 0, 0), true},
      {3, QColor(0, 0, 0), QColor(0, 0, 0), QColor(0, 0, 0), true},
      {4, QColor(0, 0, 0), QColor(0, 0, 0), QColor(0, 0, 0), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(colour(c.row, MovementsModel::kCant), c.cant) << c.row;
    EXPECT_EQ(colour(c.row, MovementsModel::kSold), c.sold) << c.row;
    EXPECT_EQ(colour(c.row, MovementsModel::kData), c.date) << c.row;
    EXPECT_EQ(bold(c.row), c.bold) << c.row;
  }
  EXPECT_EQ(
      model.data(model.index(0, MovementsModel::kSold), Qt::BackgroundRole).value<QBrush>().color(),
      QColor(230, 230, 230));
}

TEST(MovementsModel, GroupedRowsCountTheirLinesAfterASign) {
  ui::test::app();
  MovementsModel model;
  // Line count 3, document number 7 and partner count 2 all differ, so a cell that took the wrong
  // field would show the wrong digit.
  stock::CardMovement m = row("va", 1);
  m.lines = 3;
  m.nrdo = 7;
  m.partners = 2;
  m.dela_la = "CLIENT UNU";
  model.set_rows({m}, 3);
  EXPECT_EQ(model.data(model.index(0, MovementsModel::kNrDoc), Qt::DisplayRole).toString(),
            QString::fromUtf8("\xc3\x97"
                              "3"));
  EXPECT_EQ(model.data(model.index(0, MovementsModel::kDelaLa), Qt::DisplayRole).toString(),
            QString::fromUtf8("\xe2\x80\xa2"
                              "2"));
  EXPECT_EQ(model.data(model.index(0, MovementsModel::kDelaLa), Qt::ForegroundRole)
                .value<QBrush>()
                .color(),
            QColor(122, 122, 122));
  // The same row in mode 1 must show its own number and partner name again, which proves that the
  // grouped texts depend on the mode and not on the row.
  model.set_rows({m}, 1);
  EXPECT_EQ(model.data(model.index(0, MovementsModel::kNrDoc), Qt::DisplayRole).toString(), "7");
  EXPECT_EQ(model.data(model.index(0, MovementsModel::kDelaLa), Qt::DisplayRole).toString(),
            "CLIENT UNU");
}

TEST(MovementsModel, TheDocumentsNoteFlagsUserAndTheLinesKeyShowOnMovementsOnly) {
  ui::test::app();
  MovementsModel model;
  stock::CardMovement m = row("re", 1);
  m.nota = "marfa";
  m.vali = true;
  m.docuser = "ana";
  m.lopa = "DEPOZIT";
  m.artnr = 100;
  m.tl = "c";
  m.lp = 41;
  auto text = [&](int c) {
    return model.data(model.index(0, c), Qt::DisplayRole).toString().toStdString();
  };
  // Returns the raw variant rather than a converted state, because an absent check box (invalid)
  // must be told apart from an unticked one.
  auto check = [&](int c) { return model.data(model.index(0, c), Qt::CheckStateRole); };
  model.set_rows({m}, 1);
  EXPECT_EQ(text(MovementsModel::kNota), "marfa");
  EXPECT_EQ(text(MovementsModel::kUser), "ana");
  EXPECT_EQ(text(MovementsModel::kLocPas), "DEPOZIT");
  // The three key cells are joined so that one comparison covers them: 100, "c" and 41 give
  // "100c41".
  EXPECT_EQ(text(MovementsModel::kArtnr) + text(MovementsModel::kTl) + text(MovementsModel::kLp),
            "100c41");
  EXPECT_EQ(check(MovementsModel::kValidat), QVariant(Qt::Checked));
  // listat was never set on the row, so this also relies on the flag being false by default.
  EXPECT_EQ(check(MovementsModel::kListat), QVariant(Qt::Unchecked));
  EXPECT_EQ(model.headerData(MovementsModel::kValidat, Qt::Horizontal, Qt::DisplayRole), "VALIDAT");
  // A grouped row stands for many documents: it has no key and no flags.
  stock::CardMovement g;
  g.fetr = "re";
  model.set_rows({g}, 4);
  EXPECT_EQ(text(MovementsModel::kArtnr), "");
  EXPECT_FALSE(check(MovementsModel::kValidat).isValid());
}

}  // namespace
}  // namespace stockui

namespace stockui {
namespace {

// The stock row's sale price stands between the management price and the line's sale price;
// grouped it is a value like the others.
TEST(MovementsModel, TheStockRowsSalePriceIsAPriceOrAValueAsTheOthers) {
  ui::test::app();
  MovementsModel model;
  stock::CardMovement m = row("va", 1);
  // parse() returns an optional-like result that is dereferenced directly, so the literal must be
  // a valid number.
  m.prvp = *rt::Decimal::parse("12.5");
  auto text = [&](int c, int role) { return model.headerData(c, Qt::Horizontal, role); };
  model.set_rows({m}, 1);
  EXPECT_EQ(model.data(model.index(0, MovementsModel::kPretVp), Qt::DisplayRole).toString(),
            "12.5000");
  EXPECT_EQ(text(MovementsModel::kPretVp, Qt::DisplayRole).toString(), "PRETVP");
  // The columns must be neighbours in the enum, since the enum order is the order in which a view
  // shows them by default.
  EXPECT_EQ(MovementsModel::kPretVp, MovementsModel::kPretGest + 1);
  // Mode 4 instead of 1 must change decimals, caption and header font together; a price with a
  // value's caption would mislead the reader.
  model.set_rows({m}, 4);
  EXPECT_EQ(model.data(model.index(0, MovementsModel::kPretVp), Qt::DisplayRole).toString(),
            "12.50");
  EXPECT_EQ(text(MovementsModel::kPretVp, Qt::DisplayRole).toString(), "VALVP");
  EXPECT_TRUE(text(MovementsModel::kPretVp, Qt::FontRole).value<QFont>().bold());
}

}  // namespace
}  // namespace stockui

#include "ui/stockreports/card_window/movements_model.h"

#include <gtest/gtest.h>

#include <QBrush>
#include <QFont>

#include "ui/base/forms/test_app.h"

namespace stockui {
namespace {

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
  model.set_rows({row("va", -2), row("VA", 3), row("re", 4), row("tsi", 5), row("to", 0)}, 1);
  auto colour = [&](int r, int c) {
    return model.data(model.index(r, c), Qt::ForegroundRole).value<QBrush>().color();
  };
  auto bold = [&](int r) {
    return model.data(model.index(r, MovementsModel::kData), Qt::FontRole).value<QFont>().bold();
  };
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
  stock::CardMovement m = row("va", 1);
  m.lines = 3;
  m.nrdo = 7;
  model.set_rows({m}, 3);
  EXPECT_EQ(model.data(model.index(0, MovementsModel::kNrDoc), Qt::DisplayRole).toString(),
            QString::fromUtf8("\xc3\x97"
                              "3"));
  model.set_rows({m}, 1);
  EXPECT_EQ(model.data(model.index(0, MovementsModel::kNrDoc), Qt::DisplayRole).toString(), "7");
}

}  // namespace
}  // namespace stockui

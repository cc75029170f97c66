/*
 * Drives the modal list from a callback that acts while the dialog is open, then checks the
 * caller's rows and layout once it has closed.
 */
#include "ui/shell/vat_rates_window.h"

#include <gtest/gtest.h>

#include <QSpinBox>
#include <QTest>

#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

TEST(VatRatesWindow, RatesChangeInPlaceNamesStayAndEscapeEndsTheList) {
  test::app();
  std::vector<shell::VatRow> rows = {{1, "ktva", 19}, {2, "ntva", 9}};
  QByteArray layout;
  // Set up before the call below, which blocks in exec() until the Escape sent at the end of this
  // callback.
  test::when_modal_opens([](QWidget& w) {
    EXPECT_EQ(w.windowTitle(), "Cote TVA admise ESC=IESIRE");
    auto* list = w.findChild<QTableWidget*>("tvaini_list");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->item(1, 0)->text(), "ntva");
    EXPECT_FALSE(list->item(1, 0)->flags() & Qt::ItemIsEditable);
    // Box names count from 1, so "valoare2" edits rows[1].
    auto* rate = w.findChild<QSpinBox*>("valoare2");
    ASSERT_TRUE(rate);
    EXPECT_EQ(rate->value(), 9);
    rate->setValue(150);  // beyond two digits: held at 99
    EXPECT_EQ(rate->value(), 99);
    rate->setValue(11);
    QTest::keyClick(&w, Qt::Key_Escape);
  });
  vat_rates_list(rows, layout);
  EXPECT_EQ(rows[1].valoare, 11);
  EXPECT_EQ(rows[0].valoare, 19);
  EXPECT_EQ(rows[1].nume, "ntva");
  EXPECT_FALSE(layout.isEmpty());
}

}  // namespace
}  // namespace ui

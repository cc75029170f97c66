#include "ui/flows/fccompar/fccompar_window.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QTest>

#include "flows/fccompar/test_comparison_chain.h"
#include "ui/base/forms/test_app.h"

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
  FormEnv env_;
  grid::HostRegistry hosts_;
};

TEST_F(FccomparWindowTest, TheGroupsLookAndOkConfirms) {
  flows::fccompar::Comparison c(session_, messages_, nullptr, dir_.path().string() + "/");
  ASSERT_TRUE(load(c));
  c.set_price(1, 1, *rt::Decimal::parse("0.1"));  // 0.43 lei: Doi is cheaper on both rows
  ASSERT_TRUE(c.save());                          // Doi gets an order, Unu none
  c.toggle_mark(0, 1);
  FccomparWindowQt windows(env_, session_, hosts_);
  bool checked = false;
  ui::test::when_modal_opens([&](QWidget& top) {
    auto* w = dynamic_cast<FccomparWindow*>(&top);
    ASSERT_NE(w, nullptr);
    // Whatever is found, the window is left with "Ok".
    struct Leave {
      FccomparWindow* w;
      ~Leave() { QTest::mouseClick(w->cmg21().button(1), Qt::LeftButton); }
    } leave{w};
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
    auto back = [&](int row, int col) {
      const QVariant v = m->data(m->index(row, col), Qt::BackgroundRole);
      return v.canConvert<QBrush>() ? v.value<QBrush>().color() : v.value<QColor>();
    };
    EXPECT_EQ(back(0, doi), QColor(248, 248, 248)) << "the marked cell";
    EXPECT_NE(back(1, doi), QColor(248, 248, 248));
    EXPECT_EQ(w->header_tip(doi), "fcCD      1");
    checked = true;
  });
  EXPECT_TRUE(windows.show(c));
  EXPECT_TRUE(checked);
  EXPECT_FALSE(session_.used(FccomparWindow::kCursor)) << "the grid cursor is closed";
}

}  // namespace
}  // namespace ui

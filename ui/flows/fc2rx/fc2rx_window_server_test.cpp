// The detail window CDETRX over the work table of fc2rx_ on the test server: the order lines
// already taken grey, the quantity edited in the window marked against the order's and
// written into the external receipt, a row deleted in the window not written.
#include <gtest/gtest.h>

#include <QTest>

#include "flows/fc2rx/test_fc2rx_firm.h"
#include "ui/base/forms/test_app.h"
#include "ui/flows/detail_window.h"

namespace ui {
namespace {

class MariaDbFc2rxWindow : public flows::test::Fc2rxFirm {
 protected:
  void SetUp() override {
    ui::test::app();
    env_.messages = &messages_;
    env_.user_level = 2;
    windows = &qt_;
    Fc2rxFirm::SetUp();
  }
  QColor fore(const grid::GridModel& m, int row, const char* caption, DetailWindow& w) {
    const QVariant v = m.data(m.index(row, w.kolumn1(caption) - 1), Qt::ForegroundRole);
    return v.canConvert<QBrush>() ? v.value<QBrush>().color() : v.value<QColor>();
  }

  FormEnv env_;
  grid::HostRegistry hosts_;
  DetailWindowsQt qt_{env_, session_, hosts_};
};

TEST_F(MariaDbFc2rxWindow, AQuantityEditedInTheWindowIsMarkedAndWrittenARowDeletedThereIsNot) {
  auto g = generator();
  ASSERT_TRUE(g->SEL("fc", "CD", 4));
  std::vector<std::string> headers;
  bool checked = false;
  ui::test::when_modal_opens([&](QWidget& top) {
    auto* w = dynamic_cast<DetailWindow*>(&top);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), "DETALII | fc-CD-4");
    grid::GridModel* m = w->model();
    ASSERT_NE(m, nullptr);
    for (int c = 0; c < m->columnCount(); ++c) {
      headers.push_back(
          m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toLower().toStdString());
    }
    ASSERT_EQ(m->rowCount(), 5);
    EXPECT_EQ(fore(*m, 0, "dema", *w), QColor(122, 122, 122)) << "taken: grey";
    EXPECT_EQ(fore(*m, 4, "tcant_", *w), QColor(0, 0, 0));
    EXPECT_TRUE(m->setData(m->index(4, w->kolumn1("cant") - 1), "1.5", Qt::EditRole));
    EXPECT_EQ(fore(*m, 4, "tcant_", *w), QColor(222, 111, 0)) << "differs from the order";
    ASSERT_TRUE(m->toggle_deleted(3));  // the row of order line 103 deleted in the window
    checked = true;
    QTest::mouseClick(w->cmg21().button(1), Qt::LeftButton);  // Ok
  });
  g->DTBROW();
  ASSERT_TRUE(checked);
  EXPECT_EQ(headers, (std::vector<std::string>{"ncrt", "dema", "cath", "pret", "cant", "unma",
                                               "pftva", "tcant_", "snrdo", "onrdo", "prvnm",
                                               "codart", "artnr", "denumire"}));
  const trans::AutoResult r = run(*g);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(lines(), (flows::test::Rows{{"20", "3.000", "2.5000000", "102"},
                                        {"30", "1.500", "0.5000000", "104"}}));
}

}  // namespace
}  // namespace ui

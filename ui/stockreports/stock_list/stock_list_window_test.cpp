/*
 * Drives the stock list window offscreen over local tables and judges it by the cursor ls, not by
 * what the grid paints. Each test opens the window, works controls found by object name, and reads
 * every row of ls back as text, where a trailing star stands for a set mark. The session, the
 * source and the filter object belong to the fixture, so they outlive the window that refers to
 * them. The window opens without rows, so a test clicks OK before it looks at any.
 */
#include "ui/stockreports/stock_list/stock_list_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "lib/messages/scripted_messages.h"
#include "stockreports/stock_list/stock_list_fixture.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace stockui {
namespace {

// The list firm on local tables (article 100 with three stock rows); the window offscreen.
class StockListWindowTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ui::test::app();
    stock::test::write_local(stock::test::list_firm(), dir().string(), session_);
    stock::test::write_local_places(dir().string(), session_);
  }
  // The two rates decide what the VAT box accepts in the VAT test: 19 is taken and 7 is refused.
  std::unique_ptr<StockListWindow> open() {
    StockListDeps d;
    d.session = &session_;
    d.messages = &messages_;
    d.hosts = &hosts_;
    d.form.messages = &messages_;
    d.form.user_level = 1;
    d.source = &source_;
    d.datx = stock::test::d("2026-01-20").date();
    d.rates = {{"ntva1", rt::Decimal(19)}, {"ntva", rt::Decimal(9)}};
    auto w = std::make_unique<StockListWindow>(o_, std::move(d));
    w->show();
    QApplication::processEvents();
    QApplication::processEvents();
    return w;
  }
  // Walks ls by record number, which moves its current row. A missing area gives the same empty
  // list as one without rows. A marked row of article 100 with stock 5 would read "100 5 *".
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    rt::WorkArea* ls = session_.area("ls");
    if (!ls) return out;
    for (int32_t r = 1; r <= static_cast<int32_t>(ls->reccount()); ++r) {
      if (!ls->go(r)) break;
      out.push_back(ls->value("artnr")->number().to_string(0) + " " +
                    ls->value("stoc")->number().to_string(0) + (ls->deleted() ? " *" : ""));
    }
    return out;
  }
  QPushButton* button(StockListWindow& w, const char* name) {
    return w.findChild<QPushButton*>(name);
  }

  // Declared before source_, whose initialiser takes it: members are built in declaration order.
  rt::Session session_;
  lib::ScriptedMessages messages_;
  grid::HostRegistry hosts_;
  lists::LocalListSource source_{session_};
  stock::FltLs o_{sql::ServerKind::Native, false, false};
};

TEST_F(StockListWindowTest, OpensEmptyOkFillsItAndZeroRowsGoAtOnce) {
  auto w = open();
  EXPECT_EQ(w->windowTitle().toStdString(), "LISTARE STOC - 20.01.2026");
  ASSERT_NE(w->grid_window(), nullptr);
  EXPECT_TRUE(rows().empty());
  button(*w, "cmdOk")->click();
  EXPECT_EQ(rows().size(), 9u);
  // The box starts ticked, so this first click unticks it and the single zero row drops out, 9 to
  // 8.
  w->findChild<QCheckBox*>("chkStz")->click();
  EXPECT_EQ(rows().size(), 8u) << "unticked: the zero row goes without OK";
  w->findChild<QCheckBox*>("chkStz")->click();
  EXPECT_EQ(rows().size(), 9u);
  EXPECT_FALSE(w->findChild<QCheckBox*>("chkOfp")->isEnabled());
  EXPECT_FALSE(w->findChild<QCheckBox*>("chkLi")->isEnabled());
  EXPECT_FALSE(w->findChild<QCheckBox*>("chkCmn")->isEnabled()) << "local tables";
}

TEST_F(StockListWindowTest, ANewVatValueActsAtTheNextOk) {
  auto w = open();
  button(*w, "cmdOk")->click();
  auto* tva = w->findChild<QLineEdit*>("txtTva");
  // setText does not emit editingFinished, so the test emits it as leaving the field would.
  tva->setText("0");
  Q_EMIT tva->editingFinished();
  w->findChild<QCheckBox*>("chkTva")->click();
  EXPECT_EQ(rows().size(), 9u) << "no article carries a VAT rate: 0 keeps all";
  tva->setText("19");
  Q_EMIT tva->editingFinished();
  EXPECT_EQ(rows().size(), 9u) << "the new value waits for OK";
  button(*w, "cmdOk")->click();
  EXPECT_TRUE(rows().empty());
  tva->setText("7");
  Q_EMIT tva->editingFinished();
  EXPECT_EQ(tva->text().toStdString(), "19") << "a value outside the rates is refused";
  EXPECT_FALSE(messages_.texts("warn").empty());
}

TEST_F(StockListWindowTest, MarksFollowTheArticlesRunAndInvertReversesEach) {
  auto w = open();
  button(*w, "cmdOk")->click();
  // SURUB M8: rows 6, 7, 8 (indices 5..7) are article 100.
  const std::vector<std::string> plain = rows();
  ASSERT_EQ(plain[5].substr(0, 3), "100");
  ASSERT_EQ(plain[7].substr(0, 3), "100");
  auto& grid = w->grid_window()->grd1();
  // Gives indices from 0, one less than the record numbers in ls.
  auto marked = [&] {
    std::vector<size_t> out;
    const auto r = rows();
    for (size_t i = 0; i < r.size(); ++i)
      if (r[i].ends_with(" *")) out.push_back(i);
    return out;
  };
  // Stands for a click on the mark of the article's third row; the answer is false because the
  // rule has already set the marks itself.
  EXPECT_FALSE(grid.mark_allowed(7)) << "the rule marks, not the grid";
  EXPECT_EQ(marked(), (std::vector<size_t>{5, 6, 7})) << "the third marks all three";
  (void)grid.mark_allowed(6);
  EXPECT_EQ(marked(), (std::vector<size_t>{5, 7})) << "the second alone";
  (void)grid.mark_allowed(5);
  EXPECT_TRUE(marked().empty()) << "the first unmarks all";
  (void)grid.mark_allowed(0);
  // Only row 0 is marked at this point, so the reversal leaves exactly the other eight.
  button(*w, "cmdInvert")->click();
  EXPECT_EQ(marked(), (std::vector<size_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  button(*w, "cmdOk")->click();
  EXPECT_TRUE(marked().empty()) << "a new query clears the marks";
}

}  // namespace
}  // namespace stockui

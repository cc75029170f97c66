/*
 * Checks how the pick window edits a currency column. The fixture fills a two-row table and an
 * open currency cursor, and each test opens the window over them. One test reads the pattern combo
 * kept for the column; the other types into the live editor in a cell, then reads the model and
 * the recorded host calls. The host is a lambda that only notes module and routine, so no host
 * program runs.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/data_context.h"
#include "ui/base/forms/test_app.h"
#include "ui/result/fgw1.h"

namespace ui {
namespace {

using rt::Value;

// Lines with a currency column, the currency table beside them, and the automatic-document
// program named in fetrqry.
class Fgw1CurrencyTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    tst::TempDirTest::SetUp();
    test::app();
    auto t =
        session.create_table(file("lin.dbf"), {{"denu", 'C', 10, 0}, {"valuta", 'C', 3, 0}}, "lin");
    ASSERT_TRUE(t) << t.error().message;
    for (const char* code : {"EUR", "RON"})
      ASSERT_TRUE(session.insert_into(
          "lin", {{"denu", Value::character("mere")}, {"valuta", Value::character(code)}}));
    ASSERT_TRUE(session.create_cursor("valuta", "vta C(3), curs N(10,4)"));
    // Rates are given in units of four decimals: 49750 is 4.9750.
    for (auto [code, rate] : {std::pair{"EUR", 49750}, {"USD", 45012}})
      ASSERT_TRUE(session.insert_into(
          "valuta", {{"vta", Value::character(code)},
                     {"curs", Value::numeric(rt::Decimal::from_units(rate, 4))}}));
    ASSERT_TRUE(session.select("lin"));
    vars.set("fetrqry", Value::character("of2f_"));
    env.context = &vars;
    env.messages = &msgs;
    env.user_level = 2;
    // The lambda writes into the fixture's own vector, so a window made with this env must not
    // outlive the fixture; the tests keep theirs as locals.
    env.host_call = [this](std::string_view module, std::string_view routine, QWidget*) {
      host_calls.push_back(std::string(module) + "." + std::string(routine));
    };
  }
  std::unique_ptr<Fgw1> open() {
    auto w = std::make_unique<Fgw1>(env, session, hosts, "frmlin");
    w->resize(400, 300);
    w->query().set_folder(dir());
    w->grsource = "lin";
    // The lists must be set before fillarray, because a column is matched against them at the
    // moment it is added.
    w->valid_list = ",valuta,";
    w->fillarray("", "denu", "Denu", 80);
    w->fillarray("", "valuta", "valuta", 60, true);
    w->show();
    // The columns get their editors on the first activation, so the tests may look for the combo
    // only after this wait.
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get(), 2000));
    return w;
  }
  grid::CmbValuta* edit(Fgw1& w, int row) {
    // Editors close through deleteLater. Without this flush, findChild below could return the
    // closed combo of the previous row, as both are named cmb1.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the last editor
    const QModelIndex cell = w.model()->index(row, 1);
    w.grd1().setCurrentIndex(cell);
    // The cast selects the one-argument edit that is public in QAbstractItemView.
    static_cast<QAbstractItemView&>(w.grd1()).edit(cell);
    return w.grd1().viewport()->findChild<grid::CmbValuta*>("cmb1");
  }

  rt::Session session;
  Variables vars;
  lib::ScriptedMessages msgs;
  FormEnv env;
  grid::HostRegistry hosts;
  std::vector<std::string> host_calls;
};

TEST_F(Fgw1CurrencyTest, AValutaColumnHasTheCurrencyComboOfTheAutomaticProgram) {
  auto w = open();
  EXPECT_EQ(w->currency_combo(0), nullptr);
  grid::CmbValuta* pattern = w->currency_combo(1);
  ASSERT_NE(pattern, nullptr);
  EXPECT_EQ(pattern->hostproc, "of2f_");
  EXPECT_EQ(pattern->proc_valid, "valutav");
  ASSERT_EQ(pattern->rows().size(), 2u);
  EXPECT_EQ(pattern->rows()[1].vta, "USD");
}

TEST_F(Fgw1CurrencyTest, TheCellIsEditedWithTheComboAndItsValidRunsInTheHost) {
  struct Case {
    int row;
    const char* typed;
    const char* stored;
  };
  auto w = open();
  // "usd" is matched without regard to case and stored as the table writes it. "gbp" is not in the
  // cursor and leaves the field blank, replacing the RON that row 1 held.
  for (const Case& c : {Case{0, "usd", "USD"}, Case{1, "gbp", ""}}) {
    SCOPED_TRACE(c.typed);
    // Cleared for each case, so the last check proves exactly one host call per edit.
    host_calls.clear();
    grid::CmbValuta* cmb = edit(*w, c.row);
    ASSERT_NE(cmb, nullptr);
    EXPECT_EQ(cmb->count(), 2);
    cmb->lineEdit()->selectAll();
    QTest::keyClicks(cmb->lineEdit(), c.typed);
    QTest::keyClick(cmb->lineEdit(), Qt::Key_Return);
    const Value v = w->model()->value(c.row, 1);
    ASSERT_TRUE(v.is_text());
    std::string stored = v.text();
    // Cuts the field's padding. For an all-blank value find_last_not_of gives npos, npos + 1 wraps
    // to 0, and the whole text is erased.
    stored.erase(stored.find_last_not_of(' ') + 1);
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(host_calls, std::vector<std::string>{"of2f_.valutav"});
  }
}

}  // namespace
}  // namespace ui

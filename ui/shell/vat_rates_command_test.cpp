/*
 * Runs the edit command on a two-row tvaini.dbf and follows a changed rate into the table, the
 * session variables and the message shown. The refused password and the missing table are checked
 * as the two ways it gives false.
 */
#include "ui/shell/vat_rates_command.h"

#include <gtest/gtest.h>

#include <QSpinBox>
#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

class VatRatesCommandTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::app();
    path = file("tvaini.dbf");
    auto t = session.create_table(path, {{"nume", 'C', 10}, {"valoare", 'N', 5, 2}});
    ASSERT_TRUE(t) << t.error().message;
    // The row order matters: ktva is the first row and ntva the second, so the list's field
    // "valoare2" and rows[1] below both mean ntva.
    for (const auto& [n, v] : {std::pair{"ktva", 19}, std::pair{"ntva", 9}}) {
      ASSERT_TRUE((*t)->append_blank());
      ASSERT_TRUE((*t)->replace(
          {{"nume", rt::Value::character(n)}, {"valoare", rt::Value::numeric(rt::Decimal(v))}}));
    }
    session.close((*t)->number());
  }
  std::string path;
  rt::Session session;
  shell::App app;
  lib::ScriptedMessages messages;
  QByteArray layout;
};

TEST_F(VatRatesCommandTest, AnEditedRateReachesTheTableAndTheSessionsVariables) {
  test::when_modal_opens([](QWidget& w) {
    auto* rate = w.findChild<QSpinBox*>("valoare2");
    ASSERT_TRUE(rate);
    rate->setValue(11);
    // Escape closes the list and the edited rate is still taken: ntva goes from 9 to 11.
    QTest::keyClick(&w, Qt::Key_Escape);
  });
  std::string asked;
  EXPECT_TRUE(tvaini_edit_command(
      app, session, messages, path,
      [&asked](std::string_view op) {
        asked = op;
        return true;
      },
      layout));
  // The password callback receives the name of the operation.
  EXPECT_EQ(asked, "TVAINI");
  auto rows = shell::tvaini_rows(session, path);
  ASSERT_TRUE(rows);
  EXPECT_EQ((*rows)[1].valoare, 11);
  EXPECT_EQ(app.get("ntva").number(), rt::Decimal(11));
  const auto told = messages.texts("ww");
  ASSERT_FALSE(told.empty());
  // A position of 0 means that the message begins with this text.
  EXPECT_EQ(told.front().find(shell::kVatChanged), 0u) << told.front();
}

TEST_F(VatRatesCommandTest, ARefusedPasswordShowsNoListAndAMissingTableIsTold) {
  // No callback waits for a window here, because the refusal must come before the list. It also
  // tells nothing on the status line.
  EXPECT_FALSE(tvaini_edit_command(
      app, session, messages, path, [](std::string_view) { return false; }, layout));
  EXPECT_TRUE(messages.texts("ww").empty());
  // The password is granted this time, so the failure comes from the table.
  EXPECT_FALSE(tvaini_edit_command(
      app, session, messages, file("none.dbf"), [](std::string_view) { return true; }, layout));
  const auto told = messages.texts("ww");
  ASSERT_FALSE(told.empty());
  EXPECT_NE(told.back().find("none.dbf"), std::string::npos) << told.back();
}

}  // namespace
}  // namespace ui

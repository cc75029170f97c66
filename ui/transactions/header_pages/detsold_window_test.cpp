/*
 * Drives the balance window with a fake balance source through one good and one failed refresh.
 */
#include "ui/transactions/header_pages/detsold_window.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

// Notes the client asked for and can be told to fail; otherwise its row gives 1250.5 invoiced, 250
// collected and the difference, 1000.5.
class Balances : public trans::ClientBalances {
 public:
  rt::Result<rt::Value> clsdrefr(std::string_view, const rt::Decimal& cc) override {
    asked = cc;
    if (fail) return rt::Error(1, "Nu se pot accesa datele din contabilitate!");
    return rt::Value::logical(true);
  }
  int mode() const override { return mode_; }
  void set_mode(int m) override { mode_ = m; }
  std::optional<trans::ClientBalance> row(const rt::Decimal&) override {
    return trans::ClientBalance{*rt::Decimal::parse("1250.5"), 250, *rt::Decimal::parse("1000.5")};
  }
  int mode_ = 0;
  bool fail = false;
  rt::Decimal asked;
};

TEST(FrmDetsold, RefreshShowsTheClientsAmountsAndAFailureKeepsThem) {
  ui::test::app();
  lib::ScriptedMessages msgs;
  FormEnv env;
  env.messages = &msgs;
  Balances b;
  FrmDetsold w(env, b, true, "native");
  w.set_client(12, "BETA SA");
  EXPECT_EQ(w.client_text(), "BETA SA");
  // The constructor already shows the amounts, so zeros stand there before any refresh.
  EXPECT_EQ(w.amounts_text(), "0.00 0.00 0.00");
  ASSERT_TRUE(w.refresh());
  EXPECT_EQ(b.asked, rt::Decimal(12));
  EXPECT_EQ(w.amounts_text(), "1250.50 250.00 1000.50");
  b.fail = true;
  EXPECT_FALSE(w.refresh());
  EXPECT_EQ(w.amounts_text(), "1250.50 250.00 1000.50");
  // The single message belongs to the failed refresh; the good one shows nothing.
  EXPECT_EQ(msgs.shown().size(), 1u);
}

}  // namespace
}  // namespace ui

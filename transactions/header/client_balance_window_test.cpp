/*
 * Checks refresh() against an in-memory double of the balances, which logs its clsdrefr calls and
 * can be told to fail or to answer false.
 */
#include "transactions/header/client_balance_window.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace trans {
namespace {

class Balances : public ClientBalances {
 public:
  rt::Result<rt::Value> clsdrefr(std::string_view m, const rt::Decimal& cc) override {
    // Logged before the failure check and with the mode then in force, because the temporary mode
    // is gone once refresh() has returned.
    calls.push_back(std::string(m) + " " + cc.to_string() + " in mode " + std::to_string(mode_));
    if (fail) return rt::Error(1, "nu se pot accesa datele");
    return rt::Value::logical(answer);
  }
  int mode() const override { return mode_; }
  void set_mode(int m) override { mode_ = m; }
  std::optional<ClientBalance> row(const rt::Decimal& cc) override {
    auto it = rows.find(cc.to_int64());
    if (it == rows.end()) return std::nullopt;
    return it->second;
  }
  int mode_ = 0;
  bool fail = false, answer = true;
  std::vector<std::string> calls;
  std::map<long long, ClientBalance> rows;
};

TEST(DetSold, EachWindowRefreshesItsOwnSourceAndPutsTheModeBack) {
  Balances b;
  b.rows[7] = {100, 40, 60};
  for (bool slave : {false, true}) {
    DetSold w;
    w.slave = slave;
    w.ccod = 7;
    // The double is shared by both passes, so the log is emptied for the comparison to see one
    // call.
    b.calls.clear();
    ASSERT_TRUE(w.refresh(b));
    EXPECT_EQ(b.calls,
              std::vector<std::string>{std::string("ds1 7 in mode ") + (slave ? "2" : "1")});
    EXPECT_EQ(b.mode_, 0);
    EXPECT_EQ(w.t_doc, rt::Decimal(100));
    EXPECT_EQ(w.t_inca, rt::Decimal(40));
    EXPECT_EQ(w.t_sold, rt::Decimal(60));
  }
}

TEST(DetSold, AClientWithoutARowShowsZeroAndAFailedRefreshKeepsWhatWasShown) {
  Balances b;
  DetSold w;
  w.ccod = 3;
  w.t_sold = 5;
  ASSERT_TRUE(w.refresh(b));
  EXPECT_EQ(w.t_sold, rt::Decimal(0));
  w.t_sold = 9;
  b.fail = true;
  // A mode other than the initial 0 shows that refresh() restores the value it found, not a fixed
  // one.
  b.mode_ = 4;
  EXPECT_FALSE(w.refresh(b));
  EXPECT_EQ(b.mode_, 4);
  EXPECT_EQ(w.t_sold, rt::Decimal(9));
  b.fail = false;
  // The other way to fail: the call itself succeeds but answers false, and the 9 must survive that
  // too.
  b.answer = false;
  EXPECT_FALSE(w.refresh(b));
  EXPECT_EQ(w.t_sold, rt::Decimal(9));
}

}  // namespace
}  // namespace trans

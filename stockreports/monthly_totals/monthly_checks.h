// The behaviours of the monthly totals, checked the same way on local tables and on the test
// server over one small firm of three months with movements (November 2025, January and
// February 2026; nothing moved in December):
//   place 1 DEPOZIT   re 20.00 and va 8.00 in November, tso 4.00 to place 3 in January,
//                     va 2.00 in February;
//   place 3 DEPOZIT   (a second place of the same name) tsi 4.00 in January;
//   place 2 MAGAZIN   opening stock 15.00, co 3.00 in February;
//   place 6 (no name) ti 3.00 from a supplier in November, to 3.00 to a client in January,
//                     and no stock row at all;
//   place 5 (no name) a stock row holding nothing.
// A removed sale line (VA) and a "tp" line move nothing. The present stock values are 6.00,
// 4.00, 12.00 and 0, so 22.00 for the firm.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lib/messages/scripted_messages.h"
#include "stockreports/monthly_totals/monthly_totals.h"
#include "stockreports/stock_balance/balance_fixture.h"

namespace stock::test {

inline BalanceFirm monthly_firm() {
  BalanceFirm f;
  f.headers = {
      {"re", "NR", 11, "2025-11-05", 1, 1, "", ""},  {"va", "FA", 11, "2025-11-20", 1, 1, "", ""},
      {"ti", "RI", 11, "2025-11-25", 1, 6, "f", ""}, {"ts", "TR", 12, "2026-01-10", 1, 3, "", ""},
      {"to", "PR", 12, "2026-01-15", 6, 1, "c", ""}, {"co", "BC", 12, "2026-02-03", 2, 1, "", ""},
      {"va", "FA", 12, "2026-02-10", 1, 1, "", ""},  {"tp", "TP", 12, "2026-02-11", 1, 1, "", ""}};
  f.lines = {
      {"re", "NR", 11, 1, 100, 1, "10", "2", "0"}, {"va", "FA", 11, 2, 100, 1, "4", "2", "5"},
      {"ti", "RI", 11, 3, 102, 6, "3", "1", "0"},  {"tso", "TR", 12, 4, 100, 1, "2", "2", "0"},
      {"tsi", "TR", 12, 4, 100, 3, "2", "2", "0"}, {"to", "PR", 12, 5, 102, 6, "3", "1", "0"},
      {"co", "BC", 12, 6, 101, 2, "1", "3", "0"},  {"VA", "FA", 12, 7, 100, 1, "1", "2", "5"},
      {"va", "FA", 12, 9, 100, 1, "1", "2", "5"},  {"tp", "TP", 12, 8, 101, 2, "1", "3", "0"}};
  f.stock = {{100, 1, "2", "0", "3"},
             {100, 3, "2", "0", "2"},
             {101, 2, "3", "5", "4"},
             {102, 5, "1", "0", "0"}};
  return f;
}

struct MonthlyBackEnd {
  std::function<BalanceSource(rt::Session&, lib::Messages&)> source;
};

// "luna lopa lp fetr extern amount soldlp sold" per row, the amount being the row's one
// non-zero column (or 0 for a filler row).
inline std::vector<std::string> monthly_rows(const std::vector<MonthRow>& rows) {
  std::vector<std::string> out;
  for (const MonthRow& r : rows) {
    rt::Decimal amount(0);
    for (const rt::Decimal& a : r.amount)
      if (!a.is_zero()) amount = a;
    out.push_back(r.luna + " " + r.lopa + " " + std::to_string(r.lp) + " " + r.fetr + " " +
                  r.extern_ + " " + amount.to_string(2) + " " +
                  (r.has_place_balance ? r.soldlp.to_string(2) : "-") + " " + r.sold.to_string(2));
  }
  return out;
}

inline void check_monthly_rows(const MonthlyBackEnd& be) {
  rt::Session s;
  lib::ScriptedMessages m;
  MonthlyTotals t(be.source(s, m), false, m);
  ASSERT_TRUE(t.start()) << (t.error() ? t.error()->message + " " + t.error()->detail : "");
  EXPECT_EQ(t.dat1, *rt::Date::from_ymd(2025, 11, 1));
  EXPECT_EQ(t.dat2, *rt::Date::from_ymd(2026, 2, 28));
  EXPECT_TRUE(t.global);
  EXPECT_EQ(t.soldf().to_string(2), "22.00");
  // December is absent; the second DEPOZIT keeps its own rows and balances; the filler rows
  // of a place holding nothing at that month's end, and all of place 6 (no present stock
  // value) and of place 5 (nothing ever), are gone.
  const std::vector<std::string> want = {"202511 DEPOZIT 1 re  20.00 20.00 35.00",
                                         "202511 DEPOZIT 1 va  8.00 12.00 27.00",
                                         "202511 MAGAZIN 2   0.00 15.00 27.00",
                                         "202511 [      6] 6 ti FURNIZOR UNU SRL 3.00 - 30.00",
                                         "202601 DEPOZIT 1 tso DEPOZIT 4.00 8.00 30.00",
                                         "202601 DEPOZIT 3 tsi  4.00 4.00 30.00",
                                         "202601 MAGAZIN 2   0.00 15.00 30.00",
                                         "202601 [      6] 6 to CLIENT UNU SRL 3.00 - 27.00",
                                         "202602 DEPOZIT 1 va  2.00 6.00 25.00",
                                         "202602 DEPOZIT 3   0.00 4.00 25.00",
                                         "202602 MAGAZIN 2 co  3.00 12.00 22.00"};
  EXPECT_EQ(monthly_rows(t.rows()), want);
  // The firm's value at each month's end is the balance of the month's last row.
  std::map<std::string, std::string> month_end;
  for (const MonthRow& r : t.rows()) month_end[r.luna] = r.sold.to_string(2);
  const std::map<std::string, std::string> ends = {
      {"202511", "30.00"}, {"202601", "27.00"}, {"202602", "22.00"}};
  EXPECT_EQ(month_end, ends);
  // The cursor holds the same rows, in the same order.
  rt::WorkArea* a = s.area(monthly_text::kCursor);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->reccount(), want.size());
  ASSERT_TRUE(a->go_top());
  std::vector<std::string> cursor;
  while (!a->eof()) {
    cursor.push_back(std::string(a->value("luna")->text()) + " " +
                     a->value("soldlp")->number().to_string(2) + " " +
                     a->value("sold")->number().to_string(2));
    ASSERT_TRUE(a->skip());
  }
  ASSERT_EQ(cursor.size(), want.size());
  EXPECT_EQ(cursor.front(), "202511 20.00 35.00");
  EXPECT_EQ(cursor.back(), "202602 12.00 22.00");
}

inline void check_monthly_scope(const MonthlyBackEnd& be) {
  rt::Session s;
  lib::ScriptedMessages m;
  MonthlyTotals t(be.source(s, m), false, m);
  ASSERT_TRUE(t.start());
  EXPECT_EQ(t.range(), "");
  EXPECT_EQ(t.printed().size(), t.rows().size());
  // Typed dates move to their month's bounds.
  t.set_dat1(*rt::Date::from_ymd(2026, 1, 17));
  t.set_dat2(*rt::Date::from_ymd(2026, 1, 17));
  EXPECT_EQ(t.dat1, *rt::Date::from_ymd(2026, 1, 1));
  EXPECT_EQ(t.dat2, *rt::Date::from_ymd(2026, 1, 31));
  t.global = false;
  EXPECT_EQ(t.range(), "FOR luna >= '202601' AND luna <= '202601'");
  std::vector<std::string> months;
  for (const MonthRow& r : t.printed()) months.push_back(r.luna);
  EXPECT_EQ(months, std::vector<std::string>(4, "202601"));
}

}  // namespace stock::test

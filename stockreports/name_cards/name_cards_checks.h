// The behaviours of the stock cards per article name, checked the same way on local tables
// and on the test server over the firm of balance_fixture.h with two more lines: a sale of 4
// CUI on the 20th, and a receipt of 3 CUIE, a name without initial stock, on the 5th.
//   SURUB  articles 100 and 103, initial stock 10 + 0 + 4: re 4, va 3, tso 2 / tsi 2, tp 1;
//   CUI    initial stock 5: rer 10 (re on the server), vr 2, va 4.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "lib/messages/scripted_messages.h"
#include "runtime/value/blanks.h"
#include "stockreports/name_cards/name_cards.h"
#include "stockreports/stock_balance/balance_fixture.h"

namespace stock::test {

inline BalanceFirm name_cards_firm() {
  BalanceFirm f;
  f.lines.push_back({"va", "FA", 2, 11, 101, 1, "4", "3", "5"});
  f.lines.push_back({"re", "NR", 1, 10, 105, 1, "3", "1", "0"});
  f.articles.push_back({105, "CUIE", "", "KG", 1});
  return f;
}

struct NameCardsBackEnd {
  std::function<BalanceSource(rt::Session&, lib::Messages&)> source;
};

// "name day document partner quantity balance" per row.
inline std::vector<std::string> card_rows(const std::vector<NameCardRow>& rows) {
  std::vector<std::string> out;
  for (const NameCardRow& r : rows)
    out.push_back(r.dema + " " + std::to_string(r.data.day()) + " " + r.fldo +
                  std::to_string(r.nrdo) + " " + r.extern_ + " " + r.cant.to_string(3) + " " +
                  r.sold.to_string(3));
  return out;
}

inline void check_name_cards(const NameCardsBackEnd& be) {
  rt::Session s;
  lib::ScriptedMessages m;
  NameCards k(be.source(s, m), m);
  ASSERT_TRUE(k.start()) << (k.error() ? k.error()->message + " " + k.error()->detail : "");
  EXPECT_EQ(k.dat1, *rt::Date::from_ymd(2026, 1, 5));
  EXPECT_EQ(k.dat2, *rt::Date::from_ymd(2026, 1, 20));
  EXPECT_FALSE(k.runmq);
  // SURUB is one card over both articles from their opening 14; CUIE starts at 0; the
  // customer return and the tp move nothing; the removed VA is not listed.
  const std::vector<std::string> want = {"CUI 15 NR2 FURNIZOR UNU SRL 10.000 15.000",
                                         "CUI 16 BC1  2.000 15.000",
                                         "CUI 20 FA2 CLIENT UNU SRL 4.000 11.000",
                                         "CUIE 5 NR1 FURNIZOR UNU SRL 3.000 3.000",
                                         "DIBLU 5 NR1 FURNIZOR UNU SRL 1.000 1.000",
                                         "DIBLU 10 FA1 CLIENT UNU SRL 1.000 0.000",
                                         "SURUB 5 NR1 FURNIZOR UNU SRL 4.000 18.000",
                                         "SURUB 10 FA1 CLIENT UNU SRL 3.000 15.000",
                                         "SURUB 12 TR1 DEPOZIT 2.000 17.000",
                                         "SURUB 12 TR1 MAGAZIN 2.000 15.000",
                                         "SURUB 18 TP1  1.000 15.000"};
  EXPECT_EQ(card_rows(k.rows()), want);
  std::vector<std::string> undefined;
  for (const NameCardRow& r : k.undefined_rows()) undefined.push_back(r.fetr);
  EXPECT_EQ(undefined, (std::vector<std::string>{"vr", "tp"}));
  // A later period: the first printed balance carries the earlier documents.
  k.dat1 = *rt::Date::from_ymd(2026, 1, 11);
  k.totd = false;
  k.dema = "SURUB ";
  EXPECT_EQ(card_rows(k.printed()), (std::vector<std::string>{"SURUB 12 TR1 DEPOZIT 2.000 17.000",
                                                              "SURUB 12 TR1 MAGAZIN 2.000 15.000",
                                                              "SURUB 18 TP1  1.000 15.000"}));
  // The card of CUI holds no CUIE.
  k.dat1 = *rt::Date::from_ymd(2026, 1, 1);
  k.dema = "CUI";
  std::vector<std::string> names;
  for (const NameCardRow& r : k.printed()) names.push_back(r.dema);
  EXPECT_EQ(names, std::vector<std::string>(3, "CUI"));
  EXPECT_EQ(k.fltval(), "<CUI>");
}

inline void check_name_cards_filters(const NameCardsBackEnd& be) {
  rt::Session s;
  lib::ScriptedMessages m;
  NameCards k(be.source(s, m), m);
  ASSERT_TRUE(k.start());
  // One place: its lines and its initial stock only.
  k.set_place(2, "MAGAZIN");
  EXPECT_TRUE(k.runmq);
  k.set_totl(false);
  ASSERT_TRUE(k.collect());
  EXPECT_FALSE(k.runmq);
  EXPECT_EQ(card_rows(k.rows()), (std::vector<std::string>{"SURUB 12 TR1 DEPOZIT 2.000 2.000"}));
  // One group besides: LEMN has no movement.
  k.set_group(2, "LEMN");
  k.set_totg(false);
  ASSERT_TRUE(k.collect());
  EXPECT_TRUE(k.rows().empty());
  EXPECT_EQ(k.fltval(), "<MAGAZIN><LEMN>");
  // Back to every place and group: a box changed back marks a new collection too.
  k.set_totl(true);
  k.set_totg(true);
  EXPECT_TRUE(k.runmq);
  ASSERT_TRUE(k.collect());
  EXPECT_EQ(k.rows().size(), 11u);
}

// The dialog's first choices, and the cursor the report prints: every row, those of the
// period and of the name typed (exactly) flagged for listing.
inline void check_name_cards_cursor(const NameCardsBackEnd& be) {
  rt::Session s;
  lib::ScriptedMessages m;
  NameCards k(be.source(s, m), m);
  ASSERT_TRUE(k.start());
  EXPECT_EQ(k.places().size(), 2u);
  EXPECT_EQ(std::make_pair(k.lp, k.lopa), std::make_pair(int64_t{1}, std::string("DEPOZIT")));
  EXPECT_EQ(std::make_pair(k.grup, k.grupa), std::make_pair(int64_t{1}, std::string("FIER")));
  EXPECT_FALSE(k.runmq);
  k.totd = false;
  k.dema = " cui ";
  k.dat2 = *rt::Date::from_ymd(2026, 1, 16);
  ASSERT_TRUE(k.write_cursor());
  rt::WorkArea* a = s.area(name_cards_text::kCursor);
  ASSERT_NE(a, nullptr);
  std::vector<std::string> listed;
  size_t all = 0;
  ASSERT_TRUE(a->go_top());
  for (; !a->eof(); (void)a->skip(1)) {
    ++all;
    if (!a->value("lista")->logical()) continue;
    listed.push_back(std::string(rt::trim_blanks(a->value("dema")->text())) + " " +
                     a->value("fldo")->text() + " " + a->value("sold")->number().to_string(3));
  }
  EXPECT_EQ(all, k.rows().size());
  EXPECT_EQ(listed, (std::vector<std::string>{"CUI NR 15.000", "CUI BC 15.000"}));
  EXPECT_EQ(listed.size(), k.printed().size());
}

}  // namespace stock::test

// The behaviours of the stock balance and the management report, checked the same way on
// local tables and on the test server: each test file gives the firm of balance_fixture.h on
// its back end and calls these.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "lib/messages/scripted_messages.h"
#include "runtime/value/blanks.h"
#include "stockreports/management_report/management_report.h"
#include "stockreports/stock_balance/stock_balance.h"

namespace stock::test {

// What a back end offers the checks: a source over its firm, and a way to change a stock row.
struct BackEnd {
  std::function<BalanceSource(rt::Session&, lib::Messages&)> source;
  // Sets the present stock of the rows of (artnr, lp); a negative artnr deletes the rows of lp.
  std::function<void(int artnr, int lp, const std::string& stoc)> set_stock;
};

inline rt::Decimal dec(const char* t) { return rt::Decimal::parse(t).value(); }
inline rt::Date day(int d) { return *rt::Date::from_ymd(2026, 1, d); }

inline std::string key_text(const StockKey& k) {
  return std::to_string(k.artnr) + "/" + std::to_string(k.lp) + "@" + k.prun.to_string(4);
}

// "kstoc intr iesi stoc" per stock row of the detailed balance.
inline std::map<std::string, std::string> detail_of(const StockBalance& b) {
  std::map<std::string, std::string> out;
  for (const BalanceRow& r : b.detail())
    out[key_text(r.key)] = r.kstoc.to_string(3) + " " + r.intr.to_string(3) + " " +
                           r.iesi.to_string(3) + " " + r.stoc.to_string(3);
  return out;
}

// The status-line texts shown, in order, without the clearings.
inline std::vector<std::string> said(const lib::ScriptedMessages& m) {
  std::vector<std::string> out;
  for (const std::string& t : m.texts("ww"))
    if (!t.empty()) out.push_back(t);
  return out;
}

inline size_t cursor_rows(rt::Session& s, const char* alias) {
  rt::WorkArea* a = s.area(alias);
  return a ? a->reccount() : 0;
}

inline void check_detailed_whole_span(const BackEnd& be) {
  rt::Session s;
  lib::ScriptedMessages m;
  BalanceSource src = be.source(s, m);
  StockBalance b(src, BalanceMode::det, m);
  ASSERT_TRUE(b.start()) << (b.error() ? b.error()->message + " " + b.error()->detail : "");
  EXPECT_EQ(b.per1, day(5));
  EXPECT_EQ(b.per2, day(20));
  EXPECT_EQ(b.cant_dec, 3);
  const std::map<std::string, std::string> want = {
      {"100/1@2.5000", "10.000 4.000 5.000 9.000"},  {"100/2@2.5000", "0.000 2.000 0.000 2.000"},
      {"101/1@3.0000", "5.000 10.000 0.000 15.000"}, {"103/1@3.5000", "4.000 0.000 0.000 4.000"},
      {"104/1@2.0000", "0.000 1.000 0.000 1.000"},   {"104/1@4.0000", "0.000 0.000 1.000 -1.000"}};
  EXPECT_EQ(detail_of(b), want);  // 102 has no line: not listed
  for (const BalanceRow& r : b.detail())
    EXPECT_EQ(r.kstoc + r.intr - r.iesi, r.stoc) << key_text(r.key);
  EXPECT_EQ(cursor_rows(s, "balsto"), want.size());
  // Only tp counts as an undefined kind: not vr, not the removed VA.
  ASSERT_EQ(b.undefined_lines().size(), 1u);
  EXPECT_EQ(b.undefined_lines()[0].fetr, "tp");
  EXPECT_TRUE(b.stock_errors().empty());
  // The places of the lines, own places first, by name.
  ASSERT_EQ(b.places().size(), 2u);
  EXPECT_EQ(b.places()[0].lopa, "DEPOZIT");
  EXPECT_EQ(b.places()[1].lopa, "MAGAZIN");
  EXPECT_EQ(b.grupa, "FIER");
}

inline void check_totalised(const BackEnd& be) {
  rt::Session s;
  lib::ScriptedMessages m;
  StockBalance b(be.source(s, m), BalanceMode::tot, m);
  ASSERT_TRUE(b.start());
  std::map<int64_t, std::string> got;
  for (const ArticleRow& a : b.articles())
    got[a.artnr] = a.stoc.to_string(3) + " @" + a.prun.to_string(4);
  // 104's present stock sums to 0: the plain mean of 2 and 4.
  EXPECT_EQ(got, (std::map<int64_t, std::string>{{100, "11.000 @2.5000"},
                                                 {101, "15.000 @3.0000"},
                                                 {103, "4.000 @3.5000"},
                                                 {104, "0.000 @3.0000"}}));
  EXPECT_EQ(b.articles().front().dema, "CUI");  // by name
}

inline std::map<std::string, std::string> globals_of(const StockBalance& b) {
  std::map<std::string, std::string> out;
  for (const GlobalRow& g : b.globals())
    out[g.dema + " " + g.cath] = g.kstoc.to_string(3) + " " + g.intr.to_string(3) + " " +
                                 g.iesi.to_string(3) + " " + g.sstoc.to_string(3) + " | " +
                                 g.vks.round(2).to_string(2) + " " + g.vin.round(2).to_string(2) +
                                 " " + g.vie.round(2).to_string(2) + " " +
                                 g.vst.round(2).to_string(2) + " @" + g.prun.to_string(4);
  return out;
}

inline void check_global(const BackEnd& be) {
  rt::Session s;
  lib::ScriptedMessages m;
  StockBalance b(be.source(s, m), BalanceMode::glob, m);
  ASSERT_TRUE(b.start());
  const std::map<std::string, std::string> all = {
      {"SURUB M8", "14.000 6.000 5.000 15.000 | 39.00 15.00 12.50 41.50 @2.7667"},
      {"CUI 50", "5.000 10.000 0.000 15.000 | 15.00 30.00 0.00 45.00 @3.0000"},
      {"SCANDURA BRAD", "7.000 0.000 0.000 7.000 | 7.00 0.00 0.00 7.00 @1.0000"},
      {"DIBLU ", "0.000 1.000 1.000 0.000 | 0.00 2.00 4.00 -2.00 @3.0000"}};
  EXPECT_EQ(globals_of(b), all);
  std::vector<int> ncrt;
  for (const GlobalRow& g : b.globals()) ncrt.push_back(g.ncrt);
  EXPECT_EQ(ncrt, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(b.globals().front().dema, "CUI");
  const int initial = b.initial_runs(), moves = b.movement_runs();
  struct Case {
    bool fnumi, fstz;
    std::vector<std::string> left_out;
  };
  for (const Case& c : {Case{false, true, {"DIBLU "}}, Case{true, false, {"SCANDURA BRAD"}},
                        Case{true, true, {"DIBLU ", "SCANDURA BRAD"}}}) {
    b.bstg_fnumi = c.fnumi;
    b.bstg_fstz = c.fstz;
    ASSERT_TRUE(b.refresh());
    std::map<std::string, std::string> want = all;
    for (const std::string& name : c.left_out) want.erase(name);
    EXPECT_EQ(globals_of(b), want) << c.fnumi << c.fstz;
    EXPECT_EQ(cursor_rows(s, "balsto"), want.size());
  }
  // The options only filter again.
  EXPECT_EQ(b.initial_runs(), initial);
  EXPECT_EQ(b.movement_runs(), moves);
}

inline void check_periods(const BackEnd& be) {
  rt::Session s;
  lib::ScriptedMessages m;
  StockBalance b(be.source(s, m), BalanceMode::det, m);
  ASSERT_TRUE(b.start());
  EXPECT_EQ(b.initial_runs(), 1);
  EXPECT_EQ(b.movement_runs(), 1);
  // A place, then a group: new rows, no new summary.
  b.totl = false;
  b.place = b.places()[1];
  ASSERT_TRUE(b.refresh());
  EXPECT_EQ(detail_of(b),
            (std::map<std::string, std::string>{{"100/2@2.5000", "0.000 2.000 0.000 2.000"}}));
  b.totl = true;
  b.totg = false;
  b.grup = 2;
  ASSERT_TRUE(b.refresh());
  EXPECT_TRUE(b.detail().empty());  // 102 of LEMN never moved
  b.totg = true;
  EXPECT_EQ(b.initial_runs(), 1);
  EXPECT_EQ(b.movement_runs(), 1);
  // An end date recomputes the movements only.
  b.set_dat2(day(12));
  ASSERT_TRUE(b.refresh());
  EXPECT_EQ(b.initial_runs(), 1);
  EXPECT_EQ(b.movement_runs(), 2);
  // A start date both; the initial stock at the 10th is the stock after the receipt.
  ASSERT_TRUE(b.set_dat1(day(10), s.settings()));
  ASSERT_TRUE(b.refresh());
  EXPECT_EQ(b.initial_runs(), 2);
  EXPECT_EQ(b.movement_runs(), 3);
  EXPECT_EQ(detail_of(b),
            (std::map<std::string, std::string>{{"100/1@2.5000", "14.000 0.000 5.000 9.000"},
                                                {"100/2@2.5000", "0.000 2.000 0.000 2.000"},
                                                {"104/1@4.0000", "0.000 0.000 1.000 -1.000"}}));
  // The same start date again changes nothing.
  ASSERT_TRUE(b.set_dat1(day(10), s.settings()));
  EXPECT_FALSE(b.runmq1);
  // A start after the end: no movement, an empty detailed balance.
  ASSERT_TRUE(b.set_dat1(day(15), s.settings()));
  ASSERT_TRUE(b.refresh());
  EXPECT_TRUE(b.detail().empty());
  EXPECT_EQ(cursor_rows(s, "balsto"), 0u);
  // A start before the first document is refused and kept.
  EXPECT_FALSE(b.set_dat1(day(4), s.settings()));
  EXPECT_EQ(b.dat1, day(15));
  ASSERT_FALSE(said(m).empty());
  EXPECT_EQ(said(m).back(), "Introduceti data mai mare ca 05.01.2026 Apasati o tasta...");

  StockBalance g(be.source(s, m), BalanceMode::glob, m);
  ASSERT_TRUE(g.start());
  ASSERT_TRUE(g.set_dat1(day(15), s.settings()));
  g.set_dat2(day(10));
  ASSERT_TRUE(g.refresh());
  ASSERT_EQ(g.globals().size(), 4u);
  for (const GlobalRow& r : g.globals()) {
    EXPECT_TRUE(r.intr.is_zero() && r.iesi.is_zero()) << r.dema;
  }
}

// Two sessions at once: each keeps its own work rows.
inline void check_two_sessions(const BackEnd& be) {
  rt::Session s1, s2;
  lib::ScriptedMessages m1, m2;
  StockBalance a(be.source(s1, m1), BalanceMode::det, m1);
  StockBalance b(be.source(s2, m2), BalanceMode::glob, m2);
  ASSERT_TRUE(a.start());
  ASSERT_TRUE(b.start());
  a.totl = false;
  a.place = a.places()[1];
  ASSERT_TRUE(a.refresh());
  ASSERT_TRUE(b.refresh());
  EXPECT_EQ(cursor_rows(s1, "balsto"), 1u);
  EXPECT_EQ(cursor_rows(s2, "balsto"), 4u);
}

// "fetr nrdo tl/lp vgest soldlp soldprec vvctva extern"
inline std::vector<std::string> report_rows(const std::vector<TotalDoc>& rows) {
  std::vector<std::string> out;
  for (const TotalDoc& d : rows)
    out.push_back(d.fetr.substr(0, 2) + " " + std::to_string(d.nrdo) + " " + d.tl + "/" +
                  std::to_string(d.lp) + " " + d.vgest.to_string(2) + " " + d.soldlp.to_string(2) +
                  " " + d.soldprec.to_string(2) + " " + d.vvctva.round(2).to_string(2) + " " +
                  d.extern_);
  return out;
}

inline void check_management_per_place(const BackEnd& be) {
  rt::Session s;
  lib::ScriptedMessages m;
  ManagementReport r(be.source(s, m), false, {}, m);
  ASSERT_TRUE(r.start()) << (r.error() ? r.error()->message + " " + r.error()->detail : "");
  EXPECT_EQ(r.dat1, day(20));  // the last day with documents
  EXPECT_EQ(r.place.lopa, "DEPOZIT");
  r.dat1 = day(5);
  EXPECT_EQ(
      report_rows(r.printed()),
      (std::vector<std::string>{
          "re 1 /1 12.00 73.00 61.00 0.00 FURNIZOR UNU SRL",
          "va 1 /1 11.50 61.50 73.00 41.65 CLIENT UNU SRL", "ts 1 /1 5.00 56.50 61.50 0.00 MAGAZIN",
          "re 2 /1 30.00 86.50 56.50 0.00 FURNIZOR UNU SRL", "tp 1 /1 3.50 86.50 86.50 0.00 ",
          "VA 2 /1 2.50 86.50 86.50 0.00 "}));
  // kbri: the first place whose name, in capitals, begins with the typed text in capitals.
  ASSERT_TRUE(r.place_starting("mag"));
  EXPECT_EQ(r.place_starting("mag")->lp, 2);
  EXPECT_EQ(r.place_starting("")->lopa, "DEPOZIT");
  EXPECT_FALSE(r.place_starting("x"));
  r.place = r.places()[1];
  EXPECT_EQ(report_rows(r.printed()),
            (std::vector<std::string>{"ts 1 /2 5.00 5.00 0.00 0.00 DEPOZIT"}));
  EXPECT_EQ(r.printed()[0].fetr, "tsi");
  // A shorter period: the same running values on fewer rows.
  r.place = r.places()[0];
  r.dat1 = day(10);
  r.dat2 = day(12);
  EXPECT_EQ(report_rows(r.printed()),
            (std::vector<std::string>{"va 1 /1 11.50 61.50 73.00 41.65 CLIENT UNU SRL",
                                      "ts 1 /1 5.00 56.50 61.50 0.00 MAGAZIN"}));
  // tp is listed as a kind without turnover; the removed VA is not.
  ASSERT_EQ(r.undefined_rows().size(), 1u);
  EXPECT_EQ(r.undefined_rows()[0].fetr, "tp");
  EXPECT_EQ(cursor_rows(s, "totaldoc"), 7u);
  EXPECT_EQ(r.range(),
            "FOR dtos(data) >= '20260110' AND dtos(data) <= '20260112' AND "
            "alltrim(tl) == '' AND lp = 1");
  // No difference: nothing waits for a key.
  for (const std::string& t : said(m)) EXPECT_EQ(t.find("diferenta"), std::string::npos) << t;
}

// The built-in summaries of do_qpr, each into the cursor of its table.
inline void check_summaries(const BackEnd& be) {
  rt::Session s;
  lib::ScriptedMessages m;
  BalanceSource src = be.source(s, m);
  auto rows_of = [&](const char* alias) {
    std::vector<std::string> out;
    rt::WorkArea* a = s.area(alias);
    if (!a) return out;
    (void)a->go_top();
    for (; !a->eof(); (void)a->skip()) {
      std::string row;
      for (const rt::FieldInfo& f : a->afields()) {
        const rt::Value v = *a->value(f.name);
        row +=
            (row.empty() ? "" : " ") + (v.type() == rt::Type::Date ? v.date().dtos()
                                        : v.is_text() ? std::string(rt::trim_right_blanks(v.text()))
                                                      : v.number().to_string(2));
      }
      out.push_back(row);
    }
    return out;
  };
  struct Case {
    const char* name;
    const char* table;
    std::vector<std::string> rows;
  };
  const Case cases[] = {{"calcper", "calcper", {"20260105 20260120"}},
                        {"calcstoc", "calcstoc", {"1.00 86.50", "2.00 5.00"}},
                        {"calkstoc", "calkstoc", {"1.00 61.00", "2.00 0.00"}}};
  for (const Case& c : cases) {
    auto done = do_qpr(src, c.name, m);
    ASSERT_TRUE(done) << c.name << ": " << done.error().message << done.error().detail;
    EXPECT_TRUE(*done);
    std::vector<std::string> got = rows_of(c.table);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.rows) << c.name;
  }
  EXPECT_EQ(said(m).front(), "calcper..");
  auto other = do_qpr(src, "lpk", m);
  ASSERT_TRUE(other);
  EXPECT_FALSE(*other);
  EXPECT_FALSE(s.used("lpk"));
}

inline void check_management_global(const BackEnd& be) {
  rt::Session s;
  lib::ScriptedMessages m;
  ManagementReport r(be.source(s, m), true, {}, m);
  ASSERT_TRUE(r.start());
  r.dat1 = day(5);
  std::vector<std::string> got;
  for (const TotalDoc& d : r.printed()) got.push_back(d.fetr + " " + d.soldlp.to_string(2));
  const char* re2 = got.size() > 4 && got[4].starts_with("rer") ? "rer 91.50" : "re 91.50";
  EXPECT_EQ(got, (std::vector<std::string>{"re 73.00", "va 61.50", "tsi 66.50", "tso 61.50", re2,
                                           "tp 91.50", "VA 91.50"}));
  for (const std::string& t : said(m)) EXPECT_EQ(t.find("diferenta"), std::string::npos) << t;
}

inline void check_management_off_by_one(const BackEnd& be) {
  be.set_stock(101, 1, "16");  // one more than its lines leave
  be.set_stock(-1, 2, "");     // place 2 keeps its document, loses its stock rows
  rt::Session s;
  lib::ScriptedMessages m;
  ManagementReport r(be.source(s, m), false, {}, m);
  ASSERT_TRUE(r.start());
  const std::vector<std::string> want = {
      "       3.0 diferenta la gestiunea [1] Apasati o tasta...",
      "Pt rezolvarea erorilor porniti \"Verificare stoc\" Apasati o tasta..."};
  std::vector<std::string> told;
  for (const std::string& t : said(m))
    if (t.find("diferenta") != std::string::npos || t.find("Pt rezolvarea") != std::string::npos)
      told.push_back(t);
  EXPECT_EQ(told, want);
  r.dat1 = day(5);
  r.place = r.places()[1];
  ASSERT_EQ(r.printed().size(), 1u);  // the report is still produced; place 2 has no stock
  EXPECT_EQ(r.printed()[0].soldlp, rt::Decimal(0));
  EXPECT_EQ(r.printed()[0].soldprec, rt::Decimal(0));
}

// Variant ia keeps every value a second time at the sale price (here twice the management
// price): the running sale value, and its own difference message.
inline void check_ia_sale_values(const BackEnd& be) {
  be.set_stock(101, 1, "16");  // one more than its lines leave
  rt::Session s;
  lib::ScriptedMessages m;
  ManagementReport r(be.source(s, m), false, {}, m);
  ASSERT_TRUE(r.start()) << (r.error() ? r.error()->message + r.error()->detail : "");
  EXPECT_EQ(r.repof(), "rapgstia");
  r.dat1 = day(5);
  std::vector<std::string> got;
  for (const TotalDoc& d : r.printed())
    got.push_back(d.soldlp.to_string(2) + " / " + d.soldlpv.to_string(2));
  EXPECT_EQ(got, (std::vector<std::string>{"73.00 / 146.00", "61.50 / 123.00", "56.50 / 113.00",
                                           "86.50 / 173.00", "86.50 / 173.00", "86.50 / 173.00"}));
  std::vector<std::string> told;
  for (const std::string& t : said(m))
    if (t.find("diferenta") != std::string::npos) told.push_back(t);
  EXPECT_EQ(told, (std::vector<std::string>{
                      "       3.0 diferenta la gestiunea [1] Apasati o tasta...",
                      "       6.0 diferenta (v) la gestiunea [1] Apasati o tasta..."}));
  // The balance keys its rows by the sale price too.
  StockBalance b(be.source(s, m), BalanceMode::det, m);
  ASSERT_TRUE(b.start());
  for (const BalanceRow& row : b.detail())
    EXPECT_EQ(row.key.prvp, row.key.prun * rt::Decimal(2)) << key_text(row.key);
  EXPECT_EQ(b.detail().size(), 6u);
}

}  // namespace stock::test

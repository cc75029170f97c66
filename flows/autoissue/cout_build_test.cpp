#include "flows/autoissue/cout_build.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "flows/autoissue/of2.h"
#include "flows/autoissue/test_cout_firm.h"

namespace flows {
namespace {

using test::CoutFirm;
using test::dec;

class Scanner : public ScannerDocument {
 public:
  bool cout_det_din0() const override { return flag; }
  void set_cout_det_din0(bool on) override { flag = on; }
  bool flag = false;
};

TEST(CoutBuild, OneRowPerLotInTheFirmsIssueOrder) {
  struct Case {
    const char* dges;
    bool scanner;
    std::vector<std::string> rows;
    bool second_line_kept;
  };
  const Case cases[] = {
      {"FIFO",
       false,
       {"1 L1 1/3 10.000 0.000  212 true", "1 L2 2/3 5.000 0.000  212 true",
        "1 L3 3/3 4.000 0.000  444 false"},
       false},
      {"LIFO",
       false,
       {"1 L3 1/3 4.000 0.000  444 false", "1 L2 2/3 5.000 0.000  212 true",
        "1 L1 3/3 10.000 0.000  212 true"},
       false},
      // Scanner documents with negative stock warned keep the lot of stock 0.
      {"FIFO",
       true,
       {"1 L1 1/3 10.000 0.000  212 true", "1 L2 2/3 5.000 0.000  212 true",
        "1 L3 3/3 4.000 0.000  444 false", "2 Z1 1/1 0.000 0.000  212 true"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} scanner {}", c.dges, c.scanner));
    CoutFirm f(c.dges);
    ASSERT_NO_FATAL_FAILURE(two_lots(f));
    LocalStock stock(f.session);
    Scanner scanner;
    CoutServices s = f.services(stock);
    s.mobilscan = c.scanner;
    s.stnegw = 2;
    s.scanner = &scanner;
    Cout cout(s);
    ASSERT_TRUE(cout.MKCOUT(true)) << ::testing::PrintToString(f.messages.texts("ww"));
    auto rows = cout.read_rows();
    ASSERT_TRUE(rows) << rows.error().message;
    EXPECT_EQ(CoutFirm::described(*rows), c.rows);
    EXPECT_EQ(scanner.flag, c.scanner);
    rt::WorkArea& t = *f.session.area("traut");
    ASSERT_TRUE(t.go(2));
    EXPECT_EQ(t.deleted(), !c.second_line_kept);
    ASSERT_TRUE(t.go(1));
    EXPECT_EQ(t.value("t_c")->number().to_string(), "3");
    // The stock key of the lot, the line's price and the margin over the lot's cost.
    for (const CoutRow& r : *rows) {
      if (r.lot != "L1") continue;
      EXPECT_EQ(r.stkey, "      10      1        2.0000L1      ");
      EXPECT_EQ(r.prva.to_string(4), "10.0000");
      EXPECT_EQ(r.adaos.to_string(2), "400.00");
    }
    EXPECT_TRUE(cout.mkcout());
    EXPECT_EQ(f.session.area("cout")->order(), "K1GC");
    if (c.scanner) {
      // The first refresh detaches the lot of stock 0.
      ASSERT_TRUE(cout.RFRCOUT(1));
      auto again = cout.read_rows();
      ASSERT_TRUE(again);
      EXPECT_EQ(again->back().hostrn, -1);
      EXPECT_FALSE(scanner.flag);
    }
  }
}

// The stock and the article sizes are read in one pass in article order, an article's rows
// taken on from the previous one's without a seek: whatever the order of the lines, with
// articles without stock, stock rows of articles nobody asked for, a deleted stock row, a lot
// of stock 0 and a line asking an article again, each line gets its own article's lots, in the
// issue order, with that article's sizes and each lot's margin.
TEST(CoutBuild, LinesInAnyOrderGetTheirOwnArticlesLotsAndSizes) {
  CoutFirm f;
  ASSERT_NO_FATAL_FAILURE(f.make());
  for (auto [artnr, palet, cutie] : {std::tuple{10, "100", "5"},
                                     {20, "200", "6"},
                                     {30, "300", "7"},
                                     {35, "350", "8"},
                                     {40, "400", "9"},
                                     {50, "500", "2.5"}})
    f.article(artnr, palet, cutie);
  f.place("  ", 1, "A1101");
  f.place("  ", 2, "B2202");
  int day = 1;
  auto lot = [&](int artnr, int lp, const char* prun, const char* stoc, const std::string& name) {
    f.stock(
        {artnr, "  ", lp, prun, stoc, name.c_str(), fmt::format("202701{:02d}", day++).c_str()});
  };
  lot(10, 1, "2", "10", "A1");
  lot(10, 2, "3", "4", "A2");
  // Twenty lots of many prices, more than the margins kept.
  for (int i = 0; i < 20; ++i)
    lot(20, 1 + i % 2, fmt::format("{}.{}", 1 + i, i % 4 * 25).c_str(), "1", fmt::format("B{}", i));
  lot(25, 1, "1", "7", "X1");
  lot(40, 1, "5", "0", "D0");
  lot(40, 1, "6", "3", "D1");
  lot(45, 2, "1", "8", "Y1");
  lot(50, 2, "7", "2", "E1");
  lot(50, 2, "8", "0", "E0");
  lot(50, 2, "9", "6", "E2");
  {
    rt::WorkArea& s = *f.session.area("stoc");
    ASSERT_TRUE(s.go(static_cast<int32_t>(s.reccount())));
    ASSERT_TRUE(s.delete_records());  // E2
  }
  f.request(50, "1", "20");
  f.request(10, "1", "2.5");
  f.request(40, "1", "0");
  f.request(30, "1");
  f.request(20, "1", "17");
  f.request(10, "2", "9");
  LocalStock stock(f.session);
  Cout cout(f.services(stock));
  ASSERT_TRUE(cout.MKCOUT(true)) << ::testing::PrintToString(f.messages.texts("ww"));
  auto rows = cout.read_rows();
  ASSERT_TRUE(rows) << rows.error().message;
  std::vector<std::string> got;
  for (const CoutRow& c : *rows) {
    got.push_back(fmt::format("{} {} {} {} {}", c.hostrn, c.artnr.to_string(), c.lot,
                              c.palet.to_string(), c.cutie.to_string()));
    EXPECT_EQ(c.adaos, Of2::PADAOS(c.prva, c.prun)) << c.lot;
  }
  std::vector<std::string> want = {"1 50 E1 500 2.50", "2 10 A1 100 5.00", "2 10 A2 100 5.00",
                                   "3 40 D1 400 9.00"};
  // By place, then by the day received.
  for (int i = 0; i < 20; i += 2) want.push_back(fmt::format("5 20 B{} 200 6.00", i));
  for (int i = 1; i < 20; i += 2) want.push_back(fmt::format("5 20 B{} 200 6.00", i));
  want.insert(want.end(), {"6 10 A1 100 5.00", "6 10 A2 100 5.00"});
  EXPECT_EQ(got, want);
  rt::WorkArea& t = *f.session.area("traut");
  ASSERT_TRUE(t.go(4));
  EXPECT_TRUE(t.deleted());
}

TEST(CoutBuild, WithoutAnAllocationTheTotalCheckShowsBothTotals) {
  CoutFirm f;
  ASSERT_NO_FATAL_FAILURE(two_lots(f));
  LocalStock stock(f.session);
  Cout cout(f.services(stock));
  ASSERT_TRUE(cout.MKCOUT(true)) << ::testing::PrintToString(f.messages.texts("ww"));
  EXPECT_EQ(f.messages.texts("ww"),
            (std::vector<std::string>{std::string(kCantitatiIncorecte) + "0 # 12.000" +
                                      std::string(lib::kPressAKey)}));
  // The mark is free again.
  ASSERT_TRUE(f.status->read(f.dp));
  EXPECT_EQ(f.status->last().stare, "");
}

TEST(CoutBuild, ThePhaseAllocationSplitsTheRequestAndTheCheckStaysQuiet) {
  CoutFirm f;
  ASSERT_NO_FATAL_FAILURE(two_lots(f));
  LocalStock stock(f.session);
  AllocationSettings settings;
  PhaseAllocator allocator(settings, false, &f.messages);
  Cout cout(f.services(stock, &allocator));
  ASSERT_TRUE(cout.MKCOUT(true)) << ::testing::PrintToString(f.messages.texts("ww"));
  auto rows = cout.read_rows();
  ASSERT_TRUE(rows);
  EXPECT_EQ(CoutFirm::described(*rows),
            (std::vector<std::string>{"1 L1 1/3 10.000 10.000 2001 212 true",
                                      "1 L2 2/3 5.000 2.000 3003 212 true",
                                      "1 L3 3/3 4.000 0.000  444 false"}));
  for (const std::string& t : f.messages.texts("ww"))
    EXPECT_EQ(t.find(kCantitatiIncorecte), std::string::npos) << t;
  rt::WorkArea& t = *f.session.area("traut");
  ASSERT_TRUE(t.go(1));
  EXPECT_EQ(t.value("t_c1")->number().to_string(), "2");
}

// The build writes each number's text straight into its field; over many distinct values,
// values coming back after others, every number read back from cout must be the one the row
// holds.
TEST(CoutBuild, EveryNumberWrittenReadsBackAsTheRowHoldsIt) {
  CoutFirm f;
  ASSERT_NO_FATAL_FAILURE(f.make());
  f.article(10, "100", "5");
  f.article(20, "40", "0");
  const char* names[] = {"A1101", "A1202", "A2303", "B1101", "B2202", "C3303", "D1404",
                         "E2505", "A3101", "B3202", "C1303", "D2404", "X"};
  for (int lp = 1; lp <= 13; ++lp) f.place("  ", lp, names[lp - 1]);
  for (int i = 0; i < 60; ++i) {
    const std::string prun = fmt::format("{}.{}", 1 + (i * 5) % 11, i % 3 == 0 ? "5" : "25");
    const std::string stoc = fmt::format("{}", 1 + (i * 7) % 17 + (i % 4 == 0 ? 100 : 0));
    const std::string lot = fmt::format("L{}", i);
    const std::string day = fmt::format("202701{:02d}", 1 + i % 28);
    f.stock({i % 2 == 0 ? 10 : 20, "  ", 1 + (i * 3) % 13, prun.c_str(), stoc.c_str(), lot.c_str(),
             day.c_str()});
  }
  f.request(10, "350");
  f.request(20, "123.5", "7.75");
  LocalStock stock(f.session);
  AllocationSettings settings;
  PhaseAllocator allocator(settings, false, &f.messages);
  Cout cout(f.services(stock, &allocator));
  ASSERT_TRUE(cout.MKCOUT(true)) << ::testing::PrintToString(f.messages.texts("ww"));
  auto back = cout.read_rows();
  ASSERT_TRUE(back) << back.error().message;
  const std::vector<CoutRow>& rows = cout.rows();
  ASSERT_EQ(back->size(), rows.size());
  ASSERT_EQ(rows.size(), 60u);
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const CoutRow& a = rows[i];
    const CoutRow& b = (*back)[i];
    EXPECT_EQ(a.hostrn, b.hostrn);
    EXPECT_EQ(a.artnr, b.artnr);
    EXPECT_EQ(a.lp, b.lp);
    EXPECT_EQ(a.prun, b.prun);
    EXPECT_EQ(a.tcant, b.tcant);
    EXPECT_EQ(a.cant, b.cant);
    EXPECT_EQ(a.stoc, b.stoc);
    EXPECT_EQ(a.prva, b.prva);
    EXPECT_EQ(a.g_c, b.g_c);
    EXPECT_EQ(a.t_c, b.t_c);
    EXPECT_EQ(a.g_c1, b.g_c1);
    EXPECT_EQ(a.nivel, b.nivel);
    EXPECT_EQ(a.palet, b.palet);
    EXPECT_EQ(a.cutie, b.cutie);
    EXPECT_EQ(a.rpl, b.rpl);
    EXPECT_EQ(a.rct, b.rct);
    EXPECT_EQ(a.adaos.to_string(2), b.adaos.to_string(2));
  }
}

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where two files' bytes first differ from `from` on, -1 when they do not.
long first_difference(const std::string& a, const std::string& b, size_t from) {
  if (a.size() != b.size()) return static_cast<long>(std::min(a.size(), b.size()));
  for (size_t i = from; i < a.size(); ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return -1;
}

// The build writes its rows and tags straight from what it holds; the table's own writes must
// give the same: every row written again through the table's encoding changes no byte of cout,
// and the tags built by their expressions over a copy of cout are byte for byte the build's.
// Lots with a lot name beyond plain text are built by their expressions (the second case).
TEST(CoutBuild, TheRowsAndTagsWrittenAtOnceAreThoseTheTablesOwnWritesGive) {
  for (const char* odd_lot : {"L9", "L\xc8\x98"}) {
    SCOPED_TRACE(odd_lot);
    CoutFirm f;
    ASSERT_NO_FATAL_FAILURE(f.make());
    f.article(10, "100", "5");
    f.article(20, "0", "2.5");
    const char* names[] = {"A1101", "B2202", "C3303", "DARABSZ", "X", ""};
    for (int lp = 1; lp <= 6; ++lp) f.place(lp == 6 ? "c " : "  ", lp, names[lp - 1]);
    for (int i = 0; i < 24; ++i) {
      const std::string prun = fmt::format("{}.{}", i % 9, i % 2 == 0 ? "1234" : "5");
      const std::string stoc = fmt::format("{}", i % 5 == 0 ? 99999 : 1 + (i * 7) % 23);
      const std::string lot = i == 5 ? std::string(odd_lot) : fmt::format("L{}/{}", i, i * 40);
      f.stock({i % 3 == 0 ? 20 : 10, i % 6 == 5 ? "c " : "  ", 1 + i % 6, prun.c_str(),
               stoc.c_str(), lot.c_str(), fmt::format("202701{:02d}", 1 + i % 9).c_str()});
    }
    f.request(10, "1234.5", "3.1");
    f.request(20, "7", "0");
    LocalStock stock(f.session);
    AllocationSettings settings;
    PhaseAllocator allocator(settings, true, &f.messages);
    CoutServices sv = f.services(stock, &allocator);
    sv.rules.surubdb = true;
    Cout cout(sv);
    ASSERT_TRUE(cout.MKCOUT(true)) << ::testing::PrintToString(f.messages.texts("ww"));
    ASSERT_EQ(cout.rows().size(), 24u);
    rt::WorkArea& w = *f.session.area("cout");
    const std::string path = w.dbf();
    const std::string built = file_bytes(path);
    const std::string tags = file_bytes(f.dp + "cout.cdx");
    // Every live row written again through the table (the allocation's refresh without an
    // allocator writes the rows as they are).
    Cout again(f.services(stock));
    ASSERT_TRUE(again.REALLOC(0));
    EXPECT_EQ(first_difference(file_bytes(path), built, 32), -1);
    // The tags by their expressions over a copy.
    const std::string copy = f.dp + "copy/";
    std::filesystem::create_directory(copy);
    {
      // Without its index: the header's mark of the structural index cleared.
      std::string bytes = built;
      bytes[28] = static_cast<char>(bytes[28] & ~1);
      std::ofstream(copy + "cout.dbf", std::ios::binary) << bytes;
    }
    rt::UseOptions o;
    o.alias = "copy";
    o.in = 0;
    ASSERT_TRUE(f.session.use(copy + "cout.dbf", o));
    rt::WorkArea& c = *f.session.area("copy");
    for (auto [expression, tag, descending] :
         {std::tuple{"str(hostrn,5)+stkey", "pky", false},
          {"str(hostrn,5)+str(g_c,3)", "gcd", true},
          {"str(hostrn,5)+iif(empty(operat),\"9999\",operat)", "k1operat", false},
          {"str(hostrn,5)+str(g_c,5)", "k1gc", false}}) {
      rt::cdx::TagSpec t;
      t.expression = expression;
      t.tag = tag;
      t.descending = descending;
      ASSERT_TRUE(c.index_on(t)) << tag;
    }
    ASSERT_TRUE(f.session.close("copy"));
    const std::string by_expressions = file_bytes(copy + "cout.cdx");
    EXPECT_GT(by_expressions.size(), 2048u);
    EXPECT_EQ(first_difference(by_expressions, tags, 0), -1);
  }
}

// Waits for `path` to appear (a signal between the processes of a test).
bool wait_for(const std::string& path) {
  for (int i = 0; i < 2000; ++i) {
    if (std::filesystem::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

TEST(CoutBuild, TwoProcessesOnOneFolder) {
  CoutFirm f;
  ASSERT_NO_FATAL_FAILURE(two_lots(f));
  const std::string held = f.dp + "held", go = f.dp + "go", built = f.dp + "built",
                    issued = f.dp + "issued";
  const pid_t other = fork();
  if (other == 0) {
    // The other station: holds the mark until it is told; once the candidates are built it
    // issues 4 of lot L1 and 1 of lot L2.
    rt::Session s;
    lib::ScriptedMessages m;
    data::NetworkStatus st(s, m, {"STATIAB#ana", 2});
    bool ok = st.write(f.dp, kIesireAutomata);
    (void)std::filesystem::create_directory(held);
    ok = ok && wait_for(go) && st.write(f.dp, "") && wait_for(built);
    f.open(s);
    rt::WorkArea* stoc = s.area("stoc");
    ok = ok && stoc != nullptr;
    for (int32_t r = 1; ok && r <= static_cast<int32_t>(stoc->reccount()); ++r) {
      ok = stoc->go(r).is_ok();
      const std::string lot = std::string(stoc->value("lot")->text()).substr(0, 2);
      const char* left = lot == "L1" ? "6" : lot == "L2" ? "4" : nullptr;
      if (ok && left) ok = stoc->replace({{"stoc", rt::Value::numeric(dec(left))}}).is_ok();
    }
    ok = ok && stoc->flush().is_ok();
    (void)std::filesystem::create_directory(issued);
    _exit(ok ? 0 : 1);
  }
  ASSERT_TRUE(wait_for(held));
  // The stock's order and filter as the lines page left them.
  rt::WorkArea& stoc = *f.session.area("stoc");
  ASSERT_TRUE(stoc.set_order("tl"));
  ASSERT_TRUE(stoc.set_filter("stoc > 1"));
  LocalStock stock(f.session);
  AllocationSettings settings;
  PhaseAllocator allocator(settings, false);
  Cout cout(f.services(stock, &allocator));
  f.messages.press(lib::kKeyEnd);
  f.messages.answer(lib::kNuda_Nu);
  EXPECT_FALSE(cout.MKCOUT(true));
  EXPECT_EQ(f.messages.texts("ww").back(), kNuSePotBloca);
  EXPECT_EQ(f.messages.shown().back().seconds, 3);
  EXPECT_FALSE(f.session.used("cout"));
  EXPECT_EQ(stoc.order(), "TL");
  EXPECT_EQ(stoc.filter(), "stoc > 1");
  // Once the other released the mark the build goes through (it waits for the release).
  (void)std::filesystem::create_directory(go);
  ASSERT_TRUE(cout.MKCOUT(true));
  EXPECT_EQ(stoc.order(), "TL");
  EXPECT_EQ(stoc.filter(), "stoc > 1");
  auto first = cout.read_rows();
  ASSERT_TRUE(first);
  EXPECT_EQ(CoutFirm::described(*first),
            (std::vector<std::string>{"1 L1 1/3 10.000 10.000 2001 212 true",
                                      "1 L2 2/3 5.000 2.000 3003 212 true",
                                      "1 L3 3/3 4.000 0.000  444 false"}));
  // The user fixes lot L2's quantity; then the other station issues.
  rt::WorkArea& c = *f.session.area("cout");
  ASSERT_TRUE(c.go(2));
  ASSERT_TRUE(c.replace({{"cant", rt::Value::numeric(3)}, {"forced", rt::Value::logical(true)}}));
  (void)std::filesystem::create_directory(built);
  ASSERT_TRUE(wait_for(issued));
  int code = 0;
  ASSERT_EQ(waitpid(other, &code, 0), other);
  ASSERT_TRUE(WIFEXITED(code) && WEXITSTATUS(code) == 0);
  // The refresh lowers L1's stock and clears its quantity; L2 keeps what the user fixed.
  ASSERT_TRUE(cout.RFRCOUT());
  auto rows = cout.read_rows();
  ASSERT_TRUE(rows);
  EXPECT_EQ(CoutFirm::described(*rows),
            (std::vector<std::string>{"1 L1 1/3 6.000 0.000  212 true",
                                      "1 L2 2/3 5.000 3.000 3003 212 true",
                                      "1 L3 3/3 4.000 0.000  444 false"}));
  EXPECT_EQ(stoc.order(), "TL");
  EXPECT_EQ(stoc.filter(), "stoc > 1");
}

TEST(CoutBuild, ARefreshAddsNewLotsAndTouchesOnlyTheLineAsked) {
  CoutFirm f;
  ASSERT_NO_FATAL_FAILURE(two_lots(f));
  f.stock({20, "  ", 1, "4", "7", "Z2", "20270105"});
  LocalStock stock(f.session);
  Cout cout(f.services(stock));
  ASSERT_TRUE(cout.MKCOUT(true)) << ::testing::PrintToString(f.messages.texts("ww"));
  // A new lot of article 10, and lot L1 issued whole.
  f.stock({10, "  ", 1, "2", "8", "L0", "20261231"});
  rt::WorkArea& stoc = *f.session.area("stoc");
  ASSERT_TRUE(stoc.go(1));
  ASSERT_TRUE(stoc.replace({{"stoc", rt::Value::numeric(0)}}));
  ASSERT_TRUE(stoc.go(5));
  ASSERT_TRUE(stoc.replace({{"stoc", rt::Value::numeric(2)}}));  // lot Z2 of the other line
  ASSERT_TRUE(cout.RFRCOUT(1));
  auto rows = cout.read_rows();
  ASSERT_TRUE(rows);
  EXPECT_EQ(CoutFirm::described(*rows),
            (std::vector<std::string>{
                "-1 L1 1/3 10.000 0.000  212 true", "1 L2 2/3 5.000 0.000  212 true",
                "1 L3 3/3 4.000 0.000  444 false", "2 Z2 1/1 7.000 0.000  212 true",
                "1 L0 1/3 8.000 0.000  212 true"}));
  rt::WorkArea& t = *f.session.area("traut");
  ASSERT_TRUE(t.go(1));
  EXPECT_EQ(t.value("t_c")->number().to_string(), "3");
}

TEST(CoutBuild, WithoutNostatusTheMarkStaysForTheWriter) {
  CoutFirm f;
  ASSERT_NO_FATAL_FAILURE(two_lots(f));
  LocalStock stock(f.session);
  Cout cout(f.services(stock));
  ASSERT_TRUE(cout.MKCOUT(false));
  EXPECT_FALSE(cout.mkcout());
  ASSERT_TRUE(f.status->read(f.dp));
  EXPECT_EQ(f.status->last().stare, kIesireAutomata);
}

TEST(CoutBuild, AReceiptSourceStartsEachLineAtItsReceiptLot) {
  CoutFirm f;
  ASSERT_NO_FATAL_FAILURE(f.make());
  f.article(30, "0", "0");
  for (int lp : {1, 2, 3}) f.place("  ", lp, fmt::format("A110{}", lp).c_str());
  f.stock({30, "  ", 1, "1", "10", "R1", "20270101"});
  f.stock({30, "  ", 2, "2", "10", "R2", "20270102"});
  f.stock({30, "  ", 3, "3", "10", "R3", "20270103"});
  f.request(30, "25", "10", "2", "A1102");
  LocalStock stock(f.session);
  AllocationSettings settings;
  PhaseAllocator allocator(settings, false);
  for (bool receipt : {false, true}) {
    CoutServices s = f.services(stock, &allocator);
    s.receipt_source = receipt;
    Cout cout(s);
    ASSERT_TRUE(cout.MKCOUT(true));
    std::string split;
    for (const CoutRow& c : cout.rows()) split += c.cant.to_string() + " ";
    EXPECT_EQ(split, receipt ? "5.000 10.000 10.000 " : "10.000 10.000 5.000 ");
  }
}

TEST(CoutBuild, TheAllocatorsRefreshKeepsTheOrderingsOfItsBuild) {
  AllocationSettings settings;
  PhaseAllocator allocator(settings, false);
  std::vector<CoutRow> rows;
  for (const char* place : {"A3301", "B1101"}) {
    CoutRow c;
    c.hostrn = 1;
    c.g_c = static_cast<int>(rows.size()) + 1;
    c.stoc = dec("10");
    c.tcant = dec("10");
    c.cutie = dec("5");
    place_attributes(c, place, {.lppalet = true});
    REPL_FAZAX(c, {.lppalet = true});
    rows.push_back(c);
  }
  auto split = [&](bool refreshonly) {
    for (CoutRow& c : rows) {
      c.cant = dec("0");
      c.operat.clear();
    }
    (void)allocator.allocate(rows, refreshonly, 0, 1, nullptr);
    return rows[0].cant.to_string() + " " + rows[1].cant.to_string();
  };
  EXPECT_EQ(split(false), "0 10");  // low levels first
  settings.faza2_lnivel = false;
  EXPECT_EQ(split(true), "0 10");
  EXPECT_EQ(split(false), "10 0");
}

TEST(CoutBuild, SafepackDetachesLotsWithoutStockAndLiteOnlyThoseWithoutQuantity) {
  std::vector<CoutRow> rows(4);
  const char* stocks[] = {"0", "5", nullptr, "0"};
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i].hostrn = 1;
    rows[i].stkey = std::to_string(i);
    rows[i].cant = i == 3 ? dec("2") : dec("0");
  }
  auto stock_of = [&stocks](const CoutRow& c) -> std::optional<rt::Decimal> {
    const char* s = stocks[std::stoi(c.stkey)];
    if (!s) return std::nullopt;
    return dec(s);
  };
  std::vector<CoutRow> lite = rows;
  EXPECT_EQ(SAFEPACK(rows, stock_of, false), 3);
  EXPECT_EQ(SAFEPACK(lite, stock_of, true), 2);
  std::string full, l;
  for (const CoutRow& c : rows) full += std::to_string(c.hostrn) + " ";
  for (const CoutRow& c : lite) l += std::to_string(c.hostrn) + " ";
  EXPECT_EQ(full, "-1 1 -1 -1 ");
  EXPECT_EQ(l, "-1 1 -1 1 ");
}

TEST(CoutBuild, SafepackGivesADetachedForcedQuantityBackToItsLine) {
  // Line 1: a forced lot of 4 whose stock is gone and two lots sharing 6; line 2 untouched.
  std::vector<CoutRow> rows(4);
  const int32_t host[] = {1, 1, 1, 2};
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i].hostrn = host[i];
    rows[i].stkey = std::to_string(i);
    rows[i].tcant = dec("6");
  }
  rows[0].forced = true;
  rows[0].cant = dec("4");
  auto stock_of = [](const CoutRow& c) -> std::optional<rt::Decimal> {
    return c.stkey == "0" ? dec("0") : dec("5");
  };
  EXPECT_EQ(SAFEPACK(rows, stock_of, false), 1);
  std::string shares;
  for (const CoutRow& c : rows)
    shares += std::to_string(c.hostrn) + ":" + c.tcant.to_string(0) + " ";
  EXPECT_EQ(shares, "-1:6 1:10 1:10 2:6 ");
}

}  // namespace
}  // namespace flows

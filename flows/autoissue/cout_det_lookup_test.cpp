#include "flows/autoissue/cout_det_lookup.h"

#include <gtest/gtest.h>

#include "flows/autoissue/cout_det_model.h"
#include "flows/autoissue/test_cout_firm.h"

namespace flows {
namespace {

using test::CoutFirm;
using test::dec;

// Article 10 over three stock rows of 10, 5 and 4; article 20 only a row of no stock.
void firm(CoutFirm& f) {
  ASSERT_NO_FATAL_FAILURE(f.make());
  f.article(10, "100", "5");
  f.article(20, "0", "0");
  f.place("  ", 1, "B2101");
  f.place("c ", 7, "CLIENT");
  f.stock({10, "  ", 1, "2", "10", "L1", "20270101"});
  f.stock({20, "  ", 1, "3", "0", "Z1", "20270101"});
  f.stock({10, "  ", 1, "2.5", "5", "L2", "20270102"});
  f.stock({10, "c ", 7, "2", "4", "L3", "20270103"});
  f.request(10, "12");
  f.request(10, "3");
  f.request(20, "1");
  // The lines page's traut has the det flag the window collapses lines by.
  ASSERT_TRUE(f.session.area("traut")->add_column({"det", 'L', 1, 0}));
}

// The row of a lot by its lot name, on the line of record `line`.
int lot_row(const CoutDetModel& m, int32_t line, std::string_view lot) {
  for (size_t i = 0; i < m.grid().size(); ++i) {
    const CoutDetGridRow& r = m.grid()[i];
    if (!r.collapsed() && m.lines()[static_cast<size_t>(r.line)].recno == line &&
        m.lots()[static_cast<size_t>(r.lot)].row.lot == lot)
      return static_cast<int>(i);
  }
  return -1;
}

TEST(CoutDetAliasLookup, TheModelReadsTheBuiltLotsWithTheirStockRowsAndTotals) {
  CoutFirm f;
  ASSERT_NO_FATAL_FAILURE(firm(f));
  LocalStock stock(f.session);
  AllocationSettings phases;
  PhaseAllocator allocator(phases, false);
  CoutServices s = f.services(stock, &allocator);
  Cout cout(s);
  ASSERT_TRUE(cout.MKCOUT(true)) << ::testing::PrintToString(f.messages.texts("ww"));

  CoutDetTableRows rows(f.session);
  CoutDetAliases aliases;
  aliases.fma = "fmdc";
  aliases.stoc = "stoc";
  aliases.tstoc = "tstoc";
  aliases.layout = s.layout;
  CoutDetAliasLookup lookup(f.session, aliases);
  CoutDetSettings settings;
  settings.islot = true;
  CoutDetModel m(rows, lookup, settings);
  ASSERT_TRUE(m.refresh().is_ok());
  ASSERT_TRUE(tstoc_all(f.session, f.messages, rows, lookup, f.dp).is_ok());
  const auto ww = f.messages.texts("ww");
  EXPECT_NE(std::find(ww.begin(), ww.end(), "Totalizare stoc"), ww.end());
  EXPECT_EQ(f.messages.status_line(), "") << "the wait message is cleared";
  ASSERT_TRUE(m.refresh().is_ok());
  m.z_calc();

  // Walked without an order: each lot finds its stock row by the stock key.
  const int l2 = lot_row(m, 1, "L2");
  ASSERT_GE(l2, 0);
  EXPECT_EQ(m.cell(l2, "pretgest").text, "2.5000");
  EXPECT_EQ(m.cell(l2, "stoc").text, "5");
  EXPECT_EQ(m.cell(l2, "dt_rec").text.empty(), false);
  EXPECT_EQ(m.cell(l2, "pretgest").fore, CoutDetRgb(0, 0, 0)) << "found: no red";
  // Collapsed, line 1 shows the article's stock counted once though two lines share it.
  ASSERT_TRUE(m.set_expandall(false).is_ok());
  const int collapsed = [&] {
    for (size_t i = 0; i < m.grid().size(); ++i)
      if (m.grid()[i].collapsed() && m.lines()[static_cast<size_t>(m.grid()[i].line)].recno == 1)
        return static_cast<int>(i);
    return -1;
  }();
  ASSERT_GE(collapsed, 0);
  EXPECT_EQ(m.cell(collapsed, "stoc").text, "19");
  EXPECT_EQ(m.totals().v_totalc, dec("15"));

  // Through the order of the stock alias the same rows are found; mode 1 sums them again.
  rt::WorkArea& stoc = *f.session.area("stoc");
  ASSERT_TRUE(stoc.go(3));
  ASSERT_TRUE(stoc.replace({{"stoc", rt::Value::numeric(dec("50"))}}));
  ASSERT_TRUE(f.session.area("fmdc")->set_order("artnr"));
  std::string key_tag;  // the stock key's tag, the one that is not tl
  for (const std::string& t : stoc.tags())
    if (t != "TL" && key_tag.empty()) key_tag = t;
  ASSERT_TRUE(stoc.set_order(key_tag)) << key_tag;
  ASSERT_TRUE(m.refresh().is_ok());
  ASSERT_TRUE(tstoc_all(f.session, f.messages, rows, lookup, f.dp, 1).is_ok());
  ASSERT_TRUE(m.refresh().is_ok());
  EXPECT_EQ(m.cell(collapsed, "stoc").text, "64");
  EXPECT_EQ(f.session.area("tstoc")->reccount(), 1u) << "one row per article";
}

}  // namespace
}  // namespace flows

/*
 * Checks the row key expressions, the name key and the rows of the articles statement on local
 * tables. The fixture opens the article tables in a temporary folder, and the last test hands the
 * shared cases a function that runs one statement and reads back its cursor.
 */
#include "stockreports/card_window/articles_query.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"
#include "ui/grid/query/grid_query_runner.h"
#include "ui/stockreports/card_window/articles_query_cases.h"

namespace stockui {
namespace {

TEST(ArticlesQuery, TheRowKeyOfEachLevel) {
  struct Case {
    int mode;
    const char* alias;
    bool ia, lots;
    const char* key;
  };
  const Case cases[] = {
      {0, "stoc", false, false, "STR(stoc.artnr,8)+stoc.tl+STR(stoc.lp,5)+STR(stoc.prun,14,4)"},
      {0, "stoc", true, true,
       "STR(stoc.artnr,8)+stoc.tl+STR(stoc.lp,5)+STR(stoc.prun,14,4)+STR(stoc.prvp,14,4)+stoc."
       "lot"},
      {1, "_pgfg1", true, true,
       "STR(_pgfg1.artnr,8)+_pgfg1.tl+STR(_pgfg1.lp,5)+STR(_pgfg1.prun,14,4)+STR(_pgfg1.prvp,14,"
       "4)"},
      {1, "_pgfg1", false, true,
       "STR(_pgfg1.artnr,8)+_pgfg1.tl+STR(_pgfg1.lp,5)+STR(_pgfg1.prun,14,4)"},
      {2, "_pgfg1", true, true, "STR(_pgfg1.artnr,8)+_pgfg1.tl+STR(_pgfg1.lp,5)"},
      {3, "_pgfg1", true, true, "STR(_pgfg1.artnr,8)"},
      {0, "", false, true, "STR(artnr,8)+tl+STR(lp,5)+STR(prun,14,4)+lot"},
      {3, "", false, false, "STR(artnr,8)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(stock::trankey(c.mode, c.alias, c.ia, c.lots), c.key) << c.mode << c.alias;
}

// An empty second part adds no padding, so the key stays a prefix of longer names. With a second
// part the first is filled to 50 places: SURUB has 5, so 45 blanks come before M8.
TEST(ArticlesQuery, TheNameKeyReachesAsFarAsTheSelection) {
  EXPECT_EQ(stock::articles_name_key("surub", ""), "SURUB");
  EXPECT_EQ(stock::articles_name_key("Surub", "m8"), "SURUB" + std::string(45, ' ') + "M8");
}

class ArticlesQueryLocal : public tst::TempDirTest {
 protected:
  void SetUp() override { test::open_articles_firm(session_, dir().string()); }
  rt::Session session_;
};

TEST_F(ArticlesQueryLocal, EachLevelGivesItsRows) {
  grid::LocalRunner runner(session_);
  // The cases change the options between runs, so the statement and its parameters are built anew
  // on each call and the cursor _pgfg1 is filled again.
  test::expect_articles_cases(
      [&](const stock::ArticlesQueryOptions& o, const stock::ArticlesSelection& s) {
        const std::string sql = stock::articles_sql(o);
        rt::Status st = runner.run(sql, "_pgfg1", stock::articles_params(o, s));
        EXPECT_TRUE(st) << (st ? "" : st.error().message) << "\n" << sql;
        return test::rows_of(session_, "_pgfg1");
      },
      false);
}

}  // namespace
}  // namespace stockui

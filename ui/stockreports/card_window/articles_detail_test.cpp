// The stock card's detail read from the tables, against the articles statement at level 0 on
// the articles firm: the same rows in the same order for every selection, stock switch and
// filter mode.
#include "stockreports/card_window/articles_detail.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"
#include "ui/grid/query/grid_query_runner.h"
#include "ui/stockreports/card_window/articles_query_cases.h"

namespace stockui {
namespace {

constexpr const char* kStockKey = "str(artnr,8)+tl+str(lp,5)+str(prun,14,4)+lot";

// Holds a session on the articles firm and a separate folder for index files, so a test can tell
// files made for the window from those beside the tables.
class ArticlesDetailTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::open_articles_firm(session_, dir().string());
    index_folder_ = dir() / "station";
    std::filesystem::create_directories(index_folder_);
  }

  // Every column of every row of a cursor, in its order.
  std::vector<std::string> all_of(std::string_view cursor) {
    std::vector<std::string> out;
    rt::WorkArea* c = session_.area(cursor);
    // A missing cursor yields a marker row instead of an empty list, so it cannot pass for a
    // cursor without rows.
    if (!c) return {"<no cursor>"};
    for (uint32_t r = 1; r <= c->reccount(); ++r) {
      EXPECT_TRUE(c->go(r));
      std::string row;
      for (const rt::FieldInfo& f : c->afields()) {
        auto v = c->value(f.name);
        // Dates that are not null are written as dtos text; null dates and other types go through
        // the shared cell helper. Each value carries its field name, so a difference in column
        // order shows up as well.
        if (v && !v->is_null() && f.type == 'D')
          row += f.name + "=" + v->date().dtos() + "|";
        else
          row += f.name + "=" + test::cell(*c, f.name) + "|";
      }
      out.push_back(row);
    }
    return out;
  }

  rt::Session session_;
  std::filesystem::path index_folder_;
};

// Crosses nine selections with both values of fullnm and nstz, which makes 36 statement runs. Each
// result is then compared with the detail in three filter modes, 108 comparisons in all.
TEST_F(ArticlesDetailTest, EverySelectionAndFilterModeGivesTheStatementsRows) {
  struct Selection {
    const char* what;
    bool ntg, ntdema;
    int grup;
    const char *dema, *cath;
  };
  const Selection selections[] = {
      {"all", false, false, 0, "", ""},
      {"group 2", true, false, 2, "", ""},
      {"group 9", true, false, 9, "", ""},
      {"BOLT A", false, true, 0, "BOLT", "A"},
      {"bolt, as far as the name reaches", false, true, 0, "bolt", ""},
      {"SURUB M1", false, true, 0, "SURUB", "M1"},
      {"SURU in group 2", true, true, 2, "SURU", ""},
      {"LAC in group 3", true, true, 3, "LAC", ""},
      {"no such name", false, true, 0, "ZZ", ""},
  };
  grid::LocalRunner runner(session_);
  // One detail object serves all the cases, so anything left over from an earlier selection or
  // mode would show up as a wrong row in a later one.
  stock::ArticlesDetail detail(session_, "str(artnr,8)", kStockKey, index_folder_);
  size_t listed = 0;
  for (const Selection& sel : selections) {
    for (const bool fullnm : {false, true}) {
      for (const bool nstz : {false, true}) {
        stock::ArticlesQueryOptions o;
        o.fullnm = fullnm;
        o.nstz = nstz;
        stock::ArticlesSelection s;
        s.ntg = sel.ntg;
        s.ntdema = sel.ntdema;
        s.grup = sel.grup;
        s.dema = sel.dema;
        s.cath = sel.cath;
        ASSERT_TRUE(runner.run(stock::articles_sql(o), "_query", stock::articles_params(o, s)));
        // The window marks the repeated rows of the statement's cursor after the run.
        ASSERT_TRUE(stock::mark_repeated_articles(*session_.area("_query")));
        // The rows are copied out as text once per statement and serve as the expectation for all
        // three modes.
        const std::vector<std::string> want = all_of("_query");
        listed += want.size();
        for (const int mode : {0, 1, 2}) {
          SCOPED_TRACE(::testing::Message() << sel.what << " fullnm " << fullnm << " nstz " << nstz
                                            << " filter mode " << mode);
          const rt::Status ran = detail.run(o, s, mode, "_pgfg1");
          ASSERT_TRUE(ran) << ran.error().message;
          EXPECT_EQ(all_of("_pgfg1"), want);
        }
      }
    }
  }
  // Two empty lists compare equal, so this total guards against a run in which nothing was listed.
  // It adds each statement's rows once, not once per filter mode.
  EXPECT_GT(listed, 100u) << "the cases list rows";
}

// The filter's tags are the window's own: never in a file beside the firm's tables, which
// every station reads, and gone with the detail.
TEST_F(ArticlesDetailTest, TheFiltersIndexIsTheWindowsOwnAndGoesWithIt) {
  // Counts the files whose names begin with the filter index's prefix, in the given folder and not
  // below it. The station folder lies inside the firm's folder, so the two counts stay separate.
  auto index_files = [](const std::filesystem::path& folder) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder))
      n += e.path().filename().string().starts_with("fmdc_flt") ? 1 : 0;
    return n;
  };
  stock::ArticlesSelection s;
  s.ntg = true;
  s.grup = 3;
  {
    // The inner block ends the detail's life before the last check, which expects its index file
    // to be gone by then.
    stock::ArticlesDetail detail(session_, "str(artnr,8)", kStockKey, index_folder_);
    for (const int mode : {1, 2}) {
      ASSERT_TRUE(detail.run({}, s, mode, "_pgfg1")) << mode;
      EXPECT_EQ(session_.area("_pgfg1")->reccount(), 5u) << mode;
    }
    // Both modes have run by now, yet one file is expected: the second run must not leave another
    // beside it.
    EXPECT_EQ(index_files(index_folder_), 1);
    EXPECT_EQ(index_files(dir()), 0);
  }
  EXPECT_EQ(index_files(index_folder_), 0);
}

TEST_F(ArticlesDetailTest, AStockTableWithoutItsKeyOrderIsToldNotListedEmpty) {
  // Clearing the active order of the stock table sets up the failure; the run has to return an
  // error naming the table instead of succeeding with no rows.
  ASSERT_TRUE(session_.area("stoc")->set_order(""));
  stock::ArticlesDetail detail(session_, "str(artnr,8)", kStockKey, index_folder_);
  const rt::Status ran = detail.run({}, {}, 1, "_pgfg1");
  // This assertion is fatal because the next line reads the error, which exists only for a failed
  // status.
  ASSERT_FALSE(ran);
  EXPECT_EQ(ran.error().message, "Tabela stoc nu are ordinea cheii ei");
}

}  // namespace
}  // namespace stockui

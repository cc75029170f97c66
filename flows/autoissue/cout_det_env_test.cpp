/*
 * Tests the opening and closing of the detail environment on a small firm with three requested
 * lines, the third without stock. They cover the relations and deletions after open(), the lines
 * left after a close, the cleanup after a failed opening, the choice of view names and the line
 * margins. Since open() deletes lines in the shared traut, tests that open successfully more than
 * once recall them first.
 */
#include "flows/autoissue/cout_det_env.h"

#include <gtest/gtest.h>

#include "flows/autoissue/test_cout_det_life_firm.h"
#include "lib/values/text_helpers.h"

namespace flows {
namespace {

using test::dec;

class CoutDetEnvTest : public ::testing::Test {
 protected:
  // The order matters: MKCOUT builds lots for the lines that exist when it runs, so the line added
  // after it has none and becomes the one that open() deletes.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(f.make());
    ASSERT_NO_FATAL_FAILURE(f.two_articles());
    f.line(10, "6");
    f.line(20, "2");
    ASSERT_TRUE(cout.MKCOUT(true));
    // Typed after the lots were built: article 30 has no stock row.
    f.line(30, "1");
  }

  test::CoutDetFirm f;
  // Declared between f and cout because members are built in this order: stock needs the session
  // of f, and cout needs stock.
  LocalStock stock{f.session, "stoc", "lpk", "fmdc"};
  Cout cout{f.services(stock)};
};

TEST_F(CoutDetEnvTest, OpeningDeletesTheLinesWithoutStockAndRelatesEverything) {
  for (CoutDetPath path : {CoutDetPath::procedure, CoutDetPath::object}) {
    SCOPED_TRACE(path == CoutDetPath::object ? "class path" : "procedure path");
    rt::WorkArea& t = *f.session.area("traut");
    ASSERT_TRUE(t.recall(rt::Scope::all()));
    CoutDetEnv env(f.env(path));
    ASSERT_TRUE(env.open()) << ::testing::PrintToString(f.messages.texts("ww"));
    EXPECT_EQ(env.nrdeleted(), 1);
    EXPECT_TRUE(env.env0_live());
    EXPECT_TRUE(env.env1_live());
    ASSERT_TRUE(t.go(3));
    EXPECT_TRUE(t.deleted());
    // All lines expanded.
    for (int32_t r = 1; r <= 2; ++r) {
      ASSERT_TRUE(t.go(r));
      EXPECT_FALSE(t.value("det")->logical()) << r;
    }
    std::vector<std::string> targets;
    for (const rt::Relation& r : t.relations()) targets.push_back(r.target);
    // The targets appear in the order relate_engine sets them, with fmdc as the article alias of
    // this firm.
    EXPECT_EQ(targets, (std::vector<std::string>{"cout", "fmdc", "tstoc"}));
    EXPECT_EQ(t.skip_list(), "cout");
    EXPECT_EQ(f.session.area("stoc1")->filter(), "stoc<>0");
    EXPECT_EQ(f.session.area("cout1")->order(), "K1GC");
    EXPECT_EQ(f.session.area("traut1")->skip_list(), "cout1");
    // One row per article of the lines live when it was built (before the deletion), its
    // stock over all its stock rows.
    rt::WorkArea& ts = *f.session.area("tstoc");
    // Article 30 still has its row, with a stock of 0, because env0 builds tstoc before it deletes
    // the lines without stock.
    EXPECT_EQ(ts.reccount(), 3u);
    ASSERT_TRUE(ts.go(1));
    EXPECT_EQ(ts.value("stoc")->number().to_string(3), "12.000");
    ASSERT_TRUE(ts.go(2));
    EXPECT_EQ(ts.value("stoc")->number().to_string(3), "9.000");
    ASSERT_TRUE(ts.go(3));
    EXPECT_EQ(ts.value("stoc")->number().to_string(3), "0.000");
    env.close();
    EXPECT_FALSE(env.env0_live());
    EXPECT_TRUE(f.leftovers().empty()) << ::testing::PrintToString(f.leftovers());
    // The engine's own aliases have to survive the close; only those the environment opened may
    // go.
    EXPECT_TRUE(f.session.used("traut"));
    EXPECT_TRUE(f.session.used("cout"));
  }
}

TEST_F(CoutDetEnvTest, TheRequestedLinesGoOnlyAfterTheDocumentWasWrittenWhole) {
  struct Case {
    CoutDetPath path;
    bool date_added;
    size_t live;  // lines left after the close
  };
  for (const Case& c : {Case{CoutDetPath::object, false, 2}, Case{CoutDetPath::object, true, 0},
                        Case{CoutDetPath::procedure, true, 2}}) {
    SCOPED_TRACE(fmt::format("path {} date_added {}", static_cast<int>(c.path), c.date_added));
    ASSERT_TRUE(f.session.area("traut")->recall(rt::Scope::all()));
    CoutDetEnv env(f.env(c.path));
    ASSERT_TRUE(env.open());
    // Set after open(), since the flag is read only when the environment closes.
    env.date_added = c.date_added;
    env.close();
    EXPECT_EQ(f.quantities().size(), c.live);
  }
}

// The first case fails inside env0, before any relation is set. The second fails in env1_create,
// when env0 is complete and traut1 and cout1 are already open, so both halves of the close have
// work to do.
TEST_F(CoutDetEnvTest, AFailureHalfWayLeavesNothingOpenOrRelated) {
  struct Case {
    const char* failing;  // the server view that cannot be opened
    std::vector<std::string> asked;
  };
  const Case cases[] = {
      {"lpk03", {"stoc03", "lpk03"}},
      {"fma01", {"stoc03", "lpk03", "fma01"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    CoutDetEnvServices s = f.env(CoutDetPath::procedure);
    // "va" with "FA" is neither "cc" nor "SD", which leads to the suffix 03 and the article view
    // fma01.
    s.ft = "va";
    s.fd = "FA";
    std::vector<std::string> asked;
    s.open_view = [&](const std::string& view,
                      const std::string& alias) -> rt::Result<rt::WorkArea*> {
      // Recorded before the failure, so the failing view is the last name in the list and proves
      // that nothing was asked for after it.
      asked.push_back(view);
      if (view == c.failing) return rt::Error(rt::err::kAliasNotFound, view + " lipseste");
      // Only stoc03 and lpk03 get this far, as fma01 is either not reached or is the failing view.
      const std::string of = view.rfind("stoc", 0) == 0 ? "stoc" : "lpk";
      rt::UseOptions o = rt::UseOptions::again_in_free_area(alias, rt::dbf::OpenMode::Shared);
      return f.session.use(f.session.area(of)->dbf(), o);
    };
    CoutDetEnv env(s);
    const rt::Status st = env.open();
    ASSERT_FALSE(st.is_ok());
    EXPECT_EQ(st.error().message, std::string(c.failing) + " lipseste");
    EXPECT_EQ(asked, c.asked);
    EXPECT_FALSE(env.env0_live());
    // In the second case the flag was already true when fma01 failed, so this shows that the close
    // reset it.
    EXPECT_FALSE(env.env1_live());
    EXPECT_TRUE(f.leftovers().empty()) << ::testing::PrintToString(f.leftovers());
  }
}

TEST(CoutDetViews, TheSourceKindNamesTheServerViews) {
  struct Case {
    CoutDetPath path;
    const char *ft, *fd, *suffix, *article;
  };
  // The first two rows carry "SD" and still expect "01" and "fma", which fixes the precedence of
  // the class path and of "cc" over the form.
  const Case cases[] = {
      {CoutDetPath::object, "of", "SD", "01", "fma"},
      {CoutDetPath::procedure, "cc", "SD", "01", "fma"},
      {CoutDetPath::procedure, "va", "SD", "04", "fma04"},
      {CoutDetPath::procedure, "of", "OF", "03", "fma01"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cout_det_view_suffix(c.path, c.ft, c.fd), c.suffix) << c.ft << c.fd;
    EXPECT_EQ(cout_det_article_view(c.path, c.ft, c.fd), c.article) << c.ft << c.fd;
  }
}

TEST_F(CoutDetEnvTest, LineMarginsFollowTheLotsWithAQuantity) {
  // Lots of line 1 by hand: costs 2 and 8 (3 and 2 pieces); line 2 has a lot of cost 0.
  rt::WorkArea& c = *f.session.area("cout");
  const auto rows = static_cast<int32_t>(c.reccount());
  for (int32_t r = 1; r <= rows; ++r) {
    ASSERT_TRUE(c.go(r));
    const int host = static_cast<int>(c.value("hostrn")->number().to_int64());
    const std::string lot = lib::trimmed(c.value("lot")->text());
    rt::NameValues v;
    if (host == 1) v = {{"cant", rt::Value::numeric(lot == "L1" ? 3 : 2)}};
    if (host == 2) v = {{"cant", rt::Value::numeric(2)}, {"prun", rt::Value::numeric(0)}};
    ASSERT_TRUE(c.replace(v));
  }
  CoutDetEnv env(f.env(CoutDetPath::procedure));
  // Called without open(), as it needs only traut and cout.
  ASSERT_TRUE(env.adaos_min());
  rt::WorkArea& t = *f.session.area("traut");
  ASSERT_TRUE(t.go(1));
  // The smaller of the two lot margins. At a price of 10, cost 2 gives 400.0 and cost 8 gives
  // 25.0.
  EXPECT_EQ(t.value("adaosmin")->number().to_string(1), "25.0");
  // Five pieces at 10 sell for 50 and cost 3 x 2 + 2 x 8 = 22, so 28 / 22 x 100 rounds to 127.3.
  EXPECT_EQ(t.value("adaosmed")->number().to_string(1), "127.3");
  ASSERT_TRUE(t.go(2));
  // A cost of 0 gives a margin of 0 for the lot and for the sums, with no division.
  EXPECT_EQ(t.value("adaosmin")->number().to_string(1), "0.0");
  EXPECT_EQ(t.value("adaosmed")->number().to_string(1), "0.0");
}

}  // namespace
}  // namespace flows

/*
 * Checks without a database how the settings choose the balance sources, and how windows and
 * refresh steps follow them. A BPX is initialised from BalanceSettings, then its items, windows
 * and step order are compared with the setting. No query is run, so connection texts serve here as
 * input for choosing the kind.
 */
#include "data/partners/balance_sources.h"

#include <gtest/gtest.h>

namespace data {
namespace {

TEST(BalanceSources, TheSettingChoosesTheSourcesAndTheirKinds) {
  struct Case {
    int balpatx;
    std::vector<std::pair<std::string, bool>> sources;  // balpath, slave
  };
  BalanceSettings s;
  s.balpath = "c:\\cont\\date";
  s.balpat1 = "DSN=cont;Driver={SQL Server};Database=acc";
  // The sign of 2 sets which source is the main one: 2 puts balpath first, -2 puts balpat1 first,
  // and the second one is the slave. 3 gives no source at all.
  const Case cases[] = {{0, {{s.balpath, false}}},
                        {1, {{s.balpat1, false}}},
                        {2, {{s.balpath, false}, {s.balpat1, true}}},
                        {-2, {{s.balpat1, false}, {s.balpath, true}}},
                        {3, {}}};
  for (const auto& c : cases) {
    s.balpatx = c.balpatx;
    BPX bpx;
    bpx.init(s);
    ASSERT_EQ(bpx.items.size(), c.sources.size()) << c.balpatx;
    for (size_t n = 0; n < c.sources.size(); ++n) {
      EXPECT_EQ(bpx.items[n]->balpath, c.sources[n].first) << c.balpatx;
      EXPECT_EQ(bpx.items[n]->slave, c.sources[n].second) << c.balpatx;
    }
  }
  BPI b;
  // The marker counts in either letter case, but a text that does not begin with a DSN stays
  // native even when it holds the marker, as the last pair shows.
  const std::pair<const char*, const char*> kinds[] = {{"c:\\cont\\date", "native"},
                                                       {"DSN=cont;Driver={SQL Server}", "mssql"},
                                                       {"dsn=cont;driver={sql server}", "mssql"},
                                                       {"DSN=cont;Driver={MariaDB}", "mysql"},
                                                       {"Driver={SQL Server};Server=x", "native"}};
  for (const auto& [bp, kind] : kinds) {
    // The same object is initialised again for each text, so init must set the kind anew and not
    // keep the previous one.
    b.init(bp, false, "sql server");
    EXPECT_EQ(b.stype, kind) << bp;
  }
}

TEST(BalanceSources, WithoutSourcesNothingIsActedOn) {
  BalanceSettings s;
  s.balpatx = 3;
  BPX bpx;
  bpx.init(s);
  bpx.addfrmd();
  EXPECT_TRUE(bpx.windows.empty());
  bool refreshed = false;
  bpx.show_detsold(10, [&](DetailWindow&) { refreshed = true; });
  EXPECT_FALSE(refreshed);
  int runs = 0;
  // Mode 0 means once per source, so with no sources the step must not run and the result is still
  // success.
  bpx.mode = 0;
  ASSERT_TRUE(bpx.clsd_ddg_a([&](BPX&) {
    ++runs;
    return rt::Status::ok();
  }));
  EXPECT_EQ(runs, 0);
}

TEST(BalanceSources, WindowsAndRefreshStepsFollowTheSources) {
  BalanceSettings s;
  s.balpatx = 2;
  s.balpath = "c:\\cont";
  s.balpat1 = "DSN=x;Driver={SQL Server}";
  BPX bpx;
  bpx.init(s);
  bpx.addfrmd(300);
  ASSERT_EQ(bpx.windows.size(), 2u);
  EXPECT_EQ(bpx.windows[0]->name, "frmdetsold");
  EXPECT_EQ(bpx.windows[1]->name, "frmdetsold2");
  // The slave starts at the width of the first window plus the gap: 300 + 8 = 308.
  EXPECT_EQ(bpx.windows[1]->left, 308);
  EXPECT_TRUE(bpx.windows[1]->slave);
  EXPECT_EQ(bpx.windows[1]->stype, "mssql");
  // The source keeps a plain pointer; the window is owned by bpx.windows and must stay there while
  // the source uses it.
  EXPECT_EQ(bpx.items[1]->frm, bpx.windows[1].get());
  int64_t shown = 0;
  // The client code must be set before the refresh callback runs, since the callback reads it.
  bpx.show_detsold(42, [&](DetailWindow& w) { shown = w.client; });
  EXPECT_EQ(shown, 42);
  EXPECT_TRUE(bpx.windows[0]->visible);

  std::vector<int> steps;
  auto step = [&](BPX& x) {
    steps.push_back(x.i);
    return rt::Status::ok();
  };
  bpx.mode = 0;
  ASSERT_TRUE(bpx.clsd_ddg_a(step));
  bpx.mode = 2;
  ASSERT_TRUE(bpx.clsd_ddg_a(step));
  // Mode 0 gives the steps 1 and 2, counted from 1; mode 2 then adds a single step 2.
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 2}));
  bpx.savemode();
  // savemode wrote 2 into tag, so changing mode afterwards does not lose it.
  bpx.mode = 0;
  bpx.restoremode();
  EXPECT_EQ(bpx.mode, 2);
}

}  // namespace
}  // namespace data

/*
 * Checks the three-option form without any window, by calling Conf012 directly and reading back
 * its options, tag, colours and return codes. Small local hosts replace the real one, and tables
 * of cases cover the click sequences and the closing codes. Each table case builds a new form, so
 * it starts with option 1 ticked.
 */
#include "output/listing_conf012.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"

namespace output {
namespace {

TEST(Conf012, StartsOnOptionOneAndNamesTheUserInTheCaption) {
  Conf012 c;
  struct Host : Conf012Host {
    bool save_settings(lib::Messages&) override { return true; }
  } host;
  c.init(&host, "ion");
  // Three blanks: one ends kCaption and init() adds two more.
  EXPECT_EQ(c.caption(), "CONFIGURARE   [ion]");
  EXPECT_EQ(c.hostobj(), &host);
  EXPECT_FALSE(c.p(0));
  EXPECT_TRUE(c.p(1));
  EXPECT_FALSE(c.p(2));
  EXPECT_EQ(c.chkx1(), "Chk21");
  EXPECT_EQ(c.button_color(1), kRed);
  EXPECT_EQ(c.button_color(0), kBlack);
}

TEST(Conf012, ClicksTickOneOptionAndNeverUntickTheTickedOne) {
  struct Case {
    bool radiobutton;
    std::vector<int> clicks;
    std::array<bool, 3> p;
    const char* tag;
  } cases[] = {
      {true, {2}, {false, false, true}, "Chk31"},
      {true, {2, 0}, {true, false, false}, "Chk11"},
      {true, {1}, {false, true, false}, "Chk21"},  // a click on the ticked box keeps it
      {true, {2, 2}, {false, false, true}, "Chk31"},
      {false, {2, 0}, {true, true, true}, "Chk11"},  // without radio buttons each keeps its own
  };
  for (const Case& c : cases) {
    Conf012 f;
    f.radiobutton = c.radiobutton;
    for (int n : c.clicks) f.click(n);
    EXPECT_EQ((std::array<bool, 3>{f.p(0), f.p(1), f.p(2)}), c.p) << c.clicks.size();
    EXPECT_EQ(f.radio_tag(), c.tag);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f.button_color(i), c.p[i] ? kRed : kBlack);
  }
}

TEST(Conf012, NamesOfTheOptions) {
  EXPECT_EQ(Conf012::assign_pnr("p0_assign"), 0);
  // Upper case here and lower case in "chk21" show that names match without regard to case.
  EXPECT_EQ(Conf012::assign_pnr("P2_ASSIGN"), 2);
  EXPECT_EQ(Conf012::assign_pnr("chk21"), 1);
  EXPECT_EQ(Conf012::assign_pnr("p3_assign"), -1);
  EXPECT_EQ(Conf012::radio_nr(0), "Chk1");
  EXPECT_EQ(Conf012::radio_nr(2), "Chk3");
  EXPECT_EQ(Conf012::radio_nr(3), "");
}

TEST(Conf012, UnloadTellsTheHostWhatToRefresh) {
  // The last case sets both flags and expects 2, the cold refresh.
  const std::tuple<bool, bool, int> cases[] = {
      {false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 2}};
  for (const auto& [refresh, cold, code] : cases) {
    Conf012 f;
    f.host_refresh = refresh;
    f.host_coldrefresh = cold;
    EXPECT_EQ(f.unload(), code);
  }
}

TEST(Conf012, SalvareSavesTheHostsSettings) {
  struct Host : Conf012Host {
    int saves = 0;
    bool result = true;
    bool save_settings(lib::Messages&) override {
      ++saves;
      return result;
    }
  } host;
  lib::ScriptedMessages shown;
  Conf012 f;
  EXPECT_FALSE(f.salvare(shown)) << "no host: nothing to save";
  f.init(&host, "ion");
  EXPECT_TRUE(f.salvare(shown));
  host.result = false;
  EXPECT_FALSE(f.salvare(shown));
  // Only the two calls after init() reach the host; the first one returned false without it.
  EXPECT_EQ(host.saves, 2);
  // Saving leaves ok untouched; only ok_click() sets it.
  EXPECT_FALSE(f.ok);
  f.ok_click();
  EXPECT_TRUE(f.ok);
}

}  // namespace
}  // namespace output

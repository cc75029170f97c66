// The station's port map: what it keeps, what it refuses, what the report output reads.
#include "printing/config/port_map.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/temp_dir.h"

namespace printing {
namespace {

TEST(PortMap, AStationWithoutTheFileHasNoMappedPort) {
  tst::TempDir dir;
  // A missing file is a success with no rows, not an error.
  auto map = PortMap::load(dir.path().string());
  ASSERT_TRUE(map) << map.error().message;
  EXPECT_TRUE(map->rows.empty());
  EXPECT_TRUE(map->port_map().empty());
}

TEST(PortMap, SavedPortsComeBackInCapitalsForTheReportOutput) {
  tst::TempDir dir;
  PortMap map;
  // One port and one target carry stray blanks and both ports contain small letters, so trimming
  // and capitals are tested together.
  map.rows = {{" lpt1 ", "/dev/usb/lp0"}, {"Lpt2", " /tmp/bon.txt "}};
  ASSERT_TRUE(map.save(dir.path().string()));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "wcfgr.mem"));
  auto back = PortMap::load(dir.path().string());
  ASSERT_TRUE(back) << back.error().message;
  ASSERT_EQ(back->rows.size(), 2u);
  // The capitals come from the file itself, since save() writes the key form and load() only
  // trims.
  EXPECT_EQ(back->rows[0].port, "LPT1");
  EXPECT_EQ(back->rows[1].target, "/tmp/bon.txt");
  const auto m = back->port_map();
  EXPECT_EQ(m.at("LPT1"), std::filesystem::path("/dev/usb/lp0"));
  EXPECT_EQ(m.at("LPT2"), std::filesystem::path("/tmp/bon.txt"));
}

TEST(PortMap, AnEmptiedMapIsSavedEmpty) {
  tst::TempDir dir;
  PortMap map;
  map.rows = {{"LPT1", "/dev/lp0"}};
  ASSERT_TRUE(map.save(dir.path().string()));
  // The second save must replace the earlier LPT1 row. The file then holds one filler row, which
  // loading skips, so the map comes back empty.
  map.rows.clear();
  ASSERT_TRUE(map.save(dir.path().string()));
  auto back = PortMap::load(dir.path().string());
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->rows.empty());
}

TEST(PortMap, BadRowsAreRefusedAndNothingIsWritten) {
  struct Case {
    std::vector<PortTarget> rows;
    // Each case breaks one rule. The blank target counts as empty after trimming, and "lpt1 "
    // repeats "LPT1" despite its case and trailing blank.
    const char* message;
  } cases[] = {
      {{{"", "/dev/lp0"}}, "Completati numele portului"},
      {{{"LPT1", " "}}, "Completati destinatia portului LPT1"},
      {{{"win", "/dev/lp0"}}, "Portul WIN este imprimanta sistemului, nu se configureaza"},
      {{{"LPT1", "/a"}, {"lpt1 ", "/b"}}, "Portul LPT1 apare de doua ori"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // A new folder for each case keeps the file check below from seeing anything an earlier case
    // left.
    tst::TempDir dir;
    PortMap map;
    map.rows = c.rows;
    auto st = map.save(dir.path().string());
    ASSERT_FALSE(st);
    EXPECT_EQ(st.error().message, c.message);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "wcfgr.mem"));
  }
}

TEST(PortMap, ADamagedFileIsAnError) {
  tst::TempDir dir;
  {
    // Two stray bytes are not a memory file, and load() must pass that error on and not return an
    // empty map.
    std::ofstream f(dir.path() / "wcfgr.mem", std::ios::binary);
    f << "xx";
  }
  EXPECT_FALSE(PortMap::load(dir.path().string()));
}

}  // namespace
}  // namespace printing

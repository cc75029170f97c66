/*
 * Checks the engine switch twice: on local ReportEngine objects for the recorded and restored
 * values, and through whole printed reports for the width of their text. The report tests work on
 * the shared engine, which the fixture resets after each of them.
 */
#include "output/report_environment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "lib/messages/scripted_messages.h"
#include "output/report_output.h"
#include "testing/temp_dir.h"

namespace output {
namespace {

TEST(RepoEnv, DosSwitchesToTheOlderEngineAndRestorePutsBackWhatWasFoundAtMaking) {
  ReportEngine engine;
  engine.behaviour = ReportEngine::kOlderEngine;
  engine.text_columns = 120;  // an earlier switch left these
  RepoEnv env(engine);
  EXPECT_EQ(env.behaviour(), 80);
  EXPECT_EQ(env.text_columns(), 120);
  // The engine changes after env was made, so restore() must bring back the recorded 80 and 120,
  // not the 90 that stood just before dos().
  engine.behaviour = ReportEngine::kOutputEngine;
  env.dos(110);
  EXPECT_EQ(engine.behaviour, 80);
  EXPECT_EQ(engine.text_columns, 110);
  EXPECT_EQ(engine.text_width(), 110);
  env.restore();
  EXPECT_EQ(engine.behaviour, 80);
  EXPECT_EQ(engine.text_columns, 120);

  ReportEngine fresh;
  EXPECT_EQ(fresh.text_width(), 136) << "the output engine's own width";
  fresh.text_columns = 60;
  EXPECT_EQ(fresh.text_width(), 136) << "the column count is the older engine's only";
}

std::string read(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The longest line of a text printout.
size_t widest(const std::string& text) {
  size_t best = 0;
  std::istringstream in(text);
  // Carriage returns and page ejects at a line's end are not printed columns, so they are trimmed
  // before the line is measured.
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\f')) line.pop_back();
    best = std::max(best, line.size());
  }
  return best;
}

class RepoEnvReportTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.create_cursor("c", "cod C(4), val N(6,2)").is_ok());
    // Three rows, R1 to R3 with values 1 to 3: the kept total must come to 6, and finding R3 shows
    // that the last row was printed.
    for (int i = 1; i <= 3; ++i)
      ASSERT_TRUE(session.insert_into("c", {{"cod", rt::Value::character("R" + std::to_string(i))},
                                            {"val", rt::Value::numeric(i)}}));
    ASSERT_TRUE(session.select("c"));
    std::filesystem::create_directories(dir() / "repo");
    // A graphical layout: the code at the left edge, a 30-character text from column 100.
    std::ofstream(dir() / "repo" / "lat.rlx") << R"X(<report platform="WINDOWS">
  <variable name="tot" value="val" calc="sum" keep="true"/>
  <band type="detail" height="1667">
    <field x="0" y="0" w="10000" h="1667" expr="cod"/>
    <field x="100000" y="0" w="30000" h="1667" expr="'ABCDEFGHIJ0123456789abcdefghij'"/>
  </band>
</report>)X";
    r.session = &session;
    r.messages = &messages;
    r.rpath = (dir() / "repo").string() + "/";
    r.repof = "lat";
    r.pdest = "to file";
    // The text goes into the session folder as lat.txt, named after the layout, where print()
    // reads it.
    r.session_folder = dir();
    r.hand_back = [this](const std::string& n, const rt::Value& v) { kept[n] = v; };
  }
  // The shared engine outlives the test, so its defaults are put back even when a check failed
  // between dos() and restore().
  void TearDown() override { report_engine() = {}; }

  // The report printed to its text file under the engine's current settings.
  std::string print() {
    auto done = grepo(r);
    EXPECT_TRUE(done) << (done ? "" : done.error().message);
    return read(dir() / "lat.txt");
  }

  rt::Session session;
  lib::ScriptedMessages messages;
  ReportRequest r;
  std::map<std::string, rt::Value> kept;
};

TEST_F(RepoEnvReportTest, TheTextWidthOfAGraphicalReportFollowsTheEngine) {
  RepoEnv env;
  struct Case {
    const char* what;
    int dos;  // 0: the output engine
    size_t width;
  };
  // The text fills columns 100 to 129. At 136 columns the line is 130 wide, at 110 ten of its
  // letters remain, and at 80 it starts beyond the edge, which leaves the two letters of the code.
  const Case cases[] = {
      {"the output engine keeps the text whole", 0, 130},
      {"110 columns cut it", 110, 110},
      {"80 columns leave it out", 80, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.dos > 0) env.dos(c.dos);
    const std::string text = print();
    EXPECT_EQ(widest(text), c.width) << text;
    EXPECT_NE(text.find("R3"), std::string::npos);
    ASSERT_EQ(kept.count("tot"), 1u);
    EXPECT_DOUBLE_EQ(kept["tot"].as_double(), 6.0)
        << "the kept values come back whatever the width";
    // Emptied so that the count in the next round proves a fresh hand-back and not a leftover.
    kept.clear();
    env.restore();
  }
  EXPECT_EQ(widest(print()), 130u) << "restore() gives the output engine back";
}

}  // namespace
}  // namespace output

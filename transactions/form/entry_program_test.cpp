// The document-entry session's start values and the objects it makes and releases.
#include "transactions/form/entry_program.h"

#include <gtest/gtest.h>

#include <fstream>

#include "lib/messages/scripted_messages.h"
#include "runtime/mem/mem_file.h"
#include "testing/temp_dir.h"

namespace trans {
namespace {

// Counts the objects alive of each kind of class.
struct Alive {
  int frames = 0, sd = 0, kinds = 0;
};

// The counter goes up in the constructor and down in the destructor, so it shows the objects alive
// now, not the total made. The Alive must outlive the object, which holds it by reference.
struct CountedFrames : FlowFrames {
  Alive& a;
  explicit CountedFrames(Alive& alive) : a(alive) { ++a.frames; }
  ~CountedFrames() override { --a.frames; }
};
struct CountedSd : ScanDevice {
  Alive& a;
  explicit CountedSd(Alive& alive) : a(alive) { ++a.sd; }
  ~CountedSd() override { --a.sd; }
};
struct CountedKind : KindObject {
  Alive& a;
  explicit CountedKind(Alive& alive) : a(alive) { ++a.kinds; }
  ~CountedKind() override { --a.kinds; }
};

class EntryProgramTest : public ::testing::Test {
 protected:
  // make_sd is set whatever mobilscan is, so a scanner count of 0 shows that the flag alone kept
  // start() from calling it. The factories capture the fixture and count into its alive member.
  EntrySettings settings(bool mobilscan) {
    EntrySettings s;
    s.dpath = dir.path().string();
    s.mobilscan = mobilscan;
    s.mxpfa = []() -> rt::Result<int> { return 24; };
    s.make_frames = [this] { return std::make_unique<CountedFrames>(alive); };
    s.make_sd = [this] { return std::make_unique<CountedSd>(alive); };
    return s;
  }
  std::string wrad() { return (dir.path() / "wrad.mem").string(); }

  tst::TempDir dir;
  lib::ScriptedMessages messages;
  Alive alive;
};

TEST_F(EntryProgramTest, StartValuesThenTheDataFoldersSavedOnes) {
  {
    // No wrad.mem exists in the folder yet, so these are the bare defaults plus the 24 from the
    // mxpfa callback.
    EntryProgram p(messages, settings(false));
    ASSERT_TRUE(p.start());
    EXPECT_FALSE(p.values().rad_rad);
    EXPECT_FALSE(p.values().rad_cnota);
    EXPECT_EQ(p.values().rad_glob, rt::Decimal(0));
    EXPECT_EQ(p.values().chmx, rt::Decimal(0));
    EXPECT_EQ(p.values().mxpfa, 24);
    EXPECT_TRUE(p.values().zdt.is_empty());
    EXPECT_FALSE(p.values().dsc_i);
  }
  // The names are saved in upper case, while start() compares them in lower case. CHMX is in the
  // file to show that a name start() does not look for has no effect.
  ASSERT_TRUE(rt::mem::save(wrad(), {{"RAD_RAD", rt::Value::logical(true)},
                                     {"RAD_GLOB", rt::Value::numeric(*rt::Decimal::parse("12.5"))},
                                     {"RAD_CNOTA", rt::Value::logical(true)},
                                     {"CHMX", rt::Value::numeric(99)}}));
  EntrySettings with_discount = settings(false);
  with_discount.dsc_i = true;
  EntryProgram p(messages, with_discount);
  ASSERT_TRUE(p.start());
  EXPECT_TRUE(p.values().dsc_i);
  EXPECT_TRUE(p.values().rad_rad);
  EXPECT_TRUE(p.values().rad_cnota);
  EXPECT_EQ(p.values().rad_glob, *rt::Decimal::parse("12.5"));
  EXPECT_EQ(p.values().chmx, rt::Decimal(0));  // the session's own, never the file's
}

TEST_F(EntryProgramTest, ADamagedSavedFileIsSaidAndTheDefaultsStay) {
  // These bytes are not a readable memory file, so restore() returns an error: start() passes it
  // to ww() and still succeeds.
  std::ofstream(wrad(), std::ios::binary) << "RAD_RAD\x01garbage";
  EntryProgram p(messages, settings(false));
  ASSERT_TRUE(p.start());
  EXPECT_FALSE(p.values().rad_rad);
  ASSERT_FALSE(messages.texts("ww").empty());
  EXPECT_NE(messages.texts("ww").back().find("wrad.mem"), std::string::npos);
}

TEST_F(EntryProgramTest, ObjectsMadeBeforeTheWindowAreReleasedWhenItCloses) {
  for (bool mobilscan : {false, true}) {
    EntryProgram p(messages, settings(mobilscan));
    // Starting from -1 makes a window that was never called fail the checks below, since 0 is a
    // valid scanner count.
    int seen_sd = -1, seen_frames = -1;
    ASSERT_TRUE(p.comtranz([&](EntryProgram& e) {
      seen_frames = alive.frames;
      seen_sd = alive.sd;
      EXPECT_EQ(e.pgtrd(), e.pgft());
      e.kind_object("va", [&] { return std::make_unique<CountedKind>(alive); });
      e.kind_object("re", [&] { return std::make_unique<CountedKind>(alive); });
      // The second request for "va" finds its slot filled and does not call make, so three
      // requests leave two objects.
      e.kind_object("va", [&] { return std::make_unique<CountedKind>(alive); });
      EXPECT_EQ(alive.kinds, 2);
    }));
    EXPECT_EQ(seen_frames, 1);
    EXPECT_EQ(seen_sd, mobilscan ? 1 : 0);
    // p is still in scope here, so the zero counts come from comtranz() itself and not from the
    // destructor.
    EXPECT_EQ(alive.frames, 0);
    EXPECT_EQ(alive.sd, 0);
    EXPECT_EQ(alive.kinds, 0);
    EXPECT_EQ(p.pgtrd(), nullptr);
  }
}

TEST_F(EntryProgramTest, AFailedStartReleasesWhatItMade) {
  EntrySettings s = settings(true);
  // start() asks for mxpfa before it calls make_frames or make_sd, so this error ends it with both
  // counters still at 0, and comtranz() returns before calling the window.
  s.mxpfa = []() -> rt::Result<int> { return rt::Error(rt::err::kFileNotFound, "confdrs"); };
  EntryProgram p(messages, s);
  bool opened = false;
  EXPECT_FALSE(p.comtranz([&](EntryProgram&) { opened = true; }));
  EXPECT_FALSE(opened);
  EXPECT_EQ(alive.frames + alive.sd, 0);
}

}  // namespace
}  // namespace trans

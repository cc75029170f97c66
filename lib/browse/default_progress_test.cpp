/*
 * Checks when row numbering shows the registered progress display and when it does not. The
 * fixture registers a maker whose displays write into a log, and opens a cursor of three records;
 * the tests then run nrg1 or donrg and read the log. The last test works without the fixture, to
 * see numbering with no maker and with one that gives null.
 */
#include "lib/browse/default_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/browse/grid_colours.h"
#include "lib/messages/scripted_messages.h"

namespace lib {
namespace {

// What the registered displays saw: one entry per display made, with its steps and whether it
// was closed.
struct Log {
  struct Shown {
    std::string caption;
    uint32_t total = 0;
    std::vector<std::pair<uint32_t, uint32_t>> steps;
    bool closed = false;
  };
  std::vector<Shown> shown;
};

// Holds an index and not a reference to its entry, because a later push_back may move the entries
// of the vector. The destructor marks the entry closed, so the log shows when the numbering loop
// let go of its display.
class Recorder : public ProgressDisplay {
 public:
  Recorder(Log& log, size_t i) : log_(log), i_(i) {}
  ~Recorder() override { log_.shown[i_].closed = true; }
  void step(uint32_t done, uint32_t total) override {
    log_.shown[i_].steps.push_back({done, total});
  }

 private:
  Log& log_;
  size_t i_;
};

// Registers a recording maker for the test and puts back what was there.
class DefaultProgress : public ::testing::Test {
 protected:
  DefaultProgress() {
    // The maker captures the fixture, so it must not stay registered after the fixture is gone;
    // the destructor puts the previous one back.
    previous_ = set_default_progress([this](std::string_view caption, uint32_t total) {
      log.shown.push_back({std::string(caption), total, {}, false});
      return std::make_unique<Recorder>(log, log.shown.size() - 1);
    });
    EXPECT_TRUE(s.create_cursor("t", "k C(2), nr N(4)").is_ok());
    for (const char* k : {"a", "a", "b"})
      EXPECT_TRUE(s.insert_into("t", {{"k", rt::Value::character(k)}}).is_ok());
  }
  ~DefaultProgress() override { set_default_progress(std::move(previous_)); }
  Log log;
  rt::Session s;
  lib::ScriptedMessages msgs;

 private:
  ProgressMaker previous_;
};

// Three records give the steps 1, 2 and 3 of 3, and the display is already closed when nrg1
// returns.
TEST_F(DefaultProgress, NumberingWithoutACallbackShowsTheRegisteredDisplay) {
  auto r = nrg1(s, "k", "nr", msgs);
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  ASSERT_EQ(log.shown.size(), 1u);
  EXPECT_EQ(log.shown[0].caption, kNrgReady);
  EXPECT_EQ(log.shown[0].total, 3u);
  EXPECT_EQ(log.shown[0].steps,
            (std::vector<std::pair<uint32_t, uint32_t>>{{1, 3}, {2, 3}, {3, 3}}));
  EXPECT_TRUE(log.shown[0].closed);

  // donrg numbers through nrg1 without a callback of its own.
  ASSERT_TRUE(donrg(s, "k", "nr", msgs, "t", "k"));
  ASSERT_EQ(log.shown.size(), 2u);
  EXPECT_EQ(log.shown[1].steps.size(), 3u);
  EXPECT_TRUE(log.shown[1].closed);
}

// The upper case "NR" names the same field as "nr" but sends progress to the wait line, so neither
// call asks the maker for a display.
TEST_F(DefaultProgress, ACallersOwnProgressOrTheWaitLineKeepsTheDisplayAway) {
  int calls = 0;
  ASSERT_TRUE(nrg1(s, "k", "nr", msgs, [&](uint32_t, uint32_t) { ++calls; }));
  EXPECT_EQ(calls, 3);
  ASSERT_TRUE(nrg1(s, "k", "NR", msgs));
  EXPECT_TRUE(log.shown.empty());
}

// The display is made after the key expression binds and before the first record is read, hence
// one entry without steps.
TEST_F(DefaultProgress, ALoopStoppedByAnErrorClosesItsDisplayAndARefusedOneMakesNone) {
  auto bad = nrg1(s, "nr + k", "nr", msgs);  // binds, fails on the first record
  ASSERT_FALSE(bad);
  ASSERT_EQ(log.shown.size(), 1u);
  EXPECT_TRUE(log.shown[0].steps.empty());
  EXPECT_TRUE(log.shown[0].closed);

  // Puts the order on the number field itself, which nrg1 refuses before it makes a display; the
  // count of displays stays at 1.
  rt::cdx::TagSpec t;
  t.expression = "nr";
  t.tag = "nrt";
  ASSERT_TRUE(s.area("t")->index_on(t).is_ok());
  ASSERT_TRUE(s.area("t")->set_order("nrt").is_ok());
  // Queued before the call, since the refusal message waits for a key.
  msgs.press(13);
  auto refused = nrg1(s, "k", "nr", msgs);
  ASSERT_TRUE(refused);
  EXPECT_FALSE(*refused);
  EXPECT_EQ(log.shown.size(), 1u);
}

// Registers an empty maker itself and puts the earlier one back at the end. The two records share
// key "a", so the second gets number 2.
TEST(DefaultProgressNone, WithNothingRegisteredNumberingRunsAsBefore) {
  ProgressMaker previous = set_default_progress({});
  EXPECT_EQ(default_progress("x", 10), nullptr);
  rt::Session s;
  lib::ScriptedMessages msgs;
  ASSERT_TRUE(s.create_cursor("t", "k C(2), nr N(4)").is_ok());
  for (const char* k : {"a", "a"})
    ASSERT_TRUE(s.insert_into("t", {{"k", rt::Value::character(k)}}).is_ok());
  auto r = nrg1(s, "k", "nr", msgs);
  ASSERT_TRUE(r);
  EXPECT_TRUE(*r);
  ASSERT_TRUE(s.area("t")->go(2).is_ok());
  EXPECT_EQ(s.area("t")->value("nr")->number(), rt::Decimal(2));
  // A maker that makes nothing is harmless too.
  set_default_progress([](std::string_view, uint32_t) { return nullptr; });
  EXPECT_TRUE(nrg1(s, "k", "nr", msgs));
  set_default_progress(std::move(previous));
}

}  // namespace
}  // namespace lib

/*
 * Checks how LineIntent treats a step left in the side file by another process, and how a step is
 * coded to bytes and back. A forked child begins a step and notes two moves, then dies by SIGKILL
 * or waits on a pipe; the parent's own LineIntent on the same file must repair the first case and
 * leave the second alone. The fixture's repair just collects the steps handed to it, so the tests
 * can see what was found. The coding tests call encode_step and decode_step directly and need no
 * file.
 */
#include "transactions/line_writer/line_intent.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "testing/temp_dir.h"

namespace trans {
namespace {

// A save with known values, so a test can tell that the step handed to a repair is this one. With
// lines_before 40, the line it was saving would be record 41 or later.
LineStep a_save() {
  LineStep s;
  s.op = 's';
  s.fetr = "va";
  s.fldo = "AA";
  s.nrdo = rt::Decimal(12);
  s.lines_before = 40;
  return s;
}

// A station in a child process: it begins a step and notes one finished move and one begun,
// then either dies there (SIGKILL) or, told through a pipe, ends the step and leaves.
struct OtherStation {
  pid_t pid = 0;
  int go = -1;  // written to when the station may end its step

  // In the living case this returns after the child has noted its second move, so the caller runs
  // in the middle of the child's step. In the dying case it returns at once, and finish() must be
  // called before the child can be taken for gone.
  static OtherStation start(const std::string& path, bool dies) {
    int ready[2], go[2];
    if (pipe(ready) != 0 || pipe(go) != 0) std::abort();
    const pid_t pid = fork();
    if (pid == 0) {
      // Opened after the fork, so the slot's lock belongs to the child and goes when the child
      // does.
      LineIntent mine(path, [](LineStep&, const auto&) { return rt::Status::ok(); });
      if (!mine.begin(a_save())) std::_Exit(2);
      if (!mine.moving({"stoc", "k1", 3, rt::Decimal(5), rt::Decimal(-2), false})) std::_Exit(2);
      if (!mine.moved()) std::_Exit(2);
      if (!mine.moving({"stoc", "k2", 0, rt::Decimal(0), rt::Decimal(4), false})) std::_Exit(2);
      if (dies) raise(SIGKILL);
      char c = 1;
      if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1) std::_Exit(3);
      if (!mine.moved() || !mine.end()) std::_Exit(2);
      std::_Exit(0);
    }
    close(ready[1]);
    close(go[0]);
    char c = 0;
    // The parent closed its own write end above, so a child that leaves early gives end of file
    // here and an abort, not a wait without end.
    if (!dies && read(ready[0], &c, 1) != 1) std::abort();
    close(ready[0]);
    if (dies) close(go[1]);
    return {pid, dies ? -1 : go[1]};
  }
  // Returns the raw wait status. For a station started to die `go` is -1, so nothing is written
  // and this just waits for its death.
  int finish() {
    char c = 1;
    if (go >= 0 && write(go, &c, 1) != 1) std::abort();
    if (go >= 0) close(go);
    int st = 0;
    waitpid(pid, &st, 0);
    return st;
  }
};

class LineIntentTest : public tst::TempDirTest {
 protected:
  std::vector<LineStep> repaired;
  // Declared after `repaired`, which its callback fills. The callback ignores `note`, as it takes
  // nothing back.
  LineIntent station{file("tran.itl"), [this](LineStep& s, const auto&) {
                       repaired.push_back(s);
                       return rt::Status::ok();
                     }};
};

TEST_F(LineIntentTest, AStepLeftByAStationThatIsGoneIsRepairedOnceAtTheNextMove) {
  OtherStation other = OtherStation::start(file("tran.itl"), true);
  const int st = other.finish();
  ASSERT_TRUE(WIFSIGNALED(st));
  {
    auto g = station.guard();
    ASSERT_TRUE(g) << g.error().message;
  }
  ASSERT_EQ(repaired.size(), 1u);
  const LineStep& s = repaired[0];
  EXPECT_EQ(s.fetr, "va");
  EXPECT_EQ(s.nrdo, rt::Decimal(12));
  EXPECT_EQ(s.lines_before, 40u);
  ASSERT_EQ(s.moves.size(), 2u);
  // The first move was marked done and the second merely noted; a repair depends on this
  // difference to know which row needs its quantity checked.
  EXPECT_TRUE(s.moves[0].done);
  EXPECT_EQ(s.moves[0].recno, 3);
  EXPECT_EQ(s.moves[0].delta, rt::Decimal(-2));
  EXPECT_FALSE(s.moves[1].done);
  EXPECT_EQ(s.moves[1].ks, "k2");
  // Repaired and cleared: the next move finds nothing, and the slot serves a new station.
  ASSERT_TRUE(station.guard());
  EXPECT_EQ(repaired.size(), 1u);
  ASSERT_TRUE(station.begin(a_save()));
  ASSERT_TRUE(station.end());
}

TEST_F(LineIntentTest, ALiveStationsStepIsLeftToItWhileOthersGoOn) {
  OtherStation other = OtherStation::start(file("tran.itl"), false);
  // The other station is in the middle of its step: this one moves its own rows meanwhile.
  ASSERT_TRUE(station.begin(a_save()));
  {
    // The child's slot is marked active here too, but its lock is held by a live process, so the
    // guard must pass over it.
    auto g = station.guard();
    ASSERT_TRUE(g) << g.error().message;
    ASSERT_TRUE(station.moving({"stoc", "k9", 1, rt::Decimal(0), rt::Decimal(1), false}));
    ASSERT_TRUE(station.moved());
  }
  ASSERT_TRUE(station.end());
  ASSERT_TRUE(station.settle());
  EXPECT_TRUE(repaired.empty());
  // The child now ends its step and leaves. Its lock is gone after this, so the settle() below
  // finds nothing to repair because the slot was cleared, no longer because the lock was held.
  const int st = other.finish();
  ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;
  ASSERT_TRUE(station.settle());
  EXPECT_TRUE(repaired.empty());
}

TEST(LineStepCoding, AStepReadsBackAndACutOneReadsAsNone) {
  LineStep s = a_save();
  s.op = 'c';
  s.fetr2 = "tri";
  // The zero byte inside the record shows that the bytes are carried by length; a coding that
  // stopped at a zero would give back "a".
  s.old_lines = {{7, std::string("a\0b", 3)}, {8, "xyz"}};
  s.moves = {{"stoc", "k", 4, rt::Decimal(3), rt::Decimal(-1), true}};
  const std::string bytes = encode_step(s);
  auto back = decode_step(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->op, 'c');
  EXPECT_EQ(back->fetr2, "tri");
  EXPECT_EQ(back->old_lines, s.old_lines);
  ASSERT_EQ(back->moves.size(), 1u);
  EXPECT_EQ(back->moves[0].before, rt::Decimal(3));
  EXPECT_TRUE(back->moves[0].done);
  EXPECT_FALSE(decode_step(bytes.substr(0, bytes.size() - 3)));
  std::string flipped = bytes;
  // One changed bit leaves the length as it was, so a length check alone would not reject these
  // bytes.
  flipped[12] ^= 1;
  EXPECT_FALSE(decode_step(flipped));
}

TEST(LineStepCoding, ARepairsProgressReadsBackAndAStepWithoutOneReadsAsBefore) {
  LineStep s = a_save();
  s.moves = {{"stoc", "k1", 4, rt::Decimal(3), rt::Decimal(-1), true},
             {"stoc", "k2", 0, rt::Decimal(0), rt::Decimal(2), true}};
  // Encoded before any progress is set, to show that moves without progress read back as
  // Back::None.
  const std::string plain = encode_step(s);
  s.moves[1].back = IntentMove::Back::Done;
  // The second move was an append, so its own recno stays 0 while the repair's record number is
  // kept apart in back_recno.
  s.moves[1].back_recno = 9;
  s.moves[1].back_before = *rt::Decimal::parse("2.125");
  s.moves[0].back = IntentMove::Back::Noted;
  s.moves[0].back_recno = 4;
  s.moves[0].back_before = rt::Decimal(2);
  auto back = decode_step(encode_step(s));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->moves.size(), 2u);
  EXPECT_EQ(back->moves[0].back, IntentMove::Back::Noted);
  EXPECT_EQ(back->moves[0].back_before, rt::Decimal(2));
  EXPECT_EQ(back->moves[1].back, IntentMove::Back::Done);
  EXPECT_EQ(back->moves[1].back_recno, 9);
  EXPECT_EQ(back->moves[1].back_before, *rt::Decimal::parse("2.125"));
  auto before = decode_step(plain);
  ASSERT_TRUE(before);
  for (const IntentMove& m : before->moves) EXPECT_EQ(m.back, IntentMove::Back::None);
}

}  // namespace
}  // namespace trans

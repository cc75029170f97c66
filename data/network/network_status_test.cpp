/*
 * Drives the claim, wait, release, reset and start paths of the network mark against a real
 * status.dbf in the fixture's folder. Stations are NetworkStatus objects with a session each, so
 * two of them in one process, or in forked children, meet only through the file. Results are
 * checked from outside the class: on_disk opens the table again read-only, and bytes_of compares
 * the whole file where a refused operation must change nothing. Scripted message objects supply
 * the keys and answers and record the texts shown, which the tests then compare.
 */
#include "data/network/network_status.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "lib/messages/scripted_messages.h"
#include "runtime/dbf/table.h"
#include "testing/temp_dir.h"

namespace data {
namespace {

using namespace std::chrono_literals;

// A file that cannot be read gives an empty string, so comparing two results means something only
// after a successful write, which is when the tests take their first copy.
std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The record as another program would read it from the file.
StatusRecord on_disk(const std::string& dp) {
  StatusRecord r;
  auto t = rt::dbf::Table::open(dp + "status.dbf", rt::dbf::OpenMode::ReadOnly);
  // The failed open has to be reported here: the default record returned next has an empty mark,
  // which looks just like a released folder.
  EXPECT_TRUE(t) << t.error().message;
  if (!t) return r;
  EXPECT_EQ((*t)->record_count(), 1u);
  rt::dbf::Record rec;
  EXPECT_TRUE((*t)->read(1, rec));
  // Character fields come back padded to their width: "STATIA#ion" in C(40) carries 30 trailing
  // blanks that would break the comparisons.
  auto trim = [](std::string v) {
    while (!v.empty() && v.back() == ' ') v.pop_back();
    return v;
  };
  r.statie = trim((*t)->value(rec, 0)->text());
  r.ecran = static_cast<int>((*t)->value(rec, 1)->number().to_int64());
  r.stare = trim((*t)->value(rec, 2)->text());
  return r;
}

// A message interface whose key poll waits a millisecond like the real one, and presses End
// after `end_after` polls (never when negative); the question after End is answered "Nu".
class PollingMessages : public lib::ScriptedMessages {
 public:
  // With `end_after` 3, polls 1 to 3 return 0 and the fourth returns End, as does every later one;
  // with 0 the first poll is already End.
  explicit PollingMessages(int end_after = -1) : end_after_(end_after) {}
  int inkey(std::optional<double>) override {
    std::this_thread::sleep_for(1ms);
    ++polls;
    return end_after_ >= 0 && polls > end_after_ ? lib::kKeyEnd : 0;
  }
  int nuda(std::string_view msg, std::string_view title, int top) override {
    // Called for its record of the question, which texts("nuda") returns later; the answer it
    // gives is dropped.
    lib::ScriptedMessages::nuda(msg, title, top);
    return lib::kNuda_Nu;
  }
  int polls = 0;

 private:
  int end_after_;
};

class NetworkStatusTest : public tst::TempDirTest {
 protected:
  // The trailing slash is needed because the table's path is made by plain concatenation.
  std::string dp() const { return dir().string() + "/"; }
  std::string path() const { return dp() + "status.dbf"; }

  lib::ScriptedMessages messages_;
  rt::Session session_;
  // Declared after messages_ and session_ because it keeps references to both: members are built
  // in this order and destroyed in the reverse one.
  NetworkStatus a_{session_, messages_, {"STATIA#ion", 3}};
};

TEST_F(NetworkStatusTest, IniMakesAMissingOrBrokenTableWithItsOneRecord) {
  struct Case {
    const char* label;
    std::string content;  // empty: no file
  };
  for (const Case& c : {Case{"missing", ""}, Case{"not a table", "this is no table at all"},
                        Case{"cut short", std::string("\x30\x7e\x01", 3)}}) {
    SCOPED_TRACE(c.label);
    // Removes the table the previous round made, so that the cases do not depend on their order;
    // the session of that round is already gone.
    std::filesystem::remove(path());
    if (!c.content.empty()) std::ofstream(path(), std::ios::binary) << c.content;
    rt::Session s;
    lib::ScriptedMessages m;
    NetworkStatus st(s, m, {"STATIA#ion", 3});
    ASSERT_TRUE(st.status(dp(), "ini"));
    ASSERT_TRUE(s.used("status"));
    EXPECT_EQ(s.area("status")->reccount(), 1u);
    const auto fields = s.area("status")->afields();
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].name, "STATIE");
    EXPECT_EQ(fields[2].name, "STARE");
    // Making or repairing the table is silent: the user gets no message for it.
    EXPECT_TRUE(m.texts("ww").empty());
  }
}

TEST_F(NetworkStatusTest, IniRaisesTheOpenersWorkAreaMark) {
  FolderRoles folders;
  TableOpeners openers(session_, folders, messages_);
  a_.set_openers(&openers);
  // Gives the session a selected area before ini opens its table, so the check of alias A below
  // shows that the caller's selection is restored.
  ASSERT_TRUE(session_.create_cursor("a", "x N(1)"));
  ASSERT_TRUE(a_.status(dp(), "INI"));
  EXPECT_EQ(openers.mxwa(), session_.area("status")->number());
  EXPECT_EQ(session_.alias(), "A");
  EXPECT_FALSE(a_.status(dp(), "other"));
}

TEST_F(NetworkStatusTest, AnEmptyTableGainsItsSingleRecord) {
  {
    // The inner scope ends this session, and with it its hold on the new table, before a_ opens
    // the same file.
    rt::Session s;
    ASSERT_TRUE(
        s.create_table(path(), {{"statie", 'C', 40}, {"ecran", 'N', 2}, {"stare", 'C', 25}}));
  }
  ASSERT_TRUE(a_.read(dp()));
  EXPECT_EQ(session_.area("status")->reccount(), 1u);
  EXPECT_EQ(a_.last().stare, "");
  ASSERT_TRUE(session_.used("status_"));
}

TEST_F(NetworkStatusTest, ClaimsAndReleasesOfOneStation) {
  const int before = session_.selected();
  // Free folder: the claim writes this station and slot.
  ASSERT_TRUE(a_.write(dp(), "CREARE DOCUMENT"));
  StatusRecord r = on_disk(dp());
  EXPECT_EQ(r.statie, "STATIA#ion");
  EXPECT_EQ(r.ecran, 3);
  EXPECT_EQ(r.stare, "CREARE DOCUMENT");
  // Its own mark of an earlier run is replaced without waiting.
  ASSERT_TRUE(a_.write(dp(), "DEFINIRE ARTICOL"));
  EXPECT_EQ(on_disk(dp()).stare, "DEFINIRE ARTICOL");
  ASSERT_TRUE(a_.write(dp(), ""));
  EXPECT_EQ(on_disk(dp()).stare, "");
  // A release while free writes this station with an empty mark.
  rt::Session s;
  lib::ScriptedMessages m;
  NetworkStatus b(s, m, {"ALTA#ana", 0});
  ASSERT_TRUE(b.write(dp(), ""));
  r = on_disk(dp());
  EXPECT_EQ(r.statie, "ALTA#ana");
  // The record still names a station after a release; the empty mark alone says that the folder is
  // free.
  EXPECT_EQ(r.stare, "");
  EXPECT_TRUE(messages_.texts("ww").empty());
  EXPECT_TRUE(m.texts("ww").empty());
  EXPECT_EQ(session_.selected(), before);
  // The cursor status_ belongs to read; a write does not leave it open.
  EXPECT_FALSE(session_.used("status_"));
}

TEST_F(NetworkStatusTest, EndAndNoDuringAWaitGivesUpAndLeavesTheOtherMark) {
  ASSERT_TRUE(a_.write(dp(), "VERIF.STOC"));
  const std::string held = bytes_of(path());
  rt::Session s;
  // Three idle polls, then End at the fourth; the question that follows gets "Nu", so the write
  // returns false.
  PollingMessages m(3);
  NetworkStatus b(s, m, {"ALTA#ana", 7});
  EXPECT_FALSE(b.write(dp(), "CREARE DOCUMENT"));
  EXPECT_EQ(bytes_of(path()), held);
  const auto asked = m.texts("nuda");
  ASSERT_EQ(asked.size(), 1u);
  // "STATIA#ion" in slot 3 is shown as STATIA/3: the user name after "#" is left out.
  EXPECT_EQ(asked[0],
            "Operatia: \"VERIF.STOC\" la statia: STATIA/3 blocheaza fisierele. Asteptati ?");
  const auto shown = m.texts("ww");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "Asteptati eliberarea retelei.. (END renunta)");
  EXPECT_EQ(m.status_line(), "");
  // A reader refuses naming the holder.
  ASSERT_TRUE(b.read(dp()));
  EXPECT_TRUE(NetworkStatus::blocks(b.last()));
  EXPECT_EQ(NetworkStatus::blocked_text(b.last()), "VERIF.STOC la : STATIA/3 blocheaza fisierele!");
}

TEST_F(NetworkStatusTest, ResetClearsAnotherStationsMark) {
  {
    rt::Session s;
    lib::ScriptedMessages m;
    NetworkStatus b(s, m, {"ALTA#ana", 7});
    // b's session ends with this block, which closes its table while its mark stays in the file.
    // The later reset by a_ therefore meets a foreign mark but no other open table.
    ASSERT_TRUE(b.write(dp(), "IESIRE.AUTOMATA"));
    // Refused: nothing changes.
    const std::string held = bytes_of(path());
    m.answer(lib::kNuda_Nu);
    EXPECT_FALSE(b.reset(dp()));
    EXPECT_EQ(bytes_of(path()), held);
  }
  // No other station has it open: cleared at once.
  ASSERT_TRUE(a_.reset(dp()));
  StatusRecord r = on_disk(dp());
  EXPECT_EQ(r.statie, "STATIA#ion");
  EXPECT_EQ(r.stare, "");
  EXPECT_EQ(messages_.texts("ww").back(), "Operatie terminata." + std::string(lib::kPressAKey));
  // Reset ends with the alias closed, unlike a write, which keeps the table open for the session.
  EXPECT_FALSE(session_.used("status"));
}

TEST_F(NetworkStatusTest, ResetMakesAMissingOrBrokenTableWithThisStation) {
  for (const std::string& content : {std::string(), std::string("not a table")}) {
    std::filesystem::remove(path());
    if (!content.empty()) std::ofstream(path(), std::ios::binary) << content;
    lib::ScriptedMessages m;
    rt::Session s;
    NetworkStatus st(s, m, {"STATIA#ion", 3});
    ASSERT_TRUE(st.reset(dp()));
    const StatusRecord r = on_disk(dp());
    EXPECT_EQ(r.statie, "STATIA#ion");
    EXPECT_EQ(r.ecran, 3);
    EXPECT_EQ(r.stare, "");
  }
}

TEST_F(NetworkStatusTest, ResetWhileAnotherStationHasTheTableOpenAsksToForce) {
  rt::Session s;
  lib::ScriptedMessages m;
  NetworkStatus b(s, m, {"ALTA#ana", 7});
  ASSERT_TRUE(b.write(dp(), "COPIE.SIGURANTA"));  // b keeps the table open
  // Answers are used in order: the first goes to the general question, the second to the question
  // about forcing. "Da" then "Nu" must leave b's mark in place.
  messages_.answer(lib::kNuda_Da);
  messages_.answer(lib::kNuda_Nu);
  EXPECT_FALSE(a_.reset(dp()));
  EXPECT_EQ(on_disk(dp()).stare, "COPIE.SIGURANTA");
  messages_.answer(lib::kNuda_Da);
  messages_.answer(lib::kNuda_Da);
  EXPECT_TRUE(a_.reset(dp()));
  EXPECT_EQ(on_disk(dp()).stare, "");
  const auto asked = messages_.texts("nuda");
  // Two resets with two questions each; index 1 is the forcing question of the first reset.
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_EQ(asked[1], "Nu se poate debloca reteaua in mod normal. Deblocati in mod fortat ?");
}

// Children report failures on stderr and through their exit code; they never return into the
// test framework.
[[noreturn]] void child_exit(bool ok, const std::string& why = {}) {
  if (!ok) std::fprintf(stderr, "%s\n", why.c_str());
  // _exit does not flush stdio, so the message is flushed here. It also runs no destructors, so
  // the child leaves alone the fixture it inherited from fork.
  std::fflush(nullptr);
  _exit(ok ? 0 : 1);
}

int wait_child(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  // 100 stands for a child that did not exit normally, such as one killed by a signal, and differs
  // from child_exit's 0 and 1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST_F(NetworkStatusTest, TwoProcessesClaimWaitGiveUpAndFollowTheRelease) {
  ASSERT_TRUE(a_.write(dp(), "CREARE DOCUMENT"));
  const std::string held = bytes_of(path());
  // B waits, presses End and answers "Nu": it gives up and A's mark stays.
  pid_t b = fork();
  if (b == 0) {
    // The child builds its own session and station instead of using a_, which it inherited with
    // the parent's open table.
    rt::Session s;
    PollingMessages m(50);
    NetworkStatus st(s, m, {"STATIAB#ana", 1});
    const bool claimed = st.write(dp(), "DEFINIRE ARTICOL");
    // End comes at poll 51 at the earliest, so more than 50 polls proves that B really waited
    // before it gave up.
    child_exit(!claimed && m.polls > 50, "B claimed or did not wait");
  }
  ASSERT_EQ(wait_child(b), 0);
  EXPECT_EQ(bytes_of(path()), held);
  // B waits again, without End; A releases; B then holds the folder.
  b = fork();
  if (b == 0) {
    rt::Session s;
    PollingMessages m;
    NetworkStatus st(s, m, {"STATIAB#ana", 1});
    const bool claimed = st.write(dp(), "DEFINIRE ARTICOL");
    child_exit(claimed && m.polls > 0, "B did not wait for the release");
  }
  // B needs time to start and meet the mark. If A released first, B would claim without one poll
  // and fail its own `polls > 0` check.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(on_disk(dp()).stare, "CREARE DOCUMENT");
  ASSERT_TRUE(a_.write(dp(), ""));
  ASSERT_EQ(wait_child(b), 0);
  StatusRecord r = on_disk(dp());
  EXPECT_EQ(r.statie, "STATIAB#ana");
  EXPECT_EQ(r.ecran, 1);
  EXPECT_EQ(r.stare, "DEFINIRE ARTICOL");
}

TEST_F(NetworkStatusTest, NoTwoStationsEverHoldTheMarkTogether) {
  // Each process claims and releases many times; while it holds the mark it bumps a counter
  // in a file by a slow read and write. A second holder at the same time would lose a bump.
  const std::string counter = dp() + "counter.txt";
  std::ofstream(counter) << 0;
  constexpr int kProcs = 3;
  constexpr int kRounds = 40;
  std::vector<pid_t> kids;
  for (int p = 0; p < kProcs; ++p) {
    pid_t pid = fork();
    if (pid == 0) {
      rt::Session s;
      PollingMessages m;
      // The identities must differ: processes with the same station and slot would overwrite each
      // other's mark without waiting.
      NetworkStatus st(s, m, {"ST" + std::to_string(p) + "#u", p});
      for (int i = 0; i < kRounds; ++i) {
        if (!st.write(dp(), "VERIF.STOC")) {
          std::string why = "claim failed:";
          for (const std::string& t : m.texts("ww")) why += " | " + t;
          child_exit(false, why);
        }
        int n = 0;
        std::ifstream(counter) >> n;
        std::this_thread::sleep_for(200us);
        // The temporary stream closes at the end of this statement, so the new count is in the
        // file before the mark is released.
        std::ofstream(counter) << n + 1;
        if (!st.write(dp(), "")) child_exit(false, "release failed");
      }
      child_exit(true);
    }
    // Only the parent gets here, since a child leaves through child_exit. All children are started
    // before the first is waited for, so that they compete.
    kids.push_back(pid);
  }
  for (pid_t k : kids) EXPECT_EQ(wait_child(k), 0);
  int n = 0;
  std::ifstream(counter) >> n;
  // 3 processes times 40 rounds make 120. If two holders both read 7 and both wrote 8, the total
  // would end at 119.
  EXPECT_EQ(n, kProcs * kRounds);
  EXPECT_EQ(on_disk(dp()).stare, "");
}

TEST_F(NetworkStatusTest, ACrashedHoldersMarkIsClearedAtTheNextStartOfTheSameStationAndSlot) {
  pid_t crash = fork();
  if (crash == 0) {
    rt::Session s;
    lib::ScriptedMessages m;
    NetworkStatus st(s, m, {"STATIAB#ana", 4});
    if (!st.write(dp(), "CREARE DOCUMENT")) child_exit(false, "claim failed");
    _exit(0);  // stops without releasing
  }
  ASSERT_EQ(wait_child(crash), 0);
  // The order of the cases matters: the first two must find the mark still set, and only the last
  // one clears it.
  struct Case {
    StationId who;
    std::string left;
  };
  // Another slot of that station, and another station, leave it; the same station and slot
  // clears it.
  for (const Case& c :
       {Case{{"STATIAB#ana", 5}, "CREARE DOCUMENT"}, Case{{"STATIAC#ana", 4}, "CREARE DOCUMENT"},
        Case{{"STATIAB#ana", 4}, ""}}) {
    SCOPED_TRACE(c.who.statie + "/" + std::to_string(c.who.usno));
    rt::Session s;
    lib::ScriptedMessages m;
    NetworkStatus st(s, m, c.who);
    // The start succeeds in all three cases: a mark of another station or slot does not stop it.
    EXPECT_TRUE(status_at_start(st, m, dp()));
    EXPECT_EQ(on_disk(dp()).stare, c.left);
    EXPECT_TRUE(m.texts("ww").empty());
  }
}

TEST_F(NetworkStatusTest, AStartThatCannotMakeTheTableStops) {
  lib::ScriptedMessages m;
  rt::Session s;
  NetworkStatus st(s, m, {"STATIA#ion", 0});
  EXPECT_FALSE(status_at_start(st, m, dp() + "no/such/folder/"));
  ASSERT_FALSE(m.texts("ww").empty());
  // Only the last message is compared, because others may come before it when the table cannot be
  // made.
  EXPECT_EQ(m.texts("ww").back(),
            "Nu se poate initializa starea retelei (status.dbf)!" + std::string(lib::kPressAKey));
}

}  // namespace
}  // namespace data

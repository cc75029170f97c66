#include "shell/session/session_slot.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "runtime/session/session.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

TEST(SessionSlot, NamesOfStationsAndUserFolders) {
  EXPECT_EQ(station_name("  PC-Contab#12 "), "pc-contab");
  EXPECT_EQ(station_name("Casa2"), "casa2");
  struct Row {
    const char* name;
    const char* folder;
  };
  const Row rows[] = {{"ion", ".ion"},
                      {"administrator", ".adminis.trator"},
                      {"abcdefgh", ".abcdefg.h"},
                      {" ana  ", ".ana"}};
  for (const Row& r : rows) EXPECT_EQ(udir(r.name), r.folder) << r.name;
}

// vzroot with the firm folder _f1 (its six configuration tables) and the slot template.
class SlotTreeTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    root_ = dir().string() + "/";
    fs::create_directories(root_ + "_f1");
    rt::Session s;
    for (const char* t : {"vzini", "confdrs", "doc", "tr2c", "fetr", "gprog"}) {
      auto a = s.create_table(root_ + "_f1/" + t + ".dbf", {{"cod", 'C', 5}});
      ASSERT_TRUE(a);
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE((*a)->replace({{"cod", rt::Value::character(t)}}));
      rt::cdx::TagSpec tag;
      tag.expression = "cod";
      tag.tag = "cod";
      ASSERT_TRUE((*a)->index_on(tag));
      s.close((*a)->number());
    }
    ASSERT_TRUE(s.create_table(root_ + "wnulluse.dbf", {{"id", 'C', 8}}));
    s.close_all();
    station_ = station_folder(root_, "pc1", "_f1");
  }

  SlotTaken take(int& usno, std::optional<SessionSlot>& held) {
    return chkusn("wvzuser.dbf", station_, root_ + "wnulluse.dbf", usno, held);
  }

  std::string root_;
  std::string station_;
};

TEST_F(SlotTreeTest, FirstSessionMakesTheStationAndTakesSlotZeroASecondProcessSlotOne) {
  ASSERT_TRUE(fs::exists(root_ + "_f1/vzini.cdx"));
  ASSERT_TRUE(mkstatie(root_, "pc1", "_f1").is_ok());
  EXPECT_TRUE(fs::exists(station_ + "edir.txt"));
  {
    rt::Session s;
    for (const char* t : {"vzini", "confdrs", "doc", "tr2c", "fetr", "gprog"}) {
      auto a = s.use(station_ + t + ".dbf");
      ASSERT_TRUE(a) << t << ": " << a.error().message;
      EXPECT_EQ((*a)->value("cod").value().text(), (std::string(t) + "    ").substr(0, 5));
      EXPECT_FALSE(fs::exists(station_ + t + ".cdx"));  // copied without its index
    }
  }

  int usno = 0;
  std::optional<SessionSlot> held;
  ASSERT_EQ(take(usno, held), SlotTaken::Same);
  EXPECT_EQ(usno, 0);
  EXPECT_TRUE(fs::exists(station_ + "0/wvzuser.dbf"));

  int to_parent[2];
  int to_child[2];
  ASSERT_EQ(pipe(to_parent), 0);
  ASSERT_EQ(pipe(to_child), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int other = 0;
    std::optional<SessionSlot> mine;
    const SlotTaken got = take(other, mine);
    const char answer = got == SlotTaken::Other ? static_cast<char>('0' + other) : 'x';
    (void)!write(to_parent[1], &answer, 1);
    char go = 0;
    (void)!read(to_child[0], &go, 1);  // hold the slot until the parent has looked
    _exit(0);
  }
  char answer = 0;
  ASSERT_EQ(read(to_parent[0], &answer, 1), 1);
  EXPECT_EQ(answer, '1');

  // Back at the login, this session keeps slot 0; slot 1 is still the other process's.
  EXPECT_EQ(take(usno, held), SlotTaken::Same);
  EXPECT_EQ(usno, 0);
  int third = 1;
  std::optional<SessionSlot> third_hold;
  EXPECT_EQ(take(third, third_hold), SlotTaken::Other);
  EXPECT_EQ(third, 2);

  (void)!write(to_child[1], "g", 1);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  // The other process ended: its slot is free again.
  int again = 1;
  std::optional<SessionSlot> again_hold;
  EXPECT_EQ(take(again, again_hold), SlotTaken::Same);
  for (int fd : {to_parent[0], to_parent[1], to_child[0], to_child[1]}) close(fd);
}

// A firm table that cannot be copied fails the station, naming it, and leaves no station copy
// of vzini behind: the next start, which looks for that copy, makes the station again.
TEST_F(SlotTreeTest, AStationLeftHalfMadeIsMadeAgain) {
  fs::rename(root_ + "_f1/gprog.dbf", root_ + "_f1/gprog.bak");
  const rt::Status failed = mkstatie(root_, "pc1", "_f1");
  ASSERT_FALSE(failed.is_ok());
  EXPECT_NE(failed.error().message.find("gprog"), std::string::npos) << failed.error().message;
  EXPECT_FALSE(fs::exists(station_ + "vzini.dbf"));
  fs::rename(root_ + "_f1/gprog.bak", root_ + "_f1/gprog.dbf");
  ASSERT_TRUE(mkstatie(root_, "pc1", "_f1").is_ok());
  EXPECT_TRUE(fs::exists(station_ + "vzini.dbf"));
  EXPECT_TRUE(fs::exists(station_ + "gprog.dbf"));
}

TEST_F(SlotTreeTest, AllSlotsHeldGivesNone) {
  ASSERT_TRUE(mkstatie(root_, "pc1", "_f1").is_ok());
  std::vector<std::optional<SessionSlot>> holds(kSlotCount);
  for (int n = 0; n < kSlotCount; ++n) {
    int usno = n;
    ASSERT_EQ(take(usno, holds[static_cast<size_t>(n)]), SlotTaken::Same) << n;
  }
  int usno = 5;
  std::optional<SessionSlot> none;
  EXPECT_EQ(take(usno, none), SlotTaken::None);
  EXPECT_EQ(usno, 5);
  EXPECT_FALSE(none.has_value());
  holds[42].reset();
  EXPECT_EQ(take(usno, none), SlotTaken::Other);
  EXPECT_EQ(usno, 42);
}

}  // namespace
}  // namespace shell

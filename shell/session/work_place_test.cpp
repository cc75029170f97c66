/*
 * Runs the work place against real files in a temporary tree. The fixture writes a firms table,
 * two firm folders and the slot template; the tests then call ghome or one of its helpers and look
 * at the context, the folders and the messages. Slots are contested both by a forked child and by
 * direct chkusn probes within one process. ghome changes the current folder and the fixture
 * changes TEMP, and both are state of the whole process, not of one object.
 */
#include "shell/session/work_place.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

struct SocRow {
  const char* firma;
  const char* spdir;
  bool active;
};

void make_soc(const std::string& folder, std::initializer_list<SocRow> rows) {
  // A session of its own writes the table, so soc is not open in the session under test and
  // read_firms has to open it itself.
  rt::Session s;
  auto a =
      s.create_table(folder + "soc.dbf",
                     {{"firma", 'C', 30}, {"spdir", 'C', 8}, {"active", 'L', 1}, {"pvar", 'C', 2}});
  ASSERT_TRUE(a);
  for (const SocRow& r : rows) {
    ASSERT_TRUE((*a)->append_blank());
    ASSERT_TRUE((*a)->replace({{"firma", rt::Value::character(r.firma)},
                               {"spdir", rt::Value::character(r.spdir)},
                               {"active", rt::Value::logical(r.active)}}));
  }
}

void make_firm(const std::string& folder) {
  fs::create_directories(folder);
  rt::Session s;
  for (const char* t : {"vzini", "confdrs", "doc", "tr2c", "fetr", "gprog"}) {
    auto a = s.create_table(folder + t + ".dbf", {{"cod", 'C', 5}});
    ASSERT_TRUE(a);
    ASSERT_TRUE((*a)->append_blank());
  }
}

// A root with the firms _f1 (active) and _f2, the slot template, and TEMP inside the tree.
class WorkPlaceTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    root_ = dir().string() + "/";
    // _f2 is the active row though _f1 comes first, so a test can tell the active firm from the
    // fallback to the first row.
    make_soc(root_, {{"Firma Unu", "_f1", false}, {"Firma Doi", "_f2", true}});
    make_firm(root_ + "_f1/");
    make_firm(root_ + "_f2/");
    {
      rt::Session s;
      ASSERT_TRUE(s.create_table(root_ + "wnulluse.dbf", {{"id", 'C', 8}}));
    }
    fs::create_directories(root_ + "tmp");
    // The value is copied before setenv, which may invalidate the pointer getenv gave.
    if (const char* old = getenv("TEMP")) old_temp_ = old;
    setenv("TEMP", (root_ + "tmp").c_str(), 1);
    prepare(app_);
  }
  void TearDown() override {
    // The environment outlives the fixture; a TEMP that was unset must become unset again, not
    // empty.
    if (old_temp_) {
      setenv("TEMP", old_temp_->c_str(), 1);
    } else {
      unsetenv("TEMP");
    }
  }

  void prepare(App& app) {
    app.folders().set(data::FolderRole::vzroot, root_);
    app.set("vzroot_", rt::Value::character(root_));
  }

  std::string station(const char* firm) const { return station_folder(root_, "pc1", firm); }

  rt::os::FolderRestore back_;
  std::string root_;
  std::optional<std::string> old_temp_;
  App app_;
  rt::Session session_;
  lib::ScriptedMessages messages_;
};

TEST_F(WorkPlaceTest, FirstSessionMakesTheStationAndSlotZeroASecondProcessTakesSlotOne) {
  // The station name is the part before the #, trimmed and in lower case: pc1.
  WorkPlace place("PC1 # ion");
  ASSERT_TRUE(place.ghome(app_, session_, messages_));
  EXPECT_EQ(app_.get("statie").text(), "pc1");
  EXPECT_EQ(app_.ppdir(), "_f2");  // no firm of the user's own: the active one
  EXPECT_EQ(app_.get("firma").text(), "Firma Doi");
  for (const char* t : {"vzini", "confdrs", "doc", "tr2c", "fetr", "gprog"}) {
    EXPECT_TRUE(fs::exists(station("_f2") + t + ".dbf")) << t;
  }
  EXPECT_TRUE(fs::exists(station("_f2") + "edir.txt"));
  EXPECT_EQ(app_.usno(), 0);
  EXPECT_EQ(app_.get("vzresodir").text(), station("_f2") + "0");
  EXPECT_TRUE(fs::exists(station("_f2") + "0/wvzuser.dbf"));
  EXPECT_EQ(fs::canonical(rt::os::current_folder()), fs::canonical(station("_f2") + "0"));
  EXPECT_EQ(app_.get("vzresodir1").text(), root_ + "tmp/_f2/0/");
  EXPECT_EQ(place.caption(), "_f2 0");
  EXPECT_FALSE(session_.used("soc"));

  int to_parent[2];
  int to_child[2];
  ASSERT_EQ(pipe(to_parent), 0);
  ASSERT_EQ(pipe(to_child), 0);
  // The child plays a second program on the same station while the parent's place still holds slot
  // 0.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    App app;
    prepare(app);
    rt::Session session;
    lib::ScriptedMessages messages;
    // Another user on the same machine gives the same station name, so both compete for the same
    // slots.
    WorkPlace other("pc1#ana");
    const bool ok = other.ghome(app, session, messages);
    const std::string answer = ok ? other.caption() : "failed";
    (void)!write(to_parent[1], answer.data(), answer.size());
    char go = 0;
    (void)!read(to_child[0], &go, 1);  // hold the slot until the parent has looked
    // _exit ends the child without running TearDown or the fixture's destructors, which belong to
    // the parent's run.
    _exit(0);
  }
  char answer[32] = {};
  // The read blocks until the child's ghome has returned; taking one byte less than the buffer
  // keeps the text zero-terminated.
  ASSERT_GT(read(to_parent[0], answer, sizeof answer - 1), 0);
  EXPECT_STREQ(answer, "_f2 1");
  (void)!write(to_child[1], "g", 1);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  for (int fd : {to_parent[0], to_parent[1], to_child[0], to_child[1]}) close(fd);
}

TEST_F(WorkPlaceTest, AllSlotsHeldFailsAndLeavesTheSessionAsItWas) {
  // The station copy is made first, so ghome passes ppok and fails at the slot.
  ASSERT_TRUE(mkstatie(root_, "pc1", "_f2").is_ok());
  std::vector<std::optional<SessionSlot>> holds(kSlotCount);
  for (int n = 0; n < kSlotCount; ++n) {
    // Asking for slot n and getting Same means that n itself was granted; the vector keeps each
    // one held.
    int usno = n;
    ASSERT_EQ(chkusn("wvzuser.dbf", station("_f2"), root_ + "wnulluse.dbf", usno,
                     holds[static_cast<size_t>(n)]),
              SlotTaken::Same);
  }
  WorkPlace place("pc1");
  EXPECT_FALSE(place.ghome(app_, session_, messages_));
  EXPECT_FALSE(place.slot().has_value());
  EXPECT_EQ(app_.get("vzresodir").text(), "");
}

TEST_F(WorkPlaceTest, BackAtTheLoginTheSlotStaysHeldUntilTheNextPassReplacesIt) {
  WorkPlace place("pc1");
  ASSERT_TRUE(place.ghome(app_, session_, messages_));
  ASSERT_EQ(app_.usno(), 0);
  const std::string st = station("_f2");
  {
    int usno = 0;
    // This probe takes slot 1 and gives it back at the end of the block; otherwise the second
    // ghome could not get 1.
    std::optional<SessionSlot> probe;
    EXPECT_EQ(chkusn("wvzuser.dbf", st, root_ + "wnulluse.dbf", usno, probe), SlotTaken::Other);
    EXPECT_EQ(usno, 1);  // slot 0 is still this session's
  }
  // The place still holds 0, so this pass takes 1 and only then lets 0 go.
  ASSERT_TRUE(place.ghome(app_, session_, messages_));
  EXPECT_EQ(app_.usno(), 1);
  EXPECT_EQ(place.caption(), "_f2 1");
  int usno = 0;
  std::optional<SessionSlot> probe;
  // Slot 0 can be had again, which shows that the replaced slot was released.
  EXPECT_EQ(chkusn("wvzuser.dbf", st, root_ + "wnulluse.dbf", usno, probe), SlotTaken::Same);
}

TEST_F(WorkPlaceTest, ChoiceOfTheFirm) {
  const std::vector<Firm> firms = {
      {"Unu", "_f1", false, ""}, {"Doi", "_f2", true, ""}, {"Trei", "_f3", true, ""}};
  const std::vector<Firm> none_active = {{"Unu", "_f1", false, ""}, {"Doi", "_f2", false, ""}};
  struct Row {
    const std::vector<Firm>* firms;
    const char* ppdir;
    bool mode;
    const char* expected;
  };
  const Row rows[] = {
      {&firms, "", true, "_f2"},        // the first active firm
      {&firms, "_f3", true, "_f3"},     // the user's own firm
      {&firms, "_f", true, "_f1"},      // names compare exactly; not found: the first row
      {&firms, "_zz", true, "_f1"},     // missing from the table: the first row
      {&firms, "", false, "_f1"},       // without mode an empty folder matches nothing
      {&none_active, "", true, "_f1"},  // no active firm: the first row
  };
  for (const Row& r : rows) {
    const Firm* f = choose_firm(*r.firms, r.ppdir, r.mode);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->spdir, r.expected) << "ppdir '" << r.ppdir << "'";
  }
  EXPECT_EQ(choose_firm({}, "", true), nullptr);
}

TEST_F(WorkPlaceTest, TheToolbarFirmWinsOverTheUsersOwnAndTheRecentFirmsFollow) {
  WorkPlace place("pc1");
  app_.set("ppdir", rt::Value::character("_f2"));
  app_.set("nsoc", rt::Value::character("_f1"));
  ASSERT_TRUE(place.ghome(app_, session_, messages_));
  EXPECT_EQ(app_.ppdir(), "_f1");
  EXPECT_EQ(app_.get("lsoc").text(), "_f1");
  EXPECT_EQ(app_.get("swsoc").text(), "");

  // With nsoc blank, ppdir decides again: _f2 moves to the front and _f1 becomes the second entry.
  app_.set("nsoc", rt::Value::character(""));
  app_.set("ppdir", rt::Value::character("_f2"));
  ASSERT_TRUE(place.ghome(app_, session_, messages_));
  EXPECT_EQ(app_.get("swsoc").text(), "_f1");
  EXPECT_EQ(app_.array("aswsoc")->at(1).text(), "_f2");
}

TEST_F(WorkPlaceTest, RecentFirmsList) {
  struct Step {
    const char* firm;
    const char* first;
    const char* second;  // null: the number 0
  };
  // _f3 pushes _f1 out of the list, so in the last step _f1 comes back as a new first entry with
  // _f3 behind it.
  const Step steps[] = {{"_f1", "_f1", ""},
                        {"_f2", "_f2", "_f1"},
                        {"_f2", "_f2", "_f1"},  // the same firm again: nothing moves
                        {"_f3", "_f3", "_f2"},
                        {"_f1", "_f1", "_f3"}};
  for (const Step& s : steps) {
    note_recent_firm(app_, s.firm);
    const rt::Array* list = app_.array("aswsoc");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->at(1).text(), s.first) << s.firm;
    EXPECT_EQ(list->at(2).text(), s.second) << s.firm;
    EXPECT_EQ(app_.get("swsoc").text(), s.second) << s.firm;
    EXPECT_EQ(app_.get("lsoc").text(), s.firm);
  }
  // Both entries the same: the second becomes 0.
  rt::Array* list = app_.array("aswsoc");
  // note_recent_firm does not build two equal entries itself, so the pair is put there by hand.
  list->at(2) = rt::Value::character("_f1");
  note_recent_firm(app_, "_f1");
  EXPECT_TRUE(list->at(2).is_number());
  EXPECT_TRUE(app_.get("swsoc").is_number());
}

TEST_F(WorkPlaceTest, ABufferWarehouseWorksInFolderZeroOfItsFirmWithoutASlot) {
  const std::string buffer = root_ + "G/b1/";
  fs::create_directories(buffer);
  // The only row is not active, yet it is taken: the buffer goes by the first row.
  make_soc(buffer, {{"Gestiune tampon", "_t1", false}});
  app_.folders().set(data::FolderRole::vzroot, buffer);
  app_.set("tamponvz", rt::Value::logical(true));
  // The 7 shows that the caption takes its number from the context while the folder stays 0.
  app_.set("usno", rt::Value::numeric(rt::Decimal(7)));
  WorkPlace place("pc1");
  ASSERT_TRUE(place.ghome(app_, session_, messages_));
  EXPECT_EQ(app_.ppdir(), "_t1");
  EXPECT_EQ(app_.get("vzresodir").text(), buffer + "_t1/0");
  EXPECT_EQ(fs::canonical(rt::os::current_folder()), fs::canonical(buffer + "_t1/0"));
  EXPECT_EQ(place.caption(), "_t1 7");
  EXPECT_FALSE(place.slot().has_value());
  EXPECT_FALSE(fs::exists(root_ + ".pc1"));
}

// The firm folder and station names become folders below the root: one that is not a plain
// folder name is refused, naming it, and nothing is made outside the root.
TEST_F(WorkPlaceTest, AFirmOrStationThatIsNoFolderNameIsRefused) {
  struct Row {
    const char* machine;
    const char* spdir;
    const char* named;
  };
  // The first three rows fail on the firm folder; the last has a plain firm folder and fails on
  // the station name, which is ../pc1 once the # part is cut.
  const Row rows[] = {
      {"pc1", "../../zq", "../../zq"},
      {"pc1", "..", ".."},
      {"pc1", "_a\\b", "_a\\b"},
      {"../pc1 # ion", "_f1", "../pc1"},
  };
  for (const Row& r : rows) {
    // The table is rewritten for each row, and read_firms opens the new file because it closed the
    // previous one in the shared session.
    fs::remove(root_ + "soc.dbf");
    make_soc(root_, {{"Firma", r.spdir, true}});
    WorkPlace place(r.machine);
    App app;
    prepare(app);
    EXPECT_FALSE(place.ghome(app, session_, messages_)) << r.spdir;
    // Messages pile up over the rows, so the last one is the one to look at.
    const auto shown = messages_.texts("ww");
    ASSERT_FALSE(shown.empty());
    // The quotes are part of the search, so the name must be shown whole: a bare .. would also be
    // found inside ../../zq.
    EXPECT_NE(shown.back().find(std::string("'") + r.named + "'"), std::string::npos)
        << shown.back();
    EXPECT_FALSE(fs::exists(dir().parent_path() / "zq")) << r.spdir;
    EXPECT_FALSE(place.slot().has_value());
  }
}

TEST_F(WorkPlaceTest, AMissingFirmsTableFailsNamingIt) {
  fs::remove(root_ + "soc.dbf");
  WorkPlace place("pc1");
  EXPECT_FALSE(place.ghome(app_, session_, messages_));
  const auto shown = messages_.texts("ww");
  ASSERT_FALSE(shown.empty());
  // The path comes from the error text that read_firms builds and firm_of shows.
  EXPECT_NE(shown.back().find(root_ + "soc.dbf"), std::string::npos) << shown.back();
}

}  // namespace
}  // namespace shell

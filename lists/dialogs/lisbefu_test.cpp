// The partner lists: grouped by county through jud.idx, then by name again; the printer or the
// screen as chosen; the county index removed after the form only while the box is ticked.
#include "lists/dialogs/lisbefu.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "lists/fixture/list_firm.h"
#include "runtime/value/ascii.h"
#include "testing/temp_dir.h"

namespace lists {
namespace {

namespace fs = std::filesystem;

// Builds the tables cli and fur in a temporary folder, with the working folder `sess` inside it.
// `dir` is declared before `s`, so the session is destroyed first, while the directory object
// still exists.
struct Partners {
  Partners() {
    const sql::Profile p = trans::test::local_profile();
    rt::Session made;
    for (const char* t : {"cli", "fur"}) {
      const rt::Status st =
          sql::create_local_table(made, sql::test::table(t), p, sql::test::macros_for(p), folder());
      EXPECT_TRUE(st) << st.error().message;
    }
    made.close_all();
    for (const char* t : {"cli", "fur"}) {
      rt::UseOptions o;
      o.alias = t;
      o.in = 0;
      EXPECT_TRUE(made.use(trans::test::table_path(folder(), t), o));
    }
    // The insertion order, the name order and the county order all differ, so a run in the wrong
    // order shows. Cluj has two rows, entered as DELTA then CARPATI, which proves that the name is
    // the second key within a county.
    struct Row {
      int codi;
      const char *denu, *jude;
    } rows[] = {{1, "DELTA SRL", "Cluj"},
                {2, "ALFA SRL", "Timis"},
                {3, "CARPATI SA", "Cluj"},
                {4, "BETA COM", "Arad"}};
    for (const Row& r : rows)
      EXPECT_TRUE(made.insert_into("cli", {{"codi", rt::Value::numeric(r.codi)},
                                           {"denu", rt::Value::character(r.denu)},
                                           {"jude", rt::Value::character(r.jude)}}));
    EXPECT_TRUE(made.insert_into(
        "fur", {{"codi", rt::Value::numeric(9)}, {"denu", rt::Value::character("FURNIZOR")}}));
    // The tests need the tables closed: open() would take an already open one as it is and leave
    // it open afterwards, and the checks on used() after the form would fail.
    made.close_all();
    fs::create_directories(work());
  }
  std::string folder() const { return dir.path().string() + "/"; }
  fs::path work() const { return dir.path() / "sess"; }
  tst::TempDir dir;
  rt::Session s;
  lib::ScriptedMessages messages;
};

// What one run of the report saw: the active order, the names in the sequence of the rows, and the
// destination.
struct Listed {
  std::string order;
  std::vector<std::string> names;
  bool printer = false;
};

TEST(Lisbefu, GroupedByCountyThenUngroupedUsesTheNameOrder) {
  Partners t;
  std::vector<Listed> runs;
  // Stands in for the report and reads the session's current area, so it also checks that lisbfv()
  // has selected the table and set its order before the call.
  Lisbefu l(t.s, t.messages, "cli", t.work(), [&](const std::string& repof, bool printer) {
    EXPECT_EQ(repof, "lisbefu");
    rt::WorkArea* w = t.s.current();
    Listed r{w->order(), {}, printer};
    for (auto st = w->go_top(); st.is_ok() && !w->eof(); st = w->skip(1))
      r.names.push_back(lib::trimmed(w->value("denu")->text()));
    runs.push_back(r);
    return rt::Status{};
  });
  EXPECT_EQ(l.partners(), "beneficiari ");
  ASSERT_TRUE(l.open(trans::test::table_path(t.folder(), "cli")));
  EXPECT_EQ(t.s.area("cli")->order(), "");

  l.grj = true;
  EXPECT_TRUE(l.lisbfv(1));
  EXPECT_TRUE(fs::exists(t.work() / "jud.idx"));
  EXPECT_EQ(t.messages.texts("ww").front(), "Indexare...");
  // The dialog stays open between the runs, so clearing the box must bring back `denu` although
  // jud.idx was in use a moment ago.
  l.grj = false;
  l.lla = "imprimanta";
  EXPECT_TRUE(l.lisbfv(1));
  l.grj = true;
  l.lla = "ecran";
  EXPECT_TRUE(l.lisbfv(1));
  EXPECT_TRUE(l.lisbfv(2));  // "Renunta" runs nothing
  // Four presses give three runs, since button 2 returns true without reaching the callback.
  ASSERT_EQ(runs.size(), 3u);
  const std::vector<std::string> by_county = {"BETA COM", "CARPATI SA", "DELTA SRL", "ALFA SRL"};
  const std::vector<std::string> by_name = {"ALFA SRL", "BETA COM", "CARPATI SA", "DELTA SRL"};
  EXPECT_EQ(runs[0].names, by_county);
  EXPECT_FALSE(runs[0].printer);
  EXPECT_EQ(runs[1].names, by_name);
  EXPECT_EQ(rt::ascii_lower(runs[1].order), "denu");
  EXPECT_TRUE(runs[1].printer);
  EXPECT_EQ(runs[2].names, by_county);

  // Ticked when the form closes: the county index goes with the table.
  l.close();
  EXPECT_FALSE(t.s.used("cli"));
  EXPECT_FALSE(fs::exists(t.work() / "jud.idx"));
}

TEST(Lisbefu, SuppliersAndAnIndexKeptWhenTheBoxIsClearAtTheEnd) {
  Partners t;
  int runs = 0;
  {
    // The inner block ends the dialog without a call to close(), so the checks after it rest on
    // the destructor.
    Lisbefu l(t.s, t.messages, "fur", t.work(), [&](const std::string&, bool) {
      ++runs;
      EXPECT_EQ(rt::ascii_lower(t.s.alias()), "fur");
      return rt::Status{};
    });
    EXPECT_EQ(l.partners(), "furnizori  ");
    ASSERT_TRUE(l.open(trans::test::table_path(t.folder(), "fur")));
    l.grj = true;
    EXPECT_TRUE(l.lisbfv(1));
    // Cleared after the run, because the state of the box at closing time decides whether jud.idx
    // goes.
    l.grj = false;
  }
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(t.s.used("fur"));
  EXPECT_TRUE(fs::exists(t.work() / "jud.idx"));
}

TEST(Lisbefu, AFailedReportIsToldAndTheDialogStays) {
  Partners t;
  Lisbefu l(t.s, t.messages, "cli", t.work(), [](const std::string&, bool) {
    // The message of this error must reach the user as a warning, while lisbfv() returns false and
    // leaves the table open.
    return rt::Status(rt::Error(1, "Raportul lisbefu lipseste"));
  });
  ASSERT_TRUE(l.open(trans::test::table_path(t.folder(), "cli")));
  EXPECT_FALSE(l.lisbfv(1));
  EXPECT_EQ(t.messages.texts("warn").back(), "Raportul lisbefu lipseste");
  EXPECT_TRUE(t.s.used("cli"));
}

}  // namespace
}  // namespace lists

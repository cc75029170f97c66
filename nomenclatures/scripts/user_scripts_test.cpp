// The list of user scripts over a fixture retusuri: its rows and current row, "Start" through a
// recording program, the refusals of what would run stored text, "Config" and reuse.
#include "nomenclatures/scripts/user_scripts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "lib/messages/scripted_messages.h"
#include "nomenclatures/scripts/test_user_scripts.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "testing/temp_dir.h"

namespace nom {
namespace {

namespace fs = std::filesystem;
using test::ScriptFixtureRow;

// What the recording program saw, once per run.
struct Seen {
  std::string selected;
  std::string cf;
  std::string rtname;
  std::string row_name;
  std::string row_cfgdbf;
};

// One session works over a temp folder here, with root_ holding retusuri and the configuration
// tables and "date/" the partner tables. SetUp registers a single program, "record", so any other
// program name in a row is unknown to the registry. A test makes its own rows through open_list(),
// which has to run before the list, the area "other" or the partner table can be used.
class UserScriptsTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    // root_ has to end with a separator, because the tests build paths by plain joining, such as
    // root_ + "retusuri.dbf".
    root_ = file("");
    dpath_ = file("date/");
    fs::create_directories(dpath_);
    folders_.set(data::FolderRole::vzroot, root_);
    folders_.set(data::FolderRole::dpath, dpath_);
    test::make_partners(dpath_);
    // The values are copied while the program runs, so seen_ still tells what was selected and
    // which row was current after start() has moved the areas again.
    registry_.add("record", [this](ScriptContext& c) {
      Seen s;
      s.selected = rt::ascii_lower(c.session.alias());
      s.cf = c.cf;
      s.rtname = c.rtname;
      s.row_name = lib_text(c.script, "name");
      s.row_cfgdbf = lib_text(c.script, "cfgdbf");
      seen_.push_back(s);
      // The program leaves the partner table on its last record.
      (void)c.session.current()->go_bottom();
      // Success unless a test puts an error into program_result_ before calling start(); the
      // member is read at each run, not when the program is registered.
      return program_result_;
    });
  }

  // A field that cannot be read gives the same empty string as a blank one. Blanks are trimmed so
  // that padded table text compares equal to plain literals.
  static std::string lib_text(rt::WorkArea& a, const char* f) {
    auto v = a.value(f);
    return v ? std::string(rt::trim_blanks(v->text())) : std::string();
  }

  // The list opened over `rows`, with the partner table `cf` open and the cursor `other`
  // selected before.
  std::unique_ptr<UserScripts> open_list(const std::vector<ScriptFixtureRow>& rows,
                                         const std::string& cf = "cli") {
    // The table files must exist before list->open() below. The cursor "other" is selected last,
    // just before the list is made, so that a test can tell whether closing the list gives back
    // the selection it found.
    test::make_retusuri(root_, rows);
    auto other = session_.create_cursor("other", "x C(1)");
    EXPECT_TRUE(other);
    auto p = openers_.dcu(cf, cf);
    EXPECT_TRUE(p) << (p ? "" : p.error().message);
    EXPECT_TRUE(session_.select("other"));
    auto list = std::make_unique<UserScripts>(session_, openers_, messages_, registry_, cf);
    // A failed open is reported but the list is still returned, since a gtest ASSERT cannot be
    // used in a function that returns a value.
    const rt::Status st = list->open();
    EXPECT_TRUE(st) << (st ? "" : st.error().message);
    return list;
  }

  // Names come in the order rows() gives them, so comparing the vector checks filter and order
  // together. A failed rows() is reported and gives an empty vector.
  std::vector<std::string> names(UserScripts& l) {
    std::vector<std::string> out;
    auto rows = l.rows();
    EXPECT_TRUE(rows);
    if (!rows) return out;
    for (const ScriptRow& r : *rows) out.push_back(r.name);
    return out;
  }

  // Tests look a row up by name because kRows is not laid out in the order the list shows. The
  // first match wins; a name that is not listed fails the test and gives 0.
  int32_t recno_of(UserScripts& l, const std::string& name) {
    auto rows = l.rows();
    EXPECT_TRUE(rows);
    if (!rows) return 0;
    for (const ScriptRow& r : *rows)
      if (r.name == name) return r.recno;
    ADD_FAILURE() << name;
    return 0;
  }

  // Paths only, subfolders included. Comparing two of these sets shows files added or removed
  // between them, but not a file whose content changed.
  std::set<std::string> files_in_root() const {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root_)) out.insert(e.path().string());
    return out;
  }

  std::string root_, dpath_;
  data::FolderRoles folders_;
  lib::ScriptedMessages messages_;
  rt::Session session_;
  // Declared after session_, folders_ and messages_ because it is initialised from them, and
  // members are built in order of declaration.
  data::TableOpeners openers_{session_, folders_, messages_};
  ScriptRegistry registry_;
  std::vector<Seen> seen_;
  rt::Status program_result_;
};

// The order numbers run 3, 1, 2, 2, so a list in stored order would begin with Trei. "Alt meniu"
// shares number 2 with Doi but has another scx, so it must not be listed. Unu alone has a
// configuration table and Doi alone a log, which lets one set of rows serve both the positive and
// the negative checks.
const std::vector<ScriptFixtureRow> kRows = {
    test::row(3, "Trei", "record", {{"descr", "al treilea"}, {"cfgtxt", "fara"}}),
    test::row(1, "Unu", "record",
              {{"cfgdbf", "cfgunu"}, {"descr", "primul"}, {"cfgtxt", "perioada"}}),
    test::row(2, "Alt meniu", "record", {{"scx", "altceva"}}),
    test::row(2, "Doi", "record", {{"logcode", "? 'jurnal'"}, {"descr", "al doilea"}}),
};

TEST_F(UserScriptsTest, TheListShowsItsOwnRowsInTheOrderOfOrd) {
  auto l = open_list(kRows);
  EXPECT_EQ(names(*l), (std::vector<std::string>{"Unu", "Doi", "Trei"}));
  // Opened read-only, on the first row, which entering the list makes rtname.
  EXPECT_EQ(l->name(), "Unu");
  EXPECT_EQ(l->rtname(), "Unu");
  // Closing has to undo both effects of opening: retusuri leaves the session and the area that was
  // selected before, "other", is selected again.
  l->close();
  EXPECT_FALSE(session_.used("retusuri"));
  EXPECT_EQ(rt::ascii_lower(session_.alias()), "other");
}

// The cases visit Doi, Trei and then Unu, so the first step already leaves the row the list opens
// on and the last one returns to it. Doi has no cfgtxt and must show an empty text, not the one of
// the row shown before.
TEST_F(UserScriptsTest, TheShownFieldsFollowTheCurrentRow) {
  auto l = open_list(kRows);
  struct Case {
    const char* name;
    const char* descr;
    const char* cfgtxt;
    bool log;
    bool config;
  };
  for (const Case& c :
       {Case{"Doi", "al doilea", "", true, false}, Case{"Trei", "al treilea", "fara", false, false},
        Case{"Unu", "primul", "perioada", false, true}}) {
    ASSERT_TRUE(l->go(recno_of(*l, c.name)));
    EXPECT_EQ(l->descr(), c.descr) << c.name;
    EXPECT_EQ(l->cfgtxt(), c.cfgtxt) << c.name;
    EXPECT_EQ(l->has_log(), c.log) << c.name;
    EXPECT_EQ(l->has_config(), c.config) << c.name;
    EXPECT_EQ(l->rtname(), c.name);
  }
}

TEST_F(UserScriptsTest, StartRunsTheNamedProgramOverThePartnerTableOfCf) {
  // The same row is started for two partner tables, which shows that the area the program finds
  // selected comes from cf and is not fixed.
  for (const std::string cf : {"cli", "fur"}) {
    seen_.clear();
    // Each round starts from nothing: the areas of the round before are closed first, then the
    // table files go, so that open_list() can create them again. In the first round there are no
    // files yet, and fs::remove() then just returns false.
    session_.close_all();
    fs::remove(root_ + "retusuri.dbf");
    fs::remove(root_ + "retusuri.fpt");
    fs::remove(root_ + "retusuri.cdx");
    auto l = open_list(kRows, cf);
    ASSERT_TRUE(l->go(recno_of(*l, "Trei")));
    // With the list's own area selected beforehand, the alias recorded in seen_ can be the partner
    // table only if start() selected it.
    ASSERT_TRUE(session_.select("retusuri"));
    EXPECT_TRUE(l->start());
    ASSERT_EQ(seen_.size(), 1u) << cf;
    EXPECT_EQ(seen_[0].selected, cf);
    EXPECT_EQ(seen_[0].cf, cf);
    EXPECT_EQ(seen_[0].rtname, "Trei");
    // The program itself went to the last record, so finding record 1 here means start() moved the
    // table back after the run.
    EXPECT_EQ(seen_[0].row_name, "Trei");
    // The partner table is back on its first record, the list's area selected again.
    EXPECT_EQ(session_.area(cf)->recno(), 1) << cf;
    EXPECT_EQ(rt::ascii_lower(session_.alias()), "retusuri");
    EXPECT_EQ(l->name(), "Trei");
    EXPECT_TRUE(messages_.shown().empty());
  }
}

// open_list() opens "cli" and the test closes it again, so start() has to open the table itself
// before the program can find it selected.
TEST_F(UserScriptsTest, StartOpensThePartnerTableWhenTheCardLeftItClosed) {
  auto l = open_list(kRows);
  ASSERT_TRUE(session_.close("cli"));
  EXPECT_TRUE(l->start());
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].selected, "cli");
}

TEST_F(UserScriptsTest, StoredProgramTextAndNamesThatAreNotProgramsAreRefused) {
  struct Case {
    ScriptFixtureRow row;
    std::string message;
  };
  // Three kinds of refusal. Stored code is refused even though its row also names the registered
  // program "record". A name missing from the registry is refused with the name added to the
  // message, which adds nothing for the empty one. Names with a separator, a drive, an extension
  // or a semicolon are refused as not being names; each contains "record", so cutting them down to
  // the known name would wrongly run it.
  const std::vector<Case> cases = {
      {test::row(1, "Cod", "record", {{"code", "DELETE FILE *.*"}}), std::string(kScriptHasCode)},
      {test::row(1, "Necunoscut", "nuexista"), std::string(kScriptPrgUnknown) + "nuexista"},
      {test::row(1, "Gol", ""), std::string(kScriptPrgUnknown)},
      {test::row(1, "Cale", "..\\record"), std::string(kScriptPrgNotAName) + "..\\record"},
      {test::row(1, "Cale2", "/usr/bin/record"),
       std::string(kScriptPrgNotAName) + "/usr/bin/record"},
      {test::row(1, "Disc", "c:record"), std::string(kScriptPrgNotAName) + "c:record"},
      {test::row(1, "Fisier", "record.prg"), std::string(kScriptPrgNotAName) + "record.prg"},
      {test::row(1, "Comanda", "record;rm"), std::string(kScriptPrgNotAName) + "record;rm"},
  };
  for (const Case& c : cases) {
    session_.close_all();
    for (const char* e : {".dbf", ".fpt", ".cdx"}) fs::remove(root_ + "retusuri" + e);
    // The warnings are compared as a whole list below, so the one from the case before must be
    // gone.
    messages_.clear();
    auto l = open_list({c.row});
    // Taken after open_list(), which creates the retusuri files itself; taken earlier, those files
    // would count as a difference.
    const std::set<std::string> before = files_in_root();
    EXPECT_FALSE(l->start()) << c.row.name;
    EXPECT_TRUE(seen_.empty()) << c.row.name;
    EXPECT_EQ(messages_.texts("warn"), std::vector<std::string>{c.message}) << c.row.name;
    // The list stays open on its row, and no program file was written.
    EXPECT_EQ(l->name(), c.row.name);
    EXPECT_EQ(rt::ascii_lower(session_.alias()), "retusuri");
    EXPECT_EQ(files_in_root(), before) << c.row.name;
  }
}

TEST_F(UserScriptsTest, AProgramsErrorIsToldAndTheListGoesOn) {
  // Set before start(), since the program returns this member when it is run.
  program_result_ = rt::Error(1, "Eroare program");
  auto l = open_list(kRows);
  // True means that the program was run, not that it succeeded; its failure reaches the user only
  // as the warning checked next.
  EXPECT_TRUE(l->start());
  EXPECT_EQ(messages_.texts("warn"), std::vector<std::string>{"Eroare program"});
  EXPECT_EQ(rt::ascii_lower(session_.alias()), "retusuri");
  EXPECT_EQ(l->name(), "Unu");
}

TEST_F(UserScriptsTest, TheLogIsProgramTextAndIsRefused) {
  auto l = open_list(kRows);
  EXPECT_FALSE(l->log());  // Unu has no log: nothing, not even a message
  EXPECT_TRUE(messages_.shown().empty());
  ASSERT_TRUE(l->go(recno_of(*l, "Doi")));
  const std::set<std::string> before = files_in_root();
  // The answer is false both for a row without a log and for a refused one, so the warning is what
  // tells the two apart.
  EXPECT_FALSE(l->log());
  EXPECT_EQ(messages_.texts("warn"), std::vector<std::string>{std::string(kScriptLogIsCode)});
  EXPECT_EQ(files_in_root(), before);
}

// The values of cfgunu, in record order, deleted rows left out.
std::vector<std::string> config_rows(const std::string& path) {
  // A separate session reads the table file, so the result shows what was really stored and not
  // edits still pending in the test's own session.
  rt::Session s;
  auto a = s.use(path);
  EXPECT_TRUE(a);
  std::vector<std::string> out;
  // Goes by record number over all the records and puts "*" after a row still marked deleted. A
  // deleted c would read "c=3*" before packing and be absent after it.
  for (uint32_t r = 1; r <= (*a)->reccount(); ++r) {
    EXPECT_TRUE((*a)->go(static_cast<int32_t>(r)));
    out.push_back(std::string(rt::trim_blanks((*(*a)->value("cod")).text())) + "=" +
                  (*(*a)->value("val")).number().to_string(0) + ((*a)->deleted() ? "*" : ""));
  }
  return out;
}

class UserScriptsConfig : public UserScriptsTest {
 protected:
  void SetUp() override {
    // The base SetUp comes first because it fills root_, where the configuration table is made.
    UserScriptsTest::SetUp();
    test::make_config(root_, "cfgunu", {{"a", 1}, {"b", 2}, {"c", 3}});
  }
  // An edit as the browse makes it: b's value changed, c marked deleted; `ok` the answer.
  UserScripts::ConfigBrowse edit(bool ok) {
    // Each call notes the alias, the title and the selected area in browsed_, so an empty browsed_
    // proves that config() never showed the browse.
    return [this, ok](std::string_view alias, std::string_view title) {
      browsed_.push_back(std::string(alias) + "|" + std::string(title) + "|" +
                         rt::ascii_lower(session_.alias()));
      rt::WorkArea* c = session_.area(alias);
      EXPECT_TRUE(c);
      // With table buffering the changes to several records stay pending together, which is what
      // lets a false answer take back both the edit of b and the deletion of c.
      EXPECT_EQ(c->buffering(), rt::Buffering::OptimisticTable);
      EXPECT_TRUE(c->go(2));
      EXPECT_TRUE(c->replace({{"val", rt::Value::numeric(rt::Decimal(20))}}));
      EXPECT_TRUE(c->go(3));
      EXPECT_TRUE(c->delete_records());
      // retusuri is open for writing while the browse shows.
      rt::WorkArea* r = session_.area("retusuri");
      EXPECT_TRUE(r && r->table().mode() != rt::dbf::OpenMode::ReadOnly);
      return ok;
    };
  }
  std::vector<std::string> browsed_;
};

TEST_F(UserScriptsConfig, OkSavesTheEditsAndPacksTheDeletedRows) {
  auto l = open_list(kRows);
  ASSERT_TRUE(session_.select("retusuri"));
  ASSERT_TRUE(l->go(recno_of(*l, "Unu")));
  // Kept because config() reopens retusuri twice, for writing and then read-only, and the current
  // row has to survive both.
  const int32_t at = l->recno();
  EXPECT_TRUE(l->config(edit(true)));
  EXPECT_EQ(browsed_, std::vector<std::string>{"cfgunu|record - config|cfgunu"});
  // b went from 2 to 20, and c is missing altogether instead of showing as "c=3*", so the deletion
  // was packed and not only marked.
  EXPECT_EQ(config_rows(root_ + "cfgunu.dbf"), (std::vector<std::string>{"a=1", "b=20"}));
  // retusuri read-only again, on its row, in its order and filter; the configuration closed.
  rt::WorkArea* r = session_.area("retusuri");
  // The area is looked up again after config(), since the table has been reopened in between.
  ASSERT_TRUE(r);
  EXPECT_EQ(r->table().mode(), rt::dbf::OpenMode::ReadOnly);
  EXPECT_EQ(l->recno(), at);
  EXPECT_EQ(names(*l), (std::vector<std::string>{"Unu", "Doi", "Trei"}));
  EXPECT_EQ(rt::ascii_lower(r->order()), "ord");
  EXPECT_FALSE(session_.used("cfgunu"));
  EXPECT_EQ(rt::ascii_lower(session_.alias()), "retusuri");
  EXPECT_TRUE(messages_.texts("warn").empty());
}

TEST_F(UserScriptsConfig, RenuntaRevertsEverythingAndRunsNothing) {
  auto l =
      open_list({test::row(1, "Unu", "record", {{"cfgdbf", "cfgunu"}, {"cfgcode", "DO record"}})});
  // The configuration files from SetUp are already in this set, so any file added or left behind
  // by the browse would show.
  const std::set<std::string> before = files_in_root();
  // Still true when the user gives up: the answer says that the browse was shown, not that
  // something was saved. The row also carries cfgcode naming the registered program, so an empty
  // seen_ proves the text was not run.
  EXPECT_TRUE(l->config(edit(false)));
  EXPECT_EQ(config_rows(root_ + "cfgunu.dbf"), (std::vector<std::string>{"a=1", "b=2", "c=3"}));
  EXPECT_TRUE(seen_.empty());
  EXPECT_EQ(files_in_root(), before);
  EXPECT_EQ(session_.area("retusuri")->table().mode(), rt::dbf::OpenMode::ReadOnly);
}

TEST_F(UserScriptsConfig, WithoutAConfigurationTableNothingHappens) {
  auto l = open_list(kRows);
  ASSERT_TRUE(l->go(recno_of(*l, "Trei")));
  // The edit would answer true, so only the missing cfgdbf of Trei can stop it; this case is
  // silent, unlike a refused name.
  EXPECT_FALSE(l->config(edit(true)));
  EXPECT_TRUE(browsed_.empty());
  EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(UserScriptsConfig, AConfigurationTableNamedByAPathIsRefused) {
  auto l = open_list({test::row(1, "Unu", "record", {{"cfgdbf", "../cfgunu"}})});
  // The refusal comes before the browse and the warning repeats the stored text, path included.
  EXPECT_FALSE(l->config(edit(true)));
  EXPECT_TRUE(browsed_.empty());
  EXPECT_EQ(messages_.texts("warn"),
            std::vector<std::string>{std::string(kScriptCfgNotAName) + "../cfgunu"});
}

TEST_F(UserScriptsConfig, ReuseKeepsOrderFilterAndRecordOrTakesTheLast) {
  auto l = open_list(kRows);
  rt::WorkArea* r = session_.area("retusuri");
  ASSERT_TRUE(l->go(recno_of(*l, "Doi")));
  const std::string filter = r->filter();
  // Another area is selected so that the test also shows reuse() leaving the selection as it was.
  ASSERT_TRUE(session_.select("other"));
  ASSERT_TRUE(reuse(session_, "retusuri", rt::dbf::OpenMode::Shared));
  // Fetched again after the reopening instead of using the pointer taken before it.
  r = session_.area("retusuri");
  EXPECT_EQ(r->table().mode(), rt::dbf::OpenMode::Shared);
  EXPECT_EQ(l->name(), "Doi");
  EXPECT_EQ(r->filter(), filter);
  EXPECT_EQ(rt::ascii_lower(r->order()), "ord");
  EXPECT_EQ(rt::ascii_lower(session_.alias()), "other");

  // At the end of the table (past its last record): the last record after the reopening.
  rt::UseOptions o;
  o.in = 0;
  o.alias = "c";
  auto c = session_.use(root_ + "cfgunu.dbf", o);
  ASSERT_TRUE(c);
  // The table has three records, so one skip past the last leaves the position at 4, which no
  // record has. reuse() cannot go back there and has to settle on record 3.
  ASSERT_TRUE((*c)->go_bottom());
  ASSERT_TRUE((*c)->skip(1));
  ASSERT_TRUE((*c)->eof());
  ASSERT_TRUE(reuse(session_, "c", rt::dbf::OpenMode::ReadOnly));
  rt::WorkArea* again = session_.area("c");
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->eof());
  EXPECT_EQ(again->recno(), 3);
  EXPECT_EQ(again->table().mode(), rt::dbf::OpenMode::ReadOnly);
}

}  // namespace
}  // namespace nom

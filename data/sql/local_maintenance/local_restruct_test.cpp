/*
 * Runs the structure update on small real tables in a temporary folder and compares rows, files,
 * messages and saved numbers with what is expected. The fixture builds a program root, a template
 * folder, a data folder and a firm folder, and points a RestructEnv at them with a short table
 * list in place of the full one. Tests then damage, lock or extend that setting before they call
 * restruct, rs or fff. The messages are scripted and the reindex is a recorder, so no user and no
 * index is needed.
 */
#include "data/sql/local_maintenance/local_restruct.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "lib/messages/scripted_messages.h"
#include "runtime/expr/expression.h"
#include "runtime/mem/mem_file.h"
#include "testing/temp_dir.h"

namespace sql {
namespace {

namespace fs = std::filesystem;
using rt::Value;

// Binary mode, so that the comparison covers each byte of the file. Tests take the bytes before
// and after a call to show that a table was not rewritten at all, which is stricter than comparing
// its rows.
std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Edition 7 in the root; templates for tran (k widened, nrdo wider, a new field, gone
// dropped), fismat (codbar now text) and fetr; an old tran with three rows and an old fismat
// whose codbar is numeric.
class RestructTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    for (const char* f : {"d", "p", "t", "r"}) fs::create_directories(dir() / f);
    rt::Session s;
    auto e = s.create_table(file("r/editii.dbf"), {{"dbnr", 'N', 5}});
    ASSERT_TRUE(e);
    // Two rows, so that a reader taking the first one instead of the last would report 5 and fail
    // the tests.
    for (int n : {5, 7}) {
      ASSERT_TRUE((*e)->append_blank());
      ASSERT_TRUE((*e)->replace({{"dbnr", Value::numeric(n)}}));
    }
    templ("sttr", {{"fetr", 'C', 3}, {"nrdo", 'N', 7}, {"k", 'C', 12}, {"newf", 'C', 5}});
    templ("stfm", {{"artnr", 'N', 8}, {"codbar", 'C', 13}});
    templ("stftr", {{"detr", 'C', 20}, {"cdetr", 'C', 2}});
    // Each field tries one change against sttr: nrdo goes from 5 to 7 digits, k from 10 to 12
    // characters, gone has no counterpart and newf has no source.
    auto t = s.create_table(file("d/tran.dbf"),
                            {{"fetr", 'C', 3}, {"nrdo", 'N', 5}, {"k", 'C', 10}, {"gone", 'C', 2}});
    ASSERT_TRUE(t);
    for (auto [f, n, k] :
         {std::tuple{"iv", 1, "A"}, std::tuple{"ie", 2, "B"}, std::tuple{"tr", 30000, "C"}}) {
      ASSERT_TRUE((*t)->append_blank());
      ASSERT_TRUE((*t)->replace({{"fetr", Value::character(f)},
                                 {"nrdo", Value::numeric(n)},
                                 {"k", Value::character(k)},
                                 {"gone", Value::character("x")}}));
    }
    auto m = s.create_table(file("d/fismat.dbf"), {{"artnr", 'N', 8}, {"codbar", 'N', 13}});
    ASSERT_TRUE(m);
    // One code that is 0 and one that is not, for the step in rs that blanks the zeros after the
    // change from number to text.
    for (auto [a, c] : {std::pair{1, 0}, std::pair{2, 5941234}}) {
      ASSERT_TRUE((*m)->append_blank());
      ASSERT_TRUE((*m)->replace({{"artnr", Value::numeric(a)}, {"codbar", Value::numeric(c)}}));
    }
    // rs opens the old tables exclusively, so the fixture must not keep them open.
    s.close_all();
    // kstoc has no file in the data folder and borrows the template of tran; it stands for a table
    // that has to be created from nothing.
    env_.data_tables = {{"tran", "sttr"}, {"fismat", "stfm"}, {"kstoc", "sttr"}};
    env_.firm_tables = {{"fetr", "stftr"}};
    // Keeps the argument of each call, so a test can check both how often the reindex ran and
    // whether it was told to include the data folder.
    env_.reindex = [this](bool full) {
      reindexed_.push_back(full);
      return rt::Status::ok();
    };
  }

  // Writes a template in the form that template_fields reads, one row per field. A failed ASSERT
  // leaves this helper, not the test that called it.
  void templ(const std::string& name, const std::vector<rt::dbf::FieldSpec>& fields) {
    rt::Session s;
    auto t = s.create_table(file("t/" + name + ".dbf"), {{"field_name", 'C', 10},
                                                         {"field_type", 'C', 1},
                                                         {"field_len", 'N', 3},
                                                         {"field_dec", 'N', 3}});
    ASSERT_TRUE(t);
    for (const auto& f : fields) {
      ASSERT_TRUE((*t)->append_blank());
      ASSERT_TRUE((*t)->replace({{"field_name", Value::character(f.name)},
                                 {"field_type", Value::character(std::string(1, f.type))},
                                 {"field_len", Value::numeric(f.width)},
                                 {"field_dec", Value::numeric(f.decimals)}}));
    }
  }

  // Evaluates `expr` on each record of the table and returns the texts in record order. The
  // expression must give a text, hence the str() around numbers in the tests. The session is
  // local, so the table is closed again before the next update.
  std::vector<std::string> rows(const std::string& name, const std::string& expr) {
    rt::Session s;
    rt::UseOptions o;
    o.in = 0;
    auto a = s.use(file(name), o);
    EXPECT_TRUE(a);
    std::vector<std::string> out;
    if (!a) return out;
    (void)(*a)->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      auto v = rt::evaluate(expr, s, s.settings());
      if (!v) return v.error();
      out.push_back(v->text());
      return true;
    });
    return out;
  }

  // 0 stands for a missing file, as in the code under test, and -1 for a file without variables,
  // so the two cannot be confused in an expectation. The first variable is enough because
  // save_number writes a single one.
  int saved(const std::string& name) {
    if (!fs::exists(file(name))) return 0;
    auto v = rt::mem::restore(file(name));
    EXPECT_TRUE(v);
    return v && !v->empty() ? static_cast<int>((*v)[0].value().as_double()) : -1;
  }

  // Looks for a part of a message, which lets a test leave out the folder that the message begins
  // with.
  bool said(std::string_view text) const {
    for (const auto& t : messages_.texts("ww"))
      if (t.find(text) != std::string::npos) return true;
    return false;
  }

  rt::Session session_;
  lib::ScriptedMessages messages_;
  std::vector<bool> reindexed_;
  // Declared after the session and the messages because it holds references to both, and members
  // are initialised in the order of declaration. The paths end with "/" since the code joins file
  // names to them directly.
  RestructEnv env_{session_,
                   messages_,
                   dir().string() + "/d/",
                   dir().string() + "/p/",
                   dir().string() + "/t/",
                   dir().string() + "/r/"};
};

TEST_F(RestructTest, AnOldFolderIsBroughtToTheTemplatesWithEveryRow) {
  auto r = restruct(env_, "mnu");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(r->failed.empty());
  // str(nrdo,7) and the blanks after k show the new widths: k "A" is followed by 11 blanks up to
  // 12 characters, and the new field adds 5 blanks after the bar.
  EXPECT_EQ(
      rows("d/tran.dbf", "fetr+str(nrdo,7)+k+'|'+newf"),
      (std::vector<std::string>{"iv       1A           |     ", "ie       2B           |     ",
                                "tr   30000C           |     "}));
  // Asked in capitals, so the call also covers the folding of the field name to lower case.
  auto gone = hasfield(file("d/tran.dbf"), "GONE");
  ASSERT_TRUE(gone);
  EXPECT_FALSE(*gone);
  // The numeric 0 has become an empty text, while 5941234 has kept its digits.
  EXPECT_EQ(rows("d/fismat.dbf", "str(artnr,1)+'|'+trim(codbar)"),
            (std::vector<std::string>{"1|", "2|5941234"}));
  EXPECT_EQ(rows("d/kstoc.dbf", "k").size(), 0u) << "a missing table is created empty";
  EXPECT_TRUE(fs::exists(file("p/fetr.dbf")));
  EXPECT_EQ(saved("d/vzu.mem"), 7);
  EXPECT_EQ(saved("p/vzu.mem"), 7);
  // One call for both folders together, with true because the data folder counts as lying on the
  // same drive by default.
  EXPECT_EQ(reindexed_, (std::vector<bool>{true}));
  EXPECT_FALSE(fs::exists(file("d/temp.dbf")));
}

TEST_F(RestructTest, AFailedTableKeepsItsRowsAndTheNumberIsNotWritten) {
  // Without its template fismat fails, while tran before it and kstoc after it are still rebuilt.
  fs::remove(file("t/stfm.dbf"));
  const std::string before = bytes_of(file("d/fismat.dbf"));
  auto r = restruct(env_, "actdata");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(r->failed, (std::vector<std::string>{"fismat"}));
  EXPECT_TRUE(said("stfm nu exista."));
  EXPECT_EQ(bytes_of(file("d/fismat.dbf")), before);
  // One failed table is enough to keep the number of the data folder unwritten. The firm folder is
  // counted separately and reaches 7.
  EXPECT_EQ(saved("d/vzu.mem"), 0);
  EXPECT_EQ(saved("p/vzu.mem"), 7);

  // The same run again, the template back: this time the folder is brought up to date.
  templ("stfm", {{"artnr", 'N', 8}, {"codbar", 'C', 13}});
  // The data folder still reads as 0 against 7 and is done again, tran included, which by now has
  // the new structure. The firm folder matches and is passed over.
  r = restruct(env_, "actdata");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(r->failed.empty());
  EXPECT_FALSE(r->firm_rebuilt);
  EXPECT_EQ(saved("d/vzu.mem"), 7);
  // fismat kept its numeric codbar through the failed run, so the zero is blanked now, on the
  // second attempt.
  EXPECT_EQ(rows("d/fismat.dbf", "trim(codbar)"), (std::vector<std::string>{"", "5941234"}));
}

TEST_F(RestructTest, ATableInUseIsLeftAsItWas) {
  rt::Session other;
  rt::UseOptions o;
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Shared;
  // A shared open in another session is enough to refuse the exclusive open in rs.
  ASSERT_TRUE(other.use(file("d/tran.dbf"), o));
  const std::string before = bytes_of(file("d/tran.dbf"));
  auto r = restruct(env_, "mnu");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(r->failed, (std::vector<std::string>{"tran"}));
  other.close_all();
  EXPECT_EQ(bytes_of(file("d/tran.dbf")), before);
  EXPECT_EQ(saved("d/vzu.mem"), 0);
}

TEST_F(RestructTest, CurrentFoldersAreLeftAloneInModeActdata) {
  // The first run saves 7 in both folders. The records are cleared after it, so the expectations
  // below speak of the second run alone.
  ASSERT_TRUE(restruct(env_, "mnu"));
  reindexed_.clear();
  messages_.clear();
  const std::string before = bytes_of(file("d/tran.dbf"));
  auto r = restruct(env_, "actdata");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_FALSE(r->data_rebuilt);
  EXPECT_FALSE(r->firm_rebuilt);
  EXPECT_TRUE(said("Nu s-au actualizat date (d).."));
  EXPECT_TRUE(said("Nu s-au actualizat date (p).."));
  EXPECT_TRUE(reindexed_.empty());
  // In mode "mnu" the table would have been rebuilt again; "actdata" is what leaves the file alone
  // here.
  EXPECT_EQ(bytes_of(file("d/tran.dbf")), before);
}

TEST_F(RestructTest, ADataFolderOnAnotherDriveWaitsForARestore) {
  // With the folder on another drive "mnu" leaves the data folder out, and the reindex is told so
  // with false. "darh" overrides the drive and brings the data folder up to date.
  env_.same_drive = false;
  auto r = restruct(env_, "mnu");
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->data_rebuilt);
  EXPECT_TRUE(r->firm_rebuilt);
  EXPECT_EQ(reindexed_, (std::vector<bool>{false}));
  r = restruct(env_, "darh");
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->data_rebuilt);
  EXPECT_EQ(saved("d/vzu.mem"), 7);
}

// An older folder whose delegates live with the clients, agents and storage places, and whose
// headers have no delegate yet.
TEST_F(RestructTest, DelegatesMoveIntoTheirTableAndOntoTheInvoices) {
  rt::Session s;
  auto cli =
      s.create_table(file("d/cli.dbf"),
                     {{"codi", 'N', 5}, {"denu", 'C', 20}, {"ndel", 'C', 30}, {"mijl", 'C', 20}});
  ASSERT_TRUE(cli);
  // The three cases of the condition in cli2del: a name, nothing at all, and a car number without
  // a name. The second must give no delegate.
  for (auto [c, n, m] :
       {std::tuple{1, "Ion Pop", ""}, std::tuple{2, "", ""}, std::tuple{3, "", "B-12-XYZ"}}) {
    ASSERT_TRUE((*cli)->append_blank());
    ASSERT_TRUE((*cli)->replace({{"codi", Value::numeric(c)},
                                 {"denu", Value::character("c")},
                                 {"ndel", Value::character(n)},
                                 {"mijl", Value::character(m)}}));
  }
  // The agents have neither codi nor ndel; their name comes from nume. lopa and lopae are not
  // created, so the run also covers sources that are missing.
  auto ag = s.create_table(file("d/agenti.dbf"), {{"cod", 'N', 3}, {"nume", 'C', 20}});
  ASSERT_TRUE(ag);
  ASSERT_TRUE((*ag)->append_blank());
  ASSERT_TRUE((*ag)->replace({{"cod", Value::numeric(1)}, {"nume", Value::character("Agent A")}}));
  auto h = s.create_table(
      file("d/fisdoc.dbf"),
      {{"fetr", 'C', 3}, {"fldo", 'C', 2}, {"nrdo", 'N', 7}, {"dest", 'N', 5}, {"td", 'C', 1}});
  ASSERT_TRUE(h);
  // Two invoices, for a client with a delegate and one without, then a hand-over to a client, and
  // last a receipt that must stay blank although its dest is 1.
  for (auto [f, fl, d, td] : {std::tuple{"va ", "FA", 1, ""}, std::tuple{"va ", "FA", 2, ""},
                              std::tuple{"to ", "AV", 1, "c"}, std::tuple{"ie ", "NI", 1, ""}}) {
    ASSERT_TRUE((*h)->append_blank());
    ASSERT_TRUE((*h)->replace({{"fetr", Value::character(f)},
                               {"fldo", Value::character(fl)},
                               {"dest", Value::numeric(d)},
                               {"td", Value::character(td)}}));
  }
  s.close_all();
  templ("stcl", {{"codi", 'N', 5}, {"denu", 'C', 20}, {"ndel", 'C', 30}, {"mijl", 'C', 20}});
  templ("stdl",
        {{"sel", 'L', 1}, {"tip", 'C', 1}, {"codi", 'N', 5}, {"ndel", 'C', 30}, {"mijl", 'C', 20}});
  templ("stfd", {{"fetr", 'C', 3},
                 {"fldo", 'C', 2},
                 {"nrdo", 'N', 7},
                 {"dest", 'N', 5},
                 {"td", 'C', 1},
                 {"ndel", 'C', 30},
                 {"tdel", 'C', 1}});
  templ("stct", {{"fetr", 'C', 3}});
  // The order follows the real list where it matters: "fur" before "delegat" and "cli", and
  // "constot" before "fisdoc".
  env_.data_tables = {{"fur", "stcl"},
                      {"delegat", "stdl"},
                      {"cli", "stcl"},
                      {"constot", "stct"},
                      {"fisdoc", "stfd"}};
  auto r = restruct(env_, "mnu");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(r->failed.empty());
  // Client 2 is absent, client 3 is there for its car number, and the agent comes last with a
  // blank kind and code 0.
  EXPECT_EQ(rows("d/delegat.dbf", "tip+str(codi,1)+trim(ndel)+'|'+trim(mijl)+iif(sel,'T','F')"),
            (std::vector<std::string>{"c1Ion Pop|T", "c3|B-12-XYZT", " 0Agent A|T"}));
  EXPECT_TRUE(said("S-au preluat 3 pozitii in DELEGAT.DBF."));
  // Client 1's name reaches the invoice and the hand-over. Client 2 has no delegate and the "ie "
  // row is outside the condition of nd2fd, so both show an empty name and a blank tdel.
  EXPECT_EQ(rows("d/fisdoc.dbf", "fetr+str(dest,1)+trim(ndel)+'|'+tdel"),
            (std::vector<std::string>{"va 1Ion Pop|c", "va 2| ", "to 1Ion Pop|c", "ie 1| "}));
}

TEST_F(RestructTest, AMemoFileWithoutItsTableIsKeptUnderANameOfItsOwn) {
  templ("stnt", {{"codi", 'N', 5}, {"nota", 'M', 10}});
  std::ofstream(file("d/notes.fpt"), std::ios::binary) << "memo of a lost table";
  // Takes the first free number, so the orphan has to move on to notes_2.fpt and this file must
  // come through unchanged.
  std::ofstream(file("d/notes_1.fpt"), std::ios::binary) << "an earlier one";
  auto r = rs(env_, 'd', "notes", "stnt");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  EXPECT_EQ(bytes_of(file("d/notes_2.fpt")), "memo of a lost table");
  EXPECT_EQ(bytes_of(file("d/notes_1.fpt")), "an earlier one");
  EXPECT_TRUE(said(file("d/notes.fpt") + " redenumit la " + file("d/notes_2.fpt")));
  // A notes.fpt exists again, but it is the memo file of the new table and no longer holds the old
  // bytes.
  EXPECT_TRUE(fs::exists(file("d/notes.fpt")));
  EXPECT_NE(bytes_of(file("d/notes.fpt")), "memo of a lost table");
  EXPECT_TRUE(rows("d/notes.dbf", "str(codi,5)").empty());
}

TEST_F(RestructTest, AMemoFileWithItsTableIsRebuiltNotRenamed) {
  templ("stnt", {{"codi", 'N', 5}, {"nota", 'M', 10}});
  {
    // The inner block closes the table before rs asks for it exclusively.
    rt::Session s;
    auto t = s.create_table(file("d/notes.dbf"), {{"codi", 'N', 5}, {"nota", 'M', 10}});
    ASSERT_TRUE(t);
    ASSERT_TRUE((*t)->append_blank());
    ASSERT_TRUE((*t)->replace({{"codi", Value::numeric(3)}, {"nota", Value::memo("de pastrat")}}));
  }
  auto r = rs(env_, 'd', "notes", "stnt");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  EXPECT_FALSE(fs::exists(file("d/notes_1.fpt")));
  EXPECT_FALSE(said("redenumit la"));
  // The memo text has travelled from the old memo file into the new one together with its row.
  EXPECT_EQ(rows("d/notes.dbf", "str(codi,1)+nota"), (std::vector<std::string>{"3de pastrat"}));
}

// Records each run; `make` writes the repaired file the program would leave.
class RecordingRunner : public rt::os::ProcessRunner {
 public:
  struct Call {
    std::string program;
    std::vector<std::string> args;
    std::string folder;
    // Taken at the moment of the run, which is the one time a test can see whether the stale file
    // had been deleted before the program started.
    bool fixed_was_there;
  };
  std::vector<Call> calls;
  std::string make;  // bytes of fixed.dbf, none when empty
  rt::Result<int> run(const std::string& program, const std::vector<std::string>& args,
                      const std::string& folder) override {
    // Recorded before the line below writes fixed.dbf; the other way round the flag would be true
    // whenever `make` is set.
    calls.push_back({program, args, folder, fs::exists(folder + "fixed.dbf")});
    if (!make.empty()) std::ofstream(folder + "fixed.dbf", std::ios::binary) << make;
    // The exit code is 0 in both cases, so the result of fff can come only from the presence of
    // the file.
    return 0;
  }
};

TEST_F(RestructTest, TheRepairProgramRunsInTheDataFolderAndItsFileReplacesTheTable) {
  RecordingRunner runner;
  env_.runner = &runner;
  env_.filefix = "/opt/tools/filefix";
  struct Case {
    const char* what;
    std::string make;
    bool repaired;
  };
  for (const Case& c :
       {Case{"no repaired file", "", false}, Case{"a repaired file", "FIXED", true}}) {
    SCOPED_TRACE(c.what);
    runner.calls.clear();
    runner.make = c.make;
    // Put back for each case. If fff did not delete it, the first case would take it for a
    // repaired file and overwrite the table.
    std::ofstream(file("d/fixed.dbf"), std::ios::binary) << "left from before";
    const std::string before = bytes_of(file("d/tran.dbf"));
    auto r = fff(env_, "TRAN");
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(*r, c.repaired);
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(runner.calls[0].program, "/opt/tools/filefix");
    // The table was asked for as "TRAN"; the program gets the lower-case file name without a
    // folder, as it runs inside the data folder.
    EXPECT_EQ(runner.calls[0].args, (std::vector<std::string>{"tran.dbf"}));
    EXPECT_EQ(runner.calls[0].folder, env_.dpath);
    EXPECT_FALSE(runner.calls[0].fixed_was_there);
    EXPECT_EQ(bytes_of(file("d/tran.dbf")), c.repaired ? c.make : before);
    // Gone in both cases, once by deletion before the run and once by the rename onto the table.
    EXPECT_FALSE(fs::exists(file("d/fixed.dbf")));
  }
}

TEST_F(RestructTest, ARepairProgramThatCannotRunIsAnErrorAndTheTableStays) {
  // The real runner this time, pointed at a program that does not exist. The failure has to come
  // back as an error that names the program, not as false, which would mean that it ran and
  // repaired nothing.
  rt::os::SpawnRunner runner;
  env_.runner = &runner;
  env_.filefix = file("r/lipsa");
  const std::string before = bytes_of(file("d/tran.dbf"));
  auto r = fff(env_, "tran");
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().message.find("lipsa"), std::string::npos) << r.error().message;
  EXPECT_EQ(bytes_of(file("d/tran.dbf")), before);
}

}  // namespace
}  // namespace sql

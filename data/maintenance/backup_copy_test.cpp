/*
 * Runs the backup end to end on real files: it checks the copies in d/salv/, the zip archive
 * beside the tables, the restore from it, and the refusals that must leave earlier results as they
 * were. The fixture builds a small data folder, run() packs the fixture's switches into a SalvEnv
 * and calls salv, and the tests compare bytes, archive entries, table rows and recorded messages.
 * Switches and messages persist between runs within one test, so a test that runs twice sets or
 * clears what its next run depends on.
 */
#include "data/maintenance/backup_copy.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "data/maintenance/backup_archive.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/expr/expression.h"
#include "testing/temp_dir.h"

namespace data {
namespace {

namespace fs = std::filesystem;
using rt::Value;

// Binary mode keeps every byte, line ends included, so equal strings mean identical files. A file
// that cannot be opened gives an empty string, not an error.
std::string bytes_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The names are sorted, so the expected lists do not depend on the order in which the archive was
// written. An archive that cannot be opened gives an empty list.
std::vector<std::string> entries(const std::string& archive) {
  std::vector<std::string> out;
  int err = 0;
  zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &err);
  if (!z) return out;
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
    out.push_back(zip_get_name(z, static_cast<zip_uint64_t>(i), 0));
  // Closes the archive without writing. The names were copied into strings before this, since
  // libzip owns the text it returns.
  zip_discard(z);
  std::sort(out.begin(), out.end());
  return out;
}

// A data folder d/ with the tables tran (three rows, a tag) and fisdoc (a memo), a memory
// file, and the list of the root r/ naming them and a table that is not there.
class SalvTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    for (const char* f : {"d", "r", "t", "empty"}) fs::create_directories(dir() / f);
    rt::Session s;
    auto t = s.create_table(file("d/tran.dbf"), {{"fetr", 'C', 3}, {"nrdo", 'N', 7}});
    ASSERT_TRUE(t);
    // The rows are written as 3, 1, 2, so their record order differs from the order of the tag
    // nrdo.
    for (int n : {3, 1, 2}) {
      ASSERT_TRUE((*t)->append_blank());
      ASSERT_TRUE((*t)->replace({{"fetr", Value::character("iv")}, {"nrdo", Value::numeric(n)}}));
    }
    rt::cdx::TagSpec tag;
    tag.tag = "nrdo";
    tag.expression = "nrdo";
    ASSERT_TRUE((*t)->index_on(tag));
    // The memo field gives this table its companion fisdoc.fpt, which the list names separately.
    auto f = s.create_table(file("d/fisdoc.dbf"), {{"nrdo", 'N', 7}, {"notam", 'M', 10}});
    ASSERT_TRUE(f);
    ASSERT_TRUE((*f)->append_blank());
    ASSERT_TRUE((*f)->replace({{"nrdo", Value::numeric(1)}, {"notam", Value::memo("nota lunga")}}));
    s.close_all();
    std::ofstream(file("d/vzini.mem"), std::ios::binary) << "memory";
    // The list does not name tran.cdx, yet a local run is expected to copy it along with its
    // table. The name missing.dbf has no file and must not stop a run.
    std::ofstream(file("r/salv.lst"), std::ios::binary)
        << "tran.dbf\r\nfisdoc.dbf\r\nfisdoc.fpt\r\nvzini.mem\r\nmissing.dbf\r\n";
  }

  std::string dpath() const { return dir().string() + "/d/"; }
  // The digits are day_ as year, month and day: 31 December 2026 gives 261231. A run in the clone
  // mode uses the prefix VQ instead.
  std::string archive() const { return dpath() + "VZ261231.ZIP"; }

  // The dialog: confirmed, in fast mode when asked.
  bool dialog(ArchiveDialog& d, bool& rapid) {
    // Each showing is recorded, so a test can check both the number of dialogs and the path
    // offered.
    dialogs_.push_back(d.dr + " " + d.fpth);
    rapid = rapid_;
    return confirm_;
  }

  // The environment is built anew from the members at each call, so a changed switch counts from
  // the next run. True means a finished backup, false a dialog not confirmed, and an error a copy
  // that was stopped.
  rt::Result<bool> run() {
    SalvEnv e{messages_, copy_, dpath(), dir().string() + "/r/", dir().string() + "/t/", day_};
    e.sql = sql_;
    e.dclone = dclone_;
    e.protected_data = protected_;
    e.arhiv = [this](ArchiveDialog& d, bool& rapid) { return dialog(d, rapid); };
    return salv(e);
  }

  // Reads through a session of its own, so that session_, whose open areas the tests check, is not
  // touched. The expression is evaluated once per scanned row.
  std::vector<std::string> rows(const std::string& name, const std::string& expr) {
    rt::Session s;
    rt::UseOptions o;
    o.in = 0;
    auto a = s.use(file(name), o);
    EXPECT_TRUE(a);
    std::vector<std::string> out;
    // EXPECT_TRUE records a failure but goes on, so the function must leave before the missing
    // work area is used.
    if (!a) return out;
    (void)(*a)->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      auto v = rt::evaluate(expr, s, s.settings());
      if (!v) return v.error();
      out.push_back(v->text());
      return true;
    });
    return out;
  }

  // Looks for a part of any recorded ww text. Texts of an earlier run would match too, hence the
  // clear() before a second run.
  bool said(std::string_view text) const {
    for (const auto& t : messages_.texts("ww"))
      if (t.find(text) != std::string::npos) return true;
    return false;
  }

  lib::ScriptedMessages messages_;
  rt::Session session_;
  // Built from session_ and messages_, so it must stay declared after them: members are
  // initialised in the order of declaration.
  CopyEnv copy_{session_, messages_, dpath()};
  rt::Date day_ = *rt::Date::from_ymd(2026, 12, 31);
  bool sql_ = false, protected_ = false, rapid_ = false, confirm_ = true;
  std::string dclone_;
  std::vector<std::string> dialogs_;
};

TEST_F(SalvTest, TheArchiveIsMadeFromCopiesAndRestoresIntoAnEmptyFolderAsTheOriginal) {
  auto r = run();
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  EXPECT_EQ(dialogs_, (std::vector<std::string>{"Path " + archive()}));
  for (const char* f : {"tran.dbf", "tran.cdx", "fisdoc.dbf", "fisdoc.fpt", "vzini.mem"})
    EXPECT_EQ(bytes_of(file(std::string("d/salv/") + f)), bytes_of(file(std::string("d/") + f)))
        << f;
  // The catalogue has one row for each listed name, in list order; the sign shows whether the file
  // was there to copy.
  EXPECT_EQ(rows("d/salv/isalv.dbf", "trim(file)+'.'+trim(ext)+iif(is,'+','-')"),
            (std::vector<std::string>{"tran.dbf+", "fisdoc.dbf+", "fisdoc.fpt+", "vzini.mem+",
                                      "missing.dbf-"}));
  // The archive holds the four listed files that exist; tran.cdx and the catalogue stay in d/salv/
  // only.
  EXPECT_EQ(entries(archive()),
            (std::vector<std::string>{"fisdoc.dbf", "fisdoc.fpt", "tran.dbf", "vzini.mem"}));
  EXPECT_TRUE(session_.aused().empty()) << "the locks are given back";

  messages_.answer(lib::kNuda_Da);
  RestoreEnv back{messages_, dir().string() + "/empty/"};
  auto done = darh(back, archive());
  ASSERT_TRUE(done) << done.error().message;
  ASSERT_TRUE(*done);
  for (const char* f : {"tran.dbf", "fisdoc.dbf", "fisdoc.fpt", "vzini.mem"})
    EXPECT_EQ(bytes_of(file(std::string("empty/") + f)), bytes_of(file(std::string("d/") + f)))
        << f;
  // Reading the memo through the restored table shows that fisdoc.dbf and fisdoc.fpt still fit
  // together: number 1 and its text give "1nota lunga".
  EXPECT_EQ(rows("empty/fisdoc.dbf", "str(nrdo,1)+notam"),
            (std::vector<std::string>{"1nota lunga"}));
}

// A cancelled run is a false result, not an error, and even the folder d/salv/ must not have been
// created by then.
TEST_F(SalvTest, AnUnconfirmedDialogMakesNothing) {
  confirm_ = false;
  auto r = run();
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_FALSE(*r);
  EXPECT_FALSE(fs::exists(archive()));
  EXPECT_FALSE(fs::exists(file("d/salv")));
}

// The locked fisdoc comes after tran in the list. Copying table by table would replace the marked
// copy of tran before meeting the lock, so the marker survives only if access to the tables is
// settled first.
TEST_F(SalvTest, ALockedTableStopsTheCopyBeforeAnythingIsOverwritten) {
  ASSERT_TRUE(run());
  std::ofstream(file("d/salv/tran.dbf"), std::ios::binary | std::ios::trunc) << "the copy before";
  const std::string zip = bytes_of(archive());
  rt::Session other;
  rt::UseOptions o;
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Shared;
  auto held = other.use(file("d/fisdoc.dbf"), o);
  ASSERT_TRUE(held);
  auto locked = (*held)->flock();
  ASSERT_TRUE(locked && *locked);
  messages_.clear();
  auto r = run();
  ASSERT_FALSE(r);
  EXPECT_TRUE(said("Nu se pot accesa fisierele pt salvare "));
  EXPECT_TRUE(said("Salvarea nu s-a efectuat!"));
  EXPECT_EQ(bytes_of(file("d/salv/tran.dbf")), "the copy before");
  EXPECT_EQ(bytes_of(archive()), zip);
  EXPECT_TRUE(session_.aused().empty());
}

TEST_F(SalvTest, FastModeCopiesOnlyTheTablesThatChanged) {
  ASSERT_TRUE(run());
  // The copy of tran marked, with the date and time of its table kept: fast mode leaves it.
  const auto when = fs::last_write_time(file("d/tran.dbf"));
  std::ofstream(file("d/salv/tran.dbf"), std::ios::binary | std::ios::trunc) << "marked copy";
  // Writing the marker changed the file's time, so it is put back afterwards. The size still
  // differs from the table's, which shows that the time alone decides here.
  fs::last_write_time(file("d/salv/tran.dbf"), when);
  {
    rt::Session s;
    rt::UseOptions o;
    o.in = 0;
    auto f = s.use(file("d/fisdoc.dbf"), o);
    ASSERT_TRUE(f);
    ASSERT_TRUE((*f)->append_blank());
    ASSERT_TRUE((*f)->replace({{"nrdo", Value::numeric(2)}}));
  }
  // An explicit time five seconds on keeps the result independent of how quickly the test runs.
  fs::last_write_time(file("d/fisdoc.dbf"), when + std::chrono::seconds(5));
  rapid_ = true;
  ASSERT_TRUE(run());
  EXPECT_EQ(bytes_of(file("d/salv/tran.dbf")), "marked copy");
  EXPECT_EQ(bytes_of(file("d/salv/fisdoc.dbf")), bytes_of(file("d/fisdoc.dbf")));
  // Without fast mode the equal times no longer matter and the marked copy is replaced.
  rapid_ = false;
  ASSERT_TRUE(run());
  EXPECT_EQ(bytes_of(file("d/salv/tran.dbf")), bytes_of(file("d/tran.dbf")));
}

// The SQL back end in the clone mode: the tables come from the server's fetch into the
// backup folder under the temporary folder, under the network mark.
TEST_F(SalvTest, OnTheServerTheClonesAreArchivedAndAFailedTableStops) {
  sql_ = true;
  dclone_ = "CSV";
  protected_ = true;
  rt::Session ss;
  NetworkStatus status(ss, messages_, {"STATIA#ion", 1});
  ASSERT_TRUE(status.ini(dpath()));
  copy_.status = &status;
  std::vector<std::string> fetched;
  std::string refused;
  // Plays the server: false refuses a table, while true without a file stands for a table that has
  // nothing to fetch, as with missing.
  copy_.server = [&](std::string_view table, const std::string& folder) -> rt::Result<bool> {
    rt::Session s;
    // A second station reads the status while the fetch is under way, which shows that the mark is
    // visible to others at that moment.
    NetworkStatus peek(s, messages_, {"ALTA#ana", 2});
    EXPECT_TRUE(peek.read(dpath()));
    EXPECT_EQ(peek.last().stare, "COPIE.SIGURANTA");
    fetched.push_back(std::string(table) + " " + folder);
    if (table == refused) return false;
    if (!fs::exists(dpath() + std::string(table) + ".dbf")) return true;
    fs::copy_file(dpath() + std::string(table) + ".dbf", folder + std::string(table) + ".dbf",
                  fs::copy_options::overwrite_existing);
    return true;
  };
  auto r = run();
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  const std::string backup = dir().string() + "/t/salv/";
  // Tables are asked for by name without extension, in list order; fisdoc.fpt and vzini.mem are
  // not requested.
  EXPECT_EQ(fetched,
            (std::vector<std::string>{"tran " + backup, "fisdoc " + backup, "missing " + backup}));
  const std::string zip = dpath() + "VQ261231.ZIP";
  EXPECT_EQ(entries(zip), (std::vector<std::string>{"fisdoc.dbf", "tran.dbf"}));
  // The fetched tables must be gone from the temporary folder once they are archived.
  for (const auto& e : fs::directory_iterator(backup)) {
    const std::string ext = e.path().extension().string();
    EXPECT_TRUE(ext != ".dbf" && ext != ".fpt" && ext != ".cdx") << e.path();
  }
  ASSERT_TRUE(status.read(dpath()));
  EXPECT_EQ(status.last().stare, "") << "the mark is cleared";

  // The refusal falls on the second of three tables, so two fetches are expected. The earlier
  // archive must stay as it was and the mark must be cleared after a failure too.
  fetched.clear();
  refused = "fisdoc";
  const std::string before = bytes_of(zip);
  messages_.clear();
  r = run();
  ASSERT_FALSE(r);
  EXPECT_TRUE(said("Nu se poate salva fisdoc"));
  EXPECT_TRUE(said("Salvarea nu s-a efectuat!"));
  EXPECT_EQ(fetched.size(), 2u) << "the copy stops at the failed table";
  EXPECT_EQ(bytes_of(zip), before);
  ASSERT_TRUE(status.read(dpath()));
  EXPECT_EQ(status.last().stare, "");
}

}  // namespace
}  // namespace data

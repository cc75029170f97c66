/*
 * Runs dclone and sync2srv against a MariaDB server and compares both ends: the local work area
 * after a load, the server's rows after a send. The fixture fills fistot with three rows and makes
 * an export folder for the test; tests that load a clone pass a catalogue entry, set the client
 * and server folders and then call dclone. The tests about memos on the way back build the local
 * table by hand with yst already marked, so they reach sync2srv without an export. The option
 * parser is tested apart, with no server.
 */
#include "data/sql/server_rows/server_clone.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "data/sql/catalogue/vztru.h"
#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/expr/expression.h"
#include "runtime/value/ascii.h"
#include "testing/temp_dir.h"

namespace sql {
namespace {

namespace fs = std::filesystem;

TEST(CloneOptions, ReadsTheOptionLanguage) {
  // A value runs from its = to the semicolon, so it may hold an = and quotes of its own. With none
  // of /0, /1 or /2 in the text the phase stays -1, the run in one call.
  auto o = CloneOptions::parse("/nologic/where=fetr='co';/cdeli=~;");
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->nologic);
  EXPECT_EQ(o->where, "fetr='co'");
  EXPECT_EQ(o->cdeli, '~');
  EXPECT_EQ(o->phase, -1);
  // A value with no closing semicolon and a delimiter of two characters are refused, not cut to
  // something usable.
  EXPECT_FALSE(CloneOptions::parse("/where=1"));
  EXPECT_FALSE(CloneOptions::parse("/cdeli=ab;"));
}

// Members are built in the order they are declared, and the later ones need the earlier: env_
// takes session_, messages_ and sqs_, and clone_ takes env_. clone_ also copies files_, which
// SetUp fills only after construction, so a test that calls dclone must assign client_folder and
// server_folder itself.
class MariaDbClone : public tst::TempDirTest {
 protected:
  void SetUp() override {
    const char* files = std::getenv("TARVEL_TEST_FILES");
    ASSERT_NE(files, nullptr) << "needs the test server's export folder";
    // A folder of this test's own: the server refuses to export over a file that exists, and
    // tests run side by side (and again in the sanitizer build) against one server.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path mine =
        fs::path(files) / fmt::format("{}-{}", info->name(), static_cast<long>(getpid()));
    // Process ids are reused, so a folder of the same name may be left from an earlier run, and an
    // old FISTOT.csv in it would stop the export.
    fs::remove_all(mine);
    fs::create_directories(mine);
    files_ = mine.string() + "/";
    auto v = Vztru::create(
        {.profile = test::server_profile(), .macros = test::macros_for(test::server_profile())});
    ASSERT_TRUE(v) << v.error().message;
    vz_ = std::make_unique<Vztru>(std::move(*v));
    ASSERT_TRUE(vz_->fill("fistot"));
    entry_ = vz_->get("FISTOT");
    ASSERT_NE(entry_, nullptr);
    // With an empty sql_mode the server is not strict: a column that the insert leaves out and
    // that has no default gets the implicit one, and the row is not refused.
    firm_.exec("set session sql_mode = ''");
    // Two rows of co and one of va: a clone filtered on fetr='co' leaves one row outside, which
    // shows whether sending back touches rows that were not read. The number is also the day, so
    // row 2 is dated 2026-12-02.
    for (auto [f, n, flag, nota] : {std::tuple{"co", 1, 1, "unu"}, std::tuple{"co", 2, 0, "doi"},
                                    std::tuple{"va", 3, 1, "trei"}}) {
      firm_.exec(
          fmt::format("insert into fistot (fetr, fldo, nrdo, dflag, data, nota) values "
                      "('{}', 'FA', {}, {}, '2026-12-0{}', '{}')",
                      f, n, flag, n, nota));
    }
  }

  // Evaluates the expression on each row of the clone, which is selected first so that bare field
  // names resolve to it. The result of the scan is discarded, so an expression that fails shows up
  // as missing values in the list.
  std::vector<std::string> local(const std::string& expr) {
    std::vector<std::string> out;
    rt::WorkArea* a = session_.area("fistot");
    EXPECT_NE(a, nullptr);
    if (!a) return out;
    (void)session_.select("fistot");
    (void)a->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      auto v = rt::evaluate(expr, session_, session_.settings());
      if (!v) return v.error();
      out.push_back(v->text());
      return true;
    });
    return out;
  }

  test::ServerFirm firm_;
  Handles handles_;
  lib::ScriptedMessages messages_;
  SQS sqs_{handles_, messages_, {firm_.db().connection_string(), firm_.db().name()}};
  rt::Session session_;
  SqcmdEnv env_{session_, messages_, &sqs_};
  std::string files_;
  std::unique_ptr<Vztru> vz_;
  const VZ_ACTSTRU* entry_ = nullptr;
  CloneEnv clone_{env_, dir().string() + "/", files_, files_};
  CloneHolder holder_;
};

TEST_F(MariaDbClone, AMissingExportIsAFailureNotAnEmptyClone) {
  clone_.server_folder = files_;
  // The server writes to one folder and the client looks in another that the test does not create,
  // so the file fails to come even when the export itself succeeds.
  clone_.client_folder = dir().string() + "/elsewhere/";
  // The default wait is 30 seconds; the file cannot come here, so a short one keeps the test
  // quick.
  clone_.wait_seconds = 0.3;
  auto r = dclone(clone_, *entry_, "fistot", "", "", holder_);
  ASSERT_FALSE(r) << ::testing::PrintToString(messages_.texts("msgbox"));
  EXPECT_NE(r.error().message.find("FISTOT.csv nu exista.."), std::string::npos);
}

TEST_F(MariaDbClone, AShortExportIsAFailureInThePhasedForm) {
  clone_.client_folder = clone_.server_folder = files_;
  // The alias is given in phase 0 alone. The later calls pass it blank and rely on holder_, which
  // must be the same object in all three.
  auto r = dclone(clone_, *entry_, "fistot", "", "/0", holder_);
  ASSERT_TRUE(r) << r.error().message;
  r = dclone(clone_, *entry_, "", "", "/1", holder_);
  ASSERT_TRUE(r) << r.error().message;
  ASSERT_TRUE(*r);
  // The default condition is 1, true for every row, so all three rows of SetUp are exported and
  // become the figure the load is measured against.
  EXPECT_EQ(holder_.exported, 3);
  // Only the first line reaches the client.
  const std::string file = files_ + "FISTOT.csv";
  std::string first;
  {
    // Read as binary so that the length of the line matches the bytes on disk, which the cut below
    // counts in.
    std::ifstream in(file, std::ios::binary);
    std::getline(in, first);
  }
  // getline drops the newline and the + 1 keeps it in the file, which then ends after one complete
  // row. No row is broken, so it is the count that gives the loss away.
  fs::resize_file(file, first.size() + 1);
  r = dclone(clone_, *entry_, "", "", "/2", holder_);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().message.find("FISTOT.csv: 1 rows of the 3"), std::string::npos)
      << r.error().message;
}

TEST_F(MariaDbClone, ARoundTripSendsTheEditsBack) {
  clone_.client_folder = clone_.server_folder = files_;
  // The catalogue gives the clone its tags, checked below as FFN, DFLAG and YST.
  clone_.catalogue = vz_.get();
  auto r = dclone(clone_, *entry_, "fistot", "", "/where=fetr='co';", holder_);
  ASSERT_TRUE(r) << r.error().message;
  ASSERT_TRUE(*r) << (messages_.texts("msgbox").empty() ? "" : messages_.texts("msgbox").back());
  {
    std::ifstream in(files_ + "FISTOT.csv");
    std::string l;
    std::getline(in, l);
    EXPECT_NE(l.find("^unu^"), std::string::npos) << l;
  }
  // One string per row checks several field types at once: co, 1, T, 20261201 and unu, then yst
  // after the bar. The blank at the end is the mark of a row as read.
  EXPECT_EQ(local("fetr+str(nrdo,1)+iif(dflag,'T','F')+dtos(data)+trim(nota)+'|'+yst"),
            (std::vector<std::string>{"co1T20261201unu| ", "co2F20261202doi| "}));
  rt::WorkArea* a = session_.area("fistot");
  EXPECT_EQ(a->tags(), (std::vector<std::string>{"FFN", "DFLAG", "YST"}));
  ASSERT_TRUE(a->go(1));
  // The mark goes in together with the data: sync2srv picks rows by yst, so a new nota under a
  // blank yst would stay local.
  ASSERT_TRUE(
      a->replace({{"nota", rt::Value::character("schimbat")}, {"yst", rt::Value::character("u")}}));
  ASSERT_TRUE(a->go(2));
  // Deleting the local record is not enough by itself; the row also carries d, which puts it among
  // the rows to delete on the server.
  ASSERT_TRUE(a->replace({{"yst", rt::Value::character("d")}}));
  ASSERT_TRUE(a->delete_records());
  ASSERT_TRUE(a->append_blank());
  // dflag is not set on the new row and reaches the server as 0, as the expected row 9 shows.
  ASSERT_TRUE(a->replace({{"fetr", rt::Value::character("co")},
                          {"fldo", rt::Value::character("FA")},
                          {"nrdo", rt::Value::numeric(9)},
                          {"nota", rt::Value::character("nou")},
                          {"yst", rt::Value::character("i")}}));
  auto logs = sync2srv(clone_, "fistot");
  ASSERT_TRUE(logs) << logs.error().message;
  ASSERT_EQ(logs->size(), 4u);
  // Row 1 has its new text and its old dflag, row 2 is gone and row 9 is new. Row 3, outside the
  // condition of the clone, is as SetUp left it.
  EXPECT_EQ(firm_.rows("select fetr, nrdo, nota, dflag from fistot order by nrdo"),
            (std::vector<std::vector<std::string>>{
                {"co", "1", "schimbat", "1"}, {"va", "3", "trei", "1"}, {"co", "9", "nou", "0"}}))
      << (*logs)[0] << "\n"
      << (*logs)[3];
  for (const char* f : {"fistot_ins.csv", "fistot_upd.csv", "fistot_del.csv"})
    EXPECT_TRUE(fs::exists(dir() / f)) << f;
}

// A memo column between others is not in the sync files: the values after it land in their
// own columns, and a changed row keeps the memo the server holds.
TEST_F(MariaDbClone, AMemoBetweenColumnsShiftsNothingAndStaysOnAChangedRow) {
  // obs stands before suma, so a load that counted obs among the columns of the file would put the
  // value of suma into obs.
  firm_.exec(
      "create table docm (fetr char(3) not null, fldo char(2) not null, nrdo int not null, "
      "obs text, suma decimal(12,2), primary key (fetr, fldo, nrdo))");
  firm_.exec("insert into docm values ('co', 'FA', 1, 'linia 1\r\nlinia 2', 10.50)");
  // obs is not filled in on the local side, so the memo found on row 1 at the end can only be the
  // one the server held.
  auto a = session_.create_table((dir() / "docm.dbf").string(), {{"fetr", 'C', 3},
                                                                  {"fldo", 'C', 2},
                                                                  {"nrdo", 'N', 7},
                                                                  {"obs", 'M', 4},
                                                                  {"suma", 'N', 12, 2},
                                                                  {"yst", 'C', 1}});
  ASSERT_TRUE(a) << a.error().message;
  for (auto [n, suma, yst] : {std::tuple{1, "12.25", "u"}, std::tuple{2, "3.10", "i"}}) {
    ASSERT_TRUE((*a)->append_blank());
    ASSERT_TRUE((*a)->replace({{"fetr", rt::Value::character("co")},
                               {"fldo", rt::Value::character("FA")},
                               {"nrdo", rt::Value::numeric(n)},
                               {"suma", rt::Value::numeric(*rt::Decimal::parse(suma))},
                               {"yst", rt::Value::character(yst)}}));
  }
  auto logs = sync2srv(clone_, "docm");
  ASSERT_TRUE(logs) << logs.error().message;
  // ifnull turns a null memo into -, so the - of the inserted row 2 means null, not empty text.
  // The line break inside the memo of row 1 has to survive too and is shown as a bar.
  EXPECT_EQ(firm_.rows("select nrdo, replace(ifnull(obs, '-'), '\r\n', '|'), suma from docm "
                       "order by nrdo"),
            (std::vector<std::vector<std::string>>{{"1", "linia 1|linia 2", "12.25"},
                                                   {"2", "-", "3.10"}}))
      << (*logs)[0] << "\n"
      << (*logs)[3];
}

// Two changed lines of one document keep each its own memo: the memos the server holds are
// matched by the line's own key, not by the document's.
TEST_F(MariaDbClone, ChangedLinesOfOneDocumentKeepTheirOwnMemos) {
  firm_.exec(
      "create table docl (fetr char(3) not null, fldo char(2) not null, nrdo int not null, "
      "no int not null, obs text, suma decimal(12,2), primary key (no))");
  firm_.exec(
      "insert into docl values ('co', 'FA', 1, 11, 'prima', 1.00), ('co', 'FA', 1, 12, 'a doua', "
      "2.00), ('co', 'FA', 2, 13, 'alt document', 3.00)");
  auto a = session_.create_table((dir() / "docl.dbf").string(), {{"fetr", 'C', 3},
                                                                 {"fldo", 'C', 2},
                                                                 {"nrdo", 'N', 7},
                                                                 {"no", 'N', 7},
                                                                 {"obs", 'M', 4},
                                                                 {"suma", 'N', 12, 2},
                                                                 {"yst", 'C', 1}});
  ASSERT_TRUE(a) << a.error().message;
  // The clone's lines in another order than the server's.
  for (auto [no, suma] : {std::tuple{12, "2.50"}, std::tuple{11, "1.50"}}) {
    ASSERT_TRUE((*a)->append_blank());
    ASSERT_TRUE((*a)->replace({{"fetr", rt::Value::character("co")},
                               {"fldo", rt::Value::character("FA")},
                               {"nrdo", rt::Value::numeric(1)},
                               {"no", rt::Value::numeric(no)},
                               {"suma", rt::Value::numeric(*rt::Decimal::parse(suma))},
                               {"yst", rt::Value::character("u")}}));
  }
  auto logs = sync2srv(clone_, "docl");
  ASSERT_TRUE(logs) << logs.error().message;
  // By document alone each changed line would match two memos. By no, 11 keeps prima and 12 keeps
  // a doua, each with its new sum, and 13 stays although the clone does not have it.
  EXPECT_EQ(firm_.rows("select no, ifnull(obs, '-'), suma from docl order by no"),
            (std::vector<std::vector<std::string>>{
                {"11", "prima", "1.50"}, {"12", "a doua", "2.50"}, {"13", "alt document", "3.00"}}))
      << (*logs)[3];
}

// Without a key of its own a changed row's memos could not be told from its document's other
// rows': nothing is sent.
TEST_F(MariaDbClone, AMemoTableWithoutAPrimaryKeyIsRefusedBeforeAnythingIsSent) {
  firm_.exec("create table docn (fetr char(3), fldo char(2), nrdo int, obs text, suma int)");
  firm_.exec("insert into docn values ('co', 'FA', 1, 'prima', 1)");
  auto a = session_.create_table((dir() / "docn.dbf").string(), {{"fetr", 'C', 3},
                                                                 {"fldo", 'C', 2},
                                                                 {"nrdo", 'N', 7},
                                                                 {"obs", 'M', 4},
                                                                 {"suma", 'N', 5},
                                                                 {"yst", 'C', 1}});
  ASSERT_TRUE(a) << a.error().message;
  ASSERT_TRUE((*a)->append_blank());
  // suma is 2 here and 1 on the server, so a row that was sent after all would show in the figure.
  ASSERT_TRUE((*a)->replace({{"fetr", rt::Value::character("co")},
                             {"fldo", rt::Value::character("FA")},
                             {"nrdo", rt::Value::numeric(1)},
                             {"suma", rt::Value::numeric(2)},
                             {"yst", rt::Value::character("u")}}));
  auto logs = sync2srv(clone_, "docn");
  ASSERT_FALSE(logs);
  EXPECT_EQ(logs.error().message, "docn has memo fields but no primary key to keep them by");
  EXPECT_EQ(firm_.rows("select obs, suma from docn"),
            (std::vector<std::vector<std::string>>{{"prima", "1"}}));
  // The backslash makes the underscore literal in LIKE: a name that begins with docn_ counts, docn
  // itself does not. A count of 0 means the refused call left no staging table behind.
  EXPECT_EQ(firm_.one("select count(*) from information_schema.tables where table_schema = "
                      "database() and table_name like 'docn\\_%'"),
            "0");
}

TEST_F(MariaDbClone, MemoFieldsComeBackByPrimaryKey) {
  clone_.client_folder = clone_.server_folder = files_;
  ASSERT_TRUE(vz_->fill("clsd"));
  const VZ_ACTSTRU* clsd = vz_->get("CLSD");
  ASSERT_NE(clsd, nullptr);
  // A memo with a line break, an empty one, a plain one, and a row that codi<50 keeps out. Code 8
  // must come back empty and not with the text of a neighbour.
  firm_.exec(
      "insert into clsd (codi, t_sold, detsold) values (7, 1, 'FA 12\r\nFA 13'), (8, 2, ''), "
      "(12, 3, 'o linie'), (70, 4, 'filtrat')");
  auto r = dclone(clone_, *clsd, "clsd", "", "/where=codi<50;", holder_);
  ASSERT_TRUE(r) << r.error().message;
  ASSERT_TRUE(*r);
  rt::WorkArea* a = session_.area("clsd");
  ASSERT_NE(a, nullptr);
  std::vector<std::string> got;
  ASSERT_TRUE(a->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    // Code and memo are joined in one string, so a memo set on the wrong row fails the comparison.
    got.push_back(a->value("codi")->number().to_string() + "=" + a->value("detsold")->text());
    return true;
  }));
  // The order is that of text, not of numbers, so 12 comes before 7.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"12=o linie", "7=FA 12\r\nFA 13", "8="}));
}

TEST_F(MariaDbClone, NoMemoLeavesTheMemoFieldsOut) {
  clone_.client_folder = clone_.server_folder = files_;
  ASSERT_TRUE(vz_->fill("clsd"));
  const VZ_ACTSTRU* clsd = vz_->get("CLSD");
  ASSERT_NE(clsd, nullptr);
  firm_.exec("insert into clsd (codi, t_sold, detsold) values (7, 1, 'text')");
  auto r = dclone(clone_, *clsd, "clsd", "", "/nomemo", holder_);
  ASSERT_TRUE(r) << r.error().message;
  ASSERT_TRUE(*r);
  rt::WorkArea* a = session_.area("clsd");
  ASSERT_NE(a, nullptr);
  // With /nomemo the field is missing from the local structure, not merely left empty. Names are
  // compared in lower case, so the case they are stored in does not matter.
  for (const auto& f : a->afields()) EXPECT_NE(rt::ascii_lower(f.name), "detsold");
  ASSERT_TRUE(a->go(1));
  EXPECT_EQ(a->value("codi")->number().to_string(), "7");
}

}  // namespace
}  // namespace sql

/*
 * Runs the structure update end to end over temporary firm folders, against a scratch MariaDB
 * database in one fixture and on local tables alone in the other, and checks what it leaves
 * behind: server tables and rows, triggers, the container, the log file and the questions shown. A
 * test first lays down local tables, then queues the scripted answers, then calls actstru_w and
 * compares. Answers have to be queued before the run that asks for them, in the order of its
 * questions. Runs within one test share the folders and the database, so a second run meets what
 * the first one left.
 */
#include "data/sql/structure_update/actstru_w.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/sql/data_model/local_table.h"
#include "data/sql/data_model/table_groups.h"
#include "data/sql/data_model/test_profiles.h"
#include "lib/messages/scripted_messages.h"
#include "lib/structures/actstru.h"
#include "runtime/dbc/container.h"
#include "runtime/expr/test_resolver.h"
#include "runtime/value/secrets.h"
#include "testing/mariadb.h"
#include "testing/temp_dir.h"

namespace sql {
namespace {

using rt::Value;

// Reads in binary so that CR LF line ends compare byte for byte. A missing file reads as an empty
// string.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The server half: one scratch database per test, a direct link to look into it, and a catalogue
// built for the server profile. The link sees the database apart from the server object under
// test, so the checks do not lean on the code they check.
class MariaDbActstruW : public tst::TempDirTest {
 protected:
  void SetUp() override {
    session_.set_outer(&vars_);
    std::filesystem::create_directories(dir() / "data");
    std::filesystem::create_directories(dir() / "firm");
    Profile p;
    p.server = true;
    // The catalogue is given the same database name and connection string as sqs_ below; both have
    // to point at the scratch database for the run and the checks to agree.
    auto v = Vztru::create({.profile = p,
                            .macros = test::macros_for(p),
                            .server = ServerLink{"vz", db_.name(), db_.connection_string()}});
    ASSERT_TRUE(v) << v.error().message;
    vztru_.emplace(std::move(v).value());
  }

  // A table of the fixture folder as the firm had it on local tables.
  void fixture(const char* table, const std::vector<rt::NameValues>& rows) {
    // Tables are looked up by name, and an unknown name ends the helper here before its definition
    // is used.
    const TableDef* def = find_any_table(table);
    ASSERT_NE(def, nullptr);
    // A default profile, unlike the server one of SetUp, so the table on disk has the layout of
    // local tables while the catalogue describes the server's.
    const Profile local;
    ASSERT_TRUE(create_local_table(session_, *def, local, test::macros_for(local), dpath()));
    rt::UseOptions o;
    o.alias = "fx";
    o.in = 0;
    auto a = session_.use(dpath() + local_file_name(*def), o);
    ASSERT_TRUE(a) << a.error().message;
    for (const rt::NameValues& r : rows) {
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE((*a)->replace(r));
    }
    // Closed again so that the run can open the table itself, in a session of its own and under
    // its own alias.
    ASSERT_TRUE(session_.close("fx"));
  }

  // The run on the test server over the fixture folders, with this station's mark.
  ActstruWEnv server_env() {
    // The environment refers to members of the fixture and must not outlive it. User, station and
    // time stay empty, so the log header changes from run to run and the server tests look for
    // pieces of the log instead of comparing it whole.
    return {.session = session_,
            .messages = messages_,
            .sqs = &sqs_,
            .catalogue = *vztru_,
            .dpath = dpath(),
            .ppath = (dir() / "firm").string() + "/",
            .network = &network_};
  }
  std::string dpath() const { return (dir() / "data").string() + "/"; }
  std::string cell(const std::string& sql) {
    auto rows = link_.rows(sql);
    return rows.empty() || rows[0].empty() ? "<none>" : rows[0][0];
  }

  data::NetworkStatus network_{session_, messages_, {"STATIA#ion", 1}};
  // link_ and sqs_ take their connection string from db_, and members are built in the order of
  // declaration, so db_ has to stay above both.
  tst::ScratchDatabase db_;
  tst::OdbcLink link_{db_.connection_string()};
  Handles handles_;
  lib::ScriptedMessages messages_;
  rt::test::MapResolver vars_;
  rt::Session session_;
  SQS sqs_{handles_, messages_, {db_.connection_string(), db_.name()}, true};
  std::optional<Vztru> vztru_;
};

// A line without its number `no`; the copy is still expected to give the transfer line the number
// 1 in tran_tsi.
rt::NameValues line(const char* kind, int nrdo, int artnr) {
  return {{"fetr", Value::character(kind)},
          {"fldo", Value::character("01")},
          {"nrdo", Value::numeric(rt::Decimal(nrdo))},
          {"artnr", Value::numeric(rt::Decimal(artnr))}};
}

TEST_F(MariaDbActstruW, AnEmptyDatabaseGetsEveryTableWithItsKeysAndTheFixtureRows) {
  // Four local lines of three kinds. The two "in" lines and the "ies" line belong in the server's
  // tran, the "tsi" line in tran_tsi, and the kinds arrive there cut to two letters: "ies" as
  // "ie", "tsi" as "ts".
  fixture("tran", {line("in", 1, 10), line("in", 1, 11), line("tsi", 2, 12), line("ies", 3, 13)});
  fixture("VALUTA", {{{"vta", Value::character("EUR")}, {"curs", Value::numeric(rt::Decimal(5))}},
                     {{"vta", Value::character("USD")}}});
  const ActstruWEnv env = server_env();
  const ActstruWResult r = actstru_w(env);
  EXPECT_EQ(r.chkdb, kChkdbCreated);

  // Every catalogue table on the server (and sessions), the lines with their primary key.
  EXPECT_EQ(cell("select count(*) from information_schema.tables where table_schema=database() "
                 "and table_type='BASE TABLE' and table_name<>'sessions'"),
            std::to_string(vztru_->count()));
  // The statistics view has one row per column of an index, so 4 means a primary key over four
  // columns, not four keys.
  EXPECT_EQ(cell("select count(*) from information_schema.statistics where "
                 "table_schema=database() and table_name='tran' and index_name='PRIMARY'"),
            "4");
  // The lines without the receiving transfer halves, which went to tran_tsi.
  EXPECT_EQ(link_.rows("select fetr, nrdo, artnr from tran order by nrdo, artnr"),
            (std::vector<std::vector<std::string>>{
                {"in", "1", "10"}, {"in", "1", "11"}, {"ie", "3", "13"}}));
  EXPECT_EQ(link_.rows("select fetr, nrdo, artnr, no from tran_tsi"),
            (std::vector<std::vector<std::string>>{{"ts", "2", "12", "1"}}));
  // column_type shows the type with its display width, which tells int(4) from a plain int.
  EXPECT_EQ(cell("select column_type from information_schema.columns where "
                 "table_schema=database() and table_name='tran_tsi' and column_name='no'"),
            "int(4)");
  // The order inside group_concat makes the text independent of the order in which the server
  // returns the rows.
  EXPECT_EQ(cell("select group_concat(vta order by vta) from valuta"), "EUR,USD");

  // The log: one block per table, in catalogue order, also in the data folder's log file.
  size_t at = 0;
  // Counts from 1 in step with the catalogue; the width of three gives "  ->  2.LPK [" for the
  // second table and "  -> 13.TRAN [" for the thirteenth.
  int number = 0;
  for (const VZ_ACTSTRU& t : vztru_->items()) {
    const std::string head = fmt::format("  ->{:>3}.{} [", ++number, rt::ascii_upper(t.table));
    // Each search starts where the last one matched, so the loop proves the order of the blocks
    // and not just their presence.
    const size_t found = r.log.find("    " + head, at);
    ASSERT_NE(found, std::string::npos) << head;
    at = found;
  }
  // The 4 in brackets counts the local lines. The copy report checked next says 3, because the tsi
  // line went to tran_tsi.
  EXPECT_NE(r.log.find("  -> 13.TRAN [4]:  crea table ."), std::string::npos) << r.log;
  EXPECT_NE(r.log.find(": 3 records added ("), std::string::npos);
  // The result leaves out the last line end that the file receives, hence the CR LF added here.
  EXPECT_EQ(read_file(dpath() + "actstru_w.log.txt"), r.log + "\r\n");

  // The container: a view of every table, and the named connection without its password.
  auto cat = rt::dbc::read(dpath() + "vz.dbc");
  ASSERT_TRUE(cat) << cat.error().message;
  for (const VZ_ACTSTRU& t : vztru_->items()) EXPECT_NE(cat->view(t.table), nullptr) << t.table;
  const rt::dbc::ConnectionEntry* cn = cat->connection("cn1");
  ASSERT_NE(cn, nullptr);
  const std::string cs = db_.connection_string();
  // Upper-casing keeps every character in its place, so a position found in the copy is valid in
  // cs itself.
  const size_t pwd = rt::ascii_upper(cs).find("PWD=");
  ASSERT_NE(pwd, std::string::npos);
  // The value starts four characters after the item, behind "PWD=". In "UID=u;PWD=abc;X" the item
  // is at 6 and the next semicolon at 13, so 13 - 6 - 4 = 3 characters are taken.
  const std::string secret = cs.substr(pwd + 4, cs.find(';', pwd) - pwd - 4);
  EXPECT_EQ(cn->connect_string.find(secret), std::string::npos);

  // A second run keeps the database and finds every table as it should be.
  messages_.answer(lib::kNuda_Nu);
  // The queued no answers the question about dropping the database. Everything but the copy is on,
  // so the three lines counted at the end are those of the first run.
  const ActstruWResult again = actstru_w(env, {.dois = false});
  EXPECT_EQ(again.chkdb, kChkdbKept);
  EXPECT_NE(again.log.find("->  2.LPK\r\n     stru ok."), std::string::npos) << again.log;
  EXPECT_EQ(cell("select count(*) from tran"), "3");
}

TEST_F(MariaDbActstruW, LeavingTheChoicesWithNothingOnChangesNothingAndWritesNoLog) {
  fixture("VALUTA", {{{"vta", Value::character("EUR")}}});
  const ActstruWEnv env = server_env();
  // The nine values follow the order of declaration in ActstruWSwitches, all off, which is what
  // leaving the choice window amounts to.
  const ActstruWResult r =
      actstru_w(env, {false, false, false, false, false, false, false, false, false});
  EXPECT_FALSE(r.logged);
  EXPECT_FALSE(std::filesystem::exists(dpath() + "actstru_w.log.txt"));
  EXPECT_FALSE(std::filesystem::exists(dpath() + "vz.dbc"));
  EXPECT_EQ(cell("select count(*) from information_schema.tables where table_schema=database()"),
            "0");
  // Not even the question about the older variant's format appears, since that one belongs to a
  // run that did something.
  EXPECT_TRUE(messages_.shown().empty());
}

// Extended mode with the copy: the local tables are checked and cleaned, the server gets the
// tables without rows, and the bulk transfer's text stands in the log in its block.
TEST_F(MariaDbActstruW, ExtendedModeCleansTheLocalTablesAndLogsTheBulkTransfer) {
  // One local row, so that the empty server table checked below proves the copy was skipped and
  // not that there was nothing to copy.
  fixture("VALUTA", {{{"vta", Value::character("EUR")}}});
  std::vector<std::string> steps;
  ActstruWEnv env = server_env();
  env.extended = true;
  env.cleanups = [&] { steps.push_back("cleanups"); };
  env.transfer = [&] {
    steps.push_back("transfer");
    return std::string("-valuta: 1\r\n");
  };
  env.progress = [&](std::string_view title, std::string_view, int step, int) {
    // The callback comes once per table; noting the title at step 1 alone leaves a single entry
    // for the whole server pass.
    if (step == 1) steps.push_back(std::string(title));
    return true;
  };
  const ActstruWResult r = actstru_w(env, {});
  // One list for the hooks and the pass shows their order: the clean-ups come before the server
  // pass and the transfer after it.
  EXPECT_EQ(steps, (std::vector<std::string>{"cleanups", "=> MYSQL... (schema only)", "transfer"}));
  EXPECT_NE(r.log.find("-> DOXFER:\r\n-valuta: 1\r\n-<\r\n"), std::string::npos) << r.log;
  EXPECT_EQ(cell("select count(*) from valuta"), "0") << "no rows copied in extended mode";

  // Outside extended mode neither step runs.
  steps.clear();
  // The hooks stay set, so it is the mode and not a missing hook that must leave them out. The
  // progress callback still adds its title to the list, which is why the two names are counted and
  // the list is not expected to be empty.
  env.extended = false;
  const ActstruWResult plain = actstru_w(env, {});
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "cleanups"), 0);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "transfer"), 0);
  EXPECT_EQ(plain.log.find("DOXFER"), std::string::npos);
}

TEST_F(MariaDbActstruW, DeletingTheContainerTakesItsOwnFilesOnly) {
  // The first three files make up the container. The others share its base name or the beginning
  // of it, and would go too if the deletion matched by a pattern.
  for (const char* f : {"vz.dbc", "vz.dct", "vz.dcx", "vz.dbf", "vz.dat", "vzx.dbc"})
    std::ofstream(dpath() + f) << "old";
  const ActstruWEnv env = server_env();
  const ActstruWResult r = actstru_w(env, {.dotot = false,
                                           .doddb = false,
                                           .dochkdb = false,
                                           .doddbc = true,
                                           .dochkdbc = false,
                                           .dois = false,
                                           .dosprocs = false,
                                           .dosviews = false,
                                           .dochkdbc2 = false});
  for (const char* f : {"vz.dbf", "vz.dat", "vzx.dbc"})
    EXPECT_EQ(read_file(dpath() + f), "old") << f;
  // An index file that is absent reads as empty and passes as well; what matters is that the old
  // content is gone.
  EXPECT_EQ(read_file(dpath() + "vz.dcx").find("old"), std::string::npos);
  // The container is made again at once, with its connection.
  auto cat = rt::dbc::read(dpath() + "vz.dbc");
  ASSERT_TRUE(cat) << cat.error().message << r.log;
  EXPECT_NE(cat->connection("cn1"), nullptr);
}

TEST_F(MariaDbActstruW, ThePassCountsThePickedTablesAndEscapeEndsIt) {
  fixture("VALUTA", {{{"vta", Value::character("EUR")}}, {{"vta", Value::character("USD")}}});
  std::vector<std::string> keys;
  // The keys are copied out first because the next loop removes entries from the very catalogue
  // that is being walked here.
  for (const VZ_ACTSTRU& t : vztru_->items()) keys.push_back(t.key);
  for (const std::string& k : keys)
    if (k != "VALUTA" && k != "LPK") vztru_->remove(k);
  ASSERT_EQ(vztru_->count(), 2u);
  std::vector<std::string> texts;
  bool escape = false;
  ActstruWEnv env = server_env();
  env.progress = [&](std::string_view title, std::string_view text, int, int) {
    EXPECT_EQ(title, "=> MYSQL...");
    texts.emplace_back(text);
    return !escape;
  };
  // The server tables are checked and nothing else runs, so the two tables counted below can come
  // from that step alone.
  const ActstruWSwitches only_tables{.dotot = false,
                                     .doddb = false,
                                     .dochkdb = true,
                                     .doddbc = false,
                                     .dochkdbc = false,
                                     .dois = false,
                                     .dosprocs = false,
                                     .dosviews = false,
                                     .dochkdbc2 = false};
  actstru_w(env, only_tables);
  // In catalogue order; lpk has no local table here, so its rows show empty.
  std::vector<std::string> expected;
  int n = 0;
  // For this catalogue the texts are "[2] [VALUTA]   n/2" and "[] [LPK]   n/2", with n following
  // whichever of the two comes first.
  for (const VZ_ACTSTRU& t : vztru_->items())
    expected.push_back(fmt::format("[{}] [{}]   {}/2", t.key == "VALUTA" ? "2" : "",
                                   rt::ascii_upper(t.table), ++n));
  EXPECT_EQ(texts, expected);
  EXPECT_EQ(cell("select count(*) from information_schema.tables where table_schema=database()"),
            "2");

  // Escape at the first table: the pass ends, the views chosen are still made.
  link_.exec("drop table valuta");
  link_.exec("drop table lpk");
  texts.clear();
  // The callback holds this flag by reference, so env needs no rebuilding for the second run.
  escape = true;
  ActstruWSwitches views = only_tables;
  views.dosviews = true;
  const ActstruWResult r = actstru_w(env, views);
  // The callback was reached for the first table and not for the second. The count that follows
  // shows that the first was not made either, since a false return comes before the work on its
  // table.
  EXPECT_EQ(texts.size(), 1u);
  EXPECT_EQ(cell("select count(*) from information_schema.tables where table_schema=database() "
                 "and table_type='BASE TABLE'"),
            "1");  // sessions
  EXPECT_NE(r.log.find("  -MYIP "), std::string::npos) << r.log;
}

TEST_F(MariaDbActstruW, TheDatabaseIsKeptWhileAnotherStationHoldsTheFirm) {
  lib::ScriptedMessages other_messages;
  rt::Session other_session;
  // The other station has a session, messages and an identity of its own, so its mark cannot pass
  // for that of the station under test.
  data::NetworkStatus other(other_session, other_messages, {"ALTA#maria", 2});
  ASSERT_TRUE(other.write(dpath(), "COMPACTARE"));
  // A table outside the catalogue: no step of the run would make it again, so finding it
  // afterwards proves that the database was not dropped and recreated.
  link_.exec("create table keepme (a int)");
  // The wait for the other station is given up at once.
  struct GiveUp : lib::ScriptedMessages {
    // Answers a timed wait for a key with End at once, so the test does not sit through the
    // waiting time.
    int inkey(std::optional<double>) override { return lib::kKeyEnd; }
  } give_up;
  data::NetworkStatus mine(session_, give_up, {"STATIA#ion", 1});
  // Written out by hand because the messages and the network mark both have to be the ones that
  // give up; server_env would hand over those of the fixture.
  const ActstruWEnv env{.session = session_,
                        .messages = give_up,
                        .sqs = &sqs_,
                        .catalogue = *vztru_,
                        .dpath = dpath(),
                        .ppath = (dir() / "firm").string() + "/",
                        .network = &mine};
  give_up.answer(lib::kNuda_Nu);  // keep waiting? no
  // The drop is still chosen here, by its default, so it is the missing mark that keeps the
  // database.
  const ActstruWResult r = actstru_w(env, {.dochkdb = false,
                                           .dochkdbc = false,
                                           .dois = false,
                                           .dosprocs = false,
                                           .dosviews = false,
                                           .dochkdbc2 = false});
  EXPECT_EQ(r.chkdb, kChkdbKept);
  EXPECT_EQ(cell("select count(*) from keepme"), "0");
  // The question about deleting was never shown: without the mark the run does not get as far as
  // asking.
  for (const auto& shown : give_up.shown())
    EXPECT_EQ(shown.text.find("Stergeti"), std::string::npos);
  // Its mark is still the other station's.
  ASSERT_TRUE(other.read(dpath()));
  EXPECT_EQ(other.last().stare, "COMPACTARE");
}

// Part 1 and price 10 are fixed, the same values the stock rows of the next test carry, so lines
// and stock describe the same goods.
rt::NameValues stock_line(const char* kind, int nrdo, int no, int artnr, int cant) {
  return {{"fetr", Value::character(kind)},
          {"fldo", Value::character("NI")},
          {"nrdo", Value::numeric(rt::Decimal(nrdo))},
          {"no", Value::numeric(rt::Decimal(no))},
          {"artnr", Value::numeric(rt::Decimal(artnr))},
          {"lp", Value::numeric(rt::Decimal(1))},
          {"cant", Value::numeric(rt::Decimal(cant))},
          {"prun", Value::numeric(rt::Decimal(10))}};
}

TEST_F(MariaDbActstruW, CopiedRowsNeverMoveStockAndASecondRunSendsNoRoutine) {
  // The firm's local lines and the stock they made.
  fixture("tran", {stock_line("rec", 1, 1, 100, 10), stock_line("rec", 1, 2, 200, 4)});
  fixture("stoc", {{{"artnr", Value::numeric(rt::Decimal(100))},
                    {"lp", Value::numeric(rt::Decimal(1))},
                    {"prun", Value::numeric(rt::Decimal(10))},
                    {"stoc", Value::numeric(rt::Decimal(10))}},
                   {{"artnr", Value::numeric(rt::Decimal(200))},
                    {"lp", Value::numeric(rt::Decimal(1))},
                    {"prun", Value::numeric(rt::Decimal(10))},
                    {"stoc", Value::numeric(rt::Decimal(4))}}});
  Profile p;
  p.server = true;
  auto sw = routine_switches(p, false);
  ASSERT_TRUE(sw) << sw.error().message;
  // The one environment here with stored routines and a sealer. The sealer's result depends on the
  // length alone, for example "sealed6" for six characters, so the expected string can be worked
  // out in the test.
  const ActstruWEnv env{
      .session = session_,
      .messages = messages_,
      .sqs = &sqs_,
      .catalogue = *vztru_,
      .dpath = dpath(),
      .ppath = (dir() / "firm").string() + "/",
      .network = &network_,
      .routines = &*sw,
      .seal = [](std::string_view pwd) { return "sealed" + std::to_string(pwd.size()); }};
  const ActstruWResult first = actstru_w(env);
  ASSERT_EQ(first.chkdb, kChkdbCreated);
  // cn1 keeps the password sealed.
  auto cat = rt::dbc::read(dpath() + "vz.dbc");
  ASSERT_TRUE(cat) << cat.error().message;
  ASSERT_NE(cat->connection("cn1"), nullptr);
  const std::string secret = rt::password_of(db_.connection_string());
  // Searching for an empty text finds it at position 0, so the later check that the password is
  // absent means something only when there is one.
  ASSERT_FALSE(secret.empty());
  EXPECT_EQ(cat->connection("cn1")->connect_string,
            replace_password(db_.connection_string(), "sealed" + std::to_string(secret.size())));
  EXPECT_EQ(cat->connection("cn1")->connect_string.find(secret), std::string::npos);
  // The five order views, made once the stored functions they call are there.
  EXPECT_NE(
      first.log.find("  CHKDBC2: ->\r\n   FMA, FMA01, STOC01, LOPA01, LPK01\r\n  CHKDBC2: -<"),
      std::string::npos)
      << first.log;
  for (const char* v : {"FMA", "FMA01", "STOC01", "LOPA01", "LPK01"})
    EXPECT_NE(cat->view(v), nullptr) << v;
  const std::string total = "select cast(sum(stoc) as char) from stoc";
  EXPECT_EQ(cell(total), "14.000");
  EXPECT_NE(first.log.find("  STOREPROCS: ->\r\n"), std::string::npos) << first.log;
  EXPECT_NE(first.log.find("  -MYIP "), std::string::npos);
  // The triggers have to exist by the end of the first run; otherwise the unchanged total would
  // prove nothing about the order of copy and triggers.
  EXPECT_NE(cell("select count(*) from information_schema.triggers where "
                 "trigger_schema=database()"),
            "0");
  EXPECT_EQ(cell("select count(*) from information_schema.views where table_schema=database() "
                 "and table_name in ('myip','ipk')"),
            "2");
  EXPECT_EQ(cell("select count(*) from sessions"), "0");
  // The mark was taken for the drop and given back.
  ASSERT_TRUE(network_.read(dpath()));
  EXPECT_EQ(network_.last().stare, "");

  // The lines are copied again into the kept database: the triggers stay out of it.
  link_.exec("truncate table tran");
  // Counted before the run, so that the comparison after it shows whether the triggers dropped for
  // the copy all came back.
  const std::string triggers =
      cell("select count(*) from information_schema.triggers where trigger_schema=database()");
  messages_.answer(lib::kNuda_Nu);
  // With the routines switched off the triggers still have to be created again, because the copy
  // is on and takes them away.
  const ActstruWResult again = actstru_w(env, {.dosprocs = false});
  EXPECT_EQ(again.chkdb, kChkdbKept);
  EXPECT_EQ(cell("select count(*) from tran"), "2");
  EXPECT_EQ(cell(total), "14.000") << again.log;
  EXPECT_EQ(cell("select count(*) from information_schema.triggers where "
                 "trigger_schema=database()"),
            triggers);

  // With nothing to copy, every stored object is current: no creation is sent.
  messages_.answer(lib::kNuda_Nu);
  const ActstruWResult third = actstru_w(env, {.dois = false});
  const size_t from = third.log.find("  STOREPROCS: ->\r\n");
  const size_t to = third.log.find("  STOREPROCS: -<");
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  // Narrowed to the routines' own block, since marks such as "[ok]." could also stand elsewhere in
  // the log.
  const std::string block = third.log.substr(from, to - from);
  EXPECT_EQ(block.find("[ok]."), std::string::npos) << block;
  EXPECT_EQ(block.find("[replaced]."), std::string::npos) << block;
  EXPECT_NE(block.find("[current]."), std::string::npos) << block;
  // The views exist already: the server refuses them and they stay.
  EXPECT_NE(third.log.find("  -MYIP  ->"), std::string::npos) << third.log;
}

TEST(ReplacePassword, TheValueOfThePasswordItemIsReplacedWhole) {
  struct Case {
    const char* cs;
    const char* expected;
  };
  // Item names match in either case. The braced value holds a semicolon and a doubled closing
  // brace, which stands for one brace inside the value, so it ends at the single brace after c and
  // not at the first semicolon. An empty value at the end of the string is filled in too.
  for (const Case& c : {Case{"DSN=x;UID=u;PWD=abc;DATABASE=d", "DSN=x;UID=u;PWD=S;DATABASE=d"},
                        Case{"uid=u;password={a;b}}c};db=d", "uid=u;password=S;db=d"},
                        Case{"UID=u;PWD=", "UID=u;PWD=S"}}) {
    SCOPED_TRACE(c.cs);
    EXPECT_EQ(replace_password(c.cs, "S"), c.expected);
  }
}

// A firm on local tables: every table of the catalogue is checked in its folder.
class LocalActstruW : public tst::TempDirTest {
 protected:
  void SetUp() override {
    session_.set_outer(&vars_);
    std::filesystem::create_directories(dir() / "data");
    std::filesystem::create_directories(dir() / "firm");
    // A default profile and no server link: the catalogue of a firm that works on local tables.
    const Profile p;
    auto v = Vztru::create({.profile = p, .macros = test::macros_for(p)});
    ASSERT_TRUE(v) << v.error().message;
    vztru_.emplace(std::move(v).value());
  }
  std::string dpath() const { return (dir() / "data").string() + "/"; }
  std::string ppath() const { return (dir() / "firm").string() + "/"; }
  // With no server object and no network mark the run stays local. User, station and time are
  // fixed here, which lets a test compare the whole log.
  ActstruWEnv env() {
    return {.session = session_,
            .messages = messages_,
            .catalogue = *vztru_,
            .dpath = dpath(),
            .ppath = ppath(),
            .user = "ana",
            .station = "STATIA",
            .account = "ion",
            .when = "31.12.2026 10:20:30"};
  }

  lib::ScriptedMessages messages_;
  rt::test::MapResolver vars_;
  rt::Session session_;
  std::optional<Vztru> vztru_;
};

TEST_F(LocalActstruW, AFolderThatMatchesTheCatalogueLogsTheHeaderAndOkPerTable) {
  // The first run makes the missing tables; the second finds every one as it should be.
  ASSERT_TRUE(actstru_w(env()).ok);
  // The log is appended to, so the text of the first run is kept as the beginning of what the file
  // must hold at the end.
  const std::string before = read_file(dpath() + "actstru_w.log.txt");
  messages_.clear();
  int reindexed = 0, converted = 0;
  ActstruWEnv e = env();
  e.reindex = [&] { ++reindexed; };
  e.to_older = [&] { ++converted; };
  messages_.answer(lib::kNuda_Nu);
  const ActstruWResult r = actstru_w(e);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.logged);
  // Only the question of the older variant; the local tables are reindexed.
  ASSERT_EQ(messages_.shown().size(), 1u);
  EXPECT_EQ(messages_.shown()[0].text, "Doriti date compatibile cu varianta tarvel ?");
  // The reindex runs although the conversion was refused, because local tables are reindexed
  // either way.
  EXPECT_EQ(reindexed, 1);
  EXPECT_EQ(converted, 0);
  // The header: a line with one blank, an empty line, the time with user and station, and the line
  // of 49 hyphens.
  std::string expected =
      " \r\n\r\n 31.12.2026 10:20:30 [ana] pe STATIA\\ion\r\n -> " + std::string(49, '-') + " \r\n";
  for (const VZ_ACTSTRU& t : vztru_->items())
    expected +=
        " " + (t.folder == 'p' ? ppath() : dpath()) + rt::ascii_upper(t.table) + ":\tOK.\r\n";
  EXPECT_EQ(r.log, expected);
  EXPECT_EQ(read_file(dpath() + "actstru_w.log.txt"), before + expected + "\r\n");
}

TEST_F(LocalActstruW, TheLogOpensAtThisRunsPartWhenTheFileHoldsEarlierRuns) {
  struct Opened {
    std::string path;
    size_t start, length;
  };
  std::vector<Opened> opened;
  ActstruWEnv e = env();
  e.open_log = [&](const std::string& path, size_t start, size_t length) {
    opened.push_back({path, start, length});
  };
  const ActstruWResult first = actstru_w(e);
  const ActstruWResult second = actstru_w(e);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].path, dpath() + "actstru_w.log.txt");
  EXPECT_EQ(opened[0].start, 0u);
  EXPECT_EQ(opened[0].length, 0u);
  const std::string text = read_file(opened[1].path);
  // The file received the first log and one CR LF, so a first log of 500 characters puts the
  // second run's part at 502.
  EXPECT_EQ(opened[1].start, first.log.size() + 2);
  EXPECT_EQ(opened[1].length, 7u);
  EXPECT_EQ(text.substr(opened[1].start), second.log + "\r\n");
}

TEST_F(LocalActstruW, ARefusedChangeMakesTheRunFailAndIsLogged) {
  ASSERT_TRUE(actstru_w(env()).ok);
  // cli gets a column that the catalogue does not know: dropping it is asked, and refused.
  rt::UseOptions o;
  o.alias = "cli";
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Exclusive;
  const VZ_ACTSTRU* cli = vztru_->get("CLI");
  ASSERT_NE(cli, nullptr);
  const std::string file = (cli->folder == 'p' ? ppath() : dpath()) + "cli.dbf";
  {
    // Makes cli with one column more than the catalogue has. The enclosing block ends the object's
    // life before the run checks the same table.
    auto t = lib::ACTSTRU::make(cli->folder == 'p' ? ppath() : dpath(), "cli",
                                cli->stru + ",extra C(5)", messages_);
    ASSERT_TRUE(t) << t.error().message;
    t->check();
  }
  messages_.clear();
  // Answers are used up in the order of the questions: first the drop of the column, then whether
  // to stop asking.
  messages_.answer(lib::kNuda_Nu);  // the drop of extra
  messages_.answer(lib::kNuda_Nu);  // "Schimb tot?"
  const ActstruWResult r = actstru_w(env());
  // One refused change is enough to clear `ok` for the whole run; the log still names it.
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.log.find("abort;"), std::string::npos) << r.log;
}
}  // namespace
}  // namespace sql

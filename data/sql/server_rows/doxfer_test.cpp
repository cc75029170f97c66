/*
 * Runs the whole transfer against a test server and compares what arrives with the local tables.
 * The fixture builds an empty firm on both sides, firm() fills the local one with texts, dates and
 * kinds that are hard to carry over, and run() transfers it over a connection separate from the
 * one used for checking. The tests then look at the rows, the two logs, a failed load, triggers
 * and server mode, a missing table and an early stop. Several of them lean on the catalogue order
 * stoc, tran, fismat, fisdoc, which differs from the order of the definitions.
 */
#include "data/sql/server_rows/doxfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "data/sql/data_model/local_table.h"
#include "data/sql/routines/test_server_firm.h"
#include "runtime/odbc/conversions.h"
#include "runtime/odbc/pass_through.h"
#include "runtime/value/blanks.h"
#include "testing/temp_dir.h"

namespace sql {
namespace {

using rt::Value;

// The tables of the fixture firm.
const std::vector<TableDef>& firm_tables() {
  // Built once and kept for the whole program, as the catalogue is given a pointer to this list.
  static const std::vector<TableDef> defs = [] {
    std::vector<TableDef> out;
    for (const char* n : {"fisdoc", "tran", "stoc", "fismat"}) out.push_back(test::table(n));
    return out;
  }();
  return defs;
}

// Texts the load would misread if they were written as they stand, in the firm's code page
// (0xE3 a-breve, 0xBA s-cedilla, 0xFE t-cedilla, 0xAA S-cedilla, 0xCE I-circumflex).
const std::string kMemos[] = {
    "prima linie\r\na doua linie\r\n",
    "ghilimele ' si \" si ~tilda~, virgula, sfarsit",
    "back\\slash\\ si \\N si \\",
    "\xE3\xE2\xEE\xBA\xFE \xAA\xDE\xCE",
    "CR singur\r si LF singur\n la sfarsit",
    std::string(600, 'x') + "\r\n" + std::string(300, '~'),
};

// Each test gets its own temporary folder, server firm and connection, so what one test changes on
// the server or in the session mode does not reach the next.
class ServerDoxfer : public tst::TempDirTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir() / "data");
    // A second connection to the same database. The run works on this one, while firm_ checks the
    // result from its own, so session settings made on one do not touch the other.
    auto c = rt::odbc::Connection::open(firm_.db().connection_string());
    ASSERT_TRUE(c) << c.error().message;
    connection_ = std::move(*c);
    // The catalogue is made with the server profile and its macros, whereas the local files below
    // are created with those of local_.
    auto v = Vztru::create({.profile = test::server_profile(),
                            .macros = test::macros_for(test::server_profile()),
                            .definitions = &firm_tables()});
    ASSERT_TRUE(v) << v.error().message;
    vztru_.emplace(std::move(v).value());
    // The tests index r.tables by position, so a missing or extra table must show up here first.
    ASSERT_EQ(vztru_->count(), 4u);
    for (const TableDef& t : firm_tables()) {
      ASSERT_TRUE(create_local_table(session_, t, local_, test::macros_for(local_), dpath()));
    }
  }

  // Appends to the table and does not empty it, so a second call adds to the rows of firm(); the
  // failed-load test uses this for its duplicate.
  void rows(const char* table, const std::vector<rt::NameValues>& rows) {
    rt::UseOptions o;
    o.alias = "fx";
    o.in = 0;
    auto a = session_.use(dpath() + table + ".dbf", o);
    ASSERT_TRUE(a) << a.error().message;
    for (const rt::NameValues& r : rows) {
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE((*a)->replace(r));
    }
    // Closed again so that the run can open the file itself.
    ASSERT_TRUE(session_.close("fx"));
  }

  void firm() {
    std::vector<rt::NameValues> headers;
    // One header per memo: document i + 1 carries kMemos[i] and the date 1 December 2026 plus i
    // days. The short note holds the enclosure, a backslash, a comma and a non-ASCII byte, and the
    // logical alternates, so both values travel.
    for (int i = 0; i < static_cast<int>(std::size(kMemos)); ++i) {
      headers.push_back({{"fetr", Value::character("re")},
                         {"fldo", Value::character("FA")},
                         {"nrdo", Value::numeric(rt::Decimal(i + 1))},
                         {"data", Value::date(*rt::Date::from_ymd(2026, 12, 1 + i))},
                         {"nota", Value::character("nota ~" + std::to_string(i) + "\\, \xE3")},
                         {"notam", Value::memo(kMemos[i])},
                         {"vali", Value::logical(i % 2 == 0)}});
    }
    rows("fisdoc", headers);
    // Three lines of which two should arrive: a plain receipt, the issuing half "tso", which is
    // shortened to "ts", and the receiving half "tsi", which stays out. The line numbers 501 and
    // 502 are there to show that the server does not take them over.
    rows("tran", {{{"fetr", Value::character("re")},
                   {"fldo", Value::character("FA")},
                   {"nrdo", Value::numeric(rt::Decimal(1))},
                   {"no", Value::integer(501)},
                   {"artnr", Value::numeric(rt::Decimal(100))},
                   {"lp", Value::numeric(rt::Decimal(1))},
                   {"prun", Value::numeric(*rt::Decimal::parse("10.5"))},
                   {"cant", Value::numeric(*rt::Decimal::parse("5.125"))}},
                  {{"fetr", Value::character("tso")},
                   {"fldo", Value::character("AV")},
                   {"nrdo", Value::numeric(rt::Decimal(2))},
                   {"no", Value::integer(502)},
                   {"artnr", Value::numeric(rt::Decimal(100))},
                   {"lp", Value::numeric(rt::Decimal(1))},
                   {"cant", Value::numeric(rt::Decimal(2))}},
                  {{"fetr", Value::character("tsi")},
                   {"fldo", Value::character("AV")},
                   {"nrdo", Value::numeric(rt::Decimal(2))},
                   {"no", Value::integer(502)},
                   {"artnr", Value::numeric(rt::Decimal(100))},
                   {"lp", Value::numeric(rt::Decimal(2))},
                   {"cant", Value::numeric(rt::Decimal(2))}}});
    // The same article and price as the receipt line but a quantity of 3.125 against 5.125, so
    // stock moved by a trigger during the load would be noticed.
    rows("stoc", {{{"artnr", Value::numeric(rt::Decimal(100))},
                   {"lp", Value::numeric(rt::Decimal(1))},
                   {"prun", Value::numeric(*rt::Decimal::parse("10.5"))},
                   {"stoc", Value::numeric(*rt::Decimal::parse("3.125"))}}});
    // Quotes, the enclosure, a backslash and a comma inside ordinary character fields, where the
    // memo texts test the same signs in a memo.
    rows("fismat", {{{"artnr", Value::numeric(rt::Decimal(100))},
                     {"dema", Value::character("Cui\xBA \"6\" ~ 1\\2")},
                     {"cath", Value::character("a,b")}},
                    {{"artnr", Value::numeric(rt::Decimal(101))},
                     {"dema", Value::character("\xAA"
                                               "urub")}}});
  }

  DoxferResult run() {
    // Data and firm folder are the same here, so a table is found whichever folder its catalogue
    // entry names.
    return doxfer({.session = session_,
                   .connection = *connection_,
                   .catalogue = *vztru_,
                   .dpath = dpath(),
                   .ppath = dpath()});
  }

  std::string dpath() const { return (dir() / "data").string() + "/"; }

  // A value as both sides compare it: texts without their padding, numbers without trailing
  // zeros, dates as year-month-day, logicals as 1 / 0.
  static std::string norm(const Value& v) {
    // A null gets a mark of its own, so it never equals an empty text or an empty date.
    if (v.is_null()) return "<null>";
    switch (v.type()) {
      case rt::Type::Character:
        return std::string(rt::trim_right_blanks(v.text()));
      case rt::Type::Memo:
        // Memos are compared untrimmed, because blanks and line ends at their end must survive the
        // transfer.
        return v.text();
      case rt::Type::Logical:
        return v.logical() ? "1" : "0";
      case rt::Type::Date:
        // An empty date becomes an empty text on both sides, whichever way the server stores it.
        return v.date().is_empty() ? "" : rt::odbc::server_date_text(v.date());
      default: {
        std::string s = v.number().to_string();
        // Zeros are stripped only behind a decimal point: "10.500" becomes "10.5" and "4.000"
        // becomes "4", while "100" stays as it is.
        if (s.find('.') != std::string::npos) {
          while (s.back() == '0') s.pop_back();
          if (s.back() == '.') s.pop_back();
        }
        return s;
      }
    }
  }

  // The rows of the local table (without the deleted ones, and those `keep` refuses) and of
  // the server table, each as its normalised values over `fields`.
  std::multiset<std::string> local_rows(
      const std::string& table, const std::vector<std::string>& fields,
      const std::function<bool(const rt::dbf::Table&, const rt::dbf::Record&)>& keep = {}) {
    // A multiset ignores the order of the rows but counts equal ones, so a row lost or doubled on
    // the way makes the comparison fail.
    std::multiset<std::string> out;
    auto t = rt::dbf::Table::open(dpath() + table + ".dbf", rt::dbf::OpenMode::ReadOnly);
    EXPECT_TRUE(t);
    if (!t) return out;
    rt::dbf::Record rec;
    for (uint32_t r = 1; r <= (*t)->record_count(); ++r) {
      EXPECT_TRUE((*t)->read(r, rec));
      // Leaves out deleted records as the export does. `keep` lets the test remove the receiving
      // halves as well, so the expected rows are worked out apart from the code under test.
      if (rec.deleted() || (keep && !keep(**t, rec))) continue;
      std::string row;
      for (const auto& f : fields) {
        auto v = (*t)->value(rec, *(*t)->field_index(f));
        EXPECT_TRUE(v);
        std::string n = norm(*v);
        // Applies the same two-letter cut as the export, or "tso" here would never match "ts" from
        // the server.
        if (table == "tran" && f == "fetr") n = n.substr(0, 2);
        // The separator keeps neighbouring values apart: "1" and "23" give "1|23|", not the same
        // text as "12" and "3".
        row += n + "|";
      }
      out.insert(row);
    }
    return out;
  }
  std::multiset<std::string> server_rows(const std::string& table,
                                         const std::vector<std::string>& fields) {
    std::string list;
    for (const auto& f : fields) list += (list.empty() ? "`" : ",`") + f + "`";
    // vali is asked for as a logical, so that norm() gives 1 or 0 for it as it does for the local
    // field.
    auto r = rt::odbc::sqlexec(*connection_, "select " + list + " from " + table, {},
                               {.logical_columns = {"vali"}});
    EXPECT_TRUE(r) << r.error().message;
    std::multiset<std::string> out;
    if (!r) return out;
    for (const auto& row : r->result_sets[0].rows) {
      std::string s;
      for (const auto& v : row) s += norm(v) + "|";
      out.insert(s);
    }
    return out;
  }

  test::ServerFirm firm_;
  Profile local_;
  rt::Session session_;
  // Held by pointer, as it is opened in SetUp, after the fixture itself has been constructed;
  // vztru_ is optional for the same reason.
  std::unique_ptr<rt::odbc::Connection> connection_;
  std::optional<Vztru> vztru_;
};

// Compares whole rows first and then single values read through firm_, so a mistake shared by both
// sides of norm() would still show in the exact texts.
TEST_F(ServerDoxfer, EveryTableArrivesEqualRowByRowAndMemosWhole) {
  firm();
  const DoxferResult r = run();
  ASSERT_TRUE(r.status) << r.status.error().message;
  ASSERT_EQ(r.tables.size(), 4u);
  for (const XferTable& t : r.tables) {
    EXPECT_FALSE(t.failed) << t.ali << ": " << t.log;
    // The full history of a table that reached the load, spelled out so that a missing or repeated
    // state is caught.
    EXPECT_EQ(t.codes, "pcP-sS-ok") << t.ali;
  }
  // dtdp is never filled by firm(), so it brings the empty date into the comparison.
  const std::vector<std::string> header = {"fetr", "fldo",  "nrdo", "data",
                                           "nota", "notam", "vali", "dtdp"};
  EXPECT_EQ(server_rows("fisdoc", header), local_rows("fisdoc", header));
  const std::vector<std::string> article = {"artnr", "dema", "cath"};
  EXPECT_EQ(server_rows("fismat", article), local_rows("fismat", article));
  const std::vector<std::string> stock = {"artnr", "tl", "lp", "prun", "stoc", "lot"};
  EXPECT_EQ(server_rows("stoc", stock), local_rows("stoc", stock));
  // The receiving half stays out of tran; the issuing half arrives with its two-letter kind.
  const std::vector<std::string> line = {"fetr", "fldo", "nrdo", "artnr", "lp", "prun", "cant"};
  EXPECT_EQ(server_rows("tran", line),
            local_rows("tran", line, [](const rt::dbf::Table& t, const rt::dbf::Record& rec) {
              return rt::trim_blanks(t.value(rec, *t.field_index("fetr"))->text()) != "tsi";
            }));
  // Ordered by document number: document 1 is the receipt, document 2 the issuing half.
  EXPECT_EQ(firm_.one("select group_concat(fetr order by nrdo) from tran"), "re,ts");
  // The auto-increment line number stays out of the load: the server numbers the lines.
  EXPECT_EQ(r.tables[1].aif, "no");
  // Locally the lines are 501 and 502; 1 and 2 show that the server counted for itself.
  EXPECT_EQ(firm_.one("select group_concat(no order by nrdo) from tran"), "1,2");

  // Byte for byte as the server holds them, in UTF-8: CR LF, lone CR and LF kept.
  EXPECT_EQ(firm_.one("select notam from fisdoc where nrdo = 1"),
            "prima linie\r\na doua linie\r\n");
  // Each single-byte letter of the local memo has become two bytes of UTF-8, for example E3 turned
  // into C4 83.
  EXPECT_EQ(firm_.one("select notam from fisdoc where nrdo = 4"),
            "\xC4\x83\xC3\xA2\xC3\xAE\xC5\x9F\xC5\xA3 \xC5\x9E\xC5\xA2\xC3\x8E");
  EXPECT_EQ(firm_.one("select notam from fisdoc where nrdo = 5"),
            "CR singur\r si LF singur\n la sfarsit");
  // 600 letters, 2 bytes of CR LF and 300 tildes make 902, so the escapes written for the tildes
  // are gone again.
  EXPECT_EQ(firm_.one("select length(notam) from fisdoc where nrdo = 6"), "902");
  // An empty date of a column that takes no null is the zero date.
  EXPECT_EQ(firm_.one("select count(*) from fisdoc where dtdp = '0000-00-00'"), "6");
  // The loads moved no stock: stoc holds what the local table holds.
  EXPECT_EQ(firm_.stock(100, 1), "3.125");
}

TEST_F(ServerDoxfer, TheRunLogAndTheLogTableTellEveryTable) {
  firm();
  const DoxferResult r = run();
  ASSERT_TRUE(r.status);
  for (const char* t : {"fisdoc", "tran", "stoc", "fismat"}) {
    EXPECT_NE(r.log.find(std::string(" [") + t + ".txt]\r\n"), std::string::npos) << t;
  }
  // fisdoc has one row per memo, six in all, and tran two of its three, as the receiving half is
  // left out.
  EXPECT_NE(r.log.find("-fisdoc: 6"), std::string::npos) << r.log;
  EXPECT_NE(r.log.find("-tran: 2"), std::string::npos) << r.log;

  auto log = rt::dbf::Table::open(dpath() + "acstrux.dbf", rt::dbf::OpenMode::ReadOnly);
  ASSERT_TRUE(log) << log.error().message;
  // Four tables and the total row.
  ASSERT_EQ((*log)->record_count(), 5u);
  rt::dbf::Record rec;
  auto cell = [&](uint32_t row, const char* field) {
    EXPECT_TRUE((*log)->read(row, rec));
    return norm(*(*log)->value(rec, *(*log)->field_index(field)));
  };
  std::vector<std::string> names;
  for (uint32_t i = 1; i <= 4; ++i) {
    names.push_back(cell(i, "file"));
    EXPECT_EQ(cell(i, "status"), "pcP-sS-ok");
  }
  // In catalogue order.
  EXPECT_EQ(names, (std::vector<std::string>{"stoc", "tran", "fismat", "fisdoc"}));
  // 3, not 2: the count is taken from the local file before the receiving half is filtered out.
  EXPECT_EQ(cell(2, "rcc"), "3");
  EXPECT_EQ(cell(5, "file"), "~ Total:");
  // 1 in stoc, 3 in tran, 2 in fismat and 6 in fisdoc make 12.
  EXPECT_EQ(cell(5, "rcc"), "12");
  EXPECT_EQ(cell(5, "activ"), "\xB7");

  // A second run empties the log table first.
  ASSERT_TRUE(run().status);
  auto again = rt::dbf::Table::open(dpath() + "acstrux.dbf", rt::dbf::OpenMode::ReadOnly);
  ASSERT_TRUE(again);
  // Still five; without the emptying there would be ten.
  EXPECT_EQ((*again)->record_count(), 5u);
}

// Makes the row count check fail for one table and then looks at four things: the report, the old
// rows, the side tables and the rest of the run.
TEST_F(ServerDoxfer, AFailedLoadLeavesTheServerTableAsItWas) {
  firm();
  // A loose mode on the checking connection lets the insert below leave out the other columns. The
  // run's own connection keeps its mode.
  firm_.exec("set session sql_mode = ''");
  firm_.exec("insert into fismat (artnr, dema) values (7, 'old one'), (8, 'old two')");
  // Two local articles of one number: the server keeps one, so the load is short of a row.
  rows("fismat",
       {{{"artnr", Value::numeric(rt::Decimal(100))}, {"dema", Value::character("dup")}}});
  const DoxferResult r = run();
  ASSERT_TRUE(r.status);
  const XferTable* fismat = nullptr;
  for (const XferTable& t : r.tables)
    if (t.ali == "fismat") fismat = &t;
  ASSERT_NE(fismat, nullptr);
  EXPECT_TRUE(fismat->failed);
  // rfind from position 0 matches at the start alone, so the report must begin with ERROR.
  EXPECT_EQ(fismat->log.rfind("ERROR", 0), 0u) << fismat->log;
  // The table still passes through all states, so the codes by themselves do not tell a failure.
  EXPECT_EQ(fismat->codes, "pcP-sS-ok");
  EXPECT_EQ(r.failed(), 1);
  EXPECT_EQ(firm_.one("select group_concat(dema order by artnr) from fismat"), "old one,old two");
  // The underscores are escaped because LIKE reads a bare one as any character. The pattern covers
  // both side tables, fismat__xfer and fismat__old.
  EXPECT_EQ(firm_.one("select count(*) from information_schema.tables where table_schema = "
                      "database() and table_name like 'fismat\\_\\_%'"),
            "0");
  // The other tables still went over.
  EXPECT_EQ(firm_.one("select count(*) from fisdoc"), "6");
}

TEST_F(ServerDoxfer, TheTableKeepsItsTriggersAndTheServerModeComesBack) {
  firm();
  const std::string triggers =
      "select group_concat(trigger_name order by trigger_name) from information_schema.triggers "
      "where event_object_schema = database() and event_object_table = 'tran'";
  const std::string before = firm_.one(triggers);
  // Without triggers at the start, the comparison after the run would prove nothing.
  ASSERT_NE(before, "<none>");
  // Set on the run's own connection, with the zero-date modes the load has to lift for a while and
  // put back afterwards.
  ASSERT_TRUE(rt::odbc::sqlexec(*connection_,
                                "set session sql_mode = 'STRICT_ALL_TABLES,NO_ZERO_DATE,"
                                "NO_ZERO_IN_DATE'"));
  const DoxferResult r = run();
  ASSERT_TRUE(r.status);
  for (const XferTable& t : r.tables) EXPECT_FALSE(t.failed) << t.ali << ": " << t.log;
  EXPECT_EQ(firm_.one(triggers), before);
  auto mode = rt::odbc::sqlexec(*connection_, "select @@session.sql_mode");
  // The same three modes as set above; the server lists them in its own order, so the text differs
  // from the one sent.
  ASSERT_TRUE(mode);
  EXPECT_EQ(rt::trim_blanks(mode->result_sets[0].rows[0][0].text()),
            "STRICT_ALL_TABLES,NO_ZERO_IN_DATE,NO_ZERO_DATE");
  // A line written after the transfer moves stock through the triggers again.
  firm_.header("re", "FA", 9);
  // Article 300 appears in no row of firm(), so a stock of 4.000 can come only from a trigger
  // working on this line.
  firm_.line({.fetr = "re", .nrdo = 9, .no = 50, .artnr = 300, .lp = 1, .cant = "4"});
  EXPECT_EQ(firm_.stock(300, 1), "4.000");
}

// Here the export fails and not the load: the column lookup finds nothing for fismat, which gives
// the error. fisdoc comes after it in the catalogue, so its six rows show that the run went on.
TEST_F(ServerDoxfer, ATableMissingOnTheServerIsReportedAndTheRunGoesOn) {
  firm();
  firm_.exec("drop table fismat");
  const DoxferResult r = run();
  ASSERT_TRUE(r.status);
  ASSERT_EQ(r.tables[2].ali, "fismat");
  EXPECT_TRUE(r.tables[2].failed);
  EXPECT_EQ(r.tables[2].log.rfind("ERROR", 0), 0u);
  EXPECT_EQ(r.failed(), 1);
  EXPECT_EQ(firm_.one("select count(*) from fisdoc"), "6");
}

// Stops at the first state of the third table, before anything of it is exported. stoc and tran
// are through by then, and fismat and fisdoc stay empty on the server.
TEST_F(ServerDoxfer, ProgressCanStopTheRun) {
  firm();
  int steps = 0;
  const DoxferResult r = doxfer({.session = session_,
                                 .connection = *connection_,
                                 .catalogue = *vztru_,
                                 .dpath = dpath(),
                                 .ppath = dpath(),
                                 .progress = [&](const XferTable& t) {
                                   ++steps;
                                   // False just once, for fismat at state 1; the call is counted
                                   // before the answer, so the stopping one is included in the 13.
                                   return !(t.ali == "fismat" && t.status == 1);
                                 }});
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(steps, 2 * 6 + 1);  // six states each, then the first of the third
  EXPECT_EQ(firm_.one("select count(*) from tran"), "2");
  EXPECT_EQ(firm_.one("select count(*) from fismat"), "0");
  EXPECT_EQ(firm_.one("select count(*) from fisdoc"), "0");
}

}  // namespace
}  // namespace sql

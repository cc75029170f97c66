/*
 * Runs the table copy against a scratch MariaDB database. Each test writes a local table file in a
 * temporary folder, opens it in session_ and lets DB copy it over connection_. The results are
 * then read back with cell() over link_, a second connection, so they show what the server really
 * holds for others. The tests cover the column types, the insert route with its pages and groups,
 * temporary tables, and the route through a text file.
 */
#include "data/sql/server_rows/table_copy.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "runtime/dbf/table.h"
#include "testing/mariadb.h"
#include "testing/temp_dir.h"

namespace sql {
namespace {

using rt::Value;

class MariaDbTableCopy : public tst::TempDirTest {
 protected:
  // A failed assertion here keeps the test body from running, so the tests can use connection_
  // without testing it.
  void SetUp() override {
    auto c = rt::odbc::Connection::open(db_.connection_string());
    ASSERT_TRUE(c) << c.error().message;
    connection_ = std::move(*c);
  }
  // A local table of `rows` rows open under its name.
  void table(const std::string& name, const std::vector<rt::dbf::FieldSpec>& fields, int rows,
             const std::function<void(rt::dbf::Table&, rt::dbf::Record&, int)>& fill = {}) {
    {
      // The inner block drops this handle on the new file before session_.use() opens the same
      // file. Without a fill function the rows are appended blank.
      auto t = rt::dbf::Table::create(file(name + ".dbf"), fields);
      ASSERT_TRUE(t) << t.error().message;
      for (int i = 1; i <= rows; ++i) {
        rt::dbf::Record r = (*t)->blank();
        if (fill) fill(**t, r, i);
        ASSERT_TRUE((*t)->append(r));
      }
    }
    rt::UseOptions o;
    o.alias = name;
    o.in = 0;
    ASSERT_TRUE(session_.use(file(name + ".dbf"), o));
  }
  std::string cell(const std::string& sql) {
    auto rows = link_.rows(sql);
    return rows.empty() || rows[0].empty() ? "<none>" : rows[0][0];
  }

  // Declared first because link_ takes its connection string, and therefore destroyed last, after
  // both connections.
  tst::ScratchDatabase db_;
  tst::OdbcLink link_{db_.connection_string()};
  std::unique_ptr<rt::odbc::Connection> connection_;
  rt::Session session_;
};

TEST_F(MariaDbTableCopy, EveryLocalTypeGetsAServerColumnTheServerAccepts) {
  table("TIPURI",
        {{"C1", 'C', 10, 0},
         {"V1", 'V', 12, 0},
         {"N1", 'N', 10, 2},
         {"F1", 'F', 8, 3},
         {"D1", 'D', 8, 0},
         {"T1", 'T', 8, 0},
         {"I1", 'I', 4, 0},
         {"L1", 'L', 1, 0},
         {"M1", 'M', 4, 0},
         {"Y1", 'Y', 8, 4},
         {"B1", 'B', 8, 2},
         {"G1", 'G', 4, 0}},
        0);
  DB d(session_, *connection_, "TIPURI");
  // Written in lower case and with a blank, while the fields are C1 and I1: key names are trimmed
  // and matched without regard to case.
  d.pk = "c1, i1";
  auto s = d.schema();
  ASSERT_TRUE(s) << s.error().message;
  EXPECT_EQ(*s,
            "`c1` char(10) not null ,`v1` char(12),`n1` decimal(10,2),`f1` decimal(8,3),"
            "`d1` date,`t1` datetime,`i1` int not null ,`l1` tinyint,`m1` text,"
            "`y1` DECIMAL(19,4),`b1` DOUBLE,`g1` LONGBLOB");
  // An empty copy: the table is made, in lower case, with its key, and nothing is inserted.
  ASSERT_TRUE(d.tosrv());
  EXPECT_EQ(d.sent, 0);
  // "binary" makes the comparison sensitive to case, so a table created as TIPURI would not be
  // counted.
  EXPECT_EQ(cell("select count(*) from information_schema.tables where table_schema=database() "
                 "and binary table_name='tipuri'"),
            "1");
  // Ordered by position in the index, so the key's column order is checked too.
  EXPECT_EQ(cell("select group_concat(column_name order by seq_in_index) from "
                 "information_schema.statistics where table_schema=database() and "
                 "table_name='tipuri' and index_name='PRIMARY'"),
            "c1,i1");
  EXPECT_EQ(cell("select data_type from information_schema.columns where table_schema="
                 "database() and table_name='tipuri' and column_name='y1'"),
            "decimal");
}

TEST_F(MariaDbTableCopy, PagesAndGroupsCarryEveryRowAndValuesNeverChangeTheStatement) {
  // Row 7 holds text that would end the statement and drop the table if it were pasted into the
  // SQL; as a bound value it must come back unchanged.
  table("art", {{"ARTNR", 'N', 8, 0}, {"DEN", 'C', 30, 0}}, 4500,
        [](rt::dbf::Table& t, rt::dbf::Record& r, int i) {
          (void)t.set(r, 0, Value::numeric(rt::Decimal(i)));
          (void)t.set(r, 1, Value::character(i == 7 ? "x'); drop table art; --" : "den"));
        });
  DB d(session_, *connection_, "art");
  ASSERT_TRUE(d.tosrv());
  EXPECT_EQ(d.tl2s, 4500);
  EXPECT_EQ(cell("select count(*) from art"), "4500");
  EXPECT_EQ(cell("select den from art where artnr = 7"), "x'); drop table art; --");
  // Each page ends its own inserts: more than three statements, fewer than one per row.
  EXPECT_GT(d.sent, 3);
  EXPECT_LT(d.sent, 100);
  // An existing table keeps its rows and gets the copy added; forced, it starts again.
  d.forcl = "artnr <= 10";
  ASSERT_TRUE(d.tosrv());
  // 4,500 rows from the first copy and 10 more; the pages in which no row satisfies the condition
  // send no insert.
  EXPECT_EQ(cell("select count(*) from art"), "4510");
  ASSERT_TRUE(d.tosrv(2000, true));
  EXPECT_EQ(cell("select count(*) from art"), "10");
}

TEST_F(MariaDbTableCopy, AGroupClosesBeforeItsTextReachesTheLimit) {
  // Blank rows are enough here, since the measure depends on item numbers and field names and not
  // on the values.
  table("g", {{"A", 'N', 3, 0}}, 700);
  DB d(session_, *connection_, "g");
  auto rows = d.fill();
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 700u);
  auto ins = d.inserts(*rows);
  ASSERT_TRUE(ins) << ins.error().message;
  // Items 1..9 take "?d(i).a" (7) + 3, items 10..99 (8) + 3, 100.. (9) + 3: 90 + 990 = 1080
  // after 99 items, then 12 each; the 7,900 limit is reached after 99 + 568 items.
  ASSERT_EQ(ins->size(), 2u);
  EXPECT_EQ((*ins)[0].values.size(), 667u);
  EXPECT_EQ((*ins)[1].values.size(), 33u);
  // rfind() with position 0 tests that the statement starts with this text.
  EXPECT_EQ((*ins)[0].sql.rfind("insert into g values (?p1),(?p2)", 0), 0u);
}

TEST_F(MariaDbTableCopy, ANameInLowerCaseMakesATemporaryTable) {
  table("art", {{"ARTNR", 'N', 8, 0}}, 1);
  DB d(session_, *connection_, "art");
  ASSERT_TRUE(d.creatable("tmp1"));
  // A temporary table belongs to the connection that made it, so link_ does not find tmp1. The
  // creation itself is proved by the assertion above.
  EXPECT_EQ(cell("select count(*) from information_schema.tables where table_schema=database() "
                 "and table_name='tmp1'"),
            "0");
  ASSERT_TRUE(d.creatable());
  EXPECT_EQ(cell("select count(*) from information_schema.tables where table_schema=database() "
                 "and table_name='art'"),
            "1");
  // One unknown name in the field list refuses the whole list, although artnr exists.
  DB bad(session_, *connection_, "art", "artnr, nosuch");
  EXPECT_FALSE(bad.schema());
}

// Texts that the load text would read as format if they were written as they stand.
const char* const kAwkward[] = {
    "a,b~c~", "back\\slash\\", "line\r\nbreak", "\\N", "it's \"q\"", "\xE3\xBA\xFE", "~", "tail\\",
};

TEST_F(MariaDbTableCopy, ALoadedCopyKeepsEveryValueWhateverItHolds) {
  const int n = static_cast<int>(std::size(kAwkward));
  table("txt",
        {{"NR", 'N', 5, 0},
         {"DEN", 'C', 20, 0},
         {"ZI", 'D', 8, 0},
         {"OK", 'L', 1, 0},
         {"PRET", 'N', 10, 2}},
        n, [](rt::dbf::Table& t, rt::dbf::Record& r, int i) {
          (void)t.set(r, 0, Value::numeric(rt::Decimal(i)));
          (void)t.set(r, 1, Value::character(kAwkward[i - 1]));
          // Only the first row gets a date; the others keep a blank one, which must arrive as
          // null, hence n - 1 nulls further down.
          if (i == 1) (void)t.set(r, 2, Value::date(*rt::Date::from_ymd(2026, 12, 31)));
          (void)t.set(r, 3, Value::logical(i % 2 == 0));
          (void)t.set(r, 4, Value::numeric(*rt::Decimal::parse("-12.34")));
        });
  // An existing table is emptied first.
  link_.exec(
      "create table txt (nr decimal(5,0), den char(20), zi date, ok tinyint, "
      "pret decimal(10,2))");
  // A row that must be gone after the load: if it stayed, the count would be n + 1.
  link_.exec("insert into txt (nr) values (99)");
  lib::ScriptedMessages m;
  DB d(session_, *connection_, "txt");
  // The separator is added because tosrvr() joins the folder and the alias as they stand.
  auto loaded = d.tosrvr(m, dir().string() + "/");
  ASSERT_TRUE(loaded) << loaded.error().message;
  EXPECT_EQ(*loaded, n);
  EXPECT_EQ(cell("select count(*) from txt"), std::to_string(n));
  // The sixth text goes in as three bytes and comes back as six bytes of UTF-8, so the characters
  // must survive the change of encoding and not merely the bytes.
  const char* const utf8[] = {"a,b~c~", "back\\slash\\", "line\r\nbreak",
                              "\\N",    "it's \"q\"",    "\xC4\x83\xC5\x9F\xC5\xA3",
                              "~",      "tail\\"};
  for (int i = 1; i <= n; ++i) {
    EXPECT_EQ(cell("select den from txt where nr = " + std::to_string(i)), utf8[i - 1]) << i;
  }
  // concat() gives null if one of its parts is null, so this one comparison also proves that all
  // three values arrived.
  EXPECT_EQ(cell("select concat(zi, '/', ok, '/', pret) from txt where nr = 1"),
            "2026-12-31/0/-12.34");
  EXPECT_EQ(cell("select count(*) from txt where zi is null"), std::to_string(n - 1));
  // The even rows are true: 4 of the 8.
  EXPECT_EQ(cell("select sum(ok) from txt"), std::to_string(n / 2));
  ASSERT_EQ(m.shown().size(), 1u);
  // The title shows the folder without the separator it was given with.
  EXPECT_EQ(m.shown()[0].title, "{server}  \x11  [" + dir().string() + "]");
  EXPECT_EQ(m.shown()[0].text.substr(0, m.shown()[0].text.find('\n')), "[txt] (5/5 fields)");
}

TEST_F(MariaDbTableCopy, ALoadedCopyTakesTheConditionAndTheFieldsAndForcedStartsAgain) {
  table("art", {{"ARTNR", 'N', 8, 0}, {"DEN", 'C', 10, 0}}, 10,
        [](rt::dbf::Table& t, rt::dbf::Record& r, int i) {
          (void)t.set(r, 0, Value::numeric(rt::Decimal(i)));
          (void)t.set(r, 1, Value::character("d"));
        });
  // Has two columns that the copy does not fill; den exists locally too but is outside the field
  // list, so count(den) must stay 0.
  link_.exec("create table art (artnr int, den char(10), extra int)");
  lib::ScriptedMessages m;
  DB d(session_, *connection_, "art", "ARTNR");
  d.forcl = "artnr <= 3";
  // Used because the calls below give no folder.
  d.pth2s = dir().string() + "/";
  auto loaded = d.tosrvr(m);
  ASSERT_TRUE(loaded) << loaded.error().message;
  EXPECT_EQ(*loaded, 3);
  EXPECT_EQ(cell("select concat(count(*), '/', count(den)) from art"), "3/0");
  ASSERT_EQ(m.shown().size(), 1u);
  const std::string& text = m.shown()[0].text;
  EXPECT_EQ(text.substr(0, text.find('\n')), "[art] (1/2 fields)");
  // Cut after 11 characters because the seconds that follow differ from run to run.
  EXPECT_EQ(text.substr(text.find('\n') + 1, 11), "3 records i");
  EXPECT_EQ(text.substr(text.rfind('\n') + 1), "(artnr <= 3)");
  // Forced: the table is made again from the local structure of the copied fields.
  ASSERT_TRUE(d.tosrvr(m, {}, true));
  // One column instead of three: the old table was dropped, not emptied, and only the copied field
  // was created.
  EXPECT_EQ(cell("select count(*) from information_schema.columns where table_schema="
                 "database() and table_name='art'"),
            "1");
  EXPECT_EQ(cell("select count(*) from art"), "3");
}

TEST_F(MariaDbTableCopy, AFolderTheStatementCannotCarryIsRefusedBeforeAnythingIsSent) {
  table("art", {{"ARTNR", 'N', 8, 0}}, 2);
  lib::ScriptedMessages m;
  DB d(session_, *connection_, "art");
  auto loaded = d.tosrvr(m, dir().string() + "/it's/");
  ASSERT_FALSE(loaded);
  // The error has to name the offending path.
  EXPECT_NE(loaded.error().message.find("it's"), std::string::npos);
  // art did not exist before, so a count of 0 shows that the refusal came before the creation.
  EXPECT_EQ(cell("select count(*) from information_schema.tables where table_schema=database()"),
            "0");
  EXPECT_TRUE(m.shown().empty());
}

}  // namespace
}  // namespace sql

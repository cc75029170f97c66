/*
 * These tests pin down what create_table_sql writes for the data model, always under a profile
 * with the server switch on. The first compares whole statements for chosen tables, and the second
 * feeds it small faulty definitions and looks for part of the error text. The third runs the
 * statement of each present table on a live MariaDB and reads information_schema back. Its
 * expected columns and keys come from table_fields and table_tags, the same helpers the generator
 * uses, so it checks the translation into SQL rather than the catalogue itself.
 */
#include "data/sql/data_model/server_ddl.h"

#include <gtest/gtest.h>

#include <set>

#include "data/sql/data_model/table_fields.h"
#include "data/sql/data_model/test_profiles.h"
#include "testing/mariadb.h"

namespace sql {
namespace {

// With the switch on, parts marked When::local drop out, those marked When::server come in, and a
// `{kind}` width becomes 2 instead of 3.
Profile server_profile() {
  Profile p;
  p.server = true;
  return p;
}

TEST(ServerDdl, StatementsOfTablesOfEachKind) {
  Profile scanners = server_profile();
  scanners.mobilscan = true;
  scanners.tranuser = true;
  struct Row {
    const char* table;
    Profile profile;
    // Compared as a whole, so spacing and order count: columns follow the field list and keys
    // follow the tags. That is why the primary key of tran stands between its fetr and sdrn keys.
    const char* sql;
  } rows[] = {
      {"fdfc", server_profile(),
       "CREATE TABLE IF NOT EXISTS `fdfc` (`FETR` char(2) binary not null, `FLDO` char(2) "
       "binary not null, `NRDO` decimal(7) not null, `CLIVR` char(30) not null, `CERT` "
       "char(15) not null, `AH` tinyint(1) not null default b'0', PRIMARY KEY "
       "(`fetr`,`fldo`,`nrdo`)) ENGINE=InnoDB"},
      {"tran", scanners,
       "CREATE TABLE IF NOT EXISTS `tran` (`ARTNR` decimal(8) not null, `CANT` decimal(11,3) "
       "not null, `DFLAG` tinyint(1) not null default b'0', `FETR` char(2) binary not null, "
       "`FLDO` char(2) binary not null, `IX` tinyint(1) not null default b'0', `LP` "
       "decimal(5) not null, `NRDO` decimal(7) not null, `PREL` tinyint(1) not null default "
       "b'0', `PRUN` decimal(14,4) not null, `PRVA` decimal(14,4) not null, `REDU` "
       "decimal(5,1) null default 0.0, `SOLD` decimal(12,3) not null, `TL` char(2) not null, "
       "`TVA` decimal(2) not null, `TVAI` decimal(2) null default 0, `NO` int(4) not null "
       "auto_increment unique, `LOT` char(8) not null, `USER` char(10) null default '', "
       "`SDRN` int(4) null, KEY `alp` (`artnr`,`tl`,`lp`,`prun`,`lot`), KEY `fetr` (`fetr`), "
       "PRIMARY KEY (`fetr`,`fldo`,`nrdo`,`No`), KEY `sdrn` (`sdrn`)) ENGINE=InnoDB"},
      {"clsd", server_profile(),
       "CREATE TABLE IF NOT EXISTS `clsd` (`CODI` decimal(8) not null, `USCADENT` date not "
       "null, `T_DOC` decimal(11,2) not null, `T_INCA` decimal(11,2) not null, `T_SOLD` "
       "decimal(11,2) not null, `NTRSFRT` decimal(11,2) not null, `DETSOLD` mediumtext not "
       "null, PRIMARY KEY (`codi`)) ENGINE=MyISAM"},
      {"ctrana", server_profile(),
       "CREATE TABLE IF NOT EXISTS `ctrana` (`FETR` char(2) not null, `NRDO` decimal(7) not "
       "null, `ARTNR` decimal(8) not null, `CANT` decimal(11,3) not null, `NRDA` decimal(7) "
       "not null, `NO` int(4) not null, `FLDO` char(2) not null, `NRCF` decimal(7) not null, "
       "PRIMARY KEY (`fetr`(2),`fldo`,`nrdo`,`nrda`,`nrcf`,`no`), KEY `na` (`nrda`,`artnr`), "
       "KEY `nna` (`nrda`,`nrcf`,`artnr`)) ENGINE=InnoDB"},
      // The column setting makes Rn the primary key; no tag says so.
      {"msctr", scanners,
       "CREATE TABLE IF NOT EXISTS `msctr` (`NRDO` int(4) not null, `CODBAR` char(17) not "
       "null, `ARTNR` decimal(8) not null, `CANT` decimal(11,3) not null, `RN` int(4) not null "
       "auto_increment primary key, `PASIV` tinyint(1) not null default b'0', KEY `nrdo` "
       "(`nrdo`)) ENGINE=InnoDB"},
      // Two primary tags: the first gives the primary key, the second no key at all.
      {"mscfd", scanners,
       "CREATE TABLE IF NOT EXISTS `mscfd` (`DTIME` timestamp not null default '0000-00-00 "
       "00:00:00', `UID` int(4) null, `DID` int(4) null, `NRDO` int(4) not null, `FETR` char(2) "
       "null, `OK` tinyint(1) not null default b'0', `STIME` timestamp not null default "
       "CURRENT_TIMESTAMP, `FT` char(2) null, `FD` char(2) null, `ND` decimal(7) null, `EBY` "
       "char(20) null, `MSG` char(20) null, `AH` tinyint(1) null default b'0', PRIMARY KEY "
       "(`Nrdo`)) ENGINE=InnoDB"},
      // Logical fields written with width 0 are flags like the others.
      {"doc", server_profile(),
       "CREATE TABLE IF NOT EXISTS `doc` (`COD` char(2) binary not null, `EMIS` tinyint(1) not "
       "null default b'0', `ICPL` tinyint(1) not null default b'0', `TR2C` tinyint(1) not null "
       "default b'0', `TVAM` tinyint(1) not null default b'0', `TVAP` tinyint(1) not null "
       "default b'0', `ACHT` tinyint(1) not null default b'0', `TIPD` char(1) not null, PRIMARY "
       "KEY (`cod`,`tipd`)) ENGINE=MyISAM"},
  };
  for (const Row& r : rows) {
    // The macros come from the same profile as the fields, since key texts and column widths have
    // to agree.
    auto sql = create_table_sql(test::table(r.table), r.profile, test::macros_for(r.profile));
    ASSERT_TRUE(sql) << r.table << ": " << sql.error().message;
    // In tran the column `NO` belongs to a primary key of four columns on InnoDB, and the table is
    // not numbered_in_key. So within_key is false and the column gets `auto_increment unique`
    // rather than `auto_increment primary key`.
    EXPECT_EQ(*sql, r.sql) << r.table;
  }
  // The receiving halves number their lines within each document's key, on InnoDB: the line
  // number keeps a plain key of its own, not a unique one.
  auto tsi = create_table_sql(test::table("tran_tsi"), server_profile(),
                              test::macros_for(server_profile()));
  ASSERT_TRUE(tsi);
  // The comma right after `auto_increment` is part of the check: with ` unique` or ` primary key`
  // appended the text would not be found.
  EXPECT_NE(tsi->find("`NO` int(4) not null auto_increment, "), std::string::npos) << *tsi;
  // The column's own key is added after the keys of all tags, so it directly precedes the closing
  // parenthesis.
  EXPECT_NE(tsi->find(", KEY `NO` (`NO`)) ENGINE=InnoDB"), std::string::npos) << *tsi;
}

TEST(ServerDdl, AKeyOverAMissingFieldOrABadNameIsRefused) {
  // Members a row leaves out keep their defaults, so these tables are MyISAM and present under
  // every profile.
  struct Row {
    TableDef table;
    // Only a fragment of the message, searched with find; the quoted name and the words after it
    // may be left out.
    const char* message;
  } rows[] = {
      {{.name = "t", .fields = {{"cod N(5.0)"}}, .tags = {{"x", "str(cod,5)+nume"}}},
       "table t: tag x names nume, which is not a field"},
      {{.name = "t;drop", .fields = {{"cod N(5.0)"}}}, "table t;drop: table name"},
      {{.name = "t", .fields = {{"cod N(5.0)"}}, .tags = {{"x`y", "cod"}}}, "table t: tag"},
      {{.name = "t", .fields = {{"cod N(5.0)"}}, .columns = {{.field = "nume", .null = true}}},
       "table t: server column setting for nume"},
  };
  for (const Row& r : rows) {
    // An empty macro lookup is enough because no tag here contains `&`; with one, expand_macros
    // would report the macro as not known.
    auto sql = create_table_sql(r.table, server_profile(), {});
    ASSERT_FALSE(sql) << r.message;
    EXPECT_NE(sql.error().message.find(r.message), std::string::npos) << sql.error().message;
  }
}

// Every table of the data model is created on the server under every profile, with each
// column and each key the catalogue gives it.
TEST(MariaDbServerDdl, EveryTableIsCreatedWithItsColumnsAndKeys) {
  for (const auto& [label, p0] : test::profiles()) {
    // The listed profile is copied so that the server switch can be forced on whatever the list
    // says.
    Profile p = p0;
    p.server = true;
    // Each profile gets a database object of its own. The statements say IF NOT EXISTS, so a table
    // left by an earlier profile would be kept with its old columns and the new statement would do
    // nothing.
    tst::ScratchDatabase db;
    // Declared after the database, so it is destroyed before it.
    tst::OdbcLink link(db.connection_string());
    for (const TableDef* t : test::all_tables()) {
      if (!present(*t, p)) continue;
      SCOPED_TRACE(std::string(label) + ": " + std::string(t->name));
      auto sql = create_table_sql(*t, p, test::macros_for(p));
      ASSERT_TRUE(sql) << sql.error().message;
      ASSERT_NO_THROW(link.exec(*sql)) << *sql;

      // Shared by the three catalogue queries below; a table written `FTRAN` is looked up as
      // `ftran`.
      const std::string where =
          "table_schema='" + db.name() + "' and table_name='" + rt::ascii_lower(t->name) + "'";
      auto fields = table_fields(*t, p);
      ASSERT_TRUE(fields);
      // Ordering by position lets row i be compared with field i; the size check that follows
      // keeps the indexing in range.
      const auto columns =
          link.rows("select column_name, is_nullable from information_schema.columns where " +
                    where + " order by ordinal_position");
      ASSERT_EQ(columns.size(), fields->size());
      for (size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(rt::ascii_upper(columns[i][0]), fields->fields()[i].name);
        EXPECT_EQ(columns[i][1], fields->fields()[i].null ? "YES" : "NO") << columns[i][0];
      }
      auto tags = table_tags(*t, p, test::macros_for(p));
      ASSERT_TRUE(tags);
      std::set<std::string> want;
      for (const lib::DB_INDEX& ix : tags->indexes) {
        // Two primary tags insert the same "PRIMARY", so the set holds it once, which matches a
        // statement that writes no key for the second.
        want.insert(ix.pkey ? "PRIMARY" : rt::ascii_lower(ix.name));
      }
      // InnoDB gives an auto-increment column outside the primary key a unique key of its
      // own; a column that alone is the primary key needs none.
      std::set<std::string> primary_columns;
      // Stops at the first primary tag, the one create_table_sql takes for the primary key.
      for (const lib::DB_INDEX& ix : tags->indexes) {
        if (!ix.pkey) continue;
        for (const auto& c : ix.columns) primary_columns.insert(rt::ascii_lower(c.name));
        break;
      }
      for (const lib::DB_FIELD& f : fields->fields()) {
        const std::string name = rt::ascii_lower(f.name);
        // A column setting can make the key without any primary tag, as for `RN` in msctr, so
        // "PRIMARY" has to be expected from the field too.
        if (f.pkey) want.insert("PRIMARY");
        const bool sole_primary =
            f.pkey || (primary_columns.size() == 1 && primary_columns.count(name));
        // An unnamed unique key is named by the server after its column, and the plain key for
        // numbering within the primary key is written with that name as well. Both cases therefore
        // expect the column name, such as `no` for tran.
        if (f.autoinc && t->engine == Engine::InnoDB && !sole_primary) want.insert(name);
      }
      std::set<std::string> got;
      // The statistics view has one row per column of an index, so a primary key of four columns
      // would otherwise come back four times.
      for (const auto& row : link.rows("select distinct index_name from "
                                       "information_schema.statistics where " +
                                       where)) {
        got.insert(row[0] == "PRIMARY" ? row[0] : rt::ascii_lower(row[0]));
      }
      // Equality of the sets catches an extra key as well as a missing one.
      EXPECT_EQ(got, want);
      const auto engine = link.rows("select engine from information_schema.tables where " + where);
      ASSERT_EQ(engine.size(), 1u);
      // Depending on its SQL mode the server may replace an unavailable engine with the default
      // one and only warn, so a statement that ran does not prove the engine.
      EXPECT_EQ(engine[0][0], t->engine == Engine::InnoDB ? "InnoDB" : "MyISAM");
    }
  }
}

}  // namespace
}  // namespace sql

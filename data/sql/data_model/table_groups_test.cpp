/*
 * Checks the real table definitions, alone and against each other: switches that change fields,
 * log tables that hold what their lines hold, distinct aliases, and presence per feature. Most
 * cases work on the text from cstru or on parsed fields and need no database. The last one creates
 * the tables in a MariaDB scratch database and runs their joins there, so it needs a server.
 * items_of is the shared splitter, used for field lists and for join columns alike.
 */
#include "data/sql/data_model/table_groups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "data/sql/data_model/server_ddl.h"
#include "data/sql/data_model/table_fields.h"
#include "data/sql/data_model/test_profiles.h"
#include "runtime/value/ascii.h"
#include "testing/mariadb.h"

namespace sql {
namespace {

// The key macros as a firm's key-macro table gives them.
std::string test_macros(std::string_view name) {
  static const std::map<std::string, std::string, std::less<>> m = {
      {"k", "str(artnr,8)+tl+str(lp,5)+str(prun,14,4)"},
      {"nk", "alp"},
      {"tk", "fetr+fldo+str(nrdo,7)"},
      {"tnk", "ffn"},
      {"tk_pl", "fetr+flpl+str(nrpl,7)"},
  };
  // Empty means unknown to tags_of, so a table whose tags use another macro, such as fisdoc with
  // &tk_, gets an error with this lookup.
  auto it = m.find(name);
  return it == m.end() ? std::string() : it->second;
}

std::vector<const TableDef*> every_table() {
  std::vector<const TableDef*> out;
  for (const auto* group : table_groups()) {
    for (const TableDef& t : *group) out.push_back(&t);
  }
  return out;
}

// Every item of a field-list text, trimmed, keyed by lower-case name, and the names in order.
struct Items {
  // A repeated name keeps its last item here but stands twice in names.
  std::map<std::string, std::string> by_name;
  std::vector<std::string> names;
};

Items items_of(std::string_view text) {
  Items out;
  while (!text.empty()) {
    // Splitting at each comma works because widths are written with a point, as in N(14.4), so no
    // comma falls inside an item.
    size_t comma = text.find(',');
    std::string_view item = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    size_t b = item.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) continue;
    item = item.substr(b, item.find_last_not_of(" \t\r\n") - b + 1);
    // An item without a blank is taken whole as the name, which is how a join column such as
    // codi=dest comes through.
    std::string name = rt::ascii_lower(item.substr(0, item.find_first_of(" \t\r\n")));
    out.names.push_back(name);
    out.by_name[name] = std::string(item);
  }
  return out;
}

// Turns on the feature switches so that optional fields take part in the comparisons, with a lot
// width of 20 instead of the default 8.
Profile all_on() {
  Profile p;
  p.server = p.bravon = p.tranuser = p.mobilscan = p.datacreat = p.ecodart = p.codbarsdb =
      p.surubdb = true;
  p.variant = "ia";
  p.lotwi = 20;
  return p;
}

TEST(TableGroups, SwitchesChangeTheFieldsTheyName) {
  Profile wide;
  wide.bravon = true;
  Profile lot12;
  lot12.lotwi = 12;
  Profile ia;
  ia.variant = "ia";
  struct Case {
    const char* table;
    Profile p;
    const char* field;
    const char* item;  // empty: the field is absent
  } cases[] = {
      {"mg1tr", {}, "prun", "prun n(14.4)"},
      {"mg1tr", wide, "prun", "prun n(18.8)"},
      {"mg4tr_log", wide, "prun", "prun n(18.8)"},
      {"mg1tr", {}, "lot", "lot c(8)"},
      {"mg3tr_log", lot12, "lot", "lot c(12)"},
      {"mg4tr", lot12, "lot", "lot c(12)"},
      {"mg1tr", {}, "prvp", ""},
      {"mg1tr", ia, "prvp", "prvp n(14.4)"},
      {"mg1tr_log", ia, "prvp", "prvp n(14.4)"},
  };
  for (const auto& c : cases) {
    const TableDef* t = find_any_table(c.table);
    ASSERT_NE(t, nullptr) << c.table;
    // cstru does not ask whether the table is present: mg1tr gives its fields here even for a
    // plain Profile, for which present returns false.
    const std::string text = cstru(*t, c.p);
    auto items = items_of(text);
    if (*c.item == 0) {
      EXPECT_EQ(items.by_name.count(c.field), 0u) << c.table << ": " << text;
    } else {
      // operator[] yields an empty string for a missing field, so absence shows up as a failed
      // comparison.
      EXPECT_EQ(items.by_name[c.field], c.item) << c.table << ": " << text;
    }
  }
}

TEST(TableGroups, AnOptionalFieldKeepsItsPlaceInTheLog) {
  auto items = items_of(cstru(*find_any_table("mg1tr_log"), all_on()));
  const auto& n = items.names;
  // An absent name gets the length of the list as its position; the three checks below, taken
  // together, cannot pass in that case.
  auto at = [&](const char* f) { return std::find(n.begin(), n.end(), f) - n.begin(); };
  EXPECT_EQ(at("prvp"), at("lot") + 1);
  EXPECT_EQ(at("rn"), at("prvp") + 1);
  EXPECT_EQ(n.back(), "nrdo1");
}

TEST(TableGroups, LocalOnlyTablesHaveNothingOfAServerTable) {
  int n = 0;
  for (const TableDef* t : every_table()) {
    if (!t->local_only) continue;
    ++n;
    EXPECT_TRUE(t->alias.empty() && t->joins.empty() && t->columns.empty()) << t->name;
  }
  EXPECT_EQ(n, 7);  // fetr, confdrs, config, tr2c, lp2lp, bn, rc
}

// A log row is a copy of a terminal line: each line field the log has must take every value
// the line holds, null included, in the same width.
TEST(TableGroups, TerminalLogsTakeEveryValueOfTheirLines) {
  for (auto [line, log] : {std::pair{"mg1tr", "mg1tr_log"}, std::pair{"mg3tr", "mg3tr_log"},
                           std::pair{"mg4tr", "mg4tr_log"}}) {
    auto from = table_fields(*find_any_table(line), all_on());
    auto to = table_fields(*find_any_table(log), all_on());
    ASSERT_TRUE(from && to);
    for (const lib::DB_FIELD& f : from->fields()) {
      const lib::DB_FIELD* g = to->find(f.name);
      // The log may leave out fields of the line, so only the shared ones are compared.
      if (!g) continue;
      SCOPED_TRACE(std::string(log) + "." + f.name);
      EXPECT_EQ(g->ftype, f.ftype);
      EXPECT_EQ(g->fwidth, f.fwidth);
      EXPECT_EQ(g->fdecim, f.fdecim);
      // Null is compared one way: the log may accept null where the line does not, but not the
      // reverse.
      if (f.null) {
        EXPECT_TRUE(g->null);
      }
    }
  }
}

// A query naming two tables puts both aliases in one FROM clause, and a field is looked up
// by alias: no two tables may share one.
TEST(TableGroups, ServerAliasesAreDistinct) {
  std::map<std::string, std::string> seen;
  for (const TableDef* t : every_table()) {
    if (t->alias.empty()) continue;
    // Aliases are compared in lower case, so Tr and tr would clash. On a clash emplace keeps the
    // earlier table, which the message then names.
    auto [it, fresh] = seen.emplace(rt::ascii_lower(t->alias), std::string(t->name));
    EXPECT_TRUE(fresh) << t->name << " and " << it->second << " share alias " << t->alias;
  }
}

TEST(TableGroups, PresenceFollowsTheFeatureFlags) {
  Profile surub;
  surub.surubdb = true;
  Profile scan;
  scan.mobilscan = true;
  struct Case {
    const char* table;
    bool plain, with_surubdb, with_mobilscan;
  } cases[] = {
      {"lopa", true, true, true},        {"doc", true, true, true},
      {"fetr", true, true, true},        {"mg1tr", false, true, false},
      {"mg4tr_log", false, true, false}, {"mgmotiv", false, true, false},
      {"paleti", false, true, false},    {"mscanners", false, false, true},
      {"msctr", false, false, true},
  };
  for (const auto& c : cases) {
    const TableDef& t = *find_any_table(c.table);
    EXPECT_EQ(present(t, Profile{}), c.plain) << c.table;
    EXPECT_EQ(present(t, surub), c.with_surubdb) << c.table;
    EXPECT_EQ(present(t, scan), c.with_mobilscan) << c.table;
  }
}

TEST(TableGroups, KindCopyHasTheKindsFields) {
  const std::string fetr = cstru(*find_any_table("fetr"), Profile{});
  EXPECT_EQ(fetr, cstru(*find_any_table("fetr_"), Profile{}));
  EXPECT_EQ(items_of(fetr).names.size(), 20u);
}

TEST(TableGroups, TerminalLinesTakeTheStockKeyMacros) {
  auto tags = tags_of(*find_any_table("mg1tr"), Profile{}, test_macros);
  ASSERT_TRUE(tags) << tags.error().message;
  // The checks below go by position, so a tag added to mg1tr ahead of the last one shifts them.
  ASSERT_EQ(tags->size(), 3u);
  EXPECT_EQ((*tags)[0].name, "alp");
  EXPECT_EQ((*tags)[0].expr, "str(artnr,8)+tl+str(lp,5)+str(prun,14,4)");
  EXPECT_EQ((*tags)[2].name, "ffn");
  EXPECT_TRUE((*tags)[2].primary);
}

// Queries write tables with their aliases as the catalogue gives them, unquoted, and join
// them on the join lines: every alias must be usable in a FROM clause and every join must
// run on the server tables.
TEST(MariaDbTableGroups, AliasesAndJoinsRunOnTheServer) {
  Profile p = all_on();
  p.lotwi = 10;
  tst::ScratchDatabase db;
  tst::OdbcLink link(db.connection_string());
  std::vector<const TableDef*> tables;
  // The tables are created before any join is tried, because a join may name a table that comes
  // later: fisdoc names tran, which follows it in the same group.
  for (const TableDef* t : every_table()) {
    if (!present(*t, p) || t->local_only) continue;
    auto sql = create_table_sql(*t, p, test::macros_for(p));
    ASSERT_TRUE(sql) << sql.error().message;
    ASSERT_NO_THROW(link.exec(*sql)) << *sql;
    tables.push_back(t);
  }
  for (const TableDef* t : tables) {
    SCOPED_TRACE(std::string(t->name));
    if (!t->alias.empty()) {
      // The condition 1=0 returns no rows; the server only has to accept the alias and resolve it.
      const std::string q = "select " + std::string(t->alias) + ".* from " + std::string(t->name) +
                            " " + std::string(t->alias) + " where 1=0";
      EXPECT_NO_THROW(link.rows(q)) << q;
    }
    for (const JoinDef& j : t->joins) {
      const TableDef* to = find_any_table(j.to);
      ASSERT_NE(to, nullptr) << j.to;
      // A join to a table this Profile does not have is skipped, since that table was not created
      // above.
      if (!present(*to, p)) continue;
      std::string on;
      // For cli and its join codi=dest this builds cl.codi=fd.dest. For fisdoc and tran, whose
      // columns have the same name on both sides, it builds fd.fetr=tr.fetr and fd.fldo=tr.fldo
      // and fd.nrdo=tr.nrdo.
      for (const auto& pair : items_of(j.columns).names) {
        const size_t eq = pair.find('=');
        const std::string own = pair.substr(0, eq);
        const std::string other = eq == std::string::npos ? own : pair.substr(eq + 1);
        if (!on.empty()) on += " and ";
        on += std::string(t->alias) + "." + own + "=" + std::string(j.to_alias) + "." + other;
      }
      const std::string q = "select count(*) from " + std::string(to->name) + " " +
                            std::string(j.to_alias) + " LEFT JOIN " + std::string(t->name) + " " +
                            std::string(t->alias) + " ON " + on;
      EXPECT_NO_THROW(link.rows(q)) << q;
    }
  }
}

}  // namespace
}  // namespace sql

/*
 * Checks the table definitions by turning them into concrete fields and tags under chosen profiles
 * and comparing the result with what callers expect. One test walks all_tables() under each entry
 * of profiles() and looks for structural mistakes; the others pin selected fields, tags, column
 * settings and switch-dependent tables to literal values. Each test builds its own profiles, so
 * the tests share no state and can run in any order. ASSERT guards a value that later lines
 * dereference, while EXPECT lets the remaining rows still be checked.
 */
#include <gtest/gtest.h>

#include <set>

#include "data/sql/data_model/table_fields.h"
#include "data/sql/data_model/test_profiles.h"

namespace sql {
namespace {

using test::all_tables;
using test::macros_for;
using test::profiles;

// What a caller of every table relies on, under every profile: the field list parses, the
// column settings name fields, the tags expand and name fields, tag names fit an index file
// and are unique, and each join pairs existing columns with the joined table's own alias.
TEST(DataModelTables, EveryTableIsWholeUnderEveryProfile) {
  // Names are compared in lower case, so "FETR_" and "fetr_" would count as the same table. The
  // check ignores profiles: two definitions of one name fail even if their switches could never be
  // on together.
  std::set<std::string> names;
  for (const TableDef* t : all_tables()) {
    EXPECT_TRUE(names.insert(rt::ascii_lower(t->name)).second) << t->name << " twice";
  }
  for (const auto& [label, p] : profiles()) {
    for (const TableDef* t : all_tables()) {
      // A table that the profile leaves out has no fields or tags to check here.
      if (!present(*t, p)) continue;
      // Adds the profile label and table name to each failure in this round, since the same checks
      // run for many pairs.
      SCOPED_TRACE(std::string(label) + ": " + std::string(t->name));
      auto fields = table_fields(*t, p);
      // A failure here leaves the whole test, not just this table, because the field list is
      // dereferenced from here on.
      ASSERT_TRUE(fields) << fields.error().message;
      ASSERT_FALSE(fields->empty());
      // The macros come from the same profile as the fields, so key expressions and field list are
      // judged under the same switches.
      auto tags = table_tags(*t, p, macros_for(p));
      ASSERT_TRUE(tags) << tags.error().message;
      // Starts empty for each table, so tags of different tables may share a name. Because tags
      // are filtered by profile first, the ascending and descending &onk of stoc do not collide
      // here.
      std::set<std::string> tag_names;
      for (const lib::DB_INDEX& ix : tags->indexes) {
        EXPECT_LE(ix.name.size(), 10u) << ix.name;
        EXPECT_TRUE(tag_names.insert(rt::ascii_lower(ix.name)).second) << ix.name << " twice";
        for (const lib::DB_INDEX_FIELD& c : ix.columns) {
          EXPECT_TRUE(fields->find(c.name)) << "tag " << ix.name << " names " << c.name;
        }
      }
      for (const JoinDef& j : t->joins) {
        // The target's fields are built under the same profile but without asking present(), so a
        // join is checked even when its target is switched off.
        const TableDef& to = test::table(j.to);
        EXPECT_EQ(j.to_alias, to.alias) << "join to " << j.to;
        auto to_fields = table_fields(to, p);
        ASSERT_TRUE(to_fields);
        std::string_view cols = j.columns;
        // Takes one pair per round. For "nrdo=nrdo,no_=no" the comma is at 9, giving nrdo on both
        // sides; the rest, "no_=no", has its sign at 3, giving own no_ and other no, and then cols
        // is empty.
        while (!cols.empty()) {
          const size_t comma = cols.find(',');
          const std::string_view pair = cols.substr(0, comma);
          const size_t eq = pair.find('=');
          const std::string_view own = pair.substr(0, eq);
          // A column without a sign has the same name in both tables, as in "tl,lp".
          const std::string_view other = eq == pair.npos ? own : pair.substr(eq + 1);
          EXPECT_TRUE(fields->find(own)) << "join to " << j.to << ": " << own;
          EXPECT_TRUE(to_fields->find(other)) << "join to " << j.to << ": " << other;
          // The last pair needs its own case: npos + 1 wraps to 0, so substr would return the same
          // text again and the loop would not end.
          cols = comma == cols.npos ? std::string_view() : cols.substr(comma + 1);
        }
      }
    }
  }
}

// Starts from a default Profile and applies one change. The parameter is a plain function pointer,
// so only lambdas without captures can be passed.
Profile with(void (*set)(Profile&)) {
  Profile p;
  set(p);
  return p;
}

// Fields that the switches change: name, and "T(w,d)" or "" for a field that must be absent.
TEST(DataModelTables, SwitchesShapeTheFields) {
  const Profile local;
  const Profile server = with([](Profile& p) { p.server = true; });
  // Turns on five switches together; each row that uses it looks at the effect on a single field.
  const Profile wide = with([](Profile& p) {
    p.bravon = true;
    p.lotwi = 10;
    p.variant = "ia";
    p.tranuser = true;
    p.mobilscan = true;
  });
  const Profile dated = with([](Profile& p) { p.datacreat = true; });
  // Row keeps a reference to its profile, so the profiles are named locals that outlive the table.
  // Expected types are in the form type_text() gives, with a comma: a field declared N(14.4) is
  // expected as "N(14,4)".
  struct Row {
    const char* table;
    const Profile& profile;
    const char* field;
    const char* type;
  } rows[] = {
      {"tran", server, "fetr", "C(2,0)"},   {"tran", local, "fetr", "C(3,0)"},
      {"ctran", server, "fetr", "C(2,0)"},  {"ctran", local, "fetr", "C(3,0)"},
      {"ctrana", server, "fetr", "C(2,0)"}, {"ctrana", local, "fetr", "C(3,0)"},
      {"ftran", server, "fetr", "C(2,0)"},  {"ftran", local, "fetr", "C(3,0)"},
      {"tr", server, "fetr", "C(3,0)"},     {"tr", local, "fetr", "C(3,0)"},
      {"fisdoc", server, "fetr", "C(2,0)"}, {"fisdoc", local, "fetr", "C(2,0)"},
      {"tran", local, "prun", "N(14,4)"},   {"tran", wide, "prun", "N(18,8)"},
      {"tr", wide, "prun", "N(18,8)"},      {"stoc", wide, "prun", "N(18,8)"},
      {"kstoc", local, "prun", "N(14,4)"},  {"stoc", local, "lot", "C(8,0)"},
      {"tran", wide, "lot", "C(10,0)"},     {"tr", wide, "lot", "C(10,0)"},
      {"tran", local, "prvp", ""},          {"stoc", local, "prvp", ""},
      {"kstoc", wide, "prvp", "N(14,4)"},   {"tr", wide, "prvp", "N(14,4)"},
      {"tran", local, "user", ""},          {"ctran", wide, "user", "C(10,0)"},
      {"tran_rx", wide, "user", "C(10,0)"}, {"ftran", local, "user", ""},
      {"tran", local, "sdrn", ""},          {"tran", wide, "sdrn", "I(4,0)"},
      {"fisdoc", local, "datacreat", ""},   {"fisdoc", dated, "datamodif", "D(8,0)"},
      {"vizite", local, "no", ""},          {"vizite1", server, "no", "I(4,0)"},
      {"tr", local, "srpl", "C(5,0)"},      {"fisdoc", local, "srpl", "C(5,0)"},
      {"cli", local, "tplata", "N(3,0)"},   {"fur", local, "disc", "N(7,3)"},
  };
  for (const Row& r : rows) {
    auto fields = table_fields(test::table(r.table), r.profile);
    ASSERT_TRUE(fields) << r.table;
    const lib::DB_FIELD* f = fields->find(r.field);
    // An empty type means the field must be missing; the continue keeps the null pointer from
    // being dereferenced below.
    if (!*r.type) {
      EXPECT_EQ(f, nullptr) << r.table << "." << r.field;
      continue;
    }
    ASSERT_NE(f, nullptr) << r.table << "." << r.field;
    EXPECT_EQ(f->type_text(), r.type) << r.table << "." << r.field;
  }
}

// Keeps the order of the field list, which is what the position checks below compare.
std::vector<std::string> names(const lib::COLL_LIST_FIELD& list) {
  std::vector<std::string> out;
  for (const lib::DB_FIELD& f : list.fields()) out.push_back(f.name);
  return out;
}

TEST(DataModelTables, OptionalFieldsKeepTheirPlaces) {
  Profile p;
  p.bravon = true;
  p.lotwi = 10;
  p.variant = "ia";
  p.tranuser = true;
  p.mobilscan = true;
  auto tran = table_fields(test::table("tran"), p);
  ASSERT_TRUE(tran);
  const auto n = names(*tran);
  // Pins the full count with the optional fields on, and makes sure that stepping back five from
  // the end is valid. A field added to tran has to be counted here.
  ASSERT_EQ(n.size(), 21u);
  EXPECT_EQ(std::vector<std::string>(n.end() - 5, n.end()),
            (std::vector<std::string>{"NO", "LOT", "PRVP", "USER", "SDRN"}));
  // The lookup ignores case: the list holds the name as "NO".
  EXPECT_TRUE(tran->find("No")->autoinc);

  auto fisdoc = table_fields(test::table("fisdoc"), Profile{});
  ASSERT_TRUE(fisdoc);
  const auto fd = names(*fisdoc);
  const auto stvai = std::find(fd.begin(), fd.end(), "STVAI");
  // Guards the dereference of the next position, where TXT2 must directly follow STVAI.
  ASSERT_NE(stvai, fd.end());
  EXPECT_EQ(*(stvai + 1), "TXT2");

  for (const char* name : {"stoc", "kstoc"}) {
    // The default profile leaves out prvp, so the list ends with LOT; with the ia variant prvp
    // would come after it.
    auto stock = table_fields(test::table(name), Profile{});
    ASSERT_TRUE(stock);
    const auto s = names(*stock);
    EXPECT_EQ(std::vector<std::string>(s.end() - 2, s.end()),
              (std::vector<std::string>{"ULTF", "LOT"}));
  }
  for (const char* name : {"cli", "fur"}) {
    auto partners = table_fields(test::table(name), Profile{});
    ASSERT_TRUE(partners);
    // A field added to or removed from cli or fur has to change this number, and the two tables
    // must keep equal counts.
    EXPECT_EQ(partners->size(), 52u) << name;
  }
}

// Tags that the profile changes: the tag's expression, or "" when it must be absent.
TEST(DataModelTables, SwitchesShapeTheTags) {
  const Profile local;
  const Profile server = with([](Profile& p) { p.server = true; });
  const Profile lifo = with([](Profile& p) { p.dges = "LIFO"; });
  const Profile other_order = with([](Profile& p) { p.dges = "MEDIU"; });
  const Profile scanners = with([](Profile& p) { p.mobilscan = true; });
  const Profile codart = with([](Profile& p) { p.ecodart = true; });
  // expr is the text after macro expansion. The alp row of stoc shows the default key: 8+2+5+14
  // characters and a lot of 8 make 37, while ad ends in the date and makes 23.
  struct Row {
    const char* table;
    const Profile& profile;
    const char* tag;
    const char* expr;
    bool primary;
    bool descending;
    const char* for_cond;
  } rows[] = {
      {"ctrana", server, "ffnn", "left(fetr,2)+fldo+str(nrdo,7)+str(nrda,7)+str(nrcf,7)+str(no,7)",
       true, false, ""},
      {"ctrana", local, "ffnn", "left(fetr,2)+fldo+str(nrdo,7)+str(no,4)", true, false, ""},
      {"vizite", local, "cd", "str(codi,5)+dtos(data)", true, false, ""},
      {"vizite", local, "df", "df", false, false, ""},
      {"vizite", server, "cd", "str(codi,5)+dtos(data)+str(No,4)", true, false, ""},
      {"vizite", server, "df", "", false, false, ""},
      {"stoc", local, "ad", "str(artnr,8)+tl+str(lp,5)+dtos(dtre)", false, false, ""},
      {"stoc", lifo, "ad", "str(artnr,8)+tl+str(lp,5)+dtos(dtre)", false, true, ""},
      {"stoc", other_order, "ad", "", false, false, ""},
      {"stoc", local, "alp", "str(artnr,8)+tl+str(lp,5)+str(prun,14,4)+lot", true, false, ""},
      {"tran", local, "ffn", "fetr+fldo+str(nrdo,7)+str(No,4)", true, false, ""},
      {"tran", local, "sdrn", "", false, false, ""},
      {"tran_tsi", scanners, "sdrn", "sdrn", false, false, ""},
      {"fisdoc", local, "ffn_", "ft+fd+str(nd,7)", false, false, ""},
      {"ftco", local, "ffnl", "fetr+fldo+str(nrdo,7)+str(lp,5)", true, false, ""},
      {"ftco", local, "ffn", "fetr+fldo+str(nrdo,7)", false, false, ""},
      {"cli", local, "dcod", "dcod", false, false, "deal"},
      {"fur", local, "dden", "uppe(denu)", false, false, "deal"},
      {"delegat", local, "selcod", "codi", false, false, "sel"},
      {"fismat", local, "codart", "", false, false, ""},
      {"fismat", codart, "codart", "uppe(codart)", false, false, ""},
  };
  for (const Row& r : rows) {
    const Tag* found = nullptr;
    // Uses tags_of because it keeps the expression as text, with its condition and direction; the
    // indexes from table_tags are read by column in the first test.
    auto tags = tags_of(test::table(r.table), r.profile, macros_for(r.profile));
    ASSERT_TRUE(tags) << r.table;
    for (const Tag& t : *tags) {
      // The comparison is exact in case, and found points into tags, so it is valid only within
      // this round.
      if (t.name == r.tag) found = &t;
    }
    if (!*r.expr) {
      EXPECT_EQ(found, nullptr) << r.table << " " << r.tag;
      continue;
    }
    ASSERT_NE(found, nullptr) << r.table << " " << r.tag;
    EXPECT_EQ(found->expr, r.expr) << r.table << " " << r.tag;
    EXPECT_EQ(found->primary, r.primary) << r.table << " " << r.tag;
    EXPECT_EQ(found->descending, r.descending) << r.table << " " << r.tag;
    EXPECT_EQ(found->for_cond, r.for_cond) << r.table << " " << r.tag;
  }
}

// The server settings of a column reach its field description, and only its own.
TEST(DataModelTables, ColumnSettingsReachTheirFields) {
  Profile p;
  // The default profile has no user field in tran, and one row below needs it.
  p.tranuser = true;
  // Rows with plain settings are controls: fetr is case-sensitive in fisdoc but not in ctran, and
  // dflag is noupdate in ftco but not in tsfertot, so a setting must stay with its own table.
  struct Row {
    const char* table;
    const char* field;
    bool null;
    const char* dvalue;  // "-" for none
    const char* sftype;
    bool casesens;
    bool noupdate;
  } rows[] = {
      {"fisdoc", "dflag", false, "-", "", false, true},
      {"fisdoc", "fetr", false, "-", "", true, false},
      {"fisdoc", "nota", false, "-", "", false, false},
      {"tran", "redu", true, "0.0", "", false, false},
      {"tran", "user", true, "''", "", false, false},
      {"tran_tsi", "fldo", false, "-", "", true, false},
      {"ctran", "fetr", false, "-", "", false, false},
      {"stoc", "ultf", false, "0", "", false, false},
      {"fisdrx", "total", true, "-", "", false, false},
      {"clsd", "detsold", false, "-", "mediumtext", false, false},
      {"ftco", "dflag", false, "-", "", false, true},
      {"tsfertot", "dflag", false, "-", "", false, false},
  };
  for (const Row& r : rows) {
    auto fields = table_fields(test::table(r.table), p);
    ASSERT_TRUE(fields) << r.table;
    const lib::DB_FIELD* f = fields->find(r.field);
    ASSERT_NE(f, nullptr) << r.table << "." << r.field;
    EXPECT_EQ(f->null, r.null) << r.table << "." << r.field;
    // The dash keeps a missing default apart from a default that is present, such as "''", the
    // quoted empty text of tran.user.
    EXPECT_EQ(f->dvalue.value_or("-"), r.dvalue) << r.table << "." << r.field;
    EXPECT_EQ(f->sftype, r.sftype) << r.table << "." << r.field;
    EXPECT_EQ(f->casesens, r.casesens) << r.table << "." << r.field;
    EXPECT_EQ(f->noupdate, r.noupdate) << r.table << "." << r.field;
  }
}

TEST(DataModelTables, ProfileTablesAppearOnlyWithTheirSwitch) {
  const Profile none;
  Profile on;
  // Both switches are on at once, so this shows that the tables appear, not which switch brings in
  // which table.
  on.codbarsdb = on.surubdb = true;
  for (const char* name : {"codbars", "surub", "certific"}) {
    EXPECT_FALSE(present(test::table(name), none)) << name;
    EXPECT_TRUE(present(test::table(name), on)) << name;
  }
  // A table without a switch must remain under the default profile, so present() cannot pass by
  // refusing everything there.
  EXPECT_TRUE(present(test::table("fisdoc"), none));
}

}  // namespace
}  // namespace sql

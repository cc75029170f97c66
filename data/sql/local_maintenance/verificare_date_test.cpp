/*
 * Runs the clean-ups on small tables written to a temporary folder and compares what was shown,
 * what was asked and what is left in the files. A test writes a table with table(), queues the
 * answers, calls clean() or the whole run, and reads the file back with dump(). The browse
 * callback made by env() stands in for the window and collects the shown rows in browses, while
 * the scripted messages record the questions. Answers must be queued before the call and in the
 * order of the questions. Loops over several answers write the table anew and clear both records
 * first, because the pass before changed them.
 */
#include "data/sql/local_maintenance/verificare_date.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <set>

#include "lib/messages/scripted_messages.h"
#include "runtime/value/blanks.h"
#include "testing/temp_dir.h"

namespace sql {
namespace {

using rt::Value;
using Rows = std::vector<rt::NameValues>;
using Fields = std::vector<rt::dbf::FieldSpec>;

Value c(const char* s) { return Value::character(s); }
Value n(long long v) { return Value::numeric(rt::Decimal(v)); }
Value l(bool b) { return Value::logical(b); }

// Gives a value as plain text, so that expected results can be written as short literals.
// Character values lose their padding: POPESCU in a field of 40 compares equal to the bare word.
// Numbers keep the decimals of their field, which is why a cleared cmin is expected as 0.00.
std::string shown(const Value& v) {
  if (v.is_null()) return "null";
  if (v.is_text()) return std::string(rt::trim_blanks(v.text()));
  if (v.is_number()) return v.number().to_string();
  if (v.type() == rt::Type::Date) return v.date().dtos();
  if (v.type() == rt::Type::Logical) return v.logical() ? "T" : "F";
  return "?";
}

// What one browse displayed, copied out while its rows could still be read, so that a test can
// check it after the clean-up has ended.
struct Browse {
  std::string title;
  std::vector<std::string> rows;  // per row: nrec, then ":" and nr when the browse has it
};

// The data model's fields the clean-ups read, per table.
const std::map<std::string, Fields>& structures() {
  // Name, type, width and decimals of the fields. The widths matter to some tests: cmin, 14 wide
  // with 2 decimals, has room for 1000000000.00 (13 characters), and dia in certific has two
  // decimals where the key writes one.
  static const std::map<std::string, Fields> all = {
      {"pcontact", {{"nume", 'C', 40}, {"functie", 'C', 20}, {"codi", 'N', 5}, {"tele", 'C', 30}}},
      {"delegat", {{"codi", 'N', 5}, {"ndel", 'C', 20}, {"nrmi", 'C', 15}}},
      {"lopa", {{"lopa", 'C', 25}, {"lp", 'N', 5}, {"tl", 'C', 2}}},
      {"notes", {{"codi", 'N', 5}, {"data", 'D', 8}, {"nota", 'C', 40}}},
      {"kstoc", {{"artnr", 'N', 8}, {"lp", 'N', 5}, {"stoc", 'N', 12, 3}}},
      {"fismat", {{"artnr", 'N', 8}, {"dema", 'C', 30}, {"cmin", 'N', 14, 2}}},
      {"fisdoc", {{"fetr", 'C', 3}, {"fldo", 'C', 2}, {"nrdo", 'N', 7}, {"dest", 'N', 5}}},
      {"certific",
       {{"din", 'N', 6}, {"grp", 'N', 5, 1}, {"dia", 'N', 6, 2}, {"lng", 'N', 6}, {"srf", 'C', 6}}},
      {"surub", {{"artnr", 'N', 8}, {"dia", 'N', 7, 1}, {"srf", 'C', 6}}},
      {"grdic", {{"cod", 'N', 3}, {"den", 'C', 35}}},
      {"cli", {{"codi", 'N', 5}, {"denu", 'C', 40}, {"dcod", 'N', 5}, {"deal", 'L', 1}}},
      {"ctrana",
       {{"fetr", 'C', 3},
        {"nrdo", 'N', 7},
        {"artnr", 'N', 8},
        {"nrda", 'N', 7},
        {"no", 'I', 4},
        {"fldo", 'C', 2},
        {"nrcf", 'N', 7}}},
      {"doc", {{"cod", 'C', 2}, {"tipd", 'C', 1}, {"emis", 'L', 1}}},
  };
  return all;
}

// Holds one firm folder with its data folder below it, and the session, messages and browse record
// that the clean-up works with. Helpers that write or read tables use sessions of their own.
class VerificareDateTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir() / "date");
    ppath_ = dir().string() + "/";
    dpath_ = ppath_ + "date/";
  }

  // Of the tables used here only doc lies in the firm folder. Both paths already end with a
  // separator, so the name is simply appended.
  std::string path(const std::string& table) const {
    return (table == "doc" ? ppath_ : dpath_) + table + ".dbf";
  }

  // The table made with `rows`; the rows numbered in `deleted` (from 1) marked beforehand.
  void table(const std::string& name, const Rows& rows, const std::set<int>& deleted = {}) {
    // A session local to the helper, so that the table is closed again on return. The clean-up
    // opens its table alone and would fail if this one still held it.
    rt::Session s;
    auto a = s.create_table(path(name), structures().at(name));
    ASSERT_TRUE(a) << a.error().message;
    for (const auto& r : rows) ASSERT_TRUE(s.insert_into(name, r));
    for (int r : deleted) {
      // Record numbers count from 1, and the mark falls on the record just gone to. Nothing is
      // packed here, so the marked row stays in the file for the clean-up to meet.
      ASSERT_TRUE((*a)->go(r));
      ASSERT_TRUE((*a)->delete_records());
    }
  }

  // Every record: "*" when marked, then the fields' values separated by "|".
  std::vector<std::string> dump(const std::string& name, const std::vector<std::string>& fields) {
    // Reads the file through a fresh session, so the result is what was stored and not what the
    // clean-up's own session may still hold.
    rt::Session s;
    auto a = s.use(path(name));
    EXPECT_TRUE(a);
    std::vector<std::string> out;
    if (!a) return out;
    // Goes by record number, which also reaches marked rows. A result can therefore tell a row
    // that is only marked ("*VA|2") from one that a pack has taken out (no line at all).
    for (uint32_t r = 1; r <= (*a)->reccount(); ++r) {
      EXPECT_TRUE((*a)->go(static_cast<int32_t>(r)));
      std::string line = (*a)->deleted() ? "*" : "";
      for (size_t i = 0; i < fields.size(); ++i) {
        auto v = (*a)->value(fields[i]);
        line += (i ? "|" : "") + (v ? shown(*v) : "?");
      }
      out.push_back(line);
    }
    return out;
  }

  CleanupEnv env(bool surubdb = false) {
    // The environment refers to the fixture's session and messages instead of owning them, and the
    // callback writes to the fixture's browses. It must not outlive the test.
    CleanupEnv e{session, messages, dpath_, ppath_, surubdb};
    // Called in place of the browse window. It notes the title and rows and returns at once, after
    // which the clean-up goes on to its question. The clean-ups offer their rows for reading only,
    // hence the check on editable.
    e.browse = [this](rt::Session& s, std::string_view alias, std::string_view title,
                      bool editable) {
      EXPECT_FALSE(editable);
      Browse b{std::string(title), {}};
      rt::WorkArea* a = s.area(alias);
      ASSERT_NE(a, nullptr);
      for (uint32_t r = 1; r <= a->reccount(); ++r) {
        ASSERT_TRUE(a->go(static_cast<int32_t>(r)));
        std::string row = shown(*a->value("nrec"));
        // Only browses of duplicates found by query carry nr, the number of rows with the same
        // key. Such a row is noted as "3:2", record 3 of a key with two rows, and a row of the
        // other browses as plain "3".
        if (a->field_index("nr")) row += ":" + shown(*a->value("nr"));
        b.rows.push_back(row);
      }
      browses.push_back(b);
    };
    return e;
  }

  // Cleans one table and leaves out the status text of the whole run, so a test that expects no
  // messages at all can use it.
  rt::Status clean(const std::string& table, bool surubdb = false) {
    return cleanup_table(env(surubdb), table);
  }

  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (const Browse& b : browses) out.push_back(b.title);
    return out;
  }
  // Picks out the OK and Cancel questions from the recorded messages. Status texts are recorded in
  // the same list and would otherwise disturb the comparison.
  std::vector<std::string> questions() const {
    std::vector<std::string> out;
    for (const auto& s : messages.shown())
      if (s.kind == "okcancel") out.push_back(s.title + ": " + s.text);
    return out;
  }

  std::string ppath_, dpath_;
  rt::Session session;
  lib::ScriptedMessages messages;
  std::vector<Browse> browses;
};

// Checks the order of the steps on contacts: names are filled, blank rows go, names are put in
// upper case, and only then are duplicates sought. Popescu and POPESCU become one key through the
// upper-casing, and the row with the function director ends as -DIRECTOR.
TEST_F(VerificareDateTest, ContactsGetNamesFromTheirFunctionBlankOnesGoAndCaseDuplicatesMeet) {
  const Rows rows = {
      {{"codi", n(1)}, {"nume", c("")}, {"functie", c("director")}},
      {{"codi", n(1)}, {"nume", c("")}, {"functie", c("")}},
      {{"codi", n(2)}, {"nume", c("Popescu")}},
      {{"codi", n(2)}, {"nume", c("POPESCU")}},
      {{"codi", n(3)}, {"nume", c("ana")}},
  };
  struct Case {
    std::vector<int> answers;
    std::vector<std::string> after;
    std::vector<std::vector<std::string>> browsed;
  };
  // With OK the blank row 2 is packed away, so the Popescu rows move from 3 and 4 to 2 and 3. With
  // Cancel nothing is packed: they keep their numbers, and the blank row remains in the file with
  // its mark, shown as "*1|".
  const Case cases[] = {
      {{lib::kOk, lib::kOk},
       {"1|-DIRECTOR", "2|POPESCU", "3|ANA"},
       {{"2"}, {"2:2", "3:2"}}},  // after the first pack the Popescu rows are 2 and 3
      {{lib::kCancel, lib::kCancel},
       {"1|-DIRECTOR", "*1|", "2|POPESCU", "2|POPESCU", "3|ANA"},
       {{"2"}, {"3:2", "4:2"}}},
  };
  for (const Case& k : cases) {
    table("pcontact", rows);
    browses.clear();
    messages.clear();
    // Two answers are needed in each case, the first for the blank rows and the second for the
    // duplicate names.
    for (int a : k.answers) messages.answer(a);
    ASSERT_TRUE(clean("pcontact"));
    EXPECT_EQ(dump("pcontact", {"codi", "nume"}), k.after);
    EXPECT_EQ(titles(),
              (std::vector<std::string>{"pcontact pozitii goale", "pcontact nume duble"}));
    ASSERT_EQ(browses.size(), k.browsed.size());
    for (size_t i = 0; i < browses.size(); ++i) EXPECT_EQ(browses[i].rows, k.browsed[i]) << i;
    EXPECT_EQ(questions(),
              (std::vector<std::string>{"pcontact: Stergeti ?", "pcontact: Stergeti ?"}));
  }
}

// Checks the tables whose duplicates are found by query. In lopa the rows 1, 3 and 4 share lp 7,
// so each is shown with the count 3, the first included, and OK leaves row 1 with the text
// Depozit.
TEST_F(VerificareDateTest, DuplicatesByQueryShowEveryRowOfTheKeyAndOkKeepsTheFirst) {
  struct Case {
    std::string table;
    Rows rows;
    std::vector<std::string> key;
    std::string title;
    std::vector<std::string> browsed;
    std::vector<std::string> after_ok;
  };
  // Two days for the same client, to show that the date belongs to the key of notes: rows 1 and 3
  // share client 4 and the first day, while row 2 with the second day is no duplicate.
  const Value d1 = Value::date(*rt::Date::from_ymd(2026, 3, 1));
  const Value d2 = Value::date(*rt::Date::from_ymd(2026, 3, 2));
  const Case cases[] = {
      {"lopa",
       {{{"lp", n(7)}, {"lopa", c("Depozit")}},
        {{"lp", n(2)}, {"lopa", c("Magazin")}},
        {{"lp", n(7)}, {"lopa", c("Depozit 2")}},
        {{"lp", n(7)}, {"lopa", c("Depozit 3")}}},
       {"lp", "lopa"},
       "Lopa: duble",
       {"1:3", "3:3", "4:3"},
       {"7|Depozit", "2|Magazin"}},
      {"notes",
       {{{"codi", n(4)}, {"data", d1}, {"nota", c("a")}},
        {{"codi", n(4)}, {"data", d2}, {"nota", c("b")}},
        {{"codi", n(4)}, {"data", d1}, {"nota", c("c")}}},
       {"codi", "nota"},
       "Notes: duble",
       {"1:2", "3:2"},
       {"4|a", "4|b"}},
      {"delegat",
       {{{"codi", n(1)}, {"ndel", c("ION")}},
        {{"codi", n(1)}, {"ndel", c("")}},  // removed at once, without a question
        {{"codi", n(2)}, {"ndel", c("ION")}},
        {{"codi", n(1)}, {"ndel", c("ION")}}},
       {"codi", "ndel"},
       "Delegat: duble ",
       {"1:2", "3:2"},  // numbered after the pack of the blank one
       {"1|ION", "2|ION"}},
  };
  for (const Case& k : cases) {
    for (int answer : {lib::kCancel, lib::kOk}) {
      table(k.table, k.rows);
      browses.clear();
      messages.clear();
      messages.answer(answer);
      ASSERT_TRUE(clean(k.table)) << k.table;
      ASSERT_EQ(titles(), std::vector<std::string>{k.title}) << k.table;
      EXPECT_EQ(browses[0].rows, k.browsed) << k.table;
      EXPECT_EQ(questions(), std::vector<std::string>{k.table + ": Stergeti ?"});
      if (answer == lib::kOk) {
        EXPECT_EQ(dump(k.table, k.key), k.after_ok) << k.table;
      } else {
        // Blank delegates go before the question is put, so even after Cancel the four rows of
        // delegat have become three. The other tables keep their full count.
        EXPECT_EQ(dump(k.table, k.key).size(), k.rows.size() - (k.table == "delegat" ? 1 : 0))
            << k.table << ": Cancel removes nothing";
      }
    }
  }
}

// Checks the tables whose duplicates are found by index. Unlike the query browses, the first row
// of a key is not shown: in surub the rows 1, 2 and 4 have artnr 5, and only 2 and 4 appear.
TEST_F(VerificareDateTest, DuplicatesByIndexShowTheRowsBeyondTheFirstOfTheirKey) {
  struct Case {
    std::string table;
    Rows rows;
    std::string title;
    std::vector<std::string> browsed;
    std::vector<std::string> fields;
    std::vector<std::string> after_ok;
  };
  // The rows of a key differ in a field outside it (srf, den), or in decimals the key drops, so
  // the result shows which row was kept. In certific a dia of 10.16 is written as 10.2 and so
  // stays apart from the two rows at 10.1.
  const Case cases[] = {
      {"surub",
       {{{"artnr", n(5)}, {"srf", c("zn")}},
        {{"artnr", n(5)}, {"srf", c("ni")}},
        {{"artnr", n(6)}},
        {{"artnr", n(5)}, {"srf", c("cr")}}},
       "Surub: duble ",
       {"2", "4"},
       {"artnr", "srf"},
       {"5|zn", "6|"}},
      {"grdic",
       {{{"cod", n(1)}, {"den", c("Scule")}}, {{"cod", n(1)}, {"den", c("Sc")}}},
       "Grupe: duble ",
       {"2"},
       {"cod", "den"},
       {"1|Scule"}},
      // The key's numbers are written with its own decimals: 10.12 and 10.14 are both 10.1.
      {"certific",
       {{{"din", n(933)},
         {"grp", n(8)},
         {"dia", Value::numeric(rt::Decimal::from_units(1012, 2))},
         {"lng", n(40)},
         {"srf", c("zn")}},
        {{"din", n(933)},
         {"grp", n(8)},
         {"dia", Value::numeric(rt::Decimal::from_units(1014, 2))},
         {"lng", n(40)},
         {"srf", c("zn")}},
        {{"din", n(933)},
         {"grp", n(8)},
         {"dia", Value::numeric(rt::Decimal::from_units(1016, 2))},
         {"lng", n(40)},
         {"srf", c("zn")}}},
       "Certific: duble ",
       {"2"},
       {"dia"},
       {"10.12", "10.16"}},
      {"doc",
       {{{"cod", c("FA")}, {"tipd", c("v")}},
        {{"cod", c("FA")}, {"tipd", c("r")}},
        {{"cod", c("fa")}, {"tipd", c("v")}},  // the key keeps its case
        {{"cod", c("FA")}, {"tipd", c("v")}}},
       "DOC: duble (1)",
       {"4"},
       {"cod", "tipd"},
       {"FA|v", "FA|r", "fa|v"}},
  };
  for (const Case& k : cases) {
    for (int answer : {lib::kCancel, lib::kOk}) {
      table(k.table, k.rows);
      browses.clear();
      messages.clear();
      messages.answer(answer);
      // The fastener switch is on for the whole list because surub and certific belong to it;
      // grdic and doc do not depend on it.
      ASSERT_TRUE(clean(k.table, true)) << k.table;
      ASSERT_EQ(titles(), std::vector<std::string>{k.title}) << k.table;
      EXPECT_EQ(browses[0].rows, k.browsed) << k.table;
      EXPECT_EQ(questions(), std::vector<std::string>{k.table + ": Stergeti ?"});
      const auto after = dump(k.table, k.fields);
      if (answer == lib::kOk) {
        EXPECT_EQ(after, k.after_ok) << k.table;
      } else {
        EXPECT_EQ(after.size(), k.rows.size()) << k.table;
        // After Cancel the row count alone would not be enough, since a marked row still counts.
        // No line may begin with the star that dump() puts before a marked row.
        for (const std::string& r : after) EXPECT_NE(r[0], '*') << k.table << ": " << r;
      }
    }
  }
}

// Two reasons bring a settlement into the same browse. Row 2 has the kind ccx, of which the key
// takes two letters, so it repeats row 1; row 3 is there for its capital kind. The title counts
// both, hence 2. Row 4 differs in no and stays.
TEST_F(VerificareDateTest, SettlementsWithACapitalKindGoWithTheDuplicatesCountedInTheTitle) {
  const Rows rows = {
      {{"fetr", c("cc")}, {"fldo", c("CC")}, {"nrdo", n(1)}, {"nrda", n(5)}, {"no", n(1)}},
      {{"fetr", c("ccx")}, {"fldo", c("CC")}, {"nrdo", n(1)}, {"nrda", n(5)}, {"no", n(1)}},
      {{"fetr", c("CC")}, {"fldo", c("CC")}, {"nrdo", n(2)}, {"nrda", n(5)}, {"no", n(1)}},
      {{"fetr", c("cc")}, {"fldo", c("CC")}, {"nrdo", n(1)}, {"nrda", n(5)}, {"no", n(2)}},
  };
  for (int answer : {lib::kCancel, lib::kOk}) {
    table("ctrana", rows);
    browses.clear();
    messages.clear();
    messages.answer(answer);
    ASSERT_TRUE(clean("ctrana"));
    ASSERT_EQ(titles(), std::vector<std::string>{"CTRANA: duble (2)"});
    EXPECT_EQ(browses[0].rows, (std::vector<std::string>{"2", "3"}));
    if (answer == lib::kOk) {
      EXPECT_EQ(dump("ctrana", {"fetr", "no"}), (std::vector<std::string>{"cc|1", "cc|2"}));
    } else {
      // Cancel takes the marks off again for both groups, so neither the duplicate nor the row
      // with the capital kind shows a star. This differs from fisdoc, where the capital kind's
      // mark stays.
      EXPECT_EQ(dump("ctrana", {"fetr", "no"}),
                (std::vector<std::string>{"cc|1", "ccx|1", "CC|1", "cc|2"}));
    }
  }
}

// The mark on a capital kind is set without a question, but the row leaves the file only with the
// pack that follows OK for duplicates.
TEST_F(VerificareDateTest, ACapitalHeaderGoesOnlyWithTheHeaderDuplicatesOk) {
  struct Case {
    bool duplicates;
    int answer;
    std::vector<std::string> after;
  };
  // In the last case one OK removes two rows: row 3 as the duplicate of row 1, and row 2 because
  // the same pack takes whatever is marked.
  const Case cases[] = {
      {false, 0, {"va|1", "*VA|2"}},  // nothing asked: the mark stays
      {true, lib::kCancel, {"va|1", "*VA|2", "va|1"}},
      {true, lib::kOk, {"va|1"}},
  };
  for (const Case& k : cases) {
    Rows rows = {{{"fetr", c("va")}, {"fldo", c("FA")}, {"nrdo", n(1)}},
                 {{"fetr", c("VA")}, {"fldo", c("FA")}, {"nrdo", n(2)}}};
    if (k.duplicates) rows.push_back({{"fetr", c("va")}, {"fldo", c("FA")}, {"nrdo", n(1)}});
    table("fisdoc", rows);
    browses.clear();
    messages.clear();
    // Without duplicates no question comes, so no answer is queued, and the 0 in the first case is
    // not used.
    if (k.duplicates) messages.answer(k.answer);
    ASSERT_TRUE(clean("fisdoc"));
    EXPECT_EQ(dump("fisdoc", {"fetr", "nrdo"}), k.after);
    EXPECT_EQ(titles(), k.duplicates ? std::vector<std::string>{"Fisdoc: duble "}
                                     : std::vector<std::string>{});
  }
}

// Checks the two steps on clients. Client 3 is a dealer with dcod 9, which client 1 already holds,
// so it is shown; client 2 shares the 9 but is no dealer, and client 4 is alone with dcod 8.
TEST_F(VerificareDateTest, ADealerWhoseLocationAnEarlierClientHoldsLosesTheFlagOnly) {
  const Rows rows = {
      {{"codi", n(1)}, {"dcod", n(9)}, {"deal", l(false)}},
      {{"codi", n(2)}, {"dcod", n(9)}, {"deal", l(false)}},  // no dealer: not shown
      {{"codi", n(3)}, {"dcod", n(9)}, {"deal", l(true)}},
      {{"codi", n(4)}, {"dcod", n(8)}, {"deal", l(true)}},
      {{"codi", n(4)}, {"dcod", n(7)}, {"deal", l(false)}},  // a second client 4
  };
  for (int answer : {lib::kCancel, lib::kOk}) {
    table("cli", rows);
    browses.clear();
    messages.clear();
    // The first question is about the second row with codi 4. Cancel keeps it, so all five rows
    // are still there for the dealer step and the expected result differs only in the flag of
    // client 3.
    messages.answer(lib::kCancel);  // the duplicate client stays
    messages.answer(answer);
    ASSERT_TRUE(clean("cli"));
    EXPECT_EQ(titles(), (std::vector<std::string>{"Clienti: duble ", "Dealeri: duble "}));
    EXPECT_EQ(browses[0].rows, std::vector<std::string>{"5"});
    EXPECT_EQ(browses[1].rows, std::vector<std::string>{"3"});
    EXPECT_EQ(
        dump("cli", {"codi", "deal"}),
        (std::vector<std::string>{"1|F", "2|F", answer == lib::kOk ? "3|F" : "3|T", "4|T", "4|F"}));
  }
}

// Checks the removal of zero stock, which neither shows nor asks anything, and the limit on cmin,
// which does both.
TEST_F(VerificareDateTest, PlainRemovalsAndImpossibleMinimumStocks) {
  // The stock of -0.001 lies as near to zero as three decimals allow. It must stay, because only a
  // stock of exactly 0 is removed.
  table("kstoc", {{{"artnr", n(1)}, {"stoc", n(0)}},
                  {{"artnr", n(2)}, {"stoc", n(3)}},
                  {{"artnr", n(3)}, {"stoc", Value::numeric(rt::Decimal::from_units(-1, 3))}}});
  ASSERT_TRUE(clean("kstoc"));
  EXPECT_EQ(dump("kstoc", {"artnr"}), (std::vector<std::string>{"2", "3"}));
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_TRUE(browses.empty());

  // A double without a decimal form (read from a damaged table) is compared, never thrown.
  {
    rt::Session s;
    // Replaces kstoc by a table whose stoc is a binary double, since the usual numeric field could
    // not hold an infinite value.
    auto a = s.create_table(path("kstoc"), {{"artnr", 'N', 8}, {"stoc", 'B', 8, 2}});
    ASSERT_TRUE(a);
    ASSERT_TRUE(s.insert_into(
        "kstoc", {{"artnr", n(1)}, {"stoc", Value::dbl(std::numeric_limits<double>::infinity())}}));
    ASSERT_TRUE(s.insert_into("kstoc", {{"artnr", n(2)}, {"stoc", Value::dbl(0.0)}}));
  }
  ASSERT_TRUE(clean("kstoc"));
  // The infinite stock is not equal to 0 and stays, while the row with 0.0 goes as in a numeric
  // field.
  EXPECT_EQ(dump("kstoc", {"artnr"}), std::vector<std::string>{"1"});

  // The values lie on both sides of the limit: 999999999 is still accepted and 1000000000 is
  // shown. OK sets the shown one to 0.00 and leaves the other alone; Cancel changes neither.
  for (int answer : {lib::kCancel, lib::kOk}) {
    table("fismat",
          {{{"artnr", n(1)}, {"cmin", n(1000000000)}}, {{"artnr", n(2)}, {"cmin", n(999999999)}}});
    browses.clear();
    messages.clear();
    messages.answer(answer);
    ASSERT_TRUE(clean("fismat"));
    EXPECT_EQ(titles(), std::vector<std::string>{"Fismat: cmin eronat"});
    EXPECT_EQ(questions(), std::vector<std::string>{"fismat: Schimbati toate la zero ?"});
    EXPECT_EQ(
        dump("fismat", {"cmin"}),
        (std::vector<std::string>{answer == lib::kOk ? "0.00" : "1000000000.00", "999999999.00"}));
  }
}

// Checks in three tables that a row marked beforehand is not counted as holder of a key, and what
// then happens to its mark.
TEST_F(VerificareDateTest, RowsMarkedBeforeTheCleanUpHoldNoKeyAndKeepTheirMark) {
  // Client 5 was deleted by a user; the live client 5 is no duplicate of it.
  table("cli", {{{"codi", n(5)}, {"dcod", n(1)}}, {{"codi", n(5)}, {"dcod", n(2)}}}, {1});
  ASSERT_TRUE(clean("cli"));
  EXPECT_TRUE(browses.empty());
  EXPECT_TRUE(questions().empty());
  EXPECT_EQ(dump("cli", {"codi"}), (std::vector<std::string>{"*5", "5"}));

  // Cancel takes back the clean-up's marks only.
  table("surub", {{{"artnr", n(5)}}, {{"artnr", n(6)}}, {{"artnr", n(5)}}, {{"artnr", n(5)}}}, {2});
  // The only answer queued so far, as the clean-up of cli before it had nothing to ask.
  messages.answer(lib::kCancel);
  ASSERT_TRUE(clean("surub", true));
  // The browses are not cleared within this test, so the latest one is looked at. Row 1 is the
  // first with artnr 5, which leaves 3 and 4 to be shown; row 2 was marked beforehand and keeps
  // its star after Cancel.
  EXPECT_EQ(browses.back().rows, (std::vector<std::string>{"3", "4"}));
  EXPECT_EQ(dump("surub", {"artnr"}), (std::vector<std::string>{"5", "*6", "5", "5"}));

  // A deleted first row of a key does not make the live ones go.
  table("lopa", {{{"lp", n(1)}}, {{"lp", n(1)}}, {{"lp", n(1)}}}, {1});
  messages.answer(lib::kOk);
  ASSERT_TRUE(clean("lopa"));
  // Row 1 is marked, so the count is 2 and not 3, and row 2 becomes the one to keep. The pack
  // after OK takes rows 1 and 3, which leaves a single row.
  EXPECT_EQ(browses.back().rows, (std::vector<std::string>{"2:2", "3:2"}));
  EXPECT_EQ(dump("lopa", {"lp"}), std::vector<std::string>{"1"});
}

// Checks the list of tables and a full run. The fastener switch adds certific and surub between
// fisdoc and grdic, at the places 7 and 8 counted from 0, and raises the number from 11 to 13.
TEST_F(VerificareDateTest, TheRunCleansEveryTableInOrderAndAsksNothingOfCleanTables) {
  EXPECT_EQ(cleanup_tables(false),
            (std::vector<std::string>{"pcontact", "delegat", "lopa", "notes", "kstoc", "fismat",
                                      "fisdoc", "grdic", "cli", "ctrana", "doc"}));
  EXPECT_EQ(cleanup_tables(true).size(), 13u);
  EXPECT_EQ(cleanup_tables(true)[7], "certific");
  EXPECT_EQ(cleanup_tables(true)[8], "surub");
  // Every table has to exist, even without rows, because a missing one stops the run. Then two are
  // filled: grdic with different codes, which must pass in silence, and surub with one duplicate.
  for (const std::string& t : cleanup_tables(true)) table(t, {});
  table("grdic", {{{"cod", n(1)}}, {{"cod", n(2)}}});
  table("surub", {{{"artnr", n(1)}}, {{"artnr", n(1)}}});
  // One answer is enough for all thirteen tables, since surub alone has something to ask.
  messages.answer(lib::kOk);
  ASSERT_TRUE(verificare_date(env(true)));
  EXPECT_EQ(titles(), std::vector<std::string>{"Surub: duble "});
  EXPECT_EQ(dump("surub", {"artnr"}), std::vector<std::string>{"1"});
  ASSERT_FALSE(messages.shown().empty());
  // The status text must come before any other message and be gone from the status line at the
  // end.
  EXPECT_EQ(messages.shown().front().text, "verificare date..");
  EXPECT_EQ(messages.status_line(), "");
  // No table may remain open in the caller's session after the run.
  EXPECT_TRUE(session.aused().empty());
}

// Checks the two ways a table can fail to open, by a missing file and by a second session that
// holds it. In both the error must name the file.
TEST_F(VerificareDateTest, AMissingOrHeldTableStopsTheRunNamingItAndKeepsWhatWasCleaned) {
  for (const std::string& t : cleanup_tables(false)) table(t, {});
  table("kstoc", {{{"artnr", n(1)}, {"stoc", n(0)}}});
  // fismat comes right after kstoc in the order, so the run has already removed the zero stock
  // when it stops.
  std::filesystem::remove(path("fismat"));
  const rt::Status missing = verificare_date(env());
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().message.find("fismat.dbf"), std::string::npos);
  EXPECT_TRUE(dump("kstoc", {"artnr"}).empty()) << "the tables before it stay cleaned";
  EXPECT_NE(messages.texts("ww").back().find("fismat.dbf"), std::string::npos);

  // Puts the missing table back, so that the next run can stop only because of lopa.
  table("fismat", {});
  rt::Session other;
  rt::UseOptions shared;
  // Even a shared opening by another session is enough to stop the run, since the clean-up needs
  // the table for itself.
  shared.mode = rt::dbf::OpenMode::Shared;
  ASSERT_TRUE(other.use(path("lopa"), shared));
  const rt::Status held = verificare_date(env());
  ASSERT_FALSE(held);
  EXPECT_NE(held.error().message.find("lopa.dbf"), std::string::npos);

  // tran is a table of the data folder, but no clean-up belongs to it, so its name is refused like
  // an unknown one.
  EXPECT_FALSE(cleanup_table(env(), "tran"));
}

}  // namespace
}  // namespace sql

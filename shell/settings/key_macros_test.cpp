/*
 * Tests the macro and VAT functions first on rows in memory, then through real tables in a
 * temporary folder. The in-memory tests compare derived expressions with fixed texts, evaluate
 * some of them on a sample record, and go through the lot rules case by case. The table tests
 * create the file in one session and read it in another, which shows that the results come from
 * the disk and that the readers close what they open.
 */
#include "shell/settings/key_macros.h"

#include <gtest/gtest.h>

#include "runtime/expr/expression.h"
#include "runtime/expr/test_resolver.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

using rt::Value;

// A station copy of gprog as installations hold it.
std::vector<MacroRow> fixture_gprog() {
  // The stock keys start without the lot, so switching it on must change them. The last row holds
  // lotnr, which must not be taken for the lot.
  return {{"&k", "gest+artnr+STR(pret,14,4)"},
          {"&mk", "m.gest+m.artnr+STR(m.pret,14,4)"},
          {"&nk", "alp"},
          {"&tk", "fetr+fldo+STR(nrdo,7)"},
          {"&tmk", "m.fetr+m.fldo+STR(m.nrdo,7)"},
          {"&tnk", "ffn"},
          {"&k1", "gest+artnr+lotnr"}};
}

TEST(KeyMacros, DerivedMacrosFromTheFixture) {
  std::vector<MacroRow> rows = fixture_gprog();
  // Without a lot switch the expressions pass through as they are, so the golden texts show the
  // derivation alone.
  const KeyMacros m = build_key_macros(rows, std::nullopt);
  const std::vector<std::pair<std::string, std::string>> golden = {
      {"k", "gest+artnr+STR(pret,14,4)"},
      {"tnk", "ffn"},
      {"tk_pl", "fetr+flpl+STR(nrpl,7)"},
      {"tmk_pl", "m.fetr+m.flpl+STR(m.nrpl,7)"},
      {"tnk_pl", "ffnpl"},
      {"tk_", "ft+fd+STR(nd,7)"},
      {"tmk_", "m.ft+m.fd+STR(m.nd,7)"},
      {"tnk_", "ffn_"},
      {"tkpl_", "ft+flpl+STR(nrpl,7)"},
      {"tmkpl_", "m.ft+m.flpl+STR(m.nrpl,7)"},
      {"tnkpl_", "ffnpl_"}};
  for (const auto& [name, expr] : golden) EXPECT_EQ(m.get(name), expr) << name;

  // The derived keys evaluate on a header record.
  rt::test::MapResolver r;
  r.current = "fisdoc";
  // Every field has its own value, so a macro that kept a wrong field name would give a visibly
  // different key.
  r.areas["fisdoc"] = {{"fetr", Value::character("va")},
                       {"fldo", Value::character("FA")},
                       {"nrdo", Value::numeric(rt::Decimal(1234))},
                       {"ft", Value::character("cc")},
                       {"fd", Value::character("CD")},
                       {"nd", Value::numeric(rt::Decimal(77))},
                       {"flpl", Value::character("CH")},
                       {"nrpl", Value::numeric(rt::Decimal(5))}};
  // STR(...,7) pads the number on the left to seven characters: 1234 takes three blanks and 77
  // takes five.
  const std::vector<std::pair<std::string, std::string>> keys = {{"tk", "vaFA   1234"},
                                                                 {"tk_", "ccCD     77"},
                                                                 {"tk_pl", "vaCH      5"},
                                                                 {"tkpl_", "ccCH      5"}};
  for (const auto& [name, key] : keys) {
    auto e = rt::Expression::compile(m.get(name));
    ASSERT_TRUE(e) << name;
    auto v = e->eval(r, {});
    ASSERT_TRUE(v) << v.error().message;
    EXPECT_EQ(v->text(), key) << name;
  }
}

TEST(KeyMacros, LotAdjustment) {
  // The last member is the expression expected after the adjustment.
  struct Row {
    const char* makro;
    const char* expr;
    bool islot;
    const char* expected;
  };
  const Row rows[] = {
      {"&k", "gest+artnr", true, "gest+artnr+lot"},
      {"&mk", "m.gest+m.artnr", true, "m.gest+m.artnr+m.lot"},
      {"&k", "gest+artnr+lot", true, "gest+artnr+lot"},
      {"&k", "gest+artnr+lot", false, "gest+artnr"},
      {"&mk", "m.gest+m.artnr+m.lot", false, "m.gest+m.artnr"},
      {"&k", "gest+artnr", false, "gest+artnr"},
      // A field whose name only begins with lot is not the lot.
      {"&k", "gest+lotnr", true, "gest+lotnr+lot"},
      {"&k", "gest+lotnr", false, "gest+lotnr"},
      {"&k", "gest+LOT+pret", false, "gest+pret"},
      {"&k1", "gest+artnr", true, "gest+artnr"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(lot_adjusted(r.makro, r.expr, r.islot), r.expected) << r.makro << " " << r.expr;
  EXPECT_TRUE(mentions_lot("m.lot"));
  // Neither name is the lot: lotwi goes on after it, and plot has a letter before it.
  EXPECT_FALSE(mentions_lot("m.lotwi+plot"));
}

TEST(KeyMacros, GprogFolder) {
  // The current folder is not the firm folder, so its parent is expected.
  EXPECT_EQ(gprog_folder("/st/firma/03", "/data/firma"), "/st/firma");
  // The trailing separator must not make the two folders differ, and the result is the second
  // argument as given.
  EXPECT_EQ(gprog_folder("/data/firma/", "/data/firma"), "/data/firma");
}

class GprogTableTest : public tst::TempDirTest {};

TEST_F(GprogTableTest, ReadsTheStationCopyAndWritesTheLotBack) {
  const std::string path = file("gprog.dbf");
  {
    // This session ends with the block and closes its tables, so the calls below have to open the
    // file themselves.
    rt::Session s;
    auto a = s.create_table(path, {{"makro", 'C', 10}, {"expr", 'C', 80}});
    ASSERT_TRUE(a);
    for (const MacroRow& r : fixture_gprog())
      ASSERT_TRUE(s.insert_into(
          "gprog", {{"makro", Value::character(r.makro)}, {"expr", Value::character(r.expr)}}));
    s.close_all();
  }
  rt::Session s;
  // The switch is on and the fixture has no lot, so both stock keys gain it and the rows are
  // rewritten.
  auto m = gprogt(s, path, true);
  ASSERT_TRUE(m) << m.error().message;
  EXPECT_EQ(m->get("k"), "gest+artnr+STR(pret,14,4)+lot");
  EXPECT_EQ(m->get("mk"), "m.gest+m.artnr+STR(m.pret,14,4)+m.lot");
  // The table was not open before the call, so it must not be open after it.
  EXPECT_FALSE(s.used("gprog"));

  auto again = gprogt(s, path, std::nullopt);  // the copy kept the lot
  ASSERT_TRUE(again);
  EXPECT_EQ(again->get("k"), "gest+artnr+STR(pret,14,4)+lot");
  // Switching off takes back what the first call wrote, which leaves the expression of the
  // fixture.
  auto off = gprogt(s, path, false);
  ASSERT_TRUE(off);
  EXPECT_EQ(off->get("mk"), "m.gest+m.artnr+STR(m.pret,14,4)");

  // A table that cannot be opened comes back as an error result.
  auto missing = gprogt(s, file("nope.dbf"), true);
  EXPECT_FALSE(missing);
}

TEST_F(GprogTableTest, VatRatesFromTheTable) {
  const std::string path = file("tvaini.dbf");
  {
    rt::Session s;
    ASSERT_TRUE(s.create_table(path, {{"nume", 'C', 10}, {"valoare", 'N', 2}}));
    // Six rows but four distinct rates, since 19 and 9 occur twice. Zero is a rate like the others
    // and must appear in the list.
    const std::pair<const char*, int> rows[] = {{"ktva", 19}, {"ntva", 9},  {"ntva1", 19},
                                                {"ktva0", 5}, {"ntva0", 0}, {"ktva3", 9}};
    for (const auto& [n, v] : rows)
      ASSERT_TRUE(s.insert_into(
          "tvaini", {{"nume", Value::character(n)}, {"valoare", Value::numeric(rt::Decimal(v))}}));
    s.close_all();
  }
  rt::Session s;
  auto r = tvaini_read(s, path);
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(r->get("ntva1"), rt::Decimal(19));
  EXPECT_EQ(r->get("ktva0"), rt::Decimal(5));
  // Sorted by number, with one-digit rates padded on the left to two characters.
  EXPECT_EQ(r->atva1, (std::vector<std::string>{" 0", " 5", " 9", "19"}));
  ASSERT_EQ(r->atva.size(), 4u);
  EXPECT_EQ(r->atva.front(), rt::Decimal(0));
  EXPECT_FALSE(s.used("tvaini"));
}

}  // namespace
}  // namespace shell

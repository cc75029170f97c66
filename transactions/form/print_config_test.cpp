// The report names and print options the engine reads from the print configuration.
#include "transactions/form/print_config.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"
#include "transactions/line_writer/test_firm.h"

namespace trans {
namespace {

using rt::Value;

// Gives each test a fresh `confdrs` table in a temporary directory, opened under the alias that
// `PrintConfig` uses by default.
class PrintConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string dp = dir.path().string();
    const auto p = test::local_profile();
    ASSERT_TRUE(sql::create_local_table(session, sql::test::table("confdrs"), p,
                                        sql::test::macros_for(p), dp));
    // Closes what is open in the session, so the table is opened anew below under the alias the
    // lookup expects.
    session.close_all();
    rt::UseOptions o;
    o.alias = "confdrs";
    o.in = 0;
    ASSERT_TRUE(session.use(test::table_path(dp, "confdrs"), o));
    // The rows differ where the rules branch: capitals against small letters, two types for "FA",
    // formats 0, 1 and 2, and a `pp` with blanks on both sides to show the trimming.
    struct Row {
      const char *fldo, *tipd, *rfile, *pp;
      int format;
      bool contract;
    } rows[] = {{"FA", " ", "lisfvx", " bldc ", 1, true},
                {"fa", " ", "lisfvm", "", 1, false},
                {"AV", "a", "lisav_1", "", 2, false},
                {"FA", "b", "lisfvm", "", 0, false}};
    for (const Row& r : rows) {
      ASSERT_TRUE(session.insert_into("confdrs", {{"fldo", Value::character(r.fldo)},
                                                  {"tipd", Value::character(r.tipd)},
                                                  {"rfile", Value::character(r.rfile)},
                                                  {"pp", Value::character(r.pp)},
                                                  {"format", Value::numeric(r.format)},
                                                  {"contract", Value::logical(r.contract)},
                                                  {"duplex", Value::logical(false)}}));
    }
  }

  // Order matters: members are destroyed in reverse, so the session goes before the directory
  // holding its table, and `config`, which keeps a reference to the session, goes before both.
  tst::TempDir dir;
  rt::Session session;
  PrintConfig config{session};
};

TEST_F(PrintConfigTest, ReportNamesByFormTypeAndFormat) {
  struct Case {
    const char *fldo, *tipd;
    bool raw;
    const char* repof;
    int format;
  } cases[] = {
      {"FA", "", false, "lisfv_1", 1},  // an invoice's own report becomes lisfv
      {"FA", "", true, "lisfvx_1", 1},  // raw: the row's file
      {"fa", "", false, "lisfvm", 1},   // a proforma keeps lisfvm; no "_1" for small letters
      {"AV", "a", false, "lisav", 2},   // "_1" removed when the format is not 1
      {"FA", "b", false, "lisfvm", 0},
      {"CF", "", false, "", 7},  // no row: empty, the other values as they were
  };
  for (const Case& c : cases) {
    // 7 occurs in no row, so seeing it in the result proves that the value came from `current`;
    // with a row found, the row's format replaces it.
    ReportForm current;
    current.format = 7;
    auto r = config.SETREPOF(c.fldo, c.tipd, c.raw, current);
    // ASSERT ends the test here on an error, before `r` is dereferenced.
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(r->repof, c.repof) << c.fldo << c.tipd;
    EXPECT_EQ(r->format, c.format) << c.fldo << c.tipd;
  }
  EXPECT_TRUE(config.SETREPOF("FA", "")->contract);
  // With `windowed` false the name comes back unchanged; the fixture's `config` would give
  // "lisfv_1" for the same arguments.
  PrintConfig text_screens{session, "confdrs", false};
  EXPECT_EQ(text_screens.REPOF1("lisfv", "FA", 1), "lisfv");
}

// An empty result has two sources: the "AV" row exists with a blank `pp`, while "XX" has no row at
// all. Neither counts as an error.
TEST_F(PrintConfigTest, PrintOptionTrimmedOrEmpty) {
  EXPECT_EQ(*config.rdrepopp("FA", " "), "bldc");
  EXPECT_EQ(*config.rdrepopp("AV", "a"), "");
  EXPECT_EQ(*config.rdrepopp("XX", ""), "");
}

}  // namespace
}  // namespace trans

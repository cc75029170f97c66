// The manual lot mode's work table: each article once, its quantity growing as lines are
// typed, dout asked to split again, and the mode switched on and off.
#include "transactions/auto_docs/traut_lines.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace trans {
namespace {

using rt::Value;

// Stands in for dout by writing down what it is asked, in order, so a test can compare the whole
// sequence. An act equal to `refuse` is still recorded but answers with ok false, which is how the
// tests make a step fail.
class FakeDout : public Dout {
 public:
  AutoResult run(std::string_view act, std::string_view structure) override {
    calls.push_back(std::string(act) + (structure.empty() ? "" : " " + std::string(structure)));
    AutoResult r;
    r.ok = act != refuse;
    return r;
  }
  void save_layout() override { calls.emplace_back("save_layout"); }
  void close_environments() override { calls.emplace_back("close_environments"); }
  void hide() override { calls.emplace_back("hide"); }
  std::vector<std::string> calls;
  std::string refuse;
};

// Each test starts with an empty traut that has all the optional fields as well as cantit, so both
// the append and the add-up path of traut_add write everything they can.
class TrautLinesTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    auto w = session.create_table(file("traut.dbf"),
                                  {{"det", 'L', 1, 0},
                                   {"denumire", 'C', 100, 0},
                                   {"pftva", 'N', 13, 4},
                                   {"cant", 'N', 10, 3},
                                   {"artnr", 'N', 8, 0},
                                   {"tva", 'N', 2, 0},
                                   {"cantit", 'C', 10, 0}},
                                  "traut");
    ASSERT_TRUE(w) << w.error().message;
  }
  // The line is reset first so that nothing from an earlier call carries over. A failed ASSERT
  // here leaves only this helper, not the test that called it.
  void typed(int artnr, const char* cant, const char* dema = "BERE") {
    state.line = Line{};
    state.line.artnr = artnr;
    state.line.cant = *rt::Decimal::parse(cant);
    state.line.dema = dema;
    state.line.pftva = 5;
    state.line.tva = 19;
    ASSERT_TRUE(traut_add(session, state, dout));
  }
  // Deleted records are listed too, with "*" in front, and the walk leaves the work area on
  // another record. That is why the tests call go(1) again before they delete.
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    rt::WorkArea* w = session.area("traut");
    for (uint32_t r = 1; r <= w->reccount(); ++r) {
      EXPECT_TRUE(w->go(r));
      out.push_back((w->deleted() ? "*" : "") + w->value("artnr")->number().to_string() + " " +
                    w->value("cant")->number().to_string(3) + " [" + w->value("cantit")->text() +
                    "] " + lib_trim(w->value("denumire")->text()));
    }
    return out;
  }
  // denumire is 100 characters wide, so its trailing blanks are cut to let short names match.
  static std::string lib_trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  rt::Session session;
  State state;
  FakeDout dout;
};

// Article 10 comes in as 2 and then 3, so its first row ends at 5.000, while 20 keeps its own row.
// Each typed line asks dout for "detalii" once.
TEST_F(TrautLinesTest, EachArticleIsHeldOnceAndItsQuantityGrows) {
  typed(10, "2");
  typed(20, "1.5", "APA");
  typed(10, "3");
  EXPECT_EQ(rows(),
            (std::vector<std::string>{"10 5.000 [     5.000] BERE", "20 1.500 [     1.500] APA"}));
  EXPECT_EQ(dout.calls, (std::vector<std::string>{"detalii", "detalii", "detalii"}));
  // A deleted row of the article does not take the quantity: a new row does.
  ASSERT_TRUE(session.area("traut")->go(1));
  ASSERT_TRUE(session.area("traut")->delete_records());
  typed(10, "1");
  EXPECT_EQ(rows().back(), "10 1.000 [     1.000] BERE");
  // Three records: the deleted 10, the 20 and the new 10. The old one is only marked, not removed.
  EXPECT_EQ(rows().size(), 3u);
}

// The failed find returns before dout.run is reached, so the call list stays empty.
TEST_F(TrautLinesTest, WithoutTheWorkTableNothingIsAddedAndDoutIsNotAsked) {
  ASSERT_TRUE(session.close("traut"));
  state.line.artnr = 10;
  EXPECT_FALSE(traut_add(session, state, dout));
  EXPECT_TRUE(dout.calls.empty());
}

TEST_F(TrautLinesTest, TheModeStartsWithTheStructureAndStopsByClosingTheWorkTables) {
  dout.mkcout = true;
  EXPECT_TRUE(cout_add(session, dout, true, "det L, denumire C(100)").ok);
  EXPECT_EQ(dout.calls, (std::vector<std::string>{"ini det L, denumire C(100)", "detalii"}));
  dout.calls.clear();
  dout.refuse = "ini";
  EXPECT_FALSE(cout_add(session, dout, true, "x").ok);
  EXPECT_EQ(dout.calls, (std::vector<std::string>{"ini x"})) << "no details after a failed start";
  dout.calls.clear();
  // Leaves one deleted and one live record, so the count after the switch-off shows whether pack
  // ran.
  typed(10, "2");
  ASSERT_TRUE(session.area("traut")->go(1));
  ASSERT_TRUE(session.area("traut")->delete_records());
  typed(20, "1");
  dout.calls.clear();
  EXPECT_TRUE(cout_add(session, dout, false, "").ok);
  EXPECT_EQ(dout.calls, (std::vector<std::string>{"save_layout", "close_environments", "hide"}));
  EXPECT_FALSE(dout.mkcout);
  EXPECT_FALSE(session.used("traut"));
  // A second session opens the file itself, so the count comes from what was left on disk.
  rt::Session again;
  ASSERT_TRUE(again.use(file("traut.dbf")));
  EXPECT_EQ(again.area("traut")->reccount(), 1u) << "the deleted row was packed away";
}

// Going on with the lines an earlier entry left: no "ini" (which would empty traut), only the
// details over the rows as they are.
TEST_F(TrautLinesTest, GoingOnWithTheLinesLeftSkipsIniAndKeepsThem) {
  typed(10, "2");
  dout.calls.clear();
  EXPECT_TRUE(cout_add(session, dout, true, "det L", "traut", true).ok);
  EXPECT_EQ(dout.calls, (std::vector<std::string>{"detalii"}));
  EXPECT_EQ(rows(), (std::vector<std::string>{"10 2.000 [     2.000] BERE"}));
  dout.calls.clear();
  // With "ini" skipped, the answer of "detalii" is the only one, and cout_add returns it
  // unchanged.
  dout.refuse = "detalii";
  EXPECT_FALSE(cout_add(session, dout, true, "det L", "traut", true).ok)
      << "details that cannot be shown stop the mode";
}

}  // namespace
}  // namespace trans

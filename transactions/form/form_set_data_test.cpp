#include "transactions/form/form_set_data.h"

#include <gtest/gtest.h>

#include <fstream>

#include "runtime/dbf/table.h"
#include "testing/temp_dir.h"

namespace trans {
namespace {

TEST(Setdatas, UnbindsPrivateSessionsOtherThanTheTargetAndGivesGridsTheirSources) {
  const std::vector<SetdatasMember> members = {
      {"form1", 0, {{"grd1", "", "lopa", "select 1"}, {"grd2", "tran", "x", "y"}}},
      {"frmgkcl", 2, {{"grd1", "", "", "select * from clienti"}}},
      {"frmgklp", 3, {{"grd1", "  ", "", "   "}}},
      {"frmgkle", 1, {}},
  };
  struct Case {
    int target;
    std::vector<std::string> unbind;
    std::vector<std::pair<std::string, std::string>> sources;
  };
  const std::vector<Case> cases = {
      // back to the shared environment: every private one other than 1 is unbound, grids
      // without a source get the lookup source first, the query text when there is none,
      // nothing when both are blank
      {1, {"frmgkcl", "frmgklp"}, {{"grd1", "lopa"}, {"grd1", "select * from clienti"}}},
      // to a private one: the others are unbound, no grid is given a source
      {2, {"frmgklp", "frmgkle"}, {}},
      {3, {"frmgkcl", "frmgkle"}, {}},
  };
  for (const Case& c : cases) {
    const SetdatasPlan plan = setdatas(members, c.target);
    EXPECT_EQ(plan.unbind, c.unbind) << c.target;
    EXPECT_EQ(plan.sources, c.sources) << c.target;
    EXPECT_EQ(plan.cdsid, c.target);
  }
}

class Ainkeys : public ::testing::Test {
 protected:
  std::string root() const { return dir.path().string(); }
  // The key table under `file` with the rows (character, lower, upper, extra); the row at
  // `deleted` (1-based, 0: none) marked deleted.
  void make(const std::string& file, const std::vector<std::vector<std::string>>& rows,
            uint32_t deleted = 0, int fields = 5) {
    std::vector<rt::dbf::FieldSpec> spec = {
        {"CHR", 'C', 3}, {"LCOD", 'C', 5}, {"UCOD", 'C', 5}, {"ALT", 'C', 5}, {"CTRL", 'C', 5}};
    spec.resize(static_cast<size_t>(fields));
    auto t = rt::dbf::Table::create(root() + "/" + file, spec);
    ASSERT_TRUE(t) << t.error().message;
    for (const auto& r : rows) {
      rt::dbf::Record rec = (*t)->blank();
      for (size_t i = 0; i < r.size() && i < spec.size(); ++i)
        ASSERT_TRUE((*t)->set(rec, i, rt::Value::character(r[i])));
      ASSERT_TRUE((*t)->append(rec));
    }
    if (deleted) {
      ASSERT_TRUE((*t)->set_deleted(deleted, true));
    }
  }
  tst::TempDir dir;
  rt::Session session;
};

TEST_F(Ainkeys, ReadsTheFirstThreeFieldsOfLiveRowsTrimmed) {
  ASSERT_NO_FATAL_FAILURE(make(
      "inkey values.dbf", {{"a", " 97", "65 ", "x"}, {"b", "98", "66"}, {" ;", "59", "58"}}, 2));
  const int before = session.selected();
  auto rows = load_ainkeys(session, root());
  ASSERT_TRUE(rows) << rows.error().message;
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0].character, "a");
  EXPECT_EQ((*rows)[0].lower_code, "97");
  EXPECT_EQ((*rows)[0].upper_code, "65");
  EXPECT_EQ((*rows)[1].character, ";");
  EXPECT_EQ((*rows)[1].upper_code, "58");
  // the table is not left open and the caller's area stays selected
  EXPECT_EQ(session.area("ainkeys_"), nullptr);
  EXPECT_EQ(session.selected(), before);
}

TEST_F(Ainkeys, FindsTheTableSpelledInCapitals) {
  ASSERT_NO_FATAL_FAILURE(make("INKEY VALUES.DBF", {{"z", "122", "90"}}));
  auto rows = load_ainkeys(session, root());
  ASSERT_TRUE(rows) << rows.error().message;
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ((*rows)[0].lower_code, "122");
}

TEST_F(Ainkeys, NoTableGivesNoRowsAndADamagedOneNamesItsFile) {
  auto none = load_ainkeys(session, root());
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());

  std::ofstream(root() + "/inkey values.dbf") << "not a table";
  auto bad = load_ainkeys(session, root());
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().message.find("inkey values.dbf"), std::string::npos) << bad.error().message;
}

TEST_F(Ainkeys, ATableOfFewerThanThreeFieldsIsAnError) {
  ASSERT_NO_FATAL_FAILURE(make("inkey values.dbf", {{"a", "97"}}, 0, 2));
  auto rows = load_ainkeys(session, root());
  ASSERT_FALSE(rows);
  EXPECT_NE(rows.error().message.find("inkey values.dbf"), std::string::npos);
  EXPECT_EQ(session.area("ainkeys_"), nullptr);
}

}  // namespace
}  // namespace trans

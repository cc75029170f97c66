/*
 * Checks DbFields in two ways: a list of names and pages against the chosen file and fields, with
 * no table open, and real work areas for copying and writing back. The row tests share a file
 * tran_rx opened under the alias tran, which an object of an rx page accepts and one of an fc page
 * refuses.
 */
#include "shell/helpers/dbfields.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace shell {
namespace {

// An empty list gives an empty string, so each expected field list can be one literal that also
// fixes the order.
std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& x : v) s += (s.empty() ? "" : ",") + x;
  return s;
}

TEST(DbFields, TheFieldsFollowTheKindOfThePageAndTheColumnsTheTablesHave) {
  struct Case {
    const char* name;
    const char* page;
    // What has_column answers to every question in that case. With true, the header on the rx page
    // still gets no datamodif.
    bool columns;
    const char* db;
    const char* fields;
  } cases[] = {
      {"fisdoc", "frmgtrva", true, "fisdoc", "datamodif"},
      {"fisdoc", "frmgtrva", false, "fisdoc", ""},
      {"tran", "frmgtrva", true, "tran", "user"},
      {"fisdoc", "frmgtrrx", true, "fisdoc", "dvta,dcurs"},
      {"fisdrx", "frmgtrrx", true, "fisdrx", "txvam,tsport,txserv,ovrin,total"},
      {"tran", "frmgtrrx", true, "tran_rx", "pret,user"},
      {"tran", "frmgtrrx", false, "tran_rx", "pret"},
      {"fdfc", "frmgtrfc", true, "fdfc", "clivr,cert"},
      {"tran", "FRMGTRFC", true, "ftran", "tlivr1,tlivr,descr,pret,user"},
  };
  for (const Case& c : cases) {
    DbFields d(c.name, c.page, [&](std::string_view, std::string_view) { return c.columns; });
    EXPECT_EQ(d.db(), c.db) << c.name << c.page;
    EXPECT_EQ(joined(d.fieldlist()), c.fields) << c.name << c.page;
  }
}

class DbFieldsRows : public tst::TempDirTest {
 protected:
  void SetUp() override {
    auto t = session.create_table(file("tran_rx.dbf"),
                                  {{"pret", 'N', 10, 2}, {"user", 'C', 10}, {"cant", 'N', 5}});
    ASSERT_TRUE(t);
    ASSERT_TRUE(session.insert_into("tran_rx", {{"pret", rt::Value::numeric(rt::Decimal(12))},
                                                {"user", rt::Value::character("ana")}}));
    // Creating the table left it open under its own name. It is closed and opened again as tran,
    // because usable() looks for that alias and then compares the file's stem with tran_rx.
    rt::UseOptions o;
    o.alias = "tran";
    o.in = 0;
    ASSERT_TRUE(session.close("tran_rx"));
    ASSERT_TRUE(session.use(file("tran_rx.dbf"), o));
  }
  static bool all(std::string_view, std::string_view) { return true; }
  rt::Session session;
};

TEST_F(DbFieldsRows, ScattCopiesTheRowOrBlanksAndGathWritesBackWithTheUser) {
  DbFields d("tran", "frmgtrrx", all);
  std::vector<rt::Value> prices;
  d.on_pret = [&](const rt::Value& v) { prices.push_back(v); };
  auto init = d.initialize(session);
  // Two answers are checked: that no error occurred, and that a table was found and copied.
  ASSERT_TRUE(init && *init);
  EXPECT_TRUE(d.initialized());
  EXPECT_EQ(d.props().number("pret"), rt::Decimal(0));
  // The blank keeps the field's decimals: the page's box shows 0.00 and takes 1.5 as typed.
  EXPECT_EQ(d.props().number("pret").scale(), 2);
  ASSERT_TRUE(d.scatt(session, true));
  EXPECT_EQ(d.props().number("pret"), rt::Decimal(12));
  // One call came from initialize() with the blank and one from scatt() with 12.
  EXPECT_EQ(prices.size(), 2u);

  d.props().set("pret", rt::Value::numeric(rt::Decimal(15)));
  auto g = d.gath(session, "ion", rt::Date::today());
  ASSERT_TRUE(g && *g);
  rt::WorkArea* a = session.area("tran");
  EXPECT_EQ(a->value("pret")->number(), rt::Decimal(15));
  // The name comes from the argument of gath(), although the object still holds the ana copied
  // from the row. The field is ten wide, so ion is followed by seven blanks.
  EXPECT_EQ(a->value("user")->text(), "ion       ");
}

TEST_F(DbFieldsRows, AnotherTableUnderTheAliasOrNoneIsNotUsed) {
  DbFields fc("tran", "frmgtrfc", all);  // expects ftran, finds tran_rx
  auto r = fc.scatt(session, true);
  // A table that does not match is no error: the result holds false, and pret keeps the empty text
  // from the constructor.
  ASSERT_TRUE(r);
  EXPECT_FALSE(*r);
  EXPECT_EQ(fc.props().text("pret"), "");
  auto g = fc.gath(session, "ion", rt::Date::today());
  ASSERT_TRUE(g);
  EXPECT_FALSE(*g);
  // The row still has the user from SetUp, so the refused call wrote nothing.
  EXPECT_EQ(session.area("tran")->value("user")->text(), "ana       ");

  DbFields rx("fisdrx", "frmgtrrx", all);  // not open
  EXPECT_FALSE(*rx.scatt(session));
}

TEST_F(DbFieldsRows, TheHeadersChangeDateIsNeverCopiedAndTakesTodayWhenWritten) {
  ASSERT_TRUE(session.create_table(file("fisdoc.dbf"), {{"datamodif", 'D'}}));
  ASSERT_TRUE(session.insert_into("fisdoc", {{"datamodif", rt::Value::date(rt::Date::today())}}));
  DbFields d("fisdoc", "frmgtrva", all);
  ASSERT_TRUE(*d.scatt(session, true));
  EXPECT_EQ(d.props().text("datamodif"), "");
  // Taken once for both the writing and the comparison, so a change of day between them cannot
  // matter.
  const rt::Date day = rt::Date::today();
  // The row already held today's date; without blanking it, the last check would pass even if
  // gath() wrote nothing.
  ASSERT_TRUE(session.area("fisdoc")->replace({{"datamodif", rt::Value::date(rt::Date())}}));
  ASSERT_TRUE(*d.gath(session, "ion", day));
  EXPECT_EQ(session.area("fisdoc")->value("datamodif")->date(), day);
}

}  // namespace
}  // namespace shell

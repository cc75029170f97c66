/*
 * Checks the session procedures against a small client cursor and a second, empty cursor. The
 * fixture fills both for each test, and the tests look at the returned text as well as at the
 * selected area and record pointer afterwards.
 */
#include "lib/collections/session_procs.h"

#include <gtest/gtest.h>

#include "lib/collections/coll_list.h"

namespace lib {
namespace {

rt::Value C(const char* s) { return rt::Value::character(s); }

// Gives the value without its trailing blanks, since C fields come back padded to their width. An
// unreadable field gives "error", which makes the comparison fail instead of stopping the test.
// For an all-blank value find_last_not_of gives npos, and npos + 1 is 0, so everything is erased.
std::string field(rt::WorkArea& a, const char* name) {
  auto v = a.value(name);
  if (!v) return "error";
  std::string t = v->text();
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

class SessionProcsTest : public ::testing::Test {
 protected:
  SessionProcsTest() {
    auto a = s.create_cursor("cli", "cod C(5), den C(20)");
    EXPECT_TRUE(a.is_ok());
    for (auto [cod, den] : {std::pair{"1", " Ana  "}, {"2", "Bob"}, {"3", "O'Hara"}}) {
      EXPECT_TRUE(s.insert_into("cli", {{"cod", C(cod)}, {"den", C(den)}}).is_ok());
    }
    EXPECT_TRUE(s.create_cursor("other", "x N(3)").is_ok());
  }
  rt::Session s;
};

TEST_F(SessionProcsTest, Coll2aliWritesItemsKeysAndSubLists) {
  auto fields = COLL_LIST::create("cod,den", true);
  fields->name = "fields";
  auto top = COLL_LIST::create();
  (void)top->add(C("plain"), "k1");
  (void)top->add(rt::Value::numeric(5));
  (void)top->add(rt::Value::object(fields), "f");
  // Another area is selected first so that the alias check after the call can show it was
  // restored.
  ASSERT_TRUE(s.select("other").is_ok());
  ASSERT_TRUE(coll2ali(*top, s, "cdbg").is_ok());
  EXPECT_EQ(s.alias(), "OTHER");
  rt::WorkArea* a = s.area("cdbg");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->reccount(), 3u);
  ASSERT_TRUE(a->go_top().is_ok());
  EXPECT_EQ(field(*a, "item"), "plain");
  EXPECT_EQ(field(*a, "key"), "k1");
  EXPECT_EQ(field(*a, "descr"), "");
  ASSERT_TRUE(a->skip().is_ok());
  EXPECT_EQ(field(*a, "item"), "5");
  EXPECT_EQ(field(*a, "key"), "");
  ASSERT_TRUE(a->skip().is_ok());
  EXPECT_EQ(field(*a, "item"), "fields");
  EXPECT_EQ(field(*a, "key"), "f");
  EXPECT_EQ(a->value("descr")->text(), "cod\t=\tcod\r\nden\t=\tden\r\n");

  std::string browsed;
  ASSERT_TRUE(
      coll2ali(*top, s, "cdbg", "/brow", [&](std::string_view al) { browsed = al; }).is_ok());
  EXPECT_EQ(browsed, "cdbg");
  // The same cursor name was used twice: three rows, not six, show that the second call started
  // afresh.
  EXPECT_EQ(s.area("cdbg")->reccount(), 3u);
}

TEST_F(SessionProcsTest, GrconcatQuotesTrimmedValuesAndPutsThingsBack) {
  ASSERT_TRUE(s.select("cli").is_ok());
  // Record 2 is neither the first nor the last, so a pointer left behind by the scan would be
  // noticed.
  ASSERT_TRUE(s.area("cli")->go(2).is_ok());
  ASSERT_TRUE(s.select("other").is_ok());
  EXPECT_EQ(*grconcat(s, "cli", "den"), "'Ana','Bob','O'Hara'");
  EXPECT_EQ(*grconcat(s, "cli", "cod", "|", ""), "1|2|3");
  EXPECT_EQ(s.alias(), "OTHER");
  EXPECT_EQ(s.area("cli")->recno(), 2);
  ASSERT_TRUE(s.area("cli")->set_filter("cod # '2'").is_ok());
  EXPECT_EQ(*grconcat(s, "cli", "cod"), "'1','3'");
  EXPECT_FALSE(grconcat(s, "cli", "nosuch").is_ok());
  EXPECT_FALSE(grconcat(s, "nosuch", "cod").is_ok());
}

TEST_F(SessionProcsTest, IngJoinsTheFirstColumn) {
  // The values keep the padding of the C(5) field: ing does not trim, unlike grconcat.
  EXPECT_EQ(*ing(s, "select cod, den from cli where cod >= '2' order by cod"), "2    ,3    ");
  EXPECT_EQ(*ing(s, "select alltrim(den) from cli order by cod"),
            "Ana   ,Bob   ,O'Hara");  // a result column is as wide as its widest value
  EXPECT_EQ(*ing(s, "select cod from cli where cod = 'x'"), "");
  EXPECT_FALSE(ing(s, "select nosuch from cli").is_ok());
}

TEST_F(SessionProcsTest, CloseifClosesOnlyWhatIsOpen) {
  // Covers a leading comma, a doubled comma, an alias that is not open and blanks around a name.
  closeif(s, ",cli,,nosuch, other ");
  EXPECT_FALSE(s.used("cli"));
  EXPECT_FALSE(s.used("other"));
  closeif(s, "");
}

}  // namespace
}  // namespace lib

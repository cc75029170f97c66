#include "shell/helpers/translation_table.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace shell {
namespace {

class SzotarTest : public tst::TempDirTest {
 protected:
  std::string make_table() {
    const std::string path = file("szotar.dbf");
    rt::Session s;
    auto a = s.create_table(path, {{"key", 'C', 20}, {"en", 'C', 30}});
    EXPECT_TRUE(a);
    const std::pair<const char*, const char*> rows[] = {
        {"cantitate", "  Quantity "}, {"cant", "Qty"}, {"pret", "Price"}};
    for (const auto& [k, en] : rows)
      EXPECT_TRUE(s.insert_into(
          "szotar", {{"key", rt::Value::character(k)}, {"en", rt::Value::character(en)}}));
    rt::cdx::TagSpec tag;
    tag.expression = "LOWER(key)";
    tag.tag = "key";
    EXPECT_TRUE((*a)->index_on(tag));
    s.close_all();
    return path;
  }
};

TEST_F(SzotarTest, LooksUpTheLowerCaseWord) {
  const std::string path = make_table();
  rt::Session s;
  Szotar z(s, "en", path);
  EXPECT_TRUE(z.opened());
  EXPECT_EQ(z.szo("Cantitate"), "Quantity");
  EXPECT_TRUE(z.found());
  EXPECT_EQ(z.szo("Cant"), "Qty");  // exact: not the first key that begins so
  EXPECT_EQ(z.szo("Valoare"), "Valoare");
  EXPECT_FALSE(z.found());
  EXPECT_FALSE(s.settings().exact);

  z.set_lang("");
  EXPECT_FALSE(s.used("szotar"));
  EXPECT_EQ(z.szo("Cantitate"), "Cantitate");
}

TEST_F(SzotarTest, MissingTableGivesWordsUnchanged) {
  rt::Session s;
  Szotar z(s, "en", file("none.dbf"));
  EXPECT_FALSE(z.opened());
  EXPECT_EQ(z.szo("Pret"), "Pret");
}

TEST_F(SzotarTest, TableOpenBeforeStaysOpen) {
  const std::string path = make_table();
  rt::Session s;
  rt::UseOptions o;
  o.alias = "szotar";
  ASSERT_TRUE(s.use(path, o));
  {
    Szotar z(s, "en", path);
    EXPECT_EQ(z.szo("pret"), "Price");
  }
  EXPECT_TRUE(s.used("szotar"));
}

}  // namespace
}  // namespace shell

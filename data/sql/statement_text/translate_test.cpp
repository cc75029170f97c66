/*
 * Checks TRANSLATE look-ups, both the text returned and the found flag, for the mysql dictionary
 * and for another server name.
 */
#include "data/sql/statement_text/translate.h"

#include <gtest/gtest.h>

namespace sql {
namespace {

TEST(TranslateTest, LetterToServerType) {
  const char* rows[][3] = {{"C", "char", "1"},     {"n", "decimal", "1"}, {"D", "date", "1"},
                           {"T", "datetime", "1"}, {"L", "tinyint", "1"}, {"M", "text", "1"},
                           {"I", "int", "1"},      {"Y", "", "0"},        {"", "", "0"}};
  TRANSLATE t("mysql");
  for (auto& r : rows) {
    EXPECT_EQ(t.tx(r[0]), r[1]) << r[0];
    // found belongs to the latest look-up, so it is read after tx and before the next row.
    EXPECT_EQ(t.found, r[2][0] == '1') << r[0];
  }
}

TEST(TranslateTest, OtherServersHaveNoDictionary) {
  TRANSLATE t("mssql");
  EXPECT_EQ(t.tx("C"), "");
  EXPECT_FALSE(t.found);
}

}  // namespace
}  // namespace sql

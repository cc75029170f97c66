#include "runtime/odbc/parameters.h"

#include <gtest/gtest.h>

namespace rt::odbc {
namespace {

TEST(OdbcParameters, MarkersOutsideTextBecomePlaceholders) {
  struct Case {
    std::string sql;
    std::string text;
    std::vector<std::string> names;
  } cases[] = {
      {"select * from t where a = ?x", "select * from t where a = ?", {"x"}},
      {"select ?m.ccod, ?o.dat1,?codi", "select ?, ?,?", {"m.ccod", "o.dat1", "codi"}},
      {"where a=?a and b='?b' and c=\"?c\" and `?d`=1",
       "where a=? and b='?b' and c=\"?c\" and `?d`=1",
       {"a"}},
      {"where s='it''s ?no' and t=?yes", "where s='it''s ?no' and t=?", {"yes"}},
      {"where s='back\\' ?no' and t=?yes", "where s='back\\' ?no' and t=?", {"yes"}},
      {"select 1 -- ?no\n, ?yes # ?no\n/* ?no */",
       "select 1 -- ?no\n, ? # ?no\n/* ?no */",
       {"yes"}},
      {"insert into t values (?a1,?a_2)", "insert into t values (?,?)", {"a1", "a_2"}},
      {"select 2-?n", "select 2-?", {"n"}},
  };
  for (const auto& c : cases) {
    auto p = parse_parameters(c.sql);
    ASSERT_TRUE(p) << c.sql << ": " << p.error().message;
    EXPECT_EQ(p->text, c.text) << c.sql;
    EXPECT_EQ(p->names, c.names) << c.sql;
  }
}

TEST(OdbcParameters, BadTextIsRefusedWithItsPosition) {
  struct Case {
    std::string sql;
    std::string says;
  } cases[] = {
      {"select ? from t", "position 8"},
      {"select 'open", "Unterminated quoted text at position 8"},
      {"select /* open", "Unterminated comment at position 8"},
  };
  for (const auto& c : cases) {
    auto p = parse_parameters(c.sql);
    ASSERT_FALSE(p) << c.sql;
    EXPECT_EQ(p.error().number, err::kSyntax);
    EXPECT_NE(p.error().message.find(c.says), std::string::npos) << p.error().message;
    EXPECT_NE(p.error().message.find(c.sql), std::string::npos) << p.error().message;
  }
}

}  // namespace
}  // namespace rt::odbc

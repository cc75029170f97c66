#include "transactions/lines/lines_grid_dates.h"

#include <gtest/gtest.h>

namespace trans {
namespace {

TEST(LatestDocumentDate, OneBoundStatementOverTheHeadersOfTheKind) {
  std::vector<std::string> sent;
  // The lambda captures this by reference, so assigning it between calls changes the next answer
  // of the same statement.
  rt::Value answer;
  ServerStatement exec =
      [&](const std::string& sql,
          const std::vector<rt::Value>& values) -> rt::Result<rt::odbc::ExecResult> {
    // Text and bound value are joined so that one comparison covers both: " VA " has to arrive as
    // va.
    sent.push_back(sql + " | " + values.at(0).text());
    rt::odbc::ExecResult r;
    rt::odbc::ResultSet rs;
    rs.rows.push_back({answer});
    r.result_sets.push_back(rs);
    return r;
  };
  answer = rt::Value::date(*rt::Date::from_dtos("20270103"));
  auto d = latest_document_date(exec, " VA ");
  ASSERT_TRUE(d) << d.error().message;
  ASSERT_TRUE(d->has_value());
  EXPECT_EQ(d->value(), *rt::Date::from_dtos("20270103"));
  EXPECT_EQ(sent, std::vector<std::string>{"SELECT MAX(data) FROM fisdoc WHERE fetr = ?p0 | va"});
  answer = rt::Value::null();
  d = latest_document_date(exec, "va");
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->has_value()) << "a kind without documents";
}

}  // namespace
}  // namespace trans

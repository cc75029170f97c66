/*
 * Tests the chain from the local cursor "src" through the adapter "ca" to its copy "cl", all in
 * one session without a server. Rows are added to "src" between calls, so the row counts show how
 * far down the chain each call reached.
 */
#include "data/sql/cursor_adapters/cal.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "lib/messages/scripted_messages.h"

namespace sql {
namespace {

rt::Value num(int n) { return rt::Value::numeric(rt::Decimal(n)); }

class RefusingHost : public AdapterHost {
 public:
  bool ca_bcr(std::string&) override { return false; }
};

// The other adapter "ca" copies the local cursor "src" (three rows); the CAL "cl" copies "ca".
class CalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s_.create_cursor("src", "id N(5)"));
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(s_.insert_into("src", {{"id", num(i)}}));
  }
  // A closed alias counts as 0 rows, the same as an empty cursor.
  uint32_t rows(const char* alias) {
    rt::WorkArea* a = s_.area(alias);
    return a ? a->reccount() : 0;
  }
  rt::Session s_;
  lib::ScriptedMessages m_;
  Handles handles_;
  SQS sqs_{handles_, m_, {"", ""}, false, ServerKind::Native};
  SQSCSA ca_{{s_, sqs_, m_}, {.alias = "ca", .selectcmd = "select * from src"}};
  CAL cl_{s_, m_, "cl", "ca", ca_};
};

TEST_F(CalTest, FillHasTheOtherAdapterFillFirstThenCopiesItsCursor) {
  EXPECT_EQ(cl_.selectcmd, "select * from ca");
  EXPECT_TRUE(cl_.cfill());
  EXPECT_EQ(rows("ca"), 3u);
  EXPECT_EQ(rows("cl"), 3u);
  EXPECT_EQ(cl_.status, "");

  // With the copy open the other adapter fills again and the copy is re-queried.
  ASSERT_TRUE(s_.insert_into("src", {{"id", num(4)}}));
  // The alias "cl" is open now, so this call goes through crefresh(), which writes the status
  // line.
  EXPECT_TRUE(cl_.cfill());
  EXPECT_EQ(rows("ca"), 4u);
  EXPECT_EQ(rows("cl"), 4u);
  const auto ww = m_.texts("ww");
  EXPECT_NE(std::find(ww.begin(), ww.end(), "Preluare date..."), ww.end());
  EXPECT_EQ(m_.status_line(), "");
}

TEST_F(CalTest, RefreshGoesThroughTheOtherAdapterAndItsRefusalStopsIt) {
  ASSERT_TRUE(cl_.cfill());
  ASSERT_TRUE(s_.insert_into("src", {{"id", num(4)}}));
  EXPECT_TRUE(cl_.crefresh());
  EXPECT_EQ(rows("ca"), 4u);
  EXPECT_EQ(rows("cl"), 4u);

  RefusingHost no;
  ca_.hostrefs(&no);
  ASSERT_TRUE(s_.insert_into("src", {{"id", num(5)}}));
  m_.clear();
  // "src" has five rows by now; the copy staying at four shows that the refusal stopped it.
  EXPECT_FALSE(cl_.crefresh());
  EXPECT_FALSE(cl_.rezult);
  EXPECT_EQ(rows("cl"), 4u);
  EXPECT_EQ(m_.texts("msgbox").size(), 0u) << "a refusal is no error";
  // The host is a local of this test and the adapter a member of the fixture, so it is let go
  // before it is destroyed.
  ca_.hostrefs();
}

TEST_F(CalTest, AFailedCopyShowsTheError) {
  // "ca" itself fills well; only the local select from "nosuch" fails.
  CAL bad(s_, m_, "cl2", "nosuch", ca_);
  EXPECT_FALSE(bad.cfill());
  EXPECT_FALSE(s_.used("cl2"));
  EXPECT_EQ(m_.texts("msgbox").size(), 1u);
}

}  // namespace
}  // namespace sql

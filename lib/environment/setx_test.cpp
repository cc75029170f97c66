#include "lib/environment/setx.h"

#include <gtest/gtest.h>

namespace lib {
namespace {

class SetxTest : public ::testing::Test {
 protected:
  rt::Settings s_;
  ProgramSettings p_;
  SETX x_{s_, p_};
};

TEST_F(SetxTest, RestoreRefrPutsBackWhatTheLatestSetSaved) {
  p_.browse_refresh = 7;
  s_.refresh_seconds = 4;
  ASSERT_TRUE(x_.set("refr1=20;"));
  EXPECT_EQ(p_.browse_refresh, 20);
  EXPECT_EQ(s_.refresh_seconds, 4);
  ASSERT_TRUE(x_.set("refr2=3;"));
  EXPECT_EQ(p_.browse_refresh, 20);
  EXPECT_EQ(s_.refresh_seconds, 3);
  ASSERT_TRUE(x_.restore("refr"));
  EXPECT_EQ(p_.browse_refresh, 20);
  EXPECT_EQ(s_.refresh_seconds, 4);
}

TEST_F(SetxTest, TalkDateAndClockComeBackAfterTheOperation) {
  s_.date_order = rt::DateOrder::German;
  s_.mark = 0;
  ASSERT_TRUE(x_.set("talk=ON;"));
  ASSERT_TRUE(x_.set("dt=ymd-"));
  ASSERT_TRUE(x_.set("h=12"));
  EXPECT_TRUE(p_.talk);
  EXPECT_EQ(s_.date_order, rt::DateOrder::Ymd);
  EXPECT_EQ(s_.mark, '-');
  EXPECT_EQ(p_.hours, 12);
  for (const char* what : {"talk", "dt", "h"}) ASSERT_TRUE(x_.restore(what)) << what;
  EXPECT_FALSE(p_.talk);
  EXPECT_EQ(s_.date_order, rt::DateOrder::German);
  EXPECT_EQ(s_.mark, 0);
  EXPECT_EQ(p_.hours, 24);
}

TEST_F(SetxTest, AnotherDateTextOnlySaves) {
  s_.date_order = rt::DateOrder::British;
  ASSERT_TRUE(x_.set("dt=dmy."));
  EXPECT_EQ(s_.date_order, rt::DateOrder::British);
  ASSERT_TRUE(x_.setdate.has_value());
  EXPECT_EQ(*x_.setdate, rt::DateOrder::British);
}

TEST_F(SetxTest, ArgumentsThatDoNotReadChangeAndSaveNothing) {
  for (const char* what : {"talk=MAYBE;", "talk=ON", "refr1=-2;", "refr2=x;", "refr1=5;junk",
                           "h=13", "colour=red;", ""}) {
    EXPECT_FALSE(x_.set(what)) << what;
  }
  EXPECT_FALSE(p_.talk);
  EXPECT_EQ(p_.browse_refresh, 0);
  EXPECT_EQ(s_.refresh_seconds, 5);
  EXPECT_EQ(p_.hours, 24);
  EXPECT_EQ(x_.setrefr1, 10);
  EXPECT_TRUE(x_.settalk.empty());
  EXPECT_FALSE(x_.restore("colour"));
}

TEST_F(SetxTest, RestoreBeforeAnySetLeavesTheSettings) {
  p_.browse_refresh = 9;
  s_.refresh_seconds = 2;
  p_.talk = true;
  for (const char* what : {"talk", "refr", "dt", "h"}) ASSERT_TRUE(x_.restore(what)) << what;
  EXPECT_EQ(p_.browse_refresh, 9);
  EXPECT_EQ(s_.refresh_seconds, 2);
  EXPECT_TRUE(p_.talk);
}

}  // namespace
}  // namespace lib

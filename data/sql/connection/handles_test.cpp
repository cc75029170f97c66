/*
 * Checks the numbering rules of Handles: unknown numbers give empty answers or an error, failed
 * connections leave no entry, and closed numbers are not reused. The last test needs the database
 * server.
 */
#include "data/sql/connection/handles.h"

#include <gtest/gtest.h>

#include "testing/mariadb.h"

namespace sql {
namespace {

TEST(Handles, ANumberThatIsNotOpenNamesNothing) {
  Handles h;
  EXPECT_EQ(h.get(1), nullptr);
  EXPECT_FALSE(shexist(h, 0));
  EXPECT_EQ(h.connect_string(1), "");
  const rt::Status s = h.disconnect(3);
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().number, rt::err::kConnectionHandleInvalid);
  EXPECT_NE(s.error().message.find('3'), std::string::npos) << s.error().message;
  EXPECT_TRUE(h.open_handles().empty());
}

TEST(Handles, AFailedConnectionTakesNoNumber) {
  Handles h;
  // The open has to fail here, and the password given in the string must not turn up in the error
  // text.
  auto n = h.connect("DSN=nosuch_dsn;UID=u;PWD=s3cretpw");
  ASSERT_FALSE(n);
  EXPECT_EQ(n.error().message.find("s3cretpw"), std::string::npos) << n.error().message;
  EXPECT_TRUE(h.open_handles().empty());
}

TEST(MariaDbHandles, NumbersAreNeverGivenTwice) {
  tst::ScratchDatabase db;
  Handles h;
  auto a = h.connect(db.connection_string());
  auto b = h.connect(db.connection_string());
  ASSERT_TRUE(a) << a.error().message;
  ASSERT_TRUE(b) << b.error().message;
  EXPECT_EQ(*a, 1);
  EXPECT_EQ(*b, 2);
  EXPECT_EQ(h.connect_string(*a), db.connection_string());
  ASSERT_TRUE(h.disconnect(*a));
  EXPECT_FALSE(h.exists(*a));
  auto c = h.connect(db.connection_string());
  ASSERT_TRUE(c);
  // Number 1 is free again by now, yet the counter goes on from 2 to 3.
  EXPECT_EQ(*c, 3);
  EXPECT_EQ(h.open_handles(), (std::vector<int>{2, 3}));
}

}  // namespace
}  // namespace sql

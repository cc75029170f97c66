/*
 * Checks the snapshot twice on the same application and session, first with nothing set and then
 * with variables, flags and two cursors in place, so both the defaults and the values read are
 * covered.
 */
#include "transactions/transaction_objects/tr_context.h"

#include <gtest/gtest.h>

#include "shell/settings/feature_flags.h"
#include "testing/temp_dir.h"

namespace trans {
namespace {

TEST(TrContext, ReadsTheSettingsTheUserAndTheOpenTables) {
  // Declared first so that it is destroyed last and outlives the application, which is given flags
  // built on its path.
  tst::TempDir dir;
  shell::App app;
  rt::Session session;
  // Before anything is set: local tables, no flags, no optional fields.
  TrContext none = tr_context(app, nullptr, session);
  EXPECT_FALSE(none.issqs);
  EXPECT_FALSE(none.mag1);
  EXPECT_FALSE(none.tran_user);
  EXPECT_FALSE(none.fisdoc_datacreat);
  EXPECT_EQ(none.sch_vali_level, 0);

  app.set("issqs", rt::Value::logical(true));
  app.set("pvar", rt::Value::character("ia"));
  app.set("islot", rt::Value::logical(true));
  app.set("ulevel", rt::Value::numeric(rt::Decimal(3)));
  auto flags =
      std::make_unique<shell::Vzini>(shell::FirmProfile{.codart = true}, dir.path().string() + "/");
  // Must come before set_vzini, because the move leaves this pointer null.
  flags->props().set("mag1", rt::Value::logical(true));
  app.set_vzini(std::move(flags));
  ASSERT_TRUE(session.create_cursor("tran", "artnr N(8,0), user C(10)"));
  // A header whose datacreat is not a date does not count.
  ASSERT_TRUE(session.create_cursor("fisdoc", "nrdo N(7,0), datacreat C(8)"));
  // The policy is still null here; ulevel comes from the session variable set above, not from the
  // policy.
  const TrContext c = tr_context(app, nullptr, session);
  EXPECT_TRUE(c.issqs);
  EXPECT_EQ(c.pvar, "ia");
  EXPECT_TRUE(c.islot);
  EXPECT_EQ(c.ulevel, 3);
  EXPECT_TRUE(c.mag1);
  EXPECT_TRUE(c.codart);
  EXPECT_TRUE(c.tran_user);
  EXPECT_FALSE(c.fisdoc_datacreat);
}

}  // namespace
}  // namespace trans

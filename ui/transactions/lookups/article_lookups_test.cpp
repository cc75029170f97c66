/*
 * Runs frmgkde_index on real cursors: over query lookups, where the name picks the key expression,
 * and over a table lookup, where the step answers false and leaves no expression.
 */
#include "ui/transactions/lookups/article_lookups.h"

#include <gtest/gtest.h>

#include <vector>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

class ArticleLookupsTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ui::test::app();
    env.messages = &msgs;
    env.user_level = 2;
  }
  rt::Session session;
  lib::ScriptedMessages msgs;
  FormEnv env;
  grid::HostRegistry hosts;
};

// The query cursor of a characteristics lookup is ordered by its characteristics.
TEST_F(ArticleLookupsTest, TheLookupsNameChoosesTheOrderOfItsQueryCursor) {
  struct Case {
    const char* member;
    const char* key;
  };
  for (const Case& c : std::vector<Case>{{"frmgkdct", "UPPER(cath)"},
                                         {"frmgkdda", "UPPER(dema)+UPPER(cath)"},
                                         {"frmgkdbc", "codbar"}}) {
    // The cursor carries the lookup's name behind an underscore, so frmgkdct reads from _frmgkdct.
    const std::string cursor = std::string("_") + c.member;
    auto cur = session.create_cursor(cursor, "dema C(20), cath C(10), codbar C(13)");
    ASSERT_TRUE(cur) << cur.error().message;
    grid::FrmgK f(env, session, hosts, c.member);
    f.query().set_folder(dir());
    f.grsource = cursor;
    // Mode 3 makes the form a query lookup. The table test below leaves this call out, and its
    // index step answers false.
    f.set_rstype(3);
    ASSERT_EQ(f.rstype(), 3);
    ASSERT_TRUE(frmgkde_index(f, c.member)) << c.member;
    // The expression is read from the query's state, where the form's index step leaves it, so
    // this also shows that the key got through unchanged.
    EXPECT_EQ(f.query().state.ciexpr, c.key) << c.member;
    EXPECT_FALSE(frmgkde_index(f, c.member));       // indexed already
    EXPECT_TRUE(frmgkde_index(f, c.member, true));  // unless forced
    ASSERT_TRUE(session.close(cursor));
  }
}

TEST_F(ArticleLookupsTest, ALookupOverATableIsNotIndexed) {
  auto cur = session.create_cursor("_frmgkdct", "cath C(10)");
  ASSERT_TRUE(cur);
  grid::FrmgK f(env, session, hosts, "frmgkdct");
  f.query().set_folder(dir());
  f.grsource = "_frmgkdct";
  EXPECT_FALSE(frmgkde_index(f, "frmgkdct"));
  EXPECT_TRUE(f.query().state.ciexpr.empty());
}

}  // namespace
}  // namespace ui

/*
 * Checks the flow lookups from name to grid: the settings each name produces, the scanner list's
 * level condition, and the colour rule reaching the built columns. The first two tests only
 * construct forms, with no cursor open; the last creates the cursor first and shows the form,
 * since the model is looked at there.
 */
#include "ui/transactions/lookups/flow_lookup_forms.h"

#include <gtest/gtest.h>

#include <vector>

#include "lib/messages/scripted_messages.h"
#include "runtime/value/ascii.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/grid_widget/grid_model.h"

namespace ui {
namespace {

class FlowLookupFormTest : public ::testing::Test {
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

TEST_F(FlowLookupFormTest, EachFlowLookupIsTitledAndShowsItsCursorsColumns) {
  struct Case {
    const char* name;
    const char* title;
    size_t columns;
  };
  // The scanner name is in capitals to show that any case is accepted; its cursor must still be
  // `_frmgkdf5nr1`.
  for (const Case& c : std::vector<Case>{{"frmgkdfnr1", "OFERTE", 5},
                                         {"frmgkdfnr3", "L.PREG", 5},
                                         {"frmgkdf3nr2", "RECEPTII", 5},
                                         {"frmgkdf4nr1", "DRAFTS", 7},
                                         {"FRMGKDF5NR1", "MOBILSCAN", 15},
                                         {"frmgkdf6nr1", "COMENZI FURNIZOR", 9},
                                         {"frmgkdf6nr3", "REC-EXTERN", 13}}) {
    FlowLookupForm f(env, session, hosts, c.name);
    EXPECT_EQ(f.title(), c.title) << c.name;
    EXPECT_EQ(f.a.size(), c.columns) << c.name;
    EXPECT_EQ(f.grsource, "_" + rt::ascii_lower(c.name));
    // The rule must be empty for the page 6 names and filled for the others, so the test fails in
    // either direction.
    EXPECT_EQ(f.colour_rule().empty(), rt::ascii_lower(c.name).starts_with("frmgkdf6"));
    // Only the scanner list has a `msg` column, so every other column must be read-only.
    for (const auto& row : f.a.rows()) EXPECT_EQ(row.writable, row.source == "msg") << row.source;
  }
  FlowLookupForm p6(env, session, hosts, "frmgkdf6nr3");
  EXPECT_EQ(p6.hostproc, "dflowpg6");
  EXPECT_EQ(p6.keres_, 2);
  EXPECT_TRUE(p6.fullwidth);
  EXPECT_TRUE(is_flow_lookup("frmgkdf6nr2"));
  EXPECT_TRUE(is_flow_lookup("frmgkdf2nr2"));
  // The second group has numbers 1 and 2 only, so a well-formed name with 3 must be refused.
  EXPECT_FALSE(is_flow_lookup("frmgkdf2nr3"));
}

TEST_F(FlowLookupFormTest, TheScannerListHidesLevelFourUnlessExtended) {
  FlowLookupForm f(env, session, hosts, "frmgkdf5nr1");
  EXPECT_EQ(f.row_condition(), "level<4");
  // The condition is worked out at each call, so changing `extended` on an existing form takes
  // effect at once.
  f.extended = true;
  EXPECT_EQ(f.row_condition(), "");
  FlowLookupForm n(env, session, hosts, "frmgkdfnr2");
  EXPECT_EQ(n.row_condition(), "");
}

TEST_F(FlowLookupFormTest, ItsColumnsTakeTheColourRuleWhenTheGridIsBuilt) {
  // The cursor's name is the form's name with an underscore in front, the `grsource` the form will
  // look for when it is shown.
  auto cur =
      session.create_cursor("_frmgkdfnr2", "fetr C(2), fldo C(2), nrdo N(7), data D, level I");
  ASSERT_TRUE(cur) << cur.error().message;
  for (int level : {1, 3}) {
    ASSERT_TRUE(session.insert_into("_frmgkdfnr2", {{"fetr", rt::Value::character("cc")},
                                                    {"level", rt::Value::integer(level)}}));
  }
  FlowLookupForm f(env, session, hosts, "frmgkdfnr2");
  f.resize(400, 200);
  ASSERT_TRUE(ui::test::show_active(f));
  ASSERT_NE(f.model(), nullptr);
  ASSERT_GT(f.model()->columns(), 0);
  // Comparing with `colour_rule()` keeps the test independent of the rule's text; what matters is
  // that it arrived on the column.
  EXPECT_EQ(f.model()->column(0).dynamic_forecolor, f.colour_rule());
}

}  // namespace
}  // namespace ui

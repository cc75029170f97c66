/*
 * Runs the lookups on local tables and reads the rows back from the result cursor, named "_" and
 * the form's name, as in "_frmgkgp". The forms ask the fixture for their context, so a test
 * changes a filter by assigning to context_ and refreshing.
 */
#include "ui/stockreports/card_lookups/card_lookup_form.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "lists/fixture/list_firm.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/stockreports/card_lookups/card_lookup_test_support.h"

namespace stockui {
namespace {

using test::column;
using test::Texts;

// The list firm on local tables, open as the stock card opens them; the lookups offscreen.
class CardLookupFormTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    tst::TempDirTest::SetUp();
    ui::test::app();
    lists::test::write_local(lists::test::ListFirm::standard(), dir().string());
    trans::test::open_tables(session_, dir().string());
    for (const char* t : {"LPK", "grdic"}) {
      rt::UseOptions o;
      // The path keeps the table's own spelling and only the alias is lowered: LPK is opened as
      // lpk.
      o.alias = rt::ascii_lower(t);
      o.in = 0;
      ASSERT_TRUE(session_.use(trans::test::table_path(dir().string(), t), o));
    }
    env_.messages = &messages_;
    env_.user_level = 2;
  }

  std::unique_ptr<CardLookupForm> form(CardLookup lookup) {
    // The function returns a copy of context_ as it stands at each call. It holds the fixture's
    // pointer, so the form must not outlive the test.
    auto f = std::make_unique<CardLookupForm>(env_, session_, hosts_, lookup,
                                              [this] { return context_; });
    f->query().set_folder(dir());
    return f;
  }

  rt::Session session_;
  lib::ScriptedMessages messages_;
  ui::FormEnv env_;
  grid::HostRegistry hosts_;
  CardLookupContext context_;
};

TEST_F(CardLookupFormTest, EachRefreshOfTheGroupsTurnsThePlainListIntoTheCountedOneAndBack) {
  auto f = form(CardLookup::kGroups);
  // dorstype runs the query without touching `extended`, so the first list is plain and its counts
  // are 0. The first refresh sets the flag and gives 3, 1 and 5; the second clears it again.
  ASSERT_TRUE(f->dorstype());
  EXPECT_EQ(column(session_, "_frmgkgp", "count"), (Texts{"0", "0", "0"}));
  ASSERT_TRUE(f->dorefresh());
  EXPECT_EQ(column(session_, "_frmgkgp", "count"), (Texts{"3", "1", "5"}));
  ASSERT_TRUE(f->dorefresh());
  EXPECT_EQ(column(session_, "_frmgkgp", "count"), (Texts{"0", "0", "0"}));
  EXPECT_EQ(f->tba().text().toStdString(), "GRUPE");
}

TEST_F(CardLookupFormTest, WithoutTheGroupFilterTheNamesListEveryGroup) {
  // The group number alone must not filter: with group_on unset all 10 names come, although grup
  // is 1.
  context_.grup = 1;  // the first group, as the card starts
  auto f = form(CardLookup::kNames);
  ASSERT_TRUE(f->dorstype());
  EXPECT_EQ(column(session_, "_frmgkdc", "dema").size(), 10u);
  context_.group_on = true;
  context_.grup = 3;
  ASSERT_TRUE(f->dorefresh());
  // PLACA stands twice, so rows with the same name are not merged.
  EXPECT_EQ(column(session_, "_frmgkdc", "dema"),
            (Texts{"LACURI", "LAC_MAT", "PLACA", "PLACA", "VOPSEA"}));
  // The refreshed cursor has no order yet, so even the unforced call builds the index.
  EXPECT_TRUE(f->frmgk_index(false));
  EXPECT_EQ(f->index_expression(), "upper(dema)+upper(cath)");
  // Indexed already: only a forced call indexes again.
  EXPECT_FALSE(f->frmgk_index(false));
  EXPECT_TRUE(f->frmgk_index(true));
}

}  // namespace
}  // namespace stockui

/*
 * Checks the browse window over a small usersft.dbf: which rows and columns it shows, who may edit
 * ok, and what is told when the table is missing. The checks run in a callback on the open window,
 * which also closes it, and they read the very work area that the window browses.
 */
#include "ui/shell/usersft_window.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/windows/browse_window.h"

namespace ui {
namespace {

class UsersftWindowTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::app();
    auto c = session.create_table(file("usersft.dbf"), {{"name", 'C', 10},
                                                        {"cdetr", 'C', 3},
                                                        {"cdotr", 'C', 2},
                                                        {"ulevel", 'N', 1},
                                                        {"level", 'N', 1},
                                                        {"ok", 'L', 0}});
    ASSERT_TRUE(c) << c.error().message;
    const struct {
      const char* name;
      const char* cdetr;
      bool ok;
    } rows[] = {{"U3", "fa", true}, {"ADM", "fa", true}, {"U3", "nr", false}, {"U3X", "fa", true}};
    // U3X is there to show that the filter compares the whole name: a match on the beginning alone
    // would give three rows for U3 instead of two.
    for (const auto& r : rows) {
      ASSERT_TRUE((*c)->append_blank());
      ASSERT_TRUE((*c)->replace({{"name", rt::Value::character(r.name)},
                                 {"cdetr", rt::Value::character(r.cdetr)},
                                 {"ok", rt::Value::logical(r.ok)}}));
    }
    // usersft_window opens the table in the order of the tag ncc, so the table needs this index.
    rt::cdx::TagSpec tag;
    tag.expression = "name+cdetr+cdotr";
    tag.tag = "ncc";
    ASSERT_TRUE((*c)->index_on(tag));
    session.close((*c)->number());
  }

  rt::Session session;
  lib::ScriptedMessages messages;
};

TEST_F(UsersftWindowTest, ShowsOnlyTheUsersRowsAndLetsOkBeEditedByThoseAllowed) {
  // Editors of level 1 and 2 may change ok for a user of level 3; an editor of level 3 looking at
  // the same level may not.
  const struct {
    int editor;
    int shown;
    bool ok_editable;
  } cases[] = {{1, 3, true}, {2, 3, true}, {3, 3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.editor);
    bool seen = false;
    test::when_modal_opens([&](QWidget& m) {
      auto* w = dynamic_cast<grid::Wbr1*>(&m);
      ASSERT_NE(w, nullptr) << m.objectName().toStdString();
      seen = true;
      EXPECT_EQ(w->name(), "wbr_usersft");
      EXPECT_EQ(w->windowTitle().toStdString(), "[U3]: tranzactii posibile");
      // The name column is left out, since the title already names the user.
      EXPECT_EQ(w->p.fld_list, "cdetr,cdotr,ulevel,level,ok");
      // Whether ok can be edited is read from its presence in the window's valid_list.
      EXPECT_EQ(w->p.valid_list.find("ok") != std::string::npos, c.ok_editable);
      rt::WorkArea* a = session.area("usersft");
      ASSERT_NE(a, nullptr);
      int n = 0;
      // Walks the filtered area from the top, so it counts the rows that the filter lets through:
      // the two of U3 out of four.
      for (auto r = a->go_top(); r && !a->eof(); r = a->skip(1)) ++n;
      EXPECT_EQ(n, 2);
      w->renunta_click();
    });
    // The name is passed with a leading blank, yet the title and the filter come out for plain U3.
    EXPECT_TRUE(usersft_window(session, messages, dir().string(), shell::Editor{"E", c.editor},
                               " U3", c.shown));
    EXPECT_TRUE(seen);
    EXPECT_EQ(session.area("usersft"), nullptr);  // closed with the window
  }
}

TEST_F(UsersftWindowTest, AMissingTableIsToldNamingIt) {
  // The folder "none" does not exist, so the opening itself fails and no window is reached.
  EXPECT_FALSE(usersft_window(session, messages, (dir() / "none").string(),
                              shell::Editor{"ROOT", 1}, "U3", 1));
  const auto told = messages.texts("ww");
  ASSERT_FALSE(told.empty());
  EXPECT_NE(told.back().find("usersft.dbf"), std::string::npos) << told.back();
}

}  // namespace
}  // namespace ui

/*
 * Checks the browse texts by giving them to the code that consumes them: the option text goes
 * through apply_browse_options and the filter is set on a real table whose rows are then counted.
 * This catches a text that looks right but is not understood.
 */
#include "shell/users/usersft_browse.h"

#include <gtest/gtest.h>

#include "lib/browse/browse_options.h"
#include "runtime/session/session.h"
#include "shell/users/kinds_per_user.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

TEST(UsersftBrowseTest, OkIsEditableOnlyByRootOrForALowerLevelShown) {
  struct Case {
    int editor;
    int shown;
    bool editable;
  };
  const Case cases[] = {{1, 1, true},  {1, 4, true},  {2, 3, true},
                        {2, 2, false}, {2, 1, false}, {3, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.editor << " shows " << c.shown);
    // The blanks around the name must be gone from the title.
    auto b = usersft_browse(Editor{"E", c.editor}, " U3 ", c.shown);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->title, "[U3]: tranzactii posibile");
    lib::BrowseProps p;
    ASSERT_TRUE(lib::apply_browse_options(b->options, p)) << b->options;
    EXPECT_EQ(p.fld_list, "cdetr,cdotr,ulevel,level,ok");
    EXPECT_FALSE(p.fullwidth);
    EXPECT_EQ(p.valid_list.find("ok") != std::string::npos, c.editable) << p.valid_list;
  }
}

class UsersftFilterTest : public tst::TempDirTest {};

TEST_F(UsersftFilterTest, TheFilterKeepsOnlyThatUsersRowsWhateverHisNameHolds) {
  rt::Session session;
  auto t = session.create_table(file("usersft.dbf"),
                                {{"name", 'C', 20, 0}, {"cdetr", 'C', 3, 0}, {"ok", 'L', 1, 0}});
  ASSERT_TRUE(t) << t.error().message;
  // U3X begins with U3 and must not be counted with it, while U3 itself stands twice. The other
  // names force each of the three delimiters to be used.
  const char* names[] = {"U3", "A\"B", "O'X", "U3X", "A\"B'C", "U3"};
  for (const char* n : names) {
    ASSERT_TRUE((*t)->append_blank());
    ASSERT_TRUE((*t)->replace({{"name", rt::Value::character(n)}}));
  }
  const struct {
    const char* name;
    int rows;
  } cases[] = {{"U3", 2}, {"A\"B", 1}, {"O'X", 1}, {"A\"B'C", 1}, {"NOBODY", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = usersft_browse(Editor{"ROOT", 1}, c.name, 1);
    ASSERT_TRUE(b);
    ASSERT_TRUE((*t)->set_filter(b->filter)) << b->filter;
    int n = 0;
    // Walks the filtered rows; a failed move also ends the loop, and the count then falls short.
    for (auto r = (*t)->go_top(); r && !(*t)->eof(); r = (*t)->skip(1)) ++n;
    EXPECT_EQ(n, c.rows) << b->filter;
  }
  // Holds all three closing signs, so no literal is possible and no filter may be given.
  EXPECT_FALSE(usersft_browse(Editor{"ROOT", 1}, "a\"b'c]", 1));
}

}  // namespace
}  // namespace shell

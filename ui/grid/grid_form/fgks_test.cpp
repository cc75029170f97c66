/*
 * Checks that a form's data session is separate from the program's and from other forms' sessions,
 * by opening one table file in two of them and looking for the aliases in the others. It also
 * checks that a name in other letter case finds the same session.
 */
#include "ui/grid/grid_form/fgks.h"

#include <gtest/gtest.h>

#include "ui/grid/grid_widget/test_grid.h"

namespace grid {
namespace {

class FgksTest : public tst::TempDirTest {};

TEST_F(FgksTest, EachFormHasOneEmptySessionOfItsOwn) {
  EXPECT_EQ(fgks_name("FrmArt"), "frmart_ds");
  const std::string path = file("art.dbf");
  test::make_articles(path, 3);
  rt::Session program;
  rt::UseOptions shared;
  // Shared mode lets the form's session open the file while the program's session still holds it.
  shared.mode = rt::dbf::OpenMode::Shared;
  ASSERT_TRUE(program.use(path, shared));
  Fgks sessions(dir());
  EXPECT_FALSE(sessions.has("frmart"));
  rt::Session& own = sessions.session("frmart");
  EXPECT_TRUE(sessions.has("FRMART"));
  EXPECT_EQ(own.area("art"), nullptr) << "a new session holds nothing of the program's";
  // Comparing addresses proves it is the same object, not an equal one.
  EXPECT_EQ(&sessions.session("FrmArt"), &own);
  // What one form opens stays in its session.
  rt::UseOptions as_artp = shared;
  as_artp.alias = "artp";
  auto opened = own.use(path, as_artp);
  ASSERT_TRUE(opened) << opened.error().message;
  EXPECT_EQ(program.area("artp"), nullptr);
  rt::Session& other = sessions.session("frmcli");
  EXPECT_NE(&other, &own);
  EXPECT_EQ(other.area("artp"), nullptr);
  // Released, the next ask makes it empty again.
  sessions.release("frmart");
  EXPECT_FALSE(sessions.has("frmart"));
  EXPECT_EQ(sessions.session("frmart").area("artp"), nullptr);
}

}  // namespace
}  // namespace grid

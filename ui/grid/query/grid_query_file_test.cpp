/*
 * Checks the query file's exact bytes, when it is rewritten and what happens when it cannot be.
 * The write tests work in a temporary folder and read the file back in binary, since text mode
 * could change the line ends on some platforms. Scripted messages stand in for the error box, so a
 * test can see whether it was shown and with what text.
 */
#include "ui/grid/query/grid_query_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace grid {
namespace {

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(QueryFileTest, FiveLinesSeparatedByLineFeedAndCarriageReturn) {
  EXPECT_EQ(query_file_name("Frmgkcli"), "frmgkcli.qpr");
  // The statement ends in a blank and " into" adds another, so two blanks stand before "into". The
  // form name goes in as part of the cursor's name.
  EXPECT_EQ(query_file_text("select cl.cod from cli cl  where .t. ", "frmgkcli", "/prg/graf/"),
            "_screen.MouseIcon = \"/prg/graf/counter.ani\"\n\r"
            "_screen.MousePointer = 99\n\r"
            " select cl.cod from cli cl  where .t.  into cursor _frmgkcli readwr\n\r"
            "_screen.MouseIcon = \"\"\n\r"
            "_screen.MousePointer = 0");
}

class QueryFileWriteTest : public tst::TempDirTest {};

TEST_F(QueryFileWriteTest, WrittenOnlyWhenItsTextChanges) {
  lib::ScriptedMessages m;
  const auto path = dir() / "frmgk.qpr";
  const std::string first = "select cl.cod from cli cl  where .t. ";
  const std::string second = "select cl.cod from cli cl  where .t. and cl.cod=?qp_cod ";

  auto w = write_query_file(dir(), "frmgk", first, m);
  ASSERT_TRUE(w) << w.error().message;
  EXPECT_TRUE(*w);
  EXPECT_EQ(slurp(path), query_file_text(first, "frmgk"));

  // Same text: the file is not touched (an older time stays).
  const auto old = std::filesystem::last_write_time(path) - std::chrono::hours(1);
  // Setting the time back an hour makes any rewrite visible, even where file times are coarse or
  // the test runs within one tick.
  std::filesystem::last_write_time(path, old);
  // The form is in capitals this time: it must lead to the same file and the same text, so nothing
  // is written.
  w = write_query_file(dir(), "FRMGK", first, m);
  ASSERT_TRUE(w);
  EXPECT_FALSE(*w);
  EXPECT_EQ(std::filesystem::last_write_time(path), old);

  // A changed statement rewrites it.
  w = write_query_file(dir(), "frmgk", second, m);
  ASSERT_TRUE(w);
  EXPECT_TRUE(*w);
  EXPECT_EQ(slurp(path), query_file_text(second, "frmgk"));

  // A file that holds something else (cut short, edited) is rewritten.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "_screen.MouseIcon";
  // The statement is the same as in the last write, so only comparing with the file's content can
  // reveal the difference.
  w = write_query_file(dir(), "frmgk", second, m);
  ASSERT_TRUE(w);
  EXPECT_TRUE(*w);
  EXPECT_EQ(slurp(path), query_file_text(second, "frmgk"));
  // No error box may appear in any of the writes above.
  EXPECT_TRUE(m.shown().empty());
}

TEST_F(QueryFileWriteTest, UnwritableFileShowsTheErrorBoxAndFails) {
  struct Case {
    const char* name;
    std::filesystem::path folder;
  };
  // A folder standing where the file goes, and a folder that does not exist.
  std::filesystem::create_directory(dir() / "frmgk.qpr");
  // Both make the write fail without changing permissions, which a privileged user could bypass.
  // In the first case the folder is not a regular file, so it is not read and opening it for
  // writing fails.
  const Case cases[] = {{"a folder in its place", dir()}, {"no folder", dir() / "lipsa"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New for each case, so that exactly one box is expected below.
    lib::ScriptedMessages m;
    auto w = write_query_file(c.folder, "frmgk", "select 1 as x from cli cl  where .t. ", m);
    ASSERT_FALSE(w);
    EXPECT_EQ(w.error().number, rt::err::kFileAccessDenied);
    const std::string full = std::filesystem::absolute(c.folder / "frmgk.qpr").string();
    // Both the error and the box must carry the full path, which tells the user which file to look
    // at.
    EXPECT_NE(w.error().message.find(full), std::string::npos);
    ASSERT_EQ(m.shown().size(), 1u);
    EXPECT_EQ(m.shown()[0].kind, "msgbox");
    EXPECT_EQ(m.shown()[0].title, "IESIRE DIN PROGRAM");
    EXPECT_EQ(m.shown()[0].text, "Eroare de sistem la crearea fisierului \n    " + full +
                                     "\nPentru a putea continua, verificati atributele fisierului\n"
                                     "  sau puteti sa-l stergeti, programul il creaza din nou");
  }
  // The failed write must leave the folder in its place.
  EXPECT_TRUE(std::filesystem::is_directory(dir() / "frmgk.qpr"));
}

}  // namespace
}  // namespace grid

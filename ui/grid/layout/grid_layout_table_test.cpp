/*
 * Runs saving, reading and deleting against real dbf files in a temporary folder and compares the
 * rows read back as one line of text. Some tests first create a table of an older structure or
 * keep a second handle open, to stand for an earlier table or another session. One test passes the
 * saved rows on to apply_layout to cover the whole way from save to column order.
 */
#include "ui/grid/layout/grid_layout_table.h"

#include <gtest/gtest.h>

#include "runtime/dbf/table.h"
#include "testing/temp_dir.h"

namespace grid {
namespace {

// Google Test builds a new fixture for each test, so no session state carries over.
class LayoutTableTest : public tst::TempDirTest {
 protected:
  std::string userdir() const { return dir().string(); }
  // Writes each row as screen/form/field:width@position, in table order. Reading through
  // read_layout means deleted rows do not appear.
  std::string rows() {
    auto r = read_layout(session, userdir());
    EXPECT_TRUE(r) << r.error().message;
    std::string out;
    for (const SavedColumn& s : *r) {
      if (!out.empty()) out += " ";
      out += s.scxf + "/" + s.form + "/" + s.field + ":" + std::to_string(s.width) + "@" +
             std::to_string(s.corder);
    }
    return out;
  }
  rt::Session session;
};

TEST_F(LayoutTableTest, FirstSaveCreatesTheTableAndLaterSavesReplaceTheirRows) {
  // The capitals and the trailing blank check that keys are normalized: the second save, written
  // in lower case, has to find these rows rather than add two more.
  ASSERT_TRUE(save_layout(session, userdir(), "meniu", "FrmArt",
                          {{1, "Fismat.Artnr ", 50, 1}, {2, "fismat.denu", 120, 2}}));
  EXPECT_EQ(rows(), "meniu/frmart/fismat.artnr:50@1 meniu/frmart/fismat.denu:120@2");
  ASSERT_TRUE(save_layout(session, userdir(), "meniu", "frmart",
                          {{1, "fismat.artnr", 55, 2}, {2, "fismat.denu", 100, 1}}));
  EXPECT_EQ(rows(), "meniu/frmart/fismat.artnr:55@2 meniu/frmart/fismat.denu:100@1");
  // The save and the reads must have closed their area.
  EXPECT_FALSE(session.used("grdconfig_"));
  // Opened without the session, to look at the file itself rather than at what read_layout makes
  // of it.
  auto t = rt::dbf::Table::open(file("grdconfig.dbf"), rt::dbf::OpenMode::Shared);
  ASSERT_TRUE(t) << t.error().message;
  EXPECT_TRUE((*t)->field_index("corder").has_value());
  EXPECT_TRUE(std::filesystem::exists(file("grdconfig.cdx")));
}

TEST_F(LayoutTableTest, SavedLayoutComesBackOnTheNextBuild) {
  ASSERT_TRUE(save_layout(
      session, userdir(), "meniu", "frmart",
      {{1, "fismat.artnr", 50, 2}, {2, "fismat.denu", 120, 3}, {3, "fismat.pret", 90, 1}}));
  auto saved = read_layout(session, userdir());
  ASSERT_TRUE(saved);
  // Four columns are declared but three were saved, so "nou" stands for a column added to the form
  // later.
  std::vector<ColumnRow> a(4);
  const char* src[] = {"artnr", "denu", "pret", "nou"};
  for (int i = 0; i < 4; ++i) {
    a[i].alias = "fismat";
    a[i].source = src[i];
    a[i].caption = src[i];
    a[i].width = 10;
  }
  // Saved positions are artnr 2, denu 3 and pret 1, so pret comes first. The unsaved "nou" gets 3
  // + 3 + 1 = 7, comes last and keeps its declared width of 10.
  const auto out = apply_layout(a, *saved, {"frmart", "meniu"});
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].source, "pret");
  EXPECT_EQ(out[0].width, 90);
  EXPECT_EQ(out[3].source, "nou");
  EXPECT_EQ(out[3].width, 10);
}

TEST_F(LayoutTableTest, DeletingAScreensLayoutLeavesScreensWhoseNamesBeginWithIt) {
  ASSERT_TRUE(save_layout(session, userdir(), "meniu", "frmart", {{1, "a.x", 50, 1}}));
  ASSERT_TRUE(save_layout(session, userdir(), "meniu2", "frmart", {{1, "a.x", 51, 1}}));
  // A row with an empty screen name belongs to the form under any screen, so the delete below
  // removes it along with the one for "meniu".
  ASSERT_TRUE(save_layout(session, userdir(), "", "frmart", {{1, "a.x", 52, 1}}));
  ASSERT_TRUE(save_layout(session, userdir(), "meniu", "frmcli", {{1, "a.x", 53, 1}}));
  // The other case of both names checks that the comparison ignores it; "meniu2" and "frmcli" must
  // survive.
  ASSERT_TRUE(delete_layout(session, userdir(), "Meniu", "FRMART"));
  EXPECT_EQ(rows(), "meniu2/frmart/a.x:51@1 meniu/frmcli/a.x:53@1");
}

TEST_F(LayoutTableTest, AnOlderTableIsCompletedAndTheSameSaveWrites) {
  {
    // The inner block releases this handle before the save, which needs the table exclusively to
    // convert it.
    auto t = rt::dbf::Table::create(file("grdconfig.dbf"), {{"scxf", 'C', 15},
                                                            {"form", 'C', 15},
                                                            {"column", 'N', 3},
                                                            {"field", 'C', 40},
                                                            {"width", 'N', 3}});
    ASSERT_TRUE(t) << t.error().message;
  }
  // 7 + 45 = 52 characters: too long for the old C(40), within C(60). The text comes back whole
  // only if the field was widened before the write, and its position only if corder was added.
  const std::string longer = "fismat." + std::string(45, 'f');
  ASSERT_TRUE(save_layout(session, userdir(), "meniu", "frmart", {{1, longer, 70, 1}}));
  EXPECT_EQ(rows(), "meniu/frmart/" + longer + ":70@1");
}

TEST_F(LayoutTableTest, AHeldTableOfAnOlderStructureIsToldAndNothingIsWritten) {
  auto made = rt::dbf::Table::create(file("grdconfig.dbf"), {{"scxf", 'C', 15},
                                                             {"form", 'C', 15},
                                                             {"column", 'N', 3},
                                                             {"field", 'C', 40},
                                                             {"width", 'N', 3}});
  ASSERT_TRUE(made) << made.error().message;
  // Lets go of the creating handle, so the one opened next is the sole obstacle to the save.
  made->reset();
  // Another session of the user has it open.
  auto held = rt::dbf::Table::open(file("grdconfig.dbf"), rt::dbf::OpenMode::Shared);
  ASSERT_TRUE(held) << held.error().message;
  // The shared open succeeds beside the held handle; the exclusive one needed for the conversion
  // does not.
  const auto s = save_layout(session, userdir(), "meniu", "frmart", {{1, "a.x", 70, 1}});
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().message.find("nepotrivita nu s-a salvat configuratia pt meniu.frmart"),
            std::string::npos)
      << s.error().message;
  // The failed save must still have closed its area.
  EXPECT_FALSE(session.used("grdconfig_"));
  held->reset();
  // Once the handle is released, the table reads as empty: no row was appended before the failure.
  EXPECT_EQ(rows(), "");
}

TEST_F(LayoutTableTest, NoUserFolderSavesAndReadsNothing) {
  EXPECT_TRUE(save_layout(session, "", "meniu", "frmart", {{1, "a.x", 70, 1}}));
  auto r = read_layout(session, "");
  ASSERT_TRUE(r);
  // Both calls succeed without a folder, and the read gives an empty list.
  EXPECT_TRUE(r->empty());
}

}  // namespace
}  // namespace grid

namespace grid {
namespace {

TEST_F(LayoutTableTest, DeletingWhileAnotherSessionHoldsTheTableDeletesNothing) {
  ASSERT_TRUE(save_layout(session, userdir(), "meniu", "frmart", {{1, "a.x", 50, 1}}));
  // A shared handle is enough to refuse the exclusive open that deleting needs.
  auto held = rt::dbf::Table::open(file("grdconfig.dbf"), rt::dbf::OpenMode::Shared);
  ASSERT_TRUE(held) << held.error().message;
  const auto s = delete_layout(session, userdir(), "meniu", "frmart");
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().message,
            "Operatia nereusita. Probabil utilizatorul mai are o sesiune activa...");
  held->reset();
  // The row is still there, so the refusal came before any row was marked.
  EXPECT_EQ(rows(), "meniu/frmart/a.x:50@1");
}

}  // namespace
}  // namespace grid

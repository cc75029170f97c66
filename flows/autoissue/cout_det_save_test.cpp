/*
 * Takes one request through a refusal, a save, a save with the hidden fields shown and an
 * administrator's try. The steps share the model, the folder and the password counter, so their
 * order matters.
 */
#include "flows/autoissue/cout_det_save.h"

#include <gtest/gtest.h>

#include "flows/autoissue/test_cout_det_rows.h"
#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "testing/zip_entry.h"

namespace flows {
namespace {

TEST(CoutDetSave, AUserSavesIntoTheExportFolderOnlyWithThePassword) {
  cout_det_test::Fixture f;
  // An unusual value, so that finding it in the sheet can only mean this cost was written.
  f.lookup.stocks["B"].prun = cout_det_test::dec("12.3456");
  CoutDetModel m = f.model();
  tst::TempDir dir;
  lib::ScriptedMessages messages;
  bool allow = false;
  int asked = 0;
  // The password function captures by reference, so changing allow later changes the answer of
  // this same request.
  CoutDetSaveRequest r{3, dir.path(), CoutDetModel::listname("FA", "42"), [&] {
                         ++asked;
                         return allow;
                       }};
  const auto file = dir.path() / "detalii_FA_____42.xls";
  EXPECT_EQ(save_cout_det(m, r, messages), CoutDetSaved::refused);
  EXPECT_FALSE(std::filesystem::exists(file));
  ASSERT_FALSE(messages.shown().empty());
  EXPECT_EQ(messages.shown().back().text, kNuSaSalvat);
  EXPECT_DOUBLE_EQ(messages.shown().back().seconds, 1.1);

  allow = true;
  std::filesystem::path written;
  EXPECT_EQ(save_cout_det(m, r, messages, &written), CoutDetSaved::written);
  EXPECT_EQ(written, file);
  EXPECT_EQ(messages.shown().back().text.rfind(std::string(kSaSalvatIn) + file.string(), 0), 0u)
      << "the full name";
  // The xlsx format can keep texts in a shared table and numbers in the sheet itself, so captions
  // and names are looked for in one part and quantities in the other.
  const std::string strings = tst::zip_entry(file.string(), "xl/sharedStrings.xml");
  const std::string sheet = tst::zip_entry(file.string(), "xl/worksheets/sheet1.xml");
  EXPECT_NE(strings.find("denumire"), std::string::npos);
  EXPECT_NE(strings.find("Surub"), std::string::npos);
  EXPECT_NE(strings.find("pretgest"), std::string::npos) << "the column stays, its values not";
  // Lot B's unit cost is hidden from this user; the requested quantity 5 is not.
  EXPECT_EQ(sheet.find("<v>12.3456</v>"), std::string::npos);
  EXPECT_NE(sheet.find("<v>5</v>"), std::string::npos);
  // The same request now writes the cost, which shows that it was missing above because of the
  // mask and not because of its number format.
  m.showallhfields = true;
  EXPECT_EQ(save_cout_det(m, r, messages), CoutDetSaved::written);
  EXPECT_NE(tst::zip_entry(file.string(), "xl/worksheets/sheet1.xml").find("<v>12.3456</v>"),
            std::string::npos);
  // One refusal and two saves: the password is asked again for each save.
  EXPECT_EQ(asked, 3);

  // An administrator saves through the grid window: no password, no file.
  std::filesystem::remove(file);
  // allow is still true, so the count staying at 3 shows that the function was not called. The
  // file of the last save was removed just above, so its absence afterwards shows that nothing was
  // written.
  r.user_level = 2;
  EXPECT_EQ(save_cout_det(m, r, messages), CoutDetSaved::grid);
  EXPECT_EQ(asked, 3);
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace flows

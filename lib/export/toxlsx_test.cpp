#include "lib/export/toxlsx.h"

#include <gtest/gtest.h>

#include <ctime>
#include <regex>

#include "lib/messages/scripted_messages.h"
#include "runtime/dbf/table.h"
#include "testing/temp_dir.h"
#include "testing/zip_entry.h"

namespace lib {
namespace {

using rt::Value;

// Whether the cell (e.g. "A2") of the workbook's sheet is drawn in a bold font, read from
// the sheet's style index, the style's font and that font's definition.
bool bold_cell(const std::string& file, const std::string& ref) {
  const std::string sheet = tst::zip_entry(file, "xl/worksheets/sheet1.xml");
  const std::string styles = tst::zip_entry(file, "xl/styles.xml");
  std::smatch m;
  if (!std::regex_search(sheet, m, std::regex("<c r=\"" + ref + "\" s=\"([0-9]+)\""))) return false;
  const size_t style = std::stoul(m[1]);
  const std::string xfs = styles.substr(styles.find("<cellXfs"));
  std::vector<size_t> font_of;
  const std::regex xf("<xf [^>]*fontId=\"([0-9]+)\"");
  for (std::sregex_iterator it(xfs.begin(), xfs.end(), xf), end; it != end; ++it)
    font_of.push_back(std::stoul((*it)[1]));
  std::vector<std::string> fonts;
  const std::string font_list = styles.substr(0, styles.find("</fonts>"));
  for (size_t at = 0; (at = font_list.find("<font>", at)) != std::string::npos; ++at)
    fonts.push_back(font_list.substr(at, font_list.find("</font>", at) - at));
  return style < font_of.size() && font_of[style] < fonts.size() &&
         fonts[font_of[style]].find("<b/>") != std::string::npos;
}

class ToxlsxTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    auto t = rt::dbf::Table::create(file("lst.dbf"), {{"denu", 'C', 10, 0}, {"nr", 'N', 2, 0}});
    ASSERT_TRUE(t) << t.error().message;
    t->reset();
    rt::UseOptions in_free;
    in_free.in = 0;
    ASSERT_TRUE(session.use(file("lst.dbf"), in_free));
    for (int nr : {1, 0, 2})
      ASSERT_TRUE(session.insert_into("lst", {{"denu", Value::character("r" + std::to_string(nr))},
                                              {"nr", Value::numeric(nr)}}));
    look.backcolor = 200 + 100 * 256 + 250 * 65536;
    look.column_width = [](std::string_view caption) { return caption == "denu" ? 100 : 0; };
    look.row_height = 20;
    look.user_font = {"Arial", 10, false, {}};
    // 2026-12-31 23:59:58 local time.
    std::tm tm{};
    tm.tm_year = 126;
    tm.tm_mon = 11;
    tm.tm_mday = 31;
    tm.tm_hour = 23;
    tm.tm_min = 59;
    tm.tm_sec = 58;
    tm.tm_isdst = -1;
    when = std::chrono::system_clock::from_time_t(std::mktime(&tm));
  }
  std::string run(XlsxWriter& w, const std::filesystem::path& folder) {
    return toxlsx(session, "lst", folder, "lista", w, look, {}, {}, {}, msgs, when);
  }

  rt::Session session;
  XlsxGridLook look;
  lib::ScriptedMessages msgs;
  std::chrono::system_clock::time_point when;
};

TEST_F(ToxlsxTest, TheWorkbookIsNamedByTheTimeAndLaidOutLikeTheGrid) {
  XlsxWriter w;
  const std::string name = run(w, dir());
  EXPECT_EQ(name, (dir() / "lista_20261231_235958.xlsx").string());
  EXPECT_EQ(msgs.texts("ww"), (std::vector<std::string>{"S-a salvat in [" + name + "]"}));
  const std::string sheet = tst::zip_entry(name, "xl/worksheets/sheet1.xml");
  const std::string styles = tst::zip_entry(name, "xl/styles.xml");
  // The tab in the grid colour, the cells in it lightened by 25 (225, 125, 255) with borders
  // of 111, 111, 111, the header bold in 44, 44, 111.
  EXPECT_NE(sheet.find("FFC864FA"), std::string::npos) << sheet;
  EXPECT_NE(styles.find("FFE17DFF"), std::string::npos);
  EXPECT_NE(styles.find("FF6F6F6F"), std::string::npos);
  EXPECT_NE(styles.find("FF2C2C6F"), std::string::npos);
  // Row height 20 x 0.6, and the name column's width taken from the grid.
  EXPECT_NE(sheet.find("ht=\"12\""), std::string::npos);
  EXPECT_NE(sheet.find("<col min=\"1\" max=\"1\""), std::string::npos);
  EXPECT_EQ(sheet.find("<col min=\"2\""), std::string::npos);
}

TEST_F(ToxlsxTest, RowsWithNrOneAreBoldAndTheHeaderIsOnePointSmaller) {
  XlsxWriter w;
  ASSERT_FALSE(run(w, dir()).empty());
  // The model before it was saved: the bold rows are the header and nr = 1.
  ASSERT_EQ(w.rows(), 4);
  EXPECT_EQ(w.cell(1, 1)->as_double(), 1);
  const std::string name = (dir() / "lista_20261231_235958.xlsx").string();
  const std::string styles = tst::zip_entry(name, "xl/styles.xml");
  EXPECT_NE(styles.find("<sz val=\"9\"/>"), std::string::npos);
  // Two bold fonts (header, row nr 1) and the plain one of the other rows.
  size_t bold = 0;
  for (size_t at = 0; (at = styles.find("<b/>", at)) != std::string::npos; ++at) ++bold;
  EXPECT_EQ(bold, 2u);
}

TEST_F(ToxlsxTest, TheBoldMarkIsReadFromTheAliasWhenItsFieldIsNotExported) {
  XlsxWriter w;
  const std::string name =
      toxlsx(session, "lst", dir(), "lista", w, look, {"denu"}, {}, {}, msgs, when);
  ASSERT_FALSE(name.empty());
  ASSERT_EQ(w.cols(), 1);
  const std::string styles = tst::zip_entry(name, "xl/styles.xml");
  size_t bold = 0;
  for (size_t at = 0; (at = styles.find("<b/>", at)) != std::string::npos; ++at) ++bold;
  EXPECT_EQ(bold, 2u);  // the header and the row whose nr is 1
}

TEST_F(ToxlsxTest, FillsAndBordersStopAtTheRowLimit) {
  XlsxWriter w;
  w.mx2f_rows = 4;  // the header and three rows reach it
  const std::string name = run(w, dir());
  ASSERT_FALSE(name.empty());
  const std::string styles = tst::zip_entry(name, "xl/styles.xml");
  EXPECT_EQ(styles.find("FFE17DFF"), std::string::npos);
  EXPECT_EQ(styles.find("FF6F6F6F"), std::string::npos);
}

TEST_F(ToxlsxTest, AFailureIsToldAndGivesNoName) {
  XlsxWriter w;
  EXPECT_EQ(run(w, dir() / "missing"), "");
  const std::string name = (dir() / "missing" / "lista_20261231_235958.xlsx").string();
  EXPECT_EQ(msgs.texts("ww"), (std::vector<std::string>{"eroare la salvarea in [" + name + "]" +
                                                        std::string(lib::kPressAKey)}));
}

TEST_F(ToxlsxTest, TheSheetReadsBackWithTheBoldRowsAndTheGridWidth) {
  XlsxWriter w;
  const std::string name = run(w, dir());
  ASSERT_FALSE(name.empty());
  // Rows 2..4 hold nr 1, 0 and 2: only the header row and row 2 are bold.
  const struct {
    const char* cell;
    bool bold;
  } cases[] = {{"A1", true},  {"B1", true},  {"A2", true}, {"B2", true},
               {"A3", false}, {"B3", false}, {"A4", false}};
  for (const auto& c : cases) EXPECT_EQ(bold_cell(name, c.cell), c.bold) << c.cell;
  const std::string sheet = tst::xlsx_sheet_text(name);
  for (const char* text : {"denu", "r1", "r0", "r2"})
    EXPECT_NE(sheet.find(text), std::string::npos) << text;
  // 100 grid pixels times 1.06 is 106 pixels, about 15.1 width units (100 would be 14.3).
  std::smatch m;
  ASSERT_TRUE(
      std::regex_search(sheet, m, std::regex("<col min=\"1\" max=\"1\" width=\"([0-9.]+)\"")));
  const double width = std::stod(m[1]);
  EXPECT_GT(width, 15.0);
  EXPECT_LT(width, 15.3);
}

TEST(RgbLighten, EachComponentStopsAt255) {
  const struct {
    int rgb, offset, expected;
  } cases[] = {
      {0, 25, 25 + 25 * 256 + 25 * 65536},
      {240 + 10 * 256 + 250 * 65536, 25, 255 + 35 * 256 + 255 * 65536},
      {255 + 255 * 256 + 255 * 65536, 25, 255 + 255 * 256 + 255 * 65536},
  };
  for (const auto& c : cases) EXPECT_EQ(rgb_lighten(c.rgb, c.offset), c.expected) << c.rgb;
}

}  // namespace
}  // namespace lib

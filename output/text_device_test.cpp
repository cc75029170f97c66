/*
 * Checks the character-mode printout at three levels: pages built by hand, where every space and
 * line end is compared, reports laid out by run_report, and a file written to disk in the code
 * page. The hand-built cases pin down the placing rules that the report tests then rely on.
 */
#include "output/text_device.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "output/golden_report.h"
#include "output/report_runner.h"
#include "runtime/session/work_area.h"
#include "testing/temp_dir.h"

namespace output {
namespace {

// Builds a character-mode page, whose positions are plain columns and lines. The height does not
// pad the output, which stops at the last printed line.
Pages one_page(std::vector<PageText> texts, int width = 20) {
  Pages p;
  p.graphical = false;
  p.width = width;
  p.height = 10;
  p.pages.push_back({std::move(texts), {}, {}});
  return p;
}

// In the first right-aligned case "abc" leaves 2 free columns in its box of 5, so it starts at 2 +
// 2 = 4; its twin with leading blanks loses them first and lands in the same place. Centred in 7,
// half of the 4 free columns gives 4 again. The last case starts at column 18 of 20 and keeps two
// letters, which shows that cutting counts characters and not UTF-8 bytes.
TEST(TextDeviceTest, PlacesCutsAndAlignsTexts) {
  struct Case {
    PageText text;
    const char* line;
  } cases[] = {
      {{2, 0, 5, 1, "abc", {}, Align::Left}, "  abc"},
      {{2, 0, 5, 1, "abc", {}, Align::Right}, "    abc"},
      {{2, 0, 5, 1, "  abc", {}, Align::Right}, "    abc"},
      {{2, 0, 7, 1, "abc", {}, Align::Center}, "    abc"},
      {{0, 0, 3, 1, "abcdef", {}, Align::Left}, "abc"},
      {{18, 0, 5, 1, "ăîșțâ", {}, Align::Left}, "                  ăî"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(render_text(one_page({c.text})), std::string(c.line) + "\r\n\f") << c.text.text;
  }
  // Past the line's end nothing prints: the page is empty.
  EXPECT_EQ(render_text(one_page({{25, 0, 5, 1, "lost", {}, Align::Left}})), "\f");
}

TEST(TextDeviceTest, FormFeedsEndPagesAndNoejDropsTheLastOne) {
  Pages p = one_page({{0, 1, 5, 1, "unu", {}, Align::Left}});
  p.pages.push_back({{{0, 0, 5, 1, "doi", {}, Align::Left}}, {}, {}});
  struct Case {
    bool eject;
    const char* text;
  } cases[] = {{true, "\r\nunu\r\n\fdoi\r\n\f"}, {false, "\r\nunu\r\n\fdoi\r\n"}};
  for (const Case& c : cases) EXPECT_EQ(render_text(p, c.eject), c.text) << c.eject;
}

TEST(TextDeviceTest, GraphicalPagesMapToTenColumnsAndSixLinesAnInch) {
  Pages p;
  p.graphical = true;
  p.width = 80000;  // 8 inches: 80 columns
  p.height = 110000;
  p.pages.push_back({{{10000, 3334, 5000, 1800, "x", {}, Align::Left}}, {}, {}});
  EXPECT_EQ(render_text(p), "\r\n\r\n          x\r\n\f");
  // Rows closer than a line each get their own line; a text wider than its box stays whole.
  p.pages[0].texts = {{0, 0, 3000, 900, "unu", {}, Align::Left},
                      {0, 900, 3000, 900, "doi si mai mult", {}, Align::Left},
                      {20000, 900, 3000, 900, "b", {}, Align::Left},
                      {0, 1800, 3000, 900, "trei", {}, Align::Right}};
  EXPECT_EQ(render_text(p), "unu\r\ndoi si mai mult     b\r\ntrei\r\n\f");
}

TEST(TextDeviceTest, WideReportWritesInTheCodePageAndHandsBackItsTotals) {
  tst::TempDir dir;
  rt::Session session;
  ASSERT_TRUE(session.create_cursor("fis", "denu C(60), cant N(10,3), val N(14,2)").is_ok());
  for (int i = 1; i <= 3; ++i)
    ASSERT_TRUE(session.insert_into(
        "fis", {{"denu", rt::Value::character(std::string("Articol ") + char('0' + i) +
                                              " cu denumire lunga \xe3")},
                {"cant", rt::Value::numeric(i)},
                {"val", rt::Value::numeric(rt::Decimal(i) * 1000)}}));
  ASSERT_TRUE(session.select("fis"));
  auto layout = ReportLayout::parse(R"X(<report platform="DOS" columns="110">
    <header height="66"/>
    <variable name="tval" value="val" calc="sum" keep="true"/>
    <variable name="maxc" value="cant" calc="max" keep="true"/>
    <variable name="rows" calc="count"/>
    <band type="detail" height="1">
      <field x="0" w="60" expr="denu"/>
      <field x="60" w="20" expr="cant" type="n" picture="999,999.999"/>
      <field x="90" w="20" expr="val" type="n" picture="999,999,999.99" align="right"/>
    </band>
    <band type="summary" height="1"><field x="90" w="20" expr="tval" picture="999,999,999.99" align="right"/></band>
  </report>)X",
                                    "fisa.rlx");
  ASSERT_TRUE(layout.is_ok()) << layout.error().message;
  auto run = run_report(session, *layout, "");
  ASSERT_TRUE(run.is_ok()) << run.error().message;
  ASSERT_TRUE(write_text_file(dir.file("fisa.txt"), run->pages, false, rt::CodePage::Cp1250));
  std::ifstream in(dir.file("fisa.txt"), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  std::istringstream lines(text);
  std::string line;
  std::vector<std::string> got;
  while (std::getline(lines, line)) got.push_back(line);
  ASSERT_EQ(got.size(), 4u);
  // The length holds only because "ă" is one byte in Cp1250; in UTF-8 it would be two.
  EXPECT_EQ(got[0].size(), 111u);  // 110 columns and the CR
  EXPECT_EQ(got[0].substr(0, 30), "Articol 1 cu denumire lunga \xe3 ");
  // The picture is 14 characters wide and ends at column 110, so the amount starts at 96.
  EXPECT_EQ(got[2].substr(96), "      3,000.00\r");
  EXPECT_EQ(got[3], std::string(96, ' ') + "      6,000.00\r");
  EXPECT_EQ(text.find('\f'), std::string::npos);
  // Only variables marked keep come back, in the layout's order: the sum 1000 + 2000 + 3000 and
  // the largest quantity, without the row count.
  ASSERT_EQ(run->kept.size(), 2u);
  EXPECT_EQ(run->kept[0].first, "tval");
  EXPECT_EQ(run->kept[0].second.number(), rt::Decimal(6000));
  EXPECT_EQ(run->kept[1].first, "maxc");
  EXPECT_EQ(run->kept[1].second.number(), rt::Decimal(3));
}

TEST(TextDeviceTest, GoldenReportPrintsAsItsGoldenText) {
  rt::Session session;
  golden::fill(session);
  auto layout = ReportLayout::parse(golden::kLayout, "stoc.rlx");
  ASSERT_TRUE(layout.is_ok());
  auto run = run_report(session, *layout, "");
  ASSERT_TRUE(run.is_ok()) << run.error().message;
  std::ifstream in(tst::source_dir() / "output" / "testdata" / "golden_report_text.txt",
                   std::ios::binary);
  std::ostringstream want;
  want << in.rdbuf();
  EXPECT_EQ(render_text(run->pages), want.str());
}

// The directory "nu" is never created, so opening the file fails and the stream stays failed until
// the check after close.
TEST(TextDeviceTest, UnwritableFileIsNamed) {
  tst::TempDir dir;
  const auto file = dir.path() / "nu" / "x.txt";
  const rt::Status s = write_text_file(file, one_page({}), true, rt::CodePage::Cp1250);
  ASSERT_FALSE(s.is_ok());
  EXPECT_NE(s.error().message.find(file.string()), std::string::npos);
}

}  // namespace
}  // namespace output

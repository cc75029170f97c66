/*
 * Checks report layouts from end to end: XML text is parsed, queried or changed, written out and
 * read back, and the results are compared with literal values. Most tests start from one
 * invoice-like layout and reach its bands and objects by position, so reordering or inserting
 * elements there shifts the indexes used further down. Small inline layouts cover the edge cases,
 * usually in tables whose failure output prints the offending input. Tests that save use a
 * temporary folder of their own, so they share no state beyond the constant text.
 */
#include "output/report_layout.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/temp_dir.h"

namespace output {
namespace {

// An invoice-like layout: header record, a copy-number group, a stretching name field.
constexpr const char* kInvoice = R"X(<report platform="WINDOWS">
  <header summary="false" paper="A4" height="0" left="100" top="200"/>
  <variable name="Tot" value="val" initial="0" calc="sum" reset="report" keep="true"/>
  <band type="pageheader" height="3000">
    <label x="0" y="0" w="40000" h="2000" size="12" bold="true">Factură fiscală – ș ț ş ţ</label>
  </band>
  <band type="groupheader" height="1000" expr="str(cod,5)+str(nre,1)" newpage="true"/>
  <band type="detail" height="2000">
    <field x="30000" y="0" w="10000" h="1800" expr="cant*pret" type="n" picture="999,999.99" export="valoare" align="right"/>
    <field x="1000" y="0" w="20000" h="1800" expr="edenu(denu)" export="denumire"/>
    <field x="25000" y="0" w="4000" h="1800" expr="oppft()" type="n" picture="99.99"/>
  </band>
  <band type="groupfooter" height="1500"/>
  <band type="summary" height="2500"/>
</report>)X";

// Hands each test its own layout by value, so a test may change it without touching the others.
// The file name given here exists only for messages; nothing is read from disk.
ReportLayout parse(const std::string& xml) {
  auto l = ReportLayout::parse(xml, "lfv.rlx");
  EXPECT_TRUE(l.is_ok()) << l.error().message;
  return *std::move(l);
}

TEST(ReportLayoutTest, SavedLayoutLoadsBackTheSame) {
  tst::TempDir dir;
  const ReportLayout l = parse(kInvoice);
  ASSERT_TRUE(l.save(dir.file("lfv.rlx")).is_ok());
  auto back = ReportLayout::load(dir.file("lfv.rlx"));
  ASSERT_TRUE(back.is_ok()) << back.error().message;
  // Comparing the two texts covers whatever the writer emits, but a value dropped while parsing
  // would be missing from both sides. The literal checks below catch that case.
  EXPECT_EQ(back->to_xml(), l.to_xml());
  // This is an ASSERT because the lines below index into the bands; a shorter list must stop the
  // test before they run.
  ASSERT_EQ(back->bands().size(), 5u);
  const LayoutObject& label = back->bands()[0].objects[0];
  EXPECT_EQ(label.text, "Factură fiscală – ș ț ş ţ");
  EXPECT_TRUE(label.font.bold);
  EXPECT_EQ(label.font.size, 12);
  const LayoutObject& value = back->bands()[2].objects[0];
  EXPECT_EQ(value.picture, "999,999.99");
  EXPECT_EQ(value.align, Align::Right);
  EXPECT_EQ(value.type, 'n');
  EXPECT_TRUE(back->bands()[1].new_page);
  ASSERT_EQ(back->variables().size(), 1u);
  // The layout spells the name "Tot"; parsing folds it to lower case.
  EXPECT_EQ(back->variables()[0].name, "tot");
  EXPECT_EQ(back->variables()[0].calc, Calc::Sum);
  EXPECT_TRUE(back->variables()[0].keep);
  EXPECT_EQ(back->header().left, 100);
  EXPECT_EQ(back->header().top, 200);
}

TEST(ReportLayoutTest, PlatformTellsGraphicalFromCharacterMode) {
  struct Case {
    const char* platform;
    bool graphical;
  } cases[] = {{"WINDOWS", true}, {"windows", true},   {"WINDOWS   ", true},
               {"DOS", false},    {"DOS     ", false}, {"", false}};
  // An empty platform attribute counts as character mode, whereas a layout without the attribute
  // is graphical, as the page-size test relies on.
  for (const Case& c : cases) {
    const ReportLayout l = parse(std::string("<report platform=\"") + c.platform +
                                 "\"><band type=\"detail\"/></report>");
    EXPECT_EQ(l.graphical(), c.graphical) << c.platform;
  }
}

TEST(ReportLayoutTest, NameFieldWidthTellsHeaderSummaryAndMissingField) {
  struct Case {
    const char* xml;
    int width;
  } cases[] = {
      {"<report><band type=\"detail\"><field w=\"20\" expr=\"edenu(x)\"/></band></report>", -1},
      {"<report><header summary=\"true\"/><band type=\"detail\"><field w=\"20\" "
       "expr=\"edenu(x)\"/></band></report>",
       -2},
      {"<report><header/><band type=\"detail\"><field w=\"20\" expr=\"denu\"/></band></report>",
       -3},
      {"<report platform=\"DOS\"><header/><band type=\"detail\"><field w=\"34\" "
       "expr=\"EDENU(x)\"/></band></report>",
       34},
      {"<report platform=\"DOS\"><header/><band type=\"detail\"><field w=\"12\" "
       "expr=\"a\"/><field w=\"25\" expr=\"fma.dema\"/></band></report>",
       25},
  };
  // The first two layouts do contain a matching field, so -1 and -2 must be decided before any
  // search. Plain "denu" matches none of the patterns and gives -3, while "EDENU(" matches despite
  // its case. In the last layout the field "a" is passed over, so the answer is 25 and not 12.
  for (const Case& c : cases) {
    ReportLayout l = parse(c.xml);
    EXPECT_EQ(l.name_field_width(), c.width) << c.xml;
  }
}

TEST(ReportLayoutTest, NameFieldGetsItsStretchFlagAndKeepsItWhenSaved) {
  tst::TempDir dir;
  ReportLayout l = parse(kInvoice);
  // The call matters for its side effect too: it sets the stretch flag on the field found, so it
  // has to come before the save.
  const int width = l.name_field_width();
  // 2 inches of 10-point DejaVu Sans hold between 20 and 35 average letters.
  EXPECT_GT(width, 20);
  EXPECT_LT(width, 35);
  ASSERT_TRUE(l.save(dir.file("lfv.rlx")).is_ok());
  auto back = ReportLayout::load(dir.file("lfv.rlx"));
  ASSERT_TRUE(back.is_ok());
  // Objects keep their file order, so the name field is index 1 although it lies left of index 0.
  EXPECT_TRUE(back->bands()[2].objects[1].stretch);
  EXPECT_FALSE(back->bands()[2].objects[0].stretch);
}

TEST(ReportLayoutTest, DetailRowsFitTheA4AndA5Pages) {
  const ReportLayout l = parse(kInvoice);
  EXPECT_EQ(l.detail_height(), 2000);
  EXPECT_EQ(l.other_bands_height(), 3000 + 1000 + 1500 + 2500);
  // Bands other than the detail take 8000 and the two margins 2540, leaving 106360 of 116900. That
  // holds 53 rows of 2000, and one is kept back, so 52. For A5 the same steps give 23 - 1 = 22.
  EXPECT_EQ(l.detail_rows_fit(kA4Height), (116900 - 8000 - 2540) / 2000 - 1);
  EXPECT_EQ(l.detail_rows_fit(kA5Height), (58200 - 8000 - 2540) / 2000 - 1);
  // With no detail band the row height is 0, and the answer is 0 instead of a division by zero.
  EXPECT_EQ(parse("<report><header/></report>").detail_rows_fit(kA4Height), 0);
}

TEST(ReportLayoutTest, PaperGivesThePageSize) {
  struct Case {
    const char* header;
    int width, height;
  } cases[] = {
      {"<header paper=\"A4\"/>", 82700, 116900},
      {"<header paper=\"a4\" orientation=\"landscape\"/>", 116900, 82700},
      {"<header paper=\"A5\"/>", 82700, 58200},  // half an A4 sheet
      {"<header paper=\"A5\" orientation=\"landscape\"/>", 58200, 82700},
      {"<header paper=\"A4\" height=\"100000\" width=\"70000\"/>", 70000, 100000},
      {"", 82700, 116900},
  };
  // Landscape swaps the paper's two sides, an explicit height or width wins over the paper, and a
  // layout without a header gets A4 portrait.
  for (const Case& c : cases) {
    const ReportLayout l = parse(std::string("<report>") + c.header + "</report>");
    EXPECT_EQ(l.page_width(), c.width) << c.header;
    EXPECT_EQ(l.page_height(), c.height) << c.header;
  }
  const ReportLayout text = parse("<report platform=\"DOS\" columns=\"132\"/>");
  EXPECT_EQ(text.page_width(), 132);
  // Without a header a character-mode page is 66 lines long; its width comes from the columns
  // attribute.
  EXPECT_EQ(text.page_height(), 66);
}

TEST(ReportLayoutTest, GroupExpressionsComeOutermostFirst) {
  const ReportLayout l = parse(
      "<report><band type=\"groupheader\" expr=\"gest+str(nre,1)\"/>"
      "<band type=\"groupheader\" expr=\"cod\"/><band type=\"detail\"/></report>");
  const std::vector<std::string> want = {"gest+str(nre,1)", "cod"};
  EXPECT_EQ(l.group_expressions(), want);
  EXPECT_NE(l.group_expressions()[0].find("+str(nre,"), std::string::npos);
}

TEST(ReportLayoutTest, ExportFieldsComeInHorizontalOrder) {
  const ReportLayout l = parse(kInvoice);
  const auto f = l.export_fields();
  // Three fields stand in the detail band, but the one without an export name is left out.
  // "valoare" comes first in the file at x 30000, yet sorts after "denumire" at x 1000.
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].name, "denumire");
  EXPECT_EQ(f[0].expr, "edenu(denu)");
  EXPECT_EQ(f[1].name, "valoare");
}

TEST(ReportLayoutTest, PicturesMarginsAndAddedPartsAreKept) {
  tst::TempDir dir;
  ReportLayout l = parse(kInvoice);
  EXPECT_EQ(l.numeric_fields().size(), 2u);
  EXPECT_EQ(l.set_picture("oppft()", "9999.999"), 1);
  l.set_margins(300, 400, 110000);
  // The values follow the declaration order of Variable: name, value, initial, calc, reset, group,
  // keep. The mixed-case name reads back as "tvainc" below.
  l.add_variable({"TvaInc", "tvai", "0", Calc::Sum, Reset::Report, 0, true});
  LayoutObject extra;
  extra.kind = ObjectKind::Field;
  extra.expr = "tvai";
  ASSERT_TRUE(l.add_object(BandType::Summary, extra).is_ok());
  // The invoice has no title band, and add_object refuses instead of creating one.
  EXPECT_FALSE(l.add_object(BandType::Title, extra).is_ok());
  ASSERT_TRUE(l.save(dir.file("lfv.rlx")).is_ok());
  auto back = ReportLayout::load(dir.file("lfv.rlx"));
  ASSERT_TRUE(back.is_ok());
  EXPECT_EQ(back->bands()[2].objects[2].picture, "9999.999");
  EXPECT_EQ(back->header().left, 300);
  EXPECT_EQ(back->header().top, 400);
  // The stored length now replaces the A4 default of 116900, which applied while the header's
  // height was 0.
  EXPECT_EQ(back->page_height(), 110000);
  ASSERT_EQ(back->variables().size(), 2u);
  EXPECT_EQ(back->variables()[1].name, "tvainc");
  EXPECT_EQ(back->bands()[4].objects.size(), 1u);
}

TEST(ReportLayoutTest, RunFontSizeIsNeverSaved) {
  ReportLayout l = parse(kInvoice);
  // The reference stays valid because setting the run size leaves the bands alone.
  const LayoutObject& o = l.bands()[2].objects[0];
  l.set_run_font_size(5);
  EXPECT_EQ(l.font_size(o), 5);
  EXPECT_EQ(l.to_xml(), parse(kInvoice).to_xml());
}

TEST(ReportLayoutTest, DamageNamesTheFileAndTheElement) {
  struct Case {
    const char* xml;
    const char* says;
  } cases[] = {
      {"<report><band type=\"detail\"", "lfv.rlx"},
      {"<layout/>", "<report>"},
      {"<report><band type=\"middle\"/></report>", "<band> 1"},
      {"<report><band type=\"detail\"/><band type=\"detail\"><field x=\"a\" "
       "expr=\"1\"/></band></report>",
       "<band> 2, <field> 1"},
      {"<report><band type=\"detail\"><box x=\"1\" w=\"-5\"/></band></report>", "<box> 1"},
      {"<report><band type=\"detail\"><field x=\"1\"/></band></report>", "fara expresie"},
      {"<report><band type=\"detail\"><label size=\"0\"/></band></report>", "size"},
      {"<report><band type=\"detail\"><label x=\"99999999999999\"/></band></report>", "x="},
      {"<report><variable value=\"1\"/></report>", "<variable> 1"},
      {"<report><variable name=\"a\" calc=\"median\"/></report>", "median"},
      {"<report><header/><header/></report>", "<header>"},
      {"<report><band type=\"groupheader\"/></report>", "grup"},
      {"<report><page/></report>", "<page>"},
  };
  // Element numbers in messages start at 1, and objects are counted within their band, hence
  // "<band> 2, <field> 1". The oversized x must be refused as out of range, not wrapped or cut to
  // fit an int.
  for (const Case& c : cases) {
    auto l = ReportLayout::parse(c.xml, "lfv.rlx");
    ASSERT_FALSE(l.is_ok()) << c.xml;
    EXPECT_NE(l.error().message.find("lfv.rlx"), std::string::npos) << l.error().message;
    EXPECT_NE(l.error().message.find(c.says), std::string::npos) << l.error().message;
  }
}

TEST(ReportLayoutTest, ASaveThatCannotReplaceTheFileLeavesNothingBehind) {
  tst::TempDir dir;
  // A folder stands where the layout should go: the save is refused and no partial file stays.
  std::filesystem::create_directories(dir.path() / "lfv.rlx" / "in");
  // The subfolder keeps the obstacle non-empty, so a plain remove of the target would fail as
  // well; the last check confirms that it survived.
  const auto s = parse(kInvoice).save(dir.file("lfv.rlx"));
  ASSERT_FALSE(s.is_ok());
  EXPECT_NE(s.error().message.find("lfv.rlx"), std::string::npos) << s.error().message;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "lfv.rlx.tmp"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "lfv.rlx" / "in"));
}

TEST(ReportLayoutTest, MissingFileIsNamed) {
  tst::TempDir dir;
  auto l = ReportLayout::load(dir.file("nu.rlx"));
  ASSERT_FALSE(l.is_ok());
  EXPECT_NE(l.error().message.find("nu.rlx"), std::string::npos);
}

TEST(ReportLayoutTest, CheckNamesTheExpressionThatDoesNotCompile) {
  struct Case {
    const char* xml;
    const char* says;
  } cases[] = {
      {"<report><band type=\"detail\"><field expr=\"a+\"/></band></report>", "obiectul 1"},
      {"<report><band type=\"detail\"><label printwhen=\"x ==\"/></band></report>", "x =="},
      {"<report><variable name=\"t\" value=\"(1\"/></report>", "<variable> 1 (t)"},
      {"<report><band type=\"groupheader\" expr=\"cod)\"/></report>", "<band> 1"},
      {"<report><variable name=\"t\" value=\"1\" reset=\"group\" group=\"2\"/>"
       "<band type=\"groupheader\" expr=\"cod\"/></report>",
       "grupul 2"},
  };
  for (const Case& c : cases) {
    auto l = ReportLayout::parse(c.xml, "lfv.rlx");
    // Parsing must succeed here, because it does not compile expressions; only check() finds these
    // errors. The last case has valid expressions but resets on group 2 when just one group header
    // exists.
    ASSERT_TRUE(l.is_ok()) << c.xml;
    const rt::Status s = l->check();
    ASSERT_FALSE(s.is_ok()) << c.xml;
    EXPECT_NE(s.error().message.find(c.says), std::string::npos) << s.error().message;
  }
  EXPECT_TRUE(parse(kInvoice).check().is_ok());
}

}  // namespace
}  // namespace output

#include "lib/export/xlsx_writer.h"

#include <gtest/gtest.h>

#include "runtime/dbf/table.h"
#include "testing/temp_dir.h"
#include "testing/zip_entry.h"

namespace lib {
namespace {

using rt::Value;

class XlsxWriterTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    auto t = rt::dbf::Table::create(file("art.dbf"), {{"denu", 'C', 12, 0},
                                                      {"pretgest", 'N', 10, 2},
                                                      {"dtin", 'D', 8, 0},
                                                      {"blocat", 'L', 1, 0},
                                                      {"nr", 'N', 2, 0}});
    ASSERT_TRUE(t) << t.error().message;
    t->reset();
    rt::UseOptions in_free;
    in_free.in = 0;
    ASSERT_TRUE(session.use(file("art.dbf"), in_free));
    // "surub" with a-breve, in the table's code page.
    add("surub\xE3", "1234.56", 5, true, 1);
    add("piulita", "777.25", 6, false, 0);
    add("saiba", "31.5", 7, false, 0);
  }
  void add(const char* denu, const char* pret, int day, bool blocat, int nr) {
    ASSERT_TRUE(
        session.insert_into("art", {{"denu", Value::character(denu)},
                                    {"pretgest", Value::numeric(*rt::Decimal::parse(pret))},
                                    {"dtin", Value::date(*rt::Date::from_ymd(2026, 3, day))},
                                    {"blocat", Value::logical(blocat)},
                                    {"nr", Value::numeric(nr)}}));
  }
  std::string saved(const XlsxWriter& w) {
    const std::string out = file("out.xlsx");
    auto st = w.save(out);
    EXPECT_TRUE(st) << st.error().message;
    return tst::xlsx_sheet_text(out);
  }

  rt::Session session;
};

TEST_F(XlsxWriterTest, CellsKeepTheirTypesAndTextBecomesUtf8) {
  XlsxWriter w;
  ASSERT_TRUE(w.from_area(session, "art"));
  EXPECT_EQ(w.rows(), 4);
  EXPECT_EQ(w.field_names(),
            (std::vector<std::string>{"denu", "pretgest", "dtin", "blocat", "nr"}));
  const std::string xml = saved(w);
  // Each value as the sheet or its shared strings hold it.
  const std::vector<std::string> expected = {
      "surub\xC4\x83</t>",  // UTF-8 a-breve, trailing blanks dropped
      "<v>1234.56</v>",     // a number, not a text
      "<v>46086</v>",       // 2026-03-05 as a date serial
      "t=\"b\"",            // a logical field as a boolean
      "pretgest</t>",       // the header row holds the field names
  };
  for (const std::string& e : expected) EXPECT_NE(xml.find(e), std::string::npos) << e;
}

TEST_F(XlsxWriterTest, OnlyTheRowsTheAreaShowsAreWrittenInTheFieldsListed) {
  rt::WorkArea& area = *session.area("art");
  ASSERT_TRUE(area.go(2));
  ASSERT_TRUE(area.delete_records());
  session.settings().deleted = true;
  ASSERT_TRUE(area.set_filter("pretgest > 100"));
  XlsxWriter w;
  ASSERT_TRUE(w.from_area(session, "art", {"pretgest", "DENU"}));
  ASSERT_EQ(w.rows(), 2);
  EXPECT_EQ(w.field_names(), (std::vector<std::string>{"pretgest", "denu"}));
  EXPECT_EQ(w.cell(1, 0)->number().to_string(), "1234.56");
  const std::string xml = saved(w);
  EXPECT_EQ(xml.find("777.25"), std::string::npos);
  EXPECT_EQ(xml.find("31.5"), std::string::npos);
}

TEST_F(XlsxWriterTest, AMaskedFieldHoldsOnlyTheMaskInTheFile) {
  XlsxWriter w;
  ASSERT_TRUE(w.from_area(session, "art", {}, {"PRETGEST"}, "\xC3\x98\xC3\x98\xC3\x98"));
  const std::string xml = saved(w);
  for (const char* value : {"1234.56", "777.25", "31.5"})
    EXPECT_EQ(xml.find(value), std::string::npos) << value;
  EXPECT_NE(xml.find("\xC3\x98\xC3\x98\xC3\x98"), std::string::npos);
  EXPECT_NE(xml.find("pretgest</t>"), std::string::npos);  // the header stays
}

TEST_F(XlsxWriterTest, StylesUseThePlatformsColourOrder) {
  XlsxWriter w;
  ASSERT_TRUE(w.from_area(session, "art"));
  w.set_fill({0, 0, 0, 0}, 255);                              // red, as the platform numbers it
  w.set_font({1, 0, 1, 4}, {"Arial", 9, true, 111 * 65536});  // blue
  w.set_tab_color(255 * 256);                                 // green
  ASSERT_TRUE(w.save(file("out.xlsx")));
  const std::string styles = tst::zip_entry(file("out.xlsx"), "xl/styles.xml");
  EXPECT_NE(styles.find("FFFF0000"), std::string::npos);
  EXPECT_NE(styles.find("FF00006F"), std::string::npos);
  EXPECT_NE(styles.find("<b/>"), std::string::npos);
  const std::string sheet = tst::zip_entry(file("out.xlsx"), "xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find("FF00FF00"), std::string::npos);
}

TEST(XlsxWriterErrors, EachNamesWhatFailed) {
  rt::Session session;
  XlsxWriter w;
  auto st = w.from_area(session, "nosuch");
  ASSERT_FALSE(st);
  EXPECT_NE(st.error().message.find("nosuch"), std::string::npos);
  tst::TempDir dir;
  const std::string out = (dir.path() / "missing" / "out.xlsx").string();
  auto saved = w.save(out);
  ASSERT_FALSE(saved);
  EXPECT_NE(saved.error().message.find(out), std::string::npos);
}

TEST(XlsxWriterMemo, AMemoLongerThanACellIsCutAndTheWorkbookStillSaved) {
  tst::TempDir dir;
  auto t = rt::dbf::Table::create(dir.file("nota.dbf"), {{"nota", 'M', 4, 0}});
  ASSERT_TRUE(t) << t.error().message;
  t->reset();
  rt::Session session;
  rt::UseOptions in_free;
  in_free.in = 0;
  ASSERT_TRUE(session.use(dir.file("nota.dbf"), in_free));
  // 20000 two-byte letters: 40000 bytes once in UTF-8.
  ASSERT_TRUE(session.insert_into("nota", {{"nota", Value::memo(std::string(20000, '\xE3'))}}));
  XlsxWriter w;
  ASSERT_TRUE(w.from_area(session, "nota"));
  auto st = w.save(dir.file("out.xlsx"));
  ASSERT_TRUE(st) << st.error().message;
  const std::string strings = tst::zip_entry(dir.file("out.xlsx"), "xl/sharedStrings.xml");
  size_t letters = 0;
  for (size_t at = 0; (at = strings.find("\xC4\x83", at)) != std::string::npos; at += 2) ++letters;
  EXPECT_EQ(letters, 16383u);  // the last whole letter within 32767 bytes
}

TEST_F(XlsxWriterTest, AnUnknownFieldIsRefusedNamingIt) {
  XlsxWriter w;
  auto st = w.from_area(session, "art", {"denu", "nosuch"});
  ASSERT_FALSE(st);
  EXPECT_NE(st.error().message.find("nosuch"), std::string::npos);
}

}  // namespace
}  // namespace lib

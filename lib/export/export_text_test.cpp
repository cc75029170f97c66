/*
 * Runs totxt, listgrd and export_file_name and compares their results, and the bytes of the files
 * written to a temporary directory, with exact expected values. The fixture builds a three-row
 * cursor and parks its pointer on row 2 before each test, so a test can check the output and also
 * that the area came back unmoved. Dialogs and messages go through a scripted object that supplies
 * the chosen file and records what the user was told.
 */
#include "lib/export/export_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "testing/zip_entry.h"

namespace lib {
namespace {

using rt::Value;

std::string slurp(const std::string& path) {
  // Binary mode keeps each CR LF as written; a text-mode read may fold the pair on some platforms
  // and hide a wrong line end.
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class ExportTextTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.create_cursor("art", "cod C(4), denumire C(12), pret N(8,2)"));
    // The texts bring a tab, a CR LF and a backslash, the characters the text form has to escape.
    // pret is in tenths: 150 units with one decimal is 15.0, which comes out as 15.00 from the
    // N(8,2) field.
    const struct {
      const char *cod, *den;
      int pret;
    } rows[] = {{"A1", "cu\ttab", 150}, {"B2", "doua\r\nlinii", -25}, {"C3", "c:\\x", 0}};
    for (const auto& r : rows)
      ASSERT_TRUE(session.insert_into(
          "art", {{"cod", Value::character(r.cod)},
                  {"denumire", Value::character(r.den)},
                  {"pret", Value::numeric(rt::Decimal::from_units(r.pret, 1))}}));
    // Row 2 is neither the first nor the last, so an export that left the pointer at either end of
    // its scan would be noticed.
    ASSERT_TRUE(session.area("art")->go(2));
  }
  TotxtOptions to(const std::string& name) {
    TotxtOptions o;
    o.file = file(name);
    return o;
  }

  rt::Session session;
  lib::ScriptedMessages msgs;
};

TEST_F(ExportTextTest, EveryRowStaysOneLineWithItsTabsAndBreaksEscaped) {
  const std::string name = totxt(session, msgs, to("lista.txt"));
  ASSERT_EQ(name, file("lista.txt"));
  EXPECT_EQ(slurp(name),
            "cod\tdenumire\tpret\r\n"
            "A1\tcu\\ttab\t15.00\r\n"
            "B2\tdoua\\r\\nlinii\t-2.50\r\n"
            "C3\tc:\\\\x\t0.00\r\n");
  EXPECT_EQ(msgs.texts("ww").back(), "S-a salvat in " + name + std::string(lib::kPressAKey));
  // The pointer stays on the row it was on.
  EXPECT_EQ(session.area("art")->recno(), 2);
}

TEST_F(ExportTextTest, OnlyTheRowsUnderTheFilterAreWritten) {
  // Of 15.00, -2.50 and 0.00 only the first passes, so the zero row also proves that the
  // comparison is strict.
  ASSERT_TRUE(session.area("art")->set_filter("pret > 0"));
  const std::string name = totxt(session, msgs, to("f.txt"));
  EXPECT_EQ(slurp(name), "cod\tdenumire\tpret\r\nA1\tcu\\ttab\t15.00\r\n");
  EXPECT_EQ(session.area("art")->filter(), "pret > 0");
}

TEST(ExportFileName, TheNamePartIsLowerCasedWithUnderscoresAndTheFolderKept) {
  const struct {
    const char *in, *out;
  } cases[] = {
      {"/Exp/Luna Mai/Lista Mare.TXT", "/Exp/Luna Mai/lista_mare.txt"},
      {"C:\\Exp Dir\\A B.txt", "C:\\Exp Dir\\a_b.txt"},
      {"Doc.Txt", "doc.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(export_file_name(c.in), c.out) << c.in;
}

TEST_F(ExportTextTest, AMixedCaseFolderIsWrittenAsItStands) {
  // The folder exists only in this mixed case; where file names are case-sensitive, lower-casing
  // the whole path would make the write fail.
  std::filesystem::create_directory(dir() / "Export Luna");
  const std::string name = totxt(session, msgs, to("Export Luna/Lista Mare.txt"));
  EXPECT_EQ(name, file("Export Luna/lista_mare.txt"));
  EXPECT_TRUE(std::filesystem::exists(name));
}

TEST_F(ExportTextTest, NoChosenNameCopiesNothingAndSaysSo) {
  TotxtOptions o;
  // No file choice is scripted, so the dialog yields no name and the export has to stop before it
  // creates anything.
  o.xlspath = dir().string();
  EXPECT_EQ(totxt(session, msgs, o), "");
  EXPECT_EQ(msgs.texts("getfile"), (std::vector<std::string>{"Alegeti un nume fisier"}));
  EXPECT_EQ(msgs.texts("ww"),
            (std::vector<std::string>{"Nu s-au copiat date" + std::string(lib::kPressAKey)}));
  EXPECT_TRUE(std::filesystem::is_empty(dir()));
}

TEST_F(ExportTextTest, TheChosenFileIsOpenedInsteadOfTold) {
  msgs.choose_file(file("Ales.txt"));
  TotxtOptions o;
  std::string opened;
  o.open = true;
  o.open_file = [&](const std::string& f) { opened = f; };
  EXPECT_EQ(totxt(session, msgs, o), file("ales.txt"));
  EXPECT_EQ(opened, file("ales.txt"));
  for (const std::string& t : msgs.texts("ww")) EXPECT_EQ(t.find("S-a salvat"), std::string::npos);
}

TEST_F(ExportTextTest, TheSpreadsheetFormIsAWorkbookOfTheNamesAndRows) {
  const std::string name = totxt(session, msgs, [&] {
    auto o = to("Lista.txt");
    o.to_spreadsheet = true;
    return o;
  }());
  ASSERT_EQ(name, file("lista.xlsx"));
  const std::string sheet = tst::xlsx_sheet_text(name);
  // The number is looked for as a numeric cell value, -2.5, and not as the text -2.50 that the
  // tab-separated form writes.
  for (const char* text : {"cod", "denumire", "pret", "A1", "C3", "<v>-2.5</v>"})
    EXPECT_NE(sheet.find(text), std::string::npos) << text;
}

TEST_F(ExportTextTest, ListgrdWritesTheListedGridColumnsInGridOrder) {
  const std::vector<GridExportColumn> grid = {
      {"Denumire", "", "", "denumire"},
      {"pret >", "pret", ">", "pret * 2"},
      {"Cod", "", "", "cod"},
  };
  TotxtOptions o = to("g.txt");
  // The list names cod first, yet Denumire leads because the grid's order decides; "pret >" drops
  // out since its caption is not listed.
  EXPECT_EQ(slurp(listgrd(session, msgs, grid, o, "art", "/flds(cod,denumire)")),
            "Denumire\tCod\r\ncu\\ttab\tA1\r\ndoua\\r\\nlinii\tB2\r\nc:\\\\x\tC3\r\n");
  // A filtered column is named by its header's tag.
  EXPECT_EQ(slurp(listgrd(session, msgs, {grid[1]}, o, "art")),
            "pret\r\n30.00\r\n-5.00\r\n0.00\r\n");
}

TEST_F(ExportTextTest, ListgrdRefusesAColumnWhoseNameIsNoFieldName) {
  // The blank in the caption makes it an invalid field name, although the control source itself is
  // good.
  EXPECT_EQ(listgrd(session, msgs, {{"Pret unitar", "", "", "pret"}}, to("g.txt"), "art"), "");
  EXPECT_NE(msgs.texts("ww").back().find("[Pret unitar]"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(file("g.txt")));
}

TEST_F(ExportTextTest, ABadControlSourceIsToldNamingTheColumn) {
  EXPECT_EQ(listgrd(session, msgs, {{"x", "", "", "nosuch + 1"}}, to("g.txt"), "art"), "");
  EXPECT_NE(msgs.texts("ww").back().find("x: nosuch + 1"), std::string::npos);
  EXPECT_EQ(session.area("art")->recno(), 2);
}

}  // namespace
}  // namespace lib

/*
 * Checks about_text() and price_variant_line() against a small editions table of two rows. The
 * table is filled through the same session and closed before the call, and a cursor is then
 * selected so that the test can see whether the selected area survives both a successful and a
 * failed read.
 */
#include "ui/result/about_text.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace ui {
namespace {

class AboutTextTest : public tst::TempDirTest {};

TEST_F(AboutTextTest, TheCurrentEditionIsTheLastRowAndTheCallersAreaStaysSelected) {
  rt::Session session;
  auto t = session.create_table(file("editii.dbf"), {{"gvar", 'C', 10, 0}, {"gv_data", 'C', 10, 0}},
                                "mk");
  ASSERT_TRUE(t);
  ASSERT_TRUE(session.insert_into("mk", {{"gvar", rt::Value::character("3.1")},
                                         {"gv_data", rt::Value::character("01.02.2025")}}));
  ASSERT_TRUE(session.insert_into("mk", {{"gvar", rt::Value::character("3.2")},
                                         {"gv_data", rt::Value::character("15.11.2026")}}));
  ASSERT_TRUE(session.close("mk"));
  ASSERT_TRUE(session.create_cursor("lucru", "x C(1)"));
  auto a = about_text(session, dir().string(), "  SC Exemplu SRL ", "a");
  ASSERT_TRUE(a) << a.error().message;
  EXPECT_EQ(a->version, "3.2");
  EXPECT_EQ(a->date, "15.11.2026");
  // The trimmed name has 14 characters, which leaves 21 blanks of the 35: 10 go to the left and
  // the odd one makes 11 on the right.
  EXPECT_EQ(a->firm, std::string(10, ' ') + "SC Exemplu SRL" + std::string(11, ' '));
  EXPECT_EQ(a->firm.size(), 35u);
  EXPECT_EQ(a->variant, "(varianta: pret gestiune = pret vanzare)");
  EXPECT_EQ(session.alias(), "LUCRU");
  EXPECT_FALSE(session.used("editii_about"));
  EXPECT_EQ(price_variant_line("b"), "(varianta: pret gestiune = pret intrare)");
  EXPECT_FALSE(about_text(session, (dir() / "lipsa").string(), "x", "a"));
  EXPECT_EQ(session.alias(), "LUCRU");
}

}  // namespace
}  // namespace ui

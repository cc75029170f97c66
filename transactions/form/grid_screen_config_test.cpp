// The lines grid's screen configuration: the working copies, "ascunde", "Implicit", "Ok" and
// the settings' way through the form set's settings file.
#include "transactions/form/grid_screen_config.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/form/form_set_file.h"

namespace trans {
namespace {

// The result of from_ymd is dereferenced unchecked, so the three numbers must name a day that
// exists. Day texts such as 31.02.2026 are therefore given to the tests as strings and never
// through here.
rt::Date ymd(int y, int m, int d) { return *rt::Date::from_ymd(y, m, d); }

const rt::Settings kSettings;  // dd.mm.yyyy
// The first day of a year, so that yesterday, 31.12.2026, lies in another year and "Implicit" has
// to cross the boundary.
const rt::Date kToday = ymd(2027, 1, 1);

// The three stored values arrive in the order date text, reindexing, hiding. The two flags differ,
// so a swap between them would fail. Hiding is on with a 2026 date in the first case and the year
// stays 2026: construction takes the date as stored, and only ascunde_click moves the year.
TEST(GridScreenConfig, StartsFromTheFormSetsValues) {
  struct Case {
    const char* stored;
    rt::Date dat1;
  } cases[] = {
      {"15.03.2026", ymd(2026, 3, 15)},
      {"15.03.9999", ymd(9999, 3, 15)},
      {"", kToday},            // not a date: today
      {"azi", kToday},         //
      {"31.02.2026", kToday},  //
      {"  .  .    ", kToday},  // the empty date
  };
  for (const Case& c : cases) {
    GridScreenConfig g({c.stored, false, true}, kToday, kSettings);
    EXPECT_EQ(g.dat1, c.dat1) << c.stored;
    EXPECT_FALSE(g.reindtran);
    EXPECT_TRUE(g.frmgt_hide);
  }
}

TEST(GridScreenConfig, AscundeMovesTheYearTo9999AndBackToTheCurrentYear) {
  struct Case {
    rt::Date today;
    rt::Date start;
    rt::Date hidden;
    rt::Date shown;
  } cases[] = {
      {kToday, ymd(2027, 3, 15), ymd(9999, 3, 15), ymd(2027, 3, 15)},
      {kToday, ymd(2020, 12, 31), ymd(9999, 12, 31), ymd(2027, 12, 31)},
      // 29 February: 9999 has none
      {ymd(2028, 6, 1), ymd(2028, 2, 29), ymd(9999, 2, 28), ymd(2028, 2, 28)},
      {kToday, ymd(2024, 2, 29), ymd(9999, 2, 28), ymd(2027, 2, 28)},
  };
  for (const Case& c : cases) {
    // The start date goes in as text because the constructor reads the stored form; dtoc with the
    // same settings gives the format it expects.
    GridScreenConfig g({c.start.dtoc(kSettings), true, false}, c.today, kSettings);
    g.ascunde_click(true);
    EXPECT_TRUE(g.frmgt_hide);
    EXPECT_EQ(g.dat1.dtoc(kSettings), c.hidden.dtoc(kSettings));
    // The second click starts from the hidden date, not from the start date, so a lost day is not
    // recovered: 29.02.2028 becomes 28.02.9999 and comes back as 28.02.2028. The year comes from
    // today, so 31.12.2020 returns as 31.12.2027.
    g.ascunde_click(false);
    EXPECT_FALSE(g.frmgt_hide);
    EXPECT_EQ(g.dat1.dtoc(kSettings), c.shown.dtoc(kSettings));
  }
  // A year that has the day keeps it.
  EXPECT_EQ(with_year(ymd(2024, 2, 29), 2028), ymd(2028, 2, 29));
  EXPECT_TRUE(with_year(rt::Date(), 9999).is_empty());
}

TEST(GridScreenConfig, ImplicitSetsYesterdayAndIndexedAndLeavesAscunde) {
  GridScreenConfig g({"15.03.9999", false, true}, kToday, kSettings);
  // The date leaves year 9999 while the hiding flag stays on, so after "Implicit" the two need not
  // agree until "ascunde" is clicked again.
  g.implicit();
  EXPECT_EQ(g.dat1, ymd(2026, 12, 31));
  EXPECT_TRUE(g.reindtran);
  EXPECT_TRUE(g.frmgt_hide);
}

TEST(GridScreenConfig, ImplicitThenRenuntaChangesNothingAndOkWritesAll) {
  // Reindexing is stored as false although its default is true, so a value lost on the way would
  // show up as true.
  FormSetValues values = {{"frmgt_dat1", rt::Value::character("10.10.2026")},
                          {"frmgt_reindtran", rt::Value::logical(false)},
                          {"frmgt_hide", rt::Value::logical(false)}};
  const GridScreenOptions before = grid_screen_options(values, kToday, kSettings);
  {
    GridScreenConfig g(before, kToday, kSettings);
    g.implicit();
    g.ascunde_click(true);
  }  // "Renunta": nothing goes back
  const GridScreenOptions after = grid_screen_options(values, kToday, kSettings);
  EXPECT_EQ(after.frmgt_dat1, "10.10.2026");
  EXPECT_FALSE(after.frmgt_reindtran);
  EXPECT_FALSE(after.frmgt_hide);

  GridScreenConfig g(before, kToday, kSettings);
  // The date has to be set before ascunde_click, which moves 05.11.2026 to 05.11.9999. Set
  // afterwards, it would put the year 2026 back.
  g.dat1 = ymd(2026, 11, 5);
  g.reindtran = true;
  g.ascunde_click(true);
  const GridScreenOptions ok = g.ok();
  // ok() only returns the options; this call is what puts them into the form set's values. The
  // size check below shows that the three existing entries are replaced and none is appended
  // twice.
  set_grid_screen_options(values, ok);
  const GridScreenOptions now = grid_screen_options(values, kToday, kSettings);
  EXPECT_EQ(now.frmgt_dat1, "05.11.9999");
  EXPECT_TRUE(now.frmgt_reindtran);
  EXPECT_TRUE(now.frmgt_hide);
  EXPECT_EQ(values.size(), 3u);
  EXPECT_EQ(config_button_status(now), ">05.11.9999");
}

TEST(GridScreenConfig, MissingOrMistypedSettingsGiveTheirDefaults) {
  // One setting has the wrong type, one is absent and one is text where a logical is expected. The
  // text "T" is not read as true: hiding falls back to false, reindexing to true and the date to
  // today.
  FormSetValues values = {{"frmgt_dat1", rt::Value::numeric(rt::Decimal(3))},
                          {"frmgt_hide", rt::Value::character("T")}};
  const GridScreenOptions o = grid_screen_options(values, kToday, kSettings);
  EXPECT_EQ(o.frmgt_dat1, "01.01.2027");
  EXPECT_TRUE(o.frmgt_reindtran);
  EXPECT_FALSE(o.frmgt_hide);
  // Writing the defaults back mends the list: the missing entry makes two entries three, and the
  // first one, a number before, now holds text.
  set_grid_screen_options(values, o);
  EXPECT_EQ(values.size(), 3u);
  EXPECT_TRUE(values[0].second.is_text());
}

TEST(GridScreenConfig, ATypedDateIsTakenOnlyWhenItIsADate) {
  GridScreenConfig g({"15.03.2026", true, false}, kToday, kSettings);
  struct Case {
    const char* text;
    bool taken;
    rt::Date dat1;
  } cases[] = {
      {"20.04.2026", true, ymd(2026, 4, 20)}, {"31.04.2026", false, ymd(2026, 4, 20)},
      {"", false, ymd(2026, 4, 20)},          {"  .  .    ", false, ymd(2026, 4, 20)},
      {"ieri", false, ymd(2026, 4, 20)},      {"1/5/2026", true, ymd(2026, 5, 1)},
  };
  // One object runs through all the cases, so a refused text must leave the date of the last
  // accepted one. Blank input is refused too, so typing cannot empty the date. "1/5/2026" is read
  // day first, as 1 May.
  for (const Case& c : cases) {
    EXPECT_EQ(g.set_dat1_text(c.text), c.taken) << c.text;
    EXPECT_EQ(g.dat1, c.dat1) << c.text;
  }
  EXPECT_EQ(g.dat1_text(), "01.05.2026");
}

class GridScreenConfigFileTest : public tst::TempDirTest {};

TEST_F(GridScreenConfigFileTest, TheValuesGoThroughTheFormSetsSettingsFile) {
  lib::ScriptedMessages shown;
  FormSetValues values;
  ust1_load(values, kToday.dtoc(kSettings));
  SearchModes modes{1, 2, 3};
  GridScreenConfig g(grid_screen_options(values, kToday, kSettings), kToday, kSettings);
  g.dat1 = ymd(2026, 2, 14);
  g.reindtran = false;
  g.ascunde_click(true);
  set_grid_screen_options(values, g.ok());
  FormSetFile file(shown, "firma1", dir().string());
  ASSERT_TRUE(file.save(values, modes));

  FormSetValues read;
  // The list read into is prepared with another day than the first one, and neither day is the
  // saved 14.02, so the expected date can only come from the file.
  ust1_load(read, "02.01.2027");
  SearchModes read_modes;
  // A second object with the same name and folder reads what the first one wrote. Both report to
  // `shown`, so a message from either would fail the check below.
  FormSetFile(shown, "firma1", dir().string()).ini(read, read_modes);
  const GridScreenOptions o = grid_screen_options(read, kToday, kSettings);
  EXPECT_EQ(o.frmgt_dat1, "14.02.9999");
  EXPECT_FALSE(o.frmgt_reindtran);
  EXPECT_TRUE(o.frmgt_hide);
  EXPECT_EQ(read_modes.cli_mode, 3);
  EXPECT_TRUE(shown.shown().empty());
  GridScreenConfig again(o, kToday, kSettings);
  EXPECT_EQ(again.dat1, ymd(9999, 2, 14));
}

}  // namespace
}  // namespace trans

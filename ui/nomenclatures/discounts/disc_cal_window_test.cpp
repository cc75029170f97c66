/*
 * Exercises the discount recalculation window against a small firm written to a temporary folder,
 * with scripted messages, password prompt and page device in place of the user. The fixture fills
 * the tables, opens the calculation and hands the window its dependencies; the window tests then
 * press buttons or call pbv(). A routine that opens another window returns when that window has
 * closed, so a test registers what to do there before it starts the routine. Two tests without the
 * fixture cover the date texts and the command on a server.
 */
#include "ui/nomenclatures/discounts/disc_cal_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "nomenclatures/discounts/test_discount_firm.h"
#include "output/report_join.h"
#include "testing/temp_dir.h"
#include "ui/base/display/date_text.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/test_app.h"
#include "ui/nomenclatures/discounts/disc_cal_command.h"
#include "ui/output/listing_window.h"

namespace ui {
namespace {

using nom::test::day;
using nom::test::dec;

// Built from __FILE__, so the test data is read from the source tree, which must still be in place
// when the tests run.
std::filesystem::path here() { return std::filesystem::path(__FILE__).parent_path(); }

// Binary mode leaves line ends as they are, so the golden comparison is byte for byte. A file that
// cannot be opened gives an empty string, not an error.
std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The password prompt: gives the text it was told to type, and counts its showings.
class TypedPassword : public shell::PasswWindow {
 public:
  std::string typed;
  int asked = 0;
  // Ignores the checking function it is given and returns the text as typed, so a wrong password
  // reaches the window's own decision.
  std::string passw(const shell::PasswRequest&,
                    const std::function<bool(std::string_view)>&) override {
    ++asked;
    return typed;
  }
};

// Keeps the path of a text file it is asked to show, so that a test can read what was written;
// preview and print report success and do nothing.
class TextDevice : public output::PageDevice {
 public:
  std::vector<std::filesystem::path> files;
  rt::Status preview(const output::Pages&, const std::string&) override { return {}; }
  rt::Status print(const output::Pages&, const std::string&, int) override { return {}; }
  void show_text_file(const std::filesystem::path& f) override { files.push_back(f); }
};

class DiscCalWindowTest : public tst::TempDirTest {
 protected:
  // The tables get their rows before the calculation opens them. A failed ASSERT here keeps the
  // test body from running on half a fixture.
  void SetUp() override {
    test::app();
    // The grid window opens on its first row.
    firm.grid({{5000, "5"}, {0, "0"}, {1000, "2"}});
    firm.client(1, "ALFA SRL");
    firm.client(3, "GAMA SRL", "7", true);
    firm.client(4, "DELTA SRL", "3");
    // Client 1 buys twice in February and client 3 reaches 2 x 3000 = 6000; client 4 buys in
    // March, outside the period the window proposes.
    firm.sale("FA", 1, day(2024, 2, 1), 1, "10", {{"1000.0050", "2"}, {"1111.11", "1"}});
    firm.sale("FA", 2, day(2024, 2, 29), 1, "0", {{"200.50", "1"}});
    firm.sale("FA", 3, day(2024, 2, 10), 3, "0", {{"3000", "2"}});
    firm.sale("FA", 4, day(2024, 3, 15), 4, "0", {{"10", "1"}});
    firm.set_password("browpw", data::upwhash("Grila7"));
    std::filesystem::create_directories(dir() / "rap");
    std::filesystem::copy_file(here() / "testdata" / "dis_cal.rlx", dir() / "rap" / "dis_cal.rlx");
    run = std::make_unique<nom::test::DiscCalRun>(dir().string());
    ASSERT_TRUE(run->cal.open());
    output::ReportContext c;
    c.session = &run->session;
    c.messages = &run->messages;
    c.device = &device;
    c.session_folder = dir();
    deps.env.messages = &run->messages;
    deps.env.user_level = 1;
    deps.session = &run->session;
    deps.hosts = &hosts;
    deps.passw = &password;
    deps.vzini_path = firm.vzini();
    deps.rpath = (dir() / "rap").string() + "/";
    deps.report = output::report_run(c);
  }

  nom::test::DiscountFirm firm{dir().string()};
  // Created in SetUp once the firm has its data; declared after firm, it is also destroyed before
  // it.
  std::unique_ptr<nom::test::DiscCalRun> run;
  grid::HostRegistry hosts;
  TypedPassword password;
  TextDevice device;
  // Holds plain pointers to the members above, so a window built from it must be gone before the
  // fixture is.
  DiscCalDeps deps;
};

TEST_F(DiscCalWindowTest, TheWindowShowsTheProposedPeriodAndItsButtons) {
  DiscCalWindow w(run->cal, deps);
  ASSERT_TRUE(test::show_active(w));
  EXPECT_EQ(from_q(w.windowTitle()), kDisCalTitle);
  EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(from_q(w.dat1()->text()), "01.02.2024");
  EXPECT_EQ(from_q(w.dat2()->text()), "29.02.2024");
  EXPECT_EQ(from_q(w.curs()->statusTip()), kCursStatus);
  EXPECT_TRUE(w.button(1)->isDefault());
  const char* captions[] = {"Start", "Listare", "Renunta", "Config"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(w.button(i + 1)->text().remove('&'), captions[i]);
  w.curs()->setFocus();
  // Lets the event loop run, so that the selection made on entry is in place before it is read.
  QTest::qWait(20);
  EXPECT_EQ(w.curs()->selectedText(), w.curs()->text()) << "the rate is selected on entry";
}

TEST_F(DiscCalWindowTest, StartShowsTheListAndWritesWhenItCloses) {
  DiscCalWindow w(run->cal, deps);
  ASSERT_TRUE(test::show_active(w));
  std::string title;
  uint32_t rows = 0;
  // Registered before the click, because the click comes back only after the list has closed.
  test::when_window_opens("wbr_va_ftva2", [&](QWidget& m) {
    auto& list = dynamic_cast<grid::Wbr1&>(m);
    title = from_q(list.tba().text());
    rows = run->session.area("va_ftva2")->reccount();
    EXPECT_EQ(firm.discounts()[1], dec("0")) << "nothing written while the list is open";
    list.ok_click();
  });
  w.button(1)->click();
  EXPECT_EQ(title, nom::kListTitle);
  EXPECT_EQ(rows, 3u);
  // Client 1's 3001 lies between the thresholds 1000 and 5000 and gets 2. Client 3 keeps 7
  // although 6000 passes 5000, and client 4, without a sale in February, falls from 3 to 0.
  EXPECT_EQ(firm.discounts(),
            (std::map<int, rt::Decimal>{{1, dec("2")}, {3, dec("7")}, {4, dec("0")}}));
  EXPECT_EQ(from_q(w.curs()->text()), "1.0000") << "rate 0 became 1";
}

TEST_F(DiscCalWindowTest, ADateTheBoxCannotReadIsSaidAndNothingRuns) {
  DiscCalWindow w(run->cal, deps);
  ASSERT_TRUE(test::show_active(w));
  // The text has the right form but February has no 31st, so the refusal comes from the calendar.
  w.dat1()->setText("31.02.2024");
  w.button(1)->click();
  EXPECT_FALSE(run->cal.started());
  ASSERT_FALSE(run->messages.texts("ww").empty());
  EXPECT_EQ(run->messages.texts("ww").back(), std::string(kDataGresita) + "31.02.2024");
  // The program's date is still the proposed one: a refused box must not change it.
  EXPECT_EQ(run->cal.dat1, day(2024, 2, 1));
}

TEST_F(DiscCalWindowTest, AWrongPasswordShowsNoGrid) {
  DiscCalWindow w(run->cal, deps);
  ASSERT_TRUE(test::show_active(w));
  password.typed = "Gresit";
  // A grid shown here would wait for a user, and the test with it.
  w.button(4)->click();
  EXPECT_EQ(password.asked, 1);
  EXPECT_EQ(run->session.area("grila_d")->reccount(), 3u);
}

TEST_F(DiscCalWindowTest, RowsAddedWithCtrlNAndMarkedWithCtrlTChangeTheNextStart) {
  // The grid is the one window up, so it has the keys.
  DiscCalWindow w(run->cal, deps);
  password.typed = "Grila7";
  std::string title;
  test::when_window_opens("wbr_grila_d", [&](QWidget& m) {
    auto& g = dynamic_cast<GrilaWindow&>(m);
    title = from_q(g.tba().text());
    rt::WorkArea& area = *run->session.area("grila_d");
    g.grd1().setFocus();
    // Ctrl+T on the first row, (5000, 5): marked, cleared, marked again.
    for (int i = 0; i < 3; ++i) QTest::keyClick(&g.grd1(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(area.recno(), 1);
    EXPECT_TRUE(area.deleted());
    // Ctrl+N: a new row, which the user fills.
    QTest::keyClick(&g.grd1(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_LT(area.recno(), 0) << "a new row in the grid's row buffer";
    EXPECT_TRUE(area.replace(
        {{"pana_la", rt::Value::numeric(3000)}, {"disc", rt::Value::numeric(dec("3.5"))}}));
    g.ok_click();
  });
  w.pbv(4);
  EXPECT_EQ(title, nom::kGridTitle);
  // Three rows plus the new one less the packed one leaves 0, 1000 and 3000.
  EXPECT_EQ(run->session.area("grila_d")->reccount(), 3u) << "the marked row packed away";
  ASSERT_EQ(run->cal.thresholds().size(), 3u);
  EXPECT_EQ(run->cal.thresholds()[2].pana_la, dec("3000"));
  test::when_window_opens("wbr_va_ftva2",
                          [](QWidget& m) { dynamic_cast<grid::Wbr1&>(m).ok_click(); });
  w.pbv(1);
  // ALFA's 3001 exceeds the new 3000; GAMA's 6000 has no 5000 left to reach.
  EXPECT_EQ(firm.discounts()[1], dec("3.5"));
  ASSERT_EQ(run->cal.last_result().size(), 3u);
  EXPECT_EQ(run->cal.last_result()[2].disc_2, dec("3.5"));
}

TEST_F(DiscCalWindowTest, ListareWritesTheGoldenText) {
  DiscCalWindow w(run->cal, deps);
  ASSERT_TRUE(test::show_active(w));
  // Start runs first, so that Listare has a result to print; its list is closed at once.
  test::when_window_opens("wbr_va_ftva2",
                          [](QWidget& m) { dynamic_cast<grid::Wbr1&>(m).ok_click(); });
  w.button(1)->click();
  bool screen_proposed = false;
  test::when_modal_opens([&](QWidget& m) {
    auto& lis = dynamic_cast<LisWindow&>(m);
    screen_proposed = lis.choice(1)->isChecked();
    lis.choice(3)->click();
    lis.start()->click();
    // The dialog stays open after its Start, and the click on Listare would not return without
    // this.
    lis.cancel()->click();
  });
  w.button(2)->click();
  EXPECT_TRUE(screen_proposed);
  // The streamed front() is evaluated only when the check fails, which is when there is a message
  // to show.
  EXPECT_TRUE(run->messages.texts("msgbox").empty()) << run->messages.texts("msgbox").front();
  ASSERT_EQ(device.files.size(), 1u);
  EXPECT_EQ(device.files[0], dir() / "dis_cal.txt");
  const std::string golden = read_file(here() / "testdata" / "dis_cal.txt");
  EXPECT_EQ(read_file(device.files[0]), golden);
}

// Two outcomes must stay apart: a blank box gives an empty date, an unreadable one gives no value.
// Reading takes "1.2.2024" without zeros, while writing pads, as in "09.02.2024".
TEST(DiscCalDateBoxTest, ABoxReadsADayOrBlankAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<rt::Date> read;
  };
  const Case cases[] = {
      {"01.02.2024", day(2024, 2, 1)},
      {"1.2.2024", day(2024, 2, 1)},
      {"  29.02.2024 ", day(2024, 2, 29)},
      {"", rt::Date()},
      {"   ", rt::Date()},
      {"29.02.2023", std::nullopt},
      {"31.13.2024", std::nullopt},
      {"01.02", std::nullopt},
      {"01.02.2024x", std::nullopt},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    EXPECT_EQ(box_date_of(k.text), k.read);
  }
  EXPECT_EQ(box_date_text(day(2024, 2, 9)), "09.02.2024");
  EXPECT_EQ(box_date_text(rt::Date()), "");
}

// The command must stop before it needs the two null arguments, and no work area may be left in
// use.
TEST(DiscCalCommandTest, OnTheServerTheCommandSaysItWorksOnLocalTablesAndOpensNothing) {
  test::app();
  shell::App app;
  app.set("issqs", rt::Value::logical(true));
  rt::Session session;
  lib::ScriptedMessages messages;
  grid::HostRegistry hosts;
  disc_cal({app, session, messages, hosts, nullptr, nullptr});
  EXPECT_EQ(messages.texts("warn"), std::vector<std::string>{std::string(nom::kDisCalLocalOnly)});
  EXPECT_TRUE(session.aused().empty());
}

}  // namespace
}  // namespace ui
